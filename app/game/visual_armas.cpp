// The weapon table and the gun shapes.
#include "game/visual_armas.h"

#include <array>

#include <QPainter>

#include "game/desenho_comum.h"
#include "game/nomes_sons.h"

namespace skirmara {

namespace {

using desenho::rgba;

// Clearing the pen makes the next shapes plain fills with no outline. The brush stays on the
// painter until the next call, so a shape function calls this before each change of paint.
void _cor(QPainter& c, const QColor& cor) {
  c.setPen(Qt::NoPen);
  c.setBrush(cor);
}

// Takes the four edges, while the rectangle is built from a corner and a size: _ret(10, -2.5, 26,
// 2.5) is 16 wide and 5 high.
QRectF _ret(double l, double t, double r, double b) {
  return {l, t, r - l, b - t};
}

void _disco(QPainter& c, double x, double y, double raio) {
  c.drawEllipse(QPointF(x, y), raio, raio);
}

// The gun lies along x with its muzzle at the right. The barrel ends at 26 and the table's ponta
// is 27; the other five shapes keep the same one-unit gap, so a barrel and its ponta must change
// together.
void _pistola(QPainter& c, const CoresArma& k) {
  _cor(c, k.metal);
  c.drawRect(_ret(10, -2.5, 26, 2.5));
  _cor(c, k.acabamento);
  c.drawRect(_ret(12, -2.5, 24, -0.5));
}

void _smg(QPainter& c, const CoresArma& k) {
  _cor(c, k.metal);
  c.drawRect(_ret(4, -3, 30, 3));
  _cor(c, k.escuro);
  c.drawRect(_ret(14, 3, 18, 11));
  _cor(c, k.acabamento);
  c.drawRect(_ret(10, -2, 28, 0));
}

void _espingarda(QPainter& c, const CoresArma& k) {
  _cor(c, rgba(0xFF6B4A2B));
  c.drawRect(_ret(-2, -3.5, 10, 3.5));
  _cor(c, k.metal);
  c.drawRect(_ret(10, -3.5, 40, -0.3));
  c.drawRect(_ret(10, 0.3, 40, 3.5));
  _cor(c, k.acabamento);
  // Painted last, so it covers the 0.6 gap between the two barrels from 18 to 28 and stands out
  // one unit on either side.
  c.drawRect(_ret(18, -4.5, 28, 4.5));
}

void _espingardaAssalto(QPainter& c, const CoresArma& k) {
  _cor(c, k.escuro);
  c.drawRect(_ret(-6, -3, 6, 3));
  _cor(c, k.metal);
  c.drawRect(_ret(6, -2.5, 42, 2.5));
  _cor(c, k.escuro);
  c.drawRect(_ret(16, 2.5, 20, 9.5));
  _cor(c, k.acabamento);
  c.drawRect(_ret(8, -2.5, 30, -0.7));
}

void _sniper(QPainter& c, const CoresArma& k) {
  _cor(c, k.escuro);
  c.drawRect(_ret(-6, -3, 8, 3));
  _cor(c, k.metal);
  c.drawRect(_ret(8, -2, 58, 2));
  _cor(c, rgba(0xFF15171A));
  c.drawRect(_ret(14, -6.5, 30, -2));
  _cor(c, rgba(0xFF7FD3FF));
  _disco(c, 30, -4.2, 2.2);
  _cor(c, k.acabamento);
  c.drawRect(_ret(8, 2, 28, 3.6));
}

void _pesada(QPainter& c, const CoresArma& k) {
  _cor(c, k.metal);
  c.drawRect(_ret(-2, -5, 28, 5));
  _cor(c, k.escuro);
  // Each barrel is 2.4 high, which leaves a gap of 1.1 between neighbours.
  for (double y : {-3.5, 0.0, 3.5}) c.drawRect(_ret(28, y - 1.2, 44, y + 1.2));
  _cor(c, k.acabamento);
  _disco(c, 10, 9, 6.5);
  _cor(c, k.escuro);
  // The smaller disc goes on top of the larger one and leaves a ring 3.5 wide; in the other order
  // it would vanish.
  _disco(c, 10, 9, 3);
}

// clang-format off
constexpr std::array<VisualArma, 6> _armas{{
    // ponta alcance frente tras clarao capsula tremor rasto som forma
    {27, 33, 12, 10, 1,   true,  1,   22, sons::tiroPistol,  _pistola},
    {31, 36, 22, 8,  0.8, true,  1,   22, sons::tiroSmg,     _smg},
    {41, 44, 24, 6,  1.6, false, 6,   12, sons::tiroShotgun, _espingarda},
    {43, 46, 28, 6,  1,   true,  1.4, 22, sons::tiroRifle,   _espingardaAssalto},
    {59, 62, 30, 6,  1.8, true,  7,   70, sons::tiroSniper,  _sniper},
    {45, 48, 22, 2,  1.2, true,  1.6, 26, sons::tiroHeavy,   _pesada},
}};
// clang-format on

}  // namespace

// The range is tested before 1 is taken off: 6 gives the last row, while 0 and 7 both give row 0.
// The 6 must follow the size of the table.
const VisualArma& visualArma(int arma) {
  return _armas[arma >= 1 && arma <= 6 ? static_cast<std::size_t>(arma - 1) : 0];
}

}  // namespace skirmara
