// The league endpoint: the player's league with its place and range, and the top of the ranking.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "logic/liga.h"
#include "logic/perfil.h"
#include "logic/protocolo/api.h"

namespace skirmara::protocolo::api {

// The answer of GET "/api/liga". Lenient: a missing or malformed "liga" gives the defaults, a missing
// "ranking" an empty list; at most liga::maxRanking rows are kept.
struct TabelaLiga {
  ResumoLiga liga;
  std::vector<EntradaRanking> ranking;

  static Lido<TabelaLiga> de(const nlohmann::json& resposta);
  // "proxima" null in the top league; a row's missing place, id or RP as null.
  nlohmann::json toJson() const;
};

struct LerLiga {
  static constexpr Metodo metodo = Metodo::get;
  using Resposta = TabelaLiga;
  std::string caminho() const { return "/api/liga"; }
  nlohmann::json toJson() const { return nlohmann::json::object(); }
};

}  // namespace skirmara::protocolo::api
