// The eliding label.
#include "ui/kit/texto_cortado.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>

#include "ui/kit/tema.h"

namespace skirmara::kit {

namespace {
// More characters than any row can show: the rest is never measured.
constexpr int maxMedido = 1000;
}  // namespace

// Draws one line of text and shortens it with an ellipsis to the width it gets. The setters store
// the parts and ask for a new layout or repaint, the size hints measure a bounded piece of the
// text, and paintEvent() draws what textoVisivel() works out for the current width. Elision
// measures at most maxMedido characters, and a negative width counts as zero.
QString elidir(const QString& texto, const QFont& fonte, int largura) {
  return QFontMetrics(fonte).elidedText(texto.left(maxMedido), Qt::ElideRight, std::max(0, largura));
}

TextoCortado::TextoCortado(const QString& texto, double px, int peso, const QColor& cor, QWidget* pai)
    : QWidget(pai), _texto(texto), _fonte(fonte(px, static_cast<QFont::Weight>(peso))), _cor(cor) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Texts above 24 UTF-16 units get a tooltip, itself held to 500 units; shorter ones get none.
  setToolTip(texto.size() > 24 ? texto.left(500) : QString());
}

void TextoCortado::setTexto(const QString& texto, const QString& sufixo, const QString& prefixo) {
  if (texto == _texto && sufixo == _sufixo && prefixo == _prefixo) return;
  _texto = texto;
  _sufixo = sufixo;
  _prefixo = prefixo;
  setToolTip(texto.size() > 24 ? texto.left(500) : QString());
  updateGeometry();
  update();
}

void TextoCortado::setCor(const QColor& cor) {
  if (cor == _cor) return;
  _cor = cor;
  update();
}

void TextoCortado::setEspacamento(double px) {
  _fonte.setLetterSpacing(QFont::AbsoluteSpacing, px);
  updateGeometry();
  update();
}

QString TextoCortado::textoVisivel() const {
  const QFontMetrics m(_fonte);
  const int w = contentsRect().width();
  QString inteiro = _prefixo + _texto.left(maxMedido) + _sufixo;
  if (m.horizontalAdvance(inteiro) <= w) return inteiro;
  // The parts measured apart may come to a pixel or two less than the line: give back the difference.
  int resto = w - m.horizontalAdvance(_prefixo) - m.horizontalAdvance(_sufixo);
  const int reticencias = m.horizontalAdvance(QChar(0x2026));
  // If the joined line measures 202 in those 200 pixels, the next try uses 148. At most three
  // tries are made, and none once the room is narrower than the ellipsis.
  for (int tentativa = 0; tentativa < 3 && resto >= reticencias; ++tentativa) {
    QString linha = _prefixo + elidir(_texto, _fonte, resto) + _sufixo;
    const int excesso = m.horizontalAdvance(linha) - w;
    if (excesso <= 0) return linha;
    resto -= excesso;
  }
  // With no room to keep the suffix whole, the complete line is cut from its right end.
  return elidir(inteiro, _fonte, w);
}

QSize TextoCortado::sizeHint() const {
  const QFontMetrics m(_fonte);
  const int largura = std::min(m.horizontalAdvance(_prefixo + _texto.left(200) + _sufixo), 400);
  return QSize(largura, m.height()).grownBy(contentsMargins());
}

QSize TextoCortado::minimumSizeHint() const {
  const QFontMetrics m(_fonte);
  // With _inteiroAte at 100, a line of 80 pixels asks for 82 and one of 118 asks for 100; at 0 the
  // minimum is 24, so the row may squeeze it.
  const int largura =
      _inteiroAte > 0 ? std::min(m.horizontalAdvance(_prefixo + _texto.left(200) + _sufixo) + 2, _inteiroAte)
                      : 24;
  return QSize(largura, m.height()).grownBy(contentsMargins());
}

void TextoCortado::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(_cor);
  p.setFont(_fonte);
  p.drawText(contentsRect(), static_cast<int>(_alinhamento | Qt::TextSingleLine), textoVisivel());
}

}  // namespace skirmara::kit
