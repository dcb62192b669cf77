// What the server's event loop offers to work beside the requests (the database listeners): waiting for a
// descriptor to become readable, and timers. Everything runs on the loop's one thread. No network library
// here: the transport implements it.
#pragma once

#include <chrono>
#include <functional>

namespace skirmara::lobby {

class Reator {
 public:
  virtual ~Reator() = default;
  // f once the descriptor is readable or failed; one wait per descriptor at a time.
  virtual void quandoLegivel(int descritor, std::function<void()> f) = 0;
  // Before the descriptor is closed by its owner: its wait is dropped (f never runs).
  virtual void esquecer(int descritor) = 0;
  // f after this delay.
  virtual void depois(std::chrono::milliseconds espera, std::function<void()> f) = 0;
};

}  // namespace skirmara::lobby
