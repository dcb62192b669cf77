// The missions screen against the test lobby: the control of each card, one operation at a time, the
// reroll dialog, the tier strip's first position and a failed reload.
#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <QApplication>
#include "support/lobby_progresso.h"
#include "support/sessao_teste.h"
#include "ui/barras_ui.h"
#include "ui/ecra_caixas.h"
#include "ui/ecra_missoes.h"
#include "ui/kit_avisos.h"
#include "ui/kit_carga.h"
#include "ui/kit_dialogos.h"

using namespace skirmara;
using namespace skirmara::teste;
using nlohmann::json;

namespace {

struct Missoes : ::testing::Test {
  AmbienteSessao a;
  std::unique_ptr<LobbyProgresso> peer;
  std::unique_ptr<EcraMissoes> ecra;

  void SetUp() override {
    a.lobby.rota("GET", QStringLiteral("/api/eu"),
                 Resposta::de({{"id", 7}, {"nome", "Falcon"}, {"termos", true}}));
    peer = std::make_unique<LobbyProgresso>(a.lobby);
    peer->exemplo(a.relogio.paredeMs());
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
    ecra = std::make_unique<EcraMissoes>(*a.sessao);
    ecra->resize(800, 600);
    ecra->show();
    ASSERT_TRUE(esperarAte([&] { return ecra->dados().has_value() && !ecra->carga()->aCarregar(); }));
    QCoreApplication::processEvents();
  }
  // The live (not discarded) widget of that name.
  template <class T = QWidget>
  T* viva(const QString& nome) {
    QCoreApplication::processEvents();  // new parts are shown from the event loop
    for (auto* w : ecra->findChildren<T*>(nome))
      if (w->isVisibleTo(ecra.get())) return w;
    return nullptr;
  }
};

}  // namespace

TEST_F(Missoes, EachCardShowsTheControlItsStateCalls) {
  peer->missoes = {{1, "Done, reroll left", 3, 3, true, false},
                   {2, "Claimed, reroll left", 3, 3, true, true},
                   {3, "Under way", 1, 3}};
  abrir();
  EXPECT_TRUE(viva<QPushButton>(QStringLiteral("reclamar_1")));
  EXPECT_FALSE(viva(QStringLiteral("trocar_1")));
  EXPECT_TRUE(viva(QStringLiteral("visto_2")));
  EXPECT_FALSE(viva(QStringLiteral("reclamar_2")));
  EXPECT_FALSE(viva(QStringLiteral("trocar_2")));
  EXPECT_TRUE(viva<QPushButton>(QStringLiteral("trocar_3")));

  // Without the free reroll, an unfinished mission has no control at all.
  peer->trocaDisponivel = false;
  ecra->carga()->recarregar();
  ASSERT_TRUE(esperarAte([&] { return !ecra->carga()->aCarregar() && !viva(QStringLiteral("trocar_3")); }));
  EXPECT_EQ(viva<QLabel>(QStringLiteral("renovaMissoes"))->text(), QStringLiteral("New in 5h 12m"));
}

TEST_F(Missoes, TwoQuickClaimsSendOneRequestAndTellTheReward) {
  peer->missoes = {{1, "First", 2, 2, true, false, 80, 60}, {4, "Second", 5, 5, true, false, 30, 20}};
  peer->xp = 150;  // 150 + 60 reaches the next level
  peer->atrasoMs = 50;
  abrir();
  a.lobby.limparPedidos();
  auto* primeiro = viva<QPushButton>(QStringLiteral("reclamar_1"));
  auto* segundo = viva<QPushButton>(QStringLiteral("reclamar_4"));
  ASSERT_TRUE(primeiro && segundo);
  QTest::mouseClick(primeiro, Qt::LeftButton);
  EXPECT_EQ(ecra->ocupado(), std::optional<QString>(QStringLiteral("m1")));
  auto* segundoAgora = viva<QPushButton>(QStringLiteral("reclamar_4"));
  ASSERT_TRUE(segundoAgora);
  EXPECT_FALSE(segundoAgora->isEnabled());
  QTest::mouseClick(segundoAgora, Qt::LeftButton);
  segundo->click();  // even the button from before the rebuild starts nothing
  ASSERT_TRUE(esperarAte([&] { return !ecra->ocupado().has_value(); }));
  const auto pedidos = a.lobby.pedidosPara(QStringLiteral("/api/missoes/reclamar"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].json(), json({{"missao", 1}}));
  EXPECT_EQ(pedidos[0].cabecalho("authorization").value_or(""), QByteArray("Bearer token-1"));
  auto* avisos = kit::Avisos::de(ecra.get());
  ASSERT_TRUE(avisos);
  EXPECT_EQ(avisos->atual(), QStringLiteral("+80 coins · +60 XP · Level up! You are now level 5"));
  EXPECT_TRUE(viva(QStringLiteral("visto_1")));  // the answer replaced the content
  EXPECT_TRUE(viva<QPushButton>(QStringLiteral("reclamar_4"))->isEnabled());
}

TEST_F(Missoes, RerollAsksWithTheQuotedNameThenReplacesTheMission) {
  abrir();
  QTest::mouseClick(viva<QPushButton>(QStringLiteral("trocar_3")), Qt::LeftButton);
  kit::Dialogo* d = nullptr;
  ASSERT_TRUE(esperarAte([&] {
    for (auto* x : ecra->window()->findChildren<kit::Dialogo*>())
      if (x->isVisible()) d = x;
    return d != nullptr;
  }));
  EXPECT_EQ(d->rotuloTitulo()->text(), QStringLiteral("Reroll mission?"));
  EXPECT_EQ(
      d->rotuloTexto()->text(),
      QStringLiteral("\"Play 3 Competitive matches\" will be replaced by a new mission and its progress "
                     "resets. You have 1 free reroll per day."));
  QPushButton* sim = nullptr;
  for (auto* b : d->findChildren<QPushButton*>())
    if (b->text() == QStringLiteral("Reroll")) sim = b;
  ASSERT_TRUE(sim);
  sim->click();
  ASSERT_TRUE(esperarAte(
      [&] { return a.lobby.contar(QStringLiteral("/api/missoes/trocar")) == 1 && !ecra->ocupado(); }));
  EXPECT_EQ(a.lobby.pedidosPara(QStringLiteral("/api/missoes/trocar"))[0].json(), json({{"missao", 3}}));
  EXPECT_TRUE(viva(QStringLiteral("missao_100")));
  EXPECT_FALSE(viva(QStringLiteral("trocar_100")));  // the reroll of the day is spent
}

TEST_F(Missoes, StripStartsAtTheReachedTierLimitedToItsEnd) {
  for (auto& t : peer->tiers) t.reclamado = t.desbloqueado;  // nothing claimable
  abrir();
  QScrollBar* b = ecra->faixa()->horizontalScrollBar();
  ASSERT_TRUE(esperarAte([&] { return b->value() != 0; }, 2000));
  ASSERT_GT(b->maximum(), 476);
  EXPECT_EQ(b->value(), 476);

  // Positioned once per screen: a reload keeps where the player scrolled to.
  b->setValue(100);
  ecra->carga()->recarregar();
  ASSERT_TRUE(esperarAte([&] { return !ecra->carga()->aCarregar(); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(b->value(), 100);

  // Near the end the offset stops at the strip's maximum.
  peer->passeNivel = 29;
  EcraMissoes fim(*a.sessao);
  fim.resize(800, 600);
  fim.show();
  ASSERT_TRUE(esperarAte([&] { return fim.faixa()->horizontalScrollBar()->value() != 0; }, 2000));
  EXPECT_EQ(fim.faixa()->horizontalScrollBar()->value(), fim.faixa()->horizontalScrollBar()->maximum());
}

TEST_F(Missoes, ClaimingABoxTierOffersToOpenBoxesAndReloads) {
  abrir();
  QScrollBar* b = ecra->faixa()->horizontalScrollBar();
  ASSERT_TRUE(esperarAte([&] { return b->value() == 176; }, 2000));  // tier 3 is the first claimable
  peer->tiers[2].caixa = true;
  a.lobby.limparPedidos();
  auto* tile = viva(QStringLiteral("tier_3"));
  ASSERT_TRUE(tile);
  QTest::mouseClick(tile, Qt::LeftButton);
  QTest::mouseClick(viva(QStringLiteral("tier_4")), Qt::LeftButton);  // busy: ignored
  ASSERT_TRUE(
      esperarAte([&] { return !ecra->ocupado() && a.lobby.contar(QStringLiteral("/api/missoes")) == 1; }));
  ASSERT_EQ(a.lobby.contar(QStringLiteral("/api/passe/reclamar")), 1);
  EXPECT_EQ(a.lobby.pedidosPara(QStringLiteral("/api/passe/reclamar"))[0].json(), json({{"nivel", 3}}));
  ASSERT_TRUE(ecra->avisoAcaoVisivel());
  EXPECT_EQ(ecra->textoAvisoAcao(), QStringLiteral("Tier 3: you got a free box!"));
  EXPECT_EQ(ecra->botaoAvisoAcao()->text(), QStringLiteral("Open"));
  ecra->botaoAvisoAcao()->click();
  EXPECT_FALSE(ecra->avisoAcaoVisivel());
  kit::Pagina* caixas = nullptr;
  ASSERT_TRUE(esperarAte([&] {
    for (auto* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<EcraCaixas*>(w)) caixas = p;
    return caixas != nullptr;
  }));
  caixas->fechar();
}

TEST_F(Missoes, AFailedReloadKeepsTheContentUnderARedLine) {
  abrir();
  peer->falharMissoes = 503;
  ecra->botaoAtualizar()->click();
  ASSERT_TRUE(esperarAte([&] { return ecra->erroCarga().has_value() && !ecra->carga()->aCarregar(); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(ecra->carga()->vista(), kit::Carga::Vista::conteudo);
  auto* erro = viva<QLabel>(QStringLiteral("erroMissoes"));
  ASSERT_TRUE(erro);
  EXPECT_EQ(erro->text(), QStringLiteral("Missions are resting."));
  EXPECT_TRUE(viva(QStringLiteral("missao_1")));
}
