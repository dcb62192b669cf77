// The generated card catalogue: size, order, lookup, a sample of exact entries and the bonus texts.
#include <gtest/gtest.h>

#include <set>

#include "logic/catalogo.h"

namespace skirmara {
namespace {

TEST(Catalogo, HoldsTheFourFamiliesInOrderWithUniqueIds) {
  const auto& cartas = catalogo::cartas();
  ASSERT_EQ(cartas.size(), 285u);

  std::vector<int> esperados;
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 13; ++r) esperados.push_back(100000 + 1000 * c + r);
  for (int t = 1; t <= 6; ++t)
    for (int g = 1; g <= 8; ++g) esperados.push_back(200000 + 1000 * t + g);
  for (int s = 1; s <= 5; ++s)
    for (int w = 1; w <= 3; ++w)
      for (int r = 1; r <= 13; ++r) esperados.push_back(300000 + 1000 * s + 100 * w + r);
  for (int id : {401001, 402001, 403001}) esperados.push_back(id);

  std::set<int> vistos;
  for (std::size_t i = 0; i < cartas.size(); ++i) {
    EXPECT_EQ(cartas[i].id, esperados[i]) << "position " << i;
    EXPECT_TRUE(vistos.insert(cartas[i].id).second) << "duplicate " << cartas[i].id;
    EXPECT_EQ(catalogo::carta(cartas[i].id), &cartas[i]);
  }
}

TEST(Catalogo, UnknownNumbersFindNoCard) {
  for (int id : {0, -1, 100000, 101000, 101014, 209001, 201009, 300101, 306101, 301401, 404001, 401002}) {
    EXPECT_EQ(catalogo::carta(id), nullptr) << id;
  }
}

TEST(Catalogo, EntriesFollowTheirTables) {
  struct Caso {
    int id;
    const char* nome;
    const char* categoria;
    std::optional<std::string> lugar;
    int variante, peso, raridade, tiragem;
    const char* nomeRaridade;
    const char* venda;
    double preco, vidaBase, velBase, vida, vel, dano, cadencia, velBala;
  };
  const Caso casos[] = {
      {101001, "Common Tank", "personagem", "personagem", 1, 0, 1, 100000, "Common", "lote", 0.1, 15, -10, 0, 0, 0, 0, 0},
      {102002, "Uncommon Soldier", "personagem", "personagem", 2, 0, 2, 50000, "Uncommon", "lote", 1.0, 0, 0, 1.0, 0.5, 0, 0, 0},
      {103013, "Zenith Scout", "personagem", "personagem", 3, 0, 13, 1, "Zenith", "leilao", 50, -15, 12, 7.0, 5.0, 0, 0, 0},
      {101010, "Ancestral Tank", "personagem", "personagem", 1, 0, 10, 20, "Ancestral", "unidade", 28, 15, -10, 5.0, 3.5, 0, 0, 0},
      {201001, "Iron Pistol", "arma", "arma", 1, 0, 1, 100000, "Iron", "lote", 0.5, 0, 0, 0, 0, 0, 0, 0},
      {204004, "Gold Rifle", "arma", "arma", 4, 0, 4, 1000, "Gold", "lote", 7, 0, 0, 0, 0, 3, 2.5, 5},
      {206008, "Quantum Heavy Gun", "arma", "arma", 6, 0, 8, 10, "Quantum", "leilao", 40, 0, -15, 0, 0, 7, 6, 12},
      {206001, "Iron Heavy Gun", "arma", "arma", 6, 0, 1, 100000, "Iron", "lote", 0.5, 0, -15, 0, 0, 0, 0, 0},
      {301101, "Common Light Helmet", "peca", "helmet", 1, 1, 1, 10000, "Common", "lote", 0.1, 0, 0, 0.5, 3.0, 0, 0, 0},
      {302209, "Divine Medium Vest", "peca", "vest", 2, 2, 9, 5, "Divine", "lote", 22, 0, 0, 3.2, -0.5, 0, 0, 0},
      {303306, "Ultra Epic Heavy Armour", "peca", "armour", 3, 3, 6, 50, "Ultra Epic", "lote", 11, 0, 0, 6.8, -3.0, 0, 0, 0},
      {304111, "Cosmic Light Pants", "peca", "pants", 4, 1, 11, 1, "Cosmic", "leilao", 35, 0, 0, 0.5, 4.6, 0, 0, 0},
      {305313, "Zenith Heavy Boots", "peca", "boots", 5, 3, 13, 1, "Zenith", "leilao", 50, 0, 0, 8.0, -3.0, 0, 0, 0},
      {401001, "Bullet Trail", "cosmetico", std::nullopt, 1, 0, 1, 10000, "\u2014", "fixo", 1.0, 0, 0, 0, 0, 0, 0, 0},
      {403001, "Team Flag", "cosmetico", std::nullopt, 3, 0, 1, 10000, "\u2014", "fixo", 1.0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.id);
    const Carta* k = catalogo::carta(c.id);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->nome, c.nome);
    EXPECT_EQ(k->categoria, c.categoria);
    EXPECT_EQ(k->lugar, c.lugar);
    EXPECT_EQ(k->variante, c.variante);
    EXPECT_EQ(k->peso, c.peso);
    EXPECT_EQ(k->raridade, c.raridade);
    EXPECT_EQ(k->tiragem, c.tiragem);
    EXPECT_EQ(k->nomeRaridade, c.nomeRaridade);
    EXPECT_EQ(k->venda, c.venda);
    EXPECT_DOUBLE_EQ(k->preco, c.preco);
    EXPECT_DOUBLE_EQ(k->vidaBasePct, c.vidaBase);
    EXPECT_DOUBLE_EQ(k->velocidadeBasePct, c.velBase);
    EXPECT_DOUBLE_EQ(k->vidaPct, c.vida);
    EXPECT_DOUBLE_EQ(k->velocidadePct, c.vel);
    EXPECT_DOUBLE_EQ(k->danoPct, c.dano);
    EXPECT_DOUBLE_EQ(k->cadenciaPct, c.cadencia);
    EXPECT_DOUBLE_EQ(k->velBalaPct, c.velBala);
  }
}

TEST(Catalogo, ImageIsTheAssetPathOfTheNumber) {
  EXPECT_EQ(catalogo::carta(204003)->imagem(), "assets/cartas/204003.webp");
}

TEST(Catalogo, ResumoListsScaledBonusesInShortestForm) {
  struct Caso {
    int id;
    double fator;
    const char* texto;
  };
  const Caso casos[] = {
      {101001, 1, "No bonus"},
      {201001, 1, "No bonus"},
      {401001, 1, "No bonus"},
      {102002, 1.0 / 3, "+0.33% Health \u00b7 +0.17% Speed"},
      {102002, 1, "+1% Health \u00b7 +0.5% Speed"},
      {302201, 1, "+2% Health \u00b7 -0.5% Speed"},
      {303301, 1.0 / 3, "+2% Health \u00b7 -1% Speed"},
      {305104, 1.0 / 3, "+0.17% Health \u00b7 +1.17% Speed"},
      {205008, 1, "+7% Damage \u00b7 +6% Fire rate \u00b7 +12% Bullet speed"},
      {205008, 1.0 / 3, "+2.33% Damage \u00b7 +2% Fire rate \u00b7 +4% Bullet speed"},
      {204004, 1, "+3% Damage \u00b7 +2.5% Fire rate \u00b7 +5% Bullet speed"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(catalogo::carta(c.id)->resumo(c.fator), c.texto) << c.id << " x " << c.fator;
  }
  EXPECT_EQ(catalogo::carta(102002)->resumo(), "+1% Health \u00b7 +0.5% Speed");
}

}  // namespace
}  // namespace skirmara
