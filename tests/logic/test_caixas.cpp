// The texts the boxes screen builds from the answers (their readers: test_api_caixas.cpp).
#include <gtest/gtest.h>

#include "logic/caixas.h"

using namespace skirmara;

// Unknown numbers get a fallback name but an empty summary. The id 99999999999 does not fit in 32
// bits and must not be cut short. The summary shows a third of the card's bonus: 1% Health becomes
// 0.33%.
TEST(CaixasLeitura, CardNamesSummariesAndProgress) {
  EXPECT_EQ(caixas::nomeCarta(204003), "Silver Rifle");
  EXPECT_EQ(caixas::nomeCarta(999999), "Item 999999");
  EXPECT_EQ(caixas::nomeCarta(99999999999), "Item 99999999999");
  EXPECT_EQ(caixas::resumoItem(102002), "+0.33% Health · +0.17% Speed");
  EXPECT_EQ(caixas::resumoItem(999999), "");

  struct {
    int progresso, porCaixa;
    double fracao;
  } casos[] = {{0, 3, 0}, {3, 3, 1}, {4, 3, 4.0 / 3}, {2, 0, 0}, {1, -2, 0}};
  // The fraction is not capped, so 4 of 3 gives 4/3, and a zero or negative box size gives 0
  // instead of a division.
  for (const auto& c : casos) {
    ResumoCaixas r;
    r.progresso = c.progresso;
    r.partidasPorCaixa = c.porCaixa;
    EXPECT_DOUBLE_EQ(caixas::fracaoProgresso(r), c.fracao) << c.progresso << "/" << c.porCaixa;
  }
}
