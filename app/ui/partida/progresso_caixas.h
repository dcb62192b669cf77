// The reward panel of an online match's end.
#pragma once

#include <vector>

#include <QStringList>
#include <QWidget>

#include "logic/recompensa.h"

class QLabel;

namespace skirmara {

namespace detalhe {

// _ProgressoCaixas: the reward panel of an online match's end.
class ProgressoCaixas : public QWidget {
  Q_OBJECT
 public:
  ProgressoCaixas(const RecompensaPartida& r, QWidget* pai);
  // The texts shown, top to bottom.
  QStringList linhas() const;

  static QString titulo(const RecompensaPartida& r);
  static QString recompensa(const RecompensaPartida& r);  // empty when it has no parts

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  bool _nova = false;
  std::vector<QLabel*> _rotulos;
};

}  // namespace detalhe
}  // namespace skirmara
