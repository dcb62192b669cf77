// Long answers over real sockets: lists bounded while read, the parse off the UI thread (the event loop
// keeps turning), and the same refusals as a short answer.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

#include <string>

#include "rede/textos_lobby.h"
#include "support/sessao_teste.h"

using namespace skirmara;
using namespace skirmara::teste;
using Json = nlohmann::json;

namespace {

template <class T>
bool acabar(const std::shared_ptr<Execucao<T>>& e, int msReal = 60'000) {
  return esperarAte([&] { return e->pronta; }, msReal);
}

// {"l":[{"i":0},{"i":1},…], "depois":7}: n small objects and a key after them.
QByteArray listaDeObjetos(std::size_t n) {
  std::string t = "{\"l\":[";
  t.reserve(n * 12 + 32);
  for (std::size_t i = 0; i < n; ++i) {
    if (i) t += ',';
    t += "{\"i\":" + std::to_string(i) + "}";
  }
  t += "],\"depois\":7}";
  return QByteArray::fromStdString(t);
}

// A body of about `bytes` that parses: one list of zeros.
QByteArray listaDeZeros(qsizetype bytes) {
  QByteArray t = "{\"l\":[0";
  t.reserve(bytes + 16);
  while (t.size() < bytes) t += ",0";
  return t + "]}";
}

// The worker parse is running (the tests run nothing else on the global pool).
bool aAnalisar() {
  return QThreadPool::globalInstance()->activeThreadCount() > 0;
}

}  // namespace

TEST(ClientePedidosGrandes, LongListIsReadBoundedThroughEveryEntry) {
  AmbientePedidos a;
  ClientePedidos& c = a.criar();
  const QByteArray corpo = listaDeObjetos(200'000);
  ASSERT_GT(corpo.size(), ClientePedidos::leituraForaBytes);
  a.lobby.rota("GET", QStringLiteral("/api/lista"), Resposta{200, corpo});
  a.lobby.rota("POST", QStringLiteral("/api/lista"), Resposta{200, corpo});

  const auto conferir = [](const Json& r) {
    const Json& l = r.at("l");
    const std::size_t n = json::maxElementos;
    ASSERT_EQ(l.size(), 2 * n);
    EXPECT_EQ(l.front(), (Json{{"i", 0}}));
    EXPECT_EQ(l[n - 1], (Json{{"i", n - 1}}));
    EXPECT_EQ(l[n], (Json{{"i", 200'000 - n}}));
    EXPECT_EQ(l.back(), (Json{{"i", 200'000 - 1}}));
    EXPECT_EQ(r.at("depois"), 7);  // read past the dropped ones
  };
  auto g = correr(c.get(QStringLiteral("/api/lista")));
  ASSERT_TRUE(acabar(g));
  ASSERT_FALSE(g->falhou) << g->erro.toStdString();
  conferir(*g->valor);

  auto p = correr(c.postTexto(QStringLiteral("/api/lista"), QByteArray("{}")));
  ASSERT_TRUE(acabar(p));
  ASSERT_FALSE(p->falhou) << p->erro.toStdString();
  conferir(*p->valor);

  // The text as received is handed back whole; it was checked like the others.
  auto t = correr(c.getTexto(QStringLiteral("/api/lista")));
  ASSERT_TRUE(acabar(t));
  ASSERT_FALSE(t->falhou) << t->erro.toStdString();
  EXPECT_EQ(*t->valor, corpo);

  // The reader used by fuzzing gives the same value, inline.
  conferir(ClientePedidos::lerResposta(200, corpo.toStdString()));
}

TEST(ClientePedidosGrandes, EventLoopTurnsWhileAHugeAnswerIsParsed) {
  AmbientePedidos a;
  a.lobby.rota("GET", QStringLiteral("/api/enorme"), Resposta{200, listaDeZeros(8 * 1024 * 1024)});
  int tiques = 0, tiquesAAnalisar = 0;
  QTimer relogio;
  QObject::connect(&relogio, &QTimer::timeout, [&] {
    ++tiques;
    if (aAnalisar()) ++tiquesAAnalisar;
  });
  relogio.start(16);
  auto e = correr(a.criar().get(QStringLiteral("/api/enorme")));
  ASSERT_TRUE(acabar(e));
  relogio.stop();
  ASSERT_FALSE(e->falhou) << e->erro.toStdString();
  EXPECT_EQ(e->valor->at("l").size(), 2 * json::maxElementos);
  // Parsed inline, no tick could fire while the worker runs; parsed there, many do (some 4M values take
  // far longer than a few frames to read, sanitized or not).
  EXPECT_GE(tiquesAAnalisar, 3) << tiques << " ticks in all";
}

TEST(ClientePedidosGrandes, ClientGoneWhileParsingEndsTheRequestSafely) {
  AmbientePedidos a;
  a.lobby.rota("GET", QStringLiteral("/api/enorme"), Resposta{200, listaDeZeros(8 * 1024 * 1024)});
  auto e = correr(a.criar().get(QStringLiteral("/api/enorme")));
  ASSERT_TRUE(esperarAte(aAnalisar, 60'000));
  a.cliente.reset();
  ASSERT_TRUE(acabar(e));
  EXPECT_TRUE(e->falhou);
  EXPECT_EQ(e->codigo, 0);
  EXPECT_EQ(e->erro, textos::semLigacao);
}

TEST(ClientePedidosGrandes, LongAnswersAreRefusedLikeShortOnes) {
  const QByteArray lista = listaDeZeros(ClientePedidos::leituraForaBytes + 1024);
  const QByteArray semFecho = lista.left(lista.size() - 1);  // the list, its object still open
  const std::string bomba = std::string(100'000, '[') + std::string(100'000, ']');
  const auto n = static_cast<std::size_t>(json::maxProfundidade);
  const QByteArray fundo = QByteArray::fromStdString(std::string(n, '[') + std::string(n, ']'));
  struct Caso {
    int estado;
    QByteArray corpo;
    int codigo;
    std::optional<QString> texto;  // none: success
  };
  const Caso casos[] = {
      {200, lista, 0, std::nullopt},
      {200, semFecho + ",\"x\":" + QByteArray::fromStdString(bomba) + "}", 200, textos::erroServidor(200)},
      // Too deep inside an element the full list drops: still refused.
      {200, semFecho.chopped(1) + "," + fundo + "]}", 200, textos::erroServidor(200)},
      {200, lista + " x", 200, textos::erroServidor(200)},
      {200, lista + lista, 200, textos::erroServidor(200)},
      {200, lista + '\0' + "garbage", 200, textos::erroServidor(200)},
      {200, semFecho, 200, textos::erroServidor(200)},
      {409, semFecho + ",\"erro\":\"That name is taken.\"}", 409, QStringLiteral("That name is taken.")},
      {500, lista, 500, textos::erroEstado(500)},
      // A redirect's body is never read, however long.
      {302, lista, 302, textos::redirecao(302)},
  };
  AmbientePedidos a;
  ClientePedidos& c = a.criar();
  for (const auto& caso : casos) {
    ASSERT_GT(caso.corpo.size(), ClientePedidos::leituraForaBytes);
    a.lobby.rota("GET", QStringLiteral("/api/x"), Resposta{caso.estado, caso.corpo});
    auto e = correr(c.get(QStringLiteral("/api/x")));
    ASSERT_TRUE(acabar(e));
    EXPECT_EQ(e->falhou, caso.texto.has_value()) << caso.estado << " " << caso.corpo.right(40).toStdString();
    if (!caso.texto) continue;
    EXPECT_EQ(e->codigo, caso.codigo);
    EXPECT_EQ(e->erro, *caso.texto);
  }
}
