// The account endpoints as types: what each request sends, how the server reads it back, how each answer
// reads from tolerant, odd and hostile JSON, and that every answer survives toJson → de.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "logic/protocolo/api_conta.h"

namespace skirmara::protocolo::api {
namespace {

using Json = nlohmann::json;

// Checks the account protocol types: the method, path and body of each request, the strict reading
// of bodies by the server, and the reading of answers from odd JSON. A request's de gives an empty
// optional for a refusal, while an answer's de gives valor or, in falha, the key that had the
// wrong shape. How much an answer tolerates differs by type: a missing token or blocked list is a
// failure, while a missing ticket or link code is a valid answer without one. The last test sends
// filled values through toJson and de, so both directions must agree on keys and types.
template <Pedido P>
std::string metodoDe(const P&) {
  // Whatever isn't get is shown as "POST", so a further method would need its own branch here to
  // be told apart.
  return P::metodo == Metodo::get ? "GET" : "POST";
}

TEST(ApiConta, EachRequestHasItsMethodPathAndBody) {
  struct Caso {
    std::string nome, metodo, caminho;
    Json corpo;
  };
  // Changes two parts of the default look and leaves the rest, so the expected body mixes both: c
  // is 7 and t is 1 from here, r is 15 from the default.
  const Cosmetico cos = Cosmetico::padrao.copyWith({.corpo = 7, .rasto = 1});
  // metodoDe reads a constant of the type, so a default instance serves there even when the path
  // and body come from a filled one. The name with quotes must reach the body as plain data;
  // escaping is left to the JSON writer.
  const std::vector<Caso> casos = {
      {"profile", metodoDe(LerPerfil{}), LerPerfil{}.caminho(), LerPerfil{}.toJson()},
      {"forced profile", metodoDe(LerPerfil{true}), LerPerfil{true}.caminho(), LerPerfil{true}.toJson()},
      {"new account", metodoDe(CriarConta{}), CriarConta{}.caminho(), CriarConta{}.toJson()},
      {"terms", metodoDe(AceitarTermos{3}), AceitarTermos{3}.caminho(), AceitarTermos{3}.toJson()},
      {"name", metodoDe(MudarNome{}), MudarNome{"Zé \"x\""}.caminho(), MudarNome{"Zé \"x\""}.toJson()},
      {"delete", metodoDe(ApagarConta{}), ApagarConta{}.caminho(), ApagarConta{}.toJson()},
      {"look", metodoDe(GuardarCos{}), GuardarCos{cos}.caminho(), GuardarCos{cos}.toJson()},
      {"link", metodoDe(LigarCarteira{}), LigarCarteira{}.caminho(), LigarCarteira{}.toJson()},
      {"unlink", metodoDe(DesligarCarteira{}), DesligarCarteira{}.caminho(), DesligarCarteira{}.toJson()},
      {"blocked", metodoDe(LerBloqueados{}), LerBloqueados{}.caminho(), LerBloqueados{}.toJson()},
      {"ticket", metodoDe(PedirBilhete{}), PedirBilhete{}.caminho(), PedirBilhete{}.toJson()},
  };
  const std::vector<Caso> esperado = {
      {"profile", "GET", "/api/eu", Json::object()},
      {"forced profile", "GET", "/api/eu?atualizar=1", Json::object()},
      {"new account", "POST", "/api/conta", Json::object()},
      {"terms", "POST", "/api/termos", {{"versao", 3}}},
      {"name", "POST", "/api/nome", {{"nome", "Zé \"x\""}}},
      {"delete", "POST", "/api/conta/apagar", Json::object()},
      {"look", "POST", "/api/cos", {{"cos", {{"c", 7}, {"r", 15}, {"t", 1}, {"f", cos.bandeira}}}}},
      {"link", "POST", "/api/ligar", Json::object()},
      {"unlink", "POST", "/api/desligar", Json::object()},
      {"blocked", "GET", "/api/bloqueados", Json::object()},
      {"ticket", "POST", "/api/ws", Json::object()},
  };
  // Must stop the test on a mismatch: the loop takes its bound from casos and would read past the
  // end of a shorter esperado.
  ASSERT_EQ(casos.size(), esperado.size());
  for (std::size_t i = 0; i < casos.size(); ++i) {
    SCOPED_TRACE(casos[i].nome);
    EXPECT_EQ(casos[i].metodo, esperado[i].metodo);
    EXPECT_EQ(casos[i].caminho, esperado[i].caminho);
    EXPECT_EQ(casos[i].corpo, esperado[i].corpo);
  }
}

// The look's body goes out as text because its keys keep the order c, r, t, f (a plain value sorts them).
TEST(ApiConta, TheLookIsSentAsTextInItsKeyOrder) {
  const Cosmetico cos = Cosmetico::padrao.copyWith({.roupa = 2});
  const std::string t = GuardarCos{cos}.corpoTexto();
  // The exact text is compared because parsing would hide the order. With roupa set to 2, the c of
  // 3 and the t of 4 are the default's.
  EXPECT_EQ(t, R"({"cos":{"c":3,"r":2,"t":4,"f":")" + cos.bandeira + R"("}})");
  // Parsed again, the text must equal the plain value, so the two ways of writing the body can't
  // drift apart in content.
  EXPECT_EQ(Json::parse(t), GuardarCos{cos}.toJson());
  // Settled while compiling: code that chooses by this concept takes the text for the look and not
  // for a name.
  static_assert(ComCorpoTexto<GuardarCos>);
  static_assert(!ComCorpoTexto<MudarNome>);
}

// How the lobby server reads each body: strictly, none for anything it should refuse.
TEST(ApiConta, TheServerReadsEachBodyStrictly) {
  EXPECT_TRUE(CriarConta::de(Json::object()));
  EXPECT_FALSE(CriarConta::de({{"token", "mine"}}));  // a client may not choose its account
  EXPECT_FALSE(CriarConta::de(Json::array()));

  // A version must be a JSON integer, at least 1, that fits an int. 3.0 is refused although it
  // equals 3, and 1LL << 40 is refused instead of being cut: its low 32 bits are all zero.
  struct Termos {
    Json corpo;
    std::optional<int> versao;
  } termos[] = {
      {{{"versao", 3}}, 3},
      {{{"versao", 3.0}}, std::nullopt},
      {{{"versao", "3"}}, std::nullopt},
      {{{"versao", 0}}, std::nullopt},
      {{{"versao", 1LL << 40}}, std::nullopt},
      {Json::object(), std::nullopt},
  };
  for (const auto& c : termos) {
    SCOPED_TRACE(c.corpo.dump());
    const auto t = AceitarTermos::de(c.corpo);
    // Turns the reader's result into an optional version, so one comparison covers both a refusal
    // and the number read.
    EXPECT_EQ(t ? std::optional<int>(t->versao) : std::nullopt, c.versao);
  }

  EXPECT_EQ(MudarNome::de({{"nome", "Night_Owl"}})->nome, "Night_Owl");
  EXPECT_FALSE(MudarNome::de({{"nome", 12}}));
  EXPECT_FALSE(MudarNome::de(Json::object()));

  // These requests carry no data, so any object will do and an unknown key is ignored; the token
  // in a new account's body above is refused instead.
  for (const Json& objeto : {Json::object(), Json{{"x", 1}}}) {
    EXPECT_TRUE(ApagarConta::de(objeto));
    EXPECT_TRUE(LigarCarteira::de(objeto));
    EXPECT_TRUE(DesligarCarteira::de(objeto));
    EXPECT_TRUE(PedirBilhete::de(objeto));
  }
  // Json("{}") is a text that happens to hold braces, not an object, and Json() is null. Neither
  // may pass for an empty body.
  for (const Json& mau : {Json::array(), Json("{}"), Json()}) {
    EXPECT_FALSE(ApagarConta::de(mau));
    EXPECT_FALSE(LigarCarteira::de(mau));
    EXPECT_FALSE(DesligarCarteira::de(mau));
    EXPECT_FALSE(PedirBilhete::de(mau));
  }

  const Cosmetico cos = Cosmetico::padrao.copyWith({.corpo = 9});
  const auto lida = GuardarCos::de(GuardarCos{cos}.toJson());
  ASSERT_TRUE(lida);
  EXPECT_EQ(lida->cos.toJson(), cos.toJson());
  // A c of 99 refuses the whole look; it isn't pulled back into range or replaced by the default.
  EXPECT_FALSE(GuardarCos::de({{"cos", {{"c", 99}, {"r", 1}, {"t", 1}, {"f", cos.bandeira}}}}));
  EXPECT_FALSE(GuardarCos::de({{"cos", nullptr}}));
  EXPECT_FALSE(GuardarCos::de(Json::object()));
}

TEST(ApiConta, TheNewAccountsTokenMustBeAText) {
  EXPECT_EQ(ContaCriada::de({{"token", "token-1"}}).valor->token, "token-1");
  // A number isn't turned into text here, and an answer that isn't an object fails under the same
  // key as one without a token.
  for (const Json& mau : {Json{{"token", 12}}, Json{{"token", nullptr}}, Json::object(), Json::array()}) {
    SCOPED_TRACE(mau.dump());
    const auto l = ContaCriada::de(mau);
    EXPECT_FALSE(l.valor);
    EXPECT_EQ(l.falha, "token");
  }
}

TEST(ApiConta, BlockedListKeepsOrderSkipsRowsWithoutAnIdCleansNamesAndIsBounded) {
  // Eight rows, of which five stay: ids 5, 6, 9, 10 and 11. The text id, the 8.0 and the bare 42
  // are skipped because they give no integer id. A null, numeric or invisible name costs just the
  // name, since the id is enough to identify the row.
  const Json r = {{"bloqueados",
                   {{{"id", 5}, {"nome", "Raven"}},
                    {{"id", 6}, {"nome", nullptr}},
                    {{"id", "7"}, {"nome", "text id"}},
                    {{"id", 8.0}, {"nome", "float id"}},
                    42,
                    {{"id", 9}, {"nome", 12}},
                    {{"id", 10}, {"nome", "Evil\nName\u202E"}},
                    {{"id", 11}, {"nome", "\u200B"}}}}};
  const auto lido = ListaBloqueados::de(r);
  ASSERT_TRUE(lido.valor);
  const auto& l = lido.valor->bloqueados;
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[0].id, 5);
  EXPECT_EQ(l[0].nome, "Raven");
  EXPECT_EQ(l[1].id, 6);
  EXPECT_FALSE(l[1].nome);
  // Index 2 is id 9, right after id 6, which shows that the three rows between them left no gap or
  // placeholder.
  EXPECT_EQ(l[2].id, 9);
  EXPECT_FALSE(l[2].nome);
  EXPECT_EQ(l[3].nome, "Evil Name");  // one line, no direction override
  EXPECT_FALSE(l[4].nome);            // nothing left to show: "Player"

  // Unlike a bad row, a missing or wrong list fails as a whole, so that it can't be mistaken for a
  // player who has blocked nobody.
  for (const Json& mau :
       {Json::object(), Json{{"bloqueados", nullptr}}, Json{{"bloqueados", "x"}}, Json(3)}) {
    SCOPED_TRACE(mau.dump());
    const auto e = ListaBloqueados::de(mau);
    EXPECT_FALSE(e.valor);
    EXPECT_EQ(e.falha, "bloqueados");
  }

  Json muitos = {{"bloqueados", Json::array()}};
  // Rows with an id and no name are valid, so the bound alone decides how many of the 2000 remain.
  for (int i = 0; i < 2000; ++i) muitos["bloqueados"].push_back({{"id", i}});
  EXPECT_EQ(ListaBloqueados::de(muitos).valor->bloqueados.size(), conta::maxBloqueados);
}

TEST(ApiConta, LinkAnswerReadsTheCodeAndNeverInventsAUrl) {
  // A numeric code is accepted as its digits, 4711 as "4711", but true isn't a code. A url that
  // isn't text becomes empty, and even an array reads as an answer with neither.
  struct Caso {
    Json resposta;
    std::optional<std::string> codigo;
    std::string url;
  } casos[] = {
      {{{"codigo", "K7Q2"}, {"url", "https://skirmara.gg/link"}}, "K7Q2", "https://skirmara.gg/link"},
      {{{"codigo", 4711}, {"url", 3}}, "4711", ""},
      {{{"codigo", true}, {"url", nullptr}}, std::nullopt, ""},
      {Json::array(), std::nullopt, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.resposta.dump());
    const auto l = conta::Ligacao::de(c.resposta);
    ASSERT_TRUE(l.valor);
    EXPECT_EQ(l.valor->codigo, c.codigo);
    EXPECT_EQ(l.valor->url, c.url);
  }
}

TEST(ApiConta, TicketIsANonEmptyTextOrNone) {
  EXPECT_EQ(Bilhete::de({{"bilhete", "b-1"}}).valor->bilhete, "b-1");
  // An empty text counts as no ticket, so a caller that finds a value can rely on it not being
  // empty.
  for (const Json& sem : {Json{{"bilhete", ""}}, Json{{"bilhete", 5}}, Json::object(), Json::array()}) {
    SCOPED_TRACE(sem.dump());
    const auto l = Bilhete::de(sem);
    ASSERT_TRUE(l.valor);  // no ticket is not the wrong shape: the channel is tried again later
    EXPECT_FALSE(l.valor->bilhete);
  }
}

TEST(ApiConta, ProfileFromOddJson) {
  // A profile that isn't an object is refused; the objects in the table below read with defaults
  // in place of what is missing or wrong.
  EXPECT_EQ(Perfil::de(Json::array()).falha, "perfil");
  EXPECT_EQ(Perfil::de(Json("eu")).falha, "perfil");

  struct Caso {
    const char* nome;
    Json perfil;
    // Each row brings its own check, because the rows look at different fields and one expected
    // value wouldn't fit them all.
    std::function<void(const Perfil&)> verificar;
  };
  // Versions are read more loosely here than in the terms request: 3.7 is cut to 3, and 1e30 is
  // held at the largest int, since converting a double that far out of range is undefined in C++.
  // A text isn't converted and leaves the default of 1.
  const Caso casos[] = {
      {"empty", Json::object(),
       [](const Perfil& p) {
         EXPECT_FALSE(p.id);
         EXPECT_EQ(p.nome, "You");
         EXPECT_EQ(p.nivel, 1);
         EXPECT_EQ(p.versaoTermos, 1);
         EXPECT_FALSE(p.termos);
         EXPECT_FALSE(p.temCos);
         EXPECT_FALSE(p.cla);
       }},
      {"id written as 5.0 is no id", {{"id", 5.0}}, [](const Perfil& p) { EXPECT_FALSE(p.id); }},
      {"terms only for true",
       {{"termos", 1}, {"cartasLivres", "true"}},
       [](const Perfil& p) {
         EXPECT_FALSE(p.termos);
         EXPECT_FALSE(p.cartasLivres);
       }},
      {"terms version cut to an int",
       {{"versaoTermos", 3.7}},
       [](const Perfil& p) { EXPECT_EQ(p.versaoTermos, 3); }},
      {"terms version past int",
       {{"versaoTermos", 1e30}},
       [](const Perfil& p) { EXPECT_EQ(p.versaoTermos, std::numeric_limits<int>::max()); }},
      {"terms version as text",
       {{"versaoTermos", "2"}},
       [](const Perfil& p) { EXPECT_EQ(p.versaoTermos, 1); }},
      {"an unreadable look is still held by the server",
       {{"cos", {{"c", "red"}}}},
       [](const Perfil& p) {
         // temCos and cos answer different questions: whether the server sent a look, and whether
         // it could be read. Keeping them apart lets a caller tell an unreadable look from none at
         // all.
         EXPECT_TRUE(p.temCos);
         EXPECT_FALSE(p.cos);
       }},
      {"a null look is none", {{"cos", nullptr}}, [](const Perfil& p) { EXPECT_FALSE(p.temCos); }},
      {"malformed cards left out",
       {{"cartas", {{"101001", 2}, {"-5", 1}, {"x", 1}, {"7", -1}, {"8", 2.5}}}},
       [](const Perfil& p) {
         // One pair of five remains. "-5" and "x" fail as card numbers, -1 and 2.5 fail as counts,
         // and none of them spoils the valid 101001.
         EXPECT_EQ(p.cartas, (std::map<int, int>{{101001, 2}}));
       }},
      {"cards not an object",
       {{"cartas", Json::array({1, 2})}},
       [](const Perfil& p) { EXPECT_TRUE(p.cartas.empty()); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto l = Perfil::de(c.perfil);
    ASSERT_TRUE(l.valor);
    c.verificar(*l.valor);
  }
}

TEST(ApiConta, EveryAnswerSurvivesItsOwnJson) {
  // Nearly all the fields set here differ from what an empty profile gives, so a value lost on the
  // way shows up as a default in the comparison.
  Perfil p;
  p.id = 100;
  p.nome = "Falcon";
  p.nivel = 7;
  p.xp = 30;
  p.xpProximo = 200;
  p.moeda = 1500;
  p.porReclamar = 2;
  p.carteira = "0x5a3F";
  p.cartas = {{101001, 2}, {205003, 3}};
  p.cartasLivres = true;
  p.liga.nome = "Gold";
  p.liga.rp = 1200;
  p.liga.posicao = 4;
  p.temporadaAnterior = TemporadaAnterior{"Silver", 300};
  p.caixas.fechadas = 2;
  // The clan is optional and must exist before the lines below write through it.
  p.cla = ResumoCla{};
  p.cla->id = 9;
  p.cla->nome = "Night";
  p.cla->tag = "NGT";
  p.cla->max = 30;
  p.cla->souLider = true;
  p.stats = {12, 5, 37, 21};
  p.termos = true;
  p.versaoTermos = 2;
  p.temCos = true;
  p.cos = Cosmetico::padrao.copyWith({.corpo = 1});
  const auto perfil = Perfil::de(p.toJson());
  ASSERT_TRUE(perfil.valor);
  // Compared as JSON, so the nested league, season, clan and look are covered by one check.
  EXPECT_EQ(perfil.valor->toJson(), p.toJson());

  // The second row has no name; it must return as none and keep its place, not be dropped or given
  // an empty name.
  const ListaBloqueados b{{{31, "Raven"}, {32, std::nullopt}}};
  const auto bloqueados = ListaBloqueados::de(b.toJson());
  ASSERT_TRUE(bloqueados.valor);
  ASSERT_EQ(bloqueados.valor->bloqueados.size(), 2u);
  EXPECT_EQ(bloqueados.valor->bloqueados[0].nome, "Raven");
  EXPECT_FALSE(bloqueados.valor->bloqueados[1].nome);
  EXPECT_EQ(bloqueados.valor->toJson(), b.toJson());

  // The empty link matters as much as the filled one: no code must stay no code after being
  // written and read.
  for (const conta::Ligacao& l : {conta::Ligacao{"K7Q2", "https://skirmara.gg/l"}, conta::Ligacao{}}) {
    const auto lida = conta::Ligacao::de(l.toJson());
    EXPECT_EQ(lida.valor->codigo, l.codigo);
    EXPECT_EQ(lida.valor->url, l.url);
  }
  for (const Bilhete& t : {Bilhete{"b-1"}, Bilhete{}})
    EXPECT_EQ(Bilhete::de(t.toJson()).valor->bilhete, t.bilhete);
  EXPECT_EQ(ContaCriada::de(ContaCriada{"token-9"}.toJson()).valor->token, "token-9");

  // And each request the server reads back is the one sent.
  EXPECT_EQ(AceitarTermos::de(AceitarTermos{4}.toJson())->versao, 4);
  // Read by the strict server reader, so this also shows that the client writes the name in a form
  // the server accepts.
  EXPECT_EQ(MudarNome::de(MudarNome{"Ray"}.toJson())->nome, "Ray");
}

}  // namespace
}  // namespace skirmara::protocolo::api
