// One match: arena, soldiers, bullets, kill feed, score and clock, with its rules and bots.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "logic/aleatorio.h"
#include "logic/aparencia.h"
#include "logic/cosmeticos.h"
#include "logic/regras.h"
#include "logic/v2.h"

namespace skirmara {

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

class Partida {
 public:
  Partida(std::vector<Entrada> laranja, std::vector<Entrada> azul);
  // The same match drawn from a seeded random source: equal seeds and commands give equal matches.
  Partida(std::vector<Entrada> laranja, std::vector<Entrada> azul, std::uint64_t semente);
  // An empty mirror for the online client: no soldiers, arena 0.
  static Partida rede();

  static std::vector<Parede> paredesDoMapa(int n);
  static V2 colidirPos(V2 pos, const std::vector<Parede>& paredes);
  // One movement step, kept out of the walls: the simulation and the client's prediction both use it.
  // movimento is at most 1 long.
  static V2 mover(V2 pos, V2 movimento, double velocidade, double dt, const std::vector<Parede>& paredes);
  bool linhaDeVista(V2 a, V2 b) const;

  int mapa() const { return _mapa; }
  void setMapa(int n);
  Soldado* jogador();
  const Soldado* jogador() const;

  // The soldier with this id follows c from the next step on, until replaced or dropped.
  void setComando(int id, const Comando& c);
  // The bot takes over the soldier again.
  void largarComando(int id);
  // The three input fields as the local player's command.
  Comando comandoLocal() const { return {movimento, mira, aDisparar}; }

  // One simulation step of dt seconds (capped at 0.05); its events replace those of the step before.
  void update(double dt);

  Aleatorio aleatorio;
  std::vector<Parede> paredes;
  std::vector<Soldado> soldados;
  std::vector<std::shared_ptr<Bala>> balas;
  std::vector<std::shared_ptr<Abate>> ultimosAbates;
  std::map<Equipa, int> placar{{Equipa::laranja, 0}, {Equipa::azul, 0}};
  double tempoRestante = regras::duracaoPartida;
  double tempo = 0;
  EstadoPartida estado = EstadoPartida::aJogar;
  std::optional<Equipa> vencedor;
  bool tutorial = false;
  // The last step's events, in the order they happened.
  std::vector<Evento> eventos;
  // The local player's input, written by the game loop; read by the player's soldier while it has no
  // command.
  V2 movimento;
  std::optional<V2> mira;
  bool aDisparar = false;

 private:
  friend class PartidaAcesso;  // test access to the private steps
  Partida();
  Partida(std::vector<Entrada> laranja, std::vector<Entrada> azul, Aleatorio fonte);

  V2 _spawn(Equipa equipa, std::optional<int> indice = std::nullopt);
  static double _distSegmento(V2 p, V2 a, V2 b);
  void _disparar(Soldado& soldado);
  void _moverBalas(double dt);
  void _atingir(Soldado& soldado, const Bala& bala);
  void _renascer(Soldado& soldado);
  void _terminar();
  // Where a soldier stood when this step's soldier loop began.
  struct Retrato {
    Equipa equipa = Equipa::laranja;
    bool vivo = false;
    V2 pos;
  };
  // Bots decide from the record, not the live list, so what a bot sees does not depend on whether its
  // enemies were updated before it in this step.
  void _retratar();
  Comando _bot(Soldado& soldado, double dt);
  Soldado* _soldado(int id);

  int _mapa = 0;
  int _proximaBala = 0;
  std::vector<Retrato> _inicio;  // refilled every step; keeps its capacity
};

}  // namespace skirmara
