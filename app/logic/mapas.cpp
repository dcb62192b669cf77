// The three arena layouts and the wall lists built from them.
#include <algorithm>

#include "logic/partida.h"

namespace skirmara {

// The position in this array is the map number that setMapa keeps and the constructor draws, so
// reordering the maps changes what a given seed plays. Walls are listed as x, y, width and height.
const std::array<Mapa, 3>& mapas() {
  // Only one half is listed; the other half is the point mirror through the centre.
  static const std::array<Mapa, 3> lista{{
      {"Warehouse",
       {{450, 200, 60, 380},
        {450, 820, 60, 380},
        {800, 560, 260, 60},
        {850, 150, 300, 50},
        {700, 1050, 60, 220}},
       {{1150, 620, 100, 160}}},
      {"City",
       {{420, 150, 140, 140},
        {420, 1110, 140, 140},
        {640, 520, 60, 360},
        {880, 240, 220, 60},
        {900, 1000, 60, 240},
        {1000, 640, 60, 120}},
       {{1170, 500, 60, 60}}},
      {"Desert",
       {{380, 300, 80, 80},
        {380, 1020, 80, 80},
        {560, 640, 40, 120},
        {720, 180, 200, 50},
        {760, 1100, 50, 180},
        {980, 420, 120, 60},
        {980, 920, 60, 120}},
       {{1160, 660, 80, 80}}},
  }};
  return lista;
}

// A number outside 0..2 takes the nearest map. The order is listed half, mirrored half, then
// centre walls; colidirPos handles walls in list order, so the order can affect its result. Map 0
// gives 5 + 5 + 1 = 11 walls.
std::vector<Parede> Partida::paredesDoMapa(int n) {
  const Mapa& m = mapas()[static_cast<std::size_t>(std::clamp(n, 0, 2))];
  std::vector<Parede> lista;
  lista.reserve(m.paredes.size() * 2 + m.centro.size());
  for (const auto& [x, y, l, a] : m.paredes) lista.push_back({x, y, l, a});
  // n1 is fixed before the first push; testing against the growing size would mirror the mirrors
  // without end.
  for (std::size_t i = 0, n1 = lista.size(); i < n1; ++i) {
    const Parede w = lista[i];
    // The size is subtracted too, because a wall is placed by its lowest corner. In an arena W
    // wide, a wall at x 450 with width 60 lands at W − 510 and ends at W − 450.
    lista.push_back({larguraArena - w.x - w.largura, alturaArena - w.y - w.altura, w.largura, w.altura});
  }
  for (const auto& [x, y, l, a] : m.centro) lista.push_back({x, y, l, a});
  return lista;
}

}  // namespace skirmara
