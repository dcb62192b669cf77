/*
 * Reads the league table answer, the player's own standing and the ranking rows, and writes it
 * back. No shape is refused at this level: without "liga" the standing keeps its defaults, and
 * liga::ranking gets the whole answer to find its rows.
 */
#include "logic/protocolo/api_liga.h"

#include "logic/json/leitura.h"

namespace skirmara::protocolo::api {

Lido<TabelaLiga> TabelaLiga::de(const nlohmann::json& resposta) {
  TabelaLiga t;
  if (const nlohmann::json* l = json::campo(resposta, "liga")) t.liga = ResumoLiga::de(*l);
  t.ranking = liga::ranking(resposta);
  return t;
}

nlohmann::json TabelaLiga::toJson() const {
  using Json = nlohmann::json;
  // Absent numbers are written as null, so the keys are always there; the profile's toJson leaves
  // out an absent `posicao` or `proxima` instead.
  const auto ouNulo = [](const std::optional<std::int64_t>& v) { return v ? Json(*v) : Json(); };
  Json l = {{"nome", liga.nome},
            {"rp", liga.rp},
            {"posicao", ouNulo(liga.posicao)},
            {"rpMin", liga.rpMin},
            {"proxima", ouNulo(liga.proxima)},
            {"multiplicador", liga.multiplicador},
            {"vantagemPct", liga.vantagemPct}};
  Json linhas = Json::array();
  for (const EntradaRanking& e : ranking)
    linhas.push_back({{"posicao", ouNulo(e.posicao)},
                      {"nome", e.nome},
                      {"id", ouNulo(e.id)},
                      {"liga", e.liga},
                      {"rp", ouNulo(e.rp)}});
  return {{"liga", std::move(l)}, {"ranking", std::move(linhas)}};
}

}  // namespace skirmara::protocolo::api
