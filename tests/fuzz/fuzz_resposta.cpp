// Fuzz target: arbitrary bytes as a REST answer body under a success, a failure and a redirect or interim
// status. The reader either gives an object (for a 2xx only) or fails with ErroApi; it never throws anything
// else, never crashes, never builds a deep value nor an array over the bound. The bounded parse also agrees
// with nlohmann's whole-tree parse cut afterwards, on every text within the depth bound.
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

// The longest array in v; iterative like profundidade.
std::size_t maiorLista(const nlohmann::json& v) {
  std::size_t maximo = 0;
  std::vector<const nlohmann::json*> pilha{&v};
  while (!pilha.empty()) {
    const nlohmann::json* j = pilha.back();
    pilha.pop_back();
    if (j->is_array()) maximo = std::max(maximo, j->size());
    if (j->is_structured())
      for (const auto& filho : *j) pilha.push_back(&filho);
  }
  return maximo;
}

// Nesting of containers counted outside strings: exact for any text that parses.
bool fundoDemais(std::string_view texto) {
  int nivel = 0;
  bool emTexto = false;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (emTexto) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        emTexto = false;
    } else if (c == '"') {
      emTexto = true;
    } else if (c == '[' || c == '{') {
      if (++nivel > skirmara::json::maxProfundidade) return true;
    } else if (c == ']' || c == '}') {
      --nivel;
    }
  }
  return false;
}

// Every array of v cut to its first n and last n elements (v is within the depth bound).
void cortar(nlohmann::json& v, std::size_t n) {
  if (v.is_array() && v.size() > 2 * n)
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(n), v.end() - static_cast<std::ptrdiff_t>(n));
  if (v.is_structured())
    for (auto& filho : v) cortar(filho, n);
}

// A small bound, so that short inputs have their arrays cut.
constexpr std::size_t elementosCurtos = 3;

void comparar(std::string_view corpo) {
  using skirmara::fuzz::exigir;
  const auto curto = skirmara::json::analisar(corpo, skirmara::json::maxResposta, elementosCurtos);
  if (curto)
    exigir(maiorLista(*curto) <= 2 * elementosCurtos &&
           profundidade(*curto) <= skirmara::json::maxProfundidade);
  // Every value takes a byte of text at least, so a shorter text is never refused for building too many.
  if (corpo.size() >= skirmara::json::maxValores) return;
  if (corpo.find('\0') != std::string_view::npos || fundoDemais(corpo)) {
    exigir(!curto);
    return;
  }
  nlohmann::json inteiro = nlohmann::json::parse(corpo.begin(), corpo.end(), nullptr, false);
  exigir(inteiro.is_discarded() == !curto);
  if (!curto) return;
  cortar(inteiro, elementosCurtos);
  exigir(inteiro == *curto);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  using skirmara::fuzz::exigir;
  const std::string_view corpo(reinterpret_cast<const char*>(dados), tamanho);
  comparar(corpo);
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
      exigir(maiorLista(r) <= 2 * skirmara::json::maxElementos);
      // One whole value: nothing but whitespace after it (nlohmann stops at a NUL).
      exigir(corpo.find('\0') == std::string_view::npos);
    } catch (const skirmara::ErroApi& e) {
      exigir(e.codigo == codigo);
    }
  }
  return 0;
}
