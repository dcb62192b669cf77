// A small HTTP/1.1 server on QTcpServer; upgrade requests go to a QWebSocketServer on the same port.
#include "support/lobby_teste.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

namespace skirmara::teste {

using Json = nlohmann::json;

// Names match in any letter case because _ler stores them in lower case and the lookup does the
// same.
std::optional<QByteArray> PedidoGravado::cabecalho(const QByteArray& nome) const {
  auto it = cabecalhos.find(nome.toLower());
  if (it == cabecalhos.end()) return std::nullopt;
  return it->second;
}

// Does not throw: a body that is empty or not valid JSON gives a discarded value, for which
// is_object() is false.
Json PedidoGravado::json() const {
  return Json::parse(corpo.begin(), corpo.end(), nullptr, false);
}

LobbyTeste::LobbyTeste(QObject* parent)
    : QObject(parent),
      _tcp(new QTcpServer(this)),
      _ws(new QWebSocketServer(QStringLiteral("lobby"), QWebSocketServer::NonSecureMode, this)) {
  _iniciar();
}

LobbyTeste::LobbyTeste(const QSslConfiguration& tls, QObject* parent)
    : QObject(parent),
      _tls(true),
      _tcp(new QSslServer(this)),
      _ws(new QWebSocketServer(QStringLiteral("lobby"), QWebSocketServer::NonSecureMode, this)) {
  // Set before listening so the first connection already has its certificate. The WebSocket server
  // stays in non-secure mode because the sockets handed to it are already decrypted by the TLS
  // server.
  static_cast<QSslServer*>(_tcp)->setSslConfiguration(tls);
  _iniciar();
}

void LobbyTeste::_iniciar() {
  // Port 0 lets the system choose a free one, so several lobbies can run at once; porta() tells
  // which it was.
  _tcp->listen(QHostAddress::LocalHost, 0);
  // Connected to two signals that can both announce the same connection. Taking sockets until none
  // is left makes the second call harmless.
  auto aceitar = [this] {
    while (QTcpSocket* s = _tcp->nextPendingConnection()) {
      s->setParent(this);
      connect(s, &QTcpSocket::readyRead, this, [this, s] { _ler(s); });
      connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      // Bytes that came in before the connect above have already had their readyRead, so they are
      // read here or the request could wait forever.
      if (s->bytesAvailable() > 0) _ler(s);
    }
  };
  connect(_tcp, &QTcpServer::newConnection, this, aceitar);
  connect(_tcp, &QTcpServer::pendingConnectionAvailable, this, aceitar);
  connect(_ws, &QWebSocketServer::newConnection, this, [this] {
    while (QWebSocket* c = _ws->nextPendingConnection()) {
      c->setParent(this);
      ++_ligacoesWs;
      // Stored fully decoded so a test can compare it directly with the ticket handed out by
      // "/api/ws".
      _bilhetes.push_back(QUrlQuery(c->requestUrl()).queryItemValue(QStringLiteral("b"), QUrl::FullyDecoded));
      _canais.emplace_back(c);
      connect(c, &QWebSocket::textMessageReceived, this, [this](const QString& f) {
        _frames.push_back(f);
        emit frameRecebido(f);
      });
      connect(c, &QWebSocket::disconnected, c, &QObject::deleteLater);
      // Emitted once the channel, its ticket and its frame handler are in place, so a listener can
      // use canal() at once.
      emit canalAberto();
    }
  });

  // Defaults: a new account, a profile that accepted the terms, and a channel ticket.
  setManipulador(nullptr);
  rota("GET", QStringLiteral("/api/eu"),
       Resposta::de({{"id", 7}, {"nome", "Ana"}, {"termos", true}, {"cos", nullptr}}));
  // The ampersand in this ticket must be percent-encoded in the channel address; otherwise it ends
  // the value and a shortened ticket is recorded.
  rota("POST", QStringLiteral("/api/ws"), Resposta::de({{"bilhete", "bilhete 1/+&"}}));
  rota("POST", QStringLiteral("/api/cos"), Resposta::de(Json::object()));
}

// Aborts the channels still there instead of closing them, so nothing waits for a closing
// handshake.
LobbyTeste::~LobbyTeste() {
  for (auto& c : _canais)
    if (c) c->abort();
}

quint16 LobbyTeste::porta() const {
  return _tcp->serverPort();
}

QUrl LobbyTeste::url() const {
  return QUrl(QStringLiteral("%1://127.0.0.1:%2")
                  .arg(_tls ? QStringLiteral("https") : QStringLiteral("http"))
                  .arg(porta()));
}

void LobbyTeste::rota(const QByteArray& metodo, const QString& caminho, Resposta r) {
  _rotas[{metodo, caminho}] = std::move(r);
}

// One-time answers for a route queue up and are used in the order given, ahead of the one set with
// rota.
void LobbyTeste::rotaUmaVez(const QByteArray& metodo, const QString& caminho, Resposta r) {
  _umaVez[{metodo, caminho}].push_back(std::move(r));
}

std::vector<PedidoGravado> LobbyTeste::pedidosPara(const QString& caminho) const {
  std::vector<PedidoGravado> r;
  for (const auto& p : _pedidos)
    if (p.caminho == caminho) r.push_back(p);
  return r;
}

int LobbyTeste::contar(const QString& caminho) const {
  return static_cast<int>(pedidosPara(caminho).size());
}

// Closed channels are left out, and the rest keep the order in which they were opened.
std::vector<QWebSocket*> LobbyTeste::canais() const {
  std::vector<QWebSocket*> r;
  for (const auto& c : _canais)
    if (c && c->state() == QAbstractSocket::ConnectedState) r.push_back(c);
  return r;
}

// The newest open channel, or null if there is none; enviar and fechar then do nothing.
QWebSocket* LobbyTeste::canal() const {
  const auto cs = canais();
  return cs.empty() ? nullptr : cs.back();
}

void LobbyTeste::enviar(const QString& frame) {
  if (QWebSocket* c = canal()) c->sendTextMessage(frame);
}

void LobbyTeste::fechar(int codigo) {
  if (QWebSocket* c = canal())
    c->close(static_cast<QWebSocketProtocol::CloseCode>(codigo), QStringLiteral("bye"));
}

// Frames that are not JSON objects are passed over, so the result can be shorter than the list of
// frames received.
std::vector<Json> LobbyTeste::framesDoTipo(const std::string& t) const {
  std::vector<Json> r;
  for (const auto& f : _frames) {
    const QByteArray b = f.toUtf8();
    Json v = Json::parse(b.begin(), b.end(), nullptr, false);
    if (v.is_object() && v.value("t", std::string()) == t) r.push_back(v);
  }
  return r;
}

void LobbyTeste::_ler(QTcpSocket* s) {
  // Peek first: an upgrade request must reach the WebSocket server unread.
  const QByteArray dados = s->peek(s->bytesAvailable());
  const qsizetype fimCabecalho = dados.indexOf("\r\n\r\n");
  // The header is still incomplete. Nothing has been read, so the next readyRead starts over with
  // the longer data.
  if (fimCabecalho < 0) return;

  PedidoGravado p;
  const QList<QByteArray> linhas = dados.left(fimCabecalho).split('\n');
  // value() gives an empty entry for a missing part, so a malformed first line leads to an empty
  // method or path instead of an access out of range.
  const QList<QByteArray> primeira = linhas.value(0).trimmed().split(' ');
  p.metodo = primeira.value(0);
  const QUrl alvo(QString::fromLatin1(primeira.value(1)));
  p.caminho = alvo.path();
  p.consulta = alvo.query(QUrl::FullyDecoded);
  for (qsizetype i = 1; i < linhas.size(); ++i) {
    const QByteArray l = linhas[i].trimmed();
    const qsizetype dp = l.indexOf(':');
    if (dp > 0) p.cabecalhos[l.left(dp).trimmed().toLower()] = l.mid(dp + 1).trimmed();
  }

  if (p.cabecalho("upgrade").value_or(QByteArray()).toLower() == "websocket") {
    _pedidos.push_back(p);
    emit pedidoRecebido(p);
    // The request stays unread in the socket, so without this more data would bring it through
    // here again and record it twice.
    disconnect(s, &QTcpSocket::readyRead, this, nullptr);
    if (_mudoWs) return;  // read nothing, answer nothing: the handshake never completes
    if (_recusarWs) {
      s->read(fimCabecalho + 4);
      s->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      s->disconnectFromHost();
      return;
    }
    // The socket stops being the lobby's child before the WebSocket server takes it over and reads
    // the handshake from the untouched bytes.
    s->setParent(nullptr);
    _ws->handleConnection(s);
    return;
  }

  const qsizetype tamanho = p.cabecalho("content-length").value_or("0").toLongLong();
  // Waits for the whole body. With the header ending at offset 96 and a content length of 20, 96 +
  // 4 + 20 = 120 bytes must be there; until then nothing is read or recorded.
  if (dados.size() < fimCabecalho + 4 + tamanho) return;
  s->read(fimCabecalho + 4);
  p.corpo = s->read(tamanho);
  // Recorded and announced before the answer is chosen, so a directly connected listener can still
  // set the route for this very request.
  _pedidos.push_back(p);
  emit pedidoRecebido(p);
  _responder(s, p);
}

// The first match wins: handler, one-time answer, fixed route, then the built-in new account with
// "token-1", "token-2" and so on, and last a 404. A fixed route for "/api/conta" therefore
// replaces the counted tokens.
Resposta LobbyTeste::_respostaPara(const PedidoGravado& p) {
  if (_manipulador)
    if (auto r = _manipulador(p)) return *r;
  const std::pair<QByteArray, QString> chave{p.metodo, p.caminho};
  if (auto it = _umaVez.find(chave); it != _umaVez.end() && !it->second.empty()) {
    Resposta r = it->second.front();
    it->second.pop_front();
    return r;
  }
  if (auto it = _rotas.find(chave); it != _rotas.end()) return it->second;
  if (p.metodo == "POST" && p.caminho == QLatin1String("/api/conta"))
    return Resposta::de({{"token", "token-" + std::to_string(++_contas)}});
  return Resposta::de({{"erro", "Not found."}}, 404);
}

void LobbyTeste::_responder(QTcpSocket* s, const PedidoGravado& p) {
  Resposta r = _respostaPara(p);
  // The socket stays open and silent, so the client has to give up by itself.
  if (r.semResposta) return;
  if (r.reter) {
    r.reter = false;
    // The answer is settled now, not at release: changing the route while it is held has no effect
    // on it.
    _retidas.push_back({s, p.caminho, r});
    return;
  }
  _escrever(s, r);
}

void LobbyTeste::libertar(const QString& caminho) {
  // The matching answers leave _retidas before any is written, so the list is not being walked
  // while sockets are in use. Answers held for other paths stay.
  std::vector<Retida> agora;
  for (auto it = _retidas.begin(); it != _retidas.end();) {
    if (it->caminho == caminho) {
      agora.push_back(*it);
      it = _retidas.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& r : agora)
    if (r.socket) _escrever(r.socket, r.resposta);
}

// Counts from 1 and includes requests that came before the call, so n = 2 returns at once if two
// are already recorded. Returns empty when the time runs out.
std::optional<PedidoGravado> LobbyTeste::esperarPedido(const QString& caminho, int n, int msReal) {
  std::optional<PedidoGravado> achado;
  esperarAte(
      [&] {
        int visto = 0;
        for (const auto& p : _pedidos)
          if (p.caminho == caminho && ++visto == n) {
            achado = p;
            return true;
          }
        return false;
      },
      msReal);
  return achado;
}

std::optional<PedidoGravado> LobbyTeste::ultimoPedido() const {
  if (_pedidos.empty()) return std::nullopt;
  return _pedidos.back();
}

void LobbyTeste::_escrever(QTcpSocket* s, const Resposta& r) {
  // A client can leave before a delayed answer is due, and its socket is then deleted; the guarded
  // pointer turns null instead of dangling.
  QPointer<QTcpSocket> alvo(s);
  if (r.semFim) {
    // Chunks as fast as the client takes them, a few in flight: the client alone decides when it ends.
    const QByteArray pedaco = r.corpo.isEmpty() ? QByteArray("{}") : r.corpo;
    // Each chunk starts with its size in hexadecimal: "{}" becomes "2", a line break, "{}" and a
    // line break, 7 bytes in all. The zero-size chunk that would end the answer is never sent.
    const QByteArray bloco = QByteArray::number(pedaco.size(), 16) + "\r\n" + pedaco + "\r\n";
    alvo->write("HTTP/1.1 " + QByteArray::number(r.estado) +
                " X\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
    // Tops up until four chunks are waiting, so memory use stays bounded: with 7-byte chunks it
    // stops at 28 bytes. Only the payload is counted in _bytesSemFim, not the chunk framing.
    auto encher = [this, alvo, bloco, n = pedaco.size()] {
      while (alvo && alvo->state() == QAbstractSocket::ConnectedState &&
             alvo->bytesToWrite() < 4 * bloco.size()) {
        alvo->write(bloco);
        _bytesSemFim += n;
      }
    };
    connect(s, &QTcpSocket::bytesWritten, this, encher);
    // The first fill has to be made by hand, since bytesWritten comes only after something was
    // written.
    encher();
    return;
  }
  // Holds its own copy of the answer because a delayed run happens after the caller's one is gone.
  auto escrever = [alvo, r] {
    if (!alvo) return;
    QByteArray cab = "HTTP/1.1 " + QByteArray::number(r.estado) + " X\r\n";
    cab += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(r.corpo.size()) +
           "\r\nConnection: close\r\n\r\n";
    alvo->write(cab + r.corpo);
    // Closes only after the pending bytes have been sent, so the body is not cut short.
    alvo->disconnectFromHost();
  };
  if (r.atrasoMs > 0)
    QTimer::singleShot(r.atrasoMs, this, escrever);
  else
    escrever();
}

// Has openssl write a self-signed certificate and its key into the folder, valid for two days. The
// address is also given as an alternative name because url() connects by IP and clients check the
// host against it. Returns empty if openssl cannot be started, fails or takes over 30 seconds.
std::optional<CertificadoTeste> CertificadoTeste::gerar(const QString& pasta) {
  CertificadoTeste c{QDir(pasta).filePath(QStringLiteral("lobby.crt")),
                     QDir(pasta).filePath(QStringLiteral("lobby.key"))};
  QProcess p;
  p.start(QStringLiteral("openssl"),
          {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
           QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"),
           QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
           QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-addext"),
           QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-keyout"), c.chave,
           QStringLiteral("-out"), c.certificado});
  // Test code: waiting for a short helper process is fine here.
  if (!p.waitForFinished(30'000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return std::nullopt;
  if (!QFile::exists(c.certificado) || !QFile::exists(c.chave)) return std::nullopt;
  return c;
}

// Expects the two files gerar wrote to be still in place, as both are read again here.
QSslConfiguration CertificadoTeste::configuracaoServidor() const {
  QSslConfiguration cfg = QSslConfiguration::defaultConfiguration();
  QFile k(chave);
  k.open(QIODevice::ReadOnly);
  cfg.setPrivateKey(QSslKey(k.readAll(), QSsl::Rsa, QSsl::Pem));
  const auto certs = QSslCertificate::fromPath(certificado, QSsl::Pem);
  if (!certs.isEmpty()) cfg.setLocalCertificate(certs.first());
  cfg.setPeerVerifyMode(QSslSocket::VerifyNone);  // the server side asks no client certificate
  return cfg;
}

// The condition is tested before the deadline, so one that already holds succeeds even with no
// time allowed.
bool esperarAte(const std::function<bool()>& cond, int msReal) {
  QDeadlineTimer prazo(msReal);
  while (!cond()) {
    if (prazo.hasExpired()) return false;
    // Server, sockets and timers live on this thread's event loop, so without this nothing the
    // condition waits for could happen. The short sleep keeps the loop from using a full core.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return true;
}

}  // namespace skirmara::teste
