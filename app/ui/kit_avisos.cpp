// Notice bar: a rounded dark bar near the bottom edge; a click dismisses it early.
#include "ui/kit_avisos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include "ui/kit_paginas.h"
#include "ui/kit_sobreposicao.h"
#include "ui/kit_tema.h"

namespace skirmara::kit {

// Shows queued messages one at a time in a bar owned by the page or window it covers. avisar()
// finds or creates that bar through de(), mostrar() queues the text, and _seguinte() displays the
// front one and starts the timer. Timeout and click both go to dispensar(), which moves on to the
// next text. The event filter on the host keeps the bar in place and in the right stacking order.
Avisos::Avisos(QWidget* anfitriao) : QWidget(anfitriao), _timer(new QTimer(this)) {
  setObjectName(QStringLiteral("avisos"));
  auto* linha = new QHBoxLayout(this);
  linha->setContentsMargins(18, 12, 18, 12);
  _texto = new QLabel(this);
  _texto->setObjectName(QStringLiteral("textoAviso"));
  _texto->setTextFormat(Qt::PlainText);  // notices carry server messages: never rich text
  _texto->setWordWrap(true);
  _texto->setFont(fonte(14));
  linha->addWidget(_texto);
  _timer->setSingleShot(true);
  connect(_timer, &QTimer::timeout, this, &Avisos::dispensar);
  setCursor(Qt::PointingHandCursor);
  anfitriao->installEventFilter(this);
  hide();
}

// Null when the context's screen is no longer shown. Otherwise the bar is looked up by name among
// the host's direct children, so each page keeps its own queue.
Avisos* Avisos::de(QWidget* contexto) {
  if (!mostrado(contexto)) return nullptr;
  QWidget* anfitriao = Pagina::de(contexto);
  if (!anfitriao) anfitriao = contexto->window();
  if (auto* a = anfitriao->findChild<Avisos*>(QStringLiteral("avisos"), Qt::FindDirectChildrenOnly)) return a;
  return new Avisos(anfitriao);
}

void Avisos::mostrar(const QString& texto) {
  _fila.push_back(texto);
  // While a notice is up the text only waits; dispensar() will reach it in order of arrival.
  if (!_ativo) _seguinte();
}

void Avisos::dispensar() {
  _timer->stop();
  // Cleared before _seguinte(), so with an empty queue the next mostrar() starts at once.
  _ativo = false;
  _atual.clear();
  hide();
  _seguinte();
}

void Avisos::_seguinte() {
  if (_fila.empty()) return;
  _ativo = true;
  _atual = _fila.front();
  _fila.pop_front();
  _texto->setText(_atual);
  _colocar();
  show();
  _empilhar();
  _timer->start(duracaoMs);
}

void Avisos::_empilhar() {
  auto* a = parentWidget();
  if (!a) return;
  raise();
  // Under an open dialog: its backdrop dims the notice with the rest and keeps every click.
  for (QObject* o : a->children()) {
    auto* s = qobject_cast<Sobreposicao*>(o);
    if (s && s->isVisible()) {
      stackUnder(s);
      return;
    }
  }
}

void Avisos::_colocar() {
  auto* a = parentWidget();
  if (!a) return;
  // A host 400 wide gives 368, one 1000 wide gives 560, and one 150 wide gives the minimum of 160.
  const int w = qMin(560, a->width() - 32);
  setFixedWidth(qMax(160, w));
  // The width must be fixed first, because the wrapped text's height depends on it.
  const int h = qMax(44, heightForWidth(width()) > 0 ? heightForWidth(width()) : sizeHint().height());
  setFixedHeight(h);
  move((a->width() - width()) / 2, a->height() - height() - 20);
}

void Avisos::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(branco(0.10), 1));
  p.setBrush(QColor(0x2A, 0x2A, 0x2A));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

void Avisos::mousePressEvent(QMouseEvent*) {
  dispensar();
}

bool Avisos::eventFilter(QObject* o, QEvent* e) {
  if (o == parentWidget() && e->type() == QEvent::Resize && isVisible()) _colocar();
  // A new child lands on top of its siblings, so the bar has to be stacked again.
  if (o == parentWidget() && e->type() == QEvent::ChildAdded && isVisible()) _empilhar();
  return QWidget::eventFilter(o, e);
}

void avisar(QWidget* contexto, const QString& texto) {
  if (auto* a = Avisos::de(contexto)) a->mostrar(texto);
}

}  // namespace skirmara::kit
