// The inventory and market screens on top of the menu, on a session against the test lobby's economy.
#pragma once

#include <memory>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "platform/tarefas.h"
#include "support/lobby_economia.h"
#include "support/sessao_teste.h"
#include "ui/app_shell.h"
#include "ui/kit/acoes.h"
#include "ui/kit/avisos.h"
#include "ui/kit/dialogos.h"
#include "ui/kit/folha.h"
#include "ui/kit/paginas.h"

namespace skirmara::teste {

struct AmbienteEconomia {
  AmbienteSessao a;
  LobbyEconomia eco{a.lobby};
  std::unique_ptr<SkirmaraApp> app;

  AmbienteEconomia() {
    a.criar();
    app = std::make_unique<SkirmaraApp>(*a.sessao);
    app->resize(900, 800);
    app->show();
    // Dialogs hand their first field the keyboard: the window must be the active one for that.
    app->activateWindow();
    (void)QTest::qWaitForWindowActive(app.get());
  }
  ~AmbienteEconomia() { app.reset(); }

  bool ligar() { return a.arrancarLigado(); }
  qint64 agora() const { return a.relogio.paredeMs(); }
  template <class E>
  E* abrir(E* ecra) {
    app->pilha()->empurrar(ecra);
    return ecra;
  }

  // The open layer of a kind (answered ones may linger hidden until their deferred deletion).
  template <class T>
  T* aberto() {
    T* d = nullptr;
    esperarAte([&] {
      for (auto* x : app->findChildren<T*>())
        if (x->isVisible() && !x->respondida()) d = x;
      return d != nullptr;
    });
    return d;
  }
  QString avisoAtual(QWidget* contexto) {
    auto* av = kit::Avisos::de(contexto);
    return av ? av->atual() : QString();
  }
  // A sync point: once the screen's action has ended (its runner idle), a profile request made now reaches
  // the lobby after whatever the action sent, so "nothing was sent" can be read once it has arrived.
  bool marcar(const kit::Acoes* acoes = nullptr) {
    if (acoes && !esperarAte([&] { return !acoes->ocupado(); })) return false;
    const int antes = a.lobby.contar(QStringLiteral("/api/eu"));
    emFundo(a.sessao->atualizarPerfil());
    return esperarAte([&] { return a.lobby.contar(QStringLiteral("/api/eu")) > antes; });
  }
  // Every request to this path as the peer got it.
  std::vector<PedidoGravado> pedidos(const char* caminho) const {
    return a.lobby.pedidosPara(QString::fromLatin1(caminho));
  }
};

inline QPushButton* botaoComTexto(QWidget* raiz, const QString& texto) {
  for (auto* b : raiz->findChildren<QPushButton*>())
    if (b->text() == texto && b->isVisible()) return b;
  return nullptr;
}

// Opens the pop-up menu of `botao` with a click and clicks its entry `texto`, as a player would; false when
// the menu or the entry does not show.
inline bool escolherNoMenu(QPushButton* botao, const QString& texto) {
  QTest::mouseClick(botao, Qt::LeftButton);
  QMenu* m = nullptr;
  if (!esperarAte([&] {
        m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return m && m->isVisible();
      }))
    return false;
  for (QAction* a : m->actions())
    if (a->text() == texto) {
      QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
      return true;
    }
  m->close();
  return false;
}

// Replaces the text of the focused widget by typing, as a player would.
inline void digitar(const QString& texto) {
  QWidget* foco = QApplication::focusWidget();
  if (!foco) return;
  QTest::keyClick(foco, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(foco, texto);
}

}  // namespace skirmara::teste
