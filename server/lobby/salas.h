// The lobby's side of the room servers: their heartbeat (which hands over the rooms the matchmaker made
// for them), the results of finished rooms applied to the players' accounts, and where a room is played,
// for the relay. Only callers holding the room secret are served.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "lobby/armazem.h"
#include "lobby/economia.h"
#include "lobby/fila.h"
#include "lobby/http.h"

namespace skirmara::lobby {

class Salas {
 public:
  using Relogio = std::function<std::int64_t()>;  // epoch milliseconds

  // Without a secret every room server is refused.
  Salas(Armazem& armazem, Economia& economia, Relogio agoraMs, std::optional<std::string> segredo,
        RegrasFila regras = {});

  static bool serve(std::string_view caminho);
  // One request of a room server: its bearer token, the body as a JSON object. Never throws for a bad
  // request or a refusal; a database failure throws.
  RespostaHttp tratar(const std::string& caminho, std::string_view token, const nlohmann::json& corpo);

  // "HOST:PORT" of the room server that holds a room still being played; none for any other id.
  std::optional<std::string> endereco(std::string_view sala);

 private:
  RespostaHttp _registo(const nlohmann::json& corpo);
  RespostaHttp _resultado(const nlohmann::json& corpo);

  Armazem& _armazem;
  Economia& _economia;
  Relogio _agoraMs;
  std::optional<std::string> _segredo;
  RegrasFila _regras;
};

}  // namespace skirmara::lobby
