// The boxes endpoints as types: each request's path and body, the answers read from odd and hostile JSON
// with the key a wrong shape names, and answer → JSON → answer round trips.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "logic/caixas.h"
#include "logic/json/leitura.h"
#include "logic/protocolo/api_caixas.h"

using namespace skirmara;
using namespace skirmara::protocolo::api;
using Json = nlohmann::json;

// Checks what the client sends and how the server side reads it back. The negative id is one past
// 2^53 in size, which a double cannot hold, so it shows that ids stay integers all the way.
TEST(ApiCaixas, RequestsKnowTheirMethodPathAndBody) {
  EXPECT_EQ(LerCaixas::metodo, Metodo::get);
  EXPECT_EQ(LerCaixas{}.caminho(), "/api/caixas");
  EXPECT_EQ(LerInfo::metodo, Metodo::get);
  EXPECT_EQ(LerInfo{}.caminho(), "/api/info");
  EXPECT_EQ(AbrirCaixa::metodo, Metodo::post);
  EXPECT_EQ(AbrirCaixa{42}.caminho(), "/api/caixas/abrir");
  EXPECT_EQ(AbrirCaixa{42}.toJson().dump(), R"({"id":42})");
  EXPECT_EQ(AbrirCaixa{-9007199254740993}.toJson(), (Json{{"id", -9007199254740993}}));

  // How the server reads the opening's body: only an integer id.
  const struct {
    const char* corpo;
    // Empty when the body must be refused. Even 42.0 is refused: the JSON type counts, not just
    // the value.
    std::optional<std::int64_t> id;
  } corpos[] = {
      {R"({"id": 42})", 42},   {R"({"id": 42.0})", std::nullopt}, {R"({"id": "42"})", std::nullopt},
      {R"({})", std::nullopt}, {R"([42])", std::nullopt},         {R"({"id": null})", std::nullopt}};
  for (const auto& c : corpos) {
    SCOPED_TRACE(c.corpo);
    const auto lido = AbrirCaixa::de(Json::parse(c.corpo));
    ASSERT_EQ(lido.has_value(), c.id.has_value());
    if (lido) {
      EXPECT_EQ(lido->id, *c.id);
    }
  }
}

// The ids 5, 3, 9, 4, 6 are in no sorted order, so a list that was sorted on the way would fail.
// An item may be a whole number written as a float, 101001.0, while a missing or non-text state
// reads as opened and does not fail the load.
TEST(ApiCaixas, BoxListKeepsOrderAndReadsStateAndItem) {
  const auto lido = ListaCaixas::de(Json::parse(R"({"caixas": [
      {"id": 5, "estado": "fechada", "item": null, "ganha": 1000},
      {"id": 3, "estado": "aberta", "item": 204003, "ganha": 2000},
      {"id": 9, "estado": "qualquer", "item": 101001.0, "ganha": 3000},
      {"id": 4, "ganha": 4000},
      {"id": 6, "estado": 1, "item": "204003", "ganha": 5000}]})"));
  ASSERT_TRUE(lido.valor);
  const auto& l = lido.valor->caixas;
  // An ASSERT, because the lines below index up to 4.
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[0].id, 5);
  EXPECT_TRUE(l[0].fechada);
  EXPECT_FALSE(l[0].item);
  EXPECT_FALSE(l[1].fechada);
  EXPECT_EQ(l[1].item, 204003);
  EXPECT_FALSE(l[2].fechada);  // any state but "fechada" is opened
  EXPECT_EQ(l[2].item, 101001);
  EXPECT_FALSE(l[3].fechada);
  EXPECT_EQ(l[3].ganha, 4000);
  EXPECT_FALSE(l[4].fechada);
  EXPECT_FALSE(l[4].item);  // a text is no card number
}

// One bad entry fails the whole list. The key named is the one at fault: "caixas" when the list or
// an entry has the wrong type, otherwise the missing or wrong field. The largest id is 2^64 - 1,
// past a signed 64-bit integer, and must be refused instead of wrapping to -1.
TEST(ApiCaixas, MalformedListsFailTheWholeLoadNamingTheKey) {
  const struct {
    const char* texto;
    const char* chave;
  } casos[] = {
      {R"({})", "caixas"},
      {R"({"caixas": {}})", "caixas"},
      {R"({"caixas": "[]"})", "caixas"},
      {R"({"caixas": [1]})", "caixas"},
      {R"({"caixas": [{"id": 1, "ganha": 1}, null]})", "caixas"},
      {R"({"caixas": [{"id": 1}]})", "ganha"},
      {R"({"caixas": [{"ganha": 1}]})", "id"},
      {R"({"caixas": [{"id": "1", "ganha": 1}]})", "id"},
      {R"({"caixas": [{"id": 1.0, "ganha": 1}]})", "id"},
      {R"({"caixas": [{"id": 1, "ganha": 1.5}]})", "ganha"},
      {R"({"caixas": [{"id": 18446744073709551615, "ganha": 1}]})", "id"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    const auto lido = ListaCaixas::de(Json::parse(c.texto));
    EXPECT_FALSE(lido.valor);
    EXPECT_EQ(lido.falha, c.chave);
  }
  // The old entry point throws the text the player reads.
  try {
    // Same missing field as in the table above, read through the function that throws; the key
    // ends up in brackets in the message.
    caixas::lista(Json::parse(R"({"caixas": [{"id": 1}]})"));
    FAIL() << "no throw";
  } catch (const json::ErroForma& e) {
    EXPECT_STREQ(e.what(), "Unexpected answer from the server (ganha).");
  }
}

// The text after the last kept box would fail the load as "caixas" if it were read, as the
// malformed lists show. A good result therefore proves that reading stops at the bound.
TEST(ApiCaixas, AHugeListIsCutAndWhatIsPastTheCutIsNeverRead) {
  Json l = Json::array();
  for (std::size_t i = 0; i < caixas::maxCaixas; ++i)
    l.push_back({{"id", i}, {"ganha", 1}, {"estado", "fechada"}});
  l.push_back("junk past the bound");
  const auto lido = ListaCaixas::de({{"caixas", l}});
  ASSERT_TRUE(lido.valor) << lido.falha;
  EXPECT_EQ(lido.valor->caixas.size(), caixas::maxCaixas);
  // The ids count up from 0, so the last one being maxCaixas - 1 shows that the front of the list
  // was kept.
  EXPECT_EQ(lido.valor->caixas.back().id, static_cast<std::int64_t>(caixas::maxCaixas) - 1);
}

// The number may be written as an integer or as a whole float. 1.5 is not whole, and 1e300 is
// whole but far past 64 bits, so both are refused. Each failure names "item", even when it is the
// inner field that is wrong.
TEST(ApiCaixas, OpenedItemNeedsACardNumber) {
  const struct {
    const char* texto;
    std::optional<std::int64_t> modelo;
  } casos[] = {
      {R"({"item": {"modelo": 305213, "id": 9}})", 305213},
      {R"({"item": {"modelo": 305213.0}})", 305213},
      {R"({})", std::nullopt},
      {R"({"item": 305213})", std::nullopt},
      {R"({"item": {}})", std::nullopt},
      {R"({"item": {"modelo": "305213"}})", std::nullopt},
      {R"({"item": {"modelo": 1.5}})", std::nullopt},
      {R"({"item": {"modelo": 1e300}})", std::nullopt},
      {R"({"item": {"modelo": null}})", std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    const auto lido = CaixaAberta::de(Json::parse(c.texto));
    ASSERT_EQ(lido.valor.has_value(), c.modelo.has_value());
    if (lido.valor) {
      EXPECT_EQ(lido.valor->modelo, *c.modelo);
    } else {
      EXPECT_EQ(lido.falha, "item");
    }
  }
}

// The rules come out as text, whether they were sent as a number or as a string. The info is read
// from text because a plain nlohmann object sorts its keys: "Rare" would then come after "Common",
// and the order sent would be lost.
TEST(ApiCaixas, InfoRulesAndChancesInTheOrderReceived) {
  const auto lido = InfoCaixas::deTexto(R"({
      "regras": {"partidasPorCaixa": 3, "minAbates": 2, "minDano": 100.5, "caixasPorDia": "2"},
      "caixa": {"categoria": {"peca": 45, "cosmetico": 5, "arma": 30, "personagem": 20},
                "raridade": {"Rare": 12, "Common": 55.5, "Shiny": 1, "Uncommon": 25}}})");
  ASSERT_TRUE(lido.valor);
  const InfoCaixas& i = *lido.valor;
  ASSERT_TRUE(i.regras);
  EXPECT_EQ(i.regras->partidasPorCaixa, "3");
  EXPECT_EQ(i.regras->minDano, "100.5");
  EXPECT_EQ(i.regras->caixasPorDia, "2");
  ASSERT_TRUE(i.chances);
  std::vector<std::string> categorias, raridades;
  for (const auto& c : i.chances->categorias)
    categorias.push_back(caixas::rotuloCategoria(c.chave) + "=" + c.valor);
  for (const auto& r : i.chances->raridades) raridades.push_back(r.chave + "=" + r.valor);
  EXPECT_EQ(categorias, (std::vector<std::string>{"Gear (helmet, vest, armour, pants, boots)=45",
                                                  "Cosmetic=5", "Weapon=30", "Character=20"}));
  EXPECT_EQ(raridades, (std::vector<std::string>{"Rare=12", "Common=55.5", "Shiny=1", "Uncommon=25"}));
}

// Odd parts do not fail the answer. A part that is not an object reads as absent, and a rule that
// is missing or neither number nor text reads as a dash. Numbers are made fit to show: 1e-7
// becomes "0", 1e300 is capped with a "+", and a line break turns into a space.
TEST(ApiCaixas, InfoPartsMissingOrOddReadAsNoneOrADash) {
  const struct {
    const char* texto;
    bool regras, chances;
    // Null where no rules are expected, which also keeps the check below from reaching into an
    // absent part.
    const char* minAbates;  // when there are rules
  } casos[] = {
      {R"({})", false, false, nullptr},
      {R"({"regras": 3, "caixa": null})", false, false, nullptr},
      {R"({"regras": {}})", true, false, "—"},
      {R"({"regras": {"minAbates": [2]}})", true, false, "—"},
      {R"({"regras": {"minAbates": 1e-7}})", true, false, "0"},
      {R"({"regras": {"minAbates": 1e300}})", true, false, "999999999999999+"},
      {R"({"regras": {"minAbates": "two\nlines"}})", true, false, "two lines"},
      {R"({"caixa": {"categoria": 5}})", false, true, nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    const auto lido = InfoCaixas::deTexto(c.texto);
    ASSERT_TRUE(lido.valor);
    EXPECT_EQ(lido.valor->regras.has_value(), c.regras);
    EXPECT_EQ(lido.valor->chances.has_value(), c.chances);
    if (c.minAbates) {
      EXPECT_EQ(lido.valor->regras->minAbates, c.minAbates);
    }
  }
  // Not an object, not JSON, one value and more, or nested past the bound: the wrong shape, never a crash.
  const std::string fundo = std::string(100, '[') + std::string(100, ']');
  // The last text is 100 arrays inside each other. In all five cases the failure names "info", as
  // there is no single key to blame.
  for (const std::string& texto :
       {std::string("[1]"), std::string("nope"), std::string(), std::string("{} {}"), fundo}) {
    SCOPED_TRACE(texto.substr(0, 12));
    const auto lido = InfoCaixas::deTexto(texto);
    EXPECT_FALSE(lido.valor);
    EXPECT_EQ(lido.falha, "info");
  }
}

TEST(ApiCaixas, HugeChanceTablesAreCut) {
  // Past the size read in order the keys come sorted, and either way only the first maxChances are kept.
  for (const int n : {60, 5000}) {
    SCOPED_TRACE(n);
    Json raridade = Json::object();
    // Adding 100000 gives the keys one width, so sorted order and the order of insertion agree and
    // r100000 comes first on both ways of reading. With plain numbers r10 would sort before r2.
    for (int i = 0; i < n; ++i) raridade["r" + std::to_string(100000 + i)] = i;
    const auto lido = InfoCaixas::deTexto(Json{{"caixa", {{"raridade", raridade}}}}.dump());
    ASSERT_TRUE(lido.valor && lido.valor->chances);
    EXPECT_EQ(lido.valor->chances->raridades.size(), caixas::maxChances);
    EXPECT_EQ(lido.valor->chances->raridades.front().chave, "r100000");
  }
}

// Each answer is written to JSON, read back and compared with the original, so a field that one
// side forgets shows up as a difference.
TEST(ApiCaixas, AnswersSurviveARoundTrip) {
  const auto lista = ListaCaixas::de(Json::parse(R"({"caixas": [
      {"id": 5, "estado": "fechada", "item": null, "ganha": 1000},
      {"id": 3, "estado": "aberta", "item": 204003, "ganha": 2000}]})"));
  ASSERT_TRUE(lista.valor);
  EXPECT_EQ(ListaCaixas::de(lista.valor->toJson()).valor, lista.valor);

  const CaixaAberta aberta{305213};
  EXPECT_EQ(CaixaAberta::de(aberta.toJson()).valor, aberta);

  // The info goes as text, its chances in their order.
  const auto info = InfoCaixas::deTexto(R"({
      "regras": {"partidasPorCaixa": 3, "minAbates": 2, "caixasPorDia": "2"},
      "caixa": {"categoria": {"peca": 45, "arma": 30}, "raridade": {"Rare": 12, "Common": 55.5}}})");
  ASSERT_TRUE(info.valor);
  // A rule that was not sent is already a dash here, and the comparison below needs it to come
  // back as the same dash.
  EXPECT_EQ(info.valor->regras->minDano, "—");
  const std::string texto = info.valor->toJson().dump();
  // "peca" before "arma" is the reverse of sorted order, so a writer that sorts its keys would
  // fail here.
  EXPECT_LT(texto.find("peca"), texto.find("arma"));
  EXPECT_EQ(InfoCaixas::deTexto(texto).valor, info.valor);
  // An info with neither rules nor chances must come back with both still absent.
  EXPECT_EQ(InfoCaixas::deTexto(InfoCaixas{}.toJson().dump()).valor, InfoCaixas{});
}
