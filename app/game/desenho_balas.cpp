// Bullets: under a plain scale each is a copied picture in device pixels, otherwise drawn as shapes.
#include "game/desenho_balas.h"

#include <cmath>
#include <optional>

#include <QPainter>
#include <QTransform>

#include "game/desenho_comum.h"
#include "game/visual_armas.h"
#include "logic/partida.h"

namespace skirmara {

using desenho::comAlfa;
using desenho::pi;
using desenho::rgba;

DesenhoBalas::DesenhoBalas() {
  _tinta.setCapStyle(Qt::RoundCap);
}

// A bullet: a soft wide trail, the trail's core, a white head and its glow.
void DesenhoBalas::_traco(QPainter& canvas, QPointF cabeca, QPointF cauda, const QColor& rasto,
                          const QColor& base) {
  canvas.setBrush(Qt::NoBrush);
  _tinta.setColor(comAlfa(rasto, 0.28));
  _tinta.setWidthF(8);
  canvas.setPen(_tinta);
  canvas.drawLine(cabeca, cauda);
  _tinta.setColor(rasto);
  _tinta.setWidthF(3);
  canvas.setPen(_tinta);
  canvas.drawLine(cabeca, cauda);
  canvas.setPen(Qt::NoPen);
  canvas.setBrush(Qt::white);
  canvas.drawEllipse(cabeca, 2.8, 2.8);
  canvas.setBrush(comAlfa(base, 0.35));
  canvas.drawEllipse(cabeca, 5, 5);
}

// One pre-drawn picture per look and direction step, copied at the bullet's device position.
void DesenhoBalas::_emImagem(QPainter& canvas, const QTransform& t, V2 pos, V2 d, const QColor& rasto,
                             const QColor& base, double comprimento) {
  const double escala = t.m11();
  constexpr int passos = 360;
  int passo = static_cast<int>(std::lround(std::atan2(d.y, d.x) / (2 * pi) * passos));
  passo = ((passo % passos) + passos) % passos;
  const Chave chave{rasto.rgba(), base.rgba(), static_cast<int>(std::lround(comprimento)), passo, escala};
  auto it = _imagens.find(chave);
  if (it == _imagens.end()) {
    // Bounded by pixels: a few megabytes hold every bullet of a busy fight.
    if (_pixeis > 3'000'000) {
      _imagens.clear();
      _pixeis = 0;
    }
    const double a = passo * 2 * pi / passos;
    const V2 u{std::cos(a), std::sin(a)};
    // The head at a whole pixel of the image, the tail behind it; a margin for the glow and the wide trail.
    const double margem = 6 * escala + 2;
    const double tx = -u.x * comprimento * escala, ty = -u.y * comprimento * escala;
    const int esquerda = static_cast<int>(std::ceil(margem - std::min(0.0, tx)));
    const int cima = static_cast<int>(std::ceil(margem - std::min(0.0, ty)));
    const int w = esquerda + static_cast<int>(std::ceil(std::max(0.0, tx) + margem));
    const int h = cima + static_cast<int>(std::ceil(std::max(0.0, ty) + margem));
    Imagem nova{QImage(w, h, QImage::Format_ARGB32_Premultiplied), QPoint(esquerda, cima)};
    nova.imagem.fill(Qt::transparent);
    {
      QPainter l(&nova.imagem);
      l.setRenderHint(QPainter::Antialiasing);
      l.translate(esquerda, cima);
      l.scale(escala, escala);
      _traco(l, QPointF(0, 0), QPointF(-u.x * comprimento, -u.y * comprimento), rasto, base);
    }
    _pixeis += static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    it = _imagens.emplace(chave, std::move(nova)).first;
  }
  const QPointF c = t.map(QPointF(pos.x, pos.y));
  canvas.drawImage(desenho::pixel(c.x(), c.y()) - it->second.cabeca, it->second.imagem);
}

void DesenhoBalas::desenhar(QPainter& canvas, const Partida& p) {
  const std::optional<QTransform> plano = desenho::escalaPlana(canvas);
  if (plano) {
    canvas.save();
    desenho::paraDispositivo(canvas);
  }
  for (const auto& b : p.balas) {
    if (!b) continue;
    const Soldado* dono = b->dono >= 0 && static_cast<std::size_t>(b->dono) < p.soldados.size()
                              ? &p.soldados[static_cast<std::size_t>(b->dono)]
                              : nullptr;
    const QColor base = rgba(desenho::corBala(b->equipa));
    QColor rasto = base;
    if (dono && dono->cos) {
      const auto& cores = paleta();
      rasto = rgba(cores[static_cast<std::size_t>(
          std::clamp(dono->cos->rasto, 0, static_cast<int>(cores.size()) - 1))]);
    }
    const double comprimento = dono ? visualArma(dono->aparencia.arma).rasto : 22;
    const V2 d = b->vel.norm();
    if (plano && (d.x != 0 || d.y != 0)) {
      _emImagem(canvas, *plano, b->pos, d, rasto, base, comprimento);
      continue;
    }
    const V2 cauda = b->pos - d * comprimento;
    // A still bullet has no direction to pick a picture by: drawn as shapes at its device position.
    if (plano) {
      const QPointF c = plano->map(QPointF(b->pos.x, b->pos.y));
      const QPointF k = plano->map(QPointF(cauda.x, cauda.y));
      canvas.save();
      canvas.translate(c);
      canvas.scale(plano->m11(), plano->m11());
      _traco(canvas, QPointF(0, 0), (k - c) / plano->m11(), rasto, base);
      canvas.restore();
      continue;
    }
    _traco(canvas, QPointF(b->pos.x, b->pos.y), QPointF(cauda.x, cauda.y), rasto, base);
  }
  if (plano) canvas.restore();
}

}  // namespace skirmara
