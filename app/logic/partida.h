// One match: arena, soldiers, bullets, kill feed, score and clock, with its rules and bots.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "logic/aleatorio.h"
#include "logic/aparencia.h"
#include "logic/cosmeticos.h"
#include "logic/v2.h"

namespace skirmara {

inline constexpr double larguraArena = 2400;
inline constexpr double alturaArena = 1400;
inline constexpr double raioSoldado = 18;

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
  double protecao = 1.2;
  int abates = 0;
  int mortes = 0;
  Aparencia aparencia;
  std::optional<Cosmetico> cos;
  std::optional<std::string> cla;
  std::optional<int> jid;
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

// One team-list entry of a new match.
struct Entrada {
  Loadout loadout;
  std::string nome;
};

class Partida {
 public:
  Partida(std::vector<Entrada> laranja, std::vector<Entrada> azul);
  // An empty mirror for the online client: no soldiers, arena 0.
  static Partida rede();

  static std::vector<Parede> paredesDoMapa(int n);
  static V2 colidirPos(V2 pos, const std::vector<Parede>& paredes);
  bool linhaDeVista(V2 a, V2 b) const;

  int mapa() const { return _mapa; }
  void setMapa(int n);
  Soldado* jogador();
  const Soldado* jogador() const;

  // One simulation step of dt seconds (capped at 0.05).
  void update(double dt);

  Aleatorio aleatorio;
  std::vector<Parede> paredes;
  std::vector<Soldado> soldados;
  std::vector<std::shared_ptr<Bala>> balas;
  std::vector<std::shared_ptr<Abate>> ultimosAbates;
  std::map<Equipa, int> placar{{Equipa::laranja, 0}, {Equipa::azul, 0}};
  double tempoRestante = 180;
  double tempo = 0;
  EstadoPartida estado = EstadoPartida::aJogar;
  std::optional<Equipa> vencedor;
  bool tutorial = false;
  // Player input, written by the game loop before each step.
  V2 movimento;
  std::optional<V2> mira;
  bool aDisparar = false;

 private:
  friend class PartidaAcesso;  // test access to the private steps
  Partida();

  V2 _spawn(Equipa equipa, std::optional<int> indice = std::nullopt);
  static double _distSegmento(V2 p, V2 a, V2 b);
  void _disparar(Soldado& soldado);
  void _moverBalas(double dt);
  void _atingir(Soldado& soldado, const Bala& bala);
  void _renascer(Soldado& soldado);
  void _terminar();
  void _bot(Soldado& soldado, double dt);

  int _mapa = 0;
};

}  // namespace skirmara
