// The room servers' endpoints as types: what the lobby and a room server accept of each other.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "logic/protocolo/api_salas.h"
#include "logic/recompensa.h"

namespace skirmara::protocolo::api {
namespace {

using Json = nlohmann::json;

// Sixty-four lowercase letters pass as a ticket; the same length in capitals is refused further
// down.
const std::string hash(64, 'a');

// A human carries a jid, a cosmetics object and a ticket. The name is derived from the jid, so
// humano(7, ...) is called "P7" and the two humans of a room stay distinguishable.
JogadorSala humano(std::int64_t jid, const char* equipa) {
  return {jid, "P" + std::to_string(jid), equipa, {{"arma", 3}}, Json{{"c", 1}}, hash};
}
// A bot has neither jid nor ticket, and its cosmetics are JSON null. Giving a bot a ticket makes
// the whole room invalid.
JogadorSala bot(const char* equipa) {
  return {std::nullopt, "Zenith", equipa, {}, nullptr, std::nullopt};
}

// Places 0 to 2 are orange and 3 to 5 are blue. The order is part of the format: "laranja" in
// place 3 gets the room refused.
SalaAtribuida sala() {
  return {
      "r1-0123456789abcdef",
      "casual",
      42,
      2,
      {humano(7, "laranja"), bot("laranja"), bot("laranja"), humano(9, "azul"), bot("azul"), bot("azul")}};
}

// Returns a copy of base with one value replaced; base is taken by value, so the caller's JSON
// stays intact. A step such as "#3" indexes an array and other steps are object keys:
// {"jogadores", "#3", "equipa"} sets the team of the fourth player. The path needs at least one
// step, and its last step is used as a key even if it starts with '#'. A misspelt key is inserted
// instead of reported, so a typo here would quietly change what a case tests.
Json com(Json base, const std::vector<std::string>& caminho, Json valor) {
  Json* v = &base;
  for (std::size_t i = 0; i + 1 < caminho.size(); ++i)
    v = caminho[i].front() == '#' ? &(*v)[std::stoul(caminho[i].substr(1))] : &(*v)[caminho[i]];
  (*v)[caminho.back()] = std::move(valor);
  return base;
}

TEST(ApiSalas, ARoomReadsBackAndBadRoomsAreRefusedWhole) {
  const Json bom = sala().toJson();
  const auto lida = SalaAtribuida::de(bom);
  ASSERT_TRUE(lida);
  EXPECT_EQ(*lida, sala());
  // A bot's jid is written as an explicit null. The reader relies on the key being there, as the
  // "no jid key" case shows.
  EXPECT_EQ(bom["jogadores"][1]["jid"], nullptr);
  EXPECT_EQ(bom["jogadores"][0]["bilhete"], hash);

  struct Caso {
    const char* nome;
    Json valor;
  };
  Json cincoJogadores = bom;
  // Index 5 is the last of the six players, so the remaining five still stand in valid places and
  // only the count is wrong.
  cincoJogadores["jogadores"].erase(5);
  // Each entry is a complete room that differs from the good one in a single respect, so a refusal
  // can be put down to that difference. Entry 0 is used again below as the bad room of a heartbeat
  // answer and must stay invalid.
  const Caso maus[] = {
      {"five places", cincoJogadores},
      {"orange in a blue place", com(bom, {"jogadores", "#3", "equipa"}, "laranja")},
      {"an id without its server", com(bom, {"sala"}, "0123456789abcdef")},
      {"a server id in capitals", com(bom, {"sala"}, "R1-0123456789abcdef")},
      {"a short room part", com(bom, {"sala"}, "r1-0123")},
      {"an unknown mode", com(bom, {"modo"}, "ranked")},
      {"a negative seed", com(bom, {"semente"}, -1)},
      {"map 4", com(bom, {"mapa"}, 4)},
      {"map 1.0", com(bom, {"mapa"}, 1.0)},
      {"a ticket in capitals", com(bom, {"jogadores", "#0", "bilhete"}, std::string(64, 'A'))},
      {"a human without a ticket", com(bom, {"jogadores", "#0", "bilhete"}, nullptr)},
      {"a bot with a ticket", com(bom, {"jogadores", "#1", "bilhete"}, hash)},
      {"a card as text", com(bom, {"jogadores", "#0", "eq", "arma"}, "3")},
      {"a cosmetic list", com(bom, {"jogadores", "#0", "cos"}, Json::array())},
      {"no jid key",
       [&] {
         Json j = bom;
         j["jogadores"][1].erase("jid");
         return j;
       }()},
  };
  for (const Caso& c : maus) EXPECT_FALSE(SalaAtribuida::de(c.valor)) << c.nome;
  // One bad room spoils the heartbeat's answer: the room server reads it as the wrong shape.
  EXPECT_FALSE(SalasNovas::de(Json{{"salas", {bom, maus[0].valor}}}).valor);
  EXPECT_EQ(SalasNovas::de(SalasNovas{{sala()}}.toJson()).valor->salas.at(0), sala());
}

// Registrations and results are both tested by starting from an accepted body and spoiling one
// field at a time.
TEST(ApiSalas, TheLobbyTakesOnlyWellFormedHeartbeatsAndResults) {
  const Json registo = RegistoSala{"r1", "127.0.0.1:7000", 8, 2}.toJson();
  EXPECT_EQ(RegistoSala{}.caminho(), "/api/salas/registo");
  ASSERT_TRUE(RegistoSala::de(registo));
  EXPECT_EQ(RegistoSala::de(registo)->endereco, "127.0.0.1:7000");
  // A host name and a bracketed IPv6 address are valid too; the brackets separate the address's
  // own colons from the one before the port.
  for (const char* endereco : {"sala-1.example.org:443", "[::1]:7000"})
    EXPECT_TRUE(RegistoSala::de(com(registo, {"endereco"}, endereco))) << endereco;
  // The port 65536 is one above the highest possible, 65535. The id "a-b" fails for its hyphen,
  // the character that follows the server's id in a room id such as "r1-0123456789abcdef".
  for (const Json& mau : {com(registo, {"id"}, ""), com(registo, {"id"}, "a-b"),
                          com(registo, {"endereco"}, ":80"), com(registo, {"endereco"}, "h:65536"),
                          com(registo, {"endereco"}, "h:8a"), com(registo, {"endereco"}, "h h:80"),
                          com(registo, {"capacidade"}, 8.5), com(registo, {"salas"}, nullptr)})
    EXPECT_FALSE(RegistoSala::de(mau)) << mau.dump();

  const ResultadoSala r{"r1-0123456789abcdef", "azul", {2, 5}, {{7, 2, 1, 250.5, true}, {9, 0, 3, 0, false}}};
  EXPECT_EQ(r.caminho(), "/api/salas/resultado");
  const auto lido = ResultadoSala::de(r.toJson());
  ASSERT_TRUE(lido);
  EXPECT_EQ(lido->jogadores, r.jogadores);
  EXPECT_EQ(lido->vencedor, "azul");
  // A null winner is a valid result and reads back as an empty vencedor, not as a refused body.
  EXPECT_FALSE(ResultadoSala::de(com(r.toJson(), {"vencedor"}, nullptr))->vencedor);
  const Json jogador = r.toJson()["jogadores"][0];
  // Listing the same player twice spoils the result, as do a jid of 0 and a fractional mortes.
  for (const Json& mau :
       {com(r.toJson(), {"pontos"}, {1, -1}), com(r.toJson(), {"jogadores"}, Json::array({jogador, jogador})),
        com(r.toJson(), {"jogadores", "#0", "dano"}, -1), com(r.toJson(), {"jogadores", "#0", "dano"}, "1"),
        com(r.toJson(), {"jogadores", "#0", "jid"}, 0), com(r.toJson(), {"jogadores", "#0", "mortes"}, 1.5),
        com(r.toJson(), {"sala"}, 12)})
    EXPECT_FALSE(ResultadoSala::de(mau)) << mau.dump();
}

// Follows one reward along its whole way: CaixasPartida to JSON, into a CaixasResultado, through
// JSON again, and out as the RecompensaPartida that the end screen uses.
TEST(ApiSalas, TheRewardsReadAsTheEndScreenReadsThem) {
  CaixasPartida c;
  c.valida = true;
  c.progresso = 2;
  c.partidasPorCaixa = 3;
  c.moeda = 24;
  c.rp = -20;
  c.liga = "Silver";
  c.multiplicador = 1.2;
  c.xp = 30;
  c.subiuNivel = true;
  c.nivel = 4;
  c.missoes = {{"Get 10 kills", true}};
  // JSON object keys are text, so the number 7 travels as "7" and has to become a number again for
  // the lookup at(7) below.
  const CaixasResultado resposta{{{7, c.toJson()}}};
  const auto lida = CaixasResultado::de(resposta.toJson());
  ASSERT_TRUE(lida.valor);
  const RecompensaPartida p = RecompensaPartida::de(lida.valor->caixas.at(7));
  EXPECT_TRUE(p.valida);
  EXPECT_FALSE(p.novaCaixa);
  EXPECT_EQ(p.progresso, 2);
  EXPECT_EQ(p.moeda, 24);
  EXPECT_EQ(p.rp, -20);
  EXPECT_EQ(p.liga, "Silver");
  // The multiplier and the level leave as numbers and arrive as display text: 1.2 becomes "1.2"
  // and 4 becomes "4".
  EXPECT_EQ(p.multiplicador, "1.2");
  EXPECT_EQ(p.xp, 30);
  EXPECT_TRUE(p.subiuNivel);
  EXPECT_EQ(p.nivel, "4");
  EXPECT_EQ(p.missoesCompletas, std::vector<std::string>{"Get 10 kills"});
  // A key that is not a number, such as "x7", makes the whole answer invalid instead of being
  // skipped.
  EXPECT_FALSE(CaixasResultado::de(Json{{"caixas", {{"x7", Json::object()}}}}).valor);
}

}  // namespace
}  // namespace skirmara::protocolo::api
