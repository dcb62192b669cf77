// What the protocol fuzz targets share: a hard stop, and JSON equality that forgives the last bits of a
// number (a facing goes out times 100 and comes back divided by 100).
#pragma once

#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace skirmara::fuzz {

inline void exigir(bool ok) {
  if (!ok) std::abort();
}

inline bool parecidos(const nlohmann::json& a, const nlohmann::json& b) {
  if (a.is_number() && b.is_number()) {
    const double x = a.get<double>(), y = b.get<double>();
    return x == y || std::abs(x - y) <= 1e-12 * std::max(std::abs(x), std::abs(y));
  }
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_array()) {
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!parecidos(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object()) {
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
      if (i.key() != j.key() || !parecidos(*i, *j)) return false;
    return true;
  }
  return a == b;
}

// decode -> encode -> decode settles: the second encoding equals the first (up to the last bits of numbers),
// and it parses back within the bounds.
template <class Ler>
void estavel(const nlohmann::json& primeiro, Ler ler) {
  const auto a = ler(primeiro);
  const nlohmann::json ja = toJson(a);
  const auto b = ler(ja);
  const nlohmann::json jb = toJson(b);
  exigir(parecidos(ja, jb));
}

}  // namespace skirmara::fuzz
