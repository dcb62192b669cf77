// The inventory endpoints: each request's path and body and how the server reads it back, the inventory
// answer read from odd and hostile JSON, and the answer written and read again.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "logic/catalogo.h"
#include "logic/json/analisar.h"
#include "logic/protocolo/api_inventario.h"

using namespace skirmara;
namespace api = skirmara::protocolo::api;
using Json = nlohmann::json;

namespace {

// A text that fails to parse is recorded as a test failure and comes back as null Json. The
// refusal tests need that check: a typo in a case would otherwise be refused as null and seem to
// pass for the intended reason.
Json lido(const char* texto) {
  auto v = json::analisar(texto);
  EXPECT_TRUE(v.has_value()) << texto;
  return v.value_or(Json());
}

// EXPECT is used here because GoogleTest's ASSERT macros only work in functions returning void. If
// the reading gives no value, the default inventory is returned and the caller's own checks still
// run.
api::Inventario inventarioDe(const Json& j) {
  auto l = api::Inventario::de(j);
  EXPECT_TRUE(l.valor.has_value());
  return l.valor.value_or(api::Inventario{});
}

// Builds an expected amount with Montante's own JSON reader, so a case can say "the same as
// reading this value" without spelling out what the reader makes of text such as "lots".
Montante montanteDe(const Json& v) {
  return Montante::de(&v);
}

// The implicit conversion to Json keeps the type of the argument, so id(42) holds a number,
// id("it7") a text and id(nullptr) a JSON null. Equality in the tests depends on that type.
inventario::IdServidor id(Json v) {
  return {std::move(v)};
}

}  // namespace

TEST(ApiInventario, RequestsHaveTheirPathAndBodyAndReadBack) {
  EXPECT_EQ(api::LerInventario{}.caminho(), "/api/inventario");
  EXPECT_EQ(api::LerInventario::metodo, api::Metodo::get);

  struct Caso {
    api::EscolherLugar pedido;
    Json corpo;
  } lugares[] = {
      {{1, "helmet", api::Origem::nft, id(301103)},
       {{"conjunto", 1}, {"lugar", "helmet"}, {"origem", "nft"}, {"ref", 301103}}},
      {{0, "arma", api::Origem::jogo, id("it7")},
       {{"conjunto", 0}, {"lugar", "arma"}, {"origem", "jogo"}, {"ref", "it7"}}},
      // An item id goes back exactly as the server gave it, whatever its type.
      {{0, "boots", api::Origem::jogo, id(42)},
       {{"conjunto", 0}, {"lugar", "boots"}, {"origem", "jogo"}, {"ref", 42}}},
      // Emptying a slot names nothing: "origem" null and no "ref" at all.
      {{0, "personagem", api::Origem::nenhuma, id(nullptr)},
       {{"conjunto", 0}, {"lugar", "personagem"}, {"origem", nullptr}}},
  };
  // Each row is checked in both directions against the same body. For the emptied slot this means
  // that a body without "ref" must read back as a request whose id equals id(nullptr).
  for (const auto& c : lugares) {
    EXPECT_EQ(c.pedido.caminho(), "/api/lugares");
    EXPECT_EQ(c.pedido.toJson(), c.corpo);
    EXPECT_EQ(api::EscolherLugar::de(c.corpo), c.pedido) << c.corpo;
  }
  EXPECT_EQ(api::EscolherLugar::metodo, api::Metodo::post);

  EXPECT_EQ(api::UsarConjunto{1}.caminho(), "/api/lugares/conjunto");
  // The extra parentheses keep the preprocessor from splitting the braced Json at its comma and
  // passing EXPECT_EQ too many arguments.
  EXPECT_EQ(api::UsarConjunto{1}.toJson(), (Json{{"conjunto", 1}}));
  EXPECT_EQ(api::UsarConjunto::de({{"conjunto", 1}}), api::UsarConjunto{1});

  EXPECT_EQ(api::QueimarItem{id("it3")}.caminho(), "/api/itens/queimar");
  EXPECT_EQ(api::QueimarItem{id("it3")}.toJson(), (Json{{"item", "it3"}}));
  EXPECT_EQ(api::QueimarItem::de({{"item", "it3"}}), api::QueimarItem{id("it3")});
}

TEST(ApiInventario, TheServerRefusesMalformedBodies) {
  // Each rule has its own case. The set number must be a JSON integer from 0 to 7, so 8 and 1.0
  // are both refused. What "ref" may be depends on "origem": a non-negative integer for "nft",
  // something other than null for "jogo", and absent when "origem" is null. Leaving "origem" out
  // is not the same as sending null.
  const char* lugares[] = {
      R"({})",
      R"({"lugar": "helmet", "origem": null})",
      R"({"conjunto": -1, "lugar": "helmet", "origem": null})",
      R"({"conjunto": 8, "lugar": "helmet", "origem": null})",
      R"({"conjunto": 1.0, "lugar": "helmet", "origem": null})",
      R"({"conjunto": 0, "lugar": "hat", "origem": null})",
      R"({"conjunto": 0, "lugar": 3, "origem": null})",
      R"({"conjunto": 0, "lugar": "helmet"})",
      R"({"conjunto": 0, "lugar": "helmet", "origem": null, "ref": 301103})",
      R"({"conjunto": 0, "lugar": "helmet", "origem": "nft"})",
      R"({"conjunto": 0, "lugar": "helmet", "origem": "nft", "ref": "301103"})",
      R"({"conjunto": 0, "lugar": "helmet", "origem": "nft", "ref": -5})",
      R"({"conjunto": 0, "lugar": "helmet", "origem": "jogo", "ref": null})",
      R"({"conjunto": 0, "lugar": "helmet", "origem": "loja", "ref": 1})",
      R"([])",
  };
  for (const char* t : lugares) EXPECT_FALSE(api::EscolherLugar::de(lido(t))) << t;
  // The set number follows the same rule here: the text "1" is refused although it spells a valid
  // index, and 99 is out of range.
  for (const char* t : {R"({})", R"({"conjunto": "1"})", R"({"conjunto": 99})", R"(null)"})
    EXPECT_FALSE(api::UsarConjunto::de(lido(t))) << t;
  // The last case is valid JSON holding a plausible id, but the body must be an object with the id
  // under "item".
  for (const char* t : {R"({})", R"({"item": null})", R"("it3")"})
    EXPECT_FALSE(api::QueimarItem::de(lido(t))) << t;
}

// Whatever the server sends, the inventory reads: the view's set leniently, the set used in matches strictly,
// the wallet as the catalogue cards it names.
TEST(ApiInventario, OddAnswersReadWithTheirDefaults) {
  // The columns after the text are the sets kept for viewing, the index read leniently, whether a
  // set for matches was found, the wallet cards kept and the items kept.
  struct Caso {
    const char* texto;
    std::size_t conjuntos;
    int ativo;
    bool emUso;
    std::size_t carteira;
    std::size_t itens;
  } casos[] = {
      {"{}", 0, 0, false, 0, 0},
      {"[]", 0, 0, false, 0, 0},
      {R"({"lugares": 5, "nft": [], "itens": {}})", 0, 0, false, 0, 0},
      {R"({"lugares": {"conjuntos": [{}, {}], "ativo": 1}})", 2, 1, true, 0, 0},
      // 1.0 shows Set B but names no set for matches.
      {R"({"lugares": {"conjuntos": [{}, {}], "ativo": 1.0}})", 2, 1, false, 0, 0},
      {R"({"lugares": {"conjuntos": [{}, {}], "ativo": 2}})", 2, 2, false, 0, 0},
      {R"({"lugares": {"conjuntos": [{}, {}], "ativo": "1"}})", 2, 0, false, 0, 0},
      // Sets keyed by text: none to view, but the one used in matches is found.
      {R"({"lugares": {"conjuntos": {"a": {}, "b": {}}, "ativo": "b"}})", 0, 0, true, 0, 0},
      {R"({"lugares": {"conjuntos": [null, 4, [], {}], "ativo": 0}})", 4, 0, false, 0, 0},
      {R"({"lugares": {"conjuntos": [{},{},{},{},{},{},{},{},{},{}], "ativo": 9}})", 8, 9, true, 0, 0},
      // Card numbers in decimal text; malformed keys and unknown cards are not kept.
      {R"({"nft": {"101001": 1, "x": 1, "999999": 1, "-101001": 1, "": 1, "301103": 0}})", 0, 0, false, 2, 0},
      {R"({"itens": [1, null, {"id": "a"}, [], {}]})", 0, 0, false, 0, 2},
  };
  for (const auto& c : casos) {
    const auto inv = inventarioDe(lido(c.texto));
    EXPECT_EQ(inv.lugares.conjuntos.size(), c.conjuntos) << c.texto;
    // The index is not clamped to the list: two sets with "ativo" 2 give 2, which is past the end.
    // Code that indexes conjuntos with it must check the size first.
    EXPECT_EQ(inv.lugares.ativo, c.ativo) << c.texto;
    // The set for matches is looked up among the sets as sent, not in the shortened list: with ten
    // sets and "ativo" 9, only eight are kept for viewing, yet set 9 is found. In the list
    // starting with null, position 0 is kept for viewing but is no object, so no set is in use.
    EXPECT_EQ(inv.lugares.emUso.has_value(), c.emUso) << c.texto;
    // Only the key decides whether a card is held. In the wallet case 101001 and 301103 remain,
    // the latter even though its value is 0.
    EXPECT_EQ(inv.nft.size(), c.carteira) << c.texto;
    // Entries that are not objects are dropped, while an empty object still counts as an item: of
    // the five entries in the last case, two remain.
    EXPECT_EQ(inv.itens.size(), c.itens) << c.texto;
    // None of these answers gives "esperaHoras", so each must fall back to 24.
    EXPECT_EQ(inv.lugares.esperaHoras, Montante(std::int64_t{24})) << c.texto;
  }
}

TEST(ApiInventario, SlotEntriesKeepOnlyTheSlotsAndWhatTheyHold) {
  const auto inv = inventarioDe(lido(R"({"lugares": {"ativo": 0, "esperaHoras": 12.5, "conjuntos": [{
      "personagem": {"modelo": 101007, "origem": "nft", "bloqueadoAte": 1800000000000},
      "arma": {"modelo": 205008.0, "origem": "jogo"},
      "helmet": {"origem": 5},
      "vest": null,
      "boots": 301101,
      "chapeu": {"modelo": 301101}}]}})"));
  // This must be fatal, because the next line indexes the first set.
  ASSERT_EQ(inv.lugares.conjuntos.size(), 1u);
  const auto& c = inv.lugares.conjuntos[0];
  EXPECT_EQ(c.size(), 3u);  // no entry for null, a bare number or an unknown slot
  const auto* p = inventario::entrada(c, "personagem");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->modelo, 101007);
  EXPECT_TRUE(p->nft);
  EXPECT_EQ(p->bloqueadoAte, 1800000000000.0);
  ASSERT_TRUE(p->carta());
  EXPECT_EQ(p->carta()->nome, "Legendary Tank");
  const auto* a = inventario::entrada(c, "arma");
  ASSERT_TRUE(a);
  EXPECT_FALSE(a->modelo);  // a card number is a JSON integer
  // Without a card number there is nothing to look up, so carta() returns null and callers must
  // test it before using the card.
  EXPECT_EQ(a->carta(), nullptr);
  const auto* h = inventario::entrada(c, "helmet");
  ASSERT_TRUE(h);  // an entry without a card: the slot shows empty but offers "Empty slot"
  EXPECT_FALSE(h->nft);
  EXPECT_EQ(inv.lugares.esperaHoras.texto(), "12.5");
  // "ativo" is the integer 0 here, so the set for matches is the first one, with the same three
  // entries, including the helmet entry that has no card.
  EXPECT_EQ(inv.lugares.emUso, c);
}

// The typed and the JSON equipment are one reading: the same answers give the same equipment.
TEST(ApiInventario, EquipmentFromTheTypedInventoryMatchesTheAnswer) {
  // The later answers cover the awkward shapes: an nft card equipped with no wallet sent, sets
  // keyed by text, and "ativo" written as 0.0. The two overloads must agree on all of them.
  const char* respostas[] = {
      R"({"nft": {"101007": 1}, "lugares": {"ativo": 1, "conjuntos": [{}, {
          "personagem": {"modelo": 101007, "origem": "nft"}, "arma": {"modelo": 205008, "origem": "jogo"},
          "helmet": {"modelo": 302101, "origem": "jogo"}}]}})",
      R"({"lugares": {"ativo": 0, "conjuntos": [{"personagem": {"modelo": 101007, "origem": "nft"}}]}})",
      R"({"lugares": {"ativo": "b", "conjuntos": {"b": {"arma": {"modelo": 201002}}}}})",
      R"({"lugares": {"ativo": 0.0, "conjuntos": [{"arma": {"modelo": 201002}}]}})",
  };
  for (const char* t : respostas) {
    const Json j = lido(t);
    const auto inv = inventarioDe(j);
    for (const bool livres : {false, true}) {
      const Equipamento a = catalogo::equipamentoAtivo(&j, livres);
      const Equipamento b = catalogo::equipamentoAtivo(&inv, livres);
      // Equal sizes, together with finding each slot of the first in the second, prove that both
      // hold the same slots. The fatal count check also keeps at() from throwing on a missing
      // slot.
      ASSERT_EQ(a.itens.size(), b.itens.size()) << t;
      for (const auto& [lugar, item] : a.itens) {
        ASSERT_TRUE(b.itens.count(lugar)) << t;
        EXPECT_EQ(b.itens.at(lugar).carta.id, item.carta.id) << t;
        EXPECT_EQ(b.itens.at(lugar).escala, item.escala) << t;
      }
      EXPECT_DOUBLE_EQ(a.poder(), b.poder()) << t;
    }
  }
  const auto primeira = inventarioDe(lido(respostas[0]));
  // The loop above only compares the two readings with each other and would pass if both were
  // wrong in the same way, so the first answer is also checked against fixed figures.
  const Equipamento eq = catalogo::equipamentoAtivo(&primeira, false);
  // A helmet card in the vest's place is kept but does not count.
  EXPECT_EQ(eq.itens.size(), 3u);
  EXPECT_EQ(eq.validos().size(), 2u);
  EXPECT_DOUBLE_EQ(eq.poder(), 12.33);
  // The cast picks the overload, since a bare nullptr would fit both the Json and the Inventario
  // pointer. A null inventory gives empty equipment, even with the flag set.
  EXPECT_TRUE(catalogo::equipamentoAtivo(static_cast<const api::Inventario*>(nullptr), true).itens.empty());
}

TEST(ApiInventario, TheBurnAnswerTellsTheCoinsAsGiven) {
  struct {
    const char* texto;
    Montante ganho;
  } casos[] = {{R"({"ganho": 6})", std::int64_t{6}},
               {R"({"ganho": 6.5})", 6.5},
               {R"({})", std::int64_t{0}},
               {R"({"ganho": null})", std::int64_t{0}},
               {R"({"ganho": "lots"})", montanteDe("lots")},
               {R"([])", std::int64_t{0}}};
  for (const auto& c : casos) {
    const auto q = api::Queimado::de(lido(c.texto));
    ASSERT_TRUE(q.valor) << c.texto;
    EXPECT_EQ(q.valor->ganho, c.ganho) << c.texto;
    // Compares the two optionals, so the second reading must both succeed and hold the same
    // amount, including the one read from text.
    EXPECT_EQ(api::Queimado::de(q.valor->toJson()).valor, q.valor) << c.texto;
  }
}

TEST(ApiInventario, AnInventoryWrittenReadsBackTheSame) {
  api::Inventario inv;
  inventario::Conjunto a;
  a["personagem"] = {101007, true, 1.8e12};
  a["arma"] = {205008, false, std::nullopt};
  // An entry with no card is different from no entry, so it has to be written out and come back.
  // The empty second set below must likewise keep its place in the list.
  a["helmet"] = {std::nullopt, false, std::nullopt};
  inv.lugares.conjuntos = {a, {}};
  inv.lugares.ativo = 0;
  inv.lugares.esperaHoras = 36.5;
  // The reader finds the set for matches through "ativo", so this must equal the set at index 0 or
  // the comparison after the round trip fails.
  inv.lugares.emUso = a;
  // Both numbers must be catalogue cards, because the reader drops unknown ones and the wallet
  // would come back shorter.
  inv.nft = {101007, 301103};
  inventario::ItemJogo livre;
  livre.id = id("it1");
  livre.modelo = 205008;
  livre.nome = "Quantum Sniper";
  livre.lugar = "arma";
  livre.raridade = 8;
  livre.referencia = std::int64_t{20};
  livre.queima = 6.0;
  livre.equipado = true;
  // The copy changes the id from text to a number and fills the listing fields, so the round trip
  // covers both kinds of id and both states of an item.
  inventario::ItemJogo listado = livre;
  listado.id = id(77);
  listado.equipado = false;
  listado.listado = true;
  listado.anuncio = id("an2");
  listado.precoAnuncio = std::int64_t{33};
  inv.itens = {livre, listado};

  const auto lidoDeNovo = api::Inventario::de(inv.toJson());
  ASSERT_TRUE(lidoDeNovo.valor);
  EXPECT_EQ(*lidoDeNovo.valor, inv);
  // A listed item offers withdrawal and nothing else. Index 1 is the listed one because the reader
  // keeps the order of the items.
  EXPECT_EQ(inventario::acoes(lidoDeNovo.valor->itens[1]), std::vector<std::string>{"cancelar"});
}

// A hostile answer is cut while it is read: no screen ever holds more than it shows, and numbers past any
// sane range read as nothing or as their bound, never as an overflow.
TEST(ApiInventario, HugeAnswersAndAbsurdNumbersAreCutWhileReading) {
  Json itens = Json::array();
  for (std::size_t i = 0; i < inventario::maxItens + 500; ++i)
    itens.push_back({{"id", i}, {"modelo", 205008}});
  Json carteira = Json::object();
  // These keys are well-formed numbers, from "91000000" to "91049999", but name no card. The real
  // ids are added after them, and the size check below shows that the flood pushes none of them
  // out.
  for (int i = 0; i < 50'000; ++i) carteira["9" + std::to_string(1'000'000 + i)] = 1;
  for (const auto& c : catalogo::cartas()) carteira[std::to_string(c.id)] = 1;
  Json conjuntos = Json::array();
  for (int i = 0; i < 1000; ++i) conjuntos.push_back({{"arma", {{"modelo", 205008}}}});
  const auto inv =
      inventarioDe({{"itens", itens}, {"nft", carteira}, {"lugares", {{"conjuntos", conjuntos}}}});
  ASSERT_EQ(inv.itens.size(), inventario::maxItens);
  // The cut keeps the first items in the order sent. Ids start at 0, so the last one kept is
  // maxItens - 1.
  EXPECT_EQ(inv.itens.back().id.valor, Json(inventario::maxItens - 1));
  EXPECT_EQ(inv.nft.size(), catalogo::cartas().size());  // only catalogue cards are kept
  EXPECT_EQ(inv.lugares.conjuntos.size(), inventario::maxConjuntos);

  // The first four numbers cannot be card numbers: a float, two integers too large for an int
  // (2147483648 is one past its maximum) and a negative. The lock times are bounded instead: a
  // huge one gives 1,000,000 hours, while a negative or a text gives 0.
  struct {
    const char* entrada;
    std::optional<int> modelo;
    int horas;  // hours left on the lock, seen at 0 ms
  } entradas[] = {
      {R"({"modelo": 1e300})", std::nullopt, 0},
      {R"({"modelo": 18446744073709551615})", std::nullopt, 0},
      {R"({"modelo": -205008})", std::nullopt, 0},
      {R"({"modelo": 2147483648})", std::nullopt, 0},
      {R"({"modelo": 205008, "bloqueadoAte": -1e300})", 205008, 0},
      {R"({"modelo": 205008, "bloqueadoAte": 1e300})", 205008, 1'000'000},
      {R"({"modelo": 205008, "bloqueadoAte": 18446744073709551615})", 205008, 1'000'000},
      {R"({"modelo": 205008, "bloqueadoAte": "tomorrow"})", 205008, 0},
  };
  for (const auto& c : entradas) {
    // The extra pair of braces around "arma" makes "conjuntos" an array holding one object. With
    // one pair fewer it would be an object keyed by "arma", which is read as sets keyed by text.
    const Json resposta = {{"lugares", {{"ativo", 0}, {"conjuntos", {{{"arma", lido(c.entrada)}}}}}}};
    const auto l = inventarioDe(resposta);
    ASSERT_EQ(l.lugares.conjuntos.size(), 1u) << c.entrada;
    const auto* e = inventario::entrada(l.lugares.conjuntos[0], "arma");
    ASSERT_TRUE(e) << c.entrada;
    EXPECT_EQ(e->modelo, c.modelo) << c.entrada;
    EXPECT_EQ(inventario::horasBloqueio(e, 0), c.horas) << c.entrada;
  }
  // Only set 0 exists, so a careless narrowing would show: the low 32 bits of -9223372036854775808
  // are all zero, and cut to an int it would name that set.
  for (const char* ativo : {"1e300", "-1e300", "18446744073709551615", "-9223372036854775808"}) {
    const auto l = inventarioDe(
        lido((std::string(R"({"lugares": {"conjuntos": [{}], "ativo": )") + ativo + "}}").c_str()));
    EXPECT_FALSE(l.lugares.emUso) << ativo;  // names no set
  }
}
