// Cost of a market answer of 100 000 listings: from opening the market screen to its first paint with the
// rows on it, and the resident set's growth while the screen is open. Runs offscreen against a small lobby
// on 127.0.0.1 that serves the answer.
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
#include "ui/ecras/ecra_mercado.h"
#include "ui/kit/carga.h"
#include "ui/kit/paginas.h"

namespace {

using namespace skirmara;
using bench::LobbyMercado;
using bench::respostaMercado;
using bench::rssKb;
using bench::SemSegredos;

void BM_Mercado100000(benchmark::State& estado) {
  QTemporaryDir pasta;
  LobbyMercado lobby(respostaMercado(100'000));
  Preferencias preferencias(pasta.filePath(QStringLiteral("p.ini")));
  SemSegredos segredos;
  Opcoes o;
  o.lobbyUrl = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(lobby.serverPort()));
  o.dataDir = pasta.path();
  Sessao sessao(o, Relogio::eu(), preferencias, segredos, Aleatorio(1));
  auto janela = std::make_unique<QWidget>();
  janela->resize(900, 800);
  auto* pilha = new kit::PilhaPaginas(janela.get());
  pilha->resize(900, 800);
  janela->show();

  double pinturaMs = 0;
  long rss = 0;
  int linhas = 0;
  std::size_t anuncios = 0;
  for (auto _ : estado) {
    const long antes = rssKb();
    QElapsedTimer t;
    t.start();
    auto* ecra = new EcraMercado(sessao);
    pilha->empurrar(ecra);
    while ((ecra->aCarregar() || ecra->anuncios().empty()) && t.elapsed() < 60'000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    (void)janela->grab();  // the first paint with the rows on it
    pinturaMs += static_cast<double>(t.nsecsElapsed()) / 1e6;
    rss += rssKb() - antes;
    linhas = static_cast<int>(ecra->linhas().size());
    anuncios = ecra->anuncios().size();
    estado.PauseTiming();
    ecra->fechar();
    QCoreApplication::processEvents();
    estado.ResumeTiming();
  }
  const double n = static_cast<double>(estado.iterations());
  estado.counters["primeira_pintura_ms"] = benchmark::Counter(pinturaMs / n);
  estado.counters["rss_kb"] = benchmark::Counter(static_cast<double>(rss) / n);
  estado.counters["linhas"] = benchmark::Counter(linhas);
  estado.counters["anuncios"] = benchmark::Counter(static_cast<double>(anuncios));
}
BENCHMARK(BM_Mercado100000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  return skirmara::bench::correrEcras(argc, argv);
}
