#include "game/comandos.h"

#include "game/camara.h"
#include "logic/partida.h"

namespace skirmara {

void Comandos::ler(Partida& p, const QSet<int>& t, const Camara& camara, QSizeF vista) const {
  const Soldado* jogador = p.jogador();
  bool disparar = false;
  if (toque) {
    p.movimento = movimentoToque;
    const V2 q = miraToque;
    const double l2 = q.x * q.x + q.y * q.y;
    if (l2 > 0.04) {
      p.mira = q;
      disparar = l2 > 0.25;
    }
  } else {
    auto premida = [&t](int a, int b) { return t.contains(a) || t.contains(b); };
    const double x =
        (premida(Qt::Key_A, Qt::Key_Left) ? -1 : 0) + (premida(Qt::Key_D, Qt::Key_Right) ? 1 : 0);
    const double y = (premida(Qt::Key_W, Qt::Key_Up) ? -1 : 0) + (premida(Qt::Key_S, Qt::Key_Down) ? 1 : 0);
    p.movimento = V2{x, y}.norm();
    if (rato && jogador) p.mira = camara.ecraParaMundo(vista, *rato) - jogador->pos;
    disparar = ratoPremido || t.contains(Qt::Key_Space);
  }
  p.aDisparar = disparar;
}

}  // namespace skirmara
