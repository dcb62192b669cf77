// The session's account, profile and REST side; the lobby channel lives in canal_lobby.cpp.
#include "rede/sessao.h"
#include "platform/tarefas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorosignal.h>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QWebSocket>

#include "logic/leitura_json.h"
#include "platform/preferencias.h"
#include "platform/relogio.h"
#include "platform/segredos.h"

namespace skirmara {

using Json = nlohmann::json;

namespace {

constexpr qint64 prazoPedidoMs = 12'000;
constexpr qint64 maximoRespostaBytes = 32LL * 1024 * 1024;
const QString chaveToken = QStringLiteral("token");
const QString chaveCos = QStringLiteral("cos");

const QString textoSemResposta = QStringLiteral("The server is not answering. Check your internet.");
const QString textoSemLigacao = QStringLiteral("No connection to the server. Check your internet.");
const QString textoOffline = QStringLiteral("Server offline. Training still works.");
const QString textoBanido = QStringLiteral("This account is banned.");

// Any JSON number as an int, clamped; the default for anything else.
int paraInt(const Json* v, int padrao) {
  if (!v || !v->is_number()) return padrao;
  if (v->is_number_unsigned())
    return static_cast<int>(
        std::min<std::uint64_t>(v->get<std::uint64_t>(), std::numeric_limits<int>::max()));
  if (v->is_number_integer())
    return static_cast<int>(std::clamp<std::int64_t>(v->get<std::int64_t>(), std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
  const double d = v->get<double>();
  if (!std::isfinite(d)) return padrao;
  return static_cast<int>(
      std::clamp<double>(std::trunc(d), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QString qtexto(const std::string& s) {
  return QString::fromStdString(s);
}

// A token goes into a header: printable ASCII only.
bool tokenValido(const std::string& t) {
  if (t.empty() || t.size() > 4096) return false;
  return std::all_of(t.begin(), t.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

}  // namespace

// ---------------------------------------------------------------- construction

Sessao::Sessao(Opcoes opcoes, Relogio& relogio, Preferencias& preferencias, Segredos& segredos,
               Aleatorio aleatorio, QObject* parent)
    : QObject(parent),
      _opcoes(std::move(opcoes)),
      _relogio(relogio),
      _preferencias(preferencias),
      _segredos(segredos),
      _aleatorio(std::move(aleatorio)),
      _rede(new QNetworkAccessManager(this)),
      _temporizador(new Temporizador(this, relogio)),
      _ping(new Temporizador(this, relogio)) {
  _rede->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);  // the bearer token goes to the lobby only
  // Verification always stays on; a test or private CA is only added to the trusted ones.
  _ssl = QSslConfiguration::defaultConfiguration();
  if (!_opcoes.caFile.isEmpty()) _ssl.addCaCertificates(QSslCertificate::fromPath(_opcoes.caFile, QSsl::Pem));
  connect(_temporizador, &Temporizador::disparou, this, [this] {
    if (_temporizadorLigaLobby)
      emFundo(_ligarLobby());
    else
      emFundo(iniciar());
  });
  connect(_ping, &Temporizador::disparou, this, [this] { _enviar(Json{{"t", "ping"}, {"c", 0}}); });
}

Sessao::~Sessao() {
  if (_canal) {
    QWebSocket* c = _canal;
    _canal = nullptr;
    c->disconnect(this);
    c->abort();
  }
}

Sessao& Sessao::eu() {
  static Sessao* sessao = [] {
    const Opcoes& o = Opcoes::eu();
    if (!o.caFile.isEmpty()) {
      // The extra CA is trusted process-wide, so room sockets accept it too.
      QSslConfiguration c = QSslConfiguration::defaultConfiguration();
      c.addCaCertificates(QSslCertificate::fromPath(o.caFile, QSsl::Pem));
      QSslConfiguration::setDefaultConfiguration(c);
    }
    return new Sessao(o, Relogio::eu(), Preferencias::eu(), Segredos::eu(), Aleatorio());
  }();
  return *sessao;
}

// ---------------------------------------------------------------- requests

QCoro::Task<Json> Sessao::_pedido(QString metodo, QString caminho, bool autenticar,
                                  std::optional<Json> corpo) {
  QPointer<Sessao> self(this);
  if (!Opcoes::urlLobbyAceite(_opcoes.lobbyUrl))
    throw ErroApi(0, QStringLiteral("The lobby server address must use https."));
  QString base = _opcoes.lobbyUrl.toString(QUrl::FullyEncoded);
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  const QUrl url(base + caminho, QUrl::StrictMode);
  // The path is appended as text: it must not be able to move the request (and the token) elsewhere.
  if (!url.isValid() || url.host() != _opcoes.lobbyUrl.host() || url.scheme() != _opcoes.lobbyUrl.scheme() ||
      url.port() != _opcoes.lobbyUrl.port())
    throw ErroApi(0, textoSemLigacao);

  QNetworkRequest pedido(url);
  pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
  if (autenticar && _token) pedido.setRawHeader("authorization", "Bearer " + _token->toUtf8());
  pedido.setSslConfiguration(_ssl);

  // Guarded: the reply dies with the session's network manager if the session goes first.
  struct Resposta {
    QPointer<QNetworkReply> r;
    ~Resposta() {
      if (r) r->deleteLater();
    }
    QNetworkReply* operator->() const { return r.data(); }
  } resposta{
      metodo == QLatin1String("GET")
          ? _rede->get(pedido)
          : _rede->post(
                pedido,
                QByteArray::fromStdString(
                    (corpo ? *corpo : Json::object()).dump(-1, ' ', false, Json::error_handler_t::replace)))};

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
  // Lobby answers are small; a runaway body is cut off instead of filling memory.
  bool grande = false;
  connect(resposta.r.data(), &QNetworkReply::downloadProgress, &prazo,
          [&grande, r = resposta.r](qint64 n, qint64 total) {
            if (grande || (n <= maximoRespostaBytes && total <= maximoRespostaBytes)) return;
            grande = true;
            if (auto* reply = r.data()) reply->abort();
          });
  // A reply destroyed with the session must still wake this coroutine, or its frame would leak.
  connect(resposta.r.data(), &QObject::destroyed, &prazo, acordar);
  prazo.iniciar(prazoPedidoMs);
  if (!resposta->isFinished()) co_await qCoro(&prazo, &Temporizador::disparou);
  if (!self || !resposta.r) throw ErroApi(0, textoSemLigacao);
  if (resposta->isFinished()) acabou = true;
  if (!acabou) {
    resposta->disconnect(&prazo);
    resposta->abort();
    throw ErroApi(0, textoSemResposta);
  }

  const QVariant estado = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const int codigo = estado.isValid() ? estado.toInt() : 0;
  if (grande) throw ErroApi(codigo, QStringLiteral("Server error (%1).").arg(codigo));
  if (!estado.isValid()) throw ErroApi(0, textoSemLigacao);
  const QByteArray dados = resposta->readAll();
  Json v = Json::parse(dados.begin(), dados.end(), nullptr, false);
  if (v.is_discarded() || !v.is_object())
    throw ErroApi(codigo, QStringLiteral("Server error (%1).").arg(codigo));
  if (codigo < 400) co_return v;
  if (auto e = json::texto(v, "erro")) throw ErroApi(codigo, qtexto(*e));
  throw ErroApi(codigo, QStringLiteral("Error %1.").arg(codigo));
}

QCoro::Task<Json> Sessao::get(QString caminho) {
  return _pedido(QStringLiteral("GET"), std::move(caminho));
}

QCoro::Task<Json> Sessao::post(QString caminho, Json corpo) {
  return _pedido(QStringLiteral("POST"), std::move(caminho), true, std::move(corpo));
}

// ---------------------------------------------------------------- account and profile

QCoro::Task<void> Sessao::_carregarToken() {
  QPointer<Sessao> self(this);
  std::optional<QString> t = co_await _segredos.ler(chaveToken);
  if (!self) co_return;
  if (t && t->isEmpty()) t.reset();
  // An older build kept the token as a plain preference: move it into the secret store.
  if (auto velho = _preferencias.texto(chaveToken)) {
    bool guardado = true;
    if (!t && !velho->isEmpty()) {
      t = *velho;
      guardado = co_await _segredos.gravar(chaveToken, *velho);
      if (!self) co_return;
    }
    if (guardado) _preferencias.remover(chaveToken);
  }
  if (t && !tokenValido(t->toStdString())) t.reset();
  _token = t;
}

QCoro::Task<void> Sessao::_novaConta() {
  QPointer<Sessao> self(this);
  const Json r =
      co_await _pedido(QStringLiteral("POST"), QStringLiteral("/api/conta"), false, Json::object());
  if (!self) co_return;
  const auto t = json::texto(r, "token");
  if (!t || !tokenValido(*t)) throw json::ErroForma("Unexpected answer from the server (token).");
  _token = qtexto(*t);
  co_await _segredos.gravar(chaveToken, *_token);
}

QCoro::Task<void> Sessao::iniciar() {
  if (_aIniciar || _banido) co_return;
  QPointer<Sessao> self(this);
  _aIniciar = true;
  std::optional<int> codigoFalha;  // set on failure: the ErroApi code, or 0 for anything else
  QString mensagemFalha;
  try {
    co_await _carregarToken();
    if (!self) co_return;
    if (auto c = _preferencias.texto(chaveCos)) {
      const auto v = json::analisar(c->toStdString());
      const auto lido = v ? Cosmetico::fromJson(*v) : std::nullopt;
      _cos = lido ? *lido : Cosmetico::padrao;
    }
    if (!_token) {
      co_await _novaConta();
      if (!self) co_return;
    }
    bool rejeitado = false;
    try {
      co_await atualizarPerfil();
    } catch (const ErroApi& e) {
      if (e.codigo != 401) throw;
      rejeitado = true;
    }
    if (!self) co_return;
    if (rejeitado) {
      // The account on this device is gone: start a fresh one without bothering the player.
      co_await _novaConta();
      if (!self) co_return;
      co_await atualizarPerfil();
      if (!self) co_return;
    }
    const Json* cosServidor = _perfil ? json::campo(*_perfil, "cos") : nullptr;
    if ((!cosServidor || cosServidor->is_null()) && aceitouTermos()) emFundo(guardarCos(_cos));
    _erro.reset();
    _falhas = 0;
    emFundo(_ligarLobby());
  } catch (const ErroApi& e) {
    codigoFalha = e.codigo;
    mensagemFalha = e.mensagem;
  } catch (...) {
    codigoFalha = 0;
  }
  if (!self) co_return;
  if (codigoFalha) {
    if (*codigoFalha == 403) {
      _banido = true;
      _erro = textoBanido;
      _temporizador->parar();
    } else {
      _erro = *codigoFalha != 0 ? mensagemFalha : textoOffline;
      _armar(_espera(), false);
    }
  }
  _aIniciar = false;
  emit mudou();
}

QCoro::Task<void> Sessao::atualizarPerfil(bool forcar) {
  QPointer<Sessao> self(this);
  Json r = co_await get(forcar ? QStringLiteral("/api/eu?atualizar=1") : QStringLiteral("/api/eu"));
  if (!self) co_return;
  if (const Json* c = json::campo(r, "cos"))
    if (auto cos = Cosmetico::fromJson(*c)) _cos = *cos;
  _perfil = std::move(r);
  emit mudou();
}

QCoro::Task<void> Sessao::aceitarTermos() {
  QPointer<Sessao> self(this);
  const int versao = _perfil ? paraInt(json::campo(*_perfil, "versaoTermos"), 1) : 1;
  Json corpo = Json{{"versao", versao}};
  co_await post(QStringLiteral("/api/termos"), std::move(corpo));
  if (!self) co_return;
  co_await atualizarPerfil();
  if (!self) co_return;
  const Json* c = _perfil ? json::campo(*_perfil, "cos") : nullptr;
  if (!c || c->is_null()) emFundo(guardarCos(_cos));
}

QCoro::Task<void> Sessao::mudarNome(QString nome) {
  QPointer<Sessao> self(this);
  Json corpo = Json{{"nome", nome.toStdString()}};
  co_await post(QStringLiteral("/api/nome"), std::move(corpo));
  if (!self) co_return;
  co_await atualizarPerfil();
}

QCoro::Task<void> Sessao::apagarConta() {
  QPointer<Sessao> self(this);
  co_await post(QStringLiteral("/api/conta/apagar"));
  if (!self) co_return;
  _fecharLobby();
  _token.reset();
  _perfil.reset();
  _inventario.reset();  // it belonged to the deleted account
  _chat.clear();
  _estado = QStringLiteral("fora");
  _filaDesde.reset();
  co_await _segredos.apagar(chaveToken);
  if (!self) co_return;
  _preferencias.remover(chaveToken);
  emit mudou();
  emFundo(iniciar());
}

QCoro::Task<void> Sessao::guardarCos(Cosmetico cos) {
  QPointer<Sessao> self(this);
  _cos = cos;
  emit mudou();
  if (!self) co_return;
  const Json j = cos.toJson();
  _preferencias.setTexto(chaveCos, qtexto(j.dump()));
  Json corpo = Json{{"cos", j}};
  if (_token && aceitouTermos()) co_await post(QStringLiteral("/api/cos"), std::move(corpo));
}

// ---------------------------------------------------------------- inventory and missions

QCoro::Task<Json> Sessao::carregarInventario() {
  QPointer<Sessao> self(this);
  Json r = co_await get(QStringLiteral("/api/inventario"));
  if (!self) co_return r;
  _inventario = r;
  emit mudou();
  co_return r;
}

QCoro::Task<Json> Sessao::carregarMissoes() {
  QPointer<Sessao> self(this);
  Json r = co_await get(QStringLiteral("/api/missoes"));
  if (self) _aplicarMissoes(r);
  co_return r;
}

void Sessao::_aplicarMissoes(const Json& resposta) {
  if (!_perfil) return;
  if (const Json* n = json::campo(resposta, "nivel"); n && n->is_object())
    for (const char* chave : {"nivel", "xp", "xpProximo"})
      if (const Json* v = json::campo(*n, chave)) (*_perfil)[chave] = *v;
  if (const Json* p = json::campo(resposta, "porReclamar"); p && !p->is_null())
    (*_perfil)["porReclamar"] = *p;
  emit mudou();
}

QCoro::Task<Json> Sessao::trocarMissao(Json missao) {
  QPointer<Sessao> self(this);
  Json corpo = Json{{"missao", std::move(missao)}};
  Json r = co_await post(QStringLiteral("/api/missoes/trocar"), std::move(corpo));
  if (self) _aplicarMissoes(r);
  co_return r;
}

QCoro::Task<Json> Sessao::reclamarMissao(Json missao) {
  QPointer<Sessao> self(this);
  Json corpo = Json{{"missao", std::move(missao)}};
  Json r = co_await post(QStringLiteral("/api/missoes/reclamar"), std::move(corpo));
  if (self) _atualizarFundo();
  co_return r;
}

QCoro::Task<Json> Sessao::reclamarPasse(int nivel) {
  QPointer<Sessao> self(this);
  Json corpo = Json{{"nivel", nivel}};
  Json r = co_await post(QStringLiteral("/api/passe/reclamar"), std::move(corpo));
  if (self) _atualizarFundo();
  co_return r;
}

// ---------------------------------------------------------------- profile getters

QString Sessao::nome() const {
  if (_perfil)
    if (auto n = json::texto(*_perfil, "nome")) return qtexto(*n);
  return QStringLiteral("You");
}

int Sessao::nivel() const {
  return _perfil ? paraInt(json::campo(*_perfil, "nivel"), 1) : 1;
}
int Sessao::moeda() const {
  return _perfil ? paraInt(json::campo(*_perfil, "moeda"), 0) : 0;
}
int Sessao::porReclamar() const {
  return _perfil ? paraInt(json::campo(*_perfil, "porReclamar"), 0) : 0;
}

std::optional<QString> Sessao::carteira() const {
  if (_perfil)
    if (auto c = json::texto(*_perfil, "carteira"); c && !c->empty()) return qtexto(*c);
  return std::nullopt;
}

std::map<int, int> Sessao::cartas() const {
  std::map<int, int> r;
  const Json* c = _perfil ? json::campo(*_perfil, "cartas") : nullptr;
  if (!c || !c->is_object()) return r;
  for (auto it = c->begin(); it != c->end(); ++it) {
    const std::string& k = it.key();
    if (k.empty() || k.size() > 9 ||
        !std::all_of(k.begin(), k.end(), [](char d) { return d >= '0' && d <= '9'; }))
      continue;
    const auto n = json::inteiro(it.value());
    if (!n || *n < 0) continue;
    r[std::stoi(k)] = static_cast<int>(std::min<std::int64_t>(*n, std::numeric_limits<int>::max()));
  }
  return r;
}

bool Sessao::cartasLivres() const {
  return _perfil && json::flag(*_perfil, "cartasLivres");
}

Json Sessao::liga() const {
  Json r = {{"nome", "Bronze"}, {"rp", 0}, {"multiplicador", 1}, {"vantagemPct", 100}};
  const Json* l = _perfil ? json::campo(*_perfil, "liga") : nullptr;
  if (l && l->is_object())
    for (auto it = l->begin(); it != l->end(); ++it) r[it.key()] = it.value();
  return r;
}

Json Sessao::caixas() const {
  const Json* c = _perfil ? json::campo(*_perfil, "caixas") : nullptr;
  return c && c->is_object() ? *c : Json::object();
}

std::optional<Json> Sessao::cla() const {
  const Json* c = _perfil ? json::campo(*_perfil, "cla") : nullptr;
  if (c && c->is_object()) return *c;
  return std::nullopt;
}

bool Sessao::aceitouTermos() const {
  return _perfil && json::flag(*_perfil, "termos");
}

// ---------------------------------------------------------------- retry and background work

qint64 Sessao::_espera() {
  const int n = _falhas;
  if (_falhas < std::numeric_limits<int>::max()) _falhas = n + 1;
  const qint64 base = std::min<qint64>(qint64{1} << (std::min(n, 5) + 1), 60);
  return std::llround(static_cast<double>(base) * 1000.0 * (0.75 + 0.5 * _aleatorio.nextDouble()));
}

void Sessao::_armar(qint64 ms, bool ligarLobby) {
  _temporizador->parar();
  _temporizadorLigaLobby = ligarLobby;
  _temporizador->iniciar(ms);
}

bool Sessao::retryArmado() const {
  return _temporizador->ativo();
}
qint64 Sessao::retryMs() const {
  return _temporizador->ativo() ? _temporizador->intervalo() : -1;
}


void Sessao::_atualizarFundo() {
  emFundo(atualizarPerfil());
}

// ---------------------------------------------------------------- addresses

QString Sessao::servidorWs(const QUrl& base) {
  QString s = base.toString(QUrl::FullyEncoded);
  while (s.endsWith(QLatin1Char('/'))) s.chop(1);
  if (s.startsWith(QLatin1String("http"))) s = QStringLiteral("ws") + s.mid(4);
  return s;
}

QString Sessao::servidorWs() const {
  return servidorWs(_opcoes.lobbyUrl);
}

bool Sessao::urlDeConfianca(const QString& url, const QUrl& web) {
  const QUrl u(url, QUrl::StrictMode);
  if (!u.isValid() || u.scheme() != QLatin1String("https") || u.host().isEmpty()) return false;
  return u.host() == web.host();
}

bool Sessao::urlDeConfianca(const QString& url) const {
  return urlDeConfianca(url, _opcoes.webUrl);
}

}  // namespace skirmara
