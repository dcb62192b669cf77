// The pieces of a match as plain values: walls and arena, teams, loadouts, commands, soldiers, bullets, the
// kill feed and the events of a step. What only reads or draws a match needs these, not the rules in
// partida.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "logic/aparencia.h"
#include "logic/cosmeticos.h"
#include "logic/regras.h"
#include "logic/v2.h"

namespace skirmara {

// The kind of match: casual, or competitive (league points at stake).
enum class Modo { casual, competitivo };

struct Parede {
  double x = 0;
  double y = 0;
  double largura = 0;
  double altura = 0;

  // Nearest point of the closed rectangle.
  V2 maisProximo(V2 p) const;
  bool contem(V2 p) const { return p.x >= x && p.x <= x + largura && p.y >= y && p.y <= y + altura; }
};

struct Mapa {
  std::string nome;
  std::vector<std::array<double, 4>> paredes;  // one half; the other half is mirrored
  std::vector<std::array<double, 4>> centro;   // placed as given
};

// The three arenas, indexed 0..2.
const std::array<Mapa, 3>& mapas();

enum class Equipa { laranja, azul };
enum class EstadoPartida { aJogar, terminada };

struct Loadout {
  double vidaMax = 100;
  double velocidade = 230;
  double dano = 12;
  double cadencia = 6;
  double velBala = 950;
  double dispersao = 0.05;
  double alcance = 720;
  int projeteis = 1;
};

inline constexpr Loadout loadoutBase{100, 230, 12, 6, 950, 0.05, 720, 1};

// What drives one soldier for a step: the local player's input, a remote player's sample or a bot's decision.
struct Comando {
  V2 movimento;            // any length; scaled down to 1 when longer
  std::optional<V2> mira;  // aim direction, any length; none or a tiny one keeps the facing
  bool aDisparar = false;
};

struct Soldado {
  int id = 0;
  Equipa equipa = Equipa::laranja;
  bool humano = false;
  std::string nome;
  Loadout loadout;
  V2 pos;
  V2 dir{1, 0};
  double vida = 100;
  double recarga = 0;
  double renascerEm = 0;
  double protecao = regras::protecaoInicial;
  int abates = 0;
  int mortes = 0;
  Aparencia aparencia;
  std::optional<Cosmetico> cos;
  std::optional<std::string> cla;
  std::optional<int> jid;
  // Set: the soldier follows this command every step. None: the player's soldier reads the match's input
  // fields, any other soldier is driven by the bot.
  std::optional<Comando> comando;
  // Bot state.
  double pensar = 0;
  V2 botMov;
  bool botDisparo = false;
  double lado = 1;
  double desvio = 0;
  V2 desvioDir;
  V2 ultimaPos;

  bool vivo() const { return vida > 0; }
};

struct Bala {
  int id = 0;  // unique within its match
  V2 pos;
  V2 vel;
  int dono = 0;
  Equipa equipa = Equipa::laranja;
  double dano = 0;
  double alcance = 0;
  bool morta = false;
};

struct Abate {
  std::string autor;
  std::string vitima;
  Equipa equipa = Equipa::laranja;
  double t = 0;
  int autorId = 0;
};

// What one step did, in the shapes the room server's snapshot events carry.
struct EvDisparo {  // a bullet left a muzzle
  int bala = 0;
  V2 pos;
  V2 vel;
  Equipa equipa = Equipa::laranja;
  double alcance = 0;
  int dono = 0;
};
enum class FimBala { parede, fora, soldado, protegido, alcance };
struct EvBalaFim {  // a bullet is spent: where it stopped and why
  int bala = 0;
  V2 pos;
  FimBala motivo = FimBala::alcance;
};
struct EvAcerto {  // health taken by a bullet (never more than the victim had)
  int vitima = 0;
  int autor = 0;
  int bala = 0;
  double dano = 0;
};
struct EvAbate {
  int autor = 0;
  int vitima = 0;
};
struct EvRenascer {
  int id = 0;
  V2 pos;
};
struct EvFim {
  std::optional<Equipa> vencedor;  // none: a draw
};
using Evento = std::variant<EvDisparo, EvBalaFim, EvAcerto, EvAbate, EvRenascer, EvFim>;

// One team-list entry of a new match.
struct Entrada {
  Loadout loadout;
  std::string nome;
};

}  // namespace skirmara
