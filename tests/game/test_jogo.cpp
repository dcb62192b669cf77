// Game loop: commands from keys, mouse and sticks, the camera, and the frame host that drives it all.
#include <gtest/gtest.h>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include "jogo_teste.h"
#include "platform/anfitriao_jogo.h"

using namespace skirmara;
using namespace skirmara::teste;

namespace {

// The first tests set keys, mouse or stick values on the game, run single frames through JogoTeste
// and read what arrived in the match: movement, aim and the fire flag. The camera tests use the
// same frames to check zoom, clamping and the conversion from screen to world that mouse aim
// relies on. Two more check that commands precede the step and that loading prepares the first
// frame's pictures. The host tests replace the game with a counting object and let the real event
// loop run load, update, render and removal.
TEST(Commands, NothingHeldMeansNoMoveNoAimNoFire) {
  JogoTeste t;
  t.juntar(Equipa::laranja, {500, 500}, true);
  t.frame();
  EXPECT_EQ(t.p().movimento, V2{});
  EXPECT_FALSE(t.p().mira);
  EXPECT_FALSE(t.p().aDisparar);
}

// Opposite keys cancel and diagonals are scaled to length 1: W with D gives (1, -1), which becomes
// about (0.707, -0.707). Two keys for the same direction count once, so Up, W and S together still
// give zero.
TEST(Commands, KeysGiveUnitMovement) {
  struct Caso {
    QSet<int> teclas;
    V2 esperado;
  };
  const double r = std::sqrt(0.5);
  const Caso casos[] = {
      {{Qt::Key_A, Qt::Key_D}, {0, 0}},
      {{Qt::Key_W, Qt::Key_D}, {r, -r}},
      {{Qt::Key_Left}, {-1, 0}},
      {{Qt::Key_Down, Qt::Key_Right}, {r, r}},
      {{Qt::Key_S}, {0, 1}},
      {{Qt::Key_Up, Qt::Key_W, Qt::Key_S}, {0, 0}},
  };
  for (const Caso& c : casos) {
    JogoTeste t;
    t.juntar(Equipa::laranja, {500, 500}, true);
    t.jogo.setTeclas(c.teclas);
    t.frame();
    EXPECT_NEAR(t.p().movimento.x, c.esperado.x, 1e-4);
    EXPECT_NEAR(t.p().movimento.y, c.esperado.y, 1e-4);
  }
}

TEST(Commands, SpaceFiresAndAimKeepsItsValueWithoutMouse) {
  JogoTeste t;
  t.juntar(Equipa::laranja, {500, 500}, true);
  t.p().mira = V2{3, 4};
  t.jogo.setTeclas({Qt::Key_Space});
  t.frame();
  EXPECT_TRUE(t.p().aDisparar);
  // With no mouse position the earlier aim must survive the frame untouched. It has length 5, so
  // this also shows that it is not normalised.
  EXPECT_EQ(*t.p().mira, (V2{3, 4}));
}

TEST(Commands, BoundKeysAndMouseButtonsMoveAndFire) {
  // Moves on I J K L, fires with the right mouse button or Shift; the default keys then do nothing.
  Atalhos a = Atalhos::padrao();
  // Each action has two binding slots, and an empty optional leaves the second one unused.
  a.de(Acao::cima) = {Botao::tecla(Qt::Key_I), std::nullopt};
  a.de(Acao::esquerda) = {Botao::tecla(Qt::Key_J), std::nullopt};
  a.de(Acao::baixo) = {Botao::tecla(Qt::Key_K), std::nullopt};
  a.de(Acao::direita) = {Botao::tecla(Qt::Key_L), std::nullopt};
  a.de(Acao::disparar) = {Botao::rato(Qt::RightButton), Botao::tecla(Qt::Key_Shift)};
  const double r = std::sqrt(0.5);
  const struct {
    QSet<int> teclas;
    Qt::MouseButtons rato;
    bool ratoPremido;
    V2 movimento;
    bool dispara;
  } casos[] = {
      {{Qt::Key_I, Qt::Key_L}, Qt::NoButton, false, {r, -r}, false},
      {{Qt::Key_W, Qt::Key_A, Qt::Key_Space}, Qt::NoButton, false, {0, 0}, false},
      {{Qt::Key_K}, Qt::RightButton, false, {0, 1}, true},
      {{Qt::Key_Shift, Qt::Key_J}, Qt::NoButton, false, {-1, 0}, true},
      {{}, Qt::LeftButton, true, {0, 0}, false},  // the primary button no longer fires
  };
  for (const auto& c : casos) {
    JogoTeste t;
    t.juntar(Equipa::laranja, {500, 500}, true);
    t.jogo.atalhos = a;
    t.jogo.setTeclas(c.teclas);
    t.jogo.setBotoesRato(c.rato);
    // The primary button reaches the game both in the set of held buttons and as this flag. The
    // last row sets both, so neither path may fire once the button is unbound.
    t.jogo.ratoPremido = c.ratoPremido;
    t.frame();
    EXPECT_NEAR(t.p().movimento.x, c.movimento.x, 1e-4);
    EXPECT_NEAR(t.p().movimento.y, c.movimento.y, 1e-4);
    EXPECT_EQ(t.p().aDisparar, c.dispara);
  }
}

TEST(Commands, MouseAimsFromTheSoldierThroughTheCamera) {
  JogoTeste t;
  t.juntar(Equipa::laranja, {1200, 700}, true);
  t.frame();  // camera on the player, zoom 1
  // The default view is 1300 x 760 with its centre at (650, 380), where the camera puts the
  // soldier. The pointer at (750, 330) is therefore the world point (1300, 650), and subtracting
  // the soldier's (1200, 700) gives the aim (100, -50).
  t.jogo.rato = V2{650 + 100, 380 - 50};
  t.jogo.ratoPremido = true;
  t.frame();
  ASSERT_TRUE(t.p().mira);
  EXPECT_NEAR(t.p().mira->x, 100, 1e-9);
  EXPECT_NEAR(t.p().mira->y, -50, 1e-9);
  EXPECT_TRUE(t.p().aDisparar);
}

TEST(Commands, AimStickAimsPastAFifthAndFiresPastAHalf) {
  struct Caso {
    double comprimento;
    bool mira, fogo;
  };
  for (const Caso c : {Caso{0.15, false, false}, Caso{0.3, true, false}, Caso{0.6, true, true}}) {
    SCOPED_TRACE(c.comprimento);
    JogoTeste t;
    t.juntar(Equipa::laranja, {500, 500}, true);
    t.jogo.toque = true;
    t.jogo.setTeclas({Qt::Key_Space, Qt::Key_D});  // keyboard is ignored in touch mode
    // The mouse button is held in every case, yet the two shorter stick lengths must not fire, so
    // touch mode ignores it as well.
    t.jogo.ratoPremido = true;
    t.jogo.miraToque = V2{0, c.comprimento};
    t.jogo.movimentoToque = V2{0.3, 0.4};
    t.frame();
    EXPECT_EQ(t.p().mira.has_value(), c.mira);
    EXPECT_EQ(t.p().aDisparar, c.fogo);
    EXPECT_EQ(t.p().movimento, (V2{0.3, 0.4}));  // not normalised
  }
}

// The arena is 2400 x 1400, and the camera stays half a visible view away from its edges: at zoom
// 1 x runs from 650 to 1750 and y from 380 to 1020. Doubling only the view's width leaves the zoom
// at 1, while doubling both sides gives 2 and shows the same 1300 x 760 units. Without a player
// the camera rests on the arena's centre.
TEST(Camera, ZoomAndClampingToTheArena) {
  struct Caso {
    QSizeF vista;
    std::optional<V2> jogador;
    double zoom;
    V2 camara;
  };
  const Caso casos[] = {
      {{1300, 760}, V2{1200, 700}, 1, {1200, 700}},
      {{2600, 760}, V2{300, 700}, 1, {1200, 700}},  // whole width visible: centred
      {{1300, 760}, V2{50, 50}, 1, {650, 380}},     // corner at the view's corner
      {{1300, 760}, V2{2390, 1390}, 1, {1750, 1020}},
      {{2600, 1520}, V2{50, 50}, 2, {650, 380}},
      {{1300, 760}, std::nullopt, 1, {1200, 700}},
  };
  for (const Caso& c : casos) {
    JogoTeste t;
    if (c.jogador) t.juntar(Equipa::laranja, *c.jogador, true);
    t.jogo.setSize(c.vista);
    t.frame();
    EXPECT_DOUBLE_EQ(t.jogo.zoom(), c.zoom);
    EXPECT_NEAR(t.jogo.camara().x, c.camara.x, 1e-9);
    EXPECT_NEAR(t.jogo.camara().y, c.camara.y, 1e-9);
  }
}

TEST(Camera, FollowsThePositionReachedThisFrameAndEmptyViewChangesNothing) {
  JogoTeste t;
  t.juntar(Equipa::laranja, {1000, 700}, true);
  // The step itself moves the soldier by 10, so a camera placed before the step would still be at
  // 1000 after the first frame.
  t.fonte.passo = [](Partida& p, double) { p.soldados[0].pos.x += 10; };
  t.frame();
  EXPECT_DOUBLE_EQ(t.jogo.camara().x, 1010);
  EXPECT_EQ(t.jogo.ecraParaMundo({650, 380}), (V2{1010, 700}));
  // A view with no width has no usable scale, so the camera must keep its last position.
  t.jogo.setSize(QSizeF(0, 500));
  t.frame();
  EXPECT_DOUBLE_EQ(t.jogo.camara().x, 1010);
}

TEST(Jogo, UpdateOrderCommandsBeforeTheStep) {
  JogoTeste t;
  t.juntar(Equipa::laranja, {500, 500}, true);
  bool visto = false;
  // The fire flag is sampled inside the step. If commands were applied afterwards, it would still
  // be false in this single frame.
  t.fonte.passo = [&visto](Partida& p, double) { visto = p.aDisparar; };
  t.jogo.setTeclas({Qt::Key_Space});
  t.frame();
  EXPECT_TRUE(visto);
}

// The first frame's one-off pictures come from the load: that frame then draws from what is ready.
TEST(Jogo, TheLoadMakesTheFirstFramesPicturesSoThatFrameMakesNone) {
  JogoTeste t;
  t.juntar(Equipa::laranja, {500, 600}, true).nome = "Ana";
  t.juntar(Equipa::azul, {800, 650}).nome = "Rui";
  auto carga = t.jogo.onLoad();
  // No event loop runs here, so the load has to finish without waiting for anything.
  ASSERT_TRUE(carga.isReady());
  // These counts are the baseline for the comparison after the first render; a picture made late
  // would raise one of them.
  const int rasterizacoes = t.jogo.mapa().rasterizacoes();
  const int gravacoes = t.jogo.mapa().gravacoes();
  const std::size_t etiquetas = t.jogo.etiquetasEmCache();
  const std::size_t figuras = t.jogo.soldados().bytes();
  EXPECT_EQ(rasterizacoes, 1);
  EXPECT_EQ(gravacoes, 1);
  EXPECT_GT(etiquetas, 0u);
  EXPECT_GT(figuras, 0u);

  t.jogo.update(1.0 / 60);
  // The same size as the default view, so the frame is drawn at the scale the load prepared for.
  QImage quadro(1300, 760, QImage::Format_ARGB32_Premultiplied);
  {
    QPainter p(&quadro);
    t.jogo.render(p);
  }
  EXPECT_EQ(t.jogo.mapa().rasterizacoes(), rasterizacoes);
  EXPECT_EQ(t.jogo.mapa().gravacoes(), gravacoes);
  EXPECT_EQ(t.jogo.etiquetasEmCache(), etiquetas);
  EXPECT_EQ(t.jogo.soldados().bytes(), figuras);
}

// A game object that counts what the host asks of it.
class ObjetoContado final : public ObjetoJogo {
 public:
  Temporizador* libertar = nullptr;  // the load completes when it fires
  int updates = 0, renders = 0, remocoes = 0;
  // A negative start tells "never updated" apart from a real step of zero.
  double ultimoDt = -1;
  QSizeF tamanhoVisto;
  QSizeF tamanhoNaCarga;
  QCoro::Task<void> onLoad() override {
    // Taken before the wait below, so it records the size known when the load begins.
    tamanhoNaCarga = size();
    // Without a timer the load completes at once, which the later host tests depend on.
    if (libertar) co_await qCoro(libertar, &Temporizador::disparou);
  }
  void onRemove() override { ++remocoes; }
  void update(double dt) override {
    ++updates;
    ultimoDt = dt;
  }
  void render(QPainter&) override {
    ++renders;
    tamanhoVisto = size();
  }
};

// Runs the event loop in slices of 5 ms until the condition holds. It returns silently on timeout,
// so the caller must check the result itself.
void esperarAte(const std::function<bool()>& pronto, int ms = 3000) {
  QElapsedTimer t;
  t.start();
  while (!pronto() && t.elapsed() < ms) QTest::qWait(5);
}

TEST(GameHost, WaitsForTheLoadThenDrivesFramesAndHonoursPause) {
  ObjetoContado jogo;
  Temporizador libertar(nullptr);
  // Has to be set before the host starts the load, because onLoad reads the pointer once.
  jogo.libertar = &libertar;
  {
    // The host lives in its own block so that its destruction can be observed: the game outlives
    // it and must then have been told of its removal exactly once.
    AnfitriaoJogo vista(jogo);
    vista.resize(320, 200);
    vista.show();
    QTest::qWait(60);
    EXPECT_EQ(jogo.renders, 0);  // not before the load hook completes
    EXPECT_FALSE(vista.carregado());
    // The zero delay still needs the event loop, so the load completes during the wait that
    // follows.
    libertar.iniciar(0);
    esperarAte([&] { return jogo.renders >= 5; });
    // One fewer than the renders, which allows for a first frame drawn without an update.
    EXPECT_GE(jogo.updates, 4);
    EXPECT_EQ(jogo.tamanhoVisto, QSizeF(320, 200));
    EXPECT_EQ(jogo.tamanhoNaCarga, QSizeF(320, 200)) << "the load knows the view's size";
    EXPECT_GE(jogo.ultimoDt, 0);
    // The step is in seconds: a 16 ms frame is 0.016, and a value passed in milliseconds would
    // fail here.
    EXPECT_LT(jogo.ultimoDt, 1);

    jogo.setPausado(true);
    // Lets frames already under way settle before the baseline counts are taken.
    QTest::qWait(20);
    const int updates = jogo.updates, renders = jogo.renders;
    esperarAte([&] { return jogo.renders >= renders + 4; });
    EXPECT_GE(jogo.renders, renders + 4);  // frames still drawn
    EXPECT_EQ(jogo.updates, updates);
    EXPECT_EQ(jogo.remocoes, 0);
  }
  EXPECT_EQ(jogo.remocoes, 1);
}

TEST(GameHost, HeldKeysFromEventsClearedOnFocusLoss) {
  ObjetoContado jogo;
  AnfitriaoJogo vista(jogo);
  vista.resize(100, 100);
  vista.show();
  QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  QKeyEvent w(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier);
  // The last argument marks the event as auto-repeat. A held key can produce such releases
  // although nobody let go of it, so they must not clear the key.
  QKeyEvent repetida(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QString(), true);
  QKeyEvent largaW(QEvent::KeyRelease, Qt::Key_W, Qt::NoModifier);
  QCoreApplication::sendEvent(&vista, &a);
  QCoreApplication::sendEvent(&vista, &w);
  QCoreApplication::sendEvent(&vista, &repetida);  // auto-repeat does not release
  QCoreApplication::sendEvent(&vista, &largaW);
  EXPECT_EQ(vista.teclas(), QSet<int>{Qt::Key_A});
  // The game receives the held keys as frames run, so its own set is checked only after some have
  // been drawn.
  esperarAte([&] { return jogo.renders >= 2; });
  EXPECT_EQ(jogo.teclas(), QSet<int>{Qt::Key_A});
  // Once focus is gone the releases go elsewhere, and keys left in the set would keep the soldier
  // moving.
  QFocusEvent perdeu(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(&vista, &perdeu);
  EXPECT_TRUE(vista.teclas().isEmpty());
}

TEST(GameHost, MouseSignalsFeedTheGameScreen) {
  ObjetoContado jogo;
  AnfitriaoJogo vista(jogo);
  vista.resize(200, 200);
  vista.show();
  std::vector<std::pair<int, QPointF>> vistos;  // 0 move, 1 press, 2 release
  QObject::connect(&vista, &AnfitriaoJogo::ratoMovido, [&](QPointF p) { vistos.emplace_back(0, p); });
  QObject::connect(&vista, &AnfitriaoJogo::ratoPremido, [&](QPointF p) { vistos.emplace_back(1, p); });
  QObject::connect(&vista, &AnfitriaoJogo::ratoLargado, [&](QPointF p) { vistos.emplace_back(2, p); });
  QTest::mousePress(&vista, Qt::RightButton, {}, QPoint(10, 10));  // not the primary button
  QTest::mouseRelease(&vista, Qt::RightButton, {}, QPoint(10, 10));
  QTest::mousePress(&vista, Qt::LeftButton, {}, QPoint(40, 50));
  QTest::mouseRelease(&vista, Qt::LeftButton, {}, QPoint(40, 50));
  ASSERT_GE(vistos.size(), 2u);
  // Searched for rather than indexed, because move events may be mixed in with the presses.
  const auto premido = std::find_if(vistos.begin(), vistos.end(), [](const auto& v) { return v.first == 1; });
  ASSERT_NE(premido, vistos.end());
  EXPECT_EQ(premido->second, QPointF(40, 50));
  // Exactly one press proves that the right button was not reported as one.
  EXPECT_EQ(std::count_if(vistos.begin(), vistos.end(), [](const auto& v) { return v.first == 1; }), 1);
  EXPECT_EQ(vistos.back().first, 2);
}

}  // namespace
