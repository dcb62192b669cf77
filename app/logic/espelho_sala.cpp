// The mirror match of an online room: "ini" and "e" applied, others interpolated in the past,
// the own soldier predicted from the unacknowledged samples.
#include "logic/espelho_sala.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "logic/protocolo/sobrecarga.h"

namespace skirmara {

using Json = nlohmann::json;

namespace {

// Keeps a local match in step with a room's messages. aplicarIni sets up the soldiers and empties
// the buffers; aplicarEstado applies events, stores a snapshot, corrects the server clock and
// rebuilds the own soldier's prediction; passo, called per frame, advances the clocks, makes input
// samples, places the soldiers and moves the bullets. A soldier's id is also its index in the
// list. Each sample's sequence number ties the two directions together: the sample waits in
// _pendentes until a snapshot's ack reaches it.
constexpr double passoAmostra = 1.0 / 30;
constexpr double atrasoInterpolacao = 0.15;
constexpr double salto = 150;
constexpr std::size_t maxAbates = 64;

// An id that indexes a list of n elements.
std::optional<std::size_t> _indice(int id, std::size_t n) {
  if (id < 0 || static_cast<std::size_t>(id) >= n) return std::nullopt;
  return static_cast<std::size_t>(id);
}

double _comprimento(V2 v) {
  return std::hypot(v.x, v.y);
}

}  // namespace

EspelhoSala::EspelhoSala() : _partida(Partida::rede()) {}

Soldado* EspelhoSala::eu() {
  // The pointer leads into the soldier vector, so it must not be kept across an aplicarIni that
  // rebuilds the list.
  if (!_euId || *_euId < 0 || static_cast<std::size_t>(*_euId) >= _partida.soldados.size()) return nullptr;
  return &_partida.soldados[static_cast<std::size_t>(*_euId)];
}

const Soldado* EspelhoSala::eu() const {
  return const_cast<EspelhoSala*>(this)->eu();
}

V2 EspelhoSala::_avancar(V2 p, V2 movimento) const {
  const Soldado* s = eu();
  // Prediction uses the speed the server gave the own soldier; the base speed only stands in while
  // there is none.
  const double v = s ? s->loadout.velocidade : loadoutBase.velocidade;
  return Partida::mover(p, movimento, v, passoAmostra, _partida.paredes);
}

bool EspelhoSala::aplicarIni(const Json& m) {
  const auto ini = protocolo::sala::Ini::de(m);
  // False means either an unreadable description or a fresh match, so it does not tell the two
  // apart.
  return ini && aplicarIni(*ini);
}

void EspelhoSala::aplicarEstado(const Json& m) {
  if (m.is_object()) aplicarEstado(protocolo::sala::Estado::de(m));
}

bool EspelhoSala::aplicarIni(const protocolo::sala::Ini& m) {
  // Must be worked out before _euId is overwritten.
  const bool reentrada = _euId.has_value() && !_partida.soldados.empty();

  _euId = m.eu;
  // Numbering restarts, so older pending samples would be matched against the wrong acks; they are
  // dropped with it.
  _seq = 0;
  _pendentes.clear();
  _instantaneos.clear();
  _previsto.reset();
  _relogioServidor.reset();

  _partida.setMapa(m.mapa);

  if (!reentrada) {
    _partida.soldados.clear();
    _poderLaranja = 0;
    _poderAzul = 0;
    for (const protocolo::sala::Jogador& j : m.jogadores) {
      if (_partida.soldados.size() >= maxSoldados) break;
      Soldado s;
      // The view relies on id == index; the server lists players in id order.
      s.id = static_cast<int>(_partida.soldados.size());
      s.equipa = j.equipa;
      s.nome = j.nome;
      s.humano = _euId && s.id == *_euId;
      Loadout l = loadoutBase;
      l.vidaMax = j.vidaMax;
      l.velocidade = j.velocidade;
      l.projeteis = 1;
      s.loadout = l;
      s.vida = l.vidaMax;
      s.pos = {};
      s.dir = {1, 0};
      s.cos = j.cos;
      s.cla = j.cla;
      s.aparencia = Aparencia::deIds(j.eq);
      s.jid = j.jid;
      (s.equipa == Equipa::laranja ? _poderLaranja : _poderAzul) += j.poder;
      _partida.soldados.push_back(std::move(s));
    }
  } else {
    // The soldiers stay, but the own id may have changed, so the flag is set again for each.
    for (Soldado& s : _partida.soldados) s.humano = _euId && s.id == *_euId;
  }
  return reentrada;
}

void EspelhoSala::_evento(const protocolo::sala::Evento& ev) {
  namespace ps = protocolo::sala;
  const std::size_t n = _partida.soldados.size();
  std::visit(protocolo::Sobrecarga{
                 [&](const ps::EventoDisparo& d) {
                   if (_partida.balas.size() >= maxBalas) return;
                   const auto dono = _indice(d.dono, n);
                   if (!dono) return;
                   auto b = std::make_shared<Bala>();
                   b->pos = d.pos;
                   b->vel = d.vel;
                   b->equipa = d.equipa;
                   // Mirror bullets do no damage; health comes from the server's messages.
                   b->dano = 0;
                   b->alcance = d.alcance;
                   b->dono = static_cast<int>(*dono);
                   _partida.balas.push_back(b);
                   // The list and the map share one bullet, so an end event can find it by id and
                   // passo sees the mark.
                   _balasPorId[d.id] = std::move(b);
                 },
                 [&](const ps::EventoBalaFim& x) {
                   if (auto it = _balasPorId.find(x.id); it != _balasPorId.end()) {
                     it->second->morta = true;
                     _balasPorId.erase(it);
                   }
                 },
                 [&](const ps::EventoAbate& k) {
                   const auto autor = _indice(k.autor, n);
                   const auto vitima = _indice(k.vitima, n);
                   if (!autor || !vitima) return;
                   const Soldado& a = _partida.soldados[*autor];
                   auto abate = std::make_shared<Abate>();
                   abate->autor = a.nome;
                   abate->vitima = _partida.soldados[*vitima].nome;
                   abate->equipa = a.equipa;
                   abate->t = _partida.tempo;
                   abate->autorId = a.id;
                   auto& feed = _partida.ultimosAbates;
                   feed.push_back(std::move(abate));
                   // Drops from the front, so the newest 64 remain.
                   if (feed.size() > maxAbates) feed.erase(feed.begin(), feed.end() - maxAbates);
                 },
                 [&](const ps::EventoRenascer& r) {
                   if (_euId && r.id == *_euId) {
                     _previsto.reset();
                     _pendentes.clear();
                   }
                 },
             },
             ev);
}

void EspelhoSala::aplicarEstado(const protocolo::sala::Estado& m) {
  const double t = m.tj;
  if (m.tr) _partida.tempoRestante = *m.tr;
  if (m.p) {
    _partida.placar[Equipa::laranja] = (*m.p)[0];
    _partida.placar[Equipa::azul] = (*m.p)[1];
  }

  // Events go before the soldier rows: a respawn clears the pending samples here, so the
  // prediction rebuilt below starts at the new position without replaying moves from the previous
  // life.
  for (const protocolo::sala::Evento& e : m.ev) _evento(e);

  const std::size_t n = _partida.soldados.size();
  Instantaneo inst;
  inst.t = t;
  // A soldier without a row in this snapshot stays empty here, and interpolar then leaves it where
  // it is.
  inst.posicoes.resize(n);
  std::optional<V2> posEu;
  bool euVivo = false;
  for (const protocolo::sala::LinhaSoldado& r : m.s) {
    const auto id = _indice(r.id, n);
    if (!id) continue;
    inst.posicoes[*id] = std::make_pair(r.pos, r.dir);
    Soldado& s = _partida.soldados[*id];
    s.vida = r.vida;
    // Protection is held as a local time one second ahead, renewed by each snapshot that still
    // reports it.
    s.protecao = r.protegido ? _partida.tempo + 1 : 0;
    s.renascerEm = r.renascerEm;
    s.abates = r.abates;
    s.mortes = r.mortes;
    if (_euId && static_cast<int>(*id) == *_euId) {
      posEu = r.pos;
      euVivo = s.vida > 0;
    }
  }

  if (_instantaneos.size() >= maxInstantaneos) _instantaneos.pop_front();
  _instantaneos.push_back(std::move(inst));

  if (!_relogioServidor) {
    _relogioServidor = t;
  } else {
    // Small differences are smoothed so that motion does not jerk: 0.2 s off moves the clock by
    // 0.02 s. Beyond 0.5 s it jumps straight to the server's time.
    const double d = t - *_relogioServidor;
    if (std::abs(d) > 0.5)
      _relogioServidor = t;
    else
      *_relogioServidor += 0.1 * d;
  }

  while (!_pendentes.empty() && _pendentes.front().first <= m.ack) _pendentes.pop_front();

  if (posEu && eu()) {
    if (!euVivo) {
      _previsto.reset();
      _pendentes.clear();
    } else {
      // Starts from the reported position and replays what the room has not yet seen. With ack 7
      // and samples 6 to 9 waiting, 6 and 7 are dropped above and 8 and 9 are replayed.
      V2 p = *posEu;
      for (const auto& [s, mov] : _pendentes) p = _avancar(p, mov);
      _previsto = p;
    }
  }
}

void EspelhoSala::interpolar(double t) {
  if (_instantaneos.empty()) return;
  // For a time at or past the newest snapshot both ends stay here, so soldiers hold still and are
  // not extrapolated.
  const Instantaneo* a = &_instantaneos.back();
  const Instantaneo* b = a;
  if (t < _instantaneos.back().t) {
    // Older than every snapshot (or no pair around it): hold the oldest one, never a blend towards the
    // newest.
    a = b = &_instantaneos.front();
    for (std::size_t i = 0; i + 1 < _instantaneos.size(); ++i) {
      if (_instantaneos[i].t <= t && t <= _instantaneos[i + 1].t) {
        a = &_instantaneos[i];
        b = &_instantaneos[i + 1];
        break;
      }
    }
  }
  // With snapshots at 10.0 and 10.1, t = 10.075 gives 0.75. Equal times give 1, which avoids
  // dividing by zero.
  const double f = b->t > a->t ? std::clamp((t - a->t) / (b->t - a->t), 0.0, 1.0) : 1.0;

  for (Soldado& s : _partida.soldados) {
    const bool proprio = _euId && s.id == *_euId;
    // passo places a predicted own soldier; blending it here would pull it back into the past.
    if (proprio && _previsto) continue;
    const auto i = static_cast<std::size_t>(s.id);
    if (i >= a->posicoes.size() || i >= b->posicoes.size() || !a->posicoes[i] || !b->posicoes[i]) continue;
    const auto& [pa, fa] = *a->posicoes[i];
    const auto& [pb, fb] = *b->posicoes[i];
    // A gap this large counts as a jump, so the soldier appears at the later position instead of
    // gliding across the arena.
    const bool saltou = _comprimento(pb - pa) > salto;
    s.pos = saltou ? pb : pa + (pb - pa) * f;
    // Facing is not blended but switches halfway; the own facing comes from the aim in passo.
    if (!proprio) s.dir = (saltou || f > 0.5) ? fb : fa;
  }
}

std::vector<EspelhoSala::Amostra> EspelhoSala::passo(double dt, bool amostrar) {
  // Written this way, the test also turns NaN into 0.
  if (!(dt > 0)) dt = 0;
  _partida.tempo += dt;
  if (_relogioServidor) *_relogioServidor += dt;

  auto& feed = _partida.ultimosAbates;
  std::erase_if(feed, [&](const std::shared_ptr<Abate>& a) { return _partida.tempo - a->t > 5; });

  std::vector<Amostra> feitas;
  Soldado* proprio = eu();
  if (amostrar && proprio && proprio->vivo()) {
    _acumulador += dt;
    // Samples have a fixed length whatever the frame rate: a frame of 0.08 s makes two and carries
    // about 0.013 s over.
    while (_acumulador >= passoAmostra && feitas.size() < 4) {
      _acumulador -= passoAmostra;
      const V2 mov = _partida.movimento.clampLen();
      const V2 mira = _partida.mira.value_or(proprio->dir);
      // A vector this close to zero has no usable direction, so the old facing stays.
      if (mira.x * mira.x + mira.y * mira.y > 1e-6) proprio->dir = mira.norm();
      ++_seq;
      feitas.push_back({_seq, mov, proprio->dir, _partida.aDisparar});
      _pendentes.emplace_back(_seq, mov);
      if (_pendentes.size() > maxPendentes) {
        // The room acknowledges nothing: drop the replay and take the next snapshot's position as it is.
        _pendentes.clear();
        _previsto.reset();
      } else if (_previsto) {
        // Moves at once, with the same step the replay uses, so the later correction starts from
        // matching rules.
        _previsto = _avancar(*_previsto, mov);
      }
    }
    // After a long stall the rest is discarded: 0.5 s makes four samples and drops about 0.37 s,
    // so no burst follows in later frames.
    if (_acumulador > 4 * passoAmostra) _acumulador = 0;
  } else {
    _acumulador = 0;
  }

  // Looking 0.15 s into the past leaves room for a snapshot on either side of the time shown.
  if (_relogioServidor) interpolar(*_relogioServidor - atrasoInterpolacao);

  if (proprio && _previsto && proprio->vivo()) proprio->pos = *_previsto;

  bool algumaMorta = false;
  for (const auto& b : _partida.balas) {
    const V2 d = b->vel * dt;
    b->pos = b->pos + d;
    // Range is spent by distance: speed 600 over 0.05 s uses up 30.
    b->alcance -= _comprimento(d);
    if (b->alcance <= 0 || b->pos.x < 0 || b->pos.y < 0 || b->pos.x > larguraArena ||
        b->pos.y > alturaArena) {
      b->morta = true;
    } else {
      for (const Parede& p : _partida.paredes) {
        if (p.contem(b->pos)) {
          b->morta = true;
          break;
        }
      }
    }
    // Reading the flag also catches bullets that an end event marked between frames.
    algumaMorta = algumaMorta || b->morta;
  }
  if (algumaMorta) {
    std::erase_if(_partida.balas, [](const std::shared_ptr<Bala>& b) { return b->morta; });
    // The map must be purged too, or it would keep dead bullets alive and balasEmVoo would count
    // them.
    std::erase_if(_balasPorId, [](const auto& par) { return par.second->morta; });
  }
  return feitas;
}

}  // namespace skirmara
