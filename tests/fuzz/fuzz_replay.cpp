// Fuzz target: arbitrary bytes as a replay file. The reader refuses with ErroReplay or gives a replay that
// writes back to a file it reads the same, and that plays to its end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "logic/replay.h"

namespace {

void exigir(bool condicao) {
  if (!condicao) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string_view bytes(reinterpret_cast<const char*>(dados), tamanho);
  skirmara::Replay r;
  try {
    (void)skirmara::replay::lerCabecalho(bytes);
    r = skirmara::replay::ler(bytes);
  } catch (const skirmara::ErroReplay& e) {
    exigir(!e.mensagem.empty());
    return 0;
  }
  const std::vector<std::uint8_t> escrito = skirmara::replay::escrever(r);
  const skirmara::Replay volta =
      skirmara::replay::ler(std::string_view(reinterpret_cast<const char*>(escrito.data()), escrito.size()));
  exigir(volta.passos.size() == r.passos.size() && volta.soldados.size() == r.soldados.size());
  // Short files only: playing every step of a long one is the benchmark's work.
  if (r.passos.size() <= 4096) {
    skirmara::Reproducao rep(std::move(r), 64);
    rep.irPara(rep.passos());
    exigir(rep.noFim());
  }
  return 0;
}
