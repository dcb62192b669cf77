// Readers of the account screen's answers: blocked list, link answer, stats, card sum and cut texts.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "logic/conta.h"
#include "logic/json/leitura.h"

using namespace skirmara;
using Json = nlohmann::json;

TEST(Conta, BlockedListKeepsOrderSkipsRowsWithoutAnIdAndIsBounded) {
  const Json r = {{"bloqueados",
                   {{{"id", 5}, {"nome", "Raven"}},
                    {{"id", 6}, {"nome", nullptr}},
                    {{"id", "7"}, {"nome", "text id"}},
                    {{"id", 8.0}, {"nome", "float id"}},
                    42,
                    {{"id", 9}, {"nome", 12}}}}};
  const auto l = conta::lerBloqueados(r);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0].id, 5);
  EXPECT_EQ(l[0].nome, "Raven");
  EXPECT_EQ(l[1].id, 6);
  EXPECT_FALSE(l[1].nome);
  EXPECT_EQ(l[2].id, 9);
  EXPECT_FALSE(l[2].nome);

  for (const Json& mau : {Json::object(), Json{{"bloqueados", nullptr}}, Json{{"bloqueados", "x"}}, Json(3)})
    EXPECT_THROW(conta::lerBloqueados(mau), json::ErroForma) << mau.dump();

  Json muitos = {{"bloqueados", Json::array()}};
  for (int i = 0; i < 2000; ++i) muitos["bloqueados"].push_back({{"id", i}});
  EXPECT_EQ(conta::lerBloqueados(muitos).size(), conta::maxBloqueados);
}

TEST(Conta, LinkAnswerReadsTheCodeAndNeverInventsAUrl) {
  auto l = conta::Ligacao::de({{"codigo", "K7Q2"}, {"url", "https://skirmara.gg/link"}});
  EXPECT_EQ(l.codigo, "K7Q2");
  EXPECT_EQ(l.url, "https://skirmara.gg/link");
  l = conta::Ligacao::de({{"codigo", 4711}, {"url", 3}});
  EXPECT_EQ(l.codigo, "4711");
  EXPECT_EQ(l.url, "");
  l = conta::Ligacao::de(Json::array());
  EXPECT_FALSE(l.codigo);
  EXPECT_EQ(l.url, "");
}

TEST(Conta, StatsDefaultToZeroAndCardSumIgnoresNegativeCounts) {
  const Json p = {{"stats", {{"partidas", 12}, {"vitorias", 7.5}, {"abates", "80"}}}};
  const auto s = conta::Estatisticas::de(&p);
  EXPECT_EQ(s.partidas, 12);
  EXPECT_EQ(s.vitorias, 0);
  EXPECT_EQ(s.abates, 0);
  EXPECT_EQ(s.mortes, 0);
  EXPECT_EQ(conta::Estatisticas::de(nullptr).partidas, 0);

  EXPECT_EQ(conta::somaCartas({{101001, 2}, {205003, 3}}), 5);
  EXPECT_EQ(conta::somaCartas({{101001, -4}, {205003, 3}}), 3);
  EXPECT_EQ(conta::somaCartas({{1, 2147483647}, {2, 2147483647}}), 4294967294LL);
}

TEST(Conta, LimitedTextsCutWholeCharacters) {
  EXPECT_EQ(conta::limitarTexto("Falcon", 6), "Falcon");
  EXPECT_EQ(conta::limitarTexto("Falcon", 3), "Fal…");
  EXPECT_EQ(conta::limitarTexto("ÁÉÍÓ", 2), "ÁÉ…");  // two-byte characters stay whole
  EXPECT_EQ(conta::limitarTexto("", 0), "");
}
