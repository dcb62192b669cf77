// The real room server program against a scripted lobby: registration with the secret, a room handed over,
// players' WebSockets with their tickets, a short match to its end frame, the result posted once, and the
// connection bounds. Real sockets on 127.0.0.1.
#include <gtest/gtest.h>
#include <QWebSocket>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cliente_http.h"
#include "logic/protocolo/api_salas.h"
#include "rede/cliente_sala.h"
#include "sala/sala.h"
#include "support/lobby_teste.h"
#include "support/processo_lobby.h"

namespace skirmara::teste {
namespace {

using Json = nlohmann::json;
namespace api = protocolo::api;

const std::string programa = SKIRMARA_SALA_BIN;
const std::string sala = "s1-0123456789abcdef";

// Players 0 and 3 are people with tickets "t0" and "t3".
api::SalaAtribuida definicao() {
  api::SalaAtribuida d;
  d.modo = "casual";
  d.sala = sala;
  d.semente = 11;
  d.mapa = 2;
  for (int i = 0; i < 6; ++i) {
    api::JogadorSala l;
    l.nome = "P" + std::to_string(i);
    l.equipa = i < 3 ? "laranja" : "azul";
    if (i == 0 || i == 3) {
      l.jid = 100 + i;
      l.bilhete = sala::sha256Hex("t" + std::to_string(i));
    }
    d.jogadores.push_back(l);
  }
  return d;
}

// The lobby side: the first registration with the right secret gets the room, later ones nothing; a result
// gets player 100's boxes.
struct LobbyFalso {
  LobbyFalso() {
    lobby.setManipulador([this](const PedidoGravado& p) -> std::optional<Resposta> {
      if (p.cabecalho("authorization") != QByteArray("Bearer segredo"))
        return Resposta::de(Json{{"erro", "Wrong room secret."}}, 403);
      if (p.caminho == "/api/salas/registo") {
        if (entregue) return Resposta::de(Json{{"salas", Json::array()}});
        entregue = true;
        return Resposta::de(api::SalasNovas{{definicao()}}.toJson());
      }
      if (p.caminho == "/api/salas/resultado") {
        if (falhasResultado > 0) {
          --falhasResultado;
          return Resposta::de(Json{{"erro", "busy"}}, 503);
        }
        return Resposta::de(Json{{"caixas", {{"100", {{"ganhas", 1}, {"progresso", 3}}}}}});
      }
      return std::nullopt;
    });
  }
  std::string url() const { return lobby.url().toString().toStdString(); }

  LobbyTeste lobby;
  bool entregue = false;
  int falhasResultado = 0;  // results answered 503 before the good answer
};

// A player's WebSocket: every text frame as JSON, and how it ended.
class Jogador {
 public:
  Jogador(int porta, const std::string& caminho) {
    QObject::connect(&ws, &QWebSocket::connected, [this] { aberto = true; });
    QObject::connect(&ws, &QWebSocket::disconnected, [this] {
      fechado = true;
      codigo = ws.closeCode();
    });
    QObject::connect(&ws, &QWebSocket::textMessageReceived, [this](const QString& t) {
      frames.push_back(Json::parse(t.toStdString(), nullptr, false));
    });
    ws.open(QUrl(QString::fromStdString("ws://127.0.0.1:" + std::to_string(porta) + caminho)));
  }
  static std::string caminho(const std::string& bilhete) { return "/sala/" + sala + "?b=" + bilhete; }

  void enviar(const Json& frame) { ws.sendTextMessage(QString::fromStdString(frame.dump())); }
  void ping() { enviar({{"t", "ping"}, {"c", 1}}); }
  // The first frame of kind t from index `desde` on; null when none comes in time.
  const Json* esperar(const std::string& t, std::size_t desde = 0, int ms = 20'000) {
    const Json* achado = nullptr;
    esperarAte(
        [&] {
          for (std::size_t i = desde; i < frames.size(); ++i)
            if (frames[i].value("t", "") == t) {
              achado = &frames[i];
              return true;
            }
          return false;
        },
        ms);
    return achado;
  }
  bool esperarFecho(int ms = 20'000) {
    return esperarAte([&] { return fechado; }, ms);
  }

  QWebSocket ws;
  std::vector<Json> frames;
  bool aberto = false;
  bool fechado = false;
  int codigo = 0;
};

std::vector<std::string> linha(const LobbyFalso& l, std::vector<std::string> mais) {
  std::vector<std::string> a{"--listen", "127.0.0.1:0", "--lobby", l.url(), "--secret", "segredo"};
  a.insert(a.end(), mais.begin(), mais.end());
  return a;
}

TEST(SalaPrograma, AShortMatchEndsWithTheLobbysBoxesAndOneResult) {
  LobbyFalso lobby;
  ProcessoLobby proc(
      programa, linha(lobby, {"--match-seconds", "3", "--countdown-seconds", "0.5", "--wait-seconds", "20"}));
  proc.sinalFim = SIGINT;  // stops at once, rooms or not
  const auto porta = proc.porta();
  ASSERT_TRUE(porta) << proc.saida();
  const auto registo = lobby.lobby.esperarPedido("/api/salas/registo");
  ASSERT_TRUE(registo);
  EXPECT_EQ(registo->metodo, "POST");
  const auto lidoRegisto = api::RegistoSala::de(registo->json());
  ASSERT_TRUE(lidoRegisto);
  EXPECT_EQ(lidoRegisto->toJson(),
            (api::RegistoSala{"s1", "127.0.0.1:" + std::to_string(*porta), 50, 0}.toJson()));
  ASSERT_TRUE(lobby.lobby.esperarPedido("/api/salas/registo", 2));  // the room is here from now on

  Jogador a(*porta, Jogador::caminho("t0"));
  const Json* ini = a.esperar("ini");
  ASSERT_TRUE(ini);
  EXPECT_EQ((*ini)["eu"], 0);
  EXPECT_EQ((*ini)["fase"], "espera");
  EXPECT_EQ((*ini)["mapa"], 2);
  EXPECT_EQ((*ini)["jogadores"].size(), 6u);
  Jogador b(*porta, Jogador::caminho("t3"));
  ASSERT_TRUE(b.esperar("ini"));
  ASSERT_TRUE(a.esperar("contagem"));
  ASSERT_TRUE(a.esperar("comeca"));
  ASSERT_TRUE(a.esperar("e"));

  a.enviar(Json{{"t", "in"},
                {"e",
                 {{{"s", 1}, {"mx", 1}, {"my", 0}, {"ax", 1}, {"ay", 0}, {"f", true}},
                  {{"s", 2}, {"mx", 1}, {"my", 0}, {"ax", 1}, {"ay", 0}, {"f", true}}}}});
  const bool ack =
      esperarAte([&] { return !a.frames.empty() && a.frames.back().value("ack", 0) == 2; }, 5000);
  EXPECT_TRUE(ack);

  // B drops and comes back with its ticket: "ini" in the running phase.
  b.ws.abort();
  Jogador b2(*porta, Jogador::caminho("t3"));
  const Json* ini2 = b2.esperar("ini");
  ASSERT_TRUE(ini2);
  EXPECT_EQ((*ini2)["fase"], "jogo");
  EXPECT_EQ((*ini2)["eu"], 3);

  const Json* fim = a.esperar("fim", 0, 20'000);
  ASSERT_TRUE(fim);
  EXPECT_EQ((*fim)["caixas"], (Json{{"ganhas", 1}, {"progresso", 3}}));
  EXPECT_EQ((*fim)["tabela"].size(), 6u);
  const Json* fimB = b2.esperar("fim");
  ASSERT_TRUE(fimB);
  EXPECT_FALSE(fimB->contains("caixas"));
  ASSERT_TRUE(a.esperarFecho());
  EXPECT_EQ(a.codigo, sala::fechoNormal);

  const auto resultado = lobby.lobby.esperarPedido("/api/salas/resultado");
  ASSERT_TRUE(resultado);
  const auto lido = api::ResultadoSala::de(resultado->json());
  ASSERT_TRUE(lido) << resultado->corpo.toStdString();
  EXPECT_EQ(lido->sala, sala);
  ASSERT_EQ(lido->jogadores.size(), 2u);
  EXPECT_EQ(lido->jogadores[0].jid, 100);
  EXPECT_TRUE(lido->jogadores[0].ficou);
  EXPECT_EQ(lido->pontos[0], (*fim)["pontos"][0]);

  // Sync point: a heartbeat after the end reports the room gone; the result was posted once.
  const bool vazio = esperarAte(
      [&] {
        const auto ultimo = lobby.lobby.pedidosPara("/api/salas/registo").back().json();
        return ultimo.value("salas", -1) == 0 && lobby.lobby.contar("/api/salas/resultado") >= 1;
      },
      10'000);
  ASSERT_TRUE(vazio);
  EXPECT_EQ(lobby.lobby.contar("/api/salas/resultado"), 1);
  EXPECT_EQ(proc.parar(), 0);
}

// SIGTERM closes the server: its heartbeat offers no free place, the running match plays to its end frame,
// and then the program ends by itself.
TEST(SalaPrograma, ASignalLetsTheRunningMatchEndBeforeTheServerStops) {
  LobbyFalso lobby;
  ProcessoLobby proc(programa, linha(lobby, {"--match-seconds", "2", "--countdown-seconds", "0.2",
                                             "--wait-seconds", "0.5"}));
  const auto porta = proc.porta();
  ASSERT_TRUE(porta) << proc.saida();
  ASSERT_TRUE(lobby.lobby.esperarPedido("/api/salas/registo", 2));
  Jogador a(*porta, Jogador::caminho("t0"));
  ASSERT_TRUE(a.esperar("comeca"));
  proc.sinal(SIGTERM);
  const bool cheio = esperarAte(
      [&] {
        const auto ultimo = lobby.lobby.pedidosPara("/api/salas/registo").back().json();
        return ultimo.value("capacidade", -1) == 1 && ultimo.value("salas", -1) == 1;
      },
      5'000);
  EXPECT_TRUE(cheio);
  EXPECT_TRUE(proc.vivo());
  const Json* fim = a.esperar("fim");
  ASSERT_TRUE(fim);
  EXPECT_EQ((*fim)["caixas"], (Json{{"ganhas", 1}, {"progresso", 3}}));
  EXPECT_EQ(lobby.lobby.contar("/api/salas/resultado"), 1);
  ASSERT_TRUE(proc.esperarFim(std::chrono::seconds(10)));
  EXPECT_EQ(proc.parar(), 0);
}

// The game's own match source plays the room: phases in order, its soldier moved by its input, the end
// screen's boxes (the lobby failing the first post of the result).
TEST(SalaPrograma, TheGamesOnlineSourcePlaysAMatchThroughToTheEnd) {
  LobbyFalso lobby;
  lobby.falhasResultado = 1;
  ProcessoLobby proc(
      programa, linha(lobby, {"--match-seconds", "3", "--countdown-seconds", "0.5", "--wait-seconds", "0"}));
  proc.sinalFim = SIGINT;  // stops at once, rooms or not
  const auto porta = proc.porta();
  ASSERT_TRUE(porta) << proc.saida();
  ASSERT_TRUE(lobby.lobby.esperarPedido("/api/salas/registo", 2));

  FonteOnline fonte(
      QUrl(QString::fromStdString("ws://127.0.0.1:" + std::to_string(*porta) + Jogador::caminho("t0"))),
      QStringLiteral("casual"));
  std::vector<skirmara::Fase> fases;
  double xInicio = -1;
  double xJogo = -1;
  QTimer quadro;
  QObject::connect(&quadro, &QTimer::timeout, [&] {
    fonte.partida().movimento = {1, 0};
    fonte.update(1.0 / 60);
    if (fases.empty() || fases.back() != fonte.fase()) fases.push_back(fonte.fase());
    if (fonte.fase() == skirmara::Fase::jogo && fonte.eu()) {
      if (xInicio < 0 && fonte.eu()->pos.x > 0) xInicio = fonte.eu()->pos.x;
      xJogo = fonte.eu()->pos.x;
    }
  });
  quadro.start(16);
  ASSERT_TRUE(esperarAte([&] { return fonte.fase() == skirmara::Fase::fim; }, 30'000))
      << std::string(nomeFase(fonte.fase()));
  quadro.stop();
  if (fases.back() != fonte.fase()) fases.push_back(fonte.fase());  // "fim" came between two frames
  EXPECT_EQ(fonte.euId(), 0);
  EXPECT_EQ(fonte.partida().soldados.size(), 6u);
  EXPECT_EQ(fonte.partida().estado, EstadoPartida::terminada);
  EXPECT_EQ(fonte.caixas(), (Json{{"ganhas", 1}, {"progresso", 3}}));
  EXPECT_NE(std::find(fases.begin(), fases.end(), skirmara::Fase::jogo), fases.end());
  EXPECT_EQ(std::count(fases.begin(), fases.end(), skirmara::Fase::fim), 1);
  EXPECT_EQ(std::count(fases.begin(), fases.end(), skirmara::Fase::religa), 0);
  // Orange starts on the left and walked right for most of the match (walls may stop it short).
  EXPECT_GT(xJogo - xInicio, 100);
  EXPECT_EQ(lobby.lobby.contar("/api/salas/resultado"), 2);
  fonte.fechar();
}

TEST(SalaPrograma, BadTicketsBigFramesAndSilentPlayersAreCut) {
  LobbyFalso lobby;
  ProcessoLobby proc(
      programa, linha(lobby, {"--countdown-seconds", "0", "--wait-seconds", "0", "--idle-seconds", "1.5"}));
  proc.sinalFim = SIGINT;  // stops at once, rooms or not
  const auto porta = proc.porta();
  ASSERT_TRUE(porta) << proc.saida();
  ASSERT_TRUE(lobby.lobby.esperarPedido("/api/salas/registo", 2));

  for (const std::string& caminho :
       {Jogador::caminho("errado"), Jogador::caminho(""), std::string("/sala/s1-ffffffffffffffff?b=t0"),
        Jogador::caminho(sala::sha256Hex("t0"))}) {
    Jogador j(*porta, caminho);
    ASSERT_TRUE(j.esperarFecho()) << caminho;
    EXPECT_EQ(j.codigo, sala::fechoDefinitivo) << caminho;
    EXPECT_TRUE(j.frames.empty()) << caminho;
  }
  const RespostaHttpTeste simples = pedir(*porta, "GET", "/sala/" + sala + "?b=t0");
  EXPECT_EQ(simples.estado, 404);
  EXPECT_FALSE(simples.erro().empty());

  Jogador grande(*porta, Jogador::caminho("t0"));
  ASSERT_TRUE(grande.esperar("ini"));
  grande.enviar(Json{{"t", "ping"}, {"c", std::string(100'000, 'x')}});
  ASSERT_TRUE(grande.esperarFecho());
  EXPECT_EQ(grande.codigo, 1009);  // too big

  // Player 3 never says a word; player 0 keeps pinging and watches soldier 3 play on as a bot.
  Jogador mudo(*porta, Jogador::caminho("t3"));
  Jogador a(*porta, Jogador::caminho("t0"));
  ASSERT_TRUE(a.esperar("ini"));
  ASSERT_TRUE(mudo.esperar("ini"));
  QTimer pings;
  QObject::connect(&pings, &QTimer::timeout, [&] { a.ping(); });
  pings.start(300);
  ASSERT_TRUE(mudo.esperarFecho(10'000));
  EXPECT_EQ(mudo.codigo, sala::fechoInativo);
  const std::size_t depois = a.frames.size();
  ASSERT_TRUE(a.esperar("e", depois));
  const Json primeira = a.frames.back()["s"][3];
  esperarAte([] { return false; }, 1000);
  ASSERT_FALSE(a.fechado);
  const Json segunda = a.frames.back()["s"][3];
  EXPECT_NE(primeira, segunda);
  EXPECT_FALSE(a.fechado);
  EXPECT_EQ(proc.parar(), 0);
}

TEST(SalaPrograma, UnderAgonesTheSidecarHearsReadyAllocatedHealthAndShutdown) {
  LobbyFalso lobby;
  LobbyTeste sdk;
  sdk.setManipulador([](const PedidoGravado& p) {
    if (p.caminho == "/gameserver")
      return std::optional<Resposta>(Resposta::de(
          Json::parse(R"({"status":{"address":"10.1.2.3","ports":[{"name":"sala","port":7123}]}})")));
    return std::optional<Resposta>(Resposta::de(Json::object()));
  });
  ::setenv("AGONES_SDK_HTTP_PORT", std::to_string(sdk.porta()).c_str(), 1);
  ProcessoLobby proc(programa, linha(lobby, {"--agones", "--match-seconds", "1", "--countdown-seconds", "0",
                                             "--wait-seconds", "0.2"}));
  proc.sinalFim = SIGINT;  // stops at once, rooms or not
  ::unsetenv("AGONES_SDK_HTTP_PORT");
  ASSERT_TRUE(proc.porta()) << proc.saida();
  ASSERT_TRUE(sdk.esperarPedido("/shutdown", 1, 20'000));
  std::optional<int> codigo;
  ASSERT_TRUE(esperarAte(
      [&] { return (codigo = proc.esperarFim(std::chrono::milliseconds(10))).has_value(); }, 10'000));
  EXPECT_EQ(*codigo, 0);
  std::vector<QString> caminhos;
  for (const auto& p : sdk.pedidos()) {
    if (p.caminho == "/gameserver") continue;
    EXPECT_EQ(p.metodo, "POST");
    if (caminhos.empty() || caminhos.back() != p.caminho) caminhos.push_back(p.caminho);
  }
  ASSERT_GE(caminhos.size(), 3u);
  EXPECT_EQ(caminhos.front(), "/ready");
  EXPECT_EQ(caminhos.back(), "/shutdown");
  EXPECT_NE(std::find(caminhos.begin(), caminhos.end(), "/allocate"), caminhos.end());
  EXPECT_NE(std::find(caminhos.begin(), caminhos.end(), "/health"), caminhos.end());
  EXPECT_EQ(lobby.lobby.contar("/api/salas/resultado"), 1);
  const auto registo = lobby.lobby.esperarPedido("/api/salas/registo");
  ASSERT_TRUE(registo);
  EXPECT_EQ(registo->json()["capacidade"], 1);
  EXPECT_EQ(registo->json()["endereco"], "10.1.2.3:7123");  // where Agones says the server is reached
}

}  // namespace
}  // namespace skirmara::teste
