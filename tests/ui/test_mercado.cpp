// The market screen against the test lobby's economy: the query of each filter, affordability, buying
// with its confirmation, removing an own listing, and the way into the inventory to sell.
#include <gtest/gtest.h>

#include "support/economia_ui.h"
#include "ui/ecra_inventario.h"
#include "ui/ecra_mercado.h"
#include "ui/kit_carga.h"
#include "ui/kit_controles.h"

using namespace skirmara;
using namespace skirmara::teste;
using Json = nlohmann::json;

namespace {

struct Mercado : AmbienteEconomia {
  EcraMercado* ecra = nullptr;
  EcraMercado& abrirMercado() {
    EXPECT_TRUE(ligar());
    ecra = abrir(new EcraMercado(*a.sessao));
    EXPECT_TRUE(
        esperarAte([&] { return !ecra->aCarregar() && a.lobby.contar(QStringLiteral("/api/mercado")) > 0; }));
    return *ecra;
  }
  int cargas() const { return a.lobby.contar(QStringLiteral("/api/mercado")); }
  void esperarCarga(int antes) {
    EXPECT_TRUE(
        esperarAte([&] { return cargas() > antes && !ecra->aCarregar() && !ecra->carga()->aCarregar(); }));
  }
  skirmara::detalhe::LinhaAnuncio* linha(const std::string& id) {
    for (auto* l : ecra->linhas())
      if (l->anuncio().id == id) return l;
    return nullptr;
  }
};

}  // namespace

TEST(Mercado, EachFilterAsksTheServerWithItsQuery) {
  Mercado t;
  auto& e = t.abrirMercado();
  EXPECT_EQ(t.pedidos("/api/mercado").back().consulta, QString());
  EXPECT_EQ(e.chipsLugar().size(), 9u);
  EXPECT_TRUE(e.chipsLugar()[0]->isChecked());  // "All"
  EXPECT_EQ(e.rodape()->text(),
            QStringLiteral("Game items only (not NFT). Coins are earned by playing, never "
                           "bought. 10% of every sale is burned."));

  struct {
    std::function<void()> fazer;
    const char* consulta;
  } passos[] = {
      {[&] { e.chipMeus()->click(); }, "meus=1"},
      {[&] { e.chipsLugar()[2]->click(); }, "lugar=arma&meus=1"},  // "Weapon"
      {[&] { e.chipsLugar()[2]->click(); }, "lugar=arma&meus=1"},  // the selected chip reloads the same
      {[&] { e.chipMeus()->click(); }, "lugar=arma"},
      {[&] { e.chipsLugar()[8]->click(); }, "lugar=cosmetico"},
      {[&] { e.chipsLugar()[0]->click(); }, ""},
  };
  for (const auto& p : passos) {
    const int antes = t.cargas();
    p.fazer();
    t.esperarCarga(antes);
    const auto ultimo = t.pedidos("/api/mercado").back();
    EXPECT_EQ(ultimo.consulta, QString::fromLatin1(p.consulta));
    EXPECT_EQ(ultimo.metodo, QByteArray("GET"));
    EXPECT_EQ(ultimo.cabecalho("authorization"), QByteArray("Bearer token-1"));
    EXPECT_EQ(e.caminho(), QStringLiteral("/api/mercado") + (*p.consulta ? QStringLiteral("?") : QString()) +
                               QString::fromLatin1(p.consulta));
  }
  EXPECT_TRUE(e.chipsLugar()[0]->isChecked());
  EXPECT_FALSE(e.chipMeus()->isChecked());
}

TEST(Mercado, BuyIsEnabledOnlyWhenTheCoinsReachThePriceAndOwnListingsOfferRemove) {
  Mercado t;
  t.eco.outros = {{"o1", 205008, 500, 40, std::string("Bruno")}, {"o2", 301101, 501, 10, std::nullopt}};
  t.eco.anunciar(t.eco.darItem(302101, 10), 1);
  auto& e = t.abrirMercado();
  ASSERT_EQ(e.linhas().size(), 3u);
  EXPECT_EQ(t.a.sessao->moeda(), 500);

  auto* igual = t.linha("o1");
  ASSERT_TRUE(igual);
  EXPECT_EQ(igual->botao()->text(), QStringLiteral("500"));
  EXPECT_TRUE(igual->botao()->isEnabled());
  EXPECT_TRUE(igual->subtitulo()->text().endsWith(QStringLiteral("\nSeller Bruno · reference 40")));
  auto* maisUm = t.linha("o2");
  EXPECT_FALSE(maisUm->botao()->isEnabled());
  EXPECT_TRUE(maisUm->subtitulo()->text().endsWith(QStringLiteral("\nSeller — · reference 10")));
  skirmara::detalhe::LinhaAnuncio* meu = nullptr;
  for (auto* l : e.linhas())
    if (l->anuncio().meu) meu = l;
  ASSERT_TRUE(meu);
  EXPECT_EQ(meu->botao()->text(), QStringLiteral("Remove"));  // never a buy button, even at price 1

  // Removing an own listing needs no confirmation and reloads.
  const Json id = meu->anuncio().id;
  const int antes = t.cargas();
  meu->botao()->click();
  t.esperarCarga(antes);
  ASSERT_EQ(t.pedidos("/api/mercado/cancelar").size(), 1u);
  EXPECT_EQ(t.pedidos("/api/mercado/cancelar")[0].json(), (Json{{"anuncio", id}}));
  EXPECT_EQ(e.linhas().size(), 2u);
}

TEST(Mercado, BuyingAsksFirstAndDecliningSendsNothing) {
  Mercado t;
  t.eco.outros = {{"o1", 205008, 120, 40, std::string("Bruno")}};
  auto& e = t.abrirMercado();
  ASSERT_EQ(e.linhas().size(), 1u);
  const int antes = t.cargas();
  e.linhas()[0]->botao()->click();
  auto* d = t.aberto<kit::Dialogo>();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->rotuloTitulo()->text(), QStringLiteral("Buy Quantum Sniper?"));
  EXPECT_EQ(d->rotuloTexto()->text(), QStringLiteral("Price: 120 coins (reference 40)."));
  botaoComTexto(d, QStringLiteral("Cancel"))->click();
  pausa(60);
  EXPECT_TRUE(t.pedidos("/api/mercado/comprar").empty());
  EXPECT_EQ(t.cargas(), antes);  // and no reload

  e.linhas()[0]->botao()->click();
  d = t.aberto<kit::Dialogo>();
  ASSERT_TRUE(d);
  botaoComTexto(d, QStringLiteral("Buy"))->click();
  t.esperarCarga(antes);
  ASSERT_EQ(t.pedidos("/api/mercado/comprar").size(), 1u);
  EXPECT_EQ(t.pedidos("/api/mercado/comprar")[0].json(), (Json{{"anuncio", "o1"}}));
  EXPECT_EQ(t.avisoAtual(&e), QStringLiteral("Bought! It is in your Inventory."));
  EXPECT_TRUE(e.linhas().empty());
  EXPECT_EQ(e.vazio()->text(), QStringLiteral("Nothing for sale here yet."));
  EXPECT_EQ(t.a.sessao->moeda(), 380);

  // A failed load keeps the list and tells it under the chips.
  t.eco.outros = {{"o3", 301101, 5, 10, std::nullopt}};
  e.carga()->recarregar();
  ASSERT_TRUE(esperarAte([&] { return e.linhas().size() == 1 && !e.aCarregar(); }));
  t.eco.falharUmaVez(QStringLiteral("/api/mercado"), 503, "The market is closed for a moment.");
  e.carga()->recarregar();
  ASSERT_TRUE(esperarAte([&] { return e.erroTexto().has_value() && !e.aCarregar(); }));
  EXPECT_EQ(e.rotuloErro()->text(), QStringLiteral("The market is closed for a moment."));
  EXPECT_TRUE(e.rotuloErro()->isVisible());
  EXPECT_EQ(e.linhas().size(), 1u);
}

TEST(Mercado, SellOpensTheGameItemsTabAndReloadsOnReturn) {
  Mercado t;
  auto& e = t.abrirMercado();
  const int antes = t.cargas();
  e.botaoVender()->click();
  EcraInventario* inv = nullptr;
  ASSERT_TRUE(
      esperarAte([&] { return (inv = qobject_cast<EcraInventario*>(t.app->pilha()->topo())) != nullptr; }));
  EXPECT_EQ(inv->aba(), 1);
  inv->fechar();
  t.esperarCarga(antes);
  EXPECT_EQ(t.app->pilha()->topo(), &e);
}
