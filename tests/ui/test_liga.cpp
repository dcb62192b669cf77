// The league screen against the test lobby: the panel in a mid and the top league, the explanation,
// the player's own row, an empty ranking and a failed reload.
#include <gtest/gtest.h>
#include <QPushButton>

#include "support/lobby_progresso.h"
#include "support/sessao_teste.h"
#include "ui/barras_ui.h"
#include "ui/ecra_liga.h"
#include "ui/kit_avisos.h"
#include "ui/kit_carga.h"
#include "ui/kit_controles.h"

using namespace skirmara;
using namespace skirmara::teste;
using nlohmann::json;

namespace {

struct LigaEcra : ::testing::Test {
  AmbienteSessao a;
  std::unique_ptr<LobbyProgresso> peer;
  std::unique_ptr<EcraLiga> ecra;

  void SetUp() override {
    a.lobby.rota(
        "GET", QStringLiteral("/api/eu"),
        Resposta::de(
            {{"id", 7}, {"nome", "Falcon"}, {"temporadaAnterior", {{"liga", "Gold"}, {"premio", 400}}}}));
    peer = std::make_unique<LobbyProgresso>(a.lobby);
    peer->ranking =
        json::array({{{"posicao", 1}, {"nome", "Ace"}, {"id", 3}, {"liga", "Legend"}, {"rp", 3100}},
                     {{"posicao", 2}, {"nome", "Falcon"}, {"id", 7}, {"liga", "Legend"}, {"rp", 2950}}});
    a.criar();
    correr(a.sessao->iniciar());
    ASSERT_TRUE(esperarAte([&] { return a.sessao->perfil().has_value() && !a.sessao->aIniciar(); }));
  }
  void TearDown() override {
    ecra.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  void abrir() {
    ecra = std::make_unique<EcraLiga>(*a.sessao);
    ecra->resize(800, 600);
    ecra->show();
    ASSERT_TRUE(esperarAte([&] { return ecra->liga().has_value() && !ecra->carga()->aCarregar(); }));
  }
  template <class T = QWidget>
  T* viva(const QString& nome) {
    QCoreApplication::processEvents();  // new parts are shown from the event loop
    for (auto* w : ecra->findChildren<T*>(nome))
      if (w->isVisibleTo(ecra.get()) || (w->parentWidget() && w->parentWidget()->isVisibleTo(ecra.get())))
        return w;
    return nullptr;
  }
  QString texto(const QString& nome) {
    auto* t = viva<skirmara::detalhe::TextoCortado>(nome);
    return t ? t->texto() : QStringLiteral("<none>");
  }
};

}  // namespace

TEST_F(LigaEcra, MidLeagueShowsItsBarAndTheTopLeagueNone) {
  abrir();
  EXPECT_EQ(a.lobby.pedidosPara(QStringLiteral("/api/liga"))[0].metodo, QByteArray("GET"));
  EXPECT_EQ(texto(QStringLiteral("nomeLiga")), QStringLiteral("Silver league"));
  EXPECT_EQ(texto(QStringLiteral("rpLiga")), QStringLiteral("420 RP · #812"));
  auto* barra = viva<skirmara::detalhe::Barra>(QStringLiteral("barraLiga"));
  ASSERT_TRUE(barra);
  EXPECT_DOUBLE_EQ(barra->fracao(), 0.3);
  EXPECT_EQ(texto(QStringLiteral("proximaLiga")), QStringLiteral("Next league at 700 RP"));
  EXPECT_EQ(viva<QLabel>(QStringLiteral("efeitoLiga"))->text(),
            QStringLiteral("Coins ×1.2 · card advantages count 90% in Competitive"));
  EXPECT_EQ(texto(QStringLiteral("temporadaAnterior")),
            QStringLiteral("Last season: Gold · prize 400 coins"));

  peer->liga = {{"nome", "Legend"},   {"rp", 2950},         {"posicao", 2},     {"rpMin", 2500},
                {"proxima", nullptr}, {"multiplicador", 3}, {"vantagemPct", 40}};
  ecra->carga()->recarregar();
  ASSERT_TRUE(
      esperarAte([&] { return texto(QStringLiteral("nomeLiga")) == QStringLiteral("Legend league"); }));
  EXPECT_FALSE(viva(QStringLiteral("barraLiga")));
  EXPECT_FALSE(viva(QStringLiteral("proximaLiga")));
}

TEST_F(LigaEcra, ExplanationAndRankingReadAsTheTableSays) {
  abrir();
  auto* como = ecra->explicacao();
  ASSERT_TRUE(como);
  EXPECT_FALSE(como->aberto());
  como->cabecalho()->click();
  EXPECT_TRUE(como->aberto());
  auto sub = [&](const char* liga) {
    auto* linha = viva(QStringLiteral("ligaTabela_") + QLatin1String(liga));
    QStringList t;
    for (auto* c : linha->findChildren<skirmara::detalhe::TextoCortado*>()) t << c->texto();
    return t;
  };
  EXPECT_EQ(sub("Master"), QStringList({QStringLiteral("Master"), QStringLiteral("From 2500 RP"),
                                        QStringLiteral("coins ×2.5 · cards 50%")}));
  EXPECT_EQ(sub("Legend")[1], QStringLiteral("Top 100 above 2500 RP"));
  EXPECT_EQ(sub("Bronze")[2], QStringLiteral("coins ×1.0 · cards 100%"));
  EXPECT_EQ(sub("Diamond")[2], QStringLiteral("coins ×2.0 · cards 60%"));

  // The player's own row, found by id, and only that one.
  EXPECT_FALSE(viva(QStringLiteral("ranking_0"))->property("meu").toBool());
  EXPECT_TRUE(viva(QStringLiteral("ranking_1"))->property("meu").toBool());
  // The explanation stays open across a reload.
  ecra->carga()->recarregar();
  ASSERT_TRUE(esperarAte([&] { return !ecra->carga()->aCarregar(); }));
  EXPECT_TRUE(ecra->explicacao()->aberto());

  peer->ranking = json::array();
  ecra->carga()->recarregar();
  ASSERT_TRUE(esperarAte([&] { return viva(QStringLiteral("rankingVazio")) != nullptr; }));
  EXPECT_EQ(viva<QLabel>(QStringLiteral("rankingVazio"))->text(), QStringLiteral("No ranked players yet."));
}

TEST_F(LigaEcra, AFailedReloadKeepsTheTable) {
  abrir();
  peer->falharLiga = 500;
  ecra->carga()->recarregar();
  ASSERT_TRUE(esperarAte([&] { return ecra->erroTexto().has_value() && !ecra->carga()->aCarregar(); }));
  EXPECT_EQ(ecra->carga()->vista(), kit::Carga::Vista::conteudo);
  EXPECT_EQ(ecra->ranking().size(), 2u);
  EXPECT_TRUE(viva(QStringLiteral("ranking_1")));
  EXPECT_EQ(texto(QStringLiteral("nomeLiga")), QStringLiteral("Silver league"));
  EXPECT_EQ(kit::Avisos::de(ecra.get())->atual(), QStringLiteral("League is resting."));
}

TEST_F(LigaEcra, AFailedFirstLoadShowsTheTextAlone) {
  peer->falharLiga = 502;
  ecra = std::make_unique<EcraLiga>(*a.sessao);
  ecra->resize(800, 600);
  ecra->show();
  ASSERT_TRUE(esperarAte([&] { return ecra->carga()->vista() == kit::Carga::Vista::erro; }));
  EXPECT_EQ(ecra->carga()->textoErro()->text(), QStringLiteral("League is resting."));
  peer->falharLiga = 0;
  ecra->carga()->botaoAtualizar()->click();
  ASSERT_TRUE(esperarAte([&] { return ecra->carga()->vista() == kit::Carga::Vista::conteudo; }));
}
