// The queue, the matchmaker and the room servers' side against the real lobby: a scripted room server in
// the test registers, is handed its rooms, takes the relayed player connections and posts results.
#include <QWebSocketServer>

#include <chrono>
#include <set>

#include "lobby/segredos.h"
#include "logic/protocolo/api_inventario.h"
#include "logic/protocolo/api_salas.h"
#include "logic/protocolo/lobby.h"
#include "logic/recompensa.h"
#include "test_canal_comum.h"

namespace skirmara::teste {
namespace {

using Json = nlohmann::json;
namespace api = protocolo::api;

// The lobby gets this through --room-secret and registar sends it with each heartbeat; the two
// must be the same string or the posts are refused with 403.
const std::string segredo = "room-secret-for-tests";

// A room server as the lobby sees one: a WebSocket listener on loopback that records its connections.
class SalaFalsa {
 public:
  SalaFalsa() : servidor(QStringLiteral("sala"), QWebSocketServer::NonSecureMode) {
    // Port 0 lets the system pick a free port, so several instances can run side by side. endereco
    // reads the chosen port back, which works only once listen has run.
    servidor.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&servidor, &QWebSocketServer::newConnection, [this] {
      // One signal may stand for several waiting connections, so the queue is drained until
      // nextPendingConnection gives null.
      while (QWebSocket* ws = servidor.nextPendingConnection()) {
        ++ligacoes;
        ultima = ws;
        // Path and query are joined again so a test can compare the whole request target, ticket
        // included. The "?" is added even when the query is empty.
        caminhos.push_back(ws->requestUrl().path().toStdString() + "?" +
                           ws->requestUrl().query().toStdString());
        QObject::connect(ws, &QWebSocket::textMessageReceived, [this, ws](const QString& t) {
          recebidas.push_back(t.toStdString());
          // The prefix proves the answer came from this server and makes each echo four characters
          // longer than what was sent.
          ws->sendTextMessage("eco:" + t);
        });
        QObject::connect(ws, &QWebSocket::disconnected, [this, ws] {
          ++fechadas;
          // An older connection that closes late must not wipe the pointer to a newer one. After
          // the newest closes the pointer stays null until the next connection, which tests use to
          // wait for a reconnect.
          if (ultima == ws) ultima = nullptr;
          // The socket is still emitting this signal, so it may not be deleted on the spot;
          // deleteLater waits for the event loop.
          ws->deleteLater();
        });
      }
    });
  }
  std::string endereco() const { return "127.0.0.1:" + std::to_string(servidor.serverPort()); }

  QWebSocketServer servidor;
  int ligacoes = 0;
  QWebSocket* ultima = nullptr;  // the newest open connection, owned by the server
  std::vector<std::string> caminhos;
  std::vector<std::string> recebidas;
  int fechadas = 0;
};

// Fixture run once per database name. Since SetUp starts nothing, a test must call iniciar before
// it creates accounts, opens channels or registers a room server.
class Fila : public CanalReal {
 protected:
  void SetUp() override {}  // each test starts the lobby with its own wait
  // A wait of 0 lets bots fill a match at once, while 600 seconds keeps them out for the length of
  // a test, so only real players can complete a room. Without comSegredo the flag is left out
  // altogether.
  void iniciar(int botsAposSegundos, bool comSegredo = true) {
    std::vector<std::string> args{"--bots-after", std::to_string(botsAposSegundos)};
    if (comSegredo) args.insert(args.end(), {"--room-secret", segredo});
    iniciarLobby(args, true);
  }

  // The heartbeat of room server "r1"; the rooms it was handed.
  std::vector<api::SalaAtribuida> registar(const SalaFalsa& sala, int capacidade = 8, int salas = 0) {
    const auto r = post("/api/salas/registo",
                        api::RegistoSala{"r1", sala.endereco(), capacidade, salas}.toJson(), segredo);
    EXPECT_EQ(r.estado, 200) << r.corpo;
    auto lidas = api::SalasNovas::de(r.json());
    // EXPECT and not ASSERT, because a fatal assertion can only return from a void function. An
    // unreadable answer is recorded as a failure and callers go on with an empty list.
    EXPECT_TRUE(lidas.valor) << r.corpo;
    return lidas.valor ? lidas.valor->salas : std::vector<api::SalaAtribuida>{};
  }

  // Every game item the account holds, in its slot of the active set.
  void equiparTudo(const Conta& c) {
    const auto inv = api::Inventario::de(get("/api/inventario", c.token).json()).valor;
    ASSERT_TRUE(inv);
    for (const auto& i : inv->itens) {
      const auto r = post("/api/lugares",
                          api::EscolherLugar{0, i.lugar, api::Origem::jogo, {i.id.valor}}.toJson(), c.token);
      ASSERT_EQ(r.estado, 200) << r.corpo;
    }
  }
  Json perfil(const Conta& c) { return get("/api/eu", c.token).json(); }
};

TEST_P(Fila, ASinglePlayerPlaysWithBotsAndTheResultCountsOnce) {
  iniciar(1);
  SalaFalsa sala;
  // Nothing is waiting yet, so the list is empty, but this heartbeat is needed: without a live
  // room server no match would be made.
  ASSERT_TRUE(registar(sala).empty());
  const Conta a = novaConta();
  auto ca = ligar(a);
  ca->enviar({{"t", "fila"}, {"modo", "casual"}});
  const Json* dentro = ca->esperar("fila");
  ASSERT_TRUE(dentro);
  EXPECT_EQ((*dentro)["estado"], "dentro");
  // The clock starts when the confirmation arrives, slightly after the lobby began counting, so
  // the check below asks for 900 ms and not the full 1000.
  const auto entrou = std::chrono::steady_clock::now();

  const Json* s = ca->esperar("sala");
  ASSERT_TRUE(s);
  EXPECT_GE(std::chrono::steady_clock::now() - entrou, std::chrono::milliseconds(900));  // the bots' wait
  const auto frame = protocolo::lobby::Sala::de(*s);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->modo, "casual");
  // rfind with position 0 matches only at the start: a room's id begins with the id of the server
  // that runs it.
  EXPECT_EQ(frame->sala.rfind("r1-", 0), 0u) << frame->sala;
  EXPECT_EQ(frame->bilhete.size(), 64u);

  // The room goes to its server with the next heartbeat, and only with that one.
  const std::vector<api::SalaAtribuida> salas = registar(sala, 8, 0);
  ASSERT_EQ(salas.size(), 1u);
  const api::SalaAtribuida& dada = salas[0];
  EXPECT_EQ(dada.sala, frame->sala);
  EXPECT_EQ(dada.modo, "casual");
  int humanos = 0;
  std::string equipa;
  for (const auto& j : dada.jogadores) {
    // An entry without jid is a bot, and a bot has no ticket.
    if (!j.jid) {
      EXPECT_FALSE(j.bilhete);
      continue;
    }
    ++humanos;
    EXPECT_EQ(*j.jid, a.id);
    EXPECT_EQ(j.nome, "Player" + std::to_string(a.id));
    // The player holds the ticket itself, the room server only its SHA-256 in hex. The server can
    // check a ticket by hashing what the player presents.
    EXPECT_EQ(j.bilhete, lobby::sha256Hex(frame->bilhete));
    equipa = j.equipa;
  }
  EXPECT_EQ(humanos, 1);
  EXPECT_TRUE(registar(sala, 8, 1).empty());

  // A valid match (3 kills) on the winning side: coins, XP and box progress; posted again, nothing more.
  const Json antes = perfil(a);
  // The winner is the side the lobby gave this player, whichever it was, so the match counts as
  // won. The player's numbers are 3 kills, 1 death, 120.5 damage, and true for having stayed.
  const api::ResultadoSala resultado{dada.sala, equipa, {3, 1}, {{a.id, 3, 1, 120.5, true}}};
  const auto r1 = post("/api/salas/resultado", resultado.toJson(), segredo);
  ASSERT_EQ(r1.estado, 200) << r1.corpo;
  const auto caixas = api::CaixasResultado::de(r1.json());
  ASSERT_TRUE(caixas.valor);
  const Json minhas = caixas.valor->caixas.at(a.id);
  const RecompensaPartida lida = RecompensaPartida::de(minhas);
  EXPECT_TRUE(lida.valida);
  EXPECT_FALSE(lida.novaCaixa);
  // The first valid match gives progress 1 of 3, hence no new box yet.
  EXPECT_EQ(lida.progresso, 1);
  EXPECT_EQ(lida.partidasPorCaixa, 3);
  EXPECT_EQ(lida.moeda, 20);
  EXPECT_EQ(lida.rp, 0);  // casual
  EXPECT_EQ(lida.xp, 50);
  const Json depois = perfil(a);
  EXPECT_EQ(depois["moeda"], antes["moeda"].get<std::int64_t>() + 20);
  EXPECT_EQ(depois["caixas"]["progresso"], 1);

  // A room server that lost the first answer may post again: it gets the same body, and the whole
  // profile is compared to show that coins, XP and progress were not added twice.
  const auto r2 = post("/api/salas/resultado", resultado.toJson(), segredo);
  EXPECT_EQ(r2.estado, 200);
  EXPECT_EQ(r2.json(), r1.json());
  EXPECT_EQ(perfil(a), depois);

  // A finished room is relayed no more; an unknown room is not a result.
  Json desconhecida = resultado.toJson();
  // The id keeps the usual form, so the answer is 404 for a room that doesn't exist and not 400
  // for a malformed body.
  desconhecida["sala"] = "r1-0000000000000000";
  EXPECT_EQ(post("/api/salas/resultado", desconhecida, segredo).estado, 404);
}

TEST_P(Fila, SixPlayersAreSplitByPowerAndCompetitiveMovesRating) {
  iniciar(600);
  SalaFalsa sala;
  registar(sala);
  std::vector<Conta> contas;
  for (int i = 0; i < 6; ++i) contas.push_back(novaConta());
  // Two strong players and four without cards: one strong player on each side.
  equiparTudo(contas[0]);
  equiparTudo(contas[1]);
  std::vector<std::unique_ptr<ClienteCanal>> canais;
  for (const Conta& c : contas) {
    canais.push_back(ligar(c));
    canais.back()->enviar({{"t", "fila"}, {"modo", "competitivo"}});
    ASSERT_TRUE(canais.back()->esperar("fila"));
  }
  // All six must have their room frame before the next heartbeat, otherwise the room might not be
  // there to collect.
  for (auto& c : canais) ASSERT_TRUE(c->esperar("sala"));
  const auto salas = registar(sala);
  ASSERT_EQ(salas.size(), 1u);
  std::map<std::int64_t, std::string> equipas;
  for (const auto& j : salas[0].jogadores) {
    ASSERT_TRUE(j.jid) << "a bot among six players";
    equipas[*j.jid] = j.equipa;
  }
  // Six distinct ids also rule out a player listed twice, as the map would then hold fewer.
  ASSERT_EQ(equipas.size(), 6u);
  EXPECT_NE(equipas[contas[0].id], equipas[contas[1].id]);
  EXPECT_FALSE(salas[0].jogadores[0].eq.empty() && salas[0].jogadores[1].eq.empty() &&
               salas[0].jogadores[2].eq.empty());

  // Competitive: the winners gain 25 RP, a loser who stayed has none to lose, a leaver counts as losing.
  const std::string vence = equipas[contas[0].id];
  api::ResultadoSala r{salas[0].sala, vence, {5, 2}, {}};
  // The last account is marked as having left. It may be on either side, so ganhou below excludes
  // it by id as well as by side.
  for (const Conta& c : contas) r.jogadores.push_back({c.id, 0, 0, 0, c.id != contas[5].id});
  const auto resposta = post("/api/salas/resultado", r.toJson(), segredo);
  ASSERT_EQ(resposta.estado, 200) << resposta.corpo;
  for (const Conta& c : contas) {
    const bool ganhou = equipas[c.id] == vence && c.id != contas[5].id;
    EXPECT_EQ(perfil(c)["liga"]["rp"], ganhou ? 25 : 0) << c.id;
    // The room server's answer must carry the same change as the stored profile.
    EXPECT_EQ(RecompensaPartida::de(api::CaixasResultado::de(resposta.json()).valor->caixas.at(c.id)).rp,
              ganhou ? 25 : 0);
  }
}

TEST_P(Fila, TwelvePlayersMakeTwoRoomsOfTheirLike) {
  // Casual groups by power, competitive by league: six strong and six weak players queued in turns.
  for (const std::string modo : {"casual", "competitivo"}) {
    SCOPED_TRACE(modo);
    iniciar(600);
    SalaFalsa sala;
    registar(sala);
    std::vector<Conta> contas;
    std::set<std::int64_t> fortes;
    for (int i = 0; i < 12; ++i) {
      contas.push_back(novaConta());
      // Even positions are strong, so six of twelve. Taking players in order of arrival would put
      // 0, 2 and 4 in the first room, three strong ones, and fail the check for 0 or 6 below.
      if (i % 2 == 1) continue;
      fortes.insert(contas.back().id);
      if (modo == "casual") {
        equiparTudo(contas.back());
      } else {
        // Written straight to the database: at 25 per win, reaching 3000 would take 120 matches.
        naBase([&](lobby::Transacao& t) {
          t.executar("UPDATE jogadores SET rp = 3000 WHERE id = $1", {contas.back().id});
        });
      }
    }
    std::vector<std::unique_ptr<ClienteCanal>> canais;
    // Queueing starts only after all twelve accounts have their cards or rating, so no one is
    // matched on a half-prepared account.
    for (const Conta& c : contas) {
      canais.push_back(ligar(c));
      canais.back()->enviar({{"t", "fila"}, {"modo", modo}});
      ASSERT_TRUE(canais.back()->esperar("fila"));
    }
    for (auto& c : canais) ASSERT_TRUE(c->esperar("sala"));
    const auto salas = registar(sala);
    ASSERT_EQ(salas.size(), 2u);
    for (const auto& s : salas) {
      int nFortes = 0;
      // Adds 1 for a strong player and 0 otherwise. The test of jid comes first because a bot has
      // none to dereference.
      for (const auto& j : s.jogadores) nFortes += j.jid && fortes.count(*j.jid);
      EXPECT_TRUE(nFortes == 0 || nFortes == 6) << nFortes;
    }
    // The clients go first, then the lobby is stopped and released, so the second mode starts with
    // a new lobby and an empty queue.
    canais.clear();
    EXPECT_EQ(servidor->parar(), 0);
    servidor.reset();
  }
}

TEST_P(Fila, WithoutALiveRoomServerPlayersStayQueued) {
  // With no wait for bots, a single player is enough for a match, so the missing room server is
  // the only thing holding it back.
  iniciar(0);
  const Conta a = novaConta();
  auto ca = ligar(a);
  ca->enviar({{"t", "fila"}, {"modo", "casual"}});
  ASSERT_TRUE(ca->esperar("fila"));
  // The matchmaker's own line is the sync point: a round ran and found no place for the match.
  ASSERT_TRUE(servidor->esperarSaida("casual queue: no room server is live"));
  // Marks how much output and how many frames exist already, so the waits below are not satisfied
  // by earlier ones. Queueing again while queued is answered with another "fila" frame.
  const std::size_t visto = servidor->saida().size();
  std::size_t n = ca->frames.size();
  ca->enviar({{"t", "fila"}, {"modo", "casual"}});
  ASSERT_TRUE(ca->esperar("fila", n));
  EXPECT_EQ(ca->contar("sala"), 0u);

  // A full room server takes none either; with a free place it takes the player.
  SalaFalsa sala;
  // Capacity 2 with 2 rooms running leaves 0 free. The later heartbeat reports 1 running, which
  // leaves one place, and the waiting player gets it without queueing again.
  registar(sala, 2, 2);
  ASSERT_TRUE(servidor->esperarSaida("casual queue: every live room server is full", visto));
  EXPECT_EQ(ca->contar("sala"), 0u);
  registar(sala, 2, 1);
  ASSERT_TRUE(ca->esperar("sala"));
  EXPECT_TRUE(servidor->vivo());
}

TEST_P(Fila, LeavingTheQueueOrTheChannelTakesThePlayerOut) {
  iniciar(0);
  const Conta a = novaConta(), b = novaConta(), d = novaConta();
  // This player leaves the queue but keeps the channel open; the next one closes the channel
  // without leaving the queue. Both ways must take them out.
  auto ca = ligar(a);
  ca->enviar({{"t", "fila"}, {"modo", "casual"}});
  ASSERT_TRUE(ca->esperar("fila"));
  ca->marcar();  // sends "sair_fila"
  {
    auto cb = ligar(b);
    cb->enviar({{"t", "fila"}, {"modo", "casual"}});
    ASSERT_TRUE(cb->esperar("fila"));
    cb->ws.close();
    ASSERT_TRUE(cb->esperarFecho());
  }
  auto cd = ligar(d);
  cd->marcar();  // b's channel end was handled before this channel opened
  SalaFalsa sala;
  // Registered only now on purpose: bots join at once here, so an earlier room server could have
  // taken the first two players before they left.
  registar(sala);
  // The next player in gets a room of their own: nobody who left is in it.
  cd->enviar({{"t", "fila"}, {"modo", "casual"}});
  ASSERT_TRUE(cd->esperar("sala"));
  const auto salas = registar(sala);
  ASSERT_EQ(salas.size(), 1u);
  for (const auto& j : salas[0].jogadores) {
    if (j.jid) {
      EXPECT_EQ(*j.jid, d.id);
    }
  }
  // Another round trip first, so that a room frame already on its way to this channel would be
  // counted.
  ca->marcar();
  EXPECT_EQ(ca->contar("sala"), 0u);
}

TEST_P(Fila, RoomConnectionsAreRelayedToTheirRoomServer) {
  iniciar(0);
  SalaFalsa sala;
  registar(sala);
  const Conta a = novaConta();
  auto ca = ligar(a);
  ca->enviar({{"t", "fila"}, {"modo", "casual"}});
  const Json* s = ca->esperar("sala");
  ASSERT_TRUE(s);
  const auto frame = protocolo::lobby::Sala::de(*s);
  ASSERT_TRUE(frame);
  ASSERT_EQ(registar(sala).size(), 1u);

  QWebSocket jogador;
  QStringList recebidas;
  QObject::connect(&jogador, &QWebSocket::textMessageReceived, [&](const QString& t) { recebidas << t; });
  // The address is the lobby's port, not the room server's, so whatever reaches sala has passed
  // through the relay.
  const QUrl enderecoSala(QString::fromStdString("ws://127.0.0.1:" + std::to_string(porta) + "/sala/" +
                                                 frame->sala + "?b=" + frame->bilhete));
  jogador.open(enderecoSala);
  ASSERT_TRUE(esperarAte([&] { return jogador.state() == QAbstractSocket::ConnectedState; }, 20'000));
  // No wait is needed: the player's handshake completes only after the room server has accepted
  // its side.
  ASSERT_EQ(sala.ligacoes, 1);
  // The request target arrives unchanged, so the room server sees the ticket whose hash it was
  // handed.
  EXPECT_EQ(sala.caminhos[0], "/sala/" + frame->sala + "?b=" + frame->bilhete);
  jogador.sendTextMessage(QStringLiteral("ola"));
  const std::string grande(200'000, 'x');  // more than one relay block
  jogador.sendTextMessage(QString::fromStdString(grande));
  ASSERT_TRUE(esperarAte([&] { return recebidas.size() == 2; }, 20'000));
  EXPECT_EQ(recebidas[0], "eco:ola");
  // 200000 characters plus the four of "eco:" make 200004; a lost or repeated block would change
  // the size.
  EXPECT_EQ(recebidas[1].size(), static_cast<qsizetype>(grande.size() + 4));
  jogador.close();
  ASSERT_TRUE(esperarAte([&] { return sala.fechadas == 1; }, 20'000));

  // The same ticket comes back; when the room server ends the connection, the player's end goes too.
  bool caiu = false;
  QObject::connect(&jogador, &QWebSocket::disconnected, [&] { caiu = true; });
  jogador.open(enderecoSala);
  ASSERT_TRUE(esperarAte([&] { return jogador.state() == QAbstractSocket::ConnectedState; }, 20'000));
  // The first close set ultima to null, so a non-null value here is the new connection.
  ASSERT_TRUE(esperarAte([&] { return sala.ultima != nullptr; }, 20'000));
  sala.ultima->close();
  ASSERT_TRUE(esperarAte([&] { return caiu; }, 20'000));

  // An unknown room is a 404, and so is a room whose result is in.
  const auto ascender = [&](const std::string& id) {
    LigacaoHttp l(porta);
    EXPECT_TRUE(l.enviar("GET /sala/" + id +
                         "?b=x HTTP/1.1\r\nHost: a\r\nUpgrade: websocket\r\n"
                         "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                         "Sec-WebSocket-Version: 13\r\n\r\n"));
    return l.ler().value_or(RespostaHttpTeste{}).estado;
  };
  EXPECT_EQ(ascender("r1-ffffffffffffffff"), 404);
  // No winner and no players is still a valid result, and it ends the room.
  const api::ResultadoSala fim{frame->sala, std::nullopt, {0, 0}, {}};
  ASSERT_EQ(post("/api/salas/resultado", fim.toJson(), segredo).estado, 200);
  EXPECT_EQ(ascender(frame->sala), 404);
}

TEST_P(Fila, RoomServersNeedTheSecretAndWellFormedBodies) {
  iniciar(0);
  // Nothing in this test listens on that address, yet the registration near the end succeeds:
  // registering doesn't need the room server to be reachable.
  const Json registo = api::RegistoSala{"r1", "127.0.0.1:9", 4, 0}.toJson();
  EXPECT_EQ(pedir(porta, "POST", "/api/salas/registo", registo.dump()).estado, 403);
  const auto errado = post("/api/salas/registo", registo, "not-the-secret");
  EXPECT_EQ(errado.estado, 403);
  EXPECT_EQ(errado.erro(), "Wrong room secret.");
  // This body lacks most fields, yet the answer is 403 and not 400: the secret is checked before
  // the body.
  EXPECT_EQ(post("/api/salas/resultado", Json{{"sala", "r1-x"}}, "").estado, 403);

  // A complete, well-formed result for a room that doesn't exist. Unchanged it gets 404 at the end
  // of the test, so a 400 in the table comes from the altered field.
  const Json resultado = {{"sala", "r1-0123456789abcdef"},
                          {"vencedor", nullptr},
                          {"pontos", {0, 0}},
                          {"jogadores", Json::array()}};
  struct Caso {
    const char* nome;
    const char* caminho;
    Json corpo;
  };
  // Works on a copy, so the base bodies stay intact from case to case. It can set or replace a key
  // but not remove one, which is why the case without a rooms count is written out in full.
  const auto com = [](Json base, const std::string& chave, Json valor) {
    base[chave] = std::move(valor);
    return base;
  };
  // Each case breaks one rule. Types are not converted: "4" is no capacity, 1.5 no kill count and
  // 1 no boolean.
  const Caso casos[] = {
      {"id with capitals", "/api/salas/registo", com(registo, "id", "R1")},
      {"id too long", "/api/salas/registo", com(registo, "id", std::string(17, 'a'))},
      {"address without port", "/api/salas/registo", com(registo, "endereco", "127.0.0.1")},
      {"address with a path", "/api/salas/registo", com(registo, "endereco", "h/x:80")},
      {"port 0", "/api/salas/registo", com(registo, "endereco", "h:0")},
      {"capacity as text", "/api/salas/registo", com(registo, "capacidade", "4")},
      {"negative rooms", "/api/salas/registo", com(registo, "salas", -1)},
      {"no rooms count", "/api/salas/registo", Json{{"id", "r1"}, {"endereco", "h:1"}, {"capacidade", 1}}},
      {"unknown winner", "/api/salas/resultado", com(resultado, "vencedor", "verde")},
      {"one score", "/api/salas/resultado", com(resultado, "pontos", {1})},
      {"fractional kills", "/api/salas/resultado",
       com(resultado, "jogadores",
           Json::array({{{"jid", 1}, {"abates", 1.5}, {"mortes", 0}, {"dano", 0}, {"ficou", true}}}))},
      {"stayed as 1", "/api/salas/resultado",
       com(resultado, "jogadores",
           Json::array({{{"jid", 1}, {"abates", 1}, {"mortes", 0}, {"dano", 0}, {"ficou", 1}}}))},
      {"a player twice", "/api/salas/resultado",
       com(resultado, "jogadores",
           Json::array({{{"jid", 1}, {"abates", 1}, {"mortes", 0}, {"dano", 0}, {"ficou", true}},
                        {{"jid", 1}, {"abates", 1}, {"mortes", 0}, {"dano", 0}, {"ficou", true}}}))},
      {"not an object", "/api/salas/resultado", Json::array({1, 2})},
  };
  for (const Caso& c : casos) {
    const auto r = pedir(porta, "POST", c.caminho, c.corpo.dump(), segredo);
    EXPECT_EQ(r.estado, 400) << c.nome << ": " << r.corpo;
  }
  // Cut-off JSON has to be sent as raw text, since dump can only produce complete documents.
  EXPECT_EQ(pedir(porta, "POST", "/api/salas/registo", std::string("{\"id\":"), segredo).estado, 400);
  // After all the refusals the correct bodies still get through to their normal answers, and the
  // lobby is still running.
  EXPECT_EQ(post("/api/salas/registo", registo, segredo).estado, 200);
  EXPECT_EQ(post("/api/salas/resultado", resultado, segredo).estado, 404);
  EXPECT_TRUE(servidor->vivo());
}

TEST_P(Fila, ALobbyWithoutASecretTakesNoRoomServer) {
  // Without a configured secret no value can match, and the message differs from the one for a
  // wrong secret.
  iniciar(0, false);
  const auto r = post("/api/salas/registo", api::RegistoSala{"r1", "127.0.0.1:9", 4, 0}.toJson(), "anything");
  EXPECT_EQ(r.estado, 403);
  EXPECT_EQ(r.erro(), "Room servers are not accepted here.");
}

// Runs every test once per database. The parameter doubles as the test's name suffix, so a new
// value may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Bases, Fila, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& i) { return i.param; });

}  // namespace
}  // namespace skirmara::teste
