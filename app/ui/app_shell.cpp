// The application shell: theme, title, locale and the page stack that the menu starts.
#include "ui/app_shell.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QTimer>
#include <QVBoxLayout>

#include "rede/sessao.h"
#include "ui/ecra_menu.h"
#include "ui/kit_paginas.h"
#include "ui/kit_tema.h"

namespace skirmara {

void SkirmaraApp::prepararAplicacao(QApplication& app) {
  QApplication::setApplicationName(QStringLiteral("Skirmara"));
  QApplication::setApplicationDisplayName(QStringLiteral("Skirmara"));
  // English (United States) is the only locale.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  kit::aplicarTema(app);
}

SkirmaraApp::SkirmaraApp(QWidget* pai) : SkirmaraApp(Sessao::eu(), pai) {}

SkirmaraApp::SkirmaraApp(Sessao& sessao, QWidget* pai) : QWidget(pai) {
  setObjectName(QStringLiteral("skirmaraApp"));
  setWindowTitle(QStringLiteral("Skirmara"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("QWidget#skirmaraApp { background: #050505; }"));
  setMinimumSize(640, 480);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  _pilha = new kit::PilhaPaginas(this);
  v->addWidget(_pilha);
  _menu = new EcraMenu(sessao);
  _pilha->empurrar(_menu);
  _menu->installEventFilter(this);
}

SkirmaraApp::~SkirmaraApp() {
  // Pages go first, top to bottom, while the stack that tracks them is still whole.
  while (auto* p = _pilha->topo()) delete p;
  for (auto* p : _pilha->findChildren<kit::Pagina*>(Qt::FindDirectChildrenOnly)) delete p;
}

bool SkirmaraApp::eventFilter(QObject* o, QEvent* e) {
  if (!_pintado && o == _menu && e->type() == QEvent::Paint) {
    _pintado = true;
    _menu->removeEventFilter(this);
    // Reported once the paint has finished and the frame went out.
    QTimer::singleShot(0, this, &SkirmaraApp::primeiroQuadro);
  }
  return QWidget::eventFilter(o, e);
}

}  // namespace skirmara
