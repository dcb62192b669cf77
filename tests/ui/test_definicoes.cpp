// The settings page, the controls card and Quit, from the menu and from the pause card, with the mouse and
// with the keyboard: each control applies at once, is stored, and agrees with the menu's sound switches.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "game/desenho_comum.h"
#include "game/som.h"
#include "logic/treino.h"
#include "platform/definicoes.h"
#include "rede/cliente_sala.h"
#include "support/audio_falso.h"
#include "support/sala_teste.h"
#include "support/sessao_teste.h"
#include "ui/app_shell.h"
#include "ui/ecras/ecra_definicoes.h"
#include "ui/ecras/ecra_jogo.h"
#include "ui/ecras/ecra_menu.h"
#include "ui/kit/avisos.h"
#include "ui/kit/botoes_som.h"
#include "ui/kit/controles.h"
#include "ui/kit/dialogos.h"
#include "ui/kit/paginas.h"
#include "ui/kit/tema.h"
#include "ui/partida/pausa.h"

using namespace skirmara;
using namespace skirmara::teste;

namespace {

// The shell on a session, a silent sound manager and settings of its own, in a fresh data dir.
struct Ambiente {
  // Declared first because the sound manager and the settings below are initialised from its
  // clock, preferences and folder. Members are destroyed in reverse order, so it also outlives
  // them.
  AmbienteSessao a;
  AudioFalso audio;
  Som som{audio, a.relogio, &a.preferencias, a.pasta.filePath(QStringLiteral("sons"))};
  // The file lies in this environment's own data folder, so what one test stores is not read by
  // another.
  Definicoes definicoes{a.pasta.filePath(QStringLiteral("definicoes.ini"))};
  std::unique_ptr<SkirmaraApp> app;

  // With carregar false the shell is not built and app stays null. A test can then write the
  // settings file before calling abrir(), which must run before menu(), topo() or a helper built
  // on them.
  explicit Ambiente(bool carregar = true) {
    kit::instalarTeclas(*qApp);
    a.criar();
    if (carregar) abrir();
  }
  // The order matters: the settings are read from disk and the sound start is waited for before
  // the shell is built from both.
  void abrir() {
    definicoes.carregar();
    QCoro::waitFor(som.iniciar());
    app = std::make_unique<SkirmaraApp>(*a.sessao, som, definicoes);
    app->resize(1000, 800);
    app->show();
  }
  // The shell goes first, while the session, sound and settings it was given still exist.
  ~Ambiente() {
    app.reset();
    // The palette is shared by the whole process, not held by this object, so a test that turned
    // on the colour-blind colours would otherwise pass them on to the next one.
    desenho::usarCoresDaltonicas(false);
    // Objects released with deleteLater() go when their DeferredDelete event is delivered.
    // Handling events can post further ones, hence several rounds.
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
    }
  }
  EcraMenu& menu() { return *app->menu(); }
  kit::Pagina* topo() { return app->pilha()->topo(); }
  // Null when some other page is on top, so the waits below also use it to ask whether the
  // settings page has arrived.
  EcraDefinicoes* pagina() { return qobject_cast<EcraDefinicoes*>(topo()); }
  // An answered dialog can still be among the shell's children, so those are skipped along with
  // hidden ones. Null therefore means that no dialog is waiting for an answer, which is how the
  // tests detect that one has closed.
  kit::Dialogo* dialogo() {
    for (auto* d : app->findChildren<kit::Dialogo*>())
      if (!d->respondida() && d->isVisible()) return d;
    return nullptr;
  }
  QPushButton* botaoDoDialogo(const QString& texto) {
    if (auto* d = dialogo())
      for (auto* b : d->findChildren<QPushButton*>())
        if (b->text() == texto) return b;
    return nullptr;
  }
  // Presses a button from the keyboard, as a player tabbing through would.
  static void enter(QWidget* w) {
    w->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w, Qt::Key_Return);
  }
  // Goes through the menu's button, so the menu must be the page on top. The reference is to the
  // page that is on top on return; a test that closes it and opens settings again takes a new one.
  EcraDefinicoes& abrirDefinicoes() {
    enter(menu().botaoDefinicoes());
    EXPECT_TRUE(esperarAte([&] { return pagina() != nullptr; }));
    return *pagina();
  }
  // Reads the file through a second Definicoes, so a value counts as stored only if it reached the
  // disk, not merely the object the shell uses.
  ValoresDefinicoes guardadas() const {
    Definicoes d(definicoes.ficheiro());
    d.carregar();
    return d.valores();
  }
  // The latest notice, shown or waiting its turn.
  QString aviso() {
    // Notices are looked up on the page on top, so the answer depends on which page that is at the
    // time of the call.
    auto* av = kit::Avisos::de(topo());
    if (!av) return {};
    // The back of the queue is the newest notice; the one on display is older than those waiting.
    // With neither, the result is empty.
    if (!av->espera().empty()) return av->espera().back();
    return av->ativo() ? av->atual() : QString();
  }
};

}  // namespace

TEST(EcraDefinicoes, MenuOpensSettingsAndControlsAndQuits) {
  Ambiente t;
  // Settings, by the mouse; Escape goes back; then by the keyboard.
  t.menu().botaoDefinicoes()->click();
  ASSERT_TRUE(esperarAte([&] { return t.pagina() != nullptr; }));
  QTest::keyClick(t.pagina(), Qt::Key_Escape);
  ASSERT_TRUE(esperarAte([&] { return t.topo() == &t.menu(); }));
  t.abrirDefinicoes();
  t.pagina()->fechar();
  ASSERT_TRUE(esperarAte([&] { return t.topo() == &t.menu(); }));

  // Controls shows the keys as bound and the gamepad.
  ASSERT_FALSE(t.definicoes.associar(Acao::disparar, 1, Botao::tecla(Qt::Key_F)));
  // F was put in slot 1 of Fire just before, so the card must list it after the default of slot 0,
  // as "Left mouse / F".
  Ambiente::enter(t.menu().botaoControlos());
  ASSERT_TRUE(esperarAte([&] { return t.dialogo() != nullptr; }));
  EXPECT_EQ(t.dialogo()->rotuloTitulo()->text(), QStringLiteral("Controls"));
  // Taken as a copy, since the dialog that owns the label is closed further down.
  const QString texto = t.dialogo()->rotuloTexto()->text();
  for (const char* linha : {"Move up: W / Up", "Fire: Left mouse / F", "Pause: Esc / P", "Left stick: move",
                            "Right stick: aim", "Right trigger: fire", "Start: pause"})
    EXPECT_TRUE(texto.contains(QLatin1String(linha))) << linha;
  t.botaoDoDialogo(QStringLiteral("Close"))->click();
  ASSERT_TRUE(esperarAte([&] { return t.dialogo() == nullptr; }));

  // Quit closes the window.
  t.menu().botaoSair()->click();
  EXPECT_FALSE(t.app->isVisible());
  t.app->show();
  t.app->activateWindow();
  // The first Quit hid the window. Keyboard focus needs an active window, so the second Quit waits
  // for activation before pressing Return.
  ASSERT_TRUE(QTest::qWaitForWindowActive(t.app.get()));
  Ambiente::enter(t.menu().botaoSair());
  EXPECT_TRUE(esperarAte([&] { return !t.app->isVisible(); }));
}

TEST(EcraDefinicoes, VolumesApplyAtOnceAndAgreeWithTheMenusSoundSwitches) {
  Ambiente t;
  auto& e = t.abrirDefinicoes();
  for (const auto& [slider, nome] :
       {std::pair{e.volumeGeral(), "Master volume"}, std::pair{e.volumeMusica(), "Music volume"},
        std::pair{e.volumeEfeitos(), "Effects volume"}})
    EXPECT_EQ(slider->accessibleName(), QLatin1String(nome));
  EXPECT_EQ(e.volumeEfeitos()->value(), 100);

  // The sliders count from 0 to 100 and the sound manager from 0 to 1, so 50 becomes 0.5.
  e.volumeGeral()->setValue(50);
  EXPECT_DOUBLE_EQ(t.som.volumes().geral, 0.5);
  // From the keyboard: one step down.
  e.volumeMusica()->setFocus();
  QTest::keyClick(e.volumeMusica(), Qt::Key_Left);
  // One key step is 5 points: 100 goes to 95, which is 0.95.
  EXPECT_DOUBLE_EQ(t.som.volumes().musica, 0.95);
  t.som.musica(QStringLiteral("musica_menu"));
  // The output receives the product of master and music, 0.5 * 0.95 = 0.475, while the two
  // settings are stored apart.
  EXPECT_DOUBLE_EQ(t.audio.volumeMusica, 0.5 * 0.95);
  EXPECT_DOUBLE_EQ(t.guardadas().volumeGeral, 0.5);
  EXPECT_DOUBLE_EQ(t.guardadas().volumeMusica, 0.95);

  // Effects down to nothing is the effects switch off; the level stays for its return.
  e.volumeEfeitos()->setValue(40);
  e.volumeEfeitos()->setValue(0);
  // Going through 40 first gives a level to remember. At 0 the switch goes off and the stored
  // volume stays at 0.4, which the slider shows as 40 again once the menu icon turns effects back
  // on.
  EXPECT_FALSE(t.som.efeitosLigados());
  EXPECT_DOUBLE_EQ(t.definicoes.valores().volumeEfeitos, 0.4);
  e.fechar();
  ASSERT_TRUE(esperarAte([&] { return t.topo() == &t.menu(); }));
  auto* icones = t.menu().botoesSom();
  EXPECT_EQ(icones->botaoEfeitos()->toolTip(), QStringLiteral("Sound effects off"));
  icones->botaoEfeitos()->click();
  EXPECT_TRUE(t.som.efeitosLigados());
  // Music switched off at the icon reads 0 on the page.
  icones->botaoMusica()->click();
  auto& f = t.abrirDefinicoes();
  EXPECT_EQ(f.volumeEfeitos()->value(), 40);
  EXPECT_EQ(f.volumeMusica()->value(), 0);
  // Raising the slider from 0 is enough to switch the music back on; the menu icon is not touched,
  // yet must agree afterwards.
  f.volumeMusica()->setValue(70);
  EXPECT_TRUE(t.som.musicaLigada());
  f.fechar();
  ASSERT_TRUE(esperarAte([&] { return t.topo() == &t.menu(); }));
  EXPECT_EQ(icones->botaoMusica()->toolTip(), QStringLiteral("Music on"));
}

TEST(EcraDefinicoes, DisplayOptionsAndResetApplyAndAreStored) {
  Ambiente t;
  auto& e = t.abrirDefinicoes();
  EXPECT_EQ(e.ecraInteiro()->text(), QStringLiteral("Fullscreen"));
  EXPECT_EQ(e.mostrarFps()->text(), QStringLiteral("Show FPS and ping"));
  EXPECT_EQ(e.daltonico()->text(), QStringLiteral("Colour-blind colours"));
  for (const char* rotulo : {"Frame cap", "Key bindings", "Sound", "Display"}) {
    bool achado = false;
    for (auto* l : e.findChildren<QLabel*>()) achado = achado || l->text() == QLatin1String(rotulo);
    EXPECT_TRUE(achado) << rotulo;
  }

  // Fullscreen from the keyboard; F11 turns it back and the box follows.
  e.ecraInteiro()->setFocus();
  QTest::keyClick(e.ecraInteiro(), Qt::Key_Space);
  EXPECT_TRUE(t.app->isFullScreen());
  t.app->alternarEcraInteiro();
  EXPECT_FALSE(t.app->isFullScreen());
  EXPECT_FALSE(e.ecraInteiro()->isChecked());
  // Turned on once more so that the stored value is true and the reset later has a fullscreen to
  // leave.
  e.ecraInteiro()->click();
  EXPECT_TRUE(t.app->isFullScreen());

  e.limiteQuadros()->setFocus();
  QTest::keyClick(e.limiteQuadros(), Qt::Key_Right);
  EXPECT_EQ(t.definicoes.valores().limiteQuadros, LimiteQuadros::q60);
  e.mostrarFps()->click();
  e.daltonico()->click();
  // One read after all the changes, which also shows that a later change does not overwrite an
  // earlier one in the file.
  ValoresDefinicoes v = t.guardadas();
  EXPECT_TRUE(v.ecraInteiro);
  EXPECT_EQ(v.limiteQuadros, LimiteQuadros::q60);
  EXPECT_TRUE(v.mostrarFps);
  EXPECT_TRUE(v.daltonico);

  // Reset: everything back, the controls too, the sound back on.
  t.som.definir({.efeitos = false});
  // Moves the volume off its default so that the slider's return to 100 proves something.
  e.volumeGeral()->setValue(20);
  Ambiente::enter(e.repor());
  // A default-constructed ValoresDefinicoes stands for the defaults, so comparing whole values
  // covers the bindings as well as the options set above.
  ASSERT_TRUE(esperarAte([&] { return t.definicoes.valores() == ValoresDefinicoes{}; }));
  EXPECT_EQ(t.guardadas(), ValoresDefinicoes{});
  EXPECT_FALSE(t.app->isFullScreen());
  EXPECT_FALSE(e.daltonico()->isChecked());
  EXPECT_EQ(e.volumeGeral()->value(), 100);
  EXPECT_TRUE(t.som.efeitosLigados());
  EXPECT_EQ(t.aviso(), QStringLiteral("Settings reset to defaults."));
}

TEST(EcraDefinicoes, BindingsAreChosenByKeyOrMouseAndConflictsRefused) {
  Ambiente t;
  auto& e = t.abrirDefinicoes();
  EXPECT_EQ(e.botaoAtalho(Acao::disparar, 0)->text(), QStringLiteral("Left mouse"));
  // Runs one full capture: opens the box for a slot (0 or 1) of an action, checks that the capture
  // widget has the focus, lets premir send the input, then waits for the box to close.
  auto escolher = [&](Acao a, int lugar, const std::function<void(QWidget*)>& premir) {
    Ambiente::enter(e.botaoAtalho(a, lugar));
    EXPECT_TRUE(esperarAte([&] { return t.dialogo() != nullptr; }));
    auto* captura = t.dialogo()->findChild<skirmara::detalhe::CapturaBotao*>();
    EXPECT_TRUE(captura && captura->hasFocus());
    premir(captura);
    EXPECT_TRUE(esperarAte([&] { return t.dialogo() == nullptr; }));
    // Lets events still pending after the close run, so that button texts and the returned focus
    // can be checked right away.
    QCoreApplication::processEvents();
  };
  // Copies k into the returned function, which is called after this one has returned.
  auto tecla = [](int k) { return [k](QWidget* w) { QTest::keyClick(w, Qt::Key(k)); }; };

  escolher(Acao::cima, 0, tecla(Qt::Key_I));
  EXPECT_EQ(t.definicoes.valores().atalhos.de(Acao::cima)[0], Botao::tecla(Qt::Key_I));
  EXPECT_EQ(e.botaoAtalho(Acao::cima, 0)->text(), QStringLiteral("I"));
  EXPECT_EQ(t.guardadas().atalhos, t.definicoes.valores().atalhos);
  EXPECT_TRUE(e.botaoAtalho(Acao::cima, 0)->hasFocus());

  // Space fires already: refused, nothing changes.
  const Atalhos antes = t.definicoes.valores().atalhos;
  // The whole set is compared with the copy taken before, so Fire must keep Space and Move down
  // must keep its own second key.
  escolher(Acao::baixo, 1, tecla(Qt::Key_Space));
  EXPECT_EQ(t.definicoes.valores().atalhos, antes);
  EXPECT_EQ(t.aviso(), QStringLiteral("Space is already bound to Fire."));

  // A mouse button pressed in the box; Backspace clears; Escape cancels.
  escolher(Acao::pausa, 1, [](QWidget* w) { QTest::mouseClick(w, Qt::RightButton); });
  EXPECT_EQ(t.definicoes.valores().atalhos.de(Acao::pausa)[1], Botao::rato(Qt::RightButton));
  escolher(Acao::disparar, 1, tecla(Qt::Key_Backspace));
  // An emptied slot converts to false and shows as a dash. This also leaves Fire with slot 0
  // alone, which the last step of the test relies on.
  EXPECT_FALSE(t.definicoes.valores().atalhos.de(Acao::disparar)[1]);
  EXPECT_EQ(e.botaoAtalho(Acao::disparar, 1)->text(), QStringLiteral("—"));
  const Atalhos depois = t.definicoes.valores().atalhos;
  escolher(Acao::direita, 0, tecla(Qt::Key_Escape));
  EXPECT_EQ(t.definicoes.valores().atalhos, depois);
  // Clearing the only binding left is refused.
  escolher(Acao::disparar, 0, tecla(Qt::Key_Delete));
  // Delete clears like Backspace, but slot 0 is now Fire's last binding, so the set must equal the
  // copy taken before.
  EXPECT_EQ(t.definicoes.valores().atalhos, depois);
  EXPECT_EQ(t.aviso(), QStringLiteral("Fire needs at least one key or button."));
}

TEST(EcraDefinicoes, PauseCardOpensSettingsAndControlsAndTheMatchFollows) {
  Ambiente t;
  auto fonte = std::make_unique<FonteTreino>(ConfigTreino{}, std::nullopt);
  fonte->novaPartida();
  auto* jogo = new EcraJogo(std::move(fonte), t.a.relogio, t.definicoes);
  t.app->pilha()->empurrar(jogo);
  // Keys are sent to the view next, so it has to be loaded first.
  ASSERT_TRUE(esperarAte([&] { return jogo->vista()->carregado(); }));
  EXPECT_FALSE(jogo->linhaFps()->isVisible());
  EXPECT_EQ(jogo->dica()->text(), QStringLiteral("WASD move · mouse aim · click/space shoot"));

  // The pause binding opens the card like Escape does.
  QTest::keyClick(jogo->vista(), Qt::Key_P);
  ASSERT_TRUE(jogo->pausaAberta());
  Ambiente::enter(jogo->pausa()->controlos());
  ASSERT_TRUE(esperarAte([&] { return t.dialogo() != nullptr; }));
  EXPECT_EQ(t.dialogo()->rotuloTitulo()->text(), QStringLiteral("Controls"));
  QTest::keyClick(t.dialogo(), Qt::Key_Escape);
  ASSERT_TRUE(esperarAte([&] { return t.dialogo() == nullptr; }));
  EXPECT_TRUE(jogo->pausaAberta());  // Escape closed the card only

  Ambiente::enter(jogo->pausa()->definicoes());
  ASSERT_TRUE(esperarAte([&] { return t.pagina() != nullptr; }));
  auto& e = *t.pagina();
  e.mostrarFps()->click();
  e.daltonico()->click();
  // Starts from a known position, so that two steps right reach the 120 limit whatever was
  // selected before.
  e.limiteQuadros()->setSelecionado(0);
  QTest::keyClick(e.limiteQuadros(), Qt::Key_Right);
  QTest::keyClick(e.limiteQuadros(), Qt::Key_Right);
  // A false result means the binding was accepted. It is made on the settings object while the
  // match is paused, so the match has to pick it up from there.
  ASSERT_FALSE(t.definicoes.associar(Acao::disparar, 0, Botao::rato(Qt::RightButton)));
  e.fechar();
  ASSERT_TRUE(esperarAte([&] { return t.topo() == jogo; }));
  EXPECT_TRUE(jogo->pausaAberta());
  EXPECT_EQ(desenho::cores().proprio, desenho::coresDaltonicas.proprio);
  EXPECT_EQ(jogo->vista()->limite(), std::optional<double>(120));
  EXPECT_EQ(jogo->jogo().atalhos.de(Acao::disparar)[0], Botao::rato(Qt::RightButton));
  // With the default bindings the hint used a fixed wording for Fire; now it names both slots, and
  // the movement part is unchanged.
  EXPECT_EQ(jogo->dica()->text(), QStringLiteral("WASD move · mouse aim · Right mouse / Space shoot"));
  // Refreshed by hand, so the line can be checked without waiting for the next update.
  jogo->atualizar();
  EXPECT_TRUE(jogo->linhaFps()->isVisible());
  EXPECT_TRUE(jogo->linhaFps()->text().endsWith(QStringLiteral("FPS")))
      << jogo->linhaFps()->text().toStdString();
  EXPECT_FALSE(jogo->linhaFps()->text().contains(QStringLiteral("ping")));  // training has no server
  // The key goes to the card's Resume button, not to the view, so the pause binding must also work
  // from inside the card.
  QTest::keyClick(jogo->pausa()->retomar(), Qt::Key_P);
  EXPECT_FALSE(jogo->pausaAberta());
}

TEST(EcraDefinicoes, OnlineMatchShowsThePingBesideTheFrameRate) {
  Ambiente t;
  ValoresDefinicoes v = t.definicoes.valores();
  v.mostrarFps = true;
  t.definicoes.definir(v);
  SalaTeste sala;
  auto* jogo = new EcraJogo(std::make_unique<FonteOnline>(sala.url(), QStringLiteral("casual"), t.a.relogio),
                            t.a.relogio, t.definicoes);
  t.app->pilha()->empurrar(jogo);
  // Refreshed straight after the push without waiting for the connection, and the ping is expected
  // to read 0 ms.
  jogo->atualizar();
  EXPECT_TRUE(jogo->linhaFps()->isVisible());
  EXPECT_TRUE(jogo->linhaFps()->text().endsWith(QStringLiteral(" FPS · 0 ms ping")))
      << jogo->linhaFps()->text().toStdString();
  // Switched off from elsewhere: the line goes at once.
  v.mostrarFps = false;
  t.definicoes.definir(v);
  // No refresh this time: the change of settings must hide the line by itself.
  EXPECT_FALSE(jogo->linhaFps()->isVisible());
}

TEST(EcraDefinicoes, DamagedFileIsToldOverTheMenu) {
  Ambiente t(false);
  {
    // The braces close the file, and so flush it, before abrir() reads it. The volume is a word
    // where a number belongs, which makes the file count as damaged.
    QFile f(t.definicoes.ficheiro());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[som]\ngeral=everything\n");
  }
  t.abrir();
  ASSERT_TRUE(esperarAte([&] { return !t.aviso().isEmpty(); }));
  EXPECT_EQ(t.aviso(), QStringLiteral("The settings file was damaged; the default settings are used."));
  EXPECT_EQ(t.definicoes.valores(), ValoresDefinicoes{});
}
