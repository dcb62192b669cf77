// The matchmaking queue and the matchmaker. The queue lives in the database, so every lobby process
// shares it; only the one process whose souMatchmaker() holds forms matches: 3 against 3, casual players
// grouped by power band and split by power, competitive players grouped by league and rating. A player
// who has waited long enough is grouped with the closest of anyone, and gets bots in the places left. Each
// match becomes a room on the live room server with the most free places; without one everybody stays queued.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lobby/armazem.h"
#include "logic/aleatorio.h"
#include "logic/protocolo/lobby.h"

namespace skirmara::lobby {

struct RegrasFila {
  std::int64_t esperaBotsMs = 10'000;       // a player waiting this long gets bots in the empty places
  std::int64_t silencioServidorMs = 5'000;  // a room server not heard from this long gets no new rooms
  std::size_t maxPorRonda = 5'000;          // queued players of a mode looked at per round
};

// A room found for a queued player: the frame to send, with the player's own one-time room ticket.
struct Atribuicao {
  std::int64_t jogador = 0;
  protocolo::lobby::Sala sala;
};

class Fila {
 public:
  using Relogio = std::function<std::int64_t()>;  // epoch milliseconds

  Fila(Armazem& armazem, Relogio agoraMs, RegrasFila regras = {}, Aleatorio aleatorio = Aleatorio());

  // Whether this process forms the matches (one process among those on a database); always by default.
  void setMatchmaker(std::function<bool()> souMatchmaker) { _souMatchmaker = std::move(souMatchmaker); }

  // Queues the player in "casual" or "competitivo" with the active loadout as it is now; again in the
  // same or another mode keeps the place's age.
  void entrar(std::int64_t jogador, const std::string& modo);
  void sair(std::int64_t jogador);

  // One round of matchmaking: the rooms found, one entry per human player. Never throws.
  std::vector<Atribuicao> ronda();

 private:
  std::vector<Atribuicao> _ronda(const std::string& modo);

  Armazem& _armazem;
  Relogio _agoraMs;
  RegrasFila _regras;
  Aleatorio _aleatorio;
  std::function<bool()> _souMatchmaker = [] { return true; };
  std::int64_t _avisado = -1;  // when a lack of room servers was last logged, and why
  std::string _porque;
};

}  // namespace skirmara::lobby
