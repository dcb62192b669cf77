// The readers behind the inventory and market screens: lock hours, the price field and the market query.
#include <gtest/gtest.h>

#include "logic/inventario.h"

using namespace skirmara;
using Json = nlohmann::json;

TEST(LeituraInventario, LockHoursPriceAndQuery) {
  const std::int64_t agora = 1'800'000'000'000;
  struct {
    Json entrada;
    int horas;
  } bloqueios[] = {{{{"bloqueadoAte", agora + 90 * 60'000}}, 2},
                   {{{"bloqueadoAte", agora + 1}}, 1},
                   {{{"bloqueadoAte", agora + 7'260'000}}, 3},
                   {{{"bloqueadoAte", agora + 3'600'000}}, 1},
                   {{{"bloqueadoAte", agora}}, 0},
                   {{{"bloqueadoAte", agora - 1}}, 0},
                   {Json::object(), 0},
                   {{{"bloqueadoAte", "soon"}}, 0},
                   {{{"bloqueadoAte", 1e300}}, 1'000'000}};
  for (const auto& b : bloqueios)
    EXPECT_EQ(inventario::horasBloqueio(&b.entrada, agora), b.horas) << b.entrada;

  struct {
    const char* texto;
    std::optional<std::int64_t> preco;
  } precos[] = {{" 250 ", 250}, {"250", 250}, {"25.5", {}}, {"abc", {}}, {"", {}},
                {"   ", {}},    {"12a", {}},  {"-5", -5},   {"+7", 7},   {"99999999999999999999", {}}};
  for (const auto& p : precos) EXPECT_EQ(inventario::preco(p.texto), p.preco) << p.texto;

  EXPECT_EQ(mercado::caminho(std::nullopt, false), "/api/mercado");
  EXPECT_EQ(mercado::caminho(std::nullopt, true), "/api/mercado?meus=1");
  EXPECT_EQ(mercado::caminho("arma", true), "/api/mercado?lugar=arma&meus=1");
  EXPECT_EQ(mercado::caminho("a&b=c", false), "/api/mercado?lugar=a%26b%3Dc");
}

TEST(LeituraInventario, MalformedPartsReadAsEmpty) {
  const Json inv = {{"lugares", {{"conjuntos", {nullptr, 3}}, {"ativo", "x"}}},
                    {"itens", {1, {{"id", "a"}, {"anuncio", {{"id", 9}, {"preco", 4}}}, {"equipado", {}}}}},
                    {"nft", {{"x1", 1}, {"301101", 1}}}};
  const auto l = inventario::lugares(&inv);
  ASSERT_EQ(l.conjuntos.size(), 2u);
  EXPECT_TRUE(l.conjuntos[1].empty());
  EXPECT_EQ(l.ativo, 0);
  const auto itens = inventario::itens(&inv);
  ASSERT_EQ(itens.size(), 1u);
  EXPECT_TRUE(itens[0].listado);
  EXPECT_FALSE(itens[0].equipado);
  EXPECT_EQ(inventario::acoes(itens[0]), std::vector<std::string>{"cancelar"});
  const auto c = inventario::candidatos(&inv, "helmet");
  ASSERT_EQ(c.size(), 1u);  // the listed item is not offered; "x1" is no card number
  EXPECT_EQ(c[0].escolha, (Json{{"origem", "nft"}, {"ref", 301101}}));
  const auto a = mercado::anuncios({{"anuncios", {1, {{"id", 1}, {"preco", "cheap"}}}}});
  ASSERT_EQ(a.size(), 1u);
  EXPECT_FALSE(a[0].podeComprar(1'000'000));  // a price that is not a number is never affordable
}
