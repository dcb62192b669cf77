// The immutable 2-D vector of the match and the view.
#pragma once

#include <cmath>
#include <string>

namespace skirmara {

// Sine and cosine from fixed polynomials (within an ulp or two of the true values for the angles of play):
// the C libraries' own functions may differ in the last bit between systems, and the match, its replays and
// the room server must give the same bits everywhere. Only IEEE operations, no rounding-mode dependence.
inline void senoCosseno(double a, double& s, double& c) {
  constexpr double doisSobrePi = 0.63661977236758134308;
  // pi/2 in two parts: k * parte1 is exact for |k| < 2^20.
  constexpr double parte1 = 1.57079632673412561417e+00;
  constexpr double parte2 = 6.07710050650619224932e-11;
  const double k = std::round(a * doisSobrePi);
  const double r = (a - k * parte1) - k * parte2;  // |r| <= pi/4
  const double r2 = r * r;
  const double sr =
      r + r * r2 *
              (-1.0 / 6 +
               r2 * (1.0 / 120 +
                     r2 * (-1.0 / 5040 +
                           r2 * (1.0 / 362880 +
                                 r2 * (-1.0 / 39916800 +
                                       r2 * (1.0 / 6227020800 +
                                             r2 * (-1.0 / 1307674368000 + r2 * (1.0 / 355687428096000))))))));
  const double cr =
      1 + r2 * (-0.5 + r2 * (1.0 / 24 +
                             r2 * (-1.0 / 720 +
                                   r2 * (1.0 / 40320 + r2 * (-1.0 / 3628800 +
                                                             r2 * (1.0 / 479001600 +
                                                                   r2 * (-1.0 / 87178291200 +
                                                                         r2 * (1.0 / 20922789888000))))))));
  double q = std::fmod(k, 4.0);
  if (q < 0) q += 4;
  if (q == 0) {
    s = sr, c = cr;
  } else if (q == 1) {
    s = cr, c = -sr;
  } else if (q == 2) {
    s = -sr, c = -cr;
  } else if (q == 3) {
    s = -cr, c = sr;
  } else {  // a not finite
    s = c = r;
  }
}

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
    double s = 0, c = 0;
    senoCosseno(a, s, c);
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
