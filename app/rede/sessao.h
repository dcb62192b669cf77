// The one session with the lobby server: account, token, profile, start-up and retry, and the operations
// screens call. Requests go through ClientePedidos, the live channel through CanalLobby.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <nlohmann/json.hpp>

#include "logic/aleatorio.h"
#include "logic/cosmeticos.h"
#include "logic/json/leitura.h"
#include "logic/protocolo/api.h"
#include "logic/protocolo/api_conta.h"
#include "logic/protocolo/api_inventario.h"
#include "logic/protocolo/api_missoes.h"
#include "platform/opcoes.h"
#include "rede/canal_lobby.h"
#include "rede/erro_api.h"
#include "rede/textos_lobby.h"

namespace skirmara {

class ClientePedidos;
class Preferencias;
class Relogio;
class Segredos;
class Temporizador;

// Observable: mudou() after every change. Streams without replay: sala(), erro(QString), aviso().
// erro is both a getter and a signal; connect with qOverload<const QString&>(&Sessao::erro).
class Sessao : public QObject {
  Q_OBJECT
 public:
  Sessao(Opcoes opcoes, Relogio& relogio, Preferencias& preferencias, Segredos& segredos, Aleatorio aleatorio,
         QObject* parent = nullptr);
  ~Sessao() override;

  // The process session, on the process options, clock, preferences and secret store.
  static Sessao& eu();

  // --- Fields (read only) ---
  bool temToken() const;  // the token itself never leaves the request client
  const std::optional<protocolo::api::Perfil>& perfil() const { return _perfil; }
  // Changes whenever the profile is replaced, changed or dropped.
  quint64 versaoPerfil() const { return _versaoPerfil; }
  const Cosmetico& cos() const { return _cos; }
  bool ligado() const { return _canal->ligado(); }
  bool banido() const { return _banido; }
  const std::optional<QString>& erro() const { return _erro; }
  int online() const { return _canal->online(); }
  EstadoFila estado() const { return _canal->estado(); }
  // Wall-clock milliseconds (of relogio()) when the player entered the queue.
  std::optional<qint64> filaDesde() const { return _canal->filaDesde(); }
  const std::vector<MensagemChat>& chat() const { return _canal->chat(); }
  const std::optional<protocolo::api::Inventario>& inventario() const { return _inventario; }
  bool aIniciar() const { return _aIniciar; }
  Relogio& relogio() const { return _relogio; }
  const Opcoes& opcoes() const { return _opcoes; }

  // --- Profile getters, with the defaults of a missing key ---
  QString nome() const;
  int nivel() const;
  std::int64_t moeda() const;
  int porReclamar() const;
  std::optional<QString> carteira() const;
  std::map<int, int> cartas() const;
  bool cartasLivres() const;
  const ResumoLiga& liga() const;
  const ResumoCaixas& caixas() const;
  std::optional<ResumoCla> cla() const;
  bool aceitouTermos() const;

  // --- Requests ---
  // One endpoint of the lobby's API: its request sent (a body given as text byte for byte), its answer read
  // into its type. Fails with ErroApi, or json::ErroForma ("Unexpected answer from the server (key).") for an
  // answer of the wrong shape.
  template <protocolo::api::Pedido P>
  QCoro::Task<typename P::Resposta> pedir(P pedido);

  // --- Account and profile ---
  QCoro::Task<void> iniciar();  // never fails
  QCoro::Task<void> atualizarPerfil(bool forcar = false);
  QCoro::Task<void> aceitarTermos();
  QCoro::Task<void> mudarNome(QString nome);
  QCoro::Task<void> apagarConta();
  QCoro::Task<void> guardarCos(Cosmetico cos);

  // --- Inventory and missions ---
  QCoro::Task<protocolo::api::Inventario> carregarInventario();
  // The missions answers write the level, XP and claimable count they carry into the profile; a claim
  // reloads the profile behind its answer.
  QCoro::Task<protocolo::api::Missoes> carregarMissoes();
  QCoro::Task<protocolo::api::Missoes> trocarMissao(std::optional<SlotMissao> missao);
  QCoro::Task<protocolo::api::MissaoReclamada> reclamarMissao(std::optional<SlotMissao> missao);
  QCoro::Task<protocolo::api::PasseReclamado> reclamarPasse(std::int64_t nivel);

  // --- Lobby channel, queue and chat ---
  bool entrarFila(const QString& modo);  // false (nothing sent) while the channel is not open
  void sairFila();
  void enviarChat(const QString& texto);
  QCoro::Task<void> carregarChat();

  // --- Addresses ---
  QString servidorWs() const;                              // base URL with http → ws (https → wss)
  QUrl urlSala(const protocolo::lobby::Sala& sala) const;  // servidorWs + "/sala/" + id + "?b=" + ticket
  bool urlDeConfianca(const QString& url) const;           // https on the web pages' host only
  static QString servidorWs(const QUrl& base);
  static bool urlDeConfianca(const QString& url, const QUrl& web);

  // The lobby frame handler, reachable for tests and fuzzing: the text of one frame.
  void tratarMensagem(const QString& texto) { _canal->tratarFrame(texto); }
  // Opens the lobby channel when possible (start-up and the retry timer do this); public for tests.
  QCoro::Task<void> ligarLobby() { return _ligarLobby(); }
  // The retry delay of the next attempt (advances the failure count), for tests.
  qint64 proximaEspera() { return _espera(); }
  // Whether a retry or reconnection is armed, and its delay.
  bool retryArmado() const;
  qint64 retryMs() const;

 signals:
  void mudou();
  void sala(const skirmara::protocolo::lobby::Sala& sala);
  void erro(const QString& texto);
  void aviso(const QString& texto);

 private:
  // The raw requests under pedir: fail with ErroApi, or json::ErroForma for an answer of the wrong shape.
  QCoro::Task<nlohmann::json> get(QString caminho);
  QCoro::Task<nlohmann::json> post(QString caminho, nlohmann::json corpo = nlohmann::json::object());
  // The answer's text as received (checked like get's), for an answer whose key order matters.
  QCoro::Task<QByteArray> getTexto(QString caminho);
  QCoro::Task<nlohmann::json> _postTexto(QString caminho, QByteArray corpo);
  QCoro::Task<QString> _criarConta();  // a new account's token, not yet used or stored
  QCoro::Task<void> _novaConta();      // with no account on this device: the new one is stored at once
  // The stored account was refused: a new one (unless one was made this run), stored once its profile has
  // loaded.
  QCoro::Task<void> _substituirConta();
  QCoro::Task<bool> _carregarToken();      // false: the store did not answer and no token is known
  QCoro::Task<void> _guardarCosEmFundo();  // the look uploaded in the background, a failure logged
  void _aplicarMissoes(const protocolo::api::Missoes& resposta);
  qint64 _espera();
  void _armar(qint64 ms, bool ligarLobby);
  void _atualizarFundo();  // a profile push: reads coalesced, one in flight and one more queued
  QCoro::Task<void> _lerPerfilEmFundo();

  QCoro::Task<void> _ligarLobby();
  void _canalAberto();
  void _canalFechado(CanalLobby::Fim fim);
  void _fecharLobby();

  Opcoes _opcoes;
  Relogio& _relogio;
  Preferencias& _preferencias;
  Segredos& _segredos;
  Aleatorio _aleatorio;
  // Children, so they outlive every member: their end wakes pending requests only after the session's own
  // guard is cleared.
  ClientePedidos* _pedidos;
  CanalLobby* _canal;

  std::optional<protocolo::api::Perfil> _perfil;
  quint64 _versaoPerfil = 0;
  Cosmetico _cos;
  bool _banido = false;
  std::optional<QString> _erro;
  std::optional<protocolo::api::Inventario> _inventario;

  Temporizador* _temporizador;
  bool _temporizadorLigaLobby = false;
  bool _bilheteRecusado = false;  // the ticket request of this account (_geracaoRecusada) was answered 401
  quint64 _geracaoRecusada = 0;
  bool _aIniciar = false;
  int _falhas = 0;
  // The replacement for a refused account, kept here (the old token stays stored) until its profile has
  // loaded.
  std::optional<QString> _contaNova;
  // An account was made this run: a refused one is then not replaced again (a deletion still makes one).
  bool _contaCriada = false;
  bool _perfilEmCurso = false;  // a pushed profile read is on its way
  bool _perfilDeNovo = false;   // a push came meanwhile: read once more after it
};

template <protocolo::api::Pedido P>
QCoro::Task<typename P::Resposta> Sessao::pedir(P pedido) {
  using Resposta = typename P::Resposta;
  const QString caminho = QString::fromStdString(pedido.caminho());
  std::optional<protocolo::api::Lido<Resposta>> lido;
  if constexpr (protocolo::api::LidaDoTexto<Resposta>) {
    static_assert(P::metodo == protocolo::api::Metodo::get, "an answer read from its text is a GET's");
    const QByteArray texto = co_await getTexto(caminho);
    lido.emplace(
        Resposta::deTexto(std::string_view(texto.constData(), static_cast<std::size_t>(texto.size()))));
  } else if constexpr (P::metodo == protocolo::api::Metodo::get) {
    const nlohmann::json r = co_await get(caminho);
    lido.emplace(Resposta::de(r));
  } else if constexpr (protocolo::api::ComCorpoTexto<P>) {
    QByteArray corpo = QByteArray::fromStdString(pedido.corpoTexto());
    const nlohmann::json r = co_await _postTexto(caminho, std::move(corpo));
    lido.emplace(Resposta::de(r));
  } else {
    nlohmann::json corpo = pedido.toJson();
    const nlohmann::json r = co_await post(caminho, std::move(corpo));
    lido.emplace(Resposta::de(r));
  }
  if (!lido->valor) throw json::ErroForma(textos::respostaInesperada(lido->falha));
  co_return std::move(*lido->valor);
}

}  // namespace skirmara
