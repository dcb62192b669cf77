// Pictures of the settings page, the binding dialog, the controls card and the pause card, at a small and
// a large window, with the colour-blind colours on in a match.
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include "game/som.h"
#include "logic/treino.h"
#include "platform/definicoes.h"
#include "platform/opcoes.h"
#include "platform/preferencias.h"
#include "platform/relogio.h"
#include "rede/sessao.h"
#include "support/audio_falso.h"
#include "support/segredos_falsos.h"
#include "ui/app_shell.h"
#include "ui/ecras/ecra_definicoes.h"
#include "ui/ecras/ecra_jogo.h"
#include "ui/ecras/ecra_menu.h"
#include "ui/kit/paginas.h"
#include "ui/partida/pausa.h"

namespace skirmara {

namespace {

// Keeps the event loop turning until ms milliseconds have passed, so timers, animations and queued
// slots run between two pictures. processEvents returns early when its queue is empty, and the
// short sleep then keeps the wait from using a whole core.
void esperarDef(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qSleep(5);
  }
}

}  // namespace

void capturarDefinicoes(const QString& pasta) {
  // Grabs w->window(), the top-level window, so a picture holds the whole shell even when w is a
  // page inside it.
  auto guardar = [&](QWidget* w, const QString& nome) {
    QCoreApplication::processEvents();
    const QString f = QDir(pasta).filePath(nome + QStringLiteral(".png"));
    w->window()->grab().save(f);
    std::printf("%s\n", qPrintable(f));
  };
  // Declared before the objects that keep files in it, so it is destroyed, and its folder removed,
  // after them.
  QTemporaryDir dir;
  Opcoes o;
  o.lobbyUrl = QUrl(QStringLiteral("http://127.0.0.1:9"));
  o.dataDir = dir.path();
  Preferencias prefs(dir.filePath(QStringLiteral("preferencias.ini")));
  teste::SegredosFalsos segredos;
  Sessao sessao(o, Relogio::eu(), prefs, segredos, Aleatorio(5));
  teste::AudioFalso audio;
  Som som(audio, Relogio::eu(), &prefs, dir.filePath(QStringLiteral("sons")));
  Definicoes definicoes(dir.filePath(QStringLiteral("definicoes.ini")));
  SkirmaraApp app(sessao, som, definicoes);
  app.show();

  for (const QSize tamanho : {QSize(800, 600), QSize(1920, 1080)}) {
    app.resize(tamanho);
    // The suffix keeps the two passes apart: 800 is below 1000 and gives "_estreito", 1920 gives
    // "_largo". With one shared name the second pass would overwrite the first.
    const QString t = tamanho.width() < 1000 ? QStringLiteral("_estreito") : QStringLiteral("_largo");
    esperarDef(100);
    guardar(&app, QStringLiteral("definicoes_menu") + t);
    auto* e = new EcraDefinicoes(definicoes, som);
    app.pilha()->empurrar(e);
    esperarDef(150);
    e->volumeMusica()->setValue(60);
    e->volumeGeral()->setFocus();
    guardar(&app, QStringLiteral("definicoes_pagina") + t);
    if (auto* area = e->findChild<QScrollArea*>()) {
      area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
      esperarDef(60);
      guardar(&app, QStringLiteral("definicoes_pagina_fim") + t);
    }
    e->botaoAtalho(Acao::disparar, 1)->click();
    esperarDef(150);
    guardar(&app, QStringLiteral("definicoes_atalho") + t);
    // Escape goes to whichever widget holds the focus, so the wait before the picture also gives
    // what the click opened time to take it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    esperarDef(60);
    e->fechar();
    esperarDef(100);
    app.menu()->botaoControlos()->click();
    esperarDef(150);
    guardar(&app, QStringLiteral("definicoes_controlos") + t);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    esperarDef(60);
  }

  // A training match in the colour-blind colours with the FPS line, then its pause card.
  ValoresDefinicoes v = definicoes.valores();
  v.daltonico = true;
  v.mostrarFps = true;
  // v is a copy, so the changes count only once definir() hands them back. It runs before the loop
  // because both matches are built with this same definicoes object.
  definicoes.definir(v);
  for (const QSize tamanho : {QSize(800, 600), QSize(1920, 1080)}) {
    app.resize(tamanho);
    const QString t = tamanho.width() < 1000 ? QStringLiteral("_estreito") : QStringLiteral("_largo");
    auto fonte = std::make_unique<FonteTreino>(ConfigTreino{}, std::nullopt);
    // The match has to be started here: the next statement moves fonte into the screen and leaves
    // this pointer empty.
    fonte->novaPartida();
    auto* jogo = new EcraJogo(std::move(fonte), Relogio::eu(), definicoes);
    app.pilha()->empurrar(jogo);
    // Lets the match run for a second and a half, so the picture shows play under way and not the
    // first frame.
    esperarDef(1500);
    guardar(&app, QStringLiteral("definicoes_partida_daltonica") + t);
    QTest::keyClick(jogo->vista(), Qt::Key_Escape);
    esperarDef(150);
    guardar(&app, QStringLiteral("definicoes_pausa") + t);
    jogo->fechar();
    esperarDef(150);
  }
}

}  // namespace skirmara
