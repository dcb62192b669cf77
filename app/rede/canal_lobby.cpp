// The lobby channel: ticket, socket, keep-alive, server frames, close codes, queue and clan chat.
#include "rede/canal_lobby.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QWebSocket>

#include "logic/json/analisar.h"
#include "logic/json/leitura.h"
#include "logic/protocolo/api_cla.h"
#include "logic/protocolo/api_conta.h"
#include "logic/protocolo/sobrecarga.h"
#include "platform/registo.h"
#include "platform/relogio.h"
#include "rede/cliente_pedidos.h"
#include "rede/textos_lobby.h"

namespace skirmara {

using Json = nlohmann::json;
namespace lobby = protocolo::lobby;

namespace {

QString qtexto(const std::string& s) {
  return QString::fromStdString(s);
}

// --- What the server's frames change, one function per kind ---

// "ola": the players online, none when absent or unusable.
std::optional<int> lerOla(const lobby::Ola& f) {
  return f.online;
}

// "fila": the queue state named by the server.
EstadoFila lerFila(const lobby::Fila& f) {
  if (f.estado == "dentro") return EstadoFila::dentro;
  if (f.estado == "fora") return EstadoFila::fora;
  return EstadoFila::outro;
}

// "sala": usable only when the room URL can be built from it.
bool lerSala(const QUrl& url) {
  return !url.isEmpty();
}

// "chat": one message.
MensagemChat lerChat(const lobby::Chat& f) {
  return MensagemChat::de(f.m);
}

// "vendido": the notice to show; none when "recebido" is there but is no amount.
std::optional<QString> lerVendido(const lobby::Vendido& f) {
  if (auto n = f.textoRecebido()) return textos::vendido(qtexto(*n));
  if (f.ilegivel) return std::nullopt;
  return textos::vendidoSemValor;  // the item sold all the same
}

// "erro": the text to show.
QString lerErro(const lobby::Erro& f) {
  return qtexto(f.erro);
}

}  // namespace

MensagemChat MensagemChat::de(const lobby::MensagemChat& m) {
  MensagemChat r;
  r.id = m.id;
  r.jogador = m.jogador;
  r.texto = qtexto(m.texto);
  if (m.nome) r.nome = qtexto(*m.nome);
  return r;
}

// ---------------------------------------------------------------- construction

CanalLobby::CanalLobby(ClientePedidos& pedidos, QString servidorWs, Relogio& relogio, QObject* parent)
    : QObject(parent),
      _pedidos(pedidos),
      _servidorWs(std::move(servidorWs)),
      _relogio(relogio),
      _ping(new Temporizador(this, relogio)),
      _prazoAbertura(new Temporizador(this, relogio)) {
  connect(_ping, &Temporizador::disparou, this, [this] { _enviar(lobby::Ping{}); });
  // A handshake that never completes is a failed connection, so the retry schedule applies.
  connect(_prazoAbertura, &Temporizador::disparou, this, [this] {
    QWebSocket* socket = _socket;
    if (!socket || _ligado) return;
    socket->disconnect(this);  // its own end after the abort must not count a second time
    socket->abort();
    _fechou(socket, false);
  });
}

CanalLobby::~CanalLobby() {
  if (_socket) {
    QWebSocket* s = _socket;
    _socket = nullptr;
    s->disconnect(this);
    s->abort();
  }
}

CanalLobby::Fim CanalLobby::fimPara(int codigoFecho) {
  switch (codigoFecho) {
    case fecho::ocupado:
      return Fim::ocupado;
    case fecho::banido:
      return Fim::banido;
    case fecho::semVolta:
      return Fim::semVolta;
    default:
      return Fim::voltar;
  }
}

// ---------------------------------------------------------------- opening and closing

QCoro::Task<std::optional<QString>> CanalLobby::pedirBilhete() {
  const protocolo::api::PedirBilhete pedido;
  const QString caminho = qtexto(pedido.caminho());
  Json corpo = pedido.toJson();
  const Json r = co_await _pedidos.post(caminho, std::move(corpo));
  const auto lido = protocolo::api::Bilhete::de(r);
  if (lido.valor && lido.valor->bilhete) co_return qtexto(*lido.valor->bilhete);
  co_return std::nullopt;
}

void CanalLobby::abrir(const QString& bilhete) {
  if (_socket) return;
  auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
  socket->setMaxAllowedIncomingMessageSize(maximoFrame);
  socket->setMaxAllowedIncomingFrameSize(maximoFrame);
  socket->setSslConfiguration(_pedidos.ssl());
  _socket = socket;
  // Every handler first checks that its socket is still the current one: a replaced socket changes nothing.
  connect(socket, &QWebSocket::connected, this, [this, socket] {
    if (socket != _socket) return;
    _prazoAbertura->parar();
    _ligado = true;
    emit aberto();
  });
  connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& texto) {
    if (socket == _socket) tratarFrame(texto);
  });
  connect(socket, &QWebSocket::disconnected, this, [this, socket] { _fechou(socket); });
  connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
          [this, socket](QAbstractSocket::SocketError) {
            // Errors before the handshake completes end the channel; later ones are followed by
            // disconnected().
            if (socket->state() != QAbstractSocket::ConnectedState) _fechou(socket);
          });

  _ping->parar();
  _ping->iniciar(pingMs, true);
  _prazoAbertura->parar();
  _prazoAbertura->iniciar(prazoAberturaMs);
  socket->open(
      QUrl(_servidorWs + QStringLiteral("/ws?b=") + QString::fromLatin1(QUrl::toPercentEncoding(bilhete)),
           QUrl::StrictMode));
}

void CanalLobby::_fechou(QWebSocket* socket, bool comCodigo) {
  if (!socket || socket != _socket) return;
  // A close code counts only when the peer sent one; a cut-off handshake has none.
  const int codigo = comCodigo ? static_cast<int>(socket->closeCode()) : 0;
  _socket = nullptr;
  socket->disconnect(this);
  socket->deleteLater();
  _ping->parar();
  _prazoAbertura->parar();
  _ligado = false;
  _estado = EstadoFila::fora;
  _filaDesde.reset();
  emit fechado(fimPara(codigo));
}

void CanalLobby::fechar() {
  QWebSocket* socket = _socket;
  _socket = nullptr;
  _ping->parar();
  _prazoAbertura->parar();
  _ligado = false;
  if (socket) {
    socket->disconnect(this);
    socket->close();
    socket->deleteLater();
  }
}

void CanalLobby::repor() {
  _chat.clear();
  _estado = EstadoFila::fora;
  _filaDesde.reset();
}

void CanalLobby::_enviar(const lobby::DoCliente& frame) {
  if (!_socket) return;
  _socket->sendTextMessage(qtexto(json::escrever(lobby::toJson(frame))));
}

// ---------------------------------------------------------------- received frames

void CanalLobby::tratarFrame(const QString& texto) {
  const QByteArray bytes = texto.toUtf8();
  const auto lido =
      lobby::lerTextoDoServidor(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (!lido) {
    registo::avisar(registoRede(), "frame",
                    QStringLiteral("lobby frame refused: not a JSON object, too long or too deep"));
    return;
  }
  QPointer<CanalLobby> self(this);
  // The server has taken the player out of the queue either way; an assignment the game cannot use is told
  // to the player instead of leaving the queue shown as running.
  auto salaInutil = [&](const char* motivo) {
    _estado = EstadoFila::fora;
    _filaDesde.reset();
    registo::avisar(registoRede(), "frame", QStringLiteral("lobby room assignment refused: %1").arg(motivo));
    emit erro(textos::salaInutil);
  };

  // Every kind is named: a new one does not compile until it is handled here. A handler that emits checks
  // `self` before touching the channel again.
  std::visit(protocolo::Sobrecarga{
                 [&](const lobby::Malformado& m) {
                   if (m.t == lobby::Sala::tipo) {
                     // A missing or wrong-typed key: as unusable as a room whose URL cannot be built.
                     salaInutil("malformed");
                     return;
                   }
                   // `t` only ever names a known kind, never the server's own text.
                   registo::avisar(registoRede(), "frame",
                                   QStringLiteral("lobby frame refused: malformed %1")
                                       .arg(m.t.empty() ? QStringLiteral("(no kind)") : qtexto(m.t)));
                 },
                 [](const lobby::Desconhecido&) {
                   registo::avisar(registoRede(), "frame",
                                   QStringLiteral("lobby frame of an unknown kind ignored"));
                 },
                 [&](const lobby::Ola& ola) {
                   if (auto n = lerOla(ola)) _online = *n;
                 },
                 [&](const lobby::Fila& fila) {
                   _estado = lerFila(fila);
                   if (_estado == EstadoFila::dentro) {
                     if (!_filaDesde) _filaDesde = _relogio.paredeMs();
                   } else {
                     _filaDesde.reset();
                   }
                 },
                 [&](const lobby::Sala& salaLida) {
                   if (!lerSala(urlSala(salaLida))) {
                     salaInutil("no usable room address");
                     return;
                   }
                   _estado = EstadoFila::fora;
                   _filaDesde.reset();
                   emit sala(salaLida);
                 },
                 [&](const lobby::Chat& chat) {
                   _chat.push_back(lerChat(chat));
                   if (_chat.size() > maximoChat)
                     _chat.erase(_chat.begin(),
                                 _chat.begin() + static_cast<std::ptrdiff_t>(_chat.size() - maximoChat));
                 },
                 [&](const lobby::Perfil&) { emit perfilMudou(); },
                 [&](const lobby::Vendido& venda) {
                   if (auto nota = lerVendido(venda)) {
                     emit aviso(*nota);
                     if (!self) return;
                   } else {
                     registo::avisar(registoRede(), "frame",
                                     QStringLiteral("lobby sale notice without a readable amount"));
                   }
                   emit perfilMudou();
                 },
                 [&](const lobby::Cla&) {
                   _chat.clear();
                   emit perfilMudou();
                 },
                 [&](const lobby::Erro& erroLido) { emit erro(lerErro(erroLido)); },
             },
             *lido);
  if (!self) return;
  emit mudou();
}

// ---------------------------------------------------------------- queue, rooms and chat

bool CanalLobby::entrarFila(const QString& modo) {
  if (!_ligado) return false;
  _filaDesde = _relogio.paredeMs();
  _enviar(lobby::EntrarFila{modo.toStdString()});
  emit mudou();
  return true;
}

void CanalLobby::sairFila() {
  _enviar(lobby::SairFila{});
  _estado = EstadoFila::fora;
  _filaDesde.reset();
  emit mudou();
}

void CanalLobby::enviarChat(const QString& texto) {
  _enviar(lobby::EnviarChat{texto.toStdString()});
}

QCoro::Task<void> CanalLobby::carregarChat() {
  static_assert(protocolo::api::MensagensCla::maximo == maximoChat, "the history fills the feed, no more");
  QPointer<CanalLobby> self(this);
  const QString caminho = QString::fromStdString(protocolo::api::LerMensagensCla{}.caminho());
  const Json r = co_await _pedidos.get(caminho);
  if (!self) co_return;
  auto lido = protocolo::api::MensagensCla::de(r);
  if (!lido.valor) throw json::ErroForma(textos::respostaInesperada(lido.falha));
  std::vector<MensagemChat> lista;
  lista.reserve(lido.valor->mensagens.size());
  for (const auto& m : lido.valor->mensagens) lista.push_back(MensagemChat::de(m));
  _chat = std::move(lista);
  emit mudou();
}

QUrl CanalLobby::urlSala(const lobby::Sala& sala) const {
  if (sala.sala.empty()) return {};
  // Both come from the server: the id is one encoded path segment, the ticket an encoded query value.
  return QUrl(_servidorWs + QStringLiteral("/sala/") +
                  QString::fromLatin1(QUrl::toPercentEncoding(qtexto(sala.sala))) + QStringLiteral("?b=") +
                  QString::fromLatin1(QUrl::toPercentEncoding(qtexto(sala.bilhete))),
              QUrl::StrictMode);
}

}  // namespace skirmara
