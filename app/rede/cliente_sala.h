// The online match source: one WebSocket to a room server, its messages, the mirror match
// built from the server's description and snapshots, and the player's numbered input samples.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "logic/fonte.h"
#include "logic/partida.h"
#include "logic/protocolo/sala.h"
#include "platform/relogio.h"

class QWebSocket;

namespace skirmara {

// The mirror match and everything derived from "ini" and "e": snapshot buffer, server clock,
// interpolation of the others and prediction of the own soldier. No Qt, no sockets.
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

class FonteOnline : public QObject, public FonteJogo {
  Q_OBJECT
 public:
  static constexpr quint64 maximoFrame = 1024 * 1024;  // room frames are small; anything bigger is refused
  static constexpr qint64 prazoAberturaMs = 10'000;    // the opening handshake, from the connection attempt

  // Connects at once. modo is "competitivo" or anything else (casual).
  FonteOnline(QUrl endereco, QString modo, Relogio& relogio = Relogio::eu(), QObject* parent = nullptr);
  ~FonteOnline() override;

  Partida& partida() override { return _espelho.partida(); }
  std::string fase() const override { return _fase; }
  int contagem() const override;
  std::string rotuloModo() const override;
  void update(double dt) override;
  // For good: timers cancelled, the channel closed, nothing reconnects. Leaves fase as it is.
  void fechar() override;

  // Text shown in phase "erro".
  const std::optional<QString>& erro() const { return _erro; }
  // The box progress the match's end carried, for the end screen; null until then or when it sent none.
  const nlohmann::json& caixas() const { return _caixas; }
  std::optional<int> euId() const { return _espelho.euId(); }
  const Soldado* eu() const { return _espelho.eu(); }
  double poderLaranja() const { return _espelho.poderLaranja(); }
  double poderAzul() const { return _espelho.poderAzul(); }
  int pingMs() const { return _pingMs; }
  // Local monotonic time (Relogio::agoraMs) at which the pre-match countdown ends.
  std::optional<qint64> fimContagem() const { return _fimContagem; }
  bool fechado() const { return _fechado; }
  // The current channel has completed its opening handshake.
  bool ligado() const;
  int tentativas() const { return _tentativas; }

  // One received text frame. Public so tests and the fuzz target can feed frames directly;
  // malformed or hostile text is ignored and never throws.
  void mensagem(std::string_view texto);

  const EspelhoSala& espelho() const { return _espelho; }

 signals:
  // Emitted after every change of fase() (also "fim" and "erro"), possibly from inside a socket
  // handler: a receiver that wants to drop the source must do so later (deleteLater, queued).
  void faseMudou();

 private:
  void _ligar();
  void _perdeu(QWebSocket* canal);
  void _enviar(const nlohmann::json& mensagem);
  void _setFase(std::string fase);
  void _fim(protocolo::sala::Fim&& fim);
  void _soltarCanal();

  QUrl _endereco;
  QString _modo;
  Relogio& _relogio;
  EspelhoSala _espelho;
  std::string _fase = "liga";
  std::optional<QString> _erro;
  nlohmann::json _caixas;
  int _pingMs = 0;
  std::optional<qint64> _fimContagem;
  QPointer<QWebSocket> _canal;
  Temporizador* _ping = nullptr;
  Temporizador* _religar = nullptr;
  Temporizador* _prazoAbertura = nullptr;
  bool _fechado = false;
  int _tentativas = 0;
  std::string _faseAntes = "liga";
  std::vector<protocolo::sala::Amostra> _porEnviar;
};

}  // namespace skirmara
