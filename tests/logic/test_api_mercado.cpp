// The market endpoints: the listing query, the bodies of buying, listing and withdrawing and how the server
// reads them back, the listings read from odd answers, and the answer written and read again.
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "logic/json/analisar.h"
#include "logic/protocolo/api_mercado.h"

using namespace skirmara;
namespace api = skirmara::protocolo::api;
using Json = nlohmann::json;

namespace {

// Returns null Json after recording a failure, so a mistyped case cannot pass unnoticed as a
// refused body.
Json lido(const char* texto) {
  auto v = json::analisar(texto);
  EXPECT_TRUE(v.has_value()) << texto;
  return v.value_or(Json());
}

inventario::IdServidor id(Json v) {
  return {std::move(v)};
}

}  // namespace

TEST(ApiMercado, TheListingQueryFollowsTheFilters) {
  struct {
    std::optional<std::string> lugar;
    bool meus;
    const char* caminho;
  } casos[] = {
      {std::nullopt, false, "/api/mercado"},
      {std::nullopt, true, "/api/mercado?meus=1"},
      {"arma", false, "/api/mercado?lugar=arma"},
      {"arma", true, "/api/mercado?lugar=arma&meus=1"},
      {"cosmetico", true, "/api/mercado?lugar=cosmetico&meus=1"},
      // A key is query-encoded: it can never add a parameter of its own.
      {"a&b=c", false, "/api/mercado?lugar=a%26b%3Dc"},
      {"é ?#", false, "/api/mercado?lugar=%C3%A9%20%3F%23"},
  };
  for (const auto& c : casos) {
    // A filter that is not set adds no parameter, so with neither there is no "?" at all. When
    // both are set, "lugar" comes before "meus".
    const api::LerMercado pedido{c.lugar, c.meus};
    EXPECT_EQ(pedido.caminho(), c.caminho);
    // The server reads back every query of a filter the screen offers.
    const std::string_view caminho = c.caminho;
    const auto q = caminho.find('?');
    // Keeps only what follows the "?", so "/api/mercado?lugar=arma" is read as "lugar=arma". A
    // path without a query passes empty text, which must read as no filters.
    const auto lido = api::LerMercado::deConsulta(q == std::string_view::npos ? "" : caminho.substr(q + 1));
    if (!c.lugar || *c.lugar == "arma" || *c.lugar == "cosmetico")
      EXPECT_EQ(lido, pedido) << c.caminho;
    else
      EXPECT_FALSE(lido) << c.caminho;  // no such slot
  }
  EXPECT_EQ(api::LerMercado::metodo, api::Metodo::get);
  // The reader accepts the parameters in either order and decodes escapes before matching the
  // slot: %61 is "a", so the key becomes "arma".
  EXPECT_EQ(api::LerMercado::deConsulta("meus=1&lugar=%61rma"), (api::LerMercado{"arma", true}));
  // "meus" may only be 1, and leaving it out is how false is said. Repeated parameters, empty
  // parts around "&", unknown names and broken escapes refuse the whole query. The %00 decodes to
  // a NUL character, which makes the key longer than "arma" and so no known slot.
  for (const char* q : {"meus=0", "meus", "lugar=", "lugar=arma&lugar=vest", "meus=1&meus=1", "lugar=arma&",
                        "&meus=1", "x=1", "lugar=%6", "lugar=%zzrma", "lugar=ARMA", "lugar=arma%00"})
    EXPECT_FALSE(api::LerMercado::deConsulta(q)) << q;
}

TEST(ApiMercado, RequestsHaveTheirBodyAndReadBack) {
  EXPECT_EQ(api::ComprarAnuncio{id("a1")}.caminho(), "/api/mercado/comprar");
  EXPECT_EQ(api::ComprarAnuncio{id("a1")}.toJson(), (Json{{"anuncio", "a1"}}));
  EXPECT_EQ(api::ComprarAnuncio::de({{"anuncio", "a1"}}), api::ComprarAnuncio{id("a1")});
  EXPECT_EQ(api::CancelarAnuncio{id(9)}.caminho(), "/api/mercado/cancelar");
  EXPECT_EQ(api::CancelarAnuncio{id(9)}.toJson(), (Json{{"anuncio", 9}}));
  EXPECT_EQ(api::CancelarAnuncio::de({{"anuncio", 9}}), api::CancelarAnuncio{id(9)});
  const api::VenderItem venda{id("it4"), 250};
  EXPECT_EQ(venda.caminho(), "/api/mercado/vender");
  EXPECT_EQ(venda.toJson(), (Json{{"item", "it4"}, {"preco", 250}}));
  EXPECT_TRUE(venda.toJson()["preco"].is_number_integer());  // whole coins, never 250.0
  EXPECT_EQ(api::VenderItem::de(venda.toJson()), venda);
  for (auto m : {api::ComprarAnuncio::metodo, api::CancelarAnuncio::metodo, api::VenderItem::metodo})
    EXPECT_EQ(m, api::Metodo::post);

  // Buying and withdrawing share one body shape, so the same malformed bodies must be refused by
  // both.
  for (const char* t : {R"({})", R"({"anuncio": null})", R"([])"}) {
    EXPECT_FALSE(api::ComprarAnuncio::de(lido(t))) << t;
    EXPECT_FALSE(api::CancelarAnuncio::de(lido(t))) << t;
  }
  // The price in a request must be a JSON integer, so 25.5 and the text "25" are refused, and so
  // is a null item id.
  for (const char* t : {R"({"item": "it4"})", R"({"preco": 5})", R"({"item": "it4", "preco": 25.5})",
                        R"({"item": "it4", "preco": "25"})", R"({"item": null, "preco": 5})"})
    EXPECT_FALSE(api::VenderItem::de(lido(t))) << t;
}

TEST(ApiMercado, OddAnswersReadAsAnEmptyOrShorterMarket) {
  struct {
    const char* texto;
    std::size_t anuncios;
  } casos[] = {
      {"{}", 0},
      {R"({"anuncios": null})", 0},
      {R"({"anuncios": {"id": 1}})", 0},
      {R"({"anuncios": [1, "a", null, [], {}]})", 1},
      {R"({"anuncios": [{"id": 1, "modelo": "301101", "vendedorNome": 5, "meu": 1, "preco": 3.0}]})", 1},
  };
  for (const auto& c : casos) {
    const auto l = api::ListaMercado::de(lido(c.texto));
    // Odd content is never a failed reading: the value is present even when no listing is kept. Of
    // the five entries in the fourth case only the empty object counts.
    ASSERT_TRUE(l.valor) << c.texto;
    EXPECT_EQ(l.valor->anuncios.size(), c.anuncios) << c.texto;
  }
  // The listing is copied because the list it comes from is a temporary that ends with this
  // statement; a reference into it would dangle.
  const auto a = api::ListaMercado::de(lido(casos[4].texto)).valor->anuncios.at(0);
  EXPECT_FALSE(a.modelo);        // a card number is a number
  EXPECT_FALSE(a.vendedorNome);  // shown as "—"
  EXPECT_FALSE(a.meu);           // only true is true
  // The answer reader takes the whole float 3.0 as a price of 3.
  EXPECT_EQ(a.preco, 3);
}

TEST(ApiMercado, AMarketWrittenReadsBackTheSame) {
  mercado::Anuncio outro;
  outro.id = id("a1");
  outro.modelo = 205008;
  outro.nome = "Quantum Sniper";
  outro.vendedorNome = "Bruno";
  outro.referencia = 12.5;
  outro.preco = 40;
  mercado::Anuncio meu;
  meu.id = id(7);
  meu.nome = "Item";
  // The largest 64-bit integer has no exact double, so the final comparison holds only if the
  // amount stays an integer through writing and reading.
  meu.referencia = std::int64_t{std::numeric_limits<std::int64_t>::max()};
  meu.meu = true;
  const api::ListaMercado lista{{outro, meu}};
  const auto de = api::ListaMercado::de(lista.toJson());
  ASSERT_TRUE(de.valor);
  EXPECT_EQ(*de.valor, lista);
}

TEST(ApiMercado, AHugeMarketIsCutWhileReading) {
  Json lista = Json::array();
  // Odd positions carry a price far too large and even ones a negative price, so both kinds are
  // among the listings kept.
  for (std::size_t i = 0; i < mercado::maxAnuncios + 300; ++i)
    lista.push_back({{"id", i}, {"preco", i % 2 ? Json(1e300) : Json(-1)}, {"modelo", 1e300}});
  const auto l = api::ListaMercado::de({{"anuncios", lista}});
  ASSERT_TRUE(l.valor);
  ASSERT_EQ(l.valor->anuncios.size(), mercado::maxAnuncios);
  // The listings kept are the first ones sent, so the last id is one below the limit.
  EXPECT_EQ(l.valor->anuncios.back().id.valor, Json(mercado::maxAnuncios - 1));
  for (const auto& a : l.valor->anuncios) {
    // An absurd price is no price: such a listing is never offered for sale, whatever the coins.
    EXPECT_FALSE(a.preco);
    // Asking with the largest possible balance rules out a lack of coins as the reason for the
    // refusal.
    EXPECT_FALSE(a.podeComprar(std::numeric_limits<std::int64_t>::max()));
    EXPECT_FALSE(a.modelo);
  }
}
