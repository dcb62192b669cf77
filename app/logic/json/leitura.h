// House rules for reading server JSON: missing keys take defaults, only true is true, an integer field
// tells 3 from 3.0 while counts and amounts read 420.0 as 420, and a present key of the wrong type is a
// shape error.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "logic/json/analisar.h"

namespace skirmara::json {

using nlohmann::json;

// An answer of the wrong shape; its text is readable by the player.
class ErroForma : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A request body with one key: {"chave": valor}.
inline json umCampo(std::string_view chave, const json& valor) {
  json o = json::object();
  o[std::string(chave)] = valor;
  return o;
}

// The value under chave, or null when v is not an object or has no such key.
inline const json* campo(const json& v, std::string_view chave) {
  if (!v.is_object()) return nullptr;
  auto it = v.find(chave);
  return it == v.end() ? nullptr : &*it;
}

// Only the value true counts as true.
inline bool flag(const json& v, std::string_view chave) {
  const json* c = campo(v, chave);
  return c && c->is_boolean() && c->get<bool>();
}

// A JSON integer (not 3.0) that fits in int64.
inline std::optional<std::int64_t> inteiro(const json& v) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  return std::nullopt;
}

inline std::optional<std::int64_t> inteiro(const json& v, std::string_view chave) {
  const json* c = campo(v, chave);
  return c ? inteiro(*c) : std::nullopt;
}

// A count or an amount (level, XP, RP, place, stats, coins): a JSON integer, or a number without a
// fraction inside int64, so a server that writes 420.0 still reads as 420. A fraction, a non-number or a
// value past int64 is none, and the reader then takes the field's default.
inline std::optional<std::int64_t> quantidade(const json& v) {
  if (auto i = inteiro(v)) return i;
  if (!v.is_number_float()) return std::nullopt;
  const double d = v.get<double>();
  // -2^63 is a double exactly; 2^63 is the first double past the range.
  constexpr double limite = 9223372036854775808.0;
  if (!std::isfinite(d) || d != std::floor(d) || d < -limite || d >= limite) return std::nullopt;
  return static_cast<std::int64_t>(d);
}

inline std::optional<std::int64_t> quantidade(const json& v, std::string_view chave) {
  const json* c = campo(v, chave);
  return c ? quantidade(*c) : std::nullopt;
}

// The sane range of a number a screen shows; a value outside it is clamped to the nearer end, so a level
// never reads -2147483648 and a balance never overflows what its printer holds.
struct Faixa {
  std::int64_t min;
  std::int64_t max;
};

// The largest amount of coins or XP any field carries (about a trillion).
inline constexpr std::int64_t maxQuantia = 999'999'999'999;

namespace faixas {
inline constexpr Faixa nivel{1, 10'000};                   // an account level
inline constexpr Faixa tier{0, 10'000};                    // a pass tier, a number of tiers
inline constexpr Faixa quantia{0, maxQuantia};             // coins, XP, RP, counts
inline constexpr Faixa variacao{-maxQuantia, maxQuantia};  // a change that may be negative: RP won or lost
inline constexpr Faixa posicao{1, maxQuantia};             // a place in a ranking
inline constexpr Faixa contagem{0, 1'000'000};             // small counts: boxes, members
}  // namespace faixas

// A whole number (a JSON integer of any size, or a float without a fraction, however large) clamped into
// f. A fraction, NaN or a non-number is none: the reader then takes the field's default. Clamping rather
// than the default keeps the order of what was sent: a huge balance still reads as the largest one.
inline std::optional<std::int64_t> naFaixa(const json& v, Faixa f) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    return u > static_cast<std::uint64_t>(f.max) ? f.max : std::max(f.min, static_cast<std::int64_t>(u));
  }
  if (v.is_number_integer()) return std::clamp(v.get<std::int64_t>(), f.min, f.max);
  if (!v.is_number_float()) return std::nullopt;
  const double d = v.get<double>();
  if (std::isnan(d) || (std::isfinite(d) && d != std::floor(d))) return std::nullopt;
  if (d <= static_cast<double>(f.min)) return f.min;
  if (d >= static_cast<double>(f.max)) return f.max;
  return static_cast<std::int64_t>(d);
}

inline std::optional<std::int64_t> naFaixa(const json& v, std::string_view chave, Faixa f) {
  const json* c = campo(v, chave);
  return c ? naFaixa(*c, f) : std::nullopt;
}

inline std::int64_t naFaixaOu(const json& v, std::string_view chave, Faixa f, std::int64_t padrao) {
  return naFaixa(v, chave, f).value_or(padrao);
}

// A decimal such as a multiplier or a percentage, kept within lo..hi; NaN or a non-number gives padrao.
inline double decimalEntre(const json& v, std::string_view chave, double lo, double hi, double padrao) {
  const json* c = campo(v, chave);
  if (!c || !c->is_number()) return padrao;
  const double d = c->get<double>();
  if (std::isnan(d)) return padrao;
  return std::clamp(d, lo, hi);
}

// A decimal written with at most `casas` decimals and no exponent, trailing zeros dropped: 1 → "1",
// 1.25 → "1.25", 1e-300 → "0". A value past ±maxQuantia is written as that bound.
inline std::string textoDecimal(double d, int casas = 2) {
  if (std::isnan(d)) d = 0;
  d = std::clamp(d, -static_cast<double>(maxQuantia), static_cast<double>(maxQuantia));
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", std::clamp(casas, 0, 6), d);
  std::string s = b;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

// Any JSON number, as a double.
inline std::optional<double> numero(const json& v, std::string_view chave) {
  const json* c = campo(v, chave);
  if (!c || !c->is_number()) return std::nullopt;
  return c->get<double>();
}

inline std::optional<std::string> texto(const json& v, std::string_view chave) {
  const json* c = campo(v, chave);
  if (!c || !c->is_string()) return std::nullopt;
  return c->get<std::string>();
}

// Defaults for missing keys; a present key of another type throws ErroForma.
inline std::int64_t inteiroOu(const json& v, std::string_view chave, std::int64_t padrao) {
  const json* c = campo(v, chave);
  if (!c || c->is_null()) return padrao;
  if (auto i = inteiro(*c)) return *i;
  throw ErroForma("Unexpected answer from the server (" + std::string(chave) + ").");
}

inline double numeroOu(const json& v, std::string_view chave, double padrao) {
  const json* c = campo(v, chave);
  if (!c || c->is_null()) return padrao;
  if (c->is_number()) return c->get<double>();
  throw ErroForma("Unexpected answer from the server (" + std::string(chave) + ").");
}

inline std::string textoOu(const json& v, std::string_view chave, std::string padrao = {}) {
  const json* c = campo(v, chave);
  if (!c || c->is_null()) return padrao;
  if (c->is_string()) return c->get<std::string>();
  throw ErroForma("Unexpected answer from the server (" + std::string(chave) + ").");
}

// A value as the server gave it, for showing: texts bare, numbers without a trailing ".0", null empty.
inline std::string textoComoDado(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer() || v.is_number_unsigned()) return v.dump();
  if (v.is_number_float()) {
    char b[32];
    std::snprintf(b, sizeof b, "%.12g", v.get<double>());
    return b;
  }
  if (v.is_null()) return {};
  return v.dump();
}

// Lenient readers, for values a screen only shows: a missing, null or wrong-typed value takes the default,
// so a malformed part never takes the rest of the screen down with it.

// A count, an amount or an id read as quantidade (420.0 is 420), else padrao.
inline std::int64_t inteiroLeniente(const json& v, std::string_view chave, std::int64_t padrao) {
  return quantidade(v, chave).value_or(padrao);
}

// A count that fits in int, else padrao.
inline int contagemLeniente(const json& v, std::string_view chave, int padrao) {
  const std::int64_t i = inteiroLeniente(v, chave, padrao);
  if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return padrao;
  return static_cast<int>(i);
}

// Any JSON number, else padrao.
inline double numeroLeniente(const json& v, std::string_view chave, double padrao) {
  return numero(v, chave).value_or(padrao);
}

// A JSON string, else padrao.
inline std::string textoLeniente(const json& v, std::string_view chave, std::string padrao = {}) {
  const json* c = campo(v, chave);
  if (!c || !c->is_string()) return padrao;
  return c->get<std::string>();
}

}  // namespace skirmara::json
