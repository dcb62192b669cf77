// The clan endpoints: each request's path and body, how the server reads a body, answers read from
// tolerant, odd and hostile JSON, and answers surviving the trip through their own JSON.
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "logic/protocolo/api_cla.h"
#include "logic/texto.h"

namespace skirmara {
namespace {

using nlohmann::json;
namespace api = protocolo::api;

// Checks the clan protocol types from both ends: what a request puts in its path and body, and
// what the de readers make of queries, bodies and answers. Most tests are tables of input and
// expected outcome walked by one loop, with the row's name or input attached to a failure. Request
// readers give an empty optional when they refuse. Answer readers give a result whose valor holds
// the answer, and for a history of the wrong shape valor is empty and falha names the key. The
// last tests send values through toJson and de and compare the two ends.
struct Envio {
  const char* nome;
  api::Metodo metodo;
  std::string caminho;
  json corpo;
};

// The method is a constant of the request type, while path and body come from the instance, so one
// call takes all three from the same request and a row can't mix two of them.
template <api::Pedido P>
Envio envio(const char* nome, const P& p) {
  return {nome, P::metodo, p.caminho(), p.toJson()};
}

TEST(ApiCla, EachRequestHasItsPathAndBody) {
  using M = api::Metodo;
  // Rows pair with esperados by position, so a new case goes at the same index in both. The
  // designated initializers matter: EntrarCla{.id = 4} leaves the code unset and its body has no
  // codigo key, while an empty code is still a code and is sent as "".
  const Envio casos[] = {
      envio("clan", api::LerCla{}),
      envio("history", api::LerMensagensCla{}),
      envio("create", api::CriarCla{"Night Owls", "NOX", true}),
      envio("create invite-only", api::CriarCla{"Quiet", "QT1", false}),
      envio("join by id", api::EntrarCla{.id = 4}),
      envio("join by code", api::EntrarCla{.codigo = "K7Q2"}),
      envio("join by an empty code", api::EntrarCla{.codigo = ""}),
      envio("leave", api::SairCla{}),
      envio("close", api::ConfigurarCla{.aberto = false}),
      envio("open", api::ConfigurarCla{.aberto = true}),
      envio("new code", api::ConfigurarCla{.novoCodigo = true}),
      envio("mute", api::SilenciarMembro{9, 1440}),
      envio("unmute", api::SilenciarMembro{11, 0}),
      envio("remove", api::ExpulsarMembro{11}),
  };
  // An empty body is spelled json::object() because plain {} would make a null json, which doesn't
  // equal an empty object.
  const Envio esperados[] = {
      {"clan", M::get, "/api/cla", json::object()},
      {"history", M::get, "/api/cla/mensagens", json::object()},
      {"create", M::post, "/api/clas", {{"nome", "Night Owls"}, {"tag", "NOX"}, {"aberto", true}}},
      {"create invite-only", M::post, "/api/clas", {{"nome", "Quiet"}, {"tag", "QT1"}, {"aberto", false}}},
      {"join by id", M::post, "/api/cla/entrar", {{"id", 4}}},
      {"join by code", M::post, "/api/cla/entrar", {{"codigo", "K7Q2"}}},
      {"join by an empty code", M::post, "/api/cla/entrar", {{"codigo", ""}}},
      {"leave", M::post, "/api/cla/sair", json::object()},
      {"close", M::post, "/api/cla/config", {{"aberto", false}}},
      {"open", M::post, "/api/cla/config", {{"aberto", true}}},
      {"new code", M::post, "/api/cla/config", {{"novoCodigo", true}}},
      {"mute", M::post, "/api/cla/silenciar", {{"jogador", 9}, {"minutos", 1440}}},
      {"unmute", M::post, "/api/cla/silenciar", {{"jogador", 11}, {"minutos", 0}}},
      {"remove", M::post, "/api/cla/expulsar", {{"jogador", 11}}},
  };
  // The loop below indexes both tables with the size of the first, so a row added to one table
  // alone must stop the build.
  static_assert(std::size(casos) == std::size(esperados));
  // The nome in esperados is for the reader and isn't compared; two rows out of step show up as a
  // wrong method, path or body.
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    SCOPED_TRACE(casos[i].nome);
    EXPECT_EQ(casos[i].metodo, esperados[i].metodo);
    EXPECT_EQ(casos[i].caminho, esperados[i].caminho);
    EXPECT_EQ(casos[i].corpo, esperados[i].corpo);
  }
}

// The search text is the one value of q: every byte but the unreserved ones encoded, so "&", "=", "#",
// "+" and "/" never split or end it.
TEST(ApiCla, SearchTextIsOneEncodedQueryValue) {
  // Encoding works byte by byte: the two bytes of \xC3\xB1 become %C3%B1, and a space becomes %20,
  // not "+". The last text is built with an explicit length of 3, since a plain C string would end
  // before its NUL byte and %00 would go untested.
  struct Caso {
    std::string texto;
    std::string caminho;
  } casos[] = {
      {"", "/api/clas?q="},
      {"rav", "/api/clas?q=rav"},
      {"a b&c=d#e", "/api/clas?q=a%20b%26c%3Dd%23e"},
      {"Lobos \xC3\xB1", "/api/clas?q=Lobos%20%C3%B1"},
      {"AZaz09-._~", "/api/clas?q=AZaz09-._~"},
      {"!*'();:@+$,/?[]%", "/api/clas?q=%21%2A%27%28%29%3B%3A%40%2B%24%2C%2F%3F%5B%5D%25"},
      {std::string("\x7F\n\0", 3), "/api/clas?q=%7F%0A%00"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(api::ProcurarClas{c.texto}.caminho(), c.caminho);
  }
}

// How the server reads each body: what the client sends reads back as it was; anything else is refused.
TEST(ApiCla, TheServerReadsTheSearchFromTheQuery) {
  // consulta is what follows the "?", without it. A missing q and an empty q both read as the
  // empty text, which is an accepted search and differs from a refusal.
  struct Caso {
    std::string consulta;
    std::optional<std::string> texto;  // none: refused
  };
  // Accepted rows show that "+" is read as a space, though the client writes %20, and that another
  // key before q is passed over. Refused rows fail at one of two steps: the escape itself is bad
  // (%zz, or cut short as in %4 and 100%), or the decoded bytes aren't valid UTF-8.
  const Caso casos[] = {
      {"", ""},
      {"q=", ""},
      {"q=night%20owls", "night owls"},
      {"q=a+b", "a b"},
      {"x=1&q=%5BNOX%5D", "[NOX]"},
      {"q=%C3%A9", "\xC3\xA9"},
      {"q=%zz", std::nullopt},
      {"q=%4", std::nullopt},
      {"q=100%", std::nullopt},
      {"q=%C3", std::nullopt},        // a broken character
      {"q=%C0%AF", std::nullopt},     // an overlong form
      {"q=%ED%A0%80", std::nullopt},  // a surrogate
      {"q=%F0%9F%A6%89", "\xF0\x9F\xA6\x89"},
  };
  for (const Caso& c : casos) {
    const auto p = api::ProcurarClas::de(c.consulta);
    // Whether the query was read is settled first; the text is then compared just for accepted
    // rows, as a refused one has none.
    ASSERT_EQ(p.has_value(), c.texto.has_value()) << c.consulta;
    if (p) {
      EXPECT_EQ(p->texto, *c.texto) << c.consulta;
    }
  }
  // What the client sends reads back as the same text.
  for (const std::string t : {"Night Owls", "100% & more", "ação"}) {
    const std::string caminho = api::ProcurarClas{t}.caminho();
    // The reader takes the query without the path, so the cut starts one past the "?". For "100% &
    // more" the path is /api/clas?q=100%25%20%26%20more and the reader gets q=100%25%20%26%20more;
    // the encoded "%" and "&" can't be taken for an escape or a separator.
    const auto p = api::ProcurarClas::de(caminho.substr(caminho.find('?') + 1));
    ASSERT_TRUE(p) << t;
    EXPECT_EQ(p->texto, t);
  }
}

// Readable bodies come first, then a table of refusals. A wrong type is refused, not converted,
// unlike in the clan answer further down, where a bad field falls back to a default.
TEST(ApiCla, BodiesReadStrictly) {
  // Comparing as JSON checks the three fields at once. The parentheses around the expected value
  // keep the macro from splitting it at the commas inside the braces.
  EXPECT_EQ(api::CriarCla::de(api::CriarCla{"Night Owls", "NOX", false}.toJson())->toJson(),
            (json{{"nome", "Night Owls"}, {"tag", "NOX"}, {"aberto", false}}));
  EXPECT_EQ(api::EntrarCla::de(api::EntrarCla{.id = 4}.toJson())->id, 4);
  // An empty code counts as given, so this body passes the rule that a join names one of id and
  // codigo; what such a code leads to isn't decided while reading.
  EXPECT_EQ(api::EntrarCla::de(api::EntrarCla{.codigo = ""}.toJson())->codigo, "");
  EXPECT_TRUE(api::SairCla::de(json::object()));
  // aberto can also be unset, as in a body that just asks for a new code. Comparing with false
  // therefore demands a value that is present and false, which a plain truth test on the optional
  // couldn't tell.
  EXPECT_EQ(api::ConfigurarCla::de({{"aberto", false}})->aberto, false);
  EXPECT_TRUE(api::ConfigurarCla::de({{"novoCodigo", true}})->novoCodigo);
  EXPECT_EQ(api::SilenciarMembro::de({{"jogador", 9}, {"minutos", 60}})->minutos, 60);
  EXPECT_EQ(api::ExpulsarMembro::de({{"jogador", 11}})->jogador, 11);

  // Each row calls the reader of a different type, so the outcome is reduced to a bool while the
  // table is built, and one loop can check them all.
  struct Recusa {
    const char* nome;
    bool recusado;
  };
  // A join needs exactly one of id and codigo, and a config must ask for something: novoCodigo
  // false alone asks for nothing. Numbers must be JSON integers, so 10.0 is refused although it
  // equals the 10 that is accepted. Minutes come from a fixed choice, as 30 is refused while 60 is
  // read. The last player id is 2^64 - 1, stored unsigned; forced into int64 it would wrap to -1
  // instead of being seen as too large.
  const Recusa recusas[] = {
      {"create without a tag", !api::CriarCla::de({{"nome", "A"}, {"aberto", true}})},
      {"create, aberto 1", !api::CriarCla::de({{"nome", "A"}, {"tag", "B"}, {"aberto", 1}})},
      {"create, a number as name", !api::CriarCla::de({{"nome", 5}, {"tag", "B"}, {"aberto", true}})},
      {"create, not an object", !api::CriarCla::de(json::array())},
      {"join with nothing", !api::EntrarCla::de(json::object())},
      {"join with both", !api::EntrarCla::de({{"id", 1}, {"codigo", "X"}})},
      {"join, id 1.5", !api::EntrarCla::de({{"id", 1.5}})},
      {"join, id as text", !api::EntrarCla::de({{"id", "1"}})},
      {"join, code as number", !api::EntrarCla::de({{"codigo", 7}})},
      {"leave, not an object", !api::SairCla::de(json("sair"))},
      {"config, nothing asked", !api::ConfigurarCla::de(json::object())},
      {"config, aberto as text", !api::ConfigurarCla::de({{"aberto", "true"}})},
      {"config, novoCodigo false only", !api::ConfigurarCla::de({{"novoCodigo", false}})},
      {"mute, 30 minutes", !api::SilenciarMembro::de({{"jogador", 9}, {"minutos", 30}})},
      {"mute, -10 minutes", !api::SilenciarMembro::de({{"jogador", 9}, {"minutos", -10}})},
      {"mute, 10.0 minutes", !api::SilenciarMembro::de({{"jogador", 9}, {"minutos", 10.0}})},
      {"mute, no player", !api::SilenciarMembro::de({{"minutos", 10}})},
      {"remove, player as text", !api::ExpulsarMembro::de({{"jogador", "9"}})},
      {"remove, player past int64", !api::ExpulsarMembro::de({{"jogador", 18446744073709551615ull}})},
  };
  for (const auto& r : recusas) EXPECT_TRUE(r.recusado) << r.nome;
}

// --------------------------------------------------------------------------------------- the clan answer

TEST(ApiCla, ClanAnswerReadsClanAndMembersLeniently) {
  // The first member is well formed apart from a count written as 420.0; the second is an object
  // with wrong types in its fields; the third isn't an object at all. The checks below follow
  // these three fates.
  const auto r = api::MeuCla::de(json::parse(R"({"cla": {"nome": "Wolves", "tag": "WLF", "max": 30,
      "aberto": 1, "souLider": true, "codigo": "AB12"},
      "membros": [{"id": 7, "nome": "Falcon", "papel": "lider", "silenciado": true, "online": true,
                   "vitorias": 420.0, "abates": 80},
                  {"id": "x", "nome": 5, "online": "yes"}, 3]})"));
  ASSERT_TRUE(r.valor);
  const api::MeuCla& m = *r.valor;
  ASSERT_TRUE(m.cla);
  EXPECT_EQ(m.cla->nome, "Wolves");
  EXPECT_EQ(m.cla->max, 30);
  EXPECT_FALSE(m.cla->aberto);  // only true counts
  EXPECT_TRUE(m.cla->souLider);
  EXPECT_EQ(m.cla->codigo, std::optional<std::string>("AB12"));
  // The bare 3 is dropped, but the object with bad fields stays as a member holding defaults, so
  // one bad field costs neither the member nor the list.
  ASSERT_EQ(m.membros.size(), 2u);
  EXPECT_TRUE(m.membros[0].lider && m.membros[0].silenciado && m.membros[0].online);
  EXPECT_EQ(m.membros[0].abates, 80);
  EXPECT_EQ(m.membros[0].vitorias, 420);  // a count written as 420.0
  // The text "x" isn't turned into a number: the id falls back to 0, and likewise the name 5 to an
  // empty text and "yes" to false.
  EXPECT_EQ(m.membros[1].id, 0);
  EXPECT_EQ(m.membros[1].nome, "");
  EXPECT_FALSE(m.membros[1].online);
}

// Whatever the shape, the clan answer reads: at worst as no clan and no members.
TEST(ApiCla, OddClanAnswersReadAsNoClan) {
  const char* casos[] = {
      R"({"cla": null, "membros": null})",
      R"({})",
      R"([])",
      R"("cla")",
      R"(null)",
      R"({"cla": 3, "membros": {}})",
      R"({"cla": [], "membros": "x"})",
  };
  for (const char* c : casos) {
    SCOPED_TRACE(c);
    const auto r = api::MeuCla::de(json::parse(c));
    // Reading must succeed here: an odd shape is an empty answer, not a failure, so callers get a
    // value to show.
    ASSERT_TRUE(r.valor);
    EXPECT_FALSE(r.valor->cla);
    EXPECT_TRUE(r.valor->membros.empty());
  }
  // The search answer is as tolerant. The bare array holds a plausible row, yet gives no clans,
  // because the list is looked for under the key "clas" alone.
  const char* buscas[] = {R"({"clas": "no"})", R"({"clas": null})", R"([{"id": 1}])", R"(7)"};
  for (const char* c : buscas) {
    SCOPED_TRACE(c);
    const auto r = api::ResultadosClas::de(json::parse(c));
    ASSERT_TRUE(r.valor);
    EXPECT_TRUE(r.valor->clas.empty());
  }
}

// Names, tags and codes from the server read as one bounded line; lists stop at what the screen shows.
TEST(ApiCla, TextsAreOneBoundedLineAndListsStopAtTheirBound) {
  // Holds a right-to-left override and two line breaks. The override is dropped and each break
  // becomes one space, giving "Eve mallory (detum)".
  const std::string rlo = "Eve\u202E\nmallory\n(detum)";
  const std::string longo(1'000'000, 'W');
  json membros = json::array();
  // Twice the bound, so the list must really be cut. Each name needs cleaning, so checking the
  // last member kept shows that the work reaches the end of the list.
  for (std::size_t i = 0; i < 2 * cla::maximoMembros; ++i) membros.push_back({{"id", i}, {"nome", rlo}});
  const auto r = api::MeuCla::de(
      {{"cla", {{"nome", longo + "\n" + longo}, {"tag", rlo}, {"codigo", rlo}, {"souLider", true}}},
       {"membros", membros}});
  ASSERT_TRUE(r.valor && r.valor->cla);
  const ResumoCla& c = *r.valor->cla;
  // The ellipsis counts towards the limit: maxNome - 1 letters and the mark make maxNome
  // characters. The mark takes three bytes in UTF-8, which is why the search check below counts
  // with texto::caracteres and not with size().
  EXPECT_EQ(c.nome, std::string(texto::maxNome - 1, 'W') + "\u2026");
  EXPECT_EQ(c.tag, "Eve mallory (detum)");
  EXPECT_EQ(c.codigo, std::optional<std::string>("Eve mallory (detum)"));
  EXPECT_EQ(cla::titulo(c), "[Eve mallory (detum)] " + c.nome);
  ASSERT_EQ(r.valor->membros.size(), cla::maximoMembros);
  EXPECT_EQ(r.valor->membros.back().nome, "Eve mallory (detum)");

  // Two entries that aren't objects go first. They must not use up places: the list still reaches
  // maximoResultados and its first clan has id 0.
  json clas = json::array({3, "x"});
  for (std::size_t i = 0; i < 2 * cla::maximoResultados; ++i)
    clas.push_back({{"id", i}, {"nome", longo}, {"tag", rlo}, {"membros", 5}, {"max", 30}, {"aberto", true}});
  const auto l = api::ResultadosClas::de({{"clas", clas}});
  ASSERT_TRUE(l.valor);
  ASSERT_EQ(l.valor->clas.size(), cla::maximoResultados);
  EXPECT_EQ(l.valor->clas[0].id, 0);
  EXPECT_EQ(texto::caracteres(l.valor->clas[0].nome), texto::maxNome);
  EXPECT_EQ(l.valor->clas[0].tag, "Eve mallory (detum)");
  EXPECT_EQ(l.valor->clas[0].membros, 5);
  // The row is open and has 5 of 30 places taken, so joining is possible; this also shows that
  // aberto, membros and max were read.
  EXPECT_TRUE(cla::podeEntrar(l.valor->clas[0]));
}

// ------------------------------------------------------------------------------------------ the history

json mensagem(json id, json nome = "Rui") {
  // id and nome are json and not typed values, so a test can put a text, a number or null there.
  // The other fields stay valid, and a refusal can then be traced to the one that was changed.
  return {{"id", std::move(id)}, {"jogador", 5}, {"nome", std::move(nome)}, {"texto", "m"}, {"ts", 1}};
}

// The history is stricter than the member list: one unreadable message refuses the whole answer
// instead of being skipped. A null or missing list is still an empty history, and a null name is
// still a message.
TEST(ApiCla, HistoryReadsItsMessagesOrTheKeyOfItsWrongShape) {
  struct Caso {
    const char* nome;
    json resposta;
    std::optional<std::size_t> tamanho;  // none: the wrong shape, "mensagens"
  } casos[] = {
      {"two, one without a name", {{"mensagens", {mensagem(1, nullptr), mensagem(2)}}}, 2},
      {"null", {{"mensagens", nullptr}}, 0},
      {"missing", json::object(), 0},
      {"not an object", json::array(), 0},
      {"a number", {{"mensagens", 3}}, std::nullopt},
      {"an object", {{"mensagens", json::object()}}, std::nullopt},
      {"an id as text", {{"mensagens", {mensagem("1")}}}, std::nullopt},
      {"a name as number", {{"mensagens", {mensagem(1, 5)}}}, std::nullopt},
      {"not an object inside", {{"mensagens", {mensagem(1), 7}}}, std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto r = api::MensagensCla::de(c.resposta);
    if (!c.tamanho) {
      EXPECT_FALSE(r.valor);
      EXPECT_EQ(r.falha, "mensagens");
      // A refused row has no value, so the checks below, which demand one, must be skipped.
      continue;
    }
    ASSERT_TRUE(r.valor);
    EXPECT_EQ(r.valor->mensagens.size(), *c.tamanho);
  }
  const auto r = api::MensagensCla::de({{"mensagens", {mensagem(1, nullptr), mensagem(2)}}});
  ASSERT_TRUE(r.valor);
  EXPECT_FALSE(r.valor->mensagens[0].nome);
  EXPECT_EQ(r.valor->mensagens[1].nome, std::optional<std::string>("Rui"));
}

// Only the newest 200 are read, in order; older ones may be anything.
TEST(ApiCla, HistoryKeepsItsNewest200WithoutReadingOlderOnes) {
  json lista = json::array();
  // Entries 1 to 50 are texts that would refuse the history if they were read. With 250 entries
  // and a bound of 200, reading starts after the first 50, so the first id kept is 51.
  for (int i = 1; i <= 250; ++i) lista.push_back(i <= 50 ? json("unreadable") : mensagem(i));
  const auto r = api::MensagensCla::de({{"mensagens", lista}});
  ASSERT_TRUE(r.valor) << r.falha;
  ASSERT_EQ(r.valor->mensagens.size(), api::MensagensCla::maximo);
  EXPECT_EQ(r.valor->mensagens.front().id, 51);
  EXPECT_EQ(r.valor->mensagens.back().id, 250);

  // Index 200 is the message with id 201, inside the window of indexes 50 to 249, so the same text
  // that was harmless before now refuses the answer.
  lista[200] = "unreadable";  // among the newest 200
  EXPECT_EQ(api::MensagensCla::de({{"mensagens", lista}}).falha, "mensagens");
}

// ------------------------------------------------------------------------------------------ round trips

TEST(ApiCla, AnswersSurviveTheirOwnJson) {
  ResumoCla lobos;
  lobos.nome = "Wolves";
  lobos.tag = "WLF";
  lobos.max = 30;
  lobos.aberto = true;
  lobos.souLider = true;
  lobos.codigo = "K7Q2";
  ResumoCla busca;
  busca.id = 2;
  busca.nome = "Ravens";
  busca.tag = "RAV";
  busca.membros = 29;
  busca.max = 30;
  // The two members have opposite values in all three flags, so a flag that is lost and reads as a
  // constant fails for one of them.
  const std::vector<cla::Membro> membros{{9, "Boss", true, false, true, 40, 300},
                                         {11, "Raven", false, true, false, 3, 9}};

  // From nothing to everything: no clan, a clan without members, and both. The first must come
  // back as no clan, not as a clan with empty fields.
  const api::MeuCla meus[] = {{}, {lobos, {}}, {lobos, membros}};
  for (const auto& m : meus) {
    const auto r = api::MeuCla::de(m.toJson());
    ASSERT_TRUE(r.valor);
    EXPECT_EQ(*r.valor, m) << m.toJson().dump();
  }
  const api::ResultadosClas buscas[] = {{}, {{busca, lobos}}};
  for (const auto& b : buscas) {
    const auto r = api::ResultadosClas::de(b.toJson());
    ASSERT_TRUE(r.valor);
    EXPECT_EQ(*r.valor, b) << b.toJson().dump();
  }
  // The first message has no name, which must come back as none and not as an empty text. The
  // second has a line break in its text, which is kept, unlike in names, and a time too large for
  // 32 bits.
  const api::MensagensCla historicos[] = {
      {}, {{{1, 0, std::nullopt, "Boss joined", 5}, {2, 9, "Boss", "hi\nall", 1700000000000}}}};
  for (const auto& h : historicos) {
    const auto r = api::MensagensCla::de(h.toJson());
    ASSERT_TRUE(r.valor) << r.falha;
    EXPECT_EQ(*r.valor, h) << h.toJson().dump();
  }
}

TEST(ApiCla, RequestsSurviveTheirOwnJson) {
  // The checks below pick the type by index, so the order here must match theirs. The fifth body
  // sets aberto and novoCodigo together, showing that a config may ask for both at once.
  const json corpos[] = {
      api::CriarCla{"Night Owls", "NOX", true}.toJson(),
      api::EntrarCla{.id = 4}.toJson(),
      api::EntrarCla{.codigo = "K7Q2"}.toJson(),
      api::ConfigurarCla{.aberto = false}.toJson(),
      api::ConfigurarCla{.aberto = true, .novoCodigo = true}.toJson(),
      api::SilenciarMembro{9, 10}.toJson(),
      api::ExpulsarMembro{11}.toJson(),
  };
  EXPECT_EQ(api::CriarCla::de(corpos[0])->toJson(), corpos[0]);
  EXPECT_EQ(api::EntrarCla::de(corpos[1])->toJson(), corpos[1]);
  EXPECT_EQ(api::EntrarCla::de(corpos[2])->toJson(), corpos[2]);
  EXPECT_EQ(api::ConfigurarCla::de(corpos[3])->toJson(), corpos[3]);
  EXPECT_EQ(api::ConfigurarCla::de(corpos[4])->toJson(), corpos[4]);
  EXPECT_EQ(api::SilenciarMembro::de(corpos[5])->toJson(), corpos[5]);
  EXPECT_EQ(api::ExpulsarMembro::de(corpos[6])->toJson(), corpos[6]);
}

}  // namespace
}  // namespace skirmara
