// The lobby's request client on its own, over real sockets: headers, bodies, deadline, errors and limits.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include "rede/textos_lobby.h"
#include "support/sessao_teste.h"

using namespace skirmara;
using namespace skirmara::teste;
using Json = nlohmann::json;

namespace {

// Waits in real milliseconds, apart from a.relogio, which tests move by hand. It returns false on
// timeout instead of failing the test, so callers wrap it in ASSERT_TRUE before they read erro,
// codigo or valor.
template <class T>
bool acabar(const std::shared_ptr<Execucao<T>>& e, int msReal = 5000) {
  return esperarAte([&] { return e->pronta; }, msReal);
}

}  // namespace

TEST(ClientePedidos, BearerTokenGoesOnlyWithAuthenticatedRequests) {
  AmbientePedidos a;
  ClientePedidos& c = a.criar();
  a.lobby.rota("GET", QStringLiteral("/api/x"), Resposta::de({{"ok", true}}));
  a.lobby.rota("POST", QStringLiteral("/api/x"), Resposta::de({{"ok", true}}));
  ASSERT_TRUE(acabar(correr(c.get(QStringLiteral("/api/x")))));
  // The second argument is the request's position among those to this path, counted from 1. GET
  // and POST share the count, so a request added in the middle shifts the numbers used below.
  auto p = a.lobby.esperarPedido(QStringLiteral("/api/x"), 1);
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->cabecalho("authorization"));  // no token: the request still goes

  c.setToken(QStringLiteral("abc"));
  ASSERT_TRUE(acabar(correr(c.get(QStringLiteral("/api/x")))));
  p = a.lobby.esperarPedido(QStringLiteral("/api/x"), 2);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->cabecalho("authorization"), QByteArray("Bearer abc"));
  EXPECT_EQ(p->cabecalho("content-type"), QByteArray("application/json"));
  EXPECT_TRUE(p->corpo.isEmpty());

  // The false leaves the token out even though "abc" is still set on the client. No body is given,
  // and the lobby receives an empty object, not zero bytes.
  ASSERT_TRUE(acabar(correr(c.pedido(QStringLiteral("POST"), QStringLiteral("/api/x"), false))));
  p = a.lobby.esperarPedido(QStringLiteral("/api/x"), 3);
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->cabecalho("authorization"));
  EXPECT_EQ(p->corpo, "{}");

  // A body given as text goes byte for byte, key order and spacing kept.
  ASSERT_TRUE(acabar(correr(c.postTexto(QStringLiteral("/api/x"), QByteArray(R"({"z":1, "a":[2]})")))));
  p = a.lobby.esperarPedido(QStringLiteral("/api/x"), 4);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->corpo, R"({"z":1, "a":[2]})");
  EXPECT_EQ(p->cabecalho("authorization"), QByteArray("Bearer abc"));

  // The token ends up in a header line: a CR LF inside it would end that line and start another
  // header, and a space would split the value after Bearer.
  EXPECT_FALSE(ClientePedidos::tokenAceite(QStringLiteral("a b")));
  EXPECT_FALSE(ClientePedidos::tokenAceite(QStringLiteral("a\r\nX-Evil: 1")));
  EXPECT_FALSE(ClientePedidos::tokenAceite(QString()));
  EXPECT_TRUE(ClientePedidos::tokenAceite(QStringLiteral("token-1")));
}

TEST(ClientePedidos, FailuresCarryStatusAndReadableText) {
  // On a success row codigo is a filler 0 and is not compared, because the loop moves on before
  // that check.
  struct Caso {
    Resposta resposta;
    int codigo;
    std::optional<QString> texto;  // none: success
  };
  // The body decides which error text is used. If it parses as an object, a string in erro is
  // shown as it stands, and a missing or non-string erro gives the status text: 409 with
  // {"erro":5} reads erroEstado(409). A body that does not parse, such as the HTML under 502,
  // gives erroServidor. The NUL bytes are appended to a QByteArray, which keeps its length,
  // whereas a plain C string would end at them.
  const Caso casos[] = {
      {{200, "[1]"}, 200, textos::erroServidor(200)},
      {{200, "not json"}, 200, textos::erroServidor(200)},
      {{200, ""}, 200, textos::erroServidor(200)},
      {{409, R"({"erro":"That name is taken."})"}, 409, QStringLiteral("That name is taken.")},
      {{409, R"({"erro":5})"}, 409, textos::erroEstado(409)},
      {{500, "{}"}, 500, textos::erroEstado(500)},
      {{502, "<html>bad gateway</html>"}, 502, textos::erroServidor(502)},
      // Only a 2xx is a success; a redirect is neither followed nor read, whatever its body.
      {{301, R"({"token":"stolen"})"}, 301, textos::redirecao(301)},
      {{302, "{}"}, 302, textos::redirecao(302)},
      {{307, "<html>moved</html>"}, 307, textos::redirecao(307)},
      {{201, R"({"ok":true})"}, 0, std::nullopt},
      {{200, "{} \r\n\t"}, 0, std::nullopt},
      // One value and nothing after it but whitespace.
      {{200, QByteArray(R"({"a":1})") + '\0' + "garbage"}, 200, textos::erroServidor(200)},
      {{200, QByteArray(R"({"a":1})") + '\0'}, 200, textos::erroServidor(200)},
      {{200, R"({"a":1} x)"}, 200, textos::erroServidor(200)},
      {{200, R"({"a":1}{"b":2})"}, 200, textos::erroServidor(200)},
      {{409, QByteArray(R"({"erro":"x"})") + '\0' + "y"}, 409, textos::erroServidor(409)},
  };
  AmbientePedidos a;
  ClientePedidos& c = a.criar();
  // One client serves all the rows, so a failed answer must leave it usable for the next request.
  // Setting the route again replaces the previous row's answer.
  for (const auto& caso : casos) {
    a.lobby.rota("GET", QStringLiteral("/api/x"), caso.resposta);
    auto e = correr(c.get(QStringLiteral("/api/x")));
    ASSERT_TRUE(acabar(e));
    EXPECT_EQ(e->falhou, caso.texto.has_value()) << caso.resposta.corpo.toStdString();
    if (!caso.texto) {
      EXPECT_EQ(*e->valor, Json::parse(caso.resposta.corpo.toStdString()));
      continue;
    }
    EXPECT_EQ(e->codigo, caso.codigo);
    EXPECT_EQ(e->erro, *caso.texto);
  }
}

TEST(ClientePedidos, FixedTextsReadExactly) {
  // The other tests compare against these same textos entries, so a changed wording would pass
  // there. Only the literals here pin what the player reads.
  const std::pair<QString, const char*> casos[] = {
      {textos::semResposta, "The server is not answering. Check your internet."},
      {textos::semLigacao, "No connection to the server. Check your internet."},
      {textos::offline, "Server offline. Training still works."},
      {textos::banido, "This account is banned."},
      {textos::erroServidor(200), "Server error (200)."},
      {textos::erroEstado(500), "Error 500."},
      {textos::redirecao(301), "Unexpected redirect from the server (301)."},
      {textos::estadoInesperado(101), "Unexpected answer from the server (status 101)."},
      {textos::vendido(QStringLiteral("45")), "Your item sold! +45 coins."},
  };
  for (const auto& [texto, esperado] : casos) EXPECT_EQ(texto, QString::fromUtf8(esperado));
}

TEST(ClientePedidos, SilentServerTimesOutAfterTwelveSeconds) {
  AmbientePedidos a;
  a.lobby.rota("GET", QStringLiteral("/api/lento"), Resposta{.semResposta = true});
  auto e = correr(a.criar().get(QStringLiteral("/api/lento")));
  // The clock moves only after the lobby has seen the request, so the time is counted against a
  // request already under way.
  ASSERT_TRUE(esperarAte([&] { return a.lobby.contar(QStringLiteral("/api/lento")) == 1; }));
  // 11,999 ms plus the 1 ms below makes exactly 12,000, which pins the deadline from both sides.
  // Events are processed in between so that a deadline firing too early would show in pronta.
  a.relogio.avancar(11'999);
  // The server never answers, so only the deadline can end the request.
  QCoreApplication::processEvents();
  EXPECT_FALSE(e->pronta);
  a.relogio.avancar(1);
  ASSERT_TRUE(acabar(e));
  EXPECT_EQ(e->codigo, 0);
  EXPECT_EQ(e->erro, textos::semResposta);
}

TEST(ClientePedidos, TransportFailureHasCodeZero) {
  AmbientePedidos a;
  auto e = correr(a.criar(urlSemServidor()).get(QStringLiteral("/api/eu")));
  ASSERT_TRUE(acabar(e));
  // Code 0 means that no HTTP status was received. The text tells this failure from a passed
  // deadline, which also has code 0 but reads semResposta.
  EXPECT_EQ(e->codigo, 0);
  EXPECT_EQ(e->erro, textos::semLigacao);
}

TEST(ClientePedidos, ClientGoneWakesItsPendingRequest) {
  AmbientePedidos a;
  a.lobby.rota("GET", QStringLiteral("/api/lento"), Resposta{.semResposta = true});
  auto e = correr(a.criar().get(QStringLiteral("/api/lento")));
  ASSERT_TRUE(esperarAte([&] { return a.lobby.contar(QStringLiteral("/api/lento")) == 1; }));
  // Destroys the client while its request is still waiting. The request must end with an error
  // instead of staying suspended for good; e is held separately, so its result can still be read
  // afterwards.
  a.cliente.reset();
  ASSERT_TRUE(acabar(e));
  EXPECT_EQ(e->codigo, 0);
  EXPECT_EQ(e->erro, textos::semLigacao);
}

TEST(ClientePedidos, PlainHttpIsRefusedForNonLoopbackHosts) {
  AmbientePedidos a;
  auto e = correr(a.criar(QUrl(QStringLiteral("http://example.com"))).get(QStringLiteral("/api/eu")));
  ASSERT_TRUE(acabar(e));
  EXPECT_TRUE(e->falhou);
  EXPECT_EQ(e->codigo, 0);
  // The refusal has its own text, so this check cannot pass merely because a connection to the
  // host failed.
  EXPECT_EQ(e->erro, textos::lobbySemHttps);
  EXPECT_FALSE(Opcoes::urlLobbyAceite(QUrl(QStringLiteral("http://10.0.0.1"))));
  EXPECT_TRUE(Opcoes::urlLobbyAceite(QUrl(QStringLiteral("http://127.0.0.5:80"))));
}

TEST(ClientePedidos, PathCannotMoveRequestToAnotherHost) {
  AmbientePedidos a;
  ClientePedidos& c = a.criar();
  c.setToken(QStringLiteral("t"));
  // Neither path starts with a slash. Glued to the base URL as text, "@example.com/api" would turn
  // the lobby's address into user info and make example.com the host, and ":1/api/eu" would run
  // into the port.
  for (const char* caminho : {"@example.com/api", ":1/api/eu"}) {
    auto e = correr(c.get(QString::fromUtf8(caminho)));
    ASSERT_TRUE(acabar(e));
    EXPECT_TRUE(e->falhou) << caminho;
  }
  // The lobby must not have been contacted either: the paths are refused, not repaired and sent.
  EXPECT_EQ(a.lobby.pedidos().size(), 0u);
}

TEST(ClientePedidos, TlsLobbyIsTrustedOnlyThroughTheExtraCa) {
  QTemporaryDir pasta;
  const auto cert = CertificadoTeste::gerar(pasta.path());
  if (!cert) GTEST_SKIP() << "openssl is not available";
  LobbyTeste tls(cert->configuracaoServidor());
  tls.rota("GET", QStringLiteral("/api/x"), Resposta::de({{"ok", true}}));

  // The same server and certificate serve both rounds, so the extra CA is the only difference
  // between failure and success.
  for (const bool comCa : {false, true}) {
    AmbientePedidos a;
    auto e = correr(a.criar(tls.url(), comCa ? cert->certificado : QString()).get(QStringLiteral("/api/x")));
    ASSERT_TRUE(acabar(e));
    EXPECT_EQ(e->falhou, !comCa) << e->erro.toStdString();
    if (!comCa) {
      EXPECT_EQ(e->codigo, 0);
      EXPECT_EQ(e->erro, textos::semLigacao);
    }
  }
  // Only the round with the CA got as far as an HTTP request; the other ended in the TLS
  // handshake. The count is taken here because the session below sends one more to the same path.
  EXPECT_EQ(tls.contar(QStringLiteral("/api/x")), 1);

  // The session hands its options' CA to its client.
  AmbienteSessao a;
  Opcoes o = AmbienteSessao::opcoesPara(tls.url(), a.pasta.path());
  o.caFile = cert->certificado;
  Sessao s(o, a.relogio, a.preferencias, a.segredos, Aleatorio(1));
  auto e = correr(s.pedir(GetTeste{"/api/x"}));
  ASSERT_TRUE(acabar(e));
  EXPECT_FALSE(e->falhou) << e->erro.toStdString();
}

TEST(ClientePedidos, RunawayAnswerIsCutOffWithServerError) {
  AmbientePedidos a;
  QByteArray enorme = "{\"x\":\"";
  // The body is well-formed JSON, so its 40 MiB size is the only reason to refuse it.
  enorme += QByteArray(40 * 1024 * 1024, 'a');
  enorme += "\"}";
  a.lobby.rota("GET", QStringLiteral("/api/enorme"), Resposta{200, enorme});
  auto e = correr(a.criar().get(QStringLiteral("/api/enorme")));
  ASSERT_TRUE(acabar(e, 20'000));
  EXPECT_TRUE(e->falhou);
  EXPECT_EQ(e->erro, textos::erroServidor(200));
}

// No length and no end: only the size limit can stop it (the deadline's clock is held still here).
TEST(ClientePedidos, EndlessChunkedAnswerIsCutSoonAfterTheLimit) {
  AmbientePedidos a;
  a.lobby.rota("GET", QStringLiteral("/api/fluxo"),
               Resposta{.corpo = QByteArray(256 * 1024, 'a'), .semFim = true});
  auto e = correr(a.criar().get(QStringLiteral("/api/fluxo")));
  ASSERT_TRUE(acabar(e, 30'000)) << "still reading after " << a.lobby.bytesSemFim() << " bytes";
  EXPECT_TRUE(e->falhou);
  // The status had arrived before the cut, so the error carries 200 and not the 0 of a transport
  // failure.
  EXPECT_EQ(e->codigo, 200);
  EXPECT_EQ(e->erro, textos::erroServidor(200));
  // What the peer wrote: past the limit, and not far past it (socket buffers hold a few MiB in flight).
  EXPECT_GT(a.lobby.bytesSemFim(), ClientePedidos::maximoRespostaBytes);
  EXPECT_LT(a.lobby.bytesSemFim(), ClientePedidos::maximoRespostaBytes + 16 * 1024 * 1024);
}

TEST(ClientePedidos, DeeplyNestedAnswersAreRefusedAsServerErrors) {
  struct Caso {
    int niveis;  // containers in all, the answer object included
    // The last two rows sit on either side of the limit: maxProfundidade itself is accepted, one
    // level more is not.
    bool aceite;
  } casos[] = {{50'000, false}, {json::maxProfundidade + 1, false}, {json::maxProfundidade, true}};
  AmbienteSessao a;
  a.criar();
  for (const auto& c : casos) {
    // The outer object is one level, so the arrays make up the rest: niveis 3 gives n = 2 and the
    // body {"x":[[]]}.
    const auto n = static_cast<std::size_t>(c.niveis - 1);
    a.lobby.rota("GET", QStringLiteral("/api/inventario"),
                 Resposta{200, QByteArray::fromStdString("{\"x\":" + std::string(n, '[') +
                                                         std::string(n, ']') + "}")});
    // The session keeps a copy of this answer: a deep one would recurse while copying.
    auto e = correr(a.sessao->carregarInventario());
    ASSERT_TRUE(acabar(e));
    EXPECT_EQ(e->falhou, !c.aceite) << c.niveis;
    if (!c.aceite) {
      EXPECT_EQ(e->codigo, 200);
      EXPECT_EQ(e->erro, textos::erroServidor(200));
    }
  }
  // The same rule for every status, and for the reader used by fuzzing.
  EXPECT_THROW(ClientePedidos::lerResposta(409, std::string(100'000, '[')), ErroApi);
  // The braces {{1}} build the array [[1]]. The outer parentheses keep the macro from splitting
  // its arguments at the commas inside braces.
  EXPECT_EQ(ClientePedidos::lerResposta(200, R"({"a":[[1]]})"), (Json{{"a", {{1}}}}));
}

TEST(ClientePedidos, LongListsOfObjectsParse) {
  // A few MB of {} in one answer: over the frame limit, well under the answer limit; the list keeps its
  // two ends, and the rest of the answer is read past it.
  std::string t = "{\"l\":[";
  while (t.size() < 3 * 1024 * 1024) t += "{},";
  t += "{}],\"n\":1}";
  const Json r = ClientePedidos::lerResposta(200, t);
  // maxElementos are kept from each end, hence twice that number. Finding n afterwards shows that
  // the dropped middle did not stop the reader.
  EXPECT_EQ(r.at("l").size(), 2 * json::maxElementos);
  EXPECT_EQ(r.at("n"), 1);
  EXPECT_FALSE(json::analisar(t));  // as a frame it is too long
}

TEST(ClientePedidos, OnlyTwoHundredsAreAnswers) {
  struct Caso {
    int codigo;
    std::optional<QString> texto;  // none: the object is the answer
  } casos[] = {
      {100, textos::estadoInesperado(100)},
      {101, textos::estadoInesperado(101)},
      {199, textos::estadoInesperado(199)},
      {200, std::nullopt},
      {204, std::nullopt},
      {299, std::nullopt},
      {300, textos::redirecao(300)},
      {301, textos::redirecao(301)},
      {308, textos::redirecao(308)},
      {399, textos::redirecao(399)},
      {400, textos::erroEstado(400)},
      {404, textos::erroEstado(404)},
  };
  for (const auto& c : casos) {
    try {
      // Every status gets the same valid object, so the code alone decides the outcome. The object
      // has no erro, which is why 400 and 404 give the plain status text.
      const Json r = ClientePedidos::lerResposta(c.codigo, R"({"token":"t"})");
      // Reached only when nothing was thrown, so a row that expects an error text fails here.
      EXPECT_FALSE(c.texto) << c.codigo;
      EXPECT_EQ(r, (Json{{"token", "t"}}));
    } catch (const ErroApi& e) {
      // Must stop the test here, since texto is dereferenced below and is empty on success rows.
      ASSERT_TRUE(c.texto) << c.codigo;
      EXPECT_EQ(e.codigo, c.codigo);
      EXPECT_EQ(e.mensagem, *c.texto);
    }
  }
}
