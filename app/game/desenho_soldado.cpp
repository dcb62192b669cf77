// Soldier figure, weapons and flags, drawn with a handful of shared paints.
#include "game/desenho_soldado.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <map>
#include <unordered_map>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>

namespace skirmara {

namespace {

constexpr double pi = std::numbers::pi;

// Shared paints: one fill colour and one round-capped stroke, changed before each shape.
QPen& _tracoPartilhado() {
  static QPen p = [] {
    QPen t;
    t.setCapStyle(Qt::RoundCap);
    t.setJoinStyle(Qt::RoundJoin);
    return t;
  }();
  return p;
}

// Sets the fill colour and drops any stroke.
void _cor(QPainter& c, const QColor& cor) {
  c.setPen(Qt::NoPen);
  c.setBrush(cor);
}

void _linha(QPainter& c, const QColor& cor, double largura) {
  QPen& t = _tracoPartilhado();
  t.setColor(cor);
  t.setWidthF(largura);
  c.setPen(t);
  c.setBrush(Qt::NoBrush);
}

QColor _rgba(std::uint32_t v) { return QColor::fromRgba(v); }

QColor _comAlfa(QColor c, double a) {
  c.setAlphaF(static_cast<float>(std::clamp(a, 0.0, 1.0)));
  return c;
}

QColor _mistura(const QColor& a, const QColor& b, double t) {
  auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()), m(a.alpha(), b.alpha()));
}

QRectF _oval(double cx, double cy, double comprimento, double largura) {
  return {cx - comprimento / 2, cy - largura / 2, comprimento, largura};
}

QRectF _ret(double l, double t, double r, double b) { return {l, t, r - l, b - t}; }

void _disco(QPainter& c, double x, double y, double raio) { c.drawEllipse(QPointF(x, y), raio, raio); }

// Qt measures arcs counter-clockwise in sixteenths of a degree; the figure is described clockwise in radians.
int _anguloQt(double radianos) { return static_cast<int>(std::lround(-radianos * 180 / pi * 16)); }

const std::array<std::uint32_t, 3> _acabamento{0xFFB59B74, 0xFF55663F, 0xFF4B5560};
const std::array<std::uint32_t, 3> _acabamentoClaro{0xFFD6BF97, 0xFF6F8352, 0xFF6E7A86};
const std::array<std::uint32_t, 8> _acabamentoArma{0xFF8A8F96, 0xFFB0793F, 0xFFD5DCE4, 0xFFF2C14E,
                                                    0xFFE8F1F7, 0xFF6FE3F5, 0xFFFF4FD8, 0xFFA77BFF};
const std::array<std::uint32_t, 4> _pele{0xFFF1C9A5, 0xFFD9A47A, 0xFFA9714B, 0xFF6E4630};
const std::array<std::uint32_t, 4> _cabelo{0xFF2B1D14, 0xFF4A3020, 0xFF151515, 0xFF8C6239};

struct Peca {
  QColor acabamento;
  QColor claro;
  std::optional<QColor> contorno;
  int peso = 1;
};

std::optional<QColor> _contornoGrau(int g) {
  if (g <= 3) return std::nullopt;
  if (g <= 6) return _rgba(0xFF4FA3FF);
  if (g <= 9) return _rgba(0xFFB36BFF);
  if (g <= 11) return _rgba(0xFFFFB13B);
  return _rgba(0xFFFF4F6D);
}

std::optional<Peca> _peca(const Aparencia& a, const char* slot) {
  auto it = a.pecas.find(slot);
  if (it == a.pecas.end()) return std::nullopt;
  const int i = std::clamp(it->second.first - 1, 0, 2);
  return Peca{_rgba(_acabamento[static_cast<std::size_t>(i)]), _rgba(_acabamentoClaro[static_cast<std::size_t>(i)]),
              _contornoGrau(it->second.second), it->second.first};
}

double _escalaCorpo(int classe) {
  if (classe == 1) return 1.15;
  if (classe == 3) return 0.9;
  return 1;
}

// The weapon in its own frame, then the arms and hands that hold it.
void _arma(QPainter& c, const Aparencia& a, const QColor& farda, const QColor& pele, double s, double recuo) {
  const QColor acab = _rgba(_acabamentoArma[static_cast<std::size_t>(std::clamp(a.nivelArma - 1, 0, 7))]);
  const QColor escuro = _mistura(acab, Qt::black, 0.55);
  const QColor metal = _rgba(0xFF26292D);
  c.save();
  c.translate(-5 * recuo, 7);
  double f = 12, r = 10;
  switch (a.arma) {
    case 2:
      _cor(c, metal);
      c.drawRect(_ret(4, -3, 30, 3));
      _cor(c, escuro);
      c.drawRect(_ret(14, 3, 18, 11));
      _cor(c, acab);
      c.drawRect(_ret(10, -2, 28, 0));
      f = 22, r = 8;
      break;
    case 3:
      _cor(c, _rgba(0xFF6B4A2B));
      c.drawRect(_ret(-2, -3.5, 10, 3.5));
      _cor(c, metal);
      c.drawRect(_ret(10, -3.5, 40, -0.3));
      c.drawRect(_ret(10, 0.3, 40, 3.5));
      _cor(c, acab);
      c.drawRect(_ret(18, -4.5, 28, 4.5));
      f = 24, r = 6;
      break;
    case 4:
      _cor(c, escuro);
      c.drawRect(_ret(-6, -3, 6, 3));
      _cor(c, metal);
      c.drawRect(_ret(6, -2.5, 42, 2.5));
      _cor(c, escuro);
      c.drawRect(_ret(16, 2.5, 20, 9.5));
      _cor(c, acab);
      c.drawRect(_ret(8, -2.5, 30, -0.7));
      f = 28, r = 6;
      break;
    case 5:
      _cor(c, escuro);
      c.drawRect(_ret(-6, -3, 8, 3));
      _cor(c, metal);
      c.drawRect(_ret(8, -2, 58, 2));
      _cor(c, _rgba(0xFF15171A));
      c.drawRect(_ret(14, -6.5, 30, -2));
      _cor(c, _rgba(0xFF7FD3FF));
      _disco(c, 30, -4.2, 2.2);
      _cor(c, acab);
      c.drawRect(_ret(8, 2, 28, 3.6));
      f = 30, r = 6;
      break;
    case 6:
      _cor(c, metal);
      c.drawRect(_ret(-2, -5, 28, 5));
      _cor(c, escuro);
      for (double y : {-3.5, 0.0, 3.5}) c.drawRect(_ret(28, y - 1.2, 44, y + 1.2));
      _cor(c, acab);
      _disco(c, 10, 9, 6.5);
      _cor(c, escuro);
      _disco(c, 10, 9, 3);
      f = 22, r = 2;
      break;
    default:
      _cor(c, metal);
      c.drawRect(_ret(10, -2.5, 26, 2.5));
      _cor(c, acab);
      c.drawRect(_ret(12, -2.5, 24, -0.5));
      break;
  }
  const QPointF F(f, -1), R(r, 2);
  _linha(c, farda, 5.5 * s);
  c.drawLine(QPointF(-6, 7 - 18 * s), F);
  c.drawLine(QPointF(-6, 15 * s - 7), R);
  _cor(c, pele);
  _disco(c, F.x(), F.y(), 3.3);
  _disco(c, R.x(), R.y(), 3.3);
  c.restore();
}

// The shadow always falls to the lower right, so it is drawn before the figure turns.
void _sombra(QPainter& c, double s) {
  _cor(c, _rgba(0x55000000));
  c.drawEllipse(_oval(4, 6, 44 * s, 36 * s));
}

void _pes(QPainter& c, const Aparencia& a, const PoseSoldado& pose, double s, bool deitado) {
  const auto botas = _peca(a, "boots");
  const double balanco = deitado ? 0 : std::sin(pose.passo) * 7 * pose.marcha;
  _cor(c, botas ? botas->acabamento : _rgba(0xFF2A2A2A));
  c.drawEllipse(_oval(balanco, -8 * s, 13, 8));
  c.drawEllipse(_oval(-balanco, 8 * s, 13, 8));
}

void _lampejo(QPainter& c, const PoseSoldado& pose, double s) {
  if (pose.lampejo > 0) {
    _cor(c, _comAlfa(Qt::white, pose.lampejo * 0.55));
    _disco(c, 0, 0, 20 * s);
  }
}

// The same shadow from an image per body scale and device scale, copied in device pixels.
void _sombraEmImagem(QPainter& c, const QTransform& t, V2 centro, double s, double escala) {
  static std::map<std::pair<double, double>, QImage> cache;
  auto it = cache.find({s, escala});
  if (it == cache.end()) {
    if (cache.size() >= 16) cache.clear();
    const int w = static_cast<int>(std::ceil(44 * s * escala)) + 4, h = static_cast<int>(std::ceil(36 * s * escala)) + 4;
    QImage imagem(w, h, QImage::Format_ARGB32_Premultiplied);
    imagem.fill(Qt::transparent);
    {
      QPainter l(&imagem);
      l.setRenderHint(QPainter::Antialiasing);
      l.translate(w / 2.0, h / 2.0);
      l.scale(escala, escala);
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
  if (dpr != 1) c.scale(1 / dpr, 1 / dpr);
  c.drawImage(QPoint(static_cast<int>(std::lround(p.x() - imagem.width() / 2.0)),
                     static_cast<int>(std::lround(p.y() - imagem.height() / 2.0))),
              imagem);
  c.restore();
}

// Legs up to the helmet, in the soldier's turned frame: everything but the feet, which swing.
void _corpo(QPainter& c, const Aparencia& a, const QColor& corEq, const QColor& farda, double recuo, int variante,
            bool deitado, double s) {
  const QColor pele = _rgba(_pele[static_cast<std::size_t>(variante & 3)]);
  const auto calcas = _peca(a, "pants");
  _cor(c, calcas ? calcas->acabamento : _mistura(farda, Qt::black, 0.35));
  c.drawEllipse(_oval(-5, 0, 16, 26 * s));

  _cor(c, farda);
  c.drawEllipse(_oval(-1, 0, 22 * s, 36 * s));

  if (const auto colete = _peca(a, "vest")) {
    const QRectF r = _oval(-1, 0, 18 * s, 26 * s);
    _cor(c, colete->acabamento);
    c.drawRoundedRect(r, 5, 5);
    _cor(c, colete->claro);
    for (double y : {-7.0, 0.0, 7.0}) c.drawRect(_ret(4 * s - 2, y * s - 2.5, 4 * s + 2, y * s + 2.5));
    if (colete->contorno) {
      _linha(c, _comAlfa(*colete->contorno, 0.8), 1.5);
      c.drawRoundedRect(r, 5, 5);
    }
  }

  if (const auto armadura = _peca(a, "armour")) {
    const QRectF r = _oval(1, 0, 12 * s, 20 * s);
    _cor(c, _mistura(armadura->acabamento, Qt::white, 0.12));
    c.drawRoundedRect(r, 3, 3);
    _linha(c, _rgba(0x55000000), 1.2);
    c.drawLine(QPointF(1, -7 * s), QPointF(1, 7 * s));
    if (armadura->contorno) {
      _linha(c, _comAlfa(*armadura->contorno, 0.9), 1.5);
      c.drawRoundedRect(r, 3, 3);
    }
  }

  _cor(c, corEq);
  _disco(c, -1, -15 * s, 6.5 * s);
  _disco(c, -1, 15 * s, 6.5 * s);

  if (!deitado) _arma(c, a, farda, pele, s, recuo);

  _cor(c, pele);
  _disco(c, 1, 0, 8.5);

  if (const auto capacete = _peca(a, "helmet")) {
    _cor(c, capacete->acabamento);
    _disco(c, 0, 0, 9.6);
    _linha(c, capacete->claro, 2);
    c.drawArc(_oval(0, 0, 13, 13), _anguloQt(-2.2), _anguloQt(1.6));
    if (capacete->peso == 3) {
      _linha(c, _rgba(0xFF1B1F24), 2.4);
      c.drawLine(QPointF(7, -5), QPointF(7, 5));
    }
    if (capacete->contorno) {
      _linha(c, *capacete->contorno, 1.6);
      c.drawEllipse(QPointF(0, 0), 10.4, 10.4);
    }
  } else {
    _cor(c, _rgba(_cabelo[static_cast<std::size_t>(variante & 3)]));
    c.drawPie(_oval(1, 0, 17, 17), _anguloQt(pi / 2), _anguloQt(pi));
  }
}

void _figura(QPainter& c, const Aparencia& a, const QColor& corEq, const QColor& farda, const PoseSoldado& pose,
             double angulo, int variante, bool deitado) {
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
  int classe, arma, nivelArma, variante, recuo;
  std::map<std::string, std::pair<int, int>> pecas;
  QRgb equipa, farda;
  double escala;
  auto operator<=>(const ChaveCorpo&) const = default;
};

// World units around the centre that the body and each weapon reach (recoil only pulls the weapon in).
double _raioCorpo(int arma) {
  switch (arma) {
    case 2: return 36;
    case 3: return 44;
    case 4: return 46;
    case 5: return 62;
    case 6: return 48;
    default: return 33;
  }
}

// How far the figure reaches behind its centre (stock under full recoil, torso of the largest body), and
// to each side (shoulders of the largest body, the heavy gun's drum), in world units.
constexpr double _recuoCorpo = 16;
constexpr double _meiaLarguraCorpo = 27;

struct Corpo {
  QImage imagem;
  QPointF centro;  // the figure's centre in the image, pixels
};

const Corpo& _imagemCorpo(const Aparencia& a, const QColor& corEq, const QColor& farda, int passoRecuo,
                          int variante, double escala) {
  static std::map<ChaveCorpo, Corpo> cache;
  ChaveCorpo chave{a.classe, a.arma, a.nivelArma, variante, passoRecuo, a.pecas, corEq.rgba(), farda.rgba(), escala};
  if (auto it = cache.find(chave); it != cache.end()) return it->second;
  if (cache.size() >= 192) cache.clear();
  // Only the tight box around the figure: turning costs per pixel, and the weapon reaches forward only.
  const int largura = static_cast<int>(std::ceil((_recuoCorpo + _raioCorpo(a.arma)) * escala)) + 4;
  const int altura = 2 * (static_cast<int>(std::ceil(_meiaLarguraCorpo * escala)) + 2);
  Corpo corpo{QImage(largura, altura, QImage::Format_ARGB32_Premultiplied),
              QPointF(_recuoCorpo * escala + 2, altura / 2.0)};
  corpo.imagem.fill(Qt::transparent);
  {
    QPainter l(&corpo.imagem);
    l.setRenderHint(QPainter::Antialiasing);
    l.translate(corpo.centro);
    l.scale(escala, escala);
    _corpo(l, a, corEq, farda, passoRecuo / 20.0, variante, false, _escalaCorpo(a.classe));
  }
  return cache.emplace(std::move(chave), std::move(corpo)).first->second;
}


// Layers of translucent figures, by everything that shapes them except opacity and position.
struct ChaveCamada {
  int classe, arma, nivelArma, variante, lado;
  std::map<std::string, std::pair<int, int>> pecas;
  QRgb equipa, farda;
  double passo, marcha, recuo, lampejo, angulo, m11, m12, m21, m22;
  bool deitado;
  bool operator==(const ChaveCamada&) const = default;
};

const QImage& _camada(const Aparencia& a, const QColor& corEq, const QColor& farda, const PoseSoldado& pose,
                      double angulo, int variante, bool deitado, const QTransform& t, int lado) {
  static std::vector<std::pair<ChaveCamada, QImage>> cache;
  ChaveCamada chave{a.classe,    a.arma,      a.nivelArma,  variante,     lado,   a.pecas, corEq.rgba(),
                    farda.rgba(), pose.passo, pose.marcha, pose.recuo,   pose.lampejo, angulo, t.m11(),
                    t.m12(),     t.m21(),     t.m22(),      deitado};
  for (const auto& [k, imagem] : cache)
    if (k == chave) return imagem;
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

QColor corEquipa(Equipa equipa) {
  return QColor::fromRgba(equipa == Equipa::laranja ? 0xFFF7931A : 0xFF3AA0FF);
}

int varianteSoldado(const Soldado& soldado) {
  const long long v = soldado.jid ? static_cast<long long>(*soldado.jid)
                                  : static_cast<long long>(soldado.id) * 7 + static_cast<long long>(soldado.nome.size());
  return static_cast<int>(v & 3);
}

void desenharSoldado(QPainter& canvas, const Aparencia& aparencia, const QColor& corEq, const QColor& corFarda,
                     V2 centro, const PoseSoldado& pose, double angulo, int variante, OpcoesSoldado opcoes) {
  if (opcoes.alfa <= 0) return;
  if (opcoes.alfa >= 1) {
    const QTransform t = canvas.deviceTransform();
    const bool plano = t.type() <= QTransform::TxScale && t.m11() > 0 && std::abs(t.m11() - t.m22()) < 1e-9;
    canvas.save();
    canvas.translate(centro.x, centro.y);
    if (!plano || opcoes.deitado) {
      _figura(canvas, aparencia, corEq, corFarda, pose, angulo, variante, opcoes.deitado);
      canvas.restore();
      return;
    }
    const double s = _escalaCorpo(aparencia.classe);
    const double escala = t.m11();
    _sombraEmImagem(canvas, t, centro, s, escala);
    canvas.rotate(angulo * 180 / pi);
    _pes(canvas, aparencia, pose, s, false);
    const Corpo& corpo = _imagemCorpo(aparencia, corEq, corFarda,
                                      static_cast<int>(std::lround(std::clamp(pose.recuo, 0.0, 1.0) * 20)), variante,
                                      escala);
    canvas.save();
    canvas.scale(1 / escala, 1 / escala);
    canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    // The image has a clear margin, so its turned edges need no antialiasing of their own.
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.drawImage(-corpo.centro, corpo.imagem);
    canvas.restore();
    _lampejo(canvas, pose, s);
    canvas.restore();
    return;
  }
  // A translucent figure is drawn whole into a small layer first, so overlapping parts do not show through.
  // Corpses keep one look for seconds while only their opacity changes, so their layers are kept.
  const QTransform t = canvas.deviceTransform();
  const double escala = std::sqrt(std::abs(t.determinant()));
  const double raioMundo = opcoes.deitado ? 48 : 72;
  int lado = std::max(8, static_cast<int>(std::ceil(2 * raioMundo * escala)) + 4);
  lado += lado % 2;
  const QPointF p = t.map(QPointF(centro.x, centro.y));
  const QPointF canto(std::floor(p.x()) - lado / 2, std::floor(p.y()) - lado / 2);
  const QImage& camada = _camada(aparencia, corEq, corFarda, pose, angulo, variante, opcoes.deitado, t, lado);
  const double dpr = canvas.device() ? canvas.device()->devicePixelRatioF() : 1.0;
  canvas.save();
  canvas.resetTransform();
  if (dpr != 1) canvas.scale(1 / dpr, 1 / dpr);
  canvas.setOpacity(canvas.opacity() * opcoes.alfa);
  canvas.drawImage(canto, camada);
  canvas.restore();
}

V2 pontaArma(const Soldado& soldado) {
  double l = 27;
  switch (soldado.aparencia.arma) {
    case 2: l = 31; break;
    case 3: l = 41; break;
    case 4: l = 43; break;
    case 5: l = 59; break;
    case 6: l = 45; break;
    default: break;
  }
  const V2 d = soldado.dir;
  return soldado.pos + d * l + V2{-d.y, d.x} * 7;
}

namespace {
// Each flag's recording, and that recording rasterised at the last device scale it was shown at.
struct Bandeira {
  QPicture imagem;
  QImage raster;
  double escala = 0;
};

std::unordered_map<QString, Bandeira>& _cacheBandeiras() {
  static std::unordered_map<QString, Bandeira> cache;
  return cache;
}

int _digitoHex(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return 0;
}
}  // namespace

namespace desenho_soldado {
std::size_t bandeirasEmCache() { return _cacheBandeiras().size(); }

QString chaveBandeira(const Cosmetico& cosmetico, double celula) {
  QString lado = QString::number(celula, 'g', 15);
  if (!lado.contains(QLatin1Char('.')) && !lado.contains(QLatin1Char('e'))) lado += QStringLiteral(".0");
  return QString::fromStdString(cosmetico.bandeira) + QLatin1Char('@') + lado;
}
}  // namespace desenho_soldado

void desenharBandeira(QPainter& canvas, const Cosmetico& cosmetico, V2 origem, double celula) {
  auto& cache = _cacheBandeiras();
  const QString chave = desenho_soldado::chaveBandeira(cosmetico, celula);
  auto it = cache.find(chave);
  if (it == cache.end()) {
    if (cache.size() > 64) cache.clear();
    Bandeira nova;
    {
      QPainter p(&nova.imagem);
      p.setPen(Qt::NoPen);
      p.setBrush(_rgba(0xFF9E9E9E));
      p.drawRect(_ret(-3, -4, 0, 8 * celula + 36));
      const auto& cores = paleta();
      const std::string& texto = cosmetico.bandeira;
      for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 12; ++j) {
          const std::size_t k = static_cast<std::size_t>(12 * i + j);
          const int indice = k < texto.size() ? _digitoHex(texto[k]) : 0;
          p.setBrush(_rgba(cores[static_cast<std::size_t>(indice)]));
          p.drawRect(QRectF(j * celula, i * celula, celula + 0.5, celula + 0.5));
        }
      }
    }
    it = cache.emplace(chave, std::move(nova)).first;
  }
  Bandeira& b = it->second;
  const QTransform t = canvas.deviceTransform();
  if (t.type() > QTransform::TxScale || t.m11() <= 0 || std::abs(t.m11() - t.m22()) > 1e-9) {
    canvas.save();
    canvas.translate(origem.x, origem.y);
    canvas.drawPicture(0, 0, b.imagem);
    canvas.restore();
    return;
  }
  // Under a plain scale the flag is one image copy instead of 97 shapes.
  const double escala = t.m11();
  const QRectF caixa(-4, -5, 12 * celula + 2.5, 8 * celula + 42);
  if (b.raster.isNull() || std::abs(b.escala - escala) > 1e-9) {
    b.raster = QImage(static_cast<int>(std::ceil(caixa.width() * escala)) + 2,
                      static_cast<int>(std::ceil(caixa.height() * escala)) + 2, QImage::Format_ARGB32_Premultiplied);
    b.raster.fill(Qt::transparent);
    QPainter p(&b.raster);
    p.scale(escala, escala);
    p.translate(-caixa.left(), -caixa.top());
    p.drawPicture(0, 0, b.imagem);
    b.escala = escala;
  }
  const QPointF canto = t.map(QPointF(origem.x + caixa.left(), origem.y + caixa.top()));
  const double dpr = canvas.device() ? canvas.device()->devicePixelRatioF() : 1.0;
  canvas.save();
  canvas.resetTransform();
  if (dpr != 1) canvas.scale(1 / dpr, 1 / dpr);
  canvas.drawImage(QPointF(std::round(canto.x()), std::round(canto.y())), b.raster);
  canvas.restore();
}

}  // namespace skirmara
