// Server texts are cleaned once where they are read: controls and bidi overrides go, lines fold, lengths
// are bounded, right-to-left text is isolated.
#include <gtest/gtest.h>

#include <string>

#include "logic/texto.h"

namespace skirmara {
namespace {

using texto::Forma;

// Each row holds a raw text, a bound and a shape, and the loop compares the whole returned string,
// so anything left over or lost shows as a difference.
TEST(Texto, CleansControlsBidiAndSpacesAndBoundsTheLength) {
  struct Caso {
    const char* nome;
    std::string entrada;
    // Counted in characters, with the ellipsis taking one of them: "abcdefghij" at 5 keeps four
    // letters and adds U+2026.
    std::size_t max;
    Forma forma;
    std::string esperado;
  };
  // The isolate pair that limpar puts around a text with right-to-left letters. Marks of this
  // family already in the input are dropped, as the second case shows.
  const std::string fsi = "\u2068", pdi = "\u2069";
  const Caso casos[] = {
      {"plain", "Falcon", 40, Forma::linha, "Falcon"},
      {"override and marks go", "ab\u202Edc\u200F\u2066x\u2069", 40, Forma::linha, "abdcx"},
      {"controls go, tab is a space", std::string("a\x01\x7F") + "\xC2\x85" + "b\tc", 40, Forma::linha,
       "a b c"},
      {"newlines fold on one line", "one\n\ntwo\r\nthree\u2028four", 40, Forma::linha, "one two three four"},
      {"paragraph keeps at most two breaks", "one\n\n\n\ntwo\r\nthree", 40, Forma::paragrafo,
       "one\n\ntwo\nthree"},
      {"trimmed and runs of spaces made one", "  a    b \n ", 40, Forma::linha, "a b"},
      {"zero-width and byte order marks go", "\uFEFFa\u200Bb\u2060c", 40, Forma::linha, "abc"},
      {"broken UTF-8 becomes the replacement", "a\xC3(b\xF0\x9F\x98", 40, Forma::linha,
       "a\uFFFD(b\uFFFD\uFFFD\uFFFD"},
      {"overlong and surrogate forms are broken", "\xC0\xAF\xED\xA0\x80", 40, Forma::linha,
       "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"cut at the bound with an ellipsis", "abcdefghij", 5, Forma::linha, "abcd\u2026"},
      {"exactly the bound is not cut", "abcde", 5, Forma::linha, "abcde"},
      {"no space before the ellipsis", "abc defgh", 5, Forma::linha, "abc\u2026"},
      {"trailing spaces past the bound are no cut", "abcde      ", 5, Forma::linha, "abcde"},
      {"characters, not bytes", "ááááá", 5, Forma::linha, "ááááá"},
      {"emoji joiners stay", "\U0001F469\u200D\U0001F4BB", 40, Forma::linha, "\U0001F469\u200D\U0001F4BB"},
      {"right-to-left is isolated", "\u05E9\u05DC\u05D5\u05DD 42", 40, Forma::linha,
       fsi + "\u05E9\u05DC\u05D5\u05DD 42" + pdi},
      {"nothing visible is empty", " \n\u202E\t", 40, Forma::linha, ""},
      {"a zero bound is empty", "abc", 0, Forma::linha, ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(texto::limpar(c.entrada, c.max, c.forma), c.esperado) << c.nome;
}

TEST(Texto, AMillionCharactersAreCutAtTheBoundIntoOneLine) {
  std::string enorme;
  // Each round adds 11 bytes: seven letters, U+202E in three bytes and a line break, about 1.1 MB
  // in all.
  for (int i = 0; i < 100000; ++i) enorme += "abcdefg\xE2\x80\xAE\n";
  const std::string r = texto::limpar(enorme, texto::maxErro);
  // Equality needs a letter just before the ellipsis, since a space there is dropped and leaves
  // one character fewer. The cleaned text repeats every eight characters, seven letters and a
  // space, so a new maxErro with maxErro - 1 divisible by eight would fail here.
  EXPECT_EQ(texto::caracteres(r), texto::maxErro);
  EXPECT_EQ(r.find('\n'), std::string::npos);
  EXPECT_EQ(r.find("\xE2\x80\xAE"), std::string::npos);
}

TEST(Texto, ACleanedTextIsCleanAgainUnchanged) {
  // These are the results a second pass could spoil: a folded line, an isolate pair that must not
  // be nested, a replacement character, and a cut text whose ellipsis must still fit the bound.
  const std::string entradas[] = {"a\u202E\nb  c", "\u05D0 b", "x\xC3", std::string(500, 'z')};
  for (const std::string& e : entradas) {
    const std::string uma = texto::limpar(e, 100);
    EXPECT_EQ(texto::limpar(uma, 100), uma) << e;
  }
}

}  // namespace
}  // namespace skirmara
