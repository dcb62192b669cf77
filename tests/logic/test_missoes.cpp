// Time-left texts, the mission control rule, where the tier strip starts and the league progress.
#include <gtest/gtest.h>

#include "logic/liga.h"
#include "logic/missoes.h"

using namespace skirmara;
using nlohmann::json;

// falta takes the target moment first and the current one second. Units are cut, never rounded up:
// 59 min 59 s reads "59m", and only a full 60 minutes switches to "1h 0m". The exact moment reads
// "0m"; one millisecond past it reads "now".
TEST(Missoes, TimeLeftReadsInMinutesHoursAndDays) {
  constexpr std::int64_t agora = 1'700'000'000'000;
  constexpr std::int64_t s = 1000, min = 60 * s, h = 60 * min, d = 24 * h;
  const struct {
    std::int64_t dif;
    const char* texto;
  } casos[] = {{-1, "now"},
               {0, "0m"},
               {59 * s, "0m"},
               {59 * min + 59 * s, "59m"},
               {h, "1h 0m"},
               {90 * min, "1h 30m"},
               {23 * h + 59 * min, "23h 59m"},
               {d, "1d 0h"},
               {25 * h, "1d 1h"},
               {48 * h, "2d 0h"}};
  for (const auto& c : casos) EXPECT_EQ(missoes::falta(agora + c.dif, agora), c.texto) << c.dif;
  // A missing moment gives an empty text, which differs from the "now" of a moment already past.
  EXPECT_EQ(missoes::falta(std::nullopt, agora), "");
  // Moments far apart neither overflow nor go negative.
  EXPECT_EQ(missoes::falta(INT64_MAX, INT64_MIN).substr(0, 1).find_first_of("0123456789"), 0u);
}

// The order of precedence is claimed, then done, then swappable. A mission that is done and
// unclaimed offers the claim even when a swap is available, so swapping only shows for unfinished
// ones.
TEST(Missoes, ControlIsTheFirstRuleThatApplies) {
  const struct {
    bool feita, reclamada, troca;
    missoes::Controle c;
  } casos[] = {
      {true, true, true, missoes::Controle::visto},     {true, true, false, missoes::Controle::visto},
      {true, false, true, missoes::Controle::reclamar}, {true, false, false, missoes::Controle::reclamar},
      {false, false, true, missoes::Controle::trocar},  {false, false, false, missoes::Controle::nenhum},
  };
  for (const auto& c : casos) {
    Missao m;
    m.feita = c.feita;
    m.reclamada = c.reclamada;
    EXPECT_EQ(missoes::controle(m, c.troca), c.c) << c.feita << c.reclamada << c.troca;
  }
}

TEST(Missoes, AnswerReadsLenientlyWithItsDefaults) {
  const RespostaMissoes vazio = RespostaMissoes::de(json::object());
  EXPECT_EQ(vazio.nivel.nivel, 1);
  EXPECT_EQ(vazio.nivel.xpProximo, 200);
  EXPECT_EQ(vazio.passe.niveis, 30);
  EXPECT_EQ(vazio.passe.xpPorNivel, 300);
  EXPECT_FALSE(vazio.trocaDisponivel);

  // Each value here has the wrong type or an edge value: a string and a number where booleans
  // belong, a zero target, and a list entry that is not an object.
  const json r = {{"trocaDisponivel", "yes"},
                  {"missoes", {{{"slot", 3}, {"meta", 0}, {"feita", 1}}, "junk"}},
                  {"passe", {{"tiers", {{{"nivel", 1}, {"tipo", "caixa"}, {"desbloqueado", true}}}}}}};
  const RespostaMissoes d = RespostaMissoes::de(r);
  EXPECT_FALSE(d.trocaDisponivel);  // only true is true
  ASSERT_EQ(d.missoes.size(), 2u);
  EXPECT_FALSE(d.missoes[0].feita);
  EXPECT_EQ(missoes::fracao(d.missoes[0].progresso, d.missoes[0].meta), 0);  // meta 0: an empty bar
  // The "junk" entry is not dropped: it becomes a mission with default values, so the list keeps
  // its length and its positions.
  EXPECT_EQ(d.missoes[1].meta, 1);
  ASSERT_EQ(d.passe.tiers.size(), 1u);
  EXPECT_TRUE(d.passe.tiers[0].caixa);
  // The tier has no claimed flag in the JSON, and that counts as unclaimed.
  EXPECT_TRUE(d.passe.tiers[0].reclamavel());
}

TEST(Missoes, StripStartsAtTheFirstClaimableTierOrTheReachedOne) {
  Passe p;
  p.nivel = 5;
  // Tiers 1 to 5 are unlocked and claimed and the rest are neither, so nothing is claimable and
  // the target must come from nivel.
  for (int n = 1; n <= 30; ++n) p.tiers.push_back({n, false, 0, n <= 5, n <= 5});
  ASSERT_EQ(missoes::alvoPasse(p), 5);
  EXPECT_EQ(missoes::deslocamentoFaixa(5, 2242), 476);
  EXPECT_EQ(missoes::deslocamentoFaixa(5, 300), 300);  // limited to the maximum
  EXPECT_EQ(missoes::deslocamentoFaixa(0, 2242), 0);
  // Index 2 is now unlocked but unclaimed, and it wins over nivel, which is still 5.
  p.tiers[2].reclamado = false;
  EXPECT_EQ(missoes::alvoPasse(p), 2);
  p.tiers[2].reclamado = true;
  // With nothing claimable, nivel serves as an index held within the 30 tiers: 99 gives 29 and -4
  // gives 0.
  p.nivel = 99;
  EXPECT_EQ(missoes::alvoPasse(p), 29);
  p.nivel = -4;
  EXPECT_EQ(missoes::alvoPasse(p), 0);
  EXPECT_EQ(missoes::alvoPasse(Passe{}), std::nullopt);
}

TEST(Liga, ProgressClampsItsDivisorAndItsValue) {
  const struct {
    std::int64_t rp, rpMin;
    std::optional<std::int64_t> proxima;
    std::optional<double> v;
  } casos[] = {
      {500, 300, 700, 0.5},  // midway
      {300, 300, 300, 0.0},  // proxima = rpMin: divisor 1
      {301, 300, 300, 1.0},
      {900, 300, 700, 1.0},                      // above the next league: full
      {100, 300, 700, 0.0},                      // below the league's start: empty
      {2600, 2500, std::nullopt, std::nullopt},  // top league: no bar
      {5, 0, INT64_MAX, 5e-9},                   // divisor capped at 10⁹
  };
  // The value is (rp - rpMin) / (proxima - rpMin), with the divisor held to 1..10⁹ and the result
  // to 0..1. For the first row that is 200 / 400 = 0.5; for the last, 5 / 10⁹.
  for (const auto& c : casos) {
    ResumoLiga l;
    l.rp = c.rp;
    l.rpMin = c.rpMin;
    l.proxima = c.proxima;
    const auto v = liga::progresso(l);
    // This must be an ASSERT: with a mismatch, the code below could dereference an empty c.v.
    ASSERT_EQ(v.has_value(), c.v.has_value()) << c.rp;
    if (v) {
      EXPECT_NEAR(*v, *c.v, 1e-12) << c.rp;
    }
  }
}

TEST(Liga, TableAndMultipliersReadAsShown) {
  const auto& t = liga::tabela();
  ASSERT_EQ(t.size(), 7u);
  EXPECT_EQ(t[5].nome, "Master");
  EXPECT_EQ(t[6].nome, "Legend");
  // Master and Legend share the same threshold, so rp alone cannot tell them apart.
  EXPECT_EQ(t[5].rpMin, 2500);
  EXPECT_EQ(t[6].rpMin, 2500);
  // At least one decimal is shown, and a second one only when it is needed.
  EXPECT_EQ(liga::multiplicador(1), "1.0");
  EXPECT_EQ(liga::multiplicador(2.0), "2.0");
  EXPECT_EQ(liga::multiplicador(1.7), "1.7");
  EXPECT_EQ(liga::multiplicador(1.25), "1.25");
  // The entry 3 is not an object, yet it still yields a row with default fields.
  const auto r = liga::ranking({{"ranking", json::array({{{"posicao", 1}, {"nome", "A"}, {"id", 9}}, 3})}});
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].id, 9);
  EXPECT_EQ(r[1].nome, "");
}
