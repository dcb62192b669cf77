// The three arena themes, recorded once per arena id and shown from a cached raster while zoom and DPR hold.
#include "game/desenho_mapa.h"

#include "game/desenho_comum.h"
#include "logic/aleatorio.h"
#include "logic/partida.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <map>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>

namespace skirmara {

namespace {

using desenho::anguloQt;
using desenho::pi;
using desenho::rgba;

QColor _comAlfa(std::uint32_t v, double a) {
  return desenho::comAlfa(rgba(v), a);
}

QColor _mistura(std::uint32_t a, std::uint32_t b, double t) {
  return desenho::mistura(rgba(a), rgba(b), t);
}

// One recording's shared state: the generator and the single fill and stroke paints.
struct Gravacao {
  QPainter& c;
  Aleatorio aleatorio;
  QPen traco;

  // Seeding from the arena id alone gives an arena the same random details each time it is
  // recorded. Draws are consumed in order, so adding or removing one r() call changes the random
  // details drawn after it.
  Gravacao(QPainter& canvas, int id) : c(canvas), aleatorio(static_cast<std::uint64_t>(id + 7)) {
    traco.setCapStyle(Qt::FlatCap);
  }
  double r() { return aleatorio.nextDouble(); }
  // cor and linha each switch the other paint off: shapes after cor have no outline, shapes after
  // linha no fill. A painter's restore also undoes them, so they are called again after it.
  void cor(const QColor& k) {
    c.setPen(Qt::NoPen);
    c.setBrush(k);
  }
  void linha(const QColor& k, double largura, Qt::PenCapStyle ponta = Qt::FlatCap) {
    traco.setColor(k);
    traco.setWidthF(largura);
    traco.setCapStyle(ponta);
    c.setPen(traco);
    c.setBrush(Qt::NoBrush);
  }
};

QRectF _ret(const Parede& p) {
  return {p.x, p.y, p.largura, p.altura};
}

// The longer side over the shorter, from 1 up: 200 by 50 gives 4. A wall with no thickness counts
// as extremely long instead of dividing by zero.
double _razao(const Parede& p) {
  const double curto = std::min(p.largura, p.altura);
  return curto <= 0 ? 1e9 : std::max(p.largura, p.altura) / curto;
}

// The whole footprint is painted in the side colour, then the top colour over all but the lowest
// alt units: a wall 60 high with alt 10 shows a 10-unit band below. A wall lower than alt gets a
// top of height zero.
void _volume(Gravacao& g, const Parede& p, const QColor& topo, const QColor& lado, double alt = 10,
             double raio = 5) {
  g.cor(lado);
  g.c.drawRoundedRect(_ret(p), raio, raio);
  g.cor(topo);
  g.c.drawRoundedRect(QRectF(p.x, p.y, p.largura, std::max(0.0, p.altura - alt)), raio, raio);
}

void _entradas(Gravacao& g) {
  struct Base {
    std::uint32_t cor;
    // x0 is the zone's left edge, borda the x of its dashed line, pads the centre of its circles,
    // and e half the chevron's width, signed: 10 points right and -10 left, so both sides point to
    // the middle.
    double x0, borda, pads, e;
  };
  for (const Base b : {Base{0xFFF7931A, 0, 260, 170, 10}, Base{0xFF3AA0FF, 2140, 2140, 2230, -10}}) {
    g.cor(_comAlfa(b.cor, 0.08));
    g.c.drawRect(QRectF(b.x0, 0, 260, alturaArena));
    g.linha(_comAlfa(b.cor, 0.6), 4);
    for (double y = 0; y < alturaArena; y += 40) g.c.drawLine(QPointF(b.borda, y), QPointF(b.borda, y + 22));
    for (double py : {340.0, 540.0, 740.0, 940.0, 1140.0}) {
      g.cor(_comAlfa(b.cor, 0.12));
      g.c.drawEllipse(QPointF(b.pads, py), 34, 34);
      g.linha(_comAlfa(b.cor, 0.5), 3);
      g.c.drawEllipse(QPointF(b.pads, py), 34, 34);
      QPainterPath chevron;
      chevron.moveTo(b.pads - b.e, py - 12);
      chevron.lineTo(b.pads + b.e, py);
      chevron.lineTo(b.pads - b.e, py + 12);
      g.linha(_comAlfa(b.cor, 0.7), 4, Qt::RoundCap);
      g.c.drawPath(chevron);
    }
  }
}

void _chaoArmazem(Gravacao& g) {
  g.cor(rgba(0xFF3A3D40));
  g.c.drawRect(QRectF(0, 0, larguraArena, alturaArena));
  for (double x = 0; x <= 2200; x += 200) {
    for (double y = 0; y <= 1200; y += 200) {
      g.cor(_mistura(0xFF3F4246, 0xFF2E3033, 0.48 * g.r()));
      g.c.drawRect(QRectF(x + 2, y + 2, 196, 196));
    }
  }
  g.linha(rgba(0xFF26282A), 3);
  for (double x = 0; x <= larguraArena; x += 200) g.c.drawLine(QPointF(x, 0), QPointF(x, alturaArena));
  for (double y = 0; y <= alturaArena; y += 200) g.c.drawLine(QPointF(0, y), QPointF(larguraArena, y));
  for (int i = 0; i < 26; ++i) {
    // Declarators in one declaration are evaluated in order, so cx takes the earlier draw. Two
    // draws within one argument list would have no fixed order and could differ between compilers.
    const double cx = larguraArena * g.r(), cy = alturaArena * g.r();
    const double w = 30 + 70 * g.r(), h = 20 + 40 * g.r();
    g.cor(rgba(0x22000000));
    g.c.drawEllipse(QRectF(cx - w / 2, cy - h / 2, w, h));
  }
  for (int i = 0; i < 30; ++i) {
    QPainterPath fenda;
    double x = larguraArena * g.r(), y = alturaArena * g.r();
    fenda.moveTo(x, y);
    for (int k = 0; k < 5; ++k) {
      x += (g.r() - 0.5) * 40;
      y += (g.r() - 0.5) * 40;
      fenda.lineTo(x, y);
    }
    g.linha(rgba(0x55202224), 1.5);
    g.c.drawPath(fenda);
  }
  g.cor(rgba(0x88E3B23C));
  for (double y = 40; y < alturaArena; y += 120) g.c.drawRect(QRectF(1196, y, 8, 60));
}

void _chaoDeserto(Gravacao& g) {
  g.cor(rgba(0xFFC9A66B));
  g.c.drawRect(QRectF(0, 0, larguraArena, alturaArena));
  for (int i = 0; i < 60; ++i) {
    const double cx = larguraArena * g.r(), cy = alturaArena * g.r();
    const double w = 120 + 260 * g.r(), h = 60 + 120 * g.r();
    g.cor(rgba(g.aleatorio.nextBool() ? 0x1A5A3A10 : 0x22FFF3D0));
    g.c.drawEllipse(QRectF(cx - w / 2, cy - h / 2, w, h));
  }
  g.linha(rgba(0x22704A18), 2);
  for (int i = 0; i < 90; ++i) {
    const double cx = larguraArena * g.r(), cy = alturaArena * g.r();
    // anguloQt turns clockwise radians into Qt's units: 1.1 pi becomes -3168 and 0.8 pi becomes
    // -2304, an arc from 198 to 342 degrees clockwise, which is the upper side of the ellipse.
    g.c.drawArc(QRectF(cx - 30, cy - 9, 60, 18), anguloQt(1.1 * pi), anguloQt(0.8 * pi));
  }
  for (int i = 0; i < 260; ++i) {
    const double cx = larguraArena * g.r(), cy = alturaArena * g.r();
    const double raio = 1 + 2.5 * g.r();
    g.cor(rgba(0x667A6040));
    g.c.drawEllipse(QPointF(cx, cy), raio, raio);
  }
  g.linha(rgba(0x22000000), 8);
  for (double dy : {0.0, 22.0}) {
    QPainterPath rasto;
    rasto.moveTo(0, 300 + dy);
    rasto.cubicTo(700, 200 + dy, 1200, 900 + dy, 2400, 1050 + dy);
    g.c.drawPath(rasto);
  }
}

void _chaoCidade(Gravacao& g) {
  g.cor(rgba(0xFF2B2D31));
  g.c.drawRect(QRectF(0, 0, larguraArena, alturaArena));
  for (int i = 0; i < 2500; ++i) {
    const double x = larguraArena * g.r(), y = alturaArena * g.r();
    g.cor(rgba(g.aleatorio.nextBool() ? 0x22000000 : 0x18FFFFFF));
    g.c.drawRect(QRectF(x, y, 2, 2));
  }
  for (double y : {0.0, 1330.0}) {
    g.cor(rgba(0xFF55585E));
    g.c.drawRect(QRectF(0, y, larguraArena, 70));
    g.cor(rgba(0xFF60636A));
    for (double x = 0; x < larguraArena; x += 70) g.c.drawRect(QRectF(x + 2, y + 2, 66, 66));
  }
  g.cor(rgba(0xCCE8E8E8));
  for (double x = 300; x < 2100; x += 110) g.c.drawRect(QRectF(x, 697, 60, 6));
  g.cor(rgba(0x99E6C24A));
  for (double y : {360.0, 1034.0}) g.c.drawRect(QRectF(300, y, 1800, 4));
  g.cor(rgba(0x66E8E8E8));
  for (double x : {600.0, 1760.0})
    for (double y = 420; y < 980; y += 34) g.c.drawRect(QRectF(x, y, 40, 18));
  for (int i = 0; i < 8; ++i) {
    const double x = 320 + 1760 * g.r(), y = 120 + 1160 * g.r();
    g.cor(rgba(0xFF1E2023));
    g.c.drawEllipse(QPointF(x, y), 16, 16);
    g.cor(rgba(0xFF34373B));
    g.c.drawEllipse(QPointF(x, y), 13, 13);
  }
}

void _blocoArmazem(Gravacao& g, const Parede& p) {
  if (_razao(p) > 2.2) {
    _volume(g, p, rgba(0xFF9EA2A6), rgba(0xFF5E6266));
    // The bottom inset of 16 is the 10-unit side band of _volume plus the 6 used on the other
    // edges.
    const QRectF painel(QPointF(p.x + 6, p.y + 6), QPointF(p.x + p.largura - 6, p.y + p.altura - 16));
    if (painel.width() <= 0 || painel.height() <= 0) return;
    g.c.save();
    g.c.setClipRect(painel);
    g.linha(rgba(0xCCE3B23C), 8);
    // Each stripe leans left by the panel's height on the way down, so the starts must run beyond
    // the right edge or the lower right corner would stay bare. The clip trims the rest.
    for (double t = -p.altura; t < p.largura + p.altura; t += 26)
      g.c.drawLine(QPointF(painel.left() + t, painel.top()),
                   QPointF(painel.left() + t - painel.height(), painel.bottom()));
    g.c.restore();
    g.linha(rgba(0x55000000), 2);
    g.c.drawRect(painel);
    return;
  }
  // Crates are 50 units with the remainder in the last one: 120 gives 50, 50 and 20. The - 1 skips
  // a remainder of one unit or less.
  for (double cx = p.x; cx < p.x + p.largura - 1; cx += 50) {
    const double cw = std::min(50.0, p.x + p.largura - cx);
    for (double cy = p.y; cy < p.y + p.altura - 1; cy += 50) {
      const double ch = std::min(50.0, p.y + p.altura - cy);
      _volume(g, Parede{cx, cy, cw, ch}, _mistura(0xFFB07A44, 0xFF7A4F28, 0.15 * g.r()), rgba(0xFF5A3A1C), 7,
              3);
      const QRectF face(QPointF(cx + 4, cy + 4), QPointF(cx + cw - 4, cy + ch - 11));
      if (face.width() <= 0 || face.height() <= 0) continue;  // too thin a crate for its frame
      g.linha(rgba(0xFF6B4523), 3);
      g.c.drawRect(face);
      g.c.drawLine(face.topLeft(), face.bottomRight());
      g.linha(rgba(0xFF6B4523), 2);
      g.c.drawLine(face.bottomLeft(), face.topRight());
    }
  }
}

void _blocoDeserto(Gravacao& g, const Parede& p) {
  if (_razao(p) > 1.6) {
    const bool deitada = p.largura >= p.altura;
    const double longo = deitada ? p.largura : p.altura;
    const double curto = deitada ? p.altura : p.largura;
    // Rows share the depth evenly: 40 gives 2 rows of 20. The minimum of 1 keeps the division
    // below valid for depths under 16.
    const int filas = std::max(1, static_cast<int>(curto / 16));
    const double faixa = curto / filas;
    const int sacos = static_cast<int>(std::ceil(longo / 26));
    for (int i = 0; i < filas; ++i) {
      for (int j = 0; j < sacos; ++j) {
        const double inicio = 26.0 * j + (i % 2 == 1 ? 13 : 0);
        // A bag is drawn whole once 15.6 of its 26 units fit. With longo 100, the bag at 78
        // reaches 93.6 and is drawn, while the shifted row's bag at 91 would need 106.6 and is
        // left out.
        if (inicio + 15.6 > longo) continue;
        const QRectF saco = deitada ? QRectF(p.x + inicio + 1, p.y + faixa * i + 1, 24, faixa - 2)
                                    : QRectF(p.x + faixa * i + 1, p.y + inicio + 1, faixa - 2, 24);
        g.cor(rgba(0xFF7D6440));
        g.c.drawRoundedRect(saco.translated(0, 3), 7, 7);
        g.cor(_mistura(0xFFD8C08E, 0xFFB89B66, g.r()));
        g.c.drawRoundedRect(saco, 7, 7);
        g.linha(rgba(0x55705A38), 1.5);
        g.c.drawLine(QPointF(saco.center().x(), saco.top() + 4),
                     QPointF(saco.center().x(), saco.bottom() - 4));
      }
    }
    return;
  }
  const double cx = p.x + p.largura / 2, cy = p.y + p.altura / 2;
  QPainterPath rocha;
  for (int k = 0; k < 9; ++k) {
    const double a = 2 * pi * k / 9;
    // Nine corners stand 40 degrees apart on the wall's ellipse, each pulled towards the centre by
    // its own draw: 0.5 gives a factor of 0.91.
    const double m = 0.82 + 0.18 * g.r();
    const QPointF q(cx + std::cos(a) * p.largura / 2 * m, cy + std::sin(a) * p.altura / 2 * m);
    if (k == 0)
      rocha.moveTo(q);
    else
      rocha.lineTo(q);
  }
  rocha.closeSubpath();
  g.cor(rgba(0xFF5E4A36));
  g.c.drawPath(rocha.translated(0, 6));
  g.cor(rgba(0xFF8C7558));
  g.c.drawPath(rocha);
  const auto m = Matrix4Simples::escala(cx, cy - 4);
  // The array is a 4 by 4 matrix in column order: 0, 1, 4 and 5 hold the scale and 12 and 13 the
  // shift, which are the six values QTransform takes here.
  const QTransform t(m[0], m[1], m[4], m[5], m[12], m[13]);
  g.cor(rgba(0xFFA48B6B));
  g.c.drawPath(t.map(rocha));
}

void _blocoCidade(Gravacao& g, const Parede& p) {
  if (_razao(p) > 2.2) {
    _volume(g, p, rgba(0xFFA0533D), rgba(0xFF5E2C20), 10, 3);
    const double fundo = p.y + p.altura - 10;
    g.c.save();
    g.c.setClipRect(QRectF(QPointF(p.x, p.y), QPointF(p.x + p.largura, fundo)));
    g.linha(rgba(0xFF6E3628), 1.5);
    for (int k = 0;; ++k) {
      const double yk = p.y + 10.0 * k;
      if (yk >= fundo) break;
      g.c.drawLine(QPointF(p.x, yk), QPointF(p.x + p.largura, yk));
      // Odd courses start 11 units further left, half of a 22-unit brick, and the clip cuts what
      // sticks out.
      for (double x = p.x - (k % 2 == 1 ? 11 : 0); x < p.x + p.largura; x += 22)
        g.c.drawLine(QPointF(x, yk), QPointF(x, yk + 10));
    }
    g.c.restore();
    return;
  }
  _volume(g, p, rgba(0xFF6B6F78), rgba(0xFF3B3E45), 12, 4);
  const QRectF painel(QPointF(p.x + 8, p.y + 8), QPointF(p.x + p.largura - 8, p.y + p.altura - 20));
  if (painel.width() <= 0 || painel.height() <= 0) return;
  g.cor(rgba(0xFF555963));
  g.c.drawRect(painel);
  if (painel.width() > 40 && painel.height() > 40) {
    g.cor(rgba(0xFFB9BDC4));
    g.c.drawRect(QRectF(p.x + 16, p.y + 16, 24, 18));
    g.cor(rgba(0xFF7D828B));
    g.c.drawEllipse(QPointF(p.x + 28, p.y + 25), 6, 6);
    g.cor(rgba(0xFF2E3137));
    g.c.drawRect(QRectF(painel.right() - 26, painel.bottom() - 22, 18, 14));
  }
}

void _gravar(QPainter& canvas, int id, const std::vector<Parede>& paredes) {
  canvas.setRenderHint(QPainter::Antialiasing);
  Gravacao g(canvas, id);
  const auto tema = desenho_mapa::tema(id);
  if (tema == desenho_mapa::Tema::cidade)
    _chaoCidade(g);
  else if (tema == desenho_mapa::Tema::deserto)
    _chaoDeserto(g);
  else
    _chaoArmazem(g);
  _entradas(g);
  g.cor(rgba(0x66000000));
  // All shadows are painted before any block. In a single loop, a later wall's shadow could fall
  // on top of a neighbour already drawn.
  for (const Parede& p : paredes) g.c.drawRoundedRect(_ret(p).translated(10, 14), 6, 6);
  for (const Parede& p : paredes) {
    if (tema == desenho_mapa::Tema::cidade)
      _blocoCidade(g, p);
    else if (tema == desenho_mapa::Tema::deserto)
      _blocoDeserto(g, p);
    else
      _blocoArmazem(g, p);
  }
  g.linha(_comAlfa(0xFFF1D27A, 0.45), 6);
  g.c.drawRect(QRectF(0, 0, larguraArena, alturaArena));
}

// World units added around the arena in the raster, enough for the 3 units of border stroke that
// lie outside the edge. _raster shifts by it and desenhar starts at -margem, so both must use the
// same value.
constexpr double margem = 8;

}  // namespace

// The recordings by arena id, and the arena at one device scale with a margin for the border (one entry,
// rebuilt when arena or scale changes). A rebuild made in the background lands in `pendente`.
struct CacheMapa::Dados {
  std::map<int, QPicture> gravacoes;
  int id = -1;
  double escala = 0;
  QImage raster;
  std::future<QImage> pendente;
  // What the running rebuild was asked for; copied to id and escala when its image is taken over,
  // as the wanted scale may have changed meanwhile.
  int idPendente = -1;
  double escalaPendente = 0;
};

namespace {

// Works from its arguments and constants alone, because it also runs on the worker thread. The
// size is rounded up so the last fraction of a pixel isn't cut.
QImage _raster(const QPicture& imagem, double escala) {
  const int w = static_cast<int>(std::ceil((larguraArena + 2 * margem) * escala));
  const int h = static_cast<int>(std::ceil((alturaArena + 2 * margem) * escala));
  QImage raster(w, h, QImage::Format_RGB32);
  raster.fill(rgba(desenho::corForaArena));
  QPainter p(&raster);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(escala, escala);
  p.translate(margem, margem);
  p.drawPicture(0, 0, imagem);
  return raster;
}

bool _mesma(double a, double b) {
  return std::abs(a - b) < 1e-9;
}

}  // namespace

CacheMapa::CacheMapa() : _d(std::make_unique<Dados>()) {}
// Defined here, where Dados is complete, as unique_ptr needs. A future from std::async waits in
// its destructor, so destroying the cache waits for a running rebuild.
CacheMapa::~CacheMapa() = default;

std::size_t CacheMapa::bytes() const {
  std::size_t n = static_cast<std::size_t>(_d->raster.sizeInBytes());
  for (const auto& [id, p] : _d->gravacoes) n += p.size();
  return n;
}

// The walls are read only the first time an id is asked for; later calls return the stored
// recording whatever paredes holds.
const QPicture& CacheMapa::imagem(int id, const std::vector<Parede>& paredes) {
  auto& cache = _d->gravacoes;
  auto it = cache.find(id);
  if (it == cache.end()) {
    ++_gravacoes;
    QPicture nova;
    {
      QPainter p(&nova);
      _gravar(p, id, paredes);
    }
    it = cache.emplace(id, std::move(nova)).first;
  }
  return it->second;
}

// Makes the image on the calling thread, so a new scale or arena blocks until it is done.
const QImage& CacheMapa::_rasterizar(int id, const QPicture& imagem, double escala) {
  Dados& r = *_d;
  if (r.id == id && _mesma(r.escala, escala) && !r.raster.isNull()) return r.raster;
  ++_rasterizacoes;
  r.raster = _raster(imagem, escala);
  r.id = id;
  r.escala = escala;
  return r.raster;
}

// Stays true after the worker has finished, until _rasterizarAFundo takes or drops the result.
bool CacheMapa::emEspera() const {
  return _d->pendente.valid();
}

// Only waits; the image is taken over by the next background draw.
void CacheMapa::esperar() {
  if (_d->pendente.valid()) _d->pendente.wait();
}

// Under a new scale the old image is shown stretched while the new one is made on another thread: a resize
// never waits on a full arena rasterisation. One rebuild runs at a time; the newest scale follows it.
const QImage* CacheMapa::_rasterizarAFundo(int id, const QPicture& imagem, double escala) {
  Dados& r = *_d;
  // A zero wait only asks whether the worker is done. get() then empties the future, which lets
  // the next rebuild start.
  if (r.pendente.valid() && r.pendente.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    QImage pronta = r.pendente.get();
    ++_rasterizacoes;
    // The result is taken even if the scale has moved on. Going from 1 to 1.2 and then 1.5, the
    // 1.2 image is taken first and stretched by 1.25 while the one for 1.5 is made.
    r.raster = std::move(pronta);
    r.id = r.idPendente;
    r.escala = r.escalaPendente;
  }
  if (r.id == id && _mesma(r.escala, escala) && !r.raster.isNull()) return &r.raster;
  // Nothing of this arena to stretch yet: the first picture is made now.
  if (r.id != id || r.raster.isNull()) {
    // A rebuild still running is for the earlier arena; it is waited for and dropped, or its image
    // would later replace this one.
    if (r.pendente.valid()) r.pendente.wait();
    r.pendente = {};
    return &_rasterizar(id, imagem, escala);
  }
  if (!r.pendente.valid()) {
    r.idPendente = id;
    r.escalaPendente = escala;
    // The recording is implicitly shared; the copy is only read by the worker.
    r.pendente =
        std::async(std::launch::async, [copia = QPicture(imagem), escala] { return _raster(copia, escala); });
  }
  // Null tells desenhar to stretch the stored raster, which at this point exists and shows the
  // same arena.
  return nullptr;
}

namespace {}  // namespace

std::array<double, 16> Matrix4Simples::escala(double cx, double cy) {
  // Shrinks to 0.6 about (cx, cy), which stays put: with cx 100 the shift is 40, so x 100 maps to
  // 100 and x 150 to 130.
  return {0.6, 0, 0, 0, 0, 0.6, 0, 0, 0, 0, 1, 0, cx - 0.6 * cx, cy - 0.6 * cy, 0, 1};
}

namespace desenho_mapa {

Tema tema(int id) {
  if (id == 1) return Tema::cidade;
  if (id == 2) return Tema::deserto;
  return Tema::armazem;
}

}  // namespace desenho_mapa

void CacheMapa::desenhar(QPainter& canvas, const Partida& partida) {
  const int id = partida.mapa();
  const QPicture& gravacao = imagem(id, partida.paredes);
  const auto plano = desenho::escalaPlana(canvas);
  // Rotated, sheared or unevenly scaled canvases replay the recording, since pixels made at one
  // scale can't be copied there.
  if (!plano) {
    canvas.drawPicture(0, 0, gravacao);
    return;
  }
  const QTransform& t = *plano;
  const double escala = t.m11();
  const QImage* raster =
      aFundo ? _rasterizarAFundo(id, gravacao, escala) : &_rasterizar(id, gravacao, escala);
  canvas.save();
  desenho::paraDispositivo(canvas);
  // The raster is opaque: a plain copy, no blending.
  canvas.setCompositionMode(QPainter::CompositionMode_Source);
  if (raster) {
    // Blit in device pixels, snapped to whole pixels so the copy stays a plain copy.
    const QPointF origem = t.map(QPointF(-margem, -margem));
    canvas.drawImage(QPointF(std::round(origem.x()), std::round(origem.y())), *raster);
  } else {
    // The previous scale's image, stretched, until the new one is ready.
    // Only the part inside the device is scaled, without smoothing: a full-size smooth stretch of the
    // whole arena costs a frame of its own at large windows.
    const QImage& velho = _d->raster;
    // New scale over the old raster's: an image made at 1 and shown at 1.25 is enlarged 1.25
    // times.
    const double k = escala / _d->escala;
    const QPointF origem = t.map(QPointF(-margem, -margem));
    const QRectF alvo(origem, QSizeF(velho.width() * k, velho.height() * k));
    const QPaintDevice* d = canvas.device();
    const QRectF visivel = d ? alvo.intersected(QRectF(0, 0, d->width() * d->devicePixelRatioF(),
                                                       d->height() * d->devicePixelRatioF()))
                             : alvo;
    if (!visivel.isEmpty()) {
      // Maps the visible part back into the old image: with k 1.25, a point 500 device pixels from
      // its corner is read at 400.
      const QRectF fonte((visivel.left() - origem.x()) / k, (visivel.top() - origem.y()) / k,
                         visivel.width() / k, visivel.height() / k);
      canvas.setRenderHint(QPainter::Antialiasing, false);
      canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
      canvas.drawImage(visivel, velho, fonte);
    }
  }
  canvas.restore();
}

}  // namespace skirmara
