// Reading a market answer of 100 000 listings (some 15 MB): the bounded parse against nlohmann's whole-tree
// parse (time and the heap's peak above what was held before), and the longest stall of the UI thread's
// event loop while the request client reads it, parsed on its worker or inline.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ecras_bench.h"
#include "logic/json/analisar.h"
#include "platform/relogio.h"
#include "rede/cliente_pedidos.h"

// Heap bytes held by the whole program and their peak since the last reset; every allocation counts, the
// worker's too.
namespace {
std::atomic<long long> emUso{0};
std::atomic<long long> pico{0};

void contar(void* p) {
  if (!p) return;
  const long long agora = emUso += static_cast<long long>(malloc_usable_size(p));
  long long antes = pico.load();
  while (agora > antes && !pico.compare_exchange_weak(antes, agora)) {
  }
}
void descontar(void* p) {
  if (p) emUso -= static_cast<long long>(malloc_usable_size(p));
}
}  // namespace

void* operator new(std::size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (!p) throw std::bad_alloc();
  contar(p);
  return p;
}
void operator delete(void* p) noexcept {
  descontar(p);
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  descontar(p);
  std::free(p);
}

namespace {

using Json = nlohmann::json;
using namespace skirmara;

const QByteArray& mercado() {
  static const QByteArray texto = bench::respostaMercado(100'000);
  return texto;
}

std::string_view vista(const QByteArray& b) {
  return {b.constData(), static_cast<std::size_t>(b.size())};
}

// Time per parse, the heap's peak above its level before the parse, and the listings kept.
template <class Analise>
void medirAnalise(benchmark::State& estado, Analise analisar) {
  const std::string_view texto = vista(mercado());
  long long picoMaximo = 0;
  std::size_t anuncios = 0;
  for (auto _ : estado) {
    const long long base = emUso.load();
    pico = base;
    const Json v = analisar(texto);
    picoMaximo = std::max(picoMaximo, pico.load() - base);
    anuncios = v.at("anuncios").size();
  }
  estado.counters["pico_heap_mb"] = benchmark::Counter(static_cast<double>(picoMaximo) / (1024.0 * 1024.0));
  estado.counters["anuncios"] = benchmark::Counter(static_cast<double>(anuncios));
  estado.counters["texto_mb"] = benchmark::Counter(static_cast<double>(texto.size()) / (1024.0 * 1024.0));
}

void BM_AnaliseLimitada(benchmark::State& estado) {
  medirAnalise(estado, [](std::string_view t) { return *json::analisar(t, json::maxResposta); });
}
BENCHMARK(BM_AnaliseLimitada)->Unit(benchmark::kMillisecond)->Iterations(10);

// The value the answer used to become: every listing built.
void BM_AnaliseInteira(benchmark::State& estado) {
  medirAnalise(estado, [](std::string_view t) { return Json::parse(t.begin(), t.end(), nullptr, false); });
}
BENCHMARK(BM_AnaliseInteira)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same events, nothing dropped and no budget: what the bounds themselves save.
void BM_AnaliseSemLimite(benchmark::State& estado) {
  constexpr std::size_t tudo = std::numeric_limits<std::size_t>::max();
  medirAnalise(estado, [](std::string_view t) { return *json::analisar(t, json::maxResposta, tudo, tudo); });
}
BENCHMARK(BM_AnaliseSemLimite)->Unit(benchmark::kMillisecond)->Iterations(10);

// Longest gap between two turns of the event loop (a zero timer fires once per turn) from the request's
// start to its answer, with the request's own time: over 127.0.0.1, the body read as it comes, then parsed.
// `emLinha`, the earlier way: the body fetched as text, then its whole tree parsed on this thread (the
// request time then includes the text's own check, so only its stall is worth reading).
void medirPausa(benchmark::State& estado, bool emLinha) {
  bench::LobbyMercado lobby(mercado());
  ClientePedidos cliente(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(lobby.serverPort())), QString(),
                         Relogio::eu());
  double pausaMaxMs = 0, totalMs = 0;
  std::size_t anuncios = 0;
  for (auto _ : estado) {
    QElapsedTimer volta, total;
    qint64 maior = 0;
    QTimer sonda;
    sonda.setTimerType(Qt::PreciseTimer);
    QObject::connect(&sonda, &QTimer::timeout, [&] {
      maior = std::max(maior, volta.nsecsElapsed());
      volta.restart();
    });
    std::optional<Json> valor;
    bool pronto = false;
    const auto pedir = [&]() -> QCoro::Task<void> {
      if (emLinha) {
        const QByteArray texto = co_await cliente.getTexto(QStringLiteral("/api/mercado"));
        valor = Json::parse(texto.begin(), texto.end(), nullptr, false);
      } else {
        valor = co_await cliente.get(QStringLiteral("/api/mercado"));
      }
      pronto = true;
    };
    total.start();
    volta.start();
    sonda.start(0);
    QCoro::Task<void> tarefa = pedir();
    while (!pronto) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    maior = std::max(maior, volta.nsecsElapsed());
    sonda.stop();
    totalMs += static_cast<double>(total.nsecsElapsed()) / 1e6;
    pausaMaxMs = std::max(pausaMaxMs, static_cast<double>(maior) / 1e6);
    anuncios = valor->at("anuncios").size();
  }
  estado.counters["pausa_max_ms"] = benchmark::Counter(pausaMaxMs);
  estado.counters["pedido_ms"] = benchmark::Counter(totalMs / static_cast<double>(estado.iterations()));
  estado.counters["anuncios"] = benchmark::Counter(static_cast<double>(anuncios));
}

void BM_PedidoLeituraFora(benchmark::State& estado) {
  medirPausa(estado, false);
}
BENCHMARK(BM_PedidoLeituraFora)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_PedidoLeituraEmLinha(benchmark::State& estado) {
  medirPausa(estado, true);
}
BENCHMARK(BM_PedidoLeituraEmLinha)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return skirmara::bench::correrEcras(argc, argv);
}
