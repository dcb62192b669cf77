// Start-up measurement: how long the process has been running, from the system's own record of its start.
#pragma once

namespace skirmara {

// Milliseconds since this process started (Linux counts the start in 10 ms steps); negative when the
// system does not tell.
double msDesdeInicioProcesso();

}  // namespace skirmara
