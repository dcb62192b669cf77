// Reports and blocks as types: their bodies, and how the server reads them back.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "logic/protocolo/api_moderacao.h"

namespace skirmara::protocolo::api {
namespace {

using Json = nlohmann::json;

// The bodies are compared as JSON values, so the order of the keys does not matter, while a
// renamed, missing or extra key fails.
TEST(ApiModeracao, ReportAndBlockSendTheirBodies) {
  const Denunciar d{"desenho", 77, "Cheating"};
  EXPECT_EQ(Denunciar::metodo, Metodo::post);
  EXPECT_EQ(d.caminho(), "/api/denunciar");
  const Json corpo = {{"tipo", "desenho"}, {"alvo", 77}, {"motivo", "Cheating"}};
  EXPECT_EQ(d.toJson(), corpo);
  EXPECT_EQ(Bloquear::metodo, Metodo::post);
  // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ((Bloquear{12, false}.caminho()), "/api/bloquear");
  EXPECT_EQ((Bloquear{12, false}.toJson()), (Json{{"jogador", 12}, {"bloquear", false}}));
  // Leaving out the second field means block: Bloquear{12} sends bloquear as true.
  EXPECT_EQ(Bloquear{12}.toJson(), (Json{{"jogador", 12}, {"bloquear", true}}));
}

// Reading is strict. Reasons match by exact case, so "Other" passes and "other" fails, and a
// target of 5.0 fails although it equals 5, because nlohmann::json keeps floats and integers as
// separate types.
TEST(ApiModeracao, TheServerTakesOnlyKnownTypesAndReasonsAndIntegerIds) {
  struct Caso {
    const char* nome;
    Json corpo;
    bool aceite;
  } casos[] = {
      {"player", {{"tipo", "jogador"}, {"alvo", 77}, {"motivo", "Other"}}, true},
      {"message", {{"tipo", "mensagem"}, {"alvo", 9001}, {"motivo", "Scam or spam"}}, true},
      {"drawing", {{"tipo", "desenho"}, {"alvo", 5}, {"motivo", "Sexual content"}}, true},
      {"unknown type", {{"tipo", "cla"}, {"alvo", 5}, {"motivo", "Other"}}, false},
      {"free reason", {{"tipo", "jogador"}, {"alvo", 5}, {"motivo", "I lost"}}, false},
      {"reason in other case", {{"tipo", "jogador"}, {"alvo", 5}, {"motivo", "other"}}, false},
      {"target 5.0", {{"tipo", "jogador"}, {"alvo", 5.0}, {"motivo", "Other"}}, false},
      {"target as text", {{"tipo", "jogador"}, {"alvo", "5"}, {"motivo", "Other"}}, false},
      {"no target", {{"tipo", "jogador"}, {"motivo", "Other"}}, false},
      {"not an object", Json::array({"jogador", 5, "Other"}), false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto d = Denunciar::de(c.corpo);
    ASSERT_EQ(d.has_value(), c.aceite);
    // An accepted body must also come back unchanged, which shows that reading dropped or altered
    // no field.
    if (d) {
      EXPECT_EQ(d->toJson(), c.corpo);
    }
  }

  for (const bool b : {true, false}) {
    const auto lido = Bloquear::de(Bloquear{31, b}.toJson());
    ASSERT_TRUE(lido);
    EXPECT_EQ(lido->jogador, 31);
    EXPECT_EQ(lido->bloquear, b);
  }
  // The default of true belongs to the C++ type, not to the body: without bloquear the body is
  // refused instead of being read as a block, and the number 1 does not pass for true.
  for (const Json& mau : {Json{{"jogador", 31}, {"bloquear", 1}}, Json{{"jogador", 31}},
                          Json{{"jogador", 31.0}, {"bloquear", true}}, Json{{"bloquear", true}}})
    EXPECT_FALSE(Bloquear::de(mau)) << mau.dump();
}

}  // namespace
}  // namespace skirmara::protocolo::api
