// The progress bar of the progress screens.
#include "ui/kit/barras.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "ui/kit/tema.h"

namespace skirmara::detalhe {

// A fraction that is not finite becomes 0, and others are clamped: 1.4 is kept as 1.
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
  // The fill is never narrower than the bar is high, so its ends stay round: at 120 by 6, a
  // fraction of 0.01 gives 6 instead of 1.2. The clip keeps it inside the track.
  p.drawRoundedRect(QRectF(r.left(), r.top(), std::max(r.height(), r.width() * _fracao), r.height()), raio,
                    raio);
}

}  // namespace skirmara::detalhe
