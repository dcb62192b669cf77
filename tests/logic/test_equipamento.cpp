// Equipment: valid entries, power, derived stats, the active set read from server JSON, bot equipment,
// appearance.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "logic/catalogo.h"
#include "logic/json/leitura.h"

namespace skirmara {
namespace {

// Checks the way from cards to fighting values: entries are read from the inventory answer or
// drawn for a bot, filtered by slot, then turned into power and a loadout. Every entry pairs a
// card with a scale, 1 for a full card and this third for a game item, and the scale weakens both
// its bonuses and its power. The helpers below build entries and compare loadouts for the tests
// that follow. Bot tests use fixed seeds, so their results repeat from run to run. The last test
// reads the look of a player straight from card numbers.
constexpr double item = 1.0 / 3;

// Looks the card up in the catalogue and pairs it with a scale. An unknown id is recorded as a
// failure and a blank card is returned, because the fatal ASSERT macros cannot be used in a
// function that returns a value.
ItemEq carta(int id, double escala) {
  const Carta* c = catalogo::carta(id);
  EXPECT_NE(c, nullptr) << id;
  return {c ? *c : Carta{}, escala};
}

// Health, speed, damage, fire rate and bullet speed come out of percentage sums, so they get a
// small tolerance for rounding. Spread and range are expected to equal the weapon's own figures
// and are compared more tightly.
void esperarLoadout(const Loadout& l, const Loadout& e) {
  EXPECT_NEAR(l.vidaMax, e.vidaMax, 1e-9);
  EXPECT_NEAR(l.velocidade, e.velocidade, 1e-9);
  EXPECT_NEAR(l.dano, e.dano, 1e-9);
  EXPECT_NEAR(l.cadencia, e.cadencia, 1e-9);
  EXPECT_NEAR(l.velBala, e.velBala, 1e-9);
  EXPECT_DOUBLE_EQ(l.dispersao, e.dispersao);
  EXPECT_DOUBLE_EQ(l.alcance, e.alcance);
  EXPECT_EQ(l.projeteis, e.projeteis);
}

TEST(Equipamento, EmptyGivesTheBaseLoadoutAndNoPower) {
  const Equipamento vazio;
  EXPECT_EQ(vazio.poder(), 0);
  EXPECT_EQ(vazio.tipoArma().nome, "Pistol");
  esperarLoadout(vazio.loadout(), loadoutBase);
  // With no cards there is nothing for the factor to scale, so half strength gives the same base.
  esperarLoadout(vazio.loadout(0.5), loadoutBase);
}

TEST(Equipamento, SingleCardsGiveTheirStatsAndPower) {
  struct Caso {
    const char* nome;
    int id;
    double escala;
    double poder;
    Loadout esperado;
  };
  // Worked rows: the tank's health is 100 * (1 + (15 + 3.5) / 100) = 118.5, class base plus card
  // bonus. The sniper's power is a third of 19, rounded to 6.33. Both heavy guns run at 230 * 0.85
  // = 195.5, so the slowdown belongs to the weapon type and does not grow with the grade.
  const Caso casos[] = {
      {"NFT Legendary Tank", 101007, 1, 6, {118.5, 212.75, 12, 6, 950, 0.05, 720, 1}},
      {"game-item Quantum Sniper", 205008, item, 6.33, {100, 230, 61.4, 0.816, 1768, 0.005, 1400, 1}},
      {"Iron Heavy Gun slows even at grade 1", 206001, 1, 0, {100, 195.5, 11, 10, 1000, 0.07, 900, 1}},
      {"Quantum Heavy Gun slows once, not twice",
       206008,
       1,
       19,
       {100, 195.5, 11.77, 10.6, 1120, 0.07, 900, 1}},
      {"Silver Shotgun fires nine", 203003, 1, 6, {100, 230, 6.12, 1.224, 884, 0.22, 340, 9}},
      {"Common Scout", 103001, 1, 0, {85, 257.6, 12, 6, 950, 0.05, 720, 1}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const ItemEq i = carta(c.id, c.escala);
    // The slot name is taken from the card itself, so the entry is sure to count as valid.
    Equipamento eq{{{*i.carta.lugar, i}}};
    EXPECT_DOUBLE_EQ(eq.poder(), c.poder);
    esperarLoadout(eq.loadout(), c.esperado);
  }
}

TEST(Equipamento, FullSetAddsCharacterWeaponAndGear) {
  const Equipamento eq{{
      {"personagem", carta(101007, 1)},  // Legendary Tank
      {"arma", carta(204004, 1)},        // Gold Rifle
      {"helmet", carta(301113, item)},   // Zenith Light Helmet, game item
      {"boots", carta(305301, 1)},       // Common Heavy Boots
  }};
  EXPECT_DOUBLE_EQ(eq.poder(), 18.83);
  EXPECT_EQ(eq.tipoArma().nome, "Rifle");
  // Percentages from all cards are added first and applied once: 15 from the class, 3.5 from the
  // tank card, a third of 0.5 from the helmet and 6 from the boots make 24.67, so health is about
  // 124.67. Multiplying card by card would give another result.
  const double saude = 15 + 3.5 + 0.5 / 3 + 6;
  // Adds up to about -8.83, so the speed is about 209.68. The weapon has no share in it because a
  // rifle does not slow its carrier.
  const double rapidez = -10 + 2.5 + 5.0 / 3 - 3;
  esperarLoadout(eq.loadout(), {100 * (1 + saude / 100), 230 * (1 + rapidez / 100), 14 * 1.03, 7 * 1.025,
                                1100 * 1.05, 0.03, 900, 1});
}

TEST(Equipamento, CardsInTheWrongSlotCountForNothing) {
  const Equipamento eq{{
      {"vest", carta(301101, 1)},        // a helmet in the vest slot
      {"arma", carta(101007, 1)},        // a character in the weapon slot
      {"personagem", carta(401001, 1)},  // a cosmetic card
      {"mochila", carta(302101, 1)},     // no such slot
  }};
  // The entries are in the set but fail the slot check. Power, weapon type and loadout must all go
  // by the valid ones, or a misplaced card would still give its bonus.
  EXPECT_TRUE(eq.validos().empty());
  EXPECT_EQ(eq.poder(), 0);
  EXPECT_EQ(eq.tipoArma().nome, "Pistol");
  esperarLoadout(eq.loadout(), loadoutBase);
}

TEST(Equipamento, FactorScalesCardBonusesButNotClassBase) {
  const Equipamento tank{{{"personagem", carta(101007, 1)}}};
  // The factor halves the card's own 3.5 and 2.5 to 1.75 and 1.25, while the class's 15 and -10
  // stay whole: health 116.75 and speed 209.875.
  esperarLoadout(tank.loadout(0.5),
                 {100 * (1 + (15 + 1.75) / 100), 230 * (1 + (-10 + 1.25) / 100), 12, 6, 950, 0.05, 720, 1});
  // A zero factor leaves only the class base.
  esperarLoadout(tank.loadout(0), {115, 207, 12, 6, 950, 0.05, 720, 1});
  // Power never depends on the factor.
  EXPECT_DOUBLE_EQ(tank.poder(), 6);
}

// --- the active set from the inventory answer ---

nlohmann::json inventario(const char* texto) {
  // Text that does not parse marks the test as failed and gives a null value, so the caller can
  // carry on. The text "null" is valid JSON and gives the same null value without a failure.
  auto v = json::analisar(texto);
  EXPECT_TRUE(v.has_value()) << texto;
  return v.value_or(nlohmann::json());
}

TEST(EquipamentoAtivo, ReadsTheActiveSetWithWalletCheck) {
  // The active number counts from zero, so 1 picks the second set and the scout in the first must
  // not show up. The null helmet, the null and missing model numbers and the unknown 999999 are
  // dropped one by one, which leaves two entries.
  const auto inv = inventario(R"({
    "lugares": {"ativo": 1, "conjuntos": [
      {"personagem": {"modelo": 103001, "origem": "jogo"}},
      {"personagem": {"modelo": 101007, "origem": "nft"},
       "arma": {"modelo": 205008, "origem": "jogo", "bloqueadoAte": 1},
       "helmet": null, "vest": {"modelo": null}, "boots": {"origem": "jogo"}, "pants": {"modelo": 999999}}
    ]},
    "nft": {"101007": 1}})");

  const Equipamento eq = catalogo::equipamentoAtivo(&inv, false);
  ASSERT_EQ(eq.itens.size(), 2u);
  EXPECT_EQ(eq.itens.at("personagem").carta.id, 101007);
  EXPECT_EQ(eq.itens.at("personagem").escala, 1);
  EXPECT_EQ(eq.itens.at("arma").carta.id, 205008);
  EXPECT_DOUBLE_EQ(eq.itens.at("arma").escala, item);
  // The full tank gives 6 and the game-item sniper 19 / 3, together 12.33 after rounding to two
  // decimals.
  EXPECT_DOUBLE_EQ(eq.poder(), 12.33);

  auto semCarteira = inv;
  semCarteira.erase("nft");
  // An NFT card counts only if the wallet lists it. Passing true as the second argument keeps it
  // without a wallet entry, still at full scale.
  EXPECT_EQ(catalogo::equipamentoAtivo(&semCarteira, false).itens.count("personagem"), 0u);
  EXPECT_EQ(catalogo::equipamentoAtivo(&semCarteira, true).itens.at("personagem").escala, 1);

  auto outraCarta = inv;
  // Ownership is checked per card number: holding 101006 does not cover 101007, so only the weapon
  // is left.
  outraCarta["nft"] = {{"101006", 1}};
  EXPECT_EQ(catalogo::equipamentoAtivo(&outraCarta, false).itens.size(), 1u);

  EXPECT_TRUE(catalogo::equipamentoAtivo(nullptr, true).itens.empty());
}

TEST(EquipamentoAtivo, AcceptsSetsKeyedByText) {
  // When the sets are an object, the active value names a key, and the number 1 finds the key "1".
  // The reverse does not hold: the next test expects the text "0" to find nothing in an array.
  for (const char* texto : {
           R"({"lugares": {"ativo": "b", "conjuntos": {"a": {}, "b": {"arma": {"modelo": 201002}}}}})",
           R"({"lugares": {"ativo": 1, "conjuntos": {"0": {}, "1": {"arma": {"modelo": 201002}}}}})",
       }) {
    const auto inv = inventario(texto);
    const Equipamento eq = catalogo::equipamentoAtivo(&inv, false);
    ASSERT_EQ(eq.itens.size(), 1u) << texto;
    EXPECT_EQ(eq.itens.at("arma").carta.id, 201002);
  }
}

TEST(EquipamentoAtivo, HostileAnswersGiveEmptyOrFewerEntries) {
  // itens is the number of entries that must survive. Zero means no set was reached or the set
  // itself was no object; one means only the good weapon stayed; two means the character was
  // accepted too. An active value of 0.0 or true is refused for an array, so it has to be a JSON
  // integer and not merely convertible to one.
  struct Caso {
    const char* texto;
    std::size_t itens;
  };
  // Each set below that is reached at all holds one well-formed game item next to the hostile part.
  const Caso casos[] = {
      {"null", 0},
      {"[]", 0},
      {"[{\"lugares\": {}}]", 0},
      {"42", 0},
      {R"("lugares")", 0},
      {"{}", 0},
      {R"({"lugares": null})", 0},
      {R"({"lugares": []})", 0},
      {R"({"lugares": "x"})", 0},
      {R"({"lugares": {"conjuntos": [{"arma": {"modelo": 201002}}]}})", 0},
      {R"({"lugares": {"ativo": 0}})", 0},
      {R"({"lugares": {"ativo": 0, "conjuntos": []}})", 0},
      {R"({"lugares": {"ativo": 0, "conjuntos": 7}})", 0},
      {R"({"lugares": {"ativo": 0, "conjuntos": "abc"}})", 0},
      {R"({"lugares": {"ativo": 1, "conjuntos": [{"arma": {"modelo": 201002}}]}})", 0},
      {R"({"lugares": {"ativo": -1, "conjuntos": [{"arma": {"modelo": 201002}}]}})", 0},
      {R"({"lugares": {"ativo": 0.0, "conjuntos": [{"arma": {"modelo": 201002}}]}})", 0},
      {R"({"lugares": {"ativo": 0.5, "conjuntos": [{"arma": {"modelo": 201002}}]}})", 0},
      {R"({"lugares": {"ativo": 1e300, "conjuntos": [{"arma": {"modelo": 201002}}]}})", 0},
      {R"({"lugares": {"ativo": "0", "conjuntos": [{"arma": {"modelo": 201002}}]}})", 0},
      {R"({"lugares": {"ativo": true, "conjuntos": [{"arma": {"modelo": 201002}}]}})", 0},
      {R"({"lugares": {"ativo": null, "conjuntos": [{"arma": {"modelo": 201002}}]}})", 0},
      {R"({"lugares": {"ativo": [0], "conjuntos": [{"arma": {"modelo": 201002}}]}})", 0},
      {R"({"lugares": {"ativo": 18446744073709551615, "conjuntos": [{"arma": {"modelo": 201002}}]}})", 0},
      {R"({"lugares": {"ativo": -9223372036854775808, "conjuntos": [{"arma": {"modelo": 201002}}]}})", 0},
      {R"({"lugares": {"ativo": "z", "conjuntos": {"a": {"arma": {"modelo": 201002}}}}})", 0},
      {R"({"lugares": {"ativo": {}, "conjuntos": {"a": {"arma": {"modelo": 201002}}}}})", 0},
      {R"({"lugares": {"ativo": 0, "conjuntos": [null]}})", 0},
      {R"({"lugares": {"ativo": 0, "conjuntos": [5]}})", 0},
      {R"({"lugares": {"ativo": 0, "conjuntos": [[{"modelo": 201002}]]}})", 0},
      {R"({"lugares": {"ativo": 0, "conjuntos": ["arma"]}})", 0},
      // Bad entries are left out; the good one stays.
      {R"({"lugares": {"ativo": 0, "conjuntos": [{"arma": {"modelo": 201002}, "personagem": 101001}]}})", 1},
      {R"({"lugares": {"ativo": 0, "conjuntos": [{"arma": {"modelo": 201002}, "personagem": [101001]}]}})",
       1},
      {R"({"lugares": {"ativo": 0, "conjuntos": [{"arma": {"modelo": 201002}, "personagem": {"modelo": 3.5}}]}})",
       1},
      {R"({"lugares": {"ativo": 0, "conjuntos": [{"arma": {"modelo": 201002}, "personagem": {"modelo": 101001.0}}]}})",
       1},
      {R"({"lugares": {"ativo": 0, "conjuntos": [{"arma": {"modelo": 201002}, "personagem": {"modelo": 1e300}}]}})",
       1},
      {R"({"lugares": {"ativo": 0, "conjuntos": [{"arma": {"modelo": 201002}, "personagem": {"modelo": "101001"}}]}})",
       1},
      {R"({"lugares": {"ativo": 0, "conjuntos": [{"arma": {"modelo": 201002}, "personagem": {"modelo": true}}]}})",
       1},
      {R"({"lugares": {"ativo": 0, "conjuntos": [{"arma": {"modelo": 201002}, "personagem": {"modelo": {}}}]}})",
       1},
      {R"({"lugares": {"ativo": 0, "conjuntos": [{"arma": {"modelo": 201002}, "personagem": {"modelo": -101001}}]}})",
       1},
      // 101001 + 2^32: must not wrap round to a real card.
      {R"({"lugares": {"ativo": 0, "conjuntos": [{"arma": {"modelo": 201002}, "personagem": {"modelo": 4295068297}}]}})",
       1},
      {R"({"lugares": {"ativo": 0, "conjuntos": [{"arma": {"modelo": 201002}, "personagem": {"modelo": 18446744073709551615}}]}})",
       1},
      {R"({"lugares": {"ativo": 0, "conjuntos": [{"arma": {"modelo": 201002}, "personagem": {"modelo": 101014}}]}})",
       1},
      // NFT cards need the wallet to be an object holding them.
      {R"({"nft": ["101001"], "lugares": {"ativo": 0, "conjuntos": [{"arma": {"modelo": 201002}, "personagem": {"modelo": 101001, "origem": "nft"}}]}})",
       1},
      {R"({"nft": "101001", "lugares": {"ativo": 0, "conjuntos": [{"arma": {"modelo": 201002}, "personagem": {"modelo": 101001, "origem": "nft"}}]}})",
       1},
      {R"({"nft": {"101001": 1}, "lugares": {"ativo": 0, "conjuntos": [{"arma": {"modelo": 201002}, "personagem": {"modelo": 101001, "origem": "nft"}}]}})",
       2},
      // An odd "origem" is simply not an NFT.
      {R"({"lugares": {"ativo": 0, "conjuntos": [{"arma": {"modelo": 201002}, "personagem": {"modelo": 101001, "origem": 5}}]}})",
       2},
  };
  for (const Caso& c : casos) {
    const auto inv = inventario(c.texto);
    Equipamento eq;
    // Reading a JSON value as the wrong type can throw, so the reader must check types before it
    // converts. One bad answer may cost entries but must not raise an exception.
    EXPECT_NO_THROW(eq = catalogo::equipamentoAtivo(&inv, false)) << c.texto;
    EXPECT_EQ(eq.itens.size(), c.itens) << c.texto;
    // at() throws for a missing key, and in many rows the weapon is rightly absent.
    if (eq.itens.count("arma")) {
      EXPECT_EQ(eq.itens.at("arma").carta.id, 201002) << c.texto;
    }
    // Whatever entries are left must still give a loadout without throwing, even an empty set.
    EXPECT_NO_THROW((void)eq.loadout());
  }
}

TEST(EquipamentoAtivo, GameItemOriginIsAThird) {
  const auto inv = inventario(
      R"({"lugares": {"ativo": 0, "conjuntos": [{"personagem": {"modelo": 101001, "origem": 5}}]}})");
  // An odd origin gets the smaller scale, so a malformed field cannot raise a card to full
  // strength.
  EXPECT_DOUBLE_EQ(catalogo::equipamentoAtivo(&inv, false).itens.at("personagem").escala, item);
}

// --- bots ---

TEST(EquipamentoBot, ZeroPowerGivesCommonCharacterAndIronWeaponAsGameItems) {
  // The outcome must not depend on luck, so many seeds are tried, each with a fresh generator.
  for (std::uint64_t semente = 1; semente <= 40; ++semente) {
    SCOPED_TRACE(semente);
    Aleatorio a(semente);
    const Equipamento eq = catalogo::equipamentoBot(a, 0);
    ASSERT_EQ(eq.itens.size(), 2u);
    const ItemEq& p = eq.itens.at("personagem");
    const ItemEq& w = eq.itens.at("arma");
    EXPECT_EQ(p.carta.categoria, "personagem");
    EXPECT_EQ(p.carta.raridade, 1);
    EXPECT_EQ(w.carta.categoria, "arma");
    EXPECT_EQ(w.carta.raridade, 1);
    EXPECT_DOUBLE_EQ(p.escala, item);
    EXPECT_DOUBLE_EQ(w.escala, item);
    // Two grade 1 cards add no power, which is how a bot can have a character and a weapon and
    // still hit a target of zero exactly.
    EXPECT_EQ(eq.poder(), 0);
  }
  // Negative targets take the same path.
  Aleatorio a(3);
  EXPECT_EQ(catalogo::equipamentoBot(a, -5).itens.size(), 2u);
}

TEST(EquipamentoBot, ZeroPowerStillVariesClassAndWeaponType) {
  std::set<int> classes, tipos;
  // One generator runs through all 200 draws. Creating it inside the loop would repeat the first
  // draw and leave one class and one weapon type in the sets.
  Aleatorio a(11);
  for (int i = 0; i < 200; ++i) {
    const Equipamento eq = catalogo::equipamentoBot(a, 0);
    classes.insert(eq.itens.at("personagem").carta.variante);
    tipos.insert(eq.itens.at("arma").carta.variante);
  }
  // The three classes and six weapon types must all turn up, so a zero target may limit the grade
  // but not the choice.
  EXPECT_EQ(classes.size(), 3u);
  EXPECT_EQ(tipos.size(), 6u);
}

TEST(EquipamentoBot, DrawsOnlyNonAuctionCardsInTheirSlotsNearTheTarget) {
  // 25 is above what most drawings reach: the closest of the 60 drawings is kept, still far above an average
  // bot.
  for (double alvo : {3.0, 10.0, 25.0}) {
    for (std::uint64_t semente = 1; semente <= 20; ++semente) {
      SCOPED_TRACE(testing::Message() << "target " << alvo << " seed " << semente);
      Aleatorio a(semente);
      const Equipamento eq = catalogo::equipamentoBot(a, alvo);
      // Equal sizes mean no drawn card was dropped by the slot check, so each one sits in its own
      // slot.
      EXPECT_EQ(eq.validos().size(), eq.itens.size());
      ASSERT_TRUE(eq.itens.count("personagem"));
      ASSERT_TRUE(eq.itens.count("arma"));
      for (const auto& [lugar, i] : eq.itens) {
        EXPECT_NE(i.carta.venda, "leilao") << i.carta.nome;
        EXPECT_LE(i.carta.raridade, 9);
        // The comparison is exact, so the scale of a game item has to be the same double as 1.0 /
        // 3; a rounded 0.333 would fail.
        EXPECT_TRUE(i.escala == 1 || i.escala == item);
      }
      // Targets 3 and 10 must be met within 1 point, so 10 accepts 9 to 11. For 25 the result only
      // has to lie between 18 and 32.
      if (alvo < 20) {
        EXPECT_LE(std::abs(eq.poder() - alvo), 1.0);
      } else {
        EXPECT_LT(std::abs(eq.poder() - alvo), 7.0);
      }
    }
  }
}

TEST(EquipamentoBot, SameSeedSameEquipment) {
  // Two separate generators with one seed. Drawing both sets from a single generator would compare
  // different stretches of its sequence.
  Aleatorio a(77), b(77);
  // Later rounds also show that both generators advanced equally: if one call used up more random
  // numbers than its twin, the following sets would drift apart.
  for (int i = 0; i < 5; ++i) {
    const Equipamento x = catalogo::equipamentoBot(a, 8), y = catalogo::equipamentoBot(b, 8);
    ASSERT_EQ(x.itens.size(), y.itens.size());
    for (const auto& [lugar, it] : x.itens) {
      EXPECT_EQ(it.carta.id, y.itens.at(lugar).carta.id);
      EXPECT_EQ(it.escala, y.itens.at(lugar).escala);
    }
  }
}

// --- appearance ---

TEST(Aparencia, FromIdsReadsClassWeaponAndGearFromNumbers) {
  // The numbers carry the look in their digits. In 103007 the 3 is the class; 206002 is weapon
  // type 6 at level 2; 305213 is boots of weight 2 and grade 13, stored as the pair (2, 13).
  const Aparencia a = Aparencia::deIds({{"personagem", 103007}, {"arma", 206002}, {"boots", 305213}});
  EXPECT_EQ(a.classe, 3);
  EXPECT_EQ(a.arma, 6);
  EXPECT_EQ(a.nivelArma, 2);
  ASSERT_EQ(a.pecas.size(), 1u);
  EXPECT_EQ(a.pecas.at("boots"), std::make_pair(2, 13));

  const Aparencia vazia = Aparencia::deIds({});
  // With no cards the class is 0, which stands apart from the real classes, while the weapon falls
  // back to type 1 at level 1 so there is still one to show.
  EXPECT_EQ(vazia.classe, 0);
  EXPECT_EQ(vazia.arma, 1);
  EXPECT_EQ(vazia.nivelArma, 1);
  EXPECT_TRUE(vazia.pecas.empty());

  // Weapon types outside 1..6 are clamped; unknown keys are ignored.
  EXPECT_EQ(Aparencia::deIds({{"arma", 209004}}).arma, 6);
  EXPECT_EQ(Aparencia::deIds({{"arma", 200005}}).arma, 1);
  // Clamping touches the type only: 200005 has type 0, which becomes 1, and keeps its level 5.
  EXPECT_EQ(Aparencia::deIds({{"arma", 200005}}).nivelArma, 5);
  // The slot comes from the key and not from the number: 305101 is a boots number, but under the
  // key "x" it is left out, so four pieces remain.
  const Aparencia pecas = Aparencia::deIds(
      {{"helmet", 301101}, {"vest", 302312}, {"armour", 303205}, {"pants", 304113}, {"x", 305101}});
  EXPECT_EQ(pecas.pecas.size(), 4u);
  EXPECT_EQ(pecas.pecas.at("vest"), std::make_pair(3, 12));
  EXPECT_EQ(pecas.pecas.at("armour"), std::make_pair(2, 5));
}

}  // namespace
}  // namespace skirmara
