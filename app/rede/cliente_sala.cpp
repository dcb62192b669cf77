// The room connection: WebSocket lifecycle, reconnection schedule, ping, phases, the message
// catalogue and the batching of input samples.
#include "rede/cliente_sala.h"

#include <QWebSocket>

#include <algorithm>
#include <cmath>

#include "logic/leitura_json.h"

namespace skirmara {

using Json = nlohmann::json;
namespace lj = skirmara::json;

namespace {

constexpr int maxTentativas = 8;
constexpr int codigoSemRetorno = 4000;
const char* const textoPerdida = "Connection to the match was lost.";

double _tres(double v) {
  return std::round(v * 1000) / 1000;
}

// Seconds from the server as a local delay in milliseconds, kept in a sane range.
qint64 _ms(double segundos) {
  return static_cast<qint64>(std::llround(std::clamp(segundos, 0.0, 3600.0) * 1000));
}

QString _umaCasa(double v) {
  return QString::number(v, 'f', 1);
}

}  // namespace

FonteOnline::FonteOnline(QUrl endereco, QString modo, Relogio& relogio, QObject* parent)
    : QObject(parent),
      _endereco(std::move(endereco)),
      _modo(std::move(modo)),
      _relogio(relogio),
      _ping(new Temporizador(this, relogio)),
      _religar(new Temporizador(this, relogio)) {
  connect(_ping, &Temporizador::disparou, this, [this] {
    _enviar(Json{{"t", "ping"}, {"c", _relogio.paredeMs()}});
  });
  connect(_religar, &Temporizador::disparou, this, &FonteOnline::_ligar);
  _ligar();
}

FonteOnline::~FonteOnline() {
  fechar();
  // The sockets are children; delete them now, while the members they could reach still exist.
  for (QWebSocket* ws : findChildren<QWebSocket*>(Qt::FindDirectChildrenOnly)) {
    disconnect(ws, nullptr, this, nullptr);
    delete ws;
  }
}

int FonteOnline::contagem() const {
  if (!_fimContagem) return 0;
  const double ms = static_cast<double>(*_fimContagem - _relogio.agoraMs());
  return static_cast<int>(std::clamp(std::ceil(ms / 1000), 0.0, 9.0));
}

std::string FonteOnline::rotuloModo() const {
  QString r = _modo == QLatin1String("competitivo")
                  ? QStringLiteral("Online · Competitive · everyone equal")
                  : QStringLiteral("Online · Casual · power ") + _umaCasa(poderLaranja()) +
                        QStringLiteral(" vs ") + _umaCasa(poderAzul());
  if (_pingMs >= 1) r += QStringLiteral(" · ") + QString::number(_pingMs) + QStringLiteral(" ms");
  return r.toStdString();
}

bool FonteOnline::ligado() const {
  return _canal && _canal->state() == QAbstractSocket::ConnectedState;
}

void FonteOnline::_setFase(std::string fase) {
  if (fase == _fase) return;
  _fase = std::move(fase);
  emit faseMudou();
}

void FonteOnline::_soltarCanal() {
  QWebSocket* ws = _canal.data();
  _canal = nullptr;
  if (!ws) return;
  disconnect(ws, nullptr, this, nullptr);
  if (ws->state() == QAbstractSocket::ConnectedState) {
    // Closing handshake first; the socket goes once the stream has ended.
    connect(ws, &QWebSocket::disconnected, ws, &QObject::deleteLater);
    ws->close();
  } else {
    ws->abort();
    ws->deleteLater();
  }
}

void FonteOnline::_ligar() {
  if (_fechado) return;
  auto* ws = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
  _canal = ws;
  // Every handler first checks that its socket is still the current one.
  connect(ws, &QWebSocket::textMessageReceived, this, [this, ws](const QString& texto) {
    if (ws != _canal.data()) return;
    const QByteArray utf8 = texto.toUtf8();
    mensagem(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  });
  connect(ws, &QWebSocket::disconnected, this, [this, ws] { _perdeu(ws); });
  connect(ws, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
          [this, ws](QAbstractSocket::SocketError) { _perdeu(ws); });
  // Started before opening: an address refused at once must not leave a ping running.
  _ping->iniciar(2000, true);
  ws->open(_endereco);
}

void FonteOnline::_perdeu(QWebSocket* canal) {
  if (!canal || canal != _canal.data() || _fechado || _fase == "fim") return;
  const bool semRetorno = static_cast<int>(canal->closeCode()) == codigoSemRetorno;
  _soltarCanal();
  _ping->parar();
  if (!semRetorno && _tentativas < maxTentativas) {
    if (_fase != "religa") _faseAntes = _fase;
    _setFase("religa");
    _religar->iniciar(std::min<qint64>(500LL << _tentativas, 8000));
    ++_tentativas;
  } else {
    _religar->parar();
    _erro = QString::fromUtf8(textoPerdida);
    _setFase("erro");
  }
}

void FonteOnline::fechar() {
  _fechado = true;
  _ping->parar();
  _religar->parar();
  _soltarCanal();
}

void FonteOnline::_enviar(const Json& m) {
  QWebSocket* ws = _canal.data();
  if (!ws || ws->state() != QAbstractSocket::ConnectedState) return;
  ws->sendTextMessage(QString::fromStdString(m.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

void FonteOnline::mensagem(std::string_view texto) {
  auto valor = lj::analisar(texto);
  if (!valor || !valor->is_object()) return;
  const Json& m = *valor;
  const auto t = lj::texto(m, "t");
  if (!t) return;
  try {
    if (*t == "pong") {
      if (const auto c = lj::numero(m, "c")) {
        const double ms = static_cast<double>(_relogio.paredeMs()) - *c;
        if (ms >= 0 && ms <= 600000) _pingMs = static_cast<int>(std::llround(ms));
      }
      return;
    }
    // The match is over (or the connection given up): nothing may change the end state.
    if (_fase == "fim" || _fase == "erro") return;
    if (*t == "ini") {
      _tentativas = 0;
      const bool reentrada = _espelho.aplicarIni(m);
      _porEnviar.clear();
      const std::string fase = lj::texto(m, "fase").value_or("");
      if (fase == "contagem") {
        _fimContagem = _relogio.agoraMs() + _ms(lj::numero(m, "contagem").value_or(0));
        _setFase("contagem");
      } else if (fase == "jogo" || (reentrada && _faseAntes == "jogo")) {
        _setFase("jogo");
      } else {
        _setFase("espera");
      }
    } else if (*t == "contagem") {
      _fimContagem = _relogio.agoraMs() + _ms(lj::numero(m, "s").value_or(0));
      _setFase("contagem");
    } else if (*t == "comeca") {
      _fimContagem.reset();
      _setFase("jogo");
    } else if (*t == "e") {
      _setFase("jogo");
      _espelho.aplicarEstado(m);
    } else if (*t == "fim") {
      _fim(m);
    }
  } catch (const std::exception&) {
    // A frame of an unexpected shape changes nothing further.
  }
}

void FonteOnline::_fim(const Json& m) {
  Partida& p = _espelho.partida();
  _resultado = m;
  const Json* v = lj::campo(m, "vencedor");
  if (!v || v->is_null())
    p.vencedor.reset();
  else
    p.vencedor =
        (v->is_string() && v->get_ref<const std::string&>() == "laranja") ? Equipa::laranja : Equipa::azul;
  auto inteiro = [](const Json& x) {
    return x.is_number() ? static_cast<int>(std::clamp(std::floor(x.get<double>()), 0.0, 1.0e9)) : 0;
  };
  if (const Json* pontos = lj::campo(m, "pontos"); pontos && pontos->is_array() && pontos->size() >= 2) {
    p.placar[Equipa::laranja] = inteiro((*pontos)[0]);
    p.placar[Equipa::azul] = inteiro((*pontos)[1]);
  }
  if (const Json* tabela = lj::campo(m, "tabela"); tabela && tabela->is_array()) {
    for (const Json& r : *tabela) {
      if (!r.is_array() || r.size() < 3 || !r[0].is_number()) continue;
      const double id = r[0].get<double>();
      if (id < 0 || id != std::floor(id) || id >= static_cast<double>(p.soldados.size())) continue;
      Soldado& s = p.soldados[static_cast<std::size_t>(id)];
      s.abates = inteiro(r[1]);
      s.mortes = inteiro(r[2]);
    }
  }
  p.estado = EstadoPartida::terminada;
  _setFase("fim");
}

void FonteOnline::update(double dt) {
  const auto feitas = _espelho.passo(dt, _fase == "jogo");
  for (const auto& a : feitas) {
    _porEnviar.push_back(Json{{"s", a.s},
                              {"mx", _tres(a.movimento.x)},
                              {"my", _tres(a.movimento.y)},
                              {"ax", _tres(a.mira.x)},
                              {"ay", _tres(a.mira.y)},
                              {"f", a.disparo}});
  }
  if (_porEnviar.size() >= 2) {
    Json e = Json::array();
    for (auto& s : _porEnviar) e.push_back(std::move(s));
    _porEnviar.clear();
    _enviar(Json{{"t", "in"}, {"e", std::move(e)}});
  }
}

}  // namespace skirmara
