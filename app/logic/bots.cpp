// The training bot: re-decides a few times a second, shoots the nearest visible enemy, strafes, unsticks.
#include <limits>

#include "logic/partida.h"

namespace skirmara {

namespace {
double comp2(V2 v) {
  return v.x * v.x + v.y * v.y;
}
}  // namespace

// The bot turns the soldier itself (its aim error is part of its decision) and returns the rest as a command.
Comando Partida::_bot(Soldado& s, double dt) {
  using namespace regras;
  const auto comando = [&s] { return Comando{s.botMov, std::nullopt, s.botDisparo}; };
  s.pensar -= dt;
  if (s.desvio > 0) {
    s.desvio -= dt;
    s.botMov = s.desvioDir;
  }
  if (s.pensar > 0) return comando();

  // Draw order within a decision: timer, unstick walk, aim error, strafe flip.
  s.pensar = (tutorial ? botPensarTutorial : botPensar) + botPensarVariacao * aleatorio.nextDouble();

  if (s.desvio <= 0 && comp2(s.pos - s.ultimaPos) < botPreso2 && comp2(s.botMov) > botQuerMover2) {
    const double r1 = aleatorio.nextDouble();
    const double r2 = aleatorio.nextDouble();
    const V2 w = V2{2 * r1 - 1, 2 * r2 - 1}.norm();
    s.desvio = botDesvio;
    s.desvioDir = w;
    s.botMov = w;
  }
  s.ultimaPos = s.pos;

  // Enemies as they stood when the step began (see _retratar).
  const Retrato* perto = nullptr;
  const Retrato* alvo = nullptr;
  double ePerto = std::numeric_limits<double>::infinity();
  double eAlvo = ePerto;
  for (const Retrato& o : _inicio) {
    if (o.equipa == s.equipa || !o.vivo) continue;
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
    if (s.desvio > 0) return comando();
    const V2 meta =
        perto ? perto->pos : V2{s.equipa == Equipa::laranja ? botMetaLaranjaX : botMetaAzulX, botMetaY};
    const V2 v = meta - s.pos;
    s.botMov = v.norm();
    if (comp2(v) > 1) s.dir = v.norm();
    return comando();
  }

  const V2 u = (alvo->pos - s.pos).norm();
  const double erro = (2 * aleatorio.nextDouble() - 1) * (tutorial ? botErroTutorial : botErro);
  if (comp2(u) > 0) s.dir = u.rot(erro);  // an enemy on the very same spot gives no direction: keep facing
  s.botDisparo = true;
  if (s.desvio > 0) return comando();

  if (aleatorio.nextDouble() < botTrocarLado) s.lado = -s.lado;
  const V2 lat = u.perp() * s.lado;
  if (eAlvo > botLonge)
    s.botMov = (u + lat * botLateralLonge).norm();
  else if (eAlvo < botPerto)
    s.botMov = (u * -1 + lat * botLateralPerto).norm();
  else
    s.botMov = lat;
  return comando();
}

}  // namespace skirmara
