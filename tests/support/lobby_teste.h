// An in-process lobby on 127.0.0.1: scripted REST answers and a lobby WebSocket on the same port, recording
// all it gets.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <nlohmann/json.hpp>

class QSslConfiguration;
class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace skirmara::teste {

struct PedidoGravado {
  QByteArray metodo;
  QString caminho;                              // without the query
  QString consulta;                             // decoded query text, e.g. "atualizar=1"
  std::map<QByteArray, QByteArray> cabecalhos;  // names in lower case
  QByteArray corpo;

  std::optional<QByteArray> cabecalho(const QByteArray& nome) const;
  nlohmann::json json() const;  // the body parsed, or discarded
};

struct Resposta {
  int estado = 200;
  QByteArray corpo = "{}";
  int atrasoMs = 0;          // real milliseconds before answering (keep small)
  bool semResposta = false;  // never answer (the connection stays open)
  bool reter = false;        // answer only when the test calls libertar() for its path
  bool semFim = false;  // a chunked body: `corpo` (make it large) as one chunk after another, without end

  static Resposta de(const nlohmann::json& corpo, int estado = 200) {
    return {estado, QByteArray::fromStdString(corpo.dump())};
  }
};

// A chat history answer {"mensagens": [...]} of `total` messages from `nome` (player `jogador`), ids 1 to
// `total` and texts "m" + id, written as text: a history of 100 000 costs the test no JSON tree under the
// sanitizers. Ids up to `ilegiveisAte` are sent as "x".
inline QByteArray historicoEmTexto(int total, const std::string& nome, int jogador, int ilegiveisAte = 0) {
  std::string t = "{\"mensagens\":[";
  t.reserve(static_cast<std::size_t>(total) * 64);
  for (int i = 1; i <= total; ++i) {
    if (i > 1) t += ',';
    const std::string id = i <= ilegiveisAte ? std::string("\"x\"") : std::to_string(i);
    t += "{\"id\":";
    t += id;
    t += ",\"jogador\":";
    t += std::to_string(jogador);
    t += ",\"nome\":\"";
    t += nome;
    t += "\",\"texto\":\"m";
    t += std::to_string(i);
    t += "\",\"ts\":1}";
  }
  t += "]}";
  return QByteArray::fromStdString(t);
}

class LobbyTeste : public QObject {
  Q_OBJECT
 public:
  explicit LobbyTeste(QObject* parent = nullptr);
  // Over TLS with this server configuration (REST only); url() is then https.
  explicit LobbyTeste(const QSslConfiguration& tls, QObject* parent = nullptr);
  ~LobbyTeste() override;

  quint16 porta() const;
  QUrl url() const;  // http://127.0.0.1:<porta>

  // Standing answer for METHOD path (path without query).
  void rota(const QByteArray& metodo, const QString& caminho, Resposta r);
  // Answers used once each, in order, before the standing one.
  void rotaUmaVez(const QByteArray& metodo, const QString& caminho, Resposta r);
  // Decides the answer from the request; overrides the tables while set.
  void setManipulador(std::function<std::optional<Resposta>(const PedidoGravado&)> f) {
    _manipulador = std::move(f);
  }

  const std::vector<PedidoGravado>& pedidos() const { return _pedidos; }
  std::vector<PedidoGravado> pedidosPara(const QString& caminho) const;
  int contar(const QString& caminho) const;
  void limparPedidos() { _pedidos.clear(); }
  // Waits (processing events) until the `n`-th request (1-based) to `caminho` has arrived and gives it;
  // none when it did not come in time. Use as: auto p = lobby.esperarPedido(...); ASSERT_TRUE(p);
  std::optional<PedidoGravado> esperarPedido(const QString& caminho, int n = 1, int msReal = 5000);
  // The newest request of all, or none when nothing came.
  std::optional<PedidoGravado> ultimoPedido() const;
  // Body bytes written so far by the endless answers (Resposta::semFim).
  qint64 bytesSemFim() const { return _bytesSemFim; }
  // Sends the held answers (Resposta::reter) of this path, oldest first.
  void libertar(const QString& caminho);

  // Tokens handed out by the default "/api/conta" answer ("token-1", "token-2", …).
  int contasCriadas() const { return _contas; }

  // --- WebSocket side, at /ws?b=<ticket> ---
  void setRecusarWs(bool recusar) { _recusarWs = recusar; }  // answer the upgrade with 403
  void setMudoWs(bool mudo) { _mudoWs = mudo; }              // take the upgrade and never answer it
  std::vector<QWebSocket*> canais() const;                   // open server-side channels, oldest first
  QWebSocket* canal() const;                                 // the newest open one, or null
  int ligacoesWs() const { return _ligacoesWs; }
  const std::vector<QString>& bilhetesWs() const { return _bilhetes; }
  void enviar(const QString& frame);  // to the newest channel
  void enviar(const nlohmann::json& frame) { enviar(QString::fromStdString(frame.dump())); }
  void fechar(int codigo);  // close the newest channel with a code
  const std::vector<QString>& framesRecebidos() const { return _frames; }
  std::vector<nlohmann::json> framesDoTipo(const std::string& t) const;

 signals:
  void pedidoRecebido(const skirmara::teste::PedidoGravado& p);
  void canalAberto();
  void frameRecebido(const QString& frame);

 private:
  void _ler(QTcpSocket* s);
  void _responder(QTcpSocket* s, const PedidoGravado& p);
  Resposta _respostaPara(const PedidoGravado& p);

  void _iniciar();
  bool _tls = false;
  QTcpServer* _tcp;
  QWebSocketServer* _ws;
  std::map<std::pair<QByteArray, QString>, Resposta> _rotas;
  std::map<std::pair<QByteArray, QString>, std::deque<Resposta>> _umaVez;
  std::function<std::optional<Resposta>(const PedidoGravado&)> _manipulador;
  std::vector<PedidoGravado> _pedidos;
  std::vector<QPointer<QWebSocket>> _canais;
  std::vector<QString> _frames;
  std::vector<QString> _bilhetes;
  int _contas = 0;
  qint64 _bytesSemFim = 0;
  int _ligacoesWs = 0;
  bool _recusarWs = false;
  bool _mudoWs = false;
  struct Retida {
    QPointer<QTcpSocket> socket;
    QString caminho;
    Resposta resposta;
  };
  std::vector<Retida> _retidas;
  void _escrever(QTcpSocket* s, const Resposta& r);
};

// The outcome of a task run from a test: ready flag, value, or the error text and code.
template <class T>
struct Execucao {
  bool pronta = false;
  std::optional<T> valor;
  bool falhou = false;
  int codigo = -1;  // ErroApi code, or -1 for other errors
  QString erro;
};

template <>
struct Execucao<void> {
  bool pronta = false;
  bool falhou = false;
  int codigo = -1;
  QString erro;
};

// A self-signed certificate for 127.0.0.1 made with the openssl tool; none when it is missing.
struct CertificadoTeste {
  QString certificado;  // PEM, also usable as the CA file
  QString chave;        // PEM
  static std::optional<CertificadoTeste> gerar(const QString& pasta);
  QSslConfiguration configuracaoServidor() const;
};

// Starts the task and records its result; the test then waits on pronta.
template <class T>
std::shared_ptr<Execucao<T>> correr(QCoro::Task<T> tarefa);

// Processes events until cond holds or msReal real milliseconds pass.
bool esperarAte(const std::function<bool()>& cond, int msReal = 5000);

}  // namespace skirmara::teste

#include "support/lobby_teste_correr.h"
