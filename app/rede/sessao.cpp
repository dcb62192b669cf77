// The session façade: account, token, profile, start-up and the single retry timer, over the request client
// and the lobby channel.
#include "rede/sessao.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>

#include "logic/json/leitura.h"
#include "logic/perfil.h"
#include "platform/preferencias.h"
#include "platform/registo.h"
#include "platform/relogio.h"
#include "platform/segredos.h"
#include "platform/tarefas.h"
#include "rede/cliente_pedidos.h"
#include "rede/textos_lobby.h"

namespace skirmara {

using Json = nlohmann::json;

namespace {

const QString chaveToken = QStringLiteral("token");
const QString chaveCos = QStringLiteral("cos");

QString qtexto(const std::string& s) {
  return QString::fromStdString(s);
}

// A start-up failure that is not the server's; its text is already set.
struct ErroLocal {};

}  // namespace

// ---------------------------------------------------------------- construction

Sessao::Sessao(Opcoes opcoes, Relogio& relogio, Preferencias& preferencias, Segredos& segredos,
               Aleatorio aleatorio, QObject* parent)
    : QObject(parent),
      _opcoes(std::move(opcoes)),
      _relogio(relogio),
      _preferencias(preferencias),
      _segredos(segredos),
      _aleatorio(aleatorio),
      _pedidos(new ClientePedidos(_opcoes.lobbyUrl, _opcoes.caFile, relogio, this)),
      _canal(new CanalLobby(*_pedidos, servidorWs(_opcoes.lobbyUrl), relogio, this)),
      _temporizador(new Temporizador(this, relogio)) {
  connect(_temporizador, &Temporizador::disparou, this, [this] {
    if (_temporizadorLigaLobby)
      emFundo(_ligarLobby());
    else
      emFundo(iniciar());
  });
  connect(_canal, &CanalLobby::aberto, this, &Sessao::_canalAberto);
  connect(_canal, &CanalLobby::fechado, this, &Sessao::_canalFechado);
  connect(_canal, &CanalLobby::perfilMudou, this, &Sessao::_atualizarFundo);
  connect(_canal, &CanalLobby::mudou, this, &Sessao::mudou);
  connect(_canal, &CanalLobby::sala, this, &Sessao::sala);
  connect(_canal, &CanalLobby::erro, this, qOverload<const QString&>(&Sessao::erro));
  connect(_canal, &CanalLobby::aviso, this, &Sessao::aviso);
}

Sessao::~Sessao() = default;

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

QCoro::Task<Json> Sessao::get(QString caminho) {
  return _pedidos->get(std::move(caminho));
}

QCoro::Task<Json> Sessao::post(QString caminho, Json corpo) {
  return _pedidos->post(std::move(caminho), std::move(corpo));
}

QCoro::Task<QByteArray> Sessao::getTexto(QString caminho) {
  return _pedidos->getTexto(std::move(caminho));
}

QCoro::Task<Json> Sessao::_postTexto(QString caminho, QByteArray corpo) {
  return _pedidos->postTexto(std::move(caminho), std::move(corpo));
}

bool Sessao::temToken() const {
  return _pedidos->temToken();
}

// ---------------------------------------------------------------- account and profile

QCoro::Task<bool> Sessao::_carregarToken() {
  QPointer<Sessao> self(this);
  const Segredos::Leitura lida = co_await _segredos.ler(chaveToken);
  if (!self) co_return false;
  if (lida.estado == Segredos::Leitura::Estado::indisponivel) {
    // The store may hold this device's account: never treat it as absent. A token read earlier this run is
    // still good to use.
    co_return temToken();
  }
  std::optional<QString> t;
  if (lida.estado == Segredos::Leitura::Estado::valor && !lida.valor.isEmpty()) t = lida.valor.trimmed();
  // An older build kept the token as a plain preference: move it into the secret store.
  if (auto velho = _preferencias.texto(chaveToken)) {
    bool guardado = true;
    if (!t && !velho->isEmpty()) {
      t = *velho;
      guardado = co_await _segredos.gravar(chaveToken, *velho);
      if (!self) co_return false;
    }
    if (guardado) _preferencias.remover(chaveToken);
  }
  if (t && !ClientePedidos::tokenAceite(*t)) t.reset();
  _pedidos->setToken(std::move(t));
  co_return true;
}

QCoro::Task<QString> Sessao::_criarConta() {
  // The one request without the account's header: it is the one that makes the account.
  const protocolo::api::CriarConta pedido;
  const QString caminho = qtexto(pedido.caminho());
  std::optional<Json> corpo = pedido.toJson();
  const Json r = co_await _pedidos->pedido(QStringLiteral("POST"), caminho, false, std::move(corpo));
  const auto lido = protocolo::api::ContaCriada::de(r);
  QString token = lido.valor ? qtexto(lido.valor->token) : QString();
  if (!ClientePedidos::tokenAceite(token)) throw json::ErroForma(textos::respostaInesperada("token"));
  co_return token;
}

QCoro::Task<void> Sessao::_novaConta() {
  QPointer<Sessao> self(this);
  const QString token = co_await _criarConta();
  if (!self) co_return;
  _contaCriada = true;
  _pedidos->setToken(token);
  co_await _segredos.gravar(chaveToken, token);
}

QCoro::Task<void> Sessao::_substituirConta() {
  QPointer<Sessao> self(this);
  // Until the new account has proved itself, the stored token stays the old one: a creation or a first
  // profile load that fails loses nothing, and the retries go on with this same new account.
  if (!_contaNova) {
    QString token = co_await _criarConta();
    if (!self) co_return;
    _contaNova = std::move(token);
    _contaCriada = true;
  }
  _pedidos->setToken(*_contaNova);
  co_await atualizarPerfil();
  if (!self) co_return;
  const QString token = *std::exchange(_contaNova, std::nullopt);
  co_await _segredos.gravar(chaveToken, token);
}

QCoro::Task<void> Sessao::iniciar() {
  if (_aIniciar || _banido) co_return;
  QPointer<Sessao> self(this);
  _aIniciar = true;
  std::optional<int> codigoFalha;  // set on failure: the ErroApi code, or 0 for anything else
  QString mensagemFalha;
  try {
    const bool tokenConhecido = co_await _carregarToken();
    if (!self) co_return;
    if (!tokenConhecido) {
      // Without knowing the stored account no new one may be made: stay offline and ask again later.
      codigoFalha = 0;
      mensagemFalha = textos::chaveiroIndisponivel;
      throw ErroLocal();
    }
    if (auto c = _preferencias.texto(chaveCos)) {
      const std::string texto = c->toStdString();
      const auto v = json::analisar(texto);
      const auto lido = v ? Cosmetico::fromJson(*v) : std::nullopt;
      _cos = lido ? *lido : Cosmetico::padrao;
    }
    if (_contaNova) {
      // An earlier attempt replaced the rejected account and its profile has not loaded yet: go on with it.
      co_await _substituirConta();
      if (!self) co_return;
    } else {
      if (!temToken()) {
        co_await _novaConta();
        if (!self) co_return;
      }
      bool rejeitado = false;
      try {
        co_await atualizarPerfil();
      } catch (const ErroApi& e) {
        // One new account per run: a lobby that refuses every token must not make the client open
        // account after account. A refusal after that is a failure like any other, retried.
        if (e.codigo != 401 || _contaCriada) throw;
        rejeitado = true;
      }
      if (!self) co_return;
      if (rejeitado) {
        // The account on this device is gone: start a fresh one without bothering the player.
        co_await _substituirConta();
        if (!self) co_return;
      }
    }
    if (!(_perfil && _perfil->temCos) && aceitouTermos()) emFundo(_guardarCosEmFundo());
    _erro.reset();
    if (_bilheteRecusado && _pedidos->geracaoToken() == _geracaoRecusada) {
      // The profile takes this account but the ticket did not: try the channel again on the growing
      // delays rather than at once, or the two would loop without pause.
      _armar(_espera(), true);
    } else {
      _bilheteRecusado = false;
      _falhas = 0;
      emFundo(_ligarLobby());
    }
  } catch (const ErroLocal&) {
  } catch (const ErroApi& e) {
    codigoFalha = e.codigo;
    mensagemFalha = e.codigo != 0 ? e.mensagem : QString();  // no answer at all: the offline text
  } catch (...) {
    registo::falha(registoRede(), "start-up", std::current_exception());
    codigoFalha = 0;
    mensagemFalha.clear();
  }
  if (!self) co_return;
  if (codigoFalha) {
    if (*codigoFalha == 403) {
      _banido = true;
      _erro = textos::banido;
      _temporizador->parar();
    } else {
      _erro = !mensagemFalha.isEmpty() ? mensagemFalha : textos::offline;
      _armar(_espera(), false);
    }
  }
  _aIniciar = false;
  emit mudou();
}

QCoro::Task<void> Sessao::atualizarPerfil(bool forcar) {
  QPointer<Sessao> self(this);
  protocolo::api::Perfil p = co_await pedir(protocolo::api::LerPerfil{forcar});
  if (!self) co_return;
  if (p.cos) _cos = *p.cos;
  _perfil = std::move(p);
  ++_versaoPerfil;
  emit mudou();
}

QCoro::Task<void> Sessao::aceitarTermos() {
  QPointer<Sessao> self(this);
  const protocolo::api::AceitarTermos pedido{_perfil ? _perfil->versaoTermos : 1};
  co_await pedir(pedido);
  if (!self) co_return;
  co_await atualizarPerfil();
  if (!self) co_return;
  if (!(_perfil && _perfil->temCos)) emFundo(_guardarCosEmFundo());
}

QCoro::Task<void> Sessao::mudarNome(QString nome) {
  QPointer<Sessao> self(this);
  protocolo::api::MudarNome pedido{nome.toStdString()};
  co_await pedir(std::move(pedido));
  if (!self) co_return;
  co_await atualizarPerfil();
}

QCoro::Task<void> Sessao::apagarConta() {
  QPointer<Sessao> self(this);
  co_await pedir(protocolo::api::ApagarConta{});
  if (!self) co_return;
  _fecharLobby();
  _pedidos->setToken(std::nullopt);
  _contaNova.reset();
  _perfil.reset();
  ++_versaoPerfil;
  _inventario.reset();  // it belonged to the deleted account
  _canal->repor();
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
  // Key order c, r, t, f on the device and on the wire: an ordered value, written as text, since a plain
  // json value would sort the keys.
  _preferencias.setTexto(chaveCos, qtexto(cos.toJson().dump()));
  if (temToken() && aceitouTermos()) {
    protocolo::api::GuardarCos pedido{std::move(cos)};
    co_await pedir(std::move(pedido));
  }
}

QCoro::Task<void> Sessao::_guardarCosEmFundo() {
  try {
    co_await guardarCos(_cos);
  } catch (...) {  // the look stays on this device; the next start-up or save sends it again
    registo::falha(registoRede(), "background look upload", std::current_exception());
  }
}

// ---------------------------------------------------------------- inventory and missions

QCoro::Task<protocolo::api::Inventario> Sessao::carregarInventario() {
  QPointer<Sessao> self(this);
  protocolo::api::Inventario r = co_await pedir(protocolo::api::LerInventario{});
  if (!self) co_return r;
  _inventario = r;
  emit mudou();
  co_return r;
}

QCoro::Task<protocolo::api::Missoes> Sessao::carregarMissoes() {
  QPointer<Sessao> self(this);
  protocolo::api::Missoes r = co_await pedir(protocolo::api::LerMissoes{});
  if (self) _aplicarMissoes(r);
  co_return r;
}

void Sessao::_aplicarMissoes(const protocolo::api::Missoes& resposta) {
  if (!_perfil) return;
  if (const auto& n = resposta.nivel) {
    if (n->nivel) _perfil->nivel = *n->nivel;
    if (n->temXp) _perfil->xp = n->xp;
    if (n->temXpProximo) _perfil->xpProximo = n->xpProximo;
  }
  if (resposta.porReclamar) _perfil->porReclamar = *resposta.porReclamar;
  ++_versaoPerfil;
  emit mudou();
}

QCoro::Task<protocolo::api::Missoes> Sessao::trocarMissao(std::optional<SlotMissao> missao) {
  QPointer<Sessao> self(this);
  QCoro::Task<protocolo::api::Missoes> tarefa = pedir(protocolo::api::TrocarMissao{std::move(missao)});
  protocolo::api::Missoes r = co_await std::move(tarefa);
  if (self) _aplicarMissoes(r);
  co_return r;
}

QCoro::Task<protocolo::api::MissaoReclamada> Sessao::reclamarMissao(std::optional<SlotMissao> missao) {
  QPointer<Sessao> self(this);
  QCoro::Task<protocolo::api::MissaoReclamada> tarefa =
      pedir(protocolo::api::ReclamarMissao{std::move(missao)});
  protocolo::api::MissaoReclamada r = co_await std::move(tarefa);
  if (self) _atualizarFundo();
  co_return r;
}

QCoro::Task<protocolo::api::PasseReclamado> Sessao::reclamarPasse(std::int64_t nivel) {
  QPointer<Sessao> self(this);
  protocolo::api::PasseReclamado r = co_await pedir(protocolo::api::ReclamarPasse{nivel});
  if (self) _atualizarFundo();
  co_return r;
}

// ---------------------------------------------------------------- profile getters

QString Sessao::nome() const {
  return qtexto(_perfil ? _perfil->nome : std::string("You"));
}

int Sessao::nivel() const {
  return _perfil ? static_cast<int>(_perfil->nivel) : 1;
}

std::int64_t Sessao::moeda() const {
  return _perfil ? _perfil->moeda : 0;
}

int Sessao::porReclamar() const {
  const std::int64_t n = _perfil ? _perfil->porReclamar : 0;
  return static_cast<int>(std::min<std::int64_t>(n, std::numeric_limits<int>::max()));
}

std::optional<QString> Sessao::carteira() const {
  if (_perfil && _perfil->carteira) return qtexto(*_perfil->carteira);
  return std::nullopt;
}

std::map<int, int> Sessao::cartas() const {
  return _perfil ? _perfil->cartas : std::map<int, int>{};
}

bool Sessao::cartasLivres() const {
  return _perfil && _perfil->cartasLivres;
}

const ResumoLiga& Sessao::liga() const {
  static const ResumoLiga padrao;
  return _perfil ? _perfil->liga : padrao;
}

const ResumoCaixas& Sessao::caixas() const {
  static const ResumoCaixas padrao;
  return _perfil ? _perfil->caixas : padrao;
}

std::optional<ResumoCla> Sessao::cla() const {
  return _perfil ? _perfil->cla : std::nullopt;
}

bool Sessao::aceitouTermos() const {
  return _perfil && _perfil->termos;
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
  // However many pushes come, one read runs and at most one more follows it: the pushes that arrived
  // while a read was on its way may postdate what it reads.
  if (_perfilEmCurso) {
    _perfilDeNovo = true;
    return;
  }
  emFundo(_lerPerfilEmFundo());
}

QCoro::Task<void> Sessao::_lerPerfilEmFundo() {
  QPointer<Sessao> self(this);
  _perfilEmCurso = true;
  do {
    _perfilDeNovo = false;
    try {
      co_await atualizarPerfil();
    } catch (...) {  // a background reload: the next push or start-up tries again
      registo::falha(registoRede(), "background profile read", std::current_exception());
    }
    if (!self) co_return;
  } while (_perfilDeNovo);
  _perfilEmCurso = false;
}

// ---------------------------------------------------------------- lobby channel

QCoro::Task<void> Sessao::_ligarLobby() {
  if (!temToken() || _canal->existe() || _banido) co_return;
  QPointer<Sessao> self(this);
  const quint64 geracao = _pedidos->geracaoToken();  // the account this ticket is asked for
  std::optional<QString> bilhete;
  bool contaRejeitada = false;
  try {
    bilhete = co_await _canal->pedirBilhete();
  } catch (const ErroApi& e) {
    contaRejeitada = e.codigo == 401;
    if (!contaRejeitada) registo::falha(registoRede(), "lobby ticket", std::current_exception());
  } catch (...) {  // retried on the growing delays below
    registo::falha(registoRede(), "lobby ticket", std::current_exception());
  }
  if (!self) co_return;
  // Banned, deleted or replaced meanwhile: this answer belongs to another account.
  if (_banido || !temToken() || _pedidos->geracaoToken() != geracao) co_return;
  if (contaRejeitada) {
    _bilheteRecusado = true;
    _geracaoRecusada = geracao;
    if (_aIniciar) co_return;  // the start-up under way opens the channel itself
    emFundo(iniciar());
    co_return;
  }
  if (!bilhete) {
    _armar(_espera(), true);
    co_return;
  }
  _canal->abrir(*bilhete);  // nothing when a channel was opened while the ticket was on its way
}

void Sessao::_canalAberto() {
  _erro.reset();
  _falhas = 0;
  _bilheteRecusado = false;
  emit mudou();
}

void Sessao::_canalFechado(CanalLobby::Fim fim) {
  switch (fim) {
    case CanalLobby::Fim::banido:
      _banido = true;
      _erro = textos::banido;
      _temporizador->parar();
      emit mudou();
      return;
    case CanalLobby::Fim::semVolta:
      emit mudou();
      return;
    case CanalLobby::Fim::ocupado:
      emit mudou();
      _armar(fecho::esperaOcupadoMs, true);
      return;
    case CanalLobby::Fim::voltar:
      emit mudou();
      _armar(_espera(), true);
      return;
  }
}

void Sessao::_fecharLobby() {
  _canal->fechar();
  _temporizador->parar();
}

bool Sessao::entrarFila(const QString& modo) {
  return _canal->entrarFila(modo);
}

void Sessao::sairFila() {
  _canal->sairFila();
}

void Sessao::enviarChat(const QString& texto) {
  _canal->enviarChat(texto);
}

QCoro::Task<void> Sessao::carregarChat() {
  return _canal->carregarChat();
}

QUrl Sessao::urlSala(const protocolo::lobby::Sala& sala) const {
  return _canal->urlSala(sala);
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
