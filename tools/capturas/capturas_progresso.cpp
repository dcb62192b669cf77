// Pictures of the missions and pass screen and the league screen against the stateful lobby model, at
// 800×600 and 1920×1080 (a device scale above 1 adds an "@2x" style suffix).
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "platform/preferencias.h"
#include "platform/relogio.h"
#include "rede/sessao.h"
#include "support/lobby_progresso.h"
#include "support/segredos_falsos.h"
#include "ui/app_shell.h"
#include "ui/ecras/ecra_liga.h"
#include "ui/ecras/ecra_missoes.h"
#include "ui/kit/carga.h"
#include "ui/kit/controles.h"
#include "ui/kit/paginas.h"

using namespace skirmara;
using Json = nlohmann::json;

namespace {

// Waits while still handling events, which lets the replies of the in-process lobby arrive and the
// screens redraw before a picture is taken.
void pausa(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qSleep(5);
  }
}

void gravar(QWidget* w, const QString& pasta, const QString& nome) {
  QCoreApplication::processEvents();
  const QString f = QDir(pasta).filePath(nome + QStringLiteral(".png"));
  w->window()->grab().save(f);
  std::printf("%s\n", qPrintable(f));
}

}  // namespace

void capturarProgresso(const QString& pasta) {
  teste::LobbyTeste lobby;
  // The route is set before the session starts, so the first profile request already finds it. Id
  // 7 comes back in the ranking below as the player's own row.
  lobby.rota("GET", QStringLiteral("/api/eu"),
             teste::Resposta::de({{"id", 7},
                                  {"nome", "Falcon"},
                                  {"nivel", 4},
                                  {"moeda", 1250},
                                  {"termos", true},
                                  {"temporadaAnterior", {{"liga", "Gold"}, {"premio", 400}}}}));
  teste::LobbyProgresso peer(lobby);
  peer.exemplo(Relogio::eu().paredeMs());
  QTemporaryDir dir;
  teste::SegredosFalsos segredos;
  Preferencias prefs(dir.filePath(QStringLiteral("preferencias.ini")));
  Opcoes o;
  o.lobbyUrl = lobby.url();
  o.dataDir = dir.path();
  Sessao sessao(o, Relogio::eu(), prefs, segredos, Aleatorio(5));
  // The session is passed as a parameter and not captured: captures live in the temporary lambda,
  // which is gone after this statement, while the coroutine may still be suspended. Nothing awaits
  // the task here; it advances while the next line turns the event loop.
  [](Sessao& s) -> QCoro::Task<void> { co_await s.iniciar(); }(sessao);
  teste::esperarAte([&] { return sessao.perfil().has_value(); }, 3000);

  const qreal dpr = qApp->devicePixelRatio();
  // A scale of 2 gives "@2x"; a scale of 1 gives no suffix, so runs at different scales can share
  // a folder.
  const QString sufixo = dpr > 1 ? QStringLiteral("@%1x").arg(dpr) : QString();
  SkirmaraApp app(sessao);
  app.show();

  Json ranking = Json::array();
  const char* nomes[] = {
      "Ace",    "Nightjar", "Kestrel", "Falcon", "Wren",  "Osprey_the_unbelievably_long_named_one",
      "Merlin", "Harrier",  "Swift",   "Lark",   "Finch", "Shrike"};
  // Row i = 3 is the player: "Falcon", id 7, position 4 and 3400 - 3 * 70 = 3190 points. The top
  // league data further down uses the same position and points, so the header and the ranking
  // agree.
  for (int i = 0; i < 12; ++i)
    ranking.push_back({{"posicao", i + 1},
                       {"nome", nomes[i]},
                       {"id", i == 3 ? 7 : 100 + i},
                       {"liga", i < 4 ? "Legend" : "Master"},
                       {"rp", 3400 - i * 70}});

  for (const QSize tamanho : {QSize(800, 600), QSize(1920, 1080)}) {
    app.resize(tamanho);
    const QString t = tamanho.width() < 1000 ? QStringLiteral("_estreito") : QStringLiteral("_largo");

    // Missions: a claimable, a claimed and a rerollable mission; the strip with every tier state.
    auto* m = new EcraMissoes(sessao);
    app.pilha()->empurrar(m);
    pausa(300);
    gravar(&app, pasta, QStringLiteral("missoes_topo") + t + sufixo);
    m->lista()->verticalScrollBar()->setValue(m->lista()->verticalScrollBar()->maximum());
    pausa(100);
    gravar(&app, pasta, QStringLiteral("missoes_passe") + t + sufixo);
    m->fechar();
    pausa(100);

    // League: a mid league with its bar, the explanation open, the ranking with the player's row.
    peer.ranking = ranking;
    // Set before the screen is created, so that its load finds these values. With 420 points
    // between 300 and 700, the player is 120 / 400 = 30% of the way to the next league.
    peer.liga = {{"nome", "Silver"}, {"rp", 420},      {"posicao", 812},
                 {"rpMin", 300},     {"proxima", 700}, {"multiplicador", 1.2},
                 {"vantagemPct", 90}};
    auto* l = new EcraLiga(sessao);
    app.pilha()->empurrar(l);
    pausa(300);
    gravar(&app, pasta, QStringLiteral("liga_media") + t + sufixo);
    l->explicacao()->setAberto(true);
    pausa(100);
    gravar(&app, pasta, QStringLiteral("liga_explicacao") + t + sufixo);
    l->lista()->verticalScrollBar()->setValue(l->lista()->verticalScrollBar()->maximum());
    pausa(100);
    gravar(&app, pasta, QStringLiteral("liga_ranking") + t + sufixo);
    l->fechar();
    pausa(100);

    // A null "proxima" stands for the top league, which has no next threshold to fill a bar
    // towards.
    peer.liga = {{"nome", "Legend"},   {"rp", 3190},         {"posicao", 4},     {"rpMin", 2500},
                 {"proxima", nullptr}, {"multiplicador", 3}, {"vantagemPct", 40}};
    // A new screen is opened because the earlier one was loaded with the Silver data and is
    // already closed.
    auto* topo = new EcraLiga(sessao);
    app.pilha()->empurrar(topo);
    pausa(300);
    gravar(&app, pasta, QStringLiteral("liga_topo") + t + sufixo);
    topo->fechar();
    pausa(100);
  }
}
