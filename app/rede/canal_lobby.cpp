// The lobby channel: ticket, socket, keep-alive, server frames, close codes, queue and clan chat.
#include "rede/canal_lobby.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QWebSocket>

#include "logic/leitura_json.h"
#include "platform/relogio.h"
#include "rede/cliente_pedidos.h"
#include "rede/textos_lobby.h"

namespace skirmara {

using Json = nlohmann::json;

namespace {

QString qtexto(const std::string& s) {
  return QString::fromStdString(s);
}

// A room id or a coin amount shown as text: strings as they are, integers in decimal.
std::optional<QString> valorTexto(const Json* v) {
  if (!v) return std::nullopt;
  if (v->is_string()) return qtexto(v->get<std::string>());
  if (auto i = json::inteiro(*v)) return QString::number(*i);
  return std::nullopt;
}

// --- Reading of the server's frames, one function per kind ---

// "ola": the players online, none when absent or unusable.
std::optional<int> lerOla(const Json& v) {
  const Json* o = json::campo(v, "online");
  if (!o || !o->is_number()) return std::nullopt;
  if (auto i = json::inteiro(*o))
    return static_cast<int>(std::clamp<std::int64_t>(*i, 0, std::numeric_limits<int>::max()));
  if (const double d = o->get<double>(); d >= 0 && d < std::numeric_limits<int>::max())
    return static_cast<int>(d);
  return std::nullopt;
}

// "fila": the queue state named by the server.
std::optional<QString> lerFila(const Json& v) {
  if (auto e = json::texto(v, "estado")) return qtexto(*e);
  return std::nullopt;
}

// "sala": usable only when the room URL can be built from it and it names a mode.
bool lerSala(const Json& v, const QUrl& url) {
  return !url.isEmpty() && json::texto(v, "modo").has_value();
}

// "chat": one message under "m".
std::optional<MensagemChat> lerChat(const Json& v) {
  if (const Json* m = json::campo(v, "m")) return MensagemChat::de(*m);
  return std::nullopt;
}

// A coin amount from the wire, as a whole number in a range a notice can show.
std::optional<std::int64_t> lerMoedas(const Json& r) {
  constexpr std::int64_t maximo = CanalLobby::maximoMoedas;
  if (auto i = json::inteiro(r)) return std::clamp<std::int64_t>(*i, 0, maximo);
  if (r.is_number_unsigned()) return maximo;  // beyond int64
  if (r.is_number_float()) {
    const double d = r.get<double>();
    if (std::isnan(d)) return std::nullopt;
    return std::llround(std::clamp(d, 0.0, static_cast<double>(maximo)));
  }
  if (r.is_string()) {
    const auto& t = r.get_ref<const std::string&>();
    if (t.empty() || t.size() > 15 ||
        !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    return std::min<std::int64_t>(std::stoll(t), maximo);
  }
  return std::nullopt;
}

// "vendido": the notice to show; none when "recebido" is there but is no amount.
std::optional<QString> lerVendido(const Json& v) {
  const Json* r = json::campo(v, "recebido");
  if (!r || r->is_null()) return textos::vendidoSemValor;  // the item sold all the same
  if (auto n = lerMoedas(*r)) return textos::vendido(QString::number(*n));
  return std::nullopt;
}

// "erro": the text to show.
std::optional<QString> lerErro(const Json& v) {
  if (auto e = json::texto(v, "erro")) return qtexto(*e);
  return std::nullopt;
}

}  // namespace

std::optional<MensagemChat> MensagemChat::de(const Json& valor) {
  if (!valor.is_object()) return std::nullopt;
  const auto id = json::inteiro(valor, "id");
  const auto jogador = json::inteiro(valor, "jogador");
  const auto ts = json::inteiro(valor, "ts");
  const auto texto = json::texto(valor, "texto");
  if (!id || !jogador || !ts || !texto) return std::nullopt;
  MensagemChat m;
  m.id = *id;
  m.jogador = *jogador;
  m.texto = qtexto(*texto);
  if (const Json* n = json::campo(valor, "nome"); n && !n->is_null()) {
    if (!n->is_string()) return std::nullopt;
    m.nome = qtexto(n->get<std::string>());
  }
  return m;
}

// ---------------------------------------------------------------- construction

CanalLobby::CanalLobby(ClientePedidos& pedidos, QString servidorWs, Relogio& relogio, QObject* parent)
    : QObject(parent),
      _pedidos(pedidos),
      _servidorWs(std::move(servidorWs)),
      _relogio(relogio),
      _ping(new Temporizador(this, relogio)),
      _prazoAbertura(new Temporizador(this, relogio)) {
  connect(_ping, &Temporizador::disparou, this, [this] { _enviar(Json{{"t", "ping"}, {"c", 0}}); });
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
  const Json r = co_await _pedidos.post(QStringLiteral("/api/ws"));
  if (auto b = json::texto(r, "bilhete"); b && !b->empty()) co_return qtexto(*b);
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
  _estado = QStringLiteral("fora");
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
  _estado = QStringLiteral("fora");
  _filaDesde.reset();
}

void CanalLobby::_enviar(const Json& objeto) {
  if (!_socket) return;
  _socket->sendTextMessage(qtexto(objeto.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

// ---------------------------------------------------------------- received frames

void CanalLobby::tratarFrame(const QString& texto) {
  const QByteArray bytes = texto.toUtf8();
  const Json v =
      analisarRecebido(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (v.is_discarded() || !v.is_object()) return;
  QPointer<CanalLobby> self(this);
  const std::string tipo = json::texto(v, "t").value_or(std::string());

  if (tipo == "ola") {
    if (auto n = lerOla(v)) _online = *n;
  } else if (tipo == "fila") {
    if (auto e = lerFila(v)) {
      _estado = *e;
      if (_estado == QLatin1String("dentro")) {
        if (!_filaDesde) _filaDesde = _relogio.paredeMs();
      } else {
        _filaDesde.reset();
      }
    }
  } else if (tipo == "sala") {
    // The server has taken the player out of the queue either way; an assignment the game cannot use is
    // told to the player instead of leaving the queue shown as running.
    _estado = QStringLiteral("fora");
    _filaDesde.reset();
    if (lerSala(v, urlSala(v)))
      emit sala(v);
    else
      emit erro(textos::salaInutil);
    if (!self) return;
  } else if (tipo == "chat") {
    if (auto msg = lerChat(v)) {
      _chat.push_back(std::move(*msg));
      if (_chat.size() > maximoChat)
        _chat.erase(_chat.begin(), _chat.begin() + static_cast<std::ptrdiff_t>(_chat.size() - maximoChat));
    }
  } else if (tipo == "perfil") {
    emit perfilMudou();
    if (!self) return;
  } else if (tipo == "vendido") {
    if (auto nota = lerVendido(v)) {
      emit aviso(*nota);
      if (!self) return;
    }
    emit perfilMudou();
    if (!self) return;
  } else if (tipo == "cla") {
    _chat.clear();
    emit perfilMudou();
    if (!self) return;
  } else if (tipo == "erro") {
    if (auto e = lerErro(v)) {
      emit erro(*e);
      if (!self) return;
    }
  }
  emit mudou();
}

// ---------------------------------------------------------------- queue, rooms and chat

bool CanalLobby::entrarFila(const QString& modo) {
  if (!_ligado) return false;
  _filaDesde = _relogio.paredeMs();
  _enviar(Json{{"t", "fila"}, {"modo", modo.toStdString()}});
  emit mudou();
  return true;
}

void CanalLobby::sairFila() {
  _enviar(Json{{"t", "sair_fila"}});
  _estado = QStringLiteral("fora");
  _filaDesde.reset();
  emit mudou();
}

void CanalLobby::enviarChat(const QString& texto) {
  _enviar(Json{{"t", "chat"}, {"texto", texto.toStdString()}});
}

QCoro::Task<void> CanalLobby::carregarChat() {
  QPointer<CanalLobby> self(this);
  const Json r = co_await _pedidos.get(QStringLiteral("/api/cla/mensagens"));
  if (!self) co_return;
  std::vector<MensagemChat> lista;
  if (const Json* ms = json::campo(r, "mensagens"); ms && !ms->is_null()) {
    if (!ms->is_array()) throw json::ErroForma(textos::respostaInesperada("mensagens"));
    lista.reserve(ms->size());
    for (const Json& m : *ms) {
      auto msg = MensagemChat::de(m);
      if (!msg) throw json::ErroForma(textos::respostaInesperada("mensagens"));
      lista.push_back(std::move(*msg));
    }
  }
  _chat = std::move(lista);
  emit mudou();
}

QUrl CanalLobby::urlSala(const Json& sala) const {
  const auto id = valorTexto(json::campo(sala, "sala"));
  const auto bilhete = json::texto(sala, "bilhete");
  if (!id || id->isEmpty() || !bilhete) return {};
  // Both come from the server: the id is one encoded path segment, the ticket an encoded query value.
  return QUrl(_servidorWs + QStringLiteral("/sala/") + QString::fromLatin1(QUrl::toPercentEncoding(*id)) +
                  QStringLiteral("?b=") + QString::fromLatin1(QUrl::toPercentEncoding(qtexto(*bilhete))),
              QUrl::StrictMode);
}

}  // namespace skirmara
