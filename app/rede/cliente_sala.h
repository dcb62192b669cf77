// The online match source: one WebSocket to a room server, its messages, the mirror match
// built from the server's description and snapshots, and the player's numbered input samples.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "logic/espelho_sala.h"
#include "logic/fonte.h"
#include "logic/partida.h"
#include "logic/protocolo/sala.h"
#include "platform/relogio.h"

class QWebSocket;

namespace skirmara {

class FonteOnline : public QObject, public FonteJogo {
  Q_OBJECT
 public:
  static constexpr quint64 maximoFrame = 1024 * 1024;  // room frames are small; anything bigger is refused
  static constexpr qint64 prazoAberturaMs = 10'000;    // the opening handshake, from the connection attempt

  // Connects at once. modo is "competitivo" or anything else (casual).
  FonteOnline(QUrl endereco, QString modo, Relogio& relogio = Relogio::eu(), QObject* parent = nullptr);
  ~FonteOnline() override;

  Partida& partida() override { return _espelho.partida(); }
  Fase fase() const override { return _fase; }
  int contagem() const override;
  std::string rotuloModo() const override;
  void update(double dt) override;
  // For good: timers cancelled, the channel closed, nothing reconnects. Leaves fase as it is.
  void fechar() override;

  // Text shown in phase erro.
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
  // Emitted after every change of fase() (also to fim and erro), possibly from inside a socket
  // handler: a receiver that wants to drop the source must do so later (deleteLater, queued).
  void faseMudou();

 private:
  void _ligar();
  void _perdeu(QWebSocket* canal);
  void _enviar(const nlohmann::json& mensagem);
  void _setFase(Fase fase);
  void _fim(protocolo::sala::Fim&& fim);
  void _soltarCanal();

  QUrl _endereco;
  QString _modo;
  Relogio& _relogio;
  EspelhoSala _espelho;
  Fase _fase = Fase::liga;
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
  Fase _faseAntes = Fase::liga;
  std::vector<protocolo::sala::Amostra> _porEnviar;
};

}  // namespace skirmara
