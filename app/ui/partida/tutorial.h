// The card over a held tutorial match: "HOW TO PLAY".
#pragma once

#include <QWidget>
#include "ui/kit/foco.h"

class QPushButton;

namespace skirmara {

namespace detalhe {

// _Tutorial: "HOW TO PLAY": six lines and "Let's go".
class Tutorial : public QWidget {
  Q_OBJECT
 public:
  Tutorial(bool toque, QWidget* pai);
  QPushButton* botao() const { return _botao; }

 signals:
  void fechado();

 protected:
  // Tab goes round this layer's own controls.
  bool focusNextPrevChild(bool seguinte) override { return kit::focoNaCamada(this, seguinte); }
  void paintEvent(QPaintEvent* e) override;

 private:
  QPushButton* _botao;
};

}  // namespace detalhe
}  // namespace skirmara
