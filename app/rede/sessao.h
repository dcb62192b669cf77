// The one session with the lobby server: account, profile, REST requests, lobby channel, queue and clan chat.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <nlohmann/json.hpp>

#include "logic/aleatorio.h"
#include "logic/cosmeticos.h"
#include "platform/opcoes.h"
#include "rede/erro_api.h"

class QNetworkAccessManager;
class QWebSocket;

namespace skirmara {

class Preferencias;
class Relogio;
class Segredos;
class Temporizador;

// One clan chat message.
struct MensagemChat {
  qint64 id = 0;
  qint64 jogador = 0;
  std::optional<QString> nome;
  QString texto;

  // None unless "id", "jogador", "ts" are integers, "texto" a string and "nome" a string or null/absent.
  static std::optional<MensagemChat> de(const nlohmann::json& valor);
};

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
  bool temToken() const { return _token.has_value(); }  // the token itself never leaves the session
  const std::optional<nlohmann::json>& perfil() const { return _perfil; }
  const Cosmetico& cos() const { return _cos; }
  bool ligado() const { return _ligado; }
  bool banido() const { return _banido; }
  const std::optional<QString>& erro() const { return _erro; }
  int online() const { return _online; }
  const QString& estado() const { return _estado; }
  // Wall-clock milliseconds (of relogio()) when the player entered the queue.
  std::optional<qint64> filaDesde() const { return _filaDesde; }
  const std::vector<MensagemChat>& chat() const { return _chat; }
  const std::optional<nlohmann::json>& inventario() const { return _inventario; }
  bool aIniciar() const { return _aIniciar; }
  Relogio& relogio() const { return _relogio; }
  const Opcoes& opcoes() const { return _opcoes; }

  // --- Profile getters, with the defaults of a missing key ---
  QString nome() const;
  int nivel() const;
  int moeda() const;
  int porReclamar() const;
  std::optional<QString> carteira() const;
  std::map<int, int> cartas() const;
  bool cartasLivres() const;
  nlohmann::json liga() const;
  nlohmann::json caixas() const;
  std::optional<nlohmann::json> cla() const;
  bool aceitouTermos() const;

  // --- Requests: fail with ErroApi, or json::ErroForma for an answer of the wrong shape ---
  QCoro::Task<nlohmann::json> get(QString caminho);
  QCoro::Task<nlohmann::json> post(QString caminho, nlohmann::json corpo = nlohmann::json::object());

  // --- Account and profile ---
  QCoro::Task<void> iniciar();  // never fails
  QCoro::Task<void> atualizarPerfil(bool forcar = false);
  QCoro::Task<void> aceitarTermos();
  QCoro::Task<void> mudarNome(QString nome);
  QCoro::Task<void> apagarConta();
  QCoro::Task<void> guardarCos(Cosmetico cos);

  // --- Inventory and missions ---
  QCoro::Task<nlohmann::json> carregarInventario();
  QCoro::Task<nlohmann::json> carregarMissoes();
  QCoro::Task<nlohmann::json> trocarMissao(nlohmann::json missao);
  QCoro::Task<nlohmann::json> reclamarMissao(nlohmann::json missao);
  QCoro::Task<nlohmann::json> reclamarPasse(int nivel);

  // --- Lobby channel, queue and chat ---
  bool entrarFila(const QString& modo);  // false (nothing sent) while the channel is not open
  void sairFila();
  void enviarChat(const QString& texto);
  QCoro::Task<void> carregarChat();

  // --- Addresses ---
  QString servidorWs() const;                      // base URL with http → ws (https → wss)
  QUrl urlSala(const nlohmann::json& sala) const;  // servidorWs + "/sala/" + id + "?b=" + ticket
  bool urlDeConfianca(const QString& url) const;   // https on the web pages' host only
  static QString servidorWs(const QUrl& base);
  static bool urlDeConfianca(const QString& url, const QUrl& web);

  // The lobby frame handler, reachable for tests and fuzzing: the text of one frame.
  void tratarMensagem(const QString& texto) { _mensagem(texto); }
  // The retry delay of the next attempt (advances the failure count), for tests.
  qint64 proximaEspera() { return _espera(); }
  // Whether a retry or reconnection is armed, and its delay.
  bool retryArmado() const;
  qint64 retryMs() const;

 signals:
  void mudou();
  void sala(const nlohmann::json& sala);
  void erro(const QString& texto);
  void aviso(const QString& texto);

 private:
  QCoro::Task<nlohmann::json> _pedido(QString metodo, QString caminho, bool autenticar = true,
                                      std::optional<nlohmann::json> corpo = std::nullopt);
  QCoro::Task<void> _novaConta();
  QCoro::Task<void> _carregarToken();
  void _aplicarMissoes(const nlohmann::json& resposta);
  qint64 _espera();
  void _armar(qint64 ms, bool ligarLobby);
  void _atualizarFundo();

  QCoro::Task<void> _ligarLobby();
  void _mensagem(const QString& texto);
  void _enviar(const nlohmann::json& objeto);
  void _fechou(QWebSocket* canal);
  void _fecharLobby();

  Opcoes _opcoes;
  Relogio& _relogio;
  Preferencias& _preferencias;
  Segredos& _segredos;
  Aleatorio _aleatorio;
  QNetworkAccessManager* _rede = nullptr;
  QSslConfiguration _ssl;  // the default CAs plus the options' extra one

  std::optional<QString> _token;
  std::optional<nlohmann::json> _perfil;
  Cosmetico _cos;
  bool _ligado = false;
  bool _banido = false;
  std::optional<QString> _erro;
  int _online = 0;
  QString _estado = QStringLiteral("fora");
  std::optional<qint64> _filaDesde;
  std::vector<MensagemChat> _chat;
  std::optional<nlohmann::json> _inventario;

  QPointer<QWebSocket> _canal;
  Temporizador* _temporizador = nullptr;
  bool _temporizadorLigaLobby = false;
  Temporizador* _ping = nullptr;
  bool _aIniciar = false;
  int _falhas = 0;
};

}  // namespace skirmara
