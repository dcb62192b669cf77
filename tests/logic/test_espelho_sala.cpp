// The mirror match: description, snapshots, events, interpolation, prediction and bullets.
#include <gtest/gtest.h>

#include <cmath>

#include "logic/espelho_sala.h"

namespace skirmara {
namespace {

using Json = nlohmann::json;

// The defaults of 100 health and speed 230 are what most tests rely on; a test that needs other
// values edits the returned object by key.
Json jogador(int id, const char* equipa, const char* nome, double poder = 0) {
  return Json{{"id", id},       {"equipa", equipa},  {"nome", nome},
              {"vidaMax", 100}, {"velocidade", 230}, {"poder", poder}};
}

// Six soldiers, the player is id 0 (orange).
Json ini(const Json& extra = Json::object()) {
  // The powers are chosen so that the team sums differ: 10.5 + 20 + 5 = 35.5 for orange and 7 + 8
  // + 9.25 = 24.25 for blue.
  Json m{{"t", "ini"},
         {"eu", 0},
         {"mapa", 0},
         {"fase", "jogo"},
         {"jogadores",
          {jogador(0, "laranja", "Ana", 10.5), jogador(1, "laranja", "Bia", 20),
           jogador(2, "laranja", "Caio", 5), jogador(3, "azul", "Duda", 7), jogador(4, "azul", "Eva", 8),
           jogador(5, "azul", "Fabi", 9.25)}}};
  // update replaces whole top-level keys, so a "jogadores" list in extra takes the place of the
  // six soldiers instead of merging with them.
  m.update(extra);
  return m;
}

// Mind the order: the parameters take health before the facing, while the row stores the facing
// before health. A facing of 100 stands for 1, so the default looks along (1, 0). The last four
// columns are protection, respawn time, kills and deaths.
Json linha(int id, double x, double y, double vida = 100, double fx = 100, double fy = 0) {
  return Json::array({id, x, y, fx, fy, vida, 0, 0, 0, 0});
}

// Passing {} for linhas gives a JSON null, not an empty array, so tests that do so also rely on
// the mirror accepting a null "s".
Json estado(double tj, Json linhas, Json ev = Json::array(), int ack = 0) {
  return Json{{"t", "e"}, {"tj", tj}, {"tr", 170}, {"p", {0, 0}}, {"ev", ev}, {"s", linhas}, {"ack", ack}};
}

TEST(EspelhoSala, DescriptionBuildsTheSoldiersInIdOrder) {
  EspelhoSala e;
  // Index 5 is past the last map and must clamp to 2, as checked below.
  Json m = ini({{"mapa", 5}});
  m["jogadores"][1]["cla"] = "ABC";
  m["jogadores"][1]["jid"] = 77;
  m["jogadores"][1]["vidaMax"] = 140;
  m["jogadores"][1]["velocidade"] = 200;
  m["jogadores"][1]["cos"] = Json{{"c", 1}, {"r", 2}, {"t", 3}, {"f", std::string(96, '0')}};
  // Only "arma" is well formed. The number under "x" and the text id under "y" must be passed over
  // without spoiling the weapon.
  m["jogadores"][1]["eq"] = Json{{"arma", {{"id", 104001}}}, {"x", 5}, {"y", {{"id", "no"}}}};
  // The result is false for a first description and true for a repeated one.
  EXPECT_FALSE(e.aplicarIni(m));

  const Partida& p = e.partida();
  ASSERT_EQ(p.soldados.size(), 6u);
  EXPECT_EQ(p.mapa(), 2);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(p.soldados[i].id, static_cast<int>(i));
  // The soldier whose id equals "eu" is the human one; the others are not, whichever team they are
  // on.
  EXPECT_TRUE(p.soldados[0].humano);
  EXPECT_FALSE(p.soldados[1].humano);
  EXPECT_EQ(p.soldados[3].equipa, Equipa::azul);
  const Soldado& b = p.soldados[1];
  EXPECT_EQ(b.nome, "Bia");
  EXPECT_EQ(b.cla, std::optional<std::string>("ABC"));
  EXPECT_EQ(b.jid, std::optional<int>(77));
  EXPECT_EQ(b.loadout.vidaMax, 140);
  EXPECT_EQ(b.vida, 140);
  EXPECT_EQ(b.loadout.velocidade, 200);
  // The description carries no damage, range or projectile count, so these three values have to be
  // filled in without it.
  EXPECT_EQ(b.loadout.dano, 12);
  EXPECT_EQ(b.loadout.alcance, 720);
  EXPECT_EQ(b.loadout.projeteis, 1);
  ASSERT_TRUE(b.cos.has_value());
  EXPECT_EQ(b.cos->corpo, 1);
  EXPECT_EQ(b.aparencia.arma, Aparencia::deIds({{"arma", 104001}}).arma);
  EXPECT_EQ(b.pos, V2{});
  EXPECT_EQ(b.dir, (V2{1, 0}));
  EXPECT_FALSE(p.soldados[0].cla.has_value());
  EXPECT_FALSE(p.soldados[0].jid.has_value());
  EXPECT_DOUBLE_EQ(e.poderLaranja(), 35.5);
  EXPECT_DOUBLE_EQ(e.poderAzul(), 24.25);
  EXPECT_EQ(e.euId(), std::optional<int>(0));
}

TEST(EspelhoSala, SnapshotUpdatesScoresHealthAndCountersButNotPositions) {
  EspelhoSala e;
  e.aplicarIni(ini());
  // After health, soldier 2 has protection 1, respawn 0, 4 kills and 2 deaths. Soldier 3 is dead
  // with 2.5 left until respawn, 1 kill and 6 deaths.
  Json s = estado(3, {Json::array({2, 500, 600, 0, 100, 55, 1, 0, 4, 2}),
                      Json::array({3, 700, 800, 100, 0, 0, 0, 2.5, 1, 6})});
  s["p"] = {4, 7};
  s["tr"] = 99.5;
  e.aplicarEstado(s);
  const Partida& p = e.partida();
  EXPECT_EQ(p.tempoRestante, 99.5);
  EXPECT_EQ(p.placar.at(Equipa::laranja), 4);
  EXPECT_EQ(p.placar.at(Equipa::azul), 7);
  EXPECT_EQ(p.soldados[2].vida, 55);
  // The row holds a flag, while the soldier holds a quantity, so only its sign is checked.
  EXPECT_GT(p.soldados[2].protecao, 0);
  EXPECT_EQ(p.soldados[2].abates, 4);
  EXPECT_EQ(p.soldados[2].mortes, 2);
  EXPECT_EQ(p.soldados[3].protecao, 0);
  EXPECT_EQ(p.soldados[3].renascerEm, 2.5);
  EXPECT_EQ(p.soldados[2].pos, V2{});  // written by interpolation in the frame step only
  // A step of zero seconds still interpolates. With one snapshot in the buffer there is nothing to
  // blend, so the row's own position and facing are shown.
  e.passo(0, false);
  EXPECT_EQ(p.soldados[2].pos, (V2{500, 600}));
  EXPECT_EQ(p.soldados[2].dir, (V2{0, 1}));
}

TEST(EspelhoSala, OthersAreShownExactlyHalfwayBetweenTwoSnapshots) {
  EspelhoSala e;
  e.aplicarIni(ini());
  e.aplicarEstado(estado(10.0, {linha(1, 400, 300, 100, 100, 0), linha(2, 1000, 700)}));
  e.aplicarEstado(estado(10.1, {linha(1, 500, 400, 100, 0, -100), linha(2, 1400, 700)}));
  // The first snapshot sets the clock to 10.0. The second is 0.1 ahead, and the clock moves a
  // tenth of that gap: 10.0 + 0.01 = 10.01.
  ASSERT_NEAR(*e.relogioServidor(), 10.01, 1e-9);
  e.passo(0.19, false);  // the clock estimate is now 10.2: others are drawn at 10.05
  const Partida& p = e.partida();
  EXPECT_NEAR(p.soldados[1].pos.x, 450, 1e-6);
  EXPECT_NEAR(p.soldados[1].pos.y, 350, 1e-6);
  EXPECT_EQ(p.soldados[1].dir, (V2{1, 0}));  // A's facing up to halfway
  // 400 units between snapshots: a respawn, shown at the new place at once.
  EXPECT_EQ(p.soldados[2].pos, (V2{1400, 700}));
  // The drawn time is now 10.22 - 0.15 = 10.07, past the middle, so the facing comes from the
  // later snapshot. Facing switches from one to the other and is not blended.
  e.passo(0.02, false);
  EXPECT_EQ(p.soldados[1].dir, (V2{0, -1}));
}

// The first snapshot sets the clock outright. A gap of 0.7 makes it jump to 5.7, while a gap of
// 0.2 closes only by a tenth: 5.7 + 0.02 = 5.72.
TEST(EspelhoSala, ServerClockJumpsOrSmoothsTowardsTheSnapshotTime) {
  EspelhoSala e;
  e.aplicarIni(ini());
  e.aplicarEstado(estado(5, {}));
  EXPECT_DOUBLE_EQ(*e.relogioServidor(), 5);
  e.aplicarEstado(estado(5.7, {}));
  EXPECT_DOUBLE_EQ(*e.relogioServidor(), 5.7);
  e.aplicarEstado(estado(5.9, {}));
  EXPECT_NEAR(*e.relogioServidor(), 5.72, 1e-12);
}

TEST(EspelhoSala, BufferKeepsTheLastThirtySnapshots) {
  EspelhoSala e;
  e.aplicarIni(ini());
  // Times run from 0 to 1.5 in steps of 0.05. The 31st snapshot pushes out the one at time 0,
  // which leaves 0.05 at the front.
  for (int i = 0; i < 31; ++i) e.aplicarEstado(estado(i * 0.05, {}));
  ASSERT_EQ(e.instantaneos().size(), 30u);
  EXPECT_DOUBLE_EQ(e.instantaneos().front().t, 0.05);
}

// Makes n samples with movement (1, 0) at 30 per second.
void amostrar(EspelhoSala& e, int n) {
  // Each step lasts exactly one sample interval, so n steps give n samples. The movement stays set
  // afterwards, and later steps in the same test keep using it.
  e.partida().movimento = {1, 0};
  for (int i = 0; i < n; ++i) e.passo(1.0 / 30, true);
}

TEST(EspelhoSala, AckDropsAppliedSamplesAndReplaysTheRestFromTheServerPosition) {
  EspelhoSala e;
  Json m = ini();
  m["jogadores"][0]["velocidade"] = 30;  // one unit per sample
  e.aplicarIni(m);
  amostrar(e, 25);
  // Samples are numbered and kept even before the first own row arrives; only the prediction has
  // to wait for a starting position.
  ASSERT_EQ(e.seq(), 25);
  ASSERT_EQ(e.pendentes().size(), 25u);
  EXPECT_FALSE(e.previsto().has_value());  // no own row yet

  e.aplicarEstado(estado(1, {linha(0, 200, 700)}, Json::array(), 17));
  // Acknowledging 17 removes samples 1 to 17 and leaves 18 to 25. Those eight move one unit each
  // from the server's x of 200, which gives 208.
  ASSERT_EQ(e.pendentes().size(), 8u);
  EXPECT_EQ(e.pendentes().front().first, 18);
  ASSERT_TRUE(e.previsto().has_value());
  EXPECT_NEAR(e.previsto()->x, 208, 1e-9);
  EXPECT_NEAR(e.previsto()->y, 700, 1e-9);

  // A new sample advances the prediction at once and moves the own soldier there.
  amostrar(e, 1);
  EXPECT_NEAR(e.previsto()->x, 209, 1e-9);
  EXPECT_EQ(e.partida().soldados[0].pos, *e.previsto());
}

TEST(EspelhoSala, DeathAndRespawnRestartThePrediction) {
  EspelhoSala e;
  e.aplicarIni(ini());
  e.aplicarEstado(estado(1, {linha(0, 200, 700)}));
  amostrar(e, 3);
  ASSERT_TRUE(e.previsto());
  // Health 0 in the own row drops both the prediction and the pending samples, so moves made
  // before death are not replayed after the respawn.
  e.aplicarEstado(estado(1.1, {linha(0, 200, 700, 0)}));
  EXPECT_FALSE(e.previsto());
  EXPECT_TRUE(e.pendentes().empty());

  e.aplicarEstado(estado(1.2, {linha(0, 300, 700)}));
  ASSERT_TRUE(e.previsto());
  amostrar(e, 2);
  // This snapshot has no own row, so the respawn event alone must clear the state, and no new
  // prediction can start from it.
  e.aplicarEstado(estado(1.3, {}, Json::array({Json::array({"r", 0})})));
  EXPECT_FALSE(e.previsto());
  EXPECT_TRUE(e.pendentes().empty());
}

TEST(EspelhoSala, BulletsFlyLocallyAndDieByRangeOrServerEvent) {
  EspelhoSala e;
  e.aplicarIni(ini());
  // A "b" event carries the id, position and velocity first and ends with range and owner. Bullet
  // 8 has zero velocity, so it stays where it is until the server removes it.
  e.aplicarEstado(estado(1, {},
                         Json::array({Json::array({"b", 7, 200, 700, 950, 0, 0, 100, 1}),
                                      Json::array({"b", 8, 200, 300, 0, 0, 1, 500, 3})})));
  Partida& p = e.partida();
  ASSERT_EQ(p.balas.size(), 2u);
  // Sharing ownership keeps the bullet readable after the step has taken it out of the list.
  const std::shared_ptr<Bala> b = p.balas[0];
  EXPECT_EQ(b->dono, 1);
  // The team is looked up from the owner: soldier 1 is orange, soldier 3 blue.
  EXPECT_EQ(b->equipa, Equipa::laranja);
  EXPECT_EQ(p.balas[1]->equipa, Equipa::azul);
  EXPECT_EQ(b->dano, 0);

  e.passo(0.1, false);
  EXPECT_NEAR(b->pos.x, 295, 1e-9);
  EXPECT_EQ(p.balas.size(), 2u);
  e.passo(0.01, false);  // 100 units of range at 950 per second last about 0.105 s
  EXPECT_TRUE(b->morta);
  ASSERT_EQ(p.balas.size(), 1u);

  // Naming the same bullet twice must be harmless. The event only marks it dead; the next step
  // takes it out of the list.
  e.aplicarEstado(estado(1.1, {}, Json::array({Json::array({"x", 8}), Json::array({"x", 8})})));
  EXPECT_TRUE(p.balas[0]->morta);
  e.passo(0.01, false);
  EXPECT_TRUE(p.balas.empty());
  EXPECT_EQ(e.balasEmVoo(), 0u);
}

TEST(EspelhoSala, BulletStopsInsideAWall) {
  EspelhoSala e;
  e.aplicarIni(ini());  // arena 0 has a wall at x 450..510, y 200..580
  e.aplicarEstado(estado(1, {}, Json::array({Json::array({"b", 1, 400, 300, 1000, 0, 0, 700, 0})})));
  // The bullet moves 1000 * 0.06 = 60 units to x 460, inside the wall and far short of its range
  // of 700.
  e.passo(0.06, false);
  EXPECT_TRUE(e.partida().balas.empty());
}

TEST(EspelhoSala, KillEventsNeedKnownSoldiersAndAgeOutOfTheFeed) {
  EspelhoSala e;
  e.aplicarIni(ini());
  e.aplicarEstado(estado(
      1, {}, Json::array({Json::array({"k", 1, 9}), Json::array({"k", 9, 1}), Json::array({"k", 4, 0})})));
  // This is a reference to the live list, so the checks below see later changes without fetching
  // it again.
  auto& feed = e.partida().ultimosAbates;
  ASSERT_EQ(feed.size(), 1u);
  EXPECT_EQ(feed[0]->autor, "Eva");
  EXPECT_EQ(feed[0]->vitima, "Ana");
  EXPECT_EQ(feed[0]->equipa, Equipa::azul);
  EXPECT_EQ(feed[0]->autorId, 4);
  // This copies the pointer, so the comparison further down checks that the very same record is
  // still listed, not merely an equal one.
  const auto primeiro = feed[0];
  e.aplicarEstado(estado(1.1, {}));  // later snapshots never rebuild a listed record
  ASSERT_EQ(feed.size(), 1u);
  EXPECT_EQ(feed[0], primeiro);
  // Records age by frame time, not by snapshots: one is still listed after 4.9 seconds and gone
  // after 5.1.
  e.passo(4.9, false);
  EXPECT_EQ(feed.size(), 1u);
  e.passo(0.2, false);
  EXPECT_TRUE(feed.empty());
}

TEST(EspelhoSala, SecondDescriptionKeepsSoldiersAndRestartsSamplesAndBuffer) {
  EspelhoSala e;
  e.aplicarIni(ini());
  e.aplicarEstado(estado(1, {Json::array({1, 500, 500, 100, 0, 80, 0, 0, 3, 1}), linha(0, 200, 700)}));
  amostrar(e, 5);
  // The second description names one soldier, with another team and name. The list from the first
  // one must win, while the map index is taken over.
  Json outra = ini({{"jogadores", Json::array({jogador(0, "azul", "Outro")})}, {"mapa", 1}});
  EXPECT_TRUE(e.aplicarIni(outra));
  const Partida& p = e.partida();
  ASSERT_EQ(p.soldados.size(), 6u);
  EXPECT_EQ(p.soldados[1].nome, "Bia");
  EXPECT_EQ(p.soldados[1].abates, 3);
  EXPECT_EQ(p.mapa(), 1);
  // Numbering starts again from zero, so old samples and snapshots must go too, or they would be
  // matched against the wrong numbers and clock.
  EXPECT_EQ(e.seq(), 0);
  EXPECT_TRUE(e.pendentes().empty());
  EXPECT_TRUE(e.instantaneos().empty());
  EXPECT_FALSE(e.relogioServidor());
  EXPECT_FALSE(e.previsto());
}

TEST(EspelhoSala, NoSamplingWhileDeadOrNotAsked) {
  EspelhoSala e;
  e.aplicarIni(ini());
  EXPECT_EQ(e.passo(0.1, false).size(), 0u);
  // Time that passes without sampling is not saved up; otherwise these 0.1 seconds would come out
  // later as a burst of about three samples.
  EXPECT_EQ(e.acumulador(), 0);
  e.aplicarEstado(estado(1, {linha(0, 200, 700, 0)}));
  EXPECT_EQ(e.passo(0.1, true).size(), 0u);
  EXPECT_EQ(e.seq(), 0);
}

TEST(EspelhoSala, LocalAimTurnsTheOwnSoldierAtOnce) {
  EspelhoSala e;
  e.aplicarIni(ini());
  e.partida().mira = V2{0, -3};
  const auto feitas = e.passo(1.0 / 30, true);
  ASSERT_EQ(feitas.size(), 1u);
  // The aim (0, -3) is brought to length 1 before it goes into the sample and the soldier's
  // facing.
  EXPECT_EQ(feitas[0].mira, (V2{0, -1}));
  EXPECT_EQ(e.partida().soldados[0].dir, (V2{0, -1}));
  // Snapshots never turn the own soldier.
  e.aplicarEstado(estado(1, {linha(0, 200, 700, 0, 100, 0)}));
  // The row just applied faces (1, 0). This step would show it if snapshots could turn the own
  // soldier.
  e.passo(0, false);
  EXPECT_EQ(e.partida().soldados[0].dir, (V2{0, -1}));
}

TEST(EspelhoSala, UnacknowledgedSamplesStayBoundedAndThePredictionStartsOver) {
  EspelhoSala e;
  e.aplicarIni(ini());
  e.aplicarEstado(estado(1, {linha(0, 1200, 1000)}));
  e.partida().movimento = {1, 0};
  // Ten seconds of play while the room acknowledges nothing.
  for (int i = 0; i < 600; ++i) {
    e.passo(1.0 / 60, true);
    ASSERT_LE(e.pendentes().size(), EspelhoSala::maxPendentes) << i;
  }
  // Ten seconds at 30 samples per second make about 300. The looser bound leaves room for rounding
  // in the accumulated time.
  EXPECT_GT(e.seq(), 250);
  // The next snapshot is the new starting point: only what was sampled since the reset is replayed.
  e.aplicarEstado(estado(11, {linha(0, 300, 1000)}));
  ASSERT_TRUE(e.previsto());
  // A pending sample moves the soldier at most 230 / 30, about 7.67 units, so the replay cannot
  // reach further right than this.
  EXPECT_LE(e.previsto()->x, 300 + 230.0 * e.pendentes().size() / 30 + 1e-6);
  EXPECT_GE(e.previsto()->x, 300);
}

TEST(EspelhoSala, TargetOlderThanTheBufferHoldsTheOldestSnapshot) {
  EspelhoSala e;
  e.aplicarIni(ini());
  // Soldier 1 jumps (a respawn) between the two snapshots.
  e.aplicarEstado(estado(1, {linha(1, 200, 700)}));
  e.aplicarEstado(estado(2, {linha(1, 900, 300, 100, 0, 100)}));
  // Calling interpolar directly sets the drawn time itself, without the clock and the 0.15 second
  // delay used by the frame step.
  e.interpolar(0.5);
  const Soldado& s = e.partida().soldados[1];
  EXPECT_EQ(s.pos.x, 200);
  EXPECT_EQ(s.pos.y, 700);
  EXPECT_EQ(s.dir.x, 1);
  e.interpolar(1.5);
  EXPECT_EQ(s.pos.x, 900);  // within the buffer the jump still applies
}

TEST(EspelhoSala, BulletsLeavingTheArenaDie) {
  EspelhoSala e;
  e.aplicarIni(ini());
  e.aplicarEstado(estado(1, {},
                         Json::array({Json::array({"b", 1, 10, 700, -900, 0, 0, 5000, 1}),
                                      Json::array({"b", 2, 2390, 700, 900, 0, 0, 5000, 1}),
                                      Json::array({"b", 3, 1200, 10, 0, -900, 0, 5000, 1}),
                                      Json::array({"b", 4, 1200, 1390, 0, 900, 0, 5000, 1}),
                                      Json::array({"b", 5, 1200, 900, 0, 10, 0, 5000, 1})})));
  ASSERT_EQ(e.partida().balas.size(), 5u);
  // At 900 per second the first four bullets move 18 units and cross their edges, for example 10 -
  // 18 = -8 and 2390 + 18 = 2408. The fifth moves 0.2 and stays. A range of 5000 rules out death
  // by distance.
  e.passo(0.02, false);
  ASSERT_EQ(e.partida().balas.size(), 1u);
  EXPECT_EQ(e.balasEmVoo(), 1u);
  EXPECT_EQ(e.partida().balas[0]->pos.x, 1200);
}

TEST(EspelhoSala, AnotherSoldiersRespawnKeepsTheOwnPrediction) {
  EspelhoSala e;
  e.aplicarIni(ini());
  e.aplicarEstado(estado(1, {linha(0, 1200, 1000)}));
  e.partida().movimento = {1, 0};
  amostrar(e, 3);
  ASSERT_TRUE(e.previsto());
  const V2 antes = *e.previsto();
  e.aplicarEstado(
      estado(1.1, {linha(0, 1200, 1000), linha(3, 500, 500)}, Json::array({Json::array({"r", 3})})));
  ASSERT_TRUE(e.previsto());
  // Nothing was acknowledged and the server position is unchanged, so replaying the same three
  // samples from x 1200 must land on exactly the same value.
  EXPECT_EQ(e.previsto()->x, antes.x);
  EXPECT_EQ(e.pendentes().size(), 3u);
}

}  // namespace
}  // namespace skirmara
