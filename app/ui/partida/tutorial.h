// The card over a held tutorial match: "HOW TO PLAY".
#pragma once

#include <QWidget>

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
  void paintEvent(QPaintEvent* e) override;

 private:
  QPushButton* _botao;
};

}  // namespace detalhe
}  // namespace skirmara
