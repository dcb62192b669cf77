// Bot decisions: targets, movement around the target, unsticking, tutorial timing and aim.
#include <gtest/gtest.h>

#include <cmath>

#include "logic/partida.h"
#include "support/partida_acesso.h"

namespace skirmara {
namespace {

using A = PartidaAcesso;

double dot(V2 a, V2 b) {
  return a.x * b.x + a.y * b.y;
}

struct Cena {
  Partida p = A::vazia();
  Cena() { p.aleatorio = Aleatorio(5); }
  Soldado& bot(V2 pos, Equipa e = Equipa::laranja) { return A::juntar(p, e, pos); }
};

TEST(Bot, WithNoLivingEnemiesHeadsToTheOtherSide) {
  Cena c;
  Soldado& l = c.bot({600, 300});
  Soldado& a = c.bot({1800, 1100}, Equipa::azul);
  Soldado& morto = c.bot({1000, 300}, Equipa::azul);
  morto.vida = 0;
  a.vida = 0;
  A::bot(c.p, l, 0.02);
  EXPECT_FALSE(l.botDisparo);
  const V2 esperado = (V2{2250, 700} - l.pos).norm();
  EXPECT_NEAR(l.botMov.x, esperado.x, 1e-12);
  EXPECT_NEAR(l.botMov.y, esperado.y, 1e-12);
  EXPECT_EQ(l.dir, esperado);
  a.vida = 100;
  l.vida = 0;
  A::bot(c.p, a, 0.02);
  EXPECT_EQ(a.botMov, (V2{150, 700} - a.pos).norm());
  EXPECT_FALSE(a.botDisparo);
}

TEST(Bot, PicksTheNearestVisibleTargetWithinRange) {
  struct Caso {
    const char* nome;
    std::vector<V2> inimigos;
    bool comParede;
    bool dispara;
    V2 rumo;  // where the bot heads (or aims) roughly
  };
  const V2 origem{500, 700};
  const Caso casos[] = {
      {"in sight at 750 is out of range", {{1250, 700}}, false, false, {1, 0}},
      {"at 700 behind a wall: walk to it, hold fire", {{1200, 700}}, true, false, {1, 0}},
      {"two in sight at 300 and 250: the nearer is the target",
       {{800, 700}, {500, 450}},
       false,
       true,
       {0, -1}},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    Cena c;
    if (k.comParede) c.p.paredes = {{800, 600, 20, 200}};
    Soldado& b = c.bot(origem);
    for (V2 pos : k.inimigos) c.bot(pos, Equipa::azul);
    A::bot(c.p, b, 0.02);
    EXPECT_EQ(b.botDisparo, k.dispara);
    EXPECT_GT(dot(b.dir, k.rumo), std::cos(0.12) - 1e-9);
  }
}

TEST(Bot, DistanceDecidesClosingInBackingOffOrStrafing) {
  struct Caso {
    double d;
    int sinal;  // +1 leans towards the target, -1 away, 0 purely sideways
  };
  for (const Caso k : {Caso{500, 1}, Caso{150, -1}, Caso{300, 0}, Caso{380, 0}, Caso{200, 0}}) {
    SCOPED_TRACE(k.d);
    Cena c;
    Soldado& b = c.bot({800, 700});
    c.bot({800 + k.d, 700}, Equipa::azul);
    A::bot(c.p, b, 0.02);
    EXPECT_TRUE(b.botDisparo);
    const double ao = dot(b.botMov, {1, 0});
    if (k.sinal == 0)
      EXPECT_NEAR(ao, 0, 1e-12);
    else
      EXPECT_GT(ao * k.sinal, 0.5);
    EXPECT_NEAR(std::abs(b.botMov.y),
                k.sinal == 0 ? 1 : (k.sinal > 0 ? 0.4 : 0.5) / std::hypot(1, k.sinal > 0 ? 0.4 : 0.5), 1e-12);
  }
}

TEST(Bot, BetweenDecisionsKeepsEverythingEvenWithTheTargetDead) {
  Cena c;
  Soldado& b = c.bot({800, 700});
  Soldado& alvo = c.bot({1100, 700}, Equipa::azul);
  A::bot(c.p, b, 0.02);
  ASSERT_TRUE(b.botDisparo);
  EXPECT_GE(b.pensar, 0.2);
  EXPECT_LT(b.pensar, 0.3);
  const V2 dir = b.dir, mov = b.botMov;
  alvo.vida = 0;
  Aleatorio copia = c.p.aleatorio;
  A::bot(c.p, b, 0.05);
  EXPECT_TRUE(b.botDisparo);
  EXPECT_EQ(b.dir, dir);
  EXPECT_EQ(b.botMov, mov);
  EXPECT_EQ(c.p.aleatorio.nextDouble(), copia.nextDouble());  // no draw between decisions
}

TEST(Bot, StuckAgainstAWallWalksRandomlyAndKeepsFiring) {
  Cena c;
  Soldado& b = c.bot({800, 700});
  c.bot({1100, 700}, Equipa::azul);
  b.ultimaPos = {803, 700};
  b.botMov = {1, 0};
  Aleatorio espelho = c.p.aleatorio;
  espelho.nextDouble();  // the decision timer
  const double r1 = espelho.nextDouble(), r2 = espelho.nextDouble();
  const V2 w = V2{2 * r1 - 1, 2 * r2 - 1}.norm();
  A::bot(c.p, b, 0.02);
  EXPECT_EQ(b.desvio, 0.6);
  EXPECT_EQ(b.desvioDir, w);
  EXPECT_EQ(b.botMov, w);
  EXPECT_TRUE(b.botDisparo);
  EXPECT_EQ(b.ultimaPos, b.pos);
  // The walk carries on through later decisions until its 0.6 s are spent.
  double t = 0.02;
  while (t < 0.55) {
    A::bot(c.p, b, 0.05);
    t += 0.05;
    EXPECT_EQ(b.botMov, w);
    EXPECT_TRUE(b.botDisparo);
  }
  for (int i = 0; i < 3 && b.desvio > 0; ++i) A::bot(c.p, b, 0.05);
  EXPECT_LE(b.desvio, 0);
  // Once free and moving again, the next decision strafes as usual.
  b.pos = {800, 900};  // 360 from the target: pure strafe
  b.pensar = 0;
  A::bot(c.p, b, 0.02);
  EXPECT_LE(b.desvio, 0);
  EXPECT_NEAR(dot(b.botMov, (V2{1100, 700} - b.pos).norm()), 0, 1e-12);
  EXPECT_NEAR(std::hypot(b.botMov.x, b.botMov.y), 1, 1e-12);
}

TEST(Bot, TutorialThinksSlowerAndMissesMore) {
  Cena c;
  c.p.tutorial = true;
  Soldado& b = c.bot({800, 700});
  c.bot({1100, 700}, Equipa::azul);
  double maiorErro = 0, menorPensar = 1, maiorPensar = 0;
  for (int i = 0; i < 400; ++i) {
    b.pensar = 0;
    A::bot(c.p, b, 0.001);
    menorPensar = std::min(menorPensar, b.pensar);
    maiorPensar = std::max(maiorPensar, b.pensar);
    maiorErro = std::max(maiorErro, std::abs(std::atan2(b.dir.y, b.dir.x)));
  }
  EXPECT_GE(menorPensar, 0.45);
  EXPECT_LT(maiorPensar, 0.55);
  EXPECT_GT(maiorErro, 0.25);
  EXPECT_LE(maiorErro, 0.32);
}

TEST(Bot, DrawsInTheAgreedOrder) {
  // Decision with a target, no unstick: timer, aim error, strafe flip.
  Cena c;
  Soldado& b = c.bot({800, 700});
  c.bot({1300, 700}, Equipa::azul);
  b.ultimaPos = {0, 0};
  Aleatorio espelho = c.p.aleatorio;
  const double pensar = 0.2 + 0.1 * espelho.nextDouble();
  const double erro = (2 * espelho.nextDouble() - 1) * 0.12;
  const double lado = espelho.nextDouble() < 0.15 ? -1 : 1;
  A::bot(c.p, b, 0.02);
  EXPECT_EQ(b.pensar, pensar);
  EXPECT_EQ(b.dir, (V2{1, 0}).rot(erro));
  EXPECT_EQ(b.lado, lado);
  EXPECT_EQ(c.p.aleatorio.nextDouble(), espelho.nextDouble());
}

TEST(Bot, StuckOnlyWhenItMovedLessThan8AndWantedToMove) {
  struct Caso {
    const char* nome;
    V2 andou;       // since the previous decision
    V2 querMover;   // the movement it had chosen
    double desvio;  // an unstick walk already running
    bool comeca;
  };
  const Caso casos[] = {
      {"7.99 units: stuck", {7.99, 0}, {1, 0}, 0, true},
      {"exactly 8 units: not stuck", {8, 0}, {1, 0}, 0, false},
      {"7.07 units on a diagonal: stuck", {5, 5}, {0, 1}, 0, true},
      {"8.49 units on a diagonal: not stuck", {6, 6}, {0, 1}, 0, false},
      {"standing still by choice", {0, 0}, {0, 0}, 0, false},
      {"a squared wish of 0.04 is no wish, though its length 0.2 exceeds 0.1", {0, 0}, {0.2, 0}, 0, false},
      {"a squared wish of 0.0961 is no wish", {0, 0}, {0.31, 0}, 0, false},
      {"a squared wish of 0.1024 is one", {0, 0}, {0.32, 0}, 0, true},
      {"a walk already running is not restarted", {0, 0}, {1, 0}, 0.3, false},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Cena c;
    Soldado& b = c.bot({800, 700});
    c.bot({2000, 1200}, Equipa::azul);
    b.ultimaPos = b.pos - k.andou;
    b.botMov = k.querMover;
    b.desvio = k.desvio;
    b.desvioDir = {0, -1};
    A::bot(c.p, b, 0.02);
    if (k.comeca) {
      EXPECT_EQ(b.desvio, 0.6);
      EXPECT_EQ(b.botMov, b.desvioDir);
    } else {
      EXPECT_NEAR(b.desvio, k.desvio > 0 ? k.desvio - 0.02 : 0, 1e-12);
    }
  }
}

// Two bots facing each other point-symmetric about the arena's centre decide mirrored moves in the same
// step, whichever of them comes first in the list: each sees the other where it stood when the step began.
TEST(Bot, DecisionDoesNotDependOnTheListOrder) {
  struct Caso {
    const char* nome;
    V2 desvio;  // orange's offset from the centre; blue stands at the opposite offset
    bool laranjaPrimeiro;
  };
  const Caso casos[] = {
      {"at 500, closing in, orange listed first", {-240, -70}, true},
      {"at 500, closing in, blue listed first", {-240, -70}, false},
      {"at 300, strafing, orange listed first", {-130, 75}, true},
      {"at 300, strafing, blue listed first", {-130, 75}, false},
      {"at 150, backing off, orange listed first", {-60, -45}, true},
      {"at 150, backing off, blue listed first", {-60, -45}, false},
  };
  const V2 centro{1200, 700};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Partida p = A::vazia();
    p.aleatorio = Aleatorio(11);
    const Equipa primeira = k.laranjaPrimeiro ? Equipa::laranja : Equipa::azul;
    const Equipa segunda = k.laranjaPrimeiro ? Equipa::azul : Equipa::laranja;
    const auto sitio = [&](Equipa e) { return e == Equipa::laranja ? centro + k.desvio : centro - k.desvio; };
    Soldado& a = A::juntar(p, primeira, sitio(primeira));
    Soldado& b = A::juntar(p, segunda, sitio(segunda));

    // The first listed bot draws its decision (timer, aim error, strafe flip) and its shot's spread, then
    // the second does the same. The second starts on the side that leaves both on the same side after
    // their flips.
    Aleatorio espelho = p.aleatorio;
    espelho.nextDouble();
    const double erroA = (2 * espelho.nextDouble() - 1) * 0.12;
    const bool trocaA = espelho.nextDouble() < 0.15;
    espelho.nextDouble();
    espelho.nextDouble();
    const double erroB = (2 * espelho.nextDouble() - 1) * 0.12;
    const bool trocaB = espelho.nextDouble() < 0.15;
    b.lado = trocaA == trocaB ? 1 : -1;

    p.update(0.05);

    ASSERT_TRUE(a.botDisparo);
    ASSERT_TRUE(b.botDisparo);
    ASSERT_EQ(a.lado, b.lado);
    // Aim without its random error: exactly opposite.
    const V2 miraA = a.dir.rot(-erroA), miraB = b.dir.rot(-erroB);
    EXPECT_NEAR(miraA.x, -miraB.x, 1e-12);
    EXPECT_NEAR(miraA.y, -miraB.y, 1e-12);
    EXPECT_NEAR(a.botMov.x, -b.botMov.x, 1e-12);
    EXPECT_NEAR(a.botMov.y, -b.botMov.y, 1e-12);
    EXPECT_NEAR(a.pos.x - centro.x, centro.x - b.pos.x, 1e-9);
    EXPECT_NEAR(a.pos.y - centro.y, centro.y - b.pos.y, 1e-9);
  }
}

TEST(Bot, EnemyRespawningInTheStepCountsAsDeadUntilTheNext) {
  Partida p = A::vazia();
  p.aleatorio = Aleatorio(2);
  Soldado& morto = A::juntar(p, Equipa::laranja, {1000, 700});  // listed first: respawns before the bot
  morto.vida = 0;
  morto.renascerEm = 0.01;
  Soldado& b = A::juntar(p, Equipa::azul, {500, 700});  // any orange spawn is within its 720 range
  p.update(0.05);
  ASSERT_TRUE(morto.vivo());
  EXPECT_FALSE(b.botDisparo);
  EXPECT_EQ(b.botMov, (V2{150, 700} - V2{500, 700}).norm());  // no living enemy at the start of the step
  b.pensar = 0;
  p.update(0.05);
  EXPECT_TRUE(b.botDisparo);
}

}  // namespace
}  // namespace skirmara
