// Layout emptying, the centred scrolling column, the icon label and the wide/narrow switch.
#include "ui/kit/disposicao.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace skirmara::kit {

// Empties layouts, builds the scrolling column and reports width changes. colunaRolavel() nests a
// capped column between two stretches and wraps it with areaRolavel(). AlternarLargura watches its
// target's resize events and emits only on a change of arrangement.
void esvaziar(QLayout* l, const QWidget* poupar) {
  while (QLayoutItem* it = l->takeAt(0)) {
    if (QWidget* w = it->widget(); w && w != poupar) {
      w->hide();
      w->setEnabled(false);
      w->deleteLater();
    }
    // A nested layout is emptied before it is deleted, since deleting it alone would leave its
    // widgets on screen.
    if (QLayout* sub = it->layout()) esvaziar(sub, poupar);
    delete it;
  }
}

QScrollArea* areaRolavel(QWidget* conteudo, QWidget* pai) {
  auto* area = new QScrollArea(pai);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setWidget(conteudo);
  return area;
}

ColunaRolavel colunaRolavel(int larguraMax, QMargins margens, int espaco, QWidget* pai) {
  auto* interior = new QWidget;
  auto* linha = new QHBoxLayout(interior);
  linha->setContentsMargins(margens);
  auto* corpo = new QWidget(interior);
  corpo->setMaximumWidth(larguraMax);
  auto* coluna = new QVBoxLayout(corpo);
  coluna->setContentsMargins(0, 0, 0, 0);
  coluna->setSpacing(espaco);
  linha->addStretch(1);
  // Past the cap, spare width is split evenly: a 600 column in 1000 leaves 200 on each side.
  linha->addWidget(corpo, 100);
  linha->addStretch(1);
  return {areaRolavel(interior, pai), corpo, coluna};
}

QLabel* rotuloIcone(Icone i, const QColor& cor, int lado, QWidget* pai) {
  auto* l = new QLabel(pai);
  l->setPixmap(icone(i, cor, lado).pixmap(lado, lado));
  l->setFixedSize(lado, lado);
  return l;
}

AlternarLargura::AlternarLargura(QWidget* alvo) : QObject(alvo), _alvo(alvo) {
  alvo->installEventFilter(this);
}

bool AlternarLargura::eventFilter(QObject* o, QEvent* e) {
  if (o == _alvo && e->type() == QEvent::Resize) {
    const bool lado = kit::ladoALado(static_cast<QResizeEvent*>(e)->size().width());
    // The first resize is announced even when narrow, matching the default. After that, widths
    // 690, 710, 900 emit once, at 710.
    if (!_anunciado || lado != _lado) {
      _anunciado = true;
      // Stored before emitting, so a slot that calls ladoALado() reads the new arrangement.
      _lado = lado;
      emit mudou(lado);
    }
  }
  return QObject::eventFilter(o, e);
}

}  // namespace skirmara::kit
