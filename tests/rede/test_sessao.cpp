// Session start-up, account handling, profile reading and the operations, over real sockets.
#include <gtest/gtest.h>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "logic/json/leitura.h"
#include "rede/textos_lobby.h"
#include "support/lobby_conta.h"
#include "support/sessao_teste.h"

using namespace skirmara;
using namespace skirmara::teste;
using Json = nlohmann::json;

namespace {

// Runs a Sessao inside AmbienteSessao, which joins a test lobby, a fake secret store, preferences
// and a hand-moved clock, and compares the requests the lobby recorded with the state the session
// shows. A test sets routes and stored values first, starts an operation with correr, waits for it
// with acabar or for a visible state with esperarAte, and then reads both sides. Retries wait on
// the fake clock, so they run when a test advances it by retryMs. Where answers must cross, a
// route is held and released by hand, which fixes the order in which they arrive.
template <class T>
bool acabar(const std::shared_ptr<Execucao<T>>& e) {
  return esperarAte([&] { return e->pronta; });
}

}  // namespace

TEST(Sessao, FirstRunCreatesAccountBeforeLoadingProfileAndStoresTokenAsSecret) {
  AmbienteSessao a;
  ASSERT_TRUE(a.arrancarLigado());

  const auto& ps = a.lobby.pedidos();
  // At least two and not exactly two: the look's upload and the channel's ticket come after the
  // profile. Only the first two requests have their order checked, because the profile read needs
  // the token that the first one returns.
  ASSERT_GE(ps.size(), 2u);
  EXPECT_EQ(ps[0].metodo, "POST");
  EXPECT_EQ(ps[0].caminho, "/api/conta");
  EXPECT_EQ(ps[0].corpo, "{}");
  EXPECT_FALSE(ps[0].cabecalho("authorization"));
  EXPECT_EQ(ps[0].cabecalho("content-type"), QByteArray("application/json"));
  EXPECT_EQ(ps[1].metodo, "GET");
  EXPECT_EQ(ps[1].caminho, "/api/eu");
  EXPECT_EQ(ps[1].cabecalho("authorization"), QByteArray("Bearer token-1"));
  EXPECT_TRUE(ps[1].corpo.isEmpty());

  EXPECT_EQ(a.segredos.valores[QStringLiteral("token")], QStringLiteral("token-1"));
  // The token belongs in the secret store alone; the preferences are a plain file on the device.
  EXPECT_FALSE(a.preferencias.texto(QStringLiteral("token")));
  EXPECT_EQ(a.sessao->nome(), QStringLiteral("Ana"));
  EXPECT_FALSE(a.sessao->erro());
  EXPECT_FALSE(a.sessao->retryArmado());
}

TEST(Sessao, RejectedTokenSilentlyMakesNewAccountAndLoadsItsProfile) {
  AmbienteSessao a;
  a.segredos.valores[QStringLiteral("token")] = QStringLiteral("velho");
  // The one-time answer serves the first profile read and the lasting route the second. The reads
  // therefore show the whole path: "velho" gets the 401, an account is made, and "token-1" loads
  // "Nova".
  a.lobby.rotaUmaVez("GET", QStringLiteral("/api/eu"), Resposta::de({{"erro", "Bad token."}}, 401));
  a.lobby.rota("GET", QStringLiteral("/api/eu"),
               Resposta::de({{"id", 9}, {"nome", "Nova"}, {"termos", true}}));
  a.criar();
  // The session must exist before it can be spied on. The spy catches an error that was raised and
  // then cleared, which the getter at the end could not show; qOverload picks the signal over the
  // getter of the same name.
  QSignalSpy erros(a.sessao.get(), qOverload<const QString&>(&Sessao::erro));
  ASSERT_TRUE(a.arrancarLigado());

  const auto eu = a.lobby.pedidosPara(QStringLiteral("/api/eu"));
  ASSERT_EQ(eu.size(), 2u);
  EXPECT_EQ(eu[0].cabecalho("authorization"), QByteArray("Bearer velho"));
  EXPECT_EQ(eu[1].cabecalho("authorization"), QByteArray("Bearer token-1"));
  EXPECT_EQ(a.sessao->nome(), QStringLiteral("Nova"));
  EXPECT_FALSE(a.sessao->erro());
  EXPECT_EQ(erros.count(), 0);
  EXPECT_EQ(a.segredos.valores[QStringLiteral("token")], QStringLiteral("token-1"));
}

TEST(Sessao, BannedAccountStopsForGood) {
  AmbienteSessao a;
  a.lobby.rota("GET", QStringLiteral("/api/eu"), Resposta::de({{"erro", "Banned."}}, 403));
  a.criar();
  auto e = correr(a.sessao->iniciar());
  ASSERT_TRUE(acabar(e));
  EXPECT_TRUE(a.sessao->banido());
  EXPECT_EQ(a.sessao->erro(), textos::banido);
  EXPECT_FALSE(a.sessao->retryArmado());

  // After a ban neither a new start-up nor the passing of time may reach the lobby. The 120 s
  // exceed the longest retry delay, 60 s plus a quarter, so a retry left armed would have fired
  // and raised the count.
  const auto antes = a.lobby.pedidos().size();
  auto outra = correr(a.sessao->iniciar());
  ASSERT_TRUE(acabar(outra));
  a.relogio.avancar(120'000);
  EXPECT_EQ(a.lobby.pedidos().size(), antes);
}

TEST(Sessao, UnreachableServerRetriesWithGrowingJitteredDelays) {
  AmbienteSessao a;
  a.criar(urlSemServidor(), 7);
  auto e = correr(a.sessao->iniciar());
  ASSERT_TRUE(acabar(e));
  EXPECT_EQ(a.sessao->erro(), textos::offline);
  EXPECT_FALSE(a.sessao->perfil());

  // The base doubles from 2 s and stops at 60 s, where the next doubling would give 64. The jitter
  // is a quarter either way: base 2 allows 1500 to 2500 ms, base 60 allows 45000 to 75000 ms.
  for (const qint64 base : {2, 4, 8, 16, 32, 60, 60, 60}) {
    ASSERT_TRUE(a.sessao->retryArmado());
    const qint64 ms = a.sessao->retryMs();
    EXPECT_GE(ms, base * 750) << base;
    EXPECT_LE(ms, base * 1250) << base;
    // Taken before the clock moves, so that the notification waited for below belongs to this
    // retry and not to the one before it. Waiting for aIniciar to be false as well means the next
    // round finds a settled session.
    const int antes = a.notificacoes;
    a.relogio.avancar(ms);
    // The retry fails again and notifies once it has re-armed.
    ASSERT_TRUE(esperarAte([&] { return a.notificacoes > antes && !a.sessao->aIniciar(); }));
  }
}

TEST(Sessao, RetryDelayCoversTheWholeJitterBand) {
  AmbienteSessao a;
  a.criar(a.lobby.url(), 1);
  qint64 menor = 1'000'000, maior = 0;
  for (int i = 0; i < 400; ++i) {
    // Each seed gets a new session, so its delays start again from the first attempt. No start-up
    // runs here; the delays are asked for directly.
    a.criar(a.lobby.url(), static_cast<std::uint64_t>(i));
    // Discards the delays with bases 2, 4, 8, 16, 32 and 60 s, which leaves the next call at the
    // cap.
    for (int k = 0; k < 6; ++k) a.sessao->proximaEspera();
    const qint64 ms = a.sessao->proximaEspera();  // the seventh attempt: base 60 s
    menor = std::min(menor, ms);
    maior = std::max(maior, ms);
  }
  // The band for 60 s runs from 45 s to 75 s. The outer bounds show that no delay leaves it, and
  // the inner ones that some of the 400 seeds land within 2 s of each edge. A narrower or
  // one-sided jitter would pass the first pair and fail the second.
  EXPECT_GE(menor, 45'000);
  EXPECT_LT(menor, 47'000);
  EXPECT_LE(maior, 75'000);
  EXPECT_GT(maior, 73'000);
}

TEST(Sessao, StartUpServerErrorShowsItsMessageAndRetries) {
  AmbienteSessao a;
  // Valid JSON with status 200, but a list where a profile object is needed. The status alone does
  // not make an answer usable, so the error text carries 200.
  a.lobby.rota("GET", QStringLiteral("/api/eu"), Resposta{200, "[1, 2]"});
  a.criar();
  auto e = correr(a.sessao->iniciar());
  ASSERT_TRUE(acabar(e));
  EXPECT_EQ(a.sessao->erro(), textos::erroServidor(200));
  EXPECT_TRUE(a.sessao->retryArmado());

  // The server recovers: the retry loads the profile and clears the error.
  a.lobby.rota("GET", QStringLiteral("/api/eu"), Resposta::de({{"nome", "Ana"}}));
  a.relogio.avancar(a.sessao->retryMs());
  ASSERT_TRUE(esperarAte([&] { return a.sessao->perfil().has_value() && !a.sessao->aIniciar(); }));
  EXPECT_FALSE(a.sessao->erro());
}

TEST(Sessao, AccountAnswerWithoutTokenFailsStartUpWithoutCrashing) {
  AmbienteSessao a;
  // The token is a number instead of a string. The session takes it as no token, and so must not
  // go on to the profile: the count of "/api/eu" below stays at 0.
  a.lobby.rota("POST", QStringLiteral("/api/conta"), Resposta::de({{"token", 12}}));
  a.criar();
  auto e = correr(a.sessao->iniciar());
  ASSERT_TRUE(acabar(e));
  EXPECT_FALSE(a.sessao->temToken());
  EXPECT_EQ(a.sessao->erro(), textos::offline);
  EXPECT_TRUE(a.sessao->retryArmado());
  EXPECT_EQ(a.lobby.contar(QStringLiteral("/api/eu")), 0);
}

TEST(Sessao, PostSendsBodyAndQueryReachesServer) {
  AmbienteSessao a;
  a.criar();
  a.lobby.rota("POST", QStringLiteral("/api/nome"), Resposta::de({{"ok", true}}));
  // The accent and the inner quotes show that the text survives UTF-8 and JSON escaping on its way
  // to the server.
  auto e = correr(a.sessao->pedir(PostTeste{"/api/nome", Json{{"nome", "Zé \"x\""}}}));
  ASSERT_TRUE(acabar(e));
  ASSERT_FALSE(e->falhou) << e->erro.toStdString();
  auto ultimo = a.lobby.ultimoPedido();
  ASSERT_TRUE(ultimo);
  EXPECT_EQ(ultimo->json(), (Json{{"nome", "Zé \"x\""}}));

  // A post given no body still sends an empty object, as the account creation does.
  auto semCorpo = correr(a.sessao->pedir(PostTeste{"/api/nome"}));
  ASSERT_TRUE(acabar(semCorpo));
  ultimo = a.lobby.ultimoPedido();
  ASSERT_TRUE(ultimo);
  EXPECT_EQ(ultimo->corpo, "{}");

  // The forced refresh travels in the query. The lobby records that apart from the path, so the
  // path stays "/api/eu".
  auto f = correr(a.sessao->atualizarPerfil(true));
  ASSERT_TRUE(acabar(f));
  ultimo = a.lobby.ultimoPedido();
  ASSERT_TRUE(ultimo);
  EXPECT_EQ(ultimo->caminho, "/api/eu");
  EXPECT_EQ(ultimo->consulta, "atualizar=1");
}

TEST(Sessao, PlainTokenPreferenceMovesIntoSecretStore) {
  AmbienteSessao a;
  // A token left in the preferences must be taken over, not ignored: ignoring it would cost the
  // player the account. The moved value, the emptied preference, the authorization header and the
  // count of 0 new accounts each check one part of that move.
  a.preferencias.setTexto(QStringLiteral("token"), QStringLiteral("antigo"));
  ASSERT_TRUE(a.arrancarLigado());
  EXPECT_FALSE(a.preferencias.texto(QStringLiteral("token")));
  EXPECT_EQ(a.segredos.valores[QStringLiteral("token")], QStringLiteral("antigo"));
  const auto pedidoEu = a.lobby.esperarPedido(QStringLiteral("/api/eu"));
  ASSERT_TRUE(pedidoEu);
  EXPECT_EQ(pedidoEu->cabecalho("authorization"), QByteArray("Bearer antigo"));
  EXPECT_EQ(a.lobby.contasCriadas(), 0);
}

namespace {
// Qt takes a plain function as its message handler, and that cannot capture a local variable, so
// the test's list is reached through this pointer. While it is null the messages are dropped.
QStringList* mensagensCapturadas = nullptr;
void capturar(QtMsgType, const QMessageLogContext&, const QString& m) {
  if (mensagensCapturadas) mensagensCapturadas->push_back(m);
}
}  // namespace

TEST(Sessao, TokenNeverReachesLogsOrPreferences) {
  QStringList mensagens;
  mensagensCapturadas = &mensagens;
  // Installed before the session exists, so that what start-up logs is captured too. The inner
  // block ends before the old handler is put back, which also brings the messages from the
  // session's destruction into the list.
  const auto anterior = qInstallMessageHandler(capturar);
  {
    AmbienteSessao a;
    a.lobby.rota("POST", QStringLiteral("/api/conta"), Resposta::de({{"token", "SEGREDO-abc123"}}));
    ASSERT_TRUE(a.arrancarLigado());
    auto c = correr(a.sessao->guardarCos(Cosmetico::padrao.copyWith({.corpo = 5})));
    ASSERT_TRUE(acabar(c));
    // Closing the channel from the lobby's side adds the disconnect path to what might log the
    // token.
    a.lobby.fechar(4000);
    ASSERT_TRUE(esperarAte([&] { return !a.sessao->ligado(); }));
    QFile f(a.preferencias.ficheiro());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray conteudo = f.readAll();
    // Shows that the preferences were really written; without it an empty file would pass the next
    // check.
    EXPECT_TRUE(conteudo.contains("cos"));
    EXPECT_FALSE(conteudo.contains("SEGREDO"));
  }
  qInstallMessageHandler(anterior);
  mensagensCapturadas = nullptr;
  for (const QString& m : mensagens) EXPECT_FALSE(m.contains(QStringLiteral("SEGREDO"))) << m.toStdString();
}

TEST(Sessao, ProfileGettersApplyDefaultsAndToleratWrongTypes) {
  AmbienteSessao a;
  a.criar();
  // Before any profile has loaded the getters already answer, with the same defaults that cover a
  // field of the wrong type.
  EXPECT_EQ(a.sessao->nome(), QStringLiteral("You"));
  EXPECT_EQ(a.sessao->nivel(), 1);

  a.lobby.rota("GET", QStringLiteral("/api/eu"),
               Resposta::de({{"moeda", 1e300},
                             {"porReclamar", -3},
                             {"nivel", "x"},
                             {"cartasLivres", 1},
                             {"cartas", {{"101001", 2}, {"205003", 1}, {"abc", 4}, {"300001", "x"}}},
                             {"liga", {{"nome", "Gold"}}},
                             {"cla", nullptr},
                             {"carteira", "0xabc"},
                             {"termos", "true"}}));
  auto e = correr(a.sessao->atualizarPerfil());
  ASSERT_TRUE(acabar(e));
  ASSERT_FALSE(e->falhou);
  // The reference stays good across the second load, because the session object is kept and only
  // its profile changes.
  const Sessao& s = *a.sessao;
  EXPECT_EQ(s.nome(), QStringLiteral("You"));
  EXPECT_EQ(s.nivel(), 1);
  EXPECT_EQ(s.moeda(), skirmara::json::maxQuantia);  // clamped into the coins' range, never an overflowed int
  EXPECT_EQ(s.porReclamar(), 0);
  // The number 1 is not taken as true, and neither is the text "true" for the terms below.
  EXPECT_FALSE(s.cartasLivres());
  // A bad entry is dropped by itself: "abc" is not a card number and 300001 has no numeric count,
  // while the other two entries are kept.
  EXPECT_EQ(s.cartas(), (std::map<int, int>{{101001, 2}, {205003, 1}}));
  EXPECT_EQ(s.liga().nome, "Gold");
  // The league came with a name only, so each missing field takes its own default instead of the
  // whole league being refused.
  EXPECT_EQ(s.liga().multiplicador, 1);
  EXPECT_EQ(s.liga().vantagemPct, 100);
  EXPECT_FALSE(s.cla());
  EXPECT_EQ(s.carteira(), QStringLiteral("0xabc"));
  EXPECT_FALSE(s.aceitouTermos());
  EXPECT_EQ(s.caixas().partidasPorCaixa, 3);

  // An empty profile replaces the old one and is not merged into it. The league goes from "Gold"
  // back to "Bronze", and the wallet and the cards disappear.
  a.lobby.rota("GET", QStringLiteral("/api/eu"), Resposta::de(Json::object()));
  auto f = correr(a.sessao->atualizarPerfil());
  ASSERT_TRUE(acabar(f));
  EXPECT_EQ(s.liga().nome, "Bronze");
  EXPECT_EQ(s.liga().rp, 0);
  EXPECT_EQ(s.liga().multiplicador, 1);
  EXPECT_EQ(s.liga().vantagemPct, 100);
  EXPECT_FALSE(s.carteira());
  EXPECT_TRUE(s.cartas().empty());
}

TEST(Sessao, ProfileCosmeticReplacesLocalLookWithoutWritingPreference) {
  AmbienteSessao a;
  a.criar();
  const Cosmetico outro = Cosmetico::padrao.copyWith({.corpo = 9});
  a.lobby.rota("GET", QStringLiteral("/api/eu"), Resposta::de({{"cos", outro.toJson()}}));
  auto e = correr(a.sessao->atualizarPerfil());
  ASSERT_TRUE(acabar(e));
  EXPECT_EQ(a.sessao->cos().corpo, 9);
  // A look that came from the server is used but not stored. The preference is for looks saved on
  // this device, through guardarCos.
  EXPECT_FALSE(a.preferencias.texto(QStringLiteral("cos")));
}

TEST(Sessao, StoredCosmeticLoadsAndUnreadableOneFallsBack) {
  // Each pass has its own environment, so the look stored in the first cannot help the second. The
  // preference is set before start-up, and the text that is not JSON must give the default look
  // without stopping the session from connecting.
  for (const bool legivel : {true, false}) {
    AmbienteSessao a;
    a.preferencias.setTexto(
        QStringLiteral("cos"),
        legivel ? QString::fromStdString(Cosmetico::padrao.copyWith({.roupa = 2}).toJson().dump())
                : QStringLiteral("{broken"));
    ASSERT_TRUE(a.arrancarLigado());
    EXPECT_EQ(a.sessao->cos().roupa, legivel ? 2 : Cosmetico::padrao.roupa);
  }
}

TEST(Sessao, AcceptedProfileWithoutCosmeticUploadsLocalLook) {
  AmbienteSessao a;
  ASSERT_TRUE(a.arrancarLigado());
  const auto p = a.lobby.esperarPedido(QStringLiteral("/api/cos"));
  ASSERT_TRUE(p);
  // The profile served here has no look of its own and its terms are accepted, so the session
  // sends the local one without being asked.
  EXPECT_EQ(p->json(), (Json{{"cos", Cosmetico::padrao.toJson()}}));
}

// The cosmetic keeps its key order c, r, t, f on the wire and on the device, byte for byte.
TEST(Sessao, SavedCosmeticKeepsItsKeyOrderInTheBodyAndThePreference) {
  AmbienteSessao a;
  ASSERT_TRUE(a.arrancarLigado());
  ASSERT_TRUE(a.lobby.esperarPedido(QStringLiteral("/api/cos")));  // the start-up upload
  const Cosmetico cos = Cosmetico::padrao.copyWith({.corpo = 11, .roupa = 7, .rasto = 2});
  auto c = correr(a.sessao->guardarCos(cos));
  ASSERT_TRUE(acabar(c));
  ASSERT_FALSE(c->falhou) << c->erro.toStdString();
  // The count of 2 skips the start-up upload waited for above; otherwise the body checked could be
  // that of the default look.
  const auto p = a.lobby.esperarPedido(QStringLiteral("/api/cos"), 2);
  ASSERT_TRUE(p);
  const QByteArray bandeira = QByteArray::fromStdString(cos.bandeira);
  // Compared as bytes, because nlohmann::json sorts its keys and two parsed objects are equal
  // whatever order they were sent in.
  EXPECT_EQ(p->corpo, "{\"cos\":{\"c\":11,\"r\":7,\"t\":2,\"f\":\"" + bandeira + "\"}}");
  const auto guardado = a.preferencias.texto(QStringLiteral("cos"));
  ASSERT_TRUE(guardado);
  EXPECT_EQ(guardado->toUtf8(), "{\"c\":11,\"r\":7,\"t\":2,\"f\":\"" + bandeira + "\"}");
}

TEST(Sessao, TermsAcceptanceSendsVersionAndThenUploadsLook) {
  AmbienteSessao a;
  a.lobby.rota("GET", QStringLiteral("/api/eu"), Resposta::de({{"termos", false}, {"versaoTermos", 3}}));
  ASSERT_TRUE(a.arrancarLigado());
  // The profile says the terms are not accepted, which holds back the upload that start-up would
  // make otherwise.
  EXPECT_EQ(a.lobby.contar(QStringLiteral("/api/cos")), 0);  // not before the terms

  // The look saved locally while the terms are pending stays local.
  auto c = correr(a.sessao->guardarCos(Cosmetico::padrao.copyWith({.rasto = 1})));
  ASSERT_TRUE(acabar(c));
  EXPECT_EQ(a.lobby.contar(QStringLiteral("/api/cos")), 0);
  EXPECT_TRUE(a.preferencias.texto(QStringLiteral("cos")));

  a.lobby.rota("POST", QStringLiteral("/api/termos"), Resposta::de(Json::object()));
  // The profile route changes before the acceptance is sent, so a profile read that follows it
  // finds the terms accepted.
  a.lobby.rota("GET", QStringLiteral("/api/eu"), Resposta::de({{"termos", true}, {"versaoTermos", 3}}));
  auto e = correr(a.sessao->aceitarTermos());
  ASSERT_TRUE(acabar(e));
  ASSERT_FALSE(e->falhou) << e->erro.toStdString();
  const auto termos = a.lobby.esperarPedido(QStringLiteral("/api/termos"));
  ASSERT_TRUE(termos);
  // The version sent is the one the profile named, 3, so the acceptance is tied to the terms that
  // were on offer.
  EXPECT_EQ(termos->json(), (Json{{"versao", 3}}));
  EXPECT_TRUE(a.sessao->aceitouTermos());
  const auto p = a.lobby.esperarPedido(QStringLiteral("/api/cos"));
  ASSERT_TRUE(p);
  // The trail of 1 shows that the upload carries the look saved while the terms were pending.
  EXPECT_EQ(p->json()["cos"]["t"], 1);
}

TEST(Sessao, FailedCosmeticUploadStillKeepsLookOnDevice) {
  AmbienteSessao a;
  ASSERT_TRUE(a.arrancarLigado());
  a.lobby.rota("POST", QStringLiteral("/api/cos"), Resposta::de({{"erro", "Nope."}}, 400));
  auto c = correr(a.sessao->guardarCos(Cosmetico::padrao.copyWith({.corpo = 1})));
  ASSERT_TRUE(acabar(c));
  EXPECT_TRUE(c->falhou);
  EXPECT_EQ(c->erro, QStringLiteral("Nope."));
  // The look is applied and stored even though the upload failed. The caller still gets the
  // server's own message, so it can tell the player.
  EXPECT_EQ(a.sessao->cos().corpo, 1);
  EXPECT_TRUE(a.preferencias.texto(QStringLiteral("cos"))->contains(QStringLiteral("\"c\":1")));
}

TEST(Sessao, DeletingAccountKeepsLookAndCreatesFreshAccountAtOnce) {
  AmbienteSessao a;
  ASSERT_TRUE(a.arrancarLigado());
  auto c = correr(a.sessao->guardarCos(Cosmetico::padrao.copyWith({.corpo = 6})));
  ASSERT_TRUE(acabar(c));
  // Handed straight to the message handler, so there is chat to clear without waiting for the
  // lobby to send any.
  a.sessao->tratarMensagem(QStringLiteral(R"({"t":"chat","m":{"id":1,"jogador":2,"texto":"oi","ts":3}})"));
  ASSERT_EQ(a.sessao->chat().size(), 1u);

  a.lobby.rota("POST", QStringLiteral("/api/conta/apagar"), Resposta::de(Json::object()));
  auto e = correr(a.sessao->apagarConta());
  ASSERT_TRUE(acabar(e));
  ASSERT_FALSE(e->falhou);
  EXPECT_TRUE(a.sessao->chat().empty());
  EXPECT_TRUE(a.preferencias.texto(QStringLiteral("cos")));
  // The test makes no new start-up itself: the deletion leads to the second account and to its
  // channel. The wait is needed because the deletion's own result can be ready before that channel
  // is open.
  ASSERT_TRUE(esperarAte([&] { return a.lobby.contasCriadas() == 2 && a.sessao->ligado(); }));
  EXPECT_EQ(a.segredos.valores[QStringLiteral("token")], QStringLiteral("token-2"));
  EXPECT_EQ(a.sessao->cos().corpo, 6);
  EXPECT_EQ(a.lobby.ligacoesWs(), 2);
}

TEST(Sessao, FailedDeletionKeepsAccount) {
  AmbienteSessao a;
  ASSERT_TRUE(a.arrancarLigado());
  a.lobby.rota("POST", QStringLiteral("/api/conta/apagar"), Resposta::de({{"erro", "Try later."}}, 503));
  auto e = correr(a.sessao->apagarConta());
  ASSERT_TRUE(acabar(e));
  EXPECT_EQ(e->erro, QStringLiteral("Try later."));
  // Nothing is given up before the lobby confirms the deletion. After the 503 the token, the
  // channel and the profile are all still there.
  EXPECT_TRUE(a.sessao->temToken());
  EXPECT_TRUE(a.sessao->ligado());
  EXPECT_TRUE(a.sessao->perfil());
}

TEST(Sessao, MissionAnswersUpdateProfileOnlyOnceItExists) {
  AmbienteSessao a;
  a.criar();
  const Json resposta = {{"nivel", {{"nivel", 4}, {"xp", 10}, {"xpProximo", 99}}}, {"porReclamar", 2}};
  a.lobby.rota("GET", QStringLiteral("/api/missoes"), Resposta::de(resposta));
  auto sem = correr(a.sessao->carregarMissoes());
  ASSERT_TRUE(acabar(sem));
  // With no profile loaded there is nothing to update, so the answer neither creates a partial
  // profile nor notifies anyone.
  EXPECT_EQ(a.notificacoes, 0);
  EXPECT_FALSE(a.sessao->perfil());

  auto p = correr(a.sessao->atualizarPerfil());
  ASSERT_TRUE(acabar(p));
  a.lobby.rota("POST", QStringLiteral("/api/missoes/trocar"), Resposta::de(resposta));
  auto t = correr(a.sessao->trocarMissao(SlotMissao{"m1"}));
  ASSERT_TRUE(acabar(t));
  const auto trocar = a.lobby.esperarPedido(QStringLiteral("/api/missoes/trocar"));
  ASSERT_TRUE(trocar);
  EXPECT_EQ(trocar->json(), (Json{{"missao", "m1"}}));
  // The answer nests the level: "nivel" is an object whose own "nivel" is 4, with "xpProximo"
  // beside it. Both reach the loaded profile without another read.
  EXPECT_EQ(a.sessao->nivel(), 4);
  EXPECT_EQ(a.sessao->porReclamar(), 2);
  EXPECT_EQ(a.sessao->perfil()->xpProximo, 99);

  // A claim answers at once and reloads the profile behind it.
  a.lobby.rota("POST", QStringLiteral("/api/passe/reclamar"), Resposta::de({{"ok", true}}));
  // Counted before the claim, so the reload shows as exactly one more. The claim's result does not
  // wait for that read, hence the wait at the end.
  const int perfis = a.lobby.contar(QStringLiteral("/api/eu"));
  auto r = correr(a.sessao->reclamarPasse(3));
  ASSERT_TRUE(acabar(r));
  const auto passe = a.lobby.esperarPedido(QStringLiteral("/api/passe/reclamar"));
  ASSERT_TRUE(passe);
  EXPECT_EQ(passe->json(), (Json{{"nivel", 3}}));
  ASSERT_TRUE(esperarAte([&] { return a.lobby.contar(QStringLiteral("/api/eu")) == perfis + 1; }));
}

TEST(Sessao, InventoryAnswerIsKept) {
  AmbienteSessao a;
  a.criar();
  a.lobby.rota("GET", QStringLiteral("/api/inventario"), Resposta::de({{"itens", {{{"id", "it-9"}}}}}));
  auto e = correr(a.sessao->carregarInventario());
  ASSERT_TRUE(acabar(e));
  ASSERT_TRUE(a.sessao->inventario());
  ASSERT_EQ(a.sessao->inventario()->itens.size(), 1u);
  // The id is kept as the JSON value the server sent, so the comparison is with a Json and not
  // with a string.
  EXPECT_EQ(a.sessao->inventario()->itens[0].id.valor, Json("it-9"));
  EXPECT_EQ(a.notificacoes, 1);
}

TEST(Sessao, TrustedUrlsAreHttpsOnTheWebHost) {
  const QUrl web(QStringLiteral("https://skirmara.gg"));
  struct Caso {
    const char* url;
    bool aceite;
  } casos[] = {
      {"https://skirmara.gg/ligar?x=1", true},
      {"https://SKIRMARA.gg/a", true},
      {"http://skirmara.gg/ligar", false},
      {"https://skirmara.gg.evil.com/", false},
      {"https://evil.com/?skirmara.gg", false},
      {"https://skirmara.gg@evil.com/", false},
      {"javascript:alert(1)", false},
      {"", false},
      {"not a url at all", false},
      {"https://", false},
  };
  for (const auto& c : casos)
    EXPECT_EQ(Sessao::urlDeConfianca(QString::fromUtf8(c.url), web), c.aceite) << c.url;
}

TEST(Sessao, WebSocketAddressFollowsBaseScheme) {
  // The channel is encrypted exactly when the base address is: https gives wss and http gives ws.
  // Host and port are carried over.
  EXPECT_EQ(Sessao::servidorWs(QUrl(QStringLiteral("https://lobby.skirmara.gg"))),
            QStringLiteral("wss://lobby.skirmara.gg"));
  EXPECT_EQ(Sessao::servidorWs(QUrl(QStringLiteral("http://127.0.0.1:8080"))),
            QStringLiteral("ws://127.0.0.1:8080"));
}

TEST(Sessao, KeychainThatDoesNotAnswerNeverLeadsToANewAccount) {
  AmbienteSessao a;
  a.segredos.valores[QStringLiteral("token")] = QStringLiteral("meu");
  // No answer is different from the answer that there is no token. Taking one for the other would
  // make a new account and put its token over "meu".
  a.segredos.bloqueado = true;
  a.criar();
  auto e = correr(a.sessao->iniciar());
  ASSERT_TRUE(acabar(e));
  EXPECT_EQ(a.lobby.pedidos().size(), 0u);  // no account made, nothing asked with no token
  EXPECT_EQ(a.sessao->erro(), textos::chaveiroIndisponivel);
  EXPECT_FALSE(a.sessao->temToken());
  EXPECT_EQ(a.segredos.valores[QStringLiteral("token")], QStringLiteral("meu"));
  ASSERT_TRUE(a.sessao->retryArmado());
  // The first delay, 2 s with a quarter either way. After the second failure the base is 4 s, so
  // at least 3000 ms.
  EXPECT_GE(a.sessao->retryMs(), 1500);
  EXPECT_LE(a.sessao->retryMs(), 2500);

  // Still locked at the retry: the delay grows and still nothing is made.
  a.relogio.avancar(a.sessao->retryMs());
  // The read count shows that the retry asks the secret store again and does not rely on the first
  // failure.
  ASSERT_TRUE(esperarAte([&] { return a.segredos.leituras == 2 && !a.sessao->aIniciar(); }));
  EXPECT_GE(a.sessao->retryMs(), 3000);
  EXPECT_EQ(a.lobby.contasCriadas(), 0);

  // Unlocked: the player's own account comes back.
  a.segredos.bloqueado = false;
  a.relogio.avancar(a.sessao->retryMs());
  ASSERT_TRUE(esperarAte([&] { return a.sessao->ligado(); }));
  EXPECT_EQ(a.lobby.contasCriadas(), 0);
  const auto pedidoEu = a.lobby.esperarPedido(QStringLiteral("/api/eu"));
  ASSERT_TRUE(pedidoEu);
  EXPECT_EQ(pedidoEu->cabecalho("authorization"), QByteArray("Bearer meu"));
  EXPECT_FALSE(a.sessao->erro());
}

TEST(Sessao, TicketRefusedWhileProfileAcceptedBacksOff) {
  AmbienteSessao a;
  a.lobby.rota("POST", QStringLiteral("/api/ws"), Resposta::de({{"erro", "No."}}, 401));
  a.criar();
  correr(a.sessao->iniciar());
  ASSERT_TRUE(esperarAte([&] { return a.sessao->retryArmado() && !a.sessao->aIniciar(); }));
  EXPECT_EQ(a.lobby.contar(QStringLiteral("/api/ws")), 1);
  // A refused ticket puts the token in doubt, so start-up runs once more. The profile accepts the
  // token, which leaves the ticket as the only trouble, and the session waits instead of going
  // round again at once.
  EXPECT_EQ(a.lobby.contar(QStringLiteral("/api/eu")), 2);  // the start-up again, once
  for (const qint64 base : {2, 4, 8, 16}) {
    ASSERT_TRUE(a.sessao->retryArmado());
    EXPECT_GE(a.sessao->retryMs(), base * 750) << base;
    EXPECT_LE(a.sessao->retryMs(), base * 1250) << base;
    // Each retry must ask for exactly one more ticket. Without growing delays the two routes would
    // call each other in a tight loop.
    const int bilhetes = a.lobby.contar(QStringLiteral("/api/ws"));
    a.relogio.avancar(a.sessao->retryMs());
    ASSERT_TRUE(esperarAte([&] {
      return a.lobby.contar(QStringLiteral("/api/ws")) == bilhetes + 1 && a.sessao->retryArmado() &&
             !a.sessao->aIniciar();
    }));
  }
  EXPECT_EQ(a.lobby.contasCriadas(), 1);  // the profile takes the account: it is never replaced
}

TEST(Sessao, TicketOfADeletedAccountDoesNotOpenTheChannel) {
  AmbienteSessao a;
  // Each ticket names its account; the old account's is held, and so is the new account's profile.
  a.lobby.setManipulador([](const PedidoGravado& p) -> std::optional<Resposta> {
    // "Bearer " is 7 characters long, so "Bearer token-1" leaves "token-1". A request without the
    // header gives an empty account.
    const QByteArray conta = p.cabecalho("authorization").value_or("").mid(7);
    if (p.caminho == QLatin1String("/api/ws")) {
      Resposta r = Resposta::de({{"bilhete", "b-" + conta.toStdString()}});
      r.reter = conta == "token-1";
      return r;
    }
    if (p.caminho == QLatin1String("/api/eu") && conta == "token-2") {
      Resposta r = Resposta::de({{"nome", "Nova"}, {"termos", true}, {"cos", nullptr}});
      r.reter = true;
      return r;
    }
    if (p.caminho == QLatin1String("/api/conta/apagar")) return Resposta::de(Json::object());
    // Other requests, such as creating an account, get the lobby's ordinary answers.
    return std::nullopt;
  });
  a.criar();
  correr(a.sessao->iniciar());
  ASSERT_TRUE(esperarAte([&] { return a.lobby.contar(QStringLiteral("/api/ws")) == 1; }));
  auto apagar = correr(a.sessao->apagarConta());
  // The second profile read belongs to the new account and is held. At this point the session
  // already has "token-2", while the ticket for "token-1" is still on its way.
  ASSERT_TRUE(esperarAte([&] { return a.lobby.pedidosPara(QStringLiteral("/api/eu")).size() == 2; }));
  a.lobby.libertar(QStringLiteral("/api/ws"));  // the deleted account's ticket arrives first
  a.lobby.libertar(QStringLiteral("/api/eu"));
  ASSERT_TRUE(esperarAte([&] { return a.sessao->ligado() && a.lobby.canal(); }));
  // The channel is opened with the new account's ticket alone; the older one was dropped although
  // it arrived first.
  EXPECT_EQ(a.lobby.bilhetesWs(), std::vector<QString>{QStringLiteral("b-token-2")});
}

TEST(Sessao, TicketArrivingAfterABanDoesNotOpenTheChannel) {
  AmbienteSessao a;
  // This failure ends the first start-up with no channel open, so the test can begin an opening of
  // its own and hold its ticket.
  a.lobby.rotaUmaVez("POST", QStringLiteral("/api/ws"), Resposta::de({{"erro", "Busy."}}, 500));
  a.criar();
  ASSERT_TRUE(acabar(correr(a.sessao->iniciar())));
  ASSERT_TRUE(
      esperarAte([&] { return a.lobby.contar(QStringLiteral("/api/ws")) == 1 && a.sessao->retryArmado(); }));
  // A ticket on its way while a new start-up finds the account banned.
  a.lobby.rota("POST", QStringLiteral("/api/ws"), Resposta{.corpo = R"({"bilhete":"b"})", .reter = true});
  auto bilhete = correr(a.sessao->ligarLobby());
  ASSERT_TRUE(esperarAte([&] { return a.lobby.contar(QStringLiteral("/api/ws")) == 2; }));
  a.lobby.rota("GET", QStringLiteral("/api/eu"), Resposta::de({{"erro", "Banned."}}, 403));
  ASSERT_TRUE(acabar(correr(a.sessao->iniciar())));
  ASSERT_TRUE(a.sessao->banido());
  a.lobby.libertar(QStringLiteral("/api/ws"));
  ASSERT_TRUE(acabar(bilhete));  // sync point: the ticket's answer has been handled
  // Opening would have armed the handshake deadline; no timer is left at all.
  EXPECT_EQ(a.relogio.proximoMs(), -1);
  // Gives a connection begun by mistake the chance to show itself before the counts are read.
  QCoreApplication::processEvents();
  EXPECT_FALSE(a.sessao->ligado());
  EXPECT_EQ(a.lobby.contar(QStringLiteral("/ws")), 0);
  EXPECT_TRUE(a.lobby.bilhetesWs().empty());
}

TEST(Sessao, OverlappingStartUpsAndChannelOpeningsRunOnce) {
  AmbienteSessao a;
  // Holding the ticket keeps the first opening unfinished for as long as the test needs. Start-up
  // itself does not wait for the channel, so it can still end.
  a.lobby.rota("POST", QStringLiteral("/api/ws"), Resposta{.corpo = R"({"bilhete":"b"})", .reter = true});
  a.criar();
  auto um = correr(a.sessao->iniciar());
  auto dois = correr(a.sessao->iniciar());
  EXPECT_TRUE(dois->pronta);  // a second start-up while one runs returns at once
  ASSERT_TRUE(acabar(um));
  EXPECT_EQ(a.lobby.contasCriadas(), 1);
  EXPECT_EQ(a.lobby.contar(QStringLiteral("/api/eu")), 1);

  // A second opening while the first one's ticket is on its way: only one channel opens.
  auto outra = correr(a.sessao->ligarLobby());
  // The second call does ask for its own ticket, so two are released together. The rule is about
  // what follows: one channel, whichever ticket opens it.
  ASSERT_TRUE(esperarAte([&] { return a.lobby.contar(QStringLiteral("/api/ws")) == 2; }));
  a.lobby.libertar(QStringLiteral("/api/ws"));
  ASSERT_TRUE(acabar(outra));
  ASSERT_TRUE(esperarAte([&] { return a.sessao->ligado() && a.lobby.canal(); }));
  // Sync point: a frame on the open channel; a second socket would have connected before it.
  a.sessao->enviarChat(QStringLiteral("x"));
  ASSERT_TRUE(esperarAte([&] { return a.lobby.framesDoTipo("chat").size() == 1; }));
  EXPECT_EQ(a.lobby.contar(QStringLiteral("/ws")), 1);
  EXPECT_EQ(a.lobby.ligacoesWs(), 1);
}

// A refused account is replaced, and a run makes one account at most; the old token stays stored until the
// new account's profile has loaded, and neither a failed creation nor a refused new account leads to more.
TEST(Sessao, RefusedAccountIsReplacedOnceAndStoredOnlyOnceItsProfileLoads) {
  struct Caso {
    const char* nome;
    bool novaRecusada;      // the lobby refuses the new account's token too
    int perfisEmFalha;      // the new account's first profile loads answer 500
    bool contaFalha;        // "/api/conta" fails at first
    bool contaRedireciona;  // "/api/conta" answers a redirect carrying a token at first
    int contasNoInicio;     // accounts made by the first start-up
    QString erroNoInicio;   // empty: the first start-up succeeds
    bool ligaNoFim;         // after the retries below
    bool semConta = false;  // a first run: no account on the device
  } casos[] = {
      {"replacement loads", false, 0, false, false, 1, {}, true},
      {"replacement refused too", true, 0, false, false, 1, QStringLiteral("Not signed in."), false},
      {"replacement profile fails once", false, 1, false, false, 1, QStringLiteral("Profile store down."),
       true},
      {"creation fails", false, 0, true, false, 0, QStringLiteral("Server busy."), true},
      {"creation redirected", false, 0, false, true, 0, textos::redirecao(301), true},
      {"first account refused at once", true, 0, false, false, 1, QStringLiteral("Not signed in."), false,
       true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    AmbienteSessao a;
    // Answers by account on top of the test lobby. A token marked "apagada" is refused, and
    // "token-1" can be marked in advance because the first account made receives that name.
    LobbyConta contas(a.lobby);
    contas.conta("velho").apagada = true;
    if (c.novaRecusada) contas.conta("token-1").apagada = true;
    contas.perfisEmFalha = c.perfisEmFalha;
    contas.falharContaNova = c.contaFalha;
    contas.redirecionarContaNova = c.contaRedireciona;
    if (!c.semConta) a.segredos.valores[QStringLiteral("token")] = QStringLiteral("velho");
    a.criar();
    // What the device holds until a new account has proved itself.
    const QString guardado = c.semConta ? QStringLiteral("token-1") : QStringLiteral("velho");

    ASSERT_TRUE(acabar(correr(a.sessao->iniciar())));
    EXPECT_EQ(a.lobby.contasCriadas(), c.contasNoInicio);
    EXPECT_TRUE(a.sessao->temToken());
    if (!c.erroNoInicio.isEmpty()) {
      EXPECT_EQ(a.sessao->erro(), c.erroNoInicio);
      // Nothing proved the new account yet: the device still holds the old one.
      EXPECT_EQ(a.segredos.valores[QStringLiteral("token")], guardado);
      ASSERT_TRUE(a.sessao->retryArmado());
    }

    // The lobby recovers from its own trouble (not from refusing the accounts); a few retries run.
    contas.falharContaNova = false;
    contas.redirecionarContaNova = false;
    // At most three retries, fewer once the channel is open. Each one reads the profile, so a
    // higher count with aIniciar false marks its end.
    for (int i = 0; i < 3 && a.sessao->retryArmado() && !a.sessao->ligado(); ++i) {
      const int antes = a.lobby.contar(QStringLiteral("/api/eu"));
      a.relogio.avancar(a.sessao->retryMs());
      ASSERT_TRUE(esperarAte(
          [&] { return a.lobby.contar(QStringLiteral("/api/eu")) > antes && !a.sessao->aIniciar(); }));
    }
    if (c.ligaNoFim) {
      ASSERT_TRUE(esperarAte([&] { return a.sessao->ligado(); }));
    }

    // One account in every row. Where creation failed at first the retry makes it, and where the
    // replacement was refused or its profile failed the retries use the same one again.
    EXPECT_EQ(a.lobby.contasCriadas(), 1);
    EXPECT_EQ(a.segredos.valores[QStringLiteral("token")],
              c.ligaNoFim ? QStringLiteral("token-1") : guardado);
    EXPECT_EQ(a.sessao->ligado(), c.ligaNoFim);
    if (!c.ligaNoFim) {
      EXPECT_EQ(a.sessao->erro(), c.erroNoInicio);
      EXPECT_TRUE(a.sessao->retryArmado());  // still trying, on the growing delays
    }
    // Once the new account is in use the old one is never asked again, and a token from a redirect never.
    bool novaEmUso = false;
    // The requests are in order of arrival, so the flag splits them. "Bearer velho" may come any
    // number of times before the first "Bearer token-1", and not once after it.
    for (const auto& p : a.lobby.pedidos()) {
      const auto auth = p.cabecalho("authorization").value_or(QByteArray());
      EXPECT_NE(auth, QByteArray("Bearer token-redirecionado"));
      if (auth == "Bearer token-1") novaEmUso = true;
      if (novaEmUso) {
        EXPECT_NE(auth, QByteArray("Bearer velho")) << p.caminho.toStdString();
      }
    }
  }
}

// However many profile pushes arrive, one read is on its way and at most one more follows; the last state
// is the one loaded.
TEST(Sessao, ProfilePushesCoalesceIntoOneReadAndOneMore) {
  for (const char* tipo : {"perfil", "cla"}) {
    SCOPED_TRACE(tipo);
    AmbienteSessao a;
    ASSERT_TRUE(a.arrancarLigado());
    const int antes = a.lobby.contar(QStringLiteral("/api/eu"));
    Resposta retida = Resposta::de({{"nome", "Primeira"}});
    // The first read stays unanswered during the flood, so every push arrives while a read is on
    // its way.
    retida.reter = true;
    a.lobby.rota("GET", QStringLiteral("/api/eu"), retida);

    const QString frame = QString::fromStdString(Json{{"t", tipo}}.dump());
    for (int i = 0; i < 1000; ++i) a.lobby.enviar(frame);
    a.lobby.enviar(Json{{"t", "ola"}, {"online", 1000}});  // in order after the flood
    // The channel keeps its order, so once this count shows, the 1000 pushes before it have been
    // handled. The check that follows would otherwise pass simply by being early.
    ASSERT_TRUE(esperarAte([&] { return a.sessao->online() == 1000; }));
    ASSERT_TRUE(a.lobby.esperarPedido(QStringLiteral("/api/eu"), antes + 1));
    EXPECT_EQ(a.lobby.contar(QStringLiteral("/api/eu")), antes + 1);

    // The server's state changes; the read after the one held must see it.
    a.lobby.rota("GET", QStringLiteral("/api/eu"), Resposta::de({{"nome", "Ultima"}}));
    a.lobby.libertar(QStringLiteral("/api/eu"));
    ASSERT_TRUE(esperarAte([&] { return a.sessao->nome() == QStringLiteral("Ultima"); }));
    // Sync point: a request made after the last read settled.
    a.lobby.rota("GET", QStringLiteral("/api/marca"), Resposta::de(Json::object()));
    ASSERT_TRUE(acabar(correr(a.sessao->pedir(GetTeste{"/api/marca"}))));
    // Two reads for 1000 pushes: the one held and one after it. The second is needed because the
    // held answer, "Primeira", was made before the state changed.
    EXPECT_EQ(a.lobby.contar(QStringLiteral("/api/eu")), antes + 2);
    EXPECT_EQ(a.sessao->nome(), QStringLiteral("Ultima"));
  }
}
