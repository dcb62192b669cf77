// Icons are painted here (white at 60 % opacity) so the row needs no image files.
#include "ui/kit/botoes_som.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

#include "game/som.h"

namespace skirmara {

namespace {

constexpr int lado = 28;

enum class Icone { efeitos, musica };

// A square icon drawn in a 24-unit box, crossed out when the switch is off.
QIcon icone(Icone tipo, bool ligado, qreal escala) {
  // Sized in device pixels, then marked with the ratio so that painting still uses logical units:
  // at a scale of 2 the pixmap is 56 by 56 but is drawn on as 28 by 28.
  QPixmap pix(QSize(lado, lado) * escala);
  pix.setDevicePixelRatio(escala);
  pix.fill(Qt::transparent);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(lado / 24.0, lado / 24.0);
  // Drawn opaque, then the whole icon is faded, so overlapping strokes do not show brighter.
  const QColor branco(Qt::white);
  QPen traco(branco, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  if (tipo == Icone::efeitos) {
    QPainterPath altifalante;
    altifalante.moveTo(3, 9);
    altifalante.lineTo(7, 9);
    altifalante.lineTo(12, 4.5);
    altifalante.lineTo(12, 19.5);
    altifalante.lineTo(7, 15);
    altifalante.lineTo(3, 15);
    altifalante.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(branco);
    p.drawPath(altifalante);
    p.setBrush(Qt::NoBrush);
    p.setPen(traco);
    if (ligado) {
      // Qt counts arc angles in sixteenths of a degree from three o'clock, so each wave runs from
      // -50 to +50 degrees and opens to the right. Both are centred on y = 12, like the speaker.
      p.drawArc(QRectF(9, 8, 8, 8), -50 * 16, 100 * 16);
      p.drawArc(QRectF(7, 5, 14, 14), -50 * 16, 100 * 16);
    } else {
      p.drawLine(QPointF(15, 9), QPointF(21, 15));
      p.drawLine(QPointF(21, 9), QPointF(15, 15));
    }
  } else {
    p.setPen(Qt::NoPen);
    p.setBrush(branco);
    p.drawEllipse(QPointF(7.5, 17.5), 3.2, 2.6);
    p.drawEllipse(QPointF(17, 15.5), 3.2, 2.6);
    p.setPen(traco);
    // Each stem stands 0.4 inside the right edge of its note head (7.5 + 3.2 = 10.7), so the two
    // shapes join without a gap.
    p.drawLine(QPointF(10.3, 17.5), QPointF(10.3, 5.5));
    p.drawLine(QPointF(19.8, 15.5), QPointF(19.8, 3.5));
    QPen barra = traco;
    barra.setWidthF(3);
    p.setPen(barra);
    p.drawLine(QPointF(10.3, 5.5), QPointF(19.8, 3.5));
    if (!ligado) {
      // A clear gap on each side of the slash keeps it readable over the note.
      QPen vazio(Qt::transparent, 5, Qt::SolidLine, Qt::RoundCap);
      // Clear mode erases whatever the pen covers. The gap is 5 wide and the slash 2, which leaves
      // 1.5 on each side; normal mode must return first, or the slash would erase too.
      p.setCompositionMode(QPainter::CompositionMode_Clear);
      p.setPen(vazio);
      p.drawLine(QPointF(3, 3), QPointF(21, 21));
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
      p.setPen(traco);
      p.drawLine(QPointF(3, 3), QPointF(21, 21));
    }
  }
  // DestinationIn keeps the painted colours and multiplies their alpha by that of the fill: 153 /
  // 255 = 0.6. Empty pixels stay empty.
  p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
  p.resetTransform();
  p.fillRect(QRectF(QPointF(0, 0), QSizeF(lado, lado)), QColor(0, 0, 0, 153));
  return QIcon(pix);
}

QToolButton* botao(QWidget* pai) {
  auto* b = new QToolButton(pai);
  b->setAutoRaise(true);
  b->setIconSize(QSize(lado, lado));
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

}  // namespace

namespace detalhe {

BotoesSom::BotoesSom(QWidget* parent) : BotoesSom(Som::eu(), parent) {}

// The sound object is held by reference and must outlive this widget.
BotoesSom::BotoesSom(Som& som, QWidget* parent)
    : QWidget(parent), _som(som), _efeitos(botao(this)), _musica(botao(this)) {
  auto* linha = new QHBoxLayout(this);
  linha->setContentsMargins(0, 0, 0, 0);
  linha->setSpacing(8);
  linha->addStretch();
  linha->addWidget(_efeitos);
  linha->addWidget(_musica);
  linha->addStretch();
  connect(_efeitos, &QToolButton::clicked, this, [this] {
    // The new value is the opposite of what the sound object reports now; no copy is kept here
    // that could drift from it.
    _som.definir({.efeitos = !_som.efeitosLigados()});
    _redesenhar();
  });
  connect(_musica, &QToolButton::clicked, this, [this] {
    _som.definir({.musica = !_som.musicaLigada()});
    _redesenhar();
  });
  _redesenhar();
}

// The switches may have changed elsewhere while the row was hidden, so the icons are brought up to
// date at each show.
void BotoesSom::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  _redesenhar();
}

// The icons are fixed-size pixmaps, so they are painted anew for the widget's current pixel ratio
// as well as for the state of the switches.
void BotoesSom::_redesenhar() {
  const qreal escala = devicePixelRatioF();
  const bool efeitos = _som.efeitosLigados();
  const bool musica = _som.musicaLigada();
  _efeitos->setIcon(icone(Icone::efeitos, efeitos, escala));
  _efeitos->setToolTip(efeitos ? QStringLiteral("Sound effects on") : QStringLiteral("Sound effects off"));
  _musica->setIcon(icone(Icone::musica, musica, escala));
  _musica->setToolTip(musica ? QStringLiteral("Music on") : QStringLiteral("Music off"));
}

}  // namespace detalhe
}  // namespace skirmara
