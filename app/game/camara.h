// The camera: zoom from the view size, centred on the local player and held inside the arena.
#pragma once

#include <QSizeF>

#include "logic/v2.h"

namespace skirmara {

class Camara {
 public:
  // An empty view changes nothing. With `manterZoom` the zoom stays as it was (a resize in progress).
  void atualizar(QSizeF vista, V2 alvo, bool manterZoom = false);
  V2 ecraParaMundo(QSizeF vista, V2 p) const;
  V2 mundoParaEcra(QSizeF vista, V2 m) const;

  V2 centro{1200, 700};
  double zoom = 1;
};

}  // namespace skirmara
