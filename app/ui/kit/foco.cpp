#include "ui/kit/foco.h"

#include <QApplication>
#include <QList>
#include <QWidget>

namespace skirmara::kit {

bool focoNaCamada(QWidget* camada, bool seguinte) {
  QList<QWidget*> cadeia;
  // The focus chain is a ring over the whole window; the layer's part of it, in order.
  for (QWidget* w = camada->nextInFocusChain(); w && w != camada; w = w->nextInFocusChain())
    if (camada->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(camada) &&
        (w->focusPolicy() & Qt::TabFocus))
      cadeia << w;
  if (cadeia.isEmpty()) return true;
  const qsizetype atual = cadeia.indexOf(QApplication::focusWidget());
  const qsizetype n = cadeia.size();
  qsizetype i = 0;
  if (atual < 0)
    i = seguinte ? 0 : n - 1;
  else
    i = (atual + (seguinte ? 1 : n - 1)) % n;
  cadeia[i]->setFocus(seguinte ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

}  // namespace skirmara::kit
