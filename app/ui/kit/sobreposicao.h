// The base of modal layers (dialogs, bottom sheets): a dimmed layer over the screen that answers once.
#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QWidget>

#include "ui/kit/espera.h"
#include "ui/kit/foco.h"

namespace skirmara::kit {

class Sobreposicao : public QWidget {
  Q_OBJECT
 public:
  // Covers the page that holds `contexto` (or its window).
  explicit Sobreposicao(QWidget* contexto);
  ~Sobreposicao() override;

  // Shows the layer and completes with its answer: a number, or none when dismissed (or deleted).
  // With a context whose screen is no longer shown it completes with none at once, showing nothing.
  QCoro::Task<std::optional<int>> mostrar();
  // Closes with an answer; only the first call counts.
  void responder(std::optional<int> resposta);
  void dispensar() { responder(std::nullopt); }

  // Whether a tap outside the panel (and Escape) dismisses; true by default.
  void setDispensavel(bool d) { _dispensavel = d; }
  // The panel that holds the content; taps inside it never dismiss.
  QWidget* painel() const { return _painel; }
  bool respondida() const { return _resposta.cumprida(); }

 signals:
  void respondeu();

 protected:
  // Tab goes round this layer's own controls.
  bool focusNextPrevChild(bool seguinte) override { return focoNaCamada(this, seguinte); }
  // Places the panel inside the layer's rectangle.
  virtual void disporPainel() = 0;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QPointer<QWidget> _contexto;
  QPointer<QWidget> _focoAnterior;  // given back when the layer closes
  QWidget* _painel;
  bool _dispensavel = true;
  Promessa<std::optional<int>> _resposta;
};

}  // namespace skirmara::kit
