// Reading helpers shared by the frame decoders: one rule per kind of value, none of them throws.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include <nlohmann/json.hpp>

#include "logic/json/leitura.h"

namespace skirmara::protocolo::detalhe {

using Json = nlohmann::json;
using skirmara::json::campo;

// A JSON number as a double; anything else gives the default. Parsed numbers are always finite.
inline double numero(const Json& v, double padrao = 0) {
  return v.is_number() ? v.get<double>() : padrao;
}

inline double numero(const Json& m, std::string_view chave, double padrao) {
  const Json* c = campo(m, chave);
  return c ? numero(*c, padrao) : padrao;
}

// A whole number (3 or 3.0) clamped into int; none for non-numbers and fractions.
inline std::optional<int> inteiro(const Json& v) {
  if (!v.is_number()) return std::nullopt;
  const double d = v.get<double>();
  if (d != std::floor(d)) return std::nullopt;
  return static_cast<int>(std::clamp(d, -2.0e9, 2.0e9));
}

// Kills, deaths, score: whole, never negative, bounded; 0 for anything but a number.
inline int contagem(const Json& v) {
  return static_cast<int>(std::clamp(std::floor(numero(v, 0)), 0.0, 1.0e9));
}

inline std::optional<std::string> texto(const Json& m, std::string_view chave) {
  const Json* c = campo(m, chave);
  if (!c || !c->is_string()) return std::nullopt;
  return c->get<std::string>();
}

// The "t" of a frame; none when it is not an object or "t" is not a string.
inline const std::string* tipo(const Json& m) {
  const Json* t = campo(m, "t");
  return t && t->is_string() ? &t->get_ref<const std::string&>() : nullptr;
}

// A double written as an integer when it is one, so integer-valued fields read back the same.
inline Json numeroJson(double v) {
  if (v == std::floor(v) && std::abs(v) < 9.0e15) return static_cast<std::int64_t>(v);
  return v;
}

// One frame of a direction's variant as JSON: a malformed one encodes as null, an unknown kind as {"t": t}.
template <class Malformado, class Desconhecido, class Variante>
Json codificar(const Variante& m) {
  return std::visit(
      [](const auto& f) -> Json {
        using F = std::decay_t<decltype(f)>;
        if constexpr (std::is_same_v<F, Malformado>)
          return nullptr;
        else if constexpr (std::is_same_v<F, Desconhecido>)
          return Json{{"t", f.t}};
        else
          return f.toJson();
      },
      m);
}

}  // namespace skirmara::protocolo::detalhe
