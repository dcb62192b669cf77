// Pictures of the account screen: without and with a wallet, a pending link code, blocked players, the
// delete dialog, and huge server texts; at 800×600 and 1920×1080 ("@2x" at a device scale of 2).
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "platform/opcoes.h"
#include "platform/preferencias.h"
#include "platform/relogio.h"
#include "platform/tarefas.h"
#include "rede/sessao.h"
#include "support/ecras_acesso.h"
#include "support/lobby_conta.h"
#include "support/lobby_teste.h"
#include "support/segredos_falsos.h"
#include "ui/app_shell.h"
#include "ui/ecras/ecra_conta.h"
#include "ui/kit/avisos.h"
#include "ui/kit/dialogos.h"
#include "ui/kit/paginas.h"

namespace skirmara {

using Json = nlohmann::json;

namespace {

// Follows one account through its states on a single screen: no wallet, a link code, a linked
// wallet, blocked players and the delete dialog, then unlinks it so the next window size starts
// over. The test lobby's data is changed first and the matching button is clicked after, so each
// answer already carries the new state. After the two sizes, a last screen is shown with oversized
// texts. parado() is the usual wait between a click and its picture, and a dialog is given a fixed
// time.
void esperarMs(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qSleep(5);
  }
}

// Events are processed before the grab so that the latest layout is painted. The folder is created
// nowhere here, so it has to exist already.
void guardarComo(QWidget* w, const QString& pasta, const QString& nome) {
  QCoreApplication::processEvents();
  const QString f = QDir(pasta).filePath(nome + QStringLiteral(".png"));
  w->window()->grab().save(f);
  std::printf("%s\n", qPrintable(f));
}

// Events run first because the bar's maximum is brought up to date by the layout. With fundo false
// it goes back to the top, and without a scroll area it does nothing.
void rolar(EcraConta* e, bool fundo) {
  if (auto* area = e->findChild<QScrollArea*>()) {
    QCoreApplication::processEvents();
    area->verticalScrollBar()->setValue(fundo ? area->verticalScrollBar()->maximum() : 0);
  }
}

// First waits for the screen to report that it is no longer busy, then a little longer so the
// result is laid out and painted.
void parado(EcraConta* e) {
  teste::esperarAte([e] { return !e->ocupado(); }, 3000);
  esperarMs(150);
}

}  // namespace

void capturarConta(const QString& pasta) {
  teste::LobbyTeste lobby;
  teste::LobbyConta contas(lobby);
  auto& conta = contas.conta();
  conta.perfil["nome"] = "Falcon";
  conta.perfil["stats"] = {{"partidas", 142}, {"vitorias", 77}, {"abates", 1203}, {"mortes", 968}};

  QTemporaryDir dir;
  teste::SegredosFalsos segredos;
  Preferencias prefs(dir.filePath(QStringLiteral("preferencias.ini")));
  Opcoes o;
  o.lobbyUrl = lobby.url();
  o.dataDir = dir.path();
  Sessao sessao(o, Relogio::eu(), prefs, segredos, Aleatorio(5));
  SkirmaraApp app(sessao);
  app.show();
  [](Sessao& x) -> QCoro::Task<void> { co_await x.iniciar(); }(sessao);
  teste::esperarAte([&] { return sessao.perfil().has_value(); }, 3000);

  const qreal dpr = qApp->devicePixelRatio();
  const QString sufixo = dpr > 1 ? QStringLiteral("@%1x").arg(dpr) : QString();
  // Three objects in braces become a JSON array; braces make an object only when each element is a
  // pair starting with a string. The second player has a null name, to show how a nameless row
  // looks.
  const Json bloqueados = {{{"id", 31}, {"nome", "Raven"}},
                           {{"id", 32}, {"nome", nullptr}},
                           {{"id", 33}, {"nome", "xX_Sniper_Xx"}}};

  for (const QSize tamanho : {QSize(800, 600), QSize(1920, 1080)}) {
    app.resize(tamanho);
    // Gives "_800x600" or "_1920x1080" plus the scale suffix, so the first picture is
    // "conta_sem_carteira_800x600.png" at a ratio of 1.
    const QString t = QStringLiteral("_%1x%2").arg(tamanho.width()).arg(tamanho.height()) + sufixo;
    auto guardar = [&](EcraConta* e, const char* nome) {
      guardarComo(e, pasta, QStringLiteral("conta_") + QString::fromLatin1(nome) + t);
    };
    // Clears what the previous round put there. It is an explicit empty array because a default
    // Json value would be null.
    contas.conta().bloqueados = Json::array();
    auto* e = new EcraConta(sessao);
    app.pilha()->empurrar(e);
    parado(e);
    guardar(e, "sem_carteira");

    e->botaoLigar()->click();
    parado(e);
    guardar(e, "codigo");

    contas.conta().bloqueados = bloqueados;
    // The screen is already open, so the new list has to be asked for again. It runs in the
    // background while the wallet is being checked.
    emFundo(EcrasAcesso::carregarBloqueados(*e));
    contas.conta().assinou = true;
    // The signed flag is set just before this click, so the check finds the link completed and the
    // screen can move on to the linked wallet.
    e->botaoVerificar()->click();
    parado(e);
    guardar(e, "carteira");
    rolar(e, true);
    esperarMs(50);
    guardar(e, "bloqueados");

    e->botaoApagar()->click();
    esperarMs(250);
    guardar(e, "apagar");
    // The dialog is dismissed, not confirmed: the same account is needed for the unlinking below
    // and for the next size.
    if (auto* d = e->findChild<kit::Dialogo*>()) d->dispensar();
    esperarMs(100);

    // Unlinking returns the account to the state that the next round photographs first.
    e->botaoDesligar()->click();
    parado(e);
    e->fechar();
    esperarMs(100);
  }

  // Server texts far longer than their space, and a failed link.
  app.resize(800, 600);
  contas.conta().perfil["nome"] = std::string(300, 'W');
  contas.conta().bloqueados = {{{"id", 40}, {"nome", std::string(400, 'M')}},
                               {{"id", 41}, {"nome", "Ünïcødé — ✓ 名前"}}};
  contas.url = "http://elsewhere.example/link";
  contas.codigo = std::string(200, '7');
  // Refreshes the session's profile before the screen is built, so the long name is there from the
  // start. The session is passed as a parameter because the lambda object does not outlive this
  // statement.
  [](Sessao& x) -> QCoro::Task<void> { co_await x.atualizarPerfil(); }(sessao);
  esperarMs(200);
  auto* e = new EcraConta(sessao);
  app.pilha()->empurrar(e);
  parado(e);
  e->botaoLigar()->click();
  parado(e);
  guardarComo(e, pasta, QStringLiteral("conta_textos_longos") + sufixo);
  // 602 characters with no space. The screen stays open, so the profile refresh below is what
  // carries the wallet to it, and the longer wait gives it time to lay out again.
  contas.conta().perfil["carteira"] = "0x" + std::string(600, 'a');
  contas.conta().perfil["cartas"] = {{"101001", 1}};
  [](Sessao& x) -> QCoro::Task<void> { co_await x.atualizarPerfil(); }(sessao);
  esperarMs(300);
  rolar(e, true);
  esperarMs(50);
  guardarComo(e, pasta, QStringLiteral("conta_carteira_longa") + sufixo);
  e->fechar();
  esperarMs(100);
}

}  // namespace skirmara
