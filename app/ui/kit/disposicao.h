// The kit's layout pieces: emptying a layout a screen rebuilds, the scrolling centred column, the icon
// label, and the one rule for when a body is wide enough to show two parts side by side.
#pragma once

#include <QColor>
#include <QMargins>
#include <QObject>

#include "ui/kit/icones.h"

class QLabel;
class QLayout;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace skirmara::kit {

// Empties a layout that a screen rebuilds, nested layouts too: its widgets leave the screen now, take no
// more input, and are freed once the event loop is back (a click may still be running in one of them).
// `poupar`, a part that stays for the rebuilt layout, only leaves the layout.
void esvaziar(QLayout* l, const QWidget* poupar = nullptr);

// A plain vertical scroll area around `conteudo`, which takes the area's width: no frame, never a
// horizontal scroll bar.
QScrollArea* areaRolavel(QWidget* conteudo, QWidget* pai = nullptr);

// A scrolling body: one column at most `larguraMax` wide, centred, inside `margens`; never a horizontal
// scroll bar. The area is the piece to place; `coluna` is the column's own layout.
struct ColunaRolavel {
  QScrollArea* area;
  QWidget* corpo;
  QVBoxLayout* coluna;
};
ColunaRolavel colunaRolavel(int larguraMax, QMargins margens, int espaco, QWidget* pai = nullptr);

// An icon as a fixed-size label.
QLabel* rotuloIcone(Icone icone, const QColor& cor, int lado, QWidget* pai = nullptr);

// Above this width a body shows its two parts side by side; at it and below, one above the other or on tabs.
inline constexpr int larguraLadoALado = 700;
constexpr bool ladoALado(int largura) {
  return largura > larguraLadoALado;
}

// Follows the width of `alvo` and says when it crosses the wide/narrow line, and once at its first layout,
// so a screen rearranges itself only when the arrangement really changes.
class AlternarLargura : public QObject {
  Q_OBJECT
 public:
  explicit AlternarLargura(QWidget* alvo);
  // The arrangement last announced; false before the first.
  bool ladoALado() const { return _lado; }

 signals:
  void mudou(bool ladoALado);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QWidget* _alvo;
  bool _lado = false;
  bool _anunciado = false;
};

}  // namespace skirmara::kit
