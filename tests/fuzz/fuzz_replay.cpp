// Fuzz target: arbitrary bytes as a replay file. The reader refuses with ErroReplay or gives a replay that
// writes back to a file it reads the same, and that plays to its end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <zlib.h>

#include "logic/replay.h"

namespace {

void exigir(bool condicao) {
  if (!condicao) std::abort();
}

void lerUm(std::string_view bytes) {
  skirmara::Replay r;
  try {
    (void)skirmara::replay::lerCabecalho(bytes);
    r = skirmara::replay::ler(bytes);
  } catch (const skirmara::ErroReplay& e) {
    exigir(!e.mensagem.empty());
    return;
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string_view bytes(reinterpret_cast<const char*>(dados), tamanho);
  lerUm(bytes);
  // Again with the checksum made right, so the mutations reach the header and the steps behind it.
  if (tamanho < 4) return 0;
  std::string selado(bytes);
  const auto crc = static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(selado.data()), static_cast<uInt>(tamanho - 4)));
  for (int i = 0; i < 4; ++i)
    selado[tamanho - 4 + static_cast<std::size_t>(i)] = static_cast<char>(crc >> (8 * i));
  lerUm(selado);
  return 0;
}
