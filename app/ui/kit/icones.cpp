// Line icons on a 24-unit grid, stroked at 2 units with round caps.
#include "ui/kit/icones.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

namespace skirmara::kit {

namespace {

// Paints one icon in 24 by 24 units; the caller sets the scale. The pen is scaled too, so its 2
// units become 4 pixels in a 48-pixel icon. Pen, brush and font are left changed, which is why
// desenharIcone saves and restores the painter around it.
void desenhar24(QPainter& p, Icone i, const QColor& c) {
  QPen caneta(c, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(caneta);
  p.setBrush(Qt::NoBrush);
  // Icons start as outlines. From this call on shapes are filled as well, so its place within a
  // case decides which parts are solid.
  auto cheio = [&] { p.setBrush(c); };
  switch (i) {
    case Icone::mais:
      p.drawLine(QPointF(12, 5), QPointF(12, 19));
      p.drawLine(QPointF(5, 12), QPointF(19, 12));
      break;
    case Icone::carta:
      p.drawRoundedRect(QRectF(6, 3, 12, 18), 2, 2);
      p.drawLine(QPointF(9, 8), QPointF(15, 8));
      p.drawEllipse(QPointF(12, 14), 2.5, 2.5);
      break;
    case Icone::moeda: {
      cheio();
      p.drawEllipse(QPointF(12, 12), 9, 9);
      // Translucent black instead of c, so that the inner ring and the letter stand out on a disc
      // already filled with c. The letter takes its colour from this pen as well.
      QPen fino(QColor(0, 0, 0, 110), 1.6);
      p.setPen(fino);
      // With the brush still on, the inner ellipse would lay a second coat of c over the disc,
      // which shows when c is translucent.
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(12, 12), 6, 6);
      p.setFont([] {
        QFont f;
        // A pixel here is one unit of the scaled painter, so the letter keeps its proportion to
        // the coin at every icon size.
        f.setPixelSize(9);
        f.setBold(true);
        return f;
      }());
      p.drawText(QRectF(3, 3, 18, 18), Qt::AlignCenter, QStringLiteral("S"));
      break;
    }
    case Icone::globo:
      p.drawEllipse(QPointF(12, 12), 9, 9);
      p.drawEllipse(QPointF(12, 12), 4, 9);
      p.drawLine(QPointF(3, 12), QPointF(21, 12));
      p.drawLine(QPointF(4.5, 7.5), QPointF(19.5, 7.5));
      p.drawLine(QPointF(4.5, 16.5), QPointF(19.5, 16.5));
      break;
    case Icone::comando: {
      QPainterPath corpo;
      corpo.addRoundedRect(QRectF(2.5, 7, 19, 11), 5.5, 5.5);
      p.drawPath(corpo);
      p.drawLine(QPointF(7, 10.5), QPointF(7, 14.5));
      p.drawLine(QPointF(5, 12.5), QPointF(9, 12.5));
      // Only the two buttons are solid; the body and the cross were drawn before the fill came on.
      cheio();
      p.drawEllipse(QPointF(15.5, 11.5), 0.9, 0.9);
      p.drawEllipse(QPointF(18, 13.8), 0.9, 0.9);
      break;
    }
    case Icone::mochila:
      p.drawRoundedRect(QRectF(5, 7, 14, 14), 4, 4);
      // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. From 0 through
      // 180 * 16 is the upper half of the ellipse: from (15, 6) over (12, 3) to (9, 6).
      p.drawArc(QRectF(9, 3, 6, 6), 0, 180 * 16);
      p.drawLine(QPointF(9, 14), QPointF(15, 14));
      p.drawLine(QPointF(9, 14), QPointF(9, 17));
      p.drawLine(QPointF(15, 14), QPointF(15, 17));
      break;
    case Icone::loja:
      p.drawLine(QPointF(3, 4), QPointF(6, 4));
      p.drawLine(QPointF(6, 4), QPointF(8, 15));
      p.drawLine(QPointF(8, 15), QPointF(18, 15));
      p.drawLine(QPointF(18, 15), QPointF(20, 7));
      p.drawLine(QPointF(20, 7), QPointF(7, 7));
      cheio();
      p.drawEllipse(QPointF(9, 19), 1.3, 1.3);
      p.drawEllipse(QPointF(17, 19), 1.3, 1.3);
      break;
    case Icone::trofeu: {
      QPainterPath taca;
      taca.moveTo(7, 4);
      taca.lineTo(17, 4);
      taca.lineTo(17, 9);
      taca.cubicTo(17, 13, 14.5, 15, 12, 15);
      taca.cubicTo(9.5, 15, 7, 13, 7, 9);
      taca.closeSubpath();
      p.drawPath(taca);
      // The left handle starts at the top and sweeps anticlockwise down the left side; the right
      // one starts at the bottom and sweeps up the right side. Both open towards the cup.
      p.drawArc(QRectF(3, 5, 5, 6), 90 * 16, 180 * 16);
      p.drawArc(QRectF(16, 5, 5, 6), -90 * 16, 180 * 16);
      p.drawLine(QPointF(12, 15), QPointF(12, 19));
      p.drawLine(QPointF(8, 20), QPointF(16, 20));
      break;
    }
    case Icone::bandeira:
      p.drawLine(QPointF(6, 3), QPointF(6, 21));
      p.drawPath([] {
        QPainterPath b;
        b.moveTo(6, 4);
        b.lineTo(18, 4);
        b.lineTo(15, 8.5);
        b.lineTo(18, 13);
        b.lineTo(6, 13);
        return b;
      }());
      break;
    case Icone::caixa:
      p.drawRect(QRectF(4, 9, 16, 11));
      p.drawRect(QRectF(3, 5.5, 18, 3.5));
      p.drawLine(QPointF(12, 5.5), QPointF(12, 20));
      break;
    case Icone::pincel:
      p.drawLine(QPointF(19, 4), QPointF(11, 12));
      p.drawPath([] {
        QPainterPath b;
        b.moveTo(10, 12);
        b.cubicTo(6, 12, 6, 16, 5, 19);
        b.cubicTo(9, 19, 13, 18, 12.5, 14.5);
        b.closeSubpath();
        return b;
      }());
      break;
    case Icone::grupo:
      p.drawEllipse(QPointF(9, 8), 3, 3);
      // The rectangle reaches down to 23, but only the upper half is drawn, so the shoulders end
      // at y = 18.
      p.drawArc(QRectF(3, 13, 12, 10), 0, 180 * 16);
      p.drawEllipse(QPointF(16.5, 8.5), 2.5, 2.5);
      // Stops at 150 degrees instead of 180: the missing piece is on the left, where the first
      // figure's shoulders reach x = 15.
      p.drawArc(QRectF(14, 13.5, 8, 8), 0, 150 * 16);
      break;
    case Icone::pessoa:
      p.drawEllipse(QPointF(12, 8), 4, 4);
      p.drawArc(QRectF(5, 14, 14, 12), 0, 180 * 16);
      break;
    case Icone::montra:
      p.drawLine(QPointF(3, 9), QPointF(21, 9));
      p.drawLine(QPointF(5, 4), QPointF(19, 4));
      p.drawLine(QPointF(5, 4), QPointF(3, 9));
      p.drawLine(QPointF(19, 4), QPointF(21, 9));
      p.drawRect(QRectF(5, 9, 14, 11));
      p.drawRect(QRectF(10, 14, 4, 6));
      break;
    case Icone::relampago: {
      QPainterPath r;
      r.moveTo(13, 2.5);
      r.lineTo(5.5, 13.5);
      r.lineTo(11.5, 13.5);
      r.lineTo(10.5, 21.5);
      r.lineTo(18.5, 10);
      r.lineTo(12.5, 10);
      r.closeSubpath();
      p.drawPath(r);
      break;
    }
    case Icone::lapis:
      p.drawPath([] {
        QPainterPath l;
        l.moveTo(4, 20);
        l.lineTo(5, 15.5);
        l.lineTo(15.5, 5);
        l.lineTo(19, 8.5);
        l.lineTo(8.5, 19);
        l.closeSubpath();
        return l;
      }());
      p.drawLine(QPointF(13.5, 7), QPointF(17, 10.5));
      break;
    case Icone::play: {
      // Filled and stroked in the same colour: the round joins soften the corners, and the stroke
      // adds one unit all round.
      cheio();
      QPainterPath t;
      t.moveTo(8, 5);
      t.lineTo(19, 12);
      t.lineTo(8, 19);
      t.closeSubpath();
      p.drawPath(t);
      break;
    }
    case Icone::procurar:
      p.drawEllipse(QPointF(10.5, 10.5), 6, 6);
      p.drawLine(QPointF(15, 15), QPointF(20, 20));
      break;
    case Icone::fechar:
      p.drawLine(QPointF(6, 6), QPointF(18, 18));
      p.drawLine(QPointF(18, 6), QPointF(6, 18));
      break;
    case Icone::maisOpcoes:
      cheio();
      // Without a pen the dots keep their radius of 2; the stroke would make it 3.
      p.setPen(Qt::NoPen);
      for (double y : {5.5, 12.0, 18.5}) p.drawEllipse(QPointF(12, y), 2, 2);
      break;
    case Icone::mover:
      p.drawLine(QPointF(12, 3), QPointF(12, 21));
      p.drawLine(QPointF(3, 12), QPointF(21, 12));
      p.drawPolyline(QPolygonF({QPointF(9, 6), QPointF(12, 3), QPointF(15, 6)}));
      p.drawPolyline(QPolygonF({QPointF(9, 18), QPointF(12, 21), QPointF(15, 18)}));
      p.drawPolyline(QPolygonF({QPointF(6, 9), QPointF(3, 12), QPointF(6, 15)}));
      p.drawPolyline(QPolygonF({QPointF(18, 9), QPointF(21, 12), QPointF(18, 15)}));
      break;
    case Icone::alvo:
      p.drawEllipse(QPointF(12, 12), 8, 8);
      p.drawEllipse(QPointF(12, 12), 3, 3);
      p.drawLine(QPointF(12, 1.5), QPointF(12, 5));
      p.drawLine(QPointF(12, 19), QPointF(12, 22.5));
      p.drawLine(QPointF(1.5, 12), QPointF(5, 12));
      p.drawLine(QPointF(19, 12), QPointF(22.5, 12));
      break;
    case Icone::escudo: {
      QPainterPath e;
      e.moveTo(12, 3);
      e.lineTo(19.5, 6);
      e.cubicTo(19.5, 13, 16.5, 18, 12, 21);
      e.cubicTo(7.5, 18, 4.5, 13, 4.5, 6);
      e.closeSubpath();
      p.drawPath(e);
      break;
    }
    case Icone::atualizar:
      // Starts at 60 degrees and sweeps 280, ending at 340. The gap of 80 degrees is on the right,
      // and the arrowhead below sits at the starting end, near (15.75, 5.5).
      p.drawArc(QRectF(4.5, 4.5, 15, 15), 60 * 16, 280 * 16);
      p.drawPolyline(QPolygonF({QPointF(16, 2.5), QPointF(16.2, 6.2), QPointF(12.5, 6.6)}));
      break;
    case Icone::voltar:
      p.drawLine(QPointF(5, 12), QPointF(19, 12));
      p.drawPolyline(QPolygonF({QPointF(11, 6), QPointF(5, 12), QPointF(11, 18)}));
      break;
    case Icone::som:
    // Both states share the loudspeaker, so a change to its outline alters the two icons together;
    // the test on i picks waves or a cross.
    case Icone::semSom: {
      QPainterPath a;
      a.moveTo(4, 9);
      a.lineTo(8, 9);
      a.lineTo(13, 5);
      a.lineTo(13, 19);
      a.lineTo(8, 15);
      a.lineTo(4, 15);
      a.closeSubpath();
      p.drawPath(a);
      if (i == Icone::som) {
        // From -50 through 100 degrees is an arc centred on three o'clock, so the wave opens away
        // from the loudspeaker. The inner one reaches x = 19, the outer one x = 22.
        p.drawArc(QRectF(11, 8, 8, 8), -50 * 16, 100 * 16);
        p.drawArc(QRectF(10, 4.5, 12, 15), -50 * 16, 100 * 16);
      } else {
        p.drawLine(QPointF(16, 9), QPointF(21, 15));
        p.drawLine(QPointF(21, 9), QPointF(16, 15));
      }
      break;
    }
    case Icone::musica:
    // The same note serves both states; the muted one adds a diagonal stroke across the whole
    // grid.
    case Icone::semMusica:
      p.drawLine(QPointF(9, 17), QPointF(9, 5));
      p.drawLine(QPointF(9, 5), QPointF(19, 3));
      p.drawLine(QPointF(19, 3), QPointF(19, 15));
      cheio();
      p.drawEllipse(QPointF(6.8, 17.5), 2.5, 2.2);
      p.drawEllipse(QPointF(16.8, 15.5), 2.5, 2.2);
      if (i == Icone::semMusica) {
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(3, 3), QPointF(21, 21));
      }
      break;
    case Icone::aviso: {
      QPainterPath t;
      t.moveTo(12, 3);
      t.lineTo(21.5, 20);
      t.lineTo(2.5, 20);
      t.closeSubpath();
      p.drawPath(t);
      p.drawLine(QPointF(12, 9), QPointF(12, 14));
      // A point drawn with the round-capped pen is a dot 2 units across.
      p.drawPoint(QPointF(12, 17));
      break;
    }
    case Icone::visto:
      p.drawPolyline(QPolygonF({QPointF(5, 12.5), QPointF(10, 17.5), QPointF(19, 7)}));
      break;
    case Icone::chevronBaixo:
      p.drawPolyline(QPolygonF({QPointF(6, 9), QPointF(12, 15), QPointF(18, 9)}));
      break;
    case Icone::chevronCima:
      p.drawPolyline(QPolygonF({QPointF(6, 15), QPointF(12, 9), QPointF(18, 15)}));
      break;
    case Icone::chat: {
      QPainterPath b;
      b.addRoundedRect(QRectF(3, 4, 18, 13), 4, 4);
      p.drawPath(b);
      // An open line whose ends lie on the bubble's lower edge at y = 17; that edge stays visible
      // across the top of the tail.
      p.drawPolyline(QPolygonF({QPointF(8, 17), QPointF(7, 21), QPointF(12, 17)}));
      break;
    }
    case Icone::copiar:
      p.drawRoundedRect(QRectF(8, 8, 12, 13), 2, 2);
      // The back sheet is left open where the front one covers it: the line leaves the front
      // sheet's top edge at x = 16 and comes back to its left edge at y = 17.
      p.drawPolyline(
          QPolygonF({QPointF(16, 8), QPointF(16, 4), QPointF(4, 4), QPointF(4, 17), QPointF(8, 17)}));
      break;
    case Icone::sair:
      p.drawPolyline(QPolygonF({QPointF(10, 4), QPointF(4, 4), QPointF(4, 20), QPointF(10, 20)}));
      p.drawLine(QPointF(9, 12), QPointF(20, 12));
      p.drawPolyline(QPolygonF({QPointF(16, 8), QPointF(20, 12), QPointF(16, 16)}));
      break;
    case Icone::lixo:
      p.drawLine(QPointF(4, 6), QPointF(20, 6));
      p.drawPolyline(QPolygonF({QPointF(9, 6), QPointF(9, 3.5), QPointF(15, 3.5), QPointF(15, 6)}));
      p.drawPolyline(QPolygonF({QPointF(6, 6), QPointF(7, 20.5), QPointF(17, 20.5), QPointF(18, 6)}));
      p.drawLine(QPointF(10, 10), QPointF(10, 17));
      p.drawLine(QPointF(14, 10), QPointF(14, 17));
      break;
    case Icone::cadeado:
      p.drawRoundedRect(QRectF(5, 10.5, 14, 10), 2, 2);
      // The upper half of this ellipse ends at y = 10, half a unit above the body; the two short
      // lines below close that gap.
      p.drawArc(QRectF(8, 4, 8, 12), 0, 180 * 16);
      p.drawLine(QPointF(8, 10), QPointF(8, 10.5));
      p.drawLine(QPointF(16, 10), QPointF(16, 10.5));
      break;
    case Icone::estrela: {
      QPolygonF s;
      for (int k = 0; k < 10; ++k) {
        // The points are 36 degrees apart. The first is at -90 degrees, which is upwards because y
        // grows downwards on the painter.
        const double a = -M_PI / 2 + k * M_PI / 5;
        // Even points are tips and odd ones are notches: k = 0 gives the top tip (12, 3), k = 1
        // the notch near (14.5, 9.1).
        const double r = (k % 2 == 0) ? 9.5 : 4.2;
        s << QPointF(12 + r * std::cos(a), 12.5 + r * std::sin(a));
      }
      cheio();
      p.drawPolygon(s);
      break;
    }
    case Icone::engrenagem: {
      // Eight teeth round a ring with a hole.
      for (int k = 0; k < 8; ++k) {
        // One tooth every 45 degrees. Each starts on the ring's radius of 6.5, so it joins the
        // ring without a gap: k = 0 runs from (18.5, 12) to (21.5, 12).
        const double a = k * M_PI / 4;
        p.drawLine(QPointF(12 + 6.5 * std::cos(a), 12 + 6.5 * std::sin(a)),
                   QPointF(12 + 9.5 * std::cos(a), 12 + 9.5 * std::sin(a)));
      }
      p.drawEllipse(QPointF(12, 12), 6.5, 6.5);
      p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
      break;
    }
    case Icone::teclado:
      p.drawRoundedRect(QRectF(2.5, 6, 19, 12), 2, 2);
      for (double x : {6.0, 10.0, 14.0, 18.0}) p.drawPoint(QPointF(x, 10));
      p.drawLine(QPointF(8, 14.5), QPointF(16, 14.5));
      break;
  }
}

}  // namespace

// Fits the 24-unit grid into the largest square centred in the area, so a rectangle that isn't
// square leaves free space instead of stretching the icon. The caller's painter state comes back
// as it was.
void desenharIcone(QPainter& p, Icone icone, const QRectF& area, const QColor& cor) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const double lado = qMin(area.width(), area.height());
  // In an area of 40 by 24 at the origin the side is 24 and the grid starts at (8, 0). The move
  // must come before the scale, or the offset would be scaled too.
  p.translate(area.center().x() - lado / 2, area.center().y() - lado / 2);
  p.scale(lado / 24.0, lado / 24.0);
  desenhar24(p, icone, cor);
  p.restore();
}

// Renders four pixmaps, normal and disabled at pixel ratios 1 and 2, so that QIcon can choose by
// state and screen. The size is in logical pixels: 24 gives a 48 by 48 pixmap at ratio 2.
QIcon icone(Icone i, const QColor& cor, int tamanho) {
  QIcon resultado;
  for (qreal dpr : {1.0, 2.0}) {
    for (bool ativo : {true, false}) {
      QPixmap pm(QSize(tamanho, tamanho) * dpr);
      // Set before the painter opens, so that drawing is in logical pixels and the same rectangle
      // fills both pixmaps.
      pm.setDevicePixelRatio(dpr);
      // A new pixmap has undefined content; without this the background could show rubbish.
      pm.fill(Qt::transparent);
      QPainter p(&pm);
      QColor c = cor;
      // Scales the alpha the colour already has: 0.8 becomes about 0.3.
      if (!ativo) c.setAlphaF(c.alphaF() * 0.38f);
      desenharIcone(p, i, QRectF(0, 0, tamanho, tamanho), c);
      // Painting ends before the pixmap is handed to the icon.
      p.end();
      resultado.addPixmap(pm, ativo ? QIcon::Normal : QIcon::Disabled);
    }
  }
  return resultado;
}

}  // namespace skirmara::kit
