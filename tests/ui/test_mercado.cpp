// The market screen against the test lobby's economy: the query of each filter, affordability, buying
// with its confirmation, removing an own listing, and the way into the inventory to sell.
#include <functional>
#include <set>

#include <gtest/gtest.h>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "support/economia_ui.h"
#include "ui/ecras/ecra_inventario.h"
#include "ui/ecras/ecra_mercado.h"
#include "ui/kit/carga.h"
#include "ui/kit/controles.h"

using namespace skirmara;
using namespace skirmara::teste;
using Json = nlohmann::json;

namespace {

// Drives the market screen against a simulated lobby and checks both the requests the lobby
// recorded and what the screen then shows. A test first shapes the economy through eco, then opens
// the screen, acts on its widgets and waits for the reload that follows. The wait works by
// comparison: the test reads cargas before acting and hands that number to esperarCarga, which
// returns once a newer request was made and the screen is idle. The pointer ecra is null until a
// screen is opened, so linha and esperarCarga need an open screen first.
struct Mercado : AmbienteEconomia {
  EcraMercado* ecra = nullptr;
  // Signs in, opens the screen and waits for its first load. Being idle alone could not tell a
  // finished load from one not yet begun, so a recorded request is required too. The checks are
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  EcraMercado& abrirMercado() {
    EXPECT_TRUE(ligar());
    ecra = abrir(new EcraMercado(*a.sessao));
    EXPECT_TRUE(
        esperarAte([&] { return !ecra->aCarregar() && a.lobby.contar(QStringLiteral("/api/mercado")) > 0; }));
    return *ecra;
  }
  int cargas() const { return a.lobby.contar(QStringLiteral("/api/mercado")); }
  // The count in antes must be read before the action. With antes at 1, the wait ends when a
  // second request is recorded and neither the screen nor its Carga is loading.
  bool esperarCarga(int antes) {
    return esperarAte([&] { return cargas() > antes && !ecra->aCarregar() && !ecra->carga()->aCarregar(); });
  }
  // Gives null when no row has that id, which the tests also use as proof that a listing is gone.
  // Look the row up again after a reload instead of keeping the pointer.
  skirmara::detalhe::LinhaAnuncio* linha(const std::string& id) {
    for (auto* l : ecra->linhas())
      if (l->anuncio().id.valor == id) return l;
    return nullptr;
  }
};

}  // namespace

TEST(Mercado, EachFilterAsksTheServerWithItsQuery) {
  Mercado t;
  auto& e = t.abrirMercado();
  ASSERT_FALSE(t.pedidos("/api/mercado").empty());
  EXPECT_EQ(t.pedidos("/api/mercado").back().consulta, QString());
  EXPECT_EQ(e.chipsLugar().size(), 9u);
  EXPECT_TRUE(e.chipsLugar()[0]->isChecked());  // "All"
  EXPECT_EQ(e.rodape()->text(),
            QStringLiteral("Game items only (not NFT). Coins are earned by playing, never "
                           "bought. 10% of every sale is burned."));

  // The steps share one screen and their order matters, since each query includes the filters left
  // on by the steps before. The slot is written before meus whichever was clicked first, and a
  // second click on the own-listings chip drops meus=1.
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
    // Read anew in every pass, so the wait is for this step's request and not an earlier one.
    const int antes = t.cargas();
    p.fazer();
    ASSERT_TRUE(t.esperarCarga(antes));
    const auto ultimo = t.pedidos("/api/mercado").back();
    EXPECT_EQ(ultimo.consulta, QString::fromLatin1(p.consulta));
    EXPECT_EQ(ultimo.metodo, QByteArray("GET"));
    EXPECT_EQ(ultimo.cabecalho("authorization"), QByteArray("Bearer token-1"));
    // The question mark appears only with a query: "/api/mercado?lugar=arma" for one filter, plain
    // "/api/mercado" once all are off.
    EXPECT_EQ(e.caminho(), QStringLiteral("/api/mercado") + (*p.consulta ? QStringLiteral("?") : QString()) +
                               QString::fromLatin1(p.consulta));
  }
  EXPECT_TRUE(e.chipsLugar()[0]->isChecked());
  EXPECT_FALSE(e.chipMeus()->isChecked());
}

TEST(Mercado, BuyIsEnabledOnlyWhenTheCoinsReachThePriceAndOwnListingsOfferRemove) {
  Mercado t;
  // The prices sit on either side of the session's 500 coins: 500 can just be paid, 501 is one
  // coin short. The second listing has no seller, which the row shows as a dash.
  t.eco.outros = {{"o1", 205008, 500, 40, std::string("Bruno")}, {"o2", 301101, 501, 10, std::nullopt}};
  // An own listing at price 1 could easily be paid for, so its "Remove" cannot be a result of the
  // price.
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
  // The lobby gives the own listing its id, so the row is found by its flag instead.
  skirmara::detalhe::LinhaAnuncio* meu = nullptr;
  for (auto* l : e.linhas())
    if (l->anuncio().meu) meu = l;
  ASSERT_TRUE(meu);
  EXPECT_EQ(meu->botao()->text(), QStringLiteral("Remove"));  // never a buy button, even at price 1

  // Removing an own listing needs no confirmation and reloads.
  const Json id = meu->anuncio().id.valor;
  // The id is copied and the count taken before the click, because the reload may replace the row
  // that meu points to.
  const int antes = t.cargas();
  meu->botao()->click();
  ASSERT_TRUE(t.esperarCarga(antes));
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
  // Finding no request only means something once the declined action has run its course, so this
  // step must come before the two checks below.
  ASSERT_TRUE(t.marcar(t.ecra->acoes()));
  EXPECT_TRUE(t.pedidos("/api/mercado/comprar").empty());
  EXPECT_EQ(t.cargas(), antes);  // and no reload

  // The same row is pressed again, which also shows that declining left the listing usable. The
  // old count in antes still holds because declining caused no load.
  e.linhas()[0]->botao()->click();
  d = t.aberto<kit::Dialogo>();
  ASSERT_TRUE(d);
  botaoComTexto(d, QStringLiteral("Buy"))->click();
  ASSERT_TRUE(t.esperarCarga(antes));
  ASSERT_EQ(t.pedidos("/api/mercado/comprar").size(), 1u);
  EXPECT_EQ(t.pedidos("/api/mercado/comprar")[0].json(), (Json{{"anuncio", "o1"}}));
  EXPECT_EQ(t.avisoAtual(&e), QStringLiteral("Bought! It is in your Inventory."));
  EXPECT_TRUE(e.linhas().empty());
  EXPECT_EQ(e.vazio()->text(), QStringLiteral("Nothing for sale here yet."));
  // 500 coins less the price of 120.
  EXPECT_EQ(t.a.sessao->moeda(), 380);

  // A failed load keeps the list and tells it under the chips.
  t.eco.outros = {{"o3", 301101, 5, 10, std::nullopt}};
  // This good load puts one row in the list, so that the failed load after it has something to
  // keep.
  e.carga()->recarregar();
  ASSERT_TRUE(esperarAte([&] { return e.linhas().size() == 1 && !e.aCarregar(); }));
  t.eco.falharUmaVez(QStringLiteral("/api/mercado"), 503, "The market is closed for a moment.");
  e.carga()->recarregar();
  ASSERT_TRUE(esperarAte([&] { return e.erroTexto().has_value() && !e.aCarregar(); }));
  EXPECT_EQ(e.rotuloErro()->text(), QStringLiteral("The market is closed for a moment."));
  EXPECT_TRUE(e.rotuloErro()->isVisible());
  // The row left is o3, from the last load that succeeded.
  EXPECT_EQ(e.linhas().size(), 1u);
}

TEST(Mercado, SellOpensTheGameItemsTabAndReloadsOnReturn) {
  Mercado t;
  auto& e = t.abrirMercado();
  const int antes = t.cargas();
  e.botaoVender()->click();
  EcraInventario* inv = nullptr;
  // The cast gives null while another page is on top, so the wait ends when the inventory has
  // reached the top of the stack, and inv is then set.
  ASSERT_TRUE(
      esperarAte([&] { return (inv = qobject_cast<EcraInventario*>(t.app->pilha()->topo())) != nullptr; }));
  EXPECT_EQ(inv->aba(), 1);
  // The market lies under the inventory in the stack. Closing the inventory must uncover it again
  // with a fresh load.
  inv->fechar();
  ASSERT_TRUE(t.esperarCarga(antes));
  EXPECT_EQ(t.app->pilha()->topo(), &e);
}

// Every action a player takes on this screen, through its own buttons and dialogs: what the lobby got and
// what the screen shows after.
TEST(Mercado, EveryPlayerActionThroughTheScreensOwnWidgets) {
  // One action with its expected results. When caminho is null, no POST is checked and corpo is
  // ignored. mostra is polled until it turns true, so it should only look at the state and neither
  // change it nor use gtest checks.
  struct Caso {
    const char* nome;
    std::function<void(Mercado&)> fazer;
    const char* caminho;  // the POST it sends, or null
    Json corpo;
    std::function<bool(Mercado&)> mostra;
  };
  const Caso casos[] = {
      {"buy",
       [](Mercado& t) {
         QTest::mouseClick(t.linha("o1")->botao(), Qt::LeftButton);
         auto* d = t.aberto<kit::Dialogo>();
         // A failed ASSERT in here leaves only the lambda; the loop below looks for the fatal
         // failure and ends the test.
         ASSERT_TRUE(d);
         // The amounts in full: the dialog has the room.
         EXPECT_EQ(d->rotuloTexto()->text(), QStringLiteral("Price: 1500000 coins (reference 2500000)."));
         QTest::mouseClick(botaoComTexto(d, QStringLiteral("Buy")), Qt::LeftButton);
       },
       "/api/mercado/comprar", Json{{"anuncio", "o1"}},
       [](Mercado& t) {
         // The loop starts with 2,000,000 coins, so paying 1,500,000 leaves 500,000.
         return t.linha("o1") == nullptr && t.avisoAtual(t.ecra) == "Bought! It is in your Inventory." &&
                t.a.sessao->moeda() == 500'000;
       }},
      {"remove", [](Mercado& t) { QTest::mouseClick(t.linha("an2")->botao(), Qt::LeftButton); },
       "/api/mercado/cancelar", Json{{"anuncio", "an2"}},
       [](Mercado& t) { return t.linha("an2") == nullptr && t.linha("o1") != nullptr; }},
      {"my listings", [](Mercado& t) { QTest::mouseClick(t.ecra->chipMeus(), Qt::LeftButton); }, nullptr,
       Json(),
       [](Mercado& t) {
         return t.pedidos("/api/mercado").back().consulta == "meus=1" && t.ecra->linhas().size() == 1 &&
                t.linha("an2");
       }},
      {"slot filter",
       [](Mercado& t) { QTest::mouseClick(t.ecra->chipsLugar()[3], Qt::LeftButton); },  // "Helmet"
       nullptr, Json(),
       [](Mercado& t) {
         // Neither of the two listings is in this slot, so the list must be empty and the empty
         // text visible.
         return t.pedidos("/api/mercado").back().consulta == "lugar=helmet" && t.ecra->linhas().empty() &&
                t.ecra->vazio() && t.ecra->vazio()->isVisible();
       }},
      {"refresh",
       [](Mercado& t) {
         // The button is picked out by its tooltip among the visible ones.
         QPushButton* atualizar = nullptr;
         for (auto* b : t.ecra->findChildren<QPushButton*>())
           if (b->toolTip() == QStringLiteral("Refresh") && b->isVisible()) atualizar = b;
         ASSERT_TRUE(atualizar);
         // Added after the first load, so the third row can only appear if the screen asks the
         // lobby again.
         t.eco.outros.push_back({"o9", 301101, 5, 10, std::nullopt});
         QTest::mouseClick(atualizar, Qt::LeftButton);
       },
       nullptr, Json(), [](Mercado& t) { return t.ecra->linhas().size() == 3 && t.linha("o9"); }},
      {"sell",
       [](Mercado& t) {
         QTest::mouseClick(t.ecra->botaoVender(), Qt::LeftButton);
         EcraInventario* inv = nullptr;
         ASSERT_TRUE(esperarAte(
             [&] { return (inv = qobject_cast<EcraInventario*>(t.app->pilha()->topo())) != nullptr; }));
         EXPECT_EQ(inv->aba(), 1);
         inv->fechar();
       },
       nullptr, Json(), [](Mercado& t) { return t.app->pilha()->topo() == t.ecra; }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // A new lobby and screen for each case, so a purchase or removal in one cannot change the rows
    // or coins of the next.
    Mercado t;
    t.eco.perfil["moeda"] = 2'000'000;
    t.eco.outros = {{"o1", 205008, 1'500'000, 2'500'000, std::string("Bruno")}};
    t.eco.anunciar(t.eco.darItem(302101, 10), 7);
    auto& e = t.abrirMercado();
    ASSERT_EQ(e.linhas().size(), 2u);
    // The cases use these two rows without a null check, so both must exist before the action
    // runs.
    ASSERT_TRUE(t.linha("o1") && t.linha("an2"));
    const int antes = t.cargas();
    c.fazer(t);
    if (::testing::Test::HasFatalFailure()) return;
    if (c.caminho) {
      ASSERT_TRUE(esperarAte([&] { return !t.pedidos(c.caminho).empty(); }));
      const auto pedidos = t.pedidos(c.caminho);
      // Exactly one request: an action sent twice fails here.
      ASSERT_EQ(pedidos.size(), 1u);
      EXPECT_EQ(pedidos[0].json(), c.corpo);
    }
    // Every case must cause a market load, the purchase and the return from selling included. The
    // result is polled together with the load because the rows may change a little after the
    // request is recorded.
    ASSERT_TRUE(esperarAte([&] { return t.cargas() > antes && !e.aCarregar() && c.mostra(t); }));
  }
}

// The buy buttons follow the coins while the screen is open: a change of the session's coins enables or
// disables them without a reload of the market.
TEST(Mercado, BuyButtonsFollowTheSessionsCoins) {
  Mercado t;
  t.eco.outros = {{"o1", 205008, 600, 40, std::string("Bruno")}};
  auto& e = t.abrirMercado();
  ASSERT_TRUE(t.linha("o1"));
  EXPECT_FALSE(t.linha("o1")->botao()->isEnabled());  // 500 coins
  const int cargas = t.cargas();
  struct {
    int moeda;
    // The steps cross the price of 600 in both directions: equal is enough, 599 is one short.
    bool ativo;
  } passos[] = {{600, true}, {599, false}, {10'000, true}, {0, false}};
  for (const auto& p : passos) {
    SCOPED_TRACE(p.moeda);
    t.eco.perfil["moeda"] = p.moeda;
    // Changing the profile in the lobby does not reach the session by itself; this request brings
    // the new coins over, and the checks wait for it to finish.
    auto r = correr(t.a.sessao->atualizarPerfil());
    ASSERT_TRUE(esperarAte([&] { return r->pronta; }));
    ASSERT_TRUE(t.linha("o1"));
    EXPECT_EQ(t.linha("o1")->botao()->isEnabled(), p.ativo);
  }
  EXPECT_EQ(t.cargas(), cargas);
  (void)e;
}

// A first load that fails shows the screen's own red line under the chips over the empty text, and a later
// success clears it.
TEST(Mercado, AFailedFirstLoadShowsTheRedLineAndTheEmptyText) {
  Mercado t;
  ASSERT_TRUE(t.ligar());
  // The failure has to be armed before the screen exists, because the screen loads when it opens.
  // That is why this test signs in and opens the screen itself.
  t.eco.falharUmaVez(QStringLiteral("/api/mercado"), 503, "The market is closed for a moment.");
  t.ecra = t.abrir(new EcraMercado(*t.a.sessao));
  ASSERT_TRUE(esperarAte([&] { return t.ecra->erroTexto().has_value() && !t.ecra->aCarregar(); }));
  // The Carga shows its content view even though nothing was ever loaded; the error is told by the
  // screen's own label.
  EXPECT_EQ(t.ecra->carga()->vista(), kit::Carga::Vista::conteudo);
  EXPECT_TRUE(t.ecra->rotuloErro()->isVisible());
  EXPECT_EQ(t.ecra->rotuloErro()->text(), QStringLiteral("The market is closed for a moment."));
  ASSERT_TRUE(t.ecra->vazio());
  EXPECT_TRUE(t.ecra->vazio()->isVisible());
  EXPECT_EQ(t.ecra->vazio()->text(), QStringLiteral("Nothing for sale here yet."));
  EXPECT_TRUE(t.avisoAtual(t.ecra).isEmpty());  // no notice besides it

  const int antes = t.cargas();
  t.ecra->carga()->recarregar();
  ASSERT_TRUE(t.esperarCarga(antes));
  EXPECT_FALSE(t.ecra->rotuloErro()->isVisible());
}

// The chips carry no scroll bar under them, the last row's button stays clear of the floating Sell
// button once the list is scrolled to its end, and every row has the same gap under its title.
TEST(Mercado, SellNeverCoversARowsButtonAndTheStripHasNoScrollBar) {
  for (const QSize tamanho : {QSize(800, 600), QSize(1920, 1080), QSize(420, 700)}) {
    SCOPED_TRACE(tamanho.width());
    Mercado t;
    // The size is set before the screen opens, so its first layout is already made for it.
    t.app->resize(tamanho);
    // Prices run from 5 to 18, the two items alternate, and every third listing, starting with the
    // first, has no seller.
    for (int i = 0; i < 14; ++i)
      t.eco.outros.push_back({"o" + std::to_string(i), i % 2 ? 205008 : 301101, 5.0 + i, 10,
                              i % 3 ? std::optional<std::string>("Bruno") : std::nullopt});
    auto& e = t.abrirMercado();
    ASSERT_EQ(e.linhas().size(), 14u);
    QTest::qWait(0);
    // No bar takes room under the chips.
    EXPECT_EQ(e.faixa()->viewport()->height(), e.faixa()->height());
    EXPECT_EQ(e.faixa()->widget()->height(), e.faixa()->height());
    // The strip still scrolls sideways under the wheel when the chips do not fit.
    auto* barra = e.faixa()->horizontalScrollBar();
    // The maximum is 0 when all chips fit, and then there is nothing to scroll.
    if (barra->maximum() > 0) {
      // One notch of a vertical wheel, sent straight to the viewport, must move the strip
      // sideways.
      QWheelEvent roda(QPointF(10, 10), e.faixa()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(e.faixa()->viewport(), &roda);
      EXPECT_GT(barra->value(), 0);
    }
    e.lista()->verticalScrollBar()->setValue(e.lista()->verticalScrollBar()->maximum());
    QTest::qWait(0);
    // This rectangle and those of the row buttons are all mapped to the screen's coordinates;
    // without that they could not be compared.
    const QRect vender(e.botaoVender()->mapTo(&e, QPoint(0, 0)), e.botaoVender()->size());
    for (auto* l : e.linhas()) {
      if (!l->isVisible()) continue;
      const QRect b(l->botao()->mapTo(&e, QPoint(0, 0)), l->botao()->size());
      const QRect vista(e.lista()->viewport()->mapTo(&e, QPoint(0, 0)), e.lista()->viewport()->size());
      // A button scrolled out of the viewport cannot be covered, even if its rectangle crosses the
      // Sell button's.
      if (!vista.intersects(b)) continue;
      EXPECT_FALSE(b.intersects(vender)) << l->anuncio().id.valor;
    }
    // The same gap between title and subtitle on rows of two and of three lines.
    std::set<int> folgas;
    for (auto* l : e.linhas()) {
      auto* titulo = l->findChild<QLabel*>(QStringLiteral("tituloLinha"));
      ASSERT_TRUE(titulo);
      // The end of the title is taken from its font height, since the label itself may be taller
      // than its text.
      const int fimTitulo = titulo->geometry().top() + titulo->fontMetrics().height();
      folgas.insert(l->subtitulo()->geometry().top() - fimTitulo);
    }
    // The set keeps each different gap once, so a size of 1 means that all rows agree.
    EXPECT_EQ(folgas.size(), 1u);
  }
}
