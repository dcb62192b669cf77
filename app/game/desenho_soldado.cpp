// Soldier figure, weapons and flags, drawn with a handful of shared paints.
#include "game/desenho_soldado.h"

#include "game/desenho_comum.h"
#include "game/visual_armas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>

namespace skirmara {

namespace {

using desenho::anguloQt;
using desenho::comAlfa;
using desenho::mistura;
using desenho::pi;
using desenho::rgba;

// Sets the fill colour and drops any stroke.
void _cor(QPainter& c, const QColor& cor) {
  c.setPen(Qt::NoPen);
  c.setBrush(cor);
}

// A round-capped stroke; the pen lives in the painter, so nothing is shared between canvases.
void _linha(QPainter& c, const QColor& cor, double largura) {
  QPen t(cor, largura, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  c.setPen(t);
  c.setBrush(Qt::NoBrush);
}

// Takes the centre and the full extents, not radii: _oval(4, 6, 44, 36) spans x from -18 to 26 and
// y from -12 to 24.
QRectF _oval(double cx, double cy, double comprimento, double largura) {
  return {cx - comprimento / 2, cy - largura / 2, comprimento, largura};
}

// Takes four edges rather than a position and a size, so r and b must not lie before l and t.
QRectF _ret(double l, double t, double r, double b) {
  return {l, t, r - l, b - t};
}

void _disco(QPainter& c, double x, double y, double raio) {
  c.drawEllipse(QPointF(x, y), raio, raio);
}

// This table and the lighter one below are parallel: both are indexed by a piece's weight less
// one, so an entry added to one needs its match in the other and a wider clamp in _peca.
const std::array<std::uint32_t, 3> _acabamento{0xFFB59B74, 0xFF55663F, 0xFF4B5560};
const std::array<std::uint32_t, 3> _acabamentoClaro{0xFFD6BF97, 0xFF6F8352, 0xFF6E7A86};
const std::array<std::uint32_t, 8> _acabamentoArma{0xFF8A8F96, 0xFFB0793F, 0xFFD5DCE4, 0xFFF2C14E,
                                                   0xFFE8F1F7, 0xFF6FE3F5, 0xFFFF4FD8, 0xFFA77BFF};
const std::array<std::uint32_t, 4> _pele{0xFFF1C9A5, 0xFFD9A47A, 0xFFA9714B, 0xFF6E4630};
const std::array<std::uint32_t, 4> _cabelo{0xFF2B1D14, 0xFF4A3020, 0xFF151515, 0xFF8C6239};

// The resolved look of one equipped piece. contorno is empty for the low grades, which get no
// outline, and peso keeps the weight as given, not the clamped table index.
struct Peca {
  QColor acabamento;
  QColor claro;
  std::optional<QColor> contorno;
  int peso = 1;
};

std::optional<QColor> _contornoGrau(int g) {
  if (g <= 3) return std::nullopt;
  if (g <= 6) return rgba(0xFF4FA3FF);
  if (g <= 9) return rgba(0xFFB36BFF);
  if (g <= 11) return rgba(0xFFFFB13B);
  return rgba(0xFFFF4F6D);
}

// An empty slot returns nullopt, which callers take as "draw the bare version" or "draw nothing".
// The stored pair is weight, then grade. Only the colour lookup clamps the weight, so a weight of
// 5 takes the third colour but is not equal to the 3 that _corpo tests for.
std::optional<Peca> _peca(const Aparencia& a, const char* slot) {
  auto it = a.pecas.find(slot);
  if (it == a.pecas.end()) return std::nullopt;
  const int i = std::clamp(it->second.first - 1, 0, 2);
  return Peca{rgba(_acabamento[static_cast<std::size_t>(i)]),
              rgba(_acabamentoClaro[static_cast<std::size_t>(i)]), _contornoGrau(it->second.second),
              it->second.first};
}

// Multiplies torso, shoulders, shadow and foot spacing. The head, helmet, hands and the size of
// each foot stay fixed, so classes differ in build and not in head size.
double _escalaCorpo(int classe) {
  if (classe == 1) return 1.15;
  if (classe == 3) return 0.9;
  return 1;
}

// The weapon in its own frame, then the arms and hands that hold it.
void _arma(QPainter& c, const Aparencia& a, const QColor& farda, const QColor& pele, double s, double recuo) {
  // Levels 1 to 8 map to entries 0 to 7; anything outside takes the nearest end instead of reading
  // past the table.
  const QColor acab = rgba(_acabamentoArma[static_cast<std::size_t>(std::clamp(a.nivelArma - 1, 0, 7))]);
  const QColor escuro = mistura(acab, Qt::black, 0.55);
  const QColor metal = rgba(0xFF26292D);
  const VisualArma& v = visualArma(a.arma);
  c.save();
  // Full recoil pushes weapon, hands and arms 5 units backwards. The sideways 7 is repeated in
  // pontaArma, so changing one without the other separates the muzzle point from the drawn barrel.
  c.translate(-5 * recuo, 7);
  v.forma(c, CoresArma{acab, escuro, metal});
  const double f = v.maoFrente, r = v.maoTras;
  const QPointF F(f, -1), R(r, 2);
  _linha(c, farda, 5.5 * s);
  c.drawLine(QPointF(-6, 7 - 18 * s), F);
  // The -7 undoes the sideways shift of the weapon frame, so this arm starts at 15 * s in body
  // terms, level with the shoulder disc that _corpo draws.
  c.drawLine(QPointF(-6, 15 * s - 7), R);
  _cor(c, pele);
  _disco(c, F.x(), F.y(), 3.3);
  _disco(c, R.x(), R.y(), 3.3);
  c.restore();
}

// The shadow always falls to the lower right, so it is drawn before the figure turns.
void _sombra(QPainter& c, double s) {
  _cor(c, rgba(0x55000000));
  c.drawEllipse(_oval(4, 6, 44 * s, 36 * s));
}

// The feet swing in opposite directions: at a phase of pi / 2 and full intensity one is 7 units
// forward and the other 7 back. They are drawn before _corpo so that the body covers them.
void _pes(QPainter& c, const Aparencia& a, const PoseSoldado& pose, double s, bool deitado) {
  const auto botas = _peca(a, desenho::lugar::botas);
  const double balanco = deitado ? 0 : std::sin(pose.passo) * 7 * pose.marcha;
  _cor(c, botas ? botas->acabamento : rgba(0xFF2A2A2A));
  c.drawEllipse(_oval(balanco, -8 * s, 13, 8));
  c.drawEllipse(_oval(-balanco, 8 * s, 13, 8));
}

// Needs the origin at the figure's centre and must come last, as it whitens whatever is already
// drawn there. Even a full flash stays at 0.55 opacity, so the soldier remains visible.
void _lampejo(QPainter& c, const PoseSoldado& pose, double s) {
  if (pose.lampejo > 0) {
    _cor(c, comAlfa(Qt::white, pose.lampejo * 0.55));
    _disco(c, 0, 0, 20 * s);
  }
}

// The same shadow from an image per body scale and device scale, copied in device pixels.
void _sombraEmImagem(std::map<std::pair<double, double>, QImage>& cache, QPainter& c, const QTransform& t,
                     V2 centro, double s, double escala) {
  auto it = cache.find({s, escala});
  if (it == cache.end()) {
    // Scales are compared exactly, so a smooth zoom adds an entry per step; emptying the map at 16
    // bounds that. It happens before the insertion, so the iterator used below stays valid.
    if (cache.size() >= 16) cache.clear();
    // The shadow's size in device pixels plus 4, two for each side's soft edge. With s = 1 and a
    // scale of 2 the image is 92 by 76.
    const int w = static_cast<int>(std::ceil(44 * s * escala)) + 4,
              h = static_cast<int>(std::ceil(36 * s * escala)) + 4;
    QImage imagem(w, h, QImage::Format_ARGB32_Premultiplied);
    imagem.fill(Qt::transparent);
    {
      QPainter l(&imagem);
      l.setRenderHint(QPainter::Antialiasing);
      l.translate(w / 2.0, h / 2.0);
      l.scale(escala, escala);
      // Cancels the offset built into _sombra so the ellipse sits in the middle of the image; the
      // same 4 and 6 are added back to the centre when the copy is placed.
      l.translate(-4, -6);
      _sombra(l, s);
    }
    it = cache.emplace(std::pair{s, escala}, std::move(imagem)).first;
  }
  const QImage& imagem = it->second;
  const QPointF p = t.map(QPointF(centro.x + 4, centro.y + 6));
  const double dpr = c.device() ? c.device()->devicePixelRatioF() : 1.0;
  c.save();
  c.resetTransform();
  // Resetting the transform still leaves the painter's device pixel ratio in force, so it is
  // divided out to make one unit one device pixel.
  if (dpr != 1) c.scale(1 / dpr, 1 / dpr);
  // Rounding to whole pixels keeps this a plain copy with no resampling.
  c.drawImage(QPoint(static_cast<int>(std::lround(p.x() - imagem.width() / 2.0)),
                     static_cast<int>(std::lround(p.y() - imagem.height() / 2.0))),
              imagem);
  c.restore();
}

// Legs up to the helmet, in the soldier's turned frame: everything but the feet, which swing.
void _corpo(QPainter& c, const Aparencia& a, const QColor& corEq, const QColor& farda, double recuo,
            int variante, bool deitado, double s) {
  // Masking keeps the index within 0..3 for any variant, negative ones included.
  const QColor pele = rgba(_pele[static_cast<std::size_t>(variante & 3)]);
  const auto calcas = _peca(a, desenho::lugar::calcas);
  _cor(c, calcas ? calcas->acabamento : mistura(farda, Qt::black, 0.35));
  c.drawEllipse(_oval(-5, 0, 16, 26 * s));

  _cor(c, farda);
  c.drawEllipse(_oval(-1, 0, 22 * s, 36 * s));

  if (const auto colete = _peca(a, desenho::lugar::colete)) {
    const QRectF r = _oval(-1, 0, 18 * s, 26 * s);
    _cor(c, colete->acabamento);
    c.drawRoundedRect(r, 5, 5);
    _cor(c, colete->claro);
    // The three pouches move apart with the body scale, but each stays 4 by 5 units.
    for (double y : {-7.0, 0.0, 7.0}) c.drawRect(_ret(4 * s - 2, y * s - 2.5, 4 * s + 2, y * s + 2.5));
    if (colete->contorno) {
      _linha(c, comAlfa(*colete->contorno, 0.8), 1.5);
      c.drawRoundedRect(r, 5, 5);
    }
  }

  if (const auto armadura = _peca(a, desenho::lugar::armadura)) {
    const QRectF r = _oval(1, 0, 12 * s, 20 * s);
    _cor(c, mistura(armadura->acabamento, Qt::white, 0.12));
    c.drawRoundedRect(r, 3, 3);
    _linha(c, rgba(0x55000000), 1.2);
    c.drawLine(QPointF(1, -7 * s), QPointF(1, 7 * s));
    if (armadura->contorno) {
      _linha(c, comAlfa(*armadura->contorno, 0.9), 1.5);
      c.drawRoundedRect(r, 3, 3);
    }
  }

  _cor(c, corEq);
  _disco(c, -1, -15 * s, 6.5 * s);
  _disco(c, -1, 15 * s, 6.5 * s);

  // Drawn after the torso and shoulders and before the head, so the arms lie over the body while
  // the head covers whatever reaches under it. Lying figures hold no weapon.
  if (!deitado) _arma(c, a, farda, pele, s, recuo);

  _cor(c, pele);
  _disco(c, 1, 0, 8.5);

  if (const auto capacete = _peca(a, desenho::lugar::capacete)) {
    _cor(c, capacete->acabamento);
    // The bare head reaches 1 + 8.5 = 9.5 units from the origin, so a radius of 9.6 hides it
    // completely. Shrinking the helmet would let skin show at the front.
    _disco(c, 0, 0, 9.6);
    _linha(c, capacete->claro, 2);
    c.drawArc(_oval(0, 0, 13, 13), anguloQt(-2.2), anguloQt(1.6));
    if (capacete->peso == 3) {
      _linha(c, rgba(0xFF1B1F24), 2.4);
      c.drawLine(QPointF(7, -5), QPointF(7, 5));
    }
    if (capacete->contorno) {
      _linha(c, *capacete->contorno, 1.6);
      c.drawEllipse(QPointF(0, 0), 10.4, 10.4);
    }
  } else {
    // Hair uses the same index as skin, so the two tables form four fixed pairs, not sixteen
    // combinations.
    _cor(c, rgba(_cabelo[static_cast<std::size_t>(variante & 3)]));
    c.drawPie(_oval(1, 0, 17, 17), anguloQt(pi / 2), anguloQt(pi));
  }
}

// Expects the origin at the figure's centre and leaves the painter rotated, so the caller must
// save and restore around it or discard the painter. desenharSoldado repeats this order with
// cached images; a change to the layering here belongs there too.
void _figura(QPainter& c, const Aparencia& a, const QColor& corEq, const QColor& farda,
             const PoseSoldado& pose, double angulo, int variante, bool deitado) {
  const double s = _escalaCorpo(a.classe);
  _sombra(c, s);
  c.rotate(angulo * 180 / pi);
  _pes(c, a, pose, s, deitado);
  _corpo(c, a, corEq, farda, pose.recuo, variante, deitado, s);
  _lampejo(c, pose, s);
}

// The turned body as an image at device scale, per look and recoil step: turning an image is far cheaper
// than some thirty antialiased shapes per soldier per frame.
struct ChaveCorpo {
  // Holds what _corpo draws from, with recuo as a step from 0 to 20 rather than a fraction. Any
  // new input to _corpo must be added here, or soldiers that differ only in it would share one
  // image.
  int classe, arma, nivelArma, variante, recuo;
  std::map<std::string, std::pair<int, int>> pecas;
  QRgb equipa, farda;
  double escala;
  auto operator<=>(const ChaveCorpo&) const = default;
};

// How far the figure reaches behind its centre (stock under full recoil, torso of the largest body), and
// to each side (shoulders of the largest body, the heavy gun's drum), in world units.
constexpr double _recuoCorpo = 16;
constexpr double _meiaLarguraCorpo = 27;

struct Corpo {
  QImage imagem;
  QPointF centro;  // the figure's centre in the image, pixels
};

// Returns a reference into the cache, good only until a later call empties it, so draw from it at
// once. Only standing figures come here.
const Corpo& _imagemCorpo(std::map<ChaveCorpo, Corpo>& cache, const Aparencia& a, const QColor& corEq,
                          const QColor& farda, int passoRecuo, int variante, double escala) {
  ChaveCorpo chave{a.classe, a.arma,       a.nivelArma,  variante, passoRecuo,
                   a.pecas,  corEq.rgba(), farda.rgba(), escala};
  if (auto it = cache.find(chave); it != cache.end()) return it->second;
  if (cache.size() >= 192) cache.clear();
  // Only the tight box around the figure: turning costs per pixel, and the weapon reaches forward only.
  const int largura = static_cast<int>(std::ceil((_recuoCorpo + visualArma(a.arma).alcance) * escala)) + 4;
  // Doubling makes the height even, which puts the figure's axis exactly between two pixel rows.
  // At a scale of 1.5, 27 units round up to 41, plus 2 of margin, giving 86 pixels.
  const int altura = 2 * (static_cast<int>(std::ceil(_meiaLarguraCorpo * escala)) + 2);
  Corpo corpo{QImage(largura, altura, QImage::Format_ARGB32_Premultiplied),
              QPointF(_recuoCorpo * escala + 2, altura / 2.0)};
  corpo.imagem.fill(Qt::transparent);
  {
    QPainter l(&corpo.imagem);
    l.setRenderHint(QPainter::Antialiasing);
    l.translate(corpo.centro);
    l.scale(escala, escala);
    // Turns the step back into a fraction, so step 7 is drawn with a recoil of 0.35.
    _corpo(l, a, corEq, farda, passoRecuo / 20.0, variante, false, _escalaCorpo(a.classe));
  }
  return cache.emplace(std::move(chave), std::move(corpo)).first->second;
}

// Layers of translucent figures, by everything that shapes them except opacity and position.
struct ChaveCamada {
  // The canvas translation is left out on purpose, so a figure can move and keep its layer, while
  // the four matrix terms catch any zoom or rotation. The pose is compared exactly: a walking
  // figure gets a new layer whenever its phase changes.
  int classe, arma, nivelArma, variante, lado;
  std::map<std::string, std::pair<int, int>> pecas;
  QRgb equipa, farda;
  double passo, marcha, recuo, lampejo, angulo, m11, m12, m21, m22;
  bool deitado;
  bool operator==(const ChaveCamada&) const = default;
};

// Searches in order, which is cheap for at most 24 entries. The returned reference points into the
// vector, so the next call may move or erase what it refers to.
const QImage& _camada(std::vector<std::pair<ChaveCamada, QImage>>& cache, const Aparencia& a,
                      const QColor& corEq, const QColor& farda, const PoseSoldado& pose, double angulo,
                      int variante, bool deitado, const QTransform& t, int lado) {
  ChaveCamada chave{a.classe,     a.arma,       a.nivelArma, variante,    lado,       a.pecas,
                    corEq.rgba(), farda.rgba(), pose.passo,  pose.marcha, pose.recuo, pose.lampejo,
                    angulo,       t.m11(),      t.m12(),     t.m21(),     t.m22(),    deitado};
  for (const auto& [k, imagem] : cache)
    if (k == chave) return imagem;
  // Drops the entry that was added first, however recently it was used.
  if (cache.size() >= 24) cache.erase(cache.begin());
  QImage camada(lado, lado, QImage::Format_ARGB32_Premultiplied);
  camada.fill(Qt::transparent);
  {
    QPainter l(&camada);
    l.setRenderHint(QPainter::Antialiasing);
    // The figure's centre at the layer's centre, under the canvas's own scale and rotation.
    l.setTransform(QTransform(t.m11(), t.m12(), t.m21(), t.m22(), lado / 2.0, lado / 2.0));
    _figura(l, a, corEq, farda, pose, angulo, variante, deitado);
  }
  cache.emplace_back(std::move(chave), std::move(camada));
  return cache.back().second;
}

}  // namespace

// Each flag's recording, and that recording rasterised at the last device scale it was shown at.
struct Bandeira {
  QPicture imagem;
  QImage raster;
  double escala = 0;
};

// Each container is bounded where it is filled: 16 shadows, 192 bodies and 24 layers, while the
// flags may reach 65 because they are emptied only once past 64.
struct CacheSoldado::Dados {
  std::map<std::pair<double, double>, QImage> sombras;  // by body scale and device scale
  std::map<ChaveCorpo, Corpo> corpos;
  std::vector<std::pair<ChaveCamada, QImage>> camadas;
  std::unordered_map<QString, Bandeira> bandeiras;
};

CacheSoldado::CacheSoldado() : _d(std::make_unique<Dados>()) {}
// Defined here because unique_ptr needs the complete Dados to delete it, and the header only
// declares that type.
CacheSoldado::~CacheSoldado() = default;

// Counts the flags held now, so it drops when the cache is emptied.
std::size_t CacheSoldado::bandeiras() const {
  return _d->bandeiras.size();
}

// Adds pixel data and recorded picture data only; keys and container overhead are not counted. A
// flag not yet rasterised adds just its recording.
std::size_t CacheSoldado::bytes() const {
  std::size_t n = 0;
  for (const auto& [k, i] : _d->sombras) n += static_cast<std::size_t>(i.sizeInBytes());
  for (const auto& [k, c] : _d->corpos) n += static_cast<std::size_t>(c.imagem.sizeInBytes());
  for (const auto& [k, i] : _d->camadas) n += static_cast<std::size_t>(i.sizeInBytes());
  for (const auto& [k, b] : _d->bandeiras)
    n += static_cast<std::size_t>(b.raster.sizeInBytes()) + b.imagem.size();
  return n;
}

QColor corEquipa(Equipa equipa) {
  return rgba(desenho::corDaEquipa(equipa));
}

QColor corFarda(const Soldado& soldado) {
  if (soldado.cos) {
    const auto& cores = paleta();
    // An index outside the palette takes the nearest end, so -1 gives the first colour.
    const auto i =
        static_cast<std::size_t>(std::clamp(soldado.cos->roupa, 0, static_cast<int>(cores.size()) - 1));
    return rgba(cores[i]);
  }
  return rgba(desenho::fardaPadrao(soldado.equipa));
}

int varianteSoldado(const Soldado& soldado) {
  // Without an account id, id 5 with a name of size 6 gives 35 + 6 = 41, and 41 & 3 is 1. The
  // result is stable as long as id and name are.
  const long long v =
      soldado.jid ? static_cast<long long>(*soldado.jid)
                  : static_cast<long long>(soldado.id) * 7 + static_cast<long long>(soldado.nome.size());
  return static_cast<int>(v & 3);
}

void desenharFigura(QPainter& canvas, const Aparencia& aparencia, const QColor& corEq, const QColor& corFarda,
                    V2 centro, const PoseSoldado& pose, double angulo, int variante, bool deitado) {
  canvas.save();
  canvas.translate(centro.x, centro.y);
  _figura(canvas, aparencia, corEq, corFarda, pose, angulo, variante, deitado);
  canvas.restore();
}

void desenharSoldado(QPainter& canvas, CacheSoldado& cache, const Aparencia& aparencia, const QColor& corEq,
                     const QColor& corFarda, V2 centro, const PoseSoldado& pose, double angulo, int variante,
                     OpcoesSoldado opcoes) {
  if (opcoes.alfa <= 0) return;
  // An opaque figure takes one of two routes. Lying, or under a transform that is not a plain
  // scale, it is drawn shape by shape; otherwise shadow and body come from images, and only feet
  // and flash are drawn live.
  if (opcoes.alfa >= 1) {
    const auto plano = desenho::escalaPlana(canvas);
    if (!plano || opcoes.deitado) {
      desenharFigura(canvas, aparencia, corEq, corFarda, centro, pose, angulo, variante, opcoes.deitado);
      return;
    }
    const QTransform& t = *plano;
    canvas.save();
    canvas.translate(centro.x, centro.y);
    const double s = _escalaCorpo(aparencia.classe);
    const double escala = t.m11();
    // The shadow is placed before the rotation, using the unturned transform, so it keeps falling
    // to the same side whatever the soldier faces.
    _sombraEmImagem(cache._d->sombras, canvas, t, centro, s, escala);
    canvas.rotate(angulo * 180 / pi);
    _pes(canvas, aparencia, pose, s, false);
    // Recoil is rounded to twentieths, so a look needs at most 21 images per scale: 0.33 becomes
    // step 7. The clamp also keeps the weapon inside the box that _imagemCorpo allows for full
    // recoil.
    const Corpo& corpo =
        _imagemCorpo(cache._d->corpos, aparencia, corEq, corFarda,
                     static_cast<int>(std::lround(std::clamp(pose.recuo, 0.0, 1.0) * 20)), variante, escala);
    canvas.save();
    // The image is already at device scale, so the canvas scale is undone and only the rotation
    // acts on it. The inner save keeps this scale and the changed hints away from the flash.
    canvas.scale(1 / escala, 1 / escala);
    canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    // The image has a clear margin, so its turned edges need no antialiasing of their own.
    canvas.setRenderHint(QPainter::Antialiasing, false);
    // Offsetting by the stored centre puts the figure's centre on the origin, the point it turns
    // about.
    canvas.drawImage(-corpo.centro, corpo.imagem);
    canvas.restore();
    _lampejo(canvas, pose, s);
    canvas.restore();
    return;
  }
  // A translucent figure is drawn whole into a small layer first, so overlapping parts do not show through.
  // Corpses keep one look for seconds while only their opacity changes, so their layers are kept.
  const QTransform t = canvas.deviceTransform();
  // The square root of the determinant gives the scale even under rotation, where m11 alone would
  // not: a turned canvas at scale 2 has determinant 4.
  const double escala = std::sqrt(std::abs(t.determinant()));
  const double raioMundo = opcoes.deitado ? 48 : 72;
  // The layer is a square around the centre. For a corpse at scale 1.51, 2 * 48 * 1.51 rounds up
  // to 145, plus 4 is 149, and the next line makes it 150.
  int lado = std::max(8, static_cast<int>(std::ceil(2 * raioMundo * escala)) + 4);
  lado += lado % 2;
  const QPointF p = t.map(QPointF(centro.x, centro.y));
  // Dropping the fraction of the position puts the corner on a whole pixel, so the layer is copied
  // unresampled and one layer serves every position. A centre at x 100.7 with a side of 148 starts
  // at 26.
  const QPointF canto(std::floor(p.x()) - 0.5 * lado, std::floor(p.y()) - 0.5 * lado);  // lado is even
  const QImage& camada =
      _camada(cache._d->camadas, aparencia, corEq, corFarda, pose, angulo, variante, opcoes.deitado, t, lado);
  const double dpr = canvas.device() ? canvas.device()->devicePixelRatioF() : 1.0;
  canvas.save();
  canvas.resetTransform();
  if (dpr != 1) canvas.scale(1 / dpr, 1 / dpr);
  // Opacity is applied once to the finished layer and multiplies what the canvas already had,
  // which is why the cache key can ignore it.
  canvas.setOpacity(canvas.opacity() * opcoes.alfa);
  canvas.drawImage(canto, camada);
  canvas.restore();
}

// Goes the weapon's muzzle length along dir, then 7 units sideways to match the offset in _arma.
// Facing (1, 0) from the origin with a length of 30 gives (30, 7). Distances hold only if dir has
// length 1, and recoil is not counted.
V2 pontaArma(const Soldado& soldado) {
  const double l = visualArma(soldado.aparencia.arma).ponta;
  const V2 d = soldado.dir;
  return soldado.pos + d * l + V2{-d.y, d.x} * 7;
}

namespace {
// Any other character counts as 0, so the result is always a usable index from 0 to 15.
int _digitoHex(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return 0;
}
}  // namespace

namespace desenho_soldado {
// Only the flag text and the cell size matter, so cosmetics with equal flags share one recording.
// Whole sizes gain a decimal: 4 ends the key with "@4.0", while 2.5 stays "@2.5".
QString chaveBandeira(const Cosmetico& cosmetico, double celula) {
  QString lado = QString::number(celula, 'g', 15);
  if (!lado.contains(QLatin1Char('.')) && !lado.contains(QLatin1Char('e'))) lado += QStringLiteral(".0");
  return QString::fromStdString(cosmetico.bandeira) + QLatin1Char('@') + lado;
}
}  // namespace desenho_soldado

void desenharBandeira(QPainter& canvas, CacheSoldado& caches, const Cosmetico& cosmetico, V2 origem,
                      double celula) {
  auto& cache = caches._d->bandeiras;
  const QString chave = desenho_soldado::chaveBandeira(cosmetico, celula);
  auto it = cache.find(chave);
  if (it == cache.end()) {
    if (cache.size() > 64) cache.clear();
    Bandeira nova;
    {
      // The inner block ends this painter before the picture is moved into the cache, since a
      // recording is complete only once its painter has finished.
      QPainter p(&nova.imagem);
      p.setPen(Qt::NoPen);
      p.setBrush(rgba(0xFF9E9E9E));
      p.drawRect(_ret(-3, -4, 0, 8 * celula + 36));
      const auto& cores = paleta();
      const std::string& texto = cosmetico.bandeira;
      for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 12; ++j) {
          // The text is read row by row, 12 cells to a row: row 2, column 3 is character 27. Cells
          // beyond the end of a short text take colour 0.
          const std::size_t k = static_cast<std::size_t>(i) * 12 + static_cast<std::size_t>(j);
          const int indice = k < texto.size() ? _digitoHex(texto[k]) : 0;
          p.setBrush(rgba(cores[static_cast<std::size_t>(indice)]));
          // The extra half unit makes neighbouring cells overlap, so antialiasing leaves no thin
          // seams between them.
          p.drawRect(QRectF(j * celula, i * celula, celula + 0.5, celula + 0.5));
        }
      }
    }
    it = cache.emplace(chave, std::move(nova)).first;
  }
  Bandeira& b = it->second;
  const auto plano = desenho::escalaPlana(canvas);
  if (!plano) {
    canvas.save();
    canvas.translate(origem.x, origem.y);
    canvas.drawPicture(0, 0, b.imagem);
    canvas.restore();
    return;
  }
  const QTransform& t = *plano;
  // Under a plain scale the flag is one image copy instead of 97 shapes.
  const double escala = t.m11();
  // The pole from -3, the cells to 12 * celula + 0.5, and a device pixel of antialiasing beyond both.
  const QRectF caixa(-4, -5, 12 * celula + 5.5, 8 * celula + 42);
  // Only the latest scale is kept per flag, so showing one flag at two scales in turn rasterises
  // it again at each switch. The recording itself is reused.
  if (b.raster.isNull() || std::abs(b.escala - escala) > 1e-9) {
    b.raster =
        QImage(static_cast<int>(std::ceil(caixa.width() * escala)) + 2,
               static_cast<int>(std::ceil(caixa.height() * escala)) + 2, QImage::Format_ARGB32_Premultiplied);
    b.raster.fill(Qt::transparent);
    QPainter p(&b.raster);
    p.scale(escala, escala);
    // Moves the corner of the box to pixel 0, as the drawing starts at negative coordinates. At
    // scale 2 the pole's left edge, at -3, lands on pixel 2.
    p.translate(-caixa.left(), -caixa.top());
    p.drawPicture(0, 0, b.imagem);
    b.escala = escala;
  }
  // The box's corner is added back here, so the foot of the offset matches the raster and the flag
  // lands where the recording would.
  desenho::copiarEmDispositivo(canvas, t.map(QPointF(origem.x + caixa.left(), origem.y + caixa.top())),
                               b.raster);
}

}  // namespace skirmara
