// The cosmetic value: flag pixels, copies, and the JSON form shared with servers and stored preferences.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "logic/cosmeticos.h"
#include "logic/json/leitura.h"

namespace skirmara {
namespace {

// Checks the cosmetic value from its default through edited copies to JSON and back. The flag is
// one string of 96 hex digits, 12 per row and 8 rows from the top, and each digit is an index into
// the palette. Edits return a new value, so the shared default can serve as the starting point of
// the tests. Reading JSON is strict and gives an empty result for bad input, while pixel access on
// a bad flag or position falls back quietly.
const std::string bandeiraPadrao =
    "444444444444333333333333334333333433333433334333333343343333333334433333333333333333444444444444";

TEST(Cosmetico, DefaultHasTheGoldVOnOrange) {
  const Cosmetico& p = Cosmetico::padrao;
  EXPECT_EQ(p.corpo, 3);
  EXPECT_EQ(p.roupa, 15);
  EXPECT_EQ(p.rasto, 4);
  EXPECT_EQ(p.bandeira, bandeiraPadrao);
  EXPECT_EQ(p.pixel(0, 0), 4);
  // Pixel (x, y) is character y * 12 + x: (2, 2) is character 26, the left tip of the V, and (9,
  // 2) is character 33, its right tip.
  EXPECT_EQ(p.pixel(2, 2), 4);
  EXPECT_EQ(p.pixel(0, 1), 3);
  EXPECT_EQ(p.pixel(9, 2), 4);
  EXPECT_EQ(p.pixel(3, 2), 3);
  EXPECT_EQ(p.pixel(5, 5), 4);
  EXPECT_EQ(p.pixel(6, 5), 4);
  EXPECT_EQ(p.pixel(11, 7), 4);
}

TEST(Cosmetico, PaletteMatchesTheSixteenColours) {
  const std::uint32_t esperadas[16] = {
      0xFF000000,  // black
      0xFFFFFFFF,  // white
      0xFF8A8A8A,  // grey
      0xFFF7931A,  // orange
      0xFFF1D27A,  // gold
      0xFFE53935,  // red
      0xFFFF7AB6,  // pink
      0xFF8E24AA,  // purple
      0xFF3949AB,  // indigo
      0xFF3AA0FF,  // sky blue
      0xFF26C6DA,  // cyan
      0xFF43A047,  // green
      0xFFB2FF59,  // lime
      0xFFFFEB3B,  // yellow
      0xFF6D4C41,  // brown
      0xFF263238,  // dark slate
  };
  // The position in this list is what flag digits and the other colour fields store, so reordering
  // it would recolour saved cosmetics. The default's 3 and 4 are orange and gold here.
  const auto& c = paleta();
  ASSERT_EQ(c.size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(c[i], esperadas[i]) << "index " << i;
}

TEST(Cosmetico, WithPixelChangesOneCharacterOfACopy) {
  const Cosmetico& p = Cosmetico::padrao;
  // The last pixel is 7 * 12 + 11 = 95, and colour 10 is written as the lowercase digit 'a'.
  const Cosmetico c = p.comPixel(11, 7, 10);
  EXPECT_EQ(c.bandeira.substr(0, 95), bandeiraPadrao.substr(0, 95));
  EXPECT_EQ(c.bandeira.back(), 'a');
  EXPECT_EQ(c.pixel(11, 7), 10);
  EXPECT_EQ(p.bandeira, bandeiraPadrao);

  const Cosmetico d = p.comPixel(1, 1, 15);
  EXPECT_EQ(d.bandeira[13], 'f');
  EXPECT_EQ(d.corpo, p.corpo);
  EXPECT_EQ(d.roupa, p.roupa);
  EXPECT_EQ(d.rasto, p.rasto);
}

TEST(Cosmetico, CopyWithReplacesOnlyGivenFields) {
  // Fields left out of the braces keep the value of the source object, which is why d below still
  // has the 7 set here.
  const Cosmetico c = Cosmetico::padrao.copyWith({.roupa = 7});
  EXPECT_EQ(c.corpo, 3);
  EXPECT_EQ(c.roupa, 7);
  EXPECT_EQ(c.rasto, 4);
  EXPECT_EQ(c.bandeira, bandeiraPadrao);
  const Cosmetico d = c.copyWith({.corpo = 1, .rasto = 2, .bandeira = std::string(96, '0')});
  EXPECT_EQ(d.corpo, 1);
  EXPECT_EQ(d.roupa, 7);
  EXPECT_EQ(d.rasto, 2);
  EXPECT_EQ(d.pixel(4, 4), 0);
}

TEST(Cosmetico, JsonFormHasKeysInOrderAndRoundTrips) {
  const auto j = Cosmetico::padrao.toJson();
  // The text must keep the order c, r, t, f. A plain nlohmann::json object sorts its keys and
  // would put f second.
  EXPECT_EQ(j.dump(), R"({"c":3,"r":15,"t":4,"f":")" + bandeiraPadrao + R"("})");

  const auto back = Cosmetico::fromJson(nlohmann::json::parse(j.dump()));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->corpo, 3);
  EXPECT_EQ(back->roupa, 15);
  EXPECT_EQ(back->rasto, 4);
  EXPECT_EQ(back->bandeira, bandeiraPadrao);

  // The corpo of 0 is a given value, so copyWith must not take zero for "not given".
  const Cosmetico outro =
      Cosmetico::padrao.copyWith({.corpo = 0, .roupa = 9, .rasto = 12}).comPixel(0, 0, 14);
  const auto o = Cosmetico::fromJson(nlohmann::json::parse(outro.toJson().dump()));
  ASSERT_TRUE(o.has_value());
  EXPECT_EQ(o->corpo, 0);
  EXPECT_EQ(o->roupa, 9);
  EXPECT_EQ(o->rasto, 12);
  EXPECT_EQ(o->bandeira, outro.bandeira);
}

TEST(Cosmetico, FromJsonAcceptsExtraKeysAndLimitValues) {
  const std::string f(96, 'f');
  // The second text lists the keys in another order, so they must be found by name. Both use the
  // ends of the range, 0 and 15.
  for (const std::string& texto : {
           R"({"c": 0, "r": 15, "t": 0, "f": ")" + f + R"(", "extra": [1, 2]})",
           R"({"f": ")" + f + R"(", "t": 15, "r": 0, "c": 15})",
       }) {
    const auto j = json::analisar(texto);
    ASSERT_TRUE(j.has_value());
    EXPECT_TRUE(Cosmetico::fromJson(*j).has_value()) << texto;
  }
}

TEST(Cosmetico, FromJsonRejectsEveryMalformedForm) {
  const std::string f = bandeiraPadrao;
  // Takes each value as raw JSON text, so a case can put a wrong type or an odd number spelling in
  // one field and keep the others good.
  auto obj = [](const std::string& c, const std::string& r, const std::string& t, const std::string& fl) {
    return "{\"c\": " + c + ", \"r\": " + r + ", \"t\": " + t + ", \"f\": " + fl + "}";
  };
  const std::string q = "\"" + f + "\"";
  // Numbers must be JSON integers from 0 to 15, so 3.0 and 4e0 fail although their values are
  // whole. Flags must have exactly 96 digits from 0-9 and a-f, so 95 or 97 characters, an
  // uppercase A and an embedded null character all fail.
  const std::vector<std::string> casos = {
      "null",
      "[]",
      "[3, 15, 4, \"" + f + "\"]",
      "\"" + f + "\"",
      "7",
      "true",
      "{}",
      obj("16", "15", "4", q),
      obj("-1", "15", "4", q),
      obj("3", "15", "\"4\"", q),
      obj("3.0", "15", "4", q),
      obj("3", "15.5", "4", q),
      obj("3", "15", "4e0", q),
      obj("3", "15", "null", q),
      obj("3", "15", "true", q),
      obj("3", "15", "[4]", q),
      obj("18446744073709551615", "15", "4", q),
      obj("-9223372036854775808", "15", "4", q),
      obj("1e300", "15", "4", q),
      obj("4294967299", "15", "4", q),  // 3 + 2^32
      obj("3", "15", "4", "\"" + f.substr(0, 95) + "\""),
      obj("3", "15", "4", "\"" + f + "4\""),
      obj("3", "15", "4", "\"A" + f.substr(1) + "\""),
      obj("3", "15", "4", "\"g" + f.substr(1) + "\""),
      obj("3", "15", "4", "\" " + f.substr(1) + "\""),
      obj("3", "15", "4", "\"" + f.substr(0, 95) + "\\u0000\""),
      obj("3", "15", "4", "\"\""),
      obj("3", "15", "4", "null"),
      obj("3", "15", "4", "444"),
      obj("3", "15", "4", "[\"" + f + "\"]"),
      "{\"r\": 15, \"t\": 4, \"f\": " + q + "}",
      "{\"c\": 3, \"t\": 4, \"f\": " + q + "}",
      "{\"c\": 3, \"r\": 15, \"f\": " + q + "}",
      "{\"c\": 3, \"r\": 15, \"t\": 4}",
  };
  for (const std::string& texto : casos) {
    const auto j = json::analisar(texto);
    // Every text must parse, otherwise the rejection below would come from the parser and prove
    // nothing about fromJson.
    ASSERT_TRUE(j.has_value()) << texto;
    std::optional<Cosmetico> c;
    EXPECT_NO_THROW(c = Cosmetico::fromJson(*j)) << texto;
    EXPECT_FALSE(c.has_value()) << texto;
  }
}

TEST(Cosmetico, PixelOfAMalformedFlagReadsAsZero) {
  // copyWith stores the flag unchecked, so readers must cope: 'Z' is not a hex digit and reads as
  // 0, and so does character 95 of a two-character string.
  const Cosmetico c = Cosmetico::padrao.copyWith({.bandeira = "4Z"});
  EXPECT_EQ(c.pixel(0, 0), 4);
  EXPECT_EQ(c.pixel(1, 0), 0);
  EXPECT_EQ(c.pixel(11, 7), 0);
  EXPECT_EQ(c.comPixel(11, 7, 3).bandeira, "4Z");
}

TEST(Cosmetico, WithPixelOutsideTheFlagChangesNothing) {
  constexpr int muito = std::numeric_limits<int>::max();
  constexpr int pouco = std::numeric_limits<int>::min();
  // Checking the computed index alone is not enough: (12, 0) gives 12, a real pixel of the next
  // row. With the extreme values y * 12 + x would overflow, so each coordinate has to be checked
  // before the sum.
  const std::pair<int, int> fora[] = {{muito, muito}, {pouco, pouco}, {0, muito}, {muito, 0},
                                      {-1, 0},        {12, 0},        {0, 8},     {pouco, 1}};
  for (const auto& [x, y] : fora) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    EXPECT_EQ(Cosmetico::padrao.comPixel(x, y, 5).bandeira, bandeiraPadrao);
  }
}

}  // namespace
}  // namespace skirmara
