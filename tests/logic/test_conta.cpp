// What the account screen reads from the profile: stats, the card sum, and cut texts.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "logic/conta.h"

using namespace skirmara;
using Json = nlohmann::json;

// Checks that profile figures of the wrong type or missing read as zero, that negative card counts
// add nothing, and that text is cut by character, not by byte.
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
  // Twice 2147483647 is 4294967294, which does not fit a 32-bit int, so the sum needs a wider
  // type.
  EXPECT_EQ(conta::somaCartas({{1, 2147483647}, {2, 2147483647}}), 4294967294LL);
}

TEST(Conta, LimitedTextsCutWholeCharacters) {
  EXPECT_EQ(conta::limitarTexto("Falcon", 6), "Falcon");
  // The limit counts kept characters only; the ellipsis comes on top of them.
  EXPECT_EQ(conta::limitarTexto("Falcon", 3), "Fal…");
  EXPECT_EQ(conta::limitarTexto("ÁÉÍÓ", 2), "ÁÉ…");  // two-byte characters stay whole
  EXPECT_EQ(conta::limitarTexto("", 0), "");
}
