/*
 * Carries the messages between the lobby and its room servers as JSON. A heartbeat is read by
 * RegistoSala and answered with SalasNovas, whose rooms are read by SalaAtribuida and their places
 * by JogadorSala; a finished room is reported by ResultadoSala and answered with CaixasResultado.
 * A failure at an inner level travels outwards, so one bad place refuses its room and with it the
 * whole answer. The readers check types and ranges before converting, which keeps the later
 * narrowing to int from losing digits.
 */
#include "logic/protocolo/api_salas.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>

#include "logic/json/leitura.h"

namespace skirmara::protocolo::api {

namespace {

using Json = nlohmann::json;

constexpr std::size_t maxSalasPorResposta = 1000;
// The upper limit for team points, kills and deaths, low enough for each to fit an int.
constexpr std::int64_t maxContagem = 1'000'000;

bool minusculoOuDigito(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Uppercase digits are refused, so a ticket hash has a single spelling and can be compared as
// text.
bool hex64(std::string_view t) {
  if (t.size() != 64) return false;
  for (char c : t)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// "HOST:PORT": a host name or IPv4 literal, or an IPv6 literal in brackets; a port 1..65535.
bool enderecoValido(std::string_view t) {
  // The last colon splits off the port, because an IPv6 host has colons of its own: "[::1]:8080"
  // gives "[::1]" and "8080". A colon at the start would mean an empty host.
  const auto dois = t.rfind(':');
  if (dois == std::string_view::npos || dois == 0 || t.size() > 300) return false;
  const std::string_view host = t.substr(0, dois);
  const std::string_view porta = t.substr(dois + 1);
  // Five digits at most keep p at or below 99999, so the sum below cannot overflow before the
  // range test.
  if (porta.empty() || porta.size() > 5) return false;
  int p = 0;
  for (char c : porta) {
    if (c < '0' || c > '9') return false;
    p = p * 10 + (c - '0');
  }
  if (p < 1 || p > 65535) return false;
  if (host.front() == '[') {
    // At least one character must stand between the brackets, so "[]" is refused. Only the
    // alphabet inside is checked, not the grouping of an IPv6 address.
    if (host.size() < 3 || host.back() != ']') return false;
    // The cast to unsigned char is needed here and in the host loop below: the cctype functions
    // are undefined for a negative char.
    for (char c : host.substr(1, host.size() - 2))
      if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.')) return false;
    return true;
  }
  if (host.size() > 253) return false;
  for (char c : host)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) return false;
  return true;
}

// Both bounds are included. A missing key, a wrong type and a value out of range all give the same
// none.
std::optional<std::int64_t> inteiroEntre(const Json& v, std::string_view chave, std::int64_t lo,
                                         std::int64_t hi) {
  const auto n = json::inteiro(v, chave);
  if (!n || *n < lo || *n > hi) return std::nullopt;
  return n;
}

// The pointer leads into v, so it must not outlive that JSON value; null means the key is missing
// or not a text.
const std::string* textoDe(const Json& v, std::string_view chave) {
  const Json* c = json::campo(v, chave);
  return c && c->is_string() ? &c->get_ref<const std::string&>() : nullptr;
}

bool equipaValida(std::string_view e) {
  return e == "laranja" || e == "azul";
}

}  // namespace

bool idServidorSala(std::string_view id) {
  if (id.empty() || id.size() > 16) return false;
  for (char c : id)
    if (!minusculoOuDigito(c)) return false;
  return true;
}

std::optional<JogadorSala> JogadorSala::de(const Json& v) {
  if (!v.is_object()) return std::nullopt;
  JogadorSala j;
  const Json* jid = json::campo(v, "jid");
  // The key must be present even for a bot, which says so with an explicit null; leaving it out is
  // an error.
  if (!jid) return std::nullopt;
  if (!jid->is_null()) {
    // A value that is not an integer leaves jid empty, and the next line refuses it before it
    // could pass for a bot.
    j.jid = json::inteiro(*jid);
    if (!j.jid || *j.jid <= 0) return std::nullopt;
  }
  const std::string* nome = textoDe(v, "nome");
  const std::string* equipa = textoDe(v, "equipa");
  if (!nome || !equipa || !equipaValida(*equipa)) return std::nullopt;
  j.nome = *nome;
  j.equipa = *equipa;
  const Json* eq = json::campo(v, "eq");
  if (!eq || !eq->is_object() || eq->size() > 16) return std::nullopt;
  // Slot names are taken as they come; only the number of entries and the card numbers are limited
  // here.
  for (const auto& [lugar, carta] : eq->items()) {
    const auto n = json::inteiro(carta);
    if (!n || *n < 0 || *n > 1'000'000) return std::nullopt;
    j.eq[lugar] = static_cast<int>(*n);
  }
  const Json* cos = json::campo(v, "cos");
  // The cosmetic object is copied whole without a look at its contents; a missing key is refused,
  // null is not.
  if (!cos || !(cos->is_null() || cos->is_object())) return std::nullopt;
  j.cos = *cos;
  const Json* b = json::campo(v, "bilhete");
  if (!b) return std::nullopt;
  if (!b->is_null()) {
    // The type is tested first because get_ref throws when the value is not a text.
    if (!b->is_string() || !hex64(b->get_ref<const std::string&>())) return std::nullopt;
    j.bilhete = b->get<std::string>();
  }
  // A bot has neither an account nor a ticket; a human has both.
  if (j.jid.has_value() != j.bilhete.has_value()) return std::nullopt;
  return j;
}

Json JogadorSala::toJson() const {
  Json e = Json::object();
  for (const auto& [lugar, carta] : eq) e[lugar] = carta;
  return {{"jid", jid ? Json(*jid) : Json()},
          {"nome", nome},
          {"equipa", equipa},
          {"eq", std::move(e)},
          {"cos", cos},
          {"bilhete", bilhete ? Json(*bilhete) : Json()}};
}

std::optional<SalaAtribuida> SalaAtribuida::de(const Json& v) {
  const std::string* sala = textoDe(v, "sala");
  const std::string* modo = textoDe(v, "modo");
  if (!sala || !modo || (*modo != "casual" && *modo != "competitivo")) return std::nullopt;
  // "<server id>-<16 hex>"
  const auto traco = sala->find('-');
  // A server id cannot contain "-", so the first one ends it. For "a1-0123456789abcdef" traco is 2
  // and 19 - 2 - 1 = 16 characters remain. A second "-" would land among those 16 and fail the hex
  // test below.
  if (traco == std::string::npos || !idServidorSala(std::string_view(*sala).substr(0, traco)) ||
      sala->size() - traco - 1 != 16)
    return std::nullopt;
  for (char c : sala->substr(traco + 1))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
  const auto semente = inteiroEntre(v, "semente", 0, std::numeric_limits<std::int64_t>::max());
  const auto mapa = inteiroEntre(v, "mapa", 0, 3);
  const Json* js = json::campo(v, "jogadores");
  // All the optionals and pointers are tested here, before the first dereference, and a room with
  // fewer or more than six places is refused.
  if (!semente || !mapa || !js || !js->is_array() || js->size() != 6) return std::nullopt;
  SalaAtribuida s{*sala, *modo, *semente, static_cast<int>(*mapa), {}};
  for (std::size_t i = 0; i < js->size(); ++i) {
    auto j = JogadorSala::de((*js)[i]);
    // The order carries meaning, as the index is the soldier id: places 0 to 2 must be "laranja"
    // and 3 to 5 "azul". Six valid players in mixed order are refused.
    if (!j || j->equipa != (i < 3 ? "laranja" : "azul")) return std::nullopt;
    s.jogadores.push_back(std::move(*j));
  }
  return s;
}

Json SalaAtribuida::toJson() const {
  Json js = Json::array();
  for (const JogadorSala& j : jogadores) js.push_back(j.toJson());
  return {{"sala", sala}, {"modo", modo}, {"semente", semente}, {"mapa", mapa}, {"jogadores", std::move(js)}};
}

Lido<SalasNovas> SalasNovas::de(const Json& resposta) {
  const Json* l = json::campo(resposta, "salas");
  // An empty array is a valid answer with no new rooms, while a missing "salas" is an error.
  if (!l || !l->is_array() || l->size() > maxSalasPorResposta) return Lido<SalasNovas>::errado("salas");
  SalasNovas r;
  for (const Json& s : *l) {
    auto lida = SalaAtribuida::de(s);
    if (!lida) return Lido<SalasNovas>::errado("salas");
    r.salas.push_back(std::move(*lida));
  }
  return r;
}

Json SalasNovas::toJson() const {
  Json l = Json::array();
  for (const SalaAtribuida& s : salas) l.push_back(s.toJson());
  return {{"salas", std::move(l)}};
}

Json RegistoSala::toJson() const {
  return {{"id", id}, {"endereco", endereco}, {"capacidade", capacidade}, {"salas", salas}};
}

std::optional<RegistoSala> RegistoSala::de(const Json& corpo) {
  const std::string* id = textoDe(corpo, "id");
  const std::string* endereco = textoDe(corpo, "endereco");
  // Both counts are at most 100,000, so the casts to int below keep their value.
  const auto capacidade = inteiroEntre(corpo, "capacidade", 0, 100'000);
  const auto salas = inteiroEntre(corpo, "salas", 0, 100'000);
  if (!id || !idServidorSala(*id) || !endereco || !enderecoValido(*endereco) || !capacidade || !salas)
    return std::nullopt;
  return RegistoSala{*id, *endereco, static_cast<int>(*capacidade), static_cast<int>(*salas)};
}

Json CaixasPartida::toJson() const {
  Json ms = Json::array();
  for (const Missao& m : missoes)
    ms.push_back({{"nome", m.nome}, {"acabouDeCompletar", m.acabouDeCompletar}});
  Json r = {{"valida", valida},
            {"novaCaixa", novaCaixa},
            {"limiteDiario", limiteDiario},
            {"progresso", progresso},
            {"partidasPorCaixa", partidasPorCaixa},
            {"moeda", moeda},
            {"rp", rp},
            {"xp", xp},
            {"subiuNivel", subiuNivel},
            {"nivel", nivel},
            {"missoes", std::move(ms)}};
  // Without a league the multiplier is left out too, so the two keys appear together or not at
  // all.
  if (liga) {
    r["liga"] = *liga;
    r["multiplicador"] = multiplicador;
  }
  return r;
}

Lido<CaixasResultado> CaixasResultado::de(const Json& resposta) {
  const Json* c = json::campo(resposta, "caixas");
  if (!c || !c->is_object()) return Lido<CaixasResultado>::errado("caixas");
  CaixasResultado r;
  // JSON keys are texts, so toJson writes each account id with std::to_string and it is parsed
  // back to a number here.
  for (const auto& [chave, valor] : c->items()) {
    std::int64_t jid = 0;
    const auto [fim, ec] = std::from_chars(chave.data(), chave.data() + chave.size(), jid);
    // from_chars stops at the first character it cannot use: "12x" yields 12 with fim before the
    // end, so the end is tested too. An empty or overflowing key sets ec.
    if (ec != std::errc() || fim != chave.data() + chave.size() || jid <= 0 || !valor.is_object())
      return Lido<CaixasResultado>::errado("caixas");
    r.caixas[jid] = valor;
  }
  return r;
}

Json CaixasResultado::toJson() const {
  Json c = Json::object();
  for (const auto& [jid, valor] : caixas) c[std::to_string(jid)] = valor;
  return {{"caixas", std::move(c)}};
}

Json ResultadoSala::toJson() const {
  Json js = Json::array();
  for (const JogadorResultado& j : jogadores)
    js.push_back(
        {{"jid", j.jid}, {"abates", j.abates}, {"mortes", j.mortes}, {"dano", j.dano}, {"ficou", j.ficou}});
  // A draw is written as an explicit null, since the reader refuses a body without "vencedor".
  return {{"sala", sala},
          {"vencedor", vencedor ? Json(*vencedor) : Json()},
          {"pontos", {pontos[0], pontos[1]}},
          {"jogadores", std::move(js)}};
}

std::optional<ResultadoSala> ResultadoSala::de(const Json& corpo) {
  const std::string* sala = textoDe(corpo, "sala");
  // Only the length is checked here, not the server id and hex form that SalaAtribuida demands.
  if (!sala || sala->empty() || sala->size() > 64) return std::nullopt;
  ResultadoSala r;
  r.sala = *sala;
  const Json* v = json::campo(corpo, "vencedor");
  if (!v) return std::nullopt;
  if (!v->is_null()) {
    if (!v->is_string() || !equipaValida(v->get_ref<const std::string&>())) return std::nullopt;
    r.vencedor = v->get<std::string>();
  }
  const Json* p = json::campo(corpo, "pontos");
  if (!p || !p->is_array() || p->size() != 2) return std::nullopt;
  for (std::size_t i = 0; i < 2; ++i) {
    const auto n = json::inteiro((*p)[i]);
    if (!n || *n < 0 || *n > maxContagem) return std::nullopt;
    r.pontos[i] = static_cast<int>(*n);
  }
  const Json* js = json::campo(corpo, "jogadores");
  // Up to six lines rather than exactly six, because bots are not listed; an empty list passes.
  if (!js || !js->is_array() || js->size() > 6) return std::nullopt;
  std::set<std::int64_t> vistos;
  for (const Json& j : *js) {
    const auto jid = inteiroEntre(j, "jid", 1, std::numeric_limits<std::int64_t>::max());
    const auto abates = inteiroEntre(j, "abates", 0, maxContagem);
    const auto mortes = inteiroEntre(j, "mortes", 0, maxContagem);
    const Json* dano = json::campo(j, "dano");
    const Json* ficou = json::campo(j, "ficou");
    if (!jid || !abates || !mortes || !dano || !dano->is_number() || !ficou || !ficou->is_boolean())
      return std::nullopt;
    // Damage may be fractional, so any JSON number is taken and judged as a double.
    const double d = dano->get<double>();
    // The finite test is not redundant: NaN is neither below 0 nor above 1e9 and would pass the
    // other two.
    if (!std::isfinite(d) || d < 0 || d > 1e9) return std::nullopt;
    // insert reports false for an id already in the set, so a second line for account 7 refuses
    // the whole result instead of counting that player twice.
    if (!vistos.insert(*jid).second) return std::nullopt;
    r.jogadores.push_back(
        {*jid, static_cast<int>(*abates), static_cast<int>(*mortes), d, ficou->get<bool>()});
  }
  return r;
}

}  // namespace skirmara::protocolo::api
