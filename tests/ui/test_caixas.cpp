// The boxes screen against the test lobby: rules and progress, the list, opening one box at a time, the
// reveal dialog and its actions.
#include <gtest/gtest.h>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>

#include "support/lobby_caixas.h"
#include "support/sessao_teste.h"
#include "ui/app_shell.h"
#include "ui/cartas_ui.h"
#include "ui/ecra_caixas.h"
#include "ui/kit_avisos.h"
#include "ui/kit_carga.h"
#include "ui/kit_controles.h"
#include "ui/kit_paginas.h"
#include "ui/kit_recursos.h"

using namespace skirmara;
using namespace skirmara::teste;
using Json = nlohmann::json;

namespace {

// 1 March 2026 at noon, local time.
std::int64_t primeiroDeMarco() {
  return QDateTime(QDate(2026, 3, 1), QTime(12, 0)).toMSecsSinceEpoch();
}

struct Caixas {
  AmbienteSessao a;
  LobbyCaixas lobby{a.lobby};
  std::unique_ptr<SkirmaraApp> app;
  EcraCaixas* ecra = nullptr;
  QString antes = kit::pastaRecursos();

  Caixas() { kit::setPastaRecursos(QStringLiteral(SKIRMARA_DATA_DIR)); }
  ~Caixas() {
    app.reset();
    kit::setPastaRecursos(antes);
  }

  // Starts the session, opens the screen and waits for its first load.
  void abrir() {
    a.criar();
    correr(a.sessao->iniciar());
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
  bool carregado() const {
    return ecra->carga()->vista() == kit::Carga::Vista::conteudo && !ecra->carga()->aCarregar();
  }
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
  t.lobby.perfil["caixas"] = {{"progresso", 4}, {"partidasPorCaixa", 3}, {"hoje", 1}, {"porDia", 2}};
  t.lobby.info = LobbyCaixas::infoCompleta();
  t.lobby.caixas = Json::array(
      {LobbyCaixas::caixa(1, primeiroDeMarco()), LobbyCaixas::caixa(3, primeiroDeMarco(), 204003)});
  t.abrir();

  EXPECT_EQ(t.ecra->linhaRegras()->text(),
            QStringLiteral("1 box every 3 valid matches (stay until the end and get 2 kills or 100 damage). "
                           "Up to 2 boxes per day."));
  EXPECT_EQ(t.ecra->linhaProgresso()->text(), QStringLiteral("Next box: 4 / 3 · today 1 / 2"));
  EXPECT_DOUBLE_EQ(t.ecra->barra()->valor(), 4.0 / 3);  // kept as sent; drawn inside its track
  EXPECT_FALSE(t.ecra->textoVazio()->isVisibleTo(t.ecra));

  EXPECT_EQ(t.texto(0, "tituloCaixa"), QStringLiteral("Closed box"));
  EXPECT_EQ(t.texto(0, "subtituloCaixa"), QStringLiteral("1/3/2026 · not opened"));
  ASSERT_NE(t.ecra->botaoAbrir(1), nullptr);
  EXPECT_TRUE(t.ecra->botaoAbrir(1)->isEnabled());
  EXPECT_EQ(t.texto(1, "tituloCaixa"), QStringLiteral("Silver Rifle"));
  EXPECT_EQ(t.texto(1, "subtituloCaixa"), QStringLiteral("1/3/2026 · opened"));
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
  for (auto* l : chances->findChildren<QLabel*>())
    if (l->isVisibleTo(chances)) textos << l->text();
  const QStringList esperados = {"Character",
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
                                 "Boxes give game items from Common to Legendary (weapons: Iron to Plasma). "
                                 "NFT cards are never in boxes."};
  EXPECT_EQ(textos, esperados);
}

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
  t.lobby.atrasoAbrirMs = 150;
  t.abrir();
  const int listas = t.a.lobby.contar(QStringLiteral("/api/caixas"));

  t.ecra->botaoAbrir(1)->click();
  EXPECT_EQ(t.ecra->aAbrir(), std::optional<std::int64_t>(1));
  EXPECT_FALSE(t.ecra->botaoAbrir(1)->isEnabled());
  EXPECT_FALSE(t.ecra->botaoAbrir(2)->isEnabled());
  EXPECT_TRUE(t.ecra->botaoAbrir(1)->text().isEmpty());
  EXPECT_TRUE(t.ecra->botaoAbrir(1)->findChild<kit::Spinner*>()->isVisibleTo(t.ecra));
  EXPECT_EQ(t.ecra->botaoAbrir(2)->text(), QStringLiteral("Open"));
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
  t.lobby.falhaAbrir = Resposta::de(Json::object());
  t.ecra->botaoAbrir(1)->click();
  ASSERT_TRUE(esperarAte([&] { return !t.ecra->aAbrir(); }));
  EXPECT_EQ(t.avisoAtual().isEmpty(), false);
  EXPECT_EQ(t.ecra->revelacao(), nullptr);
}

TEST(EcraCaixas, AListElementThatIsNotAnObjectFailsTheLoad) {
  Caixas t;
  t.lobby.falhaLista = Resposta::de({{"caixas", {1, 2}}});
  t.a.criar();
  correr(t.a.sessao->iniciar());
  ASSERT_TRUE(esperarAte([&] { return t.a.sessao->perfil().has_value(); }));
  t.app = std::make_unique<SkirmaraApp>(*t.a.sessao);
  t.app->show();
  t.ecra = new EcraCaixas(*t.a.sessao);
  t.app->pilha()->empurrar(t.ecra);
  ASSERT_TRUE(esperarAte([&] { return t.ecra->carga()->vista() == kit::Carga::Vista::erro; }));
  EXPECT_TRUE(t.ecra->caixasLista().empty());
}
