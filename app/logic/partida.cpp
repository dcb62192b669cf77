// Match rules: construction, geometry, the simulation step, shots, hits, respawn and the end.
#include "logic/partida.h"

#include <algorithm>
#include <cmath>

namespace skirmara {

namespace {

// Kept squared so that overlap tests can compare squared distances without a square root.
constexpr double raio2 = raioSoldado * raioSoldado;

double comp2(V2 v) {
  return v.x * v.x + v.y * v.y;
}

// Orange spawns on the low-x side and blue on the high-x side, so each team starts facing the
// other.
V2 direcaoInicial(Equipa e) {
  return e == Equipa::laranja ? V2{1, 0} : V2{-1, 0};
}

}  // namespace

// A point inside the wall comes back unchanged, at distance 0; colidirPos relies on this to tell a
// centre inside a wall from one beside it.
V2 Parede::maisProximo(V2 p) const {
  return {std::clamp(p.x, x, x + largura), std::clamp(p.y, y, y + altura)};
}

Partida::Partida() : paredes(paredesDoMapa(0)) {}

Partida::Partida(std::vector<Entrada> laranja, std::vector<Entrada> azul)
    : Partida(std::move(laranja), std::move(azul), Aleatorio()) {}

// The seed is recorded only by this constructor, once the delegated one has built the match with
// it.
Partida::Partida(std::vector<Entrada> laranja, std::vector<Entrada> azul, std::uint64_t semente)
    : Partida(std::move(laranja), std::move(azul), Aleatorio(semente)) {
  _semente = semente;
}

Partida::Partida(std::vector<Entrada> laranja, std::vector<Entrada> azul, Aleatorio fonte) : Partida() {
  aleatorio = fonte;
  // The map is the first draw and the spawn positions follow, orange before blue. Changing this
  // order changes every match built from a given seed.
  setMapa(aleatorio.nextInt(3));
  soldados.reserve(laranja.size() + azul.size());
  const auto juntar = [this](std::vector<Entrada>& lista, Equipa equipa) {
    for (std::size_t i = 0; i < lista.size(); ++i) {
      Soldado s;
      // The id equals the index in soldados, which lets _soldado find it without a search.
      s.id = static_cast<int>(soldados.size());
      s.equipa = equipa;
      // Only the first orange entry is the human, and its given name is replaced.
      s.humano = equipa == Equipa::laranja && i == 0;
      s.nome = s.humano ? std::string("You") : std::move(lista[i].nome);
      s.loadout = lista[i].loadout;
      s.vida = s.loadout.vidaMax;
      // The place within the team picks the band, so teammates start in successive bands instead
      // of random ones.
      s.pos = _spawn(equipa, static_cast<int>(i));
      s.dir = direcaoInicial(equipa);
      s.protecao = regras::protecaoInicial;
      soldados.push_back(std::move(s));
    }
  };
  juntar(laranja, Equipa::laranja);
  juntar(azul, Equipa::azul);
}

Partida Partida::rede() {
  return Partida();
}

// Replaces the walls only; soldiers and bullets stay where they are.
void Partida::setMapa(int n) {
  _mapa = std::clamp(n, 0, 2);
  paredes = paredesDoMapa(_mapa);
}

// Tries the id as an index first and searches only if another soldier sits there. The pointer
// lasts only until soldados grows or is reordered.
Soldado* Partida::_soldado(int id) {
  if (id >= 0 && static_cast<std::size_t>(id) < soldados.size() &&
      soldados[static_cast<std::size_t>(id)].id == id)
    return &soldados[static_cast<std::size_t>(id)];
  const auto it =
      std::find_if(soldados.begin(), soldados.end(), [id](const Soldado& s) { return s.id == id; });
  return it == soldados.end() ? nullptr : &*it;
}

// The command stays in force on every step until it is replaced or dropped with largarComando; an
// unknown id is ignored.
void Partida::setComando(int id, const Comando& c) {
  if (Soldado* s = _soldado(id)) s->comando = c;
}

void Partida::largarComando(int id) {
  if (Soldado* s = _soldado(id)) s->comando.reset();
}

Soldado* Partida::jogador() {
  for (auto& s : soldados)
    if (s.humano) return &s;
  return nullptr;
}

const Soldado* Partida::jogador() const {
  for (const auto& s : soldados)
    if (s.humano) return &s;
  return nullptr;
}

// With an index the band is fixed and two numbers are drawn; without one, as on respawn, the band
// costs a further draw. Blue's x is orange's measured from the far side.
V2 Partida::_spawn(Equipa equipa, std::optional<int> indice) {
  // Draw order is part of the contract: band, then y, then x.
  using namespace regras;
  const int banda = indice ? *indice : aleatorio.nextInt(bandasSpawn);
  const double y =
      std::clamp(passoBanda * banda + baseBanda + jitterBanda * aleatorio.nextDouble(), spawnYMin, spawnYMax);
  const double d = margemSpawn + profundidadeSpawn * aleatorio.nextDouble();
  return {equipa == Equipa::laranja ? d : larguraArena - d, y};
}

// Each wall acts on the position left by the walls before it. A centre nearer than the radius is
// pushed straight out from the closest point until it just touches; exactly touching already
// counts as clear.
V2 Partida::colidirPos(V2 pos, const std::vector<Parede>& paredes) {
  V2 p = pos;
  for (const Parede& w : paredes) {
    const V2 q = w.maisProximo(p);
    const double d2 = comp2(p - q);
    if (d2 >= raio2) continue;
    // Below this distance the direction from wall to centre is too small to normalise, so the
    // nearest side decides instead. With a wall at x 450 and the centre 5 units inside its left
    // side, the soldier leaves to 450 minus the radius if no other side is nearer.
    if (d2 >= 1e-9) {
      p = q + (p - q).norm() * raioSoldado;
      continue;
    }
    // Centre inside (or on the edge): leave through the nearest side, first in this order on a tie.
    const double esquerda = p.x - w.x;
    const double direita = (w.x + w.largura) - p.x;
    const double cima = p.y - w.y;
    const double baixo = (w.y + w.altura) - p.y;
    const double m = std::min({esquerda, direita, cima, baixo});
    if (esquerda == m)
      p.x = w.x - raioSoldado;
    else if (direita == m)
      p.x = w.x + w.largura + raioSoldado;
    else if (cima == m)
      p.y = w.y - raioSoldado;
    else
      p.y = w.y + w.altura + raioSoldado;
  }
  // The arena limits come last, so the result is within them whatever the walls did.
  p.x = std::clamp(p.x, raioSoldado, larguraArena - raioSoldado);
  p.y = std::clamp(p.y, raioSoldado, alturaArena - raioSoldado);
  return p;
}

V2 Partida::mover(V2 pos, V2 movimento, double velocidade, double dt, const std::vector<Parede>& paredes) {
  return colidirPos(pos + movimento * (velocidade * dt), paredes);
}

// Projects p on the segment and clamps to its ends. From (0,0) to (10,0), the point (4,3) gives t
// 0.4 and distance 3; (13,4) gives t 1 and distance 5. A segment of almost no length is treated as
// the point a, which avoids dividing by zero.
double Partida::_distSegmento(V2 p, V2 a, V2 b) {
  const V2 ab = b - a;
  const double l2 = comp2(ab);
  double t = 0;
  if (l2 >= 1e-9) {
    const V2 ap = p - a;
    t = std::clamp((ap.x * ab.x + ap.y * ab.y) / l2, 0.0, 1.0);
  }
  return std::sqrt(comp2(p - (a + ab * t)));
}

// Walks the segment in equal steps no longer than passoVista and fails if a sample lies in a wall.
// The two ends are not tested, so points a single step apart always see each other; with n = 3 the
// samples are at 1/3 and 2/3.
bool Partida::linhaDeVista(V2 a, V2 b) const {
  const V2 d = b - a;
  const int n = std::max(1, static_cast<int>(std::ceil(std::sqrt(comp2(d)) / regras::passoVista)));
  if (n < 2) return true;
  // Samples stay inside the segment's box, so walls clear of it need no sampling.
  constexpr double folga = 1e-6;
  const double x0 = std::min(a.x, b.x) - folga, x1 = std::max(a.x, b.x) + folga;
  const double y0 = std::min(a.y, b.y) - folga, y1 = std::max(a.y, b.y) + folga;
  for (const Parede& w : paredes) {
    if (w.x > x1 || w.x + w.largura < x0 || w.y > y1 || w.y + w.altura < y0) continue;
    for (int i = 1; i < n; ++i) {
      const double t = static_cast<double>(i) / n;
      if (w.contem({a.x + d.x * t, a.y + d.y * t})) return false;
    }
  }
  return true;
}

// Events last for one call: read them before the next update. The order is clock, snapshot,
// soldiers, then bullets.
void Partida::update(double dt) {
  eventos.clear();
  if (estado == EstadoPartida::terminada) return;
  // A negative or undefined step would run the clock backwards or poison every position.
  if (!(dt > 0)) dt = 0;
  // A long pause advances the match by one capped step, so the lost time is not caught up.
  dt = std::min(dt, regras::passoMaximo);

  tempo += dt;
  tempoRestante -= dt;
  // When time runs out nobody moves or shoots in that step, and the only event is the end.
  if (tempoRestante <= 0) {
    tempoRestante = 0;
    _terminar();
    return;
  }

  std::erase_if(ultimosAbates,
                [this](const std::shared_ptr<Abate>& a) { return tempo - a->t > regras::vidaNoFeed; });

  // Taken before anyone moves or respawns, so the snapshot shows the start of the step regardless
  // of the order of soldiers in the loop below.
  _retratar();
  for (Soldado& s : soldados) {
    if (!s.vivo()) {
      s.renascerEm -= dt;
      if (s.renascerEm <= 0) _renascer(s);
      // A soldier who respawns here does not act until the next step.
      continue;
    }
    s.recarga -= dt;
    s.protecao -= dt;

    // A set command wins, even for a bot; otherwise the human uses the local controls and the
    // others use _bot.
    const Comando c = s.comando ? *s.comando : s.humano ? comandoLocal() : _bot(s, dt);
    // An aim too close to zero has no usable direction, so the soldier keeps facing as before.
    if (c.mira && comp2(*c.mira) > regras::miraMinima2) s.dir = c.mira->norm();
    s.pos = mover(s.pos, c.movimento.clampLen(), s.loadout.velocidade, dt, paredes);
    if (c.aDisparar && s.recarga <= 0) _disparar(s);
  }

  // Runs after every soldier has moved, so bullets fired in this step also travel in it and are
  // tested against the new positions.
  _moverBalas(dt);
}

void Partida::_retratar() {
  _inicio.clear();
  for (const Soldado& s : soldados) _inicio.push_back({s.equipa, s.vivo(), s.pos});
}

void Partida::_disparar(Soldado& s) {
  // At least one bullet leaves even if the loadout says 0, and the upper limit bounds the bullets
  // and events of one shot.
  const int n = std::clamp(s.loadout.projeteis, 1, regras::projeteisMax);
  for (int i = 0; i < n; ++i) {
    // Maps a draw in 0..1 to an angle between −dispersao and +dispersao: 0.25 gives −0.5 times the
    // spread. Each bullet takes its own draw.
    const double a = (2 * aleatorio.nextDouble() - 1) * s.loadout.dispersao;
    const V2 d = s.dir.rot(a);
    auto b = std::make_shared<Bala>();
    b->id = _proximaBala++;
    b->pos = s.pos + d * regras::distanciaCano;
    b->vel = d * s.loadout.velBala;
    b->dono = s.id;
    b->equipa = s.equipa;
    b->dano = s.loadout.dano;
    b->alcance = s.loadout.alcance;
    eventos.push_back(EvDisparo{b->id, b->pos, b->vel, b->equipa, b->alcance, b->dono});
    balas.push_back(std::move(b));
  }
  // One reload covers the whole volley: a rate of 4 gives 0.25. It is assigned, not added, so time
  // waited beyond the reload is not saved up.
  s.recarga = 1 / s.loadout.cadencia;
}

void Partida::_moverBalas(double dt) {
  for (const auto& ptr : balas) {
    Bala& b = *ptr;
    const bool jaMorta = b.morta;  // spent before this step: already reported
    // This reason stands unless a hit, the arena's edge or a wall replaces it.
    FimBala motivo = FimBala::alcance;
    const V2 passo = b.vel * dt;
    const double dist = std::sqrt(comp2(passo));
    // Splits the path so a fast bullet is tested against walls along the way, not just where it
    // ends. If subpassoBala were 10, a path of 25 would take 3 sub-steps; a still bullet takes 1.
    const int k = std::max(1, static_cast<int>(std::ceil(dist / regras::subpassoBala)));
    const V2 sub = passo * (1.0 / k);
    // Soldiers clearly beyond reach of a sub-step (by a whole unit) need no exact distance.
    const double alcanceSub = raioSoldado + dist / k + 1;
    const double alcanceSub2 = alcanceSub * alcanceSub;
    for (int i = 0; i < k && !b.morta; ++i) {
      const V2 p = b.pos;
      const V2 q = p + sub;
      for (Soldado& s : soldados) {
        if (!s.vivo() || s.equipa == b.equipa || comp2(s.pos - p) > alcanceSub2) continue;
        // The sub-step is tested as a segment, so a soldier between its two ends is still hit. The
        // first match in list order takes the bullet, and a protected soldier stops it without
        // losing life.
        if (_distSegmento(s.pos, p, q) <= raioSoldado) {
          b.morta = true;
          if (s.protecao <= 0) {
            motivo = FimBala::soldado;
            _atingir(s, b);
          } else {
            motivo = FimBala::protegido;
          }
          break;
        }
      }
      // The bullet goes to the sub-step's end even after a hit, so the position reported is that
      // end and not the point of contact.
      b.pos = q;
      if (b.morta) break;
      if (q.x < 0 || q.y < 0 || q.x > larguraArena || q.y > alturaArena) {
        b.morta = true;
        motivo = FimBala::fora;
        continue;
      }
      // Tested after the soldiers, so a soldier hit in the same sub-step takes precedence over the
      // wall.
      for (const Parede& w : paredes) {
        if (w.contem(q)) {
          b.morta = true;
          motivo = FimBala::parede;
          break;
        }
      }
    }
    b.alcance -= dist;
    if (b.alcance <= 0) b.morta = true;
    // Reported just once, on the step in which the bullet is spent, whatever spent it.
    if (b.morta && !jaMorta) eventos.push_back(EvBalaFim{b.id, b.pos, motivo});
  }
  // Removed after the loop, because erasing inside it would invalidate the iteration.
  std::erase_if(balas, [](const std::shared_ptr<Bala>& b) { return b->morta; });
}

void Partida::_atingir(Soldado& s, const Bala& bala) {
  // A winning kill does not stop the bullet loop, so later bullets of that step arrive here and
  // must not change lives or the score.
  if (estado == EstadoPartida::terminada) return;
  const double antes = s.vida;
  s.vida -= bala.dano;
  // Reports the life really lost: damage 25 on a life of 10 gives 10. It is pushed before the kill
  // and the end, so listeners get them in that order.
  eventos.push_back(EvAcerto{s.id, bala.dono, bala.id, antes - std::max(s.vida, 0.0)});
  if (s.vida > 0) return;
  s.vida = 0;
  s.mortes += 1;
  s.renascerEm = regras::tempoRenascer;

  // Dead soldiers are searched too, so a bullet still scores after its shooter has died.
  const auto autor =
      std::find_if(soldados.begin(), soldados.end(), [&](const Soldado& o) { return o.id == bala.dono; });
  if (autor == soldados.end()) return;  // a shooter unknown to this match scores nothing
  autor->abates += 1;
  const int pontos = ++placar[autor->equipa];
  auto abate = std::make_shared<Abate>();
  abate->autor = autor->nome;
  abate->vitima = s.nome;
  abate->equipa = autor->equipa;
  abate->t = tempo;
  abate->autorId = autor->id;
  ultimosAbates.push_back(std::move(abate));
  eventos.push_back(EvAbate{autor->id, s.id});
  if (pontos >= regras::pontosVitoria) _terminar();
}

// Protection and a reload delay are both set anew, so whatever was left of either before death
// does not carry over.
void Partida::_renascer(Soldado& s) {
  s.vida = s.loadout.vidaMax;
  s.pos = _spawn(s.equipa);
  s.dir = direcaoInicial(s.equipa);
  s.protecao = regras::protecaoInicial;
  s.recarga = regras::recargaRenascer;
  eventos.push_back(EvRenascer{s.id, s.pos});
}

void Partida::_terminar() {
  estado = EstadoPartida::terminada;
  const int l = placar[Equipa::laranja];
  const int a = placar[Equipa::azul];
  // Equal scores clear the winner, and EvFim then carries none for a draw. After a winning kill,
  // events of the remaining bullets can still follow EvFim in the same step.
  if (l == a)
    vencedor.reset();
  else
    vencedor = l > a ? Equipa::laranja : Equipa::azul;
  eventos.push_back(EvFim{vencedor});
}

}  // namespace skirmara
