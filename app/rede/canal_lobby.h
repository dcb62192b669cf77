// The lobby channel: one WebSocket with its ticket, keep-alive and close codes, the queue state and the clan
// chat feed. It reports what happens through signals; the session decides retries and reloads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <nlohmann/json_fwd.hpp>

#include "logic/protocolo/lobby.h"

class QWebSocket;

namespace skirmara {

class ClientePedidos;
class Relogio;
class Temporizador;

// The queue as the server last named it: "dentro" is queued, "fora" is not, and any other word the server
// sends is kept as `outro`, which counts as not queued.
enum class EstadoFila { fora, dentro, outro };

// The state's name, for logs and tests.
constexpr std::string_view nomeEstadoFila(EstadoFila e) {
  switch (e) {
    case EstadoFila::fora:
      return "fora";
    case EstadoFila::dentro:
      return "dentro";
    case EstadoFila::outro:
      return "outro";
  }
  return "?";
}

inline std::ostream& operator<<(std::ostream& o, EstadoFila e) {
  return o << nomeEstadoFila(e);
}

// One clan chat message.
struct MensagemChat {
  qint64 id = 0;
  qint64 jogador = 0;
  std::optional<QString> nome;
  QString texto;

  static MensagemChat de(const protocolo::lobby::MensagemChat& m);
};

class CanalLobby : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 pingMs = 25'000;
  static constexpr std::size_t maximoChat = 200;
  static constexpr quint64 maximoFrame = 1024 * 1024;  // lobby frames are small; anything bigger is refused
  static constexpr qint64 prazoAberturaMs = 10'000;    // the opening handshake, from the connection attempt

  // What a close means for the next attempt, read from the close code.
  enum class Fim {
    voltar,    // reconnect with the growing delay
    ocupado,   // reconnect after fecho::esperaOcupadoMs
    banido,    // the account is banned
    semVolta,  // do not reconnect during this run
  };
  Q_ENUM(Fim)
  static Fim fimPara(int codigoFecho);

  // `servidorWs`: the WebSocket form of the lobby's base URL, without trailing slash.
  CanalLobby(ClientePedidos& pedidos, QString servidorWs, Relogio& relogio, QObject* parent = nullptr);
  ~CanalLobby() override;

  // --- State (read only) ---
  bool existe() const { return !_socket.isNull(); }  // opening or open
  bool ligado() const { return _ligado; }            // the opening handshake completed
  int online() const { return _online; }
  EstadoFila estado() const { return _estado; }
  std::optional<qint64> filaDesde() const { return _filaDesde; }  // wall-clock ms of the clock
  const std::vector<MensagemChat>& chat() const { return _chat; }

  // --- Opening and closing ---
  // POST "/api/ws": the one-time ticket, or none when the answer carries no usable one. Fails with ErroApi.
  QCoro::Task<std::optional<QString>> pedirBilhete();
  // The handshake with a ticket; does nothing while a socket exists. Ends in aberto() or fechado(), at the
  // latest prazoAberturaMs after the attempt.
  void abrir(const QString& bilhete);
  // Closes for good: no fechado(), no mudou(); later events of the old socket change nothing.
  void fechar();
  // Queue and chat back to empty (the account is gone).
  void repor();

  // One received frame's text: parsed, bounded and applied. Public for tests and fuzzing.
  void tratarFrame(const QString& texto);

  // --- Queue, rooms and chat ---
  bool entrarFila(const QString& modo);  // false (nothing sent) while not ligado
  void sairFila();
  void enviarChat(const QString& texto);
  // GET "/api/cla/mensagens": the newest maximoChat messages replace the feed, only on success.
  QCoro::Task<void> carregarChat();
  QUrl urlSala(const protocolo::lobby::Sala& sala) const;  // empty when the id is unusable

 signals:
  void mudou();
  void aberto();
  void fechado(skirmara::CanalLobby::Fim fim);
  void sala(const skirmara::protocolo::lobby::Sala& sala);
  void erro(const QString& texto);
  void aviso(const QString& texto);
  void perfilMudou();  // the server says the profile changed: reload it

 private:
  void _enviar(const protocolo::lobby::DoCliente& frame);
  void _fechou(QWebSocket* socket, bool comCodigo = true);

  ClientePedidos& _pedidos;
  QString _servidorWs;
  Relogio& _relogio;
  Temporizador* _ping;
  Temporizador* _prazoAbertura;
  QPointer<QWebSocket> _socket;

  bool _ligado = false;
  int _online = 0;
  EstadoFila _estado = EstadoFila::fora;
  std::optional<qint64> _filaDesde;
  std::vector<MensagemChat> _chat;
};

}  // namespace skirmara
