// The missions screen against the test lobby: every action through its widgets, the control of each card,
// one operation at a time, the reroll dialog, the texts of the level box and the pass, the tier strip's
// first position, the notices and a failed reload.
#include <limits>

#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <QApplication>
#include "support/lobby_progresso.h"
#include "support/sessao_teste.h"
#include "ui/ecras/ecra_caixas.h"
#include "ui/ecras/ecra_missoes.h"
#include "ui/kit/avisos.h"
#include "ui/kit/barras.h"
#include "ui/kit/carga.h"
#include "ui/kit/dialogos.h"
#include "ui/kit/paginas.h"

using namespace skirmara;
using namespace skirmara::teste;
using Json = nlohmann::json;

namespace {

// Drives the missions screen with the mouse and keyboard against a simulated lobby, then checks
// the requests recorded there and the texts and controls on the screen. SetUp signs the session in
// with example data in peer; a test adjusts that data and calls abrir, which builds the screen and
// waits for its first load. Widgets are found by object name through viva, on which texto and
// clicar rest, because the screen rebuilds its parts and old pointers go stale. After an action,
// assentar waits until no operation or load is running. Loops that open several screens destroy
// each one before the next.
struct Missoes : ::testing::Test {
  // Declared first so that it is destroyed last: peer is built on its lobby and the screen on its
  // session.
  AmbienteSessao a;
  std::unique_ptr<LobbyProgresso> peer;
  std::unique_ptr<EcraMissoes> ecra;

  void SetUp() override {
    // The profile route and the example data are in place before the session starts, so its first
    // requests find an answer.
    a.lobby.rota("GET", QStringLiteral("/api/eu"),
                 Resposta::de({{"id", 7}, {"nome", "Falcon"}, {"termos", true}}));
    peer = std::make_unique<LobbyProgresso>(a.lobby);
    // The example data is given the clock's current time. The exact countdowns that tests compare,
    // such as "New in 5h 12m", depend on it.
    peer->exemplo(a.relogio.paredeMs());
    a.criar();
    correr(a.sessao->iniciar());
    ASSERT_TRUE(esperarAte([&] { return a.sessao->perfil().has_value() && !a.sessao->aIniciar(); }));
  }
  // The screen goes before the session it uses. Objects handed to deleteLater are then deleted by
  // an explicit send, since processEvents alone does not carry out such deletions here.
  void TearDown() override {
    ecra.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  // Data that the first load should see must be set in peer before this call. A fatal failure in
  // here returns to the test without stopping it. The new screen is built before the assignment
  // drops an old one, so loops reset ecra first.
  void abrir() {
    ecra = std::make_unique<EcraMissoes>(*a.sessao);
    ecra->resize(800, 600);
    ecra->show();
    ASSERT_TRUE(esperarAte([&] { return ecra->dados().has_value() && !ecra->carga()->aCarregar(); }));
    QCoreApplication::processEvents();
  }
  // The live (not discarded) widget of that name.
  template <class T = QWidget>
  T* viva(const QString& nome) {
    QCoreApplication::processEvents();  // new parts are shown from the event loop
    // isVisibleTo asks whether a part is hidden anywhere between itself and the screen. A part
    // merely scrolled out of sight still counts, while a hidden one left from before a rebuild is
    // passed over.
    for (auto* w : ecra->findChildren<T*>(nome))
      if (w->isVisibleTo(ecra.get())) return w;
    return nullptr;
  }
  QString texto(const QString& nome) {
    if (auto* t = viva<skirmara::detalhe::TextoCortado>(nome)) return t->texto();
    if (auto* l = viva<QLabel>(nome)) return l->text();
    return QStringLiteral("<none>");
  }
  // Clicks the live widget of that name, as a player does.
  void clicar(const QString& nome) {
    QWidget* w = viva(nome);
    ASSERT_TRUE(w) << nome.toStdString();
    QTest::mouseClick(w, Qt::LeftButton);
  }
  // The open dialog's button of that text, pressed with the mouse.
  void responder(const QString& botao) {
    kit::Dialogo* d = nullptr;
    // The dialog may come up some time after the click that asks for it, so this waits. The search
    // starts at the window because the dialog need not be a child of the screen.
    ASSERT_TRUE(esperarAte([&] {
      for (auto* x : ecra->window()->findChildren<kit::Dialogo*>())
        if (x->isVisible()) d = x;
      return d != nullptr;
    }));
    for (auto* b : d->findChildren<QPushButton*>()) {
      if (b->text() == botao) {
        QTest::mouseClick(b, Qt::LeftButton);
        // Leaves at once, because the click may close the dialog whose buttons are being gone
        // through.
        return;
      }
    }
    FAIL() << "no button " << botao.toStdString();
  }
  // Nothing running and every queued rebuild step done.
  void assentar() {
    ASSERT_TRUE(esperarAte([&] { return !ecra->ocupado() && !ecra->carga()->aCarregar(); }));
    // Handling one event can queue another, so more than one round is run.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  // Gives an empty string when there is no Avisos for the screen, so callers can compare without a
  // null check.
  QString avisoAtual() {
    auto* av = kit::Avisos::de(ecra.get());
    return av ? av->atual() : QString();
  }
};

}  // namespace

TEST_F(Missoes, EachCardShowsTheControlItsStateCalls) {
  // The two flags at the end choose the control: true, false gives the claim button; true, true
  // the claimed mark; and with both left out, mission 3 at 1 of 3 gets the reroll button.
  peer->missoes = {{1, "Done, reroll left", 3, 3, true, false},
                   {2, "Claimed, reroll left", 3, 3, true, true},
                   {3, "Under way", 1, 3}};
  abrir();
  EXPECT_TRUE(viva<QPushButton>(QStringLiteral("reclamar_1")));
  // The free reroll is still available here, yet a finished mission does not offer it.
  EXPECT_FALSE(viva(QStringLiteral("trocar_1")));
  EXPECT_TRUE(viva(QStringLiteral("visto_2")));
  EXPECT_FALSE(viva(QStringLiteral("reclamar_2")));
  EXPECT_FALSE(viva(QStringLiteral("trocar_2")));
  EXPECT_TRUE(viva<QPushButton>(QStringLiteral("trocar_3")));

  // Without the free reroll, an unfinished mission has no control at all.
  peer->trocaDisponivel = false;
  ecra->carga()->recarregar();
  // The wait also covers the button's disappearance, because the cards may be rebuilt only after
  // the load has ended.
  ASSERT_TRUE(esperarAte([&] { return !ecra->carga()->aCarregar() && !viva(QStringLiteral("trocar_3")); }));
  EXPECT_EQ(viva<QLabel>(QStringLiteral("renovaMissoes"))->text(), QStringLiteral("New in 5h 12m"));
}

TEST_F(Missoes, TwoQuickClaimsSendOneRequestAndTellTheReward) {
  peer->missoes = {{1, "First", 2, 2, true, false, 80, 60}, {4, "Second", 5, 5, true, false, 30, 20}};
  peer->xp = 150;  // 150 + 60 reaches the next level
  // The delayed answer keeps the first claim under way while the second button is pressed.
  peer->atrasoMs = 50;
  abrir();
  a.lobby.limparPedidos();
  auto* primeiro = viva<QPushButton>(QStringLiteral("reclamar_1"));
  auto* segundo = viva<QPushButton>(QStringLiteral("reclamar_4"));
  ASSERT_TRUE(primeiro && segundo);
  QTest::mouseClick(primeiro, Qt::LeftButton);
  // The busy mark is set within the click itself and names the operation: "m" and the slot, so
  // "m1" for slot 1.
  EXPECT_EQ(ecra->ocupado(), std::optional<QString>(QStringLiteral("m1")));
  // Looked up again because the first click rebuilt the cards. This new button must be disabled,
  // while segundo still points to the earlier one.
  auto* segundoAgora = viva<QPushButton>(QStringLiteral("reclamar_4"));
  ASSERT_TRUE(segundoAgora);
  EXPECT_FALSE(segundoAgora->isEnabled());
  QTest::mouseClick(segundoAgora, Qt::LeftButton);
  segundo->click();  // even the button from before the rebuild starts nothing
  ASSERT_TRUE(esperarAte([&] { return !ecra->ocupado().has_value(); }));
  const auto pedidos = a.lobby.pedidosPara(QStringLiteral("/api/missoes/reclamar"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].json(), Json({{"missao", 1}}));
  EXPECT_EQ(pedidos[0].cabecalho("authorization").value_or(""), QByteArray("Bearer token-1"));
  auto* avisos = kit::Avisos::de(ecra.get());
  ASSERT_TRUE(avisos);
  // The lobby had 150 XP, and 60 more makes 210, past the 200 needed for level 5.
  EXPECT_EQ(avisos->atual(), QStringLiteral("+80 coins · +60 XP · Level up! You are now level 5"));
  EXPECT_TRUE(viva(QStringLiteral("visto_1")));  // the answer replaced the content
  // With the first claim finished, the second reward can still be claimed.
  EXPECT_TRUE(viva<QPushButton>(QStringLiteral("reclamar_4"))->isEnabled());
}

TEST_F(Missoes, ASlotGoesBackAsTheServerNamedIt) {
  // The slot takes three forms: the JSON value in the answer, the text in the widget names and the
  // value sent back. So 1.0 gives the button "reclamar_1" and goes back as the integer 1, while
  // "m7" stays text in all three.
  const struct {
    const char* nome;
    Json slot;       // as the answer writes it
    const char* id;  // in the names of the card's parts
    Json enviado;
    const char* aviso;
  } casos[] = {
      {"an integer written as a float", 1.0, "1", 1, "+80 coins · +60 XP"},
      {"a text (this lobby names its slots by number)", "m7", "m7", "m7", "No such mission."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    peer->missoes = {{1, "Win 2 online matches", 2, 2, true, false, 80, 60}};
    // The hook changes the lobby's answer and must be set before abrir, whose first load already
    // has to carry the altered slot.
    peer->ajustarMissoes = [&](Json& r) { r["missoes"][0]["slot"] = c.slot; };
    abrir();
    a.lobby.limparPedidos();
    clicar(QStringLiteral("reclamar_") + QString::fromUtf8(c.id));
    ASSERT_TRUE(esperarAte(
        [&] { return !ecra->ocupado() && a.lobby.contar(QStringLiteral("/api/missoes/reclamar")) == 1; }));
    EXPECT_EQ(a.lobby.pedidosPara(QStringLiteral("/api/missoes/reclamar"))[0].json(),
              Json({{"missao", c.enviado}}));
    // The second case ends in the lobby's refusal, since it knows no slot by that text. What
    // counts there is that the text went back unchanged.
    EXPECT_EQ(avisoAtual(), QString::fromUtf8(c.aviso));
    ecra.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The hook refers to the loop's variables, so it must not stay set once they are gone.
  peer->ajustarMissoes = nullptr;
}

TEST_F(Missoes, RerollAsksWithTheQuotedNameThenReplacesTheMission) {
  abrir();
  // The click alone sends nothing; the request must wait for the answer in the dialog.
  QTest::mouseClick(viva<QPushButton>(QStringLiteral("trocar_3")), Qt::LeftButton);
  kit::Dialogo* d = nullptr;
  ASSERT_TRUE(esperarAte([&] {
    for (auto* x : ecra->window()->findChildren<kit::Dialogo*>())
      if (x->isVisible()) d = x;
    return d != nullptr;
  }));
  EXPECT_EQ(d->rotuloTitulo()->text(), QStringLiteral("Reroll mission?"));
  EXPECT_EQ(
      d->rotuloTexto()->text(),
      QStringLiteral("\"Play 3 Competitive matches\" will be replaced by a new mission and its progress "
                     "resets. You have 1 free reroll per day."));
  QPushButton* sim = nullptr;
  for (auto* b : d->findChildren<QPushButton*>())
    if (b->text() == QStringLiteral("Reroll")) sim = b;
  ASSERT_TRUE(sim);
  sim->click();
  // Both conditions are needed: the request is counted when it reaches the lobby, but the card
  // changes only after the answer was handled.
  ASSERT_TRUE(esperarAte(
      [&] { return a.lobby.contar(QStringLiteral("/api/missoes/trocar")) == 1 && !ecra->ocupado(); }));
  EXPECT_EQ(a.lobby.pedidosPara(QStringLiteral("/api/missoes/trocar"))[0].json(), Json({{"missao", 3}}));
  // The new mission comes with slot 100 in place of slot 3, so the names of the card's parts
  // change with it.
  EXPECT_TRUE(viva(QStringLiteral("missao_100")));
  EXPECT_FALSE(viva(QStringLiteral("trocar_100")));  // the reroll of the day is spent
}

TEST_F(Missoes, StripStartsAtTheReachedTierLimitedToItsEnd) {
  // A claimable tier would take precedence as the starting position, so all the unlocked ones are
  // marked as claimed.
  for (auto& t : peer->tiers) t.reclamado = t.desbloqueado;  // nothing claimable
  abrir();
  QScrollBar* b = ecra->faixa()->horizontalScrollBar();
  // The strip starts at 0 and is moved once its layout is known, hence the wait.
  ASSERT_TRUE(esperarAte([&] { return b->value() != 0; }, 2000));
  // A larger maximum shows that 476 is the position asked for and not just the end of the strip.
  ASSERT_GT(b->maximum(), 476);
  EXPECT_EQ(b->value(), 476);

  // Positioned once per screen: a reload keeps where the player scrolled to.
  b->setValue(100);
  ecra->carga()->recarregar();
  ASSERT_TRUE(esperarAte([&] { return !ecra->carga()->aCarregar(); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(b->value(), 100);

  // Near the end the offset stops at the strip's maximum.
  peer->passeNivel = 29;
  EcraMissoes fim(*a.sessao);
  fim.resize(800, 600);
  fim.show();
  ASSERT_TRUE(esperarAte([&] { return fim.faixa()->horizontalScrollBar()->value() != 0; }, 2000));
  EXPECT_EQ(fim.faixa()->horizontalScrollBar()->value(), fim.faixa()->horizontalScrollBar()->maximum());
}

TEST_F(Missoes, ClaimingABoxTierOffersToOpenBoxesAndReloads) {
  abrir();
  QScrollBar* b = ecra->faixa()->horizontalScrollBar();
  ASSERT_TRUE(esperarAte([&] { return b->value() == 176; }, 2000));  // tier 3 is the first claimable
  // Index 2 is tier 3. It is changed after the load, so the screen still shows the tier as it was
  // and learns of the box only through the claim.
  peer->tiers[2].caixa = true;
  // Forgets the first load, so that the one /api/missoes request awaited below is the reload after
  // the claim.
  a.lobby.limparPedidos();
  auto* tile = viva(QStringLiteral("tier_3"));
  ASSERT_TRUE(tile);
  QTest::mouseClick(tile, Qt::LeftButton);
  QTest::mouseClick(viva(QStringLiteral("tier_4")), Qt::LeftButton);  // busy: ignored
  ASSERT_TRUE(
      esperarAte([&] { return !ecra->ocupado() && a.lobby.contar(QStringLiteral("/api/missoes")) == 1; }));
  // Exactly one claim shows that the press on tier 4 was dropped and not merely put off.
  ASSERT_EQ(a.lobby.contar(QStringLiteral("/api/passe/reclamar")), 1);
  EXPECT_EQ(a.lobby.pedidosPara(QStringLiteral("/api/passe/reclamar"))[0].json(), Json({{"nivel", 3}}));
  ASSERT_TRUE(ecra->avisoAcaoVisivel());
  EXPECT_EQ(ecra->textoAvisoAcao(), QStringLiteral("Tier 3: you got a free box!"));
  EXPECT_EQ(ecra->botaoAvisoAcao()->text(), QStringLiteral("Open"));
  ecra->botaoAvisoAcao()->click();
  EXPECT_FALSE(ecra->avisoAcaoVisivel());
  kit::Pagina* caixas = nullptr;
  // The boxes screen opens as a window of its own, so it is searched for among the application's
  // top-level widgets.
  ASSERT_TRUE(esperarAte([&] {
    for (auto* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<EcraCaixas*>(w)) caixas = p;
    return caixas != nullptr;
  }));
  // The fixture does not own this window, so the test has to close it.
  caixas->fechar();
}

TEST_F(Missoes, AFailedReloadKeepsTheContentUnderARedLine) {
  abrir();
  // Set after a good first load, so there is content for the failed reload to keep.
  peer->falharMissoes = 503;
  ecra->botaoAtualizar()->click();
  ASSERT_TRUE(esperarAte([&] { return ecra->erroCarga().has_value() && !ecra->carga()->aCarregar(); }));
  QCoreApplication::processEvents();
  // The Carga stays on its content view; the error goes to a label of the screen, above cards that
  // are still there.
  EXPECT_EQ(ecra->carga()->vista(), kit::Carga::Vista::conteudo);
  auto* erro = viva<QLabel>(QStringLiteral("erroMissoes"));
  ASSERT_TRUE(erro);
  EXPECT_EQ(erro->text(), QStringLiteral("Missions are resting."));
  EXPECT_TRUE(viva(QStringLiteral("missao_1")));
}

// Every action a player can take on this screen, through its own widgets: what the lobby received, what
// the screen shows after, and the page kept where it was.
TEST_F(Missoes, EveryActionReachesTheLobbyAndShowsItsResultWithoutMovingThePage) {
  // One row of the table. The loop presses alvo, runs fazer, waits for a request to caminho, lets
  // the screen settle and then calls depois. A null corpo means that a GET is expected and no body
  // is compared.
  struct Acao {
    const char* nome;
    const char* alvo;  // the part scrolled into view and pressed first; null: none
    std::function<void()> fazer;
    const char* caminho;  // the request the lobby must receive
    Json corpo;           // its body; null for a GET
    std::function<void()> depois;
    // When true, the list must stand after the action exactly where it stood just before the
    // press.
    bool manterRolagem;
  };
  const Acao acoes[] = {
      {"claim a mission",
       "reclamar_1",
       [] {},
       "/api/missoes/reclamar",
       {{"missao", 1}},
       [&] {
         EXPECT_TRUE(viva(QStringLiteral("visto_1")));
         EXPECT_EQ(avisoAtual(), QStringLiteral("+80 coins · +60 XP"));
       },
       true},
      {"reroll a mission",
       "trocar_3",
       [&] { responder(QStringLiteral("Reroll")); },
       "/api/missoes/trocar",
       {{"missao", 3}},
       [&] {
         EXPECT_TRUE(viva(QStringLiteral("missao_100")));
         EXPECT_FALSE(viva(QStringLiteral("missao_3")));
       },
       true},
      {"cancel a reroll", "trocar_3",
       [&] {
         responder(QStringLiteral("Cancel"));
         // Gives the dialog a chance to close before the refresh button behind it is pressed.
         QCoreApplication::processEvents();
         clicar(QStringLiteral("atualizarMissoes"));  // the sync point: the reload comes after any reroll
       },
       "/api/missoes", nullptr,
       [&] {
         // The refresh went out after the cancel and has been answered by now, so a reroll sent by
         // mistake would already be in the record.
         EXPECT_EQ(a.lobby.contar(QStringLiteral("/api/missoes/trocar")), 0);
         EXPECT_TRUE(viva(QStringLiteral("trocar_3")));
       },
       false},
      {"claim a coin tier",
       "tier_3",
       [] {},
       "/api/passe/reclamar",
       {{"nivel", 3}},
       [&] {
         EXPECT_EQ(avisoAtual(), QStringLiteral("Tier 3: +80 coins"));
         EXPECT_GE(a.lobby.contar(QStringLiteral("/api/missoes")), 1);  // reloaded
         auto* t = viva(QStringLiteral("tier_3"));
         ASSERT_TRUE(t);
         EXPECT_EQ(t->property("estado").toString(), QStringLiteral("claimed"));
       },
       true},
      {"claim a box tier",
       "tier_5",
       [] {},
       "/api/passe/reclamar",
       {{"nivel", 5}},
       [&] {
         ASSERT_TRUE(ecra->avisoAcaoVisivel());
         EXPECT_EQ(ecra->textoAvisoAcao(), QStringLiteral("Tier 5: you got a free box!"));
         EXPECT_EQ(ecra->botaoAvisoAcao()->text(), QStringLiteral("Open"));
       },
       true},
      {"open boxes from the box notice", "tier_5",
       [&] {
         // Pressing the tier is only the first half of this action: the notice with its button
         // appears once the claim has been answered.
         ASSERT_TRUE(esperarAte([&] { return ecra->avisoAcaoVisivel(); }));
         QTest::mouseClick(ecra->botaoAvisoAcao(), Qt::LeftButton);
       },
       "/api/caixas", nullptr,
       [&] {
         EXPECT_FALSE(ecra->avisoAcaoVisivel());
         // The boxes screen is a separate window that outlives this row unless it is closed here.
         for (auto* w : QApplication::topLevelWidgets())
           if (auto* p = qobject_cast<EcraCaixas*>(w)) p->fechar();
       },
       false},
      {"refresh button", nullptr, [&] { clicar(QStringLiteral("atualizarMissoes")); }, "/api/missoes",
       nullptr, [&] { EXPECT_TRUE(viva(QStringLiteral("missao_1"))); }, false},
      {"F5", nullptr, [&] { QTest::keyClick(ecra.get(), Qt::Key_F5); }, "/api/missoes", nullptr,
       [&] { EXPECT_TRUE(viva(QStringLiteral("missao_1"))); }, false},
      {"pull the list down", nullptr,
       [&] {
         QWidget* v = ecra->lista()->viewport();
         // At the top a downward drag has nothing left to scroll, so it can act as a pull.
         ecra->lista()->verticalScrollBar()->setValue(0);
         QTest::mousePress(v, Qt::LeftButton, {}, QPoint(200, 20));
         // Fourteen small moves take the pointer from 20 to 160, so the list sees a gradual drag
         // of 140 pixels and not a single jump.
         for (int y = 30; y <= 160; y += 10) {
           // The event names no button as its cause but carries the left one as held, which is
           // what marks the move as part of a drag.
           QMouseEvent mover(QEvent::MouseMove, QPointF(200, y), v->mapToGlobal(QPointF(200, y)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
           QCoreApplication::sendEvent(v, &mover);
         }
         QTest::mouseRelease(v, Qt::LeftButton, {}, QPoint(200, 160));
       },
       "/api/missoes", nullptr, [&] { EXPECT_TRUE(viva(QStringLiteral("missao_1"))); }, false},
  };
  for (const Acao& acao : acoes) {
    SCOPED_TRACE(acao.nome);
    // Earlier rows claim tiers and use up the free reroll, so both are restored before each new
    // screen.
    peer->exemplo(a.relogio.paredeMs());
    peer->trocaDisponivel = true;
    ecra = std::make_unique<EcraMissoes>(*a.sessao);
    ecra->resize(800, 360);  // short, so the list scrolls
    ecra->show();
    ecra->activateWindow();
    ASSERT_TRUE(esperarAte([&] { return ecra->dados().has_value() && !ecra->carga()->aCarregar(); }));
    assentar();
    // Cleared after the first load. Otherwise rows that wait for /api/missoes would be satisfied
    // by the opening request.
    a.lobby.limparPedidos();
    QScrollBar* rolagem = ecra->lista()->verticalScrollBar();
    // With nothing to scroll, the check on the kept position would pass without proving anything.
    ASSERT_GT(rolagem->maximum(), 0);
    int antes = rolagem->value();
    if (acao.alvo) {
      QWidget* alvo = viva(QString::fromLatin1(acao.alvo));
      ASSERT_TRUE(alvo);
      ecra->lista()->ensureWidgetVisible(alvo);
      QCoreApplication::processEvents();
      // Read again because bringing the target into view may have moved the list; only movement
      // after this point counts against the action.
      antes = rolagem->value();
      QTest::mouseClick(alvo, Qt::LeftButton);
    }
    acao.fazer();
    const QString caminho = QString::fromLatin1(acao.caminho);
    ASSERT_TRUE(esperarAte([&] { return a.lobby.contar(caminho) > 0; })) << acao.caminho;
    const PedidoGravado pedido = a.lobby.pedidosPara(caminho).back();
    EXPECT_EQ(pedido.metodo, QByteArray(acao.corpo.is_null() ? "GET" : "POST"));
    if (!acao.corpo.is_null()) {
      EXPECT_EQ(pedido.json(), acao.corpo);
    }
    assentar();
    acao.depois();
    if (acao.manterRolagem) {
      EXPECT_EQ(rolagem->value(), antes);
    }
    // Must come after the scroll check, since rolagem belongs to this screen.
    ecra.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(Missoes, LevelBoxAndPassLinesReadTheirExactTexts) {
  // preparar changes the lobby's data before the screen opens, and the remaining fields are the
  // texts expected from it. recompensa may be left out, and the reward line is then not checked.
  struct Caso {
    const char* nome;
    std::function<void(LobbyProgresso&)> preparar;
    const char* nivel;
    const char* xp;
    const char* passe;
    const char* fim;
    const char* progresso;             // the first mission's progress
    const char* recompensa = nullptr;  // the first mission's reward line, when checked
  };
  const Caso casos[] = {
      {"a day under way", [](LobbyProgresso&) {}, "Level 4", "120 / 200 XP to level 5",
       "Tier 5 / 30 · 140 / 300 XP to the next tier", "Free · ends in 12d 3h", "2 / 2"},
      {"the pass complete",
       [](LobbyProgresso& p) {
         // The pass has 30 tiers, so reaching 30 replaces the XP part of the line with
         // "complete!".
         p.passeNivel = 30;
         p.xpNivel = 0;
       },
       "Level 4", "120 / 200 XP to level 5", "Tier 30 / 30 · complete!", "Free · ends in 12d 3h", "2 / 2"},
      {"no end of season",
       [](LobbyProgresso& p) { p.ajustarMissoes = [](Json& r) { r["passe"].erase("acabaEm"); }; }, "Level 4",
       "120 / 200 XP to level 5", "Tier 5 / 30 · 140 / 300 XP to the next tier", "Free", "2 / 2"},
      {"counts written with .0",
       [](LobbyProgresso& p) {
         p.ajustarMissoes = [](Json& r) {
           // Whole numbers written as floats count as integers: 7.0 reads as level 7, and the next
           // level is given as 8.
           r["nivel"] = {{"nivel", 7.0}, {"xp", 420.0}, {"xpProximo", 500.0}};
           r["passe"]["nivel"] = 30.0;
           r["passe"]["niveis"] = 30.0;
           r["missoes"][0]["progresso"] = 1.0;
           r["missoes"][0]["meta"] = 2.0;
         };
       },
       "Level 7", "420 / 500 XP to level 8", "Tier 30 / 30 · complete!", "Free · ends in 12d 3h", "1 / 2"},
      {"fractions take the defaults, huge numbers their range's end",
       [](LobbyProgresso& p) {
         p.ajustarMissoes = [](Json& r) {
           // 3.5 is not a whole number, so the level falls back to 1, and 420.5 XP likewise to 0.
           // 1e300 is whole but too large and stops at 999999999999.
           r["nivel"] = {{"nivel", 3.5}, {"xp", 420.5}, {"xpProximo", 1e300}};
           r["passe"]["xpNivel"] = 0.5;
           // A huge negative count ends at 0. Tier 5 is then past the last tier, which gives "Tier
           // 5 / 0 · complete!".
           r["passe"]["niveis"] = -1e19;
           r["missoes"][0]["progresso"] = 2.5;
         };
       },
       "Level 1", "0 / 999999999999 XP to level 2", "Tier 5 / 0 · complete!", "Free · ends in 12d 3h",
       "0 / 2"},
      {"int64 extremes",
       [](LobbyProgresso& p) {
         p.ajustarMissoes = [](Json& r) {
           constexpr auto maior = std::numeric_limits<std::int64_t>::max();
           constexpr auto menor = std::numeric_limits<std::int64_t>::min();
           // The level stops at 10000, so the next one reads 10001. Negative XP and a negative
           // goal both become 0.
           r["nivel"] = {{"nivel", maior}, {"xp", -1}, {"xpProximo", menor}};
           // One more than a 32-bit int can hold. It must end at 10000 and not wrap round to a
           // negative tier.
           r["passe"]["nivel"] = 2147483648LL;
           r["passe"]["niveis"] = maior;
           r["passe"]["xpNivel"] = menor;
           r["passe"]["xpPorNivel"] = 2147483648LL;
           r["missoes"][0]["progresso"] = menor;
           r["missoes"][0]["meta"] = maior;
           // The coins are held to 999999999999, which the short form rounds up to "1.0T"; the
           // negative XP becomes 0.
           r["missoes"][0]["moeda"] = maior;
           r["missoes"][0]["xp"] = menor;
         };
       },
       "Level 10000", "0 / 0 XP to level 10001", "Tier 10000 / 10000 · complete!", "Free · ends in 12d 3h",
       "0 / 999999999999", "+1.0T coins · +0 XP"},
      {"doubles at the limits",
       [](LobbyProgresso& p) {
         p.ajustarMissoes = [](Json& r) {
           // The level has a lower limit of 1, while XP may go down to 0. The goal 2147483648.0 is
           // beyond 32 bits but within the allowed range, so it is shown unchanged.
           r["nivel"] = {{"nivel", -1e308}, {"xp", 1e308}, {"xpProximo", 2147483648.0}};
           // A pass level of -1 becomes 0. That is below the 30 tiers, so the XP part stays, even
           // with its goal cut to 0.
           r["passe"]["nivel"] = -1;
           r["passe"]["xpNivel"] = 1e308;
           r["passe"]["xpPorNivel"] = -1e308;
           r["missoes"][0]["progresso"] = 1e308;
           r["missoes"][0]["meta"] = -1e308;
           r["missoes"][0]["moeda"] = -1e308;
           r["missoes"][0]["xp"] = 1e308;
         };
       },
       "Level 1", "999999999999 / 2147483648 XP to level 2",
       "Tier 0 / 30 · 999999999999 / 0 XP to the next tier", "Free · ends in 12d 3h", "999999999999 / 0",
       "+0 coins · +999999999999 XP"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    peer->exemplo(a.relogio.paredeMs());
    peer->xpNivel = 140;
    // The hook of the case before would otherwise alter this answer as well. The common data is
    // set first so that preparar can override it.
    peer->ajustarMissoes = nullptr;
    c.preparar(*peer);
    abrir();
    EXPECT_EQ(texto(QStringLiteral("rotuloNivel")), QString::fromUtf8(c.nivel));
    EXPECT_EQ(texto(QStringLiteral("xpNivel")), QString::fromUtf8(c.xp));
    EXPECT_EQ(texto(QStringLiteral("linhaPasse")), QString::fromUtf8(c.passe));
    EXPECT_EQ(texto(QStringLiteral("fimPasse")), QString::fromUtf8(c.fim));
    auto* cartao = viva(QStringLiteral("missao_1"));
    ASSERT_TRUE(cartao);
    // Searched for inside the card, because the name carries no slot number and other cards can
    // have a part with the same name.
    auto* progresso = cartao->findChild<skirmara::detalhe::TextoCortado*>(QStringLiteral("progressoMissao"));
    ASSERT_TRUE(progresso);
    EXPECT_EQ(progresso->texto(), QString::fromUtf8(c.progresso));
    if (c.recompensa) {
      auto* r = cartao->findChild<skirmara::detalhe::TextoCortado*>(QStringLiteral("recompensaMissao"));
      ASSERT_TRUE(r);
      EXPECT_EQ(r->texto(), QString::fromUtf8(c.recompensa));
    }
    // No count shows overflowed or in a float's exponent form.
    for (auto* t : ecra->findChildren<skirmara::detalhe::TextoCortado*>())
      for (const char* mau : {"e+", "e-", "-2147483648", "-9223372036854775808"})
        EXPECT_FALSE(t->texto().contains(QLatin1String(mau))) << t->texto().toStdString();
    ecra.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(Missoes, AShortNoticeNeverCoversTheBoxNoticeOrItsOpen) {
  abrir();
  // The box tier is claimed first, so its notice is already standing when the coin tier brings up
  // the short one.
  clicar(QStringLiteral("tier_5"));
  ASSERT_TRUE(esperarAte([&] { return ecra->avisoAcaoVisivel() && !ecra->ocupado(); }));
  // A press made while the claim or its reload is still running could be ignored, so the screen
  // has to be idle before the next tier.
  assentar();
  clicar(QStringLiteral("tier_3"));
  ASSERT_TRUE(esperarAte([&] { return avisoAtual() == QStringLiteral("Tier 3: +80 coins"); }));
  assentar();
  auto* avisos = kit::Avisos::de(ecra.get());
  // Both notices must really be showing; a hidden one would make the overlap check meaningless.
  ASSERT_TRUE(avisos && avisos->isVisible());
  ASSERT_TRUE(ecra->avisoAcaoVisivel());
  // The button's parent is the whole box notice. Geometry is relative to the parent widget, so the
  // comparison relies on both notices lying in the same one.
  QWidget* caixa = ecra->botaoAvisoAcao()->parentWidget();
  EXPECT_FALSE(caixa->geometry().intersects(avisos->geometry()))
      << caixa->geometry().y() << " " << avisos->geometry().y();
  // What a click at the centre of "Open" reaches is "Open" itself.
  const QPoint centro = ecra->botaoAvisoAcao()->mapTo(ecra.get(), ecra->botaoAvisoAcao()->rect().center());
  // childAt returns the topmost widget at that point, so a notice lying over the button would be
  // returned in its place.
  EXPECT_EQ(ecra->childAt(centro), ecra->botaoAvisoAcao());
  // Once the short notice goes, the box notice goes back down to the bottom.
  avisos->dispensar();
  QCoreApplication::processEvents();
  // The dismissed notice still has its last geometry. The box notice now reaches below the top of
  // that area, so it has moved down into the space left free.
  EXPECT_GT(caixa->geometry().bottom(), avisos->geometry().top());
}
