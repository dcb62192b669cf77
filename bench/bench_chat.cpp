// Cost of a clan chat flood: a burst of 1 000 chat frames applied to the session while the clan screen
// shows the chat, then the time until the panel's next paint. Memory as the resident set's growth.
// Runs offscreen against a small lobby on 127.0.0.1 that answers the clan screen's two loads.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "ecras_bench.h"
#include "platform/preferencias.h"
#include "platform/relogio.h"
#include "platform/segredos.h"
#include "rede/sessao.h"
#include "ui/ecras/ecra_cla.h"
#include "ui/kit/carga.h"
#include "ui/kit/paginas.h"

namespace {

using Json = nlohmann::json;
using namespace skirmara;
using bench::rssKb;
using bench::SemSegredos;

// Answers every request at once: the clan for "/api/cla", an empty history, an empty object otherwise.
class LobbyMinimo : public QTcpServer {
 public:
  LobbyMinimo() {
    connect(this, &QTcpServer::newConnection, this, [this] {
      // One signal may stand for several waiting connections, so the queue is drained each time.
      while (QTcpSocket* s = nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, s, [s] {
          // Whatever has arrived is taken as one whole request, and only its first line, up to the
          // carriage return, selects the answer.
          const QByteArray pedido = s->readAll();
          const QByteArray linha = pedido.left(pedido.indexOf('\r'));
          Json corpo = Json::object();
          if (linha.startsWith("GET /api/cla/mensagens"))
            corpo = {{"mensagens", Json::array()}};
          else if (linha.startsWith("GET /api/cla "))
            corpo = {{"cla", {{"nome", "Wolves"}, {"tag", "WLF"}, {"max", 30}, {"aberto", true}}},
                     {"membros", Json::array({{{"id", 9}, {"nome", "Boss"}, {"online", true}}})}};
          // Serialised before the header is written, because Content-Length must be the body's
          // exact size in bytes.
          const std::string b = corpo.dump();
          s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                   QByteArray::number(static_cast<qsizetype>(b.size())) + "\r\n\r\n" +
                   QByteArray::fromStdString(b));
        });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
    // No port is named, so the system picks a free one; `Palco` reads it back through
    // `serverPort()`.
    listen(QHostAddress::LocalHost);
  }
};

// The member order matters. `preferencias` needs `pasta` to exist, and `sessao` is built from
// `preferencias` and `segredos`. Destruction runs in reverse, so `janela` and its child `pilha` go
// before the session.
struct Palco {
  QTemporaryDir pasta;
  LobbyMinimo lobby;
  Preferencias preferencias{pasta.filePath(QStringLiteral("p.ini"))};
  SemSegredos segredos;
  std::unique_ptr<Sessao> sessao;
  std::unique_ptr<QWidget> janela = std::make_unique<QWidget>();
  kit::PilhaPaginas* pilha = new kit::PilhaPaginas(janela.get());
  EcraCla* ecra = nullptr;

  Palco() {
    Opcoes o;
    o.lobbyUrl = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(lobby.serverPort()));
    o.dataDir = pasta.path();
    sessao = std::make_unique<Sessao>(o, Relogio::eu(), preferencias, segredos, Aleatorio(1));
    janela->resize(900, 600);
    pilha->resize(900, 600);
    // Qt sends no paint events to a hidden widget, so without this the benchmark's wait for a
    // paint would run into its time limit.
    janela->show();
    ecra = new EcraCla(*sessao);
    pilha->empurrar(ecra);
    QElapsedTimer t;
    t.start();
    // The lobby runs on this same thread, so its answers are sent only while events are processed
    // here. After 10 seconds the wait ends without an error, which is why the benchmark checks
    // `meuCla()` itself.
    while ((ecra->carga()->aCarregar() || !ecra->meuCla()) && t.elapsed() < 10'000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
};

// Sender 9, "Boss", is the one member the lobby lists in the clan. The id also goes into the text,
// so no two messages read alike.
QString frame(std::int64_t id) {
  const Json f{{"t", "chat"},
               {"m",
                {{"id", id},
                 {"jogador", 9},
                 {"nome", "Boss"},
                 {"texto", "flood message number " + std::to_string(id) + " with a few more words in it"},
                 {"ts", 1}}}};
  return QString::fromStdString(f.dump());
}

void BM_RajadaChat(benchmark::State& estado) {
  Palco palco;
  if (!palco.ecra->meuCla()) {
    estado.SkipWithError("the clan did not load");
    return;
  }
  auto* lista = palco.ecra->listaChat();
  std::int64_t id = 0;
  double pinturaMs = 0;
  // Taken once the screen is loaded, so the growth reported later covers the chat and not the
  // set-up.
  const long antes = rssKb();
  for (auto _ : estado) {
    // `id` runs on across iterations: the first burst sends 1 to 1000, the second 1001 to 2000, so
    // no frame repeats an earlier id.
    for (int k = 0; k < 1000; ++k) palco.sessao->tratarMensagem(frame(++id));
    // Time from the burst's end to the panel's next paint.
    estado.PauseTiming();
    // Timing is paused here, so the benchmark's own time covers only applying the frames; the wait
    // for the paint is reported as a separate counter.
    QElapsedTimer t;
    t.start();
    // The count is read before any events are processed, so the first paint after the burst ends
    // the loop. If none comes, the 2 second limit ends it and that wait enters the average.
    const int pinturas = lista->pinturas();
    while (lista->pinturas() == pinturas && t.elapsed() < 2000) QCoreApplication::processEvents();
    pinturaMs += static_cast<double>(t.nsecsElapsed()) / 1e6;
    estado.ResumeTiming();
  }
  // The mean per burst: 30 ms summed over 3 iterations gives 10.
  estado.counters["primeira_pintura_ms"] =
      benchmark::Counter(pinturaMs / static_cast<double>(estado.iterations()));
  // Growth over all bursts together, not per burst, so it depends on how many iterations the
  // library chose to run.
  estado.counters["rss_kb"] = benchmark::Counter(static_cast<double>(rssKb() - antes));
  estado.counters["linhas"] = benchmark::Counter(static_cast<double>(lista->linhas().size()));
}
BENCHMARK(BM_RajadaChat)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return skirmara::bench::correrEcras(argc, argv);
}
