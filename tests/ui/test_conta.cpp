// The account screen against the test lobby: the trusted-link check, the refresh on returning to the
// foreground, the wallet, the blocked list, renaming and deleting.
#include <functional>

#include <gtest/gtest.h>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "logic/catalogo.h"
#include "support/lobby_conta.h"
#include "support/sessao_teste.h"
#include "ui/app_shell.h"
#include "ui/ecras/ecra_conta.h"
#include "ui/ecras/ecra_inventario.h"
#include "ui/ecras/ecra_menu.h"
#include "ui/kit/avisos.h"
#include "ui/kit/carga.h"
#include "ui/kit/dialogos.h"
#include "ui/kit/paginas.h"
#include "ui/kit/texto_cortado.h"

using namespace skirmara;
using namespace skirmara::teste;
using Json = nlohmann::json;

namespace {

// A started session on the account lobby, and the screen on a page stack in a shown window.
struct Conta {
  // Declaration order matters here: lobby is built from a.lobby, so a must come first. Members are
  // destroyed in reverse, which also leaves the session and the lobby standing while the widgets
  // go.
  AmbienteSessao a;
  LobbyConta lobby{a.lobby};
  std::unique_ptr<QWidget> janela;
  // The page stack holds the screen. A QPointer turns null by itself if the screen is deleted, so
  // it does not dangle.
  QPointer<EcraConta> ecra;
  // URLs handed to the opener, in call order. They are recorded even when browserAbre makes the
  // opener report failure, so a test can tell "not tried" from "tried and failed".
  std::vector<QUrl> abertos;
  bool browserAbre = true;

  Conta() {
    // The lambda captures this, so it must not outlive the fixture; the destructor replaces it.
    // Two fixtures alive at once would also overwrite each other's opener.
    setAbridorUrl([this](const QUrl& u) {
      abertos.push_back(u);
      return browserAbre;
    });
  }
  ~Conta() {
    // The screen holds a reference to the session, so the window and its children go first, while
    // the session still exists.
    janela.reset();
    // processEvents() alone does not run deleteLater() requests outside an event loop, so they are
    // sent explicitly. Several rounds are made because handling one event can post another.
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
    }
    setAbridorUrl(nullptr);
  }

  // A live reference into the lobby's account: tests edit it before abrir(), so that the session's
  // first load already brings the edited profile.
  Json& perfil() { return lobby.conta().perfil; }

  // Starts the session, waits for the profile, then builds the screen and waits for it to settle.
  // A failed ASSERT here returns from this method but not from the test that called it, which is
  // why some callers look at HasFatalFailure() afterwards.
  void abrir() {
    a.criar();
    correr(a.sessao->iniciar());
    ASSERT_TRUE(esperarAte([this] { return a.sessao->perfil().has_value(); }));
    janela = std::make_unique<QWidget>();
    janela->resize(800, 900);
    // The stack is a plain child with no layout, so it has to be given the window's size by hand.
    auto* pilha = new kit::PilhaPaginas(janela.get());
    pilha->resize(janela->size());
    ecra = new EcraConta(*a.sessao);
    pilha->empurrar(ecra);
    janela->show();
    // The blocked list's first request must be seen before parado() is asked. Otherwise parado()
    // could find the screen idle because the load had not begun yet, and return too early.
    ASSERT_TRUE(esperarAte([this] { return a.lobby.contar(QStringLiteral("/api/bloqueados")) >= 1; }));
    parado();
  }

  // Waits for the running action (and the reload after it) to end.
  void parado() {
    // Both flags must be clear in the same check, since an unblock is followed by a reload of the
    // list. The extra event rounds then let already queued signals and repaints arrive before the
    // test reads the widgets.
    ASSERT_TRUE(esperarAte([this] { return !ecra->ocupado() && !ecra->aCarregarBloqueados(); }));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  kit::Avisos* avisos() { return kit::Avisos::de(ecra); }
  QString aviso() { return avisos()->atual(); }

  static void voltarAoJogo() {
    // Emits the signal by hand, since a test cannot count on the window system to switch
    // applications. Both halves are needed: a return is a change from inactive to active.
    // QGuiApplication::applicationState() itself does not change.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  }

  kit::Dialogo* dialogo() {
    // An answered dialog can remain a child of the window for a while, so answered or hidden ones
    // are passed over. Null means that no question is open.
    for (auto* d : janela->findChildren<kit::Dialogo*>())
      if (!d->respondida() && d->isVisible()) return d;
    return nullptr;
  }
  // Waits for the open dialog and clicks the first button whose text matches exactly. A wrong
  // label fails the test instead of leaving the dialog waiting.
  void responder(const QString& botao) {
    ASSERT_TRUE(esperarAte([this] { return dialogo() != nullptr; }));
    for (auto* b : dialogo()->findChildren<QPushButton*>())
      if (b->text() == botao) return b->click();
    FAIL() << "no button " << botao.toStdString();
  }
};

}  // namespace

TEST(EcraConta, OpensOnlyLinksToTheGamesOwnPagesAndKeepsTheCodeEitherWay) {
  struct Caso {
    const char* url;
    bool abre;
  };
  // The look-alike case begins with the same characters as the good address, but its host is
  // skirmara.gg.evil.example. It would pass a comparison of prefixes and fails one of whole hosts.
  const Caso casos[] = {
      {"https://skirmara.gg/link?c=K7Q2-9XMD", true},
      {"http://skirmara.gg/link?c=K7Q2-9XMD", false},    // not https
      {"https://evil.example/link?c=K7Q2-9XMD", false},  // another host
      {"https://skirmara.gg.evil.example/link", false},  // a look-alike host
      {"javascript:alert(1)", false},
      {"", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.url);
    Conta t;
    t.lobby.url = c.url;
    t.abrir();
    ASSERT_TRUE(t.ecra->botaoLigar()->isVisible());
    // Checked before the click, so that the row being visible later can be put down to the link
    // request.
    EXPECT_FALSE(t.ecra->linhaCodigo()->isVisible());
    t.ecra->botaoLigar()->click();
    t.parado();
    // The request and the code do not depend on whether the link may be opened: a refused link
    // still leaves the player a code to use.
    EXPECT_EQ(t.a.lobby.contar(QStringLiteral("/api/ligar")), 1);
    EXPECT_EQ(t.ecra->codigoLigacao(), QStringLiteral("K7Q2-9XMD"));
    EXPECT_TRUE(t.ecra->linhaCodigo()->isVisible());
    EXPECT_TRUE(t.ecra->botaoVerificar()->isEnabled());
    if (c.abre) {
      ASSERT_EQ(t.abertos.size(), 1u);
      EXPECT_EQ(t.abertos[0], QUrl(QString::fromUtf8(c.url)));
      EXPECT_FALSE(t.avisos()->ativo());
    } else {
      EXPECT_TRUE(t.abertos.empty());
      EXPECT_EQ(t.aviso(), QStringLiteral("Unexpected link. Please update the app."));
    }
  }
}

// The count of forced refreshes is cumulative and traces the rule: 0 after a return with no code,
// 1 after a return with one, still 1 after a bare "active" signal, 2 once the wallet is signed,
// and still 2 after a return when linked.
TEST(EcraConta, RefreshesOncePerReturnWhileACodeIsPendingAndNeverWithout) {
  Conta t;
  t.abrir();
  Conta::voltarAoJogo();  // nothing pending yet
  t.parado();
  EXPECT_EQ(t.lobby.refrescosForcados(), 0);

  t.ecra->botaoLigar()->click();
  t.parado();
  Conta::voltarAoJogo();  // back without having signed: one forced refresh, the code stays
  // Waiting for "at least one" proves that the refresh began; settling and then asking for exactly
  // one catches a second that would come late.
  ASSERT_TRUE(esperarAte([&] { return t.lobby.refrescosForcados() >= 1; }));
  t.parado();
  EXPECT_EQ(t.lobby.refrescosForcados(), 1);
  EXPECT_TRUE(t.ecra->codigoLigacao().has_value());
  // Sends just the second half of a return. A screen that refreshed on any "active" signal would
  // reach 2 here.
  emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);  // still active: not a return
  t.parado();
  EXPECT_EQ(t.lobby.refrescosForcados(), 1);

  // From now on the lobby reports the wallet as signed. The screen learns of it at the next
  // refresh, which must drop the code and swap the link button for the wallet.
  t.lobby.conta().assinou = true;
  Conta::voltarAoJogo();
  ASSERT_TRUE(esperarAte([&] { return t.lobby.refrescosForcados() >= 2; }));
  t.parado();
  EXPECT_EQ(t.lobby.refrescosForcados(), 2);
  EXPECT_FALSE(t.ecra->codigoLigacao().has_value());
  EXPECT_TRUE(t.ecra->textoCarteira()->isVisible());
  EXPECT_FALSE(t.ecra->botaoLigar()->isVisible());

  Conta::voltarAoJogo();  // linked: nothing pending any more
  t.parado();
  EXPECT_EQ(t.lobby.refrescosForcados(), 2);
}

TEST(EcraConta, AReturnDuringAnotherActionRefreshesOnceThatActionEnds) {
  Conta t;
  t.abrir();
  t.ecra->botaoLigar()->click();
  t.parado();
  ASSERT_TRUE(t.ecra->codigoLigacao().has_value());
  t.lobby.conta().assinou = true;

  t.ecra->campoNome()->setText(QStringLiteral("Night_Owl"));
  t.ecra->botaoGuardar()->click();
  // click() runs the handler at once and no event has been processed since, so the rename is
  // surely still in flight. Without this check the return below might land on an idle screen and
  // test nothing new.
  ASSERT_TRUE(t.ecra->ocupado());
  Conta::voltarAoJogo();  // while the rename runs
  ASSERT_TRUE(esperarAte([&] { return t.lobby.refrescosForcados() >= 1; }));
  t.parado();
  // The return was neither lost because the screen was busy nor answered twice, and the rename was
  // not sent again.
  EXPECT_EQ(t.lobby.refrescosForcados(), 1);
  EXPECT_EQ(t.a.lobby.contar(QStringLiteral("/api/nome")), 1);
  EXPECT_FALSE(t.ecra->codigoLigacao().has_value());
  EXPECT_TRUE(t.ecra->textoCarteira()->isVisible());
}

TEST(EcraConta, ShowsTheWalletsCardSumAndUnlinks) {
  Conta t;
  t.perfil()["carteira"] = "0x5a3F0e21b8C94d7E6f1A2b3C4d5E6f708192A3b4";
  // Two models with 2 and 3 copies. The line must show the sum of the copies, 5, and not the
  // number of models, 2.
  t.perfil()["cartas"] = {{"101001", 2}, {"205003", 3}};
  t.abrir();
  EXPECT_EQ(t.ecra->linhaCartas()->text(), QStringLiteral("5 Skirmara cards in this wallet"));
  EXPECT_TRUE(t.ecra->textoCarteira()->isVisible());
  EXPECT_FALSE(t.ecra->botaoLigar()->isVisible());

  t.ecra->botaoAtualizarCartas()->click();
  t.parado();
  EXPECT_EQ(t.lobby.refrescosForcados(), 1);

  t.ecra->botaoDesligar()->click();
  t.parado();
  ASSERT_EQ(t.a.lobby.contar(QStringLiteral("/api/desligar")), 1);
  // The body is an empty JSON object, not an absent or null one.
  EXPECT_EQ(t.a.lobby.pedidosPara(QStringLiteral("/api/desligar"))[0].json(), Json::object());
  EXPECT_FALSE(t.ecra->textoCarteira()->isVisible());
  EXPECT_TRUE(t.ecra->botaoLigar()->isVisible());
}

TEST(EcraConta, BlockedListUnblocksAndAFailedLoadShowsNoError) {
  {
    // This fixture lives in its own block so that its destructor, which clears the URL opener,
    // runs before the next fixture installs one.
    Conta t;
    t.lobby.falharBloqueados = true;
    t.abrir();
    EXPECT_TRUE(t.ecra->linhaNinguem()->isVisible());
    EXPECT_EQ(t.ecra->linhaNinguem()->text(), QStringLiteral("Nobody."));
    EXPECT_FALSE(t.avisos()->ativo());
  }
  Conta t;
  // The second player has a null name, which the list must show as "Player" and not as an empty
  // row.
  t.lobby.conta().bloqueados = {{{"id", 31}, {"nome", "Raven"}}, {{"id", 32}, {"nome", nullptr}}};
  t.abrir();
  EXPECT_EQ(t.ecra->nomesBloqueados(), QStringList({QStringLiteral("Raven"), QStringLiteral("Player")}));
  EXPECT_FALSE(t.ecra->linhaNinguem()->isVisible());

  // The unblock goes through, but the reload after it fails: the list shown stays, with no error.
  t.lobby.falharBloqueados = true;
  ASSERT_EQ(t.ecra->botoesDesbloquear().size(), 2u);
  // The row is not removed on the click itself: the list changes with the reload. As that reload
  // fails, both rows stay, although the lobby has already unblocked player 31.
  t.ecra->botoesDesbloquear()[0]->click();
  t.parado();
  const auto pedidos = t.a.lobby.pedidosPara(QStringLiteral("/api/bloquear"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].json(), Json({{"jogador", 31}, {"bloquear", false}}));
  EXPECT_EQ(t.ecra->nomesBloqueados().size(), 2);
  EXPECT_FALSE(t.avisos()->ativo());

  t.lobby.falharBloqueados = false;
  ASSERT_EQ(t.ecra->botoesDesbloquear().size(), 2u);
  // Index 1 is player 32, as the old list is still on screen. One click empties the whole list
  // because this reload works and also brings the earlier unblock of 31.
  t.ecra->botoesDesbloquear()[1]->click();
  t.parado();
  EXPECT_TRUE(t.ecra->nomesBloqueados().isEmpty());
  EXPECT_TRUE(t.ecra->linhaNinguem()->isVisible());
}

TEST(EcraConta, SavesTheNameAsTypedAndShowsTheServersRefusal) {
  Conta t;
  t.perfil()["nome"] = "Falcon";
  t.abrir();
  EXPECT_EQ(t.ecra->campoNome()->text(), QStringLiteral("Falcon"));

  // Two characters, one below the minimum of three. The screen sends it anyway, which is why two
  // rename requests are counted further down, and shows the refusal that comes back.
  t.ecra->campoNome()->setText(QStringLiteral("no"));
  t.ecra->botaoGuardar()->click();
  t.parado();
  EXPECT_EQ(t.aviso(), QStringLiteral("Names have 3 to 16 letters, numbers or _."));
  EXPECT_EQ(t.a.sessao->nome(), QStringLiteral("Falcon"));
  // Clears the refusal, so that the notice read after the next save cannot be this one.
  t.avisos()->dispensar();

  t.ecra->campoNome()->setText(QStringLiteral("Night_Owl"));
  t.ecra->botaoGuardar()->click();
  t.parado();
  ASSERT_EQ(t.a.lobby.contar(QStringLiteral("/api/nome")), 2);
  EXPECT_EQ(t.a.lobby.pedidosPara(QStringLiteral("/api/nome")).back().json(), Json({{"nome", "Night_Owl"}}));
  EXPECT_EQ(t.aviso(), QStringLiteral("Name saved."));
  EXPECT_EQ(t.a.sessao->nome(), QStringLiteral("Night_Owl"));
}

TEST(EcraConta, DeletingShowsTheNewAccountAsTheSessionReloads) {
  Conta t;
  t.perfil()["nome"] = "Falcon";
  t.lobby.conta().bloqueados = {{{"id", 31}, {"nome", "Raven"}}};
  t.abrir();
  // Copied as a number now, because perfil() refers to the lobby's live account and the deletion
  // puts another id in place.
  const auto idAntigo = t.perfil()["id"].get<int>();
  EXPECT_EQ(t.ecra->linhaId()->text(),
            QStringLiteral("Player ID %1 · your account is saved on this device.").arg(idAntigo));

  t.ecra->botaoApagar()->click();
  t.responder(QStringLiteral("Cancel"));
  t.parado();
  EXPECT_EQ(t.a.lobby.contar(QStringLiteral("/api/conta/apagar")), 0);

  QStringList estados;
  // "Connecting…" may last just a moment, so it is sampled at each change of the session instead
  // of being looked for afterwards. Using the screen as context ends the connection when the
  // screen is deleted.
  QObject::connect(t.a.sessao.get(), &Sessao::mudou, t.ecra, [&] {
    if (t.ecra->linhaEstado()->isVisibleTo(t.ecra)) estados << t.ecra->linhaEstado()->text();
  });
  t.ecra->botaoApagar()->click();
  t.responder(QStringLiteral("Delete"));
  // Waits for a different id, not merely for a profile, as the old one may still be there. The
  // null test covers the time when there is none.
  ASSERT_TRUE(esperarAte([&] {
    const auto& p = t.a.sessao->perfil();
    return p && p->id != idAntigo;
  }));
  t.parado();
  EXPECT_TRUE(estados.contains(QStringLiteral("Connecting…")));
  EXPECT_EQ(t.aviso(), QStringLiteral("Account deleted."));
  EXPECT_EQ(t.ecra->campoNome()->text(), QStringLiteral("Falcon"));  // the field keeps what it had
  const auto idNovo = t.a.sessao->perfil()->id.value_or(-1);
  EXPECT_EQ(t.ecra->linhaId()->text(),
            QStringLiteral("Player ID %1 · your account is saved on this device.").arg(idNovo));
  EXPECT_FALSE(t.ecra->linhaEstado()->isVisibleTo(t.ecra));
  EXPECT_TRUE(t.ecra->botaoApagar()->isVisibleTo(t.ecra));
  ASSERT_TRUE(esperarAte([&] { return t.ecra->nomesBloqueados().isEmpty(); }));
  EXPECT_TRUE(t.ecra->linhaNinguem()->isVisibleTo(t.ecra));
}

TEST(EcraConta, PageButtonsSayWhereToGoWhenNoBrowserOpens) {
  Conta t;
  t.abrir();
  t.ecra->botaoTermos()->click();
  ASSERT_EQ(t.abertos.size(), 1u);
  EXPECT_EQ(t.abertos[0], paginaTermos());
  EXPECT_FALSE(t.avisos()->ativo());

  // The opener now reports failure, so the address has to appear in the notice for the player to
  // type it.
  t.browserAbre = false;
  t.ecra->botaoPrivacidade()->click();
  EXPECT_EQ(t.aviso(),
            QStringLiteral("Open ") + paginaPrivacidade().toString() + QStringLiteral(" in your browser."));
}

TEST(EcraConta, OpensFromTheMenuEvenWithoutAProfile) {
  AmbienteSessao a;
  // The session points at an address with no server, so no profile arrives. The screen must still
  // open, show a dash for the id and keep its actions disabled or hidden.
  a.criar(urlSemServidor());
  SkirmaraApp app(*a.sessao);
  app.resize(800, 600);
  app.show();
  app.menu()->botaoConta()->click();
  ASSERT_TRUE(esperarAte([&] { return qobject_cast<EcraConta*>(app.pilha()->topo()) != nullptr; }));
  auto* ecra = qobject_cast<EcraConta*>(app.pilha()->topo());
  EXPECT_EQ(ecra->linhaEstado()->text(), QStringLiteral("Connecting…"));
  EXPECT_FALSE(ecra->botaoGuardar()->isEnabled());
  EXPECT_FALSE(ecra->botaoLigar()->isEnabled());
  EXPECT_FALSE(ecra->botaoApagar()->isVisibleTo(ecra));
  EXPECT_EQ(ecra->linhaId()->text(), QStringLiteral("Player ID — · your account is saved on this device."));
  ecra->fechar();
  QCoreApplication::processEvents();
}

// Every action a player can take on the account screen, through its own buttons and dialog: what the
// lobby received and what the screen shows after.
TEST(EcraConta, EveryActionSendsItsRequestAndShowsItsOutcome) {
  // One row per action: fazer acts through the widgets, caminho and corpo say which request must
  // reach the lobby, and depois checks the screen once it is idle again.
  struct Acao {
    const char* nome;
    bool comCarteira;
    std::function<void(Conta&)> fazer;
    const char* caminho;  // null: nothing is sent
    Json corpo;           // null: a GET, whose query is checked by `depois`
    std::function<void(Conta&)> depois;
  };
  const Acao acoes[] = {
      {"rename", false,
       [](Conta& t) {
         QTest::mouseClick(t.ecra->campoNome(), Qt::LeftButton);
         QTest::keyClick(t.ecra->campoNome(), Qt::Key_A, Qt::ControlModifier);
         // Typing goes to whichever widget has the focus, not straight to the field, so this also
         // proves that the click focused the field. Ctrl+A before it makes the new name replace
         // the old one.
         QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Night_Owl"));
         QTest::mouseClick(t.ecra->botaoGuardar(), Qt::LeftButton);
       },
       "/api/nome", Json{{"nome", "Night_Owl"}},
       [](Conta& t) {
         EXPECT_EQ(t.aviso(), QStringLiteral("Name saved."));
         EXPECT_EQ(t.a.sessao->nome(), QStringLiteral("Night_Owl"));
         EXPECT_EQ(t.ecra->campoNome()->text(), QStringLiteral("Night_Owl"));
       }},
      {"link wallet", false, [](Conta& t) { QTest::mouseClick(t.ecra->botaoLigar(), Qt::LeftButton); },
       "/api/ligar", Json::object(),
       [](Conta& t) {
         EXPECT_TRUE(t.ecra->linhaCodigo()->isVisible());
         EXPECT_EQ(t.ecra->linhaCodigo()->textoVisivel(), QStringLiteral("Code: K7Q2-9XMD"));
         ASSERT_EQ(t.abertos.size(), 1u);
         EXPECT_EQ(t.abertos[0], QUrl(QStringLiteral("https://skirmara.gg/link?c=K7Q2-9XMD")));
       }},
      {"check the link", false,
       [](Conta& t) {
         // Checking needs a pending code, so the link is requested and finished first. The
         // signature comes in between, which makes the check the step that discovers it.
         QTest::mouseClick(t.ecra->botaoLigar(), Qt::LeftButton);
         t.parado();
         t.lobby.conta().assinou = true;
         QTest::mouseClick(t.ecra->botaoVerificar(), Qt::LeftButton);
       },
       "/api/eu", Json(),
       [](Conta& t) {
         EXPECT_EQ(t.lobby.refrescosForcados(), 1);
         EXPECT_FALSE(t.ecra->codigoLigacao().has_value());
         EXPECT_TRUE(t.ecra->textoCarteira()->isVisible());
         EXPECT_EQ(t.ecra->linhaCartas()->text(), QStringLiteral("5 Skirmara cards in this wallet"));
       }},
      {"refresh cards", true,
       [](Conta& t) {
         t.lobby.conta().assinou = true;
         // The screen opened with 2 + 3 = 5 cards; the refresh must bring 4 + 3 = 7, so a sum left
         // over from before would show.
         t.lobby.cartasAssinadas = {{"101001", 4}, {"205003", 3}};
         QTest::mouseClick(t.ecra->botaoAtualizarCartas(), Qt::LeftButton);
       },
       "/api/eu", Json(),
       [](Conta& t) {
         EXPECT_EQ(t.lobby.refrescosForcados(), 1);
         EXPECT_EQ(t.ecra->linhaCartas()->text(), QStringLiteral("7 Skirmara cards in this wallet"));
       }},
      {"unlink", true, [](Conta& t) { QTest::mouseClick(t.ecra->botaoDesligar(), Qt::LeftButton); },
       "/api/desligar", Json::object(),
       [](Conta& t) {
         EXPECT_FALSE(t.ecra->textoCarteira()->isVisible());
         EXPECT_TRUE(t.ecra->botaoLigar()->isVisible());
       }},
      {"unblock", false,
       [](Conta& t) {
         ASSERT_EQ(t.ecra->botoesDesbloquear().size(), 1u);
         QTest::mouseClick(t.ecra->botoesDesbloquear()[0], Qt::LeftButton);
       },
       "/api/bloquear", Json{{"jogador", 31}, {"bloquear", false}},
       [](Conta& t) {
         EXPECT_TRUE(t.ecra->nomesBloqueados().isEmpty());
         EXPECT_TRUE(t.ecra->linhaNinguem()->isVisible());
       }},
      {"delete the account", false,
       [](Conta& t) {
         QTest::mouseClick(t.ecra->botaoApagar(), Qt::LeftButton);
         ASSERT_TRUE(esperarAte([&] { return t.dialogo() != nullptr; }));
         EXPECT_EQ(t.dialogo()->rotuloTitulo()->text(), QStringLiteral("Delete account?"));
         t.responder(QStringLiteral("Delete"));
       },
       "/api/conta/apagar", Json::object(),
       [](Conta& t) {
         ASSERT_TRUE(esperarAte([&] { return t.a.sessao->perfil() && t.a.sessao->perfil()->id != 100; }));
         t.parado();
         EXPECT_EQ(t.aviso(), QStringLiteral("Account deleted."));
         EXPECT_EQ(t.ecra->linhaId()->text(),
                   QStringLiteral("Player ID %1 · your account is saved on this device.")
                       .arg(t.a.sessao->perfil()->id.value_or(-1)));
       }},
      {"terms of use", false, [](Conta& t) { QTest::mouseClick(t.ecra->botaoTermos(), Qt::LeftButton); },
       nullptr, Json(),
       [](Conta& t) {
         ASSERT_EQ(t.abertos.size(), 1u);
         EXPECT_EQ(t.abertos[0], paginaTermos());
       }},
      {"privacy policy", false,
       [](Conta& t) { QTest::mouseClick(t.ecra->botaoPrivacidade(), Qt::LeftButton); }, nullptr, Json(),
       [](Conta& t) {
         ASSERT_EQ(t.abertos.size(), 1u);
         EXPECT_EQ(t.abertos[0], paginaPrivacidade());
       }},
  };
  for (const auto& acao : acoes) {
    SCOPED_TRACE(acao.nome);
    Conta t;
    t.lobby.conta().bloqueados = {{{"id", 31}, {"nome", "Raven"}}};
    if (acao.comCarteira) {
      t.perfil()["carteira"] = "0x5a3F0e21b8C94d7E6f1A2b3C4d5E6f708192A3b4";
      t.perfil()["cartas"] = {{"101001", 2}, {"205003", 3}};
    }
    t.abrir();
    // ASSERT inside a helper or a lambda leaves just that function. Without this test the loop
    // would go on with a screen that may be null.
    if (::testing::Test::HasFatalFailure()) return;
    // Opening the screen may already have used this path. With one earlier request, antes is 1,
    // and index 1 below is the first request made by the action itself.
    const int antes = acao.caminho ? t.a.lobby.contar(QString::fromLatin1(acao.caminho)) : 0;
    const auto todosAntes = t.a.lobby.pedidos().size();
    acao.fazer(t);
    if (::testing::Test::HasFatalFailure()) return;
    if (acao.caminho) {
      ASSERT_TRUE(esperarAte([&] { return t.a.lobby.contar(QString::fromLatin1(acao.caminho)) > antes; }));
      if (!acao.corpo.is_null()) {
        EXPECT_EQ(t.a.lobby.pedidosPara(QString::fromLatin1(acao.caminho))[antes].json(), acao.corpo);
      }
    }
    t.parado();
    if (!acao.caminho) {
      // Read after settling, so a request sent late by a page button would be counted too.
      EXPECT_EQ(t.a.lobby.pedidos().size(), todosAntes);
    }
    acao.depois(t);
  }
}

// One action at a time: while one runs every action button rests, and they come back when it ends.
TEST(EcraConta, ARunningActionDisablesEveryActionButtonUntilItEnds) {
  Conta t;
  t.lobby.conta().bloqueados = {{{"id", 31}, {"nome", "Raven"}}};
  t.abrir();
  ASSERT_EQ(t.ecra->botoesDesbloquear().size(), 1u);
  // Looked up afresh at each use: the unblock buttons belong to a list that can be reloaded, and a
  // stored pointer could then be stale.
  const auto botoes = [&] {
    return std::vector<QPushButton*>{t.ecra->botaoGuardar(), t.ecra->botaoLigar(), t.ecra->botaoApagar(),
                                     t.ecra->botoesDesbloquear()[0]};
  };
  for (auto* b : botoes()) EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();

  t.ecra->campoNome()->setText(QStringLiteral("Night_Owl"));
  t.ecra->botaoGuardar()->click();
  // The rename's request cannot have been answered yet: no event has run since the click.
  EXPECT_TRUE(t.ecra->ocupado());
  for (auto* b : botoes()) EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
  // QAbstractButton::click() does nothing on a disabled button, so no link request may appear
  // after the rename ends.
  t.ecra->botaoLigar()->click();  // disabled: nothing starts
  t.parado();
  EXPECT_EQ(t.a.lobby.contar(QStringLiteral("/api/ligar")), 0);
  EXPECT_EQ(t.a.lobby.contar(QStringLiteral("/api/nome")), 1);
  EXPECT_FALSE(t.ecra->ocupado());
  for (auto* b : botoes()) EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
}

// The stats line puts each number in its place, and a count written as 420.0 reads as 420.
TEST(EcraConta, StatsLineShowsEachNumberInItsPlace) {
  // The four numbers of the first case all differ, so two swapped places would show. The others
  // cover missing keys and null stats, which read as 0.
  struct Caso {
    Json stats;
    const char* linha;
  } casos[] = {
      {{{"partidas", 12}, {"vitorias", 5}, {"abates", 37}, {"mortes", 21}},
       "Matches 12 · Wins 5 · Kills 37 · Deaths 21"},
      {{{"partidas", 420.0}, {"abates", 9}}, "Matches 420 · Wins 0 · Kills 9 · Deaths 0"},
      {nullptr, "Matches 0 · Wins 0 · Kills 0 · Deaths 0"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.linha);
    Conta t;
    t.perfil()["stats"] = c.stats;
    t.abrir();
    EXPECT_EQ(t.ecra->linhaStats()->text(), QString::fromUtf8(c.linha));
  }
}

// A button disabled while its action runs hands the keyboard on; when the action ends it comes back
// instead of staying as a focus ring on "Terms of Use".
TEST(EcraConta, NoFocusIsLeftOnTheTermsButtonAfterABusyState) {
  struct Caso {
    const char* nome;
    std::function<QPushButton*(EcraConta&)> botao;
  } casos[] = {
      {"Save", [](EcraConta& e) { return e.botaoGuardar(); }},
      {"Link wallet", [](EcraConta& e) { return e.botaoLigar(); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Conta t;
    t.lobby.url = "https://evil.example/";  // the link fails after the code arrives: a notice, no browser
    t.abrir();
    // Focus is meaningful just in an active window; without the wait, focusWidget() could be null
    // and the last check would fail for the wrong reason.
    t.janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(t.janela.get()));
    QPushButton* b = c.botao(*t.ecra);
    QTest::mouseClick(b, Qt::LeftButton);
    t.parado();
    EXPECT_NE(QApplication::focusWidget(), t.ecra->botaoTermos());
    EXPECT_FALSE(t.ecra->botaoTermos()->hasFocus());
    // Stronger than the two checks above: the focus must be back on the clicked button, not on
    // nothing or on another widget.
    EXPECT_EQ(QApplication::focusWidget(), b);
  }
}

// After deleting the account no item of the old inventory shows, neither with the new account nor when
// the new account cannot be made.
TEST(EcraConta, NoItemOfTheDeletedAccountsInventoryShowsAfterwards) {
  for (const bool falhaNova : {false, true}) {
    SCOPED_TRACE(falhaNova ? "the new account fails" : "a new account");
    Conta t;
    const Carta* capacete = catalogo::carta(301101);
    ASSERT_TRUE(capacete);
    // A card without a slot of its own is filed under its category. The same key is used in all
    // the entries below, so the item and the equipped set agree.
    const std::string lugar = capacete->lugar ? *capacete->lugar : capacete->categoria;
    auto& inv = t.lobby.conta().inventario;
    inv["itens"] = Json::array({{{"id", "it-1"},
                                 {"modelo", 301101},
                                 {"nome", capacete->nome},
                                 {"lugar", lugar},
                                 {"raridade", 0},
                                 {"referencia", 10},
                                 {"queima", 3},
                                 {"anuncio", nullptr},
                                 {"equipado", Json::array({{{"conjunto", 0}, {"lugar", lugar}}})}}});
    inv["lugares"]["conjuntos"][0][lugar] = {{"modelo", 301101}, {"origem", "jogo"}};
    t.abrir();
    if (::testing::Test::HasFatalFailure()) return;
    // Loads the old inventory into the session first. Without it, finding no "it-1" after the
    // deletion would prove nothing.
    auto carga = correr(t.a.sessao->carregarInventario());
    ASSERT_TRUE(esperarAte([&] { return carga->pronta; }));
    ASSERT_TRUE(t.a.sessao->inventario().has_value());
    ASSERT_NE(t.a.sessao->inventario()->toJson().dump().find("it-1"), std::string::npos);

    // Set just before the deletion, so the old account opens normally and the failure meets the
    // creation of the new one.
    t.lobby.falharContaNova = falhaNova;
    QTest::mouseClick(t.ecra->botaoApagar(), Qt::LeftButton);
    t.responder(QStringLiteral("Delete"));
    ASSERT_TRUE(esperarAte([&] { return t.a.lobby.contar(QStringLiteral("/api/conta/apagar")) == 1; }));
    // The two runs end differently: with a recorded error and no start in progress, or with a
    // profile. Waiting for a profile in the failing run would end in a timeout.
    ASSERT_TRUE(esperarAte([&] {
      return falhaNova ? t.a.sessao->erro().has_value() && !t.a.sessao->aIniciar()
                       : t.a.sessao->perfil().has_value();
    }));
    t.parado();
    const auto& depois = t.a.sessao->inventario();
    EXPECT_TRUE(!depois || depois->toJson().dump().find("it-1") == std::string::npos);

    auto* inventario = new EcraInventario(0, *t.a.sessao);
    // The account screen's parent is the page stack, so the inventory opens on top of it, in the
    // same window and session as a player would see it.
    qobject_cast<kit::PilhaPaginas*>(t.ecra->parentWidget())->empurrar(inventario);
    ASSERT_TRUE(esperarAte([&] { return !inventario->carga()->aCarregar(); }));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(inventario->linhasItens().empty());
    // An empty item list is not enough: a slot row can carry its own entry for an equipped model.
    // A null entry is an empty slot and passes.
    for (const auto* l : inventario->linhas()) {
      EXPECT_TRUE(!l->entrada() || l->entrada()->modelo != 301101) << l->lugar();
    }
    // Asked again because opening the inventory screen ran a load of its own, which could have
    // brought the old item back into the session.
    const auto& agora = t.a.sessao->inventario();
    EXPECT_TRUE(!agora || agora->toJson().dump().find("it-1") == std::string::npos);
    inventario->fechar();
  }
}
