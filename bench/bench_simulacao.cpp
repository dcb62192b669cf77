// Whole bot-only training matches at 60 steps a second: cost per step and matches per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "logic/catalogo.h"
#include "logic/partida.h"

namespace skirmara {
namespace {

// Copies loadoutBase first, so whatever a weapon type doesn't set keeps its base value.
// velocidadePct is a percent change on the base speed: 0 leaves it as it is.
Loadout daArma(const TipoArma& t) {
  Loadout l = loadoutBase;
  l.dano = t.dano;
  l.cadencia = t.cadencia;
  l.projeteis = t.projeteis;
  l.dispersao = t.dispersao;
  l.alcance = t.alcance;
  l.velBala = t.velBala;
  l.velocidade = loadoutBase.velocidade * (1 + t.velocidadePct / 100);
  return l;
}

std::vector<Loadout> base() {
  return std::vector<Loadout>(6, loadoutBase);
}

// Shotguns, SMGs and heavy guns: the most bullets in flight.
std::vector<Loadout> muitasBalas() {
  // Weapons are picked by position, so reordering the catalogue changes what this benchmark
  // measures.
  const auto& tipos = catalogo::tiposArma();
  const Loadout smg = daArma(tipos[1]), shotgun = daArma(tipos[2]), pesada = daArma(tipos[5]);
  return {shotgun, smg, pesada, shotgun, smg, pesada};
}

// Needs at least six loadouts: 0 to 2 go to the L side, 3 to 5 to the A side.
void jogarPartidas(benchmark::State& estado, const std::vector<Loadout>& loadouts) {
  // Restarts at 1 on each call and grows by one per match, so runs of equal length use the same
  // seeds.
  std::uint64_t semente = 1;
  std::int64_t passos = 0, partidas = 0, balasVivas = 0;
  double segundos = 0;
  for (auto _ : estado) {
    estado.PauseTiming();
    std::vector<Entrada> l, a;
    static const char* const nomes[] = {"L0", "L1", "L2", "A0", "A1", "A2"};
    for (int i = 0; i < 3; ++i) {
      l.push_back({loadouts[i], nomes[i]});
      a.push_back({loadouts[3 + i], nomes[3 + i]});
    }
    Partida p(std::move(l), std::move(a), semente++);
    // Done before the first step, so no soldier is flagged human while the match is played.
    for (auto& s : p.soldados) {
      s.humano = false;
      p.largarComando(s.id);
    }
    estado.ResumeTiming();

    // Times the step loop alone; the library's own time also takes in destroying the match at the
    // end of the iteration.
    const auto inicio = std::chrono::steady_clock::now();
    std::int64_t n = 0;
    while (p.estado == EstadoPartida::aJogar) {
      p.update(1.0 / 60);
      // Sampled after each step; divided by the step count below, it gives the mean number of
      // bullets alive.
      balasVivas += static_cast<std::int64_t>(p.balas.size());
      ++n;
    }
    segundos += std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    benchmark::DoNotOptimize(p.placar);
    passos += n;
    ++partidas;
  }
  // For example, 0.5 s over 10 000 steps gives 50 us per step.
  estado.counters["us_por_passo"] = benchmark::Counter(segundos * 1e6 / static_cast<double>(passos));
  estado.counters["partidas_por_s"] = benchmark::Counter(static_cast<double>(partidas) / segundos);
  estado.counters["balas_em_voo"] =
      benchmark::Counter(static_cast<double>(balasVivas) / static_cast<double>(passos));
  estado.counters["passos_por_partida"] =
      benchmark::Counter(static_cast<double>(passos) / static_cast<double>(partidas));
}

void BM_PartidaBase(benchmark::State& estado) {
  jogarPartidas(estado, base());
}
void BM_PartidaMuitasBalas(benchmark::State& estado) {
  jogarPartidas(estado, muitasBalas());
}

BENCHMARK(BM_PartidaBase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartidaMuitasBalas)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace skirmara

BENCHMARK_MAIN();
