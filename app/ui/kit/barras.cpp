// The progress bar and the eliding label of the progress screens.
#include "ui/kit/barras.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "ui/kit/tema.h"

namespace skirmara::detalhe {

Barra::Barra(int altura, double fracao, const QColor& cor, QWidget* pai)
    : QWidget(pai),
      _altura(altura),
      _fracao(std::isfinite(fracao) ? std::clamp(fracao, 0.0, 1.0) : 0),
      _cor(cor) {
  setFixedHeight(altura);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Barra::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = rect();
  const double raio = r.height() / 2;
  p.setPen(Qt::NoPen);
  p.setBrush(kit::branco(0.1));
  p.drawRoundedRect(r, raio, raio);
  if (_fracao <= 0) return;
  QPainterPath pista;
  pista.addRoundedRect(r, raio, raio);
  p.setClipPath(pista);
  p.setBrush(_cor);
  p.drawRoundedRect(QRectF(r.left(), r.top(), std::max(r.height(), r.width() * _fracao), r.height()), raio,
                    raio);
}

TextoCortado::TextoCortado(const QString& texto, double px, int peso, const QColor& cor, QWidget* pai)
    : QWidget(pai), _texto(texto), _fonte(kit::fonte(px, static_cast<QFont::Weight>(peso))), _cor(cor) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setToolTip(texto.size() > 24 ? texto.left(500) : QString());
}

QSize TextoCortado::sizeHint() const {
  const QFontMetrics m(_fonte);
  return {std::min(m.horizontalAdvance(_texto.left(200)), 400), m.height()};
}

QSize TextoCortado::minimumSizeHint() const {
  const QFontMetrics m(_fonte);
  const int largura = _inteiroAte > 0 ? std::min(m.horizontalAdvance(_texto.left(200)) + 2, _inteiroAte) : 24;
  return {largura, m.height()};
}

void TextoCortado::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(_cor);
  p.setFont(_fonte);
  // Cut before measuring: a huge text is never laid out whole.
  const QString corte = QFontMetrics(_fonte).elidedText(_texto.left(1000), Qt::ElideRight, width());
  p.drawText(rect(), static_cast<int>(_alinhamento | Qt::TextSingleLine), corte);
}

}  // namespace skirmara::detalhe
