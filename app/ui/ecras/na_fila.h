// The waiting view of the queue: a spinner, the time searched and "Cancel".
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace skirmara::detalhe {

// _NaFila: the waiting view shown in place of the search button while the player is in the queue.
class NaFila : public QWidget {
  Q_OBJECT
 public:
  explicit NaFila(QWidget* pai);
  void setTempo(const QString& mss);
  QString texto() const;
  QPushButton* cancelar() const { return _cancelar; }

 signals:
  void cancelado();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QLabel* _texto;
  QPushButton* _cancelar;
};

}  // namespace skirmara::detalhe
