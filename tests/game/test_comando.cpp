// The gamepad in a match: sticks with dead zones, the trigger's threshold, and how it shares the aim with
// the mouse and the movement with the keys.
#include <gtest/gtest.h>

#include "jogo_teste.h"
#include "platform/comando.h"

using namespace skirmara;
using namespace skirmara::teste;

namespace {

class ComandoFalso final : public FonteComando {
 public:
  EstadoComando estado;
  bool ligadoAgora = true;
  bool ligado() const override { return ligadoAgora; }
  EstadoComando ler() override { return estado; }
};

struct Teste : JogoTeste {
  ComandoFalso comando;
  Teste() {
    juntar(Equipa::laranja, {1200, 700}, true);
    jogo.fonteComando = &comando;
  }
};

TEST(Gamepad, LeftStickMovesWithADeadZoneAndLengthAtMostOne) {
  struct Caso {
    QPointF pau;
    V2 movimento;
  };
  const Caso casos[] = {
      {{0.15, 0}, {0, 0}},         // inside the dead zone
      {{0.1, -0.15}, {0, 0}},      // both axes small: the zone is round
      {{0.6, 0}, {0.5, 0}},        // the travel past the zone, rescaled
      {{1, 0}, {1, 0}},            // full push
      {{1, 1}, {0.7071, 0.7071}},  // a corner of the square range stops at length 1
      {{0, -1}, {0, -1}},          // up is negative y, as on screen
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.pau.x() << "," << c.pau.y());
    Teste t;
    t.comando.estado.esquerdo = c.pau;
    t.frame();
    EXPECT_NEAR(t.p().movimento.x, c.movimento.x, 1e-3);
    EXPECT_NEAR(t.p().movimento.y, c.movimento.y, 1e-3);
  }
}

TEST(Gamepad, RightStickAimsFromTheSoldierAndTheTriggerFiresPastHalf) {
  Teste t;
  t.comando.estado.direito = {0.2, 0.1};  // dead zone: no aim yet
  t.comando.estado.gatilhoDireito = 0.45;
  t.frame();
  EXPECT_FALSE(t.p().mira);
  EXPECT_FALSE(t.p().aDisparar);

  t.comando.estado.direito = {0, -0.8};
  t.comando.estado.gatilhoDireito = 0.55;
  t.frame();
  ASSERT_TRUE(t.p().mira);
  EXPECT_NEAR(t.p().mira->x, 0, 1e-9);
  EXPECT_LT(t.p().mira->y, 0);
  EXPECT_TRUE(t.p().aDisparar);
  EXPECT_TRUE(t.jogo.miraDoComando());

  // Let go: the aim stays where the stick left it, and nothing fires.
  t.comando.estado = {};
  t.frame();
  ASSERT_TRUE(t.p().mira);
  EXPECT_LT(t.p().mira->y, 0);
  EXPECT_FALSE(t.p().aDisparar);
}

TEST(Gamepad, MouseAndStickShareTheAimWhicheverMovedLast) {
  Teste t;
  t.jogo.rato = V2{650 + 100, 380};  // right of the soldier
  t.frame();
  ASSERT_TRUE(t.p().mira);
  EXPECT_GT(t.p().mira->x, 0);

  // The stick takes the aim, and keeps it while the mouse rests.
  t.comando.estado.direito = {-1, 0};
  t.frame();
  t.comando.estado.direito = {};
  t.frame();
  EXPECT_LT(t.p().mira->x, 0);
  EXPECT_TRUE(t.jogo.miraDoComando());

  // The mouse moves: it has the aim again.
  t.jogo.rato = V2{650, 380 + 100};
  t.frame();
  EXPECT_NEAR(t.p().mira->x, 0, 1e-9);
  EXPECT_GT(t.p().mira->y, 0);
  EXPECT_FALSE(t.jogo.miraDoComando());
}

TEST(Gamepad, KeysWinOverTheStickAndADetachedPadIsNotRead) {
  Teste t;
  t.comando.estado.esquerdo = {0, 1};
  t.comando.estado.gatilhoDireito = 1;
  t.jogo.setTeclas({Qt::Key_D});
  t.frame();
  EXPECT_EQ(t.p().movimento, (V2{1, 0}));
  EXPECT_TRUE(t.p().aDisparar);  // either fires

  t.jogo.setTeclas({});
  t.comando.ligadoAgora = false;
  t.frame();
  EXPECT_EQ(t.p().movimento, V2{});
  EXPECT_FALSE(t.p().aDisparar);
}

}  // namespace
