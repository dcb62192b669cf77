// The scoreboard over the match: exit button, score and clock, kill feed and the player's own stats.
#pragma once

#include <vector>

#include <QObject>
#include <QRect>
#include <QString>

#include "logic/partida_tipos.h"

class QLabel;
class QPushButton;
class QWidget;

namespace skirmara {

class Partida;

// m:ss of the seconds, rounded up: 65.2 → "1:06", 0 → "0:00".
QString relogioPartida(double segundos);

namespace detalhe {

// _Placar: the scoreboard: exit button top left, score and clock top centre, kill feed top right, own stats
// bottom.
class Placar : public QObject {
  Q_OBJECT
 public:
  explicit Placar(QWidget* ecra);
  void atualizar(const Partida& partida);
  void dispor(const QRect& area);

  QPushButton* sair() const { return _sair; }
  QString textoRelogio() const;
  QString textoPlacar() const;  // "orange – blue"
  // Kill feed lines shown, top to bottom, as "killer  ✕  victim".
  std::vector<QString> linhasAbates() const;
  QString textoEstatisticas() const;  // empty while hidden

 signals:
  void saiu();

 private:
  QPushButton* _sair;
  QWidget* _caixa;
  QLabel* _laranja;
  QLabel* _relogio;
  QLabel* _azul;
  QWidget* _feed;
  struct Linha {
    QWidget* linha;
    QLabel* autor;
    QLabel* vitima;
  };
  std::vector<Linha> _linhas;
  QLabel* _stats;
};

}  // namespace detalhe
}  // namespace skirmara
