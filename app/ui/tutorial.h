// The cards over a held match: "HOW TO PLAY" before a tutorial match and the pause card.
#pragma once

#include <QWidget>

class QLabel;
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

// The pause card: "Paused", "Resume" and "Leave". Whether the match stands still is the screen's business.
class Pausa : public QWidget {
  Q_OBJECT
 public:
  explicit Pausa(QWidget* pai);
  QPushButton* retomar() const { return _retomar; }
  QPushButton* sair() const { return _sair; }
  // The line under the title: an online match goes on behind the card.
  void setOnline(bool online);

 signals:
  void retomou();
  void saiu();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QPushButton* _retomar;
  QPushButton* _sair;
  QLabel* _linha;
};

}  // namespace detalhe
}  // namespace skirmara
