// The gamepad end to end through SDL's virtual controller (no device needed): it plays a training match,
// pauses it with Start, and moves through dialogs and pages with the d-pad, A and B.
#include <csignal>

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "logic/partida.h"
#include "platform/comando.h"
#include "support/sessao_teste.h"
#include "ui/ecra_jogo_teste.h"
#include "ui/ecras/ecra_definicoes.h"
#include "ui/ecras/ecra_menu.h"
#include "ui/kit/dialogos.h"
#include "ui/kit/navegacao_comando.h"
#include "ui/kit/tema.h"
#include "ui/partida/pausa.h"

using namespace skirmara;
using namespace skirmara::teste;

namespace {

class ComandoFalso final : public FonteComando {
 public:
  bool ligado() const override { return true; }
  EstadoComando ler() override { return {}; }
};

struct Teste : Jogo {
  ComandoVirtual pad;
  ComandoSdl& sdl = ComandoSdl::eu();

  Teste() {
    kit::instalarTeclas(*qApp);
    app->show();
    app->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(app.get()));
    sdl.sondar();  // the hot-plug event
  }
  // The next test starts with no pad attached.
  ~Teste() {
    pad.desligar();
    sdl.sondar();
  }
  void premir(BotaoComando b) {
    pad.setBotao(b, true);
    sdl.sondar();
    pad.setBotao(b, false);
    sdl.sondar();
  }
  static QWidget* foco() { return QApplication::focusWidget(); }
};

TEST(GamepadUi, VirtualPadMovesAimsAndFiresATrainingSoldierAndStartPauses) {
  Teste t;
  ASSERT_TRUE(t.pad.ligado());
  ASSERT_TRUE(t.sdl.ligado());
  EXPECT_EQ(t.sdl.intervaloSondagem(), ComandoSdl::sondagemComComandoMs);
  // SDL leaves the process's signals alone: Ctrl+C still ends the program.
  for (const int sinal : {SIGINT, SIGTERM}) {
    struct sigaction atual {};
    ASSERT_EQ(sigaction(sinal, nullptr, &atual), 0);
    EXPECT_EQ(atual.sa_handler, SIG_DFL) << sinal;
  }
  auto& e = t.treino();
  Partida& p = t.p();
  Soldado* eu = p.jogador();
  ASSERT_TRUE(eu);
  const int id = eu->id;
  const V2 inicio = eu->pos;
  EXPECT_TRUE(e.dica()->text().startsWith(QStringLiteral("Left stick move")));

  t.pad.setEsquerdo({0.1, 0.1});  // resting inside the dead zone
  t.pad.setGatilhoDireito(0.3);
  e.jogo().update(0.05);
  EXPECT_EQ(p.movimento, V2{});
  EXPECT_FALSE(p.aDisparar);

  t.pad.setEsquerdo({0, 1});
  t.pad.setDireito({-1, 0});
  t.pad.setGatilhoDireito(1);
  bool disparou = false;
  for (int i = 0; i < 10; ++i) {
    e.jogo().update(0.05);
    for (const auto& b : p.balas) disparou = disparou || b->dono == id;
  }
  eu = &p.soldados[static_cast<std::size_t>(id)];
  EXPECT_NEAR(p.movimento.y, 1, 1e-3);
  EXPECT_GT(eu->pos.y, inicio.y);
  EXPECT_NEAR(eu->dir.x, -1, 1e-6);
  EXPECT_TRUE(p.aDisparar);
  EXPECT_TRUE(disparou);

  // Start pauses and resumes, as the pause binding does; B is Escape on the card.
  t.premir(BotaoComando::start);
  EXPECT_TRUE(e.pausaAberta());
  EXPECT_TRUE(e.jogo().pausado());
  EXPECT_EQ(t.foco(), e.pausa()->retomar());
  // Round the card's buttons and back, never onto the match behind it.
  QSet<QWidget*> vistos;
  for (int i = 0; i < 10 && (i == 0 || t.foco() != e.pausa()->retomar()); ++i) {
    t.premir(BotaoComando::baixo);
    ASSERT_TRUE(e.pausa()->isAncestorOf(t.foco()));
    vistos.insert(t.foco());
  }
  EXPECT_EQ(t.foco(), e.pausa()->retomar());
  EXPECT_TRUE(vistos.contains(e.pausa()->sair()));
  t.premir(BotaoComando::cima);
  EXPECT_TRUE(e.pausa()->isAncestorOf(t.foco()));
  t.premir(BotaoComando::baixo);
  EXPECT_EQ(t.foco(), e.pausa()->retomar());
  t.premir(BotaoComando::b);
  EXPECT_FALSE(e.pausaAberta());
  t.premir(BotaoComando::start);
  ASSERT_TRUE(e.pausaAberta());
  t.premir(BotaoComando::a);  // on "Resume"
  EXPECT_FALSE(e.pausaAberta());
  EXPECT_FALSE(e.jogo().pausado());
  // During play A and B reach nothing: the view keeps the focus.
  t.premir(BotaoComando::b);
  EXPECT_FALSE(e.pausaAberta());

  // Unplugged: the slow watch comes back and the soldier stops.
  t.pad.desligar();
  t.sdl.sondar();
  EXPECT_FALSE(t.sdl.ligado());
  EXPECT_EQ(t.sdl.intervaloSondagem(), ComandoSdl::sondagemSemComandoMs);
  EXPECT_EQ(e.dica()->text(), QStringLiteral("WASD move · mouse aim · click/space shoot"));
  e.jogo().update(0.05);
  EXPECT_EQ(p.movimento, V2{});
  EXPECT_FALSE(p.aDisparar);
}

// The whole of a training match with nothing but the pad: the tutorial card, the match, the end screen.
TEST(GamepadUi, APadPlaysAFullTrainingMatch) {
  Teste t;
  auto& e = t.treino(true);
  ASSERT_EQ(t.foco(), e.tutorial()->botao());
  t.premir(BotaoComando::a);  // "Let's go"
  ASSERT_FALSE(e.tutorialAberto());
  Partida& p = t.p();
  t.pad.setGatilhoDireito(1);
  for (int i = 0; i < 4000 && p.estado != EstadoPartida::terminada; ++i) {
    // Walk at the nearest enemy and aim at it.
    const Soldado* eu = p.jogador();
    const Soldado* alvo = nullptr;
    auto d2 = [eu](const Soldado& s) {
      const V2 d = s.pos - eu->pos;
      return d.x * d.x + d.y * d.y;
    };
    for (const Soldado& s : p.soldados)
      if (s.equipa != eu->equipa && s.vida > 0 && (!alvo || d2(s) < d2(*alvo))) alvo = &s;
    if (alvo) {
      const V2 d = (alvo->pos - eu->pos).norm();
      t.pad.setEsquerdo({d.x, d.y});
      t.pad.setDireito({d.x, d.y});
    }
    e.jogo().update(0.05);
  }
  ASSERT_EQ(p.estado, EstadoPartida::terminada);
  EXPECT_GT(p.jogador()->abates, 0);
  e.atualizar();
  ASSERT_TRUE(e.fim());
  EXPECT_EQ(t.foco(), e.fim()->outraVez());
  t.premir(BotaoComando::direita);
  EXPECT_EQ(t.foco(), e.fim()->menu());
  t.premir(BotaoComando::a);
  EXPECT_TRUE(e.fechado());
}

TEST(GamepadUi, DpadAndAPressADialogButtonAndBClosesAPage) {
  Teste t;
  QWidget* menu = t.app->menu();
  auto* d = new kit::Dialogo(menu, QStringLiteral("Sure?"));
  QPushButton* nao = d->adicionarAcao(QStringLiteral("No"), kit::EstiloBotao::contorno, 0);
  QPushButton* sim = d->adicionarAcao(QStringLiteral("Yes"), kit::EstiloBotao::cheio, 1);
  std::optional<std::optional<int>> resposta;
  auto mostrar = [](kit::Dialogo* dd, std::optional<std::optional<int>>& r) -> QCoro::Task<void> {
    r = co_await dd->mostrar();
  };
  auto tarefa = mostrar(d, resposta);
  QSignalSpy sims(sim, &QPushButton::clicked);
  t.premir(BotaoComando::baixo);
  EXPECT_EQ(t.foco(), nao);
  t.premir(BotaoComando::direita);
  EXPECT_EQ(t.foco(), sim);
  t.premir(BotaoComando::cima);
  EXPECT_EQ(t.foco(), nao);
  t.premir(BotaoComando::baixo);
  ASSERT_EQ(t.foco(), sim);
  // The focus stays on the dialog: past its last button it comes round to the first.
  t.premir(BotaoComando::baixo);
  EXPECT_EQ(t.foco(), nao);
  t.premir(BotaoComando::cima);
  ASSERT_EQ(t.foco(), sim);
  t.premir(BotaoComando::a);
  EXPECT_EQ(sims.count(), 1);
  ASSERT_TRUE(esperarAte([&] { return resposta.has_value(); }));
  EXPECT_EQ(*resposta, 1);

  // A page over the menu: B goes back, as Escape does.
  auto* pagina = new EcraDefinicoes(Definicoes::eu(), Som::eu());
  t.app->pilha()->empurrar(pagina);
  QPointer<kit::Pagina> guarda(pagina);
  ASSERT_TRUE(t.foco());
  ASSERT_TRUE(kit::Pagina::de(t.foco()) == pagina);
  t.premir(BotaoComando::b);
  EXPECT_FALSE(pagina->mostrada());
  EXPECT_EQ(t.app->pilha()->topo(), menu);
}

}  // namespace

namespace {

TEST(GamepadUi, AHeldDirectionRepeatsUntilLetGo) {
  Teste t;
  ComandoFalso pad;
  kit::NavegacaoComando nav(pad);
  auto* d = new kit::Dialogo(t.app->menu(), QStringLiteral("Pick"));
  std::vector<QPushButton*> botoes;
  for (int i = 0; i < 3; ++i)
    botoes.push_back(d->adicionarAcao(QString::number(i), kit::EstiloBotao::contorno, i));
  auto tarefa = d->mostrar();
  emit pad.premido(BotaoComando::baixo);
  EXPECT_EQ(t.foco(), botoes[0]);
  ASSERT_TRUE(esperarAte([&] { return t.foco() == botoes[2]; }, 3000));
  emit pad.largado(BotaoComando::baixo);
  EXPECT_FALSE(nav.aRepetir());
  // A press of another button ends a repeat too.
  emit pad.premido(BotaoComando::cima);
  EXPECT_EQ(t.foco(), botoes[1]);
  emit pad.premido(BotaoComando::b);
  EXPECT_FALSE(nav.aRepetir());
  EXPECT_TRUE(d->respondida());
}

TEST(GamepadUi, APopupMenuTakesTheDpadAndA) {
  Teste t;
  ComandoFalso pad;
  kit::NavegacaoComando nav(pad);
  QMenu menu(t.app->menu());
  menu.addAction(QStringLiteral("Report player"));
  QAction* bloquear = menu.addAction(QStringLiteral("Block"));
  QSignalSpy escolhas(bloquear, &QAction::triggered);
  menu.popup(t.app->menu()->mapToGlobal(QPoint(20, 20)));
  ASSERT_TRUE(esperarAte([&] { return QApplication::activePopupWidget() == &menu; }));
  emit pad.premido(BotaoComando::baixo);
  emit pad.premido(BotaoComando::baixo);
  EXPECT_EQ(menu.activeAction(), bloquear);
  emit pad.premido(BotaoComando::a);
  EXPECT_EQ(escolhas.count(), 1);
  EXPECT_FALSE(menu.isVisible());
}

}  // namespace
