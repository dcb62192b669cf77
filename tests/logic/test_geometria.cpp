// Vectors, walls, arena layouts, spawn points, collision, segment distance and line of sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "logic/partida.h"
#include "support/partida_acesso.h"

namespace skirmara {
namespace {

// The axes are compared separately, and the whole vector is printed on failure so that one bad
// axis can be seen next to the other.
void esperarV2(V2 obtido, V2 esperado, double tol = 1e-9) {
  EXPECT_NEAR(obtido.x, esperado.x, tol) << obtido.toString();
  EXPECT_NEAR(obtido.y, esperado.y, tol) << obtido.toString();
}

TEST(V2, ArithmeticNormPerpRotationClampAndText) {
  esperarV2(V2{1, 2} + V2{3, -5}, {4, -3});
  esperarV2(V2{1, 2} - V2{3, -5}, {-2, 7});
  esperarV2(V2{1, -2} * 2.5, {2.5, -5});
  esperarV2(V2{0, 0}.norm(), {0, 0});
  // A vector this short counts as zero, which avoids blowing rounding noise up into a unit
  // direction.
  esperarV2(V2{1e-10, 0}.norm(), {0, 0});
  esperarV2(V2{3, 4}.norm(), {0.6, 0.8});
  esperarV2(V2{1, 2}.perp(), {-2, 1});
  // The cosine of a rounded pi / 2 is not exactly zero, so an exact comparison would fail here.
  esperarV2(V2{1, 0}.rot(std::numbers::pi / 2), {0, 1}, 1e-12);
  EXPECT_EQ((V2{0.3, 0.4}).clampLen(), (V2{0.3, 0.4}));  // unchanged, bit for bit
  // Length 5 is over the limit of 1, so the vector is scaled down; the one of length 0.5 above is
  // returned as it came.
  esperarV2(V2{3, 4}.clampLen(), {0.6, 0.8});
  // 1.25 is held exactly in binary, so it is a true tie and rounds to the even digit: 1.2, not
  // 1.3.
  EXPECT_EQ((V2{1.25, -3}).toString(), "(1.2, -3.0)");
}

TEST(Parede, EdgeCountsAsInsideAndNearestPointClamps) {
  // The fields are x, y, width and height, so this wall covers x 10 to 40 and y 20 to 60.
  const Parede w{10, 20, 30, 40};
  EXPECT_TRUE(w.contem({10, 20}));
  EXPECT_TRUE(w.contem({40, 60}));
  EXPECT_FALSE(w.contem({40.0001, 60}));
  // Each axis is clamped on its own: x 0 rises to 10 and y 100 falls to 60. A point already inside
  // is its own nearest point.
  esperarV2(w.maisProximo({0, 100}), {10, 60});
  esperarV2(w.maisProximo({25, 30}), {25, 30});
}

// The full expected wall lists, mirrors included, in their exact order.
using Q = std::array<double, 4>;
// A mirror is a half turn about the arena centre: x becomes 2400 - x - width and y becomes 1400 -
// y - height. The first wall, 450, 200, 60, 380, gives 1890, 820. Five walls come first, then
// their five mirrors in the same order, then the central block, which is its own mirror and is
// listed once.
const std::vector<Q> armazem{{450, 200, 60, 380},  {450, 820, 60, 380},  {800, 560, 260, 60},
                             {850, 150, 300, 50},  {700, 1050, 60, 220}, {1890, 820, 60, 380},
                             {1890, 200, 60, 380}, {1340, 780, 260, 60}, {1250, 1200, 300, 50},
                             {1640, 130, 60, 220}, {1150, 620, 100, 160}};
// Six walls, their six mirrors in the same order, and a single block at the end.
const std::vector<Q> cidade{{420, 150, 140, 140},   {420, 1110, 140, 140}, {640, 520, 60, 360},
                            {880, 240, 220, 60},    {900, 1000, 60, 240},  {1000, 640, 60, 120},
                            {1840, 1110, 140, 140}, {1840, 150, 140, 140}, {1700, 520, 60, 360},
                            {1300, 1100, 220, 60},  {1440, 160, 60, 240},  {1340, 640, 60, 120},
                            {1170, 500, 60, 60}};
// Seven walls, their seven mirrors, then the central block at 1160, 660, which maps onto itself.
const std::vector<Q> deserto{{380, 300, 80, 80},   {380, 1020, 80, 80},   {560, 640, 40, 120},
                             {720, 180, 200, 50},  {760, 1100, 50, 180},  {980, 420, 120, 60},
                             {980, 920, 60, 120},  {1940, 1020, 80, 80},  {1940, 300, 80, 80},
                             {1800, 640, 40, 120}, {1480, 1170, 200, 50}, {1590, 120, 50, 180},
                             {1300, 920, 120, 60}, {1360, 360, 60, 120},  {1160, 660, 80, 80}};

// Plain arrays give the tests element-wise equality and readable output on failure. Comparing the
// vectors also checks the order of the walls.
std::vector<Q> quadruplos(const std::vector<Parede>& ps) {
  std::vector<Q> r;
  r.reserve(ps.size());
  for (const auto& w : ps) r.push_back({w.x, w.y, w.largura, w.altura});
  return r;
}

TEST(Maps, WallListsIncludeTheirMirrorsInTheRightOrder) {
  EXPECT_EQ(mapas()[0].nome, "Warehouse");
  EXPECT_EQ(mapas()[1].nome, "City");
  EXPECT_EQ(mapas()[2].nome, "Desert");
  EXPECT_EQ(quadruplos(Partida::paredesDoMapa(0)), armazem);
  EXPECT_EQ(quadruplos(Partida::paredesDoMapa(1)), cidade);
  EXPECT_EQ(quadruplos(Partida::paredesDoMapa(2)), deserto);
  // Out-of-range indexes clamp.
  EXPECT_EQ(quadruplos(Partida::paredesDoMapa(-1)), armazem);
  EXPECT_EQ(quadruplos(Partida::paredesDoMapa(7)), deserto);
}

TEST(Maps, SetMapClampsTheIndexAndReplacesTheWalls) {
  // A networked match starts on map 0 with its walls loaded but without soldiers.
  Partida p = Partida::rede();
  EXPECT_EQ(p.mapa(), 0);
  EXPECT_EQ(quadruplos(p.paredes), armazem);
  EXPECT_TRUE(p.soldados.empty());
  p.setMapa(5);
  EXPECT_EQ(p.mapa(), 2);
  EXPECT_EQ(quadruplos(p.paredes), deserto);
  p.setMapa(-3);
  EXPECT_EQ(p.mapa(), 0);
}

TEST(Spawn, TeamsSpawnOnTheirOwnSideWithinTheirBand) {
  Partida p = Partida::rede();
  // A fixed seed makes the 200 draws the same on each run.
  p.aleatorio = Aleatorio(7);
  for (int i = 0; i < 200; ++i) {
    // The third argument picks the band, which starts at y 300 + 200 * band and is 80 high: band 0
    // covers 300 to 380 and band 2 covers 700 to 780.
    const V2 l = PartidaAcesso::spawn(p, Equipa::laranja, 0);
    EXPECT_GE(l.x, 110);
    EXPECT_LT(l.x, 230);
    EXPECT_GE(l.y, 300);
    EXPECT_LT(l.y, 380);
    const V2 a = PartidaAcesso::spawn(p, Equipa::azul, 2);
    // Blue's x is 2400 minus orange's formula, so the open end of the range changes sides: 2290
    // can occur, 2170 cannot.
    EXPECT_GT(a.x, 2170);
    EXPECT_LE(a.x, 2290);
    EXPECT_GE(a.y, 700);
    EXPECT_LT(a.y, 780);
    // Without an index the band is drawn from five, so y can reach just under 300 + 800 + 80 =
    // 1180.
    const V2 r = PartidaAcesso::spawn(p, Equipa::azul);
    EXPECT_GE(r.y, 300);
    EXPECT_LT(r.y, 1180);
  }
}

TEST(Spawn, DrawsBandThenYThenX) {
  Partida p = Partida::rede();
  p.aleatorio = Aleatorio(99);
  // A second generator with the same seed repeats the draws by hand. Each draw advances the state,
  // so taking x before y, or the band last, would give another point.
  Aleatorio espelho(99);
  const int banda = espelho.nextInt(5);
  const double y = 200.0 * banda + 300 + 80 * espelho.nextDouble();
  const double x = 2400 - (110 + 120 * espelho.nextDouble());
  esperarV2(PartidaAcesso::spawn(p, Equipa::azul), {x, y});
}

TEST(Collision, PushesOutOfWalls) {
  const std::vector<Parede> quadrada{{100, 100, 100, 100}};
  // At (120, 110) this wall leaves 20 units to the left and right but only 10 to the top, so the
  // way out is upwards, to 100 - 18 = 82.
  const std::vector<Parede> alta{{100, 100, 40, 400}};
  struct Caso {
    const char* nome;
    const std::vector<Parede>* paredes;
    V2 entrada;
    V2 esperado;
  };
  // The soldier's radius is 18. Outside a wall the push runs away from the nearest point: (90, 90)
  // is about 14.1 from the corner and moves out along the diagonal until it is 18 away. Inside,
  // the nearest side wins, and when the four sides tie at the centre, the left one does.
  const Caso casos[] = {
      {"ten units left of the left edge, level with the middle", &quadrada, {90, 150}, {82, 150}},
      {"touching a corner diagonally",
       &quadrada,
       {90, 90},
       {100 - 18 / std::sqrt(2.0), 100 - 18 / std::sqrt(2.0)}},
      {"centre of a square leaves left", &quadrada, {150, 150}, {82, 150}},
      {"tall wall with equal side gaps leaves through the top", &alta, {120, 110}, {120, 82}},
      {"nearest to the right side", &quadrada, {195, 150}, {218, 150}},
      {"nearest to the bottom", &quadrada, {150, 199}, {150, 218}},
      {"on the edge counts as inside", &quadrada, {100, 150}, {82, 150}},
      {"far away is untouched", &quadrada, {500, 500}, {500, 500}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    esperarV2(Partida::colidirPos(c.entrada, *c.paredes), c.esperado);
  }
}

TEST(Collision, ClampsToTheArenaAndMakesASinglePass) {
  // Positions keep one radius from the arena's border, so x lies in 18 to 2382 and y in 18 to
  // 1382.
  esperarV2(Partida::colidirPos({-50, 5000}, {}), {18, 1382});
  esperarV2(Partida::colidirPos({3000, -1}, {}), {2382, 18});
  // The second wall pushes back into the first; one pass does not correct that.
  const std::vector<Parede> duas{{100, 100, 50, 50}, {160, 100, 50, 50}};
  // The first wall pushes x from 155 to 150 + 18 = 168. That is inside the second wall, 8 units
  // from its left side, so it moves to 160 - 18 = 142, back within the first wall.
  esperarV2(Partida::colidirPos({155, 125}, duas), {142, 125});
}

TEST(Geometria, DistanceToSegment) {
  // A segment of zero length is treated as a point; projecting onto it would divide by zero.
  EXPECT_DOUBLE_EQ(PartidaAcesso::distSegmento({3, 4}, {0, 0}, {0, 0}), 5);
  EXPECT_DOUBLE_EQ(PartidaAcesso::distSegmento({13, 4}, {0, 0}, {10, 0}), 5);   // beyond b: measured to b
  EXPECT_DOUBLE_EQ(PartidaAcesso::distSegmento({-3, -4}, {0, 0}, {10, 0}), 5);  // before a
  EXPECT_DOUBLE_EQ(PartidaAcesso::distSegmento({5, 7}, {0, 0}, {10, 0}), 7);    // over the middle
}

TEST(Geometria, LineOfSight) {
  Partida p = PartidaAcesso::vazia();
  // The wall covers x 100 to 110 and y 100 to 200. Sight is tested at points at most 20 units
  // apart, with both ends left out.
  p.paredes = {{100, 100, 10, 100}};
  EXPECT_FALSE(p.linhaDeVista({0, 150}, {300, 150}));      // straight through
  EXPECT_FALSE(p.linhaDeVista({0, 100}, {300, 100}));      // along an edge: edges block
  EXPECT_TRUE(p.linhaDeVista({0, 99}, {300, 99}));         // just clear
  EXPECT_TRUE(p.linhaDeVista({95.5, 150}, {114.5, 150}));  // 19 apart: no samples at all
  EXPECT_TRUE(p.linhaDeVista({50, 150}, {50, 150}));
  EXPECT_FALSE(p.linhaDeVista({300, 300}, {0, 0}));   // diagonal through
  EXPECT_TRUE(p.linhaDeVista({0, 300}, {300, 250}));  // passes below the wall
}

TEST(Geometria, LineOfSightMatchesFullSampling) {
  // Skipping walls clear of the segment's box must never change an answer.
  const auto amostrar = [](const std::vector<Parede>& paredes, V2 a, V2 b) {
    const V2 d = b - a;
    const int n = std::max(1, static_cast<int>(std::ceil(std::sqrt(d.x * d.x + d.y * d.y) / 20)));
    for (int i = 1; i < n; ++i) {
      // Starting at 1 and stopping before n leaves out both ends, so a start or end point inside a
      // wall does not block by itself.
      const double t = static_cast<double>(i) / n;
      for (const auto& w : paredes)
        if (w.contem({a.x + d.x * t, a.y + d.y * t})) return false;
    }
    return true;
  };
  Aleatorio r(17);
  Partida p = Partida::rede();
  int bloqueadas = 0;
  for (int mapa = 0; mapa < 3; ++mapa) {
    p.setMapa(mapa);
    for (int i = 0; i < 3000; ++i) {
      const V2 a{r.nextDouble() * 2400, r.nextDouble() * 1400};
      // Half the ends axis-aligned with the start, where a wall edge is most often grazed.
      V2 b{r.nextDouble() * 2400, r.nextDouble() * 1400};
      // Remainder 1 makes the line horizontal and remainder 3 vertical; even rounds keep two free
      // ends.
      if (i % 2) b = i % 4 == 1 ? V2{b.x, a.y} : V2{a.x, b.y};
      const bool esperado = amostrar(p.paredes, a, b);
      ASSERT_EQ(p.linhaDeVista(a, b), esperado) << a.toString() << " " << b.toString();
      bloqueadas += !esperado;
    }
  }
  // Without enough blocked lines among the 9000, an implementation that always answers "clear"
  // could come close to passing unnoticed.
  EXPECT_GT(bloqueadas, 1000);
}

}  // namespace
}  // namespace skirmara
