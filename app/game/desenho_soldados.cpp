// Soldiers and flags as the view shows them.
#include "game/desenho_soldados.h"

#include <cmath>

#include <QPainter>

#include "game/desenho_comum.h"
#include "logic/partida.h"

namespace skirmara {

using desenho::comAlfa;
using desenho::rgba;

// Draws the team flags and, for each soldier, the rings under the figure, the figure itself and
// the pulsing protection circle. The rings come from one routine that paints either into a cached
// image, when escalaPlana gives a transform, or straight onto the canvas. Flags and figures share
// one CacheSoldado. The single pen is recoloured and resized before each stroke, so no stroke
// relies on what an earlier one left in it.
DesenhoSoldados::DesenhoSoldados() {
  _traco.setCapStyle(Qt::RoundCap);
}

std::size_t DesenhoSoldados::bytes() const {
  std::size_t n = _cache.bytes();
  for (const Aneis& a : _imagensAneis) n += static_cast<std::size_t>(a.imagem.sizeInBytes());
  return n;
}

void DesenhoSoldados::bandeiras(QPainter& canvas, const Partida& p) {
  for (const Equipa e : {Equipa::laranja, Equipa::azul}) {
    int j = 0;
    for (const Soldado& s : p.soldados) {
      // j advances only for soldiers that pass this test, so flags stack without gaps at y 120,
      // 540, 960.
      if (s.equipa != e || !s.cos) continue;
      desenharBandeira(canvas, _cache, *s.cos, V2{e == Equipa::laranja ? 40.0 : 2288.0, 120.0 + 420.0 * j},
                       6);
      ++j;
    }
  }
}

void DesenhoSoldados::_aneis(QPainter& canvas, const Soldado& s) {
  canvas.setBrush(Qt::NoBrush);
  _traco.setColor(comAlfa(corEquipa(s.equipa), 0.55));
  _traco.setWidthF(3);
  canvas.setPen(_traco);
  canvas.drawEllipse(QPointF(0, 0), 25, 25);
  if (s.humano) {
    _traco.setColor(comAlfa(rgba(desenho::cores().proprio), 0.8));
    _traco.setWidthF(2);
    canvas.setPen(_traco);
    canvas.drawEllipse(QPointF(0, 0), 29, 29);
  }
}

void DesenhoSoldados::soldado(QPainter& canvas, const Soldado& s, const PoseSoldado& pose, double tempo) {
  const QPointF c(s.pos.x, s.pos.y);
  canvas.save();
  canvas.translate(c);
  if (const auto plano = desenho::escalaPlana(canvas)) {
    const double escala = plano->m11();
    // Slot is side plus player mark: orange 0 or 1, the other side 2 or 3.
    Aneis& a = _imagensAneis[(s.equipa == Equipa::laranja ? 0 : 2) + (s.humano ? 1 : 0)];
    // The colours are part of the picture: a changed colour set draws it again.
    const QRgb corRing = desenho::corDaEquipa(s.equipa);
    const QRgb corProprio = desenho::cores().proprio;
    if (a.imagem.isNull() || std::abs(a.escala - escala) > 1e-9 || a.cor != corRing ||
        a.proprio != corProprio) {
      // The outer ring reaches 30 units with its pen, so 64 units hold it. Scale 1.01 gives 65 + 4
      // = 69, made 70 so the centre falls on a pixel boundary.
      int lado = static_cast<int>(std::ceil(64 * escala)) + 4;
      lado += lado % 2;
      a.imagem = QImage(lado, lado, QImage::Format_ARGB32_Premultiplied);
      a.imagem.fill(Qt::transparent);
      QPainter p(&a.imagem);
      p.setRenderHint(QPainter::Antialiasing);
      p.translate(lado / 2.0, lado / 2.0);
      p.scale(escala, escala);
      _aneis(p, s);
      a.escala = escala;
      a.cor = corRing;
      a.proprio = corProprio;
    }
    // Cancels the canvas scale but keeps the translation, so one image pixel covers one device
    // pixel.
    canvas.scale(1 / escala, 1 / escala);
    canvas.drawImage(QPointF(-a.imagem.width() / 2.0, -a.imagem.height() / 2.0), a.imagem);
  } else {
    _aneis(canvas, s);
  }
  // The figure below takes world coordinates, so the ring translation must be gone first.
  canvas.restore();
  const double angulo = std::atan2(s.dir.y, s.dir.x);
  desenharSoldado(canvas, _cache, s.aparencia, corEquipa(s.equipa), corFarda(s), s.pos, pose, angulo,
                  varianteSoldado(s));
  if (s.protecao > 0) {
    // q swings between -1 and 1: opacity 0.15 to 0.55, radius 28 to 32.
    const double q = std::sin(tempo * 6);
    canvas.setBrush(Qt::NoBrush);
    _traco.setColor(comAlfa(rgba(0xFF7FE7FF), 0.35 + 0.2 * q));
    _traco.setWidthF(3);
    canvas.setPen(_traco);
    canvas.drawEllipse(c, 30 + 2 * q, 30 + 2 * q);
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(rgba(0x1A7FE7FF));
    canvas.drawEllipse(c, 30, 30);
  }
}

}  // namespace skirmara
