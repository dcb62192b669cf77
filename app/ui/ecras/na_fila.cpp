// The waiting view of the queue.
#include "ui/ecras/na_fila.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "ui/kit/controles.h"
#include "ui/kit/ecra_comum.h"
#include "ui/kit/tema.h"

namespace skirmara::detalhe {

using ecra::setTexto;

NaFila::NaFila(QWidget* pai) : QWidget(pai) {
  setObjectName(QStringLiteral("naFila"));
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(16, 10, 8, 10);
  h->setSpacing(12);
  h->addWidget(new kit::Spinner(22, this));
  _texto = ecra::etiqueta(this, 15, 600, Qt::white);
  // The stretch gives the label all spare width, which keeps "Cancel" at the right edge.
  h->addWidget(_texto, 1);
  _cancelar = kit::botao(QStringLiteral("Cancel"), kit::EstiloBotao::texto, this);
  _cancelar->setObjectName(QStringLiteral("cancelarFila"));
  h->addWidget(_cancelar);
  setMinimumHeight(56);
  // The click is only passed on as a signal; leaving the queue is up to whoever listens.
  connect(_cancelar, &QPushButton::clicked, this, &NaFila::cancelado);
  setTempo(QStringLiteral("0:00"));
}

// The time arrives already formatted and no clock runs here, so the text stands still between
// calls.
void NaFila::setTempo(const QString& mss) {
  setTexto(_texto, QStringLiteral("Searching for players… ") + mss);
}
QString NaFila::texto() const {
  return _texto->text();
}

void NaFila::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(kit::comOpacidade(kit::cores::primario, 0.08));
  p.setPen(QPen(kit::cor(kit::cores::primario), 1.5));
  // The 1.5-wide pen reaches 0.75 outside the path, so an inset of 1 keeps the border from being
  // cut off.
  p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
}

}  // namespace skirmara::detalhe
