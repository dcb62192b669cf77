// The player's hands as the game screen reports them, and how they become the match's three input fields.
#pragma once

#include <optional>

#include <QSet>
#include <QSizeF>

#include "logic/partida_tipos.h"
#include "logic/v2.h"
#include "platform/comando.h"
#include "platform/definicoes.h"

namespace skirmara {

class Partida;

class Camara;

struct Comandos {
  std::optional<V2> rato;  // view pixels
  bool ratoPremido = false;
  V2 movimentoToque;
  V2 miraToque;
  bool toque = false;
  // What moves and fires, from the player's settings.
  Atalhos atalhos = Atalhos::padrao();
  // The gamepad as it is this frame; none without one.
  std::optional<EstadoComando> comando;

  // A stick inside its dead zone reads as centred; past it the length grows from 0 again and stops at 1.
  static constexpr double zonaMortaMover = 0.2;
  static constexpr double zonaMortaMirar = 0.25;
  // The right trigger fires past this much of its travel.
  static constexpr double limiarGatilho = 0.5;
  // The aim marker of a stick's aim shows this far from the soldier, in world units.
  static constexpr double alcanceMiraComando = 220;
  static V2 semZonaMorta(V2 v, double zona);

  // Writes movimento, mira and aDisparar from the sticks (touch) or the held keys, mouse buttons and the
  // gamepad (the primary button also through ratoPremido). The mouse and the right stick share the aim:
  // whichever moved last holds it.
  void ler(Partida& partida, const QSet<int>& teclas, const Camara& camara, QSizeF vista,
           Qt::MouseButtons botoesRato = Qt::NoButton);
  // Whether the aim now comes from the right stick (the marker then shows at the soldier's aim).
  bool miraDoComando() const { return _miraDoComando; }

 private:
  std::optional<V2> _ratoVisto;
  bool _miraDoComando = false;
};

}  // namespace skirmara
