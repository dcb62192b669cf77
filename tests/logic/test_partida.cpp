// Match rules: construction, the step, firing, bullets, hits, kills, respawn, the end.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <variant>

#include "logic/partida.h"
#include "support/partida_acesso.h"

namespace skirmara {
namespace {

using A = PartidaAcesso;

// Works on a copy, so the shared loadoutBase keeps its own projectile count.
Loadout comProjeteis(int n) {
  Loadout l = loadoutBase;
  l.projeteis = n;
  return l;
}

TEST(Construction, TeamsIdsPlayerAndSpawns) {
  Loadout forte = loadoutBase;
  forte.vidaMax = 150;
  Partida p({{forte, "Ana"}, {loadoutBase, "B1"}, {loadoutBase, "B2"}},
            {{loadoutBase, "C1"}, {loadoutBase, "C2"}, {loadoutBase, "C3"}});
  ASSERT_EQ(p.soldados.size(), 6u);
  EXPECT_GE(p.mapa(), 0);
  EXPECT_LE(p.mapa(), 2);
  // Only the number of walls is compared, not their places.
  EXPECT_EQ(p.paredes.size(), Partida::paredesDoMapa(p.mapa()).size());
  for (int i = 0; i < 6; ++i) {
    const Soldado& s = p.soldados[i];
    const bool laranja = i < 3;
    EXPECT_EQ(s.id, i);
    EXPECT_EQ(s.equipa, laranja ? Equipa::laranja : Equipa::azul);
    EXPECT_EQ(s.humano, i == 0);
    // The parentheses keep the preprocessor from splitting the macro's arguments at the commas
    // inside the braces.
    EXPECT_EQ(s.dir, laranja ? (V2{1, 0}) : (V2{-1, 0}));
    EXPECT_EQ(s.protecao, 1.2);
    EXPECT_EQ(s.vida, s.loadout.vidaMax);
    // Each team mate in its own band, on its own side.
    const int banda = i % 3;
    // The bands are 80 units high and start 200 apart: 300 to 380, 500 to 580 and 700 to 780. The
    // x limits 230 and 2170 mirror each other around 1200.
    EXPECT_GE(s.pos.y, 300 + 200 * banda);
    EXPECT_LT(s.pos.y, 380 + 200 * banda);
    EXPECT_TRUE(laranja ? s.pos.x < 230 : s.pos.x > 2170);
  }
  // The player's given name "Ana" is replaced by "You"; the others keep theirs.
  EXPECT_EQ(p.soldados[0].nome, "You");
  // Starting health comes from the soldier's own loadout, not from the base one.
  EXPECT_EQ(p.soldados[0].vida, 150);
  EXPECT_EQ(p.soldados[3].nome, "C1");
  EXPECT_EQ(p.jogador(), &p.soldados[0]);
  EXPECT_EQ(p.placar.at(Equipa::laranja), 0);
  EXPECT_EQ(p.placar.at(Equipa::azul), 0);
  // A match made by rede() has no local player, so callers must expect null from jogador().
  EXPECT_EQ(Partida::rede().jogador(), nullptr);
}

TEST(Step, ClockStepIsBoundedAndEndsAtZeroWithoutMovingBullets) {
  Partida p = A::vazia();
  // A step of a whole second counts as only 0.05, so the 180 second clock reads 179.95 afterwards.
  p.update(1);
  EXPECT_DOUBLE_EQ(p.tempo, 0.05);
  EXPECT_DOUBLE_EQ(p.tempoRestante, 179.95);
  p.update(-1);  // a backwards step changes nothing
  // NaN would stick in the clock for good if it were ever added, so it has to be rejected like a
  // negative step.
  p.update(std::nan(""));
  EXPECT_DOUBLE_EQ(p.tempo, 0.05);

  // Less time is left than the step takes. The remaining time must land on exactly 0 rather than
  // -0.02, and the match ends before the bullet gets to move.
  p.tempoRestante = 0.03;
  auto b = std::make_shared<Bala>();
  b->pos = {500, 500};
  b->vel = {950, 0};
  b->alcance = 720;
  p.balas.push_back(b);
  p.update(0.05);
  EXPECT_EQ(p.estado, EstadoPartida::terminada);
  EXPECT_EQ(p.tempoRestante, 0);
  EXPECT_EQ(b->pos, (V2{500, 500}));
  const double tempo = p.tempo;
  p.update(0.05);  // a finished match stands still
  EXPECT_EQ(p.tempo, tempo);
}

TEST(Step, TimeUpDecidesWinnerOrDraw) {
  struct Caso {
    int laranja, azul;
    std::optional<Equipa> vencedor;
  };
  // A tie at time-up leaves vencedor empty; otherwise the higher score wins, whichever team holds
  // it.
  for (const Caso& c : {Caso{7, 7, std::nullopt}, Caso{8, 3, Equipa::laranja}, Caso{0, 1, Equipa::azul}}) {
    Partida p = A::vazia();
    p.placar[Equipa::laranja] = c.laranja;
    p.placar[Equipa::azul] = c.azul;
    p.tempoRestante = 0.01;
    p.update(0.02);
    EXPECT_EQ(p.estado, EstadoPartida::terminada);
    EXPECT_EQ(p.vencedor, c.vencedor) << c.laranja << "-" << c.azul;
  }
}

TEST(Firing, ProjectilesClampedFrom1To12AndCooldownSet) {
  // Requests outside 1 to 12 are pulled to the nearest limit: 40 fires 12 and 0 still fires one.
  const std::pair<int, int> casos[] = {{9, 9}, {40, 12}, {0, 1}, {1, 1}};
  for (const auto& [pedidos, esperados] : casos) {
    Partida p = A::vazia();
    Soldado& s = A::juntar(p, Equipa::azul, {1000, 700}, comProjeteis(pedidos));
    // A leftover negative cooldown must not shorten the next one: firing sets it to 1/6 for 6
    // shots a second, where adding would give about -0.33.
    s.recarga = -0.5;
    A::disparar(p, s);
    EXPECT_EQ(p.balas.size(), static_cast<std::size_t>(esperados)) << pedidos;
    EXPECT_DOUBLE_EQ(s.recarga, 1.0 / 6);
  }
  Partida p = A::vazia();
  Loadout l = loadoutBase;
  l.dispersao = 0.2;
  Soldado& s = A::juntar(p, Equipa::laranja, {1000, 700}, l);
  s.dir = {0, 1};
  // The spread is random, so many shots are taken to sample it.
  for (int i = 0; i < 50; ++i) A::disparar(p, s);
  for (const auto& b : p.balas) {
    // The angle is measured from the facing {0, 1}, whose own angle is atan2(1, 0). The tiny
    // allowance covers rounding only.
    const double angulo = std::atan2(b->vel.y, b->vel.x) - std::atan2(1, 0);
    EXPECT_LE(std::abs(angulo), 0.2 + 1e-12);
    // Bullets start 24 units from the soldier's centre, and the spread turns them without changing
    // their speed.
    EXPECT_NEAR(std::hypot(b->pos.x - 1000, b->pos.y - 700), 24, 1e-9);
    EXPECT_NEAR(std::hypot(b->vel.x, b->vel.y), 950, 1e-9);
    EXPECT_EQ(b->dono, s.id);
    EXPECT_EQ(b->equipa, Equipa::laranja);
    EXPECT_EQ(b->dano, 12);
    EXPECT_EQ(b->alcance, 720);
  }
}

// Puts a bullet straight into the match without disparar, so there is no spread and no cooldown.
// The returned pointer shares ownership, which lets a test inspect the bullet after the match has
// dropped it. The range is fixed at 720.
std::shared_ptr<Bala> bala(Partida& p, V2 pos, V2 vel, Equipa equipa, int dono = 0, double dano = 12) {
  auto b = std::make_shared<Bala>();
  b->pos = pos;
  b->vel = vel;
  b->equipa = equipa;
  b->dono = dono;
  b->dano = dano;
  b->alcance = 720;
  p.balas.push_back(b);
  return b;
}

TEST(Bullets, AdvanceInSubStepsAndSpendRange) {
  Partida p = A::vazia();
  auto b = bala(p, {100, 100}, {950, 0}, Equipa::laranja);
  // An enemy just under 18 units beside the third sub-step's end stops it there, not at the step's end.
  Soldado& alvo = A::juntar(p, Equipa::azul, {100 + 3 * 11.875, 117.9});
  // The step covers 950 * 0.05 = 47.5 units in four sub-steps of 11.875. After the second and the
  // fourth the enemy is about 21.5 units away, after the third 17.9, so testing only the end of
  // the step would miss it.
  A::moverBalas(p, 0.05);
  EXPECT_TRUE(p.balas.empty());
  EXPECT_NEAR(b->pos.x, 100 + 3 * 11.875, 1e-9);
  EXPECT_EQ(alvo.vida, 88);

  Partida livre = A::vazia();
  auto c = bala(livre, {100, 100}, {950, 0}, Equipa::laranja);
  A::moverBalas(livre, 0.05);
  EXPECT_DOUBLE_EQ(c->pos.x, 147.5);
  EXPECT_DOUBLE_EQ(c->alcance, 720 - 47.5);
  // The 40 units left are fewer than the 47.5 of a step, so the bullet is spent in this one.
  c->alcance = 40;
  A::moverBalas(livre, 0.05);
  EXPECT_TRUE(livre.balas.empty());
}

TEST(Bullets, WallsAndEdgesKill) {
  Partida p = A::vazia();
  // The wall is only 5 units thick, from x 200 to 205. A bullet from 180 would end a whole step at
  // 227.5, beyond it; the sub-steps stop it at 203.75.
  p.paredes = {{200, 0, 5, 1400}};
  auto contraParede = bala(p, {180, 300}, {950, 0}, Equipa::laranja);
  // The first sub-step already takes this one to 2401.875, out of the arena.
  auto foraDaArena = bala(p, {2390, 300}, {950, 0}, Equipa::laranja);
  auto livre = bala(p, {500, 300}, {950, 0}, Equipa::laranja);
  A::moverBalas(p, 0.05);
  EXPECT_TRUE(contraParede->morta);
  EXPECT_LE(contraParede->pos.x, 205);
  EXPECT_TRUE(foraDaArena->morta);
  ASSERT_EQ(p.balas.size(), 1u);
  EXPECT_EQ(p.balas[0], livre);
}

TEST(Bullets, ProtectedAbsorbsDeadAndTeammateLetThrough) {
  Partida p = A::vazia();
  Soldado& colega = A::juntar(p, Equipa::laranja, {120, 100});
  Soldado& morto = A::juntar(p, Equipa::azul, {200, 100});
  morto.vida = 0;
  Soldado& protegido = A::juntar(p, Equipa::azul, {300, 100});
  protegido.protecao = 0.5;
  auto b = bala(p, {100, 100}, {950, 0}, Equipa::laranja);
  // Ten steps carry the bullet up to 475 units, enough to pass the team mate at 120 and the dead
  // enemy at 200 and reach the protected one at 300.
  for (int i = 0; i < 10 && !p.balas.empty(); ++i) A::moverBalas(p, 0.05);
  EXPECT_TRUE(p.balas.empty());
  // With sub-steps of 11.875 the bullet is at 278.125, still out of reach, and then at 290, where
  // it stops.
  EXPECT_GT(b->pos.x, 280);  // stopped only by the protected enemy
  EXPECT_LT(b->pos.x, 300);
  EXPECT_EQ(colega.vida, 100);
  EXPECT_EQ(morto.mortes, 0);
  EXPECT_EQ(protegido.vida, 100);
  EXPECT_EQ(p.placar[Equipa::laranja], 0);
}

TEST(Kills, DeathScoresEntersTheFeedAndEndsTheMatchAt20) {
  Partida p = A::vazia();
  A::juntar(p, Equipa::laranja, {100, 100}, loadoutBase, "Ana");
  Soldado& v1 = A::juntar(p, Equipa::azul, {400, 100}, loadoutBase, "Bia");
  Soldado& v2 = A::juntar(p, Equipa::azul, {400, 300}, loadoutBase, "Caio");
  p.tempo = 42;
  // Both teams stand one kill short of 20, so the next kill decides the match.
  p.placar[Equipa::laranja] = 19;
  p.placar[Equipa::azul] = 19;

  Bala b;
  b.dono = 0;
  b.equipa = Equipa::laranja;
  b.dano = 60;
  // Calling atingir directly skips the flight. Two hits of 60 take the health from 100 to 40 and
  // then to 0, not to -20.
  A::atingir(p, v1, b);
  EXPECT_EQ(v1.vida, 40);
  EXPECT_EQ(p.placar[Equipa::laranja], 19);
  A::atingir(p, v1, b);
  EXPECT_EQ(v1.vida, 0);
  EXPECT_EQ(v1.mortes, 1);
  // The wait before the respawn is set by the killing hit, in seconds.
  EXPECT_EQ(v1.renascerEm, 3);
  EXPECT_EQ(p.soldados[0].abates, 1);
  EXPECT_EQ(p.placar[Equipa::laranja], 20);
  EXPECT_EQ(p.estado, EstadoPartida::terminada);
  EXPECT_EQ(p.vencedor, Equipa::laranja);
  ASSERT_EQ(p.ultimosAbates.size(), 1u);
  const Abate& a = *p.ultimosAbates[0];
  EXPECT_EQ(a.autor, "Ana");
  EXPECT_EQ(a.vitima, "Bia");
  EXPECT_EQ(a.equipa, Equipa::laranja);
  // The feed entry carries the match time of the kill, which is what its later expiry is measured
  // from.
  EXPECT_EQ(a.t, 42);
  EXPECT_EQ(a.autorId, 0);

  // A second kill in the same step changes nothing.
  A::atingir(p, v2, b);
  A::atingir(p, v2, b);
  // Two hits of 60 would have killed this soldier, but once the match has ended a hit does not
  // even take health.
  EXPECT_EQ(v2.vida, 100);
  EXPECT_EQ(p.placar[Equipa::laranja], 20);
  EXPECT_EQ(p.ultimosAbates.size(), 1u);
}

TEST(Kills, TwoKillsInTheSameStepOnlyTheFirstCounts) {
  Partida p = A::vazia();
  A::juntar(p, Equipa::laranja, {100, 100});
  A::juntar(p, Equipa::azul, {130, 500});
  A::juntar(p, Equipa::azul, {130, 900});
  for (auto& s : p.soldados) s.comando = Comando{};  // idle: only the two bullets act
  // Five health is less than the default 12 damage, so either bullet alone would kill.
  p.soldados[1].vida = p.soldados[2].vida = 5;
  p.placar[Equipa::laranja] = 19;
  // Both bullets start 30 units from their targets and fly 19 in this step, ending 11 away and so
  // in reach. They are handled in the order they were added, so the one at y 500 scores the 20th
  // kill.
  bala(p, {100, 500}, {950, 0}, Equipa::laranja);
  bala(p, {100, 900}, {950, 0}, Equipa::laranja);
  p.update(0.02);
  EXPECT_EQ(p.placar[Equipa::laranja], 20);
  EXPECT_EQ(p.ultimosAbates.size(), 1u);
  // The second bullet is spent without taking any health.
  EXPECT_EQ(p.soldados[2].vida, 5);
  EXPECT_TRUE(p.balas.empty());  // the step still ran to its end
}

TEST(Kills, FeedKeepsFiveSeconds) {
  Partida p = A::vazia();
  auto a = std::make_shared<Abate>();
  a->t = 10;
  p.ultimosAbates.push_back(a);
  p.tempo = 14.99;
  // The entry is now 5 seconds old and still kept; it goes only when its age passes 5, in the next
  // step.
  p.update(0.01);  // tempo 15
  EXPECT_EQ(p.ultimosAbates.size(), 1u);
  p.update(0.01);
  EXPECT_TRUE(p.ultimosAbates.empty());
}

TEST(Respawn, DeadWaitsThenRespawnsProtectedWithoutActingThatStep) {
  Partida p = A::vazia();
  // The respawn place is drawn at random, so the generator gets a fixed seed.
  p.aleatorio = Aleatorio(3);
  Soldado& s = A::juntar(p, Equipa::azul, {1200, 700});
  s.vida = 0;
  // The first step leaves 0.02 of the wait and the second uses it up, so one step tests the
  // waiting and the next the respawn.
  s.renascerEm = 0.07;
  s.botMov = {1, 0};
  s.abates = 4;
  s.mortes = 2;
  s.lado = -1;
  p.update(0.05);
  EXPECT_FALSE(s.vivo());
  // Death stops the movement even though botMov still asks for one.
  EXPECT_EQ(s.pos, (V2{1200, 700}));
  p.update(0.05);
  ASSERT_TRUE(s.vivo());
  EXPECT_EQ(s.vida, 100);
  EXPECT_GT(s.pos.x, 2170);
  EXPECT_EQ(s.dir, (V2{-1, 0}));
  EXPECT_EQ(s.protecao, 1.2);  // not counted down in the respawn step
  // The fresh cooldown, like the protection, is still whole: the soldier neither moves, counts
  // down nor fires in the step that brings it back.
  EXPECT_EQ(s.recarga, 0.3);
  // Kills, deaths and lado outlive the respawn, while health, place and facing are renewed.
  EXPECT_EQ(s.abates, 4);
  EXPECT_EQ(s.mortes, 2);
  EXPECT_EQ(s.lado, -1);
  EXPECT_TRUE(p.balas.empty());
}

TEST(Player, AimMovementAndFireRate) {
  Partida p = A::vazia();
  Soldado& s = A::juntar(p, Equipa::laranja, {1000, 700});
  s.humano = true;
  p.setComando(
      s.id,
      {.movimento = {3, 4}, .mira = V2{0, -3}, .aDisparar = false});  // longer than 1: full speed along it
  p.update(0.05);
  EXPECT_EQ(s.dir, (V2{0, -1}));
  // The command {3, 4} has length 5 and is cut to {0.6, 0.8}, so the step moves 6.9 by 9.2 units:
  // 11.5 in all, which is the full speed of 230 for 0.05 s.
  EXPECT_NEAR(s.pos.x, 1000 + 0.6 * 230 * 0.05, 1e-9);
  EXPECT_NEAR(s.pos.y, 700 + 0.8 * 230 * 0.05, 1e-9);

  p.setComando(s.id,
               {.movimento = {}, .mira = V2{0.0001, 0}, .aDisparar = false});  // too short to be a direction
  p.update(0.05);
  // The facing from the previous command stays, so a stray touch cannot turn the soldier.
  EXPECT_EQ(s.dir, (V2{0, -1}));

  // Holding fire at 6 shots a second with 1/60 steps: one shot per 10 or 11 steps.
  p.setComando(s.id, {.movimento = {}, .mira = std::nullopt, .aDisparar = true});
  std::vector<int> passos;
  for (int i = 0; i < 120; ++i) {
    const std::size_t antes = p.balas.size();
    p.update(1.0 / 60);
    if (p.balas.size() > antes) passos.push_back(i);
    // Emptying the list makes any bullet found after the next step a new shot.
    p.balas.clear();
  }
  // Even at one shot every 11 steps, 120 steps hold more than ten.
  ASSERT_GE(passos.size(), 10u);
  for (std::size_t i = 1; i < passos.size(); ++i) {
    // A cooldown of 1/6 s is ten steps of 1/60, but rounding in the repeated subtraction can leave
    // a trace above zero and cost an eleventh step.
    EXPECT_GE(passos[i] - passos[i - 1], 10);
    EXPECT_LE(passos[i] - passos[i - 1], 11);
  }
}

TEST(Repeatability, SameSeedSameMatch) {
  const auto jogar = [](std::uint64_t semente) {
    Partida p({{loadoutBase, "A"}, {loadoutBase, "B"}, {loadoutBase, "C"}},
              {{loadoutBase, "D"}, {loadoutBase, "E"}, {loadoutBase, "F"}}, semente);
    A::soBots(p);
    for (int i = 0; i < 600; ++i) p.update(1.0 / 60);
    return p;
  };
  const Partida a = jogar(11), b = jogar(11), c = jogar(12);
  EXPECT_EQ(a.mapa(), b.mapa());
  for (std::size_t i = 0; i < a.soldados.size(); ++i) {
    // The comparison is exact on purpose: the same seed must give the same doubles, not merely
    // close ones.
    EXPECT_EQ(a.soldados[i].pos, b.soldados[i].pos);
    EXPECT_EQ(a.soldados[i].vida, b.soldados[i].vida);
  }
  EXPECT_EQ(a.placar, b.placar);
  EXPECT_EQ(a.balas.size(), b.balas.size());
  // Another seed may draw the same map or reach the same score, so one difference anywhere is
  // enough.
  bool diferente = a.mapa() != c.mapa() || a.placar != c.placar;
  for (std::size_t i = 0; i < a.soldados.size(); ++i)
    diferente = diferente || !(a.soldados[i].pos == c.soldados[i].pos);
  EXPECT_TRUE(diferente);
}

TEST(Commands, EachSoldierFollowsItsOwnAndTheRestAreBots) {
  Partida p = A::vazia();
  Soldado& a = A::juntar(p, Equipa::laranja, {500, 300});
  Soldado& b = A::juntar(p, Equipa::laranja, {500, 700});
  Soldado& c = A::juntar(p, Equipa::azul, {1900, 300});
  Soldado& bot = A::juntar(p, Equipa::azul, {1900, 1100});
  p.setComando(a.id, {.movimento = {1, 0}, .mira = V2{0, 2}, .aDisparar = true});
  p.setComando(b.id, {.movimento = {0, -3}, .mira = std::nullopt, .aDisparar = false});
  p.setComando(c.id, {.movimento = {}, .mira = V2{-1, 1}, .aDisparar = true});
  p.setComando(99, {.movimento = {1, 1}, .mira = std::nullopt, .aDisparar = true});  // unknown id: ignored
  p.update(0.05);

  const double passo = 230 * 0.05;
  EXPECT_NEAR(a.pos.x, 500 + passo, 1e-9);
  EXPECT_EQ(a.dir, (V2{0, 1}));
  EXPECT_NEAR(b.pos.y, 700 - passo, 1e-9);  // clamped to length 1
  // Without an aim the facing stays as it was, even though the soldier moves along y.
  EXPECT_EQ(b.dir, (V2{1, 0}));
  EXPECT_EQ(c.pos, (V2{1900, 300}));
  EXPECT_NEAR(c.dir.x, -std::sqrt(0.5), 1e-12);
  EXPECT_GT(bot.pensar, 0);  // the bot decided
  // A multiset also counts repeats, so this proves exactly one bullet each from a and c, and none
  // from b or the bot.
  std::multiset<int> donos;
  for (const auto& bl : p.balas) donos.insert(bl->dono);
  EXPECT_EQ(donos, (std::multiset<int>{a.id, c.id}));

  // Dropping a command hands the soldier to the bot; the others keep theirs.
  p.largarComando(a.id);
  EXPECT_FALSE(a.comando);
  EXPECT_TRUE(b.comando);
  p.update(0.05);
  // A pensar above zero shows that the bot's decision code ran for this soldier.
  EXPECT_GT(a.pensar, 0);
  // The command for b was set once and still holds in the second step, so it has now moved twice
  // 11.5 units.
  EXPECT_NEAR(b.pos.y, 700 - 2 * passo, 1e-9);
}

// The game loop only writes movimento, mira and aDisparar; the player's soldier reads them in the step while
// no command is set for it.
TEST(Player, WithoutACommandFollowsTheInputFields) {
  struct Caso {
    const char* nome;
    V2 movimento;
    std::optional<V2> mira;
    bool aDisparar;
    V2 andou;  // expected displacement
    V2 dir;    // expected facing (and shot direction)
  };
  constexpr double passo = 230 * 0.05;
  const Caso casos[] = {
      {"longer than 1: full speed along it, aim and fire",
       {3, 4},
       V2{0, -3},
       true,
       V2{0.6, 0.8} * passo,
       {0, -1}},
      {"half a stick, no aim, no fire", {0, 0.5}, std::nullopt, false, {0, 0.5 * passo}, {1, 0}},
      {"a tiny aim keeps the facing", {}, V2{0.0001, 0}, true, {}, {1, 0}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Partida p = A::vazia();
    Soldado& s = A::juntar(p, Equipa::laranja, {1000, 700});
    // Being human and having no command is what makes the step read the match's input fields.
    s.humano = true;
    p.movimento = k.movimento;
    p.mira = k.mira;
    p.aDisparar = k.aDisparar;
    p.update(0.05);
    EXPECT_NEAR(s.pos.x, 1000 + k.andou.x, 1e-9);
    EXPECT_NEAR(s.pos.y, 700 + k.andou.y, 1e-9);
    EXPECT_EQ(s.dir, k.dir);
    ASSERT_EQ(p.balas.size(), k.aDisparar ? 1u : 0u);
    if (k.aDisparar) {
      EXPECT_EQ(p.balas[0]->dono, s.id);
      // The weapon's spread turns the shot slightly, hence the wide tolerance on its direction.
      EXPECT_NEAR(p.balas[0]->vel.norm().x, k.dir.x, 0.06);
      EXPECT_NEAR(p.balas[0]->vel.norm().y, k.dir.y, 0.06);
    }
  }

  // A new match: the player has no command, so the fields drive it; a command set for it takes over, and
  // dropping the command hands it back to the fields (never to the bot).
  Partida p({{loadoutBase, "A"}, {loadoutBase, "B"}}, {{loadoutBase, "C"}}, 3);
  Soldado& eu = p.soldados[0];
  ASSERT_TRUE(eu.humano);
  EXPECT_FALSE(eu.comando);
  p.movimento = {0, 1};
  V2 antes = eu.pos;
  p.update(0.05);
  EXPECT_NEAR(eu.pos.y - antes.y, passo, 1e-9);
  EXPECT_EQ(eu.pos.x, antes.x);
  // An empty command is still a command: the soldier stands still although the movimento field
  // keeps asking for {0, 1}.
  p.setComando(eu.id, {});
  antes = eu.pos;
  p.update(0.05);
  EXPECT_EQ(eu.pos, antes);
  p.largarComando(eu.id);
  p.update(0.05);
  // The earlier position still serves as the start, because the soldier did not move while it had
  // the empty command.
  EXPECT_NEAR(eu.pos.y - antes.y, passo, 1e-9);
  EXPECT_EQ(eu.pensar, 0);  // the bot never ran for it
}

// Picks the events of one type out of the mixed list, as copies and in their original order, so
// the results stay valid after the next step replaces the list.
template <class T>
std::vector<T> doTipo(const std::vector<Evento>& eventos) {
  std::vector<T> r;
  for (const Evento& e : eventos)
    if (const T* x = std::get_if<T>(&e)) r.push_back(*x);
  return r;
}

TEST(Events, ShotHitKillRespawnAndEndInTheStepTheyHappen) {
  Partida p = A::vazia();
  // The wall spans y 0 to 200, clear of the duel at y 500, and serves only the bullet sent at it
  // later.
  p.paredes = {{700, 0, 20, 200}};
  Soldado& atirador = A::juntar(p, Equipa::laranja, {300, 500});
  Soldado& alvo = A::juntar(p, Equipa::azul, {380, 500});
  Soldado& protegido = A::juntar(p, Equipa::azul, {400, 800});
  protegido.protecao = 5;
  alvo.vida = 10;
  p.setComando(atirador.id, {.movimento = {}, .mira = V2{1, 0}, .aDisparar = true});
  // The empty commands keep the bots from moving or firing, which would add events of their own.
  p.setComando(alvo.id, {});
  p.setComando(protegido.id, {});

  // Step 1: the shot leaves; still well short of the target.
  p.update(0.001);
  auto disparos = doTipo<EvDisparo>(p.eventos);
  ASSERT_EQ(disparos.size(), 1u);
  ASSERT_EQ(p.balas.size(), 1u);
  // The bullet's id ties the shot to the later hit and end events.
  EXPECT_EQ(disparos[0].bala, p.balas[0]->id);
  EXPECT_EQ(disparos[0].dono, atirador.id);
  EXPECT_EQ(disparos[0].equipa, Equipa::laranja);
  EXPECT_EQ(disparos[0].vel, p.balas[0]->vel);
  EXPECT_EQ(disparos[0].alcance, 720);
  EXPECT_EQ(p.eventos.size(), 1u);

  // Step 2: the hit takes only the 10 health left, the kill scores, the bullet ends on the soldier.
  p.setComando(atirador.id, {});
  p.update(0.05);
  const auto acertos = doTipo<EvAcerto>(p.eventos);
  ASSERT_EQ(acertos.size(), 1u);
  EXPECT_EQ(acertos[0].vitima, alvo.id);
  EXPECT_EQ(acertos[0].autor, atirador.id);
  EXPECT_EQ(acertos[0].bala, disparos[0].bala);
  // The bullet carries 12 damage, but the event reports the 10 actually lost, so that summed
  // events match the change in health.
  EXPECT_EQ(acertos[0].dano, 10);
  const auto abates = doTipo<EvAbate>(p.eventos);
  ASSERT_EQ(abates.size(), 1u);
  EXPECT_EQ(abates[0].autor, atirador.id);
  EXPECT_EQ(abates[0].vitima, alvo.id);
  const auto fins = doTipo<EvBalaFim>(p.eventos);
  ASSERT_EQ(fins.size(), 1u);
  EXPECT_EQ(fins[0].motivo, FimBala::soldado);
  EXPECT_EQ(fins[0].bala, disparos[0].bala);
  EXPECT_TRUE(doTipo<EvFim>(p.eventos).empty());

  // Nothing happens: no events. Then the respawn, reported with its place.
  p.update(0.05);
  EXPECT_TRUE(p.eventos.empty());
  // Shortens the 3 second wait set by the kill so that the next step brings the soldier back.
  alvo.renascerEm = 0.01;
  p.update(0.05);
  const auto renascidos = doTipo<EvRenascer>(p.eventos);
  ASSERT_EQ(renascidos.size(), 1u);
  EXPECT_EQ(renascidos[0].id, alvo.id);
  EXPECT_EQ(renascidos[0].pos, alvo.pos);

  // A protected soldier absorbs the bullet: it ends there, no damage is reported.
  bala(p, {380, 800}, {950, 0}, Equipa::laranja)->id = 77;
  // A wall and the arena's edge end the others.
  bala(p, {690, 100}, {950, 0}, Equipa::laranja)->id = 78;
  bala(p, {2395, 1000}, {950, 0}, Equipa::laranja)->id = 79;
  p.update(0.05);
  // The reasons are keyed by the hand-set ids, so the order in which the bullets end does not
  // matter.
  std::map<int, FimBala> motivos;
  for (const auto& f : doTipo<EvBalaFim>(p.eventos)) motivos[f.bala] = f.motivo;
  EXPECT_EQ(motivos,
            (std::map<int, FimBala>{{77, FimBala::protegido}, {78, FimBala::parede}, {79, FimBala::fora}}));
  EXPECT_TRUE(doTipo<EvAcerto>(p.eventos).empty());

  // The winning kill ends the match in the same step; the next step reports nothing.
  p.placar[Equipa::laranja] = 19;
  // The protection of 5 seconds has barely run down, so it is cleared here; otherwise the bullet
  // would be absorbed again.
  protegido.protecao = 0;
  protegido.vida = 1;
  bala(p, {380, 800}, {950, 0}, Equipa::laranja);
  p.update(0.05);
  const auto fim = doTipo<EvFim>(p.eventos);
  ASSERT_EQ(fim.size(), 1u);
  EXPECT_EQ(fim[0].vencedor, Equipa::laranja);
  // A finished match still clears its event list, so the end is not reported twice.
  p.update(0.05);
  EXPECT_TRUE(p.eventos.empty());

  // The clock running out is an end too.
  Partida q = A::vazia();
  q.tempoRestante = 0.01;
  q.update(0.05);
  ASSERT_EQ(q.eventos.size(), 1u);
  // With no kills on either side the clock ends the match in a draw, and the end is the only
  // event.
  EXPECT_EQ(std::get<EvFim>(q.eventos[0]).vencedor, std::nullopt);
}

// A whole seeded bot match: every state change of every step is matched by its event, and nothing else is.
TEST(Events, WholeMatchEveryChangeHasItsEvent) {
  // Nine pellets a shot make several hits on one soldier in the same step likely, which the damage
  // sums below have to handle.
  const Loadout espingarda{100, 230, 6, 1.2, 850, 0.22, 340, 9};
  for (std::uint64_t semente : {21u, 22u}) {
    SCOPED_TRACE(semente);
    Partida p({{loadoutBase, "A"}, {espingarda, "B"}, {loadoutBase, "C"}},
              {{espingarda, "D"}, {loadoutBase, "E"}, {loadoutBase, "F"}}, semente);
    A::soBots(p);
    // idsVistos grows over the whole match to catch a reused id, while emVoo holds only the
    // bullets that should be flying now.
    std::set<int> idsVistos;
    std::set<int> emVoo;
    int passos = 0;
    // Stopping at the first failure avoids repeating it for thousands of steps, and the cap keeps
    // a match that does not end from hanging the test.
    while (p.estado == EstadoPartida::aJogar && !HasFailure() && ++passos < 200 * 60) {
      std::vector<double> vida;
      std::vector<bool> vivo;
      // The state is copied before the step, because the update overwrites it.
      for (const auto& s : p.soldados) vida.push_back(s.vida), vivo.push_back(s.vivo());
      const auto placar = p.placar;

      p.update(1.0 / 60);

      // Bullets: the live set moves by exactly the fired and the spent, and ids are never reused.
      for (const auto& d : doTipo<EvDisparo>(p.eventos)) {
        EXPECT_TRUE(idsVistos.insert(d.bala).second) << "bullet id reused: " << d.bala;
        emVoo.insert(d.bala);
      }
      // Shots were added first, so a bullet fired and spent in the same step balances out. An
      // erase count of 0 means an end for a bullet that was not flying, or a second end for the
      // same one.
      for (const auto& f : doTipo<EvBalaFim>(p.eventos)) EXPECT_EQ(emVoo.erase(f.bala), 1u) << f.bala;
      std::set<int> vivas;
      for (const auto& b : p.balas) vivas.insert(b->id);
      EXPECT_EQ(vivas, emVoo);

      // Soldiers: health lost equals the damage reported; deaths and respawns each have their event.
      std::map<int, double> dano;
      // Damage is summed per victim. A soldier without hits reads as 0 below, so any unreported
      // loss of health fails.
      for (const auto& a : doTipo<EvAcerto>(p.eventos)) dano[a.vitima] += a.dano;
      std::set<int> mortos, renascidos;
      for (const auto& k : doTipo<EvAbate>(p.eventos)) mortos.insert(k.vitima);
      for (const auto& r : doTipo<EvRenascer>(p.eventos)) renascidos.insert(r.id);
      for (const auto& s : p.soldados) {
        const auto i = static_cast<std::size_t>(s.id);
        // Soldiers that began the step dead are left out, since a respawn raises their health
        // without a hit event.
        if (vivo[i]) {
          EXPECT_NEAR(vida[i] - s.vida, dano[s.id], 1e-9) << s.id;
        }
        // The state before and after is enough to spot a death, because the 3 second wait rules
        // out dying and returning within one step.
        EXPECT_EQ(mortos.count(s.id) == 1, vivo[i] && !s.vivo()) << s.id;
        EXPECT_EQ(renascidos.count(s.id) == 1, !vivo[i] && s.vivo()) << s.id;
      }
      EXPECT_EQ(doTipo<EvAbate>(p.eventos).size(),
                static_cast<std::size_t>(p.placar[Equipa::laranja] + p.placar[Equipa::azul] -
                                         placar.at(Equipa::laranja) - placar.at(Equipa::azul)));
      EXPECT_EQ(doTipo<EvFim>(p.eventos).size(), p.estado == EstadoPartida::terminada ? 1u : 0u);
    }
    EXPECT_EQ(p.estado, EstadoPartida::terminada);
    // A match without shooting would pass the checks above with nothing to compare, so a minimum
    // number of bullets is required.
    EXPECT_GT(idsVistos.size(), 100u);
  }
}

}  // namespace
}  // namespace skirmara
