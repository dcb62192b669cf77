// The rewards of an online match as the end screen reads them: flags only when true, counts only when
// whole numbers (30 or 30.0), shown values as sent.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "logic/json/leitura.h"
#include "logic/recompensa.h"

namespace skirmara {
namespace {

using nlohmann::json;

TEST(RecompensaPartida, ReadsWhatIsThereAndDefaultsTheRest) {
  const auto r = RecompensaPartida::de({{"valida", true},
                                        {"progresso", 2},
                                        {"partidasPorCaixa", 3},
                                        {"rp", -20},
                                        {"liga", "Silver"},
                                        {"multiplicador", 1.5},
                                        {"xp", 40},
                                        {"subiuNivel", true},
                                        {"nivel", 9},
                                        {"missoes",
                                         {{{"acabouDeCompletar", true}, {"nome", "Win 3"}},
                                          {{"acabouDeCompletar", 1}, {"nome", "X"}},
                                          "not an object"}}});
  EXPECT_TRUE(r.valida);
  EXPECT_FALSE(r.novaCaixa);
  EXPECT_EQ(r.progresso, 2);
  EXPECT_EQ(r.partidasPorCaixa, 3);
  EXPECT_EQ(r.moeda, 0);
  EXPECT_EQ(r.rp, -20);
  EXPECT_EQ(r.liga, "Silver");
  EXPECT_EQ(r.multiplicador, "1.5");
  EXPECT_EQ(r.xpTexto, "40");
  EXPECT_EQ(r.nivel, "9");
  EXPECT_EQ(r.missoesCompletas, std::vector<std::string>{"Win 3"});
}

TEST(RecompensaPartida, MalformedValuesNeverCountAsRewards) {
  struct Caso {
    const char* nome;
    json caixas;
  };
  const Caso casos[] = {
      {"not an object", json::array({1})},
      {"wrong types",
       {{"valida", "true"},
        {"novaCaixa", 1},
        {"moeda", "30"},
        {"rp", true},
        {"xp", "40"},
        {"missoes", "all"},
        {"subiuNivel", nullptr}}},
      {"fractions are no counts", {{"moeda", 30.5}, {"progresso", 2.25}, {"xp", 0.5}}},
  };
  for (const auto& c : casos) {
    const auto r = RecompensaPartida::de(c.caixas);
    EXPECT_FALSE(r.valida || r.novaCaixa || r.limiteDiario || r.subiuNivel) << c.nome;
    EXPECT_EQ(r.moeda, 0) << c.nome;
    EXPECT_EQ(r.progresso, 0) << c.nome;
    EXPECT_EQ(r.rp, 0) << c.nome;
    EXPECT_EQ(r.xp, 0) << c.nome;
    EXPECT_TRUE(r.missoesCompletas.empty()) << c.nome;
  }
  // A huge amount is the largest one, never an overflowed or negative count.
  EXPECT_EQ(RecompensaPartida::de({{"moeda", 18446744073709551615u}}).moeda, ::skirmara::json::maxQuantia);
  EXPECT_EQ(RecompensaPartida::de({{"rp", -1e308}}).rp, -::skirmara::json::maxQuantia);
  // A league that is not text is still shown as sent.
  EXPECT_EQ(RecompensaPartida::de({{"liga", 3}}).liga, "3");
  EXPECT_FALSE(RecompensaPartida::de({{"liga", nullptr}}).liga);
}

}  // namespace
}  // namespace skirmara
