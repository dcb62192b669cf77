// The mirror match of an online room: "ini" and "e" applied, others interpolated in the past,
// the own soldier predicted from the unacknowledged samples.
#include <algorithm>
#include <cmath>

#include "logic/leitura_json.h"
#include "rede/cliente_sala.h"

namespace skirmara {

using Json = nlohmann::json;
namespace lj = skirmara::json;

namespace {

// Keeps a local Partida in step with what the server sends. aplicarIni builds the soldier list and
// clears the sync state, and must come first because aplicarEstado drops rows whose id is not in
// that list. aplicarEstado writes health and counts straight into the soldiers, but positions only
// into _instantaneos and the prediction _previsto. passo then advances both clocks, takes input
// samples and puts positions on the soldiers, the own one from _previsto and the rest through
// interpolar.
constexpr double passoAmostra = 1.0 / 30;
// Seconds behind the server clock at which soldiers are drawn, so that the drawn time can fall
// between two snapshots already received.
constexpr double atrasoInterpolacao = 0.15;
// A longer move between two snapshots counts as a jump and is not slid across: from x = 100 to x =
// 300 the soldier appears at 300 at once.
constexpr double salto = 150;
constexpr std::size_t maxAbates = 64;

// A JSON number as a double; anything else gives the default. Parsed numbers are always finite.
double _n(const Json& v, double padrao = 0) {
  return v.is_number() ? v.get<double>() : padrao;
}

double _n(const Json& v, std::string_view chave, double padrao) {
  const Json* c = lj::campo(v, chave);
  return c ? _n(*c, padrao) : padrao;
}

// A whole number that fits in an int, clamped; none for non-numbers and fractions.
std::optional<int> _inteiro(const Json& v) {
  if (!v.is_number()) return std::nullopt;
  const double d = v.get<double>();
  if (d != std::floor(d)) return std::nullopt;
  // Clamped before the cast, because converting a double outside int's range is undefined: 3e9
  // gives 2000000000.
  return static_cast<int>(std::clamp(d, -2.0e9, 2.0e9));
}

// Kills, deaths, score: whole, never negative, bounded.
int _contagem(const Json& v) {
  return static_cast<int>(std::clamp(std::floor(_n(v, 0)), 0.0, 1.0e9));
}

// An id that indexes a list of n elements.
std::optional<std::size_t> _indice(const Json& v, std::size_t n) {
  const auto i = _inteiro(v);
  if (!i || *i < 0 || static_cast<std::size_t>(*i) >= n) return std::nullopt;
  return static_cast<std::size_t>(*i);
}

V2 _dentroDaArena(V2 p) {
  return {std::clamp(p.x, 0.0, larguraArena), std::clamp(p.y, 0.0, alturaArena)};
}

double _comprimento(V2 v) {
  return std::hypot(v.x, v.y);
}

}  // namespace

EspelhoSala::EspelhoSala() : _partida(Partida::rede()) {}

// Null until an "ini" has named an id that is in the list. The pointer goes into the vector, so it
// must not be kept across an aplicarIni that rebuilds it.
Soldado* EspelhoSala::eu() {
  if (!_euId || *_euId < 0 || static_cast<std::size_t>(*_euId) >= _partida.soldados.size()) return nullptr;
  return &_partida.soldados[static_cast<std::size_t>(*_euId)];
}

const Soldado* EspelhoSala::eu() const {
  return const_cast<EspelhoSala*>(this)->eu();
}

// One sample's worth of movement, at the own soldier's speed and against the walls. passo and the
// replay in aplicarEstado both use it, so the same samples from the same start end at the same
// place.
V2 EspelhoSala::_avancar(V2 p, V2 movimento) const {
  const Soldado* s = eu();
  const double v = s ? s->loadout.velocidade : loadoutBase.velocidade;
  return Partida::mover(p, movimento, v, passoAmostra, _partida.paredes);
}

bool EspelhoSala::aplicarIni(const Json& m) {
  // Read before _euId is reset below, as it depends on the previous id. True means a repeated
  // "ini": the soldiers and the power totals are kept.
  const bool reentrada = _euId.has_value() && !_partida.soldados.empty();

  _euId.reset();
  if (const Json* eu = lj::campo(m, "eu")) {
    if (auto i = _inteiro(*eu); i && *i >= 0) _euId = *i;
  }
  _seq = 0;
  _pendentes.clear();
  _instantaneos.clear();
  _previsto.reset();
  // With no clock, the next state sets it outright instead of easing towards it from the old time.
  _relogioServidor.reset();

  // Clamped first, then truncated, so 2.9 gives 2 and a huge number stays within the cast's range.
  _partida.setMapa(static_cast<int>(std::clamp(_n(m, "mapa", 0), -1.0, 3.0)));

  if (!reentrada) {
    _partida.soldados.clear();
    _poderLaranja = 0;
    _poderAzul = 0;
    const Json* jogadores = lj::campo(m, "jogadores");
    if (jogadores && jogadores->is_array()) {
      for (const Json& j : *jogadores) {
        if (_partida.soldados.size() >= maxSoldados) break;
        if (!j.is_object()) continue;
        Soldado s;
        // The view relies on id == index; the server lists players in id order.
        s.id = static_cast<int>(_partida.soldados.size());
        s.equipa =
            lj::texto(j, "equipa") == std::optional<std::string>("laranja") ? Equipa::laranja : Equipa::azul;
        s.nome = lj::texto(j, "nome").value_or("");
        s.humano = _euId && s.id == *_euId;
        Loadout l = loadoutBase;
        l.vidaMax = std::clamp(_n(j, "vidaMax", loadoutBase.vidaMax), 1.0, 1.0e6);
        l.velocidade = std::clamp(_n(j, "velocidade", loadoutBase.velocidade), 0.0, 5000.0);
        l.projeteis = 1;
        s.loadout = l;
        s.vida = l.vidaMax;
        s.pos = {};
        s.dir = {1, 0};
        if (const Json* cos = lj::campo(j, "cos")) s.cos = Cosmetico::fromJson(*cos);
        s.cla = lj::texto(j, "cla");
        std::map<std::string, int> ids;
        if (const Json* eq = lj::campo(j, "eq"); eq && eq->is_object()) {
          for (auto it = eq->begin(); it != eq->end(); ++it) {
            if (!it->is_object()) continue;
            const Json* id = lj::campo(*it, "id");
            if (!id) continue;
            if (auto n = _inteiro(*id)) ids[it.key()] = *n;
          }
        }
        s.aparencia = Aparencia::deIds(ids);
        if (const Json* jid = lj::campo(j, "jid")) s.jid = _inteiro(*jid);
        const double poder = std::clamp(_n(j, "poder", 0), -1.0e9, 1.0e9);
        (s.equipa == Equipa::laranja ? _poderLaranja : _poderAzul) += poder;
        _partida.soldados.push_back(std::move(s));
      }
    }
  } else {
    // The own id may differ in the new "ini", so the flag is worked out again on the kept
    // soldiers.
    for (Soldado& s : _partida.soldados) s.humano = _euId && s.id == *_euId;
  }
  return reentrada;
}

// Applies one event, an array headed by its type: "b" adds a bullet, "x" ends one, "k" adds a kill
// to the feed, "r" restarts the own prediction. Short arrays, bad ids and other types are ignored.
void EspelhoSala::_evento(const Json& ev) {
  if (!ev.is_array() || ev.empty() || !ev[0].is_string()) return;
  const std::string& tipo = ev[0].get_ref<const std::string&>();
  const std::size_t n = _partida.soldados.size();
  if (tipo == "b") {
    if (ev.size() < 9 || _partida.balas.size() >= maxBalas) return;
    const auto id = _inteiro(ev[1]);
    const auto dono = _indice(ev[8], n);
    if (!id || !dono) return;
    auto b = std::make_shared<Bala>();
    b->pos = {_n(ev[2]), _n(ev[3])};
    b->vel = {_n(ev[4]), _n(ev[5])};
    b->equipa = _n(ev[6]) == 0 ? Equipa::laranja : Equipa::azul;
    b->dano = 0;
    b->alcance = _n(ev[7]);
    b->dono = static_cast<int>(*dono);
    _partida.balas.push_back(b);
    // The list and the map share the bullet, which lets "x" find it by id. A repeated id points
    // the map at the newer bullet; the older one flies on until its range, a wall or the arena's
    // edge ends it.
    _balasPorId[*id] = std::move(b);
  } else if (tipo == "x") {
    if (ev.size() < 2) return;
    const auto id = _inteiro(ev[1]);
    if (!id) return;
    if (auto it = _balasPorId.find(*id); it != _balasPorId.end()) {
      // Only marked here; the next passo takes it out of the list.
      it->second->morta = true;
      _balasPorId.erase(it);
    }
  } else if (tipo == "k") {
    if (ev.size() < 3) return;
    const auto autor = _indice(ev[1], n);
    const auto vitima = _indice(ev[2], n);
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
    if (feed.size() > maxAbates) feed.erase(feed.begin(), feed.end() - maxAbates);
  } else if (tipo == "r") {
    if (ev.size() < 2) return;
    const auto id = _inteiro(ev[1]);
    if (id && _euId && *id == *_euId) {
      // Events are applied before the rows of the same state, so a living own row starts the
      // prediction again from the server's position, with no older moves replayed on top.
      _previsto.reset();
      _pendentes.clear();
    }
  }
}

void EspelhoSala::aplicarEstado(const Json& m) {
  if (!m.is_object()) return;
  const double t = _n(m, "tj", 0);
  _partida.tempoRestante = _n(m, "tr", _partida.tempoRestante);
  if (const Json* p = lj::campo(m, "p"); p && p->is_array() && p->size() >= 2) {
    _partida.placar[Equipa::laranja] = _contagem((*p)[0]);
    _partida.placar[Equipa::azul] = _contagem((*p)[1]);
  }

  if (const Json* ev = lj::campo(m, "ev"); ev && ev->is_array()) {
    std::size_t k = 0;
    for (const Json& e : *ev) {
      if (k++ >= maxEventos) break;
      _evento(e);
    }
  }

  const std::size_t n = _partida.soldados.size();
  Instantaneo inst;
  inst.t = t;
  // A soldier without a valid row keeps an empty entry, and interpolar leaves that soldier where
  // it is.
  inst.posicoes.resize(n);
  std::optional<V2> posEu;
  bool euVivo = false;
  if (const Json* linhas = lj::campo(m, "s"); linhas && linhas->is_array()) {
    for (const Json& r : *linhas) {
      if (!r.is_array() || r.size() < 10) continue;
      const auto id = _indice(r[0], n);
      if (!id) continue;
      bool numeros = true;
      // All nine values are checked before any is written, so a row is taken whole or not at all.
      for (std::size_t i = 1; i < 10; ++i) numeros = numeros && r[i].is_number();
      if (!numeros) continue;
      const V2 pos = _dentroDaArena({_n(r[1]), _n(r[2])});
      // The facing arrives in hundredths: 70 becomes 0.7.
      const V2 face{std::clamp(_n(r[3]) / 100, -1.0e3, 1.0e3), std::clamp(_n(r[4]) / 100, -1.0e3, 1.0e3)};
      inst.posicoes[*id] = std::make_pair(pos, face);
      Soldado& s = _partida.soldados[*id];
      s.vida = std::clamp(_n(r[5]), -1.0e9, 1.0e9);
      // Only the sign of the value counts. What is stored is a time on the local clock one second
      // ahead, set anew by each row.
      s.protecao = _n(r[6]) > 0 ? _partida.tempo + 1 : 0;
      s.renascerEm = std::clamp(_n(r[7]), 0.0, 1.0e6);
      s.abates = _contagem(r[8]);
      s.mortes = _contagem(r[9]);
      if (_euId && static_cast<int>(*id) == *_euId) {
        posEu = pos;
        euVivo = s.vida > 0;
      }
    }
  }

  if (_instantaneos.size() >= maxInstantaneos) _instantaneos.pop_front();
  _instantaneos.push_back(std::move(inst));

  if (!_relogioServidor) {
    _relogioServidor = t;
  } else {
    // Small differences are eased in by a tenth so that uneven arrival does not jerk the drawing:
    // clock 10.0 and state 10.2 give 10.02. Beyond half a second the clock jumps to the state's
    // time.
    const double d = t - *_relogioServidor;
    if (std::abs(d) > 0.5)
      _relogioServidor = t;
    else
      *_relogioServidor += 0.1 * d;
  }

  // Samples up to ack are already part of the server's position, and replaying them would move the
  // soldier twice. With 5, 6 and 7 pending and ack 6, only 7 is replayed. Numbers start at 1, so a
  // missing ack removes none.
  const double ack = _n(m, "ack", 0);
  while (!_pendentes.empty() && _pendentes.front().first <= ack) _pendentes.pop_front();

  if (posEu && eu()) {
    if (!euVivo) {
      // A dead soldier is not predicted; without _previsto, interpolar places it like the others.
      _previsto.reset();
      _pendentes.clear();
    } else {
      V2 p = *posEu;
      for (const auto& [s, mov] : _pendentes) p = _avancar(p, mov);
      _previsto = p;
    }
  }
}

void EspelhoSala::interpolar(double t) {
  if (_instantaneos.empty()) return;
  const Instantaneo* a = &_instantaneos.back();
  // Both ends start at the newest snapshot, so a time at or past it holds that position instead of
  // extrapolating.
  const Instantaneo* b = a;
  if (t < _instantaneos.back().t) {
    bool achou = false;
    for (std::size_t i = 0; i + 1 < _instantaneos.size(); ++i) {
      if (_instantaneos[i].t <= t && t <= _instantaneos[i + 1].t) {
        a = &_instantaneos[i];
        b = &_instantaneos[i + 1];
        achou = true;
        break;
      }
    }
    if (!achou) a = &_instantaneos.front();
  }
  // Between snapshots at 2.0 and 2.1, time 2.05 gives 0.5. Equal times would divide by zero and
  // give 1 instead.
  const double f = b->t > a->t ? std::clamp((t - a->t) / (b->t - a->t), 0.0, 1.0) : 1.0;

  for (Soldado& s : _partida.soldados) {
    const bool proprio = _euId && s.id == *_euId;
    if (proprio && _previsto) continue;
    const auto i = static_cast<std::size_t>(s.id);
    if (i >= a->posicoes.size() || i >= b->posicoes.size() || !a->posicoes[i] || !b->posicoes[i]) continue;
    const auto& [pa, fa] = *a->posicoes[i];
    const auto& [pb, fb] = *b->posicoes[i];
    const bool saltou = _comprimento(pb - pa) > salto;
    s.pos = saltou ? pb : pa + (pb - pa) * f;
    // Facing is not blended but switches past the midpoint. The own facing is left alone because
    // passo takes it from the aim.
    if (!proprio) s.dir = (saltou || f > 0.5) ? fb : fa;
  }
}

std::vector<EspelhoSala::Amostra> EspelhoSala::passo(double dt, bool amostrar) {
  // Written this way round so that NaN becomes 0 too.
  if (!(dt > 0)) dt = 0;
  _partida.tempo += dt;
  if (_relogioServidor) *_relogioServidor += dt;

  auto& feed = _partida.ultimosAbates;
  std::erase_if(feed, [&](const std::shared_ptr<Abate>& a) { return _partida.tempo - a->t > 5; });

  std::vector<Amostra> feitas;
  Soldado* proprio = eu();
  if (amostrar && proprio && proprio->vivo()) {
    _acumulador += dt;
    // Samples have a fixed length whatever the frame rate: a dt of 0.05 from empty makes one and
    // carries about 0.017 over. At most four are made per call.
    while (_acumulador >= passoAmostra && feitas.size() < 4) {
      _acumulador -= passoAmostra;
      const V2 mov = _partida.movimento.clampLen();
      const V2 mira = _partida.mira.value_or(proprio->dir);
      // An aim of almost no length has no direction, so the last one is kept.
      if (mira.x * mira.x + mira.y * mira.y > 1e-6) proprio->dir = mira.norm();
      ++_seq;
      feitas.push_back({_seq, mov, proprio->dir, _partida.aDisparar});
      _pendentes.emplace_back(_seq, mov);
      if (_previsto) _previsto = _avancar(*_previsto, mov);
    }
    // After a stall the backlog is dropped rather than caught up: a dt of 1 makes four samples and
    // discards the rest.
    if (_acumulador > 4 * passoAmostra) _acumulador = 0;
  } else {
    _acumulador = 0;
  }

  if (_relogioServidor) interpolar(*_relogioServidor - atrasoInterpolacao);

  // Comes after interpolar and the sampling, so the soldier shows this call's newest prediction.
  if (proprio && _previsto && proprio->vivo()) proprio->pos = *_previsto;

  bool algumaMorta = false;
  for (const auto& b : _partida.balas) {
    const V2 d = b->vel * dt;
    b->pos = b->pos + d;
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
    algumaMorta = algumaMorta || b->morta;
  }
  // Also catches bullets that an "x" marked since the last call. Both containers are purged, or
  // the map would keep the dead bullets alive.
  if (algumaMorta) {
    std::erase_if(_partida.balas, [](const std::shared_ptr<Bala>& b) { return b->morta; });
    std::erase_if(_balasPorId, [](const auto& par) { return par.second->morta; });
  }
  return feitas;
}

}  // namespace skirmara
