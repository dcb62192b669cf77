// Pictures of the boxes screen against the stateful boxes lobby: the rules panel and list, an opening
// in progress, the reveal dialog (a known card and an unknown number), and the drop chances open.
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QDateTime>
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
#include "rede/sessao.h"
#include "support/lobby_caixas.h"
#include "support/segredos_falsos.h"
#include "ui/app_shell.h"
#include "ui/ecras/ecra_caixas.h"
#include "ui/kit/carga.h"
#include "ui/kit/controles.h"
#include "ui/kit/paginas.h"

using namespace skirmara;
using Json = nlohmann::json;

namespace {

// Drives one live session and app window through the states of the boxes screen and saves a
// picture of each. The lobby model is plain data that capturarCaixas changes between steps: the
// box list, the next card, the delay of an opening. Each change is made before the click or the
// new screen that asks for it. The waits keep the event loop running, because network answers,
// animations and layout advance only while events are processed. The whole walk is done once for a
// narrow and once for a wide window.
void esperarMs(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qSleep(5);
  }
}

// Pending events run first so the last layout and repaint are in the picture. The grab takes the
// whole top-level window, whichever widget inside it is passed.
void guardarEm(const QString& pasta, QWidget* w, const QString& nome) {
  QCoreApplication::processEvents();
  const QString f = QDir(pasta).filePath(nome + QStringLiteral(".png"));
  w->window()->grab().save(f);
  std::printf("%s\n", qPrintable(f));
}

// Counts back from a fixed day instead of today, so the stamps do not move with the day the tool
// runs. diasAtras(3) is 18:30 local time three days before that day, in milliseconds.
std::int64_t diasAtras(int dias) {
  return QDateTime(QDate(2026, 3, 1).addDays(-dias), QTime(18, 30)).toMSecsSinceEpoch();
}

}  // namespace

void capturarCaixas(const QString& pasta) {
  // Declared first so it is destroyed last: the model, the session and the window below all depend
  // on it.
  teste::LobbyTeste lobby;
  teste::LobbyCaixas estado(lobby);
  estado.perfil = {{"id", 7},
                   {"nome", "Falcon"},
                   {"nivel", 7},
                   {"moeda", 1250},
                   {"termos", true},
                   {"liga", {{"nome", "Silver"}, {"rp", 340}}},
                   {"caixas", {{"progresso", 2}, {"partidasPorCaixa", 3}, {"hoje", 1}, {"porDia", 2}}}};
  estado.info = teste::LobbyCaixas::infoCompleta();
  // Kept constant and copied into the model for each window size, because openings change the
  // model's list. Boxes 11 and 10 carry no card number, and they are the two opened below.
  const Json inicial = Json::array(
      {teste::LobbyCaixas::caixa(11, diasAtras(0)), teste::LobbyCaixas::caixa(10, diasAtras(1)),
       teste::LobbyCaixas::caixa(9, diasAtras(3), 103007), teste::LobbyCaixas::caixa(8, diasAtras(9), 204003),
       teste::LobbyCaixas::caixa(7, diasAtras(30), 305213)});

  // A fresh folder, removed at the end, keeps the preferences of whoever runs the tool out of the
  // pictures and unchanged.
  QTemporaryDir dir;
  teste::SegredosFalsos segredos;
  Opcoes o;
  o.lobbyUrl = lobby.url();
  o.dataDir = dir.path();
  Preferencias prefs(dir.filePath(QStringLiteral("preferencias.ini")));
  Sessao sessao(o, Relogio::eu(), prefs, segredos, Aleatorio(5));
  SkirmaraApp app(sessao);
  app.show();
  // The session is a parameter, not a capture: the lambda object is gone after this statement,
  // while the coroutine may still be suspended and keeps its parameters in its own frame.
  [](Sessao& x) -> QCoro::Task<void> { co_await x.iniciar(); }(sessao);
  teste::esperarAte([&] { return sessao.perfil().has_value(); }, 3000);

  const qreal dpr = qApp->devicePixelRatio();
  const QString sufixo = dpr > 1 ? QStringLiteral("@%1x").arg(dpr) : QString();
  for (const QSize tamanho : {QSize(800, 600), QSize(1920, 1080)}) {
    const QString t =
        (tamanho.width() < 1000 ? QStringLiteral("_estreito") : QStringLiteral("_largo")) + sufixo;
    app.resize(tamanho);
    estado.caixas = inicial;
    estado.atrasoAbrirMs = 0;

    auto* ecra = new EcraCaixas(sessao);
    app.pilha()->empurrar(ecra);
    teste::esperarAte([&] { return ecra->carga()->vista() == kit::Carga::Vista::conteudo; }, 3000);
    esperarMs(150);
    guardarEm(pasta, &app, QStringLiteral("caixas_lista") + t);

    // An opening in progress: the spinner on its button, the other button idle.
    estado.atrasoAbrirMs = 1500;
    estado.proximoModelo = 206007;
    ecra->botaoAbrir(11)->click();
    // The lobby holds its answer for 1500 ms, so a picture about 250 ms after the click still
    // shows the opening in progress. The 4000 ms limit below leaves room for that delay.
    esperarMs(250);
    guardarEm(pasta, &app, QStringLiteral("caixas_a_abrir") + t);
    teste::esperarAte([&] { return ecra->revelacao() != nullptr; }, 4000);
    esperarMs(250);
    guardarEm(pasta, &app, QStringLiteral("caixas_revelacao") + t);
    ecra->revelacao()->botaoOk()->click();
    teste::esperarAte([&] { return !ecra->aAbrir(); }, 3000);
    esperarMs(150);
    guardarEm(pasta, &app, QStringLiteral("caixas_aberta") + t);

    // A card number the catalogue does not know: the fallback icon.
    estado.atrasoAbrirMs = 0;
    // Set before the click that asks for it. Box 10 is used because box 11 has already been opened
    // in this round.
    estado.proximoModelo = 999999;
    ecra->botaoAbrir(10)->click();
    teste::esperarAte([&] { return ecra->revelacao() != nullptr; }, 3000);
    esperarMs(200);
    guardarEm(pasta, &app, QStringLiteral("caixas_revelacao_desconhecida") + t);
    ecra->revelacao()->botaoOk()->click();
    teste::esperarAte([&] { return !ecra->aAbrir(); }, 3000);

    // Drop chances open, scrolled into view.
    ecra->chances()->setAberto(true);
    esperarMs(100);
    // The bar's maximum is right only after the opened section has been laid out, hence the wait
    // before reading it.
    if (auto* rolar = ecra->findChild<QScrollArea*>())
      rolar->verticalScrollBar()->setValue(rolar->verticalScrollBar()->maximum());
    esperarMs(100);
    guardarEm(pasta, &app, QStringLiteral("caixas_chances") + t);
    ecra->fechar();
    esperarMs(100);

    // No boxes yet, and a profile without box progress.
    estado.caixas = Json::array();
    Json semCaixas = estado.perfil;
    semCaixas.erase("caixas");
    // The swap puts the reduced profile into the model and keeps the full one in semCaixas. The
    // second swap restores it, so the next window size starts with box progress again.
    std::swap(semCaixas, estado.perfil);
    auto* vazio = new EcraCaixas(sessao);
    app.pilha()->empurrar(vazio);
    teste::esperarAte([&] { return vazio->carga()->vista() == kit::Carga::Vista::conteudo; }, 3000);
    esperarMs(150);
    guardarEm(pasta, &app, QStringLiteral("caixas_vazio") + t);
    vazio->fechar();
    std::swap(semCaixas, estado.perfil);
    esperarMs(100);
  }
}
