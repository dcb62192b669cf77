// Small pieces of the progress screens (missions, league): a thin progress bar, and the kit's eliding label.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include "ui/kit/texto_cortado.h"

namespace skirmara::detalhe {

// A rounded bar filled to a fraction (0..1) on a faint track.
class Barra : public QWidget {
  Q_OBJECT
 public:
  Barra(int altura, double fracao, const QColor& cor, QWidget* pai = nullptr);
  double fracao() const { return _fracao; }
  QColor corBarra() const { return _cor; }
  QSize sizeHint() const override { return {120, _altura}; }
  QSize minimumSizeHint() const override { return {24, _altura}; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  int _altura;
  double _fracao;
  QColor _cor;
};

// The kit's eliding label, under the name the progress screens know it by.
using TextoCortado = kit::TextoCortado;

}  // namespace skirmara::detalhe
