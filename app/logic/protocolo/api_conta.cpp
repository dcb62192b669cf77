/*
 * Reads the profile answer into Perfil and writes it back. Only the outer shape can fail; after
 * that each field is read on its own, so a bad one falls back without spoiling the rest. Much of
 * the reading is left to the perfil functions, which receive the whole answer, while the two local
 * helpers bring loose counts and the card map into int range.
 */
#include "logic/protocolo/api_conta.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "logic/json/leitura.h"

namespace skirmara::protocolo::api {

namespace {

using Json = nlohmann::json;

// A count the server may write as 3 or 3.0, clamped into int; the default for anything else.
int inteiroOu(const Json* v, int padrao) {
  if (!v || !v->is_number()) return padrao;
  // Must come before the signed case: is_number_integer is true for unsigned values too, and one
  // above the int64 range would turn negative there and clamp to the wrong end.
  if (v->is_number_unsigned())
    return static_cast<int>(std::min<std::uint64_t>(v->get<std::uint64_t>(), std::numeric_limits<int>::max()));
  if (v->is_number_integer())
    return static_cast<int>(std::clamp<std::int64_t>(v->get<std::int64_t>(), std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
  const double d = v->get<double>();
  // NaN would pass through the clamp, and converting it to int is undefined. An infinity also
  // gives the default and is not clamped.
  if (!std::isfinite(d)) return padrao;
  // Clamped while still a double, since casting an out-of-range double is undefined: 3.9 gives 3
  // and 1e12 gives the largest int.
  return static_cast<int>(
      std::clamp<double>(std::trunc(d), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Card number in decimal text → a count of at least 0.
std::map<int, int> lerCartas(const Json* c) {
  std::map<int, int> r;
  if (!c || !c->is_object()) return r;
  for (auto it = c->begin(); it != c->end(); ++it) {
    const std::string& k = it.key();
    // Digits only, and at most nine of them: the largest key, 999999999, fits an int, so std::stoi
    // below can neither throw nor stop early.
    if (k.empty() || k.size() > 9 || !std::all_of(k.begin(), k.end(), [](char d) { return d >= '0' && d <= '9'; }))
      continue;
    const auto n = json::inteiro(it.value());
    if (!n || *n < 0) continue;
    // Keys such as "007" and "7" name the same card; the one iterated last wins. A count of
    // 5000000000 is stored as 2147483647, and a count of 0 is kept.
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
  // Taken from the raw value, not from the result of fromJson below, so that the two can differ.
  p.temCos = cos && !cos->is_null();
  if (cos) p.cos = Cosmetico::fromJson(*cos);
  return p;
}

Json Perfil::toJson() const {
  Json r = Json::object();
  // Absent id, xp, xpProximo and carteira lose their key, while an absent temporadaAnterior, cla
  // or cos is written as null.
  if (id) r["id"] = *id;
  r["nome"] = nome;
  r["nivel"] = nivel;
  if (xp) r["xp"] = *xp;
  if (xpProximo) r["xpProximo"] = *xpProximo;
  r["moeda"] = moeda;
  r["porReclamar"] = porReclamar;
  if (carteira) r["carteira"] = *carteira;
  Json c = Json::object();
  // JSON keys are texts, so card numbers go out in decimal, the form lerCartas accepts.
  for (const auto& [carta, n] : cartas) c[std::to_string(carta)] = n;
  r["cartas"] = std::move(c);
  r["cartasLivres"] = cartasLivres;
  Json l = {{"nome", liga.nome},     {"rp", liga.rp}, {"rpMin", liga.rpMin}, {"multiplicador", liga.multiplicador},
            {"vantagemPct", liga.vantagemPct}};
  if (liga.posicao) l["posicao"] = *liga.posicao;
  if (liga.proxima) l["proxima"] = *liga.proxima;
  r["liga"] = std::move(l);
  r["temporadaAnterior"] =
      temporadaAnterior ? Json{{"liga", temporadaAnterior->liga}, {"premio", temporadaAnterior->premio}} : Json();
  r["caixas"] = {{"fechadas", caixas.fechadas},
                 {"progresso", caixas.progresso},
                 {"partidasPorCaixa", caixas.partidasPorCaixa},
                 {"hoje", caixas.hoje},
                 {"porDia", caixas.porDia}};
  if (cla) {
    Json k = {{"nome", cla->nome}, {"tag", cla->tag}, {"aberto", cla->aberto}, {"souLider", cla->souLider}};
    if (cla->id) k["id"] = *cla->id;
    // A zero `max` or `membros` is left out here, whereas the clan answer writes both whatever
    // their value.
    if (cla->max) k["max"] = cla->max;
    if (cla->membros) k["membros"] = cla->membros;
    if (cla->codigo) k["codigo"] = *cla->codigo;
    r["cla"] = std::move(k);
  } else {
    r["cla"] = nullptr;
  }
  r["stats"] = {{"partidas", stats.partidas}, {"vitorias", stats.vitorias}, {"abates", stats.abates},
                {"mortes", stats.mortes}};
  r["termos"] = termos;
  r["versaoTermos"] = versaoTermos;
  // temCos has no key of its own; a reader derives it from whether this is null.
  r["cos"] = cos ? Json(cos->toJson()) : Json();
  return r;
}

}  // namespace skirmara::protocolo::api
