// Events for players wherever their channel is open: a sale, clan changes and chat, bans and the
// one-channel rule, first within one process on each back end, then across two lobby processes on one
// PostgreSQL database; and the matchmaker's lock passing from a killed process to the other.
#include <algorithm>

#include "lobby/canal.h"
#include "lobby/contas.h"
#include "lobby/economia.h"
#include "lobby/eventos.h"
#include "test_canal_comum.h"

namespace skirmara::teste {
namespace {

using Json = nlohmann::json;

// Checks that payloads and lerPayload are inverses, that a long list of players is split without
// loss, and that foreign or malformed text is dropped rather than acted on.
TEST(Payloads, EventsGoAsBoundedPayloadsAndOnlyOursComeBack) {
  const lobby::Evento frame{
      .jogadores = {7, 8}, .frame = Json{{"t", "vendido"}, {"recebido", 45}}.dump(), .origem = "abc"};
  // A closing event carries a code and no frame, the other kind a frame and no code. Both must
  // survive the round trip with their origin and the soOutros flag.
  const lobby::Evento fecho{.jogadores = {7}, .fechar = 4003, .soOutros = true, .origem = "abc"};
  for (const lobby::Evento& e : {frame, fecho}) {
    const auto p = lobby::payloads(e);
    ASSERT_EQ(p.size(), 1u);
    // lerPayload returns an optional, so a payload it rejected compares unequal here instead of
    // crashing the test.
    EXPECT_EQ(lobby::lerPayload(p[0]), e) << p[0];
  }

  // Many long ids and a long chat line: split so that every player is told exactly once.
  lobby::Evento muitos{.frame = Json{{"t", "chat"}, {"texto", std::string(800, 'x')}}.dump(), .origem = "o"};
  // Each id has 13 digits, so 2000 of them take 26,000 characters before separators, far over the
  // 8000 bytes PostgreSQL allows a notification by default.
  for (std::int64_t i = 0; i < 2000; ++i) muitos.jogadores.push_back(4'000'000'000'000 + i);
  std::vector<std::int64_t> vistos;
  const auto partes = lobby::payloads(muitos);
  EXPECT_GT(partes.size(), 1u);
  for (const std::string& p : partes) {
    // The players are divided among the parts, but each part repeats the whole frame, so the limit
    // has to hold for frame and ids together.
    EXPECT_LE(p.size(), lobby::maxPayload);
    const auto e = lobby::lerPayload(p);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->frame, muitos.frame);
    vistos.insert(vistos.end(), e->jogadores.begin(), e->jogadores.end());
  }
  // Comparing the joined lists as they are catches a player left out, told twice or moved out of
  // order.
  EXPECT_EQ(vistos, muitos.jogadores);
  // A frame cannot be split, so one that is too long even for a single player is an error for the
  // caller, not a truncated message.
  EXPECT_THROW(lobby::payloads({.jogadores = {1}, .frame = Json{{"t", std::string(9000, 'x')}}.dump()}),
               std::length_error);

  // After the three texts that are not an object, each case breaks one rule: no origin, neither
  // frame nor close code, ids as strings, both frame and code, a code below the range WebSocket
  // allows, and a frame that is not an object.
  for (const char* mau : {"", "[]", "not json", R"({"j":[1],"x":4003})", R"({"o":"a","j":[1]})",
                          R"({"o":"a","j":["1"],"x":4003})", R"({"o":"a","j":[1],"x":4003,"f":{}})",
                          R"({"o":"a","j":[1],"x":99})", R"({"o":"a","j":[1],"f":"text"})"})
    EXPECT_FALSE(lobby::lerPayload(mau)) << mau;
}

// Straight on the storage, on each back end: what waits for a commit, and the match push through it.
class DepoisDeConfirmar : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "postgresql") {
#ifndef SKIRMARA_COM_POSTGRESQL
      GTEST_SKIP() << "built without libpq";
#else
      const auto url = postgres().novaBase();
      if (!url) GTEST_SKIP() << "no PostgreSQL to test on: " << postgres().porque();
      armazem = lobby::abrirPostgresql(*url);
#endif
    } else {
      armazem = lobby::abrirSqlite(pasta.caminho() / "lobby.sqlite3");
    }
    lobby::migrar(*armazem);
  }
  // Declared before armazem so that it is destroyed after it: the SQLite file in this folder is
  // closed first.
  PastaTemporaria pasta;
  std::unique_ptr<lobby::Armazem> armazem;
};

// Callbacks registered inside a transaction wait for its commit. This is what lets the economy and
// the clans announce a change without telling anyone of one that was rolled back.
TEST_P(DepoisDeConfirmar, RunsAfterACommitInOrderAndNeverAfterARollback) {
  std::vector<int> corridos;
  armazem->transacao([&](lobby::Transacao& t) {
    t.depoisDeConfirmar([&] { corridos.push_back(1); });
    // A callback that throws is dropped alone: the commit stands, the error does not reach the
    // caller, and the callback after it still runs, giving {1, 2}.
    t.depoisDeConfirmar([] { throw std::runtime_error("dropped"); });
    t.depoisDeConfirmar([&] { corridos.push_back(2); });
    // Checked inside the transaction, where nothing is committed yet and so nothing may have run.
    EXPECT_TRUE(corridos.empty());
  });
  EXPECT_EQ(corridos, (std::vector<int>{1, 2}));

  corridos.clear();
  // The refusal passes out to the caller unchanged after the rollback, and its callback is
  // discarded with it.
  EXPECT_THROW(armazem->transacao([&](lobby::Transacao& t) {
    t.depoisDeConfirmar([&] { corridos.push_back(3); });
    throw lobby::Recusa{409, "no"};
  }),
               lobby::Recusa);
  // A failed statement spoils the transaction even when its error was caught.
  EXPECT_THROW(armazem->transacao([&](lobby::Transacao& t) {
    t.depoisDeConfirmar([&] { corridos.push_back(4); });
    // The inner catch hides the error from the block, which then ends normally. The transaction
    // still has to fail on both back ends, or half of its work would be committed.
    try {
      t.executar("INSERT INTO tabela_que_nao_ha VALUES (1)");
    } catch (const lobby::ErroArmazem&) {
    }
  }),
               lobby::ErroArmazem);
  // An empty transaction that does commit: callbacks left over from the two failed ones would run
  // now, so the check comes after it.
  armazem->transacao([](lobby::Transacao&) {});
  EXPECT_TRUE(corridos.empty());
}

TEST_P(DepoisDeConfirmar, ACountedMatchTellsThePlayerTheProfileChanged) {
  // The accounts' clock is in seconds and the economy's below in milliseconds; both stand at the
  // same instant.
  lobby::Contas contas(*armazem, lobby::RegrasConta::padrao(), [] { return std::int64_t{1'700'000'000}; });
  const std::int64_t jogador = contas.autenticar(contas.criar())->id;
  const auto eventos = lobby::eventosLocais();
  std::vector<lobby::Evento> recebidos;
  // Events stay within this process and go straight to this function, so they can be checked as
  // soon as contarPartida returns.
  eventos->setEntrega([&](const lobby::Evento& e) { recebidos.push_back(e); });
  lobby::Economia economia(*armazem, lobby::RegrasEconomia{}, [] { return std::int64_t{1'700'000'000'000}; });
  economia.setEventos(eventos.get());
  // One match may touch missions, XP and boxes together, yet the player must get a single event
  // for it.
  economia.contarPartida(jogador, {.ateAoFim = true, .vitoria = true, .abates = 3, .dano = 300});
  ASSERT_EQ(recebidos.size(), 1u);
  EXPECT_EQ(recebidos[0].jogadores, (std::vector<std::int64_t>{jogador}));
  // The frame says only that the profile changed and carries none of its values, so the client has
  // to fetch it.
  EXPECT_EQ(Json::parse(recebidos[0].frame), (Json{{"t", "perfil"}}));
}

// The generator puts the back end's name in the test name, in place of an index.
INSTANTIATE_TEST_SUITE_P(Bases, DepoisDeConfirmar, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& i) { return i.param; });

class EventosReal : public CanalReal {
 protected:
  // The seller's n-th item listed at that price; the listing's id.
  std::int64_t listar(const Conta& vendedor, std::size_t n, std::int64_t preco) {
    // Items are picked by their position in the inventory, which is read again after the sale is
    // posted, so an item must keep its place once listed.
    const Json item = get("/api/inventario", vendedor.token).json()["itens"].at(n)["id"];
    const auto r = post("/api/mercado/vender", {{"item", item}, {"preco", preco}}, vendedor.token);
    EXPECT_EQ(r.estado, 200) << r.corpo;
    // The listing's id is taken from the seller's inventory. If it is missing the result is 0, and
    // the purchase that follows fails.
    return get("/api/inventario", vendedor.token)
        .json()["itens"]
        .at(n)["anuncio"]
        .value("id", std::int64_t{0});
  }
  // The clan is made open so that the other accounts can join it directly in the tests.
  std::int64_t clan(const Conta& lider, const std::string& nome, const std::string& tag) {
    const auto r = post("/api/clas", {{"nome", nome}, {"tag", tag}, {"aberto", true}}, lider.token);
    EXPECT_EQ(r.estado, 200) << r.corpo;
    return r.json()["cla"].value("id", std::int64_t{0});
  }
};

// Two refusals come before the one real sale, so if either had sent a frame the final count for
// the seller would be more than 1.
TEST_P(EventosReal, ASaleTellsTheSellerAndARefusedOneTellsNobody) {
  const Conta vendedor = novaConta(), comprador = novaConta();
  auto cv = ligar(vendedor), cc = ligar(comprador);
  const std::int64_t barato = listar(vendedor, 0, 45);
  const std::int64_t caro = listar(vendedor, 1, 900);

  // Too dear for 500 coins: refused, and the seller hears nothing.
  EXPECT_EQ(post("/api/mercado/comprar", {{"anuncio", caro}}, comprador.token).estado, 409);
  // Buying one's own listing is refused too, and the listing stays up for the buyer in the next
  // step.
  EXPECT_EQ(post("/api/mercado/comprar", {{"anuncio", barato}}, vendedor.token).estado, 409);
  ASSERT_EQ(post("/api/mercado/comprar", {{"anuncio", barato}}, comprador.token).estado, 200);
  const Json* v = cv->esperar("vendido");
  ASSERT_TRUE(v);
  // 45 × 0.9 is 40.5, and the seller gets 40.
  EXPECT_EQ((*v)["recebido"], 40);  // 90 % of 45, rounded down
  // Both channels are marked before counting, because an exact count or an absence proves little
  // while earlier frames may still be on their way.
  cv->marcar();
  cc->marcar();
  EXPECT_EQ(cv->contar("vendido"), 1u);
  EXPECT_EQ(cc->contar("vendido"), 0u);
}

TEST_P(EventosReal, ClanChangesTellThePlayersWhoseClanChanged) {
  const Conta a = novaConta(), b = novaConta(), c = novaConta();
  auto ca = ligar(a), cb = ligar(b), cc = ligar(c);
  const std::int64_t cla = clan(a, "Night Owls", "NOX");
  // The frames for founding and joining are awaited here, so that they do not arrive later and
  // spoil the before-and-after counts below.
  ASSERT_TRUE(ca->esperar("cla"));
  ASSERT_EQ(post("/api/cla/entrar", {{"id", cla}}, b.token).estado, 200);
  ASSERT_EQ(post("/api/cla/entrar", {{"id", cla}}, c.token).estado, 200);
  ASSERT_TRUE(cb->esperar("cla"));
  ASSERT_TRUE(cc->esperar("cla"));

  // The last two members are references to the accounts and channels above, so the table must not
  // outlive them.
  struct Caso {
    const char* caminho;
    Json corpo;
    const Conta& quem;
    ClienteCanal& avisado;
  };
  // The cases share one clan and run in order. The leader's departure must be last, since the
  // earlier ones need a's rights; 0 minutes lifts the silence set just before.
  const Caso casos[] = {
      {"/api/cla/silenciar", {{"jogador", b.id}, {"minutos", 10}}, a, *cb},
      {"/api/cla/silenciar", {{"jogador", b.id}, {"minutos", 0}}, a, *cb},
      {"/api/cla/expulsar", {{"jogador", c.id}}, a, *cc},
      // The leader leaves: the clan passes to b, who is told too.
      {"/api/cla/sair", Json::object(), a, *cb},
  };
  for (const Caso& k : casos) {
    // Taken anew for each case, as b is told several times. The check is for exactly one more
    // frame, so a change announced twice fails as well.
    const std::size_t antes = k.avisado.contar("cla");
    const auto r = post(k.caminho, k.corpo, k.quem.token);
    ASSERT_EQ(r.estado, 200) << k.caminho << ' ' << r.corpo;
    k.avisado.marcar();
    EXPECT_EQ(k.avisado.contar("cla"), antes + 1) << k.caminho;
  }
  EXPECT_EQ(get("/api/cla", b.token).json()["cla"]["souLider"], true);

  // A refused change tells nobody.
  const std::size_t antes = cc->contar("cla");
  // b leads the clan by now, so the refusal is not about rights: c was already expelled and is no
  // member to remove.
  EXPECT_EQ(post("/api/cla/expulsar", {{"jogador", c.id}}, b.token).estado, 404);
  cc->marcar();
  EXPECT_EQ(cc->contar("cla"), antes);
}

INSTANTIATE_TEST_SUITE_P(Bases, EventosReal, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& i) { return i.param; });

// ---------------------------------------------------------------- two processes on one database

class DoisLobbies : public ::testing::Test {
 protected:
  // Each process has its own data folder and port. What the two share is the database, so whatever
  // passes from one to the other has to go through it.
  struct Lobby {
    PastaTemporaria pasta;
    std::unique_ptr<ProcessoLobby> processo;
    // Stays 0 until the process has reported the port it listens on.
    int porta = 0;
  };

  // um is started first and is listening before outro starts. The matchmaker test relies on this
  // order to know which of them holds the queue.
  void SetUp() override {
#ifndef SKIRMARA_COM_POSTGRESQL
    GTEST_SKIP() << "built without libpq";
#else
    url = postgres().novaBase();
    if (!url) GTEST_SKIP() << "no PostgreSQL to test on: " << postgres().porque();
    arrancar(um);
    arrancar(outro);
#endif
  }
  // gtest calls this after a skipped SetUp too, when no process exists, and one test kills um
  // itself; both are passed over. A process still running must stop with exit code 0, so a bad
  // shutdown fails the test.
  void TearDown() override {
    for (Lobby* l : {&um, &outro}) {
      if (l->processo && l->processo->vivo()) {
        EXPECT_EQ(l->processo->parar(), 0);
      }
    }
  }

  void arrancar(Lobby& l) {
    // Port 0 lets the system choose a free one, so parallel runs do not collide. The real number
    // is read from the process's output.
    l.processo = std::make_unique<ProcessoLobby>(
        SKIRMARA_LOBBY_BIN, std::vector<std::string>{"--listen", "127.0.0.1:0", "--data-dir",
                                                     l.pasta.caminho().string(), "--database", *url});
    const auto p = l.processo->porta();
    // ASSERT leaves only this function, so SetUp goes on to the next process, but gtest does not
    // run the test body after a fatal failure there.
    ASSERT_TRUE(p) << "no listening line: " << l.processo->saida();
    l.porta = *p;
  }

  // The lobby is an explicit argument because the accounts are in the shared database: a token
  // issued by one process is valid on the other, and the tests mix them on purpose.
  RespostaHttpTeste post(const Lobby& l, const std::string& caminho, const Json& corpo,
                         const std::string& token) {
    return pedir(l.porta, "POST", caminho, corpo.dump(), token);
  }
  RespostaHttpTeste get(const Lobby& l, const std::string& caminho, const std::string& token) {
    return pedir(l.porta, "GET", caminho, std::nullopt, token);
  }
  struct Conta {
    std::string token;
    std::int64_t id = 0;
  };
  // The answer to creating an account is used for its token only; the id comes from a second
  // request made with that token.
  Conta novaConta(const Lobby& l) {
    const auto r = pedir(l.porta, "POST", "/api/conta", std::string("{}"));
    EXPECT_EQ(r.estado, 200) << r.corpo;
    Conta c{r.json().value("token", "")};
    c.id = get(l, "/api/eu", c.token).json().value("id", std::int64_t{0});
    return c;
  }
  // The ticket is requested from the same process that the channel is then opened on.
  std::unique_ptr<ClienteCanal> ligar(const Lobby& l, const Conta& c) {
    const std::string b = post(l, "/api/ws", Json::object(), c.token).json().value("bilhete", "");
    auto cl = std::make_unique<ClienteCanal>(l.porta, b);
    EXPECT_TRUE(cl->abrir());
    return cl;
  }

  // The seller's first item listed on one process and bought on the other; the seller, connected to
  // `cv`, is told.
  void venda(const Lobby& doVendedor, const Conta& vendedor, const Lobby& doComprador, ClienteCanal& cv) {
    // A new buyer for each sale, so the price of 100 is paid from an untouched starting balance.
    const Conta comprador = novaConta(doComprador);
    const Json item = get(doVendedor, "/api/inventario", vendedor.token).json()["itens"].at(0)["id"];
    ASSERT_EQ(
        post(doVendedor, "/api/mercado/vender", {{"item", item}, {"preco", 100}}, vendedor.token).estado,
        200);
    const Json anuncio = get(doVendedor, "/api/inventario", vendedor.token).json()["itens"].at(0)["anuncio"];
    // Remembers how many frames the seller already had, so that a "vendido" from before cannot be
    // taken for this sale's.
    const std::size_t antes = cv.frames.size();
    ASSERT_EQ(post(doComprador, "/api/mercado/comprar", {{"anuncio", anuncio["id"]}}, comprador.token).estado,
              200);
    const Json* v = cv.esperar("vendido", antes);
    ASSERT_TRUE(v);
    // 90 % of 100, the same fee as in the single-process test.
    EXPECT_EQ((*v)["recebido"], 90);
  }

  // Empty until SetUp gets a database. The tests dereference it only after that, since without one
  // they are skipped.
  std::optional<std::string> url;
  Lobby um, outro;
};

// a is connected to um and b to outro. b joins through um although its account was made on outro,
// and before either channel opens, so the later wait for "cla" concerns the expulsion.
TEST_F(DoisLobbies, ChatAndClanChangesReachAMemberOnTheOtherProcess) {
  const Conta a = novaConta(um), b = novaConta(outro);
  const auto criado =
      post(um, "/api/clas", {{"nome", "Night Owls"}, {"tag", "NOX"}, {"aberto", true}}, a.token);
  ASSERT_EQ(criado.estado, 200) << criado.corpo;
  ASSERT_EQ(post(um, "/api/cla/entrar", {{"id", criado.json()["cla"]["id"]}}, b.token).estado, 200);
  auto ca = ligar(um, a), cb = ligar(outro, b);

  ca->enviar({{"t", "chat"}, {"texto", "hello from the first"}});
  const Json* visto = cb->esperar("chat");
  ASSERT_TRUE(visto);
  EXPECT_EQ((*visto)["m"]["texto"], "hello from the first");
  EXPECT_EQ((*visto)["m"]["jogador"], a.id);
  ASSERT_TRUE(ca->esperar("chat"));  // the sender's echo, once
  cb->enviar({{"t", "chat"}, {"texto", "and back"}});
  // The search starts at the third frame, past the greeting and a's own echo, so that the echo is
  // not mistaken for b's answer.
  ASSERT_TRUE(ca->esperar("chat", 2));
  ca->marcar();
  // One echo and one answer. If um also delivered its own message when it came back through the
  // database, there would be three.
  EXPECT_EQ(ca->contar("chat"), 2u);

  const std::size_t antes = cb->frames.size();
  ASSERT_EQ(post(um, "/api/cla/expulsar", {{"jogador", b.id}}, a.token).estado, 200);
  ASSERT_TRUE(cb->esperar("cla", antes));
}

TEST_F(DoisLobbies, WhoIsOnlineCountsTheChannelsOfBothProcesses) {
  const Conta a = novaConta(um), b = novaConta(outro);
  const auto criado =
      post(um, "/api/clas", {{"nome", "Night Owls"}, {"tag", "NOX"}, {"aberto", true}}, a.token);
  ASSERT_EQ(criado.estado, 200) << criado.corpo;
  ASSERT_EQ(post(outro, "/api/cla/entrar", {{"id", criado.json()["cla"]["id"]}}, b.token).estado, 200);
  // Asks um alone, so b, whose channel is on outro, can only show as online if um knows the other
  // process's channels.
  const auto online = [&](std::int64_t id) {
    const Json cla = get(um, "/api/cla", a.token).json();
    for (const Json& m : cla["membros"])
      if (m["id"] == id) return m["online"] == true;
    return false;
  };
  EXPECT_FALSE(online(b.id));

  auto cb = ligar(outro, b);
  // b's greeting is awaited before a connects; otherwise a could be greeted before b was
  // registered and see 1 online instead of 2.
  ASSERT_TRUE(cb->esperar("ola"));
  auto ca = ligar(um, a);
  const Json* ola = ca->esperar("ola");
  ASSERT_TRUE(ola);
  EXPECT_EQ((*ola)["online"], 2);
  EXPECT_TRUE(online(b.id));

  cb->ws.close();
  // The news of the closed channel takes a while to reach the other process, so the state is
  // polled for up to 20 seconds.
  EXPECT_TRUE(esperarAte([&] { return !online(b.id); }, 20'000));
  // a's channel is still open, which shows that only b was removed.
  EXPECT_TRUE(online(a.id));
}

TEST_F(DoisLobbies, ASaleOnOneProcessTellsTheSellerOnTheOther) {
  const Conta vendedor = novaConta(outro);
  auto cv = ligar(outro, vendedor);
  // The purchase is made on um, which has no channel for the seller, so the event has to cross to
  // outro.
  venda(outro, vendedor, um, *cv);
}

TEST_F(DoisLobbies, AListenerWhoseConnectionIsCutListensAgain) {
  // There must be a listener before it can be cut: without this wait the query below might find no
  // session to end.
  ASSERT_TRUE(outro.processo->esperarTexto(lobby::linhaOuvinte));
  const Conta vendedor = novaConta(outro);
  auto cv = ligar(outro, vendedor);
  cv->marcar();
  {
    auto armazem = lobby::abrirPostgresql(*url);
    armazem->transacao([](lobby::Transacao& t) {
      // An idle session shows its last statement in pg_stat_activity, which for a listener is its
      // LISTEN. Both lobbies' listeners match, so both are cut, while the test's own connection is
      // running this SELECT and is not.
      t.consultar("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE query = $1",
                  {std::string("LISTEN ") + std::string(lobby::canalNotificacoes)});
    });
  }
  // The first such line is from the start-up, so a second one is required as proof that outro
  // listens again.
  ASSERT_TRUE(outro.processo->esperarTexto(lobby::linhaOuvinte, std::chrono::seconds(10), 2));
  // What it may have missed meanwhile: its players are told to reload their profile.
  ASSERT_TRUE(cv->esperar("perfil"));
  // PostgreSQL does not keep notifications for a session that is not listening, so the sale waits
  // for the new listener; its arrival shows that the channel kept working throughout.
  venda(outro, vendedor, um, *cv);
}

// The same account connects to both processes in turn. The newer channel wins, and the older is
// closed with a code that tells the client why.
TEST_F(DoisLobbies, OneChannelPerAccountAndABanClosesItWhereverItIs) {
  const Conta a = novaConta(um);
  auto primeiro = ligar(um, a);
  auto segundo = ligar(outro, a);
  ASSERT_TRUE(primeiro->esperarFecho());
  EXPECT_EQ(primeiro->codigo, lobby::fecho::noutroLado);
  // The event that closed the first channel must spare the one that caused it, so the second is
  // given time to receive it before being checked.
  segundo->marcar();
  EXPECT_FALSE(segundo->fechado);

  // A ban by any process of the database (here: this test's own) closes the channel where it is open.
  {
    auto armazem = lobby::abrirPostgresql(*url);
    // This object has no channels of its own to close, so the ban can only reach outro through the
    // database. It is declared before contas, which keeps a bare pointer to it.
    const auto eventos = lobby::eventosPara(*armazem);
    lobby::Contas contas(*armazem, lobby::RegrasConta::padrao(), [] { return std::int64_t{0}; });
    contas.eventos = eventos.get();
    contas.banir(a.id, true);
  }
  ASSERT_TRUE(segundo->esperarFecho());
  EXPECT_EQ(segundo->codigo, lobby::fecho::banido);
  // Asked of um, where the account has no channel any more: the ban holds for requests on both
  // processes, not only for the open connection.
  EXPECT_EQ(get(um, "/api/eu", a.token).estado, 403);
}

TEST_F(DoisLobbies, KillingTheMatchmakerHandsTheQueueToTheOther) {
  // Settles who holds the queue before anything is killed: um has it, outro has said that it
  // waits, and outro has not claimed it as well.
  ASSERT_TRUE(um.processo->esperarTexto(lobby::linhaMatchmaker));
  ASSERT_TRUE(outro.processo->esperarTexto(lobby::linhaEspera));
  EXPECT_EQ(outro.processo->saida().find(lobby::linhaMatchmaker), std::string::npos);

  // Killed rather than stopped, so um gets no chance to hand the queue over. TearDown then finds
  // it dead and asks no exit code of it.
  um.processo->matar();
  EXPECT_TRUE(outro.processo->esperarTexto(lobby::linhaMatchmaker, std::chrono::seconds(10)));

  // Events still flow on the one left.
  const Conta vendedor = novaConta(outro);
  auto cv = ligar(outro, vendedor);
  // Seller and buyer are both on outro now, so the sale needs nothing from the dead process.
  venda(outro, vendedor, outro, *cv);
}

}  // namespace
}  // namespace skirmara::teste
