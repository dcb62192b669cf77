// Replays from the menu: a training match is kept when it is left, listed, opened, and every control of the
// replay view (Play / Pause, speeds, the timeline, the camera, the keys) acts on the replay.
#include <gtest/gtest.h>
#include <fstream>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include "logic/arquivo_replays.h"
#include "logic/catalogo.h"
#include "logic/treino.h"
#include "platform/opcoes.h"
#include "support/ecras_acesso.h"
#include "support/sessao_teste.h"
#include "ui/app_shell.h"
#include "ui/ecras/ecra_jogo.h"
#include "ui/ecras/ecra_menu.h"
#include "ui/ecras/ecra_preparacao.h"
#include "ui/ecras/ecra_replay.h"
#include "ui/ecras/ecra_replays.h"
#include "ui/kit/paginas.h"
#include "ui/kit/tema.h"
#include "ui/partida/placar.h"

using namespace skirmara;
using namespace skirmara::teste;

namespace {

// The pictures go beside the data dir, not into it: for /p/data, absolutePath() is /p and the
// result is /p/galeria. The folder is made here because QImage::save does not create one, and the
// tests assert that saving works.
QString pastaImagens() {
  QString p = QFileInfo(QStringLiteral(SKIRMARA_DATA_DIR)).absolutePath() + QStringLiteral("/galeria");
  QDir().mkpath(p);
  return p;
}

// The game's theme for the pictures, and the plain look back afterwards.
struct Tema {
  // The initialisers run before the constructor's body, so these three fields hold the look from
  // before the theme. It is global to the process, and without the restore later tests would run
  // with it.
  QPalette paleta = QApplication::palette();
  QString folha = qApp->styleSheet();
  QFont fonte = QApplication::font();
  Tema() { kit::aplicarTema(*qApp); }
  ~Tema() {
    qApp->setStyleSheet(folha);
    QApplication::setPalette(paleta);
    QApplication::setFont(fonte);
  }
};

// The app on a session of its own, with the process's data dir pointed at a fresh folder.
struct Cena {
  // Declared first, so the theme is applied before the app is built and taken back only after the
  // app is gone.
  Tema tema;
  AmbienteSessao a;
  QTemporaryDir dados;
  // Read before the constructor's body changes the option. The destructor's body puts it back
  // before dados removes its folder, so the option never names a deleted one.
  QString antes = Opcoes::eu().dataDir;
  std::unique_ptr<SkirmaraApp> app;

  Cena() {
    // Replays are kept under this folder, so each test starts with none and leaves the user's own
    // untouched.
    Opcoes::eu().dataDir = dados.path();
    a.criar();
    app = std::make_unique<SkirmaraApp>(*a.sessao);
    app->resize(1280, 760);
    app->show();
  }
  ~Cena() {
    app.reset();
    // Pages closed with deleteLater wait for a deferred delete, which processEvents alone does not
    // deliver here. Several rounds are run because one deletion can post another.
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
    }
    Opcoes::eu().dataDir = antes;
  }
  kit::Pagina* topo() { return app->pilha()->topo(); }
  template <class T>
  T* espera() {
    // The condition fills the pointer as it polls, so it is null after a timeout and callers
    // assert it before use.
    T* e = nullptr;
    esperarAte([&] { return (e = qobject_cast<T*>(topo())) != nullptr; });
    return e;
  }
};

// Plays a training match without a window and returns its recording. The fixed seed and scripted
// input make it repeatable, but it holds fewer steps than asked for if the match ends first, so
// callers check the length.
Replay gravado(int passos, std::uint64_t semente = 3) {
  ConfigTreino config;
  config.equipamento = catalogo::equipamentoAtivo(nullptr, false);
  FonteTreino f(config, std::nullopt, semente);
  std::optional<Replay> r;
  // Recording is requested before the match begins, so that it covers the match from its first
  // step.
  f.gravar("t", [&](const Replay& g) { r = g; });
  f.novaPartida();
  for (int i = 0; i < passos && f.partida().estado == EstadoPartida::aJogar; ++i) {
    // The direction flips every 60 steps, or 1.2 s: steps 0 to 59 go left, 60 to 119 go right.
    f.partida().movimento = V2{i / 60 % 2 ? 1.0 : -1.0, 0};
    f.partida().mira = V2{1, 0.2};
    f.partida().aDisparar = true;
    f.update(0.02);
  }
  // Closing hands the recording to the callback before it returns, which is why r can be read at
  // once.
  f.fechar();
  return *r;
}

TEST(Replays, ALeftTrainingMatchIsListedAndOpensInTheReplayView) {
  Cena c;
  EcraMenu* menu = c.app->menu();
  ASSERT_TRUE(menu->botaoReplays()->isEnabled()) << "offline too";
  ASSERT_TRUE(c.app->grab().toImage().save(pastaImagens() + QStringLiteral("/menu_replays.png")));
  menu->botaoTreino()->click();
  auto* prep = c.espera<EcraPreparacao>();
  ASSERT_TRUE(prep);
  prep->acao()->click();
  auto* jogo = c.espera<EcraJogo>();
  ASSERT_TRUE(jogo);
  jogo->jogo().ratoPremido = true;
  // Driven by hand in steps of 0.02 s, 2.4 s in all, so the replay must later have exactly 120
  // steps.
  for (int i = 0; i < 120; ++i) jogo->jogo().update(0.02);
  // Read before the match closes, to be compared with both the list's text and the replay's last
  // step.
  const int placar = jogo->fonte().partida().placar.at(Equipa::laranja);
  EcrasAcesso::fecharUmaVez(*jogo);
  ASSERT_TRUE(c.espera<EcraPreparacao>());
  prep->fechar();
  ASSERT_TRUE(esperarAte([&] { return c.topo() == menu; }));

  menu->botaoReplays()->click();
  auto* lista = c.espera<EcraReplays>();
  ASSERT_TRUE(lista);
  ASSERT_EQ(lista->linhas().size(), 1u);
  EXPECT_FALSE(lista->vazio()->isVisible());
  const QString linha = lista->linhas()[0]->text();
  EXPECT_TRUE(linha.contains(QStringLiteral("Left"))) << linha.toStdString();
  EXPECT_TRUE(linha.contains(QStringLiteral("%1 \u2013").arg(placar))) << linha.toStdString();
  ASSERT_TRUE(c.app->grab().toImage().save(pastaImagens() + QStringLiteral("/replays.png")));

  lista->linhas()[0]->click();
  auto* ver = c.espera<EcraReplay>();
  ASSERT_TRUE(ver);
  EXPECT_EQ(ver->fonte().reproducao().passos(), 120);
  // Seeking to the last step plays the recorded match again to its end, so the score must equal
  // the one on screen when it was left.
  ver->fonte().reproducao().irPara(120);
  EXPECT_EQ(ver->fonte().partida().placar.at(Equipa::laranja), placar);
  ver->placar()->sair()->click();
  ASSERT_TRUE(c.espera<EcraReplays>());
}

TEST(Replays, AnEmptyFolderSaysSoAndADamagedFileIsNotListed) {
  Cena c;
  const auto pasta = pastaReplays();
  // The data dir is fresh and has no replay folder yet, so it must be made before a file can be
  // put in it.
  std::filesystem::create_directories(pasta);
  { std::ofstream(pasta / "000000000000001-000.skr") << "damaged"; }
  c.app->menu()->botaoReplays()->click();
  auto* lista = c.espera<EcraReplays>();
  ASSERT_TRUE(lista);
  // A file that cannot be read counts as no file: the list is empty and the notice for an empty
  // folder shows.
  EXPECT_TRUE(lista->linhas().empty());
  EXPECT_TRUE(lista->vazio()->isVisible());
}

TEST(ReplayView, EveryControlActsOnTheReplay) {
  Cena c;
  const Replay r = gravado(1500);
  auto* ver = new EcraReplay(std::make_unique<FonteReplay>(r));
  c.app->pilha()->empurrar(ver);
  ASSERT_TRUE(c.espera<EcraReplay>());
  FonteReplay& f = ver->fonte();
  Reproducao& rep = f.reproducao();
  ASSERT_EQ(rep.passos(), 1500);
  EXPECT_EQ(ver->seguido(), std::optional<int>(0)) << "the player's soldier first";

  // Play / Pause.
  ASSERT_TRUE(f.aTocar());
  ver->botaoTocar()->click();
  EXPECT_FALSE(f.aTocar());
  EXPECT_EQ(ver->botaoTocar()->text(), QStringLiteral("Play"));
  // At normal speed 0.1 s would be five steps, so a step count of 0 shows that the pause holds.
  ver->jogo().update(0.1);
  EXPECT_EQ(rep.passo(), 0) << "paused";
  ver->botaoTocar()->click();
  EXPECT_TRUE(f.aTocar());

  // Each speed, then a frame at it.
  for (std::size_t i = 0; i < ver->botoesVelocidade().size(); ++i) {
    const int antes = rep.passo();
    ver->botoesVelocidade()[i]->click();
    EXPECT_EQ(f.velocidade(), EcraReplay::velocidades[i]);
    EXPECT_TRUE(ver->botoesVelocidade()[i]->isChecked());
    ver->jogo().update(0.08);
    // A frame of 0.08 s holds 4 steps at speed 1 and 8 at speed 2. The margin allows one step for
    // the fraction carried between frames.
    EXPECT_NEAR(rep.passo() - antes, 0.08 * EcraReplay::velocidades[i] / 0.02, 1.01);
  }

  // The timeline dragged by the mouse to its middle: the state there is the one playing gives.
  QSlider* linha = ver->linhaTempo();
  ver->atualizar();
  // Puts the handle at the left end, where the press at x = 4 takes hold of it; the drag then
  // moves it to the middle.
  linha->setValue(0);
  QTest::mousePress(linha, Qt::LeftButton, {}, QPoint(4, linha->height() / 2));
  QTest::mouseMove(linha, QPoint(linha->width() / 2, linha->height() / 2));
  QTest::mouseRelease(linha, Qt::LeftButton, {}, QPoint(linha->width() / 2, linha->height() / 2));
  const int meio = rep.passo();
  // The margin is wide because the width of the handle and the point where it was held shift the
  // value. The exact step is read back and used below.
  EXPECT_NEAR(meio, 750, 150);
  // A second replay that goes straight to the same step is the reference. The values are compared
  // exactly, since seeking must give the same state whatever was played before.
  Reproducao direta(r);
  direta.irPara(meio);
  EXPECT_EQ(rep.partida().tempo, direta.partida().tempo);
  EXPECT_EQ(rep.partida().placar, direta.partida().placar);
  for (std::size_t i = 0; i < direta.partida().soldados.size(); ++i)
    EXPECT_EQ(rep.partida().soldados[i].pos.x, direta.partida().soldados[i].pos.x);

  // The camera: follow soldier 4 from the list, then the free camera dragged by the mouse.
  ver->camara()->activated(5);
  EXPECT_EQ(ver->seguido(), std::optional<int>(4));
  ver->jogo().update(0.02);
  ver->camara()->activated(0);
  EXPECT_FALSE(ver->seguido());
  const V2 livre = ver->camaraLivre();
  QWidget* vista = ver->vista();
  QTest::mousePress(vista, Qt::LeftButton, {}, QPoint(600, 300));
  QTest::mouseMove(vista, QPoint(500, 300));
  QTest::mouseRelease(vista, Qt::LeftButton, {}, QPoint(500, 300));
  EXPECT_GT(ver->camaraLivre().x, livre.x) << "dragging left moves the view right";

  // The keys.
  vista->setFocus();
  // Number keys count soldiers from 1, so 3 follows index 2, and 0 frees the camera.
  QTest::keyClick(vista, Qt::Key_3);
  EXPECT_EQ(ver->seguido(), std::optional<int>(2));
  QTest::keyClick(vista, Qt::Key_0);
  EXPECT_FALSE(ver->seguido());
  // The loop above left the last speed in place, so a known one is set first: plus goes from 1 to
  // 2, and two presses of minus go through 1 to 0.5.
  ver->setVelocidade(1);
  QTest::keyClick(vista, Qt::Key_Plus);
  EXPECT_EQ(f.velocidade(), 2);
  QTest::keyClick(vista, Qt::Key_Minus);
  QTest::keyClick(vista, Qt::Key_Minus);
  EXPECT_EQ(f.velocidade(), 0.5);
  const double t = rep.tempoNoPasso(rep.passo());
  QTest::keyClick(vista, Qt::Key_Right);
  // The arrow keys jump 5 s. The margin of 0.03 s is just over one step of 0.02 s, as the jump
  // lands on a whole step.
  EXPECT_NEAR(rep.tempoNoPasso(rep.passo()), t + 5, 0.03);
  QTest::keyClick(vista, Qt::Key_Left);
  EXPECT_NEAR(rep.tempoNoPasso(rep.passo()), t, 0.03);
  QTest::keyClick(vista, Qt::Key_Space);
  EXPECT_FALSE(f.aTocar());
  QTest::keyClick(vista, Qt::Key_End);
  EXPECT_TRUE(rep.noFim());
  QTest::keyClick(vista, Qt::Key_Space);  // Play at the end: from the start again
  EXPECT_TRUE(f.aTocar());
  EXPECT_EQ(rep.passo(), 0);

  // A busy moment on screen, written for people to look at.
  ASSERT_TRUE(esperarAte([&] { return ver->vista()->carregado(); }));
  ver->seguir(0);
  rep.irPara(900);
  for (int i = 0; i < 20; ++i) ver->jogo().update(0.02);
  ver->atualizar();
  ver->jogo().aquecer();
  const QImage img = c.app->grab().toImage();
  ASSERT_TRUE(img.save(pastaImagens() + QStringLiteral("/replay.png")));
  EXPECT_FALSE(ver->textoTempo()->text().isEmpty());

  QTest::keyClick(vista, Qt::Key_Escape);
  EXPECT_FALSE(ver->mostrada()) << "Escape leaves the replay";
}

}  // namespace
