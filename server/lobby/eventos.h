// Events for players wherever their channel is open. A change publishes its events inside its own
// transaction, so an event goes out only when the change commits. With one process on a SQLite file they are
// delivered right after the commit; with several processes on one PostgreSQL database they travel through
// NOTIFY, and every process delivers each one to the players connected to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "lobby/armazem.h"

namespace skirmara::lobby {

// One event: a frame for these players, or their channel closed with a code.
struct Evento {
  std::vector<std::int64_t> jogadores{};
  std::string frame{};    // the frame's JSON text; empty when closing
  int fechar = 0;         // a close code, or 0
  bool soOutros = false;  // not for the process that published it (it has done its own part)
  bool todos = false;     // for every player connected to this process (never published)
  std::string origem{};   // the publishing process

  bool operator==(const Evento&) const = default;
};

// The NOTIFY channel, and the most a payload may carry (PostgreSQL takes fewer than 8000 bytes).
inline constexpr std::string_view canalNotificacoes = "skirmara";
inline constexpr std::size_t maxPayload = 7000;

// An event as payloads: several when its players do not fit in one (a frame is small: chat texts are
// bounded). Throws std::length_error for a frame that cannot fit at all.
std::vector<std::string> payloads(const Evento& e);
// A payload back; none when it is not one of ours.
std::optional<Evento> lerPayload(std::string_view payload);

class Eventos {
 public:
  using Entrega = std::function<void(const Evento&)>;

  Eventos();
  virtual ~Eventos() = default;
  Eventos(const Eventos&) = delete;
  Eventos& operator=(const Eventos&) = delete;

  // The frame for these players, when t commits.
  void publicar(Transacao& t, const std::vector<std::int64_t>& jogadores, const nlohmann::json& frame);
  // The player's channel closed with this code, when t commits; soOutros spares this process.
  void fecharCanal(Transacao& t, std::int64_t jogador, int codigo, bool soOutros = false);

  // Where events received by this process go (the channel); events before it is set are dropped.
  void setEntrega(Entrega e) { _entrega = std::move(e); }
  // A received payload: read and delivered, unless it is another's or spares this process.
  void recebido(std::string_view payload);
  // The frame to every player connected here at once (after events may have been missed).
  void aTodos(const nlohmann::json& frame);
  const std::string& origem() const { return _origem; }

 protected:
  // Sends the event once t commits.
  virtual void _enviar(Transacao& t, Evento e) = 0;
  void _entregar(const Evento& e);

 private:
  void _publicar(Transacao& t, Evento e);
  Entrega _entrega;
  std::string _origem;
};

// One process on its own database: delivered here after the commit.
std::unique_ptr<Eventos> eventosLocais();
// Through NOTIFY on the transaction's PostgreSQL connection; a listener (ouvinte_pg.h) hands them back.
std::unique_ptr<Eventos> eventosPostgresql();
// By the storage back end.
std::unique_ptr<Eventos> eventosPara(const Armazem& armazem);

// Which channels are open where: each process says every pulsoMs that it is alive; the channels of one not
// heard from for validadeMs are offline, and after esquecerMs its rows are cleared.
namespace presenca {
inline constexpr std::int64_t pulsoMs = 5'000;
inline constexpr std::int64_t validadeMs = 20'000;
inline constexpr std::int64_t esquecerMs = 60'000;
}  // namespace presenca

// Whether this process forms matches now: one process at a time holds the queue.
class Lider {
 public:
  virtual ~Lider() = default;
  virtual bool souMatchmaker() const = 0;
};

// The only process of its database: always the matchmaker.
class LiderUnico final : public Lider {
 public:
  bool souMatchmaker() const override { return true; }
};

// The lines a process prints when it takes the queue over, and when it first finds another holding it.
inline constexpr std::string_view linhaMatchmaker = "matchmaker: this process holds the queue";
inline constexpr std::string_view linhaEspera = "matchmaker: another process holds the queue";
// And each time its events listener is (again) listening.
inline constexpr std::string_view linhaOuvinte = "events: listening";

}  // namespace skirmara::lobby
