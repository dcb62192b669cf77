// The session's lobby channel: ticket, socket, keep-alive, server frames, close codes, queue and clan chat.
#include <algorithm>
#include <limits>

#include <QWebSocket>

#include "platform/tarefas.h"
#include "logic/leitura_json.h"
#include "platform/relogio.h"
#include "rede/sessao.h"

namespace skirmara {

using Json = nlohmann::json;

namespace {

constexpr qint64 pingMs = 25'000;
constexpr qint64 esperaLotadoMs = 30'000;
constexpr std::size_t maximoChat = 200;
constexpr quint64 maximoFrame = 1024 * 1024;  // lobby frames are small; anything bigger is refused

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

QCoro::Task<void> Sessao::_ligarLobby() {
  if (!_token || _canal || _banido) co_return;
  QPointer<Sessao> self(this);
  std::optional<QString> bilhete;
  bool contaRejeitada = false;
  try {
    const Json r = co_await post(QStringLiteral("/api/ws"));
    if (auto b = json::texto(r, "bilhete"); b && !b->empty()) bilhete = qtexto(*b);
  } catch (const ErroApi& e) {
    contaRejeitada = e.codigo == 401;
  } catch (...) {
  }
  if (!self) co_return;
  if (contaRejeitada) {
    emFundo(iniciar());
    co_return;
  }
  // Banned or deleted meanwhile: this ticket is no longer wanted.
  if (_banido || !_token) co_return;
  if (!bilhete) {
    _armar(_espera(), true);
    co_return;
  }
  if (_canal) co_return;

  auto* canal = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
  canal->setMaxAllowedIncomingMessageSize(maximoFrame);
  canal->setMaxAllowedIncomingFrameSize(maximoFrame);
  canal->setSslConfiguration(_ssl);
  _canal = canal;
  connect(canal, &QWebSocket::connected, this, [this, canal] {
    if (canal != _canal) return;
    _ligado = true;
    _erro.reset();
    _falhas = 0;
    emit mudou();
  });
  connect(canal, &QWebSocket::textMessageReceived, this, [this, canal](const QString& texto) {
    if (canal == _canal) _mensagem(texto);
  });
  connect(canal, &QWebSocket::disconnected, this, [this, canal] { _fechou(canal); });
  connect(canal, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
          [this, canal](QAbstractSocket::SocketError) {
            // Errors before the handshake completes end the channel; later ones are followed by
            // disconnected().
            if (canal->state() != QAbstractSocket::ConnectedState) _fechou(canal);
          });

  _ping->parar();
  _ping->iniciar(pingMs, true);
  canal->open(
      QUrl(servidorWs() + QStringLiteral("/ws?b=") + QString::fromLatin1(QUrl::toPercentEncoding(*bilhete)),
           QUrl::StrictMode));
}

void Sessao::_enviar(const Json& objeto) {
  if (!_canal) return;
  _canal->sendTextMessage(qtexto(objeto.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

void Sessao::_fechou(QWebSocket* canal) {
  if (!canal || canal != _canal) return;
  const int codigo = static_cast<int>(canal->closeCode());
  _canal = nullptr;
  canal->disconnect(this);
  canal->deleteLater();
  _ping->parar();
  _ligado = false;
  _estado = QStringLiteral("fora");
  _filaDesde.reset();
  switch (codigo) {
    case 4003:
      _banido = true;
      _erro = QStringLiteral("This account is banned.");
      _temporizador->parar();
      emit mudou();
      return;
    case 4004:
      emit mudou();
      return;
    case 4001:
      emit mudou();
      _armar(esperaLotadoMs, true);
      return;
    default:
      emit mudou();
      _armar(_espera(), true);
      return;
  }
}

void Sessao::_fecharLobby() {
  QWebSocket* canal = _canal;
  _canal = nullptr;
  _ping->parar();
  _temporizador->parar();
  _ligado = false;
  if (canal) {
    canal->disconnect(this);
    canal->close();
    canal->deleteLater();
  }
}

void Sessao::_mensagem(const QString& texto) {
  const QByteArray bytes = texto.toUtf8();
  Json v = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (v.is_discarded() || !v.is_object()) return;
  QPointer<Sessao> self(this);
  const std::string tipo = json::texto(v, "t").value_or(std::string());

  if (tipo == "ola") {
    if (const Json* o = json::campo(v, "online"); o && o->is_number()) {
      if (auto i = json::inteiro(*o))
        _online = static_cast<int>(std::clamp<std::int64_t>(*i, 0, std::numeric_limits<int>::max()));
      else if (const double d = o->get<double>(); d >= 0 && d < std::numeric_limits<int>::max())
        _online = static_cast<int>(d);
    }
  } else if (tipo == "fila") {
    if (auto e = json::texto(v, "estado")) {
      _estado = qtexto(*e);
      if (_estado == QLatin1String("dentro")) {
        if (!_filaDesde) _filaDesde = _relogio.paredeMs();
      } else {
        _filaDesde.reset();
      }
    }
  } else if (tipo == "sala") {
    // An assignment the room URL cannot be built from is dropped.
    if (!urlSala(v).isEmpty() && json::texto(v, "modo")) {
      _estado = QStringLiteral("fora");
      _filaDesde.reset();
      emit sala(v);
      if (!self) return;
    }
  } else if (tipo == "chat") {
    if (const Json* m = json::campo(v, "m"))
      if (auto msg = MensagemChat::de(*m)) {
        _chat.push_back(std::move(*msg));
        if (_chat.size() > maximoChat)
          _chat.erase(_chat.begin(), _chat.begin() + static_cast<std::ptrdiff_t>(_chat.size() - maximoChat));
      }
  } else if (tipo == "perfil") {
    _atualizarFundo();
  } else if (tipo == "vendido") {
    const Json* r = json::campo(v, "recebido");
    std::optional<QString> valor = valorTexto(r);
    if (!valor && r && r->is_number_float()) valor = QString::number(r->get<double>());
    if (valor) {
      emit aviso(QStringLiteral("Your item sold! +") + *valor + QStringLiteral(" coins."));
      if (!self) return;
    }
    _atualizarFundo();
  } else if (tipo == "cla") {
    _chat.clear();
    _atualizarFundo();
  } else if (tipo == "erro") {
    if (auto e = json::texto(v, "erro")) {
      emit erro(qtexto(*e));
      if (!self) return;
    }
  }
  emit mudou();
}

bool Sessao::entrarFila(const QString& modo) {
  if (!_ligado) return false;
  _filaDesde = _relogio.paredeMs();
  _enviar(Json{{"t", "fila"}, {"modo", modo.toStdString()}});
  emit mudou();
  return true;
}

void Sessao::sairFila() {
  _enviar(Json{{"t", "sair_fila"}});
  _estado = QStringLiteral("fora");
  _filaDesde.reset();
  emit mudou();
}

void Sessao::enviarChat(const QString& texto) {
  _enviar(Json{{"t", "chat"}, {"texto", texto.toStdString()}});
}

QCoro::Task<void> Sessao::carregarChat() {
  QPointer<Sessao> self(this);
  const Json r = co_await get(QStringLiteral("/api/cla/mensagens"));
  if (!self) co_return;
  std::vector<MensagemChat> lista;
  if (const Json* ms = json::campo(r, "mensagens"); ms && !ms->is_null()) {
    if (!ms->is_array()) throw json::ErroForma("Unexpected answer from the server (mensagens).");
    lista.reserve(ms->size());
    for (const Json& m : *ms) {
      auto msg = MensagemChat::de(m);
      if (!msg) throw json::ErroForma("Unexpected answer from the server (mensagens).");
      lista.push_back(std::move(*msg));
    }
  }
  _chat = std::move(lista);
  emit mudou();
}

QUrl Sessao::urlSala(const Json& sala) const {
  const auto id = valorTexto(json::campo(sala, "sala"));
  const auto bilhete = json::texto(sala, "bilhete");
  if (!id || id->isEmpty() || !bilhete) return {};
  // Both come from the server: the id is one encoded path segment, the ticket an encoded query value.
  return QUrl(servidorWs() + QStringLiteral("/sala/") + QString::fromLatin1(QUrl::toPercentEncoding(*id)) +
                  QStringLiteral("?b=") + QString::fromLatin1(QUrl::toPercentEncoding(qtexto(*bilhete))),
              QUrl::StrictMode);
}

}  // namespace skirmara
