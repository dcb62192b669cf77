// The one eliding label: a line of text that never widens its column, cut with "…" at the width it gets.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace skirmara::kit {

// `texto` cut with "…" to `largura` pixels in `fonte`. A huge text is cut to a bounded length first, so it is
// never laid out whole.
QString elidir(const QString& texto, const QFont& fonte, int largura);

// One line of plain text in a colour, size and weight, cut with "…" at its width. An optional prefix and
// suffix (a clan tag, a count) stay whole around it while there is room for them: the text between is cut
// first. A long text is also its tooltip. Contents margins, if set, are room around the line.
class TextoCortado : public QWidget {
  Q_OBJECT
 public:
  TextoCortado(const QString& texto, double px, int peso, const QColor& cor, QWidget* pai = nullptr);
  const QString& texto() const { return _texto; }
  const QString& sufixo() const { return _sufixo; }
  const QString& prefixo() const { return _prefixo; }
  // The whole line, prefix and suffix included, as it reads uncut.
  QString inteiro() const { return _prefixo + _texto + _sufixo; }
  // What is shown at the current width.
  QString textoVisivel() const;
  void setTexto(const QString& texto, const QString& sufixo = {}, const QString& prefixo = {});
  void setCor(const QColor& cor);
  // Extra space between letters, in pixels.
  void setEspacamento(double px);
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
  QString _sufixo;
  QString _prefixo;
  QFont _fonte;  // kept apart: the application's style sheet would replace the widget's font
  QColor _cor;
  Qt::Alignment _alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
};

}  // namespace skirmara::kit
