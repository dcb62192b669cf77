// The room connection: WebSocket lifecycle, reconnection schedule, ping, phases, the message
// catalogue and the batching of input samples.
#include "rede/cliente_sala.h"

#include <QWebSocket>

#include <algorithm>
#include <cmath>

#include "logic/json/analisar.h"
#include "logic/protocolo/sobrecarga.h"
#include "platform/registo.h"

namespace skirmara {

using Json = nlohmann::json;
namespace ps = protocolo::sala;

namespace {

// Consecutive losses tolerated before giving up: the waits run 500, 1000, 2000, 4000 and then four
// times 8000 ms, 39.5 s in all, and the ninth loss ends in phase erro.
constexpr int maxTentativas = 8;
// A close with this code skips the schedule and goes straight to phase erro.
constexpr int codigoSemRetorno = 4000;
const char* const textoPerdida = "Connection to the match was lost.";

// Seconds from the server as a local delay in milliseconds, kept in a sane range.
qint64 _ms(double segundos) {
  // Clamped before rounding, so the conversion to an integer cannot overflow: 2.5 gives 2500, -1
  // gives 0, and anything above an hour gives 3600000.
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
      _religar(new Temporizador(this, relogio)),
      _prazoAbertura(new Temporizador(this, relogio)) {
  // The ping carries the local wall time, and the pong handler subtracts the value it gets back
  // from the time then. _enviar drops the ping while the socket is not connected.
  connect(_ping, &Temporizador::disparou, this,
          [this] { _enviar(ps::Ping{static_cast<double>(_relogio.paredeMs())}.toJson()); });
  connect(_religar, &Temporizador::disparou, this, &FonteOnline::_ligar);
  // A handshake that never completes is a failed connection, so the reconnection schedule applies.
  connect(_prazoAbertura, &Temporizador::disparou, this, [this] {
    if (_canal && !ligado()) _perdeu(_canal.data());
  });
  _ligar();
}

FonteOnline::~FonteOnline() {
  // A connected socket released by fechar() or by an earlier loss is still waiting for its closing
  // handshake, so the loop below can find more than one.
  fechar();
  // The sockets are children; delete them now, while the members they could reach still exist.
  for (QWebSocket* ws : findChildren<QWebSocket*>(Qt::FindDirectChildrenOnly)) {
    // Cut first, so that nothing the socket emits while being destroyed reaches this
    // half-destroyed object.
    disconnect(ws, nullptr, this, nullptr);
    delete ws;
  }
}

int FonteOnline::contagem() const {
  if (!_fimContagem) return 0;
  const double ms = static_cast<double>(*_fimContagem - _relogio.agoraMs());
  // Rounded up, so 2100 ms left shows 3 and 0 appears only once the end is reached; a longer
  // countdown stays at 9.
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

void FonteOnline::_setFase(Fase fase) {
  // Estado frames ask for phase jogo each time, so without this check faseMudou would fire on
  // every snapshot.
  if (fase == _fase) return;
  _fase = fase;
  emit faseMudou();
}

void FonteOnline::_soltarCanal() {
  QWebSocket* ws = _canal.data();
  // Cleared before the socket is touched: from here on the handlers that compare against _canal
  // treat it as stale.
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
  // A receiver of faseMudou may call fechar() just before _perdeu starts the reconnection timer;
  // that timer then fires and ends here.
  if (_fechado) return;
  auto* ws = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
  ws->setMaxAllowedIncomingFrameSize(maximoFrame);
  ws->setMaxAllowedIncomingMessageSize(maximoFrame);
  _canal = ws;
  connect(ws, &QWebSocket::connected, this, [this, ws] {
    if (ws == _canal.data()) _prazoAbertura->parar();
  });
  // Every handler first checks that its socket is still the current one.
  connect(ws, &QWebSocket::textMessageReceived, this, [this, ws](const QString& texto) {
    if (ws != _canal.data()) return;
    const QByteArray utf8 = texto.toUtf8();
    mensagem(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  });
  // One failure can raise both error and disconnected. The first to arrive releases the socket, so
  // a single loss costs a single attempt.
  connect(ws, &QWebSocket::disconnected, this, [this, ws] { _perdeu(ws); });
  connect(ws, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
          [this, ws](QAbstractSocket::SocketError) { _perdeu(ws); });
  // Started before opening: an address refused at once must not leave a ping running.
  _ping->iniciar(2000, true);
  _prazoAbertura->iniciar(prazoAberturaMs);
  ws->open(_endereco);
}

void FonteOnline::_perdeu(QWebSocket* canal) {
  // After phase fim the server hanging up is expected and must not replace the result with a
  // reconnection or an error.
  if (!canal || canal != _canal.data() || _fechado || _fase == Fase::fim) return;
  // Read before _soltarCanal, which closes or aborts the socket and hands it over for deletion.
  const bool semRetorno = static_cast<int>(canal->closeCode()) == codigoSemRetorno;
  _soltarCanal();
  _ping->parar();
  _prazoAbertura->parar();
  if (!semRetorno && _tentativas < maxTentativas) {
    // Remembers the phase from before the first loss. A second loss already finds religa here, and
    // storing that would keep a re-entry from resuming jogo.
    if (_fase != Fase::religa) _faseAntes = _fase;
    _setFase(Fase::religa);
    // The delay doubles from 500 ms with each attempt: the third (_tentativas 2) waits 2000 ms,
    // and from the fifth on the cap of 8000 applies.
    _religar->iniciar(std::min<qint64>(500LL << _tentativas, 8000));
    ++_tentativas;
  } else {
    _religar->parar();
    _erro = QString::fromUtf8(textoPerdida);
    _setFase(Fase::erro);
  }
}

void FonteOnline::fechar() {
  // Set first, since _ligar and _perdeu both test it and do nothing from then on.
  _fechado = true;
  _ping->parar();
  _religar->parar();
  _prazoAbertura->parar();
  _soltarCanal();
}

void FonteOnline::_enviar(const Json& m) {
  QWebSocket* ws = _canal.data();
  // Messages are dropped, not queued, while there is no open connection; input samples batched
  // during an outage are lost.
  if (!ws || ws->state() != QAbstractSocket::ConnectedState) return;
  ws->sendTextMessage(QString::fromStdString(json::escrever(m)));
}

void FonteOnline::mensagem(std::string_view texto) {
  const auto valor = json::analisar(texto);
  if (!valor) {
    registo::avisar(registoRede(), "frame",
                    QStringLiteral("room frame refused: not JSON, too long or too deep"));
    return;
  }
  ps::DoServidor frame = ps::lerDoServidor(*valor);
  // The match is over (or the connection given up): nothing but the ping time may change the end state.
  const bool acabou = _fase == Fase::fim || _fase == Fase::erro;
  try {
    std::visit(protocolo::Sobrecarga{
                   [](const ps::Malformado&) {
                     registo::avisar(registoRede(), "frame", QStringLiteral("room frame refused: malformed"));
                   },
                   [](const ps::Desconhecido&) {
                     registo::avisar(registoRede(), "frame",
                                     QStringLiteral("room frame of an unknown kind ignored"));
                   },
                   [&](const ps::Pong& pong) {
                     const double ms = static_cast<double>(_relogio.paredeMs()) - pong.c;
                     // The wall clock may be adjusted between ping and pong, so a negative result
                     // or one above ten minutes is refused and the last good value stays.
                     if (ms >= 0 && ms <= 600000)
                       _pingMs = static_cast<int>(std::llround(ms));
                     else
                       registo::avisar(registoRede(), "frame",
                                       QStringLiteral("room pong refused: round trip out of range"));
                   },
                   [&](const ps::Ini& ini) {
                     if (acabou) return;
                     // Reset by the room's ini, not by the socket opening: a server that accepts
                     // connections but never sends ini still uses up the attempts.
                     _tentativas = 0;
                     const bool reentrada = _espelho.aplicarIni(ini);
                     // Samples still waiting from before this ini must not be sent after it.
                     _porEnviar.clear();
                     if (ini.fase == "contagem") {
                       // Kept as an end time on the local monotonic clock, so contagem() can work
                       // out the remainder whenever asked, with no further frames.
                       _fimContagem = _relogio.agoraMs() + _ms(ini.contagem);
                       _setFase(Fase::contagem);
                     } else if (ini.fase == "jogo" || (reentrada && _faseAntes == Fase::jogo)) {
                       // Also reached on re-entry when play was under way before the loss, even if
                       // ini names another phase.
                       _setFase(Fase::jogo);
                     } else {
                       _setFase(Fase::espera);
                     }
                   },
                   [&](const ps::Contagem& c) {
                     if (acabou) return;
                     _fimContagem = _relogio.agoraMs() + _ms(c.s);
                     _setFase(Fase::contagem);
                   },
                   [&](const ps::Comeca&) {
                     if (acabou) return;
                     _fimContagem.reset();
                     _setFase(Fase::jogo);
                   },
                   [&](const ps::Estado& e) {
                     if (acabou) return;
                     // A snapshot is enough to enter play, even if no comeca frame came before it.
                     _setFase(Fase::jogo);
                     _espelho.aplicarEstado(e);
                   },
                   [&](ps::Fim& fim) {
                     if (acabou) return;
                     _fim(std::move(fim));
                   },
               },
               frame);
  } catch (...) {
    // A frame of an unexpected shape changes nothing further.
    registo::falha(registoRede(), "frame", std::current_exception());
  }
}

void FonteOnline::_fim(ps::Fim&& fim) {
  Partida& p = _espelho.partida();
  // Moved, not copied: a received value is never copied whole.
  _caixas = std::move(fim.caixas);
  p.vencedor = fim.vencedor;
  // Without points in the frame, the score already in the mirror stands.
  if (fim.pontos) {
    p.placar[Equipa::laranja] = (*fim.pontos)[0];
    p.placar[Equipa::azul] = (*fim.pontos)[1];
  }
  for (const ps::LinhaTabela& r : fim.tabela) {
    // The id is used as an index into soldados, so rows outside it are skipped.
    if (r.id < 0 || static_cast<std::size_t>(r.id) >= p.soldados.size()) continue;
    Soldado& s = p.soldados[static_cast<std::size_t>(r.id)];
    s.abates = r.abates;
    s.mortes = r.mortes;
  }
  p.estado = EstadoPartida::terminada;
  // Last, because faseMudou is emitted from here and its receivers must find the score, table and
  // box progress already in place.
  _setFase(Fase::fim);
}

void FonteOnline::update(double dt) {
  const auto feitas = _espelho.passo(dt, _fase == Fase::jogo);
  _porEnviar.insert(_porEnviar.end(), feitas.begin(), feitas.end());
  // Samples go out at least two per message; a lone one waits for a later update.
  if (_porEnviar.size() >= 2) {
    ps::Amostras lote{std::move(_porEnviar)};
    // A moved-from vector has unspecified contents, so it is emptied explicitly before reuse.
    _porEnviar.clear();
    _enviar(lote.toJson());
  }
}

}  // namespace skirmara
