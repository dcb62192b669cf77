// The lobby channel against the real server: tickets, the greeting and the queue, clan chat reaching its
// members only, history, blocks and mutes, the chat filter and rate limit, and hostile frames.
#include <QTimer>

#include "lobby/canal_filtro.h"
#include "test_canal_comum.h"

namespace skirmara::teste {
namespace {

using Json = nlohmann::json;

// Drives a real lobby process through WebSocket clients, REST calls and one raw socket, once for
// each storage back end. A test makes accounts, turns a token into a ticket, opens a channel with
// it and sends frames; the answers pile up in the client's frames, which the waits search. To show
// that something did not arrive, a test first calls marcar, whose answer comes after whatever the
// server had already handled, and then counts. The chat filter's own cases call its functions
// directly and need no server.
Json chat(const std::string& t) {
  return {{"t", "chat"}, {"texto", t}};
}

TEST_P(CanalReal, ATicketOpensTheChannelOnceAndTheQueueAnswers) {
  const Conta a = novaConta();
  const std::string b = bilhete(a);
  ClienteCanal primeiro(porta, b);
  ASSERT_TRUE(primeiro.abrir());
  // esperar returns a pointer into frames, which may move when another frame arrives, so the
  // result is read before the next wait.
  const Json* ola = primeiro.esperar("ola");
  ASSERT_TRUE(ola);
  EXPECT_EQ((*ola)["online"], 1);

  // The ticket was spent by the first channel, so the same string must not open a second one.
  ClienteCanal outraVez(porta, b);
  EXPECT_FALSE(outraVez.abrir());
  ClienteCanal inventado(porta, std::string(64, 'a'));
  EXPECT_FALSE(inventado.abrir());

  primeiro.enviar({{"t", "fila"}, {"modo", "casual"}});
  const Json* f = primeiro.esperar("fila");
  ASSERT_TRUE(f);
  EXPECT_EQ((*f)["estado"], "dentro");
  primeiro.enviar({{"t", "fila"}, {"modo", "ranked"}});
  ASSERT_TRUE(primeiro.esperar("erro"));
  // Searching from this index skips the earlier "dentro" answer, which esperar would otherwise
  // return at once.
  const std::size_t n = primeiro.frames.size();
  primeiro.enviar({{"t", "sair_fila"}});
  f = primeiro.esperar("fila", n);
  ASSERT_TRUE(f);
  EXPECT_EQ((*f)["estado"], "fora");

  // A second channel of the same account takes over; the first is told not to come back.
  auto segundo = ligar(a);
  ASSERT_TRUE(primeiro.esperarFecho());
  EXPECT_EQ(primeiro.codigo, 4004);
  // The takeover must close the old channel alone: a round trip on the new one shows it is still
  // served.
  segundo->marcar();

  // A deleted account's channel is closed with it.
  ASSERT_EQ(post("/api/conta/apagar", Json::object(), a.token).estado, 200);
  ASSERT_TRUE(segundo->esperarFecho());
  EXPECT_EQ(segundo->codigo, 1000);
  aindaResponde();
}

TEST_P(CanalReal, ChatReachesMembersNotOutsidersAndStaysInTheHistory) {
  const Conta a = novaConta(), b = novaConta(), c = novaConta();
  const auto criado = post("/api/clas", {{"nome", "Night Owls"}, {"tag", "NOX"}, {"aberto", true}}, a.token);
  ASSERT_EQ(criado.estado, 200) << criado.corpo;
  const std::int64_t cla = criado.json()["cla"]["id"];
  ASSERT_EQ(post("/api/cla/entrar", {{"id", cla}}, b.token).estado, 200);
  auto ca = ligar(a), cb = ligar(b), cc = ligar(c);

  ca->enviar(chat("  hello clan  "));
  const Json* visto = cb->esperar("chat");
  ASSERT_TRUE(visto);
  EXPECT_EQ((*visto)["m"]["texto"], "hello clan");
  EXPECT_EQ((*visto)["m"]["jogador"], a.id);
  EXPECT_EQ((*visto)["m"]["nome"], "Player" + std::to_string(a.id));
  ASSERT_TRUE(ca->esperar("chat"));  // the sender's own echo
  // The message has already reached A and B here, so after C's round trip a count of zero means it
  // was not sent to C.
  cc->marcar();
  EXPECT_EQ(cc->contar("chat"), 0u);
  cc->enviar(chat("anyone?"));
  ASSERT_TRUE(cc->esperar("erro"));  // in no clan

  auto h = get("/api/cla/mensagens", b.token);
  ASSERT_EQ(h.estado, 200);
  ASSERT_EQ(h.json()["mensagens"].size(), 1u);
  EXPECT_EQ(h.json()["mensagens"][0]["texto"], "hello clan");
  EXPECT_EQ(get("/api/cla/mensagens", c.token).estado, 409);

  // B blocks A: A's next message reaches A only, and B's history hides A.
  ASSERT_EQ(post("/api/bloquear", {{"jogador", a.id}, {"bloquear", true}}, b.token).estado, 200);
  ca->enviar(chat("second"));
  // A's echo of the first message is one and this is the second; waiting for it puts the delivery
  // before B's sync point.
  ASSERT_TRUE(esperarAte([&] { return ca->contar("chat") == 2; }));
  cb->marcar();
  EXPECT_EQ(cb->contar("chat"), 1u);
  EXPECT_TRUE(get("/api/cla/mensagens", b.token).json()["mensagens"].empty());
  EXPECT_EQ(get("/api/cla/mensagens", a.token).json()["mensagens"].size(), 2u);
  ASSERT_EQ(post("/api/bloquear", {{"jogador", a.id}, {"bloquear", false}}, b.token).estado, 200);
  // Both messages are back, "second" included, though B never got it live: a block hides messages
  // on reading and does not delete them.
  EXPECT_EQ(get("/api/cla/mensagens", b.token).json()["mensagens"].size(), 2u);

  // The leader mutes B: B's message is refused and reaches nobody; unmuted, it goes again.
  ASSERT_EQ(post("/api/cla/silenciar", {{"jogador", b.id}, {"minutos", 10}}, a.token).estado, 200);
  std::size_t n = cb->frames.size();
  cb->enviar(chat("let me talk"));
  const Json* e = cb->esperar("erro", n);
  ASSERT_TRUE(e);
  EXPECT_EQ((*e)["erro"], "You are muted in this clan.");
  // Zero minutes lifts the mute.
  ASSERT_EQ(post("/api/cla/silenciar", {{"jogador", b.id}, {"minutos", 0}}, a.token).estado, 200);
  cb->enviar(chat("thanks"));
  ASSERT_TRUE(esperarAte([&] { return ca->contar("chat") == 3; }));
  // A's third chat frame must be "thanks"; had the muted message leaked out, it would have come
  // third instead.
  EXPECT_EQ(ca->frames.back()["m"]["texto"], "thanks");

  // Removed by the leader, B is told its clan changed and hears the clan no more.
  ASSERT_EQ(post("/api/cla/expulsar", {{"jogador", b.id}}, a.token).estado, 200);
  ASSERT_TRUE(cb->esperar("cla"));
  ca->enviar(chat("bye"));
  ASSERT_TRUE(esperarAte([&] { return ca->contar("chat") == 4; }));
  cb->marcar();
  // B's two are "hello clan" and "thanks": "second" fell under the block and "bye" came after the
  // removal.
  EXPECT_EQ(cb->contar("chat"), 2u);
}

TEST(ChatFilter, RefusesLinksWalletsAndSeedPhrasesAndLetsTheRestThrough) {
  struct Caso {
    const char* texto;
    bool recusado;
  };
  // The accepted lines are near misses: dots in "9.30" and "e.g." that make no link, and ordinary
  // sentences of twelve words or more. The fox line has twelve words, as many as the refused word
  // list, so length alone must not decide.
  const Caso casos[] = {
      {"gg, well played", false},
      {"meet at 9.30 on map 2", false},
      {"e.g. push left", false},
      {"I'm at 100% hp...", false},
      {"the quick brown fox jumps over the lazy dog again and again", false},
      {"guys please wait here until everyone comes back from lunch then start ranked games", false},
      {"see https://example.org", true},
      {"go to www.free-skins", true},
      {"free skins at freeskins.xyz/claim", true},
      {"JOIN discord.gg/abc", true},
      {"send to 0x52908400098527886E0F7030069857D2E4169EE7", true},
      {"send to 0x5290 8400 0985 2788 6E0F 7030 0698 57D2 E416 9EE7", true},
      {"bc1qar0srrr7xfkvy5l643lydnw9re59gtzzwf5mdq", true},
      {"1BvBMSEYstWetqTFn5Au4m4GFg7xJaNVN2", true},
      {"abandon ability able about above absent absorb abstract absurd abuse access accident", true},
      {"1. abandon 2. ability 3. able 4. about 5. above 6. absent 7. absorb 8. abstract 9. absurd 10. abuse "
       "11. access 12. accident",
       true},
  };
  // recusa returns a value when it refuses the text and nothing when the text may pass.
  for (const Caso& c : casos) EXPECT_EQ(lobby::filtro::recusa(c.texto).has_value(), c.recusado) << c.texto;

  EXPECT_EQ(lobby::filtro::limpar("\t hi\nthere \r"), "hi there");
  EXPECT_FALSE(lobby::filtro::limpar("   "));
  EXPECT_TRUE(lobby::filtro::limpar(std::string(200, 'a')));
  // The limit is inclusive: 200 characters pass and 201 do not.
  EXPECT_FALSE(lobby::filtro::limpar(std::string(201, 'a')));
  std::string acentos;
  // Each round adds one accented letter that takes two bytes in UTF-8, so a limit counted in bytes
  // would refuse this text.
  for (int i = 0; i < 200; ++i) acentos += "\xC3\xA9";
  EXPECT_TRUE(lobby::filtro::limpar(acentos));  // 200 characters, 400 bytes
}

TEST_P(CanalReal, TheFilterAndTheFloodLimitAnswerWithAnErrorAndNothingReachesTheClan) {
  const Conta a = novaConta(), b = novaConta();
  const auto criado = post("/api/clas", {{"nome", "Quiet Ones"}, {"tag", "QO"}, {"aberto", true}}, a.token);
  ASSERT_EQ(post("/api/cla/entrar", {{"id", criado.json()["cla"]["id"]}}, b.token).estado, 200);
  auto ca = ligar(a), cb = ligar(b);

  ca->enviar(chat("claim at https://scam.example"));
  const Json* e = ca->esperar("erro");
  ASSERT_TRUE(e);
  EXPECT_EQ((*e)["erro"], "Links are not allowed in the clan chat.");
  ca->enviar(chat(std::string(300, 'x')));
  ASSERT_TRUE(esperarAte([&] { return ca->contar("erro") == 2; }));

  // Sent without waiting for answers, so that the messages arrive close together and the limit has
  // little time to recover between them.
  for (int i = 0; i < 12; ++i) ca->enviar(chat("spam " + std::to_string(i)));
  // The marker follows the twelve messages on the same connection, so its answer means each of
  // them was accepted or refused.
  ca->marcar();
  EXPECT_EQ(ca->contar("chat"), 5u);  // the burst; the rest refused
  bool depressa = false;
  // The frames also hold the link and length errors from above, so one match among them is enough.
  for (const auto& f : ca->frames)
    depressa |= f.value("erro", "") == "You are sending messages too fast. Wait a moment.";
  EXPECT_TRUE(depressa);
  cb->marcar();
  EXPECT_EQ(cb->contar("chat"), 5u);
  EXPECT_TRUE(get("/api/cla/mensagens", b.token).json()["mensagens"].size() == 5u);
}

TEST_P(CanalReal, HostileFramesCutTheConnectionWithoutHarmToTheOthers) {
  const Conta a = novaConta(), b = novaConta(), c = novaConta(), d = novaConta();
  auto testemunha = ligar(d);
  // It pings more often than the idle limit, as the client does.
  QTimer pings;
  QObject::connect(&pings, &QTimer::timeout, [&] { testemunha->enviar({{"t", "ping"}, {"c", 0}}); });
  pings.start(300);

  auto binario = ligar(a);
  // The same JSON would be a valid ping as text; the binary frame type alone earns code 1003,
  // unsupported data.
  binario->ws.sendBinaryMessage(QByteArray("{\"t\":\"ping\",\"c\":0}"));
  ASSERT_TRUE(binario->esperarFecho());
  EXPECT_EQ(binario->codigo, 1003);

  auto enorme = ligar(b);
  // The payload is 2 MiB, and code 1009 means the message is too big.
  enorme->enviar(chat(std::string(2 * 1024 * 1024, 'x')));
  ASSERT_TRUE(enorme->esperarFecho());
  EXPECT_EQ(enorme->codigo, 1009);

  // A frame that never ends: its header says 500 000 bytes, a few come, then nothing.
  LigacaoHttp cru(porta);
  ASSERT_TRUE(cru.enviar("GET /ws?b=" + protocolo::api::codificar(bilhete(c)) +
                         " HTTP/1.1\r\nhost: 127.0.0.1\r\nupgrade: websocket\r\nconnection: upgrade\r\n"
                         "sec-websocket-key: dGhlIHNhbXBsZSBub25jZQ==\r\nsec-websocket-version: 13\r\n\r\n"));
  const auto aperto = cru.ler();
  ASSERT_TRUE(aperto);
  ASSERT_EQ(aperto->estado, 101);
  // 0x81 is a final text frame; 0xFF sets the mask bit and the length marker 127, so eight length
  // bytes follow. They end in 07 A1 20, which is 458752 + 41216 + 32 = 500000. The last four bytes
  // are the mask key.
  const std::string cabecalho{'\x81', '\xFF', 0, 0, 0, 0, 0, '\x07', '\xA1', '\x20', 1, 2, 3, 4};
  ASSERT_TRUE(cru.enviar(cabecalho + "abc"));
  // Waited for with the event loop running, so the witness keeps pinging.
  EXPECT_TRUE(esperarAte([&] { return cru.fechadaPeloServidor(std::chrono::milliseconds(20)); }, 15'000));

  // The witness stays served.
  testemunha->marcar();
  EXPECT_FALSE(testemunha->fechado);
  aindaResponde();
}

TEST_P(CanalReal, ASilentChannelIsCutAtTheDeadline) {
  const Conta a = novaConta();
  auto calado = ligar(a);
  // This client sends nothing after opening, and the wait of up to 20 seconds leaves ample room
  // for the 2 second limit.
  ASSERT_TRUE(calado->esperarFecho());  // --channel-idle 2
  aindaResponde();
}

// The parameter doubles as the test name's suffix. test_cla.cpp uses the same fixture without
// instantiating it, so its cases run through this line when both are linked into one program.
INSTANTIATE_TEST_SUITE_P(Bases, CanalReal, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& i) { return i.param; });

}  // namespace
}  // namespace skirmara::teste
