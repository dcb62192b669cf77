// The colour-blind colour set: the pairs a player must tell apart stay apart under simulated protanopia,
// deuteranopia and tritanopia (Machado, Oliveira and Fernandes 2009, severity 1.0, applied in linear RGB),
// measured as CIEDE2000 differences in CIELAB (D65).
#include <array>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "game/desenho_comum.h"

using namespace skirmara;

namespace {

using Matriz = std::array<std::array<double, 3>, 3>;
struct Visao {
  const char* nome;
  Matriz m;
};
// Each row gives one output channel from linear red, green and blue, and sums to about 1, so greys
// stay grey. The order counts: the last check of the pairs test picks protanopia and deuteranopia
// by index 1 and 2.
const Visao visoes[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

struct Lab {
  double l, a, b;
};

// Undoes the sRGB transfer curve for a channel from 0 to 255. Up to 10 (10 / 255 = 0.039) the
// straight segment applies, above that the power curve.
double linear(int c) {
  const double v = c / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

Lab lab(QRgb cor, const Matriz& m) {
  const double rgb[3] = {linear(qRed(cor)), linear(qGreen(cor)), linear(qBlue(cor))};
  double s[3];
  // The matrices can leave the displayable range: pure green under protanopia gives red 1.05 and
  // blue -0.048, which become 1 and 0.
  for (int i = 0; i < 3; ++i)
    s[i] = std::clamp(m[i][0] * rgb[0] + m[i][1] * rgb[1] + m[i][2] * rgb[2], 0.0, 1.0);
  // Dividing by the D65 white point brings white to about 1 on all three axes, hence l near 100
  // and a, b near 0; y needs no division because its weights already sum to 1.
  const double x = (0.4124564 * s[0] + 0.3575761 * s[1] + 0.1804375 * s[2]) / 0.95047;
  const double y = 0.2126729 * s[0] + 0.7151522 * s[1] + 0.0721750 * s[2];
  const double z = (0.0193339 * s[0] + 0.1191920 * s[1] + 0.9503041 * s[2]) / 1.08883;
  // The straight part near black replaces the cube root's steep start; at t = 0 it gives 16 / 116,
  // so black gets l = 0.
  auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIEDE2000 (Sharma, Wu and Dalal 2005).
double de2000(Lab p, Lab q) {
  const double graus = 180 / std::numbers::pi;
  const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b), cm = (c1 + c2) / 2;
  // Stretches the a axis for dull colours: g nears 0.5 at grey, is about 0.15 at a mean chroma of
  // 25 and fades to 0 for vivid colours.
  const double g = 0.5 * (1 - std::sqrt(std::pow(cm, 7) / (std::pow(cm, 7) + std::pow(25.0, 7))));
  const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
  const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
  auto angulo = [&](double b, double a) {
    const double h = std::atan2(b, a) * graus;
    return h < 0 ? h + 360 : h;
  };
  const double h1 = angulo(p.b, a1), h2 = angulo(q.b, a2);
  double dh = 0;
  // A grey has no hue, so with either chroma at zero the hue difference stays 0. Otherwise the
  // shorter way round the circle is taken: from 350 to 10 degrees, -340 becomes 20.
  if (c1p * c2p != 0) {
    dh = h2 - h1;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double dL = q.l - p.l, dC = c2p - c1p;
  const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(dh / 2 / graus);
  const double lm = (p.l + q.l) / 2, cmp = (c1p + c2p) / 2;
  // With a grey in the pair the sum is kept as it is: the grey's angle is 0, so the sum is the
  // other colour's hue.
  double hm = h1 + h2;
  if (c1p * c2p != 0) {
    // Hues more than 180 apart are averaged across the 0/360 seam: 350 and 10 give (360 - 360) / 2
    // = 0, not 180.
    if (std::abs(h1 - h2) <= 180)
      hm = (h1 + h2) / 2;
    else
      hm = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
  }
  const double t = 1 - 0.17 * std::cos((hm - 30) / graus) + 0.24 * std::cos(2 * hm / graus) +
                   0.32 * std::cos((3 * hm + 6) / graus) - 0.20 * std::cos((4 * hm - 63) / graus);
  const double dTheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
  const double rc = 2 * std::sqrt(std::pow(cmp, 7) / (std::pow(cmp, 7) + std::pow(25.0, 7)));
  const double sl = 1 + 0.015 * std::pow(lm - 50, 2) / std::sqrt(20 + std::pow(lm - 50, 2));
  const double sc = 1 + 0.045 * cmp, sh = 1 + 0.015 * cmp * t;
  // Couples the chroma and hue differences; it matters only around hue 275, in the blues, since
  // dTheta falls off quickly on both sides.
  const double rt = -std::sin(2 * dTheta / graus) * rc;
  return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                   rt * (dC / sc) * (dH / sh));
}

// Clearly different colours at a glance, for small marks on a busy floor.
constexpr double limiar = 25;

// Member pointers let one pair be read from either colour set, the colour-blind or the normal one.
struct Par {
  const char* nome;
  QRgb desenho::CoresEquipas::*a;
  QRgb desenho::CoresEquipas::*b;
};
// The pairs test takes the own ring / orange team entry by index 1, so new pairs belong at the
// end.
const Par pares[] = {
    {"orange team / blue team", &desenho::CoresEquipas::laranja, &desenho::CoresEquipas::azul},
    {"own ring / orange team", &desenho::CoresEquipas::proprio, &desenho::CoresEquipas::laranja},
    {"own ring / blue team", &desenho::CoresEquipas::proprio, &desenho::CoresEquipas::azul},
    {"orange bullets / blue bullets", &desenho::CoresEquipas::balaLaranja, &desenho::CoresEquipas::balaAzul},
};

}  // namespace

// Checks the formula against published values, to their four decimals, so that the threshold in
// the next test rests on a correct distance.
TEST(CoresDaltonicas, TheDistanceIsCiede2000) {
  // Pairs from Sharma, Wu and Dalal's test data.
  const struct {
    Lab p, q;
    double de;
  } casos[] = {{{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
               {{50, -1.3802, -84.2814}, {50, 0, -82.7485}, 1.0000},
               {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
               {{50, 2.5, 0}, {50, 3.2592, 0.3350}, 1.0000}};
  for (const auto& c : casos) EXPECT_NEAR(de2000(c.p, c.q), c.de, 1e-4);
}

TEST(CoresDaltonicas, PairsStayApartUnderEveryColourVisionDeficiency) {
  for (const Visao& v : visoes)
    for (const Par& par : pares) {
      // Both colours pass through the same vision matrix before they are compared.
      const double d =
          de2000(lab(desenho::coresDaltonicas.*par.a, v.m), lab(desenho::coresDaltonicas.*par.b, v.m));
      EXPECT_GE(d, limiar) << v.nome << ", " << par.nome;
    }
  // The usual set is what the setting is for: its gold ring beside orange falls together without red-green
  // vision.
  const Par& ouro = pares[1];
  for (const int i : {1, 2})
    EXPECT_LT(de2000(lab(desenho::coresNormais.*ouro.a, visoes[i].m),
                     lab(desenho::coresNormais.*ouro.b, visoes[i].m)),
              limiar)
        << visoes[i].nome;
}

TEST(CoresDaltonicas, TheSettingSwitchesTheColoursInUse) {
  desenho::usarCoresDaltonicas(true);
  EXPECT_EQ(desenho::corDaEquipa(Equipa::laranja), desenho::coresDaltonicas.laranja);
  EXPECT_EQ(desenho::corBala(Equipa::azul), desenho::coresDaltonicas.balaAzul);
  // The choice outlives this test, so it must be switched back for others in the same process;
  // EXPECT rather than ASSERT above lets this line run even after a mismatch.
  desenho::usarCoresDaltonicas(false);
  EXPECT_EQ(desenho::corDaEquipa(Equipa::azul), desenho::corAzul);
  EXPECT_EQ(desenho::cores().proprio, desenho::corOuro);
}
