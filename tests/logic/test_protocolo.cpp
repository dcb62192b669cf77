// The bounded parse every received frame goes through.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "logic/caixas.h"
#include "logic/cla.h"
#include "logic/conta.h"
#include "logic/inventario.h"
#include "logic/json/analisar.h"
#include "logic/liga.h"
#include "logic/missoes.h"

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
  // A long list of objects parses in linear time, kept whole or bounded to its two ends.
  std::string lista = "[";
  while (lista.size() < maxTexto - 4) lista += "{},";
  lista += "{}]";
  const auto v = analisar(lista, maxTexto, std::numeric_limits<std::size_t>::max());
  ASSERT_TRUE(v);
  EXPECT_GT(v->size(), 300'000u);
  const auto curta = analisar(lista);
  ASSERT_TRUE(curta);
  EXPECT_EQ(curta->size(), 2 * maxElementos);
}

TEST(Protocolo, ArraysKeepTheirFirstAndLastElementsInOrder) {
  using nlohmann::json;
  struct Caso {
    std::string texto;
    std::size_t elementos;
    std::optional<json> lido;  // none: refused
  };
  const std::string fundo = std::string(maxProfundidade, '[') + std::string(maxProfundidade, ']');
  const Caso casos[] = {
      {"[1,2,3,4]", 2, json{1, 2, 3, 4}},
      {"[1,2,3,4,5]", 2, json{1, 2, 4, 5}},
      {"[1,2,3,4,5,6,7]", 2, json{1, 2, 6, 7}},
      {"[1,2,3,4,5,6,7,8]", 3, json{1, 2, 3, 6, 7, 8}},
      {"[1,2,3]", 1, json{1, 3}},
      {"[]", 0, json::array()},
      {"[1]", 0, json::array()},
      // An element between goes whole, whatever it holds; every array counts on its own.
      {R"([[1,2,3],[4],{"a":[5]},[6,7,8,9]])", 1, json{json{1, 3}, json{6, 9}}},
      {R"([0,{"a":[1,2,3]},[9],"x",{"b":[1,2,3]}])", 1, json{0, {{"b", {1, 3}}}}},
      {R"({"a":[1,2,3],"b":[[1,2,3],[4],[5]],"c":"x"})", 1,
       json{{"a", {1, 3}}, {"b", {{1, 3}, {5}}}, {"c", "x"}}},
      // Objects are not arrays: every member stays; a repeated key keeps its last value.
      {R"({"a":1,"b":2,"c":3})", 1, json{{"a", 1}, {"b", 2}, {"c", 3}}},
      {R"({"a":[1,2,3],"a":4})", 1, json{{"a", 4}}},
      // What is dropped is still read: too deep, malformed or followed by more, the text is refused.
      {"[1," + fundo + "]", 1, std::nullopt},
      {"[1,2,x]", 1, std::nullopt},
      {"[1,2,[3,]]", 1, std::nullopt},
      {"[1,2] 3", 1, std::nullopt},
      {"[1,2,\"\xff\"]", 1, std::nullopt},
  };
  for (const auto& c : casos) {
    const auto v = analisar(c.texto, maxTexto, c.elementos);
    EXPECT_EQ(v, c.lido) << c.texto << " / " << c.elementos;
  }
  // An element between may reach the depth bound, not pass it.
  const auto n = static_cast<std::size_t>(maxProfundidade - 1);
  EXPECT_TRUE(analisar("[1," + std::string(n, '[') + std::string(n, ']') + ",2,3]", maxTexto, 1));
}

TEST(Protocolo, TextBuildingTooManyValuesIsRefused) {
  // Each container within the array bound, together past the budget: every value held counts, the root,
  // containers and object members included; an element replaced (between an array's ends, or under a
  // repeated key) gives its values back.
  struct Caso {
    std::string texto;
    bool aceite;
  };
  const Caso casos[] = {
      {"[[0,0],[0,0]]", true},          // 7 values
      {"[[0,0],[[0],0]]", false},       // 8
      {"[[0,0,0,0,0,0,0,0,0]]", true},  // 6 held
      {"[0,0,0,0,0,[0,0],0,0]", true},  // at most 7 held
      {"[0,0,0,0,0,[0,0,0],0,0]", false},
      {R"({"a":[0,0,0,0],"a":[0,0,0,0],"a":0})", true},
      {R"({"a":0,"b":0,"c":0,"d":0,"e":0,"f":0})", true},
      {R"({"a":0,"b":0,"c":0,"d":0,"e":0,"f":0,"g":0})", false},
      {R"({"a":[[[[[[]]]]]]})", true},
      {R"({"a":[[[[[[[]]]]]]]})", false},
  };
  for (const auto& c : casos) EXPECT_EQ(analisar(c.texto, maxTexto, 2, 7).has_value(), c.aceite) << c.texto;
  // The real budget: rows of full arrays, one row more than it holds.
  std::string linha = "[0";
  for (std::size_t i = 1; i < maxElementos; ++i) linha += ",0";
  linha += ']';
  std::string linhas = "[" + linha;
  for (std::size_t i = 0; i < maxValores / maxElementos; ++i) linhas += "," + linha;
  linhas += ']';
  EXPECT_FALSE(analisar(linhas, maxResposta));
}

TEST(Protocolo, ArrayBoundKeepsEveryScreensList) {
  // A screen's list is cut by its own reader; the parse must never cut it shorter.
  for (const std::size_t lista :
       {caixas::maxCaixas, caixas::maxChances, inventario::maxItens, inventario::maxConjuntos,
        inventario::maxCandidatos, mercado::maxAnuncios, liga::maxRanking, conta::maxBloqueados,
        cla::maximoMembros, cla::maximoResultados, missoes::maxMissoes, missoes::maxTiers})
    EXPECT_LE(lista, maxElementos);
  std::string t = "[";
  for (std::size_t i = 0; i < 2 * maxElementos + 50; ++i) t += std::to_string(i) + ",";
  t.back() = ']';
  const auto v = analisar(t);
  ASSERT_TRUE(v);
  ASSERT_EQ(v->size(), 2 * maxElementos);
  EXPECT_EQ((*v)[maxElementos - 1], maxElementos - 1);
  EXPECT_EQ((*v)[maxElementos], maxElementos + 50);
  EXPECT_EQ(v->back(), 2 * maxElementos + 49);
}

TEST(Protocolo, SentTextReplacesInvalidUtf8) {
  EXPECT_EQ(escrever(nlohmann::json{{"nome", std::string("a\xff")}}), "{\"nome\":\"a\xEF\xBF\xBD\"}");
}

}  // namespace
}  // namespace skirmara::json
