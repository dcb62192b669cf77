// Touch stick: pointer capture, knob travel clamped to 60 pixels, and its painter.
#include "ui/partida/joystick.h"

#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>

namespace skirmara {

namespace detalhe {

// _Pintor: draws one stick, the base, the knob and the caption while free.
struct Pintor {
  // Empty while no pointer holds the stick. The caption depends on this field, the knob's place on
  // posicao.
  std::optional<QPointF> origem;
  std::optional<QPointF> posicao;
  QString rotulo;
  void pintar(QPainter& canvas, QPointF centro) const;
};

void Pintor::pintar(QPainter& canvas, QPointF centro) const {
  canvas.setPen(Qt::NoPen);
  canvas.setBrush(QColor::fromRgba(0x33FFFFFF));
  canvas.drawEllipse(centro, Joystick::curso, Joystick::curso);
  QPen contorno(QColor::fromRgba(0x66F1D27A));
  contorno.setWidthF(2);
  canvas.setPen(contorno);
  canvas.setBrush(Qt::NoBrush);
  canvas.drawEllipse(centro, Joystick::curso, Joystick::curso);
  canvas.setPen(Qt::NoPen);
  canvas.setBrush(QColor::fromRgba(0x99F7931A));
  // Without a position the knob rests in the centre of the base.
  canvas.drawEllipse(posicao ? *posicao : centro, 26, 26);
  if (!origem && !rotulo.isEmpty()) {
    QFont f = canvas.font();
    f.setPixelSize(12);
    canvas.setFont(f);
    canvas.setPen(QColor::fromRgba(0x88FFFFFF));
    const QFontMetricsF m(f);
    const double w = m.horizontalAdvance(rotulo);
    // drawText() takes the baseline, hence the added ascent. With the centre at y 290 the ring
    // ends at 350 and the text's top sits at 356.
    canvas.drawText(QPointF(centro.x() - w / 2, centro.y() + Joystick::curso + 6 + m.ascent()), rotulo);
  }
}

}  // namespace detalhe

Joystick::Joystick(QString rotulo, QWidget* parent) : QWidget(parent), _rotulo(std::move(rotulo)) {
  // Without this attribute Qt does not deliver touch events to the widget, and event() would see
  // none.
  setAttribute(Qt::WA_AcceptTouchEvents);
  setMouseTracking(false);
}

QPointF Joystick::centroBase() const {
  // In a free widget of 200 by 400 the base sits at (100, 290), which leaves room for the ring and
  // the caption below it.
  return _origem ? *_origem : QPointF(width() / 2.0, height() - 110.0);
}

// The base jumps to the point of contact, so a press by itself emits (0, 0) and the direction
// comes from later moves.
void Joystick::premir(int ponteiro, QPointF local) {
  if (_ponteiro) return;  // held: other pointers are ignored
  _ponteiro = ponteiro;
  _origem = local;
  _posicao = local;
  update();
  _emitir();
}

void Joystick::mover(int ponteiro, QPointF local) {
  // An empty _ponteiro differs from every id, so moves without an accepted press are dropped as
  // well.
  if (_ponteiro != ponteiro || !_origem) return;
  QPointF d = local - *_origem;
  const double l = std::hypot(d.x(), d.y());
  // Keeps the direction and shortens the travel: an offset of (90, 120) has length 150, is scaled
  // by 0.4 to (36, 48) and is emitted as (0.6, 0.8).
  if (l > curso) d *= curso / l;
  _posicao = *_origem + d;
  update();
  _emitir();
}

void Joystick::largar(int ponteiro) {
  if (_ponteiro != ponteiro) return;
  // The state is cleared before _emitir(), which then reports (0, 0); otherwise the receiver would
  // keep the last direction after release.
  _ponteiro.reset();
  _origem.reset();
  _posicao.reset();
  update();
  _emitir();
}

void Joystick::_emitir() {
  // Calling an empty std::function throws, so the stick also works with no receiver set.
  if (!aoMudar) return;
  if (_origem && _posicao) {
    const QPointF d = (*_posicao - *_origem) / curso;
    aoMudar(V2{d.x(), d.y()}.clampLen());
  } else {
    aoMudar(V2{});
  }
}

bool Joystick::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
      auto* t = static_cast<QTouchEvent*>(e);
      for (const QEventPoint& p : t->points()) {
        // A cancelled touch lets go whatever state its points report.
        if (e->type() == QEvent::TouchCancel) {
          largar(p.id());
          continue;
        }
        switch (p.state()) {
          case QEventPoint::Pressed:
            premir(p.id(), p.position());
            break;
          case QEventPoint::Updated:
            mover(p.id(), p.position());
            break;
          case QEventPoint::Released:
            largar(p.id());
            break;
          default:
            break;
        }
      }
      // Frees the stick even when the holding pointer is not among the points of the cancel event.
      if (e->type() == QEvent::TouchCancel && _ponteiro) largar(*_ponteiro);
      e->accept();
      // Accepting TouchBegin is what makes Qt send the updates and the end of that touch here.
      return true;
    }
    default:
      return QWidget::event(e);
  }
}

void Joystick::mousePressEvent(QMouseEvent* e) {
  e->accept();
  // Mouse events that Qt makes out of touches are accepted but not used, so one finger cannot
  // count as two pointers.
  if (e->source() == Qt::MouseEventNotSynthesized) premir(ponteiroRato, e->position());
}

void Joystick::mouseMoveEvent(QMouseEvent* e) {
  e->accept();
  if (e->source() == Qt::MouseEventNotSynthesized) mover(ponteiroRato, e->position());
}

void Joystick::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  if (e->source() == Qt::MouseEventNotSynthesized) largar(ponteiroRato);
}

void Joystick::paintEvent(QPaintEvent*) {
  QPainter canvas(this);
  canvas.setRenderHint(QPainter::Antialiasing);
  detalhe::Pintor{_origem, _posicao, _ponteiro ? QString() : _rotulo}.pintar(canvas, centroBase());
}

}  // namespace skirmara
