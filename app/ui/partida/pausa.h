// The pause card over a match: "PAUSED", "Resume", "Settings", "Controls" and "Leave".
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace skirmara::detalhe {

// The pause card: "Paused", "Resume", the way to the settings and the controls, and "Leave". Whether the
// match stands still is the screen's business.
class Pausa : public QWidget {
  Q_OBJECT
 public:
  explicit Pausa(QWidget* pai);
  QPushButton* retomar() const { return _retomar; }
  QPushButton* sair() const { return _sair; }
  QPushButton* definicoes() const { return _definicoes; }
  QPushButton* controlos() const { return _controlos; }
  // The line under the title: an online match goes on behind the card.
  void setOnline(bool online);

 signals:
  void retomou();
  void saiu();
  void pediuDefinicoes();
  void pediuControlos();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QPushButton* _retomar;
  QPushButton* _sair;
  QPushButton* _definicoes;
  QPushButton* _controlos;
  QLabel* _linha;
};

}  // namespace skirmara::detalhe
