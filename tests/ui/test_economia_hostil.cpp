// The market and inventory screens against a hostile economy lobby: answers of 100 000 entries, absurd
// prices, a million-character name and a flood of coin changes. What a screen holds is measured by its values
// and its row widgets, never by time.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "logic/inventario.h"
#include "logic/texto.h"
#include "platform/tarefas.h"
#include "rede/sessao.h"
#include "support/economia_ui.h"
#include "ui/ecras/ecra_inventario.h"
#include "ui/ecras/ecra_mercado.h"
#include "ui/kit/carga.h"
#include "ui/kit/ecra_comum.h"

using namespace skirmara;
using namespace skirmara::teste;
using Json = nlohmann::json;

namespace {

constexpr int muitos = 100'000;
// Rows a screen may build before the player scrolls: a screenful and a screen of margin, in batches.
constexpr int linhasAntesDeRolar = 60;

Json anuncioDado(int i, const Json& nome, const Json& preco) {
  return {{"id", "a" + std::to_string(i)},
          {"modelo", 301101},
          {"nome", nome},
          {"vendedorNome", "Bruno"},
          {"referencia", 10},
          {"preco", preco},
          {"meu", false}};
}

Json itemDado(int i, const Json& nome) {
  return {{"id", "i" + std::to_string(i)},
          {"modelo", 301101},
          {"nome", nome},
          {"lugar", "helmet"},
          {"raridade", 1},
          {"referencia", 10},
          {"queima", 3},
          {"anuncio", nullptr},
          {"equipado", Json::array()}};
}

Json inventarioCom(Json itens) {
  return {{"lugares", {{"conjuntos", {Json::object(), Json::object()}}, {"ativo", 0}, {"esperaHoras", 24}}},
          {"itens", std::move(itens)}};
}

// Scrolls to the end, again and again, until no more rows come; the number built at the end.
int rolarAteAoFim(QScrollArea* rolar, const std::function<int()>& construidas) {
  int parado = 0;
  while (parado < 20) {
    const int antes = construidas();
    rolar->verticalScrollBar()->setValue(rolar->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    if (construidas() == antes)
      ++parado;
    else
      parado = 0;
  }
  return construidas();
}

struct Hostil : AmbienteEconomia {
  EcraMercado* mercado = nullptr;
  EcraInventario* inventario = nullptr;

  bool abrirMercado() {
    if (!ligar()) return false;
    mercado = abrir(new EcraMercado(*a.sessao));
    return esperarAte(
        [&] {
          return !mercado->aCarregar() && !mercado->carga()->aCarregar() &&
                 a.lobby.contar(QStringLiteral("/api/mercado")) > 0;
        },
        60000);
  }
  bool abrirItens() {
    if (!ligar()) return false;
    inventario = abrir(new EcraInventario(1, *a.sessao));
    return esperarAte([&] { return !inventario->carga()->aCarregar() && a.sessao->inventario().has_value(); },
                      60000);
  }
  // Sets the profile's coins on the lobby and has the session read them.
  bool moedas(int m) {
    eco.perfil["moeda"] = m;
    emFundo(a.sessao->atualizarPerfil(true));
    return esperarAte([&] { return a.sessao->moeda() == m; });
  }
};

}  // namespace

// 100 000 listings or items: the screen holds the bound, builds about a screenful of rows, and the last one
// it holds appears once the player scrolls to the end.
TEST(EconomiaHostil, HugeListsAreBoundedAndBuiltAsTheyScroll) {
  struct Caso {
    const char* nome;
    std::function<bool(Hostil&)> abrir;
    std::function<int(Hostil&)> mantidos;
    std::function<int(Hostil&)> construidas;
    std::function<QScrollArea*(Hostil&)> rolar;
    std::function<std::string(Hostil&)> idUltimaLinha;
    std::size_t limite;
    std::string idUltimo;
  } casos[] = {
      {"market",
       [](Hostil& t) {
         Json l = Json::array();
         // Lean entries: the flood is in their number.
         for (int i = 0; i < muitos; ++i) l.push_back({{"id", "a" + std::to_string(i)}, {"preco", 5}});
         t.eco.mercadoDado = Json{{"anuncios", std::move(l)}};
         return t.abrirMercado();
       },
       [](Hostil& t) { return static_cast<int>(t.mercado->anuncios().size()); },
       [](Hostil& t) { return static_cast<int>(t.mercado->linhas().size()); },
       [](Hostil& t) { return t.mercado->lista(); },
       [](Hostil& t) { return t.mercado->linhas().back()->anuncio().id.valor.get<std::string>(); },
       mercado::maxAnuncios, "a" + std::to_string(mercado::maxAnuncios - 1)},
      {"inventory items",
       [](Hostil& t) {
         Json l = Json::array();
         for (int i = 0; i < muitos; ++i) l.push_back({{"id", "i" + std::to_string(i)}});
         t.eco.inventarioDado = inventarioCom(std::move(l));
         return t.abrirItens();
       },
       [](Hostil& t) { return static_cast<int>(t.inventario->itens().size()); },
       [](Hostil& t) { return static_cast<int>(t.inventario->linhasItens().size()); },
       [](Hostil& t) { return t.inventario->rolarItens(); },
       [](Hostil& t) { return t.inventario->linhasItens().back()->item().id.valor.get<std::string>(); },
       inventario::maxItens, "i" + std::to_string(inventario::maxItens - 1)},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Hostil t;
    ASSERT_TRUE(c.abrir(t));
    QTest::qWait(0);
    EXPECT_EQ(c.mantidos(t), static_cast<int>(c.limite));
    EXPECT_GE(c.construidas(t), 1);
    EXPECT_LE(c.construidas(t), linhasAntesDeRolar);

    // Every row held is reachable, the last one included, and it is on screen at the end.
    EXPECT_EQ(rolarAteAoFim(c.rolar(t), [&] { return c.construidas(t); }), static_cast<int>(c.limite));
    EXPECT_EQ(c.idUltimaLinha(t), c.idUltimo);
  }
}

// A flood of coin changes: the buy buttons follow the coins, the rows stay the same widgets.
TEST(EconomiaHostil, ACoinChangeTogglesBuyWithoutRebuildingRows) {
  Hostil t;
  t.eco.outros = {{"o1", 205008, 100, 40, std::string("Bruno")},
                  {"o2", 301101, 500, 10, std::nullopt},
                  {"o3", 301101, 900, 10, std::nullopt}};
  ASSERT_TRUE(t.abrirMercado());
  ASSERT_EQ(t.mercado->linhas().size(), 3u);
  std::vector<QPointer<skirmara::detalhe::LinhaAnuncio>> antes;
  for (auto* l : t.mercado->linhas()) antes.emplace_back(l);
  const int cargas = t.a.lobby.contar(QStringLiteral("/api/mercado"));

  struct {
    int moedas;
    bool ativos[3];
  } passos[] = {{1000, {true, true, true}},
                {499, {true, false, false}},
                {50, {false, false, false}},
                {900, {true, true, true}},
                {500, {true, true, false}}};
  for (const auto& p : passos) {
    SCOPED_TRACE(p.moedas);
    ASSERT_TRUE(t.moedas(p.moedas));
    ASSERT_EQ(t.mercado->linhas().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(t.mercado->linhas()[i], antes[i].data());
      EXPECT_EQ(t.mercado->linhas()[i]->botao()->isEnabled(), p.ativos[i]) << i;
    }
  }
  EXPECT_EQ(t.a.lobby.contar(QStringLiteral("/api/mercado")), cargas);  // and the market was not reloaded
}

// Prices outside their range never offer Buy, whatever the coins, and no amount on a row shows an exponent
// or an overflowed number.
TEST(EconomiaHostil, AbsurdPricesNeverOfferBuyAndAmountsPrintPlain) {
  Hostil t;
  t.eco.perfil["moeda"] = std::numeric_limits<int>::max();
  const Json precos[] = {-1e308,
                         1e308,
                         -1,
                         12.5,
                         "cheap",
                         nullptr,
                         9223372036854775808.0,
                         std::numeric_limits<std::int64_t>::max()};
  Json l = Json::array();
  int i = 0;
  for (const Json& p : precos) {
    Json a = anuncioDado(i++, "Item", p);
    a["referencia"] = i % 2 ? Json(-1e308) : Json(1e-9);
    l.push_back(a);
  }
  t.eco.mercadoDado = Json{{"anuncios", l}};
  ASSERT_TRUE(t.abrirMercado());
  ASSERT_EQ(t.mercado->linhas().size(), std::size(precos));
  for (auto* linha : t.mercado->linhas()) {
    SCOPED_TRACE(linha->anuncio().id.valor.dump());
    EXPECT_FALSE(linha->botao()->isEnabled());
    const QString textos = linha->botao()->text() + linha->subtitulo()->text();
    EXPECT_FALSE(textos.contains(QLatin1Char('e'), Qt::CaseSensitive) &&
                 textos.contains(QRegularExpression(QStringLiteral("\\de[-+]?\\d"))))
        << textos.toStdString();
    EXPECT_FALSE(textos.contains(QStringLiteral("-9223372036854775808"))) << textos.toStdString();
  }
}

// The coin texts at the integer limits and beyond: plain digits or the compact form, never an exponent.
TEST(EconomiaHostil, CoinTextsAtTheLimitsHaveNoExponent) {
  const std::int64_t max64 = std::numeric_limits<std::int64_t>::max();
  const std::int64_t min64 = std::numeric_limits<std::int64_t>::min();
  struct {
    Json valor;
    const char* dado;
    const char* exato;
  } casos[] = {
      {max64, "999.9T+", "9223372036854775807"},
      {min64, "-999.9T+", "-9223372036854775808"},
      {std::numeric_limits<std::uint64_t>::max(), "999.9T+", "18446744073709551615"},
      {1e308, "999.9T+", "999.9T+"},
      {-1e308, "-999.9T+", "-999.9T+"},
      {1e-9, "0", "0"},
      {2.999, "3", "3"},
      {2.5, "2.5", "2.5"},
      {420.0, "420", "420"},
      {999999, "999999", "999999"},
      {1234567, "1.2M", "1234567"},
      // A text in place of a number: one line, cut.
      {"twenty coins or so, maybe", "twenty coins or…", "twenty coins or…"},
      {"a\nb", "a b", "a b"},
      {nullptr, "", ""},
  };
  for (const auto& c : casos) {
    // As a screen gets it: the amount read from the answer.
    const Montante m = Montante::de(&c.valor);
    EXPECT_EQ(ecra::textoMoedasDado(m), QString::fromUtf8(c.dado)) << c.valor.dump();
    EXPECT_EQ(ecra::textoMoedasExato(m), QString::fromUtf8(c.exato)) << c.valor.dump();
  }
  for (const double d : {static_cast<double>(max64), static_cast<double>(min64), 1e308, -1e308})
    EXPECT_FALSE(ecra::textoMoedas(d).contains(QLatin1Char('e'))) << d;
}

// A million-character name with line breaks and a direction override: one line, bounded, and the row is
// as tall as a row with a short name.
TEST(EconomiaHostil, AMillionCharacterNameIsOneBoundedLine) {
  const std::string enorme = "Evil\n\u202Ename\r\n" + std::string(1'000'000, 'W');
  struct Caso {
    const char* nome;
    std::function<bool(Hostil&)> abrir;
    std::function<std::vector<QWidget*>(Hostil&)> linhas;
  } casos[] = {
      {"market",
       [&](Hostil& t) {
         t.eco.mercadoDado = Json{{"anuncios", {anuncioDado(0, enorme, 5), anuncioDado(1, "Short", 5)}}};
         return t.abrirMercado();
       },
       [](Hostil& t) {
         return std::vector<QWidget*>(t.mercado->linhas().begin(), t.mercado->linhas().end());
       }},
      {"inventory items",
       [&](Hostil& t) {
         t.eco.inventarioDado = inventarioCom({itemDado(0, enorme), itemDado(1, "Short")});
         return t.abrirItens();
       },
       [](Hostil& t) {
         return std::vector<QWidget*>(t.inventario->linhasItens().begin(), t.inventario->linhasItens().end());
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Hostil t;
    ASSERT_TRUE(c.abrir(t));
    QTest::qWait(0);
    const auto linhas = c.linhas(t);
    ASSERT_EQ(linhas.size(), 2u);
    auto* titulo = linhas[0]->findChild<QLabel*>(QStringLiteral("tituloLinha"));
    ASSERT_TRUE(titulo);
    const QString texto = titulo->text();
    EXPECT_LE(static_cast<std::size_t>(texto.toUcs4().size()), texto::maxNome);
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Evil name W"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QLatin1Char('\n')));
    EXPECT_FALSE(texto.contains(QChar(0x202E)));
    EXPECT_EQ(linhas[0]->height(), linhas[1]->height());
  }
}
