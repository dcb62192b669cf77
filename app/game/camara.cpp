/*
 * Picks zoom and centre from the view and target, then converts points between view pixels and
 * world units with those two values.
 */
#include "game/camara.h"

#include <algorithm>

#include "logic/partida.h"

namespace skirmara {

void Camara::atualizar(QSizeF vista, V2 alvo, bool manterZoom) {
  const double w = vista.width(), h = vista.height();
  if (!(w > 0) || !(h > 0)) return;
  if (!manterZoom) zoom = std::min(w / 1300, h / 760);
  const double hw = w / 2 / zoom, hh = h / 2 / zoom;
  // Clamping needs hw no greater than larguraArena - hw; a view at least as wide as the arena is
  // centred on it instead.
  const double x = 2 * hw >= larguraArena ? larguraArena / 2 : std::clamp(alvo.x, hw, larguraArena - hw);
  const double y = 2 * hh >= alturaArena ? alturaArena / 2 : std::clamp(alvo.y, hh, alturaArena - hh);
  centro = {x, y};
}

V2 Camara::ecraParaMundo(QSizeF vista, V2 p) const {
  return {centro.x + (p.x - vista.width() / 2) / zoom, centro.y + (p.y - vista.height() / 2) / zoom};
}

V2 Camara::mundoParaEcra(QSizeF vista, V2 m) const {
  return {(m.x - centro.x) * zoom + vista.width() / 2, (m.y - centro.y) * zoom + vista.height() / 2};
}

}  // namespace skirmara
