// One room: its match run authoritatively at a fixed step rate from the lobby's description, the players'
// connections and their input samples, the phases and the frames each player is sent. No sockets and no
// clock of its own: the transport calls in with the time, so tests drive it step by step.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "logic/partida.h"
#include "logic/protocolo/api_salas.h"
#include "logic/protocolo/sala.h"

namespace skirmara::sala {

// Close codes a room sends. The client does not retry after fechoDefinitivo.
inline constexpr int fechoNormal = 1000;      // the match is over
inline constexpr int fechoDefinitivo = 4000;  // wrong ticket, unknown room, replaced by a newer connection
inline constexpr int fechoInativo = 4001;     // silent too long (the client may come back)
inline constexpr int fechoAbuso = 1008;       // frames far faster than the game sends them
inline constexpr int fechoMalformado = 1007;  // binary frames

inline constexpr std::size_t lugares = 6;  // 3 orange then 3 blue; the index is the soldier id
inline constexpr int passosPorSegundo = 60;
inline constexpr int passosPorAmostra = 2;      // a client's input sample covers 1/30 s
inline constexpr int passosPorInstantaneo = 2;  // snapshots at 30 Hz

struct RegrasSala {
  double espera = 15;                       // seconds the room waits for every player before starting anyway
  double contagem = 5;                      // countdown before the start
  double duracao = regras::duracaoPartida;  // match length (shorter only in tests)
  double inativo = 10;                      // a connection that sends nothing this long is cut
  double amostrasPorSegundo = 30;           // what real time allows a player; more is dropped
  double folgaAmostras = 10;                // burst of samples a late network may deliver at once
  double framesPorSegundo = 60;  // received frames beyond this rate (with a burst of as many) cut the peer
  std::size_t maxFila = 8;       // samples waiting to be applied; older ones go first
};

// One connection's way out, implemented by the transport.
class Saida {
 public:
  virtual ~Saida() = default;
  virtual void enviar(std::string texto) = 0;
  // Sends a close frame with the code once what was queued before is written.
  virtual void fechar(int codigo) = 0;
};

// What a later replay needs: the seed and, for every step, each soldier's command (none: the bot drove it).
struct Gravacao {
  std::int64_t semente = 0;
  int mapa = 0;
  std::vector<std::array<std::optional<Comando>, lugares>> passos;
};

enum class Fase { espera, contagem, jogo, resultado, fim };

class Sala {
 public:
  Sala(protocolo::api::SalaAtribuida definicao, RegrasSala regras, double agora);

  const std::string& id() const { return _def.sala; }
  Fase fase() const { return _fase; }
  const Partida& partida() const { return _partida; }
  const Gravacao& gravacao() const { return _gravacao; }
  // The number of the last sample applied to a soldier, and how many were applied in all.
  std::int64_t ack(int soldado) const;
  std::int64_t aplicadas(int soldado) const;

  // The soldier whose ticket hashes to this, or none.
  std::optional<int> soldadoDoBilhete(std::string_view bilhete) const;

  // A player's connection opened with its ticket: it gets "ini" in the current phase. A connection this
  // player already had is closed for good.
  void ligar(int soldado, Saida& saida, double agora);
  // The connection ended (closed, broken or cut); its soldier plays on as a bot.
  void desligar(Saida& saida);
  // One text frame from a connection.
  void receber(Saida& saida, std::string_view texto, double agora);

  // Moves the room to `agora`: phases, the simulation steps that are due, snapshots, deadlines.
  void avancar(double agora);

  // Once the match has ended: the result to post to the lobby (given once).
  std::optional<protocolo::api::ResultadoSala> resultadoPorPublicar();
  // The lobby's answer (none when it could not be had): everyone gets "fim", then the room closes.
  void resultadoPublicado(const std::optional<protocolo::api::CaixasResultado>& resposta);

 private:
  struct Ligacao {
    Saida* saida = nullptr;
    int soldado = 0;
    double ultima = 0;               // last frame received
    double credito = 0;              // samples allowed now
    double creditoFrames = 0;        // frames allowed now
    double atualizado = 0;           // when the credits were last topped up
    std::int64_t ultimaAmostra = 0;  // newest sample number accepted
  };
  struct Lugar {
    std::optional<Ligacao> ligacao;
    std::deque<std::pair<std::int64_t, Comando>> fila;
    std::optional<Comando> atual;
    int semAmostra = 0;  // sample slots in a row with none to apply
    std::int64_t ack = 0;
    std::int64_t aplicadas = 0;
    double dano = 0;
  };

  Ligacao* _ligacaoDe(Saida& saida);
  void _enviarIni(const Ligacao& l);
  void _todos(const std::string& texto);
  void _entrarContagem(double agora);
  void _comecar(double agora);
  void _passo();
  void _instantaneo();
  void _recarregar(Ligacao& l, double agora);
  void _amostras(Ligacao& l, const protocolo::sala::Amostras& a, double agora);
  void _cortarInativos(double agora);

  protocolo::api::SalaAtribuida _def;
  RegrasSala _regras;
  Partida _partida;
  Gravacao _gravacao;
  std::vector<protocolo::sala::Jogador> _jogadores;  // the "jogadores" of "ini"
  std::array<Lugar, lugares> _lugares;
  Fase _fase = Fase::espera;
  double _criada = 0;
  double _fimContagem = 0;
  double _inicioJogo = 0;
  std::int64_t _passos = 0;
  double _agora = 0;
  std::vector<protocolo::sala::Evento> _eventos;  // since the last snapshot
  bool _resultadoDado = false;
};

// The match of a room as it stands before its first step; with the recorded commands it replays the match.
Partida partidaDe(const protocolo::api::SalaAtribuida& definicao, double duracao);

// The lowercase hex SHA-256 of a text.
std::string sha256Hex(std::string_view texto);

}  // namespace skirmara::sala
