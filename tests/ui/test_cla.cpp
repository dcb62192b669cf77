// The clan screen against the test lobby: what it shows and what the lobby receives.
#include <memory>

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/lobby_cla.h"
#include "support/sessao_teste.h"
#include "ui/ecra_cla.h"
#include "ui/kit_avisos.h"
#include "ui/kit_carga.h"
#include "ui/kit_controles.h"
#include "ui/kit_folha.h"
#include "ui/kit_paginas.h"

namespace skirmara {
namespace {

using nlohmann::json;
using teste::esperarAte;
using teste::LobbyCla;

struct Fixture : ::testing::Test {
  teste::AmbienteSessao amb;
  LobbyCla* clas = new LobbyCla(amb.lobby);
  std::unique_ptr<QWidget> janela = std::make_unique<QWidget>();
  kit::PilhaPaginas* pilha = new kit::PilhaPaginas(janela.get());
  EcraCla* ecra = nullptr;

  void SetUp() override {
    LobbyCla::Cla lobos{1, "Wolves", "WLF", 30, true, "K7Q2", 9, {}, 0};
    lobos.membros = {{9, "Boss", false, true, 40, 300},
                     {7, "Falcon", false, true, 12, 80},
                     {11, "Raven", true, false, 3, 9}};
    clas->clas = {lobos};
    janela->resize(900, 600);
    pilha->resize(900, 600);
    janela->show();
  }
  void arrancar() {
    ASSERT_TRUE(amb.arrancarLigado());
    ASSERT_TRUE(esperarAte([&] { return amb.sessao->perfil().has_value(); }));
  }
  void abrir() {
    ecra = new EcraCla(*amb.sessao);
    pilha->empurrar(ecra);
    ASSERT_TRUE(esperarAte([&] { return !ecra->carga()->aCarregar() && ecra->carga()->temConteudo(); }));
  }
  QString aviso() {
    auto* a = ecra->findChild<kit::Avisos*>();
    return a && a->ativo() ? a->atual() : QString();
  }
  void entrarEmLobos() {
    clas->meuCla = 1;
    arrancar();
    abrir();
    ASSERT_TRUE(ecra->meuCla());
  }
};

using EcraClaTeste = Fixture;

TEST_F(EcraClaTeste, JoinIsEnabledOnlyForOpenClansWithRoom) {
  clas->clas = {{2, "Full", "FUL", 2, true, "A", 50, {{50, "a"}, {51, "b"}}, 0},
                {3, "Closed", "CLO", 30, false, "B", 52, {{52, "c"}}, 0},
                {4, "Room", "ROO", 30, true, "C", 53, {{53, "d"}}, 0}};
  arrancar();
  abrir();
  EXPECT_EQ(ecra->titulo(), QStringLiteral("Clans"));
  const auto b = ecra->botoesEntrar();
  ASSERT_EQ(b.size(), 3u);
  EXPECT_FALSE(b[0]->isEnabled());
  EXPECT_FALSE(b[1]->isEnabled());
  EXPECT_TRUE(b[2]->isEnabled());
  b[2]->click();
  ASSERT_TRUE(esperarAte([&] { return ecra->meuCla().has_value(); }));
  EXPECT_EQ(amb.lobby.pedidosPara(QStringLiteral("/api/cla/entrar")).back().json(), (json{{"id", 4}}));
  EXPECT_EQ(ecra->titulo(), QStringLiteral("[ROO] Room"));
}

TEST_F(EcraClaTeste, SearchQueryIsOneEncodedComponent) {
  EXPECT_EQ(EcraCla::caminhoProcura(QStringLiteral("  a b&c=d#e ")),
            QStringLiteral("/api/clas?q=a%20b%26c%3Dd%23e"));
  EXPECT_EQ(EcraCla::caminhoProcura(QStringLiteral("Lobos ñ")), QStringLiteral("/api/clas?q=Lobos%20%C3%B1"));
  arrancar();
  abrir();
  const QString texto = QStringLiteral("a b&q=x#y ñ");
  ecra->campoProcura()->setText(QStringLiteral("  ") + texto);
  amb.lobby.limparPedidos();
  QTest::keyClick(ecra->campoProcura(), Qt::Key_Return);
  ASSERT_TRUE(esperarAte([&] { return amb.lobby.contar(QStringLiteral("/api/clas")) == 1; }));
  // The whole text arrives as the one value of q (nothing cut at "#", no extra "q" from "&").
  EXPECT_EQ(amb.lobby.pedidosPara(QStringLiteral("/api/clas")).back().consulta, QStringLiteral("q=") + texto);
}

TEST_F(EcraClaTeste, RowMenusFollowTheViewerAndSkipTheOwnRow) {
  const QStringList lider{"Mute 10 min",      "Mute 1 hour", "Mute 24 hours", "Unmute",
                          "Remove from clan", "Report",      "Block"};
  const QStringList membro{"Report", "Block"};
  struct Caso {
    std::int64_t lider;
    QStringList outros;
  } casos[] = {{7, lider}, {9, membro}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.lider);
    clas->clas[0].lider = c.lider;
    clas->meuCla = 1;
    if (!amb.sessao) arrancar();
    abrir();
    const auto linhas = ecra->linhasMembros();
    ASSERT_EQ(linhas.size(), 3u);
    for (auto* l : linhas) {
      if (l->membro().id == 7) {
        EXPECT_EQ(l->botaoMenu(), nullptr);
      } else {
        ASSERT_NE(l->botaoMenu(), nullptr);
        EXPECT_EQ(l->itens(), c.outros);
      }
    }
    EXPECT_EQ(linhas[0]->nomeMostrado(), c.lider == 9 ? QStringLiteral("Boss ★") : QStringLiteral("Boss"));
    EXPECT_EQ(linhas[2]->nomeMostrado(), QStringLiteral("Raven (muted)"));
    ecra->fechar();
    QTest::qWait(20);
  }
}

TEST_F(EcraClaTeste, RemovedByTheLeaderSwitchesToTheNoClanView) {
  entrarEmLobos();
  EXPECT_EQ(ecra->vistaCla()->isVisible(), true);
  const int antes = amb.lobby.contar(QStringLiteral("/api/cla"));
  clas->expulsarEu();
  ASSERT_TRUE(esperarAte([&] { return !ecra->meuCla() && ecra->vistaSemCla()->isVisible(); }));
  EXPECT_EQ(ecra->titulo(), QStringLiteral("Clans"));
  QTest::qWait(100);
  EXPECT_EQ(amb.lobby.contar(QStringLiteral("/api/cla")), antes + 1);  // one reload for the new profile
}

TEST_F(EcraClaTeste, FailedBlockOfASenderShowsTheServerMessageOnly) {
  entrarEmLobos();
  clas->mensagem(500, 11, "Raven", "hello");
  ASSERT_TRUE(esperarAte([&] { return ecra->linhasChat().size() == 1; }));
  auto* linha = ecra->linhasChat()[0];
  ASSERT_TRUE(linha->reage());
  clas->erroBloquear = "You cannot block a clan leader.";
  QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), linha->mapToGlobal(QPoint(5, 5)));
  QCoreApplication::sendEvent(linha, &e);
  kit::Folha* folha = nullptr;
  ASSERT_TRUE(esperarAte([&] {
    for (auto* f : ecra->findChildren<kit::Folha*>())
      if (f->isVisible()) folha = f;
    return folha != nullptr;
  }));
  QPushButton* bloquear = nullptr;
  for (auto* b : folha->findChildren<QPushButton*>())
    if (b->text() == QStringLiteral("Block Raven")) bloquear = b;
  ASSERT_TRUE(bloquear);
  bloquear->click();
  ASSERT_TRUE(esperarAte([&] { return !aviso().isEmpty(); }));
  EXPECT_EQ(aviso(), QStringLiteral("You cannot block a clan leader."));
  EXPECT_EQ(amb.lobby.pedidosPara(QStringLiteral("/api/bloquear")).back().json(),
            (json{{"jogador", 11}, {"bloquear", true}}));
  auto* a = ecra->findChild<kit::Avisos*>();
  EXPECT_EQ(a->emEspera(), 0);
}

TEST_F(EcraClaTeste, HistoryOf250StaysUntilTheNextLiveMessageTrimsTo200) {
  for (int i = 0; i < 250; ++i)
    clas->historico.push_back({{"id", i + 1},
                               {"jogador", i % 2 ? 11 : 0},
                               {"nome", "Raven"},
                               {"texto", "m" + std::to_string(i)},
                               {"ts", 1}});
  entrarEmLobos();
  ASSERT_TRUE(esperarAte([&] { return ecra->linhasChat().size() == 250; }));
  EXPECT_TRUE(ecra->linhasChat()[0]->sistema());
  ecra->campoMensagem()->setText(QStringLiteral("  hi all  "));
  QTest::keyClick(ecra->campoMensagem(), Qt::Key_Return);
  ASSERT_TRUE(esperarAte([&] { return ecra->linhasChat().size() == 200; }));
  EXPECT_EQ(amb.lobby.framesDoTipo("chat").back()["texto"], "hi all");
  EXPECT_EQ(ecra->linhasChat().back()->textoMostrado(), QStringLiteral("Falcon: hi all"));
  EXPECT_FALSE(ecra->linhasChat().back()->reage());  // own message
  EXPECT_EQ(ecra->linhasChat().front()->mensagem().id, 52);
  EXPECT_TRUE(ecra->campoMensagem()->text().isEmpty());
  EXPECT_EQ(ecra->campoMensagem()->maxLength(), 200);
}

TEST_F(EcraClaTeste, TabsAt700AndPanelsAt701) {
  entrarEmLobos();
  for (const auto& [largura, lado] : {std::pair{700, false}, std::pair{701, true}, std::pair{700, false}}) {
    pilha->resize(largura, 600);
    janela->resize(largura, 600);
    QCoreApplication::processEvents();
    SCOPED_TRACE(largura);
    EXPECT_EQ(ecra->vistaCla()->width(), largura);
    EXPECT_EQ(ecra->vistaCla()->emLadoALado(), lado);
    EXPECT_EQ(ecra->vistaCla()->abas()->isVisible(), !lado);
    // On tabs only the chosen part shows ("Chat" first).
    EXPECT_EQ(ecra->findChild<QWidget*>(QStringLiteral("painelMembros"))->isVisible(), lado);
    EXPECT_TRUE(ecra->findChild<QWidget*>(QStringLiteral("painelChat"))->isVisible());
  }
}

}  // namespace
}  // namespace skirmara
