// A session (or its request client alone) wired to the test lobby, a hand-moved clock, fresh preferences and
// an in-memory secret store.
#pragma once

#include <memory>
#include <string>

#include <QTcpServer>
#include <QTemporaryDir>

#include "platform/opcoes.h"
#include "platform/preferencias.h"
#include "rede/cliente_pedidos.h"
#include "rede/sessao.h"
#include "support/lobby_teste.h"
#include "support/relogio_falso.h"
#include "support/segredos_falsos.h"

namespace skirmara::teste {

// A loopback address with nothing listening on it.
inline QUrl urlSemServidor() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  const quint16 p = s.serverPort();
  s.close();
  return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(p));
}

// The request client alone, on the test lobby by default.
struct AmbientePedidos {
  RelogioFalso relogio;
  LobbyTeste lobby;
  std::unique_ptr<ClientePedidos> cliente;

  ClientePedidos& criar() { return criar(lobby.url()); }
  ClientePedidos& criar(const QUrl& base, const QString& caFile = {}) {
    cliente = std::make_unique<ClientePedidos>(base, caFile, relogio);
    return *cliente;
  }
};

struct AmbienteSessao {
  QTemporaryDir pasta;
  RelogioFalso relogio;
  LobbyTeste lobby;
  Preferencias preferencias{pasta.filePath(QStringLiteral("preferencias.ini"))};
  SegredosFalsos segredos;
  std::unique_ptr<Sessao> sessao;
  int notificacoes = 0;

  static Opcoes opcoesPara(const QUrl& lobbyUrl, const QString& dados) {
    Opcoes o;
    o.lobbyUrl = lobbyUrl;
    o.webUrl = QUrl(QStringLiteral("https://skirmara.gg"));
    o.dataDir = dados;
    return o;
  }

  // Builds the session (call after scripting the lobby and preferences if they matter at construction).
  Sessao& criar(std::uint64_t semente = 42) { return criar(lobby.url(), semente); }
  Sessao& criar(const QUrl& lobbyUrl, std::uint64_t semente = 42) {
    sessao = std::make_unique<Sessao>(opcoesPara(lobbyUrl, pasta.path()), relogio, preferencias, segredos,
                                      Aleatorio(semente));
    QObject::connect(sessao.get(), &Sessao::mudou, sessao.get(), [this] { ++notificacoes; });
    return *sessao;
  }

  // Starts the session and waits until the lobby channel is open.
  bool arrancarLigado() {
    if (!sessao) criar();
    correr(sessao->iniciar());
    return esperarAte([this] { return sessao->ligado() && lobby.canal(); });
  }
};

// Requests of a test's own through Sessao::pedir: a GET of a path, a POST of a body; success is all they
// read.
struct GetTeste {
  static constexpr protocolo::api::Metodo metodo = protocolo::api::Metodo::get;
  using Resposta = protocolo::api::Ok;
  std::string caminhoPedido;
  std::string caminho() const { return caminhoPedido; }
  nlohmann::json toJson() const { return nlohmann::json::object(); }
};

struct PostTeste {
  static constexpr protocolo::api::Metodo metodo = protocolo::api::Metodo::post;
  using Resposta = protocolo::api::Ok;
  std::string caminhoPedido;
  nlohmann::json corpo = nlohmann::json::object();
  std::string caminho() const { return caminhoPedido; }
  nlohmann::json toJson() const { return corpo; }
};

}  // namespace skirmara::teste
