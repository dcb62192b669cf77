// The deployment's HAProxy configuration (server/sala/deploy/haproxy.cfg) in front of the real lobby and two
// real room servers: REST and the lobby channel reach the lobby, and each room's WebSocket goes straight to
// the room server its id names. The room servers tell the lobby an address it cannot reach, so a room that
// plays at all was routed by the proxy, not relayed by the lobby.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "logic/protocolo/lobby.h"
#include "rede/cliente_sala.h"
#include "test_canal_comum.h"

namespace skirmara::teste {
namespace {

std::string haproxy() {
  for (const char* c : {"/usr/sbin/haproxy", "/usr/bin/haproxy"})
    if (std::filesystem::exists(c)) return c;
  return {};
}

// A port nobody listens on now (the proxy binds it right after).
int portaLivre() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  int porta = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
    porta = ntohs(a.sin_port);
  ::close(s);
  return porta;
}

TEST(Proxy, RoomsGoStraightToTheRoomServerTheirIdNamesAndTheRestToTheLobby) {
  const std::string programa = haproxy();
  if (programa.empty()) GTEST_SKIP() << "haproxy is not installed (scripts/setup --test installs it)";
  const std::string segredo = "room-secret-proxy";
  PastaTemporaria pasta;
  ProcessoLobby lobby(SKIRMARA_LOBBY_BIN,
                      {"--listen", "127.0.0.1:0", "--data-dir", pasta.caminho().string(), "--bots-after", "0",
                       "--room-secret", segredo},
                      true);
  const auto portaLobby = lobby.porta();
  ASSERT_TRUE(portaLobby) << lobby.saida();
  const std::string urlLobby = "http://127.0.0.1:" + std::to_string(*portaLobby);
  // One room each, and an address the lobby's relay cannot reach.
  auto sala = [&](const char* id) {
    auto p = std::make_unique<ProcessoLobby>(
        SKIRMARA_SALA_BIN,
        std::vector<std::string>{"--listen", "127.0.0.1:0", "--lobby", urlLobby, "--secret", segredo, "--id",
                                 id, "--capacity", "1", "--public-address", "127.0.0.1:1", "--match-seconds",
                                 "30"});
    p->sinalFim = SIGINT;  // its room is still playing at the end
    return p;
  };
  const auto s1 = sala("s1");
  const auto s2 = sala("s2");
  const auto portaS1 = s1->porta();
  const auto portaS2 = s2->porta();
  ASSERT_TRUE(portaS1 && portaS2);

  const int portaProxy = portaLivre();
  ASSERT_GT(portaProxy, 0);
  ::setenv("SKIRMARA_PROXY_BIND", ("127.0.0.1:" + std::to_string(portaProxy)).c_str(), 1);
  ::setenv("SKIRMARA_LOBBY", ("127.0.0.1:" + std::to_string(*portaLobby)).c_str(), 1);
  ::setenv("SKIRMARA_SALA_S1", ("127.0.0.1:" + std::to_string(*portaS1)).c_str(), 1);
  ::setenv("SKIRMARA_SALA_S2", ("127.0.0.1:" + std::to_string(*portaS2)).c_str(), 1);
  ProcessoLobby proxy(programa, {"-db", "-f", SKIRMARA_SOURCE_DIR "/server/sala/deploy/haproxy.cfg"}, true);
  ASSERT_TRUE(
      esperarAte([&] { return pedir(portaProxy, "GET", "/api/eu").estado == 401 || !proxy.vivo(); }, 10'000));
  ASSERT_TRUE(proxy.vivo()) << proxy.saida();

  // Two players, each through the proxy: an account, a channel ticket, the queue, a room.
  std::vector<protocolo::lobby::Sala> salas;
  std::vector<std::unique_ptr<ClienteCanal>> canais;
  for (int i = 0; i < 2; ++i) {
    const auto conta = pedir(portaProxy, "POST", "/api/conta", std::string("{}"));
    ASSERT_EQ(conta.estado, 200) << conta.corpo;
    const std::string token = conta.json().value("token", "");
    const std::string b =
        pedir(portaProxy, "POST", "/api/ws", std::string("{}"), token).json().value("bilhete", "");
    canais.push_back(std::make_unique<ClienteCanal>(portaProxy, b));
    ASSERT_TRUE(canais.back()->abrir());
    // Queued once both room servers are live (their heartbeats come every 500 ms).
    const nlohmann::json* atribuida = nullptr;
    for (int tentativa = 0; tentativa < 40 && !atribuida; ++tentativa) {
      canais.back()->enviar({{"t", "fila"}, {"modo", "casual"}});
      atribuida = canais.back()->esperar("sala", 0);
      if (!atribuida) canais.back()->enviar({{"t", "sair_fila"}});
    }
    ASSERT_TRUE(atribuida);
    const auto s = protocolo::lobby::Sala::de(*atribuida);
    ASSERT_TRUE(s);
    salas.push_back(*s);
  }
  // Each server holds one room: one room each.
  std::set<std::string> servidores;
  for (const auto& s : salas) servidores.insert(s.sala.substr(0, s.sala.find('-')));
  EXPECT_EQ(servidores, (std::set<std::string>{"s1", "s2"}));

  std::vector<std::unique_ptr<FonteOnline>> fontes;
  for (const auto& s : salas)
    fontes.push_back(std::make_unique<FonteOnline>(
        QUrl(QString::fromStdString("ws://127.0.0.1:" + std::to_string(portaProxy) + "/sala/" + s.sala +
                                    "?b=" + s.bilhete)),
        QStringLiteral("casual")));
  QTimer quadro;
  QObject::connect(&quadro, &QTimer::timeout, [&] {
    for (auto& f : fontes) f->update(1.0 / 60);
  });
  quadro.start(16);
  for (auto& f : fontes) {
    ASSERT_TRUE(esperarAte([&] { return f->fase() == Fase::jogo || f->fase() == Fase::erro; }, 30'000))
        << std::string(nomeFase(f->fase())) << "\n"
        << proxy.saida();
    EXPECT_EQ(f->fase(), Fase::jogo) << std::string(nomeFase(f->fase()));
    EXPECT_EQ(f->partida().soldados.size(), 6u);
  }
  quadro.stop();
  for (auto& f : fontes) f->fechar();
}

}  // namespace
}  // namespace skirmara::teste
