// The mirror match of an online room, built from the server's description and snapshots: the snapshot
// buffer, the server clock, interpolation of the others and prediction of the own soldier. No Qt, no sockets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "logic/partida.h"
#include "logic/protocolo/sala.h"
#include "logic/v2.h"

namespace skirmara {

class EspelhoSala {
 public:
  // At most this many snapshots are buffered, oldest first.
  static constexpr std::size_t maxInstantaneos = 30;
  // Sanity caps against a hostile or broken server.
  static constexpr std::size_t maxSoldados = 32;
  static constexpr std::size_t maxBalas = 1024;
  static constexpr std::size_t maxEventos = protocolo::sala::Estado::maxEventos;
  // Two seconds of samples waiting for the room's acknowledgement; past that the prediction starts over
  // from the next snapshot instead of replaying an ever longer list.
  static constexpr std::size_t maxPendentes = 60;

  struct Instantaneo {
    double t = 0;
    // Soldier id -> (position, facing); ids are small, so a flat list indexed by id.
    std::vector<std::optional<std::pair<V2, V2>>> posicoes;
  };

  using Amostra = protocolo::sala::Amostra;

  EspelhoSala();

  Partida& partida() { return _partida; }
  const Partida& partida() const { return _partida; }

  std::optional<int> euId() const { return _euId; }
  Soldado* eu();
  const Soldado* eu() const;
  double poderLaranja() const { return _poderLaranja; }
  double poderAzul() const { return _poderAzul; }

  // Applies a match description. Returns true when it was a reconnection (soldiers kept).
  bool aplicarIni(const protocolo::sala::Ini& m);
  // Applies one state snapshot.
  void aplicarEstado(const protocolo::sala::Estado& m);
  // The same from a received "ini" or "e" object, read through the protocol.
  bool aplicarIni(const nlohmann::json& mensagem);
  void aplicarEstado(const nlohmann::json& mensagem);

  // Per-frame step. When amostrar is false the sampling backlog is reset and no sample is made.
  // Returns the samples made in this frame (at most 4), to be batched by the caller.
  std::vector<Amostra> passo(double dt, bool amostrar);

  // Positions and facings of the soldiers for server time t.
  void interpolar(double t);

  int seq() const { return _seq; }
  const std::deque<std::pair<int, V2>>& pendentes() const { return _pendentes; }
  std::optional<V2> previsto() const { return _previsto; }
  const std::deque<Instantaneo>& instantaneos() const { return _instantaneos; }
  std::optional<double> relogioServidor() const { return _relogioServidor; }
  double acumulador() const { return _acumulador; }
  std::size_t balasEmVoo() const { return _balasPorId.size(); }

 private:
  void _evento(const protocolo::sala::Evento& ev);
  V2 _avancar(V2 p, V2 movimento) const;

  Partida _partida;
  std::optional<int> _euId;
  double _poderLaranja = 0;
  double _poderAzul = 0;
  int _seq = 0;
  std::deque<std::pair<int, V2>> _pendentes;
  double _acumulador = 0;
  std::optional<V2> _previsto;
  std::deque<Instantaneo> _instantaneos;
  std::unordered_map<std::int64_t, std::shared_ptr<Bala>> _balasPorId;
  std::optional<double> _relogioServidor;
};

}  // namespace skirmara
