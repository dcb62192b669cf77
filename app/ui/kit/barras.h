// Small pieces of the progress screens (missions, league): a thin progress bar and a one-line label that
// elides what does not fit, so a long server text never widens its column.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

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

// One line of text in a colour, size and weight, cut with "…" at its width.
class TextoCortado : public QWidget {
  Q_OBJECT
 public:
  TextoCortado(const QString& texto, double px, int peso, const QColor& cor, QWidget* pai = nullptr);
  const QString& texto() const { return _texto; }
  void setAlinhamento(Qt::Alignment a) {
    _alinhamento = a;
    update();
  }
  // Asks for the whole text (up to `maximo` pixels) before other parts of its row shrink.
  void setInteiroAte(int maximo) {
    _inteiroAte = maximo;
    updateGeometry();
  }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  int _inteiroAte = 0;
  QString _texto;
  QFont _fonte;  // kept apart: the application's style sheet would replace the widget's font
  QColor _cor;
  Qt::Alignment _alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
};

}  // namespace skirmara::detalhe
