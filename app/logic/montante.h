// An amount a screen shows as the server wrote it (a reference price, a burn value, a listing's price, the
// lock length): the number as sent, so 10 and 10.5 read as given, or whatever else came in its place.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "logic/json/leitura.h"

namespace skirmara {

struct Montante {
  // none: the key was missing or null; a text stands for anything that is not a number, cut and cleaned.
  std::variant<std::monostate, std::int64_t, std::uint64_t, double, std::string> valor;

  Montante() = default;
  Montante(std::int64_t v) : valor(v) {}  // NOLINT(google-explicit-constructor): `= 24` reads best
  Montante(double v) : valor(v) {}        // NOLINT(google-explicit-constructor)

  // Any JSON value: numbers kept as sent, a text cleaned to one bounded line, anything else as its text.
  static Montante de(const nlohmann::json* v);

  nlohmann::json toJson() const {
    return std::visit(
        [](const auto& x) -> nlohmann::json {
          if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::monostate>)
            return nullptr;
          else
            return x;
        },
        valor);
  }

  // The amount as the server gave it: 24, 24.5, a text bare, empty for none.
  std::string texto() const { return json::textoComoDado(toJson()); }

  bool operator==(const Montante&) const = default;
};

}  // namespace skirmara
