// Build-time tool: draws the picture of every catalogue card (procedural art, deterministic) as WebP.
//
//   gerar_cartas <folder> [--folha sheet.png]
//
// Each picture shows the card's category (a class figure, a weapon silhouette, a gear piece or a
// cosmetic emblem) and its rarity (frame colour, and a richer finish for higher levels). It is drawn
// in 160 x 224 units, the tiles' 1 : 1.4 shape, and must stay readable when shrunk to a 40-pixel tile.
// The file is 350 x 490 pixels: the largest picture on screen (the box reveal, 240 units high) stays
// sharp at a device scale of 2.
#include <QConicalGradient>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <array>
#include <cstdint>
#include <cstdio>

#include "logic/catalogo.h"

using skirmara::Carta;

namespace {

// Drawing units.
constexpr int L = 160;
constexpr int A = 224;
// Pixels of the saved picture, same shape.
constexpr int larguraPx = 350;
constexpr int alturaPx = 490;
// 490 / 224 = 2.1875, and 350 / 160 gives the same, so one factor serves both axes and circles
// stay round. Changing one pixel size without the other would break this.
constexpr double escalaPx = static_cast<double>(alturaPx) / A;

// The tiles' border colours by rarity; the picture's frame uses the same ones.
constexpr std::array<QRgb, 13> coresRaridade = {
    0xFF8D949C, 0xFF56C271, 0xFF3D8BFF, 0xFF22D3E6, 0xFFA46BFF, 0xFFE255F5, 0xFFF7931A,
    0xFFFF4D5E, 0xFFFFF2B3, 0xFFC9A26B, 0xFF7B6CFF, 0xFFF1D27A, 0xFFF7931A,
};

// Rarity counts from 1, the table from 0. The clamp sends 0 or less to the first colour and
// anything above 13 to the last, so a value out of range still picks an entry.
QColor corRaridade(int r) {
  return QColor::fromRgba(coresRaridade[static_cast<size_t>(std::clamp(r - 1, 0, 12))]);
}

// Straight blend of all four channels, alpha included: t = 0 gives a and t = 1 gives b. t is not
// clamped, so callers must keep it between 0 and 1 or the channels may leave the range QColor
// accepts.
QColor misturar(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                          static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                          static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                          static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Takes the colour by value, so the caller's own colour keeps its alpha. The old alpha is
// replaced, not multiplied.
QColor alfa(QColor c, double a) {
  c.setAlphaF(static_cast<float>(a));
  return c;
}

// Small deterministic generator, seeded by the card number.
struct Sorteio {
  std::uint64_t s;
  // Moves the state on and returns a number from 0 up to, but not including, 1. The multiplication
  // wraps at 64 bits, which is well defined for unsigned values. The shift keeps the upper 53
  // bits, as many as a double holds exactly, and leaves out the lower ones, which are the weakest
  // in this kind of generator. Every call changes s, so adding or removing a call changes all
  // later values.
  double proximo() {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>((s >> 11) & ((1ULL << 53) - 1)) / static_cast<double>(1ULL << 53);
  }
};

// Finish tier 0..3 and the strength inside it (0..1), from the rarity level.
struct Acabamento {
  int nivel = 0;
  double forca = 0;
};

// Maps rarity to a finish, with a different scale for each kind of card. Weapons have eight grades
// in pairs: grade 5 gives tier 2 with strength 0, and grade 6 tier 2 with strength 1. Cosmetics
// share one fixed finish whatever their rarity. The rest use thirteen levels, three to a tier and
// four in the last: level 8 gives tier 2 with 0.5, level 10 tier 3 with 0, and level 13 tier 3
// with 1.
Acabamento acabamento(const Carta& c) {
  if (c.categoria == "arma") {
    const int g = std::clamp(c.raridade, 1, 8);
    return {(g - 1) / 2, ((g - 1) % 2) / 1.0};
  }
  if (c.categoria == "cosmetico") return {1, 0.5};
  const int r = std::clamp(c.raridade, 1, 13);
  if (r <= 3) return {0, (r - 1) / 2.0};
  if (r <= 6) return {1, (r - 4) / 2.0};
  if (r <= 9) return {2, (r - 7) / 2.0};
  return {3, (r - 10) / 3.0};
}

const QColor tinta(0x0B, 0x0B, 0x0D);  // outline of every figure

// A four-pointed star. Each side is a curve whose control point is the centre, which pulls the
// sides inward and leaves thin points at distance r.
void estrela(QPainter& p, QPointF c, double r, const QColor& cor) {
  QPainterPath s;
  s.moveTo(c.x(), c.y() - r);
  s.quadTo(c, QPointF(c.x() + r, c.y()));
  s.quadTo(c, QPointF(c.x(), c.y() + r));
  s.quadTo(c, QPointF(c.x() - r, c.y()));
  s.quadTo(c, QPointF(c.x(), c.y() - r));
  p.fillPath(s, cor);
}

// --- Background and frame ---

void fundo(QPainter& p, const QColor& cor, Acabamento a, Sorteio& sorte) {
  // The background grows richer with the tier. The card colour makes up 10% of the top edge at
  // tier 0 and 28% at tier 3, and less at the bottom, so the card darkens downwards. Later layers
  // are painted over this one, so their order matters.
  QLinearGradient g(0, 0, 0, A);
  g.setColorAt(0, misturar(QColor(0x1C, 0x1C, 0x20), cor, 0.10 + 0.06 * a.nivel));
  g.setColorAt(1, misturar(QColor(0x08, 0x08, 0x0A), cor, 0.04 + 0.03 * a.nivel));
  p.fillRect(QRect(0, 0, L, A), g);
  // The centre lies a little above the middle, at about y = 105, and is shared by the rays and the
  // glow so that they line up behind the figure.
  const QPointF centro(L / 2.0, A * 0.47);
  if (a.nivel >= 2) {
    // Rays behind the figure.
    p.save();
    p.translate(centro);
    const int raios = a.nivel == 3 ? 20 : 14;
    for (int i = 0; i < raios; ++i) {
      // The rotation adds up from ray to ray, and after the last one it has made a full turn.
      p.rotate(360.0 / raios);
      QPainterPath raio;
      raio.moveTo(0, 0);
      // The rays are 180 units long while the farthest corner is about 143 from the centre, so
      // they run past the card on all sides and their ends stay out of the picture.
      raio.lineTo(-9, -180);
      raio.lineTo(9, -180);
      raio.closeSubpath();
      p.fillPath(raio, alfa(cor, 0.07 + 0.04 * a.forca + 0.03 * (a.nivel - 2)));
    }
    p.restore();
  }
  if (a.nivel >= 1) {
    // The glow fades to full transparency at radius 92, so filling the whole card with it leaves
    // the corners as they were.
    QRadialGradient brilho(centro, 92);
    brilho.setColorAt(0, alfa(cor, 0.30 + 0.12 * a.forca + 0.08 * (a.nivel - 1)));
    brilho.setColorAt(0.55, alfa(cor, 0.10 + 0.04 * a.nivel));
    brilho.setColorAt(1, alfa(cor, 0));
    p.fillRect(QRect(0, 0, L, A), brilho);
  }
  if (a.nivel == 3) {
    // Foil: a faint rainbow sheen across the card, then sparkles.
    QConicalGradient folha(QPointF(L * 0.3, A * 0.2), 30);
    // The first and last tones are the same because the sheen goes round in a circle; different
    // ones would show a hard seam where the ends meet.
    const QRgb tons[] = {0xFFFF5E7E, 0xFFFFD35E, 0xFF5EFFA8, 0xFF5EC8FF, 0xFFB05EFF, 0xFFFF5E7E};
    for (int i = 0; i < 6; ++i)
      folha.setColorAt(i / 5.0, alfa(QColor::fromRgba(tons[i]), 0.13 + 0.05 * a.forca));
    // Screen mode can only lighten what is below, so the sheen leaves the picture under it
    // visible. The normal mode must come back straight after, or the sparkles and the figure would
    // be blended this way too.
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    p.fillRect(QRect(0, 0, L, A), folha);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // From 7 sparkles at strength 0 to 11 at strength 1. The cast drops the fraction, so level 11,
    // with strength 1/3, gets 8.
    const int n = 7 + static_cast<int>(a.forca * 4);
    for (int i = 0; i < n; ++i) {
      const QPointF c(14 + sorte.proximo() * (L - 28), 14 + sorte.proximo() * (A - 28));
      estrela(p, c, 3 + sorte.proximo() * 5,
              alfa(misturar(cor, Qt::white, 0.6), 0.55 + 0.4 * sorte.proximo()));
    }
  }
}

// Draws the border over the finished picture. Each tier adds to the one below: a second thin line
// from tier 1, a metal gradient and corner gems from tier 2, and a glow at tier 3.
void moldura(QPainter& p, const QColor& cor, Acabamento a) {
  const QRectF fora(3, 3, L - 6, A - 6);
  if (a.nivel == 3) {
    // Glow: the frame spread wide and faint under the sharp one.
    for (int i = 4; i >= 1; --i) {
      // Line widths go 17, 14, 11, 8. The faint strokes lie on top of one another, so the glow is
      // strongest near the frame and fades away from it.
      p.setPen(QPen(alfa(cor, 0.10 + 0.03 * a.forca), 5.0 + i * 3.0));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(fora.adjusted(4, 4, -4, -4), 12, 12);
    }
  }
  QBrush pincel(cor);
  if (a.nivel >= 2) {
    QLinearGradient metal(0, 0, L, A);
    metal.setColorAt(0, misturar(cor, Qt::white, 0.65));
    metal.setColorAt(0.35, cor);
    metal.setColorAt(0.55, misturar(cor, Qt::black, 0.35));
    metal.setColorAt(0.75, misturar(cor, Qt::white, 0.4));
    metal.setColorAt(1, misturar(cor, Qt::black, 0.25));
    pincel = QBrush(metal);
  }
  // The frame is 6 units wide at tier 0 and 9 at tier 3.
  const double largura = 6 + a.nivel;
  p.setPen(QPen(pincel, largura));
  p.setBrush(Qt::NoBrush);
  // A stroke is centred on its path, so a wider line must move inward by half the extra width. At
  // width 6 the path stays 3 units from the edge, at width 9 it lies 4.5 in; both ways the outer
  // side touches the card's edge and the frame thickens inward only.
  p.drawRoundedRect(fora.adjusted(largura / 2 - 3, largura / 2 - 3, -largura / 2 + 3, -largura / 2 + 3), 12,
                    12);
  if (a.nivel >= 1) {
    p.setPen(QPen(alfa(cor, 0.55), 1.5));
    // The thin line follows the frame width too: it lies 3 + 6 + 1 + 4 = 14 units from the edge at
    // tier 1, leaving a gap beside the frame.
    p.drawRoundedRect(fora.adjusted(largura + 4, largura + 4, -largura - 4, -largura - 4), 8, 8);
  }
  if (a.nivel >= 2) {
    // Gems at the corners.
    const double m = largura / 2 + 3;
    // At tier 3 the first gem has its centre at 13.5 and a radius of 9, so its outer points lie
    // 4.5 units inside the card and are not cut off.
    for (QPointF c : {QPointF(m + 6, m + 6), QPointF(L - m - 6, m + 6), QPointF(m + 6, A - m - 6),
                      QPointF(L - m - 6, A - m - 6)}) {
      QPainterPath gema;
      const double r = 6 + a.nivel;
      gema.moveTo(c.x(), c.y() - r);
      gema.lineTo(c.x() + r, c.y());
      gema.lineTo(c.x(), c.y() + r);
      gema.lineTo(c.x() - r, c.y());
      gema.closeSubpath();
      p.setPen(QPen(tinta, 1.5));
      p.setBrush(misturar(cor, Qt::white, 0.55));
      p.drawPath(gema);
    }
  }
}

// A figure part: a light fill tinted by the card colour, shaded top to bottom, with a dark outline.
void parte(QPainter& p, const QPainterPath& forma, const QColor& base, double espessura = 4.5) {
  const QRectF r = forma.boundingRect();
  // The gradient covers the part's own bounding box, so a small part gets the full change from
  // light to dark, as a large one does.
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, misturar(base, Qt::white, 0.35));
  g.setColorAt(1, misturar(base, Qt::black, 0.30));
  // Pen and brush stay set on the painter afterwards, so code that draws directly after a call has
  // to choose its own.
  p.setPen(QPen(tinta, espessura, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(g);
  p.drawPath(forma);
}

QPainterPath retangulo(double x, double y, double w, double h, double r = 3) {
  QPainterPath c;
  c.addRoundedRect(QRectF(x, y, w, h), r, r);
  return c;
}

QPainterPath poligono(std::initializer_list<QPointF> pts) {
  QPainterPath c;
  c.addPolygon(QPolygonF(pts));
  // addPolygon leaves the outline open, so without this the stroke would miss the side from the
  // last point to the first.
  c.closeSubpath();
  return c;
}

QPainterPath elipse(double cx, double cy, double rx, double ry) {
  QPainterPath c;
  c.addEllipse(QPointF(cx, cy), rx, ry);
  return c;
}

// --- Characters: a bust per class ---

void personagem(QPainter& p, int classe, const QColor& cor) {
  const QColor corpo = misturar(QColor(0xC8, 0xCC, 0xD2), cor, 0.45);
  const QColor pele(0xE8, 0xB8, 0x8A);
  const QColor escuro = misturar(QColor(0x30, 0x33, 0x38), cor, 0.25);
  const double cx = L / 2.0;
  // Class 1 and class 2 have their own figures; any other value gets the third. Within a figure
  // the parts are painted from back to front, body first and headgear last, so moving a call
  // changes what covers what. The bodies end at y = 220, below the clip edge at 216 set by
  // desenharCarta(), so their bottom outline does not show.
  if (classe == 1) {  // Tank: massive shoulders, closed helmet with a visor slit
    QPainterPath tronco;
    tronco.moveTo(cx - 58, 220);
    tronco.cubicTo(cx - 60, 156, cx - 46, 140, cx - 20, 136);
    tronco.lineTo(cx + 20, 136);
    tronco.cubicTo(cx + 46, 140, cx + 60, 156, cx + 58, 220);
    tronco.closeSubpath();
    parte(p, tronco, corpo);
    parte(p, elipse(cx - 44, 152, 20, 17), corpo);
    parte(p, elipse(cx + 44, 152, 20, 17), corpo);
    parte(p, poligono({{cx - 16, 150}, {cx + 16, 150}, {cx + 16, 172}, {cx, 184}, {cx - 16, 172}}), cor, 3.5);
    QPainterPath capacete;
    capacete.moveTo(cx - 38, 132);
    capacete.cubicTo(cx - 44, 66, cx + 44, 66, cx + 38, 132);
    capacete.closeSubpath();
    parte(p, capacete, corpo);
    // The visor is drawn directly and not with parte(), because it needs a flat dark fill without
    // shading. The bright strip goes on top of it.
    p.setPen(QPen(tinta, 3));
    p.setBrush(QColor(0x10, 0x10, 0x12));
    p.drawRoundedRect(QRectF(cx - 28, 98, 56, 12), 5, 5);
    p.fillRect(QRectF(cx - 22, 102, 44, 4), alfa(cor.lighter(140), 0.9));
  } else if (classe == 2) {  // Soldier: helmet with a brim, face, chin strap, a strap across the chest
    QPainterPath tronco;
    tronco.moveTo(cx - 56, 220);
    tronco.cubicTo(cx - 56, 156, cx - 40, 142, cx - 16, 140);
    tronco.lineTo(cx + 16, 140);
    tronco.cubicTo(cx + 40, 142, cx + 56, 156, cx + 56, 220);
    tronco.closeSubpath();
    parte(p, tronco, corpo);
    p.setPen(QPen(tinta, 4));
    p.setBrush(escuro);
    p.drawPath(poligono({{cx - 40, 150}, {cx - 28, 146}, {cx + 44, 196}, {cx + 28, 200}}));
    parte(p, retangulo(cx - 10, 124, 20, 18, 4), pele, 4);
    parte(p, elipse(cx, 110, 24, 26), pele);
    p.setPen(Qt::NoPen);
    p.setBrush(tinta);
    p.drawEllipse(QPointF(cx - 9, 112), 3.2, 3.2);
    p.drawEllipse(QPointF(cx + 9, 112), 3.2, 3.2);
    QPainterPath capacete;
    capacete.moveTo(cx - 36, 106);
    capacete.cubicTo(cx - 36, 60, cx + 36, 60, cx + 36, 106);
    capacete.lineTo(cx + 40, 108);
    capacete.lineTo(cx - 40, 108);
    capacete.closeSubpath();
    // Painted after the face, so the brim covers the top of the head; the chin strap lines come
    // later still and lie over the cheeks.
    parte(p, capacete, corpo);
    p.setPen(QPen(tinta, 3));
    p.drawLine(QPointF(cx - 24, 106), QPointF(cx - 16, 130));
    p.drawLine(QPointF(cx + 24, 106), QPointF(cx + 16, 130));
    p.setPen(QPen(alfa(cor.lighter(130), 0.9), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cx - 20, 86), QPointF(cx + 20, 86));
  } else {  // Scout: slim, hood, glowing goggles
    QPainterPath tronco;
    tronco.moveTo(cx - 44, 220);
    tronco.cubicTo(cx - 46, 160, cx - 34, 144, cx - 12, 142);
    tronco.lineTo(cx + 12, 142);
    tronco.cubicTo(cx + 34, 144, cx + 46, 160, cx + 44, 220);
    tronco.closeSubpath();
    parte(p, tronco, corpo);
    QPainterPath capuz;
    capuz.moveTo(cx - 34, 146);
    capuz.cubicTo(cx - 46, 80, cx - 20, 62, cx, 62);
    capuz.cubicTo(cx + 20, 62, cx + 46, 80, cx + 34, 146);
    capuz.closeSubpath();
    parte(p, capuz, escuro.lighter(150));
    parte(p, elipse(cx, 112, 21, 25), pele);
    p.setPen(QPen(tinta, 3.5));
    p.setBrush(QColor(0x14, 0x14, 0x16));
    p.drawRoundedRect(QRectF(cx - 26, 100, 52, 16), 8, 8);
    const QColor lente = misturar(cor, Qt::white, 0.35);
    p.setPen(Qt::NoPen);
    p.setBrush(lente);
    p.drawEllipse(QPointF(cx - 11, 108), 8, 6);
    p.drawEllipse(QPointF(cx + 11, 108), 8, 6);
    p.setPen(QPen(tinta, 3));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right. Starting at
    // 200 and running for 140 degrees covers the lower part of the ellipse, which makes a smile.
    p.drawArc(QRectF(cx - 8, 118, 16, 10), 200 * 16, 140 * 16);
  }
}

// --- Weapons: a silhouette per type, drawn pointing right and then tilted up ---

QColor corMaterial(int grau) {
  static const QRgb m[] = {0xFF8C9096, 0xFFC07A3C, 0xFFD8DDE3, 0xFFF2C94C,
                           0xFFCBE4F2, 0xFF8EF2FF, 0xFFFF62EE, 0xFF9F82FF};
  // Grades count from 1; values outside 1 to 8 take the nearest end of the table.
  return QColor::fromRgba(m[std::clamp(grau, 1, 8) - 1]);
}

void arma(QPainter& p, int tipo, int grau, const QColor& cor) {
  const QColor metal = corMaterial(grau);
  const QColor escuro = misturar(QColor(0x2A, 0x2C, 0x30), metal, 0.25);
  p.save();
  p.translate(L / 2.0, A * 0.50);
  // Long weapons are made smaller to fit once tilted. The sniper reaches from -140 to 138, about
  // 200 units after the 0.72 scale; at 52 degrees that is about 123 wide and 158 high, within the
  // 160 x 224 card. The shorter types 1 and 2 can be drawn larger.
  double escala = 0.72;
  if (tipo == 1) escala = 1.05;
  if (tipo == 2) escala = 0.88;
  // The y axis points down, so a negative angle turns the muzzle, which lies on the right,
  // upwards.
  p.rotate(tipo == 1 ? -28 : -52);
  p.scale(escala, escala);
  if (grau >= 7) {
    // Energy weapons glow.
    QRadialGradient g(QPointF(0, 0), 130);
    g.setColorAt(0, alfa(metal, 0.35));
    g.setColorAt(1, alfa(metal, 0));
    // Filled before the weapon is drawn, so the glow stays behind it. It is in weapon units, so it
    // tilts and scales with the weapon.
    p.fillRect(QRectF(-150, -80, 300, 160), g);
  }
  const double e = 5.0 / escala;  // outline stays about 5 pixels
  switch (tipo) {
    case 1:  // Pistol
      // In each weapon the dark grip, stock or magazine mostly comes before the metal body, which
      // then covers the joint between them.
      parte(p, poligono({{-34, 0}, {-8, 0}, {-2, 52}, {-30, 56}}), escuro, e);
      parte(p, retangulo(-44, -24, 96, 26, 4), metal, e);
      p.setPen(QPen(tinta, e * 0.7));
      p.setBrush(Qt::NoBrush);
      // Half an ellipse, from 180 degrees through the bottom, hangs under the body as the trigger
      // guard.
      p.drawArc(QRectF(-10, -4, 30, 26), 180 * 16, 180 * 16);
      for (int i = 0; i < 4; ++i) p.drawLine(QPointF(-34 + i * 7, -18), QPointF(-34 + i * 7, -6));
      break;
    case 2:  // SMG
      parte(p, poligono({{-96, -10}, {-52, -14}, {-52, 2}, {-92, 10}}), escuro, e);
      parte(p, retangulo(6, 2, 18, 62, 3), escuro, e);
      parte(p, poligono({{-38, 2}, {-20, 2}, {-16, 40}, {-34, 42}}), escuro, e);
      parte(p, retangulo(-56, -20, 104, 26, 5), metal, e);
      parte(p, retangulo(46, -14, 44, 12, 2), metal, e);
      break;
    case 3:  // Shotgun
      parte(p, poligono({{-130, -6}, {-56, -16}, {-56, 8}, {-126, 24}}), escuro, e);
      parte(p, retangulo(-60, -20, 58, 30, 5), metal, e);
      parte(p, retangulo(-6, -18, 132, 14, 3), metal, e);
      parte(p, retangulo(-2, -4, 118, 10, 3), metal.darker(115), e);
      parte(p, retangulo(22, -8, 46, 20, 6), escuro, e);
      break;
    case 4:  // Rifle
      parte(p, poligono({{-124, -14}, {-60, -14}, {-60, 10}, {-118, 22}}), escuro, e);
      parte(p, poligono({{2, 4}, {24, 4}, {36, 56}, {16, 60}}), escuro, e);
      parte(p, poligono({{-44, 4}, {-26, 4}, {-22, 42}, {-40, 44}}), escuro, e);
      parte(p, retangulo(-64, -20, 112, 28, 5), metal, e);
      parte(p, retangulo(46, -14, 72, 12, 2), metal, e);
      parte(p, retangulo(-36, -36, 44, 16, 4), escuro, e);
      break;
    case 5:  // Sniper
      parte(p, poligono({{-140, -14}, {-66, -12}, {-66, 10}, {-136, 20}}), escuro, e);
      parte(p, poligono({{-50, 4}, {-32, 4}, {-28, 40}, {-46, 42}}), escuro, e);
      parte(p, retangulo(-70, -16, 86, 24, 5), metal, e);
      parte(p, retangulo(14, -10, 124, 10, 2), metal, e);
      parte(p, retangulo(-52, -44, 62, 20, 8), escuro, e);
      p.setPen(Qt::NoPen);
      p.setBrush(misturar(cor, Qt::white, 0.4));
      p.drawEllipse(QPointF(12, -34), 5, 8);
      p.setPen(QPen(tinta, e * 0.8, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(110, 0), QPointF(96, 36));
      p.drawLine(QPointF(110, 0), QPointF(124, 36));
      break;
    case 6:  // Heavy Gun: a rotary barrel bundle on a big box
    default:
      // An unknown type also ends here, so each weapon card gets a figure.
      parte(p, retangulo(-34, 12, 46, 44, 4), escuro, e);
      parte(p, retangulo(-80, -30, 104, 46, 8), metal, e);
      for (int i = 0; i < 3; ++i)
        parte(p, retangulo(20, -26 + i * 13, 104, 11, 3), metal.darker(105 + i * 8), e);
      // Painted after the three barrels, so this plate covers the place where they enter the box.
      parte(p, retangulo(14, -30, 14, 44, 3), escuro, e);
      parte(p, retangulo(-50, -46, 54, 14, 5), escuro, e);
      break;
  }
  // Takes back the move, tilt and scale; without it the frame drawn later would be tilted as well.
  p.restore();
}

// --- Gear: one piece per slot; the weight class shows in how armoured it looks ---

void peca(QPainter& p, int lugar, int peso, const QColor& cor) {
  const QColor tecido = misturar(QColor(0x8A, 0x92, 0x80), cor, 0.35);
  const QColor placa = misturar(QColor(0xC8, 0xCC, 0xD2), cor, 0.55);
  // Weight 1 is cloth, while 2 and 3 use the plate colour. Further parts then set 2 and 3 apart.
  const QColor base = peso == 1 ? tecido : placa;
  const QColor escuro = misturar(QColor(0x2E, 0x30, 0x34), cor, 0.2);
  const double cx = L / 2.0;
  // Rivets appear at weight 3 only; lighter pieces return before any painter state is touched.
  auto rebites = [&](std::initializer_list<QPointF> pts) {
    if (peso < 3) return;
    p.setPen(Qt::NoPen);
    p.setBrush(tinta);
    for (auto c : pts) p.drawEllipse(c, 3, 3);
  };
  switch (lugar) {
    case 1: {  // helmet
      QPainterPath c;
      // The half width is 52, 58 or 64 by weight. The widest rim is then 140 units, which leaves
      // 10 free on each side of the card.
      const double w = 46 + 6 * peso;
      c.moveTo(cx - w, 130);
      c.cubicTo(cx - w, 50, cx + w, 50, cx + w, 130);
      c.closeSubpath();
      parte(p, c, base);
      parte(p, retangulo(cx - w - 6, 124, 2 * w + 12, 14, 6), peso == 1 ? tecido.darker(120) : escuro);
      if (peso >= 2) {
        p.setPen(QPen(tinta, 3.5));
        p.setBrush(QColor(0x12, 0x12, 0x14));
        p.drawRoundedRect(QRectF(cx - w + 12, 98, 2 * w - 24, 16), 6, 6);
        p.fillRect(QRectF(cx - w + 18, 103, 2 * w - 36, 5), alfa(cor.lighter(140), 0.95));
      } else {
        p.setPen(QPen(tinta, 3));
        p.drawLine(QPointF(cx, 72), QPointF(cx, 122));
      }
      rebites({{cx - w + 10, 130}, {cx + w - 10, 130}, {cx, 131}});
      break;
    }
    case 2: {  // vest
      QPainterPath v;
      v.moveTo(cx - 30, 56);
      v.lineTo(cx - 12, 56);
      v.cubicTo(cx - 10, 78, cx + 10, 78, cx + 12, 56);
      v.lineTo(cx + 30, 56);
      v.lineTo(cx + 52, 86);
      v.lineTo(cx + 50, 176);
      v.lineTo(cx - 50, 176);
      v.lineTo(cx - 52, 86);
      v.closeSubpath();
      parte(p, v, base);
      p.setPen(QPen(tinta, 3));
      p.drawLine(QPointF(cx, 78), QPointF(cx, 176));
      // Heavier vests have more and smaller pockets in the same space. At weight 3 there are 4
      // rows, 16 units apart and 13 high, so 3 units stay free between rows and the last ends at y
      // = 161, above the hem at 176.
      const int bolsos = peso + 1;
      for (int i = 0; i < bolsos; ++i) {
        const double y = 100 + i * (64.0 / bolsos);
        parte(p, retangulo(cx - 42, y, 30, 52.0 / bolsos, 3), escuro, 3);
        parte(p, retangulo(cx + 12, y, 30, 52.0 / bolsos, 3), escuro, 3);
      }
      break;
    }
    case 3: {  // armour: a breastplate with shoulder guards
      QPainterPath peito;
      peito.moveTo(cx - 44, 70);
      peito.lineTo(cx + 44, 70);
      peito.cubicTo(cx + 50, 130, cx + 36, 170, cx, 186);
      peito.cubicTo(cx - 36, 170, cx - 50, 130, cx - 44, 70);
      peito.closeSubpath();
      parte(p, peito, base);
      // The shoulder guards grow with weight, to a radius of 16, 20 or 24, and are painted after
      // the breastplate so that they overlap its corners.
      const double r = 12 + 4 * peso;
      parte(p, elipse(cx - 44, 78, r, r * 0.8), base.darker(110));
      parte(p, elipse(cx + 44, 78, r, r * 0.8), base.darker(110));
      p.setPen(QPen(tinta, 3));
      for (int i = 1; i <= peso; ++i) {
        // One line for each weight step, at y = 118, 140 and 162. Each is 3 units shorter on both
        // sides than the one above, following the plate as it narrows.
        const double y = 96 + i * 22;
        p.drawLine(QPointF(cx - 38 + i * 3, y), QPointF(cx + 38 - i * 3, y));
      }
      parte(p, poligono({{cx - 12, 84}, {cx + 12, 84}, {cx + 12, 100}, {cx, 108}, {cx - 12, 100}}), cor, 3);
      rebites({{cx - 34, 80}, {cx + 34, 80}});
      break;
    }
    case 4: {  // pants
      QPainterPath c;
      c.moveTo(cx - 42, 60);
      c.lineTo(cx + 42, 60);
      c.lineTo(cx + 48, 188);
      c.lineTo(cx + 10, 188);
      c.lineTo(cx, 104);
      c.lineTo(cx - 10, 188);
      c.lineTo(cx - 48, 188);
      c.closeSubpath();
      parte(p, c, base);
      parte(p, retangulo(cx - 44, 56, 88, 14, 3), escuro, 3.5);
      if (peso >= 2) {
        parte(p, retangulo(cx - 44, 118, 30, 26, 5), escuro, 3);
        parte(p, retangulo(cx + 14, 118, 30, 26, 5), escuro, 3);
      }
      if (peso == 3) {
        parte(p, retangulo(cx - 46, 152, 34, 18, 4), placa.darker(110), 3);
        parte(p, retangulo(cx + 12, 152, 34, 18, 4), placa.darker(110), 3);
      }
      break;
    }
    case 5:  // boots
    default: {
      // Draws one boot with its top left corner at (x, y). It has 2 + peso laces, 12 units apart;
      // at weight 3 the fifth lies at y + 62, where the shaft ends and the foot begins, so more
      // would run onto the foot.
      auto bota = [&](double x, double y) {
        QPainterPath b;
        b.moveTo(x, y);
        b.lineTo(x + 28, y);
        b.lineTo(x + 30, y + 62);
        b.cubicTo(x + 52, y + 66, x + 58, y + 74, x + 58, y + 86);
        b.lineTo(x - 4, y + 86);
        b.closeSubpath();
        parte(p, b, base);
        parte(p, retangulo(x - 6, y + 82, 66, 10, 3), escuro, 3.5);
        p.setPen(QPen(tinta, 2.5));
        for (int i = 0; i < 2 + peso; ++i)
          p.drawLine(QPointF(x + 6, y + 14 + i * 12), QPointF(x + 24, y + 14 + i * 12));
      };
      bota(cx - 58, 62);
      // The second boot stands lower and is drawn last, so it overlaps the toe of the first. Its
      // sole ends at y = 178, clear of the weight pips at 198.
      bota(cx + 4, 86);
      break;
    }
  }
  // Weight pips at the bottom: one, two or three.
  for (int i = 0; i < peso; ++i) {
    // Centres the row for any count: weight 1 gives offset 0, weight 2 gives -8 and 8, weight 3
    // gives -16, 0 and 16.
    const double x = cx + (i - (peso - 1) / 2.0) * 16;
    p.setPen(QPen(tinta, 2));
    p.setBrush(misturar(cor, Qt::white, 0.3));
    p.drawRoundedRect(QRectF(x - 6, 198, 12, 8), 2, 2);
  }
}

// --- Cosmetics: an emblem per kind ---

void cosmetico(QPainter& p, int tipo, const QColor& cor) {
  const double cx = L / 2.0;
  const QColor ouro(0xF1, 0xD2, 0x7A);
  if (tipo == 1) {  // Bullet Trail
    p.save();
    p.translate(cx, A * 0.5);
    p.rotate(-52);
    for (int i = 0; i < 3; ++i) {
      // The streaks start fully transparent at the tail and become solid near the bullet. Each one
      // takes 30% more of the card colour than the one before, from plain gold to 60%.
      QLinearGradient g(-110, 0, 20, 0);
      g.setColorAt(0, alfa(ouro, 0));
      g.setColorAt(1, alfa(misturar(ouro, cor, 0.3 * i), 0.9));
      p.setPen(Qt::NoPen);
      p.setBrush(g);
      p.drawRoundedRect(QRectF(-110, -22 + i * 16, 130, 10), 5, 5);
    }
    parte(
        p,
        [] {
          QPainterPath b;
          b.moveTo(10, -14);
          b.lineTo(44, -14);
          b.cubicTo(66, -14, 74, 0, 74, 0);
          b.cubicTo(74, 0, 66, 14, 44, 14);
          b.lineTo(10, 14);
          b.closeSubpath();
          return b;
        }(),
        ouro);
    p.restore();
  } else if (tipo == 2) {  // Kill Mark: a skull
    QPainterPath cranio;
    cranio.addEllipse(QPointF(cx, 100), 46, 42);
    cranio.addRoundedRect(QRectF(cx - 26, 122, 52, 38), 8, 8);
    // simplified() joins the round top and the jaw into one outline. Without it both shapes would
    // be stroked in full and their lines would cross inside the face.
    parte(p, cranio.simplified(), QColor(0xEE, 0xEA, 0xE0));
    p.setPen(Qt::NoPen);
    p.setBrush(tinta);
    p.drawEllipse(QPointF(cx - 18, 104), 12, 13);
    p.drawEllipse(QPointF(cx + 18, 104), 12, 13);
    p.drawPath(poligono({{cx, 118}, {cx - 7, 132}, {cx + 7, 132}}));
    p.setPen(QPen(tinta, 3));
    for (int i = -1; i <= 1; ++i) p.drawLine(QPointF(cx + i * 10, 144), QPointF(cx + i * 10, 160));
    p.setPen(QPen(cor.lighter(150), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cx - 56, 176), QPointF(cx + 56, 196));
    p.drawLine(QPointF(cx + 56, 176), QPointF(cx - 56, 196));
  } else {  // Team Flag
    parte(p, retangulo(cx - 46, 46, 9, 150, 3), QColor(0x9A, 0x9A, 0xA0));
    QPainterPath b;
    b.moveTo(cx - 38, 54);
    b.cubicTo(cx - 6, 40, cx + 20, 70, cx + 56, 56);
    b.lineTo(cx + 56, 124);
    b.cubicTo(cx + 20, 138, cx - 6, 108, cx - 38, 122);
    b.closeSubpath();
    parte(p, b, QColor(0xF7, 0x93, 0x1A));
    p.save();
    // This clip replaces the one set by desenharCarta() and keeps the blue half within the waving
    // edge of the flag. The restore below brings the card's clip back.
    p.setClipPath(b);
    p.fillRect(QRectF(cx + 10, 30, 60, 120), QColor(0x3A, 0xA0, 0xFF));
    p.restore();
    p.setPen(QPen(tinta, 4.5));
    p.setBrush(Qt::NoBrush);
    // The outline is drawn a second time because the blue fill has covered its inner half on that
    // side.
    p.drawPath(b);
  }
}

// Draws one card from back to front: background, figure by category, then the frame. All drawing
// is done in units, with the scale set once on the painter. A category not named in the branches
// is drawn as a cosmetic. The result has no transparency.
QImage desenharCarta(const Carta& c) {
  QImage img(larguraPx, alturaPx, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(escalaPx, escalaPx);
  const QColor cor = corRaridade(c.raridade);
  const Acabamento a = acabamento(c);
  // Seeded from the card's id alone, so a card's sparkles don't depend on which cards were drawn
  // before it, and a rebuild gives the same picture.
  Sorteio sorte{static_cast<std::uint64_t>(c.id) * 2654435761ULL + 17};
  fundo(p, cor, a, sorte);
  // The figure stays inside the frame: a bust is cut cleanly at its lower edge.
  p.save();
  QPainterPath dentro;
  dentro.addRoundedRect(QRectF(8, 8, L - 16, A - 16), 9, 9);
  // The clip holds for the figure only. Its edge at 8 units lies under or close to the frame,
  // which is drawn after the restore and so is not cut.
  p.setClipPath(dentro);
  if (c.categoria == "personagem")
    personagem(p, c.variante, cor);
  else if (c.categoria == "arma")
    arma(p, c.variante, c.raridade, cor);
  else if (c.categoria == "peca")
    peca(p, c.variante, c.peso, cor);
  else
    cosmetico(p, c.variante, cor);
  p.restore();
  moldura(p, cor, a);
  // Ends the painting on img before the second painter reads from it.
  p.end();
  // Transparent corners outside the frame stay dark so any tile clip looks clean.
  QImage saida(larguraPx, alturaPx, QImage::Format_RGB32);
  saida.fill(QColor(0x15, 0x15, 0x15));
  QPainter q(&saida);
  q.drawImage(0, 0, img);
  return saida;
}

// Draws all cards again on one sheet for a quick look, each at half its unit size and at tile
// size. It renders them anew instead of reading back the saved files, so the sheet shows them
// without WebP losses.
void folhaDeContactos(const std::vector<Carta>& cartas, const QString& ficheiro) {
  // Full size on top rows of 13, then every card at tile size (40 wide) below.
  const int colunas = 13;
  // Division rounded up: 13 cards need one row, 14 need two, and an empty catalogue needs none.
  const int linhasGrandes = (static_cast<int>(cartas.size()) + colunas - 1) / colunas;
  const int passoGrande = 84;  // half size, to keep the sheet small
  const int altGrande = 118;
  const int colunasMini = 30;
  const int linhasMini = (static_cast<int>(cartas.size()) + colunasMini - 1) / colunasMini;
  QImage folha(colunas * passoGrande + 8, linhasGrandes * altGrande + linhasMini * 62 + 24,
               QImage::Format_RGB32);
  folha.fill(QColor(0x05, 0x05, 0x05));
  QPainter p(&folha);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  for (size_t i = 0; i < cartas.size(); ++i) {
    const QImage img = desenharCarta(cartas[i]);
    // The remainder gives the column and the quotient the row: index 15 lands in column 2 of row
    // 1, both counted from 0.
    const int col = static_cast<int>(i) % colunas, lin = static_cast<int>(i) / colunas;
    p.drawImage(QRectF(4 + col * passoGrande, 4 + lin * altGrande, 80, 112), img);
    const int cm = static_cast<int>(i) % colunasMini, lm = static_cast<int>(i) / colunasMini;
    p.drawImage(QRectF(4 + cm * 44, 16 + linhasGrandes * altGrande + lm * 62, 40, 56),
                img.scaled(40, 56, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
  p.end();
  folha.save(ficheiro);
}

}  // namespace

// Exit code 2 means wrong usage, 1 a failure to create the folder or write a picture, and 0
// success, so a build step can stop on it.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication app(argc, argv);  // raster painting only: no fonts, no windows
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: gerar_cartas <folder> [--folha sheet.png]\n");
    return 2;
  }
  const QString pasta = args[1];
  if (!QDir().mkpath(pasta)) {
    std::fprintf(stderr, "gerar_cartas: cannot create %s\n", qPrintable(pasta));
    return 1;
  }
  const auto& cartas = skirmara::catalogo::cartas();
  // WebP comes from an image plugin that Qt looks up at run time. Checking before the loop gives
  // one clear message about the missing plugin instead of a write error on the first card.
  if (!QImageWriter::supportedImageFormats().contains("webp")) {
    std::fprintf(stderr, "gerar_cartas: this Qt has no WebP writer (install the Qt image format plugins)\n");
    return 1;
  }
  for (const Carta& c : cartas) {
    // The file is named by the card's id alone, so the ids must be unique or one picture would
    // replace another.
    const QString destino = QDir(pasta).filePath(QStringLiteral("%1.webp").arg(c.id));
    QImageWriter w(destino, "webp");
    w.setQuality(88);
    // The first failed write ends the run; pictures already written stay in the folder.
    if (!w.write(desenharCarta(c))) {
      std::fprintf(stderr, "gerar_cartas: cannot write %s: %s\n", qPrintable(destino),
                   qPrintable(w.errorString()));
      return 1;
    }
  }
  const int folha = static_cast<int>(args.indexOf(QStringLiteral("--folha")));
  // indexOf gives -1 when the option is absent. The second test needs a file name after it, so a
  // trailing "--folha" on its own makes no sheet and the run still succeeds.
  if (folha > 0 && folha + 1 < args.size()) folhaDeContactos(cartas, args[folha + 1]);
  std::printf("gerar_cartas: %zu pictures in %s\n", cartas.size(), qPrintable(pasta));
  return 0;
}
