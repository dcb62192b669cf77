// The generated card catalogue: size, order, lookup, golden entries copied from the card tables, and the
// bonus texts.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "logic/catalogo.h"

namespace skirmara {
namespace {

// An id encodes its family and table position, so the expected list can be rebuilt with plain
// loops: 3 x 13 characters, 6 x 8 weapons, 5 x 3 x 13 pieces of gear and 3 cosmetics, that is 39 +
// 48 + 195 + 3 = 285.
TEST(Catalogo, HoldsTheFourFamiliesInOrderWithUniqueIds) {
  const auto& cartas = catalogo::cartas();
  // This has to stop the test on a mismatch: the loop below indexes the 285 expected ids by
  // catalogue position and would run past their end if there were more cards.
  ASSERT_EQ(cartas.size(), 285u);

  std::vector<int> esperados;
  // Characters: thousands hold the class and the last two digits the rarity, so class 2 with
  // rarity 5 is 102005.
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 13; ++r) esperados.push_back(100000 + 1000 * c + r);
  // Weapons: thousands hold the type and the last digit the grade, so type 4 with grade 3 is
  // 204003. Weapons have 8 grades where characters and gear have 13 rarities.
  for (int t = 1; t <= 6; ++t)
    for (int g = 1; g <= 8; ++g) esperados.push_back(200000 + 1000 * t + g);
  // Gear adds a weight in the hundreds: slot 3, weight 2 and rarity 6 give 303206. The nesting
  // matters because the catalogue lists the rarities of one weight before moving to the next
  // weight, and the weights of one slot before the next slot.
  for (int s = 1; s <= 5; ++s)
    for (int w = 1; w <= 3; ++w)
      for (int r = 1; r <= 13; ++r) esperados.push_back(300000 + 1000 * s + 100 * w + r);
  for (int id : {401001, 402001, 403001}) esperados.push_back(id);

  std::set<int> vistos;
  for (std::size_t i = 0; i < cartas.size(); ++i) {
    EXPECT_EQ(cartas[i].id, esperados[i]) << "position " << i;
    // insert reports false in second when the id was already there, which is how a duplicate shows
    // up.
    EXPECT_TRUE(vistos.insert(cartas[i].id).second) << "duplicate " << cartas[i].id;
    // Compares addresses, not contents: the lookup has to hand out the catalogue's own entry, not
    // a copy or another card.
    EXPECT_EQ(catalogo::carta(cartas[i].id), &cartas[i]);
    EXPECT_EQ(cartas[i].imagem(), "assets/cartas/" + std::to_string(cartas[i].id) + ".webp");
  }
}

// The numbers sit just outside the ranges the ids are built from: rarity 0 and 14 (101000,
// 101014), weapon type 9 and grade 9 (209001, 201009), slots 0 and 6 (300101, 306101), weight 4
// (301401), and cosmetics beyond the three that exist. The answer is a null pointer, so callers
// have to check before using the card.
TEST(Catalogo, UnknownNumbersFindNoCard) {
  for (int id : {0, -1, 100000, 101000, 101014, 209001, 201009, 300101, 306101, 301401, 404001, 401002}) {
    EXPECT_EQ(catalogo::carta(id), nullptr) << id;
  }
}

TEST(Catalogo, EntriesFollowTheirTables) {
  // The cases fill these fields by position, so a new or moved field shifts the numbers in the
  // entries below. The first four integers are variant, weight, rarity and print run. The base
  // percentages come with the class or weapon type, while the remaining ones grow out of the
  // rarity or grade. For 204004 this reads: variant 4, weight 0, rarity 4, run 1000, price 7, no
  // base change, then +3 damage, +2.5 fire rate and +5 bullet speed.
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
  // The values are written out instead of computed, so a mistake in the catalogue's formulas
  // cannot repeat itself here. Some patterns help when adding a row: Light gear keeps health at
  // 0.5 while its speed grows, Medium and Heavy keep speed at -0.5 and -3 while their health
  // grows, and weight is 0 for anything that is not gear. Print runs differ by family at the same
  // rarity: Ancestral is 20 for a character and 2 for gear.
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
       0, 0},  // One card for every row of the rarity table in each of its columns (character, Light, Medium
               // and Heavy
      // gear) and for every row of the grade table, copied from the tables as published.
      {303201, "Common Medium Armour", "peca", "armour", 3, 2, 1, 10000, "Common", "lote", 0.1, 0, 0, 2.0,
       -0.5, 0, 0, 0},
      {305301, "Common Heavy Boots", "peca", "boots", 5, 3, 1, 10000, "Common", "lote", 0.1, 0, 0, 6.0, -3.0,
       0, 0, 0},
      {302102, "Uncommon Light Vest", "peca", "vest", 2, 1, 2, 5000, "Uncommon", "lote", 1.0, 0, 0, 0.5, 3.2,
       0, 0, 0},
      {304202, "Uncommon Medium Pants", "peca", "pants", 4, 2, 2, 5000, "Uncommon", "lote", 1.0, 0, 0, 2.2,
       -0.5, 0, 0, 0},
      {301302, "Uncommon Heavy Helmet", "peca", "helmet", 1, 3, 2, 5000, "Uncommon", "lote", 1.0, 0, 0, 6.2,
       -3.0, 0, 0, 0},
      {103003, "Rare Scout", "personagem", "personagem", 3, 0, 3, 10000, "Rare", "lote", 2.6, -15, 12, 1.5,
       0.5, 0, 0, 0},
      {303103, "Rare Light Armour", "peca", "armour", 3, 1, 3, 1000, "Rare", "lote", 2.6, 0, 0, 0.5, 3.3, 0,
       0, 0},
      {305203, "Rare Medium Boots", "peca", "boots", 5, 2, 3, 1000, "Rare", "lote", 2.6, 0, 0, 2.3, -0.5, 0,
       0, 0},
      {302303, "Rare Heavy Vest", "peca", "vest", 2, 3, 3, 1000, "Rare", "lote", 2.6, 0, 0, 6.3, -3.0, 0, 0,
       0},
      {101004, "Super Rare Tank", "personagem", "personagem", 1, 0, 4, 5000, "Super Rare", "lote", 5.0, 15,
       -10, 2.0, 1.0, 0, 0, 0},
      {304104, "Super Rare Light Pants", "peca", "pants", 4, 1, 4, 500, "Super Rare", "lote", 5.0, 0, 0, 0.5,
       3.5, 0, 0, 0},
      {301204, "Super Rare Medium Helmet", "peca", "helmet", 1, 2, 4, 500, "Super Rare", "lote", 5.0, 0, 0,
       2.5, -0.5, 0, 0, 0},
      {305105, "Epic Light Boots", "peca", "boots", 5, 1, 5, 100, "Epic", "lote", 7.0, 0, 0, 0.5, 3.6, 0, 0,
       0},
      {302205, "Epic Medium Vest", "peca", "vest", 2, 2, 5, 100, "Epic", "lote", 7.0, 0, 0, 2.6, -0.5, 0, 0,
       0},
      {304305, "Epic Heavy Pants", "peca", "pants", 4, 3, 5, 100, "Epic", "lote", 7.0, 0, 0, 6.6, -3.0, 0, 0,
       0},
      {103006, "Ultra Epic Scout", "personagem", "personagem", 3, 0, 6, 500, "Ultra Epic", "lote", 11.0, -15,
       12, 3.0, 2.0, 0, 0, 0},
      {301106, "Ultra Epic Light Helmet", "peca", "helmet", 1, 1, 6, 50, "Ultra Epic", "lote", 11.0, 0, 0,
       0.5, 3.8, 0, 0, 0},
      {303206, "Ultra Epic Medium Armour", "peca", "armour", 3, 2, 6, 50, "Ultra Epic", "lote", 11.0, 0, 0,
       2.8, -0.5, 0, 0, 0},
      {305306, "Ultra Epic Heavy Boots", "peca", "boots", 5, 3, 6, 50, "Ultra Epic", "lote", 11.0, 0, 0, 6.8,
       -3.0, 0, 0, 0},
      {101007, "Legendary Tank", "personagem", "personagem", 1, 0, 7, 250, "Legendary", "lote", 15.0, 15, -10,
       3.5, 2.5, 0, 0, 0},
      {302107, "Legendary Light Vest", "peca", "vest", 2, 1, 7, 25, "Legendary", "lote", 15.0, 0, 0, 0.5, 3.9,
       0, 0, 0},
      {304207, "Legendary Medium Pants", "peca", "pants", 4, 2, 7, 25, "Legendary", "lote", 15.0, 0, 0, 2.9,
       -0.5, 0, 0, 0},
      {301307, "Legendary Heavy Helmet", "peca", "helmet", 1, 3, 7, 25, "Legendary", "lote", 15.0, 0, 0, 6.9,
       -3.0, 0, 0, 0},
      {102008, "Mythic Soldier", "personagem", "personagem", 2, 0, 8, 100, "Mythic", "lote", 18.0, 0, 0, 4.0,
       3.0, 0, 0, 0},
      {303108, "Mythic Light Armour", "peca", "armour", 3, 1, 8, 10, "Mythic", "lote", 18.0, 0, 0, 0.5, 4.1,
       0, 0, 0},
      {305208, "Mythic Medium Boots", "peca", "boots", 5, 2, 8, 10, "Mythic", "lote", 18.0, 0, 0, 3.1, -0.5,
       0, 0, 0},
      {302308, "Mythic Heavy Vest", "peca", "vest", 2, 3, 8, 10, "Mythic", "lote", 18.0, 0, 0, 7.1, -3.0, 0,
       0, 0},
      {103009, "Divine Scout", "personagem", "personagem", 3, 0, 9, 50, "Divine", "lote", 22.0, -15, 12, 4.5,
       3.0, 0, 0, 0},
      {304109, "Divine Light Pants", "peca", "pants", 4, 1, 9, 5, "Divine", "lote", 22.0, 0, 0, 0.5, 4.2, 0,
       0, 0},
      {301209, "Divine Medium Helmet", "peca", "helmet", 1, 2, 9, 5, "Divine", "lote", 22.0, 0, 0, 3.2, -0.5,
       0, 0, 0},
      {303309, "Divine Heavy Armour", "peca", "armour", 3, 3, 9, 5, "Divine", "lote", 22.0, 0, 0, 7.2, -3.0,
       0, 0, 0},
      {305110, "Ancestral Light Boots", "peca", "boots", 5, 1, 10, 2, "Ancestral", "unidade", 28.0, 0, 0, 0.5,
       4.4, 0, 0, 0},
      {302210, "Ancestral Medium Vest", "peca", "vest", 2, 2, 10, 2, "Ancestral", "unidade", 28.0, 0, 0, 3.4,
       -0.5, 0, 0, 0},
      {304310, "Ancestral Heavy Pants", "peca", "pants", 4, 3, 10, 2, "Ancestral", "unidade", 28.0, 0, 0, 7.4,
       -3.0, 0, 0, 0},
      {102011, "Cosmic Soldier", "personagem", "personagem", 2, 0, 11, 10, "Cosmic", "leilao", 35.0, 0, 0,
       5.5, 4.0, 0, 0, 0},
      {301111, "Cosmic Light Helmet", "peca", "helmet", 1, 1, 11, 1, "Cosmic", "leilao", 35.0, 0, 0, 0.5, 4.6,
       0, 0, 0},
      {303211, "Cosmic Medium Armour", "peca", "armour", 3, 2, 11, 1, "Cosmic", "leilao", 35.0, 0, 0, 3.6,
       -0.5, 0, 0, 0},
      {305311, "Cosmic Heavy Boots", "peca", "boots", 5, 3, 11, 1, "Cosmic", "leilao", 35.0, 0, 0, 7.6, -3.0,
       0, 0, 0},
      {103012, "Genesis Scout", "personagem", "personagem", 3, 0, 12, 5, "Genesis", "leilao", 40.0, -15, 12,
       6.0, 4.5, 0, 0, 0},
      {304212, "Genesis Medium Pants", "peca", "pants", 4, 2, 12, 1, "Genesis", "leilao", 40.0, 0, 0, 3.8,
       -0.5, 0, 0, 0},
      {301312, "Genesis Heavy Helmet", "peca", "helmet", 1, 3, 12, 1, "Genesis", "leilao", 40.0, 0, 0, 7.8,
       -3.0, 0, 0, 0},
      {101013, "Zenith Tank", "personagem", "personagem", 1, 0, 13, 1, "Zenith", "leilao", 50.0, 15, -10, 7.0,
       5.0, 0, 0, 0},
      {303113, "Zenith Light Armour", "peca", "armour", 3, 1, 13, 1, "Zenith", "leilao", 50.0, 0, 0, 0.5, 5.0,
       0, 0, 0},
      {305213, "Zenith Medium Boots", "peca", "boots", 5, 2, 13, 1, "Zenith", "leilao", 50.0, 0, 0, 4.0, -0.5,
       0, 0, 0},
      {302313, "Zenith Heavy Vest", "peca", "vest", 2, 3, 13, 1, "Zenith", "leilao", 50.0, 0, 0, 8.0, -3.0, 0,
       0, 0},
      {206002, "Bronze Heavy Gun", "arma", "arma", 6, 0, 2, 10000, "Bronze", "lote", 1, 0, -15, 0, 0, 1, 1,
       2},
      {206007, "Plasma Heavy Gun", "arma", "arma", 6, 0, 7, 50, "Plasma", "leilao", 25, 0, -15, 0, 0, 6, 5,
       10},
      {202008, "Quantum SMG", "arma", "arma", 2, 0, 8, 10, "Quantum", "leilao", 40, 0, 0, 0, 0, 7, 6, 12},
  };
  // The sample itself: every table row in every column it feeds, and every class, weapon type and slot and
  // weight among them.
  std::map<std::string, std::set<int>> linhas;
  // Gather the variants seen among characters and weapons, to prove below that no class or weapon
  // type was left out of the sample.
  std::set<int> classes, tipos;
  // Slot and weight are kept as a pair, since seeing each slot and each weight somewhere would not
  // prove that each combination occurs.
  std::set<std::pair<std::string, int>> pecas;
  for (const Caso& c : casos) {
    // Cosmetics have no place. The "-" stands in for it and matches none of the place names tested
    // below.
    const std::string lugar = c.lugar.value_or("-");
    if (lugar == "personagem") classes.insert(c.variante);
    if (lugar == "arma") tipos.insert(c.variante);
    // The category is a plain C string, so it is wrapped in std::string to compare the text;
    // comparing with == directly would compare pointers.
    if (std::string(c.categoria) == "peca") pecas.insert({lugar, c.peso});
    // The key names a table column: the category, followed by the weight for gear. Card 303306
    // adds rarity 6 under "peca3", while a weapon, with weight 0, is filed under plain "arma".
    linhas[std::string(c.categoria) + (c.peso > 0 ? std::to_string(c.peso) : "")].insert(c.raridade);
  }
  // The complete row numbers of the two tables: 13 rarities for characters and gear, 8 grades for
  // weapons.
  std::set<int> todas13, todas8;
  for (int r = 1; r <= 13; ++r) todas13.insert(r);
  for (int g = 1; g <= 8; ++g) todas8.insert(g);
  // Comparing whole sets fails both for a row without a sample card and for a row number outside
  // the table. A column without any card would appear as an empty set and fail as well.
  EXPECT_EQ(linhas["personagem"], todas13);
  EXPECT_EQ(linhas["peca1"], todas13);
  EXPECT_EQ(linhas["peca2"], todas13);
  EXPECT_EQ(linhas["peca3"], todas13);
  EXPECT_EQ(linhas["arma"], todas8);
  // The cosmetics are sampled with rarity 1 alone, the value their three cards carry.
  EXPECT_EQ(linhas["cosmetico"], std::set<int>{1});
  EXPECT_EQ(classes.size(), 3u);
  EXPECT_EQ(tipos.size(), 6u);
  // 5 slots times 3 weights. Removing the only sample of a combination lowers this count even if
  // the rarity rows stay complete.
  EXPECT_EQ(pecas.size(), 15u);
  // Only now are the sampled entries compared with the catalogue; the checks above looked at the
  // sample alone.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.id);
    const Carta* k = catalogo::carta(c.id);
    // Has to stop the test, because the lines below read through the pointer. It ends the
    // remaining cases too, not just this one.
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->nome, c.nome);
    EXPECT_EQ(k->categoria, c.categoria);
    // Both sides are optional, so a cosmetic matches only if the catalogue also leaves its place
    // empty; an empty string would not do.
    EXPECT_EQ(k->lugar, c.lugar);
    EXPECT_EQ(k->variante, c.variante);
    EXPECT_EQ(k->peso, c.peso);
    EXPECT_EQ(k->raridade, c.raridade);
    EXPECT_EQ(k->tiragem, c.tiragem);
    EXPECT_EQ(k->nomeRaridade, c.nomeRaridade);
    EXPECT_EQ(k->venda, c.venda);
    // The decimals are compared with a tolerance of a few units in the last place, so a value the
    // catalogue reaches by arithmetic still matches the literal here.
    EXPECT_DOUBLE_EQ(k->preco, c.preco);
    // Base and bonus are separate fields and must not be merged: a Common Tank has +15 base health
    // and a health bonus of 0, while an Ancestral Tank has the same base and a bonus of 5.
    EXPECT_DOUBLE_EQ(k->vidaBasePct, c.vidaBase);
    EXPECT_DOUBLE_EQ(k->velocidadeBasePct, c.velBase);
    EXPECT_DOUBLE_EQ(k->vidaPct, c.vida);
    EXPECT_DOUBLE_EQ(k->velocidadePct, c.vel);
    EXPECT_DOUBLE_EQ(k->danoPct, c.dano);
    EXPECT_DOUBLE_EQ(k->cadenciaPct, c.cadencia);
    EXPECT_DOUBLE_EQ(k->velBalaPct, c.velBala);
  }
}

// Spells the path out once in full, whereas the loop in the first test builds its expectation from
// the id.
TEST(Catalogo, ImageIsTheAssetPathOfTheNumber) {
  EXPECT_EQ(catalogo::carta(204003)->imagem(), "assets/cartas/204003.webp");
}

// The text covers the rarity bonuses only. A Common Tank reads "No bonus" despite its base of +15
// health and -10 speed. Bonuses of zero are left out, so a weapon does not mention health, and
// negative ones keep their sign.
TEST(Catalogo, SummaryListsScaledBonusesInShortestForm) {
  struct Caso {
    int id;
    double fator;
    const char* texto;
  };
  // The factor is applied first, then the result is rounded to at most two decimals and loses its
  // trailing zeros. For 205008 at one third, 7 becomes 2.33, 6 becomes 2 and 12 becomes 4. For
  // 305104, 0.5 becomes 0.17 and 3.5 becomes 1.17.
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
    // The failure message adds id and factor, since the same card appears with more than one
    // factor.
    EXPECT_EQ(catalogo::carta(c.id)->resumo(c.fator), c.texto) << c.id << " x " << c.fator;
  }
  // Without an argument the factor is 1, so the full bonus is shown.
  EXPECT_EQ(catalogo::carta(102002)->resumo(), "+1% Health \u00b7 +0.5% Speed");
}

// The position in the list is tied to the card ids: index 0 is the type of the 201xxx cards and
// index 5 that of the 206xxx cards. Reordering the types would give weapons the wrong values even
// if the values themselves stayed right.
TEST(Catalogo, WeaponTypesMatchTheirTable) {
  struct Tipo {
    const char* nome;
    double dano, cadencia;
    int projeteis;
    double dispersao, alcance, velBala, velocidadePct;
  };
  // The last column is the type's effect on speed. Its -15 for the Heavy Gun is the same figure
  // the 206xxx cards carry as their base speed, so the two have to change together.
  const Tipo tabela[] = {
      {"Pistol", 12, 6, 1, 0.05, 720, 950, 0},      {"SMG", 8, 12, 1, 0.09, 520, 900, 0},
      {"Shotgun", 6, 1.2, 9, 0.22, 340, 850, 0},    {"Rifle", 14, 7, 1, 0.03, 900, 1100, 0},
      {"Sniper", 60, 0.8, 1, 0.005, 1400, 1700, 0}, {"Heavy Gun", 11, 10, 1, 0.07, 900, 1000, -15},
  };
  const auto& tipos = catalogo::tiposArma();
  // Guards the indexing below, which reads six entries without a further check.
  ASSERT_EQ(tipos.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    const Tipo& e = tabela[i];
    const TipoArma& t = tipos[i];
    SCOPED_TRACE(e.nome);
    EXPECT_EQ(t.nome, e.nome);
    EXPECT_EQ(t.dano, e.dano);
    // These numbers are compared exactly, without the tolerance used for the card percentages, so
    // the catalogue has to hold the very same values as this table.
    EXPECT_EQ(t.cadencia, e.cadencia);
    EXPECT_EQ(t.projeteis, e.projeteis);
    EXPECT_EQ(t.dispersao, e.dispersao);
    EXPECT_EQ(t.alcance, e.alcance);
    EXPECT_EQ(t.velBala, e.velBala);
    EXPECT_EQ(t.velocidadePct, e.velocidadePct);
  }
  // The order counts here as well: character and weapon first, then the gear in the order of its
  // slot numbers, from helmet in 301xxx to boots in 305xxx.
  EXPECT_EQ(catalogo::lugares(),
            (std::vector<std::string>{"personagem", "arma", "helmet", "vest", "armour", "pants", "boots"}));
}

}  // namespace
}  // namespace skirmara
