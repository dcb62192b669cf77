// The generated card catalogue: size, order, lookup, a sample of exact entries and the bonus texts.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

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
      {101001, "Common Tank", "personagem", "personagem", 1, 0, 1, 100000, "Common", "lote", 0.1, 15, -10, 0,
       0, 0, 0, 0},
      {102002, "Uncommon Soldier", "personagem", "personagem", 2, 0, 2, 50000, "Uncommon", "lote", 1.0, 0, 0,
       1.0, 0.5, 0, 0, 0},
      {103013, "Zenith Scout", "personagem", "personagem", 3, 0, 13, 1, "Zenith", "leilao", 50, -15, 12, 7.0,
       5.0, 0, 0, 0},
      {101010, "Ancestral Tank", "personagem", "personagem", 1, 0, 10, 20, "Ancestral", "unidade", 28, 15,
       -10, 5.0, 3.5, 0, 0, 0},
      {201001, "Iron Pistol", "arma", "arma", 1, 0, 1, 100000, "Iron", "lote", 0.5, 0, 0, 0, 0, 0, 0, 0},
      {204004, "Gold Rifle", "arma", "arma", 4, 0, 4, 1000, "Gold", "lote", 7, 0, 0, 0, 0, 3, 2.5, 5},
      {206008, "Quantum Heavy Gun", "arma", "arma", 6, 0, 8, 10, "Quantum", "leilao", 40, 0, -15, 0, 0, 7, 6,
       12},
      {206001, "Iron Heavy Gun", "arma", "arma", 6, 0, 1, 100000, "Iron", "lote", 0.5, 0, -15, 0, 0, 0, 0, 0},
      {301101, "Common Light Helmet", "peca", "helmet", 1, 1, 1, 10000, "Common", "lote", 0.1, 0, 0, 0.5, 3.0,
       0, 0, 0},
      {302209, "Divine Medium Vest", "peca", "vest", 2, 2, 9, 5, "Divine", "lote", 22, 0, 0, 3.2, -0.5, 0, 0,
       0},
      {303306, "Ultra Epic Heavy Armour", "peca", "armour", 3, 3, 6, 50, "Ultra Epic", "lote", 11, 0, 0, 6.8,
       -3.0, 0, 0, 0},
      {304111, "Cosmic Light Pants", "peca", "pants", 4, 1, 11, 1, "Cosmic", "leilao", 35, 0, 0, 0.5, 4.6, 0,
       0, 0},
      {305313, "Zenith Heavy Boots", "peca", "boots", 5, 3, 13, 1, "Zenith", "leilao", 50, 0, 0, 8.0, -3.0, 0,
       0, 0},
      {401001, "Bullet Trail", "cosmetico", std::nullopt, 1, 0, 1, 10000, "\u2014", "fixo", 1.0, 0, 0, 0, 0,
       0, 0, 0},
      {403001, "Team Flag", "cosmetico", std::nullopt, 3, 0, 1, 10000, "\u2014", "fixo", 1.0, 0, 0, 0, 0, 0,
       0, 0},
      // So that every slot, every rarity level and every weapon grade has an entry written out in full.
      {102005, "Epic Soldier", "personagem", "personagem", 2, 0, 5, 1000, "Epic", "lote", 7.0, 0, 0, 2.5, 1.5,
       0, 0, 0},
      {202002, "Bronze SMG", "arma", "arma", 2, 0, 2, 10000, "Bronze", "lote", 1, 0, 0, 0, 0, 1, 1, 2},
      {203003, "Silver Shotgun", "arma", "arma", 3, 0, 3, 5000, "Silver", "lote", 3, 0, 0, 0, 0, 2, 2, 4},
      {205005, "Platinum Sniper", "arma", "arma", 5, 0, 5, 500, "Platinum", "lote", 12, 0, 0, 0, 0, 4, 3, 6},
      {206006, "Diamond Heavy Gun", "arma", "arma", 6, 0, 6, 100, "Diamond", "lote", 18, 0, -15, 0, 0, 5, 4,
       8},
      {201007, "Plasma Pistol", "arma", "arma", 1, 0, 7, 50, "Plasma", "leilao", 25, 0, 0, 0, 0, 6, 5, 10},
      {301102, "Uncommon Light Helmet", "peca", "helmet", 1, 1, 2, 5000, "Uncommon", "lote", 1.0, 0, 0, 0.5,
       3.2, 0, 0, 0},
      {301311, "Cosmic Heavy Helmet", "peca", "helmet", 1, 3, 11, 1, "Cosmic", "leilao", 35, 0, 0, 7.6, -3.0,
       0, 0, 0},
      {302203, "Rare Medium Vest", "peca", "vest", 2, 2, 3, 1000, "Rare", "lote", 2.6, 0, 0, 2.3, -0.5, 0, 0,
       0},
      {302112, "Genesis Light Vest", "peca", "vest", 2, 1, 12, 1, "Genesis", "leilao", 40, 0, 0, 0.5, 4.8, 0,
       0, 0},
      {303304, "Super Rare Heavy Armour", "peca", "armour", 3, 3, 4, 500, "Super Rare", "lote", 5.0, 0, 0,
       6.5, -3.0, 0, 0, 0},
      {303105, "Epic Light Armour", "peca", "armour", 3, 1, 5, 100, "Epic", "lote", 7.0, 0, 0, 0.5, 3.6, 0, 0,
       0},
      {304107, "Legendary Light Pants", "peca", "pants", 4, 1, 7, 25, "Legendary", "lote", 15, 0, 0, 0.5, 3.9,
       0, 0, 0},
      {304308, "Mythic Heavy Pants", "peca", "pants", 4, 3, 8, 10, "Mythic", "lote", 18, 0, 0, 7.1, -3.0, 0,
       0, 0},
      {305210, "Ancestral Medium Boots", "peca", "boots", 5, 2, 10, 2, "Ancestral", "unidade", 28, 0, 0, 3.4,
       -0.5, 0, 0, 0},
      {305212, "Genesis Medium Boots", "peca", "boots", 5, 2, 12, 1, "Genesis", "leilao", 40, 0, 0, 3.8, -0.5,
       0, 0, 0},
      {402001, "Kill Mark", "cosmetico", std::nullopt, 2, 0, 1, 10000, "\u2014", "fixo", 1.0, 0, 0, 0, 0, 0,
       0, 0},
  };
  // The sample itself: each slot with each of its levels at least once.
  std::set<std::pair<std::string, int>> cobertos;
  for (const Caso& c : casos) cobertos.insert({c.lugar.value_or("-"), c.raridade});
  std::set<std::string> lugares;
  std::set<int> raridadesPersonagemOuPeca, graus;
  for (const auto& [lugar, r] : cobertos) {
    lugares.insert(lugar);
    if (lugar != "-") (lugar == "arma" ? graus : raridadesPersonagemOuPeca).insert(r);
  }
  EXPECT_EQ(lugares,
            (std::set<std::string>{"-", "personagem", "arma", "helmet", "vest", "armour", "pants", "boots"}));
  EXPECT_EQ(raridadesPersonagemOuPeca.size(), 13u);
  EXPECT_EQ(graus.size(), 8u);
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

// Every card against its family's rule and the rarity and grade tables, each transcribed here as published.
TEST(Catalogo, EveryCardFollowsTheRuleOfItsFamily) {
  const char* const raridades[] = {"Common",     "Uncommon",  "Rare",   "Super Rare", "Epic",
                                   "Ultra Epic", "Legendary", "Mythic", "Divine",     "Ancestral",
                                   "Cosmic",     "Genesis",   "Zenith"};
  const char* const graus[] = {"Iron",     "Bronze",  "Silver", "Gold",
                               "Platinum", "Diamond", "Plasma", "Quantum"};
  struct PorRaridade {
    double preco;
    const char* venda;
    int tiragemPersonagem, tiragemPeca;
    double vidaPersonagem, velocidadePersonagem, velocidadeLeve, vidaMedia, vidaPesada;
  };
  const PorRaridade porRaridade[] = {
      {0.1, "lote", 100000, 10000, 0, 0, 3.0, 2.0, 6.0},
      {1.0, "lote", 50000, 5000, 1.0, 0.5, 3.2, 2.2, 6.2},
      {2.6, "lote", 10000, 1000, 1.5, 0.5, 3.3, 2.3, 6.3},
      {5.0, "lote", 5000, 500, 2.0, 1.0, 3.5, 2.5, 6.5},
      {7.0, "lote", 1000, 100, 2.5, 1.5, 3.6, 2.6, 6.6},
      {11.0, "lote", 500, 50, 3.0, 2.0, 3.8, 2.8, 6.8},
      {15.0, "lote", 250, 25, 3.5, 2.5, 3.9, 2.9, 6.9},
      {18.0, "lote", 100, 10, 4.0, 3.0, 4.1, 3.1, 7.1},
      {22.0, "lote", 50, 5, 4.5, 3.0, 4.2, 3.2, 7.2},
      {28.0, "unidade", 20, 2, 5.0, 3.5, 4.4, 3.4, 7.4},
      {35.0, "leilao", 10, 1, 5.5, 4.0, 4.6, 3.6, 7.6},
      {40.0, "leilao", 5, 1, 6.0, 4.5, 4.8, 3.8, 7.8},
      {50.0, "leilao", 1, 1, 7.0, 5.0, 5.0, 4.0, 8.0},
  };
  struct PorGrau {
    double preco;
    const char* venda;
    int tiragem;
    double dano, cadencia, velBala;
  };
  const PorGrau porGrau[] = {
      {0.5, "lote", 100000, 0, 0, 0}, {1, "lote", 10000, 1, 1, 2},  {3, "lote", 5000, 2, 2, 4},
      {7, "lote", 1000, 3, 2.5, 5},   {12, "lote", 500, 4, 3, 6},   {18, "lote", 100, 5, 4, 8},
      {25, "leilao", 50, 6, 5, 10},   {40, "leilao", 10, 7, 6, 12},
  };
  struct Classe {
    const char* nome;
    double vidaBase, velocidadeBase;
  };
  const Classe classes[] = {{"Tank", 15, -10}, {"Soldier", 0, 0}, {"Scout", -15, 12}};
  const char* const armas[] = {"Pistol", "SMG", "Shotgun", "Rifle", "Sniper", "Heavy Gun"};
  const std::pair<const char*, const char*> pecas[] = {
      {"helmet", "Helmet"}, {"vest", "Vest"}, {"armour", "Armour"}, {"pants", "Pants"}, {"boots", "Boots"}};
  const char* const pesos[] = {"Light", "Medium", "Heavy"};

  std::vector<Carta> esperadas;
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 13; ++r) {
      const PorRaridade& t = porRaridade[r - 1];
      Carta k;
      k.id = 100000 + 1000 * c + r;
      k.categoria = "personagem";
      k.lugar = "personagem";
      k.variante = c;
      k.raridade = r;
      k.tiragem = t.tiragemPersonagem;
      k.nome = std::string(raridades[r - 1]) + " " + classes[c - 1].nome;
      k.nomeRaridade = raridades[r - 1];
      k.venda = t.venda;
      k.preco = t.preco;
      k.vidaBasePct = classes[c - 1].vidaBase;
      k.velocidadeBasePct = classes[c - 1].velocidadeBase;
      k.vidaPct = t.vidaPersonagem;
      k.velocidadePct = t.velocidadePersonagem;
      esperadas.push_back(k);
    }
  for (int a = 1; a <= 6; ++a)
    for (int g = 1; g <= 8; ++g) {
      const PorGrau& t = porGrau[g - 1];
      Carta k;
      k.id = 200000 + 1000 * a + g;
      k.categoria = "arma";
      k.lugar = "arma";
      k.variante = a;
      k.raridade = g;
      k.tiragem = t.tiragem;
      k.nome = std::string(graus[g - 1]) + " " + armas[a - 1];
      k.nomeRaridade = graus[g - 1];
      k.venda = t.venda;
      k.preco = t.preco;
      k.velocidadeBasePct = a == 6 ? -15 : 0;
      k.danoPct = t.dano;
      k.cadenciaPct = t.cadencia;
      k.velBalaPct = t.velBala;
      esperadas.push_back(k);
    }
  for (int p = 1; p <= 5; ++p)
    for (int w = 1; w <= 3; ++w)
      for (int r = 1; r <= 13; ++r) {
        const PorRaridade& t = porRaridade[r - 1];
        Carta k;
        k.id = 300000 + 1000 * p + 100 * w + r;
        k.categoria = "peca";
        k.lugar = pecas[p - 1].first;
        k.variante = p;
        k.peso = w;
        k.raridade = r;
        k.tiragem = t.tiragemPeca;
        k.nome = std::string(raridades[r - 1]) + " " + pesos[w - 1] + " " + pecas[p - 1].second;
        k.nomeRaridade = raridades[r - 1];
        k.venda = t.venda;
        k.preco = t.preco;
        k.vidaPct = w == 1 ? 0.5 : w == 2 ? t.vidaMedia : t.vidaPesada;
        k.velocidadePct = w == 1 ? t.velocidadeLeve : w == 2 ? -0.5 : -3.0;
        esperadas.push_back(k);
      }
  const std::pair<int, const char*> cosmeticos[] = {
      {401001, "Bullet Trail"}, {402001, "Kill Mark"}, {403001, "Team Flag"}};
  for (int v = 1; v <= 3; ++v) {
    Carta k;
    k.id = cosmeticos[v - 1].first;
    k.categoria = "cosmetico";
    k.variante = v;
    k.raridade = 1;
    k.tiragem = 10000;
    k.nome = cosmeticos[v - 1].second;
    k.nomeRaridade = "\u2014";
    k.venda = "fixo";
    k.preco = 1.0;
    esperadas.push_back(k);
  }

  const auto& cartas = catalogo::cartas();
  ASSERT_EQ(cartas.size(), esperadas.size());
  ASSERT_EQ(cartas.size(), 285u);
  for (std::size_t i = 0; i < cartas.size(); ++i) {
    const Carta& k = cartas[i];
    const Carta& e = esperadas[i];
    SCOPED_TRACE(e.id);
    EXPECT_EQ(k.id, e.id);
    EXPECT_EQ(k.categoria, e.categoria);
    EXPECT_EQ(k.lugar, e.lugar);
    EXPECT_EQ(k.variante, e.variante);
    EXPECT_EQ(k.peso, e.peso);
    EXPECT_EQ(k.raridade, e.raridade);
    EXPECT_EQ(k.tiragem, e.tiragem);
    EXPECT_EQ(k.nome, e.nome);
    EXPECT_EQ(k.nomeRaridade, e.nomeRaridade);
    EXPECT_EQ(k.venda, e.venda);
    // Exact: the values are the published decimals themselves, not results of arithmetic.
    EXPECT_EQ(k.preco, e.preco);
    EXPECT_EQ(k.vidaBasePct, e.vidaBasePct);
    EXPECT_EQ(k.velocidadeBasePct, e.velocidadeBasePct);
    EXPECT_EQ(k.vidaPct, e.vidaPct);
    EXPECT_EQ(k.velocidadePct, e.velocidadePct);
    EXPECT_EQ(k.danoPct, e.danoPct);
    EXPECT_EQ(k.cadenciaPct, e.cadenciaPct);
    EXPECT_EQ(k.velBalaPct, e.velBalaPct);
    EXPECT_EQ(k.imagem(), "assets/cartas/" + std::to_string(e.id) + ".webp");
  }
}

TEST(Catalogo, WeaponTypesMatchTheirTable) {
  struct Tipo {
    const char* nome;
    double dano, cadencia;
    int projeteis;
    double dispersao, alcance, velBala, velocidadePct;
  };
  const Tipo tabela[] = {
      {"Pistol", 12, 6, 1, 0.05, 720, 950, 0},      {"SMG", 8, 12, 1, 0.09, 520, 900, 0},
      {"Shotgun", 6, 1.2, 9, 0.22, 340, 850, 0},    {"Rifle", 14, 7, 1, 0.03, 900, 1100, 0},
      {"Sniper", 60, 0.8, 1, 0.005, 1400, 1700, 0}, {"Heavy Gun", 11, 10, 1, 0.07, 900, 1000, -15},
  };
  const auto& tipos = catalogo::tiposArma();
  ASSERT_EQ(tipos.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    const Tipo& e = tabela[i];
    const TipoArma& t = tipos[i];
    SCOPED_TRACE(e.nome);
    EXPECT_EQ(t.nome, e.nome);
    EXPECT_EQ(t.dano, e.dano);
    EXPECT_EQ(t.cadencia, e.cadencia);
    EXPECT_EQ(t.projeteis, e.projeteis);
    EXPECT_EQ(t.dispersao, e.dispersao);
    EXPECT_EQ(t.alcance, e.alcance);
    EXPECT_EQ(t.velBala, e.velBala);
    EXPECT_EQ(t.velocidadePct, e.velocidadePct);
  }
  EXPECT_EQ(catalogo::lugares(),
            (std::vector<std::string>{"personagem", "arma", "helmet", "vest", "armour", "pants", "boots"}));
}

}  // namespace
}  // namespace skirmara
