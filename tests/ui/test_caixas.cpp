// The boxes screen against the test lobby: rules and progress, the list, opening one box at a time, the
// reveal dialog and its actions.
#include <functional>

#include <gtest/gtest.h>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "support/lobby_caixas.h"
#include "support/sessao_teste.h"
#include "ui/app_shell.h"
#include "ui/ecras/ecra_caixas.h"
#include "ui/kit/avisos.h"
#include "ui/kit/carga.h"
#include "ui/kit/cartas.h"
#include "ui/kit/controles.h"
#include "ui/kit/paginas.h"
#include "ui/kit/recursos.h"

using namespace skirmara;
using namespace skirmara::teste;
using Json = nlohmann::json;

namespace {

// 1 March 2026 at noon, local time.
std::int64_t primeiroDeMarco() {
  // Built from local date and time, so the milliseconds differ between time zones while the tests
  // can expect the same "1/3/2026" on any machine.
  return QDateTime(QDate(2026, 3, 1), QTime(12, 0)).toMSecsSinceEpoch();
}

// One test's world: a session, a fake lobby, the app and the boxes screen. LobbyCaixas is built on
// a.lobby, so a must be declared first. Answers for the first load must be set on lobby before
// abrir(), because that call already waits for the load. ecra stays null until then and must not
// be used after app is gone.
struct Caixas {
  AmbienteSessao a;
  LobbyCaixas lobby{a.lobby};
  std::unique_ptr<SkirmaraApp> app;
  EcraCaixas* ecra = nullptr;
  // Read while the members are initialised, before the constructor body changes the folder, so it
  // holds the value to put back.
  QString antes = kit::pastaRecursos();

  // The folder is set through a free function and outlives this object, so the destructor restores
  // it for the tests that run later in the same process.
  Caixas() { kit::setPastaRecursos(QStringLiteral(SKIRMARA_DATA_DIR)); }
  ~Caixas() {
    // The widgets go first, while the test folder is still in force and the session they were
    // built on is alive. Left to the member destructors, app would go after the folder had been
    // switched back.
    app.reset();
    kit::setPastaRecursos(antes);
  }

  // Starts the session, opens the screen and waits for its first load.
  void abrir() {
    a.criar();
    correr(a.sessao->iniciar());
    // A failed ASSERT leaves abrir() alone, not the test that called it. A test that must stop
    // there has to check HasFatalFailure() itself, as the table of player actions does.
    ASSERT_TRUE(esperarAte([&] { return a.sessao->perfil().has_value(); }));
    app = std::make_unique<SkirmaraApp>(*a.sessao);
    app->resize(900, 800);
    app->show();
    ecra = new EcraCaixas(*a.sessao);
    ecra->setAbrirInventario([] {
      auto* p = new kit::Pagina;
      p->setObjectName(QStringLiteral("inventarioTeste"));
      return p;
    });
    app->pilha()->empurrar(ecra);
    ASSERT_TRUE(esperarAte([&] { return carregado(); }));
  }
  // Both halves are needed: a reload keeps the content view while it runs, so the view alone would
  // say "loaded" too early. A failed load of this screen also ends in this state, which is why the
  // failure cases can use abrir() too.
  bool carregado() const {
    return ecra->carga()->vista() == kit::Carga::Vista::conteudo && !ecra->carga()->aCarregar();
  }
  // Here caixa is the position in the list, from 0, whereas botaoAbrir() takes the box id: a lone
  // box with id 7 is read with texto(0, ...) and opened with botaoAbrir(7). A missing label gives
  // an empty text, so the comparison fails instead of crashing.
  QString texto(int caixa, const char* nome) const {
    auto* l = ecra->cartaoCaixa(caixa)->findChild<QLabel*>(QLatin1String(nome));
    return l ? l->text() : QString();
  }
  QString avisoAtual() const {
    auto* av = kit::Avisos::de(ecra);
    return av ? av->atual() : QString();
  }
};

}  // namespace

TEST(EcraCaixas, ShowsRulesProgressBoxesAndDropChances) {
  Caixas t;
  // Progress beyond the goal on purpose: 4 of 3 must come out as "4 / 3" and as a bar value of
  // about 1.33, not cut to 3 or to 1.
  t.lobby.perfil["caixas"] = {{"progresso", 4}, {"partidasPorCaixa", 3}, {"hoje", 1}, {"porDia", 2}};
  t.lobby.info = LobbyCaixas::infoCompleta();
  // Ids 1 and 3 sit at positions 0 and 1, so mixing up id and position would show. The third
  // argument makes box 3 an opened one holding card 204003, expected below as "Silver Rifle".
  t.lobby.caixas = Json::array(
      {LobbyCaixas::caixa(1, primeiroDeMarco()), LobbyCaixas::caixa(3, primeiroDeMarco(), 204003)});
  t.abrir();

  EXPECT_EQ(t.ecra->linhaRegras()->text(),
            QStringLiteral("1 box every 3 valid matches (stay until the end and get 2 kills or 100 damage). "
                           "Up to 2 boxes per day."));
  EXPECT_EQ(t.ecra->linhaProgresso()->text(), QStringLiteral("Next box: 4 / 3 · today 1 / 2"));
  EXPECT_DOUBLE_EQ(t.ecra->barra()->valor(), 4.0 / 3);  // kept as sent; drawn inside its track
  // isVisibleTo() asks whether the widget would show inside the screen, so the result does not
  // depend on the state of the window itself.
  EXPECT_FALSE(t.ecra->textoVazio()->isVisibleTo(t.ecra));

  EXPECT_EQ(t.texto(0, "tituloCaixa"), QStringLiteral("Closed box"));
  EXPECT_EQ(t.texto(0, "subtituloCaixa"), QStringLiteral("1/3/2026 · not opened"));
  ASSERT_NE(t.ecra->botaoAbrir(1), nullptr);
  EXPECT_TRUE(t.ecra->botaoAbrir(1)->isEnabled());
  EXPECT_EQ(t.texto(1, "tituloCaixa"), QStringLiteral("Silver Rifle"));
  EXPECT_EQ(t.texto(1, "subtituloCaixa"), QStringLiteral("1/3/2026 · opened"));
  // An opened box has no button at all, not a disabled one.
  EXPECT_EQ(t.ecra->botaoAbrir(3), nullptr);
  auto* tile = t.ecra->cartaoCaixa(1)->findChild<CartaMini*>();
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->largura(), 36);
  EXPECT_FALSE(tile->destaque());

  // Closed until asked; then the categories, a divider, the rarities and the note.
  kit::Expansivel* chances = t.ecra->chances();
  ASSERT_TRUE(chances->isVisibleTo(t.ecra));
  EXPECT_FALSE(chances->aberto());
  chances->cabecalho()->click();
  EXPECT_TRUE(chances->aberto());
  QStringList textos;
  // Labels hidden inside the block are skipped, and the rest are gathered in the order of the
  // widget tree. The comparison therefore checks the order of the rows as well as their words.
  for (auto* l : chances->findChildren<QLabel*>())
    if (l->isVisibleTo(chances)) textos << l->text();
  // Names and shares alternate. The categories add up to 100 (20 + 30 + 45 + 5) and so do the
  // rarities (55 + 25 + 12 + 5 + 2.5 + 0.5). Whole shares are written without decimals.
  const QStringList esperados = {
      "Character",
      "20%",
      "Weapon",
      "30%",
      "Gear (helmet, vest, armour, pants, boots)",
      "45%",
      "Cosmetic",
      "5%",
      "Common",
      "55%",
      "Uncommon",
      "25%",
      "Rare",
      "12%",
      "Super Rare",
      "5%",
      "Epic",
      "2.5%",
      "Legendary",
      "0.5%",
      QStringLiteral("Boxes give game items from Common to Legendary (weapons: Iron "
                     "to Plasma). NFT cards are never in boxes.")};
  EXPECT_EQ(textos, esperados);
}

// Nothing is set on the lobby before opening, so this fixes what a new player sees: 0 of 3
// matches, 0 of 2 boxes today, and neither rules nor chances.
TEST(EcraCaixas, ProfileWithoutBoxesShowsTheDefaultsAndTheEmptyText) {
  Caixas t;
  t.abrir();
  EXPECT_EQ(t.ecra->linhaProgresso()->text(), QStringLiteral("Next box: 0 / 3 · today 0 / 2"));
  EXPECT_EQ(t.ecra->barra()->valor(), 0);
  EXPECT_FALSE(t.ecra->linhaRegras()->isVisibleTo(t.ecra));
  EXPECT_FALSE(t.ecra->chances()->isVisibleTo(t.ecra));
  EXPECT_TRUE(t.ecra->textoVazio()->isVisibleTo(t.ecra));
  EXPECT_EQ(t.ecra->textoVazio()->text(),
            QStringLiteral("No boxes yet. Play online to earn your first one."));
}

TEST(EcraCaixas, OnlyOneBoxOpensAtATimeAndTheRevealShowsTheItem) {
  Caixas t;
  t.lobby.caixas =
      Json::array({LobbyCaixas::caixa(1, primeiroDeMarco()), LobbyCaixas::caixa(2, primeiroDeMarco())});
  t.lobby.proximoModelo = 103007;  // Legendary Scout
  // The delay holds the answer back, so the checks right after the click see the opening still
  // under way.
  t.lobby.atrasoAbrirMs = 150;
  t.abrir();
  // Taken after the first load, so later checks compare against it rather than a fixed number. It
  // counts the list path alone; the posts to /api/caixas/abrir must not raise it.
  const int listas = t.a.lobby.contar(QStringLiteral("/api/caixas"));

  t.ecra->botaoAbrir(1)->click();
  // Set within the click itself, before any event runs. Tests can therefore wait for it to clear
  // without the wait ending before the opening began.
  EXPECT_EQ(t.ecra->aAbrir(), std::optional<std::int64_t>(1));
  EXPECT_FALSE(t.ecra->botaoAbrir(1)->isEnabled());
  EXPECT_FALSE(t.ecra->botaoAbrir(2)->isEnabled());
  EXPECT_TRUE(t.ecra->botaoAbrir(1)->text().isEmpty());
  EXPECT_TRUE(t.ecra->botaoAbrir(1)->findChild<kit::Spinner*>()->isVisibleTo(t.ecra));
  EXPECT_EQ(t.ecra->botaoAbrir(2)->text(), QStringLiteral("Open"));
  // click() does nothing on a disabled button. Were either still enabled, the count of requests
  // below would exceed one.
  t.ecra->botaoAbrir(2)->click();
  t.ecra->botaoAbrir(1)->click();

  ASSERT_TRUE(esperarAte([&] { return t.ecra->revelacao() != nullptr; }));
  const auto pedidos = t.a.lobby.pedidosPara(QStringLiteral("/api/caixas/abrir"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].metodo, "POST");
  EXPECT_EQ(pedidos[0].json(), (Json{{"id", 1}}));
  EXPECT_EQ(pedidos[0].cabecalho("authorization"), std::optional<QByteArray>("Bearer token-1"));

  skirmara::detalhe::DialogoRevelacao* d = t.ecra->revelacao();
  EXPECT_EQ(d->rotuloTitulo()->text(), QStringLiteral("Legendary Scout"));
  EXPECT_EQ(d->linhaItem()->text(), QStringLiteral("Game item · +1.17% Health · +0.83% Speed"));
  EXPECT_TRUE(d->imagem()->temImagem());
  EXPECT_EQ(d->imagem()->height(), 240);
  EXPECT_EQ(t.a.lobby.contar(QStringLiteral("/api/caixas")), listas);  // no reload while it is shown

  // Closing the dialog ends the opening with exactly one list reload, hence listas + 1. The other
  // box becomes available again once that is done.
  d->botaoOk()->click();
  ASSERT_TRUE(esperarAte([&] { return !t.ecra->aAbrir() && t.carregado(); }));
  EXPECT_EQ(t.a.lobby.contar(QStringLiteral("/api/caixas")), listas + 1);
  EXPECT_EQ(t.texto(0, "tituloCaixa"), QStringLiteral("Legendary Scout"));
  EXPECT_EQ(t.texto(0, "subtituloCaixa"), QStringLiteral("1/3/2026 · opened"));
  EXPECT_EQ(t.ecra->botaoAbrir(1), nullptr);
  ASSERT_NE(t.ecra->botaoAbrir(2), nullptr);
  EXPECT_TRUE(t.ecra->botaoAbrir(2)->isEnabled());
  EXPECT_EQ(t.ecra->botaoAbrir(2)->text(), QStringLiteral("Open"));
  EXPECT_EQ(t.app->pilha()->topo(), t.ecra);
}

// A card number with no known name must still give a usable dialog. The picture area then shrinks
// to an 80 by 80 icon, against a height of 240 for a card with its image.
TEST(EcraCaixas, UnknownCardIsNamedByNumberWithTheFallbackIconAndEquipOpensTheInventory) {
  Caixas t;
  t.lobby.caixas = Json::array({LobbyCaixas::caixa(7, primeiroDeMarco())});
  t.lobby.proximoModelo = 999999;
  t.abrir();

  t.ecra->botaoAbrir(7)->click();
  ASSERT_TRUE(esperarAte([&] { return t.ecra->revelacao() != nullptr; }));
  skirmara::detalhe::DialogoRevelacao* d = t.ecra->revelacao();
  EXPECT_EQ(d->rotuloTitulo()->text(), QStringLiteral("Item 999999"));
  EXPECT_EQ(d->linhaItem()->text(), QStringLiteral("Game item"));  // no dangling separator
  EXPECT_FALSE(d->imagem()->temImagem());
  EXPECT_EQ(d->imagem()->size(), QSize(80, 80));

  // Equip puts the inventory page on top, yet the boxes screen stays alive beneath it and still
  // reloads. Its card can therefore be read below, although it is no longer the top page.
  d->botaoEquipar()->click();
  ASSERT_TRUE(esperarAte([&] { return !t.ecra->aAbrir() && t.carregado(); }));
  auto* topo = t.app->pilha()->topo();
  ASSERT_NE(topo, nullptr);
  EXPECT_EQ(topo->objectName(), QStringLiteral("inventarioTeste"));

  EXPECT_EQ(t.texto(0, "tituloCaixa"), QStringLiteral("Item 999999"));
  auto* tile = t.ecra->cartaoCaixa(0)->findChild<CartaMini*>();
  ASSERT_NE(tile, nullptr);
  EXPECT_FALSE(tile->temImagem());
}

// After a failure the box must stay closed and its button enabled, with no list reload, so the
// player can simply try again.
TEST(EcraCaixas, AFailedOpeningShowsANoticeAndLeavesTheListAsItWas) {
  Caixas t;
  t.lobby.caixas = Json::array({LobbyCaixas::caixa(1, primeiroDeMarco())});
  t.abrir();
  const int listas = t.a.lobby.contar(QStringLiteral("/api/caixas"));
  t.lobby.falhaAbrir = Resposta::de({{"erro", "This box is already open."}}, 400);

  t.ecra->botaoAbrir(1)->click();
  ASSERT_TRUE(esperarAte([&] { return !t.ecra->aAbrir(); }));
  EXPECT_EQ(t.avisoAtual(), QStringLiteral("This box is already open."));
  EXPECT_EQ(t.ecra->revelacao(), nullptr);
  EXPECT_EQ(t.a.lobby.contar(QStringLiteral("/api/caixas")), listas);
  EXPECT_EQ(t.texto(0, "subtituloCaixa"), QStringLiteral("1/3/2026 · not opened"));
  EXPECT_TRUE(t.ecra->botaoAbrir(1)->isEnabled());

  // An answer without the item is a failure too.
  kit::Avisos::de(t.ecra)->dispensar();
  // This answer carries no error text of its own, so the notice names the missing field instead.
  // The earlier notice was dismissed first and cannot be mistaken for this one.
  t.lobby.falhaAbrir = Resposta::de(Json::object());
  t.ecra->botaoAbrir(1)->click();
  ASSERT_TRUE(esperarAte([&] { return !t.ecra->aAbrir(); }));
  EXPECT_EQ(t.avisoAtual(), QStringLiteral("Unexpected answer from the server (item)."));
  EXPECT_EQ(t.ecra->revelacao(), nullptr);
  EXPECT_EQ(t.a.lobby.contar(QStringLiteral("/api/caixas")), listas);
  EXPECT_TRUE(t.ecra->botaoAbrir(1)->isEnabled());
}

TEST(EcraCaixas, ALoadFailureIsTheRedLineAtTheTopOfTheListWithThePanelKept) {
  struct {
    const char* nome;
    bool primeira;  // the failure hits the first load (else a reload over a list)
    // Empty means the list itself answers normally and the failure comes from the info answer.
    std::optional<Resposta> falha;
    const char* texto;
    std::optional<nlohmann::ordered_json> info = std::nullopt;  // the info answer while it fails
  } casos[] = {
      {"first load, element not an object", true, Resposta::de({{"caixas", {1, 2}}}),
       "Unexpected answer from the server (caixas)."},
      {"first load, a box without its date", true, Resposta::de({{"caixas", {{{"id", 1}}}}}),
       "Unexpected answer from the server (ganha)."},
      {"first load, info not an object", true, std::nullopt, "Server error (200).",
       nlohmann::ordered_json::array({1})},
      {"first load, server down", true, Resposta::de({{"erro", "Boxes are resting."}}, 503),
       "Boxes are resting."},
      {"reload, server down", false, Resposta::de({{"erro", "Boxes are resting."}}, 503),
       "Boxes are resting."},
      {"reload, info not an object", false, std::nullopt, "Server error (200).",
       nlohmann::ordered_json("nope")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Caixas t;
    t.lobby.caixas = Json::array({LobbyCaixas::caixa(1, primeiroDeMarco())});
    // Shared by both kinds of case: run before abrir() it spoils the first load, run after it the
    // reload over a list already shown.
    const auto falhar = [&] {
      t.lobby.falhaLista = c.falha;
      if (c.info) t.lobby.info = *c.info;
    };
    if (c.primeira) falhar();
    t.abrir();
    if (!c.primeira) {
      ASSERT_EQ(t.ecra->caixasLista().size(), 1u);
      falhar();
      QTest::mouseClick(t.ecra->findChild<QPushButton*>(QStringLiteral("atualizar")), Qt::LeftButton);
    }
    ASSERT_TRUE(esperarAte([&] { return t.ecra->erroTexto().has_value() && t.carregado(); }));
    // The same label is checked again after the good load, so the screen has to hide it rather
    // than replace it.
    QLabel* erro = t.ecra->rotuloErro();
    EXPECT_TRUE(erro->isVisible());
    if (c.texto) {
      EXPECT_EQ(erro->text(), QString::fromUtf8(c.texto));
    }
    EXPECT_FALSE(erro->text().isEmpty());
    // At the top of the list, above the panel; the panel and the list stay; no notice besides.
    auto* painel = t.ecra->findChild<QWidget*>(QStringLiteral("painelRegras"));
    ASSERT_TRUE(painel);
    EXPECT_TRUE(painel->isVisible());
    // Both positions are converted to the screen's coordinates, since y values relative to
    // different parents could not be compared. The smaller y is the higher one.
    EXPECT_LT(erro->mapTo(t.ecra, QPoint(0, 0)).y(), painel->mapTo(t.ecra, QPoint(0, 0)).y());
    // A load takes both answers or neither: in the first-load case with a bad info answer the
    // lobby does send one box, yet the list must stay empty. A failed reload keeps the box it had.
    EXPECT_EQ(t.ecra->caixasLista().size(), c.primeira ? 0u : 1u);
    EXPECT_EQ(t.ecra->textoVazio()->isVisible(), c.primeira);
    EXPECT_TRUE(t.avisoAtual().isEmpty());

    // The next good load clears the line.
    t.lobby.falhaLista.reset();
    // The info cases left a non-object here. Without this line their next load would fail again,
    // even with the list answer restored.
    t.lobby.info = nlohmann::ordered_json::object();
    QTest::mouseClick(t.ecra->findChild<QPushButton*>(QStringLiteral("atualizar")), Qt::LeftButton);
    ASSERT_TRUE(esperarAte([&] { return !t.ecra->erroTexto() && t.carregado(); }));
    EXPECT_FALSE(erro->isVisible());
    EXPECT_EQ(t.ecra->caixasLista().size(), 1u);
  }
}

TEST(EcraCaixas, DropChancesKeepTheServersOrder) {
  Caixas t;
  // An ordered_json keeps insertion order, while the plain Json type sorts its keys. The keys go
  // in neither alphabetically nor in the order of the full table, so sorting or a fixed order in
  // the screen would fail the test.
  nlohmann::ordered_json info = nlohmann::ordered_json::object();
  info["caixa"]["categoria"]["cosmetico"] = 5;
  info["caixa"]["categoria"]["peca"] = 45;
  info["caixa"]["categoria"]["arma"] = 30;
  info["caixa"]["raridade"]["Legendary"] = 0.5;
  info["caixa"]["raridade"]["Common"] = 55;
  info["caixa"]["raridade"]["Epic"] = 2.5;
  t.lobby.info = info;
  t.abrir();
  QStringList textos;
  for (auto* l : t.ecra->chances()->findChildren<QLabel*>()) {
    const QString x = l->text();
    // Drops the shares, the closing note and any label outside the rows, leaving just the names in
    // order.
    if (!x.isEmpty() && !x.endsWith(QLatin1Char('%')) && !x.startsWith(QStringLiteral("Boxes give")) &&
        l->parentWidget()->objectName() == QStringLiteral("linhasChances"))
      textos << x;
  }
  EXPECT_EQ(textos, (QStringList{"Cosmetic", "Gear (helmet, vest, armour, pants, boots)", "Weapon",
                                 "Legendary", "Common", "Epic"}));
}

TEST(EcraCaixas, EveryBoxOfALongListCanBeReached) {
  Caixas t;
  // Two whole batches and 37 more, so the first batch cannot cover the list and the last one is
  // not full.
  const int n = EcraCaixas::loteCaixas * 2 + 37;
  for (int i = 1; i <= n; ++i) t.lobby.caixas.push_back(LobbyCaixas::caixa(i, primeiroDeMarco()));
  t.abrir();
  EXPECT_EQ(t.ecra->caixasLista().size(), static_cast<std::size_t>(n));
  EXPECT_LT(t.ecra->cartoesConstruidos(), n);  // the rest as the list scrolls
  EXPECT_GE(t.ecra->cartoesConstruidos(), EcraCaixas::loteCaixas);
  // Scrolling to the end builds the next cards until the last box is there.
  for (int vezes = 0; vezes < 10 && t.ecra->cartoesConstruidos() < n; ++vezes) {
    // The wait before lets the layout settle so that maximum() counts the cards built so far; the
    // wait after lets the scroll build more, which moves the maximum on. The limit of ten rounds
    // turns a list that stops growing into a failed check instead of an endless loop.
    QScrollBar* b = t.ecra->rolar()->verticalScrollBar();
    QTest::qWait(0);
    b->setValue(b->maximum());
    QTest::qWait(0);
  }
  ASSERT_EQ(t.ecra->cartoesConstruidos(), n);
  // Ids run from 1 to n, so id n is the last box.
  EXPECT_NE(t.ecra->botaoAbrir(n), nullptr);
  for (auto* l : t.ecra->findChildren<QLabel*>())
    EXPECT_FALSE(l->text().startsWith(QStringLiteral("Showing")));
}

// Every action a player takes on this screen, through its own buttons and the reveal dialog: what the
// lobby got and what the screen shows after.
TEST(EcraCaixas, EveryPlayerActionThroughTheScreensOwnWidgets) {
  // One row per action: fazer performs it and mostra tells whether the screen shows the result.
  // mostra is polled until it holds, so it must have no side effects.
  struct Caso {
    const char* nome;
    std::function<void(Caixas&)> fazer;
    bool abre;  // posts the opening of box 1
    std::function<bool(Caixas&)> mostra;
  };
  const Caso casos[] = {
      {"open a box, then OK",
       [](Caixas& t) {
         QTest::mouseClick(t.ecra->botaoAbrir(1), Qt::LeftButton);
         // A failure here leaves just this lambda; the loop looks for it after calling fazer.
         ASSERT_TRUE(esperarAte([&] { return t.ecra->revelacao() != nullptr; }));
         QTest::mouseClick(t.ecra->revelacao()->botaoOk(), Qt::LeftButton);
       },
       true,
       [](Caixas& t) {
         return t.texto(0, "tituloCaixa") == "Legendary Scout" && t.ecra->botaoAbrir(1) == nullptr &&
                t.app->pilha()->topo() == t.ecra;
       }},
      {"Equip from the reveal",
       [](Caixas& t) {
         QTest::mouseClick(t.ecra->botaoAbrir(1), Qt::LeftButton);
         ASSERT_TRUE(esperarAte([&] { return t.ecra->revelacao() != nullptr; }));
         QTest::mouseClick(t.ecra->revelacao()->botaoEquipar(), Qt::LeftButton);
       },
       true,
       [](Caixas& t) {
         auto* topo = t.app->pilha()->topo();
         return topo && topo->objectName() == QStringLiteral("inventarioTeste") &&
                t.texto(0, "tituloCaixa") == "Legendary Scout";
       }},
      {"refresh",
       [](Caixas& t) {
         // The lobby gains a box the screen has not seen, so a second card can appear only through
         // a real reload.
         t.lobby.caixas.push_back(LobbyCaixas::caixa(2, primeiroDeMarco()));
         QTest::mouseClick(t.ecra->findChild<QPushButton*>(QStringLiteral("atualizar")), Qt::LeftButton);
       },
       false, [](Caixas& t) { return t.ecra->caixasLista().size() == 2 && t.ecra->botaoAbrir(2); }},
      {"drop chances", [](Caixas& t) { QTest::mouseClick(t.ecra->chances()->cabecalho(), Qt::LeftButton); },
       false, [](Caixas& t) { return t.ecra->chances()->aberto(); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // A fresh session, lobby and screen for each row, so the request counts start clean and no
    // action depends on the one before.
    Caixas t;
    t.lobby.info = LobbyCaixas::infoCompleta();
    t.lobby.caixas = Json::array({LobbyCaixas::caixa(1, primeiroDeMarco())});
    t.lobby.proximoModelo = 103007;  // Legendary Scout
    t.abrir();
    // Ends the whole test, not just this row: without a loaded screen the pointers used next could
    // be null.
    if (::testing::Test::HasFatalFailure()) return;
    // A player clicks what is on screen: the new card laid out at its size.
    ASSERT_TRUE(esperarAte([&] {
      auto* b = t.ecra->botaoAbrir(1);
      return b && b->isVisible() && !b->rect().isEmpty();
    }));
    const int listas = t.a.lobby.contar(QStringLiteral("/api/caixas"));
    c.fazer(t);
    if (::testing::Test::HasFatalFailure()) return;
    if (c.abre) {
      ASSERT_TRUE(
          esperarAte([&] { return !t.a.lobby.pedidosPara(QStringLiteral("/api/caixas/abrir")).empty(); }));
    }
    // Opening a box and refreshing read the list again, but unfolding the chances sends nothing,
    // and waiting for a new read there would time out. The row is matched by its name, so renaming
    // "refresh" means changing this line too.
    const bool recarrega = c.abre || std::string(c.nome) == "refresh";
    ASSERT_TRUE(esperarAte([&] {
      return (!recarrega || t.a.lobby.contar(QStringLiteral("/api/caixas")) > listas) && !t.ecra->aAbrir() &&
             t.carregado() && c.mostra(t);
    }));
    // The sync point: a profile read sent after the action has arrived, so any opening it sent has too.
    const int perfis = t.a.lobby.contar(QStringLiteral("/api/eu"));
    correr(t.a.sessao->atualizarPerfil());
    ASSERT_TRUE(t.a.lobby.esperarPedido(QStringLiteral("/api/eu"), perfis + 1));
    const auto pedidos = t.a.lobby.pedidosPara(QStringLiteral("/api/caixas/abrir"));
    // An exact count catches a double post as well as a missing one, and for the rows that open
    // nothing it proves that no opening was sent.
    ASSERT_EQ(pedidos.size(), c.abre ? 1u : 0u);
    if (c.abre) {
      EXPECT_EQ(pedidos[0].json(), (Json{{"id", 1}}));
    }
  }
}
