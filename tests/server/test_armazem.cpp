// The storage interface on each back end (SQLite in a file, PostgreSQL in a throwaway cluster): the same
// SQL, transactions, $N parameters, migrations.
#include <gtest/gtest.h>

#include <stdexcept>

#include "lobby/armazem.h"
#include "postgres_temporario.h"
#include "support/processo_lobby.h"

namespace skirmara::teste {
namespace {

using lobby::ErroArmazem;
using lobby::Transacao;

class Armazem : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "sqlite") {
      armazem = lobby::abrirSqlite(pasta.caminho() / "t.sqlite3");
      return;
    }
#ifndef SKIRMARA_COM_POSTGRESQL
    GTEST_SKIP() << "built without libpq";
#else
    const auto url = postgres().novaBase();
    if (!url) GTEST_SKIP() << "no PostgreSQL to test on: " << postgres().porque();
    armazem = lobby::abrirArmazem(*url, pasta.caminho());
#endif
  }

  PastaTemporaria pasta;
  std::unique_ptr<lobby::Armazem> armazem;
};

TEST_P(Armazem, AFailedTransactionLeavesNothingAndTheOthersStay) {
  auto& a = *armazem;
  a.transacao([](Transacao& t) { t.executar("CREATE TABLE x (n BIGINT NOT NULL, s TEXT)"); });
  EXPECT_THROW(a.transacao([](Transacao& t) {
    t.executar("INSERT INTO x (n, s) VALUES ($1, $2)", {std::int64_t{1}, std::string("um")});
    throw std::runtime_error("a meio");
  }),
               std::runtime_error);
  // A failing statement rolls back what came before it, even when the caller swallows its error.
  EXPECT_THROW(a.transacao([](Transacao& t) {
    t.executar("INSERT INTO x (n, s) VALUES ($1, $2)", {std::int64_t{2}, std::string("dois")});
    try {
      t.executar("INSERT INTO x (n, s) VALUES ($1, $2)", {nullptr, std::string("sem n")});
    } catch (const ErroArmazem&) {
    }
    t.executar("INSERT INTO x (n, s) VALUES ($1, $2)", {std::int64_t{4}, std::string("depois")});
  }),
               ErroArmazem);
  a.transacao([](Transacao& t) {
    EXPECT_EQ(t.executar("INSERT INTO x (n, s) VALUES ($1, $2)", {std::int64_t{3}, nullptr}), 1);
  });
  const auto linhas = lobby::emTransacao(a, [](Transacao& t) { return t.consultar("SELECT n, s FROM x"); });
  ASSERT_EQ(linhas.size(), 1u);
  EXPECT_EQ(linhas[0].inteiro(0), 3);
  EXPECT_TRUE(linhas[0].nulo(1));
  EXPECT_THROW((void)linhas[0].texto(0), ErroArmazem);  // an integer is not read as a text
}

TEST_P(Armazem, NumberedParametersInAnyOrderAndCountedExactly) {
  auto& a = *armazem;
  a.transacao([](Transacao& t) {
    // $2 appears first: each value still goes to its own number.
    const auto l = t.consultar("SELECT $2 || '-' || $1, $1 + 0", {std::int64_t{7}, std::string("b")});
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].texto(0), "b-7");
    EXPECT_EQ(l[0].inteiro(1), 7);
    // A quote in a value is data, never SQL.
    const auto q = t.consultar("SELECT $1", {std::string("'); DROP TABLE x; --")});
    EXPECT_EQ(q[0].texto(0), "'); DROP TABLE x; --");
  });
  for (const auto& [sql, n] :
       {std::pair{"SELECT $1, $2", 1}, std::pair{"SELECT $1", 2}, std::pair{"SELECT 1; SELECT 2", 0}}) {
    const std::string texto = sql;
    const std::vector<lobby::Valor> valores(static_cast<std::size_t>(n), lobby::Valor{std::int64_t{1}});
    EXPECT_THROW(a.transacao([&](Transacao& t) { t.consultar(texto, valores); }), ErroArmazem) << texto;
  }
  EXPECT_THROW(a.transacao([&](Transacao&) { a.transacao([](Transacao&) {}); }), ErroArmazem);
}

TEST_P(Armazem, MigrationsApplyOnceAndANewerSchemaIsRefused) {
  const int versao = lobby::migrar(*armazem);
  EXPECT_GE(versao, 1);
  EXPECT_EQ(lobby::migrar(*armazem), versao);
  armazem->transacao([](Transacao& t) {
    // The schema works the same: numbered keys from 1, never reused after a delete.
    const auto a = t.consultar("INSERT INTO jogadores (token_hash, criado) VALUES ($1, $2) RETURNING id",
                               {std::string("h1"), std::int64_t{0}});
    t.executar("DELETE FROM jogadores WHERE id = $1", {a.at(0).inteiro(0)});
    const auto b = t.consultar("INSERT INTO jogadores (token_hash, criado) VALUES ($1, $2) RETURNING id",
                               {std::string("h2"), std::int64_t{0}});
    EXPECT_GT(b.at(0).inteiro(0), a.at(0).inteiro(0));
  });
  armazem->transacao([](Transacao& t) { t.executar("UPDATE esquema SET versao = versao + 1"); });
  EXPECT_THROW(lobby::migrar(*armazem), ErroArmazem);
}

INSTANTIATE_TEST_SUITE_P(Bases, Armazem, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
}  // namespace skirmara::teste
