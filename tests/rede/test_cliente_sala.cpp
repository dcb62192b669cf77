// The room connection over real sockets on 127.0.0.1, with a hand-moved clock.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

#include <cmath>
#include <memory>

#include "logic/json/analisar.h"
#include "rede/cliente_sala.h"
#include "support/relogio_falso.h"
#include "support/sala_teste.h"

namespace skirmara {
namespace {

using Json = nlohmann::json;
using teste::RelogioFalso;
using teste::SalaTeste;

bool esperar(const std::function<bool()>& cond) {
  return QTest::qWaitFor(cond, 5000);
}

Json ini(const char* fase = "espera", const Json& extra = Json::object()) {
  Json jogadores = Json::array();
  const char* nomes[] = {"Ana", "Bia", "Caio", "Duda", "Eva", "Fabi"};
  for (int i = 0; i < 6; ++i)
    jogadores.push_back({{"id", i},
                         {"equipa", i < 3 ? "laranja" : "azul"},
                         {"nome", nomes[i]},
                         {"vidaMax", 100},
                         {"velocidade", 230},
                         {"poder", i < 3 ? 12.25 : 10.0}});
  Json m{{"t", "ini"}, {"eu", 0}, {"mapa", 1}, {"fase", fase}, {"jogadores", jogadores}};
  m.update(extra);
  return m;
}

Json estado(double tj, int vidaEu = 100) {
  return Json{{"t", "e"},
              {"tj", tj},
              {"tr", 150},
              {"p", {1, 2}},
              {"ev", Json::array()},
              {"s", {Json::array({0, 200, 700, 100, 0, vidaEu, 0, 0, 0, 0})}}};
}

class ClienteSala : public ::testing::Test {
 protected:
  void ligar(const char* modo = "casual") {
    fonte = std::make_unique<FonteOnline>(sala.url(), modo, relogio);
    ASSERT_TRUE(esperar([&] { return sala.aberta() && fonte->ligado(); }));
  }
  // Sends a frame and waits until the client has seen it take effect.
  void enviar(const Json& m, const std::function<bool()>& efeito) {
    sala.enviar(m);
    ASSERT_TRUE(esperar(efeito)) << m.dump();
  }
  qint64 proximoAtraso() const { return relogio.proximoMs() - relogio.agoraMs(); }

  RelogioFalso relogio;
  SalaTeste sala;
  std::unique_ptr<FonteOnline> fonte;
};

QStringList* linhasRegisto = nullptr;
void guardarLinha(QtMsgType, const QMessageLogContext&, const QString& m) {
  if (linhasRegisto) linhasRegisto->push_back(m);
}

// Under ctest every case runs in a process of its own, so the log's rate limit starts empty here.
TEST_F(ClienteSala, AMalformedFrameChangesNothingAndIsLoggedWithItsReason) {
  QStringList linhas;
  linhasRegisto = &linhas;
  const auto anterior = qInstallMessageHandler(guardarLinha);
  ligar();
  // A list entry that is no object would shift every later soldier's id: the whole description is refused.
  Json m = ini("jogo");
  m["jogadores"][2] = "SEGREDO";
  fonte->mensagem(m.dump());
  fonte->mensagem(R"({"t":"SEGREDO-tipo"})");
  fonte->mensagem("SEGREDO not json");
  qInstallMessageHandler(anterior);
  linhasRegisto = nullptr;
  EXPECT_EQ(fonte->fase(), Fase::liga);
  EXPECT_TRUE(fonte->partida().soldados.empty());
  ASSERT_FALSE(linhas.empty());
  EXPECT_TRUE(linhas[0].contains(QStringLiteral("frame refused: malformed"))) << linhas[0].toStdString();
  for (const QString& l : linhas) EXPECT_FALSE(l.contains(QStringLiteral("SEGREDO"))) << l.toStdString();
  // The next sound description still applies.
  enviar(ini("jogo"), [&] { return fonte->fase() == Fase::jogo; });
  EXPECT_EQ(fonte->partida().soldados.size(), 6u);
}

TEST_F(ClienteSala, PhasesFollowTheRoomFromConnectingToTheEnd) {
  fonte =
      std::make_unique<FonteOnline>(sala.url(QStringLiteral("r42"), QStringLiteral("tk")), "casual", relogio);
  EXPECT_EQ(fonte->fase(), Fase::liga);
  ASSERT_TRUE(esperar([&] { return sala.aberta(); }));
  EXPECT_EQ(sala.pedido(0), QStringLiteral("/sala/r42?b=tk"));

  enviar(ini("espera"), [&] { return fonte->fase() == Fase::espera; });
  EXPECT_EQ(fonte->euId(), std::optional<int>(0));
  EXPECT_EQ(fonte->partida().mapa(), 1);
  EXPECT_EQ(fonte->partida().soldados.size(), 6u);
  EXPECT_EQ(fonte->rotuloModo(), "Online · Casual · power 36.8 vs 30.0");

  enviar({{"t", "contagem"}, {"s", 3.2}}, [&] { return fonte->fase() == Fase::contagem; });
  EXPECT_EQ(fonte->contagem(), 4);
  for (int esperado : {3, 2, 1}) {
    relogio.avancar(1000);
    EXPECT_EQ(fonte->contagem(), esperado);
  }
  relogio.avancar(200);
  EXPECT_EQ(fonte->contagem(), 0);

  enviar({{"t", "contagem"}, {"s", 30}}, [&] { return fonte->contagem() == 9; });
  relogio.avancar(21'000);
  EXPECT_EQ(fonte->contagem(), 9);
  relogio.avancar(1'500);
  EXPECT_EQ(fonte->contagem(), 8);

  enviar({{"t", "comeca"}}, [&] { return fonte->fase() == Fase::jogo; });
  EXPECT_EQ(fonte->contagem(), 0);
  EXPECT_FALSE(fonte->fimContagem());

  Json fim{{"t", "fim"},
           {"vencedor", "azul"},
           {"pontos", {5, 20}},
           {"tabela", {{1, 7, 2}, {9, 1, 1}, {"x", 1, 1}}},
           {"caixas", {{"ganhas", 1}}}};
  enviar(fim, [&] { return fonte->fase() == Fase::fim; });
  const Partida& p = fonte->partida();
  EXPECT_EQ(p.estado, EstadoPartida::terminada);
  EXPECT_EQ(p.vencedor, std::optional<Equipa>(Equipa::azul));
  EXPECT_EQ(p.placar.at(Equipa::laranja), 5);
  EXPECT_EQ(p.placar.at(Equipa::azul), 20);
  EXPECT_EQ(p.soldados[1].abates, 7);
  EXPECT_EQ(p.soldados[1].mortes, 2);
  EXPECT_EQ(fonte->caixas()["ganhas"], 1);

  // The server may close after the end: no reconnection, the end screen stays.
  sala.fechar();
  // Sync point: the client's socket has seen the close.
  ASSERT_TRUE(esperar([&] { return !sala.aberta() && !fonte->ligado(); }));
  relogio.avancar(60'000);
  QCoreApplication::processEvents();
  EXPECT_EQ(fonte->fase(), Fase::fim);
  EXPECT_EQ(sala.ligacoes(), 1);
}

TEST_F(ClienteSala, DescriptionStartsCountdownOrMatchAndWinnerMayBeNone) {
  ligar();
  enviar(ini("contagem", {{"contagem", 2.5}}), [&] { return fonte->fase() == Fase::contagem; });
  EXPECT_EQ(fonte->contagem(), 3);
  EXPECT_EQ(*fonte->fimContagem(), relogio.agoraMs() + 2500);
  // A snapshot before "comeca" starts the match at once.
  enviar(estado(1), [&] { return fonte->fase() == Fase::jogo; });
  EXPECT_EQ(fonte->partida().placar.at(Equipa::azul), 2);
  enviar({{"t", "fim"}, {"vencedor", nullptr}}, [&] { return fonte->fase() == Fase::fim; });
  EXPECT_FALSE(fonte->partida().vencedor);
  // Nothing after the end changes it.
  fonte->mensagem(ini("jogo").dump());
  fonte->mensagem(estado(2).dump());
  EXPECT_EQ(fonte->fase(), Fase::fim);
}

TEST_F(ClienteSala, FailingConnectionIsRetriedEightTimesThenGivesUp) {
  sala.parar();  // every attempt is refused
  fonte = std::make_unique<FonteOnline>(sala.url(), "casual", relogio);
  const qint64 atrasos[] = {500, 1000, 2000, 4000, 8000, 8000, 8000, 8000};
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(esperar([&] { return fonte->tentativas() == i + 1; })) << i;
    EXPECT_EQ(fonte->fase(), Fase::religa);
    EXPECT_EQ(proximoAtraso(), atrasos[i]) << i;
    relogio.avancar(atrasos[i]);
  }
  ASSERT_TRUE(esperar([&] { return fonte->fase() == Fase::erro; }));
  EXPECT_EQ(fonte->erro(), std::optional<QString>(QStringLiteral("Connection to the match was lost.")));
  EXPECT_EQ(fonte->tentativas(), 8);
  EXPECT_EQ(relogio.proximoMs(), -1);  // no timer left
}

TEST_F(ClienteSala, DroppedMatchReconnectsAndSecondDescriptionKeepsTheMirror) {
  ligar();
  enviar(ini("jogo"), [&] { return fonte->fase() == Fase::jogo; });
  Json e = estado(4);
  e["s"].push_back(Json::array({1, 900, 900, 100, 0, 100, 0, 0, 6, 3}));
  enviar(e, [&] { return fonte->partida().soldados[1].abates == 6; });
  fonte->partida().movimento = {1, 0};
  for (int i = 0; i < 4; ++i) fonte->update(1.0 / 30);
  ASSERT_EQ(fonte->espelho().seq(), 4);

  // The room resends the description without a phase; the match was running before the drop.
  sala.roteiro = {ini("espera", {{"jogadores", Json::array()}}).dump()};
  sala.largar();
  ASSERT_TRUE(esperar([&] { return fonte->fase() == Fase::religa; }));
  EXPECT_EQ(proximoAtraso(), 500);
  relogio.avancar(500);
  ASSERT_TRUE(esperar([&] { return fonte->fase() == Fase::jogo; }));
  EXPECT_EQ(sala.ligacoes(), 2);
  EXPECT_EQ(fonte->tentativas(), 0);
  const Partida& p = fonte->partida();
  ASSERT_EQ(p.soldados.size(), 6u);
  EXPECT_EQ(p.soldados[1].nome, "Bia");
  EXPECT_EQ(p.soldados[1].abates, 6);
  EXPECT_EQ(fonte->espelho().seq(), 0);
  EXPECT_TRUE(fonte->espelho().instantaneos().empty());
  EXPECT_FALSE(fonte->espelho().relogioServidor());
}

TEST(ClienteSalaFecho, EachCloseCodeEndsOrReconnects) {
  struct Caso {
    int codigo;      // -1: the TCP connection drops without a closing handshake
    Fase faseAntes;  // announced by the room as the phase's own name
    bool religa;
  };
  const Caso casos[] = {
      {4000, Fase::jogo, false},  {4000, Fase::espera, false},  {1000, Fase::jogo, true},
      {1001, Fase::jogo, true},   {1011, Fase::contagem, true}, {4001, Fase::jogo, true},
      {4999, Fase::espera, true}, {-1, Fase::jogo, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.codigo << " in " << c.faseAntes);
    RelogioFalso relogio;
    SalaTeste sala;
    FonteOnline fonte(sala.url(), "casual", relogio);
    ASSERT_TRUE(esperar([&] { return sala.aberta() && fonte.ligado(); }));
    sala.enviar(ini(std::string(nomeFase(c.faseAntes)).c_str(), {{"contagem", 5}}));
    ASSERT_TRUE(esperar([&] { return fonte.fase() == c.faseAntes; }));
    if (c.codigo < 0)
      sala.largar();
    else
      sala.fechar(c.codigo);
    ASSERT_TRUE(esperar([&] { return fonte.fase() == Fase::religa || fonte.fase() == Fase::erro; }));
    if (!c.religa) {
      EXPECT_EQ(fonte.fase(), Fase::erro);
      EXPECT_EQ(fonte.erro(), std::optional<QString>(QStringLiteral("Connection to the match was lost.")));
      EXPECT_EQ(relogio.proximoMs(), -1);  // no timer left: nothing reconnects
      continue;
    }
    EXPECT_EQ(fonte.fase(), Fase::religa);
    EXPECT_EQ(fonte.tentativas(), 1);
    EXPECT_FALSE(fonte.erro());
    EXPECT_EQ(relogio.proximoMs() - relogio.agoraMs(), 500);
    // The room resends its description without a phase: back to the phase before the drop, or waiting.
    sala.roteiro = {ini("espera").dump()};
    relogio.avancar(500);
    ASSERT_TRUE(esperar([&] { return sala.ligacoes() == 2 && fonte.fase() != Fase::religa; }));
    EXPECT_EQ(fonte.fase(), c.faseAntes == Fase::jogo ? Fase::jogo : Fase::espera);
    EXPECT_EQ(fonte.tentativas(), 0);
  }
}

TEST_F(ClienteSala, PingEveryTwoSecondsAndPongSetsTheRoundTrip) {
  ligar("competitivo");
  EXPECT_EQ(fonte->rotuloModo(), "Online · Competitive · everyone equal");
  relogio.avancar(2000);
  ASSERT_TRUE(esperar([&] { return sala.doTipo("ping").size() == 1; }));
  const Json ping = sala.doTipo("ping")[0];
  EXPECT_EQ(ping["c"], relogio.paredeMs());
  relogio.avancar(42);
  enviar({{"t", "pong"}, {"c", ping["c"]}}, [&] { return fonte->pingMs() != 0; });
  EXPECT_EQ(fonte->pingMs(), 42);
  EXPECT_EQ(fonte->rotuloModo(), "Online · Competitive · everyone equal · 42 ms");
  relogio.avancar(3958);
  ASSERT_TRUE(esperar([&] { return sala.doTipo("ping").size() == 3; }));
  // A pong from the future or of another type changes nothing.
  fonte->mensagem(R"({"t":"pong","c":1e300})");
  fonte->mensagem(R"({"t":"pong","c":"x"})");
  EXPECT_EQ(fonte->pingMs(), 42);
}

TEST_F(ClienteSala, SixtyFramesSendFifteenBatchesOfTwoConsecutiveSamples) {
  ligar();
  enviar(ini("jogo"), [&] { return fonte->fase() == Fase::jogo; });
  fonte->partida().movimento = {0.12345, -0.5};
  fonte->partida().mira = V2{3, 4};
  fonte->partida().aDisparar = true;
  for (int i = 0; i < 60; ++i) fonte->update(1.0 / 60);
  // Sync point: a ping sent after the last frame arrives behind every batch on the same stream.
  relogio.avancar(2000);
  ASSERT_TRUE(esperar([&] { return sala.doTipo("ping").size() == 1; }));
  const auto lotes = sala.doTipo("in");
  ASSERT_EQ(lotes.size(), 15u);
  int s = 0;
  for (const Json& lote : lotes) {
    ASSERT_EQ(lote["e"].size(), 2u);
    for (const Json& a : lote["e"]) {
      EXPECT_EQ(a["s"], ++s);
      EXPECT_EQ(a["mx"], 0.123);
      EXPECT_EQ(a["my"], -0.5);
      EXPECT_EQ(a["ax"], 0.6);
      EXPECT_EQ(a["ay"], 0.8);
      EXPECT_EQ(a["f"], true);
    }
  }
}

TEST_F(ClienteSala, LongFrameMakesFourSamplesAndDropsTheBacklog) {
  ligar();
  enviar(ini("jogo"), [&] { return fonte->fase() == Fase::jogo; });
  fonte->update(0.5);
  EXPECT_EQ(fonte->espelho().seq(), 4);
  EXPECT_EQ(fonte->espelho().acumulador(), 0);
  ASSERT_TRUE(esperar([&] { return sala.doTipo("in").size() == 1; }));
  EXPECT_EQ(sala.doTipo("in")[0]["e"].size(), 4u);
}

TEST_F(ClienteSala, NoInputOutsideTheMatchOrWhileDead) {
  ligar();
  enviar(ini("espera"), [&] { return fonte->fase() == Fase::espera; });
  for (int i = 0; i < 30; ++i) fonte->update(1.0 / 60);
  enviar(estado(1, 0), [&] { return fonte->fase() == Fase::jogo; });
  for (int i = 0; i < 30; ++i) fonte->update(1.0 / 60);
  EXPECT_EQ(fonte->espelho().seq(), 0);
  relogio.avancar(2000);
  ASSERT_TRUE(esperar([&] { return sala.doTipo("ping").size() == 1; }));
  EXPECT_TRUE(sala.doTipo("in").empty());
}

TEST_F(ClienteSala, CloseDuringPendingReconnectionCancelsIt) {
  ligar();
  sala.largar();
  ASSERT_TRUE(esperar([&] { return fonte->fase() == Fase::religa; }));
  fonte->fechar();
  EXPECT_EQ(fonte->fase(), Fase::religa);
  // No timer left, so nothing can open a connection later; the hand-moved clock fires timers in place.
  EXPECT_EQ(relogio.proximoMs(), -1);
  relogio.avancar(60'000);
  QCoreApplication::processEvents();
  EXPECT_EQ(sala.ligacoes(), 1);
}

TEST_F(ClienteSala, FramesAfterCloseChangeNothing) {
  ligar();
  enviar(ini("jogo"), [&] { return fonte->fase() == Fase::jogo; });
  fonte->fechar();
  sala.enviar(Json{{"t", "fim"}, {"vencedor", "laranja"}});
  sala.enviar(estado(3));
  // Sync point: the old socket is gone, which happens only after the server's close reply was read, and the
  // two frames came before it on the same stream.
  ASSERT_TRUE(esperar([&] { return fonte->findChildren<QWebSocket*>().empty(); }));
  EXPECT_EQ(fonte->fase(), Fase::jogo);
  EXPECT_EQ(fonte->partida().estado, EstadoPartida::aJogar);
  EXPECT_TRUE(fonte->espelho().instantaneos().empty());
  // The server sees the close; no timer is left to reconnect.
  ASSERT_TRUE(esperar([&] { return !sala.aberta(); }));
  EXPECT_EQ(relogio.proximoMs(), -1);
  relogio.avancar(10'000);
  QCoreApplication::processEvents();
  EXPECT_EQ(sala.ligacoes(), 1);
}

TEST_F(ClienteSala, DestroyingTheSourceWithAnOpenSocketIsSafe) {
  ligar();
  enviar(ini("jogo"), [&] { return fonte->fase() == Fase::jogo; });
  sala.enviar(estado(1));
  fonte.reset();
  ASSERT_TRUE(esperar([&] { return !sala.aberta(); }));
}

// Hostile or broken frames: ignored or capped, never a crash, never a corrupt mirror.
TEST_F(ClienteSala, HostileFramesAreIgnoredOrCapped) {
  ligar();
  fonte->mensagem(ini("jogo").dump());
  const std::string casos[] = {
      "",
      "not json",
      "[1,2,3]",
      "\"e\"",
      "{\"t\":5}",
      "{\"t\":\"nada\"}",
      "{\"t\":\"e\",\"s\":\"x\",\"ev\":{},\"p\":[\"a\",\"b\"],\"tr\":\"z\",\"tj\":[]}",
      "{\"t\":\"e\",\"s\":[[0],[\"a\",1,2,3,4,5,6,7,8,9],[-1,1,1,1,1,1,1,1,1,1],[1e300,1,1,1,1,1,1,1,1,1]]}",
      "{\"t\":\"e\",\"s\":[[1,1e308,-1e308,1e308,1e308,1e308,1,-1e308,1e308,-5]]}",
      // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one frame, cut to fit the line
      "{\"t\":\"e\",\"tj\":1e308,\"ack\":-1e308,\"ev\":[[],[5],[\"b\"],[\"b\",1,2,3,4,5,6,7,99],"
      "[\"k\",0.5,1],[\"x\"],[\"r\",null]]}",
      "{\"t\":\"e\",\"ev\":[[\"b\",1e300,100,100,1e308,1e308,0,1e308,0],[\"b\",2,100,100,0,0,0,1e308,0]]}",
      "{\"t\":\"contagem\",\"s\":1e308}",
      "{\"t\":\"contagem\",\"s\":-1e308}",
      "{\"t\":\"contagem\",\"s\":\"3\"}",
      "{\"t\":\"fim\",\"pontos\":[1e308,-1e308],\"tabela\":[[1e300,1,1],[0,1e300,-1e300],null],\"vencedor\":"
      "7}",
      "{\"t\":\"ini\",\"eu\":1e300,\"mapa\":-1e300,\"jogadores\":[1,null,{\"nome\":7,\"vidaMax\":-5,"
      "\"velocidade\":1e308,\"eq\":[1],\"cos\":5,\"jid\":1e300,\"poder\":1e308}]}",
      "{\"t\":\"pong\",\"c\":-1e308}",
      "{\"t\":\"e\",\"s\":[[0,1,1,1,1,1,1,1,1,1]],\"ack\":1e308}",
  };
  for (const auto& c : casos) {
    fonte->mensagem(c);
    for (int i = 0; i < 3; ++i) fonte->update(1.0 / 60);
    const Partida& p = fonte->partida();
    EXPECT_LE(p.soldados.size(), EspelhoSala::maxSoldados) << c;
    EXPECT_GE(p.mapa(), 0) << c;
    EXPECT_LE(p.mapa(), 2) << c;
    for (const Soldado& s : p.soldados) {
      EXPECT_TRUE(std::isfinite(s.pos.x) && std::isfinite(s.pos.y)) << c;
      EXPECT_GE(s.pos.x, 0) << c;
      EXPECT_LE(s.pos.x, larguraArena) << c;
      EXPECT_GE(s.loadout.vidaMax, 1) << c;
    }
    for (const auto& b : p.balas)
      EXPECT_TRUE(b->dono >= 0 && b->dono < static_cast<int>(p.soldados.size())) << c;
    EXPECT_GE(fonte->contagem(), 0);
    EXPECT_LE(fonte->contagem(), 9);
  }
}

TEST_F(ClienteSala, HugeListsAreCappedAndOversizedFramesIgnored) {
  ligar();
  Json m = ini("jogo");
  Json muitos = Json::array();
  for (int i = 0; i < 100; ++i) muitos.push_back(Json::object());
  m["jogadores"] = muitos;
  fonte->mensagem(m.dump());
  EXPECT_EQ(fonte->partida().soldados.size(), EspelhoSala::maxSoldados);

  Json e = estado(1);
  Json ev = Json::array();
  for (int i = 0; i < 5000; ++i) ev.push_back(Json::array({"b", i, 1, 1, 0, 0, 0, 9, 0}));
  e["ev"] = ev;
  Json linhas = Json::array();
  for (int i = 0; i < 2000; ++i) linhas.push_back(Json::array({i % 40, 5, 5, 100, 0, 1, 0, 0, 0, 0}));
  e["s"] = linhas;
  ASSERT_LT(e.dump().size(), 1024u * 1024);
  fonte->mensagem(e.dump());
  fonte->update(1.0 / 60);
  EXPECT_LE(fonte->partida().balas.size(), EspelhoSala::maxBalas);
  EXPECT_EQ(fonte->espelho().instantaneos().size(), 1u);

  // A frame over 1 MiB is dropped unread.
  Json grande = estado(2);
  grande["nome"] = std::string(1024 * 1024, 'x');
  fonte->mensagem(grande.dump());
  EXPECT_EQ(fonte->espelho().instantaneos().size(), 1u);
}

TEST_F(ClienteSala, HandshakeThatNeverCompletesIsAFailedAttempt) {
  // A peer that takes the connection and never answers the upgrade.
  QTcpServer mudo;
  ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost, 0));
  QByteArray recebido;
  QObject::connect(&mudo, &QTcpServer::newConnection, [&] {
    QTcpSocket* s = mudo.nextPendingConnection();
    QObject::connect(s, &QTcpSocket::readyRead, [&recebido, s] { recebido += s->readAll(); });
  });
  fonte = std::make_unique<FonteOnline>(
      QUrl(QStringLiteral("ws://127.0.0.1:%1/sala/s1?b=b1").arg(mudo.serverPort())), "casual", relogio);
  // Sync point: the upgrade request is at the peer; only the deadline can end the attempt now.
  ASSERT_TRUE(esperar([&] { return recebido.contains("\r\n\r\n"); }));
  relogio.avancar(FonteOnline::prazoAberturaMs - 1);
  EXPECT_EQ(fonte->fase(), Fase::liga);
  EXPECT_EQ(fonte->tentativas(), 0);
  relogio.avancar(1);
  EXPECT_EQ(fonte->fase(), Fase::religa);
  EXPECT_EQ(fonte->tentativas(), 1);
  EXPECT_EQ(proximoAtraso(), 500);
}

TEST_F(ClienteSala, FrameOverOneMebibyteEndsTheConnectionUnread) {
  ligar();
  enviar(ini("jogo"), [&] { return fonte->fase() == Fase::jogo; });
  Json grande = estado(2);
  grande["x"] = std::string(2 * 1024 * 1024, 'x');
  sala.enviar(grande);
  ASSERT_TRUE(esperar([&] { return fonte->fase() == Fase::religa; }));
  EXPECT_TRUE(fonte->espelho().instantaneos().empty());
}

TEST_F(ClienteSala, TimesFromTheWireAreClamped) {
  ligar();
  enviar(ini("jogo"), [&] { return fonte->fase() == Fase::jogo; });
  Json e = estado(1e308);
  e["tr"] = 1e308;
  enviar(e, [&] { return !fonte->espelho().instantaneos().empty(); });
  EXPECT_EQ(fonte->partida().tempoRestante, protocolo::sala::maxSegundos);
  EXPECT_EQ(fonte->espelho().instantaneos().back().t, protocolo::sala::maxTempoJogo);
  e["tr"] = -1e308;
  enviar(e, [&] { return fonte->partida().tempoRestante == 0; });
}

TEST_F(ClienteSala, DescriptionWithANonObjectPlayerIsIgnoredWhole) {
  ligar();
  Json m = ini("jogo");
  m["jogadores"][1] = 7;  // skipping it would give Caio id 1 and "eu" the wrong soldier further on
  sala.enviar(m);
  // Sync point: a later frame has taken effect.
  enviar({{"t", "contagem"}, {"s", 3}}, [&] { return fonte->fase() == Fase::contagem; });
  EXPECT_TRUE(fonte->partida().soldados.empty());
  EXPECT_FALSE(fonte->euId());
}

TEST_F(ClienteSala, PhaseBeforeTheDropSurvivesSeveralFailedAttempts) {
  ligar();
  enviar(ini("jogo"), [&] { return fonte->fase() == Fase::jogo; });
  sala.parar();
  sala.largar();
  ASSERT_TRUE(esperar([&] { return fonte->tentativas() == 1; }));
  relogio.avancar(500);
  ASSERT_TRUE(esperar([&] { return fonte->tentativas() == 2; }));
  relogio.avancar(1000);
  ASSERT_TRUE(esperar([&] { return fonte->tentativas() == 3; }));
  EXPECT_EQ(fonte->fase(), Fase::religa);
  // The room is back and resends the description without a phase: the match was running.
  sala.roteiro = {ini("espera").dump()};
  ASSERT_TRUE(sala.retomar());
  relogio.avancar(2000);
  ASSERT_TRUE(esperar([&] { return fonte->fase() == Fase::jogo; }));
  EXPECT_EQ(fonte->tentativas(), 0);
}

TEST_F(ClienteSala, DeeplyNestedFramesOverTheSocketAreIgnored) {
  ligar();
  enviar(ini("jogo"), [&] { return fonte->fase() == Fase::jogo; });
  auto aninhado = [](std::size_t n) { return std::string(n, '[') + std::string(n, ']'); };
  // A snapshot with a value nested far past the bound (~200 KB), then one just past it.
  sala.enviar(R"({"t":"e","tj":5,"x":)" + aninhado(100'000) + "}");
  sala.enviar(R"({"t":"fim","vencedor":"azul","x":)" +
              aninhado(static_cast<std::size_t>(json::maxProfundidade)) + "}");
  // Sync point: a later frame on the same stream.
  enviar(estado(1), [&] { return !fonte->espelho().instantaneos().empty(); });
  EXPECT_EQ(fonte->espelho().instantaneos().size(), 1u);
  EXPECT_EQ(fonte->espelho().instantaneos().back().t, 1);
  EXPECT_EQ(fonte->fase(), Fase::jogo);
  EXPECT_TRUE(fonte->ligado());
}

// A lost channel reports its loss twice (error, then disconnected); once it is not the current one, its later
// events count for nothing.
TEST_F(ClienteSala, ALostChannelCountsOnceAndOnlyTheNewOneSpeaks) {
  ligar();
  enviar(ini("jogo"), [&] { return fonte->fase() == Fase::jogo; });
  sala.largar();
  // Sync point: the old socket is deleted, so everything it could emit has been emitted.
  ASSERT_TRUE(
      esperar([&] { return fonte->fase() == Fase::religa && fonte->findChildren<QWebSocket*>().empty(); }));
  EXPECT_EQ(fonte->tentativas(), 1);
  EXPECT_EQ(proximoAtraso(), 500);
  sala.roteiro = {ini("espera").dump()};
  relogio.avancar(500);
  ASSERT_TRUE(esperar([&] { return fonte->fase() == Fase::jogo && fonte->ligado(); }));
  enviar(estado(7), [&] { return !fonte->espelho().instantaneos().empty(); });
  EXPECT_EQ(fonte->espelho().instantaneos().back().t, 7);
  EXPECT_EQ(sala.ligacoes(), 2);
}

}  // namespace
}  // namespace skirmara
