// The lobby's REST client: JSON requests under the base URL with the bearer token, a deadline and a size
// limit.
#pragma once

#include <optional>
#include <string_view>

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <nlohmann/json.hpp>

#include "logic/json/analisar.h"
#include "rede/erro_api.h"

class QNetworkAccessManager;

namespace skirmara {

class Relogio;

class ClientePedidos : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 prazoMs = 12'000;  // the whole request: connect, send, receive
  static constexpr qint64 maximoRespostaBytes = json::maxResposta;
  // A longer answer body is parsed on a worker thread, so the window keeps drawing while a long list is
  // read (some 4 ms of parsing here); a shorter one inline, where a thread would cost more than it saves.
  static constexpr qint64 leituraForaBytes = 256 * 1024;

  // `caFile`: an extra trusted CA (PEM), added to the system ones; verification always stays on.
  ClientePedidos(QUrl base, const QString& caFile, Relogio& relogio, QObject* parent = nullptr);

  // The bearer token sent with authenticated requests; it never leaves this object.
  void setToken(std::optional<QString> token) {
    if (token != _token) ++_geracao;
    _token = std::move(token);
  }
  // Changes whenever the token does: an answer asked for under an older one belongs to another account.
  quint64 geracaoToken() const { return _geracao; }
  bool temToken() const { return _token.has_value(); }
  // A token goes into a header: printable ASCII only, and not absurdly long.
  static bool tokenAceite(const QString& token);

  // The answer object of METHOD base+caminho ("GET", anything else is POST with `corpo`, "{}" when none).
  // Only a 2xx succeeds. Fails with ErroApi: code 0 without a usable answer, else the status with the
  // server's text or a fixed one (a redirect or an interim status has its own).
  QCoro::Task<nlohmann::json> pedido(QString metodo, QString caminho, bool autenticar = true,
                                     std::optional<nlohmann::json> corpo = std::nullopt);
  QCoro::Task<nlohmann::json> get(QString caminho);
  QCoro::Task<nlohmann::json> post(QString caminho, nlohmann::json corpo = nlohmann::json::object());
  // POST with a body already written as JSON text, sent byte for byte (a body whose key order matters).
  QCoro::Task<nlohmann::json> postTexto(QString caminho, QByteArray corpoJson);
  // A GET whose answer is checked like `pedido`'s and handed back as received, for an answer whose key
  // order matters.
  QCoro::Task<QByteArray> getTexto(QString caminho);

  // An answer's status and body turned into the answer object, or ErroApi as `pedido` fails; the body is
  // parsed bounded (maximoRespostaBytes, json::maxProfundidade, json::maxElementos). Public for tests and
  // fuzzing; it parses inline, whatever the size.
  static nlohmann::json lerResposta(int codigo, std::string_view corpo);

  const QUrl& base() const { return _base; }
  // The TLS configuration of every lobby connection (the channel's socket uses it too).
  const QSslConfiguration& ssl() const { return _ssl; }

 private:
  struct Bruto {
    int codigo = 0;
    QByteArray corpo;
  };
  // lerResposta, with a long body parsed off this thread (the worker owns its share of the body).
  QCoro::Task<nlohmann::json> _ler(int codigo, QByteArray corpo);
  // The parts of lerResposta around the parse: a status whose body is never read, and the parsed body
  // (none: not JSON) turned into the answer or its ErroApi.
  static void _exigirLegivel(int codigo);
  static nlohmann::json _concluir(int codigo, std::optional<nlohmann::json> lido);
  QCoro::Task<Bruto> _pedir(QString metodo, QString caminho, bool autenticar,
                            std::optional<nlohmann::json> corpo);
  // The one request routine; a GET sends no body.
  QCoro::Task<Bruto> _pedir(QString metodo, QString caminho, bool autenticar, QByteArray corpo);

  QUrl _base;
  Relogio& _relogio;
  QNetworkAccessManager* _rede;
  QSslConfiguration _ssl;
  std::optional<QString> _token;
  quint64 _geracao = 0;
};

}  // namespace skirmara
