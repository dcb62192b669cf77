// The cosmetic editor against the test lobby: palette and tools, painting on the canvas, saving, arrangement.
#include <gtest/gtest.h>
#include <QPushButton>
#include <QTest>

#include "platform/tarefas.h"
#include "support/sessao_teste.h"
#include "ui/app_shell.h"
#include "ui/ecra_editor.h"
#include "ui/ecra_jogo.h"
#include "ui/ecra_menu.h"
#include "ui/ecra_preparacao.h"
#include "ui/kit_avisos.h"
#include "ui/kit_paginas.h"

using namespace skirmara;
using namespace skirmara::teste;
using Json = nlohmann::json;
using Zona = EcraEditor::Zona;

namespace {

// With a look of its own on the server, so the session posts none at start-up.
const Json perfil = {{"id", 7}, {"nome", "Ana"}, {"termos", true}, {"cos", Cosmetico::padrao.toJson()}};

// The editor on top of the menu, on a session of its own.
struct Editor {
  AmbienteSessao a;
  std::unique_ptr<SkirmaraApp> app;
  EcraEditor* ecra = nullptr;

  explicit Editor(QSize tamanho = {900, 1400}) {
    a.lobby.rota("GET", QStringLiteral("/api/eu"), Resposta::de(perfil));
    a.criar();
    app = std::make_unique<SkirmaraApp>(*a.sessao);
    app->resize(tamanho);
    app->show();
    abrir();
  }
  ~Editor() {
    app.reset();
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
    }
  }
  void abrir() {
    ecra = new EcraEditor(*a.sessao);
    app->pilha()->empurrar(ecra);
    QCoreApplication::processEvents();
  }
  QString aviso() {
    auto* av = kit::Avisos::de(ecra);
    return av ? av->atual() : QString();
  }
  // A press-drag-release along `pontos` on the flag canvas.
  void arrastar(const std::vector<QPoint>& pontos) {
    QWidget* t = ecra->telaBandeira();
    QTest::mousePress(t, Qt::LeftButton, {}, pontos.front());
    for (std::size_t i = 1; i < pontos.size(); ++i) {
      QMouseEvent mover(QEvent::MouseMove, QPointF(pontos[i]), t->mapToGlobal(QPointF(pontos[i])),
                        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(t, &mover);
    }
    QTest::mouseRelease(t, Qt::LeftButton, {}, pontos.back());
  }
};

}  // namespace

TEST(Editor, PaletteFollowsTheZoneAndChangesOnlyItsColour) {
  Editor t;
  EcraEditor& e = *t.ecra;
  EXPECT_EQ(e.zona(), Zona::bandeira);
  EXPECT_EQ(e.pincel(), 3);
  EXPECT_EQ(e.paleta()->selecionada(), 3);
  EXPECT_TRUE(e.telaBandeira()->isVisible());

  struct Caso {
    Zona zona;
    int Cosmetico::*campo;
    int inicial;
  } casos[] = {{Zona::corpo, &Cosmetico::corpo, 3},
               {Zona::roupa, &Cosmetico::roupa, 15},
               {Zona::rasto, &Cosmetico::rasto, 4}};
  for (const auto& c : casos) {
    emit e.seletorZona()->escolhido(static_cast<int>(c.zona));
    EXPECT_EQ(e.zona(), c.zona);
    EXPECT_EQ(e.paleta()->selecionada(), c.inicial);
    EXPECT_FALSE(e.telaBandeira()->isVisible());
    EXPECT_FALSE(e.limpar()->isVisible());
    const std::string bandeira = e.cos().bandeira;
    QTest::mouseClick(e.paleta(), Qt::LeftButton, {}, e.paleta()->areaAmostra(9).center());
    EXPECT_EQ(e.cos().*c.campo, 9);
    EXPECT_EQ(e.paleta()->selecionada(), 9);
    EXPECT_EQ(e.cos().bandeira, bandeira);
    EXPECT_EQ(e.pincel(), 3);
  }
  EXPECT_EQ(e.cos().corpo, 9);
  EXPECT_EQ(e.cos().roupa, 9);

  // On the flag the palette sets the brush; the keyboard moves it like radio buttons.
  emit e.seletorZona()->escolhido(static_cast<int>(Zona::bandeira));
  EXPECT_EQ(e.paleta()->selecionada(), 3);
  e.paleta()->setFocus();
  QTest::keyClick(e.paleta(), Qt::Key_Right);
  EXPECT_EQ(e.pincel(), 4);
  QTest::keyClick(e.paleta(), Qt::Key_Down);
  EXPECT_EQ(e.pincel(), 4 + e.paleta()->porLinha());
  QTest::keyClick(e.paleta(), Qt::Key_End);
  EXPECT_EQ(e.pincel(), 15);
  QTest::keyClick(e.paleta(), Qt::Key_Right);  // no wrap past the last colour
  EXPECT_EQ(e.pincel(), 15);

  // Reset goes back to the default look and saves nothing.
  e.repor()->click();
  EXPECT_EQ(e.cos().corpo, 3);
  EXPECT_EQ(e.cos().bandeira, Cosmetico::padrao.bandeira);
  EXPECT_EQ(t.a.lobby.contar(QStringLiteral("/api/cos")), 0);
  EXPECT_EQ(t.a.sessao->cos().corpo, 3);
}

TEST(Editor, PencilDragPaintsEveryCellItCrossesAndIgnoresThePointerOutsideTheGrid) {
  Editor t;
  EcraEditor& e = *t.ecra;
  const QSizeF g = e.telaBandeira()->tamanhoGrelha();
  ASSERT_GT(g.width(), 200);
  const double c = g.width() / 12;
  auto centro = [c](int x, int y) { return QPoint(int((x + 0.5) * c), int((y + 0.5) * c)); };

  // Brush 0 along row 1: twelve orange cells, one rebuild each; then back over them: nothing.
  QTest::mouseClick(e.paleta(), Qt::LeftButton, {}, e.paleta()->areaAmostra(0).center());
  const int antes = e.reconstrucoes();
  std::vector<QPoint> ida;
  for (int x = 0; x < 12; ++x) {
    ida.push_back(centro(x, 1));
    ida.push_back(centro(x, 1) + QPoint(2, 1));  // several movements inside one cell
  }
  t.arrastar(ida);
  for (int x = 0; x < 12; ++x) EXPECT_EQ(e.cos().pixel(x, 1), 0) << x;
  EXPECT_EQ(e.reconstrucoes() - antes, 12);
  std::vector<QPoint> volta(ida.rbegin(), ida.rend());
  t.arrastar(volta);
  EXPECT_EQ(e.reconstrucoes() - antes, 12);
  for (int y : {0, 2, 7}) EXPECT_EQ(e.cos().pixel(0, y), Cosmetico::padrao.pixel(0, y));

  // A drag that runs off the canvas at every edge changes nothing there, and no cell at the edge.
  const std::string bandeira = e.cos().bandeira;
  const int n = e.reconstrucoes();
  for (const QSizeF& fora : {QSizeF(-1, 10), QSizeF(10, -0.5), QSizeF(g.width(), 10), QSizeF(10, g.height()),
                             QSizeF(g.width() + 40, g.height() + 40)})
    e._pintar(QPointF(fora.width(), fora.height()), g);
  EXPECT_EQ(e.cos().bandeira, bandeira);
  EXPECT_EQ(e.reconstrucoes(), n);
  // Real pointer events below the grid (the canvas may be a pixel taller than two thirds of its width).
  t.arrastar({centro(3, 7), QPoint(int(c * 3), int(g.height() + 3)), QPoint(int(g.width() + 5), int(c * 3))});
  EXPECT_EQ(e.cos().pixel(3, 7), 0);
  EXPECT_EQ(e.reconstrucoes(), n + 1);

  // The keyboard paints too: the cursor starts at (0, 0); Shift+Right paints along the way.
  e.telaBandeira()->setFocus();
  QTest::keyClick(e.telaBandeira(), Qt::Key_Space);
  QTest::keyClick(e.telaBandeira(), Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(e.cos().pixel(0, 0), 0);
  EXPECT_EQ(e.cos().pixel(1, 0), 0);
  EXPECT_EQ(e.cos().pixel(2, 0), 4);
}

TEST(Editor, FillAndClearRebuildOnceAndFillOnTheBrushColourDoesNothing) {
  Editor t;
  EcraEditor& e = *t.ecra;
  const QSizeF g = e.telaBandeira()->tamanhoGrelha();
  const double c = g.width() / 12;
  e.encher()->click();
  EXPECT_TRUE(e.balde());
  EXPECT_TRUE(e.encher()->isChecked());
  EXPECT_FALSE(e.lapis()->isChecked());

  // Brush 3 on orange: nothing.
  int n = e.reconstrucoes();
  e._pintar(QPointF(0.5 * c, 1.5 * c), g);
  EXPECT_EQ(e.reconstrucoes(), n);

  QTest::mouseClick(e.paleta(), Qt::LeftButton, {}, e.paleta()->areaAmostra(5).center());
  n = e.reconstrucoes();
  QTest::mouseClick(e.telaBandeira(), Qt::LeftButton, {}, QPoint(int(5.5 * c), int(5.5 * c)));
  EXPECT_EQ(e.reconstrucoes(), n + 1);
  EXPECT_EQ(e.cos().pixel(5, 5), 5);
  EXPECT_EQ(e.cos().pixel(6, 5), 5);
  EXPECT_EQ(e.cos().pixel(4, 4), 4);

  // Clicking the selected chip keeps it selected; the letter keys pick the tools.
  e.encher()->click();
  EXPECT_TRUE(e.balde());
  EXPECT_TRUE(e.encher()->isChecked());
  QTest::keyClick(e.paleta(), Qt::Key_P);
  EXPECT_FALSE(e.balde());
  EXPECT_TRUE(e.lapis()->isChecked());

  QTest::mouseClick(e.paleta(), Qt::LeftButton, {}, e.paleta()->areaAmostra(11).center());
  n = e.reconstrucoes();
  e.limpar()->click();
  EXPECT_EQ(e.cos().bandeira, std::string(96, 'b'));
  EXPECT_EQ(e.reconstrucoes(), n + 1);
}

TEST(Editor, TwoQuickSavesSendOneAndTheSavedLookReachesMenuAndTraining) {
  Editor t;
  ASSERT_TRUE(t.a.arrancarLigado());
  t.a.lobby.rota("POST", QStringLiteral("/api/cos"), Resposta{200, "{}", 150});
  EcraEditor& e = *t.ecra;
  emit e.seletorZona()->escolhido(static_cast<int>(Zona::roupa));
  QTest::mouseClick(e.paleta(), Qt::LeftButton, {}, e.paleta()->areaAmostra(11).center());

  e.guardar()->click();
  EXPECT_TRUE(e.aGuardar());
  EXPECT_FALSE(e.guardar()->isEnabled());
  e.guardar()->click();
  emFundo(e._guardar());  // also the shortcut's path
  ASSERT_TRUE(esperarAte([&] { return !e.aGuardar(); }));
  EXPECT_EQ(t.a.lobby.contar(QStringLiteral("/api/cos")), 1);
  EXPECT_EQ(t.a.lobby.pedidosPara(QStringLiteral("/api/cos"))[0].json()["cos"]["r"], 11);
  EXPECT_TRUE(e.guardar()->isEnabled());
  EXPECT_EQ(t.aviso(), QStringLiteral("Saved."));
  EXPECT_EQ(t.a.sessao->cos().roupa, 11);

  // The menu's Customize opens the editor on the saved look.
  e.fechar();
  ASSERT_TRUE(esperarAte([&] { return t.app->pilha()->profundidade() == 1; }));
  t.app->menu()->botaoEditor()->click();
  ASSERT_TRUE(esperarAte([&] { return qobject_cast<EcraEditor*>(t.app->pilha()->topo()) != nullptr; }));
  EXPECT_EQ(qobject_cast<EcraEditor*>(t.app->pilha()->topo())->cos().roupa, 11);
  t.app->pilha()->topo()->fechar();
  ASSERT_TRUE(esperarAte([&] { return t.app->pilha()->profundidade() == 1; }));

  // A training match draws it on the player's soldier.
  t.a.preferencias.setBooleano(QStringLiteral("tutorial_feito"), true);
  auto* prep = new EcraPreparacao(false, *t.a.sessao, t.a.relogio, t.a.preferencias);
  t.app->pilha()->empurrar(prep);
  prep->acao()->click();
  ASSERT_TRUE(esperarAte([&] { return qobject_cast<EcraJogo*>(t.app->pilha()->topo()) != nullptr; }));
  auto* jogo = qobject_cast<EcraJogo*>(t.app->pilha()->topo());
  const Soldado* eu = jogo->fonte().partida().jogador();
  ASSERT_NE(eu, nullptr);
  ASSERT_TRUE(eu->cos.has_value());
  EXPECT_EQ(eu->cos->roupa, 11);
  jogo->fechar();
}

TEST(Editor, ServerFailureSaysTheLookIsKeptOnTheDevice) {
  Editor t;
  ASSERT_TRUE(t.a.arrancarLigado());
  t.a.lobby.rota("POST", QStringLiteral("/api/cos"), Resposta::de(Json{{"erro", "Design rejected"}}, 400));
  EcraEditor& e = *t.ecra;
  e.limpar()->click();
  e.guardar()->click();
  ASSERT_TRUE(esperarAte([&] { return !e.aGuardar(); }));
  EXPECT_EQ(t.aviso(), QStringLiteral("Saved on this device. Server: Design rejected"));
  EXPECT_EQ(t.a.sessao->cos().bandeira, std::string(96, '3'));
  EXPECT_TRUE(t.a.preferencias.texto(QStringLiteral("cos")).value_or(QString()).contains(QString(96, '3')));
  EXPECT_TRUE(e.guardar()->isEnabled());
}

TEST(Editor, SideBySideAbove700AndStackedAt700) {
  struct Caso {
    int disponivel;
    bool lado;
  } casos[] = {{700, false}, {701, true}, {1600, true}};
  for (const auto& c : casos) {
    Editor t({c.disponivel + 2 * skirmara::detalhe::CorpoEditor::margem, 1600});
    EcraEditor& e = *t.ecra;
    QCoreApplication::processEvents();
    const int esperada = std::min(c.disponivel, skirmara::detalhe::CorpoEditor::larguraMax);
    ASSERT_EQ(e.corpo()->larguraDisponivel(), esperada) << c.disponivel;
    EXPECT_EQ(e.corpo()->emLadoALado(), c.lado) << c.disponivel;
    const QRect ctl = e.controlos()->geometry();
    const QRect pre = e.previa()->geometry();
    EXPECT_EQ(pre.height(), 200);
    if (c.lado) {
      EXPECT_EQ(ctl.top(), pre.top());
      EXPECT_EQ(pre.left() - ctl.right() - 1, 24);
      EXPECT_NEAR(ctl.width() * 2.0 / pre.width(), 3.0, 0.05) << ctl.width() << " " << pre.width();
      EXPECT_EQ(ctl.width() + pre.width() + 24, esperada);
    } else {
      EXPECT_EQ(ctl.top() - pre.bottom() - 1, 12);
      EXPECT_EQ(ctl.width(), esperada);
      EXPECT_EQ(pre.width(), esperada);
    }
    // The flag canvas is as wide as the column and two thirds as high.
    const QRect tela = e.telaBandeira()->geometry();
    EXPECT_EQ(tela.width(), ctl.width());
    EXPECT_NEAR(tela.height(), tela.width() * 2.0 / 3.0, 1.0);
  }
}

TEST(Editor, PreviewShowsBodyClothesRingTrailAndFlagWhereTheyBelong) {
  Editor t({1000, 900});
  EcraEditor& e = *t.ecra;
  const int cores[] = {9, 11, 13};
  for (int k = 0; k < 3; ++k) {
    emit e.seletorZona()->escolhido(k);
    e._tocarCor(cores[k]);
  }
  QCoreApplication::processEvents();
  // From the whole window, so the preview's place in it counts.
  const QImage janela = t.app->grab().toImage();
  const QPoint origem = e.previa()->mapTo(t.app.get(), QPoint(0, 0));
  const double w = e.previa()->width();
  auto cor = [&](double x, double y) {
    return janela.pixelColor(origem + QPoint(int(x), int(y))).rgb() & 0xFFFFFF;
  };
  auto paleta_ = [](int i) { return paleta()[static_cast<std::size_t>(i)] & 0xFFFFFF; };
  const double cx = 0.3 * w, cy = 110;
  EXPECT_EQ(cor(cx, cy), paleta_(11));               // clothes
  EXPECT_EQ(cor(cx, cy + 24), paleta_(9));           // body between clothes and ring
  EXPECT_EQ(cor(cx, cy - 34), 0xF7931Au);            // ring
  EXPECT_EQ(cor(cx + 104, cy), paleta_(13));         // trail
  EXPECT_EQ(cor(cx + 124, cy), 0xFFC266u);           // bullet
  EXPECT_EQ(cor(w - 100 + 3, 20 + 3), paleta_(4));   // flag, gold top row
  EXPECT_EQ(cor(w - 100 + 3, 20 + 10), paleta_(3));  // orange second row
  EXPECT_EQ(cor(12, 100), 0x121212u);                // the dark panel
}
