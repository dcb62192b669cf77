// The inventory screen against the test lobby's economy: locks, the slot chooser, the game items' menus,
// the price dialog, the stats of the set used in matches, and what the peer received.
#include <gtest/gtest.h>
#include <functional>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "logic/catalogo.h"
#include "support/economia_ui.h"
#include "ui/ecras/ecra_inventario.h"
#include "ui/kit/carga.h"
#include "ui/kit/cartas.h"
#include "ui/kit/controles.h"

using namespace skirmara;
using namespace skirmara::teste;
using Json = nlohmann::json;

namespace {

// The first digits of an id go with its slot in these tests: 101007 is put in personagem, 205008
// in arma and 301103 in helmet, so a replacement id should keep the prefix.
constexpr int tankLendario = 101007;    // Legendary Tank
constexpr int sniperQuantico = 205008;  // Quantum Sniper
constexpr int capaceteRaro = 301103;    // Rare Light Helmet
constexpr int capaceteDivino = 301309;  // Divine Heavy Helmet

// Each test makes its own, so the economy a test fills and the requests it reads are its own. ecra
// is null until a screen is opened, and recarregar and item need it set.
struct Inventario : AmbienteEconomia {
  EcraInventario* ecra = nullptr;
  // Fill the economy before this call, since the screen loads it on opening. The wait also asks
  // for the seven slot rows, because an idle loader alone could mean that the load has not begun.
  // ASSERT cannot be used in a function that returns a value, hence EXPECT.
  EcraInventario& abrirInventario(int aba = 0) {
    EXPECT_TRUE(ligar());
    ecra = abrir(new EcraInventario(aba, *a.sessao));
    EXPECT_TRUE(esperarAte([&] { return !ecra->carga()->aCarregar() && ecra->linhas().size() == 7; }));
    return *ecra;
  }
  // Waits for a running load to end before counting, so its request is not taken for the new one.
  // The second wait needs a higher count too, so it cannot pass before the new request has reached
  // the lobby.
  void recarregar() {
    EXPECT_TRUE(esperarAte([&] { return !ecra->carga()->aCarregar(); }));
    const int antes = a.lobby.contar(QStringLiteral("/api/inventario"));
    ecra->carga()->recarregar();
    EXPECT_TRUE(esperarAte([&] {
      return a.lobby.contar(QStringLiteral("/api/inventario")) > antes && !ecra->carga()->aCarregar();
    }));
  }
  // Returns null when the item has no row. The tests look a row up again after a reload instead of
  // keeping the pointer.
  skirmara::detalhe::LinhaItem* item(const std::string& id) {
    for (auto* l : ecra->linhasItens())
      if (l->item().id.valor == id) return l;
    return nullptr;
  }
  // The texts of the chooser's options, in order.
  QStringList opcoes(kit::Folha* f) {
    // Takes the first label of each button that is neither empty, nor a bonus starting with "+",
    // nor "No bonus". A button without such a label adds nothing, so positions here match the
    // buttons' as long as each option has a name.
    QStringList r;
    for (auto* b : f->findChildren<QPushButton*>()) {
      const auto ls = b->findChildren<QLabel*>();
      for (auto* l : ls)
        if (!l->text().isEmpty() && !l->text().startsWith(QLatin1Char('+')) &&
            l->text() != QLatin1String("No bonus")) {
          r << l->text();
          break;
        }
    }
    return r;
  }
};

// Waits for at least n requests, so the caller can then read entry n - 1. A timeout gives false,
// and the callers stop on it with ASSERT before they index the list.
bool esperarPedidos(const AmbienteEconomia& t, const char* caminho, std::size_t n) {
  return esperarAte([&] { return t.pedidos(caminho).size() >= n; });
}

}  // namespace

TEST(Inventario, LockHoursRoundUpAndOnlyAPassedLockOpensTheChooser) {
  Inventario t;
  const qint64 agora = t.agora();
  t.eco.nft = {{std::to_string(tankLendario), 1}};
  // Times are in milliseconds and a part of an hour counts as a full one: 90 minutes shows 2 h,
  // one millisecond shows 1 h, and 2 h 1 min shows 3 h. The vest's time lies one second in the
  // past and leaves its row free.
  t.eco.porNft(0, "personagem", tankLendario, agora + 90 * 60'000);
  t.eco.porNft(0, "arma", sniperQuantico, agora + 1);
  t.eco.porNft(0, "helmet", capaceteRaro, agora + 2 * 3'600'000 + 60'000);
  t.eco.porNft(0, "vest", 302101, agora - 1000);
  auto& e = t.abrirInventario();

  struct {
    int linha;
    const char* texto;
    const char* dica;
  } casos[] = {
      {0, "🔒 2h", "Can change in 2 h"}, {1, "🔒 1h", "Can change in 1 h"}, {2, "🔒 3h", "Can change in 3 h"}};
  for (const auto& c : casos) {
    auto* l = e.linhas()[c.linha];
    EXPECT_FALSE(l->tocavel()) << c.texto;
    EXPECT_EQ(l->textoCadeado(), QString::fromUtf8(c.texto));
    EXPECT_EQ(l->toolTip(), QString::fromUtf8(c.dica));
  }
  EXPECT_TRUE(e.linhas()[3]->tocavel());  // the lock has passed
  EXPECT_TRUE(e.linhas()[3]->textoCadeado().isEmpty());
  // The NFT weapon is not in the wallet and counts for nothing.
  ASSERT_TRUE(e.linhas()[1]->foraCarteira());
  EXPECT_EQ(e.linhas()[1]->foraCarteira()->text(), QStringLiteral("Not in your wallet — does not count"));
  EXPECT_EQ(e.linhas()[0]->foraCarteira(), nullptr);

  // A locked row opens nothing (a tap that starts the chooser makes the runner busy at once); the free one
  // opens the chooser.
  QTest::mouseClick(e.linhas()[0], Qt::LeftButton);
  EXPECT_FALSE(e.acoes()->ocupado());
  for (auto* f : t.app->findChildren<kit::Folha*>()) EXPECT_FALSE(f->isVisible());
  QTest::mouseClick(e.linhas()[3], Qt::LeftButton);
  auto* f = t.aberto<kit::Folha>();
  ASSERT_TRUE(f);
  f->dispensar();
  // The log is read after marcar on the screen's runner; an empty list right after dispensar would
  // prove little.
  ASSERT_TRUE(t.marcar(t.ecra->acoes()));
  EXPECT_TRUE(t.pedidos("/api/lugares").empty());  // closing without a choice sends nothing
}

TEST(Inventario, ChooserOffersWalletCardsThenFreeItemsByRarityAndPostsTheChoice) {
  Inventario t;
  // The tank is no helmet, and neither 999999 nor abc may turn into an option. The chooser has to
  // leave out these three without disturbing the two helmets.
  t.eco.nft = {{std::to_string(capaceteRaro), 1},
               {std::to_string(capaceteDivino), 1},
               {std::to_string(tankLendario), 1},
               {"999999", 1},
               {"abc", 1}};
  const auto comum = t.eco.darItem(301101);    // Common Light Helmet
  t.eco.darItem(303112);                       // an armour piece: another slot
  const auto epico = t.eco.darItem(301205);    // Epic Medium Helmet
  const auto listado = t.eco.darItem(301313);  // Zenith Heavy Helmet, on the market
  t.eco.anunciar(listado, 40);
  auto& e = t.abrirInventario();

  auto* capacete = e.linhas()[2];
  ASSERT_EQ(capacete->lugar(), "helmet");
  QTest::mouseClick(capacete, Qt::LeftButton);
  auto* f = t.aberto<kit::Folha>();
  ASSERT_TRUE(f);
  // The common helmet was given before the epic one, so this order shows sorting by rarity and not
  // by arrival. The two NFT cards come first although an Epic outranks a Rare, and the listed
  // Zenith helmet is missing.
  const QStringList esperado = {QStringLiteral("Divine Heavy Helmet"), QStringLiteral("Rare Light Helmet"),
                                QStringLiteral("Epic Medium Helmet"), QStringLiteral("Common Light Helmet")};
  EXPECT_EQ(t.opcoes(f), esperado);  // no "Empty slot": the slot holds nothing

  // Choose the second NFT card.
  f->findChildren<QPushButton*>()[1]->click();
  ASSERT_TRUE(esperarPedidos(t, "/api/lugares", 1));
  const auto p = t.pedidos("/api/lugares").front();
  // An NFT card is named by its catalogue number, a game item further down by the id the lobby
  // gave it. Json equality compares the whole object, so an extra key would fail too.
  EXPECT_EQ(p.json(), (Json{{"conjunto", 0}, {"lugar", "helmet"}, {"origem", "nft"}, {"ref", capaceteRaro}}));
  EXPECT_EQ(p.cabecalho("authorization"), QByteArray("Bearer token-1"));
  ASSERT_TRUE(esperarAte([&] { return e.linhas()[2]->tile()->carta().has_value(); }));
  EXPECT_EQ(e.linhas()[2]->tile()->carta()->id, capaceteRaro);

  // Now filled: "Empty slot" comes first, and choosing it sends no "ref".
  QTest::mouseClick(e.linhas()[2], Qt::LeftButton);
  f = t.aberto<kit::Folha>();
  ASSERT_TRUE(f);
  ASSERT_FALSE(t.opcoes(f).isEmpty());
  EXPECT_EQ(t.opcoes(f).front(), QStringLiteral("Empty slot"));
  f->findChildren<QPushButton*>()[0]->click();
  ASSERT_TRUE(esperarPedidos(t, "/api/lugares", 2));
  EXPECT_EQ(t.pedidos("/api/lugares")[1].json(),
            (Json{{"conjunto", 0}, {"lugar", "helmet"}, {"origem", nullptr}}));
  ASSERT_TRUE(esperarAte([&] { return !e.linhas()[2]->tile()->carta().has_value(); }));

  // A game item goes by its id; a slot with nothing to offer says so.
  QTest::mouseClick(e.linhas()[2], Qt::LeftButton);
  f = t.aberto<kit::Folha>();
  ASSERT_TRUE(f);
  // The slot is empty again, so "Empty slot" is gone and the options start at the first card: 0
  // Divine, 1 Rare, 2 Epic.
  f->findChildren<QPushButton*>()[2]->click();
  ASSERT_TRUE(esperarPedidos(t, "/api/lugares", 3));
  EXPECT_EQ(t.pedidos("/api/lugares")[2].json(),
            (Json{{"conjunto", 0}, {"lugar", "helmet"}, {"origem", "jogo"}, {"ref", epico}}));
  (void)comum;
  ASSERT_TRUE(esperarAte([&] {
    const auto& c = e.linhas()[2]->tile()->carta();
    return c && c->id == 301205;
  }));
  // Nothing given above is a pair of boots, so this chooser has no card to offer and shows the
  // explanation instead.
  QTest::mouseClick(e.linhas()[6], Qt::LeftButton);  // boots
  f = t.aberto<kit::Folha>();
  ASSERT_TRUE(f);
  bool nada = false;
  for (auto* l : f->findChildren<QLabel*>())
    nada |= l->text().startsWith(QStringLiteral("You have nothing for this slot yet."));
  EXPECT_TRUE(nada);
  f->dispensar();
}

TEST(Inventario, ActiveSetStatsAndChoosingTheSetUsedInMatches) {
  Inventario t;
  t.eco.nft = {{std::to_string(tankLendario), 1}};
  t.eco.porNft(0, "personagem", tankLendario);
  // The character is an NFT card and the weapon a game item, so the power mixes both rates: 6 in
  // full plus 6.33 after the cut to a third is 12.33, shown as 12.3.
  t.eco.porItem(0, "arma", t.eco.darItem(sniperQuantico));
  auto& e = t.abrirInventario();

  ASSERT_TRUE(e.stats1() && e.stats2());
  EXPECT_EQ(e.stats1()->text(), QStringLiteral("Power 12.3 · Sniper"));  // 6 + 6.33
  EXPECT_EQ(e.stats2()->text(), QStringLiteral("Health 118.5 · Speed 213 (Casual, full advantages)"));
  EXPECT_EQ(e.estadoConjunto()->text(), QStringLiteral("This set is used in your matches."));
  EXPECT_EQ(e.usarConjunto(), nullptr);
  EXPECT_EQ(
      e.regras()->text(),
      QStringLiteral("One card per slot. A filled slot can only be changed 24 h after the last change. NFT "
                     "cards count in full; game items give 1/3 of the advantage. NFT cards only count while "
                     "they are in your linked wallet."));

  // Viewing Set B sends nothing and hides the stats.
  e.seletorConjunto()->escolhido(1);
  EXPECT_EQ(e.conjunto(), 1);
  EXPECT_EQ(e.stats1(), nullptr);
  EXPECT_EQ(e.estadoConjunto()->text(), QStringLiteral("Not the set used in matches."));
  ASSERT_TRUE(e.usarConjunto());
  EXPECT_FALSE(e.linhas()[0]->tile()->carta().has_value());
  e.usarConjunto()->click();
  ASSERT_TRUE(esperarPedidos(t, "/api/lugares/conjunto", 1));
  EXPECT_EQ(t.pedidos("/api/lugares/conjunto")[0].json(), (Json{{"conjunto", 1}}));
  // The request is logged before the screen has caught up, so this polls until the button is gone
  // and the stats are back, which together mark set 1 as the one in use.
  ASSERT_TRUE(esperarAte([&] { return e.usarConjunto() == nullptr && e.stats1(); }));
  EXPECT_EQ(e.conjunto(), 1);
  // An empty set still has stats: no power, and the pistol when no weapon is equipped.
  EXPECT_EQ(e.stats1()->text(), QStringLiteral("Power 0.0 · Pistol"));

  // A failed reload keeps the held inventory on screen.
  t.eco.falharUmaVez(QStringLiteral("/api/inventario"), 500, "Down for a moment.");
  t.recarregar();
  EXPECT_EQ(e.carga()->vista(), kit::Carga::Vista::conteudo);
  EXPECT_EQ(e.linhas().size(), 7u);
  EXPECT_EQ(e.carga()->erro(), QStringLiteral("Down for a moment."));
}

TEST(Inventario, GameItemMenusFollowTheItemsState) {
  Inventario t;
  // The second argument is the reference price, and burning pays 30 percent of it: 20 gives 6
  // coins and 10 gives 3.
  const auto livre = t.eco.darItem(sniperQuantico, 20);
  const auto listado = t.eco.darItem(301101, 10);
  const auto equipado = t.eco.darItem(302101, 10);
  t.eco.anunciar(listado, 33);
  // The vest goes into set 1, which is not the one used in matches, and the item must count as
  // equipped all the same.
  t.eco.porItem(1, "vest", equipado);
  auto& e = t.abrirInventario(1);
  EXPECT_EQ(e.aba(), 1);
  ASSERT_EQ(e.linhasItens().size(), 3u);

  EXPECT_EQ(t.item(livre)->rotulos(),
            (QStringList{QStringLiteral("Sell on market"), QStringLiteral("Burn for 6 coins")}));
  EXPECT_EQ(t.item(listado)->rotulos(), QStringList{QStringLiteral("Remove from market")});
  // An equipped item can be neither sold nor burned from here, so its menu has no entries and the
  // button is disabled rather than opening an empty menu.
  EXPECT_TRUE(t.item(equipado)->rotulos().isEmpty());
  EXPECT_FALSE(t.item(equipado)->botaoMenu()->isEnabled());
  EXPECT_TRUE(t.item(listado)->subtitulo()->text().endsWith(
      QStringLiteral("Reference 10 · burn for 3 · on market for 33")));
  EXPECT_TRUE(t.item(equipado)->subtitulo()->text().endsWith(QStringLiteral(" · equipped")));

  // Removing the listing goes by the listing's id; once out of every slot the item is free again.
  const Json anuncio = t.item(listado)->item().anuncio.valor;
  EXPECT_TRUE(anuncio.is_string());
  emit t.item(listado)->escolhida("cancelar");
  ASSERT_TRUE(esperarPedidos(t, "/api/mercado/cancelar", 1));
  EXPECT_EQ(t.pedidos("/api/mercado/cancelar")[0].json(), (Json{{"anuncio", anuncio}}));
  // Changes the lobby's data directly, which the screen cannot notice, so an explicit reload
  // follows. recarregar first lets a load left over from the cancelled listing end.
  t.eco.conjuntos[1].erase("vest");
  t.recarregar();
  EXPECT_EQ(t.item(listado)->rotulos().size(), 2);
  EXPECT_EQ(t.item(equipado)->rotulos().size(), 2);
}

TEST(Inventario, PriceDialogListsOnlyAWholeNumber) {
  struct {
    const char* texto;
    // Empty means that the text must be refused and nothing sent. The spaces around 250 are
    // accepted and dropped, while a fraction, letters and an empty field are not turned into a
    // price.
    std::optional<int> enviado;
  } casos[] = {{" 250 ", 250}, {"25.5", {}}, {"abc", {}}, {"", {}}};
  for (const auto& c : casos) {
    // A fresh lobby for each text, so the first logged sale belongs to this case and an item
    // already listed does not carry over to the next.
    Inventario t;
    const auto id = t.eco.darItem(sniperQuantico, 20);
    auto& e = t.abrirInventario(1);
    const int cargas = t.a.lobby.contar(QStringLiteral("/api/inventario"));
    emit t.item(id)->escolhida("vender");
    auto* d = t.aberto<kit::Dialogo>();
    ASSERT_TRUE(d) << c.texto;
    EXPECT_EQ(d->rotuloTitulo()->text(), QStringLiteral("Sell Quantum Sniper"));
    auto* campo = d->findChild<QLineEdit*>();
    ASSERT_TRUE(campo);
    EXPECT_EQ(campo->text(), QStringLiteral("20"));  // starts at the reference price
    campo->setText(QString::fromLatin1(c.texto));
    botaoComTexto(d, QStringLiteral("List"))->click();
    if (c.enviado) {
      ASSERT_TRUE(esperarPedidos(t, "/api/mercado/vender", 1));
      EXPECT_EQ(t.pedidos("/api/mercado/vender")[0].json(), (Json{{"item", id}, {"preco", *c.enviado}}));
      ASSERT_TRUE(esperarAte([&] { return t.item(id) && t.item(id)->item().listado; }));
      EXPECT_EQ(t.item(id)->rotulos(), QStringList{QStringLiteral("Remove from market")});
    } else {
      ASSERT_TRUE(t.marcar(t.ecra->acoes()));
      EXPECT_TRUE(t.pedidos("/api/mercado/vender").empty()) << c.texto;
      EXPECT_EQ(t.a.lobby.contar(QStringLiteral("/api/inventario")), cargas) << c.texto;  // no reload either
    }
    (void)e;
  }
}

TEST(Inventario, BurningAsksFirstAndTellsTheCoins) {
  Inventario t;
  const auto id = t.eco.darItem(sniperQuantico, 20);
  auto& e = t.abrirInventario(1);
  emit t.item(id)->escolhida("queimar");
  auto* d = t.aberto<kit::Dialogo>();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->rotuloTitulo()->text(), QStringLiteral("Burn Quantum Sniper?"));
  EXPECT_EQ(
      d->rotuloTexto()->text(),
      QStringLiteral("The item is destroyed forever and you get 6 coins (30% of its reference price)."));
  botaoComTexto(d, QStringLiteral("Cancel"))->click();
  ASSERT_TRUE(t.marcar(t.ecra->acoes()));
  EXPECT_TRUE(t.pedidos("/api/itens/queimar").empty());

  emit t.item(id)->escolhida("queimar");
  d = t.aberto<kit::Dialogo>();
  ASSERT_TRUE(d);
  botaoComTexto(d, QStringLiteral("Burn"))->click();
  ASSERT_TRUE(esperarPedidos(t, "/api/itens/queimar", 1));
  EXPECT_EQ(t.pedidos("/api/itens/queimar")[0].json(), (Json{{"item", id}}));
  ASSERT_TRUE(esperarAte([&] { return e.semItens() != nullptr; }));
  EXPECT_EQ(t.avisoAtual(&e), QStringLiteral("+6 coins"));
  // Clears the coins notice, so the wait for the refusal's words further down starts without it.
  kit::Avisos::de(&e)->dispensar();
  // The balance of 506 is 500 coins from before the burn plus the 6 it pays.
  EXPECT_TRUE(esperarAte([&] { return t.a.sessao->moeda() == 506; }));

  // A refused action shows the server's words and reloads nothing.
  const auto outro = t.eco.darItem(301101, 10);
  // The item was added to the lobby after the last load, so it has no row until the screen
  // reloads. Without this, item would return null.
  t.recarregar();
  t.eco.falharUmaVez(QStringLiteral("/api/itens/queimar"), 409, "This item cannot be burned.");
  const int cargas = t.a.lobby.contar(QStringLiteral("/api/inventario"));
  emit t.item(outro)->escolhida("queimar");
  d = t.aberto<kit::Dialogo>();
  ASSERT_TRUE(d);
  botaoComTexto(d, QStringLiteral("Burn"))->click();
  ASSERT_TRUE(esperarAte([&] { return t.avisoAtual(&e) == QStringLiteral("This item cannot be burned."); }));
  ASSERT_TRUE(t.marcar(t.ecra->acoes()));
  EXPECT_EQ(t.a.lobby.contar(QStringLiteral("/api/inventario")), cargas);
}

// Every action a player takes on this screen, through its own rows, tabs, menus and dialogs: what the lobby
// got and what the screen shows after.
TEST(Inventario, EveryPlayerActionThroughTheScreensOwnWidgets) {
  // For each case preparar fills the lobby before the screen opens, fazer makes the gestures,
  // caminho and corpo give the one POST expected, and mostra is polled until the screen agrees.
  // corpo is a function because the table is built before the item ids exist.
  struct Caso {
    const char* nome;
    std::function<void(Inventario&)> preparar;
    int aba;
    std::function<void(Inventario&)> fazer;
    const char* caminho;
    std::function<Json(Inventario&)> corpo;
    std::function<bool(Inventario&)> mostra;
  };
  // The lambdas hold this by reference, so it has to be declared before the table and outlive it.
  std::string item;  // the game item of the row, set by `preparar`
  const Caso casos[] = {
      {"equip",
       [&](Inventario& t) {
         t.eco.nft = {{std::to_string(capaceteRaro), 1}};
       },
       0,
       [&](Inventario& t) {
         QTest::mouseClick(t.ecra->linhas()[2], Qt::LeftButton);
         auto* f = t.aberto<kit::Folha>();
         ASSERT_TRUE(f);
         QTest::mouseClick(f->findChildren<QPushButton*>()[0], Qt::LeftButton);
       },
       "/api/lugares",
       [&](Inventario&) {
         return Json{{"conjunto", 0}, {"lugar", "helmet"}, {"origem", "nft"}, {"ref", capaceteRaro}};
       },
       [&](Inventario& t) {
         const auto& c = t.ecra->linhas()[2]->tile()->carta();
         return c && c->id == capaceteRaro && t.ecra->linhas()[2]->nome()->text() == "Rare Light Helmet";
       }},
      {"empty a slot",
       [&](Inventario& t) {
         t.eco.nft = {{std::to_string(tankLendario), 1}};
         t.eco.porNft(0, "personagem", tankLendario);
       },
       0,
       [&](Inventario& t) {
         QTest::mouseClick(t.ecra->linhas()[0], Qt::LeftButton);
         auto* f = t.aberto<kit::Folha>();
         ASSERT_TRUE(f);
         QTest::mouseClick(f->findChildren<QPushButton*>()[0], Qt::LeftButton);  // "Empty slot"
       },
       "/api/lugares",
       [&](Inventario&) {
         return Json{{"conjunto", 0}, {"lugar", "personagem"}, {"origem", nullptr}};
       },
       [&](Inventario& t) {
         return !t.ecra->linhas()[0]->tile()->carta() && t.ecra->linhas()[0]->nome()->text() == "Empty";
       }},
      {"switch sets", [&](Inventario&) {}, 0,
       [&](Inventario& t) {
         auto* s = t.ecra->seletorConjunto();
         // One widget holds both sets, so the click needs a position: the middle of segment 1, the
         // second one.
         QTest::mouseClick(s, Qt::LeftButton, {}, s->areaSegmento(1).center());
         // A failed ASSERT here leaves just this lambda, which is why the loop below checks
         // HasFatalFailure before it goes on.
         ASSERT_EQ(t.ecra->conjunto(), 1);
         ASSERT_TRUE(t.ecra->usarConjunto());
         QTest::mouseClick(t.ecra->usarConjunto(), Qt::LeftButton);
       },
       "/api/lugares/conjunto",
       [&](Inventario&) {
         return Json{{"conjunto", 1}};
       },
       [&](Inventario& t) {
         return t.ecra->conjunto() == 1 && t.ecra->usarConjunto() == nullptr &&
                t.ecra->estadoConjunto()->text() == "This set is used in your matches.";
       }},
      {"sell", [&](Inventario& t) { item = t.eco.darItem(sniperQuantico, 2'500'000); }, 1,
       [&](Inventario& t) {
         ASSERT_TRUE(escolherNoMenu(t.item(item)->botaoMenu(), QStringLiteral("Sell on market")));
         auto* d = t.aberto<kit::Dialogo>();
         ASSERT_TRUE(d);
         auto* campo = d->findChild<QLineEdit*>(QStringLiteral("preco"));
         ASSERT_TRUE(campo);
         // The field has the keyboard as the dialog shows (the window takes it back from the closed menu).
         ASSERT_TRUE(esperarAte([&] { return t.app->focusWidget() == campo; }));
         // The window's own focusWidget() names the child that holds its focus even while the
         // window is inactive. QApplication::focusWidget() names the one that gets the keys now,
         // so the window must be active before that check.
         t.app->activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(t.app.get()));
         ASSERT_EQ(QApplication::focusWidget(), campo);
         EXPECT_EQ(campo->text(), QStringLiteral("2500000"));  // the reference in full
         bool dica = false;
         for (auto* l : d->findChildren<QLabel*>())
           dica |= l->text() == "Reference price: 2500000. 10% of the sale is burned; you receive 90%.";
         EXPECT_TRUE(dica);
         // The request must carry 250 and not 2500000250, so the typed digits have to replace the
         // price already in the field.
         digitar(QStringLiteral("250"));
         QTest::mouseClick(botaoComTexto(d, QStringLiteral("List")), Qt::LeftButton);
       },
       "/api/mercado/vender",
       [&](Inventario&) {
         return Json{{"item", item}, {"preco", 250}};
       },
       [&](Inventario& t) {
         auto* l = t.item(item);
         return l && l->rotulos() == QStringList{QStringLiteral("Remove from market")} &&
                l->subtitulo()->text().contains(QStringLiteral(" · on market for 250"));
       }},
      {"remove a listing",
       [&](Inventario& t) {
         item = t.eco.darItem(sniperQuantico, 20);
         t.eco.anunciar(item, 33);
       },
       1,
       [&](Inventario& t) {
         ASSERT_TRUE(escolherNoMenu(t.item(item)->botaoMenu(), QStringLiteral("Remove from market")));
       },
       "/api/mercado/cancelar",
       [&](Inventario&) {
         // The fixed id relies on each case starting its own lobby with just one item and one
         // listing; creating more in preparar could change it.
         return Json{{"anuncio", "an2"}};
       },
       [&](Inventario& t) {
         auto* l = t.item(item);
         return l && l->rotulos().size() == 2 &&
                !l->subtitulo()->text().contains(QStringLiteral("on market"));
       }},
      {"burn", [&](Inventario& t) { item = t.eco.darItem(sniperQuantico, 20); }, 1,
       [&](Inventario& t) {
         ASSERT_TRUE(escolherNoMenu(t.item(item)->botaoMenu(), QStringLiteral("Burn for 6 coins")));
         auto* d = t.aberto<kit::Dialogo>();
         ASSERT_TRUE(d);
         QTest::mouseClick(botaoComTexto(d, QStringLiteral("Burn")), Qt::LeftButton);
       },
       "/api/itens/queimar",
       [&](Inventario&) {
         return Json{{"item", item}};
       },
       [&](Inventario& t) {
         // These results of the burn need not show up together, so one poll waits until they hold
         // at once: no items left, the notice, and 500 + 6 coins.
         return t.ecra->semItens() != nullptr && t.avisoAtual(t.ecra) == QStringLiteral("+6 coins") &&
                t.a.sessao->moeda() == 506;
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Inventario t;
    c.preparar(t);
    auto& e = t.abrirInventario(c.aba);
    if (c.aba == 1) {
      // Back and forth through the tabs as a player would.
      QTest::mouseClick(botaoComTexto(&e, QStringLiteral("Loadout")), Qt::LeftButton);
      EXPECT_EQ(e.aba(), 0);
      QTest::mouseClick(botaoComTexto(&e, QStringLiteral("Game items")), Qt::LeftButton);
      EXPECT_EQ(e.aba(), 1);
    }
    const int cargas = t.a.lobby.contar(QStringLiteral("/api/inventario"));
    c.fazer(t);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(esperarAte([&] { return !t.pedidos(c.caminho).empty(); }));
    const auto pedidos = t.pedidos(c.caminho);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].metodo, QByteArray("POST"));
    EXPECT_EQ(pedidos[0].json(), c.corpo(t));
    // Every change ends in a full reload, and the screen shows what the lobby now holds.
    ASSERT_TRUE(esperarAte([&] {
      // The higher count rules out the load from opening the screen, and the idle loader rules out
      // a half-finished one, before mostra looks at the rows.
      return t.a.lobby.contar(QStringLiteral("/api/inventario")) > cargas && !e.carga()->aCarregar() &&
             c.mostra(t);
    }));
  }
}

// A reload that fails over a held inventory says nothing; an inventory that arrived stays on screen even
// when the profile request after it fails, on the first load too.
TEST(Inventario, FailuresNeverReplaceAnInventoryThatArrived) {
  struct {
    const char* nome;
    const char* caminho;
    bool primeira;  // the failure hits the first load (else a reload over it)
  } casos[] = {{"reload, inventory down", "/api/inventario", false},
               {"reload, profile down", "/api/eu", false},
               {"first load, profile down", "/api/eu", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Inventario t;
    t.eco.darItem(sniperQuantico, 20);
    ASSERT_TRUE(t.ligar());
    // Armed between ligar and the opening of the screen, so the single failure is left for the
    // screen's own load. abrirInventario calls ligar itself and leaves no room for this, so its
    // steps are written out here.
    if (c.primeira) t.eco.falharUmaVez(QString::fromLatin1(c.caminho), 500, "Down for a moment.");
    t.ecra = t.abrir(new EcraInventario(0, *t.a.sessao));
    ASSERT_TRUE(esperarAte([&] { return !t.ecra->carga()->aCarregar() && t.ecra->linhas().size() == 7; }));
    if (!c.primeira) {
      t.eco.falharUmaVez(QString::fromLatin1(c.caminho), 500, "Down for a moment.");
      t.recarregar();
    }
    // The loader keeps the failure's text although it goes on showing the content, so the error
    // can be read here without the error view.
    EXPECT_EQ(t.ecra->carga()->erro(), QStringLiteral("Down for a moment."));
    EXPECT_EQ(t.ecra->carga()->vista(), kit::Carga::Vista::conteudo);
    EXPECT_EQ(t.ecra->linhasItens().size(), 1u);
    EXPECT_TRUE(t.avisoAtual(t.ecra).isEmpty());
  }
}
