// Fuzz target: arbitrary bytes as a REST answer body under a success, a failure and a redirect or interim
// status. The reader either gives an object (for a 2xx only) or fails with ErroApi; it never throws anything
// else, never crashes and never builds a deep value.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_protocolo_comum.h"
#include "logic/json/analisar.h"
#include "rede/cliente_pedidos.h"

namespace {

// Containers nested in v, v itself included; iterative, so a bug letting a deep value through is reported
// instead of overflowing the stack here.
int profundidade(const nlohmann::json& v) {
  int maximo = 0;
  std::vector<std::pair<const nlohmann::json*, int>> pilha{{&v, 1}};
  while (!pilha.empty()) {
    const auto [j, d] = pilha.back();
    pilha.pop_back();
    if (!j->is_structured()) continue;
    maximo = std::max(maximo, d);
    for (const auto& filho : *j) pilha.emplace_back(&filho, d + 1);
  }
  return maximo;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  using skirmara::fuzz::exigir;
  const std::string_view corpo(reinterpret_cast<const char*>(dados), tamanho);
  // The reader has two parsing paths, success (2xx) and failure; one code of each per input keeps the run
  // fast (every such code parses the whole body), and the failure code still varies with the input. A
  // redirect or an interim status is never parsed, so it costs nothing to try one too.
  const int falha[] = {401, 409, 500};
  const int semLeitura[] = {101, 301, 302, 307};
  for (const int codigo : {200, falha[tamanho % 3], semLeitura[tamanho % 4]}) {
    try {
      const nlohmann::json r = skirmara::ClientePedidos::lerResposta(codigo, corpo);
      exigir(codigo >= 200 && codigo < 300 && r.is_object());
      exigir(profundidade(r) <= skirmara::json::maxProfundidade);
      // One whole value: nothing but whitespace after it (nlohmann stops at a NUL).
      exigir(corpo.find('\0') == std::string_view::npos);
    } catch (const skirmara::ErroApi& e) {
      exigir(e.codigo == codigo);
    }
  }
  return 0;
}
