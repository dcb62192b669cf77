// One match: arena, soldiers, bullets, kill feed, score and clock, with its rules and bots.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "logic/aleatorio.h"
#include "logic/partida_tipos.h"

namespace skirmara {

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
  // The seed of a seeded match (none for one drawn from the system's entropy): with the teams it rebuilds
  // the match.
  std::optional<std::uint64_t> semente() const { return _semente; }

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
  std::optional<std::uint64_t> _semente;
  int _proximaBala = 0;
  std::vector<Retrato> _inicio;  // refilled every step; keeps its capacity
};

}  // namespace skirmara
