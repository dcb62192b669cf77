// The clan screen against the test lobby: what it shows and what the lobby receives.
#include <functional>
#include <memory>

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "support/cla_ui.h"
#include "ui/ecras/ecra_cla.h"
#include "ui/kit/avisos.h"
#include "ui/kit/carga.h"
#include "ui/kit/controles.h"
#include "ui/kit/dialogos.h"
#include "ui/kit/folha.h"
#include "ui/kit/paginas.h"

namespace skirmara {
namespace {

using nlohmann::json;
using teste::esperarAte;
using teste::LobbyCla;

// Drives the clan screen as a player would and reads back what it shows. A test first shapes the
// lobby through clas, then calls entrarEmLobos() or semCla(), which start the session and open the
// screen. The helpers that assert return early on failure without ending the test that called
// them.
struct Cena : teste::CenaCla {
  // Gives an empty string both when there is no notice area yet and when no notice is showing, so
  // a test can wait for a text without checking for the widget first.
  QString aviso() {
    auto* a = ecra->findChild<kit::Avisos*>();
    return a && a->ativo() ? a->atual() : QString();
  }
  int avisosEmEspera() {
    auto* a = ecra->findChild<kit::Avisos*>();
    return a ? a->emEspera() : 0;
  }
  void entrarEmLobos() {
    // Set before arrancar(), so the session already finds the player in clan 1 when it starts.
    clas->meuCla = 1;
    arrancar();
    abrir();
    ASSERT_TRUE(ecra->meuCla());
  }
  // Not in a clan: Wolves lists Boss and Raven only.
  void semCla() {
    // The player has id 7. The row is erased before the session starts, so the screen opens on the
    // list of clans and Wolves has two members left.
    std::erase_if(clas->clas[0].membros, [](const LobbyCla::Membro& m) { return m.id == 7; });
    arrancar();
    abrir();
    ASSERT_FALSE(ecra->meuCla());
  }
  // Counts the requests received so far on this path, including those made while the screen
  // opened. Tests therefore compare with an earlier count or clear the list first.
  int contar(const char* caminho) const { return amb.lobby.contar(QString::fromLatin1(caminho)); }

  // Null when the member has no row. Waits call it again on each try instead of keeping the
  // pointer, since the rows may change when an answer arrives.
  detalhe::LinhaMembro* linha(std::int64_t id) const {
    for (auto* l : ecra->linhasMembros())
      if (l->membro().id == id) return l;
    return nullptr;
  }
  // Clicks `ancora`, waits for its pop-up menu and clicks the entry `item` in it.
  void escolherNoMenu(QWidget* ancora, const QString& item) {
    ASSERT_TRUE(ancora);
    // A real mouse event, so a disabled or covered button fails here as it would for a player.
    QTest::mouseClick(ancora, Qt::LeftButton);
    QMenu* m = nullptr;
    ASSERT_TRUE(esperarAte([&] {
      // The menu is looked up among the button's own children, so it must be created with that
      // button as its parent. The visibility check passes over menus that are closed.
      for (auto* x : ancora->findChildren<QMenu*>())
        if (x->isVisible()) m = x;
      return m != nullptr;
    }));
    QAction* a = nullptr;
    for (auto* x : m->actions())
      if (x->text() == item) a = x;
    ASSERT_TRUE(a) << item.toStdString();
    // Clicks the middle of the entry's rectangle instead of triggering the action directly, which
    // also takes the menu through its normal closing.
    QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
  }
  void escolherNaLinha(std::int64_t id, const QString& item) {
    auto* l = linha(id);
    ASSERT_TRUE(l);
    escolherNoMenu(l->botaoMenu(), item);
  }
  template <class T>
  T* aberta() {
    // Skips dialogs and sheets already answered, which may still be visible when the next one
    // opens, as when a message sheet leads to a report dialog. T needs respondida(). The result is
    // null if nothing opens in time.
    T* d = nullptr;
    esperarAte([&] {
      for (auto* x : janela->findChildren<T*>())
        if (x->isVisible() && !x->respondida()) d = x;
      return d != nullptr;
    });
    return d;
  }
  static void clicar(QWidget* raiz, const QString& texto) {
    ASSERT_TRUE(raiz);
    // Matches the exact text of a visible button and stops at the first one. FAIL is reached only
    // when the loop found none.
    for (auto* b : raiz->findChildren<QPushButton*>())
      if (b->text() == texto && b->isVisible()) return QTest::mouseClick(b, Qt::LeftButton);
    FAIL() << "no button " << texto.toStdString();
  }
  // The dialog that opened shows `titulo`; its button `botao` is pressed.
  void responder(const QString& titulo, const QString& botao) {
    // Checks the title before pressing, so an unexpected dialog that happens to have the same
    // button is still reported.
    auto* d = aberta<kit::Dialogo>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->rotuloTitulo()->text(), titulo);
    clicar(d, botao);
  }
  // A chat line from Raven, then its actions (a long press, or the context menu as here) and `entrada`.
  void acaoNaMensagem(const QString& entrada) {
    // Message 500 comes from player 11. The chat must be empty beforehand, because the wait below
    // expects exactly one line.
    clas->mensagem(500, 11, "Raven", "hello");
    ASSERT_TRUE(esperarAte([&] { return ecra->linhasChat().size() == 1; }));
    ASSERT_TRUE(ecra->linhasChat()[0]->reage());
    auto* lista = ecra->listaChat();
    QRect r;
    // The rectangle is empty until the list has laid out its row, and an event sent before that
    // would miss the message.
    ASSERT_TRUE(esperarAte([&] { return !(r = lista->retangulo(0)).isEmpty(); }));
    // The event carries the point twice, in the viewport's coordinates and in the screen's, and
    // goes straight to the viewport, where the list receives its mouse input.
    QContextMenuEvent e(QContextMenuEvent::Mouse, r.center(), lista->viewport()->mapToGlobal(r.center()));
    QCoreApplication::sendEvent(lista->viewport(), &e);
    auto* f = aberta<kit::Folha>();
    ASSERT_TRUE(f);
    clicar(f, entrada);
  }
  // Types into the widget that has the keyboard, as a player would.
  static void digitar(const QString& texto) {
    // Typing goes to whichever widget has the focus, so a dialog that does not focus its first
    // field makes the test fail.
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), texto);
  }
  static QString foco() {
    // Returns a word instead of an empty name, so a failed comparison shows that nothing had the
    // focus.
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("none");
  }
};

// Gives TEST_F tests the helpers as their own members. The table tests use plain TEST and build a
// new Cena for each case, so no state passes from one to the next.
struct Fixture : ::testing::Test, Cena {};

using EcraClaTeste = Fixture;

// Every action a player can take on this screen, through its own buttons, menus, sheets and dialogs:
// what the lobby received and what the screen shows after.
TEST(EcraClaAcoes, EveryActionSendsItsRequestAndShowsItsOutcome) {
  // Starting points: outside a clan, in Wolves as a plain member, as its leader, or as its leader
  // with the clan closed to the public.
  enum class Inicio { semCla, membro, lider, liderFechado };
  struct Acao {
    const char* nome;
    Inicio inicio;
    std::function<void(Cena&)> fazer;
    const char* caminho;  // null: nothing over REST (the chat goes over the channel)
    // A null json() skips the body check, as for the search. json::object() does not: leaving must
    // send an empty object.
    json corpo;
    std::function<void(Cena&)> depois;
  };
  const auto semAviso = [](Cena& c) {
    // Runs several rounds of events first, so a notice that is still on its way would have
    // appeared by the time of the check.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(c.aviso().isEmpty()) << c.aviso().toStdString();
  };
  const Acao acoes[] = {
      {"create",
       Inicio::semCla,
       [](Cena& c) {
         QTest::mouseClick(c.ecra->botaoCriar(), Qt::LeftButton);
         ASSERT_TRUE(c.aberta<kit::Dialogo>());
         EXPECT_EQ(Cena::foco(), QStringLiteral("campoNome"));
         Cena::digitar(QStringLiteral("Night Owls"));
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
         EXPECT_EQ(Cena::foco(), QStringLiteral("campoTag"));
         // Typed in lower case; the request below must carry it as "NOX".
         Cena::digitar(QStringLiteral("nox"));
         c.responder(QStringLiteral("Create a clan"), QStringLiteral("Create"));
       },
       "/api/clas",
       {{"nome", "Night Owls"}, {"tag", "NOX"}, {"aberto", true}},
       [](Cena& c) {
         ASSERT_TRUE(esperarAte([&] { return c.ecra->vistaCla()->isVisible(); }));
         EXPECT_EQ(c.ecra->titulo(), QStringLiteral("[NOX] Night Owls"));
         // A new clan holds only its founder, and the viewer's own row has no menu.
         ASSERT_EQ(c.ecra->linhasMembros().size(), 1u);
         EXPECT_EQ(c.ecra->linhasMembros()[0]->botaoMenu(), nullptr);  // the own row
         auto* codigo = c.ecra->findChild<QLabel*>(QStringLiteral("codigoConvite"));
         EXPECT_TRUE(codigo->isVisible());
         EXPECT_EQ(codigo->text(), QStringLiteral("Invite code: K7Q2ZX"));
       }},
      {"create invite-only",
       Inicio::semCla,
       [](Cena& c) {
         QTest::mouseClick(c.ecra->botaoCriar(), Qt::LeftButton);
         auto* d = c.aberta<kit::Dialogo>();
         ASSERT_TRUE(d);
         Cena::digitar(QStringLiteral("Quiet"));
         QTest::mouseClick(d->findChild<QLineEdit*>(QStringLiteral("campoTag")), Qt::LeftButton);
         Cena::digitar(QStringLiteral("qt1"));
         // The switch starts on, as the first case shows by sending aberto true without touching
         // it. This click turns it off, and the body must then say false.
         QTest::mouseClick(d->findChild<QWidget*>(QStringLiteral("interruptorAberto")), Qt::LeftButton);
         bool subtitulo = false;
         for (auto* l : d->findChildren<QLabel*>())
           subtitulo |= l->text() == QStringLiteral("Invite code only");
         EXPECT_TRUE(subtitulo);
         c.responder(QStringLiteral("Create a clan"), QStringLiteral("Create"));
       },
       "/api/clas",
       {{"nome", "Quiet"}, {"tag", "QT1"}, {"aberto", false}},
       [](Cena& c) {
         ASSERT_TRUE(esperarAte([&] { return c.ecra->meuCla().has_value(); }));
         EXPECT_EQ(c.ecra->titulo(), QStringLiteral("[QT1] Quiet"));
         // The entry names the change on offer, not the current state: a closed clan offers to let
         // anyone join.
         EXPECT_EQ(c.ecra->itensOpcoes().value(0), QStringLiteral("Let anyone join"));
       }},
      {"join from the list",
       Inicio::semCla,
       [](Cena& c) {
         // Wolves is the one clan listed; it is open and has room.
         ASSERT_EQ(c.ecra->botoesEntrar().size(), 1u);
         QTest::mouseClick(c.ecra->botoesEntrar()[0], Qt::LeftButton);
       },
       "/api/cla/entrar",
       {{"id", 1}},
       [](Cena& c) {
         ASSERT_TRUE(esperarAte([&] { return c.ecra->vistaCla()->isVisible(); }));
         EXPECT_EQ(c.ecra->titulo(), QStringLiteral("[WLF] Wolves"));
         // Boss and Raven plus the player who just joined, hence "3 / 30" in the label.
         EXPECT_EQ(c.ecra->linhasMembros().size(), 3u);
         EXPECT_EQ(c.ecra->findChild<QLabel*>(QStringLiteral("contagemMembros"))->text(),
                   QStringLiteral("Members 3 / 30"));
         ASSERT_TRUE(esperarAte([&] { return c.contar("/api/cla/mensagens") >= 1; }));  // its history
       }},
      {"join with invite code",
       Inicio::semCla,
       [](Cena& c) {
         // Closed, so the code is the way in. The change is made after the screen opened and
         // affects only the lobby's side.
         c.clas->clas[0].aberto = false;
         c.clas->codigoParaTodos = true;  // a server that tells members the code too
         QTest::mouseClick(c.ecra->botaoCodigo(), Qt::LeftButton);
         ASSERT_TRUE(c.aberta<kit::Dialogo>());
         EXPECT_EQ(Cena::foco(), QStringLiteral("campoCodigo"));
         Cena::digitar(QStringLiteral("  k7q2 "));
         // The field turns letters into capitals while typing but keeps the spaces, which go when
         // the request is built: "  k7q2 " shows as "  K7Q2 " and is sent as "K7Q2".
         EXPECT_EQ(QApplication::focusWidget()->property("text").toString(), QStringLiteral("  K7Q2 "));
         c.responder(QStringLiteral("Join with invite code"), QStringLiteral("Join"));
       },
       "/api/cla/entrar",
       {{"codigo", "K7Q2"}},
       [](Cena& c) {
         ASSERT_TRUE(esperarAte([&] { return c.ecra->vistaCla()->isVisible(); }));
         EXPECT_EQ(c.ecra->titulo(), QStringLiteral("[WLF] Wolves"));
         // Only the leader sees the code, whatever the server sends.
         EXPECT_FALSE(c.ecra->findChild<QLabel*>(QStringLiteral("codigoConvite"))->isVisible());
       }},
      {"search", Inicio::semCla,
       [](Cena& c) {
         // A second clan that matches the search, so the lobby has two to choose between when
         // "rav" arrives.
         c.clas->clas.push_back({2, "Ravens", "RAV", 30, true, "R", 50, {{50, "a"}}, 0});
         QTest::mouseClick(c.ecra->campoProcura(), Qt::LeftButton);
         Cena::digitar(QStringLiteral("rav"));
         QTest::keyClick(c.ecra->campoProcura(), Qt::Key_Return);
       },
       "/api/clas", json(),
       [](Cena& c) {
         // Takes the last request on the path, because opening the screen had already asked for
         // the list.
         EXPECT_EQ(c.amb.lobby.pedidosPara(QStringLiteral("/api/clas")).back().consulta,
                   QStringLiteral("q=rav"));
         ASSERT_TRUE(esperarAte([&] { return c.ecra->botoesEntrar().size() == 1; }));
       }},
      {"mute 10 min",
       Inicio::lider,
       [](Cena& c) { c.escolherNaLinha(9, QStringLiteral("Mute 10 min")); },
       "/api/cla/silenciar",
       {{"jogador", 9}, {"minutos", 10}},
       [](Cena& c) {
         // The row is fetched again on each try and checked for null, since the answer may replace
         // the rows while this waits.
         ASSERT_TRUE(esperarAte([&] { return c.linha(9) && c.linha(9)->membro().silenciado; }));
         EXPECT_EQ(c.linha(9)->nomeMostrado(), QStringLiteral("Boss (muted)"));
       }},
      {"mute 1 hour",
       Inicio::lider,
       [](Cena& c) { c.escolherNaLinha(9, QStringLiteral("Mute 1 hour")); },
       "/api/cla/silenciar",
       {{"jogador", 9}, {"minutos", 60}},
       [](Cena& c) {
         ASSERT_TRUE(esperarAte([&] { return c.linha(9) && c.linha(9)->membro().silenciado; }));
       }},
      {"mute 24 hours",
       Inicio::lider,
       [](Cena& c) { c.escolherNaLinha(9, QStringLiteral("Mute 24 hours")); },
       "/api/cla/silenciar",
       {{"jogador", 9}, {"minutos", 1440}},
       [](Cena& c) {
         // The menu speaks of hours but the request of minutes: 24 * 60 = 1440.
         ASSERT_TRUE(esperarAte([&] { return c.linha(9) && c.linha(9)->membro().silenciado; }));
       }},
      {"unmute",
       Inicio::lider,
       [](Cena& c) { c.escolherNaLinha(11, QStringLiteral("Unmute")); },
       "/api/cla/silenciar",
       {{"jogador", 11}, {"minutos", 0}},
       [](Cena& c) {
         // Raven starts out muted. Unmuting uses the same request as muting, with 0 minutes, and
         // the name must lose its "(muted)".
         ASSERT_TRUE(esperarAte([&] { return c.linha(11) && !c.linha(11)->membro().silenciado; }));
         EXPECT_EQ(c.linha(11)->nomeMostrado(), QStringLiteral("Raven"));
       }},
      {"remove from clan",
       Inicio::lider,
       [](Cena& c) { c.escolherNaLinha(11, QStringLiteral("Remove from clan")); },
       "/api/cla/expulsar",
       {{"jogador", 11}},
       [](Cena& c) {
         // Three rows become two, and Raven's is the one that went.
         ASSERT_TRUE(esperarAte([&] { return c.ecra->linhasMembros().size() == 2; }));
         EXPECT_EQ(c.linha(11), nullptr);
       }},
      {"leave", Inicio::membro,
       [](Cena& c) { c.escolherNoMenu(c.ecra->botaoOpcoes(), QStringLiteral("Leave clan")); },
       "/api/cla/sair", json::object(),
       [](Cena& c) {
         // Leaving must bring back the other view, the general title and the list, and hide the
         // options button, which has no use outside a clan.
         ASSERT_TRUE(esperarAte([&] { return c.ecra->vistaSemCla()->isVisible(); }));
         EXPECT_EQ(c.ecra->titulo(), QStringLiteral("Clans"));
         EXPECT_FALSE(c.ecra->botaoOpcoes()->isVisible());
         ASSERT_TRUE(esperarAte([&] { return c.ecra->botoesEntrar().size() == 1; }));  // searched again
       }},
      {"make invite-only",
       Inicio::lider,
       [](Cena& c) { c.escolherNoMenu(c.ecra->botaoOpcoes(), QStringLiteral("Make invite-only")); },
       "/api/cla/config",
       {{"aberto", false}},
       [](Cena& c) {
         // The entry turns into its opposite once the new setting is in, which shows that the
         // answer reached the screen.
         ASSERT_TRUE(
             esperarAte([&] { return c.ecra->itensOpcoes().value(0) == QStringLiteral("Let anyone join"); }));
       }},
      {"let anyone join",
       Inicio::liderFechado,
       [](Cena& c) { c.escolherNoMenu(c.ecra->botaoOpcoes(), QStringLiteral("Let anyone join")); },
       "/api/cla/config",
       {{"aberto", true}},
       [](Cena& c) {
         ASSERT_TRUE(esperarAte(
             [&] { return c.ecra->itensOpcoes().value(0) == QStringLiteral("Make invite-only"); }));
       }},
      {"new invite code",
       Inicio::lider,
       [](Cena& c) { c.escolherNoMenu(c.ecra->botaoOpcoes(), QStringLiteral("New invite code")); },
       "/api/cla/config",
       {{"novoCodigo", true}},
       [](Cena& c) {
         // The same label is kept through the change, so the pointer stays usable while its text
         // is replaced.
         auto* codigo = c.ecra->findChild<QLabel*>(QStringLiteral("codigoConvite"));
         ASSERT_TRUE(esperarAte([&] { return codigo->text() != QStringLiteral("Invite code: K7Q2"); }));
         // Compares with the code the lobby now holds, so showing just any different text would
         // not pass.
         EXPECT_EQ(codigo->text(),
                   QStringLiteral("Invite code: ") + QString::fromStdString(c.clas->clas[0].codigo));
         EXPECT_TRUE(codigo->isVisible());
       }},
      {"report a member",
       Inicio::membro,
       [](Cena& c) {
         // Two steps: the row's menu opens a dialog of reasons, and the text of the button pressed
         // there is what goes out as motivo.
         c.escolherNaLinha(11, QStringLiteral("Report"));
         c.responder(QStringLiteral("Report Raven"), QStringLiteral("Cheating"));
       },
       "/api/denunciar",
       {{"tipo", "jogador"}, {"alvo", 11}, {"motivo", "Cheating"}},
       semAviso},
      {"block a member",
       Inicio::membro,
       [](Cena& c) { c.escolherNaLinha(9, QStringLiteral("Block")); },
       "/api/bloquear",
       {{"jogador", 9}, {"bloquear", true}},
       [semAviso](Cena& c) {
         // The history was loaded once on opening, so a second request means the block made the
         // chat reload.
         ASSERT_TRUE(esperarAte([&] { return c.contar("/api/cla/mensagens") >= 2; }));  // the chat reloads
         semAviso(c);
       }},
      {"report a message",
       Inicio::membro,
       [](Cena& c) {
         // Three steps: the context menu opens a sheet, its entry opens the dialog of reasons, and
         // a button there sends the report. The target is the message's id 500, not its sender's
         // 11.
         c.acaoNaMensagem(QStringLiteral("Report message"));
         c.responder(QStringLiteral("Report message from Raven"), QStringLiteral("Scam or spam"));
       },
       "/api/denunciar",
       {{"tipo", "mensagem"}, {"alvo", 500}, {"motivo", "Scam or spam"}},
       [](Cena& c) {
         ASSERT_TRUE(esperarAte([&] { return !c.aviso().isEmpty(); }));
         EXPECT_EQ(c.aviso(), QStringLiteral("Thanks. The report was sent."));
       }},
      {"block a message's sender",
       Inicio::membro,
       [](Cena& c) { c.acaoNaMensagem(QStringLiteral("Block Raven")); },
       "/api/bloquear",
       {{"jogador", 11}, {"bloquear", true}},
       [](Cena& c) {
         ASSERT_TRUE(esperarAte([&] { return !c.aviso().isEmpty(); }));
         EXPECT_EQ(c.aviso(), QStringLiteral("Raven is blocked."));
         // Not waited for: the notice comes after the reload, so both history requests have been
         // made by the time it shows.
         EXPECT_GE(c.contar("/api/cla/mensagens"), 2);
       }},
      {"send a message", Inicio::membro,
       [](Cena& c) {
         QTest::mouseClick(c.ecra->campoMensagem(), Qt::LeftButton);
         Cena::digitar(QStringLiteral("  gg all "));
         QTest::mouseClick(c.ecra->findChild<QPushButton*>(QStringLiteral("enviar")), Qt::LeftButton);
       },
       nullptr, json(),
       [](Cena& c) {
         ASSERT_TRUE(esperarAte([&] { return !c.amb.lobby.framesDoTipo("chat").empty(); }));
         // The spaces around the text are dropped before sending: "  gg all " goes out as "gg
         // all".
         EXPECT_EQ(c.amb.lobby.framesDoTipo("chat").back(), (json{{"t", "chat"}, {"texto", "gg all"}}));
         ASSERT_TRUE(esperarAte([&] { return c.ecra->linhasChat().size() == 1; }));
         EXPECT_EQ(c.ecra->linhasChat()[0]->textoMostrado(), QStringLiteral("Falcon: gg all"));
         // The field must be emptied after sending, so the next message does not start with the
         // old text.
         EXPECT_TRUE(c.ecra->campoMensagem()->text().isEmpty());
       }},
  };
  for (const auto& a : acoes) {
    SCOPED_TRACE(a.nome);
    Cena c;
    if (a.inicio == Inicio::semCla) {
      c.semCla();
    } else {
      // Any start other than plain member makes player 7 the leader. Both settings go in before
      // the screen opens, since it reads them on loading.
      if (a.inicio != Inicio::membro) c.clas->clas[0].lider = 7;
      c.clas->clas[0].aberto = a.inicio != Inicio::liderFechado;
      c.entrarEmLobos();
    }
    // A failed ASSERT inside a helper or a lambda leaves only that function, so the loop has to
    // ask whether one failed before it goes on.
    if (::testing::Test::HasFatalFailure()) return;
    // Counted after opening, because the screen may already have used the same path: the list of
    // clans also comes from "/api/clas". The action has to raise this number.
    const int antes = a.caminho ? c.contar(a.caminho) : 0;
    a.fazer(c);
    if (::testing::Test::HasFatalFailure()) return;
    if (a.caminho) {
      ASSERT_TRUE(esperarAte([&] { return c.contar(a.caminho) > antes; }));
      if (!a.corpo.is_null()) {
        EXPECT_EQ(c.amb.lobby.pedidosPara(QString::fromLatin1(a.caminho)).back().json(), a.corpo);
      }
    }
    a.depois(c);
    if (::testing::Test::HasFatalFailure()) return;
    c.ecra->fechar();
    // Lets the event loop run briefly after closing, so that pending work finishes before c is
    // destroyed.
    QTest::qWait(10);
  }
}

// A failed block shows its error; a block whose chat reload fails shows the reload's error: neither
// says "is blocked.".
TEST(EcraClaAcoes, ABlockNoticeOnlyFollowsABlockAndItsReload) {
  struct Caso {
    const char* nome;
    // Both ways to block are tried with both failures, because they start from different places on
    // the screen.
    bool membro;  // the member menu's "Block", else the message sheet's
    bool falhaBloquear;
    const char* esperado;
  } casos[] = {
      {"member, block refused", true, true, "You cannot block a clan leader."},
      {"message, block refused", false, true, "You cannot block a clan leader."},
      {"message, chat reload fails", false, false, "The chat is resting."},
      {"member, chat reload fails", true, false, "The chat is resting."},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    Cena c;
    c.entrarEmLobos();
    if (::testing::Test::HasFatalFailure()) return;
    // Set once the screen is open, so the first history load has succeeded and only the reload
    // after the block can fail.
    if (k.falhaBloquear)
      c.clas->erroBloquear = "You cannot block a clan leader.";
    else
      c.clas->erroHistorico = "The chat is resting.";
    if (k.membro)
      c.escolherNaLinha(11, QStringLiteral("Block"));
    else
      c.acaoNaMensagem(QStringLiteral("Block Raven"));
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(esperarAte([&] { return !c.aviso().isEmpty(); }));
    EXPECT_EQ(c.aviso(), QString::fromUtf8(k.esperado));
    // In all four cases the block itself was sent once. When the reload fails, the block has
    // already gone through, yet the notice is the reload's error.
    ASSERT_EQ(c.contar("/api/bloquear"), 1);
    EXPECT_EQ(c.amb.lobby.pedidosPara(QStringLiteral("/api/bloquear")).back().json(),
              (json{{"jogador", 11}, {"bloquear", true}}));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    // An empty queue shows that no "is blocked." waits behind the error for its turn.
    EXPECT_EQ(c.avisosEmEspera(), 0);
  }
}

// Without its history the clan still shows, and the feed follows live messages from then on; lines of a
// clan left behind never come back.
TEST(EcraClaAcoes, AFailedHistoryNeverHidesTheClanOrItsLiveMessages) {
  // The first pass opens straight into Wolves with a failing history. The second loads Wolves'
  // history, leaves, and joins Room, whose history then fails.
  for (const bool juntar : {false, true}) {
    SCOPED_TRACE(juntar ? "join after leaving another clan" : "open in a clan");
    Cena c;
    c.clas->clas.push_back({2, "Room", "ROO", 30, true, "C", 53, {{53, "Dove"}}, 0});
    if (juntar) {
      // One old line from Boss, which must be gone once the player is in Room.
      c.clas->historico =
          json::array({{{"id", 1}, {"jogador", 9}, {"nome", "Boss"}, {"texto", "old"}, {"ts", 1}}});
      c.entrarEmLobos();
      if (::testing::Test::HasFatalFailure()) return;
      ASSERT_TRUE(esperarAte([&] { return c.ecra->linhasChat().size() == 1; }));
      c.escolherNoMenu(c.ecra->botaoOpcoes(), QStringLiteral("Leave clan"));
      // Outside a clan the list holds Wolves and then Room, so index 1 below is Room.
      ASSERT_TRUE(esperarAte([&] { return c.ecra->botoesEntrar().size() == 2; }));
      // Switched on only after the old line was loaded, so the failure falls on the clan being
      // joined.
      c.clas->erroHistorico = "The chat is resting.";
      QTest::mouseClick(c.ecra->botoesEntrar()[1], Qt::LeftButton);
      ASSERT_TRUE(esperarAte([&] { return c.ecra->meuCla().has_value(); }));
    } else {
      c.clas->erroHistorico = "The chat is resting.";
      c.entrarEmLobos();
      if (::testing::Test::HasFatalFailure()) return;
    }
    ASSERT_TRUE(esperarAte([&] { return !c.aviso().isEmpty(); }));
    EXPECT_EQ(c.aviso(), QStringLiteral("The chat is resting."));
    EXPECT_TRUE(c.ecra->vistaCla()->isVisible());
    EXPECT_EQ(c.ecra->titulo(), juntar ? QStringLiteral("[ROO] Room") : QStringLiteral("[WLF] Wolves"));
    // The error is shown, yet the title, the members and the message field stay usable, and the
    // feed is empty instead of keeping the line from Wolves.
    EXPECT_FALSE(c.ecra->linhasMembros().empty());
    EXPECT_TRUE(c.ecra->campoMensagem()->isVisible());
    EXPECT_TRUE(c.ecra->linhasChat().empty());
    c.clas->mensagem(600, 53, "Dove", "welcome");
    ASSERT_TRUE(esperarAte([&] { return !c.ecra->linhasChat().empty(); }));
    // Exactly one line: the live message arrives and nothing from the earlier clan comes back with
    // it.
    ASSERT_EQ(c.ecra->linhasChat().size(), 1u);
    EXPECT_EQ(c.ecra->linhasChat()[0]->textoMostrado(), QStringLiteral("Dove: welcome"));
    c.ecra->fechar();
    QTest::qWait(10);
  }
}

TEST_F(EcraClaTeste, ASecondRemovalWithTheSameProfileStillEndsInTheNoClanView) {
  entrarEmLobos();
  // Removed, joins again, removed again. The second removal tells the session the same as the
  // first did, and the screen must still react to it.
  for (int vez = 1; vez <= 2; ++vez) {
    SCOPED_TRACE(vez);
    clas->expulsarEu();
    ASSERT_TRUE(esperarAte([&] { return !ecra->meuCla() && ecra->vistaSemCla()->isVisible(); }));
    ASSERT_TRUE(esperarAte([&] { return ecra->botoesEntrar().size() == 1; }));
    // The last round ends in the no-clan view, so there is no joining again.
    if (vez == 2) break;
    QTest::mouseClick(ecra->botoesEntrar()[0], Qt::LeftButton);
    // Waits for the session as well as the screen to hold the clan. Otherwise the second removal
    // could find a session that still says "no clan" and see no change.
    ASSERT_TRUE(esperarAte([&] { return ecra->meuCla() && amb.sessao->cla().has_value(); }));
  }
  EXPECT_EQ(ecra->titulo(), QStringLiteral("Clans"));
}

TEST_F(EcraClaTeste, JoinIsEnabledOnlyForOpenClansWithRoom) {
  // Three reasons in one list: Full has 2 of 2 members, Closed has room but is not open, and Room
  // is open with 1 of 30. Player 7 is in none of them, so the screen opens without a clan.
  clas->clas = {{2, "Full", "FUL", 2, true, "A", 50, {{50, "a"}, {51, "b"}}, 0},
                {3, "Closed", "CLO", 30, false, "B", 52, {{52, "c"}}, 0},
                {4, "Room", "ROO", 30, true, "C", 53, {{53, "d"}}, 0}};
  arrancar();
  abrir();
  EXPECT_EQ(ecra->titulo(), QStringLiteral("Clans"));
  const auto b = ecra->botoesEntrar();
  ASSERT_EQ(b.size(), 3u);
  EXPECT_FALSE(b[0]->isEnabled());
  EXPECT_FALSE(b[1]->isEnabled());
  EXPECT_TRUE(b[2]->isEnabled());
  b[2]->click();
  ASSERT_TRUE(esperarAte([&] { return ecra->meuCla().has_value(); }));
  ASSERT_TRUE(esperarAte([&] { return amb.lobby.contar(QStringLiteral("/api/cla/entrar")) == 1; }));
  // The third button must send id 4, the clan's own id and not its place in the list.
  EXPECT_EQ(amb.lobby.pedidosPara(QStringLiteral("/api/cla/entrar")).back().json(), (json{{"id", 4}}));
  EXPECT_EQ(ecra->titulo(), QStringLiteral("[ROO] Room"));
}

TEST_F(EcraClaTeste, SearchQueryIsOneEncodedComponent) {
  arrancar();
  abrir();
  // The space, "&", "#" and "ñ" need encoding to survive in a query. The lobby's consulta gives
  // the text decoded, so it can be compared as typed.
  const QString texto = QStringLiteral("a b&q=x#y ñ");
  ecra->campoProcura()->setText(QStringLiteral("  ") + texto);
  // Forgets the request made on opening, so the count of 1 below belongs to this search.
  amb.lobby.limparPedidos();
  QTest::keyClick(ecra->campoProcura(), Qt::Key_Return);
  ASSERT_TRUE(esperarAte([&] { return amb.lobby.contar(QStringLiteral("/api/clas")) == 1; }));
  // Trimmed, the whole text arrives as the one value of q (nothing cut at "#", no extra "q" from "&").
  EXPECT_EQ(amb.lobby.pedidosPara(QStringLiteral("/api/clas")).back().consulta, QStringLiteral("q=") + texto);
}

TEST_F(EcraClaTeste, RowMenusFollowTheViewerAndSkipTheOwnRow) {
  // The leader's menu starts with the moderation entries and ends with the two that any member
  // has.
  const QStringList lider{"Mute 10 min",      "Mute 1 hour", "Mute 24 hours", "Unmute",
                          "Remove from clan", "Report",      "Block"};
  const QStringList membro{"Report", "Block"};
  struct Caso {
    std::int64_t lider;
    QStringList outros;
  } casos[] = {{7, lider}, {9, membro}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.lider);
    // The lobby is changed before each opening, because the screen takes the leader from what it
    // loads.
    clas->clas[0].lider = c.lider;
    clas->codigoParaTodos = true;  // only the leader's screen shows it even so
    clas->meuCla = 1;
    // The session is started once. The second round keeps it and just opens the screen again.
    if (!amb.sessao) arrancar();
    abrir();
    const auto linhas = ecra->linhasMembros();
    ASSERT_EQ(linhas.size(), 3u);
    for (auto* l : linhas) {
      if (l->membro().id == 7) {
        EXPECT_EQ(l->botaoMenu(), nullptr);
      } else {
        ASSERT_NE(l->botaoMenu(), nullptr);
        EXPECT_EQ(l->itens(), c.outros);
      }
    }
    // The star marks the leader, so Boss has it when id 9 leads and not when the player does. The
    // rows come in the lobby's order: Boss, the player, Raven.
    EXPECT_EQ(linhas[0]->nomeMostrado(), c.lider == 9 ? QStringLiteral("Boss ★") : QStringLiteral("Boss"));
    EXPECT_EQ(linhas[2]->nomeMostrado(), QStringLiteral("Raven (muted)"));
    auto* codigo = ecra->findChild<QLabel*>(QStringLiteral("codigoConvite"));
    // The lobby sends the code in both rounds, so hiding it from a plain member is up to the
    // screen.
    EXPECT_EQ(codigo->isVisible(), c.lider == 7);
    if (c.lider == 7) {
      EXPECT_EQ(codigo->text(), QStringLiteral("Invite code: K7Q2"));
    }
    ecra->fechar();
    // Gives the closed screen time to go away before the next round opens another.
    QTest::qWait(20);
  }
}

TEST_F(EcraClaTeste, RemovedByTheLeaderSwitchesToTheNoClanView) {
  entrarEmLobos();
  EXPECT_EQ(ecra->vistaCla()->isVisible(), true);
  // Taken after the opening load, so the checks below count only what the removal causes.
  const int antes = amb.lobby.contar(QStringLiteral("/api/cla"));
  clas->expulsarEu();
  ASSERT_TRUE(esperarAte([&] { return !ecra->meuCla() && ecra->vistaSemCla()->isVisible(); }));
  EXPECT_EQ(ecra->titulo(), QStringLiteral("Clans"));
  // The list must be there and loading at an end, so the profile read next meets a screen at rest.
  ASSERT_TRUE(esperarAte([&] { return !ecra->carga()->aCarregar() && ecra->botoesEntrar().size() == 1; }));
  // Another profile saying the same, read to its end: it starts no reload, and none came before it.
  auto perfil = teste::correr(amb.sessao->atualizarPerfil());
  ASSERT_TRUE(esperarAte([&] { return perfil->pronta; }));
  EXPECT_FALSE(ecra->carga()->aCarregar());
  // Exactly one more: the removal reloads the clan once, and a second profile with the same
  // content adds nothing.
  EXPECT_EQ(amb.lobby.contar(QStringLiteral("/api/cla")), antes + 1);  // one reload for the new profile
}

// One action at a time: while one waits for its answer, the buttons that would start another rest, and
// when it ends they are back and its answer shows.
TEST_F(EcraClaTeste, WhileAnActionRunsTheOthersRest) {
  clas->clas[0].lider = 7;
  entrarEmLobos();
  // Holds back the answer to this path until libertar(), which keeps the action running for as
  // long as the test needs. It has to be set before the click.
  clas->reter = {QStringLiteral("/api/cla/silenciar")};
  // Taken before the action starts and used only while its answer is held. After the release the
  // rows are looked up again, because the answer may have replaced them.
  auto* menuBoss = linha(9)->botaoMenu();
  auto* menuRaven = linha(11)->botaoMenu();
  ASSERT_TRUE(menuBoss->isEnabled() && ecra->botaoOpcoes()->isEnabled());
  escolherNaLinha(9, QStringLiteral("Mute 1 hour"));
  ASSERT_TRUE(amb.lobby.esperarPedido(QStringLiteral("/api/cla/silenciar")));
  // The action is known by a key made from the member's id, but it rests all the menus, Raven's
  // included.
  EXPECT_TRUE(ecra->acoes().aCorrer(QStringLiteral("membro:9")));
  EXPECT_FALSE(menuBoss->isEnabled());
  EXPECT_FALSE(menuRaven->isEnabled());
  EXPECT_FALSE(ecra->botaoOpcoes()->isEnabled());
  // A click on a resting button must not open its menu, nor send anything: the count at the end is
  // still 1.
  QTest::mouseClick(ecra->botaoOpcoes(), Qt::LeftButton);
  for (auto* m : ecra->botaoOpcoes()->findChildren<QMenu*>()) EXPECT_FALSE(m->isVisible());

  amb.lobby.libertar(QStringLiteral("/api/cla/silenciar"));
  ASSERT_TRUE(esperarAte([&] { return !ecra->acoes().ocupado(); }));
  // The answer was applied as well as the buttons restored, so Boss now shows as muted.
  ASSERT_TRUE(linha(9) && linha(9)->membro().silenciado);
  EXPECT_TRUE(linha(9)->botaoMenu()->isEnabled());
  EXPECT_TRUE(linha(11)->botaoMenu()->isEnabled());
  EXPECT_TRUE(ecra->botaoOpcoes()->isEnabled());
  EXPECT_EQ(amb.lobby.contar(QStringLiteral("/api/cla/silenciar")), 1);
}

// Removed from the clan while a leader's action waits: the reload shows the no-clan view, and the
// action's late answer (the clan as it was) does not bring the clan back.
TEST_F(EcraClaTeste, AnActionsAnswerForAClanLeftMeanwhileIsDropped) {
  clas->clas[0].lider = 7;
  entrarEmLobos();
  clas->reter = {QStringLiteral("/api/cla/config")};
  escolherNoMenu(ecra->botaoOpcoes(), QStringLiteral("Make invite-only"));
  // Waits until the lobby has the request, so the removal below really happens in the middle of
  // the action.
  ASSERT_TRUE(amb.lobby.esperarPedido(QStringLiteral("/api/cla/config")));
  clas->expulsarEu();
  // The reload finishes although the action's answer is still held, so the view changes without
  // waiting for it.
  ASSERT_TRUE(esperarAte([&] { return !ecra->meuCla() && !ecra->carga()->aCarregar(); }));
  ASSERT_TRUE(esperarAte([&] { return ecra->botoesEntrar().size() == 1; }));
  EXPECT_FALSE(ecra->botaoCriar()->isEnabled());  // the action still runs

  amb.lobby.libertar(QStringLiteral("/api/cla/config"));
  // From here the late answer has been dealt with. It describes Wolves with the player in it, and
  // the screen must stay as the reload left it.
  ASSERT_TRUE(esperarAte([&] { return !ecra->acoes().ocupado(); }));
  EXPECT_FALSE(ecra->meuCla());
  EXPECT_TRUE(ecra->vistaSemCla()->isVisible());
  EXPECT_EQ(ecra->titulo(), QStringLiteral("Clans"));
  EXPECT_FALSE(ecra->botoesEntrar()[0]->isEnabled());  // Wolves is invite only now
  EXPECT_TRUE(ecra->botaoCriar()->isEnabled());
}

// The history keeps its newest 200, like the live feed; the next live message moves the window on by one.
TEST_F(EcraClaTeste, HistoryOf250ShowsItsNewest200AndALiveMessageMovesThemOn) {
  // Ids run from 1 to 250. An even i is written by player 0 and an odd one by Raven, so both kinds
  // of line occur.
  for (int i = 0; i < 250; ++i)
    clas->historico.push_back({{"id", i + 1},
                               {"jogador", i % 2 ? 11 : 0},
                               {"nome", "Raven"},
                               {"texto", "m" + std::to_string(i)},
                               {"ts", 1}});
  entrarEmLobos();
  ASSERT_TRUE(esperarAte([&] { return ecra->linhasChat().size() == 200; }));
  // 250 - 200 + 1 = 51 is the oldest id kept. It was made with i = 50, which is even, hence player
  // 0.
  EXPECT_EQ(ecra->linhasChat().front()->mensagem().id, 51);
  EXPECT_TRUE(ecra->linhasChat().front()->sistema());  // id 51, from player 0
  EXPECT_EQ(ecra->linhasChat().back()->mensagem().id, 250);
  ecra->campoMensagem()->setText(QStringLiteral("  hi all  "));
  QTest::keyClick(ecra->campoMensagem(), Qt::Key_Return);
  // The count stays at 200 when a line is added to a full feed, so the wait watches the last id
  // instead.
  ASSERT_TRUE(esperarAte([&] { return ecra->linhasChat().back()->mensagem().id != 250; }));
  ASSERT_EQ(ecra->linhasChat().size(), 200u);
  ASSERT_FALSE(amb.lobby.framesDoTipo("chat").empty());
  EXPECT_EQ(amb.lobby.framesDoTipo("chat").back()["texto"], "hi all");
  EXPECT_EQ(ecra->linhasChat().back()->textoMostrado(), QStringLiteral("Falcon: hi all"));
  EXPECT_FALSE(ecra->linhasChat().back()->reage());  // own message
  // One line came in at the end and one dropped off the front, so the oldest moves from 51 to 52.
  EXPECT_EQ(ecra->linhasChat().front()->mensagem().id, 52);
  EXPECT_TRUE(ecra->campoMensagem()->text().isEmpty());
  EXPECT_EQ(ecra->campoMensagem()->maxLength(), 200);
}

TEST_F(EcraClaTeste, TabsAt700AndPanelsAt701) {
  entrarEmLobos();
  // 700 is the last width with tabs and 701 the first with panels side by side. Going back to 700
  // shows that the change works in both directions.
  for (const auto& [largura, lado] : {std::pair{700, false}, std::pair{701, true}, std::pair{700, false}}) {
    pilha->resize(largura, 600);
    janela->resize(largura, 600);
    // Lets the resize and the layout that follows take effect before anything is measured.
    QCoreApplication::processEvents();
    SCOPED_TRACE(largura);
    EXPECT_EQ(ecra->vistaCla()->width(), largura);
    EXPECT_EQ(ecra->vistaCla()->emLadoALado(), lado);
    EXPECT_EQ(ecra->vistaCla()->abas()->isVisible(), !lado);
    // On tabs only the chosen part shows ("Chat" first).
    EXPECT_EQ(ecra->findChild<QWidget*>(QStringLiteral("painelMembros"))->isVisible(), lado);
    EXPECT_TRUE(ecra->findChild<QWidget*>(QStringLiteral("painelChat"))->isVisible());
  }
}

}  // namespace
}  // namespace skirmara
