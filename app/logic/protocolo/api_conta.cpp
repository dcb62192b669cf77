#include "logic/protocolo/api_conta.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "logic/json/leitura.h"
#include "logic/texto.h"

namespace skirmara::protocolo::api {

namespace {

using Json = nlohmann::json;

// A count the server may write as 3 or 3.0, clamped into int; the default for anything else.
int inteiroOu(const Json* v, int padrao) {
  if (!v || !v->is_number()) return padrao;
  if (v->is_number_unsigned())
    return static_cast<int>(
        std::min<std::uint64_t>(v->get<std::uint64_t>(), std::numeric_limits<int>::max()));
  if (v->is_number_integer())
    return static_cast<int>(std::clamp<std::int64_t>(v->get<std::int64_t>(), std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
  const double d = v->get<double>();
  if (!std::isfinite(d)) return padrao;
  return static_cast<int>(
      std::clamp<double>(std::trunc(d), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Card number in decimal text → a count of at least 0.
std::map<int, int> lerCartas(const Json* c) {
  std::map<int, int> r;
  if (!c || !c->is_object()) return r;
  for (auto it = c->begin(); it != c->end(); ++it) {
    const std::string& k = it.key();
    if (k.empty() || k.size() > 9 ||
        !std::all_of(k.begin(), k.end(), [](char d) { return d >= '0' && d <= '9'; }))
      continue;
    const auto n = json::inteiro(it.value());
    if (!n || *n < 0) continue;
    r[std::stoi(k)] = static_cast<int>(std::min<std::int64_t>(*n, std::numeric_limits<int>::max()));
  }
  return r;
}

}  // namespace

Lido<Perfil> Perfil::de(const Json& r) {
  if (!r.is_object()) return Lido<Perfil>::errado("perfil");
  Perfil p;
  p.id = json::inteiro(r, "id");
  p.nome = perfil::nome(&r);
  p.nivel = perfil::nivel(&r);
  p.xp = json::naFaixa(r, "xp", json::faixas::quantia);
  p.xpProximo = json::naFaixa(r, "xpProximo", json::faixas::quantia);
  p.moeda = perfil::moeda(&r);
  p.porReclamar = perfil::porReclamar(&r);
  p.carteira = perfil::carteira(&r);
  p.cartas = lerCartas(json::campo(r, "cartas"));
  p.cartasLivres = json::flag(r, "cartasLivres");
  p.liga = perfil::liga(&r);
  p.temporadaAnterior = TemporadaAnterior::de(&r);
  p.caixas = perfil::caixas(&r);
  p.cla = perfil::cla(&r);
  p.stats = conta::Estatisticas::de(&r);
  p.termos = json::flag(r, "termos");
  p.versaoTermos = inteiroOu(json::campo(r, "versaoTermos"), 1);
  const Json* cos = json::campo(r, "cos");
  p.temCos = cos && !cos->is_null();
  if (cos) p.cos = Cosmetico::fromJson(*cos);
  return p;
}

Json Perfil::toJson() const {
  Json r = Json::object();
  if (id) r["id"] = *id;
  r["nome"] = nome;
  r["nivel"] = nivel;
  if (xp) r["xp"] = *xp;
  if (xpProximo) r["xpProximo"] = *xpProximo;
  r["moeda"] = moeda;
  r["porReclamar"] = porReclamar;
  if (carteira) r["carteira"] = *carteira;
  Json c = Json::object();
  for (const auto& [carta, n] : cartas) c[std::to_string(carta)] = n;
  r["cartas"] = std::move(c);
  r["cartasLivres"] = cartasLivres;
  Json l = {{"nome", liga.nome},
            {"rp", liga.rp},
            {"rpMin", liga.rpMin},
            {"multiplicador", liga.multiplicador},
            {"vantagemPct", liga.vantagemPct}};
  if (liga.posicao) l["posicao"] = *liga.posicao;
  if (liga.proxima) l["proxima"] = *liga.proxima;
  r["liga"] = std::move(l);
  r["temporadaAnterior"] =
      temporadaAnterior ? Json{{"liga", temporadaAnterior->liga}, {"premio", temporadaAnterior->premio}}
                        : Json();
  r["caixas"] = {{"fechadas", caixas.fechadas},
                 {"progresso", caixas.progresso},
                 {"partidasPorCaixa", caixas.partidasPorCaixa},
                 {"hoje", caixas.hoje},
                 {"porDia", caixas.porDia}};
  if (cla) {
    Json k = {{"nome", cla->nome}, {"tag", cla->tag}, {"aberto", cla->aberto}, {"souLider", cla->souLider}};
    if (cla->id) k["id"] = *cla->id;
    if (cla->max) k["max"] = cla->max;
    if (cla->membros) k["membros"] = cla->membros;
    if (cla->codigo) k["codigo"] = *cla->codigo;
    r["cla"] = std::move(k);
  } else {
    r["cla"] = nullptr;
  }
  r["stats"] = {{"partidas", stats.partidas},
                {"vitorias", stats.vitorias},
                {"abates", stats.abates},
                {"mortes", stats.mortes}};
  r["termos"] = termos;
  r["versaoTermos"] = versaoTermos;
  r["cos"] = cos ? Json(cos->toJson()) : Json();
  return r;
}

// ---------------------------------------------------------------- account creation

Lido<ContaCriada> ContaCriada::de(const Json& r) {
  auto t = json::texto(r, "token");
  if (!t) return Lido<ContaCriada>::errado("token");
  return ContaCriada{std::move(*t)};
}

Json ContaCriada::toJson() const {
  return {{"token", token}};
}

std::optional<CriarConta> CriarConta::de(const Json& corpo) {
  if (!corpo.is_object() || !corpo.empty()) return std::nullopt;
  return CriarConta{};
}

// ---------------------------------------------------------------- terms, name, deletion

Json AceitarTermos::toJson() const {
  return {{"versao", versao}};
}

std::optional<AceitarTermos> AceitarTermos::de(const Json& corpo) {
  const Json* v = json::campo(corpo, "versao");
  const auto n = v ? json::inteiro(*v) : std::nullopt;
  if (!n || *n < 1 || *n > std::numeric_limits<int>::max()) return std::nullopt;
  return AceitarTermos{static_cast<int>(*n)};
}

Json MudarNome::toJson() const {
  return {{"nome", nome}};
}

std::optional<MudarNome> MudarNome::de(const Json& corpo) {
  auto n = json::texto(corpo, "nome");
  if (!n) return std::nullopt;
  return MudarNome{std::move(*n)};
}

std::optional<ApagarConta> ApagarConta::de(const Json& corpo) {
  if (!corpo.is_object()) return std::nullopt;
  return ApagarConta{};
}

// ---------------------------------------------------------------- cosmetic

Json GuardarCos::toJson() const {
  return {{"cos", Json(cos.toJson())}};
}

std::string GuardarCos::corpoTexto() const {
  nlohmann::ordered_json corpo = nlohmann::ordered_json::object();
  corpo["cos"] = cos.toJson();
  return corpo.dump();
}

std::optional<GuardarCos> GuardarCos::de(const Json& corpo) {
  const Json* c = json::campo(corpo, "cos");
  if (!c) return std::nullopt;
  auto cos = Cosmetico::fromJson(*c);
  if (!cos) return std::nullopt;
  return GuardarCos{std::move(*cos)};
}

// ---------------------------------------------------------------- wallet link

std::optional<LigarCarteira> LigarCarteira::de(const Json& corpo) {
  if (!corpo.is_object()) return std::nullopt;
  return LigarCarteira{};
}

std::optional<DesligarCarteira> DesligarCarteira::de(const Json& corpo) {
  if (!corpo.is_object()) return std::nullopt;
  return DesligarCarteira{};
}

// ---------------------------------------------------------------- blocked players

Lido<ListaBloqueados> ListaBloqueados::de(const Json& r) {
  const Json* lista = json::campo(r, "bloqueados");
  if (!lista || !lista->is_array()) return Lido<ListaBloqueados>::errado("bloqueados");
  ListaBloqueados l;
  for (const Json& e : *lista) {
    if (l.bloqueados.size() >= conta::maxBloqueados) break;
    const auto id = json::inteiro(e, "id");
    if (!id) continue;
    std::optional<std::string> nome;
    if (auto n = json::texto(e, "nome")) {
      // A name that cleans to nothing shows as "Player", like a missing one.
      std::string limpo = texto::limpar(*n, texto::maxNome);
      if (!limpo.empty()) nome = std::move(limpo);
    }
    l.bloqueados.push_back({*id, std::move(nome)});
  }
  return l;
}

Json ListaBloqueados::toJson() const {
  Json lista = Json::array();
  for (const auto& b : bloqueados) lista.push_back({{"id", b.id}, {"nome", b.nome ? Json(*b.nome) : Json()}});
  return {{"bloqueados", std::move(lista)}};
}

// ---------------------------------------------------------------- lobby ticket

Lido<Bilhete> Bilhete::de(const Json& r) {
  Bilhete b;
  if (auto t = json::texto(r, "bilhete"); t && !t->empty()) b.bilhete = std::move(*t);
  return b;
}

Json Bilhete::toJson() const {
  return bilhete ? Json{{"bilhete", *bilhete}} : Json::object();
}

std::optional<PedirBilhete> PedirBilhete::de(const Json& corpo) {
  if (!corpo.is_object()) return std::nullopt;
  return PedirBilhete{};
}

}  // namespace skirmara::protocolo::api
