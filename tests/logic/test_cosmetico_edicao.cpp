// Flag edits of the cosmetic editor: the flood fill on the default flag and clearing to one colour.
#include <numeric>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "logic/cosmeticos.h"

using namespace skirmara;

namespace {

// Positions whose digit differs between two flags.
std::vector<int> diferencas(const Cosmetico& a, const Cosmetico& b) {
  std::vector<int> d;
  for (int i = 0; i < 96; ++i)
    if (a.bandeira[static_cast<std::size_t>(i)] != b.bandeira[static_cast<std::size_t>(i)]) d.push_back(i);
  return d;
}

}  // namespace

TEST(EdicaoBandeira, FloodFillOnTheDefaultFlag) {
  const Cosmetico& p = Cosmetico::padrao;
  std::vector<int> laranjas;
  std::vector<int> topo(12);
  std::iota(topo.begin(), topo.end(), 0);
  for (int i = 0; i < 96; ++i)
    if (p.bandeira[static_cast<std::size_t>(i)] == '3') laranjas.push_back(i);
  ASSERT_EQ(laranjas.size(), 64u);

  struct Caso {
    int x, y, cor;
    std::vector<int> mudam;
    char novo;
  } casos[] = {
      {0, 1, 0, laranjas, '0'},                  // the whole orange field, around and inside the V
      {3, 3, 5, {3 * 12 + 3}, '5'},              // the V's pixels meet only at corners
      {5, 5, 5, {5 * 12 + 5, 5 * 12 + 6}, '5'},  // except its two bottom pixels
      {6, 5, 5, {5 * 12 + 5, 5 * 12 + 6}, '5'},
      {0, 0, 11, topo, 'b'},  // the top row only, not the bottom one
  };
  for (const auto& c : casos) {
    const auto r = cosmeticos::encher(p, c.x, c.y, c.cor);
    ASSERT_TRUE(r) << c.x << "," << c.y;
    EXPECT_EQ(diferencas(p, *r), c.mudam) << c.x << "," << c.y;
    for (int i : c.mudam) EXPECT_EQ(r->bandeira[static_cast<std::size_t>(i)], c.novo);
    EXPECT_EQ(r->corpo, p.corpo);
    EXPECT_EQ(r->roupa, p.roupa);
    EXPECT_EQ(r->rasto, p.rasto);
  }
}

TEST(EdicaoBandeira, FillOnTheBrushColourOrOutsideChangesNothing) {
  const Cosmetico& p = Cosmetico::padrao;
  EXPECT_FALSE(cosmeticos::encher(p, 0, 1, 3));
  EXPECT_FALSE(cosmeticos::encher(p, 0, 0, 4));
  EXPECT_FALSE(cosmeticos::encher(p, -1, 0, 0));
  EXPECT_FALSE(cosmeticos::encher(p, 12, 0, 0));
  EXPECT_FALSE(cosmeticos::encher(p, 0, 8, 0));
}

TEST(EdicaoBandeira, FillOfAOneColourFlagReachesEveryPixel) {
  const Cosmetico branca = cosmeticos::limpar(Cosmetico::padrao, 1);
  const auto r = cosmeticos::encher(branca, 11, 7, 14);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->bandeira, std::string(96, 'e'));
}

TEST(EdicaoBandeira, ClearGivesOneDigitEverywhere) {
  const Cosmetico c = cosmeticos::limpar(Cosmetico::padrao, 11);
  EXPECT_EQ(c.bandeira, std::string(96, 'b'));
  EXPECT_EQ(c.corpo, 3);
  EXPECT_TRUE(Cosmetico::fromJson(c.toJson()));
  EXPECT_EQ(cosmeticos::limpar(Cosmetico::padrao, 15).bandeira, std::string(96, 'f'));
}
