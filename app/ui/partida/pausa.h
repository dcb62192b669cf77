// The pause card over a match: "PAUSED", "Resume" and "Leave".
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace skirmara::detalhe {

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

}  // namespace skirmara::detalhe
