// Effects manager: emitters, ageing and the three drawing layers. Text is drawn from cached images.
#include "game/efeitos.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPointF>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/desenho_comum.h"
#include "game/desenho_soldado.h"
#include "game/visual_armas.h"

namespace skirmara {

namespace {

using desenho::comAlfa;
using desenho::escalaPlana;
using desenho::paraDispositivo;
using desenho::pi;

// Spawns short-lived effects, ages them and paints them in three layers: the ground with corpses,
// casings and dust; the air with the other particles, flashes, hit markers and damage numbers; and
// the screen with the red edge glow and the announcement. Emitters append entries, update moves
// them and drops the expired, and drawing derives size and opacity from their age. Discs, text,
// corpses and the glow are kept as images, remade when their inputs change. The remembered pen and
// brush colours mirror the canvas only within one layer, so each layer that uses them resets them
// first.
constexpr double vidaClarao = 0.06;
constexpr double vidaNumero = 0.8;
constexpr double vidaCadaver = 3;
constexpr double vidaAcerto = 0.18;
constexpr double vidaAnuncio = 1.8;
constexpr double opacidadeCadaver = 0.85;
constexpr std::size_t maxTextosNumero = 200;

// Text images are made at this many pixels per logical pixel, so zoom and pop-in scaling stay sharp.
constexpr double escalaTexto = 2;

double limitar(double v, double a, double b) {
  return std::clamp(v, a, b);
}

double alfaDe(QRgb cor) {
  return qAlpha(cor) / 255.0;
}

// Runs from 1 at birth to 0: age 0.1 of 0.4 gives 0.75. The duration must not be zero.
double vidaRestante(const Particula& p) {
  return limitar(1 - p.idade / p.duracao, 0, 1);
}

// The ground layer draws these and the air layer draws the rest, so a particle appears in exactly
// one of them.
bool doChao(TipoParticula t) {
  return t == TipoParticula::capsula || t == TipoParticula::poeira;
}

// Three box passes over the alpha of a black shadow image: close enough to a Gaussian.
void desfocar(QImage& img, int raio) {
  if (raio <= 0) return;
  const int w = img.width(), h = img.height();
  // Indexes stay far below int range here (an image of a few hundred pixels a side).
  const auto pos = [](int i) { return static_cast<std::size_t>(i); };
  std::vector<int> alfa(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    const auto* linha = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < w; ++x) alfa[pos(y * w + x)] = qAlpha(linha[x]);
  }
  const int janela = 2 * raio + 1;
  // Holds raio clear cells, the run, then raio + 1 more; the last slide of the window reads that
  // extra cell. The left padding is never written, so it stays zero.
  std::vector<int> tira(pos(std::max(w, h) + 2 * raio + 1), 0);
  auto passo = [&](int inicio, int n, int stride) {
    // The run, padded with transparent pixels on both sides.
    for (int i = 0; i < n; ++i) tira[pos(i + raio)] = alfa[pos(inicio + i * stride)];
    // Needed because the strip is shared: a shorter run, such as a column after a wide row, would
    // otherwise read leftovers of the longer one.
    std::fill(tira.begin() + n + raio, tira.begin() + n + 2 * raio + 1, 0);
    int soma = 0;
    for (int i = 0; i < janela; ++i) soma += tira[pos(i)];
    for (int i = 0; i < n; ++i) {
      alfa[pos(inicio + i * stride)] = soma / janela;
      // The window slides by adding one cell and dropping one, so the cost per pixel does not grow
      // with the radius.
      soma += tira[pos(i + janela)] - tira[pos(i)];
    }
  };
  for (int vez = 0; vez < 3; ++vez) {
    // Rows step by 1 and columns by w through the same flat array; doing both makes the blur
    // two-dimensional.
    for (int y = 0; y < h; ++y) passo(y * w, w, 1);
    for (int x = 0; x < w; ++x) passo(x, h, w);
  }
  for (int y = 0; y < h; ++y) {
    auto* linha = reinterpret_cast<QRgb*>(img.scanLine(y));
    // Black has zero colour channels at any alpha, so this value is already correctly
    // premultiplied. The shadow keeps only its alpha; any other colour would be lost here.
    for (int x = 0; x < w; ++x) linha[x] = qRgba(0, 0, 0, alfa[pos(y * w + x)]);
  }
}

// Text over its blurred drop shadow, in an image of escalaTexto pixels per logical pixel.
QImage textoComSombra(const QString& texto, const QFont& fonte, QRgb cor, QRgb corSombra, QPointF desvio,
                      double desfoque) {
  const QFontMetricsF m(fonte);
  // Leaves room for blur and offset on every side: blur 3 with offset 1 gives 6 + 1 + 2 = 9 units.
  const double margem = desfoque * 2 + std::max(std::abs(desvio.x()), std::abs(desvio.y())) + 2;
  const QSizeF caixa(m.horizontalAdvance(texto) + 2 * margem, m.height() + 2 * margem);
  const QSize px(static_cast<int>(std::ceil(caixa.width() * escalaTexto)),
                 static_cast<int>(std::ceil(caixa.height() * escalaTexto)));
  const QRectF area(QPointF(0, 0), caixa);

  QImage sombra(px, QImage::Format_ARGB32_Premultiplied);
  sombra.fill(Qt::transparent);
  {
    // The inner scope ends this painter before desfocar writes to the same pixels directly.
    QPainter p(&sombra);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(escalaTexto, escalaTexto);
    p.setFont(fonte);
    p.setPen(QColor::fromRgba(corSombra));
    p.drawText(area.translated(desvio), Qt::AlignCenter, texto);
  }
  // With two pixels per unit the radius in pixels equals desfoque. Three passes at blur 3 spread 9
  // pixels, or 4.5 units, which stays inside the margin.
  desfocar(sombra, static_cast<int>(std::lround(desfoque * escalaTexto / 2)));

  QImage img(px, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    QPainter p(&img);
    p.drawImage(0, 0, sombra);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(escalaTexto, escalaTexto);
    p.setFont(fonte);
    p.setPen(QColor::fromRgba(cor));
    p.drawText(area, Qt::AlignCenter, texto);
  }
  // Set only after painting: earlier, the painter would apply this ratio on top of the explicit
  // scale and double the text size.
  img.setDevicePixelRatio(escalaTexto);
  return img;
}

void desenharCentrada(QPainter& canvas, const QImage& img) {
  // Uses the logical size, half the pixel size for these images, so the text is centred in canvas
  // units.
  const QSizeF tamanho = img.deviceIndependentSize();
  canvas.drawImage(QPointF(-tamanho.width() / 2, -tamanho.height() / 2), img);
}

// Ages everything before removing, and an entry exactly at the limit survives. Particles do not
// pass through here because each has its own duration.
template <typename Lista, typename Limite>
void envelhecer(Lista& lista, Limite vida, double dt) {
  for (auto& e : lista) e.idade += dt;
  std::erase_if(lista, [&](const auto& e) { return e.idade > vida; });
}

}  // namespace

Efeitos::Efeitos() : Efeitos(Aleatorio()) {}

Efeitos::Efeitos(Aleatorio aleatorio) : _aleatorio(aleatorio) {
  _traco.setCapStyle(Qt::RoundCap);
  _traco.setJoinStyle(Qt::RoundJoin);
  _tinta.setStyle(Qt::SolidPattern);
  _fonteNumero.setPixelSize(16);
  _fonteNumero.setWeight(QFont::Black);
  _fonteAnuncio.setPixelSize(44);
  _fonteAnuncio.setWeight(QFont::Black);
  _fonteAnuncio.setLetterSpacing(QFont::AbsoluteSpacing, 3);
}

void Efeitos::_add(const Particula& particula) {
  // Past the limit the oldest particle leaves for each new one, so heavy fire cuts old effects
  // short instead of growing the list.
  if (particulas.size() > maxParticulas) particulas.pop_front();
  particulas.push_back(particula);
}

void Efeitos::tiro(V2 boca, V2 direcao, int arma) {
  const VisualArma& visual = visualArma(arma);
  const double s = visual.clarao;
  const double theta = std::atan2(direcao.y, direcao.x);
  claroes.push_back({boca.x, boca.y, theta, s, 0});
  for (int i = 0; i < 3; ++i) {
    // Sparks spread at most 0.45 radians, about 26 degrees, to either side of the shot, for _r()
    // between 0 and 1.
    const double a = theta + (_r() - 0.5) * 0.9;
    const double v = 80 + 120 * _r();
    _add({.x = boca.x,
          .y = boca.y,
          .vx = std::cos(a) * v,
          .vy = std::sin(a) * v,
          .duracao = 0.25,
          .tamanho = 2.2,
          .cor = 0xFFFFD27A,
          .tipo = TipoParticula::faisca});
  }
  _add({.x = boca.x,
        .y = boca.y,
        .vx = direcao.x * 30,
        .vy = direcao.y * 30,
        .duracao = 0.5,
        .tamanho = 6 * s,
        .cor = 0x55CCCCCC,
        .tipo = TipoParticula::fumo});
  if (visual.capsula) {
    const V2 lado = direcao.perp();
    // The casing starts 18 units behind the muzzle and flies sideways, drifting slightly
    // backwards.
    const V2 pos = boca - direcao * 18;
    const V2 vel = lado * (90 + 60 * _r()) - direcao * 20;
    const double rotacao = (_r() - 0.5) * 30;
    _add({.x = pos.x,
          .y = pos.y,
          .vx = vel.x,
          .vy = vel.y,
          .duracao = 0.7,
          .tamanho = 3,
          .rotacao = rotacao,
          .cor = 0xFFE0B04A,
          .tipo = TipoParticula::capsula});
  }
}

void Efeitos::impactoParede(V2 ponto, V2 direcao) {
  // Reversing the direction throws the sparks back off the wall, within 1.1 radians either side.
  // Only the angle is used, so the length of direcao does not matter.
  const double theta = std::atan2(-direcao.y, -direcao.x);
  for (int i = 0; i < 6; ++i) {
    const double a = theta + (_r() - 0.5) * 2.2;
    const double v = 60 + 160 * _r();
    const double duracao = 0.3 + 0.2 * _r();
    _add({.x = ponto.x,
          .y = ponto.y,
          .vx = std::cos(a) * v,
          .vy = std::sin(a) * v,
          .duracao = duracao,
          .tamanho = 2,
          .cor = 0xFFFFE2A0,
          .tipo = TipoParticula::faisca});
  }
  _add({.x = ponto.x,
        .y = ponto.y,
        .duracao = 0.6,
        .tamanho = 7,
        .cor = 0x66A0A0A0,
        .tipo = TipoParticula::poeira});
}

void Efeitos::acerto(V2 ponto, const QColor& cor) {
  for (int i = 0; i < 7; ++i) {
    const double a = 2 * pi * _r();
    const double v = 50 + 140 * _r();
    _add({.x = ponto.x,
          .y = ponto.y,
          .vx = std::cos(a) * v,
          .vy = std::sin(a) * v,
          .duracao = 0.35,
          .tamanho = 2.4,
          .cor = cor.rgba(),
          .tipo = TipoParticula::brilho});
  }
}

void Efeitos::dano(V2 ponto, bool doJogador, double valor) {
  if (!(valor >= 0.5)) return;  // also refuses NaN
  const double x = ponto.x + (_r() - 0.5) * 16;
  // The cap keeps the rounded value within int. The 0.5 threshold above rounds up to 1, so a zero
  // is never shown.
  const int inteiro = static_cast<int>(std::lround(std::min(valor, 1e9)));
  // Measured before the push; dropping the oldest afterwards leaves a full list at the same size.
  const bool cheia = numeros.size() >= maxNumeros;
  numeros.push_back({x, ponto.y - 26, 0, inteiro, doJogador});
  if (cheia) numeros.pop_front();
}

void Efeitos::morte(const Soldado& soldado, const QColor& corEquipa, const QColor& corFarda, int variante) {
  const bool cheia = cadaveres.size() >= maxCadaveres;
  Cadaver novo;
  // The corpse copies position, facing and looks, so it stays as it fell when the soldier moves on
  // or respawns.
  novo.pos = soldado.pos;
  novo.angulo = std::atan2(soldado.dir.y, soldado.dir.x);
  novo.aparencia = soldado.aparencia;
  novo.corEquipa = corEquipa;
  novo.corFarda = corFarda;
  novo.variante = variante;
  cadaveres.push_back(std::move(novo));
  if (cheia) cadaveres.pop_front();
  const V2 p = soldado.pos;
  for (int i = 0; i < 22; ++i) {
    const double a = 2 * pi * _r();
    const double v = 40 + 220 * _r();
    const double duracao = 0.6 + 0.4 * _r();
    _add({.x = p.x,
          .y = p.y,
          .vx = std::cos(a) * v,
          .vy = std::sin(a) * v,
          .duracao = duracao,
          .tamanho = 3,
          .cor = corEquipa.rgba(),
          .tipo = TipoParticula::brilho});
  }
  for (int i = 0; i < 5; ++i) {
    const double x = p.x + (_r() - 0.5) * 20;
    const double y = p.y + (_r() - 0.5) * 20;
    const double vx = (_r() - 0.5) * 40;
    const double vy = (_r() - 0.5) * 40;
    _add({.x = x,
          .y = y,
          .vx = vx,
          .vy = vy,
          .duracao = 1.2,
          .tamanho = 12,
          .cor = 0x55808080,
          .tipo = TipoParticula::fumo});
  }
}

void Efeitos::renascer(V2 ponto, const QColor& cor) {
  for (int k = 0; k < 18; ++k) {
    // Eighteen points 20 degrees apart on a circle of radius 30, all moving inwards. With the drag
    // in update they travel about 13 units in their 0.5 s, so the ring closes to roughly 17.
    const double a = 2 * pi * k / 18;
    const double c = std::cos(a), s = std::sin(a);
    _add({.x = ponto.x + c * 30,
          .y = ponto.y + s * 30,
          .vx = -c * 60,
          .vy = -s * 60,
          .duracao = 0.5,
          .tamanho = 2.6,
          .cor = cor.rgba(),
          .tipo = TipoParticula::brilho});
  }
}

void Efeitos::anunciar(const QString& texto, const QColor& cor) {
  // Replaces any announcement still showing and restarts its age, so messages never queue.
  textoGrande = TextoGrande{texto, cor, 0};
}

void Efeitos::update(double dt) {
  for (Particula& p : particulas) {
    p.idade += dt;
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    // Smoke and dust drag less and so drift longer: over 0.1 s they keep 85% of their speed, the
    // others 60%.
    const double k = (p.tipo == TipoParticula::fumo || p.tipo == TipoParticula::poeira) ? 1.5 : 4;
    // The cap stops the factor at 0. Without it a 0.3 s frame at k = 4 would give -0.2 and send
    // particles backwards.
    const double travao = 1 - std::min(k * dt, 1.0);
    p.vx *= travao;
    p.vy *= travao;
    p.angulo += p.rotacao * dt;
    p.rotacao *= 1 - std::min(3 * dt, 1.0);
  }
  std::erase_if(particulas, [](const Particula& p) { return p.idade >= p.duracao; });
  envelhecer(claroes, vidaClarao, dt);
  // A number climbs 40 units per second, so about 32 in its whole life.
  for (NumeroDano& n : numeros) n.y -= 40 * dt;
  envelhecer(numeros, vidaNumero, dt);
  envelhecer(cadaveres, vidaCadaver, dt);
  envelhecer(acertos, vidaAcerto, dt);
  if (textoGrande) {
    textoGrande->idade += dt;
    if (textoGrande->idade > vidaAnuncio) textoGrande.reset();
  }
  // The proportional part calms strong shakes quickly and the constant part brings weak ones to
  // exactly 0. From 9, a 0.02 s step gives 9 - 1.44 - 0.01 = 7.55.
  tremor = std::max(0.0, tremor - 8 * tremor * dt - 0.5 * dt);
  vermelho = std::max(0.0, vermelho - 1.8 * dt);
}

V2 Efeitos::desvioCamara() {
  // Returns before drawing random numbers, so a still camera does not advance the generator.
  if (tremor < 0.2) return {};
  const double x = (_r() - 0.5) * 2 * tremor;
  const double y = (_r() - 0.5) * 2 * tremor;
  return {x, y};
}

namespace {

// Disc sizes in device pixels, finer where a step would show: 0.5 px up to 24, then 1, 2 and 4 px.
double passoDiametro(double d) {
  if (d <= 24) return 0.5;
  if (d <= 64) return 1;
  if (d <= 128) return 2;
  return 4;
}

// At four bytes per pixel this is about 24 MB of sprites.
constexpr std::size_t maxPixeisDiscos = 6'000'000;

}  // namespace

// World to device pixels of the canvas the layer started on; everything is then drawn in device pixels,
// so sprites are whole-pixel copies. Sizes scale by k, the transform's own scale.
struct Efeitos::Dispositivo {
  QTransform t;
  double k = 1;
  // The determinant is the area factor, so its root is the length scale: doubling both axes gives
  // 4, hence k = 2. The absolute value covers mirrored transforms.
  explicit Dispositivo(const QTransform& mundo) : t(mundo), k(std::sqrt(std::abs(mundo.determinant()))) {}
  QPointF operator()(double x, double y) const { return t.map(QPointF(x, y)); }
  QPointF operator()(QPointF p) const { return t.map(p); }
};

// Sums the pixel data of number texts, discs, corpse figures, both announcement images and the
// glow rows.
std::size_t Efeitos::bytesEmCache() const {
  std::size_t n = 0;
  for (const auto& [k, i] : _textosNumero) n += static_cast<std::size_t>(i.sizeInBytes());
  for (const auto& [k, i] : _discosPx) n += static_cast<std::size_t>(i.sizeInBytes());
  for (const Cadaver& c : cadaveres) n += static_cast<std::size_t>(c.figura.sizeInBytes());
  n += static_cast<std::size_t>(_imagemAnuncio.sizeInBytes() + _anuncioPlanoImg.sizeInBytes());
  for (const QBrush& b : _linhasVinheta) n += static_cast<std::size_t>(b.textureImage().sizeInBytes());
  return n;
}

void Efeitos::_capsula(QPainter& canvas, const Particula& p, double vida, const Dispositivo& d) {
  const double c = std::cos(p.angulo), s = std::sin(p.angulo);
  const double hx = 2.5, hy = 1.2;
  // The corners of a 5 by 2.4 rectangle, turned by the casing's angle and then mapped. They must
  // follow the outline in order, as drawConvexPolygon expects.
  const QPointF cantos[4] = {
      d(p.x - c * hx + s * hy, p.y - s * hx - c * hy),
      d(p.x + c * hx + s * hy, p.y + s * hx - c * hy),
      d(p.x + c * hx - s * hy, p.y + s * hx + c * hy),
      d(p.x - c * hx - s * hy, p.y - s * hx + c * hy),
  };
  const QRgb opaca = p.cor | 0xFF000000u;
  // The brush is set again only when the colour changes. The layer starts with _corTinta at 0,
  // which no opaque colour equals, so the first casing always sets it.
  if (_corTinta != opaca) {
    _corTinta = opaca;
    _tinta.setColor(QColor::fromRgba(opaca));
    canvas.setBrush(_tinta);
  }
  canvas.setOpacity(vida);
  canvas.drawConvexPolygon(cantos, 4);
}

const QImage& Efeitos::_spriteDisco(QRgb tinta, int quartos, double diametro) {
  // Colour sits above bit 20 and the diameter in quarter pixels below. The 4000-pixel cap in
  // _disco gives at most 16000, far under 2^20, so the two never overlap.
  const std::uint64_t chave = (static_cast<std::uint64_t>(tinta) << 20) | static_cast<std::uint64_t>(quartos);
  if (const auto it = _discosPx.find(chave); it != _discosPx.end()) return it->second;
  // Two spare pixels leave a clear rim for the antialiased edge.
  const int lado = static_cast<int>(std::ceil(diametro)) + 2;
  const std::size_t pixeis = static_cast<std::size_t>(lado) * static_cast<std::size_t>(lado);
  // Over budget, the whole cache goes at once, which invalidates references returned earlier. Use
  // each sprite before asking for the next.
  if (_pixeisDiscos + pixeis > maxPixeisDiscos) {
    _discosPx.clear();
    _pixeisDiscos = 0;
  }
  QImage sprite(lado, lado, QImage::Format_ARGB32_Premultiplied);
  sprite.fill(Qt::transparent);
  {
    QPainter p(&sprite);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(tinta));
    p.drawEllipse(QPointF(lado / 2.0, lado / 2.0), diametro / 2, diametro / 2);
  }
  _pixeisDiscos += pixeis;
  return _discosPx.emplace(chave, std::move(sprite)).first->second;
}

void Efeitos::_disco(QPainter& canvas, QPointF centro, double diametro, QRgb cor, double alfa) {
  // Written as a negated comparison so that a NaN diameter is refused too.
  if (alfa < 0.002 || !(diametro > 0)) return;
  diametro = std::min(diametro, 4000.0);
  const double passo = passoDiametro(diametro);
  // Rounding to a step limits the number of distinct sprites: 10.3 becomes 10.5. The lower bound
  // keeps a tiny disc at 0.5 instead of rounding it to 0.
  const double d = std::max(passo, std::round(diametro / passo) * passo);
  // Small discs carry their opacity in the sprite, in 64 steps: copying at full opacity is much cheaper
  // per call, and most particles are small. Large ones cost by their pixels, so they keep one sprite.
  const bool pequeno = d <= 24;
  QRgb tinta = cor | 0xFF000000u;
  if (pequeno) {
    // Opacity 0.33 becomes step 21 of 64. Step 0 would be an invisible sprite, so it is not made.
    const int nivel = static_cast<int>(std::lround(std::min(alfa, 1.0) * 64));
    if (nivel <= 0) return;
    tinta = comAlfa(cor, nivel / 64.0);
  }
  const QImage& sprite = _spriteDisco(tinta, static_cast<int>(std::lround(d * 4)), d);
  const double meio = sprite.width() / 2.0;
  // Small sprites already hold their opacity; applying it again here would fade them twice.
  canvas.setOpacity(pequeno ? 1.0 : std::min(alfa, 1.0));
  canvas.drawImage(desenho::pixel(centro.x() - meio, centro.y() - meio), sprite);
}

void Efeitos::_particula(QPainter& canvas, const Particula& p, const Dispositivo& d) {
  const double vida = vidaRestante(p);
  const QRgb opaca = p.cor | 0xFF000000u;
  switch (p.tipo) {
    case TipoParticula::faisca: {
      if (vida <= 0) return;
      // Square caps keep the streak on the raster engine's fast line path; up to a few pixels wide they
      // look the same as round ones.
      // The fade is in the pen's colour, in 64 steps, so the canvas stays at full opacity (cheaper per call).
      const double largura = p.tamanho * d.k;
      const QRgb cor = comAlfa(opaca, std::lround(vida * 64) / 64.0);
      if (qAlpha(cor) == 0) return;
      // Sparks sharing a colour step and width reuse the pen already on the canvas, so both must
      // match before it is left alone.
      if (_corTraco != cor || _larguraTraco != largura) {
        _corTraco = cor;
        _larguraTraco = largura;
        _traco.setColor(QColor::fromRgba(cor));
        _traco.setWidthF(largura);
        // Wider streaks (high-density screens) would show square ends: those keep round caps.
        _traco.setCapStyle(largura <= 4 ? Qt::SquareCap : Qt::RoundCap);
        canvas.setPen(_traco);
      }
      // A smoke, dust or casing drawn earlier may have left a lower opacity on the canvas.
      canvas.setOpacity(1);
      // The tail marks where the spark was 0.03 s ago at its current speed: 6 units at 200 per
      // second, shortening as drag slows it.
      canvas.drawLine(d(p.x, p.y), d(p.x - p.vx * 0.03, p.y - p.vy * 0.03));
      return;
    }
    case TipoParticula::capsula: {
      if (vida <= 0) return;
      _capsula(canvas, p, vida, d);
      return;
    }
    case TipoParticula::fumo:
      // Smoke swells as it fades: size 12 at age 1.2 has radius 12 * 4.6 = 55.2. The colour's own
      // alpha is the starting opacity.
      _disco(canvas, d(p.x, p.y), 2 * p.tamanho * (3 * p.idade + 1) * d.k, p.cor, alfaDe(p.cor) * vida);
      return;
    case TipoParticula::poeira:
      _disco(canvas, d(p.x, p.y), 2 * p.tamanho * (2 * p.idade + 1) * d.k, p.cor, alfaDe(p.cor) * vida);
      return;
    case TipoParticula::brilho:
      // These shrink to half their size while fading, and the alpha in their colour is ignored.
      _disco(canvas, d(p.x, p.y), 2 * p.tamanho * (0.5 + 0.5 * vida) * d.k, p.cor, vida);
      return;
  }
}

void Efeitos::_cadaver(QPainter& canvas, Cadaver& c, double alfa, const Dispositivo& d) {
  // A lying figure fits in a 96-unit square around its centre.
  constexpr double raio = 48;
  const double escala = d.k;
  // Pose and angle are fixed at death, so a change of scale is the one reason to redraw an
  // existing picture.
  if (c.figura.isNull() || std::abs(c.escalaFigura - escala) > 1e-6) {
    const int lado = static_cast<int>(std::ceil(2 * raio * escala)) + 4;
    // The figure is first drawn solid and then copied once at reduced opacity. Drawing its parts
    // translucent directly would let overlapping ones show through each other.
    QImage solida(lado, lado, QImage::Format_ARGB32_Premultiplied);
    solida.fill(Qt::transparent);
    {
      QPainter l(&solida);
      l.setRenderHint(QPainter::Antialiasing);
      l.translate(lado / 2.0, lado / 2.0);
      l.scale(escala, escala);
      desenharFigura(l, c.aparencia, c.corEquipa, c.corFarda, V2{}, PoseSoldado{}, c.angulo + 0.15 * pi,
                     c.variante, true);
    }
    // The corpse's own 0.85 opacity goes into the picture: while it is at full strength it is then
    // copied at full canvas opacity, the cheaper path.
    c.figura = QImage(lado, lado, QImage::Format_ARGB32_Premultiplied);
    c.figura.fill(Qt::transparent);
    QPainter f(&c.figura);
    f.setOpacity(opacidadeCadaver);
    f.drawImage(0, 0, solida);
    c.escalaFigura = escala;
  }
  // alfa includes the 0.85 already baked into the picture, so it is divided out: 0.425 gives a
  // canvas opacity of 0.5.
  canvas.setOpacity(alfa / opacidadeCadaver);
  // At its own pixel size: a plain blended copy.
  const QPointF centro = d(c.pos.x, c.pos.y);
  const double meio = c.figura.width() / 2.0;
  canvas.drawImage(desenho::pixel(centro.x() - meio, centro.y() - meio), c.figura);
}

void Efeitos::desenharChao(QPainter& canvas) {
  // Taken before paraDispositivo changes the canvas, because it must hold the world transform.
  const Dispositivo d(canvas.deviceTransform());
  canvas.save();
  paraDispositivo(canvas);
  // Images at their own pixel size: no smoothing needed, and the fast blit path stays in use.
  canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
  for (Cadaver& c : cadaveres) {
    // Full strength until age 1.8, then down to 0 at 3, the end of the corpse's life; age 2.4
    // gives 0.5.
    const double f = limitar(1 - (c.idade - 1.8) / 1.2, 0, 1);
    if (f > 0) _cadaver(canvas, c, opacidadeCadaver * f, d);
  }
  canvas.setRenderHint(QPainter::Antialiasing);
  canvas.setPen(Qt::NoPen);
  // Forces the first casing to set its brush, whatever colour an earlier frame remembered.
  _corTinta = 0;
  for (const Particula& p : particulas)
    if (doChao(p.tipo)) _particula(canvas, p, d);
  canvas.restore();
}

void Efeitos::desenharAr(QPainter& canvas) {
  const Dispositivo d(canvas.deviceTransform());
  // Kept for the damage numbers, which each start again from the world transform.
  const QTransform base = canvas.transform();
  canvas.save();
  paraDispositivo(canvas);
  canvas.setRenderHint(QPainter::Antialiasing);
  canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
  _corTraco = 0;
  // No real width is negative, so the first spark always sets the pen.
  _larguraTraco = -1;
  for (const Particula& p : particulas)
    if (!doChao(p.tipo)) _particula(canvas, p, d);

  // Muzzle flashes: a glow, the flame pointing along the shot, a white core.
  canvas.setPen(Qt::NoPen);
  _tinta.setColor(QColor::fromRgba(0xFFFFE9A8));
  _corTinta = 0xFFFFE9A8;
  for (const Clarao& f : claroes) {
    const double s = f.tamanho;
    const double c = std::cos(f.angulo), sn = std::sin(f.angulo);
    // Turns a point given along and across the shot into world and then device coordinates, so the
    // flame shape can be written as if firing along x.
    auto ponto = [&](double lx, double ly) { return d(f.x + lx * c - ly * sn, f.y + lx * sn + ly * c); };
    _disco(canvas, d(f.x, f.y), 32 * s * d.k, 0xFFFFC86B, 0x55 / 255.0);
    // At size 1 the tip lies 18 ahead, the sides 5 out, and the last point notches the back. The
    // notch makes the shape concave, hence drawPolygon below.
    const QPointF chama[4] = {ponto(-2, -5 * s), ponto(18 * s, 0), ponto(-2, 5 * s), ponto(4, 0)};
    canvas.setBrush(_tinta);
    canvas.setOpacity(1);
    canvas.drawPolygon(chama, 4);
    _disco(canvas, ponto(2, 0), 8 * s * d.k, 0xFFFFFFFF, 1);
  }

  // Hit markers: an X whose four ticks fly outwards as it fades.
  _traco.setColor(Qt::white);
  _traco.setWidthF(2.5 * d.k);
  _traco.setCapStyle(Qt::RoundCap);
  canvas.setPen(_traco);
  for (const Acerto& m : acertos) {
    // The outer end moves from 8 units to 13.4 over the marker's 0.18 s; each tick spans from half
    // that distance to the whole.
    const double a = m.idade * 30 + 8;
    canvas.setOpacity(limitar(1 - m.idade / vidaAcerto, 0, 1));
    QLineF riscos[4];
    int i = 0;
    for (const double dx : {-1.0, 1.0})
      for (const double dy : {-1.0, 1.0})
        riscos[i++] = QLineF(d(m.x + dx * a / 2, m.y + dy * a / 2), d(m.x + dx * a, m.y + dy * a));
    canvas.drawLines(riscos, 4);
  }
  canvas.restore();

  // Damage numbers pop in, then shrink a little while they rise and fade: the one layer that scales its
  // pictures, so it is drawn through the world transform. The images' edges are clear already, so no edge
  // antialiasing: that keeps each one a plain textured rectangle.
  canvas.save();
  canvas.setRenderHint(QPainter::Antialiasing, false);
  canvas.setRenderHint(QPainter::SmoothPixmapTransform);
  for (const NumeroDano& n : numeros) {
    const double o = limitar(1 - n.idade / vidaNumero, 0, 1);
    if (o <= 0) continue;
    // Grows from 0.6 to 1.2 in the first 0.1 s, then eases down to 0.99 at the end. Both formulas
    // give 1.2 at 0.1, so there is no jump.
    const double z = n.idade < 0.1 ? n.idade * 6 + 0.6 : 1.2 - (n.idade - 0.1) * 0.3;
    // Starting from base each time keeps one number's shift and zoom out of the next.
    QTransform t = base;
    t.translate(n.x, n.y);
    t.scale(z, z);
    canvas.setTransform(t);
    canvas.setOpacity(o);
    desenharCentrada(canvas, _numero(n.valor, n.doJogador));
  }
  canvas.restore();
}

const QImage& Efeitos::_numero(int valor, bool doJogador) {
  // The complement gives the player's numbers their own negative keys: 12 is stored under -13, so
  // the red and white versions never collide.
  const int chave = doJogador ? ~valor : valor;
  if (const auto it = _textosNumero.find(chave); it != _textosNumero.end()) return it->second;
  // Clearing drops every number at once, so a returned reference is good only until the next call.
  if (_textosNumero.size() > maxTextosNumero) _textosNumero.clear();
  QImage img = textoComSombra(QString::number(valor), _fonteNumero, doJogador ? 0xFFFF5A4F : 0xFFFFFFFF,
                              0xCC000000, QPointF(1, 1), 3);
  return _textosNumero.emplace(chave, std::move(img)).first->second;
}

const QImage& Efeitos::_anuncio() {
  // Callers must make sure an announcement is set. The image outlives it, so repeating the same
  // text and colour needs no redraw.
  const QRgb cor = textoGrande->cor.rgba();
  if (_imagemAnuncio.isNull() || _textoAnuncio != textoGrande->texto || _corAnuncio != cor) {
    _textoAnuncio = textoGrande->texto;
    _corAnuncio = cor;
    _imagemAnuncio =
        textoComSombra(_textoAnuncio, _fonteAnuncio, cor, comAlfa(0xFF000000, 0.8), QPointF(2, 3), 8);
  }
  return _imagemAnuncio;
}

const QImage& Efeitos::_anuncioPlano(double escala) {
  const QImage& fonte = _anuncio();
  // The cache key identifies the source image, so a new text or colour also renews this scaled
  // copy.
  if (_anuncioPlanoImg.isNull() || _anuncioPlanoFonte != fonte.cacheKey() || _anuncioPlanoEscala != escala) {
    // The source has two pixels per unit, so that factor is divided out: 400 pixels at device
    // scale 1.5 become 300. At least one pixel remains on each axis.
    const QSize px(std::max(1, static_cast<int>(std::lround(fonte.width() * escala / escalaTexto))),
                   std::max(1, static_cast<int>(std::lround(fonte.height() * escala / escalaTexto))));
    _anuncioPlanoImg = fonte.scaled(px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The copy inherits the source's ratio of 2 and would be drawn at half size in device pixels
    // without this.
    _anuncioPlanoImg.setDevicePixelRatio(1);
    _anuncioPlanoFonte = fonte.cacheKey();
    _anuncioPlanoEscala = escala;
  }
  return _anuncioPlanoImg;
}

void Efeitos::_vinheta(QPainter& canvas, QSizeF tamanho, double forca) {
  const QSize px(static_cast<int>(std::ceil(tamanho.width())), static_cast<int>(std::ceil(tamanho.height())));
  if (px.isEmpty()) return;
  // The glow changes by well under one colour level per pixel, so each band of rows can repeat one row:
  // the frame then reads a few kilobytes of picture per band instead of every pixel of a full-view image.
  constexpr int banda = 8;
  if (_tamanhoVinheta != px) {
    // Made once per view size at full strength; drawn at the wanted opacity.
    QImage inteira(px, QImage::Format_ARGB32_Premultiplied);
    inteira.fill(Qt::transparent);
    {
      QPainter p(&inteira);
      const QPointF centro(px.width() / 2.0, px.height() / 2.0);
      // For a 1280 by 720 view the radius is 832, and red begins at 0.55 of it, about 458 pixels
      // from the centre.
      QRadialGradient gradiente(centro, 0.65 * std::max(px.width(), px.height()));
      gradiente.setColorAt(0.55, QColor::fromRgba(0x00FF0000));
      gradiente.setColorAt(1, QColor(200, 0, 0));
      p.fillRect(QRect(QPoint(0, 0), px), gradiente);
    }
    _linhasVinheta.clear();
    for (int y0 = 0; y0 < px.height(); y0 += banda) {
      // The middle row stands for its band. The clamp matters for a short last band: at height 724
      // the band from 720 would otherwise pick row 724, past the end.
      const int meio = std::min(y0 + banda / 2, px.height() - 1);
      // As a brush texture the single row repeats downwards and fills the whole band.
      _linhasVinheta.emplace_back(inteira.copy(0, meio, px.width(), 1));
    }
    _tamanhoVinheta = px;
  }
  // The middle of the view stays clear: per band of rows, only the parts outside the clear circle are drawn.
  const double cx = px.width() / 2.0, cy = px.height() / 2.0;
  // The same 0.55 and 0.65 as in the gradient above: change them together, or visible glow is cut
  // off or clear pixels are painted.
  const double raioLimpo = 0.55 * 0.65 * std::max(px.width(), px.height());
  canvas.save();
  canvas.setOpacity(forca);
  // Aligns the texture with the left edge of the view, so each column shows its own part of the
  // gradient.
  canvas.setBrushOrigin(0, 0);
  for (int y0 = 0, i = 0; y0 < px.height(); y0 += banda, ++i) {
    const QBrush& linha = _linhasVinheta[static_cast<std::size_t>(i)];
    const int y1 = std::min(y0 + banda, px.height());
    // The row of the band farthest from the centre has the narrowest clear chord.
    const double dy = std::max(std::abs(y0 - cy), std::abs(y1 - cy));
    // One pixel less than the half chord makes the sides overlap the edge of the circle. In a 1280
    // by 720 view the top band has half chord 281.5, so columns 358 to 921 are skipped.
    const double meia = dy < raioLimpo ? std::sqrt(raioLimpo * raioLimpo - dy * dy) - 1 : 0;
    const int xa = std::max(0, static_cast<int>(std::floor(cx - meia)));
    const int xb = std::min(px.width(), static_cast<int>(std::ceil(cx + meia)));
    if (xb <= xa) {
      canvas.fillRect(QRect(0, y0, px.width(), y1 - y0), linha);
      continue;
    }
    if (xa > 0) canvas.fillRect(QRect(0, y0, xa, y1 - y0), linha);
    if (xb < px.width()) canvas.fillRect(QRect(xb, y0, px.width() - xb, y1 - y0), linha);
  }
  canvas.restore();
}

void Efeitos::desenharEcra(QPainter& canvas, QSizeF tamanho, double vida) {
  // Low life glows steadily below 0.35, rising to 0.55 at zero: life 0.1 gives about 0.39. The
  // stronger of this and the damage flash is used, never their sum.
  const double a = vida < 0.35 ? (0.35 - vida) / 0.35 * 0.55 : 0;
  const double b = std::max(vermelho * 0.6, a);
  if (b > 0.01) _vinheta(canvas, tamanho, std::min(b, 1.0));

  if (textoGrande) {
    const double c = textoGrande->idade;
    // Pops from 0.5 to 1.2 by age 0.15, then settles to 1 at 0.3.
    double d = 1;
    if (c < 0.15)
      d = 0.5 + c / 0.15 * 0.7;
    else if (c < 0.3)
      d = 1.2 - (c - 0.15) / 0.15 * 0.2;
    // Fades between 1.4 and 1.8, reaching zero just as update removes the announcement.
    const double o = c >= 1.4 ? limitar(1 - (c - 1.4) / 0.4, 0, 1) : 1;
    const auto plano = escalaPlana(canvas);
    // The exact comparison works because d keeps its literal 1 after age 0.3.
    if (o > 0 && d == 1 && plano) {
      // Settled: a copy of the picture made at this device scale.
      const QImage& img = _anuncioPlano(plano->m11());
      // The centre is mapped to device pixels before the canvas transform is replaced.
      const QPointF c0 = plano->map(QPointF(tamanho.width() / 2, tamanho.height() * 0.28));
      canvas.save();
      paraDispositivo(canvas);
      canvas.setOpacity(o);
      canvas.drawImage(QPoint(static_cast<int>(std::lround(c0.x() - img.width() / 2.0)),
                              static_cast<int>(std::lround(c0.y() - img.height() / 2.0))),
                       img);
      canvas.restore();
    } else if (o > 0) {
      // While popping, or under a transform that is not plain, the double-size image is scaled
      // smoothly on the fly instead of caching a copy for each passing size.
      canvas.save();
      canvas.setRenderHint(QPainter::SmoothPixmapTransform);
      canvas.translate(tamanho.width() / 2, tamanho.height() * 0.28);
      canvas.scale(d, d);
      canvas.setOpacity(o);
      desenharCentrada(canvas, _anuncio());
      canvas.restore();
    }
  }
}

}  // namespace skirmara
