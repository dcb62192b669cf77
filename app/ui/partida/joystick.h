// The on-screen stick of touch mode: one pointer holds it, the knob travels up to 60 pixels.
#pragma once

#include <functional>
#include <optional>

#include <QPointF>
#include <QString>
#include <QWidget>

#include "logic/v2.h"

namespace skirmara {

class Joystick : public QWidget {
  Q_OBJECT
 public:
  static constexpr double curso = 60;  // knob travel, pixels

  explicit Joystick(QString rotulo, QWidget* parent = nullptr);

  // Receives the stick's vector, length at most 1; (0, 0) when free.
  std::function<void(V2)> aoMudar;

  // Pointer events in local coordinates; a mouse counts as one pointer of its own.
  void premir(int ponteiro, QPointF local);
  void mover(int ponteiro, QPointF local);
  void largar(int ponteiro);

  const QString& rotulo() const { return _rotulo; }
  bool livre() const { return !_ponteiro.has_value(); }
  std::optional<QPointF> posicao() const { return _posicao; }
  // Where the base is drawn: the holding pointer's origin, or low in the middle when free.
  QPointF centroBase() const;

  static constexpr int ponteiroRato = -1;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void _emitir();

  QString _rotulo;
  std::optional<int> _ponteiro;
  std::optional<QPointF> _origem;
  std::optional<QPointF> _posicao;
};

}  // namespace skirmara
