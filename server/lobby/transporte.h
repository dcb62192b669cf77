// The HTTP/1.1 server: keep-alive connections, optional TLS, every read bounded in size and time.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "lobby/http.h"

namespace skirmara::lobby {

class Reator;

struct ConfigTransporte {
  std::string endereco;                    // an IP literal
  unsigned short porta = 0;                // 0: any free port
  std::optional<std::string> certificado;  // PEM files; both or neither
  std::optional<std::string> chave;
  std::chrono::milliseconds prazoPedido{15'000};   // reading one request, from its first byte on
  std::chrono::milliseconds inativo{30'000};       // a kept-alive connection waiting for its next request
  std::chrono::milliseconds inativoCanal{60'000};  // a lobby channel without one whole frame is cut
  std::size_t maxFilaCanal = 1024 * 1024;          // bytes queued for a channel's peer before it is cut
  std::size_t maxCabecalho = 16 * 1024;
  std::size_t maxCorpo = 1024 * 1024;
  int maxLigacoes = 1000;
  // Where the room of a "/sala/<room>" WebSocket upgrade is played, "HOST:PORT"; none: no such room (404).
  // Unset: that path is not relayed.
  std::function<std::optional<std::string>(std::string_view sala)> enderecoSala;
  std::chrono::milliseconds inativoSala{60'000};  // a relayed room connection quiet both ways is cut
  std::size_t blocoSala = 64 * 1024;              // bytes a relay reads at once, each way
  // Called on the server's thread every intervaloPeriodico (the matchmaker's round); must not throw.
  std::function<void()> periodico;
  std::chrono::milliseconds intervaloPeriodico{250};
  // Work beside the requests on the same loop (the database listeners), started once it listens.
  std::function<void(Reator&)> aoEscutar;
};

// Serves until SIGINT or SIGTERM; prints "listening on ADDRESS:PORT" on stdout once it accepts. Returns the
// process's exit code: 0 after a signal, 2 for a bad address or TLS files, 1 when listening fails.
// With a channel, "/ws?b=TICKET" upgrades to the lobby channel's WebSocket; "/sala/ROOM?b=TICKET" is
// relayed byte for byte to the room server of ROOM.
int servir(const ConfigTransporte& config, Tratador& tratador, TratadorCanal* canal = nullptr);

}  // namespace skirmara::lobby
