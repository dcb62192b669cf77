/*
 * Accepts WebSocket connections on a loopback port, plays the script to each one and records the
 * text frames that come back. Connections are numbered in order of acceptance, and that number
 * links the socket, its request and its frames. The sending and closing calls find their socket
 * through _ligacao and do nothing when it has none to give. Frames arrive only while the Qt event
 * loop runs.
 */
#include "support/sala_teste.h"

#include <QHostAddress>
#include <QWebSocket>
#include <QWebSocketServer>

namespace skirmara::teste {

SalaTeste::SalaTeste(QObject* parent)
    : QObject(parent),
      _servidor(new QWebSocketServer(QStringLiteral("sala"), QWebSocketServer::NonSecureMode, this)) {
  connect(_servidor, &QWebSocketServer::newConnection, this, &SalaTeste::_nova);
  // Port 0 lets the system pick a free one; it is kept so that retomar() can listen on the same
  // port and earlier URLs stay valid.
  _servidor->listen(QHostAddress(QHostAddress::LocalHost), 0);
  _porta = _servidor->serverPort();
}

SalaTeste::~SalaTeste() {
  for (auto& l : _ligacoes) {
    if (l) {
      // Signals are cut before the abort, so no handler touches the records during destruction.
      disconnect(l, nullptr, this, nullptr);
      l->abort();
    }
  }
}

QUrl SalaTeste::url(const QString& sala, const QString& bilhete) const {
  return QUrl(QStringLiteral("ws://127.0.0.1:%1/sala/%2?b=%3").arg(_porta).arg(sala, bilhete));
}

void SalaTeste::_nova() {
  while (QWebSocket* ws = _servidor->nextPendingConnection()) {
    ws->setParent(this);
    // Entries are never removed, so a closed connection keeps its number and both vectors stay in
    // step.
    const int indice = static_cast<int>(_ligacoes.size());
    _ligacoes.emplace_back(ws);
    _pedidos.push_back(ws->requestUrl().toString(QUrl::RemoveScheme | QUrl::RemoveAuthority));
    connect(ws, &QWebSocket::textMessageReceived, this, [this, indice](const QString& texto) {
      const QByteArray b = texto.toUtf8();
      // Parsing without exceptions turns a frame that is not JSON into a discarded value; its text
      // is still kept.
      _recebidos.push_back({indice, texto, nlohmann::json::parse(b.begin(), b.end(), nullptr, false)});
    });
    for (const auto& f : roteiro) ws->sendTextMessage(QString::fromStdString(f));
    if (aoLigar) aoLigar(indice);
  }
}

QString SalaTeste::pedido(int ligacao) const {
  return ligacao >= 0 && ligacao < ligacoes() ? _pedidos[static_cast<std::size_t>(ligacao)] : QString();
}

QWebSocket* SalaTeste::_ligacao(int ligacao) const {
  // Any negative number means the newest: with three connections, -1 becomes 2. With none it stays
  // -1 and gives null.
  if (ligacao < 0) ligacao = ligacoes() - 1;
  if (ligacao < 0 || ligacao >= ligacoes()) return nullptr;
  return _ligacoes[static_cast<std::size_t>(ligacao)].data();
}

bool SalaTeste::aberta(int ligacao) const {
  QWebSocket* ws = _ligacao(ligacao);
  return ws && ws->state() == QAbstractSocket::ConnectedState;
}

void SalaTeste::enviar(const std::string& texto, int ligacao) {
  if (QWebSocket* ws = _ligacao(ligacao)) ws->sendTextMessage(QString::fromStdString(texto));
}

void SalaTeste::enviar(const nlohmann::json& mensagem, int ligacao) {
  enviar(mensagem.dump(), ligacao);
}

void SalaTeste::fechar(int codigo, int ligacao) {
  if (QWebSocket* ws = _ligacao(ligacao)) ws->close(static_cast<QWebSocketProtocol::CloseCode>(codigo));
}

void SalaTeste::largar(int ligacao) {
  if (QWebSocket* ws = _ligacao(ligacao)) ws->abort();
}

void SalaTeste::parar() {
  _servidor->close();
}

bool SalaTeste::retomar() {
  return _servidor->listen(QHostAddress(QHostAddress::LocalHost), _porta);
}

std::vector<nlohmann::json> SalaTeste::doTipo(const std::string& t) const {
  std::vector<nlohmann::json> r;
  for (const auto& f : _recebidos)
    if (f.json.is_object()) {
      auto it = f.json.find("t");
      if (it != f.json.end() && it->is_string() && it->get<std::string>() == t) r.push_back(f.json);
    }
  return r;
}

}  // namespace skirmara::teste
