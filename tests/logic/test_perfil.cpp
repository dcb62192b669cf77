// The profile parts as the screens read them: defaults for missing, wrong-typed and out-of-range values,
// one rule for every count and amount, and the share of card advantages per mode.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include <nlohmann/json.hpp>

#include "logic/json/leitura.h"
#include "logic/liga.h"
#include "logic/missoes.h"
#include "logic/perfil.h"
#include "logic/recompensa.h"
#include "logic/texto.h"

namespace skirmara {
namespace {

using nlohmann::json;

// Each row goes through ResumoLiga::de once. A key that is absent, null or of the wrong type falls
// back on its own, without touching its neighbours: Bronze, 0, no next league, 1 and 100. A whole
// number that is too large or too small is a different case and is clamped instead.
TEST(ResumoLiga, ReadsEachKeyOrItsDefault) {
  struct Caso {
    const char* nome;
    json liga;
    std::string nomeLiga;
    std::int64_t rp;
    // An optional keeps "no next league" apart from a next league at 0: nulls give nullopt, while
    // the huge row's int64 minimum is a real number and clamps to 0.
    std::optional<std::int64_t> proxima;
    double multiplicador;
    double vantagemPct;
  };
  // The last row covers both ends of the range. 18446744073709551615 does not fit in int64 yet
  // gives maxQuantia, neither a wrapped negative nor the default. The int64 minimum is spelled as
  // a subtraction because its positive literal would not fit in long long.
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
      {"huge, clamped into range",
       {{"rp", 18446744073709551615u}, {"proxima", -9223372036854775807LL - 1}, {"multiplicador", 1e300}},
       "Bronze",
       ::skirmara::json::maxQuantia,
       0,
       ResumoLiga::maxMultiplicador,
       100},
  };
  // The checks are EXPECTs labelled with the row's name, so one run reports every field of every
  // row that differs.
  for (const auto& c : casos) {
    const ResumoLiga l = ResumoLiga::de(c.liga);
    EXPECT_EQ(l.nome, c.nomeLiga) << c.nome;
    EXPECT_EQ(l.rp, c.rp) << c.nome;
    EXPECT_EQ(l.proxima, c.proxima) << c.nome;
    EXPECT_DOUBLE_EQ(l.multiplicador, c.multiplicador) << c.nome;
    EXPECT_DOUBLE_EQ(l.vantagemPct, c.vantagemPct) << c.nome;
  }
}

// The clamp has to happen on the wide value, before it becomes an int. 4294967296 is 2^32, whose
// low 32 bits are all zero, so narrowing first would give 0 closed boxes where 1'000'000 is
// expected.
TEST(ResumoCaixas, CountsDefaultToZeroOfThreeAndZeroOfTwo) {
  struct Caso {
    const char* nome;
    json caixas;
    // Filled by position: fechadas, progresso, partidasPorCaixa, hoje, porDia. Reordering the
    // struct's members would silently shift the expected values.
    ResumoCaixas esperado;
  };
  // partidasPorCaixa has a lower bound of 1, unlike fechadas and progresso: a 0 sent for it reads
  // as 1, and only an absent or wrong-typed value gives 3. A 3.0 counts as the whole number 3.
  const Caso casos[] = {
      {"missing", json::object(), {0, 0, 3, 0, 2}},
      {"normal",
       {{"fechadas", 3}, {"progresso", 2}, {"partidasPorCaixa", 4}, {"hoje", 1}, {"porDia", 5}},
       {3, 2, 4, 1, 5}},
      {"wrong types",
       {{"fechadas", "3"}, {"progresso", true}, {"partidasPorCaixa", 3.0}, {"porDia", nullptr}},
       {0, 0, 3, 0, 2}},
      {"out of range, clamped",
       {{"fechadas", 4294967296LL}, {"progresso", -4294967296LL}, {"partidasPorCaixa", 0}},
       {1'000'000, 0, 1, 0, 2}},
      {"negative clamped to zero", {{"fechadas", -1}}, {0, 0, 3, 0, 2}},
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

// The result is an optional: null or a text yields no clan at all, while an object yields one even
// if its fields are unusable, each then taking its own fallback.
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
  // ASSERT rather than EXPECT, since the lines below dereference the optional and must not run
  // when it is empty.
  ASSERT_TRUE(cheio);
  EXPECT_EQ(cheio->id, 9);
  EXPECT_EQ(cheio->nome, "Alpha");
  EXPECT_EQ(cheio->tag, "ABC");
  EXPECT_EQ(cheio->membros, 4);
  EXPECT_EQ(cheio->max, 20);
  EXPECT_TRUE(cheio->aberto);
  EXPECT_TRUE(cheio->souLider);
  EXPECT_EQ(cheio->codigo, "X1");

  // Every field here is malformed in its own way, yet the clan survives. The id and the code
  // become empty optionals, the tag an empty text, and the flags false, because 1 and "true" are
  // not the JSON value true. Only max is usable: 1e10 is a whole number, too large for an int, so
  // it is clamped.
  const auto torto = ResumoCla::de(
      {{"id", 9.5}, {"tag", 12}, {"aberto", 1}, {"souLider", "true"}, {"codigo", 5}, {"max", 1e10}});
  ASSERT_TRUE(torto);
  EXPECT_FALSE(torto->id);
  EXPECT_EQ(torto->tag, "");
  EXPECT_FALSE(torto->aberto);
  EXPECT_FALSE(torto->souLider);
  EXPECT_FALSE(torto->codigo);
  EXPECT_EQ(torto->max, 1'000'000);  // clamped into its range
}

// The perfil functions take a pointer, and a null one stands for no profile. It has to give the
// same defaults as a profile whose parts are missing, so that callers need no check of their own.
TEST(Perfil, PartsOfAProfileOrOfNoProfile) {
  // The league and the boxes are only partly filled, which shows that defaults apply key by key
  // within a part: the name is Gold while the multiplier still falls back to 1. A null clan is no
  // clan.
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

  // A part of the wrong type reads like an absent part: the text "Gold" is not taken for the
  // league's name. The clan is an object with nothing but a tag, which is enough for it to exist.
  const json semPartes = {{"liga", "Gold"}, {"caixas", 3}, {"cla", {{"tag", "Z"}}}};
  EXPECT_EQ(perfil::liga(&semPartes).nome, "Bronze");
  EXPECT_EQ(perfil::caixas(&semPartes).fechadas, 0);
  ASSERT_TRUE(perfil::cla(&semPartes));
  EXPECT_EQ(perfil::cla(&semPartes)->tag, "Z");
}

// The factor is the percentage divided by 100, so 42.5 gives 0.425 with no rounding to a whole
// percent. Casual ignores the league: 60 there still gives 1.0. A missing or mistyped percentage
// counts as 100, hence the full 1.0.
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
  // Each row passes through ResumoLiga::de first, so the bounds are tested on the path from raw
  // JSON to factor. The row has no name; its JSON labels a failure.
  for (const auto& c : casos)
    EXPECT_DOUBLE_EQ(perfil::fatorVantagem(c.modo, ResumoLiga::de(c.liga)), c.fator) << c.liga.dump();
}

// One rule wherever a count or an amount is read: a whole number, written 420 or 420.0, is itself; a
// fraction, a text, a flag or a value past int64 (or past int, for the int fields) takes the default.
TEST(Quantidade, EveryCountAndAmountReaderClampsWholeNumbersIntoItsRangeAndDefaultsTheRest) {
  constexpr auto i64min = std::numeric_limits<std::int64_t>::min();
  constexpr auto i64max = std::numeric_limits<std::int64_t>::max();
  // Two expectations per value, because the plain reader and the ranged readers part ways past
  // int64. For 2^63 the plain reader gives nothing, while a ranged reader still sees a whole
  // number and clamps it to its maximum. With a fraction both columns are empty: no reader rounds
  // it.
  struct Valor {
    const char* nome;
    json valor;
    std::optional<std::int64_t> lido;    // what the plain int64 reader gives
    std::optional<long double> inteiro;  // the whole number it is, however large; none: the field's default
  };
  // NaN and infinity cannot be written in JSON text, but a json value built in memory can hold
  // them. NaN is expected to give the default; infinity clamps to the top of each range, for which
  // 1e4000L serves as a number above every bound. -0.0 must read as plain 0.
  const Valor valores[] = {
      {"integer", 420, 420, 420},
      {"written with .0", 420.0, 420, 420},
      {"negative with .0", -20.0, -20, -20},
      {"zero as -0.0", -0.0, 0, 0},
      {"minus one", -1, -1, -1},
      {"2^31", 2147483648LL, 2147483648LL, 2147483648.0L},
      {"int64 max", i64max, i64max, static_cast<long double>(i64max)},
      {"int64 min", i64min, i64min, static_cast<long double>(i64min)},
      {"fraction", 420.5, std::nullopt, std::nullopt},
      {"tiny fraction", 1e-300, std::nullopt, std::nullopt},
      {"huge", 1e300, std::nullopt, 1e300L},
      {"1e308", 1e308, std::nullopt, 1e308L},
      {"-1e308", -1e308, std::nullopt, -1e308L},
      {"2^63, just past int64", 9223372036854775808.0, std::nullopt, 9223372036854775808.0L},
      {"-2^63, the last in", -9223372036854775808.0, i64min, static_cast<long double>(i64min)},
      {"unsigned past int64", 18446744073709551615u, std::nullopt, 18446744073709551615.0L},
      {"not a number", json(std::nan("")), std::nullopt, std::nullopt},
      {"infinite", json(std::numeric_limits<double>::infinity()), std::nullopt, 1e4000L},
      {"text", "420", std::nullopt, std::nullopt},
      {"flag", true, std::nullopt, std::nullopt},
      {"null", nullptr, std::nullopt, std::nullopt},
  };
  namespace faixas = ::skirmara::json::faixas;
  using ::skirmara::json::Faixa;
  // Each reader puts the value under its key and reads it back; `padrao` is what it gives without one.
  struct Leitor {
    const char* nome;
    std::function<std::int64_t(const json&)> ler;
    std::int64_t padrao;
    Faixa faixa;
  };
  // Builds a reader for one field of a mission: it wraps the value in a one-mission reply, parses
  // that and picks the field through the member pointer. at(0) throws if the list comes back
  // empty, so a bad field must not make its mission disappear.
  const auto missao = [](const char* chave, std::int64_t Missao::*campo) {
    return [chave, campo](const json& v) {
      return RespostaMissoes::de({{"missoes", {{{"slot", 1}, {chave, v}}}}}).missoes.at(0).*campo;
    };
  };
  // Builds a reader for a key at the top level of the profile. The profile is a local that
  // outlives the call, and the result is a plain integer, so nothing points into it afterwards.
  const auto doPerfil = [](const char* chave, std::int64_t (*ler)(const json*)) {
    return [chave, ler](const json& v) {
      const json p = {{chave, v}};
      return ler(&p);
    };
  };
  // Box counts share the upper bound of faixas::contagem but start at 0; matches per box, further
  // down, starts at 1 instead.
  const Faixa caixas{0, faixas::contagem.max};
  // A new count or amount field should get a row here: its default and range are then checked
  // against every value above. Readers returning an optional map "none" to -1, which a clamped
  // amount cannot produce because faixas::quantia starts at 0.
  const Leitor leitores[] = {
      {"profile level", doPerfil("nivel", perfil::nivel), 1, faixas::nivel},
      {"profile coins", doPerfil("moeda", perfil::moeda), 0, faixas::quantia},
      {"profile to claim", doPerfil("porReclamar", perfil::porReclamar), 0, faixas::quantia},
      {"league rp",
       [](const json& v) {
         return ResumoLiga::de({{"rp", v}}).rp;
       },
       0, faixas::quantia},
      {"league rpMin",
       [](const json& v) {
         return ResumoLiga::de({{"rpMin", v}}).rpMin;
       },
       0, faixas::quantia},
      {"league place",
       [](const json& v) {
         return ResumoLiga::de({{"posicao", v}}).posicao.value_or(-1);
       },
       -1, faixas::posicao},
      {"next league",
       [](const json& v) {
         return ResumoLiga::de({{"proxima", v}}).proxima.value_or(-1);
       },
       -1, faixas::quantia},
      {"ranking rp",
       [](const json& v) {
         return EntradaRanking::de({{"rp", v}}).rp.value_or(-1);
       },
       -1, faixas::quantia},
      {"ranking place",
       [](const json& v) {
         return EntradaRanking::de({{"posicao", v}}).posicao.value_or(-1);
       },
       -1, faixas::posicao},
      {"last season's prize",
       [](const json& v) {
         // The season needs its league beside the prize, since the result is dereferenced
         // unchecked: a bad prize has to read as 0 and leave the season in place.
         const json p = {{"temporadaAnterior", {{"liga", "Gold"}, {"premio", v}}}};
         return TemporadaAnterior::de(&p)->premio;
       },
       0, faixas::quantia},
      {"level",
       [](const json& v) {
         return RespostaMissoes::de({{"nivel", {{"nivel", v}}}}).nivel.nivel;
       },
       1, faixas::nivel},
      {"level XP",
       [](const json& v) {
         return RespostaMissoes::de({{"nivel", {{"xp", v}}}}).nivel.xp;
       },
       0, faixas::quantia},
      {"XP to the next level",
       [](const json& v) {
         return RespostaMissoes::de({{"nivel", {{"xpProximo", v}}}}).nivel.xpProximo;
       },
       200, faixas::quantia},
      {"pass tier",
       [](const json& v) {
         return Passe::de({{"nivel", v}}).nivel;
       },
       0, faixas::tier},
      {"pass tiers",
       [](const json& v) {
         return Passe::de({{"niveis", v}}).niveis;
       },
       30, faixas::tier},
      {"pass XP",
       [](const json& v) {
         return Passe::de({{"xpNivel", v}}).xpNivel;
       },
       0, faixas::quantia},
      {"pass XP per tier",
       [](const json& v) {
         return Passe::de({{"xpPorNivel", v}}).xpPorNivel;
       },
       300, faixas::quantia},
      {"tier number",
       [](const json& v) {
         return TierPasse::de({{"nivel", v}}).nivel;
       },
       0, faixas::tier},
      {"tier coins",
       [](const json& v) {
         return TierPasse::de({{"moeda", v}}).moeda;
       },
       0, faixas::quantia},
      {"mission progress", missao("progresso", &Missao::progresso), 0, faixas::quantia},
      {"mission target", missao("meta", &Missao::meta), 1, faixas::quantia},
      {"mission coins", missao("moeda", &Missao::moeda), 0, faixas::quantia},
      {"mission XP", missao("xp", &Missao::xp), 0, faixas::quantia},
      {"claimed coins",
       [](const json& v) {
         return missoes::ganhoReclamada({{"moedaGanha", v}}).moeda;
       },
       0, faixas::quantia},
      {"claimed XP",
       [](const json& v) {
         return missoes::ganhoReclamada({{"xpGanho", v}}).xp;
       },
       0, faixas::quantia},
      {"claimed new level",
       [](const json& v) {
         // subiuNivel is set so that there is a new level to dereference. With an unusable level
         // number the optional must still hold 1, not be empty.
         return *missoes::ganhoReclamada({{"subiuNivel", true}, {"nivel", {{"nivel", v}}}}).novoNivel;
       },
       1, faixas::nivel},
      {"tier reward coins",
       [](const json& v) {
         return missoes::moedaRecompensa({{"moeda", v}});
       },
       0, faixas::quantia},
      {"closed boxes",
       [](const json& v) {
         // The field is an int; the braces widen it to int64 and would refuse to compile if the
         // conversion could lose anything.
         return std::int64_t{ResumoCaixas::de({{"fechadas", v}}).fechadas};
       },
       0, caixas},
      {"matches per box",
       [](const json& v) {
         return std::int64_t{ResumoCaixas::de({{"partidasPorCaixa", v}}).partidasPorCaixa};
       },
       3, Faixa{1, faixas::contagem.max}},
      {"clan members",
       [](const json& v) {
         return std::int64_t{ResumoCla::de({{"membros", v}})->membros};
       },
       0, faixas::contagem},
      {"match coins",
       [](const json& v) {
         return RecompensaPartida::de({{"moeda", v}}).moeda;
       },
       0, faixas::quantia},
      {"match RP",
       [](const json& v) {
         return RecompensaPartida::de({{"rp", v}}).rp;
       },
       0, faixas::variacao},
      {"match box progress",
       [](const json& v) {
         return RecompensaPartida::de({{"progresso", v}}).progresso;
       },
       0, faixas::quantia},
      {"match XP",
       [](const json& v) {
         // This field is kept as text, with an empty text for no value, reported here as -1.
         // std::stoll reads the leading number and ignores whatever follows, so this row checks
         // the amount and not the exact wording.
         const auto r = RecompensaPartida::de({{"xp", v}});
         return r.xpTexto.empty() ? -1 : std::stoll(r.xpTexto);
       },
       -1, faixas::quantia},
      {"new level",
       [](const json& v) {
         const auto r = RecompensaPartida::de({{"nivel", v}});
         return r.nivel.empty() ? -1 : std::stoll(r.nivel);
       },
       -1, faixas::nivel},
  };
  // The plain reader has no range, so it is compared with its own column before the ranged readers
  // are run.
  for (const Valor& v : valores)
    EXPECT_EQ(::skirmara::json::quantidade(v.valor), v.lido) << "quantidade: " << v.nome;
  // Every reader meets every value. For matches per box, with default 3 and range 1 to 1'000'000:
  // 420.0 gives 420, -1 gives 1, 2^31 gives 1'000'000, and 420.5, "420" and true give 3.
  for (const Leitor& l : leitores) {
    for (const Valor& v : valores) {
      std::int64_t esperado = l.padrao;
      if (v.inteiro) {
        // The comparison is done in long double because the value may lie far outside int64. The
        // cast is reached only strictly between the two bounds, where it cannot overflow; casting
        // first would be undefined for 1e300.
        const long double x = *v.inteiro;
        esperado = x <= l.faixa.min   ? l.faixa.min
                   : x >= l.faixa.max ? l.faixa.max
                                      : static_cast<std::int64_t>(x);
      }
      EXPECT_EQ(l.ler(v.valor), esperado) << l.nome << ": " << v.nome;
    }
  }
}

// Cleaning belongs to the readers, so each type that carries a text is tried once with
// direction-control characters and line breaks in it.
TEST(Perfil, NamesAndTextsAreCleanedWhereTheyAreRead) {
  // U+202E, the right-to-left override: invisible itself, it reverses how the text after it is
  // displayed.
  const std::string rlo = "\u202E";
  const json p = {{"nome", "Eve" + rlo + "\nlinked wallet"},
                  {"carteira", "\n\t"},
                  {"liga", {{"nome", "Gold" + rlo + "\r\nX"}}},
                  {"cla", {{"tag", "A\u202Dz\n"}, {"nome", std::string(500, 'N')}}},
                  {"temporadaAnterior", {{"liga", "Sil\u2066ver\n"}, {"premio", 5}}}};
  // The override vanishes and the line break becomes a space, so the words stay apart on one line.
  // In the league's name below, "\r\n" gives a single space, not two; at the end of a text, as in
  // the tag, a break leaves nothing behind.
  EXPECT_EQ(perfil::nome(&p), "Eve linked wallet");
  EXPECT_EQ(perfil::carteira(&p), std::nullopt);  // nothing left of it: no wallet
  EXPECT_EQ(perfil::liga(&p).nome, "Gold X");
  EXPECT_EQ(perfil::cla(&p)->tag, "Az");
  // The 500 letters are cut to exactly maxNome, counted in characters by texto::caracteres.
  EXPECT_EQ(texto::caracteres(perfil::cla(&p)->nome), texto::maxNome);
  EXPECT_EQ(TemporadaAnterior::de(&p)->liga, "Silver");

  // A name of nothing but steering characters reads as no name at all.
  const json vazio = {{"nome", rlo + "\n "}, {"liga", {{"nome", "\u202E"}}}, {"carteira", "0xabc"}};
  // The emptiness test has to come after the cleaning: the raw texts are not empty, and testing
  // them first would show a blank name instead of "You" or "Bronze".
  EXPECT_EQ(perfil::nome(&vazio), "You");
  EXPECT_EQ(perfil::liga(&vazio).nome, "Bronze");
  EXPECT_EQ(perfil::carteira(&vazio), std::optional<std::string>("0xabc"));
  EXPECT_EQ(perfil::nome(nullptr), "You");

  const auto r = RespostaMissoes::de({{"missoes", {{{"slot", 1}, {"nome", "Win" + rlo + "\n3"}}}}});
  EXPECT_EQ(r.missoes.at(0).nome, "Win 3");
  const auto e = EntradaRanking::de({{"nome", "a\nb" + rlo}, {"liga", "L\u2067"}});
  EXPECT_EQ(e.nome, "a b");
  EXPECT_EQ(e.liga, "L");
  // The reward keeps its multiplier as text, so 1e-300 must come out as "0" and not in exponent
  // form. The mission's name is cleaned on its way into missoesCompletas too.
  const auto m =
      RecompensaPartida::de({{"liga", "Gold" + rlo + "\n"},
                             {"multiplicador", 1e-300},
                             {"missoes", {{{"acabouDeCompletar", true}, {"nome", "Kill\n5" + rlo}}}}});
  EXPECT_EQ(m.liga, std::optional<std::string>("Gold"));
  EXPECT_EQ(m.multiplicador, "0");
  EXPECT_EQ(m.missoesCompletas, std::vector<std::string>{"Kill 5"});
}

// Both printers keep at most two decimals and drop trailing zeros, but multiplicador leaves at
// least one decimal: 1 prints as "1" and "1.0", 1.234 as "1.23" in both. Huge values stop at
// 999999999999 either way, and -0.0 loses its sign.
TEST(Perfil, DecimalsPrintWithoutAnExponent) {
  struct Caso {
    double valor;
    const char* decimal;
    const char* multiplicador;
  } casos[] = {
      {1, "1", "1.0"},
      {1.2, "1.2", "1.2"},
      {2.5, "2.5", "2.5"},
      {1.234, "1.23", "1.23"},
      {1e-300, "0", "0.0"},
      {-0.0, "0", "0.0"},
      {1e308, "999999999999", "999999999999.0"},
      {-1e308, "-999999999999", "-999999999999.0"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(liga::decimal(c.valor), c.decimal) << c.valor;
    EXPECT_EQ(liga::multiplicador(c.valor), c.multiplicador) << c.valor;
  }
  // The league's own decimals are kept within their ranges as they are read.
  const auto l = ResumoLiga::de({{"multiplicador", 1e308}, {"vantagemPct", -1e308}});
  // Exact equality is right here, since a clamped value is the bound itself and not the result of
  // a calculation.
  EXPECT_EQ(l.multiplicador, ResumoLiga::maxMultiplicador);
  EXPECT_EQ(l.vantagemPct, 0);
  EXPECT_EQ(ResumoLiga::de({{"vantagemPct", 1e308}}).vantagemPct, 100);
}

// The strict reader stays strict: ids in frames and the look's colour indexes tell 3 from 3.0.
TEST(Quantidade, TheIntegerReaderStillTellsThreeFromThreePointZero) {
  // inteiro goes by how the number is stored: nlohmann keeps 3 as an integer and 3.0 as a float,
  // and only the first is accepted. quantidade goes by the value and takes both, so swapping one
  // reader for the other changes which input is accepted.
  EXPECT_EQ(::skirmara::json::inteiro(json(3)), 3);
  EXPECT_FALSE(::skirmara::json::inteiro(json(3.0)));
  EXPECT_EQ(::skirmara::json::quantidade(json(3.0)), 3);
}

}  // namespace
}  // namespace skirmara
