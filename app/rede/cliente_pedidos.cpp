// The lobby's REST client: one request routine with its deadline, errors and answer limit.
#include "rede/cliente_pedidos.h"

#include <algorithm>
#include <exception>
#include <memory>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorosignal.h>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QtConcurrent/QtConcurrentRun>

#include "logic/json/leitura.h"
#include "platform/opcoes.h"
#include "platform/relogio.h"
#include "rede/textos_lobby.h"

namespace skirmara {

using Json = nlohmann::json;

namespace {

std::string_view vista(const QByteArray& corpo) {
  return {corpo.constData(), static_cast<std::size_t>(corpo.size())};
}

std::optional<Json> analisarResposta(std::string_view corpo) {
  return json::analisar(corpo, static_cast<std::size_t>(ClientePedidos::maximoRespostaBytes));
}

// What the worker hands back: the parsed body, or what the parse threw (rethrown on the UI thread). Shared,
// so that taking it out of the future copies no tree.
struct Lido {
  std::optional<Json> valor;
  std::exception_ptr falha;
};

}  // namespace

void ClientePedidos::_exigirLegivel(int codigo) {
  // Only a 2xx is an answer; a redirect's or an interim status's body is not read at all.
  if (codigo >= 300 && codigo < 400) throw ErroApi(codigo, textos::redirecao(codigo));
  if (codigo < 200) throw ErroApi(codigo, textos::estadoInesperado(codigo));
}

Json ClientePedidos::_concluir(int codigo, std::optional<Json> lido) {
  if (!lido || !lido->is_object()) throw ErroApi(codigo, textos::erroServidor(codigo));
  Json v = std::move(*lido);
  if (codigo < 300) return v;
  if (auto e = json::texto(v, "erro")) throw ErroApi(codigo, QString::fromStdString(*e));
  throw ErroApi(codigo, textos::erroEstado(codigo));
}

Json ClientePedidos::lerResposta(int codigo, std::string_view corpo) {
  _exigirLegivel(codigo);
  return _concluir(codigo, analisarResposta(corpo));
}

QCoro::Task<Json> ClientePedidos::_ler(int codigo, QByteArray corpo) {
  if (corpo.size() <= leituraForaBytes) co_return lerResposta(codigo, vista(corpo));
  _exigirLegivel(codigo);
  QPointer<ClientePedidos> self(this);
  // The one other work off the UI thread besides the arena rasteriser, and as contained: the worker runs
  // the Qt-free parse on its own share of the body (implicitly shared with an atomic count, only read) and
  // touches nothing else; the value comes back through the future and is used here, on the UI thread.
  auto trabalho = [corpo = std::move(corpo)] {
    auto l = std::make_shared<Lido>();
    try {
      l->valor = analisarResposta(vista(corpo));
    } catch (...) {
      l->falha = std::current_exception();
    }
    return l;
  };
  QFuture<std::shared_ptr<Lido>> futuro = QtConcurrent::run(std::move(trabalho));
  const std::shared_ptr<Lido> l = co_await futuro;
  // The parse ran on its own; a client gone meanwhile ends the request as its transport would have.
  if (!self) throw ErroApi(0, textos::semLigacao);
  if (l->falha) std::rethrow_exception(l->falha);
  co_return _concluir(codigo, std::move(l->valor));
}

ClientePedidos::ClientePedidos(QUrl base, const QString& caFile, Relogio& relogio, QObject* parent)
    : QObject(parent), _base(std::move(base)), _relogio(relogio), _rede(new QNetworkAccessManager(this)) {
  _rede->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);  // the bearer token goes to the lobby only
  // Verification always stays on; a test or private CA is only added to the trusted ones.
  _ssl = QSslConfiguration::defaultConfiguration();
  if (!caFile.isEmpty()) _ssl.addCaCertificates(QSslCertificate::fromPath(caFile, QSsl::Pem));
}

bool ClientePedidos::tokenAceite(const QString& token) {
  if (token.isEmpty() || token.size() > 4096) return false;
  return std::all_of(token.begin(), token.end(),
                     [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
}

QCoro::Task<Json> ClientePedidos::pedido(QString metodo, QString caminho, bool autenticar,
                                         std::optional<Json> corpo) {
  Bruto r = co_await _pedir(std::move(metodo), std::move(caminho), autenticar, std::move(corpo));
  QCoro::Task<Json> leitura = _ler(r.codigo, std::move(r.corpo));
  co_return co_await std::move(leitura);
}

QCoro::Task<QByteArray> ClientePedidos::getTexto(QString caminho) {
  Bruto r = co_await _pedir(QStringLiteral("GET"), std::move(caminho), true, std::nullopt);
  QCoro::Task<Json> leitura = _ler(r.codigo, r.corpo);
  (void)co_await std::move(leitura);
  co_return std::move(r.corpo);
}

QCoro::Task<Json> ClientePedidos::postTexto(QString caminho, QByteArray corpoJson) {
  Bruto r = co_await _pedir(QStringLiteral("POST"), std::move(caminho), true, std::move(corpoJson));
  QCoro::Task<Json> leitura = _ler(r.codigo, std::move(r.corpo));
  co_return co_await std::move(leitura);
}

QCoro::Task<ClientePedidos::Bruto> ClientePedidos::_pedir(QString metodo, QString caminho, bool autenticar,
                                                          std::optional<Json> corpo) {
  QByteArray texto;
  if (metodo != QLatin1String("GET"))
    texto = QByteArray::fromStdString(json::escrever(corpo ? *corpo : Json::object()));
  return _pedir(std::move(metodo), std::move(caminho), autenticar, std::move(texto));
}

QCoro::Task<ClientePedidos::Bruto> ClientePedidos::_pedir(QString metodo, QString caminho, bool autenticar,
                                                          QByteArray corpo) {
  QPointer<ClientePedidos> self(this);
  if (!Opcoes::urlLobbyAceite(_base)) throw ErroApi(0, textos::lobbySemHttps);
  QString base = _base.toString(QUrl::FullyEncoded);
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  const QUrl url(base + caminho, QUrl::StrictMode);
  // The path is appended as text: it must not be able to move the request (and the token) elsewhere.
  if (!url.isValid() || url.host() != _base.host() || url.scheme() != _base.scheme() ||
      url.port() != _base.port())
    throw ErroApi(0, textos::semLigacao);

  QNetworkRequest pedido(url);
  pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
  if (autenticar && _token) pedido.setRawHeader("authorization", "Bearer " + _token->toUtf8());
  pedido.setSslConfiguration(_ssl);

  // Guarded: the reply dies with the network manager if this client goes first.
  struct Resposta {
    QPointer<QNetworkReply> r;
    ~Resposta() {
      if (r) r->deleteLater();
    }
    QNetworkReply* operator->() const { return r.data(); }
  } resposta{metodo == QLatin1String("GET") ? _rede->get(pedido) : _rede->post(pedido, corpo)};

  // The body as it comes: taken out of the reply on every arrival, so this count is all that came.
  QByteArray recebido;
  // One timer is the deadline and the wake-up: the answer's end raises its signal early.
  Temporizador prazo(nullptr, _relogio);
  bool acabou = false;
  // Waking early: take the timer off the clock first, then raise its signal by hand.
  auto acordar = [&prazo] {
    prazo.parar();
    emit prazo.disparou();
  };
  connect(resposta.r.data(), &QNetworkReply::finished, &prazo, [&acabou, acordar] {
    acabou = true;
    acordar();
  });
  // A runaway body is cut off instead of filling memory, sized or not: a declared length over the limit at
  // once, and whatever the framing (chunked, or until close) as soon as the bytes taken pass it. The reply
  // holds little unread (the network is read only as fast as this takes), so little comes past the limit.
  bool grande = false;
  auto cortar = [&grande, r = resposta.r](qint64 recebidos, qint64 total) {
    if (grande || (recebidos <= maximoRespostaBytes && total <= maximoRespostaBytes)) return;
    grande = true;
    if (auto* reply = r.data()) reply->abort();
  };
  resposta->setReadBufferSize(256 * 1024);
  connect(resposta.r.data(), &QNetworkReply::downloadProgress, &prazo, cortar);
  connect(resposta.r.data(), &QNetworkReply::metaDataChanged, &prazo, [cortar, r = resposta.r] {
    if (auto* reply = r.data()) cortar(0, reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
  });
  connect(resposta.r.data(), &QNetworkReply::readyRead, &prazo, [&recebido, cortar, r = resposta.r] {
    auto* reply = r.data();
    if (!reply) return;
    recebido += reply->readAll();
    cortar(recebido.size(), -1);
  });
  // A reply destroyed with this client must still wake this coroutine, or its frame would leak.
  connect(resposta.r.data(), &QObject::destroyed, &prazo, acordar);
  prazo.iniciar(prazoMs);
  if (!resposta->isFinished()) co_await qCoro(&prazo, &Temporizador::disparou);
  if (!self || !resposta.r) throw ErroApi(0, textos::semLigacao);
  if (resposta->isFinished()) acabou = true;
  if (!acabou) {
    resposta->disconnect(&prazo);
    resposta->abort();
    throw ErroApi(0, textos::semResposta);
  }

  const QVariant estado = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const int codigo = estado.isValid() ? estado.toInt() : 0;
  if (grande) throw ErroApi(codigo, textos::erroServidor(codigo));
  if (!estado.isValid()) throw ErroApi(0, textos::semLigacao);
  recebido += resposta->readAll();
  co_return Bruto{codigo, std::move(recebido)};
}

QCoro::Task<Json> ClientePedidos::get(QString caminho) {
  return pedido(QStringLiteral("GET"), std::move(caminho));
}

QCoro::Task<Json> ClientePedidos::post(QString caminho, Json corpo) {
  return pedido(QStringLiteral("POST"), std::move(caminho), true, std::move(corpo));
}

}  // namespace skirmara
