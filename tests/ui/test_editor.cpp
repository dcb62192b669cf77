// The cosmetic editor against the test lobby: every action through its widgets up to the save the lobby
// receives, palette and tools, the chosen swatch on every colour, painting on the canvas, saving and the
// arrangement.
#include <functional>

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "logic/partida.h"
#include "platform/tarefas.h"
#include "support/ecras_acesso.h"
#include "support/sessao_teste.h"
#include "ui/app_shell.h"
#include "ui/ecras/ecra_editor.h"
#include "ui/ecras/ecra_jogo.h"
#include "ui/ecras/ecra_menu.h"
#include "ui/ecras/ecra_preparacao.h"
#include "ui/kit/avisos.h"
#include "ui/kit/paginas.h"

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
    EcrasAcesso::pintar(e, QPointF(fora.width(), fora.height()), g);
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
  EcrasAcesso::pintar(e, QPointF(0.5 * c, 1.5 * c), g);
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
  emFundo(EcrasAcesso::guardar(e));  // also the shortcut's path
  ASSERT_TRUE(esperarAte([&] { return !e.aGuardar(); }));
  ASSERT_EQ(t.a.lobby.contar(QStringLiteral("/api/cos")), 1);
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

TEST(Editor, SideBySideWhenTheBodyIsAbove700AndStackedAt700) {
  struct Caso {
    int corpo;  // the body's width: the window's, as nothing stands beside the body
    bool lado;
  } casos[] = {{700, false}, {701, true}, {1600, true}};
  for (const auto& c : casos) {
    Editor t({c.corpo, 1600});
    EcraEditor& e = *t.ecra;
    QCoreApplication::processEvents();
    ASSERT_EQ(e.corpo()->larguraCorpo(), c.corpo);
    EXPECT_EQ(e.corpo()->emLadoALado(), c.lado) << c.corpo;
    const int esperada = std::min(c.corpo - 2 * skirmara::detalhe::CorpoEditor::margem,
                                  skirmara::detalhe::CorpoEditor::larguraMax);
    ASSERT_EQ(e.corpo()->larguraDisponivel(), esperada) << c.corpo;
    const QRect ctl = e.controlos()->geometry();
    const QRect pre = e.previa()->geometry();
    EXPECT_EQ(pre.height(), 200);
    if (c.lado) {
      EXPECT_EQ(ctl.top(), pre.top());
      EXPECT_EQ(pre.left() - ctl.right() - 1, 24);
      EXPECT_NEAR(ctl.width() * 2.0 / pre.width(), 3.0, 0.1) << ctl.width() << " " << pre.width();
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
    EcrasAcesso::tocarCor(e, cores[k]);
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

// Every action a player can take in the editor, through its own widgets, then "Save": the lobby receives
// one save carrying exactly the look the action made (nothing went before the save), the session and the
// device keep it, and the notice says so. Opening leaves the keyboard on the zones, not on "Reset".
TEST(Editor, EveryActionEndsInTheSavedLookTheLobbyReceives) {
  const auto padrao = [] { return Cosmetico::padrao; };
  const auto trocar = [](char de, char para) {
    std::string f = Cosmetico::padrao.bandeira;
    for (char& ch : f)
      if (ch == de) ch = para;
    return Cosmetico::padrao.copyWith({.bandeira = f});
  };
  struct Acao {
    const char* nome;
    std::function<void(Editor&)> fazer;
    std::function<Cosmetico()> esperado;
  };
  // Presses, as a player does them.
  const auto zona = [](Editor& t, Zona z) {
    kit::Segmentos* s = t.ecra->seletorZona();
    QTest::mouseClick(s, Qt::LeftButton, {}, s->areaSegmento(static_cast<int>(z)).center());
  };
  const auto cor = [](Editor& t, int i) {
    QTest::mouseClick(t.ecra->paleta(), Qt::LeftButton, {}, t.ecra->paleta()->areaAmostra(i).center());
  };
  const auto celula = [](Editor& t, int x, int y) {
    const double c = t.ecra->telaBandeira()->tamanhoGrelha().width() / 12;
    QTest::mouseClick(t.ecra->telaBandeira(), Qt::LeftButton, {},
                      QPoint(int((x + 0.5) * c), int((y + 0.5) * c)));
  };
  const Acao acoes[] = {
      {"body colour",
       [&](Editor& t) {
         zona(t, Zona::corpo);
         cor(t, 9);
       },
       [] { return Cosmetico::padrao.copyWith({.corpo = 9}); }},
      {"clothes colour",
       [&](Editor& t) {
         zona(t, Zona::roupa);
         cor(t, 11);
       },
       [] { return Cosmetico::padrao.copyWith({.roupa = 11}); }},
      {"trail colour",
       [&](Editor& t) {
         zona(t, Zona::rasto);
         cor(t, 13);
       },
       [] { return Cosmetico::padrao.copyWith({.rasto = 13}); }},
      {"pencil",
       [&](Editor& t) {
         cor(t, 5);
         QTest::mouseClick(t.ecra->lapis(), Qt::LeftButton);
         celula(t, 11, 7);
       },
       [] { return Cosmetico::padrao.comPixel(11, 7, 5); }},
      {"fill",
       [&](Editor& t) {
         cor(t, 0);
         QTest::mouseClick(t.ecra->encher(), Qt::LeftButton);
         celula(t, 0, 1);
       },
       [&] { return trocar('3', '0'); }},
      {"clear",
       [&](Editor& t) {
         cor(t, 11);
         QTest::mouseClick(t.ecra->limpar(), Qt::LeftButton);
       },
       [] { return Cosmetico::padrao.copyWith({.bandeira = std::string(96, 'b')}); }},
      {"reset after changes",
       [&](Editor& t) {
         zona(t, Zona::corpo);
         cor(t, 7);
         zona(t, Zona::bandeira);
         QTest::mouseClick(t.ecra->limpar(), Qt::LeftButton);
         QTest::mouseClick(t.ecra->repor(), Qt::LeftButton);
       },
       padrao},
      {"save as it opened", [](Editor&) {}, padrao},
  };
  for (const Acao& acao : acoes) {
    SCOPED_TRACE(acao.nome);
    Editor t;
    ASSERT_TRUE(t.a.arrancarLigado());
    t.a.lobby.rota("POST", QStringLiteral("/api/cos"), Resposta::de(Json::object()));
    t.a.lobby.limparPedidos();
    EcraEditor& e = *t.ecra;
    EXPECT_EQ(QApplication::focusWidget(), e.seletorZona());
    EXPECT_FALSE(e.repor()->hasFocus());

    acao.fazer(t);
    const Cosmetico esperado = acao.esperado();
    EXPECT_EQ(e.cos().toJson(), esperado.toJson());
    QTest::mouseClick(e.guardar(), Qt::LeftButton);
    ASSERT_TRUE(
        esperarAte([&] { return t.a.lobby.contar(QStringLiteral("/api/cos")) > 0 && !e.aGuardar(); }));
    const auto pedidos = t.a.lobby.pedidosPara(QStringLiteral("/api/cos"));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].metodo, QByteArray("POST"));
    const Json corpo = pedidos[0].json();
    ASSERT_TRUE(corpo.contains("cos")) << corpo.dump();
    const Json& cos = corpo["cos"];
    EXPECT_EQ(cos.value("c", Json()), esperado.corpo);
    EXPECT_EQ(cos.value("r", Json()), esperado.roupa);
    EXPECT_EQ(cos.value("t", Json()), esperado.rasto);
    EXPECT_EQ(cos.value("f", Json()), esperado.bandeira);
    EXPECT_EQ(t.a.sessao->cos().toJson(), esperado.toJson());
    EXPECT_TRUE(t.a.preferencias.texto(QStringLiteral("cos"))
                    .value_or(QString())
                    .contains(QString::fromStdString(esperado.bandeira)));
    EXPECT_EQ(t.aviso(), QStringLiteral("Saved."));
  }
}

// The chosen swatch stands out on every colour: its ring differs plainly from the swatch itself (an
// orange ring on the orange swatch showed nothing). Writes the sixteen states to one picture.
TEST(Editor, TheChosenSwatchIsMarkedOnEveryColour) {
  Editor t({900, 1400});
  EcraEditor& e = *t.ecra;
  skirmara::detalhe::Paleta* p = e.paleta();
  QImage folha(p->width(), 16 * (p->height() + 8), QImage::Format_ARGB32);
  folha.fill(QColor(0x05, 0x05, 0x05));
  QPainter pintor(&folha);
  for (int i = 0; i < 16; ++i) {
    QTest::mouseClick(p, Qt::LeftButton, {}, p->areaAmostra(i).center());
    ASSERT_EQ(p->selecionada(), i);
    const QImage img = p->grab().toImage();
    pintor.drawImage(0, i * (p->height() + 8), img);
    const QRect r = p->areaAmostra(i);
    const QColor amostra = img.pixelColor(r.center());
    EXPECT_EQ(amostra.rgb() & 0xFFFFFF, paleta()[static_cast<std::size_t>(i)] & 0xFFFFFF) << i;
    // The ring's middle, on each side of the swatch.
    for (const QPoint anel :
         {QPoint(r.left() + 1, r.center().y()), QPoint(r.center().x(), r.top() + 1),
          QPoint(r.right() - 1, r.center().y()), QPoint(r.center().x(), r.bottom() - 1)}) {
      const QColor c = img.pixelColor(anel);
      const int diferenca =
          std::max({std::abs(c.red() - amostra.red()), std::abs(c.green() - amostra.green()),
                    std::abs(c.blue() - amostra.blue())});
      EXPECT_GE(diferenca, 100) << "swatch " << i << " at " << anel.x() << "," << anel.y();
    }
    // An unchosen swatch keeps only its faint border: its edge is the swatch's own colour, nearly.
    const int outra = (i + 1) % 16;
    const QRect o = p->areaAmostra(outra);
    const QColor borda = img.pixelColor(o.left() + 2, o.center().y());
    EXPECT_EQ(borda.rgb() & 0xFFFFFF, paleta()[static_cast<std::size_t>(outra)] & 0xFFFFFF) << outra;
  }
  pintor.end();
  const QString pasta =
      QFileInfo(QStringLiteral(SKIRMARA_DATA_DIR)).absolutePath() + QStringLiteral("/galeria");
  QDir().mkpath(pasta);
  ASSERT_TRUE(folha.save(pasta + QStringLiteral("/editor_amostras.png")));
  // The whole editor with orange chosen, as a player sees it.
  QTest::mouseClick(p, Qt::LeftButton, {}, p->areaAmostra(3).center());
  ASSERT_TRUE(t.app->grab().toImage().save(pasta + QStringLiteral("/editor_laranja.png")));
}
