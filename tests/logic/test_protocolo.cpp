// The bounded parse every received frame goes through.
#include <gtest/gtest.h>

#include <string>

#include "logic/json/analisar.h"

namespace skirmara::json {
namespace {

std::string aninhado(int niveis) {
  return std::string(static_cast<std::size_t>(niveis), '[') +
         std::string(static_cast<std::size_t>(niveis), ']');
}

TEST(Protocolo, NestingIsBoundedBeforeAnyValueIsBuilt) {
  EXPECT_TRUE(analisar(aninhado(maxProfundidade)));
  EXPECT_FALSE(analisar(aninhado(maxProfundidade + 1)));
  EXPECT_FALSE(analisar(aninhado(100'000)));
  EXPECT_FALSE(analisar(std::string(100'000, '[')));  // never closed
  EXPECT_FALSE(analisar("{\"a\":" + aninhado(maxProfundidade) + "}"));
  // Brackets inside strings, also after escaped quotes, are text.
  const std::string fundo(200, '[');
  EXPECT_TRUE(analisar("{\"t\":\"" + fundo + "\"}"));
  EXPECT_TRUE(analisar("[\"\\\"" + fundo + "\\\\\"]"));
  EXPECT_FALSE(analisar("[\"\\\\\"" + fundo + "]"));  // the string ended: these brackets count
}

TEST(Protocolo, TextIsBoundedAndMalformedTextRefused) {
  std::string grande = "\"" + std::string(maxTexto - 2, 'x') + "\"";
  ASSERT_EQ(grande.size(), maxTexto);
  EXPECT_TRUE(analisar(grande));
  grande.insert(1, "x");
  EXPECT_FALSE(analisar(grande));
  for (const char* mau : {"", "{", "nada", "{\"a\":1}x", "[1,]", "1e999", "\"\xff\""})
    EXPECT_FALSE(analisar(mau)) << mau;
  // A long list of objects parses in linear time.
  std::string lista = "[";
  while (lista.size() < maxTexto - 4) lista += "{},";
  lista += "{}]";
  const auto v = analisar(lista);
  ASSERT_TRUE(v);
  EXPECT_GT(v->size(), 300'000u);
}

TEST(Protocolo, SentTextReplacesInvalidUtf8) {
  EXPECT_EQ(escrever(nlohmann::json{{"nome", std::string("a\xff")}}), "{\"nome\":\"a\xEF\xBF\xBD\"}");
}

}  // namespace
}  // namespace skirmara::json
