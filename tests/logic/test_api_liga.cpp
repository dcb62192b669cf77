// The league answer as a type: what the server writes with toJson reads back through the client's lenient
// reader, the top league without a next threshold and a row without its numbers included.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "logic/protocolo/api_liga.h"

using namespace skirmara;
using namespace skirmara::protocolo::api;
using Json = nlohmann::json;

TEST(ApiLiga, TheServersTableReadsBackAsWritten) {
  struct Caso {
    const char* nome;
    ResumoLiga liga;
    std::vector<EntradaRanking> ranking;
  };
  const Caso casos[] = {
      {"a new player", {"Bronze", 0, 7, 0, 300, 1.0, 100}, {}},
      {"the top league",
       {"Legend", 2600, 1, 2500, std::nullopt, 3.0, 40},
       {{1, "Ace_1", 12, "Legend", 2600}, {2, "Player7", 7, "Gold", 800}}},
      {"a row without its numbers",
       {"Silver", 310, std::nullopt, 300, 700, 1.2, 90},
       {{std::nullopt, "X", std::nullopt, "Silver", std::nullopt}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const TabelaLiga t{c.liga, c.ranking};
    const Json j = t.toJson();
    EXPECT_TRUE(j["liga"].contains("proxima"));  // null, not missing, in the top league
    const auto lido = TabelaLiga::de(j);
    ASSERT_TRUE(lido.valor);
    const ResumoLiga& l = lido.valor->liga;
    EXPECT_EQ(l.nome, c.liga.nome);
    EXPECT_EQ(l.rp, c.liga.rp);
    EXPECT_EQ(l.posicao, c.liga.posicao);
    EXPECT_EQ(l.rpMin, c.liga.rpMin);
    EXPECT_EQ(l.proxima, c.liga.proxima);
    EXPECT_EQ(l.multiplicador, c.liga.multiplicador);
    EXPECT_EQ(l.vantagemPct, c.liga.vantagemPct);
    ASSERT_EQ(lido.valor->ranking.size(), c.ranking.size());
    for (std::size_t i = 0; i < c.ranking.size(); ++i) {
      const EntradaRanking& a = lido.valor->ranking[i];
      const EntradaRanking& b = c.ranking[i];
      EXPECT_EQ(a.posicao, b.posicao);
      EXPECT_EQ(a.nome, b.nome);
      EXPECT_EQ(a.id, b.id);
      EXPECT_EQ(a.liga, b.liga);
      EXPECT_EQ(a.rp, b.rp);
    }
  }
}
