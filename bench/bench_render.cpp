// Frame cost of the match view: a busy 1920x1080 frame per arena, and one update of the game object.
#include <memory>

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QThreadPool>

#include "../tools/render_partida/cena.h"
#include "game/desenho_mapa.h"
#include "platform/relogio.h"

using namespace skirmara;

namespace {

// A scripted fight 20 s in, topped up to the heaviest moment the effect caps allow.
void BM_FrameOcupado(benchmark::State& state) {
  const int mapa = static_cast<int>(state.range(0));
  cena::AudioMudo audio;
  Som som(audio, Relogio::eu(), nullptr, QString());
  auto fonte = cena::fonteTreino(mapa, 7);
  SkirmaraGame jogo(*fonte, som);
  jogo.setSize(QSizeF(1920, 1080));
  cena::avancar(jogo, 20);
  cena::agitar(jogo);
  QImage imagem(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  {
    QPainter aquecer(&imagem);  // first frame rasterises the arena and lays out the labels
    jogo.render(aquecer);
  }
  for (auto _ : state) {
    QPainter canvas(&imagem);
    jogo.render(canvas);
    canvas.end();
    benchmark::DoNotOptimize(imagem.constBits());
  }
  state.counters["particulas"] = static_cast<double>(jogo.efeitos().particulas.size());
  state.counters["balas"] = static_cast<double>(jogo.partida().balas.size());
}
BENCHMARK(BM_FrameOcupado)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Where a busy frame's time goes, layer by layer (arena 1): 0 arena, 1 ground effects, 2 air effects,
// 3 screen effects, 4 the six figures alone, 5 six flags, 6 the whole frame without effects.
void BM_Camada(benchmark::State& state) {
  cena::AudioMudo audio;
  Som som(audio, Relogio::eu(), nullptr, QString());
  auto fonte = cena::fonteTreino(1, 7);
  SkirmaraGame jogo(*fonte, som);
  jogo.setSize(QSizeF(1920, 1080));
  cena::avancar(jogo, 20);
  cena::agitar(jogo);
  QImage imagem(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  {
    QPainter aquecer(&imagem);
    jogo.render(aquecer);
  }
  const V2 c = jogo.camara();
  const double z = jogo.zoom();
  if (state.range(0) == 6) {
    // The view's own drawing without any effect: arena, flags, bullets, soldiers, labels, aim marker.
    Efeitos& e = jogo.efeitos();
    e.particulas.clear();
    e.claroes.clear();
    e.numeros.clear();
    e.cadaveres.clear();
    e.acertos.clear();
    e.textoGrande.reset();
    e.vermelho = 0;
    e.tremor = 0;
  }
  CacheMapa mapa;
  CacheSoldado figuras;
  for (auto _ : state) {
    QPainter canvas(&imagem);
    canvas.setRenderHint(QPainter::Antialiasing);
    if (state.range(0) == 6) {
      jogo.render(canvas);
      continue;
    }
    if (state.range(0) == 3) {
      jogo.efeitos().desenharEcra(canvas, QSizeF(1920, 1080), 1);
      continue;
    }
    canvas.translate(960, 540);
    canvas.scale(z, z);
    canvas.translate(-c.x, -c.y);
    switch (state.range(0)) {
      case 0:
        mapa.desenhar(canvas, jogo.partida());
        break;
      case 1:
        jogo.efeitos().desenharChao(canvas);
        break;
      case 4:
        for (const Soldado& s : jogo.partida().soldados)
          desenharSoldado(canvas, figuras, s.aparencia, corEquipa(s.equipa), QColor(Qt::darkGreen), s.pos,
                          PoseSoldado{}, std::atan2(s.dir.y, s.dir.x), 0);
        break;
      case 5:
        for (const Soldado& s : jogo.partida().soldados)
          if (s.cos) desenharBandeira(canvas, figuras, *s.cos, s.pos, 6);
        break;
      default:
        jogo.efeitos().desenharAr(canvas);
        break;
    }
  }
}
BENCHMARK(BM_Camada)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// The first frame of a fresh training match as the live view shows it: the game object made and loaded
// (its load hook awaited, as the frame host does before the first frame), then one update and render.
// Whatever the first frame does once (arena rasterisation, figure and label pictures) shows here as the
// difference to BM_FrameOcupado's steady frame.
void BM_PrimeiroQuadro(benchmark::State& state) {
  const int mapa = static_cast<int>(state.range(0));
  cena::AudioMudo audio;
  Som som(audio, Relogio::eu(), nullptr, QString());
  QImage imagem(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    state.PauseTiming();
    auto fonte = cena::fonteTreino(mapa, 7);
    auto jogo = std::make_unique<SkirmaraGame>(*fonte, som);
    jogo->mapa().aFundo = true;
    jogo->segurarZoom = true;
    jogo->setSize(QSizeF(1920, 1080));
    auto carga = jogo->onLoad();
    if (!carga.isReady()) state.SkipWithError("the load hook waits: run it with an event loop");
    state.ResumeTiming();
    jogo->update(1.0 / 60);
    QPainter canvas(&imagem);
    jogo->render(canvas);
    canvas.end();
    benchmark::DoNotOptimize(imagem.constBits());
    state.PauseTiming();
    jogo.reset();
    fonte.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PrimeiroQuadro)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(10);

// One update at 144 Hz: input, the training source, detection, effects and camera.
void BM_Update(benchmark::State& state) {
  cena::AudioMudo audio;
  Som som(audio, Relogio::eu(), nullptr, QString());
  auto fonte = cena::fonteTreino(1, 7);
  SkirmaraGame jogo(*fonte, som);
  jogo.setSize(QSizeF(1920, 1080));
  cena::avancar(jogo, 5);
  for (auto _ : state) {
    if (jogo.partida().estado == EstadoPartida::terminada) {
      state.PauseTiming();
      fonte->novaPartida();
      jogo.reiniciar();
      state.ResumeTiming();
    }
    cena::pilotar(jogo);
    jogo.update(1.0 / 144);
  }
}
BENCHMARK(BM_Update)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Run from a worker of the global pool: the raster engine then does its large fills and blits inline
  // instead of spreading them over the pool, so the figures are the cost on one thread.
  QThreadPool::globalInstance()->start([] { benchmark::RunSpecifiedBenchmarks(); });
  QThreadPool::globalInstance()->waitForDone();
  benchmark::Shutdown();
  return 0;
}
