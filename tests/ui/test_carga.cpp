// The loading / error text / content block: its three views, the refresh button, F5, pull-to-refresh by
// drag and by wheel, and a failed reload over content.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "support/lobby_teste.h"
#include "support/relogio_falso.h"
#include "ui/kit/avisos.h"
#include "ui/kit/carga.h"
#include "ui/kit/espera.h"
#include "ui/kit/paginas.h"

namespace skirmara {
namespace {

using teste::esperarAte;

// Loads that wait until the test answers them: none for success, a text for a failure.
struct Carregador {
  int chamadas = 0;
  std::vector<kit::Promessa<std::optional<std::string>>> pendentes;

  QCoro::Task<void> carregar() {
    ++chamadas;
    kit::Promessa<std::optional<std::string>> p;
    pendentes.push_back(p);
    const auto erro = co_await p;
    if (erro) throw std::runtime_error(*erro);
  }
  void responder(std::optional<std::string> erro = std::nullopt) {
    pendentes.back().cumprir(std::move(erro));
  }
};

// A page holding the block, whose content is a long scrolling list; its timers run on a hand-moved clock.
struct Ecra {
  Carregador c;
  teste::RelogioFalso relogio;  // outlives the block's timers
  std::unique_ptr<QWidget> janela = std::make_unique<QWidget>();
  kit::PilhaPaginas* pilha = new kit::PilhaPaginas(janela.get());
  kit::Pagina* pagina = new kit::Pagina;
  QScrollArea* lista = new QScrollArea;
  kit::Carga* carga;

  Ecra() {
    auto* longo = new QWidget;
    longo->setMinimumHeight(3000);
    lista->setWidget(longo);
    lista->setWidgetResizable(true);
    carga = new kit::Carga(
        lista, [this] { return c.carregar(); }, pagina, relogio);
    carga->puxarParaAtualizar(lista);
    carga->resize(600, 500);
    janela->resize(600, 500);
    pilha->resize(600, 500);
    pilha->empurrar(pagina);
    janela->show();
    janela->activateWindow();
    (void)QTest::qWaitForWindowActive(janela.get());
  }

  // The first load, answered with success.
  void comConteudo() {
    carga->recarregar();
    c.responder();
    ASSERT_TRUE(
        esperarAte([&] { return carga->vista() == kit::Carga::Vista::conteudo && !carga->aCarregar(); }));
  }

  void rato(QEvent::Type tipo, double y, Qt::MouseButtons botoes) {
    QWidget* v = lista->viewport();
    const QPointF local(100, y);
    QMouseEvent e(tipo, local, v->mapToGlobal(local), Qt::LeftButton, botoes, Qt::NoModifier);
    QCoreApplication::sendEvent(v, &e);
  }
  void arrastar(double de, double ate) {
    rato(QEvent::MouseButtonPress, de, Qt::LeftButton);
    for (int i = 1; i <= 4; ++i) rato(QEvent::MouseMove, de + (ate - de) * i / 4, Qt::LeftButton);
  }
  void largar(double y) { rato(QEvent::MouseButtonRelease, y, Qt::NoButton); }

  void roda(int entalhes) {
    QWidget* v = lista->viewport();
    const QPointF local(100, 100);
    QWheelEvent e(local, v->mapToGlobal(local), QPoint(), QPoint(0, 120 * entalhes), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(v, &e);
  }
};

TEST(Carga, ShowsTheSpinnerThenTheContent) {
  Ecra e;
  e.carga->recarregar();
  EXPECT_EQ(e.carga->vista(), kit::Carga::Vista::aCarregar);
  EXPECT_FALSE(e.lista->isVisible());
  e.c.responder();
  ASSERT_TRUE(esperarAte([&] { return e.carga->vista() == kit::Carga::Vista::conteudo; }));
  EXPECT_TRUE(e.lista->isVisible());
  EXPECT_FALSE(e.carga->indicador()->isVisible());
  EXPECT_EQ(e.c.chamadas, 1);
}

TEST(Carga, AFailedFirstLoadShowsItsTextAndTheRefreshButtonRetries) {
  Ecra e;
  e.carga->recarregar();
  e.c.responder("Server offline.");
  ASSERT_TRUE(esperarAte([&] { return e.carga->vista() == kit::Carga::Vista::erro; }));
  EXPECT_EQ(e.carga->textoErro()->text(), QStringLiteral("Server offline."));
  EXPECT_TRUE(e.carga->textoErro()->isVisible());
  EXPECT_TRUE(e.carga->botaoAtualizar()->isVisible());
  EXPECT_FALSE(e.lista->isVisible());
  EXPECT_EQ(kit::Avisos::de(e.pagina)->atual(), QString());  // the text is inside the screen, not a notice

  QTest::mouseClick(e.carga->botaoAtualizar(), Qt::LeftButton);
  EXPECT_EQ(e.c.chamadas, 2);
  EXPECT_EQ(e.carga->vista(), kit::Carga::Vista::aCarregar);
  e.c.responder();
  ASSERT_TRUE(esperarAte([&] { return e.carga->vista() == kit::Carga::Vista::conteudo; }));
  EXPECT_TRUE(e.carga->erro().isEmpty());
}

TEST(Carga, AFailedReloadKeepsTheContentAndTellsItInANotice) {
  Ecra e;
  e.comConteudo();
  e.carga->recarregar();
  EXPECT_TRUE(e.carga->indicador()->isVisible());  // the content stays, the indicator turns
  EXPECT_TRUE(e.carga->indicador()->aGirar());
  e.c.responder("Request timed out.");
  ASSERT_TRUE(esperarAte([&] { return !e.carga->aCarregar(); }));
  EXPECT_EQ(e.carga->vista(), kit::Carga::Vista::conteudo);
  EXPECT_TRUE(e.lista->isVisible());
  EXPECT_FALSE(e.carga->indicador()->isVisible());
  EXPECT_EQ(e.carga->erro(), QStringLiteral("Request timed out."));
  EXPECT_EQ(kit::Avisos::de(e.pagina)->atual(), QStringLiteral("Request timed out."));
}

TEST(Carga, F5Reloads) {
  Ecra e;
  e.comConteudo();
  QTest::keyClick(e.lista, Qt::Key_F5);
  EXPECT_EQ(e.c.chamadas, 2);
  QTest::keyClick(e.lista, Qt::Key_F5);  // one load at a time
  EXPECT_EQ(e.c.chamadas, 2);
  e.c.responder();
  ASSERT_TRUE(esperarAte([&] { return !e.carga->aCarregar(); }));
}

TEST(Carga, APullPastTheTopReloadsOnceAndASmallDragDoesNot) {
  Ecra e;
  e.comConteudo();

  e.arrastar(100, 130);  // less than the pull needed
  EXPECT_TRUE(e.carga->indicador()->isVisible());
  EXPECT_LT(e.carga->indicador()->progresso(), 1.0);
  e.largar(130);
  EXPECT_FALSE(e.carga->indicador()->isVisible());
  EXPECT_EQ(e.c.chamadas, 1);

  e.arrastar(100, 100 + kit::Carga::limiarPx + 40);
  EXPECT_DOUBLE_EQ(e.carga->indicador()->progresso(), 1.0);
  EXPECT_EQ(e.c.chamadas, 1);  // nothing before the release
  e.largar(100 + kit::Carga::limiarPx + 40);
  EXPECT_EQ(e.c.chamadas, 2);
  EXPECT_TRUE(e.carga->indicador()->aGirar());
  e.c.responder();
  ASSERT_TRUE(esperarAte([&] { return !e.carga->aCarregar(); }));
  EXPECT_FALSE(e.carga->indicador()->isVisible());

  // Away from the top a drag down is no pull.
  e.lista->verticalScrollBar()->setValue(400);
  e.arrastar(100, 100 + kit::Carga::limiarPx * 2);
  e.largar(100 + kit::Carga::limiarPx * 2);
  EXPECT_EQ(e.c.chamadas, 2);
  EXPECT_FALSE(e.carga->indicador()->isVisible());
}

TEST(Carga, WheelScrollingOnPastTheTopReloadsOncePerSwipe) {
  Ecra e;
  e.comConteudo();
  e.roda(1);
  EXPECT_EQ(e.c.chamadas, 1);
  EXPECT_TRUE(e.carga->indicador()->isVisible());
  e.roda(1);
  e.roda(1);
  EXPECT_EQ(e.c.chamadas, 2);
  e.c.responder();
  ASSERT_TRUE(esperarAte([&] { return !e.carga->aCarregar(); }));
  for (int i = 0; i < 5; ++i) e.roda(1);  // the rest of the same swipe
  EXPECT_EQ(e.c.chamadas, 2);
  // Notches closer together than the pause are still the same swipe.
  e.relogio.avancar(kit::Carga::pausaRodaMs - 1);
  e.roda(1);
  e.relogio.avancar(kit::Carga::pausaRodaMs - 1);
  e.roda(1);
  EXPECT_EQ(e.c.chamadas, 2);
  EXPECT_FALSE(e.carga->indicador()->isVisible());
  // After a pause, one notch alone is not enough and falls back once the wheel rests.
  e.relogio.avancar(kit::Carga::pausaRodaMs);
  e.roda(1);
  EXPECT_TRUE(e.carga->indicador()->isVisible());
  EXPECT_LT(e.carga->indicador()->progresso(), 1.0);
  e.relogio.avancar(kit::Carga::pausaRodaMs - 1);
  EXPECT_TRUE(e.carga->indicador()->isVisible());
  e.relogio.avancar(1);
  EXPECT_FALSE(e.carga->indicador()->isVisible());
  EXPECT_EQ(e.c.chamadas, 2);
}

TEST(Carga, AReloadAskedForDuringALoadRunsOnceAfterIt) {
  Ecra e;
  e.comConteudo();
  e.carga->recarregar();
  auto pedido = teste::correr(e.carga->carregar());  // e.g. after an action changed something
  EXPECT_EQ(e.c.chamadas, 2);
  e.c.responder();
  ASSERT_TRUE(esperarAte([&] { return e.c.chamadas == 3; }));
  e.c.responder();
  ASSERT_TRUE(esperarAte([&] { return !e.carga->aCarregar(); }));
  EXPECT_EQ(e.c.chamadas, 3);
}

TEST(Carga, AScreenClosedDuringALoadIsLeftAlone) {
  Ecra e;
  e.carga->recarregar();
  delete e.pagina;
  e.c.responder("late");
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(e.c.chamadas, 1);
}

}  // namespace
}  // namespace skirmara
