// Cost of the online mirror: one room snapshot applied (parsed, and pre-parsed) and one frame step; and the
// protocol's encode and decode of one busy snapshot.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QUrl>

#include <string>
#include <vector>

#include "logic/json/analisar.h"
#include "logic/protocolo/sala.h"
#include "rede/cliente_sala.h"

namespace {

using Json = nlohmann::json;
using skirmara::EspelhoSala;
using skirmara::FonteOnline;

Json descricao() {
  Json jogadores = Json::array();
  for (int i = 0; i < 6; ++i)
    jogadores.push_back({{"id", i},
                         {"equipa", i < 3 ? "laranja" : "azul"},
                         {"nome", "Jogador" + std::to_string(i)},
                         {"vidaMax", 100},
                         {"velocidade", 230},
                         {"poder", 10},
                         {"eq", {{"arma", {{"id", 104001}}}}}});
  return {{"t", "ini"}, {"eu", 0}, {"mapa", 1}, {"fase", "jogo"}, {"jogadores", jogadores}};
}

// A realistic stream: 20 snapshots per second, six soldiers running around, a shot every other
// snapshot, its bullet gone a few snapshots later, a kill and a respawn now and then.
std::vector<Json> fluxo(int n) {
  std::vector<Json> r;
  int bala = 0;
  for (int k = 0; k < n; ++k) {
    const double t = k * 0.05;
    Json ev = Json::array();
    if (k % 2 == 0) {
      ++bala;
      ev.push_back(Json::array({"b", bala, 600 + k % 50, 700, 950, 20, k % 3 == 0 ? 0 : 1, 720, k % 6}));
    }
    if (k % 2 == 0 && bala > 3) ev.push_back(Json::array({"x", bala - 3}));
    if (k % 40 == 10) ev.push_back(Json::array({"k", 1, 4}));
    if (k % 40 == 30) ev.push_back(Json::array({"r", 4}));
    Json s = Json::array();
    for (int i = 0; i < 6; ++i) {
      const double x = 300 + 300 * i + 40 * std::sin(t + i);
      const double y = 700 + 200 * std::cos(t * 0.7 + i);
      s.push_back(Json::array({i, std::round(x * 10) / 10, std::round(y * 10) / 10, 71, -71,
                               100 - (k + i) % 60, k % 40 < 3 ? 1 : 0, 0, k / 40, k / 50}));
    }
    r.push_back(
        {{"t", "e"}, {"tj", t}, {"tr", 180 - t}, {"p", {k / 40, k / 50}}, {"ev", ev}, {"s", s}, {"ack", k}});
  }
  return r;
}

std::unique_ptr<FonteOnline> fonte() {
  // Nothing listens on port 9 and no event is processed: the socket never matters here.
  auto f = std::make_unique<FonteOnline>(QUrl(QStringLiteral("ws://127.0.0.1:9/sala/b?b=x")),
                                         QStringLiteral("casual"));
  f->mensagem(descricao().dump());
  return f;
}

void BM_SnapshotParsedAndApplied(benchmark::State& state) {
  auto f = fonte();
  std::vector<std::string> textos;
  for (const Json& e : fluxo(400)) textos.push_back(e.dump());
  std::size_t i = 0;
  for (auto _ : state) {
    f->mensagem(textos[i]);
    if (++i == textos.size()) {
      i = 0;
      state.PauseTiming();
      f = fonte();
      state.ResumeTiming();
    }
    f->update(0.0);  // retires the bullets the snapshot ended
  }
  state.SetLabel("per snapshot");
}
BENCHMARK(BM_SnapshotParsedAndApplied)->Unit(benchmark::kMicrosecond);

void BM_SnapshotApplied(benchmark::State& state) {
  auto espelho = std::make_unique<EspelhoSala>();
  espelho->aplicarIni(descricao());
  const std::vector<Json> estados = fluxo(400);
  std::size_t i = 0;
  for (auto _ : state) {
    espelho->aplicarEstado(estados[i]);
    if (++i == estados.size()) {
      i = 0;
      state.PauseTiming();
      espelho = std::make_unique<EspelhoSala>();
      espelho->aplicarIni(descricao());
      state.ResumeTiming();
    }
    espelho->passo(0.0, false);
  }
  state.SetLabel("per snapshot");
}
BENCHMARK(BM_SnapshotApplied)->Unit(benchmark::kMicrosecond);

// One 60 Hz frame: sampling, batching, interpolation over a full buffer, prediction and bullets.
void BM_FrameUpdate(benchmark::State& state) {
  auto f = fonte();
  const std::vector<Json> estados = fluxo(120);
  std::vector<std::string> textos;
  for (const Json& e : estados) textos.push_back(e.dump());
  f->partida().movimento = {0.6, -0.8};
  f->partida().mira = skirmara::V2{1, 0.2};
  f->partida().aDisparar = true;
  std::size_t i = 0;
  int quadros = 0;
  for (auto _ : state) {
    if (++quadros == 3) {  // a snapshot every third frame, outside the timing
      quadros = 0;
      state.PauseTiming();
      f->mensagem(textos[i]);
      if (++i == textos.size()) {
        i = 0;
        f = fonte();
        f->partida().movimento = {0.6, -0.8};
      }
      state.ResumeTiming();
    }
    f->update(1.0 / 60);
  }
  state.SetLabel("per frame");
}
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond);

// Six soldiers and a busy step: six shots, four bullets gone, two kills and a respawn.
skirmara::protocolo::sala::Estado estadoMovimentado() {
  namespace ps = skirmara::protocolo::sala;
  ps::Estado e;
  e.tj = 61.35;
  e.tr = 118.65;
  e.p = std::array<int, 2>{7, 9};
  for (int i = 0; i < 6; ++i)
    e.ev.push_back(ps::EventoDisparo{100 + i,
                                     {612.4 + 37 * i, 708.9 - 11 * i},
                                     {949.2, -41.7 + i},
                                     i < 3 ? skirmara::Equipa::laranja : skirmara::Equipa::azul,
                                     720,
                                     i});
  for (int i = 0; i < 4; ++i) e.ev.push_back(ps::EventoBalaFim{90 + i});
  e.ev.push_back(ps::EventoAbate{1, 4});
  e.ev.push_back(ps::EventoAbate{5, 2});
  e.ev.push_back(ps::EventoRenascer{3});
  for (int i = 0; i < 6; ++i)
    e.s.push_back({i,
                   {312.5 + 301 * i, 701.3 - 17 * i},
                   {0.71, -0.71},
                   100.0 - 7 * i,
                   i == 3,
                   i == 4 ? 2.5 : 0,
                   i + 1,
                   i / 2});
  e.ack = 1834;
  return e;
}

void BM_EstadoEncode(benchmark::State& state) {
  const auto e = estadoMovimentado();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string t = skirmara::json::escrever(e.toJson());
    bytes = t.size();
    benchmark::DoNotOptimize(t.data());
  }
  state.SetLabel("one busy snapshot to text, " + std::to_string(bytes) + " bytes");
}
BENCHMARK(BM_EstadoEncode)->Unit(benchmark::kMicrosecond);

void BM_EstadoDecode(benchmark::State& state) {
  const std::string t = skirmara::json::escrever(estadoMovimentado().toJson());
  for (auto _ : state) {
    auto m = skirmara::protocolo::sala::lerTextoDoServidor(t);
    benchmark::DoNotOptimize(&m);
  }
  state.SetLabel("one busy snapshot from text: bounded parse and read");
}
BENCHMARK(BM_EstadoDecode)->Unit(benchmark::kMicrosecond);

void BM_EstadoDecodeParsed(benchmark::State& state) {
  const Json j = estadoMovimentado().toJson();
  for (auto _ : state) {
    auto e = skirmara::protocolo::sala::Estado::de(j);
    benchmark::DoNotOptimize(&e);
  }
  state.SetLabel("one busy snapshot read from a parsed value");
}
BENCHMARK(BM_EstadoDecodeParsed)->Unit(benchmark::kMicrosecond);

// A REST answer {"l":[{},{},…]} of about n bytes.
std::string listaDeObjetos(std::size_t n) {
  std::string t = "{\"l\":[";
  while (t.size() < n) t += "{},";
  t += "{}]}";
  return t;
}

// Every received text goes through the bounded parse: a linear bracket scan, then the plain parser.
void BM_RespostaListaAnalisar(benchmark::State& state) {
  const std::string t = listaDeObjetos(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto v = skirmara::json::analisar(t, skirmara::json::maxResposta);
    benchmark::DoNotOptimize(&v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.size()));
  state.SetLabel("bounded parse of a list of empty objects");
}
BENCHMARK(BM_RespostaListaAnalisar)
    ->Arg(256 << 10)
    ->Arg(1 << 20)
    ->Arg(4 << 20)
    ->Unit(benchmark::kMillisecond);

// Reference: a depth limit kept by nlohmann's parser callback, as answers were read before. Its cost per
// element grows with the list (quadratic), so only the smaller sizes are run.
void BM_RespostaListaCallbackReferencia(benchmark::State& state) {
  const std::string t = listaDeObjetos(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    bool fundo = false;
    Json v = Json::parse(
        t.begin(), t.end(),
        [&fundo](int profundidade, Json::parse_event_t evento, Json&) {
          if (fundo) return false;
          if ((evento == Json::parse_event_t::object_start || evento == Json::parse_event_t::array_start) &&
              profundidade >= skirmara::json::maxProfundidade)
            fundo = true;
          return !fundo;
        },
        false);
    benchmark::DoNotOptimize(&v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.size()));
  state.SetLabel("callback-limited parse (reference)");
}
BENCHMARK(BM_RespostaListaCallbackReferencia)
    ->Arg(16 << 10)
    ->Arg(64 << 10)
    ->Arg(256 << 10)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
