// Clan answers read leniently, the Join rule and the member menu.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "logic/cla.h"
#include "logic/texto.h"

namespace skirmara {
namespace {

using nlohmann::json;

TEST(Cla, AnswerReadsClanAndMembersLeniently) {
  const auto r = cla::Resposta::de(json::parse(R"({"cla": {"nome": "Wolves", "tag": "WLF", "max": 30,
      "aberto": 1, "souLider": true, "codigo": "AB12"},
      "membros": [{"id": 7, "nome": "Falcon", "papel": "lider", "silenciado": true, "online": true,
                   "vitorias": 420.0, "abates": 80},
                  {"id": "x", "nome": 5, "online": "yes"}, 3]})"));
  ASSERT_TRUE(r.cla);
  EXPECT_EQ(r.cla->nome, "Wolves");
  EXPECT_FALSE(r.cla->aberto);  // only true counts
  EXPECT_EQ(r.cla->codigo, std::optional<std::string>("AB12"));
  ASSERT_EQ(r.membros.size(), 2u);
  EXPECT_TRUE(r.membros[0].lider && r.membros[0].silenciado && r.membros[0].online);
  EXPECT_EQ(r.membros[0].abates, 80);
  EXPECT_EQ(r.membros[0].vitorias, 420);  // a count written as 420.0
  EXPECT_EQ(r.membros[1].id, 0);
  EXPECT_EQ(r.membros[1].nome, "");
  EXPECT_FALSE(r.membros[1].online);

  EXPECT_FALSE(cla::Resposta::de(json::parse(R"({"cla": null, "membros": null})")).cla);
  EXPECT_TRUE(cla::Resposta::de(json::parse(R"({"cla": null, "membros": null})")).membros.empty());
  EXPECT_TRUE(cla::resultados(json::parse(R"({"clas": "no"})")).empty());
}

TEST(Cla, JoinOnlyForOpenClansWithRoom) {
  struct Caso {
    int membros, max;
    bool aberto, pode;
  } casos[] = {{30, 30, true, false}, {31, 30, true, false}, {5, 30, false, false}, {29, 30, true, true}};
  for (const auto& c : casos) {
    ResumoCla r;
    r.membros = c.membros;
    r.max = c.max;
    r.aberto = c.aberto;
    EXPECT_EQ(cla::podeEntrar(r), c.pode) << c.membros << "/" << c.max << " " << c.aberto;
  }
}

TEST(Cla, MuteKeysGiveTheirMinutes) {
  EXPECT_EQ(cla::minutosDe("m10"), 10);
  EXPECT_EQ(cla::minutosDe("m60"), 60);
  EXPECT_EQ(cla::minutosDe("m1440"), 1440);
  EXPECT_EQ(cla::minutosDe("m0"), 0);
  EXPECT_EQ(cla::minutosDe("expulsar"), std::nullopt);
}

// Names, tags and codes from the server read as one bounded line; lists stop at what the screen shows.
TEST(Cla, TextsAreOneBoundedLineAndListsStopAtTheirBound) {
  const std::string rlo = "Eve\u202E\nmallory\n(detum)";
  const std::string longo(1'000'000, 'W');
  json membros = json::array();
  for (std::size_t i = 0; i < 2 * cla::maximoMembros; ++i) membros.push_back({{"id", i}, {"nome", rlo}});
  const auto r = cla::Resposta::de(
      {{"cla", {{"nome", longo + "\n" + longo}, {"tag", rlo}, {"codigo", rlo}, {"souLider", true}}},
       {"membros", membros}});
  ASSERT_TRUE(r.cla);
  EXPECT_EQ(r.cla->nome, std::string(texto::maxNome - 1, 'W') + "\u2026");
  EXPECT_EQ(r.cla->tag, "Eve mallory (detum)");
  EXPECT_EQ(r.cla->codigo, std::optional<std::string>("Eve mallory (detum)"));
  EXPECT_EQ(cla::titulo(*r.cla), "[Eve mallory (detum)] " + r.cla->nome);
  ASSERT_EQ(r.membros.size(), cla::maximoMembros);
  EXPECT_EQ(r.membros.back().nome, "Eve mallory (detum)");

  json clas = json::array();
  for (std::size_t i = 0; i < 2 * cla::maximoResultados; ++i)
    clas.push_back({{"id", i}, {"nome", longo}, {"tag", rlo}});
  const auto l = cla::resultados({{"clas", clas}});
  ASSERT_EQ(l.size(), cla::maximoResultados);
  EXPECT_EQ(texto::caracteres(l[0].nome), texto::maxNome);
  EXPECT_EQ(l[0].tag, "Eve mallory (detum)");
}

}  // namespace
}  // namespace skirmara
