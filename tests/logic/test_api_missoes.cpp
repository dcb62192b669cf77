// The missions and pass endpoints as types: each request's path and body and how the server reads it, the
// answers read from odd and hostile JSON, what reaches the profile, and answer → JSON → answer round trips.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "logic/json/leitura.h"
#include "logic/protocolo/api_missoes.h"

using namespace skirmara;
using namespace skirmara::protocolo::api;
using Json = nlohmann::json;

namespace {

// A day of missions as a lobby writes it.
Json diaTipico() {
  // The day mixes a numeric and a text slot, a claimed and an unclaimed mission, and a coin and a
  // box tier. Other tests change their own copy of it, so new fields here also reach the round
  // trips.
  return Json::parse(R"({
      "nivel": {"nivel": 4, "xp": 120, "xpProximo": 200},
      "renovaEm": 1700000000000, "trocaDisponivel": true, "porReclamar": 2,
      "missoes": [
        {"slot": 1, "nome": "Win 2 online matches", "progresso": 2, "meta": 2, "feita": true,
         "reclamada": false, "moeda": 80, "xp": 60},
        {"slot": "m7", "nome": "Get 15 kills", "progresso": 15, "meta": 15, "feita": true,
         "reclamada": true, "moeda": 60, "xp": 50}],
      "passe": {"tiers": [
          {"nivel": 1, "tipo": "moeda", "moeda": 60, "desbloqueado": true, "reclamado": true},
          {"nivel": 5, "tipo": "caixa", "moeda": 0, "desbloqueado": true, "reclamado": false}],
        "nivel": 5, "niveis": 30, "xpNivel": 140, "xpPorNivel": 300, "acabaEm": 1701000000000}})");
}

}  // namespace

TEST(ApiMissoes, RequestsKnowTheirMethodPathAndBody) {
  // Rows are matched by position with the expected ones below, so both tables must keep the same
  // order.
  const struct {
    const char* nome;
    Metodo metodo;
    std::string caminho;
    Json corpo;
  } casos[] = {
      {"load", LerMissoes::metodo, LerMissoes{}.caminho(), LerMissoes{}.toJson()},
      {"reroll", TrocarMissao::metodo, TrocarMissao{SlotMissao{3}}.caminho(),
       TrocarMissao{SlotMissao{3}}.toJson()},
      {"reroll a text slot", TrocarMissao::metodo, TrocarMissao{SlotMissao{"m1"}}.caminho(),
       TrocarMissao{SlotMissao{"m1"}}.toJson()},
      {"reroll without a slot", TrocarMissao::metodo, TrocarMissao{}.caminho(), TrocarMissao{}.toJson()},
      {"claim", ReclamarMissao::metodo, ReclamarMissao{SlotMissao{1}}.caminho(),
       ReclamarMissao{SlotMissao{1}}.toJson()},
      {"claim a tier", ReclamarPasse::metodo, ReclamarPasse{5}.caminho(), ReclamarPasse{5}.toJson()},
  };
  // Bodies are compared as compact text, which makes the JSON type visible: the slots appear as 3,
  // "m1" and null. A reroll without a slot still writes the key, with null.
  const struct {
    Metodo metodo;
    const char* caminho;
    const char* corpo;
  } esperados[] = {
      {Metodo::get, "/api/missoes", "{}"},
      {Metodo::post, "/api/missoes/trocar", R"({"missao":3})"},
      {Metodo::post, "/api/missoes/trocar", R"({"missao":"m1"})"},
      {Metodo::post, "/api/missoes/trocar", R"({"missao":null})"},
      {Metodo::post, "/api/missoes/reclamar", R"({"missao":1})"},
      {Metodo::post, "/api/passe/reclamar", R"({"nivel":5})"},
  };
  // Catches a row added to only one table at compile time; the loop would otherwise read past the
  // end of the shorter one.
  static_assert(std::size(casos) == std::size(esperados));
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    SCOPED_TRACE(casos[i].nome);
    EXPECT_EQ(casos[i].metodo, esperados[i].metodo);
    EXPECT_EQ(casos[i].caminho, esperados[i].caminho);
    EXPECT_EQ(casos[i].corpo.dump(), esperados[i].corpo);
  }
}

TEST(ApiMissoes, TheServerReadsBodiesStrictly) {
  // A slot in a request must be a JSON integer or a text. 3.0 is refused here, although the same
  // value is accepted when it comes in an answer.
  const struct {
    const char* corpo;
    std::optional<SlotMissao> missao;
  } missoes[] = {
      {R"({"missao": 3})", SlotMissao{3}},  {R"({"missao": "m1"})", SlotMissao{"m1"}},
      {R"({"missao": 3.0})", std::nullopt}, {R"({"missao": null})", std::nullopt},
      {R"({"missao": [3]})", std::nullopt}, {R"({})", std::nullopt},
      {R"([{"missao": 3}])", std::nullopt},
  };
  for (const auto& c : missoes) {
    SCOPED_TRACE(c.corpo);
    const Json corpo = Json::parse(c.corpo);
    const auto troca = TrocarMissao::de(corpo);
    const auto reclamacao = ReclamarMissao::de(corpo);
    ASSERT_EQ(troca.has_value(), c.missao.has_value());
    // This fatal check and the one before it tie both readings to the expected value, so inside
    // the if below both can be dereferenced.
    ASSERT_EQ(reclamacao.has_value(), c.missao.has_value());
    if (troca) {
      EXPECT_EQ(troca->missao, c.missao);
      EXPECT_EQ(reclamacao->missao, c.missao);
      EXPECT_EQ(troca->toJson(), corpo);  // and it writes back what it read
    }
  }
  // 18446744073709551615 does not fit a signed 64-bit integer. The body is refused, where a number
  // too large in an answer is brought down to a bound.
  const struct {
    const char* corpo;
    std::optional<std::int64_t> nivel;
  } tiers[] = {{R"({"nivel": 5})", 5},
               {R"({"nivel": 5.0})", std::nullopt},
               {R"({"nivel": "5"})", std::nullopt},
               {R"({"nivel": 18446744073709551615})", std::nullopt},
               {R"({})", std::nullopt}};
  for (const auto& c : tiers) {
    SCOPED_TRACE(c.corpo);
    const auto lido = ReclamarPasse::de(Json::parse(c.corpo));
    ASSERT_EQ(lido.has_value(), c.nivel.has_value());
    if (lido) {
      EXPECT_EQ(lido->nivel, *c.nivel);
    }
  }
}

TEST(ApiMissoes, ASlotIsAWholeNumberOrAText) {
  // A fraction or a number out of range gives no slot instead of a rounded one. An empty text is a
  // usable slot and must stay distinct from having none.
  const struct {
    Json valor;
    std::optional<std::string> texto;  // none: no usable slot
  } casos[] = {
      {3, "3"},
      {3.0, "3"},  // a server that writes its integers as floats
      {-2, "-2"},
      {"m1", "m1"},
      {"", ""},
      {3.5, std::nullopt},
      {1e300, std::nullopt},
      {nullptr, std::nullopt},
      {true, std::nullopt},
      {Json::object(), std::nullopt},
      {Json::array({3}), std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.valor.dump());
    const auto lido = RespostaMissoes::de({{"missoes", {{{"slot", c.valor}}}}});
    // A mission with an unusable slot stays in the list; only its slot is missing. Code that sends
    // a slot back must therefore check that there is one.
    ASSERT_EQ(lido.missoes.size(), 1u);
    const auto& slot = lido.missoes[0].slot;
    ASSERT_EQ(slot.has_value(), c.texto.has_value());
    if (slot) {
      EXPECT_EQ(slot->texto(), *c.texto);
    }
  }
  EXPECT_FALSE(RespostaMissoes::de({{"missoes", {Json::object()}}}).missoes.at(0).slot);
}

TEST(ApiMissoes, OnlyTheLevelKeysPresentReachTheProfile) {
  // Each flag in NivelRecebido says whether the key that follows was sent, and the optional after
  // it holds the value if readable. So {1, true, {}, false, {}} means XP was sent but is unknown,
  // and the next threshold was not sent. In the last row the level is capped at 10000, -5 XP
  // becomes 0 and 1e300 becomes maxQuantia.
  const struct {
    const char* texto;
    std::optional<NivelRecebido> nivel;
    std::optional<std::int64_t> porReclamar;
  } casos[] = {
      {R"({})", std::nullopt, std::nullopt},
      {R"({"nivel": 3, "porReclamar": null})", std::nullopt, std::nullopt},
      {R"({"nivel": {}})", NivelRecebido{}, std::nullopt},
      {R"({"nivel": {"nivel": 7}, "porReclamar": 5})", NivelRecebido{7, false, {}, false, {}}, 5},
      // Present but not a whole number: the level takes its default, XP goes unknown.
      {R"({"nivel": {"nivel": "x", "xp": "x"}, "porReclamar": "x"})", NivelRecebido{1, true, {}, false, {}},
       0},
      {R"({"nivel": {"xp": 10, "xpProximo": 99}})", NivelRecebido{{}, true, 10, true, 99}, std::nullopt},
      {R"({"nivel": {"nivel": 1e300, "xp": -5, "xpProximo": 1e300}, "porReclamar": 1e300})",
       NivelRecebido{10000, true, 0, true, json::maxQuantia}, json::maxQuantia},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    const auto lido = Missoes::de(Json::parse(c.texto));
    ASSERT_TRUE(lido.valor);
    EXPECT_EQ(lido.valor->nivel, c.nivel);
    // A missing or null count gives nothing, so it can be told apart from a real 0, while a text
    // such as "x" reads as 0.
    EXPECT_EQ(lido.valor->porReclamar, c.porReclamar);
  }
}

TEST(ApiMissoes, ClaimAnswersTellWhatTheyGave) {
  // The expected gain lists coins, XP and the new level. A new level is told only when
  // "subiuNivel" is exactly true: with "yes" the level 5 in the answer is ignored, and with true
  // but no level it defaults to 1. Negative amounts become 0.
  const struct {
    const char* texto;
    missoes::Ganho ganho;
  } missoes[] = {
      {R"({"moedaGanha": 80, "xpGanho": 60, "subiuNivel": true, "nivel": {"nivel": 5}})", {80, 60, 5}},
      {R"({"moedaGanha": 80.0, "xpGanho": 60})", {80, 60, std::nullopt}},
      {R"({"subiuNivel": "yes", "nivel": {"nivel": 5}})", {0, 0, std::nullopt}},
      {R"({"subiuNivel": true})", {0, 0, 1}},
      {R"({"moedaGanha": -3, "xpGanho": 1e300})", {0, json::maxQuantia, std::nullopt}},
  };
  for (const auto& c : missoes) {
    SCOPED_TRACE(c.texto);
    const auto lido = MissaoReclamada::de(Json::parse(c.texto));
    ASSERT_TRUE(lido.valor);
    EXPECT_EQ(lido.valor->ganho, c.ganho);
  }
  // The claim answer is a missions answer too: the screen shows it.
  const auto dia = MissaoReclamada::de(diaTipico());
  ASSERT_TRUE(dia.valor);
  EXPECT_EQ(dia.valor->missoes.dados.missoes.size(), 2u);

  // The flag is true only for the exact text "caixa"; "CAIXA" is read as a coin prize, here 80. A
  // missing or malformed prize gives no box and no coins instead of a failed reading.
  const struct {
    const char* texto;
    PasseReclamado premio;
  } tiers[] = {
      {R"({"ok": true, "recompensa": {"tipo": "moeda", "moeda": 80}})", {false, 80}},
      {R"({"recompensa": {"tipo": "caixa"}})", {true, 0}},
      {R"({"recompensa": {"tipo": "CAIXA", "moeda": 80.0}})", {false, 80}},
      {R"({"recompensa": {"moeda": -5}})", {false, 0}},
      {R"({"recompensa": {"moeda": 1e300}})", {false, json::maxQuantia}},
      {R"({"recompensa": "caixa"})", {false, 0}},
      {R"({})", {false, 0}},
  };
  for (const auto& c : tiers) {
    SCOPED_TRACE(c.texto);
    const auto lido = PasseReclamado::de(Json::parse(c.texto));
    ASSERT_TRUE(lido.valor);
    EXPECT_EQ(*lido.valor, c.premio);
  }
}

TEST(ApiMissoes, AnswersSurviveARoundTrip) {
  const auto dia = Missoes::de(diaTipico());
  ASSERT_TRUE(dia.valor);
  // Checked directly, because a round trip alone would also pass if the reader dropped these
  // fields both times.
  EXPECT_EQ(dia.valor->dados.missoes.at(1).slot, SlotMissao{"m7"});
  EXPECT_EQ(dia.valor->dados.passe.acabaEm, 1701000000000);
  EXPECT_EQ(Missoes::de(dia.valor->toJson()).valor, dia.valor);

  // Without the optional parts.
  Json magro = diaTipico();
  magro.erase("renovaEm");
  magro.erase("porReclamar");
  magro["passe"].erase("acabaEm");
  // The slot is set to null where the other keys are erased, so the round trip covers both ways a
  // value can be missing.
  magro["missoes"][0]["slot"] = nullptr;
  const auto m = Missoes::de(magro);
  ASSERT_TRUE(m.valor);
  EXPECT_EQ(Missoes::de(m.valor->toJson()).valor, m.valor);

  Json reclamada = diaTipico();
  // The typical day is at level 4. Raising it to 5 together with "subiuNivel" gives the claim a
  // new level, which must survive being written alongside the missions.
  reclamada["nivel"]["nivel"] = 5;
  reclamada["moedaGanha"] = 80;
  reclamada["xpGanho"] = 60;
  reclamada["subiuNivel"] = true;
  const auto r = MissaoReclamada::de(reclamada);
  ASSERT_TRUE(r.valor);
  EXPECT_EQ(r.valor->ganho.novoNivel, 5);
  EXPECT_EQ(MissaoReclamada::de(r.valor->toJson()).valor, r.valor);

  // One prize is a box and the other is coins, so each value of the flag is written and read back.
  for (const PasseReclamado p : {PasseReclamado{true, 0}, PasseReclamado{false, 120}})
    EXPECT_EQ(PasseReclamado::de(p.toJson()).valor, p);
}
