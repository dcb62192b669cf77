/*
 * Turns touch sticks, or held keys and mouse, into the match's movement, aim and firing;
 * ratoPremido and the button mask are merged before the bindings are read.
 */
#include "game/comandos.h"

#include "game/camara.h"
#include "logic/partida.h"

namespace skirmara {

void Comandos::ler(Partida& p, const QSet<int>& t, const Camara& camara, QSizeF vista,
                   Qt::MouseButtons botoesRato) const {
  const Soldado* jogador = p.jogador();
  bool disparar = false;
  if (toque) {
    p.movimento = movimentoToque;
    const V2 q = miraToque;
    const double l2 = q.x * q.x + q.y * q.y;
    // Squared lengths avoid a root: the stick aims beyond 0.2 and fires beyond 0.5; below 0.2 the
    // last aim stays.
    if (l2 > 0.04) {
      p.mira = q;
      disparar = l2 > 0.25;
    }
  } else {
    if (ratoPremido) botoesRato |= Qt::LeftButton;
    auto premida = [&](Acao a) { return atalhos.premida(a, t, botoesRato); };
    const double x = (premida(Acao::esquerda) ? -1 : 0) + (premida(Acao::direita) ? 1 : 0);
    const double y = (premida(Acao::cima) ? -1 : 0) + (premida(Acao::baixo) ? 1 : 0);
    p.movimento = V2{x, y}.norm();
    if (rato && jogador) p.mira = camara.ecraParaMundo(vista, *rato) - jogador->pos;
    disparar = premida(Acao::disparar);
  }
  p.aDisparar = disparar;
}

}  // namespace skirmara
