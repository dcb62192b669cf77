// The two PostgreSQL connections a lobby process keeps beside its storage, on the server's event loop: the
// listener that hands every NOTIFY of the events channel to Eventos, and the matchmaker's session lock.
// Each reconnects by itself, once a second, while its database is away.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "lobby/eventos.h"
#include "lobby/reator.h"

namespace skirmara::lobby {

class OuvintePg {
 public:
  OuvintePg(std::string url, Eventos& eventos);
  ~OuvintePg();
  OuvintePg(const OuvintePg&) = delete;
  OuvintePg& operator=(const OuvintePg&) = delete;

  void arrancar(Reator& reator);

 private:
  struct Estado;
  std::unique_ptr<Estado> _e;
};

// Holds the queue while its session holds the advisory lock; the others try again every second, so when
// the holder's session ends (its process dies, its connection drops) another takes over within seconds.
class LiderPg final : public Lider {
 public:
  explicit LiderPg(std::string url);
  ~LiderPg() override;
  LiderPg(const LiderPg&) = delete;
  LiderPg& operator=(const LiderPg&) = delete;

  void arrancar(Reator& reator);
  bool souMatchmaker() const override;

 private:
  struct Estado;
  std::unique_ptr<Estado> _e;
};

}  // namespace skirmara::lobby
