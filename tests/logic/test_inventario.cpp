// The readers behind the inventory and market screens: lock hours, the price field, the wallet and the lists.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "logic/caixas.h"
#include "logic/inventario.h"
#include "logic/texto.h"

using namespace skirmara;
using Json = nlohmann::json;

namespace {

// A slot entry as the inventory reader gives it; none when the reader keeps no entry.
std::optional<inventario::Entrada> entradaLida(const Json& entrada) {
  // The extra braces wrap the object in an array, so the entry becomes the helmet slot of the
  // first and only set.
  const Json inv = {{"lugares", {{"conjuntos", {{{"helmet", entrada}}}}}}};
  const auto l = inventario::lugares(&inv);
  if (l.conjuntos.empty()) return std::nullopt;
  const inventario::Entrada* e = inventario::entrada(l.conjuntos[0], "helmet");
  // The entry is copied out because the pointer refers into l, which is destroyed on return.
  return e ? std::optional(*e) : std::nullopt;
}

}  // namespace

TEST(LeituraInventario, LockHoursAndPrice) {
  const std::int64_t agora = 1'800'000'000'000;
  // Any started hour counts in full: 90 minutes give 2, one millisecond gives 1, and 7,260,000 ms,
  // two hours and a minute, give 3. An exact hour stays 1. A lock that ends now or earlier gives
  // 0, as does a value that is not a number, and huge values stop at 1,000,000.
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
  for (const auto& b : bloqueios) {
    const auto e = entradaLida(b.entrada);
    ASSERT_TRUE(e) << b.entrada;
    EXPECT_EQ(inventario::horasBloqueio(&*e, agora), b.horas) << b.entrada;
  }
  EXPECT_EQ(inventario::horasBloqueio(nullptr, agora), 0);

  // Outer spaces are dropped and a sign is accepted, but the rest must be a whole number that fits
  // 64 bits. A typed -5 is still read as -5 here; unlike the listing reader, this function does
  // not refuse negative values.
  struct {
    const char* texto;
    std::optional<std::int64_t> preco;
  } precos[] = {{" 250 ", 250}, {"250", 250}, {"25.5", {}}, {"abc", {}}, {"", {}},
                {"   ", {}},    {"12a", {}},  {"-5", -5},   {"+7", 7},   {"99999999999999999999", {}}};
  for (const auto& p : precos) EXPECT_EQ(inventario::preco(p.texto), p.preco) << p.texto;
}

TEST(LeituraInventario, MalformedPartsReadAsEmpty) {
  const Json inv = {{"lugares", {{"conjuntos", {nullptr, 3}}, {"ativo", "x"}}},
                    {"itens", {1, {{"id", "a"}, {"anuncio", {{"id", 9}, {"preco", 4}}}, {"equipado", {}}}}},
                    {"nft", {{"x1", 1}, {"301101", 1}}}};
  const auto l = inventario::lugares(&inv);
  // Broken sets keep their place as empty ones, so the indexes of the sets after them do not
  // shift.
  ASSERT_EQ(l.conjuntos.size(), 2u);
  EXPECT_TRUE(l.conjuntos[1].empty());
  EXPECT_EQ(l.ativo, 0);
  const auto itens = inventario::itens(&inv);
  // The bare number is skipped, while the object is kept even though it has no name or slot.
  ASSERT_EQ(itens.size(), 1u);
  EXPECT_TRUE(itens[0].listado);
  EXPECT_FALSE(itens[0].equipado);
  // A listed item can only be taken off the market.
  EXPECT_EQ(inventario::acoes(itens[0]), std::vector<std::string>{"cancelar"});
  const auto c = inventario::candidatos(inventario::carteira(&inv), itens, "helmet");
  ASSERT_EQ(c.size(), 1u);  // the listed item is not offered; "x1" is no card number
  EXPECT_TRUE(c[0].nft);
  // The wallet has card numbers as text keys, but the reference holds a number, so the comparison
  // is with 301101 and not "301101".
  EXPECT_EQ(c[0].ref.valor, Json(301101));
  const auto a = mercado::anuncios({{"anuncios", {1, {{"id", 1}, {"preco", "cheap"}}}}});
  ASSERT_EQ(a.size(), 1u);
  EXPECT_FALSE(a[0].podeComprar(1'000'000));  // a price that is not a number is never affordable
}

// A price is whole coins and not negative; anything else is no price at all, and never affordable.
TEST(LeituraInventario, PricesOutsideTheirRangeAreRefused) {
  // This value must come back exactly, so it cannot take a detour through double, which would
  // round it up to 2^63. That same 2^63, written as a floating-point case below, is one past the
  // limit and is refused.
  const std::int64_t muito = std::numeric_limits<std::int64_t>::max();
  struct {
    Json preco;
    std::optional<std::int64_t> lido;
    bool compravelCom1000;
  } casos[] = {
      {250, 250, true},
      {250.0, 250, true},
      {0, 0, true},
      {1000, 1000, true},
      {1001, 1001, false},
      {-1, {}, false},
      {-1e308, {}, false},
      {1e308, {}, false},
      {12.5, {}, false},
      {9223372036854775808.0, {}, false},
      {muito, muito, false},
      {std::numeric_limits<std::uint64_t>::max(), {}, false},
      {"cheap", {}, false},
      {nullptr, {}, false},
      {Json::array({1}), {}, false},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(mercado::lerPreco(c.preco), c.lido) << c.preco.dump();
    const auto a = mercado::anuncios({{"anuncios", {{{"id", 1}, {"preco", c.preco}}}}});
    // A refused price does not remove the listing; it stays visible without a price.
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].preco, c.lido) << c.preco.dump();
    // The budget is inclusive: with 1000 coins a price of 1000 can be paid and 1001 cannot.
    EXPECT_EQ(a[0].podeComprar(1000), c.compravelCom1000) << c.preco.dump();
  }
}

// Long lists are cut while reading, and names come cleaned: one line, bounded, no controls or overrides.
TEST(LeituraInventario, ListsAreBoundedAndNamesCleanedWhileReading) {
  // A million characters, with a line break and a right-to-left override up front.
  const std::string nomeEnorme = "A\nB\u202E" + std::string(1'000'000, 'x');
  Json itens = Json::array();
  Json anuncios = Json::array();
  Json caixasLista = Json::array();
  // This has to stay above the limits of the three readers, or the size checks below would no
  // longer show a cut.
  const std::size_t n = 20'000;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string nome = i == 0 ? nomeEnorme : "n" + std::to_string(i);
    itens.push_back({{"id", i}, {"nome", nome}, {"modelo", 301101}, {"lugar", "helmet"}});
    anuncios.push_back({{"id", i}, {"nome", nome}, {"vendedorNome", nome}, {"preco", 5}});
    caixasLista.push_back({{"id", i}, {"ganha", 1}, {"estado", "fechada"}});
  }
  const Json inv = {{"itens", itens}};
  const auto li = inventario::itens(&inv);
  ASSERT_EQ(li.size(), inventario::maxItens);
  // Ids equal positions, so the last id being maxItens - 1 shows that the first entries were kept,
  // in order.
  EXPECT_EQ(li.back().id.valor, Json(inventario::maxItens - 1));
  const auto la = mercado::anuncios({{"anuncios", anuncios}});
  ASSERT_EQ(la.size(), mercado::maxAnuncios);
  EXPECT_EQ(la.back().id.valor, Json(mercado::maxAnuncios - 1));
  EXPECT_EQ(caixas::lista({{"caixas", caixasLista}}).size(), caixas::maxCaixas);
  // The wallet is empty here, so the candidates come from the items alone, and they have their own
  // limit.
  EXPECT_LE(inventario::candidatos(inventario::carteira(&inv), li, "helmet").size(),
            inventario::maxCandidatos);

  for (const std::string& nome : {li[0].nome, la[0].nome, *la[0].vendedorNome}) {
    // The length is counted in characters, not bytes, since names may hold multi-byte text.
    EXPECT_LE(texto::caracteres(nome), texto::maxNome);
    EXPECT_EQ(nome.find('\n'), std::string::npos);
    EXPECT_EQ(nome.find("\u202E"), std::string::npos);
    // The line break turns into a space and the override vanishes, so "A", break, "B", override
    // becomes "A B" followed by the x's.
    EXPECT_EQ(nome.rfind("A B", 0), 0u) << nome.substr(0, 10);
  }
}
