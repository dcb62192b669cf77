// The real lobby and the real room server together: a player queues on the lobby channel, the room goes
// to the room server with its heartbeat, the game's own online source plays it through the lobby's relay,
// and the end screen gets the rewards the lobby counted.
#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "logic/protocolo/lobby.h"
#include "logic/recompensa.h"
#include "rede/cliente_sala.h"
#include "test_canal_comum.h"

namespace skirmara::teste {
namespace {

using Json = nlohmann::json;

TEST(SalaComLobby, AQueuedPlayerPlaysThroughTheRelayAndGetsItsRewards) {
  const std::string segredo = "room-secret-e2e";
  PastaTemporaria pasta;
  ProcessoLobby lobby(SKIRMARA_LOBBY_BIN,
                      {"--listen", "127.0.0.1:0", "--data-dir", pasta.caminho().string(), "--bots-after", "0",
                       "--room-secret", segredo},
                      true);
  const auto portaLobby = lobby.porta();
  ASSERT_TRUE(portaLobby) << lobby.saida();
  ProcessoLobby sala(
      SKIRMARA_SALA_BIN,
      {"--listen", "127.0.0.1:0", "--lobby", "http://127.0.0.1:" + std::to_string(*portaLobby), "--secret",
       segredo, "--id", "e2e", "--match-seconds", "3", "--countdown-seconds", "0.5"});
  sala.sinalFim = SIGINT;  // stops at once, rooms or not
  ASSERT_TRUE(sala.porta()) << sala.saida();

  const auto conta = pedir(*portaLobby, "POST", "/api/conta", std::string("{}"));
  ASSERT_EQ(conta.estado, 200) << conta.corpo;
  const std::string token = conta.json().value("token", "");
  const std::int64_t id = pedir(*portaLobby, "GET", "/api/eu", std::nullopt, token).json().value("id", 0);
  const std::string b =
      pedir(*portaLobby, "POST", "/api/ws", std::string("{}"), token).json().value("bilhete", "");
  ClienteCanal canal(*portaLobby, b);
  ASSERT_TRUE(canal.abrir());
  // Queued only once the room server is live (its heartbeat comes every 500 ms).
  const Json* atribuida = nullptr;
  for (int tentativa = 0; tentativa < 20 && !atribuida; ++tentativa) {
    canal.enviar({{"t", "fila"}, {"modo", "casual"}});
    atribuida = canal.esperar("sala", 0);
    if (!atribuida) canal.enviar({{"t", "sair_fila"}});
  }
  ASSERT_TRUE(atribuida);
  const auto frame = protocolo::lobby::Sala::de(*atribuida);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->sala.rfind("e2e-", 0), 0u) << frame->sala;

  FonteOnline fonte(QUrl(QString::fromStdString("ws://127.0.0.1:" + std::to_string(*portaLobby) + "/sala/" +
                                                frame->sala + "?b=" + frame->bilhete)),
                    QStringLiteral("casual"));
  QTimer quadro;
  bool jogou = false;
  QObject::connect(&quadro, &QTimer::timeout, [&] {
    fonte.partida().movimento = {1, 0};
    fonte.partida().aDisparar = true;
    fonte.update(1.0 / 60);
    jogou = jogou || fonte.fase() == Fase::jogo;
  });
  quadro.start(16);
  ASSERT_TRUE(esperarAte([&] { return fonte.fase() == Fase::fim; }, 40'000))
      << std::string(nomeFase(fonte.fase())) << "\n"
      << lobby.saida();
  quadro.stop();
  EXPECT_TRUE(jogou);
  ASSERT_TRUE(fonte.euId());
  EXPECT_EQ(fonte.partida().soldados.size(), 6u);
  EXPECT_EQ(fonte.partida().soldados[static_cast<std::size_t>(*fonte.euId())].jid, id);
  // The rewards the lobby counted for this match, as the end screen reads them.
  ASSERT_TRUE(fonte.caixas().is_object()) << fonte.caixas().dump();
  const RecompensaPartida r = RecompensaPartida::de(fonte.caixas());
  EXPECT_GE(r.partidasPorCaixa, 1);
  fonte.fechar();
  EXPECT_EQ(sala.parar(), 0);
  EXPECT_EQ(lobby.parar(), 0);
}

}  // namespace
}  // namespace skirmara::teste
