// The immutable 2-D vector of the match and the view.
#pragma once

#include <cmath>
#include <string>

namespace skirmara {

struct V2 {
  double x = 0;
  double y = 0;

  constexpr V2 operator+(V2 o) const { return {x + o.x, y + o.y}; }
  constexpr V2 operator-(V2 o) const { return {x - o.x, y - o.y}; }
  constexpr V2 operator*(double k) const { return {x * k, y * k}; }
  constexpr bool operator==(const V2&) const = default;

  // Unit vector, or (0, 0) for a vector shorter than 1e-9.
  V2 norm() const {
    const double l = std::sqrt(x * x + y * y);
    return l < 1e-9 ? V2{} : V2{x / l, y / l};
  }
  constexpr V2 perp() const { return {-y, x}; }
  V2 rot(double a) const {
    const double c = std::cos(a), s = std::sin(a);
    return {x * c - y * s, x * s + y * c};
  }
  // Shortened to length 1 when longer; otherwise unchanged.
  V2 clampLen() const {
    const double l = std::sqrt(x * x + y * y);
    return l > 1 ? *this * (1 / l) : *this;
  }
  // "(x, y)" with one decimal each.
  std::string toString() const;
};

}  // namespace skirmara
