// What a new player meets first: the keys stay with the match, Escape pauses, nothing hides the end, lobby
// notices reach the top page, Enter presses buttons, long server texts stay inside the menu, and the overlay
// texts read on every arena floor.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

#include "logic/treino.h"
#include "rede/cliente_sala.h"
#include "support/sala_teste.h"
#include "support/sessao_teste.h"
#include "ui/app_shell.h"
#include "ui/ecra_jogo_teste.h"
#include "ui/ecras/ecra_jogo.h"
#include "ui/ecras/ecra_menu.h"
#include "ui/kit/avisos.h"
#include "ui/kit/dialogos.h"
#include "ui/kit/ecra_comum.h"
#include "ui/kit/paginas.h"
#include "ui/kit/tema.h"

using namespace skirmara;
using namespace skirmara::teste;
using Json = nlohmann::json;

namespace {

void espera(int ms = 30) {
  esperarAte([] { return false; }, ms);
}

void tecla(QWidget* w, int k) {
  QKeyEvent prime(QEvent::KeyPress, k, Qt::NoModifier);
  QApplication::sendEvent(w, &prime);
  QKeyEvent solta(QEvent::KeyRelease, k, Qt::NoModifier);
  QApplication::sendEvent(w, &solta);
}

}  // namespace

TEST(Novato, KeysDuringPlayNeverPressAWidget) {
  Jogo t;
  auto& e = t.treino();
  EXPECT_EQ(e.placar()->sair()->focusPolicy(), Qt::NoFocus);
  QSignalSpy fechou(&e, &kit::Pagina::fechou);
  for (int k : {int(Qt::Key_Tab), int(Qt::Key_Backtab), int(Qt::Key_Space), int(Qt::Key_Return),
                int(Qt::Key_Enter), int(Qt::Key_Tab), int(Qt::Key_Space)}) {
    SCOPED_TRACE(k);
    tecla(e.vista(), k);
    espera(5);
    EXPECT_EQ(fechou.count(), 0);
    EXPECT_FALSE(e.placar()->sair()->hasFocus());
  }
  EXPECT_FALSE(e.pausaAberta());
}

TEST(Novato, EscapePausesTrainingAndFreezesTheClock) {
  Jogo t;
  auto& e = t.treino();
  tecla(e.vista(), Qt::Key_Escape);
  ASSERT_TRUE(e.pausaAberta());
  EXPECT_TRUE(e.jogo().pausado());
  EXPECT_TRUE(e.vista()->parado());
  EXPECT_FALSE(e.fechado());
  EXPECT_EQ(e.pausa()->retomar()->text(), QStringLiteral("Resume"));
  EXPECT_EQ(e.pausa()->sair()->text(), QStringLiteral("Leave"));

  // The view draws no frame while the card is up.
  const qint64 quadros = e.vista()->frames();
  const double tempo = t.p().tempo;
  e.vista()->repaint();
  espera(50);
  EXPECT_EQ(e.vista()->frames(), quadros);
  EXPECT_EQ(t.p().tempo, tempo);

  e.pausa()->retomar()->click();
  EXPECT_FALSE(e.pausaAberta());
  EXPECT_FALSE(e.jogo().pausado());
  EXPECT_FALSE(e.vista()->parado());

  // Escape twice is open and close; "Leave" in training closes at once.
  tecla(e.vista(), Qt::Key_Escape);
  tecla(e.pausa(), Qt::Key_Escape);
  EXPECT_FALSE(e.pausaAberta());
  tecla(e.vista(), Qt::Key_Escape);
  QSignalSpy fechou(&e, &kit::Pagina::fechou);
  e.pausa()->sair()->click();
  EXPECT_EQ(fechou.count(), 1);
}

TEST(Novato, EndOfMatchClosesThePauseAndStandsStill) {
  Jogo t;
  auto& e = t.treino();
  tecla(e.vista(), Qt::Key_Escape);
  ASSERT_TRUE(e.pausaAberta());
  t.p().estado = EstadoPartida::terminada;
  e.atualizar();
  ASSERT_NE(e.fim(), nullptr);
  EXPECT_FALSE(e.pausaAberta());
  EXPECT_FALSE(e.pausa()->isVisibleTo(&e));
  EXPECT_TRUE(e.vista()->parado());
}

TEST(Novato, LeaveDialogOpenAtTheEndIsClosedBeforeTheEndScreen) {
  Jogo t;
  for (const auto& m :
       {Json{{"t", "ini"}, {"eu", 0}, {"mapa", 0}, {"jogadores", Json::array()}, {"fase", "jogo"}}})
    t.sala.roteiro.push_back(m.dump());
  auto& e = t.abrir(std::make_unique<FonteOnline>(t.sala.url(), QStringLiteral("casual"), t.a.relogio));
  auto& fo = dynamic_cast<const FonteOnline&>(e.fonte());
  ASSERT_TRUE(esperarAte([&] { return fo.fase() == Fase::jogo; }));
  e.placar()->sair()->click();
  ASSERT_TRUE(esperarAte([&] { return e.dialogo() != nullptr; }));
  QPointer<kit::Dialogo> d = e.dialogo();
  t.p().estado = EstadoPartida::terminada;
  e.atualizar();
  ASSERT_NE(e.fim(), nullptr);
  espera();
  EXPECT_TRUE(!d || d->respondida());
  EXPECT_FALSE(e.fechado());  // the dismissed question does not take the player out
}

TEST(Novato, EnterAndKeypadEnterPressTheFocusedButton) {
  Jogo t;
  kit::instalarTeclas(*qApp);
  t.app->show();
  for (int k : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
    QPushButton b(QStringLiteral("Go"), t.app.get());
    b.show();
    b.setFocus();
    QSignalSpy premido(&b, &QPushButton::clicked);
    QTest::keyClick(&b, static_cast<Qt::Key>(k), k == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    EXPECT_TRUE(esperarAte([&] { return premido.count() == 1; }, 500)) << k;
  }
}

TEST(Novato, FirstEnabledButtonHasFocusAndFocusReturnsToTheOpener) {
  Jogo t;
  t.app->show();
  t.app->activateWindow();
  auto* menu = t.app->menu();
  auto* foco = t.app->focusWidget();
  auto* b = qobject_cast<QPushButton*>(foco);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->isEnabled());
  EXPECT_TRUE(menu->isAncestorOf(b));
  auto* pagina = new kit::Pagina;
  t.app->pilha()->empurrar(pagina);
  pagina->fechar();
  espera();
  EXPECT_EQ(t.app->focusWidget(), b);
}

TEST(Novato, LobbyNoticesReachTheMatchPageOnTop) {
  Jogo t;
  auto& e = t.treino();
  // A notice given to a page under the match lands on the page on top.
  auto* pilha = kit::PilhaPaginas::de(&e);
  ASSERT_EQ(pilha->topo(), &e);
  auto* avisos = kit::Avisos::de(pilha->topo());
  ASSERT_NE(avisos, nullptr);
  avisos->mostrar(QStringLiteral("Queue closed"));
  EXPECT_EQ(avisos->atual(), QStringLiteral("Queue closed"));
  EXPECT_TRUE(e.isAncestorOf(avisos) || avisos->parentWidget() == &e);
}

TEST(Novato, LongServerTextsAndHugeNumbersStayInTheirSpace) {
  EXPECT_EQ(ecra::abreviar(QStringLiteral("Falcon"), 32), QStringLiteral("Falcon"));
  const QString longo(200000, QLatin1Char('W'));
  const QString curto = ecra::abreviar(longo, 32);
  EXPECT_EQ(curto.size(), 32);
  EXPECT_TRUE(curto.endsWith(QStringLiteral("…")));
  struct Caso {
    double v;
    const char* texto;
  };
  for (const Caso& c : {Caso{1250, "1250"}, Caso{999999, "999999"}, Caso{1250000, "1.3M"},
                        Caso{2147483647, "2.1B"}, Caso{999949999, "999.9M"}, Caso{999950000, "1.0B"},
                        Caso{1e300, "999.9T+"}, Caso{-1e300, "-999.9T+"}}) {
    EXPECT_EQ(ecra::textoMoedas(c.v), QString::fromLatin1(c.texto)) << c.v;
  }
}

// Contrast of the small overlay texts, measured on rendered frames: the text's own pixels against the
// palest pixel behind it, with the text hidden, over the palest spots of each arena.
namespace {
double luminancia(QRgb c) {
  auto canal = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * canal(qRed(c)) + 0.7152 * canal(qGreen(c)) + 0.0722 * canal(qBlue(c));
}

double contraste(EcraJogo& e, QLabel* l) {
  e.vista()->repaint();
  const QRect r(l->mapTo(&e, QPoint(0, 0)), l->size());
  const QImage com = e.grab(r).toImage();
  // Behind the text: the backing's side padding (clear of the rounded corners and of the glyphs).
  double fundo = 0, letra = 0;
  for (int y = com.height() / 2 - 3; y <= com.height() / 2 + 3; ++y)
    for (int x : {3, 4, 5, com.width() - 6, com.width() - 5, com.width() - 4})
      fundo = std::max(fundo, luminancia(com.pixel(x, y)));
  for (int y = 0; y < com.height(); ++y)
    for (int x = 0; x < com.width(); ++x) letra = std::max(letra, luminancia(com.pixel(x, y)));
  return (letra + 0.05) / (fundo + 0.05);
}
}  // namespace

TEST(Novato, OverlayTextsReadOnEveryArena) {
  for (int mapa : {0, 1, 2}) {
    Jogo t;
    t.app->show();
    auto& e = t.treinoNoMapa(mapa);
    ASSERT_TRUE(esperarAte([&] { return e.vista()->carregado(); }, 3000));
    Soldado* eu = nullptr;
    for (auto& s : t.p().soldados)
      if (s.humano) eu = &s;
    ASSERT_NE(eu, nullptr);
    double pior = 1e9;
    QString qual;
    // The texts sit at fixed places on screen; moving the player slides every part of the floor under them.
    for (V2 pos : {V2{650, 380}, V2{1200, 700}, V2{1750, 1020}, V2{650, 1020}, V2{1750, 380}}) {
      eu->pos = pos;
      e.jogo().setSize(QSizeF(e.vista()->size()));
      e.jogo().update(0);
      e.atualizar();
      for (QLabel* l : {e.modo(), e.dica(), e.findChild<QLabel*>(QStringLiteral("estatisticas"))}) {
        if (!l || l->isHidden() || l->text().isEmpty()) continue;
        const double c = contraste(e, l);
        if (c < pior) {
          pior = c;
          qual = l->text();
        }
      }
    }
    std::printf("arena %d: worst overlay contrast %.2f : 1 (%s)\n", mapa, pior, qPrintable(qual));
    EXPECT_GE(pior, 4.5) << "arena " << mapa << ": " << qual.toStdString();
  }
}

TEST(Novato, TheCardOverTheMatchHoldsTheKeyboard) {
  Jogo t;
  kit::instalarTeclas(*qApp);
  t.app->show();
  t.app->activateWindow();
  ConfigTreino c;
  c.tutorial = true;
  auto fonte = std::make_unique<FonteTreino>(c, std::nullopt);
  fonte->novaPartida();
  auto& e = t.abrir(std::move(fonte));
  espera();
  // Keyboard only: Enter on "Let's go" starts the match, Escape pauses with "Resume" ready.
  EXPECT_EQ(QApplication::focusWidget(), e.tutorial()->botao())
      << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_TRUE(esperarAte([&] { return !e.tutorialAberto(); }, 500));
  EXPECT_EQ(QApplication::focusWidget(), e.vista());
  tecla(e.vista(), Qt::Key_Escape);
  EXPECT_EQ(QApplication::focusWidget(), e.pausa()->retomar());
}
