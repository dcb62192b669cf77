// Moderation: reports of players, clan chat messages and drawings, and each player's block list (the
// channel and the clan history hide what blocked players write). Storage only through Armazem.
#pragma once

#include <cstdint>
#include <functional>

#include "lobby/armazem.h"
#include "logic/protocolo/api_conta.h"
#include "logic/protocolo/api_moderacao.h"

namespace skirmara::lobby {

class Moderacao {
 public:
  Moderacao(Armazem& armazem, std::function<std::int64_t()> agoraMs);

  // These throw Recusa.
  void denunciar(std::int64_t jogador, const protocolo::api::Denunciar& p);
  void bloquear(std::int64_t jogador, const protocolo::api::Bloquear& p);
  protocolo::api::ListaBloqueados bloqueados(std::int64_t jogador);

 private:
  Armazem& _armazem;
  std::function<std::int64_t()> _agoraMs;
};

}  // namespace skirmara::lobby
