// Readers of the boxes answers and the texts built from them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "logic/caixas.h"
#include "logic/json/leitura.h"

using namespace skirmara;
using Json = nlohmann::json;

TEST(CaixasLeitura, BoxListKeepsOrderAndReadsStateAndItem) {
  const auto l = caixas::lista(Json::parse(R"({"caixas": [
      {"id": 5, "estado": "fechada", "item": null, "ganha": 1000},
      {"id": 3, "estado": "aberta", "item": 204003, "ganha": 2000},
      {"id": 9, "estado": "qualquer", "item": 101001.0, "ganha": 3000},
      {"id": 4, "ganha": 4000}]})"));
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[0].id, 5);
  EXPECT_TRUE(l[0].fechada);
  EXPECT_FALSE(l[0].item);
  EXPECT_FALSE(l[1].fechada);
  EXPECT_EQ(l[1].item, 204003);
  EXPECT_FALSE(l[2].fechada);  // any state but "fechada" is opened
  EXPECT_EQ(l[2].item, 101001);
  EXPECT_FALSE(l[3].fechada);
  EXPECT_EQ(l[3].ganha, 4000);
}

TEST(CaixasLeitura, MalformedListsFailTheWholeLoad) {
  for (const char* texto : {R"({})", R"({"caixas": {}})", R"({"caixas": [1]})", R"({"caixas": [{"id": 1}]})",
                            R"({"caixas": [{"ganha": 1}]})", R"({"caixas": [{"id": "1", "ganha": 1}]})",
                            R"({"caixas": [{"id": 1, "ganha": 1}, null]})"}) {
    SCOPED_TRACE(texto);
    EXPECT_THROW(caixas::lista(Json::parse(texto)), json::ErroForma);
  }
}

TEST(CaixasLeitura, OpenedItemNeedsACardNumber) {
  EXPECT_EQ(caixas::modeloAberto(Json::parse(R"({"item": {"modelo": 305213, "id": 9}})")), 305213);
  for (const char* texto : {R"({})", R"({"item": 305213})", R"({"item": {}})",
                            R"({"item": {"modelo": "305213"}})", R"({"item": {"modelo": 1.5}})"}) {
    SCOPED_TRACE(texto);
    EXPECT_THROW(caixas::modeloAberto(Json::parse(texto)), json::ErroForma);
  }
}

TEST(CaixasLeitura, InfoRulesAndChancesInTheOrderReceived) {
  const auto i = caixas::info(R"({
      "regras": {"partidasPorCaixa": 3, "minAbates": 2, "minDano": 100.5, "caixasPorDia": "2"},
      "caixa": {"categoria": {"peca": 45, "cosmetico": 5, "arma": 30, "personagem": 20},
                "raridade": {"Rare": 12, "Common": 55.5, "Shiny": 1, "Uncommon": 25}}})");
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

  const auto vazia = caixas::info(R"({"regras": 3, "caixa": null})");
  EXPECT_FALSE(vazia.regras);
  EXPECT_FALSE(vazia.chances);
  // Rules with a key missing still read, with a dash in its place.
  EXPECT_EQ(caixas::info(R"({"regras": {}})").regras->minAbates, "—");

  // Not an object, not JSON, or nested past the bound: a shape failure, never a crash.
  const std::string fundo = std::string(100, '[') + std::string(100, ']');
  for (const std::string& texto : {std::string("[1]"), std::string("nope"), std::string(), fundo}) {
    SCOPED_TRACE(texto.substr(0, 12));
    EXPECT_THROW(caixas::info(texto), json::ErroForma);
  }
}

TEST(CaixasLeitura, CardNamesSummariesAndProgress) {
  EXPECT_EQ(caixas::nomeCarta(204003), "Silver Rifle");
  EXPECT_EQ(caixas::nomeCarta(999999), "Item 999999");
  EXPECT_EQ(caixas::nomeCarta(99999999999), "Item 99999999999");
  EXPECT_EQ(caixas::resumoItem(102002), "+0.33% Health · +0.17% Speed");
  EXPECT_EQ(caixas::resumoItem(999999), "");

  struct {
    int progresso, porCaixa;
    double fracao;
  } casos[] = {{0, 3, 0}, {3, 3, 1}, {4, 3, 4.0 / 3}, {2, 0, 0}, {1, -2, 0}};
  for (const auto& c : casos) {
    ResumoCaixas r;
    r.progresso = c.progresso;
    r.partidasPorCaixa = c.porCaixa;
    EXPECT_DOUBLE_EQ(caixas::fracaoProgresso(r), c.fracao) << c.progresso << "/" << c.porCaixa;
  }
}
