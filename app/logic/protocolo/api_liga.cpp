#include "logic/protocolo/api_liga.h"

#include "logic/json/leitura.h"

namespace skirmara::protocolo::api {

Lido<TabelaLiga> TabelaLiga::de(const nlohmann::json& resposta) {
  TabelaLiga t;
  if (const nlohmann::json* l = json::campo(resposta, "liga")) t.liga = ResumoLiga::de(*l);
  t.ranking = liga::ranking(resposta);
  return t;
}

}  // namespace skirmara::protocolo::api
