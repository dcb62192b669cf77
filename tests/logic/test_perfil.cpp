// The profile parts as the screens read them: defaults for missing, wrong-typed and out-of-range values,
// one rule for every count and amount, and the share of card advantages per mode.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include <nlohmann/json.hpp>

#include "logic/leitura_json.h"
#include "logic/liga.h"
#include "logic/missoes.h"
#include "logic/perfil.h"
#include "logic/recompensa.h"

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
      {"counts written with .0", {{"rp", 3.0}, {"proxima", 700.0}}, "Bronze", 3, 700, 1, 100},
      {"fractions are no counts", {{"rp", 3.5}, {"proxima", 700.25}}, "Bronze", 0, std::nullopt, 1, 100},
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
      {{"id", 9.5}, {"tag", 12}, {"aberto", 1}, {"souLider", "true"}, {"codigo", 5}, {"max", 1e10}});
  ASSERT_TRUE(torto);
  EXPECT_FALSE(torto->id);
  EXPECT_EQ(torto->tag, "");
  EXPECT_FALSE(torto->aberto);
  EXPECT_FALSE(torto->souLider);
  EXPECT_FALSE(torto->codigo);
  EXPECT_EQ(torto->max, 0);  // past an int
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

// One rule wherever a count or an amount is read: a whole number, written 420 or 420.0, is itself; a
// fraction, a text, a flag or a value past int64 (or past int, for the int fields) takes the default.
TEST(Quantidade, EveryCountAndAmountReaderTakesWholeNumbersInEitherFormAndNothingElse) {
  struct Valor {
    const char* nome;
    json valor;
    std::optional<std::int64_t> lido;  // what a count reader gives; none: the field's default
  };
  const Valor valores[] = {
      {"integer", 420, 420},
      {"written with .0", 420.0, 420},
      {"negative with .0", -20.0, -20},
      {"zero as -0.0", -0.0, 0},
      {"fraction", 420.5, std::nullopt},
      {"tiny fraction", 1e-300, std::nullopt},
      {"huge", 1e300, std::nullopt},
      {"2^63, just past int64", 9223372036854775808.0, std::nullopt},
      {"-2^63, the last in", -9223372036854775808.0, std::numeric_limits<std::int64_t>::min()},
      {"unsigned past int64", 18446744073709551615u, std::nullopt},
      {"not a number", json(std::nan("")), std::nullopt},
      {"infinite", json(std::numeric_limits<double>::infinity()), std::nullopt},
      {"text", "420", std::nullopt},
      {"flag", true, std::nullopt},
      {"null", nullptr, std::nullopt},
  };
  // Each reader puts the value under its key and reads it back; `padrao` is what it gives without one.
  struct Leitor {
    const char* nome;
    std::function<std::int64_t(const json&)> ler;
    std::int64_t padrao;
    bool cabeInt;  // an int field: past int takes the default too
  };
  const auto missao = [](const char* chave, std::int64_t Missao::*campo) {
    return [chave, campo](const json& v) {
      return RespostaMissoes::de({{"missoes", {{{"slot", 1}, {chave, v}}}}}).missoes.at(0).*campo;
    };
  };
  const Leitor leitores[] = {
      {"quantidade", [](const json& v) { return ::skirmara::json::quantidade(v).value_or(-1); }, -1, false},
      {"league rp",
       [](const json& v) {
         return ResumoLiga::de({{"rp", v}}).rp;
       },
       0, false},
      {"league rpMin",
       [](const json& v) {
         return ResumoLiga::de({{"rpMin", v}}).rpMin;
       },
       0, false},
      {"league place",
       [](const json& v) {
         return ResumoLiga::de({{"posicao", v}}).posicao.value_or(-1);
       },
       -1, false},
      {"next league",
       [](const json& v) {
         return ResumoLiga::de({{"proxima", v}}).proxima.value_or(-1);
       },
       -1, false},
      {"ranking rp",
       [](const json& v) {
         return EntradaRanking::de({{"rp", v}}).rp.value_or(-1);
       },
       -1, false},
      {"ranking place",
       [](const json& v) {
         return EntradaRanking::de({{"posicao", v}}).posicao.value_or(-1);
       },
       -1, false},
      {"level",
       [](const json& v) {
         return RespostaMissoes::de({{"nivel", {{"nivel", v}}}}).nivel.nivel;
       },
       1, false},
      {"level XP",
       [](const json& v) {
         return RespostaMissoes::de({{"nivel", {{"xp", v}}}}).nivel.xp;
       },
       0, false},
      {"XP to the next level",
       [](const json& v) {
         return RespostaMissoes::de({{"nivel", {{"xpProximo", v}}}}).nivel.xpProximo;
       },
       200, false},
      {"pass tier",
       [](const json& v) {
         return Passe::de({{"nivel", v}}).nivel;
       },
       0, false},
      {"pass tiers",
       [](const json& v) {
         return Passe::de({{"niveis", v}}).niveis;
       },
       30, false},
      {"pass XP",
       [](const json& v) {
         return Passe::de({{"xpNivel", v}}).xpNivel;
       },
       0, false},
      {"pass XP per tier",
       [](const json& v) {
         return Passe::de({{"xpPorNivel", v}}).xpPorNivel;
       },
       300, false},
      {"tier number",
       [](const json& v) {
         return TierPasse::de({{"nivel", v}}).nivel;
       },
       0, false},
      {"mission progress", missao("progresso", &Missao::progresso), 0, false},
      {"mission target", missao("meta", &Missao::meta), 1, false},
      {"mission XP", missao("xp", &Missao::xp), 0, false},
      {"closed boxes",
       [](const json& v) {
         return std::int64_t{ResumoCaixas::de({{"fechadas", v}}).fechadas};
       },
       0, true},
      {"matches per box",
       [](const json& v) {
         return std::int64_t{ResumoCaixas::de({{"partidasPorCaixa", v}}).partidasPorCaixa};
       },
       3, true},
      {"clan members",
       [](const json& v) {
         return std::int64_t{ResumoCla::de({{"membros", v}})->membros};
       },
       0, true},
      {"match coins",
       [](const json& v) {
         return RecompensaPartida::de({{"moeda", v}}).moeda;
       },
       0, false},
      {"match RP",
       [](const json& v) {
         return RecompensaPartida::de({{"rp", v}}).rp;
       },
       0, false},
      {"match box progress",
       [](const json& v) {
         return RecompensaPartida::de({{"progresso", v}}).progresso;
       },
       0, false},
      {"match XP",
       [](const json& v) {
         const auto r = RecompensaPartida::de({{"xp", v}});
         return r.xpTexto.empty() ? -1 : std::stoll(r.xpTexto);
       },
       -1, false},
      {"new level",
       [](const json& v) {
         const auto r = RecompensaPartida::de({{"nivel", v}});
         return r.nivel.empty() ? -1 : std::stoll(r.nivel);
       },
       -1, false},
  };
  for (const Leitor& l : leitores) {
    for (const Valor& v : valores) {
      std::optional<std::int64_t> esperado = v.lido;
      if (l.cabeInt && esperado &&
          (*esperado < std::numeric_limits<int>::min() || *esperado > std::numeric_limits<int>::max()))
        esperado.reset();
      EXPECT_EQ(l.ler(v.valor), esperado.value_or(l.padrao)) << l.nome << ": " << v.nome;
    }
  }
}

// The strict reader stays strict: ids in frames and the look's colour indexes tell 3 from 3.0.
TEST(Quantidade, TheIntegerReaderStillTellsThreeFromThreePointZero) {
  EXPECT_EQ(::skirmara::json::inteiro(json(3)), 3);
  EXPECT_FALSE(::skirmara::json::inteiro(json(3.0)));
  EXPECT_EQ(::skirmara::json::quantidade(json(3.0)), 3);
}

}  // namespace
}  // namespace skirmara
