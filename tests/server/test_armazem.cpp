// The storage interface on its SQLite back end: transactions, $N parameters, migrations.
#include <gtest/gtest.h>

#include <stdexcept>

#include "lobby/armazem.h"
#include "support/processo_lobby.h"

namespace skirmara::teste {
namespace {

using lobby::ErroArmazem;
using lobby::Transacao;

struct BaseTemporaria {
  PastaTemporaria pasta;
  std::unique_ptr<lobby::Armazem> armazem = lobby::abrirSqlite(pasta.caminho() / "t.sqlite3");
};

TEST(Armazem, TransacaoQueFalhaNaoDeixaNadaEAsOutrasFicam) {
  BaseTemporaria b;
  auto& a = *b.armazem;
  a.transacao([](Transacao& t) { t.executar("CREATE TABLE x (n BIGINT NOT NULL, s TEXT)"); });
  EXPECT_THROW(a.transacao([](Transacao& t) {
    t.executar("INSERT INTO x (n, s) VALUES ($1, $2)", {std::int64_t{1}, std::string("um")});
    throw std::runtime_error("a meio");
  }),
               std::runtime_error);
  // A failing statement rolls back what came before it in the same transaction.
  EXPECT_THROW(a.transacao([](Transacao& t) {
    t.executar("INSERT INTO x (n, s) VALUES ($1, $2)", {std::int64_t{2}, std::string("dois")});
    t.executar("INSERT INTO x (n, s) VALUES ($1, $2)", {nullptr, std::string("sem n")});
  }),
               ErroArmazem);
  a.transacao([](Transacao& t) {
    t.executar("INSERT INTO x (n, s) VALUES ($1, $2)", {std::int64_t{3}, nullptr});
  });
  const auto linhas = lobby::emTransacao(a, [](Transacao& t) { return t.consultar("SELECT n, s FROM x"); });
  ASSERT_EQ(linhas.size(), 1u);
  EXPECT_EQ(linhas[0].inteiro(0), 3);
  EXPECT_TRUE(linhas[0].nulo(1));
  EXPECT_THROW((void)linhas[0].texto(0), ErroArmazem);  // an integer is not read as a text
}

TEST(Armazem, ParametrosPorNumeroEmQualquerOrdemEContadosAoCerto) {
  BaseTemporaria b;
  auto& a = *b.armazem;
  a.transacao([](Transacao& t) {
    // $2 appears first: each value still goes to its own number.
    const auto l = t.consultar("SELECT $2 || '-' || $1, $1 + 0", {std::int64_t{7}, std::string("b")});
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].texto(0), "b-7");
    EXPECT_EQ(l[0].inteiro(1), 7);
    // A quote in a value is data, never SQL.
    const auto q = t.consultar("SELECT $1", {std::string("'); DROP TABLE esquema; --")});
    EXPECT_EQ(q[0].texto(0), "'); DROP TABLE esquema; --");
    EXPECT_THROW(t.consultar("SELECT $1, $2", {std::int64_t{1}}), ErroArmazem);
    EXPECT_THROW(t.executar("SELECT 1; SELECT 2"), ErroArmazem);
  });
  EXPECT_THROW(a.transacao([&](Transacao&) { a.transacao([](Transacao&) {}); }), ErroArmazem);
}

TEST(Armazem, MigracoesAplicamUmaVezERecusamUmEsquemaMaisNovo) {
  BaseTemporaria b;
  const int versao = lobby::migrar(*b.armazem);
  EXPECT_GE(versao, 1);
  EXPECT_EQ(lobby::migrar(*b.armazem), versao);
  b.armazem->transacao([](Transacao& t) {
    EXPECT_EQ(t.consultar("SELECT COUNT(*) FROM jogadores")[0].inteiro(0), 0);
    t.executar("UPDATE esquema SET versao = versao + 1");
  });
  EXPECT_THROW(lobby::migrar(*b.armazem), ErroArmazem);
}

}  // namespace
}  // namespace skirmara::teste
