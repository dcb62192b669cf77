// Team balancing, training match set-up and the training match source.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>

#include "logic/emparelhamento.h"
#include "logic/treino.h"

namespace skirmara {
namespace {

// A player of exactly the given power: one NFT character whose health bonus is that power.
JogadorFila jogador(const std::string& nome, double poder) {
  // The card is filled by hand instead of taken from the catalogue, so the power can be any number
  // a case needs. The 1 beside it leaves the health bonus unscaled.
  Carta c;
  c.id = 100000;
  c.categoria = "personagem";
  c.lugar = "personagem";
  c.vidaPct = poder;
  return {nome, Equipamento{{{"personagem", ItemEq{c, 1}}}}};
}

// Keeps the order of the list, so the comparisons below check the order inside a team as well as
// who is in it.
std::vector<std::string> nomes(const std::vector<JogadorFila>& lista) {
  std::vector<std::string> n;
  n.reserve(lista.size());
  for (const auto& j : lista) n.push_back(j.nome);
  return n;
}

using Nomes = std::vector<std::string>;

// The expected teams follow from two rules: the smallest difference between the power sums wins,
// and among equal differences the smallest bit mask of the first team, where bit i stands for
// player i.
TEST(DividirEquipas, FindsTheFairestSplitWithTheFixedPlayer) {
  struct Caso {
    const char* nome;
    std::vector<double> poderes;
    int fixo;  // -1: none
    Nomes minha, outra;
  };
  // Take {1, 2, 3, 4}: p0 with p3 and p1 with p2 both sum to 5. With p0 fixed the first team must
  // be p0 and p3, mask 9. With nobody fixed, mask 6 is smaller, so p1 and p2 come first.
  const Caso casos[] = {
      {"two strong apart", {10, 0, 0, 0, 0, 10}, 0, {"p0", "p1", "p2"}, {"p3", "p4", "p5"}},
      {"four players", {1, 2, 3, 4}, 0, {"p0", "p3"}, {"p1", "p2"}},
      {"no fixed player", {1, 2, 3, 4}, -1, {"p1", "p2"}, {"p0", "p3"}},
      {"fixed player last", {5, 1, 1, 5}, 3, {"p1", "p3"}, {"p0", "p2"}},
      {"odd count", {1, 2, 3}, 2, {"p2"}, {"p0", "p1"}},
      {"ties keep the smallest mask", {0, 0, 0, 0, 0, 0}, 0, {"p0", "p1", "p2"}, {"p3", "p4", "p5"}},
      {"lone player", {4}, 0, {"p0"}, {}},
      {"nobody", {}, -1, {}, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::vector<JogadorFila> js;
    for (std::size_t i = 0; i < c.poderes.size(); ++i)
      js.push_back(jogador("p" + std::to_string(i), c.poderes[i]));
    // The address is taken after the list is complete, because push_back can move the elements and
    // leave an earlier pointer dangling.
    const JogadorFila* fixo = c.fixo < 0 ? nullptr : &js[static_cast<std::size_t>(c.fixo)];
    const auto [minha, outra] = emparelhamento::dividirEquipas(js, fixo);
    EXPECT_EQ(nomes(minha), c.minha);
    EXPECT_EQ(nomes(outra), c.outra);
  }
}

// The stranger has the name and power of the first player but another address, so this pins that
// the fixed player is found by identity. Had "a" been matched by value, the first team would be a
// and d; instead it is b and c, the result with nobody fixed.
TEST(DividirEquipas, APlayerOutsideTheListFixesNobody) {
  const std::vector<JogadorFila> js{jogador("a", 1), jogador("b", 2), jogador("c", 3), jogador("d", 4)};
  const JogadorFila estranho = jogador("a", 1);
  const auto [minha, outra] = emparelhamento::dividirEquipas(js, &estranho);
  EXPECT_EQ(nomes(minha), (Nomes{"b", "c"}));
}

TEST(BotsParecidos, FiveNamedBotsNearThePlayersPower) {
  // A fixed seed makes the draws repeatable, so the power check meets the same five bots on each
  // run.
  Aleatorio a(5);
  const Equipamento eq{
      {{"personagem", ItemEq{*catalogo::carta(101007), 1}}, {"arma", ItemEq{*catalogo::carta(204004), 1}}}};
  const auto bots = emparelhamento::botsParecidos(eq, a);
  EXPECT_EQ(nomes(bots), (Nomes{"Zenith", "Brannoc", "Quill", "Bear", "Whale"}));
  for (const auto& b : bots) EXPECT_LE(std::abs(b.poder() - eq.poder()), 1.0) << b.nome;
}

// --- training matches ---

void esperarLoadoutIgual(const Loadout& a, const Loadout& b) {
  // Two loadouts count as equal here when these six numbers agree. The first five come out of
  // percentage arithmetic and get a tolerance; the projectile count is a whole number and must
  // match exactly. Spread and range are not compared.
  EXPECT_NEAR(a.vidaMax, b.vidaMax, 1e-9);
  EXPECT_NEAR(a.velocidade, b.velocidade, 1e-9);
  EXPECT_NEAR(a.dano, b.dano, 1e-9);
  EXPECT_NEAR(a.cadencia, b.cadencia, 1e-9);
  EXPECT_NEAR(a.velBala, b.velBala, 1e-9);
  EXPECT_EQ(a.projeteis, b.projeteis);
}

TEST(Treino, EmptyEquipmentInCasualPlaysZeroPowerBots) {
  // No seed is passed, so the rounds can draw different classes and weapons. What follows has to
  // hold for whatever was drawn.
  for (int vez = 0; vez < 5; ++vez) {
    auto [info, partida] = treino::criarPartidaTreino({});
    EXPECT_EQ(info.modo, Modo::casual);
    EXPECT_EQ(info.poderLaranja, 0);
    EXPECT_EQ(info.poderAzul, 0);
    EXPECT_EQ(info.vantagem, 1);

    ASSERT_EQ(partida.soldados.size(), 6u);
    Nomes n;
    for (const Soldado& s : partida.soldados) n.push_back(s.nome);
    // All powers are zero, so every split is equally fair; this is the order the tie rule of
    // dividirEquipas gives, with the first three names in orange.
    EXPECT_EQ(n, (Nomes{"You", "Zenith", "Brannoc", "Quill", "Bear", "Whale"}));
    for (std::size_t k = 0; k < 6; ++k)
      EXPECT_EQ(partida.soldados[k].equipa, k < 3 ? Equipa::laranja : Equipa::azul);

    const Soldado& eu = partida.soldados[0];
    EXPECT_TRUE(eu.humano);
    EXPECT_EQ(partida.jogador(), &partida.soldados[0]);
    // Without a character card the class is 0 and the stats are the plain base ones.
    EXPECT_EQ(eu.aparencia.classe, 0);
    esperarLoadoutIgual(eu.loadout, loadoutBase);

    // Each bot: a Common character and an Iron weapon as game items, matching its drawing hints.
    for (std::size_t k = 1; k < 6; ++k) {
      const Soldado& b = partida.soldados[k];
      SCOPED_TRACE(b.nome);
      ASSERT_GE(b.aparencia.classe, 1);
      ASSERT_LE(b.aparencia.classe, 3);
      EXPECT_EQ(b.aparencia.nivelArma, 1);
      EXPECT_TRUE(b.aparencia.pecas.empty());
      // The items are rebuilt from the drawing hints: class c is card 100001 + 1000c and weapon w
      // is card 200001 + 1000w, so class 2 with weapon 4 means cards 102001 and 204001. If the
      // hints and the real equipment disagreed, the loadouts would differ.
      const Equipamento eq{
          {{"personagem", ItemEq{*catalogo::carta(100001 + 1000 * b.aparencia.classe), 1.0 / 3}},
           {"arma", ItemEq{*catalogo::carta(200001 + 1000 * b.aparencia.arma), 1.0 / 3}}}};
      esperarLoadoutIgual(b.loadout, eq.loadout());
      EXPECT_DOUBLE_EQ(b.vida, b.loadout.vidaMax);
    }
    EXPECT_FALSE(partida.tutorial);
  }
}

TEST(Treino, CompetitiveFactorHalvesThePlayersBonusesAndShowsTheAdvantage) {
  ConfigTreino config;
  config.modo = Modo::competitivo;
  config.fator = 0.5;
  config.tutorial = true;
  config.equipamento.itens = {{"personagem", ItemEq{*catalogo::carta(101007), 1}},
                              {"arma", ItemEq{*catalogo::carta(205008), 1.0 / 3}},
                              {"vest", ItemEq{*catalogo::carta(301101), 1}}};  // a helmet: not valid

  auto [info, partida] = treino::criarPartidaTreino(config);
  EXPECT_EQ(info.modo, Modo::competitivo);
  EXPECT_EQ(info.vantagem, 0.5);
  EXPECT_TRUE(partida.tutorial);
  const Soldado& eu = partida.soldados.at(0);
  EXPECT_EQ(eu.nome, "You");
  esperarLoadoutIgual(eu.loadout, config.equipamento.loadout(0.5));
  // The factor scales the card bonus but not the class base: 100 health plus 15 % for the class
  // plus 1.75 %, which is half of the card's 3.5 %, makes 116.75.
  EXPECT_NEAR(eu.loadout.vidaMax, 116.75, 1e-9);
  EXPECT_EQ(eu.aparencia.classe, 1);
  // The hints can be read off the card number: 205008 is weapon 5 at level 8, and 101007 above is
  // class 1.
  EXPECT_EQ(eu.aparencia.arma, 5);
  EXPECT_EQ(eu.aparencia.nivelArma, 8);
  EXPECT_TRUE(eu.aparencia.pecas.empty());  // the misplaced helmet is not drawn

  // The orange sum holds the player's 12.33; both sums add up to the six players' powers.
  EXPECT_GE(info.poderLaranja, 12.33);
  EXPECT_GT(info.poderAzul, 0);

  FonteTreino fonte(config, std::nullopt);
  fonte.novaPartida();
  EXPECT_EQ(fonte.rotuloModo(), "Training \u00b7 Competitive \u00b7 advantages 50%");
}

TEST(FonteTreino, CasualLabelAndPhase) {
  FonteTreino fonte({}, Cosmetico::padrao);
  fonte.novaPartida();
  // A training match is in play as soon as it is made, with no countdown before it.
  EXPECT_EQ(fonte.fase(), Fase::jogo);
  EXPECT_EQ(fonte.contagem(), 0);
  EXPECT_EQ(fonte.rotuloModo(), "Training \u00b7 Casual \u00b7 power 0.0 vs 0.0");
  EXPECT_EQ(fonte.info().poderLaranja, 0);
  EXPECT_NO_THROW(fonte.fechar());
}

TEST(FonteTreino, CompetitiveLabelRoundsThePercentage) {
  // 0.125 is exact in binary, so 12.5 is a true tie and must go up to 13, where rounding half to
  // even would print 12. The last case shows that a factor above 1 is not capped in the label.
  const std::pair<double, const char*> casos[] = {
      {1.0, "100%"}, {0.125, "13%"}, {1.0 / 3, "33%"}, {1.5, "150%"}};
  for (const auto& [fator, texto] : casos) {
    // The braces rely on the field order of ConfigTreino: mode, equipment, factor, tutorial.
    FonteTreino fonte({Modo::competitivo, {}, fator, false}, std::nullopt);
    fonte.novaPartida();
    EXPECT_EQ(fonte.rotuloModo(), std::string("Training \u00b7 Competitive \u00b7 advantages ") + texto);
  }
}

TEST(FonteTreino, ReadingBeforeTheFirstMatchIsAnError) {
  // The constructor makes no match; novaPartida does. Until then the calls that need a match
  // throw, while the phase can still be read.
  FonteTreino fonte({}, std::nullopt);
  EXPECT_THROW(fonte.partida(), std::logic_error);
  EXPECT_THROW(fonte.info(), std::logic_error);
  EXPECT_THROW(fonte.update(0.016), std::logic_error);
  EXPECT_EQ(fonte.fase(), Fase::jogo);
}

TEST(FonteTreino, GivesThePlayerTheCosmeticAndReplacesTheMatch) {
  const Cosmetico meu = Cosmetico::padrao.copyWith({.roupa = 9});
  FonteTreino fonte({}, meu);
  fonte.novaPartida();
  // This pointer is used only up to the next novaPartida, which replaces the match. After that the
  // test asks the source for the match again.
  Partida* primeira = &fonte.partida();
  ASSERT_NE(primeira->jogador(), nullptr);
  ASSERT_TRUE(primeira->jogador()->cos.has_value());
  EXPECT_EQ(primeira->jogador()->cos->roupa, 9);
  for (std::size_t k = 1; k < primeira->soldados.size(); ++k)
    EXPECT_FALSE(primeira->soldados[k].cos.has_value());

  for (int i = 0; i < 10; ++i) fonte.update(0.02);
  // Shows that the clock did run; without it, the zero after the second novaPartida would prove
  // nothing.
  EXPECT_GT(fonte.partida().tempo, 0);
  fonte.novaPartida();
  EXPECT_EQ(fonte.partida().tempo, 0);
  EXPECT_EQ(fonte.partida().jogador()->cos->roupa, 9);

  FonteTreino semCos({}, std::nullopt);
  semCos.novaPartida();
  EXPECT_FALSE(semCos.partida().jogador()->cos.has_value());
}

TEST(FonteTreino, SeededSourcesBuildTheSameMatchesOneAfterAnother) {
  ConfigTreino config;
  config.equipamento = jogador("You", 20).equipamento;
  // A snapshot of what a match is made of: arena, names, stats, places, and a few seconds of play.
  const auto retrato = [](FonteTreino& f) {
    // Each call starts the source's next match, so two calls on one source give its first and
    // second matches. The 300 steps of 1/60 s play five seconds, enough for differences in the
    // bots' play to reach places and kills.
    f.novaPartida();
    for (int i = 0; i < 300; ++i) f.update(1.0 / 60);
    const Partida& p = f.partida();
    std::string r = std::to_string(p.mapa()) + f.rotuloModo();
    for (const Soldado& s : p.soldados)
      r += "|" + s.nome + " " + std::to_string(s.loadout.vidaMax) + " " + s.pos.toString() + " " +
           std::to_string(s.abates);
    return r;
  };
  FonteTreino a(config, std::nullopt, 7), b(config, std::nullopt, 7), c(config, std::nullopt, 8);
  const std::string a1 = retrato(a), a2 = retrato(a);
  // These two lines must stay in this order, since each call moves b on by one match. Together
  // they show that the whole sequence of matches follows from the seed, not just the first.
  EXPECT_EQ(a1, retrato(b));
  EXPECT_EQ(a2, retrato(b));
  EXPECT_NE(a1, a2);  // "play again" is a new match, not a replay
  EXPECT_NE(a1, retrato(c));

  auto [info1, p1] = treino::criarPartidaTreino(config, 5);
  auto [info2, p2] = treino::criarPartidaTreino(config, 5);
  EXPECT_EQ(info1.poderAzul, info2.poderAzul);
  EXPECT_EQ(p1.mapa(), p2.mapa());
  for (std::size_t k = 0; k < p1.soldados.size(); ++k) EXPECT_EQ(p1.soldados[k].pos, p2.soldados[k].pos);
}

TEST(FonteTreino, TheInputFieldsMoveAndFireThePlayerOncePerStep) {
  FonteTreino fonte({}, std::nullopt, 3);
  fonte.novaPartida();
  Partida& p = fonte.partida();
  Soldado& eu = *p.jogador();
  const V2 antes = eu.pos;
  p.movimento = {0, 1};
  // Only the direction of the aim counts: {0, 5} comes out as the unit vector {0, 1} in dir.
  p.mira = V2{0, 5};
  p.aDisparar = true;
  fonte.update(0.05);
  EXPECT_NEAR(eu.pos.y - antes.y, eu.loadout.velocidade * 0.05, 1e-9);
  EXPECT_EQ(eu.dir, (V2{0, 1}));
  int minhas = 0;
  // Bots may fire in the same step, so bullets are counted by owner. Holding fire through one 0.05
  // s step must give a single shot.
  for (const auto& b : p.balas) minhas += b->dono == eu.id ? 1 : 0;
  EXPECT_EQ(minhas, 1);
}

// A soldier's card bonuses in percent, read back from its stats and drawing hints by the card rules: the
// class base (Tank +15 % health −10 % speed, Scout −15 % / +12 %) and the weapon type's own numbers are
// taken out, what is left is the cards' scaled bonus.
struct Bonus {
  double vida, velocidade, dano, cadencia, velBala;
  double poder() const { return vida + velocidade + dano + cadencia + velBala / 2; }
};

Bonus bonusDe(const Soldado& s) {
  struct Arma {
    double dano, cadencia, velBala, velocidadePct;
  };
  // Indexed by aparencia.arma - 1, so the weapon must be 1 to 6; the class indexes the next table
  // from 0 to 3. Only the last weapon changes the walking speed.
  static const Arma armas[] = {{12, 6, 950, 0},  {8, 12, 900, 0},    {6, 1.2, 850, 0},
                               {14, 7, 1100, 0}, {60, 0.8, 1700, 0}, {11, 10, 1000, -15}};
  static const std::pair<double, double> bases[] = {{0, 0}, {15, -10}, {0, 0}, {-15, 12}};
  const Arma& t = armas[s.aparencia.arma - 1];
  const auto [vidaBase, velBase] = bases[s.aparencia.classe];
  const Loadout& l = s.loadout;
  // The class, weapon and card percentages are added together before they multiply the base, so
  // plain subtraction separates them. A Tank with 116.75 health gives 16.75 - 15 = 1.75.
  return {(l.vidaMax / 100 - 1) * 100 - vidaBase, (l.velocidade / 230 - 1) * 100 - velBase - t.velocidadePct,
          (l.dano / t.dano - 1) * 100, (l.cadencia / t.cadencia - 1) * 100,
          (l.velBala / t.velBala - 1) * 100};
}

ConfigTreino configForte(double fator) {
  ConfigTreino c;
  c.modo = fator == 1 ? Modo::casual : Modo::competitivo;
  c.fator = fator;
  c.equipamento.itens = {{"personagem", ItemEq{*catalogo::carta(101007), 1}},
                         {"arma", ItemEq{*catalogo::carta(204004), 1.0 / 3}},
                         {"vest", ItemEq{*catalogo::carta(302206), 1}}};
  return c;
}

TEST(Treino, TheFactorScalesEveryBotsCardBonusesToo) {
  for (std::uint64_t semente : {3u, 4u, 5u}) {
    SCOPED_TRACE(semente);
    // The same seed draws the same bots and teams whatever the factor.
    auto [info1, cheio] = treino::criarPartidaTreino(configForte(1), semente);
    auto [info2, metade] = treino::criarPartidaTreino(configForte(0.5), semente);
    ASSERT_EQ(cheio.soldados.size(), 6u);
    int comBonus = 0;
    for (std::size_t k = 0; k < 6; ++k) {
      const Soldado& a = cheio.soldados[k];
      const Soldado& b = metade.soldados[k];
      SCOPED_TRACE(a.nome);
      // If the factor influenced the draw or the split, the names would part here and the
      // comparisons below would pair different soldiers.
      ASSERT_EQ(a.nome, b.nome);
      const Bonus x = bonusDe(a), y = bonusDe(b);
      // Bonuses are compared rather than stats, because the class base and the weapon's own
      // numbers stay whole at any factor.
      EXPECT_NEAR(y.vida, x.vida / 2, 1e-9);
      EXPECT_NEAR(y.velocidade, x.velocidade / 2, 1e-9);
      EXPECT_NEAR(y.dano, x.dano / 2, 1e-9);
      EXPECT_NEAR(y.cadencia, x.cadencia / 2, 1e-9);
      EXPECT_NEAR(y.velBala, x.velBala / 2, 1e-9);
      // A bot without bonuses would pass the halving checks trivially, as zero is half of zero, so
      // bots with real bonuses are counted.
      if (k > 0 && x.poder() > 1) ++comBonus;
    }
    EXPECT_GE(comBonus, 3);  // the bots do carry bonuses to scale
  }
}

std::string umaDecimal(double x) {
  char t[32];
  std::snprintf(t, sizeof t, "%.1f", x);
  return t;
}

TEST(FonteTreino, PowerSumsAndTheCasualLabelPutOrangeFirst) {
  int rotulosDiferentes = 0;
  for (std::uint64_t semente = 1; semente <= 12; ++semente) {
    SCOPED_TRACE(semente);
    FonteTreino fonte(configForte(1), std::nullopt, semente);
    fonte.novaPartida();
    const Partida& p = fonte.partida();
    ASSERT_EQ(p.soldados.size(), 6u);
    double laranja = 0, azul = 0;
    // Each soldier's power is rounded to two decimals before it is added, as in the reported sums.
    // Rounding only the total could miss them by more than the tolerance.
    for (const Soldado& s : p.soldados)
      (s.equipa == Equipa::laranja ? laranja : azul) += std::round(bonusDe(s).poder() * 100) / 100;
    EXPECT_NEAR(fonte.info().poderLaranja, laranja, 1e-6);
    EXPECT_NEAR(fonte.info().poderAzul, azul, 1e-6);
    EXPECT_EQ(fonte.rotuloModo(),
              "Training \u00b7 Casual \u00b7 power " + umaDecimal(laranja) + " vs " + umaDecimal(azul));
    if (umaDecimal(laranja) != umaDecimal(azul)) ++rotulosDiferentes;
  }
  EXPECT_GE(rotulosDiferentes, 3);  // enough matches where swapping the two would show
}

}  // namespace
}  // namespace skirmara
