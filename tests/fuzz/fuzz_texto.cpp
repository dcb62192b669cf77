// Fuzz target: arbitrary bytes as a server text; the cleaned text is valid, bounded, free of controls and
// bidi steering (but for its own isolate pair), and cleaning it again changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "logic/texto.h"

namespace {

void exigir(bool condicao) {
  if (!condicao) std::abort();
}

void verificar(std::string_view entrada, std::size_t max, skirmara::texto::Forma forma) {
  const std::string r = skirmara::texto::limpar(entrada, max, forma);
  const bool isolado = r.rfind("\u2068", 0) == 0;
  const std::string_view dentro = isolado ? std::string_view(r).substr(3, r.size() - 6) : std::string_view(r);
  exigir(skirmara::texto::caracteres(dentro) <= max);
  for (std::size_t i = 0; i < dentro.size(); ++i) {
    const auto c = static_cast<unsigned char>(dentro[i]);
    exigir(c >= 0x20 || (c == '\n' && forma == skirmara::texto::Forma::paragrafo));
    exigir(c != 0x7F);
  }
  for (const char* proibido :
       {"\u202E", "\u202D", "\u2066", "\u2067", "\u2068", "\u2069", "\u200F", "\u2028"})
    exigir(dentro.find(proibido) == std::string_view::npos);
  exigir(dentro.empty() || (dentro.front() != ' ' && dentro.back() != ' '));
  exigir(skirmara::texto::limpar(r, max, forma) == r);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string_view entrada(reinterpret_cast<const char*>(dados), tamanho);
  using skirmara::texto::Forma;
  for (const std::size_t max : {std::size_t{0}, std::size_t{1}, std::size_t{7}, skirmara::texto::maxNome})
    for (const Forma forma : {Forma::linha, Forma::paragrafo}) verificar(entrada, max, forma);
  return 0;
}
