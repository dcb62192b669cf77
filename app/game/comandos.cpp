#include "game/comandos.h"

#include <algorithm>
#include <cmath>

#include "game/camara.h"
#include "logic/partida.h"

namespace skirmara {

V2 Comandos::semZonaMorta(V2 v, double zona) {
  const double l = std::sqrt(v.x * v.x + v.y * v.y);
  if (!(l > zona)) return {};
  return v * (std::min(1.0, (l - zona) / (1 - zona)) / l);
}

void Comandos::ler(Partida& p, const QSet<int>& t, const Camara& camara, QSizeF vista,
                   Qt::MouseButtons botoesRato) {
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
    if (ratoPremido) botoesRato |= Qt::LeftButton;
    auto premida = [&](Acao a) { return atalhos.premida(a, t, botoesRato); };
    const double x = (premida(Acao::esquerda) ? -1 : 0) + (premida(Acao::direita) ? 1 : 0);
    const double y = (premida(Acao::cima) ? -1 : 0) + (premida(Acao::baixo) ? 1 : 0);
    V2 movimento = V2{x, y}.norm();
    disparar = premida(Acao::disparar);

    if (rato && rato != _ratoVisto) _miraDoComando = false;
    _ratoVisto = rato;
    if (comando) {
      // The keys win over the stick while any is held.
      if (movimento == V2{})
        movimento = semZonaMorta({comando->esquerdo.x(), comando->esquerdo.y()}, zonaMortaMover);
      const V2 r = semZonaMorta({comando->direito.x(), comando->direito.y()}, zonaMortaMirar);
      if (!(r == V2{})) {
        _miraDoComando = true;
        p.mira = r.norm() * alcanceMiraComando;
      }
      disparar = disparar || comando->gatilhoDireito > limiarGatilho;
    }
    p.movimento = movimento;
    if (!_miraDoComando && rato && jogador) p.mira = camara.ecraParaMundo(vista, *rato) - jogador->pos;
  }
  p.aDisparar = disparar;
}

}  // namespace skirmara
