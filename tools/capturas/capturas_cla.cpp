// Pictures of the clan screen: search results, the create dialog, the clan view wide and narrow, the
// leader's row menu and the message sheet. Files "cla_*" (with "@2x" at device scale 2).
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "platform/opcoes.h"
#include "platform/preferencias.h"
#include "platform/relogio.h"
#include "platform/tarefas.h"
#include "rede/sessao.h"
#include "support/ecras_acesso.h"
#include "support/lobby_cla.h"
#include "support/segredos_falsos.h"
#include "ui/app_shell.h"
#include "ui/ecras/ecra_cla.h"
#include "ui/kit/controles.h"
#include "ui/kit/dialogos.h"
#include "ui/kit/folha.h"
#include "ui/kit/paginas.h"

using namespace skirmara;
using Json = nlohmann::json;

namespace {

// Photographs the clan screen first for a player without a clan, then for one inside clan 1, at
// two window sizes. Membership is a single value in the lobby model, and a new screen is opened
// after each change so that it loads the matching view. Dialogs and sheets are opened through
// background tasks, photographed while open, then dismissed before the screen closes. Fixed waits
// that keep processing events separate the steps, since answers and layout arrive only through the
// event loop.
void esperarCla(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qSleep(5);
  }
}

// Takes the whole window, so dialogs drawn inside it are included. A menu with a window of its own
// is not, which is why the row menu below is composed by hand.
void guardarCla(const QString& pasta, QWidget* w, const QString& nome) {
  QCoreApplication::processEvents();
  const QString f = QDir(pasta).filePath(nome + QStringLiteral(".png"));
  w->window()->grab().save(f);
  std::printf("%s\n", qPrintable(f));
}

}  // namespace

void capturarCla(const QString& pasta) {
  teste::LobbyTeste lobby;
  auto* clas = new teste::LobbyCla(lobby);
  using C = teste::LobbyCla::Cla;
  // Only clan 1 gets members, because it is the one opened later. The last name is far longer than
  // a result row, to show how the row copes with it.
  clas->clas = {
      C{1, "Wolves of the North", "WLF", 30, true, "K7Q2ZX", 7, {}, 17},
      C{2, "Night Owls", "OWL", 20, false, "X", 50, {}, 12},
      C{3, "Full House", "FULL", 10, true, "Y", 51, {}, 10},
      C{4, "An extraordinarily long clan name that never ends at all", "LONG5", 50, true, "Z", 52, {}, 3}};
  // The row menu is opened on the second row, so the list needs at least two members. One entry
  // has a very long name to test the narrow layout.
  clas->clas[0].membros = {{7, "Falcon", false, true, 120, 860},
                           {9, "Raven", false, true, 88, 540},
                           {11, "Sparrow", true, false, 12, 70},
                           {12, "Kestrel_with_a_really_long_player_name_here", false, false, 4, 19},
                           {13, "Heron", false, true, 61, 300}};
  // Entries with player 0 and a null name stand for events, the others for messages from members.
  // Heron's text contains 160 letters without a space, which cannot be wrapped between words. The
  // second entry comes from a player.
  clas->historico = Json::array(
      {{{"id", 1}, {"jogador", 0}, {"nome", nullptr}, {"texto", "Raven joined the clan."}, {"ts", 1}},
       {{"id", 2},
        {"jogador", 9},
        {"nome", "Raven"},
        {"texto", "Anyone up for a competitive match tonight?"},
        {"ts", 1}},
       {{"id", 3},
        {"jogador", 7},
        {"nome", "Falcon"},
        {"texto", "Sure, after dinner. Bring Heron."},
        {"ts", 1}},
       {{"id", 4},
        {"jogador", 13},
        {"nome", "Heron"},
        {"texto", "On it! " + std::string(160, 'w') + " (that was me sneezing on the keyboard)"},
        {"ts", 1}},
       {{"id", 5},
        {"jogador", 0},
        {"nome", nullptr},
        {"texto", "Sparrow was muted for 1 hour."},
        {"ts", 1}}});

  QTemporaryDir dir;
  Opcoes o;
  o.lobbyUrl = lobby.url();
  o.dataDir = dir.path();
  Preferencias prefs(dir.filePath(QStringLiteral("preferencias.ini")));
  teste::SegredosFalsos segredos;
  Sessao sessao(o, Relogio::eu(), prefs, segredos, Aleatorio(5));
  // Created after the session, so it is destroyed first and the window never outlives what it
  // refers to.
  auto app = std::make_unique<SkirmaraApp>(sessao);
  app->resize(800, 600);
  app->show();
  [](Sessao& x) -> QCoro::Task<void> { co_await x.iniciar(); }(sessao);
  teste::esperarAte([&] { return sessao.ligado(); }, 3000);
  const QString sufixo = qApp->devicePixelRatio() > 1 ? QStringLiteral("@2x") : QString();

  for (const QSize tamanho : {QSize(800, 600), QSize(1920, 1080)}) {
    const QString t = tamanho.width() < 1000 ? QStringLiteral("_800") : QStringLiteral("_1920");
    app->resize(tamanho);
    // The previous round left the player in clan 1; without this reset the second size would not
    // show the search.
    clas->meuCla.reset();
    auto* ecra = new EcraCla(sessao);
    app->pilha()->empurrar(ecra);
    esperarCla(400);
    guardarCla(pasta, app.get(), QStringLiteral("cla_procura") + t + sufixo);
    // Started in the background and not waited for, so this function can go on to take the picture
    // while the dialog is still open.
    emFundo(EcrasAcesso::criar(*ecra));
    esperarCla(200);
    guardarCla(pasta, app.get(), QStringLiteral("cla_criar") + t + sufixo);
    if (auto* d = ecra->findChild<kit::Dialogo*>()) d->dispensar();
    esperarCla(100);
    ecra->fechar();
    esperarCla(100);

    // Set before the new screen is built, because the screen has to load with the membership
    // already in place.
    clas->meuCla = 1;
    ecra = new EcraCla(sessao);
    app->pilha()->empurrar(ecra);
    esperarCla(500);
    guardarCla(pasta, app.get(), QStringLiteral("cla_membros_chat") + t + sufixo);
    // Done only in the 800 round. The extra 600-wide pictures therefore carry no size in their
    // names and are not written twice.
    if (tamanho.width() < 1000) {
      app->resize(600, 600);
      esperarCla(200);
      guardarCla(pasta, app.get(), QStringLiteral("cla_estreito_chat") + sufixo);
      ecra->vistaCla()->abas()->setSelecionado(1);
      // The signal is emitted by hand so that whatever listens to it reacts as it would to a
      // choice by the user; the line above sets the selected tab.
      emit ecra->vistaCla()->abas()->escolhido(1);
      esperarCla(100);
      guardarCla(pasta, app.get(), QStringLiteral("cla_estreito_membros") + sufixo);
      // Back to the round's size, so that the menu and sheet pictures match the "_800" in their
      // names.
      app->resize(tamanho);
      esperarCla(100);
    }
    // The leader's row menu on the second member.
    const auto linhas = ecra->linhasMembros();
    // A row may have no menu button, and the list may be shorter than expected; the picture is
    // then skipped instead of following a null pointer.
    if (linhas.size() > 1 && linhas[1]->botaoMenu()) {
      linhas[1]->botaoMenu()->click();
      esperarCla(200);
      if (auto* m = ecra->findChild<QMenu*>()) {
        // A pop-up menu is its own window: paint it onto the screen's picture.
        QImage img = app->grab().toImage();
        QPainter p(&img);
        // A pop-up's position is in screen coordinates. With the window's content at (100, 50) and
        // the menu at (300, 250), this gives (200, 200) inside the window.
        const QPoint onde = app->mapFromGlobal(m->pos());
        p.drawPixmap(onde * img.devicePixelRatio(), m->grab());
        // Painting has to end before the image is saved, since the painter is still active on it
        // until then.
        p.end();
        const QString f =
            QDir(pasta).filePath(QStringLiteral("cla_menu_lider") + t + sufixo + QStringLiteral(".png"));
        img.save(f);
        std::printf("%s\n", qPrintable(f));
        // Closed before the message sheet is opened, so the pop-up does not stay in front or keep
        // taking the input.
        m->close();
      }
      esperarCla(100);
    }
    const auto chat = ecra->linhasChat();
    // Index 1 is the second chat row, so a chat with fewer than two rows gives no sheet picture.
    if (chat.size() > 1) {
      emFundo(EcrasAcesso::acoesMensagem(*ecra, chat[1]->mensagem()));
      esperarCla(300);
      guardarCla(pasta, app.get(), QStringLiteral("cla_folha_mensagem") + t + sufixo);
      if (auto* f = ecra->findChild<kit::Folha*>()) f->dispensar();
      esperarCla(100);
    }
    ecra->fechar();
    esperarCla(100);
  }
}
