// The real lobby server for the channel and clan tests: accounts, REST calls and a WebSocket client on
// the channel that records what it is sent.
#pragma once

#include <gtest/gtest.h>
#include <QWebSocket>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cliente_http.h"
#include "lobby/armazem.h"
#include "logic/protocolo/api.h"
#include "logic/protocolo/api_conta.h"
#include "postgres_temporario.h"
#include "support/lobby_teste.h"
#include "support/processo_lobby.h"

namespace skirmara::teste {

// A channel client: every text frame as JSON, and how it ended.
class ClienteCanal {
 public:
  explicit ClienteCanal(int porta, const std::string& bilhete) {
    QObject::connect(&ws, &QWebSocket::connected, [this] { aberto = true; });
    QObject::connect(&ws, &QWebSocket::disconnected, [this] {
      fechado = true;
      codigo = ws.closeCode();
    });
    QObject::connect(&ws, &QWebSocket::textMessageReceived, [this](const QString& t) {
      frames.push_back(nlohmann::json::parse(t.toStdString(), nullptr, false));
    });
    ws.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws?b=%2")
                     .arg(porta)
                     .arg(QString::fromStdString(protocolo::api::codificar(bilhete)))));
  }
  bool abrir() {
    return esperarAte([&] { return aberto || fechado; }, 20'000) && aberto;
  }
  void enviar(const nlohmann::json& frame) { ws.sendTextMessage(QString::fromStdString(frame.dump())); }
  // The first frame of kind t from index `desde` on; null when none comes in time.
  const nlohmann::json* esperar(const std::string& t, std::size_t desde = 0) {
    const nlohmann::json* achado = nullptr;
    esperarAte(
        [&] {
          for (std::size_t i = desde; i < frames.size(); ++i)
            if (frames[i].value("t", "") == t) {
              achado = &frames[i];
              return true;
            }
          return false;
        },
        20'000);
    return achado;
  }
  // A sync point: the server has handled everything sent before this.
  void marcar() {
    const std::size_t n = frames.size();
    enviar({{"t", "sair_fila"}});
    ASSERT_TRUE(esperar("fila", n));
  }
  std::size_t contar(const std::string& t) const {
    std::size_t n = 0;
    for (const auto& f : frames) n += f.value("t", "") == t;
    return n;
  }
  bool esperarFecho() {
    return esperarAte([&] { return fechado; }, 20'000);
  }

  QWebSocket ws;
  std::vector<nlohmann::json> frames;
  bool aberto = false;
  bool fechado = false;
  int codigo = 0;
};

// Run on each storage back end: "sqlite", or "postgresql" on a throwaway cluster (skipped without one).
class CanalReal : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { iniciarLobby({"--channel-idle", "2"}); }
  // The real lobby on this test's back end, with these options after its address and data dir (and its
  // standard error read with its output when comErros).
  void iniciarLobby(const std::vector<std::string>& mais, bool comErros = false) {
    std::vector<std::string> args{"--listen", "127.0.0.1:0", "--data-dir", pasta.caminho().string()};
    args.insert(args.end(), mais.begin(), mais.end());
    if (GetParam() == "postgresql") {
#ifndef SKIRMARA_COM_POSTGRESQL
      GTEST_SKIP() << "built without libpq";
#else
      url = postgres().novaBase();
      if (!url) GTEST_SKIP() << "no PostgreSQL to test on: " << postgres().porque();
      args.insert(args.end(), {"--database", *url});
#endif
    }
    servidor = std::make_unique<ProcessoLobby>(SKIRMARA_LOBBY_BIN, args, comErros);
    const auto p = servidor->porta();
    ASSERT_TRUE(p) << "no listening line: " << servidor->saida();
    porta = *p;
  }
  void TearDown() override {
    if (servidor) {
      EXPECT_EQ(servidor->parar(), 0);
    }
  }

  RespostaHttpTeste get(const std::string& caminho, const std::string& token) {
    return pedir(porta, "GET", caminho, std::nullopt, token);
  }
  RespostaHttpTeste post(const std::string& caminho, const nlohmann::json& corpo, const std::string& token) {
    return pedir(porta, "POST", caminho, corpo.dump(), token);
  }

  struct Conta {
    std::string token;
    std::int64_t id = 0;
  };
  Conta novaConta() {
    const auto r = pedir(porta, "POST", "/api/conta", std::string("{}"));
    EXPECT_EQ(r.estado, 200) << r.corpo;
    Conta c{r.json().value("token", "")};
    c.id = get("/api/eu", c.token).json().value("id", std::int64_t{0});
    return c;
  }
  std::string bilhete(const Conta& c) {
    return post("/api/ws", nlohmann::json::object(), c.token).json().value("bilhete", "");
  }
  std::unique_ptr<ClienteCanal> ligar(const Conta& c) {
    auto cl = std::make_unique<ClienteCanal>(porta, bilhete(c));
    EXPECT_TRUE(cl->abrir());
    return cl;
  }
  template <class F>
  void naBase(F&& f) {
    auto armazem = url ? lobby::abrirPostgresql(*url) : lobby::abrirSqlite(pasta.caminho() / "lobby.sqlite3");
    armazem->transacao(f);
  }
  void aindaResponde() {
    EXPECT_EQ(pedir(porta, "GET", "/api/eu").estado, 401);
    EXPECT_TRUE(servidor->vivo());
  }

  PastaTemporaria pasta;
  std::optional<std::string> url;
  std::unique_ptr<ProcessoLobby> servidor;
  int porta = 0;
};

}  // namespace skirmara::teste
