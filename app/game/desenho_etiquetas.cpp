// Name plates and health bars: each label and bar state is laid out once per device scale and copied.
#include "game/desenho_etiquetas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include "game/desenho_comum.h"
#include "game/desenho_soldado.h"

namespace skirmara {

using desenho::comAlfa;
using desenho::rgba;

namespace {

// Two box passes each way on an alpha mask: close enough to a soft shadow, done once per label.
void _desfocar(QImage& mascara, int raio) {
  if (raio <= 0) return;
  const int w = mascara.width(), h = mascara.height();
  // Holds the unblurred row or column, since the averages are written back over the pixels they
  // are read from.
  std::vector<int> linha(static_cast<std::size_t>(std::max(w, h)));
  for (int passagem = 0; passagem < 2; ++passagem) {
    for (int y = 0; y < h; ++y) {
      uchar* px = mascara.scanLine(y);
      for (int x = 0; x < w; ++x) linha[static_cast<std::size_t>(x)] = px[x];
      for (int x = 0; x < w; ++x) {
        int soma = 0, n = 0;
        // The window is cut at the image edge and n counts only what was read: with raio 2, x = 0
        // averages pixels 0 to 2, so the edges don't fade from missing pixels.
        for (int k = std::max(0, x - raio); k <= std::min(w - 1, x + raio); ++k, ++n)
          soma += linha[static_cast<std::size_t>(k)];
        px[x] = static_cast<uchar>(soma / std::max(1, n));
      }
    }
    for (int x = 0; x < w; ++x) {
      for (int y = 0; y < h; ++y) linha[static_cast<std::size_t>(y)] = mascara.scanLine(y)[x];
      for (int y = 0; y < h; ++y) {
        int soma = 0, n = 0;
        for (int k = std::max(0, y - raio); k <= std::min(h - 1, y + raio); ++k, ++n)
          soma += linha[static_cast<std::size_t>(k)];
        mascara.scanLine(y)[x] = static_cast<uchar>(soma / std::max(1, n));
      }
    }
  }
}

}  // namespace

DesenhoEtiquetas::DesenhoEtiquetas() {
  _traco.setCapStyle(Qt::RoundCap);
}

std::size_t DesenhoEtiquetas::bytes() const {
  std::size_t n = 0;
  for (const auto& [k, e] : _etiquetas) n += static_cast<std::size_t>(e.imagem.sizeInBytes());
  for (const auto& [k, i] : _barras) n += static_cast<std::size_t>(i.sizeInBytes());
  return n;
}

const DesenhoEtiquetas::Etiqueta& DesenhoEtiquetas::_etiqueta(const Soldado& s, double escala) {
  const QString texto =
      s.cla ? QStringLiteral("[%1] %2").arg(QString::fromStdString(*s.cla), QString::fromStdString(s.nome))
            : QString::fromStdString(s.nome);
  // The side's digit keeps the same name on both sides apart. The scale isn't in the key, so a new
  // scale redraws the entry in place and each side and text holds one picture.
  const QString chave = QString::number(s.equipa == Equipa::laranja ? 0 : 1) + texto;
  // A first lookup inserts an entry with a null image, which fails the test below and gets drawn.
  // References into an unordered_map survive later insertions, so the caller can use the returned
  // entry.
  Etiqueta& e = _etiquetas[chave];
  const QColor cor = corEquipa(s.equipa);
  if (!e.imagem.isNull() && std::abs(e.escala - escala) < 1e-9 && e.cor == cor.rgba()) return e;

  QFont fonte;
  fonte.setPixelSize(12);
  fonte.setWeight(QFont::Bold);
  const QFontMetricsF m(fonte);
  const double margem = 6;
  const double largura = m.horizontalAdvance(texto) + 2 * margem, altura = m.height() + 2 * margem;
  const QSize px(std::max(1, static_cast<int>(std::ceil(largura * escala))),
                 std::max(1, static_cast<int>(std::ceil(altura * escala))));
  auto escrever = [&](QPaintDevice& alvo, const QColor& tinta, QPointF desvio) {
    QPainter t(&alvo);
    t.setRenderHint(QPainter::TextAntialiasing);
    t.scale(escala, escala);
    t.setFont(fonte);
    t.setPen(tinta);
    // drawText takes the baseline, so the ascent is added to put the top of the text at the
    // margin.
    t.drawText(QPointF(margem + desvio.x(), margem + m.ascent() + desvio.y()), texto);
  };
  QImage sombra(px, QImage::Format_Alpha8);
  sombra.fill(0);
  escrever(sombra, Qt::black, QPointF(1, 1));
  // The radius grows with the scale but is at least one pixel: scale 2 gives 3, while scale 0.2
  // rounds to 0 and is raised to 1.
  _desfocar(sombra, std::max(1, static_cast<int>(std::lround(1.5 * escala))));
  e.imagem = QImage(px, QImage::Format_ARGB32_Premultiplied);
  e.imagem.fill(Qt::transparent);
  {
    // The blurred mask becomes the alpha of a black image. This painter has to end with the block,
    // as an image takes one painter at a time and escrever opens its own.
    QPainter t(&e.imagem);
    t.setOpacity(0.87);
    QImage preta(px, QImage::Format_ARGB32_Premultiplied);
    preta.fill(Qt::black);
    preta.setAlphaChannel(sombra);
    t.drawImage(0, 0, preta);
  }
  escrever(e.imagem, cor, QPointF(0, 0));
  e.escala = escala;
  e.cor = cor.rgba();
  return e;
}

// The health bar at a device scale, by side and fill length in quarter units: health changes in steps,
// so a handful of pictures serve a whole match.
const QImage& DesenhoEtiquetas::_barra(Equipa equipa, double f, double escala) {
  // Rounding to quarter units lets near values share a picture: 0.501 gives 88 quarters, the same
  // as 0.5.
  const int quartos = static_cast<int>(std::lround(f * 44 * 4));
  // The colour follows the exact fraction, so a bar at 0.6 is never drawn green by rounding.
  const int classe = f > 0.6 ? 2 : f > 0.3 ? 1 : 0;
  const ChaveBarra chave{desenho::corDaEquipa(equipa), classe, quartos, escala};
  if (const auto it = _barras.find(chave); it != _barras.end()) return it->second;
  // Emptying the map ends references returned earlier; desenhar copies the bar to the canvas
  // before it asks for another.
  if (_barras.size() >= 400) _barras.clear();
  constexpr double margem = 2;
  const int w = static_cast<int>(std::ceil((44 + 2 * margem) * escala)) + 1;
  const int h = static_cast<int>(std::ceil((6 + 2 * margem) * escala)) + 1;
  QImage imagem(w, h, QImage::Format_ARGB32_Premultiplied);
  imagem.fill(Qt::transparent);
  {
    QPainter l(&imagem);
    l.setRenderHint(QPainter::Antialiasing);
    l.scale(escala, escala);
    l.translate(margem, margem);
    // The length is rebuilt from quartos, not f, so it depends on the key alone: 88 / 4 / 44 gives
    // 0.5.
    _desenharBarra(l, corEquipa(equipa), f, quartos / 4.0 / 44, 0, 0);
  }
  return _barras.emplace(chave, std::move(imagem)).first->second;
}

void DesenhoEtiquetas::_desenharBarra(QPainter& canvas, const QColor& t, double f, double comprimento,
                                      double esquerda, double topo) {
  const QRectF fundo(esquerda, topo, 44, 6);
  canvas.setPen(Qt::NoPen);
  canvas.setBrush(rgba(0xCC000000));
  canvas.drawRoundedRect(fundo, 3, 3);
  canvas.setBrush(rgba(f > 0.6 ? 0xFF4CD964 : f > 0.3 ? 0xFFFFCC00 : 0xFFFF453A));
  if (comprimento > 0) canvas.drawRoundedRect(QRectF(esquerda, topo, 44 * comprimento, 6), 3, 3);
  canvas.setBrush(Qt::NoBrush);
  _traco.setColor(comAlfa(t, 0.7));
  _traco.setWidthF(1);
  canvas.setPen(_traco);
  canvas.drawRoundedRect(fundo, 3, 3);
}

void DesenhoEtiquetas::desenhar(QPainter& canvas, const Soldado& s) {
  const double x = s.pos.x, y = s.pos.y;
  const QColor t = corEquipa(s.equipa);
  // A soldier without a positive maximum shows an empty bar rather than dividing by zero.
  const double f = s.loadout.vidaMax > 0 ? std::clamp(s.vida / s.loadout.vidaMax, 0.0, 1.0) : 0.0;
  const QTransform d = canvas.deviceTransform();
  if (desenho::escalaPlana(canvas)) {
    const double escala = d.m11();
    const QImage& barra = _barra(s.equipa, f, escala);
    // Half of the 44-unit bar centres it on the soldier; the further 2 is the margin inside the
    // picture.
    const QPointF canto = d.map(QPointF(x - 22 - 2, y - 36 - 2));
    desenho::copiarEmDispositivo(canvas, canto, barra);
    const Etiqueta& e = _etiqueta(s, escala);
    const QPointF topo = d.map(QPointF(x, y - 52));
    // The label's image is already in device pixels, so half its width centres it; 6 * escala
    // takes back its top margin, the same 6 as in _etiqueta.
    desenho::copiarEmDispositivo(canvas, QPointF(topo.x() - e.imagem.width() / 2.0, topo.y() - 6 * escala),
                                 e.imagem);
    return;
  }
  // Without a plain uniform scale the bar is drawn as shapes, with the exact fraction for its
  // length.
  _desenharBarra(canvas, t, f, f, x - 22, y - 36);

  if (d.type() > QTransform::TxScale) return;  // labels are only drawn upright
  // An uneven scale has no single factor, so the label takes the root of the area factor: 2 by 0.5
  // gives 1.
  const double escala = desenho::escalaDispositivo(canvas);
  const Etiqueta& e = _etiqueta(s, escala);
  const QPointF topo = d.map(QPointF(x, y - 52));
  const double margem = 6 * escala;
  desenho::copiarEmDispositivo(canvas, QPointF(topo.x() - e.imagem.width() / 2.0, topo.y() - margem),
                               e.imagem);
}

}  // namespace skirmara
