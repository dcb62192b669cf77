// Event detection: phase and countdown, new and vanished bullets, soldiers' animation, deaths, respawns and
// damage, the local player's kill chains, and the end.
#include "game/deteccao.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/desenho_comum.h"
#include "game/efeitos.h"
#include "game/nomes_sons.h"
#include "game/som.h"
#include "game/visual_armas.h"
#include "logic/partida.h"

namespace skirmara {

namespace {

// Compares the current match state with the history left by the previous call and turns the
// differences into effects, sounds and announcements. detetar runs phase, bullets, soldiers, kills
// and end in that order, and the steps update their history as they go. Bullets and kills are
// recognised by address, so the shared pointers kept in the history stop an address from being
// reused while it still counts as seen. _balas must precede _soldados, which decays the recoil
// that a new shot has just set.
bool _naParede(V2 p, const std::vector<Parede>& paredes) {
  for (const Parede& w : paredes)
    if (p.x >= w.x - 8 && p.x <= w.x + w.largura + 8 && p.y >= w.y - 8 && p.y <= w.y + w.altura + 8)
      return true;
  return false;
}

double _dist(V2 a, V2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

void _subir(double& x, double v) {
  x = std::max(x, v);
}

QString _nome(const char* som) {
  return QString::fromLatin1(som);
}

// Volume factor of a sound at p heard from the camera.
double _atenuacao(V2 p, V2 camara) {
  // Falls linearly: 0.5 at 750 units, then the 0.08 floor from 1380 on, so distant events stay
  // faintly audible.
  return std::clamp(1 - _dist(p, camara) / 1500, 0.08, 1.0);
}

}  // namespace

void Deteccao::detetar(const Quadro& q, double dt) {
  const Soldado* jogador = q.partida.jogador();
  // -1 stands for no local player. The bullet and kill steps test for it again, so an owner of -1
  // is not credited as the player.
  const int idJogador = jogador ? jogador->id : -1;
  _fase(q);
  _balas(q, idJogador);
  _soldados(q, idJogador, dt);
  _abates(q, idJogador);
  _fim(q);
}

void Deteccao::_fase(const Quadro& q) {
  const Fase fase = q.fonte.fase();
  // The empty optional differs from every phase, so a first call made during play also starts the
  // music.
  if (fase != _faseVista) {
    if (fase == Fase::jogo) {
      q.som.tocar(_nome(sons::comeca), 0.8);
      q.som.musica(_nome(sons::musicaJogo));
    }
    _faseVista = fase;
  }
  const int contagem = q.fonte.contagem();
  // Beeps on a change to a positive value: 3, 3, 2, 0 beeps twice.
  if (contagem != _contagem && contagem > 0) q.som.tocar(_nome(sons::contagem), 0.7);
  _contagem = contagem;
}

void Deteccao::_balas(const Quadro& q, int idJogador) {
  Partida& p = q.partida;
  Efeitos& efeitos = q.efeitos;
  auto valido = [&p](int id) { return id >= 0 && static_cast<std::size_t>(id) < p.soldados.size(); };

  // New bullets: one shot per shooter per frame, however many pellets.
  std::vector<int> atiradores;
  _balasAgora.clear();
  for (const auto& b : p.balas) {
    if (!b) continue;
    _balasAgora.insert(b.get());
    // The insert succeeds only on first sight of the address, so a bullet in flight is neither
    // stored again nor counted as a new shot.
    if (_idsBalasVistas.insert(b.get()).second) {
      _balasVistas.push_back(b);
      if (std::find(atiradores.begin(), atiradores.end(), b->dono) == atiradores.end())
        atiradores.push_back(b->dono);
    }
    // Refreshed while the bullet is listed. Once it vanishes, this point is preferred to the
    // bullet's own position.
    _posBalas[b.get()] = b->pos;
  }
  for (int id : atiradores) {
    if (!valido(id)) continue;
    const Soldado& s = p.soldados[static_cast<std::size_t>(id)];
    // A shooter already dead in this frame gets no flash, recoil or sound.
    if (s.vida <= 0) continue;
    const VisualArma& arma = visualArma(s.aparencia.arma);
    efeitos.tiro(pontaArma(s), s.dir, s.aparencia.arma);
    q.poses[id].recuo = 1;
    const bool eu = id == idJogador;
    // Unknown kinds look like the pistol, but past the table they sound like the heavy gun.
    const char* som = visualArma(std::clamp(s.aparencia.arma, 1, 6)).som;
    q.som.tocar(_nome(som), eu ? 0.55 : _atenuacao(s.pos, q.camara) * 0.4);
    if (eu) _subir(efeitos.tremor, arma.tremor);
  }

  // Vanished bullets: a wall impact, a hit, or simply out of range.
  std::vector<std::shared_ptr<Bala>> sumidas;
  // The predicate copies the pointer before the element is dropped, so the bullet stays readable
  // in the loop below.
  std::erase_if(_balasVistas, [&](const std::shared_ptr<Bala>& b) {
    if (_balasAgora.count(b.get())) return false;
    sumidas.push_back(b);
    return true;
  });
  const bool haJogador = idJogador >= 0;
  for (const auto& b : sumidas) {
    // Forgetting the address matters: a later bullet allocated there would otherwise pass as
    // already seen.
    _idsBalasVistas.erase(b.get());
    V2 ponto = b->pos;
    if (auto it = _posBalas.find(b.get()); it != _posBalas.end()) {
      ponto = it->second;
      _posBalas.erase(it);
    }
    // Walls are tested first, with an 8-unit margin for points just short of them. A bullet ending
    // there never counts as a hit, even beside a soldier.
    if (_naParede(ponto, p.paredes)) {
      efeitos.impactoParede(ponto, b->vel.norm());
      q.som.tocar(_nome(sons::impacto), _atenuacao(ponto, q.camara) * 0.25);
      continue;
    }
    for (const Soldado& s : p.soldados) {
      // The first opponent in list order within 32 units takes the hit, not the nearest, and the
      // break keeps it to one per bullet.
      if (s.equipa == b->equipa || _dist(s.pos, ponto) > 32) continue;
      efeitos.acerto(ponto, desenho::rgba(desenho::corBala(b->equipa)));
      if (b->dono == idJogador && haJogador) {
        efeitos.acertos.push_back(Acerto{0, s.pos.x, s.pos.y});
        q.som.tocar(_nome(sons::acerto), 0.6);
      }
      break;
    }
  }
}

void Deteccao::_soldados(const Quadro& q, int idJogador, double dt) {
  Efeitos& efeitos = q.efeitos;
  for (const Soldado& s : q.partida.soldados) {
    PoseSoldado& pose = q.poses[s.id];
    const bool eu = s.id == idJogador;
    pose.recuo = std::max(0.0, pose.recuo - 9 * dt);
    pose.lampejo = std::max(0.0, pose.lampejo - 10 * dt);
    // Needs an earlier position, and a positive dt because the speed below divides by it.
    if (auto it = _posAnterior.find(s.id); it != _posAnterior.end() && dt > 0) {
      const double m = _dist(it->second, s.pos);
      // A jump of 60 units or more is taken as a relocation, so the legs do not race through it.
      if (m < 60) {
        pose.passo += 0.11 * m;
        // 220 units per second is full stride. Moving 2.2 units in 0.02 s gives v = 0.5, and
        // marcha goes from 0 to 0.12; the cap of 1 prevents overshoot on long frames.
        const double v = std::clamp(m / dt / 220, 0.0, 1.0);
        pose.marcha += (v - pose.marcha) * std::min(12 * dt, 1.0);
      }
    }
    _posAnterior[s.id] = s.pos;

    const auto vivoAntes = _vivoAnterior.find(s.id);
    const auto vidaAntes = _vidaAnterior.find(s.id);
    const bool vivo = s.vida > 0;
    // Without an earlier entry nothing fires, so a soldier first seen dead causes no death effect.
    // The killing blow shows the life that was left, for example 35, and skips the ordinary damage
    // branch.
    if (vivoAntes != _vivoAnterior.end() && vivoAntes->second && !vivo) {
      efeitos.dano(s.pos, eu, vidaAntes != _vidaAnterior.end() ? vidaAntes->second : 0);
      efeitos.morte(s, corEquipa(s.equipa), corFarda(s), varianteSoldado(s));
      q.som.tocar(_nome(sons::morte), eu ? 0.8 : _atenuacao(s.pos, q.camara) * 0.6);
      if (eu) {
        efeitos.vermelho = 1;
        _subir(efeitos.tremor, 9);
      }
    } else if (vivoAntes != _vivoAnterior.end() && !vivoAntes->second && vivo) {
      efeitos.renascer(s.pos, corEquipa(s.equipa));
      if (eu) q.som.tocar(_nome(sons::renascer), 0.6);
    } else if (vivo && vidaAntes != _vidaAnterior.end() && s.vida < vidaAntes->second - 0.01) {
      efeitos.dano(s.pos, eu, vidaAntes->second - s.vida);
      pose.lampejo = 1;
      if (eu) {
        _subir(efeitos.vermelho, 0.7);
        _subir(efeitos.tremor, 3.5);
        q.som.tocar(_nome(sons::dano), 0.6);
      }
    }
    // Written after the comparisons above; storing earlier would hide every change.
    _vivoAnterior[s.id] = vivo;
    _vidaAnterior[s.id] = s.vida;
  }
}

void Deteccao::_abates(const Quadro& q, int idJogador) {
  const Partida& p = q.partida;
  _abatesAgora.clear();
  for (const auto& a : p.ultimosAbates) {
    if (!a) continue;
    _abatesAgora.insert(a.get());
    if (!_idsAbatesVistos.insert(a.get()).second) continue;
    _abatesVistos.push_back(a);
    if (idJogador < 0 || a->autorId != idJogador) continue;
    const double t = p.tempo;
    // Kills at 10, 13 and 17 give chains of 1, 2 and 1, since a gap of exactly 4 restarts. Two
    // kills in one frame share the same time and still extend the chain.
    _serie = t - _ultimoAbate >= 4 ? 1 : _serie + 1;
    _ultimoAbate = t;
    if (_serie == 1) {
      q.som.tocar(_nome(sons::abate), 0.7);
      continue;
    }
    static constexpr std::array<const char*, 4> textos{"DOUBLE KILL", "TRIPLE KILL", "MEGA KILL", "RAMPAGE"};
    // The chain is at least 2 here, so 2 to 5 map to entries 0 to 3 and longer chains stay on the
    // last.
    q.efeitos.anunciar(QString::fromLatin1(textos[static_cast<std::size_t>(std::min(_serie, 5) - 2)]),
                       desenho::rgba(_serie <= 3 ? desenho::corOuro : 0xFFFF4F6D));
    q.som.tocar(_nome(_serie == 2 ? sons::multi2 : sons::multi3), 0.8);
  }
  // The address leaves the set while the pointer still holds the kill, so a new kill cannot be
  // mistaken for it.
  std::erase_if(_abatesVistos, [&](const std::shared_ptr<Abate>& a) {
    if (_abatesAgora.count(a.get())) return false;
    _idsAbatesVistos.erase(a.get());
    return true;
  });
}

// The end, announced once.
void Deteccao::_fim(const Quadro& q) {
  const Partida& p = q.partida;
  // The flag holds until reiniciar clears it, so later frames of a finished match stay silent.
  if (p.estado != EstadoPartida::terminada || _fimTratado) return;
  _fimTratado = true;
  q.som.musica(std::nullopt);
  const Soldado* jogador = p.jogador();
  const bool ganhou = jogador && p.vencedor && *p.vencedor == jogador->equipa;
  q.som.tocar(_nome(ganhou ? sons::vitoria : sons::derrota), 0.8);
  // The missing winner is tested first, because ganhou is false for a draw too.
  const QString texto = !p.vencedor ? QStringLiteral("DRAW")
                        : ganhou    ? QStringLiteral("VICTORY")
                                    : QStringLiteral("DEFEAT");
  q.efeitos.anunciar(texto, desenho::rgba(ganhou ? desenho::corOuro : 0xFFDDDDDD));
}

}  // namespace skirmara
