// The training bot: re-decides a few times a second, shoots the nearest visible enemy, strafes, unsticks.
#include <limits>

#include "logic/partida.h"

namespace skirmara {

namespace {
double comp2(V2 v) {
  return v.x * v.x + v.y * v.y;
}
}  // namespace

void Partida::_bot(Soldado& s, double dt) {
  s.pensar -= dt;
  if (s.desvio > 0) {
    s.desvio -= dt;
    s.botMov = s.desvioDir;
  }
  if (s.pensar > 0) return;

  // Draw order within a decision: timer, unstick walk, aim error, strafe flip.
  s.pensar = (tutorial ? 0.45 : 0.2) + 0.1 * aleatorio.nextDouble();

  if (s.desvio <= 0 && comp2(s.pos - s.ultimaPos) < 64 && comp2(s.botMov) > 0.1) {
    const double r1 = aleatorio.nextDouble();
    const double r2 = aleatorio.nextDouble();
    const V2 w = V2{2 * r1 - 1, 2 * r2 - 1}.norm();
    s.desvio = 0.6;
    s.desvioDir = w;
    s.botMov = w;
  }
  s.ultimaPos = s.pos;

  const Soldado* perto = nullptr;
  const Soldado* alvo = nullptr;
  double ePerto = std::numeric_limits<double>::infinity();
  double eAlvo = ePerto;
  for (const Soldado& o : soldados) {
    if (o.equipa == s.equipa || !o.vivo()) continue;
    const double e = std::sqrt(comp2(o.pos - s.pos));
    if (e < ePerto) {
      ePerto = e;
      perto = &o;
    }
    if (e < s.loadout.alcance && e < eAlvo && linhaDeVista(s.pos, o.pos)) {
      eAlvo = e;
      alvo = &o;
    }
  }

  if (!alvo) {
    s.botDisparo = false;
    if (s.desvio > 0) return;
    const V2 meta = perto ? perto->pos : (s.equipa == Equipa::laranja ? V2{2250, 700} : V2{150, 700});
    const V2 v = meta - s.pos;
    s.botMov = v.norm();
    if (comp2(v) > 1) s.dir = v.norm();
    return;
  }

  const V2 u = (alvo->pos - s.pos).norm();
  const double erro = (2 * aleatorio.nextDouble() - 1) * (tutorial ? 0.32 : 0.12);
  if (comp2(u) > 0) s.dir = u.rot(erro);  // an enemy on the very same spot gives no direction: keep facing
  s.botDisparo = true;
  if (s.desvio > 0) return;

  if (aleatorio.nextDouble() < 0.15) s.lado = -s.lado;
  const V2 lat = u.perp() * s.lado;
  if (eAlvo > 380)
    s.botMov = (u + lat * 0.4).norm();
  else if (eAlvo < 200)
    s.botMov = (u * -1 + lat * 0.5).norm();
  else
    s.botMov = lat;
}

}  // namespace skirmara
