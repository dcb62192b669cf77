// A scriptable room server on 127.0.0.1 for the online client's tests: sends scripted frames,
// closes with chosen codes, drops connections, refuses them, and records every frame received.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class QWebSocket;
class QWebSocketServer;

namespace skirmara::teste {

class SalaTeste : public QObject {
  Q_OBJECT
 public:
  struct Recebido {
    int ligacao = 0;
    QString texto;
    nlohmann::json json;  // discarded when the frame was not JSON
  };

  explicit SalaTeste(QObject* parent = nullptr);
  ~SalaTeste() override;

  quint16 porta() const { return _porta; }
  // ws://127.0.0.1:<porta>/sala/<sala>?b=<bilhete>
  QUrl url(const QString& sala = QStringLiteral("s1"), const QString& bilhete = QStringLiteral("b1")) const;

  // Frames sent to every new connection as soon as it is accepted, in order.
  std::vector<std::string> roteiro;
  // Called with the index of every new connection (0, 1, …) after the script was sent.
  std::function<void(int)> aoLigar;

  int ligacoes() const { return static_cast<int>(_ligacoes.size()); }
  // Request path and query of a connection as the client asked for it.
  QString pedido(int ligacao) const;
  bool aberta(int ligacao = -1) const;

  // ligacao -1 means the newest connection.
  void enviar(const std::string& texto, int ligacao = -1);
  void enviar(const nlohmann::json& mensagem, int ligacao = -1);
  // Closing handshake with the given code.
  void fechar(int codigo = 1000, int ligacao = -1);
  // Drops the TCP connection without a closing handshake.
  void largar(int ligacao = -1);
  // Stops listening: new connections are refused until retomar().
  void parar();
  bool retomar();

  const std::vector<Recebido>& recebidos() const { return _recebidos; }
  // The JSON frames whose "t" is the given type, in arrival order.
  std::vector<nlohmann::json> doTipo(const std::string& t) const;

 private:
  QWebSocket* _ligacao(int ligacao) const;
  void _nova();

  QWebSocketServer* _servidor = nullptr;
  quint16 _porta = 0;
  std::vector<QPointer<QWebSocket>> _ligacoes;
  std::vector<QString> _pedidos;
  std::vector<Recebido> _recebidos;
};

}  // namespace skirmara::teste
