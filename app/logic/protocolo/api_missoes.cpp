/*
 * Reads and writes the bodies of the missions and pass endpoints. Answers are read leniently: each
 * part falls back to a default, and a claimed mission's answer is the missions answer with the
 * gain read from the same JSON. Requests are read strictly through slotEstrito or json::inteiro,
 * which give none for a wrong type. The two mission requests share corpoMissao for writing and
 * slotEstrito for reading, so their bodies keep one form.
 */
#include "logic/protocolo/api_missoes.h"

#include "logic/json/leitura.h"
#include "logic/perfil.h"

namespace skirmara::protocolo::api {

namespace {

using Json = nlohmann::json;

// The slot of a request body, as the server reads it: a JSON integer or a text, nothing else.
std::optional<SlotMissao> slotEstrito(const Json& corpo) {
  // The null that corpoMissao writes for a mission without a slot is neither integer nor text, so
  // it reads back as none and the request is refused.
  const Json* m = json::campo(corpo, "missao");
  if (!m) return std::nullopt;
  if (auto n = json::inteiro(*m)) return SlotMissao{*n};
  if (m->is_string()) return SlotMissao{m->get<std::string>()};
  return std::nullopt;
}

Json corpoMissao(const std::optional<SlotMissao>& slot) {
  Json corpo = Json::object();
  corpo["missao"] = slot ? slot->toJson() : Json();
  return corpo;
}

}  // namespace

Lido<Missoes> Missoes::de(const Json& r) {
  Missoes m;
  m.dados = RespostaMissoes::de(r);
  // The same "nivel" object is read a second time here, now recording which keys came, so that an
  // absent value can be told from a defaulted one.
  if (const Json* n = json::campo(r, "nivel"); n && n->is_object()) {
    NivelRecebido v;
    if (json::campo(*n, "nivel")) v.nivel = perfil::nivel(n);
    // Presence and value are kept apart: a missing "xp" leaves temXp false, while "xp": "abc" sets
    // temXp and leaves xp empty.
    v.temXp = json::campo(*n, "xp") != nullptr;
    if (v.temXp) v.xp = json::naFaixa(*n, "xp", json::faixas::quantia);
    v.temXpProximo = json::campo(*n, "xpProximo") != nullptr;
    if (v.temXpProximo) v.xpProximo = json::naFaixa(*n, "xpProximo", json::faixas::quantia);
    m.nivel = v;
  }
  // A null counts as absent, so porReclamar stays empty instead of becoming 0.
  if (const Json* p = json::campo(r, "porReclamar"); p && !p->is_null())
    m.porReclamar = perfil::porReclamar(&r);
  return m;
}

Json Missoes::toJson() const {
  const RespostaMissoes& d = dados;
  Json ms = Json::array();
  for (const Missao& x : d.missoes) {
    ms.push_back({{"slot", x.slot ? x.slot->toJson() : Json()},
                  {"nome", x.nome},
                  {"progresso", x.progresso},
                  {"meta", x.meta},
                  {"feita", x.feita},
                  {"reclamada", x.reclamada},
                  {"moeda", x.moeda},
                  {"xp", x.xp}});
  }
  Json ts = Json::array();
  for (const TierPasse& t : d.passe.tiers)
    ts.push_back({{"nivel", t.nivel},
                  {"tipo", t.caixa ? "caixa" : "moeda"},
                  {"moeda", t.moeda},
                  {"desbloqueado", t.desbloqueado},
                  {"reclamado", t.reclamado}});
  Json passe = {{"tiers", std::move(ts)},
                {"nivel", d.passe.nivel},
                {"niveis", d.passe.niveis},
                {"xpNivel", d.passe.xpNivel},
                {"xpPorNivel", d.passe.xpPorNivel}};
  // An unset time is left out, not written as null; renovaEm and porReclamar below do the same.
  if (d.passe.acabaEm) passe["acabaEm"] = *d.passe.acabaEm;
  // The level is taken from dados and written with all three keys, so the presence flags held in
  // the nivel member do not survive a write and a new read.
  Json r = {{"nivel", {{"nivel", d.nivel.nivel}, {"xp", d.nivel.xp}, {"xpProximo", d.nivel.xpProximo}}},
            {"trocaDisponivel", d.trocaDisponivel},
            {"missoes", std::move(ms)},
            {"passe", std::move(passe)}};
  if (d.renovaEm) r["renovaEm"] = *d.renovaEm;
  if (porReclamar) r["porReclamar"] = *porReclamar;
  return r;
}

Lido<MissaoReclamada> MissaoReclamada::de(const Json& r) {
  // Missoes::de returns a value on every path, which is what allows the direct dereference.
  return MissaoReclamada{*Missoes::de(r).valor, missoes::ganhoReclamada(r)};
}

Json MissaoReclamada::toJson() const {
  Json r = missoes.toJson();
  r["moedaGanha"] = ganho.moeda;
  r["xpGanho"] = ganho.xp;
  // The flag is derived from novoNivel, so it cannot disagree with the level written next: a
  // novoNivel of 5 gives true and replaces the level already in r with 5.
  r["subiuNivel"] = ganho.novoNivel.has_value();
  // The new level is the account's level of the same answer.
  if (ganho.novoNivel) r["nivel"]["nivel"] = *ganho.novoNivel;
  return r;
}

Lido<PasseReclamado> PasseReclamado::de(const Json& r) {
  PasseReclamado p;
  const Json* rec = json::campo(r, "recompensa");
  // An answer without a usable reward still succeeds, as zero coins and no box.
  if (!rec || !rec->is_object()) return p;
  p.caixa = json::textoLeniente(*rec, "tipo") == "caixa";
  p.moeda = missoes::moedaRecompensa(*rec);
  return p;
}

Json PasseReclamado::toJson() const {
  return {{"recompensa", {{"tipo", caixa ? "caixa" : "moeda"}, {"moeda", moeda}}}};
}

Json TrocarMissao::toJson() const {
  return corpoMissao(missao);
}

std::optional<TrocarMissao> TrocarMissao::de(const Json& corpo) {
  if (auto s = slotEstrito(corpo)) return TrocarMissao{std::move(s)};
  return std::nullopt;
}

Json ReclamarMissao::toJson() const {
  return corpoMissao(missao);
}

std::optional<ReclamarMissao> ReclamarMissao::de(const Json& corpo) {
  if (auto s = slotEstrito(corpo)) return ReclamarMissao{std::move(s)};
  return std::nullopt;
}

Json ReclamarPasse::toJson() const {
  Json corpo = Json::object();
  corpo["nivel"] = nivel;
  return corpo;
}

std::optional<ReclamarPasse> ReclamarPasse::de(const Json& corpo) {
  // Only the type is checked; a negative or very high tier is passed on as it came.
  if (auto n = json::inteiro(corpo, "nivel")) return ReclamarPasse{*n};
  return std::nullopt;
}

}  // namespace skirmara::protocolo::api
