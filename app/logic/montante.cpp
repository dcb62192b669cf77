#include "logic/montante.h"

#include <limits>

#include "logic/texto.h"

namespace skirmara {

Montante Montante::de(const nlohmann::json* v) {
  Montante m;
  if (!v || v->is_null()) return m;
  if (v->is_number_unsigned()) {
    const auto u = v->get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      m.valor = static_cast<std::int64_t>(u);
    else
      m.valor = u;
  } else if (v->is_number_integer()) {
    m.valor = v->get<std::int64_t>();
  } else if (v->is_number_float()) {
    m.valor = v->get<double>();
  } else {
    // A text (or a stray list or flag) in place of a number: shown cut, never run across the row.
    m.valor = texto::limpar(json::textoComoDado(*v).substr(0, 4 * texto::maxNome), texto::maxNome);
  }
  return m;
}

}  // namespace skirmara
