// The player's hands as the game screen reports them, and how they become the match's three input fields.
#pragma once

#include <optional>

#include <QSet>
#include <QSizeF>

#include "logic/partida_tipos.h"
#include "logic/v2.h"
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

  // Writes movimento, mira and aDisparar from the sticks (touch) or the held keys and mouse buttons (the
  // primary button also through ratoPremido).
  void ler(Partida& partida, const QSet<int>& teclas, const Camara& camara, QSizeF vista,
           Qt::MouseButtons botoesRato = Qt::NoButton) const;
};

}  // namespace skirmara
