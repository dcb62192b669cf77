// The room server's network side: players' WebSockets, the heartbeat to the lobby, the posted results and
// the Agones sidecar. The only file that includes Boost is transporte.cpp.
#pragma once

#include "sala/opcoes.h"

namespace skirmara::sala {

// Serves until SIGINT or SIGTERM (or, under Agones, until its room is over); prints "listening on
// ADDRESS:PORT" once it accepts. Returns the exit code: 0 after a signal, 2 for a bad address, 1 when
// listening fails.
int servir(Opcoes opcoes);

}  // namespace skirmara::sala
