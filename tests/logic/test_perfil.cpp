// The profile parts as the screens read them: defaults for missing, wrong-typed and out-of-range values,
// and the share of card advantages per mode.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "logic/perfil.h"

namespace skirmara {
namespace {

using nlohmann::json;

TEST(ResumoLiga, ReadsEachKeyOrItsDefault) {
  struct Caso {
    const char* nome;
    json liga;
    std::string nomeLiga;
    std::int64_t rp;
    std::optional<std::int64_t> proxima;
    double multiplicador;
    double vantagemPct;
  };
  const Caso casos[] = {
      {"normal",
       {{"nome", "Silver"}, {"rp", 420}, {"proxima", 700}, {"multiplicador", 1.2}, {"vantagemPct", 90}},
       "Silver",
       420,
       700,
       1.2,
       90},
      {"empty object", json::object(), "Bronze", 0, std::nullopt, 1, 100},
      {"not an object", json::array({1, 2}), "Bronze", 0, std::nullopt, 1, 100},
      {"nulls",
       {{"nome", nullptr}, {"rp", nullptr}, {"proxima", nullptr}, {"multiplicador", nullptr}},
       "Bronze",
       0,
       std::nullopt,
       1,
       100},
      {"wrong types",
       {{"nome", 5}, {"rp", "12"}, {"proxima", true}, {"multiplicador", "2"}, {"vantagemPct", json::array()}},
       "Bronze",
       0,
       std::nullopt,
       1,
       100},
      {"3.0 is not an integer", {{"rp", 3.0}, {"proxima", 700.0}}, "Bronze", 0, std::nullopt, 1, 100},
      {"huge",
       {{"rp", 18446744073709551615u}, {"proxima", -9223372036854775807LL - 1}, {"multiplicador", 1e300}},
       "Bronze",
       0,
       -9223372036854775807LL - 1,
       1e300,
       100},
  };
  for (const auto& c : casos) {
    const ResumoLiga l = ResumoLiga::de(c.liga);
    EXPECT_EQ(l.nome, c.nomeLiga) << c.nome;
    EXPECT_EQ(l.rp, c.rp) << c.nome;
    EXPECT_EQ(l.proxima, c.proxima) << c.nome;
    EXPECT_DOUBLE_EQ(l.multiplicador, c.multiplicador) << c.nome;
    EXPECT_DOUBLE_EQ(l.vantagemPct, c.vantagemPct) << c.nome;
  }
}

TEST(ResumoCaixas, CountsDefaultToZeroOfThreeAndZeroOfTwo) {
  struct Caso {
    const char* nome;
    json caixas;
    ResumoCaixas esperado;
  };
  const Caso casos[] = {
      {"missing", json::object(), {0, 0, 3, 0, 2}},
      {"normal",
       {{"fechadas", 3}, {"progresso", 2}, {"partidasPorCaixa", 4}, {"hoje", 1}, {"porDia", 5}},
       {3, 2, 4, 1, 5}},
      {"wrong types",
       {{"fechadas", "3"}, {"progresso", true}, {"partidasPorCaixa", 3.0}, {"porDia", nullptr}},
       {0, 0, 3, 0, 2}},
      {"out of int range", {{"fechadas", 4294967296LL}, {"progresso", -4294967296LL}}, {0, 0, 3, 0, 2}},
      {"negative kept as sent", {{"fechadas", -1}}, {-1, 0, 3, 0, 2}},
      {"not an object", "caixas", {0, 0, 3, 0, 2}},
  };
  for (const auto& c : casos) {
    const ResumoCaixas r = ResumoCaixas::de(c.caixas);
    EXPECT_EQ(r.fechadas, c.esperado.fechadas) << c.nome;
    EXPECT_EQ(r.progresso, c.esperado.progresso) << c.nome;
    EXPECT_EQ(r.partidasPorCaixa, c.esperado.partidasPorCaixa) << c.nome;
    EXPECT_EQ(r.hoje, c.esperado.hoje) << c.nome;
    EXPECT_EQ(r.porDia, c.esperado.porDia) << c.nome;
  }
}

TEST(ResumoCla, OnlyAnObjectIsAClanAndOnlyTrueIsTrue) {
  EXPECT_FALSE(ResumoCla::de(nullptr));
  EXPECT_FALSE(ResumoCla::de("ABC"));

  const auto cheio = ResumoCla::de({{"id", 9},
                                    {"nome", "Alpha"},
                                    {"tag", "ABC"},
                                    {"membros", 4},
                                    {"max", 20},
                                    {"aberto", true},
                                    {"souLider", true},
                                    {"codigo", "X1"}});
  ASSERT_TRUE(cheio);
  EXPECT_EQ(cheio->id, 9);
  EXPECT_EQ(cheio->nome, "Alpha");
  EXPECT_EQ(cheio->tag, "ABC");
  EXPECT_EQ(cheio->membros, 4);
  EXPECT_EQ(cheio->max, 20);
  EXPECT_TRUE(cheio->aberto);
  EXPECT_TRUE(cheio->souLider);
  EXPECT_EQ(cheio->codigo, "X1");

  const auto torto = ResumoCla::de(
      {{"id", 9.0}, {"tag", 12}, {"aberto", 1}, {"souLider", "true"}, {"codigo", 5}, {"max", 1e3}});
  ASSERT_TRUE(torto);
  EXPECT_FALSE(torto->id);
  EXPECT_EQ(torto->tag, "");
  EXPECT_FALSE(torto->aberto);
  EXPECT_FALSE(torto->souLider);
  EXPECT_FALSE(torto->codigo);
  EXPECT_EQ(torto->max, 0);
}

TEST(Perfil, PartsOfAProfileOrOfNoProfile) {
  const json p = {
      {"liga", {{"nome", "Gold"}, {"vantagemPct", 80}}}, {"caixas", {{"fechadas", 2}}}, {"cla", nullptr}};
  EXPECT_EQ(perfil::liga(&p).nome, "Gold");
  EXPECT_EQ(perfil::liga(&p).multiplicador, 1);
  EXPECT_EQ(perfil::caixas(&p).fechadas, 2);
  EXPECT_EQ(perfil::caixas(&p).partidasPorCaixa, 3);
  EXPECT_FALSE(perfil::cla(&p));

  EXPECT_EQ(perfil::liga(nullptr).nome, "Bronze");
  EXPECT_EQ(perfil::liga(nullptr).vantagemPct, 100);
  EXPECT_EQ(perfil::caixas(nullptr).porDia, 2);
  EXPECT_FALSE(perfil::cla(nullptr));

  const json semPartes = {{"liga", "Gold"}, {"caixas", 3}, {"cla", {{"tag", "Z"}}}};
  EXPECT_EQ(perfil::liga(&semPartes).nome, "Bronze");
  EXPECT_EQ(perfil::caixas(&semPartes).fechadas, 0);
  ASSERT_TRUE(perfil::cla(&semPartes));
  EXPECT_EQ(perfil::cla(&semPartes)->tag, "Z");
}

TEST(FatorVantagem, FullInCasualLeagueShareInCompetitiveKeptWithinZeroAndOne) {
  struct Caso {
    Modo modo;
    json liga;
    double fator;
  };
  const Caso casos[] = {
      {Modo::casual, {{"vantagemPct", 60}}, 1.0},
      {Modo::competitivo, {{"vantagemPct", 60}}, 0.6},
      {Modo::competitivo, {{"vantagemPct", 100}}, 1.0},
      {Modo::competitivo, {{"vantagemPct", 0}}, 0.0},
      {Modo::competitivo, {{"vantagemPct", 42.5}}, 0.425},
      {Modo::competitivo, json::object(), 1.0},            // missing
      {Modo::competitivo, {{"vantagemPct", "60"}}, 1.0},   // wrong type
      {Modo::competitivo, {{"vantagemPct", -50}}, 0.0},    // never inverts the bonuses
      {Modo::competitivo, {{"vantagemPct", 1e300}}, 1.0},  // never inflates them
  };
  for (const auto& c : casos)
    EXPECT_DOUBLE_EQ(perfil::fatorVantagem(c.modo, ResumoLiga::de(c.liga)), c.fator) << c.liga.dump();
}

}  // namespace
}  // namespace skirmara
