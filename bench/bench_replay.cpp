// Replays: bytes per minute of match, the time to open a 3-minute match and to seek to its end, and the
// simulation cost of playing it back at 8x (per 60 Hz frame, as a share of the frame).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "logic/partida.h"
#include "logic/replay.h"

namespace skirmara {
namespace {

// A full 180-second match (weak guns, so nobody reaches 20 kills) with a desktop player: the aim follows a
// moving mouse every frame, keys change a few times a second, fire in bursts, a 60 Hz clock with jitter.
Replay partidaInteira(bool miraParada) {
  Loadout fraca = loadoutBase;
  fraca.dano = 2;
  std::vector<Entrada> l, a;
  for (int i = 0; i < 3; ++i) {
    l.push_back({fraca, "L" + std::to_string(i)});
    a.push_back({fraca, "A" + std::to_string(i)});
  }
  Partida p(std::move(l), std::move(a), 77);
  GravadorReplay g(p, Modo::casual, "bench", 0);
  std::mt19937_64 r(5);
  V2 rato{900, 500};
  while (p.estado == EstadoPartida::aJogar) {
    const double dt =
        static_cast<double>(16'666'667 + static_cast<std::int64_t>(r() % 400'000) - 200'000) / 1e9;
    if (r() % 25 == 0)
      p.movimento = V2{static_cast<double>(r() % 3) - 1, static_cast<double>(r() % 3) - 1}.norm();
    if (!miraParada) rato = rato + V2{static_cast<double>(r() % 7) - 3, static_cast<double>(r() % 7) - 3};
    if (const Soldado* eu = p.jogador()) p.mira = miraParada ? V2{1, 0} : rato - eu->pos;
    if (r() % 30 == 0) p.aDisparar = !p.aDisparar;
    g.antesDoPasso(p, dt);
    p.update(dt);
    g.depoisDoPasso(p);
  }
  return g.replay();
}

void BytesPorMinuto(benchmark::State& estado) {
  const Replay r = partidaInteira(estado.range(0) == 1);
  std::size_t bytes = 0;
  for (auto _ : estado) {
    const std::vector<std::uint8_t> b = replay::escrever(r);
    bytes = b.size();
    benchmark::DoNotOptimize(b.data());
  }
  estado.counters["bytes"] = static_cast<double>(bytes);
  estado.counters["bytes_por_minuto"] = static_cast<double>(bytes) / (r.duracao / 60);
  estado.counters["passos"] = static_cast<double>(r.passos.size());
  estado.SetLabel(estado.range(0) == 1 ? "aim held still" : "aim moving every frame");
}
BENCHMARK(BytesPorMinuto)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void LerFicheiro(benchmark::State& estado) {
  const std::vector<std::uint8_t> b = replay::escrever(partidaInteira(false));
  for (auto _ : estado) {
    Replay r = replay::ler({reinterpret_cast<const char*>(b.data()), b.size()});
    benchmark::DoNotOptimize(r.passos.data());
  }
}
BENCHMARK(LerFicheiro)->Unit(benchmark::kMillisecond);

// Opening: one pass over the whole match to keep a state every 256 steps.
void AbrirTresMinutos(benchmark::State& estado) {
  const Replay r = partidaInteira(false);
  for (auto _ : estado) {
    Reproducao rep(r);
    benchmark::DoNotOptimize(rep.passos());
  }
}
BENCHMARK(AbrirTresMinutos)->Unit(benchmark::kMillisecond);

// From the start to the last step of an opened 3-minute match: the timeline dragged across it all.
void SaltarAoFim(benchmark::State& estado) {
  Reproducao rep(partidaInteira(false));
  for (auto _ : estado) {
    estado.PauseTiming();
    rep.irPara(0);
    estado.ResumeTiming();
    rep.irPara(rep.passos());
    benchmark::DoNotOptimize(rep.partida().tempo);
  }
  estado.counters["passos"] = rep.passos();
}
BENCHMARK(SaltarAoFim)->Unit(benchmark::kMillisecond);

// Playing at 8x: the simulation work of one 60 Hz frame, and its share of the frame's 16.7 ms.
void TocarA8x(benchmark::State& estado) {
  FonteReplay f(partidaInteira(false));
  f.setVelocidade(8);
  std::int64_t quadros = 0;
  for (auto _ : estado) {
    if (f.reproducao().noFim()) {
      estado.PauseTiming();
      f.irPara(0);
      f.setATocar(true);
      estado.ResumeTiming();
    }
    f.update(1.0 / 60);
    ++quadros;
  }
  estado.counters["quadros"] = static_cast<double>(quadros);
  estado.counters["cpu_do_quadro_pct"] = benchmark::Counter(
      static_cast<double>(quadros) / 6000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(TocarA8x)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace skirmara

BENCHMARK_MAIN();
