/*
 * Turns the clan endpoints' answers and requests from JSON into typed values and back. Answers are
 * read leniently: a value starts with its defaults and is filled as far as the JSON allows, and
 * only the chat history can report a wrong shape. Requests are read strictly: a required field
 * that is missing or of the wrong type gives nullopt, so a caller gets a whole request or none.
 * Clan summaries come in through claLimpo and go out through claJson, for the player's own clan
 * and the search results alike. Nothing is kept between calls.
 */
#include "logic/protocolo/api_cla.h"

#include <algorithm>
#include <array>

#include "logic/json/leitura.h"
#include "logic/texto.h"

namespace skirmara::protocolo::api {

namespace {

using Json = nlohmann::json;

// Name, tag and invite code all pass through here, so a change of limit or form touches all three.
std::string linha(const std::string& t) {
  return texto::limpar(t, texto::maxNome, texto::Forma::linha);
}

// A clan's texts go into a title and a card: one line each, bounded.
std::optional<ResumoCla> claLimpo(const Json& valor) {
  // ResumoCla::de alone decides whether the value is a clan; an empty result is handed on for the
  // callers to skip.
  auto c = ResumoCla::de(valor);
  if (!c) return c;
  c->nome = linha(c->nome);
  c->tag = linha(c->tag);
  // Cleaned only when present, so an absent code stays absent and claJson leaves its key out.
  if (c->codigo) c->codigo = linha(*c->codigo);
  return c;
}

Json claJson(const ResumoCla& c) {
  Json j{{"nome", c.nome}, {"tag", c.tag},       {"membros", c.membros},
         {"max", c.max},   {"aberto", c.aberto}, {"souLider", c.souLider}};
  if (c.id) j["id"] = *c.id;
  if (c.codigo) j["codigo"] = *c.codigo;
  return j;
}

// The player id a member action names: a JSON integer.
std::optional<std::int64_t> jogadorDe(const Json& corpo) {
  // The object check comes first, so a body that is a list or a bare number simply names no
  // player.
  return corpo.is_object() ? json::inteiro(corpo, "jogador") : std::nullopt;
}

}  // namespace

Lido<MeuCla> MeuCla::de(const Json& resposta) {
  MeuCla r;
  if (!resposta.is_object()) return r;
  // "cla" and "membros" are read independently: an unreadable clan does not discard the members.
  if (const Json* c = json::campo(resposta, "cla")) r.cla = claLimpo(*c);
  if (const Json* l = json::campo(resposta, "membros"); l && l->is_array()) {
    for (const auto& e : *l) {
      // Counts the members kept, not the elements seen, so malformed ones do not use up the limit.
      if (r.membros.size() >= cla::maximoMembros) break;
      if (auto m = cla::Membro::de(e)) r.membros.push_back(std::move(*m));
    }
  }
  return r;
}

Json MeuCla::toJson() const {
  Json m = Json::array();
  for (const auto& x : membros) m.push_back(x.toJson());
  // Without a clan the key is still written, as null, because a default Json is null.
  return {{"cla", cla ? claJson(*cla) : Json()}, {"membros", std::move(m)}};
}

Lido<ResultadosClas> ResultadosClas::de(const Json& resposta) {
  ResultadosClas r;
  const Json* l = json::campo(resposta, "clas");
  if (!l || !l->is_array()) return r;
  for (const auto& e : *l) {
    if (r.clas.size() >= cla::maximoResultados) break;
    if (auto c = claLimpo(e)) r.clas.push_back(std::move(*c));
  }
  return r;
}

Json ResultadosClas::toJson() const {
  Json l = Json::array();
  for (const auto& c : clas) l.push_back(claJson(c));
  // The double braces make this an object with one key; {"clas", l} alone would be a two-element
  // list.
  return {{"clas", std::move(l)}};
}

Lido<MensagensCla> MensagensCla::de(const Json& resposta) {
  MensagensCla r;
  const Json* ms = json::campo(resposta, "mensagens");
  if (!ms || ms->is_null()) return r;
  if (!ms->is_array()) return Lido<MensagensCla>::errado("mensagens");
  // With 250 messages this is 50, so elements 50 to 249 are read; with 200 or fewer it is 0.
  // Comparing first keeps the unsigned subtraction from wrapping.
  const std::size_t desde = ms->size() > maximo ? ms->size() - maximo : 0;
  r.mensagens.reserve(ms->size() - desde);
  for (auto it = ms->begin() + static_cast<std::ptrdiff_t>(desde); it != ms->end(); ++it) {
    auto m = lobby::MensagemChat::de(*it);
    // One unreadable message rejects the whole history, unlike members and clans, which are
    // skipped one by one.
    if (!m) return Lido<MensagensCla>::errado("mensagens");
    r.mensagens.push_back(std::move(*m));
  }
  return r;
}

Json MensagensCla::toJson() const {
  Json l = Json::array();
  for (const auto& m : mensagens) l.push_back(m.toJson());
  return {{"mensagens", std::move(l)}};
}

// ---- requests
// ----------------------------------------------------------------------------------------------

Json CriarCla::toJson() const {
  return {{"nome", nome}, {"tag", tag}, {"aberto", aberto}};
}

std::optional<CriarCla> CriarCla::de(const Json& corpo) {
  const Json* n = json::campo(corpo, "nome");
  const Json* t = json::campo(corpo, "tag");
  const Json* a = json::campo(corpo, "aberto");
  // Types are settled before the get calls below, which throw on a mismatch. Empty texts pass.
  if (!n || !n->is_string() || !t || !t->is_string() || !a || !a->is_boolean()) return std::nullopt;
  return CriarCla{n->get<std::string>(), t->get<std::string>(), a->get<bool>()};
}

Json EntrarCla::toJson() const {
  // Starts as an object so that a request with neither field is written as {} and not as null.
  Json c = Json::object();
  if (id) c["id"] = *id;
  if (codigo) c["codigo"] = *codigo;
  return c;
}

std::optional<EntrarCla> EntrarCla::de(const Json& corpo) {
  if (!corpo.is_object()) return std::nullopt;
  const Json* i = json::campo(corpo, "id");
  const Json* c = json::campo(corpo, "codigo");
  // True when both are absent or both are present, so exactly one key gets past this line.
  if ((i == nullptr) == (c == nullptr)) return std::nullopt;
  EntrarCla r;
  if (i) {
    r.id = json::inteiro(*i);
    if (!r.id) return std::nullopt;
  } else {
    if (!c->is_string()) return std::nullopt;
    r.codigo = c->get<std::string>();
  }
  return r;
}

std::optional<SairCla> SairCla::de(const Json& corpo) {
  if (!corpo.is_object()) return std::nullopt;
  return SairCla{};
}

Json ConfigurarCla::toJson() const {
  Json c = Json::object();
  if (aberto) c["aberto"] = *aberto;
  // Written only when true; a request with neither setting becomes {}, which de refuses.
  if (novoCodigo) c["novoCodigo"] = true;
  return c;
}

std::optional<ConfigurarCla> ConfigurarCla::de(const Json& corpo) {
  if (!corpo.is_object()) return std::nullopt;
  ConfigurarCla r;
  if (const Json* a = json::campo(corpo, "aberto")) {
    if (!a->is_boolean()) return std::nullopt;
    r.aberto = a->get<bool>();
  }
  if (const Json* n = json::campo(corpo, "novoCodigo")) {
    if (!n->is_boolean()) return std::nullopt;
    r.novoCodigo = n->get<bool>();
  }
  // `aberto` is tested for presence, not value: {"aberto": false} is a valid request to close the
  // clan, while {"novoCodigo": false} alone asks for nothing and is refused.
  if (!r.aberto && !r.novoCodigo) return std::nullopt;
  return r;
}

Json SilenciarMembro::toJson() const {
  return {{"jogador", jogador}, {"minutos", minutos}};
}

std::optional<SilenciarMembro> SilenciarMembro::de(const Json& corpo) {
  const auto j = jogadorDe(corpo);
  const auto m = corpo.is_object() ? json::inteiro(corpo, "minutos") : std::nullopt;
  static constexpr std::array<std::int64_t, 4> duracoes{0, 10, 60, 1440};
  // The value must match the list exactly, so 15 is refused. As the largest entry is 1440, the
  // cast to int below cannot lose anything.
  if (!j || !m || std::find(duracoes.begin(), duracoes.end(), *m) == duracoes.end()) return std::nullopt;
  return SilenciarMembro{*j, static_cast<int>(*m)};
}

Json ExpulsarMembro::toJson() const {
  return {{"jogador", jogador}};
}

std::optional<ExpulsarMembro> ExpulsarMembro::de(const Json& corpo) {
  const auto j = jogadorDe(corpo);
  if (!j) return std::nullopt;
  return ExpulsarMembro{*j};
}

namespace {

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong forms, surrogates or values past
// U+10FFFF.
bool utf8Valido(std::string_view t) {
  for (std::size_t i = 0; i < t.size();) {
    const auto c = static_cast<unsigned char>(t[i]);
    std::size_t n = 0;
    char32_t v = 0;
    if (c < 0x80) {
      ++i;
      continue;
    }
    // Lead bytes start at C2 because C0 and C1 could only begin overlong forms; this is why the
    // range check below has no two-byte case. Bytes 80 to BF, and F5 upwards, fall to the refusal.
    if (c >= 0xC2 && c <= 0xDF) {
      n = 1;
      v = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2;
      v = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3;
      v = c & 0x07;
    } else {
      return false;
    }
    // i + n is the index of the sequence's last byte, so reaching size() means the text was cut
    // short.
    if (i + n >= t.size()) return false;
    for (std::size_t k = 1; k <= n; ++k) {
      const auto d = static_cast<unsigned char>(t[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      v = (v << 6) | (d & 0x3F);
    }
    // Refuses what the lead byte alone cannot rule out: E0 80 80 gives 0 (overlong), ED A0 80
    // gives 0xD800 (a surrogate) and F4 90 80 80 gives 0x110000 (past the end).
    if ((n == 2 && v < 0x800) || (n == 3 && (v < 0x10000 || v > 0x10FFFF)) || (v >= 0xD800 && v <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}

}  // namespace

std::optional<ProcurarClas> ProcurarClas::de(std::string_view consulta) {
  // Only a parameter named exactly q counts, first or after '&'; "xq=1" is an empty search.
  // Testing this first lets an empty result from valorConsulta below be taken as a refusal rather
  // than a missing q.
  if (consulta.find("q=") != 0 && consulta.find("&q=") == std::string_view::npos) return ProcurarClas{};
  std::optional<std::string> q = valorConsulta(consulta, "q");
  if (!q || !utf8Valido(*q)) return std::nullopt;
  return ProcurarClas{std::move(*q)};
}

}  // namespace skirmara::protocolo::api
