// The lobby channel over a real WebSocket: ticket, keep-alive, close codes, queue, rooms and the chat feed.
#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWebSocket>

#include "logic/texto.h"
#include "rede/canal_lobby.h"
#include "rede/cliente_pedidos.h"
#include "rede/textos_lobby.h"
#include "support/sessao_teste.h"

using namespace skirmara;
using namespace skirmara::teste;
using Json = nlohmann::json;

namespace {

// The messages differ only in id and text, so the tests can tell from the ids which ones the feed
// kept.
QString mensagemChat(int id, const char* texto = "oi") {
  return QString::fromStdString(Json{
      {"t", "chat"}, {"m", {{"id", id}, {"jogador", 5}, {"nome", "Rui"}, {"texto", texto}, {"ts", 1000}}}}
                                    .dump());
}

// The channel alone on its own request client: what it reports, without the session's retry policy.
struct AmbienteCanal {
  // The order of these members matters: the request client needs the lobby's address and the
  // clock, and the channel needs the client. They are built from top to bottom and destroyed in
  // reverse, so the channel goes before the things it refers to.
  RelogioFalso relogio;
  LobbyTeste lobby;
  ClientePedidos pedidos{lobby.url(), QString(), relogio};
  CanalLobby canal{pedidos, Sessao::servidorWs(lobby.url()), relogio};
  // A list instead of a flag, so that an end reported twice would show.
  std::vector<CanalLobby::Fim> fins;
  int aberturas = 0;
  int notificacoes = 0;

  AmbienteCanal() {
    QObject::connect(&canal, &CanalLobby::fechado, [this](CanalLobby::Fim f) { fins.push_back(f); });
    QObject::connect(&canal, &CanalLobby::aberto, [this] { ++aberturas; });
    QObject::connect(&canal, &CanalLobby::mudou, [this] { ++notificacoes; });
  }

  // Fetches a ticket and waits until both ends see the socket open.
  bool abrir() {
    auto b = correr(canal.pedirBilhete());
    // There are three ways to fail: the call does not finish in time, it finishes without a value,
    // or its value is itself empty because the answer held no ticket.
    if (!esperarAte([&] { return b->pronta; }) || !b->valor || !*b->valor) return false;
    canal.abrir(**b->valor);
    // The two ends learn of the open socket at different moments. Waiting for both lets a test
    // send or close from the server side straight away.
    return esperarAte([&] { return canal.ligado() && lobby.canal(); });
  }
};

}  // namespace

TEST(CanalLobby, OnItsOwnReportsWhatEachCloseCodeMeans) {
  const std::pair<int, CanalLobby::Fim> casos[] = {
      {1000, CanalLobby::Fim::voltar},
      {4000, CanalLobby::Fim::voltar},
      {fecho::ocupado, CanalLobby::Fim::ocupado},
      {fecho::banido, CanalLobby::Fim::banido},
      {fecho::semVolta, CanalLobby::Fim::semVolta},
  };
  for (const auto& [codigo, fim] : casos) {
    // A new environment for each code keeps the counts of openings and ends from adding up across
    // cases.
    AmbienteCanal a;
    ASSERT_TRUE(a.abrir()) << codigo;
    EXPECT_EQ(a.aberturas, 1);
    // The ticket holds a space, a slash, a plus and an ampersand, which would arrive damaged if it
    // were put in the address unescaped.
    EXPECT_EQ(a.lobby.bilhetesWs().at(0), QStringLiteral("bilhete 1/+&"));
    // Puts the player in the queue first, so that the checks for "fora" and for an empty start
    // time after the close show a real reset.
    a.canal.tratarFrame(QStringLiteral(R"({"t":"fila","estado":"dentro"})"));
    a.lobby.fechar(codigo);
    ASSERT_TRUE(esperarAte([&] { return !a.fins.empty(); })) << codigo;
    // Comparing the whole list checks both the meaning of the code and that the end was reported
    // exactly once.
    EXPECT_EQ(a.fins, std::vector<CanalLobby::Fim>{fim}) << codigo;
    EXPECT_FALSE(a.canal.ligado());
    EXPECT_FALSE(a.canal.existe());
    EXPECT_EQ(a.canal.estado(), EstadoFila::fora);
    EXPECT_FALSE(a.canal.filaDesde());
  }

  // A refused handshake ends the same way, as a plain close.
  AmbienteCanal a;
  a.lobby.setRecusarWs(true);
  // The ticket is passed in directly, so no ticket request is made and the refused handshake is
  // the only thing that can end the attempt.
  a.canal.abrir(QStringLiteral("b"));
  ASSERT_TRUE(esperarAte([&] { return !a.fins.empty(); }));
  EXPECT_EQ(a.fins, std::vector<CanalLobby::Fim>{CanalLobby::Fim::voltar});
  EXPECT_EQ(a.aberturas, 0);
}

TEST(CanalLobby, ClosedForGoodItsOldSocketChangesNothing) {
  AmbienteCanal a;
  ASSERT_TRUE(a.abrir());
  // A guarded pointer, since the server may delete its socket once it has closed; the wait below
  // accepts either a null pointer or an unconnected state.
  QPointer<QWebSocket> servidor = a.lobby.canal();
  a.canal.fechar();
  EXPECT_FALSE(a.canal.ligado());
  // Read after fechar, because closing may itself notify; from here on the number must not change.
  const int notificacoes = a.notificacoes;
  // The old socket gets a frame that would set the online count to 9 and then a close code that
  // would mean a ban. Neither may reach the channel after fechar.
  servidor->sendTextMessage(QStringLiteral(R"({"t":"ola","online":9})"));
  servidor->close(static_cast<QWebSocketProtocol::CloseCode>(fecho::banido));
  // Sync point: the server's end is gone, so whatever the old socket could deliver has been delivered.
  ASSERT_TRUE(
      esperarAte([&] { return !servidor || servidor->state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(a.canal.online(), 0);
  EXPECT_EQ(a.notificacoes, notificacoes);
  // Closing from this side reports no end either, so an owner that called fechar does not get a
  // reason to reconnect.
  EXPECT_TRUE(a.fins.empty());
  // No more pings either: no timer is left to fire.
  EXPECT_EQ(a.relogio.proximoMs(), -1);
  a.relogio.avancar(CanalLobby::pingMs * 3);
  EXPECT_TRUE(a.lobby.framesDoTipo("ping").empty());

  // It can open again, and only the new socket counts.
  ASSERT_TRUE(a.abrir());
  // Two connections at the server show that the second opening made a socket of its own.
  EXPECT_EQ(a.lobby.ligacoesWs(), 2);
}

TEST(CanalLobby, OpensWithEncodedTicketAndPingsEveryTwentyFiveSeconds) {
  AmbienteSessao a;
  ASSERT_TRUE(a.arrancarLigado());
  ASSERT_EQ(a.lobby.bilhetesWs().size(), 1u);
  EXPECT_EQ(a.lobby.bilhetesWs()[0], QStringLiteral("bilhete 1/+&"));
  const auto ws = a.lobby.esperarPedido(QStringLiteral("/api/ws"));
  ASSERT_TRUE(ws);
  EXPECT_EQ(ws->corpo, "{}");
  EXPECT_FALSE(a.sessao->erro());

  // One millisecond short of the ping interval, so no ping may have been sent yet.
  a.relogio.avancar(24'999);
  // Sync point: a frame sent after any early ping reaches the server after it on the same stream.
  a.sessao->sairFila();
  ASSERT_TRUE(esperarAte([&] { return a.lobby.framesDoTipo("sair_fila").size() == 1; }));
  EXPECT_TRUE(a.lobby.framesDoTipo("ping").empty());
  // Completes the 25 seconds exactly. The further 25 seconds below show that the timer repeats.
  a.relogio.avancar(1);
  ASSERT_TRUE(esperarAte([&] { return a.lobby.framesDoTipo("ping").size() == 1; }));
  EXPECT_EQ(a.lobby.framesDoTipo("ping")[0], (Json{{"t", "ping"}, {"c", 0}}));
  a.relogio.avancar(25'000);
  ASSERT_TRUE(esperarAte([&] { return a.lobby.framesDoTipo("ping").size() == 2; }));
}

// Runs the same codes through a whole session, where the end reported by the channel becomes a
// retry delay, a ban or a final stop.
TEST(CanalLobby, CloseCodesDecideReconnection) {
  struct Caso {
    int codigo;
    // The range is the permitted delay with its random spread: 2 s ± 25 % is 1500 to 2500 ms. For
    // fecho::ocupado both limits are 30 000, as that delay has no spread.
    qint64 minimoMs, maximoMs;  // -1: no reconnection
    bool banido;
  } casos[] = {
      {4000, 1500, 2500, false},
      {1000, 1500, 2500, false},
      {fecho::ocupado, 30'000, 30'000, false},
      {fecho::banido, -1, -1, true},
      {fecho::semVolta, -1, -1, false},
  };
  for (const auto& c : casos) {
    AmbienteSessao a;
    ASSERT_TRUE(a.arrancarLigado());
    // Handed straight to the session, so the queue state is set at once without waiting for the
    // network.
    a.sessao->tratarMensagem(QStringLiteral(R"({"t":"fila","estado":"dentro"})"));
    a.lobby.fechar(c.codigo);
    ASSERT_TRUE(esperarAte([&] { return !a.sessao->ligado(); })) << c.codigo;
    EXPECT_EQ(a.sessao->estado(), EstadoFila::fora);
    EXPECT_EQ(a.sessao->banido(), c.banido);
    if (c.banido) {
      EXPECT_EQ(a.sessao->erro(), textos::banido);
    }
    if (c.minimoMs < 0) {
      EXPECT_FALSE(a.sessao->retryArmado()) << c.codigo;
      EXPECT_EQ(a.relogio.proximoMs(), -1) << c.codigo;  // nothing left that could reconnect
      continue;
    }
    ASSERT_TRUE(a.sessao->retryArmado()) << c.codigo;
    EXPECT_GE(a.sessao->retryMs(), c.minimoMs) << c.codigo;
    EXPECT_LE(a.sessao->retryMs(), c.maximoMs) << c.codigo;
    // Stops one millisecond early to show that the timer keeps to the announced delay; the next
    // millisecond sets it off.
    a.relogio.avancar(a.sessao->retryMs() - 1);
    EXPECT_TRUE(a.sessao->retryArmado());  // not due yet, so nothing was started
    a.relogio.avancar(1);
    // The count of two is needed as well as the open state, as it shows that this is a new
    // connection.
    ASSERT_TRUE(esperarAte([&] { return a.sessao->ligado() && a.lobby.ligacoesWs() == 2; })) << c.codigo;
  }
}

TEST(CanalLobby, BanByCloseCodeStopsStartUpToo) {
  AmbienteSessao a;
  ASSERT_TRUE(a.arrancarLigado());
  a.lobby.fechar(fecho::banido);
  ASSERT_TRUE(esperarAte([&] { return a.sessao->banido(); }));
  // The ban outlives the channel: starting the session again must finish at once, leaving no
  // request pending and no timer armed.
  auto e = correr(a.sessao->iniciar());
  EXPECT_TRUE(e->pronta);  // returned at once, without a request
  EXPECT_FALSE(a.sessao->aIniciar());
  EXPECT_EQ(a.relogio.proximoMs(), -1);
}

TEST(CanalLobby, RefusedHandshakeAndTicketFailuresBackOff) {
  AmbienteSessao a;
  a.lobby.setRecusarWs(true);
  // The first poll creates and starts the session and later polls only look. The refusal is
  // already set by then, so the very first handshake fails and arms the first retry.
  ASSERT_TRUE(esperarAte([&] {
    if (!a.sessao) {
      a.criar();
      correr(a.sessao->iniciar());
    }
    return a.sessao->retryArmado();
  }));
  EXPECT_FALSE(a.sessao->ligado());
  // The channel never opens, so delays keep growing: 2, 4, 8 s (±25 %).
  for (const qint64 base : {2, 4, 8}) {
    ASSERT_TRUE(a.sessao->retryArmado());
    EXPECT_GE(a.sessao->retryMs(), base * 750);
    EXPECT_LE(a.sessao->retryMs(), base * 1250);
    // Handshakes are counted under /ws and ticket requests under /api/ws. The number is read
    // before the clock moves, so the wait below can tell that a new attempt took place and that it
    // failed, arming the next timer.
    const int tentativas = a.lobby.contar(QStringLiteral("/ws"));
    a.relogio.avancar(a.sessao->retryMs());
    ASSERT_TRUE(esperarAte(
        [&] { return a.lobby.contar(QStringLiteral("/ws")) > tentativas && a.sessao->retryArmado(); }));
  }

  // A ticket answer without a ticket also backs off; once all is well the channel opens.
  a.lobby.setRecusarWs(false);
  // A number where the ticket text should be counts as no ticket. The answer is given once, after
  // which the route behaves normally again.
  a.lobby.rotaUmaVez("POST", QStringLiteral("/api/ws"), Resposta::de({{"bilhete", 7}}));
  a.relogio.avancar(a.sessao->retryMs());
  // The fifth ticket request: one at the start, three from the retries in the loop and this one.
  ASSERT_TRUE(
      esperarAte([&] { return a.sessao->retryArmado() && a.lobby.contar(QStringLiteral("/api/ws")) == 5; }));
  // A failed ticket request must lengthen the delays just as a refused handshake does. Had the
  // growth started again, the delay would be at most 2.5 s, far below the 12 s required here.
  EXPECT_GE(a.sessao->retryMs(), 16 * 750);
  a.relogio.avancar(a.sessao->retryMs());
  ASSERT_TRUE(esperarAte([&] { return a.sessao->ligado(); }));
}

TEST(CanalLobby, RejectedTicketStartsOverWithNewAccount) {
  AmbienteSessao a;
  a.segredos.valores[QStringLiteral("token")] = QStringLiteral("velho");
  // The old token gets through the first profile read, but its ticket request is refused. The
  // session then reads the profile again, meets the second 401 and only then makes a new account.
  a.lobby.rotaUmaVez("POST", QStringLiteral("/api/ws"), Resposta::de(Json::object(), 401));
  a.lobby.rotaUmaVez("GET", QStringLiteral("/api/eu"), Resposta::de({{"nome", "Ana"}}));
  a.lobby.rotaUmaVez("GET", QStringLiteral("/api/eu"), Resposta::de(Json::object(), 401));
  ASSERT_TRUE(a.arrancarLigado());
  EXPECT_EQ(a.lobby.contasCriadas(), 1);
  const auto ws = a.lobby.pedidosPara(QStringLiteral("/api/ws"));
  ASSERT_FALSE(ws.empty());
  // The last ticket request must carry the new account's token; repeating it with the old one
  // would be refused again.
  EXPECT_EQ(ws.back().cabecalho("authorization"), QByteArray("Bearer token-1"));
}

TEST(CanalLobby, QueueEntryNeedsOpenChannel) {
  AmbienteSessao a;
  a.lobby.rota("POST", QStringLiteral("/api/ws"), Resposta{200, R"({"bilhete":"b"})", 0, false});
  a.criar();
  // Without an open channel the request is turned down on the spot and no start time is left
  // behind, so no waiting time can be shown for a queue that was not entered.
  EXPECT_FALSE(a.sessao->entrarFila(QStringLiteral("casual")));
  EXPECT_FALSE(a.sessao->filaDesde());
  ASSERT_TRUE(a.arrancarLigado());
  a.relogio.setParedeMs(5'000'000);
  EXPECT_TRUE(a.sessao->entrarFila(QStringLiteral("competitivo")));
  EXPECT_EQ(a.sessao->estado(), EstadoFila::fora);  // the server's answer changes it
  // The start time is set when the request is sent, although the state stays "fora" until the
  // server answers.
  ASSERT_TRUE(a.sessao->filaDesde());
  ASSERT_TRUE(esperarAte([&] { return a.lobby.framesDoTipo("fila").size() == 1; }));
  EXPECT_EQ(a.lobby.framesDoTipo("fila")[0], (Json{{"t", "fila"}, {"modo", "competitivo"}}));

  a.sessao->sairFila();
  // Leaving works the other way round: the state and the start time are cleared at once, without
  // waiting for the server.
  EXPECT_EQ(a.sessao->estado(), EstadoFila::fora);
  EXPECT_FALSE(a.sessao->filaDesde());
  ASSERT_TRUE(esperarAte([&] { return a.lobby.framesDoTipo("sair_fila").size() == 1; }));
}

TEST(CanalLobby, EntryWhileOpeningSendsNothing) {
  AmbienteSessao a;
  a.lobby.setRecusarWs(true);
  a.criar();
  correr(a.sessao->iniciar());
  // The session has started and asked for its ticket, but the handshake will be refused. Both
  // queue calls below therefore meet a session with no open channel.
  ASSERT_TRUE(esperarAte([&] { return a.lobby.contar(QStringLiteral("/api/ws")) == 1; }));
  EXPECT_FALSE(a.sessao->entrarFila(QStringLiteral("casual")));
  a.sessao->sairFila();  // no channel: dropped silently
  EXPECT_TRUE(a.lobby.framesRecebidos().empty());
}

TEST(CanalLobby, QueueFramesTrackStateAndSince) {
  AmbienteSessao a;
  ASSERT_TRUE(a.arrancarLigado());
  a.relogio.setParedeMs(1'000'000);
  a.lobby.enviar(Json{{"t", "fila"}, {"estado", "dentro"}});
  ASSERT_TRUE(esperarAte([&] { return a.sessao->estado() == EstadoFila::dentro; }));
  const auto desde = a.sessao->filaDesde();
  ASSERT_TRUE(desde);
  // Five seconds pass between the two "dentro" frames. If the second one restarted the wait, the
  // start time would differ from the one saved above.
  a.relogio.avancar(5000);
  a.lobby.enviar(Json{{"t", "fila"}, {"estado", "dentro"}});
  // Serves as the sync point: frames are handled in order, so once the online count is 12 the
  // repeated queue frame has been handled too.
  a.lobby.enviar(Json{{"t", "ola"}, {"online", 12}});
  ASSERT_TRUE(esperarAte([&] { return a.sessao->online() == 12; }));
  EXPECT_EQ(a.sessao->filaDesde(), desde);

  // A word the client does not know becomes EstadoFila::outro and clears the start time, instead
  // of being taken for "dentro" or ignored.
  a.lobby.enviar(Json{{"t", "fila"}, {"estado", "espera"}});
  ASSERT_TRUE(esperarAte([&] { return a.sessao->estado() == EstadoFila::outro; }));
  EXPECT_FALSE(a.sessao->filaDesde());

  // The server's own "fora" is not some other word.
  a.lobby.enviar(Json{{"t", "fila"}, {"estado", "dentro"}});
  ASSERT_TRUE(esperarAte([&] { return a.sessao->estado() == EstadoFila::dentro; }));
  a.lobby.enviar(Json{{"t", "fila"}, {"estado", "fora"}});
  ASSERT_TRUE(esperarAte([&] { return a.sessao->estado() == EstadoFila::fora; }));
  EXPECT_FALSE(a.sessao->filaDesde());
}

TEST(CanalLobby, RoomAssignmentClearsQueueAndReachesSubscribers) {
  AmbienteSessao a;
  ASSERT_TRUE(a.arrancarLigado());
  a.sessao->tratarMensagem(QStringLiteral(R"({"t":"fila","estado":"dentro"})"));
  // Two independent listeners, to show that an assignment is delivered to both and not used up by
  // the first.
  QSignalSpy um(a.sessao.get(), &Sessao::sala), dois(a.sessao.get(), &Sessao::sala);
  // The room id holds a slash and a question mark, the ticket an ampersand and an equals sign.
  // Unescaped, they would change the structure of the address built below.
  const Json sala = {{"t", "sala"}, {"sala", "r/1?x"}, {"bilhete", "a b&c=d"}, {"modo", "casual"}};
  a.lobby.enviar(sala);
  ASSERT_TRUE(esperarAte([&] { return um.count() == 1; }));
  EXPECT_EQ(dois.count(), 1);
  EXPECT_EQ(um[0][0].value<protocolo::lobby::Sala>(), protocolo::lobby::Sala::de(sala));
  EXPECT_EQ(a.sessao->estado(), EstadoFila::fora);
  EXPECT_FALSE(a.sessao->filaDesde());

  const QUrl u = a.sessao->urlSala(*protocolo::lobby::Sala::de(sala));
  EXPECT_EQ(u.scheme(), QStringLiteral("ws"));
  EXPECT_EQ(u.port(), a.lobby.porta());
  // The id must remain a single path segment, so its slash becomes %2F and its question mark %3F.
  EXPECT_EQ(u.path(QUrl::FullyEncoded), QStringLiteral("/sala/r%2F1%3Fx"));
  EXPECT_EQ(QUrlQuery(u).queryItemValue(QStringLiteral("b"), QUrl::FullyDecoded), QStringLiteral("a b&c=d"));
  EXPECT_EQ(a.sessao->urlSala({"42", "t", "casual"}).path(), QStringLiteral("/sala/42"));
}

TEST(CanalLobby, ChatFeedKeepsTheLatestTwoHundred) {
  AmbienteSessao a;
  a.criar();
  // One message more than the feed holds: number 1 drops out and 2 to 201 remain. The frames are
  // handed in directly, so no connection is needed.
  for (int i = 1; i <= 201; ++i) a.sessao->tratarMensagem(mensagemChat(i));
  ASSERT_EQ(a.sessao->chat().size(), 200u);
  EXPECT_EQ(a.sessao->chat().front().id, 2);
  EXPECT_EQ(a.sessao->chat().back().id, 201);
  EXPECT_EQ(a.sessao->chat().back().nome, QStringLiteral("Rui"));
  EXPECT_EQ(a.sessao->chat().back().jogador, 5);
}

TEST(CanalLobby, ChatHistoryReplacesLiveMessagesOnlyOnSuccess) {
  AmbienteSessao a;
  ASSERT_TRUE(a.arrancarLigado());
  // A live message that arrives before the history. Once loading succeeds it must be gone, leaving
  // the two loaded ones.
  a.lobby.enviar(mensagemChat(99));
  ASSERT_TRUE(esperarAte([&] { return a.sessao->chat().size() == 1; }));

  // The name may be null or missing altogether; neither makes the message unreadable.
  a.lobby.rota("GET", QStringLiteral("/api/cla/mensagens"),
               Resposta::de({{"mensagens",
                              {{{"id", 1}, {"jogador", 2}, {"nome", nullptr}, {"texto", "a"}, {"ts", 1}},
                               {{"id", 2}, {"jogador", 3}, {"texto", "b"}, {"ts", 2}}}}}));
  auto e = correr(a.sessao->carregarChat());
  ASSERT_TRUE(esperarAte([&] { return e->pronta; }));
  ASSERT_FALSE(e->falhou) << e->erro.toStdString();
  ASSERT_EQ(a.sessao->chat().size(), 2u);
  EXPECT_EQ(a.sessao->chat()[0].texto, QStringLiteral("a"));
  EXPECT_FALSE(a.sessao->chat()[0].nome);

  // Three ways to fail: an error status, a message whose id is text instead of a number, and a
  // value that is no list. In each case the two messages already loaded must stay.
  for (const Resposta& r :
       {Resposta::de({{"erro", "No clan."}}, 404),
        Resposta::de({{"mensagens", {{{"id", "1"}, {"jogador", 2}, {"texto", "a"}, {"ts", 1}}}}}),
        Resposta::de({{"mensagens", 3}})}) {
    a.lobby.rota("GET", QStringLiteral("/api/cla/mensagens"), r);
    auto f = correr(a.sessao->carregarChat());
    ASSERT_TRUE(esperarAte([&] { return f->pronta; }));
    EXPECT_TRUE(f->falhou);
    EXPECT_FALSE(f->erro.isEmpty());
    EXPECT_EQ(a.sessao->chat().size(), 2u);
  }
}

// A history far longer than the feed: only its newest 200 are read, even when the older ones would not
// read at all; what is left is in order.
TEST(CanalLobby, AHugeChatHistoryKeepsItsNewest200) {
  struct Caso {
    const char* nome;
    bool antigasIlegiveis;
  } casos[] = {{"100 000 messages", false}, {"100 000, all but the newest 200 unreadable", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    AmbienteSessao a;
    ASSERT_TRUE(a.arrancarLigado());
    constexpr int total = 100'000;
    a.lobby.rota("GET", QStringLiteral("/api/cla/mensagens"),
                 Resposta{200, historicoEmTexto(total, "Rui", 5, c.antigasIlegiveis ? total - 200 : 0)});
    auto e = correr(a.sessao->carregarChat());
    // Given 30 seconds of real time, because building, sending and reading so long a history can
    // take longer than the usual wait.
    ASSERT_TRUE(esperarAte([&] { return e->pronta; }, 30000));
    ASSERT_FALSE(e->falhou) << e->erro.toStdString();
    ASSERT_EQ(a.sessao->chat().size(), 200u);
    // With ids from 1 to 100 000 the newest 200 start at 99 801, which is total - 199.
    EXPECT_EQ(a.sessao->chat().front().id, total - 199);
    EXPECT_EQ(a.sessao->chat().back().id, total);
  }
}

// Texts a hostile lobby sends arrive cleaned: one bounded line for names and errors, a bounded paragraph
// for a message, nothing that steers the direction of the text around them.
TEST(CanalLobby, HostileTextsArriveCleanedAndBounded) {
  // A thousand lines of 999 letters and a line break, one million characters in all.
  const std::string milhao = [] {
    std::string t;
    for (int i = 0; i < 1000; ++i) t += std::string(999, 'x') + "\n";
    return t;
  }();
  const std::string rlo = "Eve\u202E\nmallory\n(detum)";
  auto semDirecao = [](const QString& t) {
    return !t.contains(QChar(0x202E)) && !t.contains(QChar(0x202D)) && !t.contains(QChar(0x200F));
  };
  AmbienteSessao a;
  ASSERT_TRUE(a.arrancarLigado());
  // erro names both a getter and a signal in Sessao, so the overload has to be picked by its
  // parameter.
  QSignalSpy erros(a.sessao.get(), qOverload<const QString&>(&Sessao::erro));
  for (const std::string& t : {milhao, rlo}) {
    SCOPED_TRACE(t.substr(0, 20));
    // The spy keeps the signals of the earlier round, so the wait looks for one more than before.
    const auto antes = erros.size();
    a.lobby.enviar(Json{{"t", "erro"}, {"erro", t}});
    ASSERT_TRUE(esperarAte([&] { return erros.size() == antes + 1; }));
    const QString e = erros.back()[0].toString();
    // QString counts UTF-16 units while the bound is in characters. The two agree here, because
    // neither text has a character that needs two units.
    EXPECT_LE(e.size(), static_cast<qsizetype>(texto::maxErro));
    EXPECT_FALSE(e.contains(QLatin1Char('\n')));
    EXPECT_TRUE(semDirecao(e));

    const std::string parte = t.substr(0, 400'000);  // name and text within one frame's limit
    a.lobby.enviar(Json{{"t", "chat"},
                        {"m", {{"id", 1}, {"jogador", 5}, {"nome", parte}, {"texto", parte}, {"ts", 1}}}});
    ASSERT_TRUE(esperarAte([&] { return !a.sessao->chat().empty() && a.sessao->chat().back().nome; }));
    const MensagemChat m = a.sessao->chat().back();
    EXPECT_LE(m.nome->size(), static_cast<qsizetype>(texto::maxNome));
    EXPECT_FALSE(m.nome->contains(QLatin1Char('\n')));
    EXPECT_TRUE(semDirecao(*m.nome) && semDirecao(m.texto));
    // Line breaks are not ruled out for the message as they are for the name, since a paragraph
    // may keep some.
    EXPECT_LE(m.texto.size(), static_cast<qsizetype>(texto::maxChat));
    a.lobby.enviar(Json{{"t", "cla"}});  // empties the feed for the next case
    ASSERT_TRUE(esperarAte([&] { return a.sessao->chat().empty(); }));
  }
  // The override is dropped and the two line breaks turn into spaces, which gives this single
  // line.
  EXPECT_EQ(erros.back()[0].toString(), QStringLiteral("Eve mallory (detum)"));
}

TEST(CanalLobby, ChatAndEventFramesReachTheRightPlaces) {
  AmbienteSessao a;
  ASSERT_TRUE(a.arrancarLigado());
  QSignalSpy avisos(a.sessao.get(), &Sessao::aviso);
  QSignalSpy erros(a.sessao.get(), qOverload<const QString&>(&Sessao::erro));

  a.sessao->enviarChat(QStringLiteral("olá"));
  ASSERT_TRUE(esperarAte([&] { return a.lobby.framesDoTipo("chat").size() == 1; }));
  EXPECT_EQ(a.lobby.framesDoTipo("chat")[0], (Json{{"t", "chat"}, {"texto", "olá"}}));
  EXPECT_TRUE(a.sessao->chat().empty());  // added only when echoed

  // Starting the session already read the profile, so the later reads are counted from this
  // number.
  const int perfis = a.lobby.contar(QStringLiteral("/api/eu"));
  // A sale does two things: it shows a notice and reads the profile again.
  a.lobby.enviar(Json{{"t", "vendido"}, {"recebido", 45}});
  ASSERT_TRUE(esperarAte([&] { return avisos.count() == 1; }));
  EXPECT_EQ(avisos[0][0].toString(), textos::vendido(QStringLiteral("45")));
  ASSERT_TRUE(esperarAte([&] { return a.lobby.contar(QStringLiteral("/api/eu")) == perfis + 1; }));

  a.lobby.enviar(Json{{"t", "erro"}, {"erro", "Queue is closed."}});
  ASSERT_TRUE(esperarAte([&] { return erros.count() == 1; }));
  EXPECT_EQ(erros[0][0].toString(), QStringLiteral("Queue is closed."));

  a.sessao->tratarMensagem(mensagemChat(1));
  // A clan change empties the chat and reads the profile again, whereas the "perfil" frame below
  // is checked for the profile read alone.
  a.lobby.enviar(Json{{"t", "cla"}});
  ASSERT_TRUE(esperarAte(
      [&] { return a.sessao->chat().empty() && a.lobby.contar(QStringLiteral("/api/eu")) == perfis + 2; }));
  a.lobby.enviar(Json{{"t", "perfil"}});
  ASSERT_TRUE(esperarAte([&] { return a.lobby.contar(QStringLiteral("/api/eu")) == perfis + 3; }));
}

TEST(CanalLobby, OnlyJsonObjectFramesNotify) {
  AmbienteSessao a;
  a.criar();
  // An object notifies even when its type is unknown or absent. Text that does not parse, and JSON
  // that is a list or a string, is dropped before that point.
  const struct {
    const char* frame;
    bool notifica;
  } casos[] = {
      {R"({"t":"novidade"})", true},
      {R"({})", true},
      {"not json", false},
      {"[1,2]", false},
      {"\"ola\"", false},
      {"", false},
  };
  for (const auto& c : casos) {
    const int antes = a.notificacoes;
    a.sessao->tratarMensagem(QString::fromUtf8(c.frame));
    EXPECT_EQ(a.notificacoes - antes, c.notifica ? 1 : 0) << c.frame;
  }
}

TEST(CanalLobby, MalformedFramesLeaveStateSound) {
  AmbienteSessao a;
  a.criar();
  QSignalSpy salas(a.sessao.get(), &Sessao::sala);
  QSignalSpy avisos(a.sessao.get(), &Sessao::aviso);
  // Frames with a value missing, of the wrong type or out of range. The last id is 2^64 - 1, which
  // does not fit a signed 64-bit number.
  const char* frames[] = {
      R"({"t":"ola","online":-5})",
      R"({"t":"ola","online":1e308})",
      R"({"t":"ola","online":"many"})",
      R"({"t":"fila","estado":7})",
      R"({"t":"fila"})",
      R"({"t":"sala","sala":{"x":1},"bilhete":"b","modo":"casual"})",
      R"({"t":"sala","sala":"r","modo":"casual"})",
      R"({"t":"sala","sala":"","bilhete":"b","modo":"casual"})",
      R"({"t":"chat","m":{"id":1.5,"jogador":2,"texto":"a","ts":1}})",
      R"({"t":"chat","m":{"id":1,"jogador":2,"texto":"a"}})",
      R"({"t":"chat","m":{"id":1,"jogador":2,"nome":4,"texto":"a","ts":1}})",
      R"({"t":"chat","m":[1,2,3]})",
      R"({"t":"vendido","recebido":{"a":1}})",
      R"({"t":"erro","erro":null})",
      R"({"t":5})",
      R"({"t":"chat","m":{"id":18446744073709551615,"jogador":2,"texto":"a","ts":1}})",
  };
  // All go through the same session, so a change made by any one of them would still be visible in
  // the checks at the end.
  for (const char* f : frames) a.sessao->tratarMensagem(QString::fromUtf8(f));
  EXPECT_EQ(a.sessao->online(), 0);
  EXPECT_EQ(a.sessao->estado(), EstadoFila::fora);
  EXPECT_EQ(salas.count(), 0);
  EXPECT_EQ(avisos.count(), 0);
  EXPECT_TRUE(a.sessao->chat().empty());
}

namespace {
// A Qt message handler is a plain function that cannot carry a context, so the list is reached
// through this pointer. It is null outside the test below, and the handler then stores nothing.
QStringList* linhasRegisto = nullptr;
void guardarLinha(QtMsgType, const QMessageLogContext&, const QString& m) {
  if (linhasRegisto) linhasRegisto->push_back(m);
}
}  // namespace

// Under ctest every case runs in a process of its own, so the log's rate limit starts empty here.
TEST(CanalLobby, ARefusedFrameIsLoggedWithItsReasonNeverItsText) {
  QStringList linhas;
  linhasRegisto = &linhas;
  const auto anterior = qInstallMessageHandler(guardarLinha);
  {
    // The channel lives in a block of its own, so anything it logs while being destroyed is still
    // caught and checked.
    AmbienteCanal a;
    // "ts" is no integer: a chat frame refused whole, its text unread.
    a.canal.tratarFrame(QStringLiteral(
        R"({"t":"chat","m":{"id":1,"jogador":2,"nome":"SEGREDO-nome","texto":"SEGREDO-chat","ts":"x"}})"));
    a.canal.tratarFrame(QStringLiteral(R"({"t":"sala","sala":"r","bilhete":"SEGREDO-bilhete"})"));
    a.canal.tratarFrame(QStringLiteral(R"({"t":"SEGREDO-tipo","texto":"SEGREDO-chat"})"));
    a.canal.tratarFrame(QStringLiteral(R"(["SEGREDO-lista"])"));
    EXPECT_TRUE(a.canal.chat().empty());
  }
  // Restored before the first ASSERT, which returns from the test when it fails. The handler would
  // otherwise remain installed and write to a list that no longer exists.
  qInstallMessageHandler(anterior);
  linhasRegisto = nullptr;
  ASSERT_FALSE(linhas.empty());
  // Only the first line is checked for its reason, because the rate limit may hold back lines
  // about the later frames. The check for secrets covers whatever was logged.
  EXPECT_TRUE(linhas[0].contains(QStringLiteral("frame"))) << linhas[0].toStdString();
  EXPECT_TRUE(linhas[0].contains(QStringLiteral("malformed chat"))) << linhas[0].toStdString();
  for (const QString& l : linhas) EXPECT_FALSE(l.contains(QStringLiteral("SEGREDO"))) << l.toStdString();
}

TEST(CanalLobby, HandshakeThatNeverCompletesFailsAfterTenSeconds) {
  // A peer that takes the connection and never answers the upgrade.
  QTcpServer mudo;
  // Port 0 lets the system choose a free port, so tests running side by side do not collide.
  ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost, 0));
  QByteArray recebido;
  QObject::connect(&mudo, &QTcpServer::newConnection, [&] {
    QTcpSocket* s = mudo.nextPendingConnection();
    QObject::connect(s, &QTcpSocket::readyRead, [&recebido, s] { recebido += s->readAll(); });
  });
  RelogioFalso relogio;
  // The lobby serves the request client alone; the channel is pointed at the silent peer instead.
  LobbyTeste lobby;
  ClientePedidos pedidos{lobby.url(), QString(), relogio};
  CanalLobby canal{pedidos, QStringLiteral("ws://127.0.0.1:%1").arg(mudo.serverPort()), relogio};
  std::vector<CanalLobby::Fim> fins;
  QObject::connect(&canal, &CanalLobby::fechado, [&](CanalLobby::Fim f) { fins.push_back(f); });
  canal.abrir(QStringLiteral("b"));
  // Sync point: the upgrade request is at the peer; only the deadline can end the attempt now.
  ASSERT_TRUE(esperarAte([&] { return recebido.contains("\r\n\r\n"); }));
  // The deadline runs on the fake clock, so the time spent in the wait above does not count and
  // the limit can be tested to the millisecond.
  relogio.avancar(CanalLobby::prazoAberturaMs - 1);
  EXPECT_TRUE(fins.empty());
  // While the handshake is pending the channel exists without being connected, which is the
  // difference between existe and ligado.
  EXPECT_TRUE(canal.existe());
  relogio.avancar(1);
  // Checked without a wait: the deadline reports the end during avancar itself, as something to
  // retry.
  EXPECT_EQ(fins, std::vector<CanalLobby::Fim>{CanalLobby::Fim::voltar});
  EXPECT_FALSE(canal.existe());
  EXPECT_FALSE(canal.ligado());
}

TEST(CanalLobby, HungHandshakeTakesTheGrowingRetryDelays) {
  AmbienteSessao a;
  a.lobby.setMudoWs(true);
  a.criar();
  correr(a.sessao->iniciar());
  for (const qint64 base : {2, 4, 8}) {
    // Read before the events of the new attempt are processed, so that its handshake shows as
    // exactly one more.
    const int tentativas = a.lobby.contar(QStringLiteral("/ws"));
    ASSERT_TRUE(esperarAte([&] { return a.lobby.contar(QStringLiteral("/ws")) == tentativas + 1; })) << base;
    // While a handshake hangs no retry is armed. The opening deadline is what ends the attempt and
    // then arms the next one.
    EXPECT_FALSE(a.sessao->retryArmado());
    a.relogio.avancar(CanalLobby::prazoAberturaMs);
    ASSERT_TRUE(a.sessao->retryArmado()) << base;
    EXPECT_GE(a.sessao->retryMs(), base * 750);
    EXPECT_LE(a.sessao->retryMs(), base * 1250);
    EXPECT_FALSE(a.sessao->ligado());
    a.relogio.avancar(a.sessao->retryMs());
  }
}

TEST(CanalLobby, FramesOverTheLimitCloseTheChannelAndChangeNothing) {
  for (const bool grande : {false, true}) {
    AmbienteCanal a;
    ASSERT_TRUE(a.abrir());
    std::string frame = R"({"t":"ola","online":5,"x":")";
    // Both sizes lie 1000 characters from the limit, one on each side, so the pair shows that size
    // alone decides.
    const std::size_t alvo = grande ? CanalLobby::maximoFrame + 1000 : CanalLobby::maximoFrame - 1000;
    // The two characters taken off leave room for the closing quote and brace, which brings the
    // frame to exactly alvo characters.
    frame += std::string(alvo - frame.size() - 2, 'a');
    frame += "\"}";
    a.lobby.enviar(QString::fromStdString(frame));
    if (grande) {
      ASSERT_TRUE(esperarAte([&] { return !a.fins.empty(); }));
      EXPECT_EQ(a.fins, std::vector<CanalLobby::Fim>{CanalLobby::Fim::voltar});
      // The frame begins with a valid online count of 5. That it stays 0 shows that an oversized
      // frame is not read even in part.
      EXPECT_EQ(a.canal.online(), 0);
    } else {
      ASSERT_TRUE(esperarAte([&] { return a.canal.online() == 5; }));
      EXPECT_TRUE(a.fins.empty());
    }
  }
}

TEST(CanalLobby, DeeplyNestedFramesAreRefusedWithoutCrashing) {
  AmbienteSessao a;
  ASSERT_TRUE(a.arrancarLigado());
  QSignalSpy salas(a.sessao.get(), &Sessao::sala);  // it copies what it gets, as a screen would
  // Builds n lists inside one another: for 2 the result is "[[]]".
  auto aninhado = [](int n) {
    return std::string(static_cast<std::size_t>(n), '[') + std::string(static_cast<std::size_t>(n), ']');
  };
  // The nesting goes into an extra field "x" of an otherwise good room assignment, so depth is the
  // only reason to refuse the frame.
  const std::string sala = R"({"t":"sala","sala":"r","bilhete":"b","modo":"casual","x":)";
  a.lobby.enviar(QString::fromStdString(sala + aninhado(20'000) + "}"));  // ~40 KB
  // 64 levels in all are still fine; the frame after the deep one is the sync point.
  a.lobby.enviar(QString::fromStdString(sala + aninhado(json::maxProfundidade - 1) + "}"));
  ASSERT_TRUE(esperarAte([&] { return salas.count() >= 1; }));
  // Frames arrive in order, so the deep one was handled before the good one was counted; a total
  // of 1 means it gave no assignment.
  EXPECT_EQ(salas.count(), 1);
  // Unlike an oversized frame, one that is nested too deeply is dropped without closing the
  // channel.
  EXPECT_TRUE(a.sessao->ligado());
  // One level more than the accepted frame: maxProfundidade lists plus the surrounding object.
  // This pins the exact edge of the limit.
  a.sessao->tratarMensagem(QString::fromStdString(sala + aninhado(json::maxProfundidade) + "}"));
  EXPECT_EQ(salas.count(), 1);
}

TEST(CanalLobby, UnusableRoomAssignmentLeavesTheQueueAndTellsThePlayer) {
  AmbienteSessao a;
  ASSERT_TRUE(a.arrancarLigado());
  QSignalSpy salas(a.sessao.get(), &Sessao::sala);
  QSignalSpy erros(a.sessao.get(), qOverload<const QString&>(&Sessao::erro));
  const Json frames[] = {
      {{"t", "sala"}, {"sala", "r"}, {"modo", "casual"}},                           // no ticket
      {{"t", "sala"}, {"sala", {{"x", 1}}}, {"bilhete", "b"}, {"modo", "casual"}},  // no room id
      {{"t", "sala"}, {"sala", ""}, {"bilhete", "b"}, {"modo", "casual"}},          // empty room id
      {{"t", "sala"}, {"sala", "r"}, {"bilhete", "b"}, {"modo", 5}},                // mode not text
      {{"t", "sala"}, {"sala", "r"}, {"bilhete", "b"}},                             // no mode
  };
  int n = 0;
  for (const Json& f : frames) {
    // The player is put back in the queue before each frame, so each kind of bad assignment has to
    // clear the queue on its own.
    a.lobby.enviar(Json{{"t", "fila"}, {"estado", "dentro"}});
    ASSERT_TRUE(esperarAte([&] { return a.sessao->estado() == EstadoFila::dentro; }));
    a.lobby.enviar(f);
    // Exactly one more error per frame. ASSERT stops the test when it is missing, since the next
    // line reads erros[n].
    ASSERT_TRUE(esperarAte([&] { return erros.count() == n + 1; })) << f.dump();
    EXPECT_EQ(erros[n][0].toString(), textos::salaInutil);
    EXPECT_EQ(a.sessao->estado(), EstadoFila::fora) << f.dump();
    EXPECT_FALSE(a.sessao->filaDesde());
    ++n;
  }
  EXPECT_EQ(salas.count(), 0);
}

TEST(CanalLobby, SaleNoticeShowsWholeCoins) {
  AmbienteSessao a;
  a.criar();
  QSignalSpy avisos(a.sessao.get(), &Sessao::aviso);
  // The second value is the expected notice, or nullopt for none. Amounts are rounded to whole
  // coins, raised to 0 when negative and capped at 999999999999. A missing or null amount still
  // gives a notice without a number, whereas text that is no number, or a list, gives none.
  const std::pair<const char*, std::optional<const char*>> casos[] = {
      {R"({"t":"vendido","recebido":45})", "Your item sold! +45 coins."},
      {R"({"t":"vendido","recebido":1234567})", "Your item sold! +1234567 coins."},
      {R"({"t":"vendido","recebido":1234567.0})", "Your item sold! +1234567 coins."},
      {R"({"t":"vendido","recebido":12.6})", "Your item sold! +13 coins."},
      {R"({"t":"vendido","recebido":"45"})", "Your item sold! +45 coins."},
      {R"({"t":"vendido","recebido":1e300})", "Your item sold! +999999999999 coins."},
      {R"({"t":"vendido","recebido":18446744073709551615})", "Your item sold! +999999999999 coins."},
      {R"({"t":"vendido","recebido":-5})", "Your item sold! +0 coins."},
      {R"({"t":"vendido"})", "Your item sold!"},
      {R"({"t":"vendido","recebido":null})", "Your item sold!"},
      {R"({"t":"vendido","recebido":"lots"})", std::nullopt},
      {R"({"t":"vendido","recebido":[1]})", std::nullopt},
  };
  for (const auto& [frame, texto] : casos) {
    // Emptied for each case, so the count and the index 0 below refer to this frame alone.
    avisos.clear();
    a.sessao->tratarMensagem(QString::fromUtf8(frame));
    ASSERT_EQ(avisos.count(), texto ? 1 : 0) << frame;
    if (texto) {
      EXPECT_EQ(avisos[0][0].toString(), QString::fromUtf8(*texto)) << frame;
    }
  }
}
