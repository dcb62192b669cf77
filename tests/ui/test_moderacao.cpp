// Report and block: what is sent, what is shown afterwards, and that cancelling or leaving sends or shows
// nothing.
#include <memory>

#include <gtest/gtest.h>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "support/lobby_teste.h"
#include "support/sessao_teste.h"
#include "ui/ecras/moderacao.h"
#include "ui/kit/avisos.h"
#include "ui/kit/dialogos.h"
#include "ui/kit/paginas.h"

namespace skirmara {
namespace {

using nlohmann::json;
using teste::correr;
using teste::esperarAte;
using teste::Resposta;

// Gives each test a lobby with canned answers, a session, and a window whose page stack shows
// `ecra`, where dialogs and notices appear. A test starts a moderation flow with correr, clicks
// through the dialog if one opens, waits for `pronta`, then compares the result, the last request
// body and the notice.
struct Fixture : ::testing::Test {
  teste::AmbienteSessao amb;
  Sessao* sessao = nullptr;
  std::unique_ptr<QWidget> janela = std::make_unique<QWidget>();
  // `janela` must stay declared above this member, since the initialiser uses it. As a child of
  // the window, the stack is deleted with it.
  kit::PilhaPaginas* pilha = new kit::PilhaPaginas(janela.get());
  kit::Pagina* ecra = new kit::Pagina;

  void SetUp() override {
    // Both endpoints succeed by default. A test that needs an error or a delay registers the route
    // again before it starts the flow.
    amb.lobby.rota("POST", QStringLiteral("/api/denunciar"), Resposta::de({{"ok", true}}));
    amb.lobby.rota("POST", QStringLiteral("/api/bloquear"), Resposta::de({{"ok", true}}));
    sessao = &amb.criar();
    janela->resize(700, 500);
    pilha->resize(700, 500);
    pilha->empurrar(ecra);
    // Without a shown window no child counts as visible, and dialogo() would never find its
    // dialog.
    janela->show();
  }

  // The open dialog (answered ones may linger hidden until their deferred deletion).
  kit::Dialogo* dialogo() {
    // Stays null if the wait ends with no visible dialog.
    kit::Dialogo* d = nullptr;
    esperarAte([&] {
      for (auto* x : ecra->findChildren<kit::Dialogo*>())
        if (x->isVisible()) d = x;
      return d != nullptr;
    });
    return d;
  }
  static QPushButton* botao(QWidget* raiz, const QString& texto) {
    for (auto* b : raiz->findChildren<QPushButton*>())
      if (b->text() == texto) return b;
    return nullptr;
  }
  // Texts of the reason dialog's rows, top to bottom.
  static QStringList linhas(kit::Dialogo* d) {
    QStringList l;
    // The order comes from the object tree, not from positions on screen.
    for (auto* b : d->findChildren<QPushButton*>()) l << b->text();
    return l;
  }
  // Empty both when no notice object exists yet and when one exists but shows nothing, so tests
  // can check for silence in one way.
  QString aviso() {
    auto* a = ecra->findChild<kit::Avisos*>();
    return a && a->ativo() ? a->atual() : QString();
  }
  json corpoDe(const QString& caminho) {
    const auto p = amb.lobby.pedidosPara(caminho);
    // The latest request wins. With none, the result is a null json, which fails the comparison
    // with an expected object.
    return p.empty() ? json() : p.back().json();
  }
};

using Moderacao = Fixture;

TEST_F(Moderacao, ReasonDialogListsTheReasonsInOrderThenCancel) {
  // The flow is now waiting for an answer, so the test can go on and click the dialog itself; `r`
  // receives the result later.
  auto r = correr(moderacao::pedirMotivo(ecra, QStringLiteral("Report Falcon")));
  auto* d = dialogo();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->rotuloTitulo()->text(), QStringLiteral("Report Falcon"));
  EXPECT_EQ(linhas(d), (QStringList{QStringLiteral("Offensive or hateful"), QStringLiteral("Sexual content"),
                                    QStringLiteral("Scam or spam"), QStringLiteral("Cheating"),
                                    QStringLiteral("Other"), QStringLiteral("Cancel")}));
  botao(d, QStringLiteral("Scam or spam"))->click();
  ASSERT_TRUE(esperarAte([&] { return r->pronta; }));
  // Two optionals are nested here: the outer one says whether the flow has produced a result, the
  // inner one whether a reason was chosen. The dereference removes only the outer one.
  EXPECT_EQ(*r->valor, std::optional<QString>(QStringLiteral("Scam or spam")));
}

TEST_F(Moderacao, InMatchReportsSendTheTypeThePlayerIdAndTheReasonThenThank) {
  struct Caso {
    const char* acao;
    const char* titulo;
    const char* tipo;
  } casos[] = {
      {"desenho", "Report drawing of Falcon", "desenho"},
      {"jogador", "Report Falcon", "jogador"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.acao);
    // Starts each pass with an empty log, so corpoDe cannot return the request of the pass before.
    amb.lobby.limparPedidos();
    auto r = correr(
        moderacao::acaoJogador(ecra, QString::fromUtf8(c.acao), 77, QStringLiteral("Falcon"), *sessao));
    auto* d = dialogo();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->rotuloTitulo()->text(), QString::fromUtf8(c.titulo));
    botao(d, QStringLiteral("Cheating"))->click();
    ASSERT_TRUE(esperarAte([&] { return r->pronta; }));
    EXPECT_EQ(r->valor, std::optional<bool>(true));
    EXPECT_EQ(corpoDe(QStringLiteral("/api/denunciar")),
              (json{{"tipo", c.tipo}, {"alvo", 77}, {"motivo", "Cheating"}}));
    EXPECT_EQ(aviso(), QStringLiteral("Thanks. The report was sent."));
    // Both passes expect the same thanks text, so a notice left from the first would let the
    // second pass without showing its own.
    ecra->findChild<kit::Avisos*>()->dispensar();
  }
}

TEST_F(Moderacao, CancellingTheReasonSendsNothingAndShowsNothing) {
  auto r =
      correr(moderacao::acaoJogador(ecra, QStringLiteral("jogador"), 77, QStringLiteral("Falcon"), *sessao));
  botao(dialogo(), QStringLiteral("Cancel"))->click();
  ASSERT_TRUE(esperarAte([&] { return r->pronta; }));
  EXPECT_EQ(r->valor, std::optional<bool>(false));
  // A marker request after the flow ended: once it has arrived, anything the flow sent would have too.
  auto marca = correr(moderacao::bloquear(*sessao, 1, true));
  ASSERT_TRUE(amb.lobby.esperarPedido(QStringLiteral("/api/bloquear")));
  ASSERT_TRUE(esperarAte([&] { return marca->pronta; }));
  // Counts requests to every path, so a stray one to some other endpoint fails here too.
  ASSERT_EQ(amb.lobby.pedidos().size(), 1u);  // the marker alone
  EXPECT_EQ(amb.lobby.contar(QStringLiteral("/api/denunciar")), 0);
  EXPECT_TRUE(aviso().isEmpty());
}

TEST_F(Moderacao, BlockAndUnblockUseTheSameEndpoint) {
  // Blocking asks for no reason: the flow goes straight to the request, with no dialog to answer.
  auto r =
      correr(moderacao::acaoJogador(ecra, QStringLiteral("bloquear"), 12, QStringLiteral("Falcon"), *sessao));
  ASSERT_TRUE(esperarAte([&] { return r->pronta; }));
  EXPECT_EQ(corpoDe(QStringLiteral("/api/bloquear")), (json{{"jogador", 12}, {"bloquear", true}}));
  EXPECT_EQ(aviso(), QStringLiteral("Falcon is blocked. You will not see their messages or drawings."));
  // Clears the block notice, because the last check expects none after unblocking.
  ecra->findChild<kit::Avisos*>()->dispensar();

  auto d = correr(moderacao::desbloquear(ecra, 12, *sessao));
  ASSERT_TRUE(esperarAte([&] { return d->pronta; }));
  EXPECT_EQ(d->valor, std::optional<bool>(true));
  EXPECT_EQ(corpoDe(QStringLiteral("/api/bloquear")), (json{{"jogador", 12}, {"bloquear", false}}));
  EXPECT_TRUE(aviso().isEmpty());
}

TEST_F(Moderacao, ClanChatBlockReloadsTheChatBeforeTheShortNotice) {
  // The starting text tells a callback that never ran from one that ran while no notice was
  // showing.
  QString avisoNaRecarga = QStringLiteral("unset");
  // Captures by reference, so the locals it uses must outlive the flow started below.
  auto recarregar = [&]() -> QCoro::Task<void> {
    avisoNaRecarga = aviso();
    co_return;
  };
  auto r = correr(moderacao::bloquearRemetente(ecra, 5, QStringLiteral("Mira"), recarregar, *sessao));
  ASSERT_TRUE(esperarAte([&] { return r->pronta; }));
  EXPECT_EQ(avisoNaRecarga, QString());
  EXPECT_EQ(aviso(), QStringLiteral("Mira is blocked."));
  EXPECT_EQ(corpoDe(QStringLiteral("/api/bloquear")), (json{{"jogador", 5}, {"bloquear", true}}));
}

TEST_F(Moderacao, ClanMessageReportSendsTheMessageIdAndMemberReportShowsNoNotice) {
  auto r = correr(moderacao::denunciarMensagem(ecra, 9001, QStringLiteral("Mira"), *sessao));
  auto* d = dialogo();
  EXPECT_EQ(d->rotuloTitulo()->text(), QStringLiteral("Report message from Mira"));
  botao(d, QStringLiteral("Other"))->click();
  ASSERT_TRUE(esperarAte([&] { return r->pronta; }));
  // For the type "mensagem", `alvo` carries the message id; for "jogador" it carries a player id,
  // as in the member report below.
  EXPECT_EQ(corpoDe(QStringLiteral("/api/denunciar")),
            (json{{"tipo", "mensagem"}, {"alvo", 9001}, {"motivo", "Other"}}));
  EXPECT_EQ(aviso(), QStringLiteral("Thanks. The report was sent."));
  ecra->findChild<kit::Avisos*>()->dispensar();

  auto m = correr(moderacao::denunciarMembro(ecra, 31, QStringLiteral("Ray"), *sessao));
  d = dialogo();
  EXPECT_EQ(d->rotuloTitulo()->text(), QStringLiteral("Report Ray"));
  botao(d, QStringLiteral("Sexual content"))->click();
  ASSERT_TRUE(esperarAte([&] { return m->pronta; }));
  // With no notice on this path, the true result is what tells the caller that the report went
  // through.
  EXPECT_EQ(m->valor, std::optional<bool>(true));
  EXPECT_EQ(corpoDe(QStringLiteral("/api/denunciar")),
            (json{{"tipo", "jogador"}, {"alvo", 31}, {"motivo", "Sexual content"}}));
  EXPECT_TRUE(aviso().isEmpty());
}

TEST_F(Moderacao, FailedRequestShowsTheErrorTextInsteadOfTheThanks) {
  // Replaces the ok answer from SetUp. The text under "erro" is what the notice must show, word
  // for word.
  amb.lobby.rota("POST", QStringLiteral("/api/denunciar"),
                 Resposta::de({{"erro", "You reported this player already."}}, 429));
  auto r =
      correr(moderacao::acaoJogador(ecra, QStringLiteral("jogador"), 77, QStringLiteral("Falcon"), *sessao));
  botao(dialogo(), QStringLiteral("Cheating"))->click();
  ASSERT_TRUE(esperarAte([&] { return r->pronta; }));
  // Cancelling also gives false; the notice is what sets a failed request apart.
  EXPECT_EQ(r->valor, std::optional<bool>(false));
  EXPECT_EQ(aviso(), QStringLiteral("You reported this player already."));
}

TEST_F(Moderacao, ScreenClosedWhileTheRequestIsPendingShowsNothing) {
  Resposta lenta = Resposta::de({{"ok", true}});
  // Holds the answer back long enough for the page to close while the request is still open.
  lenta.atrasoMs = 150;
  amb.lobby.rota("POST", QStringLiteral("/api/bloquear"), lenta);
  auto* outro = new kit::Pagina;
  pilha->empurrar(outro);
  auto r = correr(
      moderacao::acaoJogador(outro, QStringLiteral("bloquear"), 12, QStringLiteral("Falcon"), *sessao));
  // Closing only after the request has arrived makes sure the flow is past sending and waiting for
  // its answer.
  ASSERT_TRUE(esperarAte([&] { return amb.lobby.contar(QStringLiteral("/api/bloquear")) == 1; }));
  outro->fechar();
  ASSERT_TRUE(esperarAte([&] { return r->pronta; }));
  // The page underneath must not inherit the notice either; here not even the notice object has
  // been created on it.
  EXPECT_EQ(ecra->findChild<kit::Avisos*>(), nullptr);
  EXPECT_TRUE(aviso().isEmpty());
}

TEST_F(Moderacao, PlayerMenuOffersReportDrawingOnlyForACustomLook) {
  // The third argument marks a custom look, and only then does the menu gain "Report drawing".
  MenuJogador comLook(77, QStringLiteral("Falcon"), true, *sessao, ecra);
  MenuJogador semLook(78, QStringLiteral("Ray"), false, *sessao, ecra);
  EXPECT_EQ(comLook.toolTip(), QStringLiteral("Report or block"));
  EXPECT_EQ(comLook.itens(), (QStringList{QStringLiteral("Report drawing"), QStringLiteral("Report player"),
                                          QStringLiteral("Block")}));
  EXPECT_EQ(semLook.itens(), (QStringList{QStringLiteral("Report player"), QStringLiteral("Block")}));

  // Choosing "Block" from the open menu sends the block for that player.
  semLook.show();
  semLook.click();
  QMenu* m = nullptr;
  ASSERT_TRUE(esperarAte([&] { return (m = semLook.findChild<QMenu*>()) && m->isVisible(); }));
  // Guards the index below: without a custom look there are two entries, and "Block" is the
  // second.
  ASSERT_EQ(m->actions().size(), 2);
  m->actions()[1]->trigger();
  // Triggering an action from code does not close the popup, so it is closed by hand.
  m->close();
  ASSERT_TRUE(esperarAte([&] { return amb.lobby.contar(QStringLiteral("/api/bloquear")) == 1; }));
  EXPECT_EQ(corpoDe(QStringLiteral("/api/bloquear")), (json{{"jogador", 78}, {"bloquear", true}}));
  // The count above rises when the request arrives, but the notice follows the answer, so it needs
  // its own wait.
  ASSERT_TRUE(esperarAte([&] { return !aviso().isEmpty(); }));
  EXPECT_EQ(aviso(), QStringLiteral("Ray is blocked. You will not see their messages or drawings."));
}

}  // namespace
}  // namespace skirmara
