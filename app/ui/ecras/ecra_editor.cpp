// The cosmetic editor: zone selector, palette, flag tools and canvas, the preview, and saving.
#include "ui/ecras/ecra_editor.h"

#include <algorithm>
#include <cmath>

#include <QBoxLayout>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>
#include <QToolTip>

#include "game/desenho_soldado.h"
#include "platform/tarefas.h"
#include "rede/sessao.h"
#include "ui/kit/cartas.h"
#include "ui/kit/disposicao.h"
#include "ui/kit/ecra_comum.h"
#include "ui/kit/tema.h"

namespace skirmara {

namespace {

// Lets the player edit one design, held in _cos, and shows it on a flag canvas and in a preview.
// The palette and the canvas never change the design themselves: they emit the colour or position
// touched, and EcraEditor decides what it means from the current zone and tool. Design changes
// pass through _mudarCos, which replaces _cos and calls _reconstruir to push the whole state back
// into the widgets. The setters used there emit no signal from the palette or canvas, so this does
// not loop. Saving runs as an action of _acoes, whose busy state disables the Save button.
constexpr int colunas = Cosmetico::larguraBandeira;
constexpr int linhas = Cosmetico::alturaBandeira;

// An index outside the palette takes the nearest end instead of reading past the table: -1 gives
// colour 0 and 20 gives colour 15.
QColor corPaleta(int i) {
  return QColor::fromRgba(paleta()[static_cast<std::size_t>(std::clamp(i, 0, 15))]);
}

const char* const nomesCores[16] = {"Black", "White",  "Grey",   "Orange",    "Gold", "Red",
                                    "Pink",  "Purple", "Indigo", "Sky blue",  "Cyan", "Green",
                                    "Lime",  "Yellow", "Brown",  "Dark slate"};

// Shifts of 16, 8 and 0 pick red, green and blue from a QRgb: 0xFFF7931A shifted by 16 and masked
// gives 0xF7, or 247.
int canal(QRgb c, int deslocamento) {
  return static_cast<int>((c >> deslocamento) & 0xFFu);
}

// How far apart two colours look ("redmean": red and blue differences weighed by how red the pair is).
double distancia(QRgb a, QRgb b) {
  const double rm = (canal(a, 16) + canal(b, 16)) / 2.0;
  const double dr = canal(a, 16) - canal(b, 16);
  const double dg = canal(a, 8) - canal(b, 8);
  const double db = canal(a, 0) - canal(b, 0);
  // Green always weighs 4, while red's weight grows from 2 towards 3 and blue's falls the other
  // way as the pair gets redder. Black against white comes to about 765, the top of the scale.
  return std::sqrt((2 + rm / 256) * dr * dr + 4 * dg * dg + (2 + (255 - rm) / 256) * db * db);
}

// WCAG relative luminance, for choosing black or white against a colour.
double luminancia(QRgb c) {
  // Undoes the sRGB curve, because luminance adds up amounts of light and not stored channel
  // values. The result runs from 0 for black to 1 for white.
  auto linear = [](int v) {
    const double x = v / 255.0;
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(canal(c, 16)) + 0.7152 * linear(canal(c, 8)) + 0.0722 * linear(canal(c, 0));
}

// The dotted ring that marks keyboard focus, as the segment control draws it.
void anelFoco(QPainter& p, const QRectF& r, double raio) {
  // Saved and restored so the caller's pen and brush survive the ring.
  p.save();
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kit::cor(kit::cores::primario), 1.5, Qt::DotLine));
  p.drawRoundedRect(r, raio, raio);
  p.restore();
}

}  // namespace

namespace detalhe {

// The ring is drawn on the swatch itself, so the theme's orange serves only where it is at least
// distanciaAnel away from the swatch's colour.
QColor corAnelAmostra(int indice) {
  const QRgb amostra = paleta()[static_cast<std::size_t>(std::clamp(indice, 0, 15))];
  const QRgb laranja = kit::cor(kit::cores::primario).rgba();
  if (distancia(amostra, laranja) >= Paleta::distanciaAnel) return QColor::fromRgba(laranja);
  // Near orange (orange itself, gold, red, yellow): black or white, whichever stands out more.
  const double l = luminancia(amostra);
  // Compares the contrast ratio against black with the one against white, and a tie goes to black.
  // A luminance of 0.5 gives 11 against about 1.9, so black; 0.1 gives 3 against 7, so white. They
  // meet near 0.18.
  return (l + 0.05) / 0.05 >= 1.05 / (l + 0.05) ? QColor(Qt::black) : QColor(Qt::white);
}

// ------------------------------------------------------------------------------------------ painters

void PintorBandeira::pintar(QPainter& p, double largura) const {
  const double celula = largura / colunas;
  // Cell edges on whole pixels, so neighbouring cells meet without a seam at any width.
  auto borda = [celula](int i) { return static_cast<int>(std::lround(i * celula)); };
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  const QPen grelha(kit::branco(0.10), 0);  // a hairline whatever the scale
  for (int y = 0; y < linhas; ++y) {
    for (int x = 0; x < colunas; ++x) {
      // The second corner of a QRect belongs to it, hence the -1. With cells 7.5 wide the edges
      // round to 0, 8 and 15, so the first cell covers pixels 0 to 7 and the next 8 to 14.
      const QRect r(QPoint(borda(x), borda(y)), QPoint(borda(x + 1) - 1, borda(y + 1) - 1));
      p.fillRect(r, corPaleta(cos.pixel(x, y)));
      p.setPen(grelha);
      p.setBrush(Qt::NoBrush);
      // The outline reaches one pixel past the right and bottom of the cell. The neighbours there
      // are filled later and cover it with their own edge, so only one line remains between two
      // cells.
      p.drawRect(r);
    }
  }
  p.restore();
}

// Paints back to front, so the order of the blocks decides what covers what. The cache belongs to
// the caller, which lets it last from one paint to the next.
void PintorPrevia::pintar(QPainter& p, QSizeF tamanho, CacheSoldado& cache) const {
  const double w = tamanho.width();
  const double h = tamanho.height();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(0xFF121212));
  p.drawRoundedRect(QRectF(0, 0, w, h), 12, 12);

  // The figure's place scales with the widget but its sizes are fixed pixels. In a 400 by 200 area
  // the centre is at 120, 110 and the bullet at x = 244.
  const QPointF c(0.3 * w, 0.55 * h);
  QPen arma(QColor::fromRgba(0xFFDDDDDD), 12, Qt::SolidLine, Qt::RoundCap);
  p.setPen(arma);
  // The line starts at the centre, and the body drawn after it, 34 in radius, hides more than half
  // of its 60 pixels.
  p.drawLine(c, c + QPointF(60, 0));

  p.setPen(Qt::NoPen);
  p.setBrush(corPaleta(cos.corpo));
  p.drawEllipse(c, 34, 34);
  p.setBrush(corPaleta(cos.roupa));
  p.drawEllipse(c, 17, 17);
  p.setBrush(Qt::NoBrush);
  // A 7 pixel pen centred on radius 34 covers 30.5 to 37.5, so the ring straddles the edge of the
  // body.
  p.setPen(QPen(QColor::fromRgba(0xFFF7931A), 7));
  p.drawEllipse(c, 34, 34);

  const QPointF b = c + QPointF(124, 0);
  p.setPen(QPen(corPaleta(cos.rasto), 7, Qt::SolidLine, Qt::RoundCap));
  // The trail ends at the bullet's centre and the bullet is painted over that end.
  p.drawLine(b - QPointF(40, 0), b);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(0xFFFFC266));
  p.drawEllipse(b, 4.5, 4.5);

  // Placed from the right edge, not from the figure: at a width of 400 the flag starts at x = 300.
  desenharBandeira(p, cache, cos, V2{w - 84 - 16, 20}, 7);
  p.restore();
}

// ------------------------------------------------------------------------------------------ Paleta

Paleta::Paleta(QWidget* pai) : QWidget(pai) {
  setObjectName(QStringLiteral("paleta"));
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Tells the layout to ask heightForWidth, since the number of rows depends on the width given.
  sp.setHeightForWidth(true);
  setSizePolicy(sp);
  setAccessibleName(QStringLiteral("Palette"));
}

// Emits nothing, so the editor can call it from _reconstruir without starting another change. An
// index out of range leaves the selection as it is.
void Paleta::setSelecionada(int i) {
  if (i < 0 || i > 15 || i == _selecionada) return;
  _selecionada = i;
  update();
}

namespace {
// As many per row as fit, spread evenly over the rows they need (8 + 8 rather than 14 + 2).
int amostrasPorLinha(int largura) {
  // The last swatch of a row needs no gap after it, so one gap is added to the width before
  // dividing. If 14 fit, 2 rows are needed and each gets 8; if 5 fit, 4 rows of 4. The lower limit
  // of 1 keeps a very narrow widget from dividing by zero.
  const int cabem = std::clamp((largura + Paleta::espaco) / (Paleta::lado + Paleta::espaco), 1, 16);
  const int filas = (16 + cabem - 1) / cabem;
  return (16 + filas - 1) / filas;
}
}  // namespace

int Paleta::porLinha() const {
  return amostrasPorLinha(width());
}

QRect Paleta::areaAmostra(int i) const {
  // Painting, clicks and tooltips all take their rectangles from here, so they cannot disagree.
  // With 8 per row, swatch 10 is in column 2 of row 1, both counted from 0.
  const int n = porLinha();
  // A 3-pixel selection border is drawn inside the swatch, so the grid starts at the widget's edge.
  return QRect((i % n) * (lado + espaco), (i / n) * (lado + espaco), lado, lado);
}

int Paleta::heightForWidth(int largura) const {
  // Uses the width asked about and not the current one, because the layout asks before it resizes
  // the widget.
  const int n = amostrasPorLinha(largura);
  const int filas = (16 + n - 1) / n;
  return filas * lado + (filas - 1) * espaco;
}

QSize Paleta::sizeHint() const {
  // The width of 8 swatches and 7 gaps fits exactly 8 per row, so the preferred shape is two full
  // rows.
  return {8 * lado + 7 * espaco, heightForWidth(8 * lado + 7 * espaco)};
}
// The real height comes from heightForWidth; a minimum of one column's height would make the page scroll
// for nothing.
QSize Paleta::minimumSizeHint() const {
  return {lado, sizeHint().height()};
}

void Paleta::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 16; ++i) {
    const QRectF r = areaAmostra(i);
    p.setPen(Qt::NoPen);
    p.setBrush(corPaleta(i));
    p.drawRoundedRect(r, 8, 8);
    if (i == _selecionada) {
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(corAnelAmostra(i), 3));
      // The 3 pixel pen is inset by half its width, so its outer side meets the swatch's edge, and
      // the corner radius shrinks from 8 to 6.5 to match.
      p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 6.5, 6.5);
      if (hasFocus()) anelFoco(p, r.adjusted(-3.5, -3.5, 3.5, 3.5), 10.5);
    } else {
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(kit::branco(0.16), 1));
      p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
    }
  }
}

void Paleta::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  for (int i = 0; i < 16; ++i) {
    if (areaAmostra(i).contains(e->position().toPoint())) {
      // Only reports the touch; the selection moves when the editor calls setSelecionada in
      // answer. A click in a gap matches no swatch and does nothing.
      emit tocada(i);
      return;
    }
  }
}

void Paleta::keyPressEvent(QKeyEvent* e) {
  // Arrows choose like a group of radio buttons: the colour follows the cursor at once.
  const int n = porLinha();
  int alvo = -1;
  switch (e->key()) {
    case Qt::Key_Left:
      alvo = _selecionada - 1;
      break;
    case Qt::Key_Right:
      alvo = _selecionada + 1;
      break;
    case Qt::Key_Up:
      alvo = _selecionada - n;
      break;
    case Qt::Key_Down:
      alvo = _selecionada + n;
      break;
    case Qt::Key_Home:
      alvo = 0;
      break;
    case Qt::Key_End:
      alvo = 15;
      break;
    default:
      QWidget::keyPressEvent(e);
      return;
  }
  // Steps off either end are dropped, not wrapped: with 8 per row, Up from 3 gives -5 and Down
  // from 12 gives 20, and neither counts. Left from 8 goes to 7, the end of the row above.
  if (alvo >= 0 && alvo <= 15 && alvo != _selecionada) emit tocada(alvo);
}

bool Paleta::event(QEvent* e) {
  // One widget holds all the swatches, so the tip is chosen by position. The rectangle passed
  // along makes it disappear once the pointer leaves that swatch.
  if (e->type() == QEvent::ToolTip) {
    auto* ajuda = static_cast<QHelpEvent*>(e);
    for (int i = 0; i < 16; ++i) {
      if (areaAmostra(i).contains(ajuda->pos())) {
        QToolTip::showText(ajuda->globalPos(), QString::fromLatin1(nomesCores[i]), this, areaAmostra(i));
        return true;
      }
    }
    QToolTip::hideText();
    e->ignore();
    return true;
  }
  return QWidget::event(e);
}

// ------------------------------------------------------------------------------------------ TelaBandeira

TelaBandeira::TelaBandeira(QWidget* pai) : QWidget(pai) {
  setObjectName(QStringLiteral("telaBandeira"));
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::CrossCursor);
  QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
  sp.setHeightForWidth(true);
  setSizePolicy(sp);
  setAccessibleName(QStringLiteral("Team flag"));
  setToolTip(QStringLiteral("Draw with the mouse, or move with the arrow keys and press Space"));
}

// The painter keeps its own copy, so the canvas shows a change only after being handed the design
// again.
void TelaBandeira::setCos(const Cosmetico& cos) {
  _pintor.cos = cos;
  update();
}

QSizeF TelaBandeira::tamanhoGrelha() const {
  // Derived from the width alone, so spare height below the grid does not count as canvas. The
  // cells are square only while the grid has 3 columns for every 2 rows.
  return {double(width()), width() * 2.0 / 3.0};
}

int TelaBandeira::heightForWidth(int largura) const {
  // Rounded up so the last row is not cut: a width of 100 needs 66.7 and gets 67.
  return static_cast<int>(std::ceil(largura * 2.0 / 3.0));
}
QSize TelaBandeira::sizeHint() const {
  return {360, 240};
}
QSize TelaBandeira::minimumSizeHint() const {
  return {120, 80};
}

void TelaBandeira::paintEvent(QPaintEvent*) {
  QPainter p(this);
  _pintor.pintar(p, width());
  if (hasFocus()) {
    const double celula = width() / double(colunas);
    const QRectF r(_cursor.x() * celula, _cursor.y() * celula, celula, celula);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // A dark line under a thinner white one keeps the cursor visible on both light and dark cells.
    p.setPen(QPen(QColor(0, 0, 0, 200), 4));
    p.drawRect(r.adjusted(2, 2, -2, -2));
    p.setPen(QPen(Qt::white, 2));
    p.drawRect(r.adjusted(2, 2, -2, -2));
  }
}

void TelaBandeira::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  emit ponteiro(e->position(), tamanhoGrelha());
}

void TelaBandeira::mouseMoveEvent(QMouseEvent* e) {
  // A move event carries no single button, so the held ones are tested. During a drag positions
  // outside the canvas arrive too, and the editor discards them.
  if (!(e->buttons() & Qt::LeftButton)) return;
  emit ponteiro(e->position(), tamanhoGrelha());
}

void TelaBandeira::keyPressEvent(QKeyEvent* e) {
  QPoint c = _cursor;
  switch (e->key()) {
    case Qt::Key_Left:
      c.rx() -= 1;
      break;
    case Qt::Key_Right:
      c.rx() += 1;
      break;
    case Qt::Key_Up:
      c.ry() -= 1;
      break;
    case Qt::Key_Down:
      c.ry() += 1;
      break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      _pintarCursor();
      return;
    default:
      QWidget::keyPressEvent(e);
      return;
  }
  c.setX(std::clamp(c.x(), 0, colunas - 1));
  c.setY(std::clamp(c.y(), 0, linhas - 1));
  // At the border the clamped cursor may not have moved, and then no repaint is needed.
  if (c != _cursor) {
    _cursor = c;
    update();
  }
  // Shift + arrows paints along the way, like a drag.
  if (e->modifiers() & Qt::ShiftModifier) _pintarCursor();
}

// Sends the keyboard through the same signal as the mouse. It aims at the middle of the cell, so
// rounding cannot land in a neighbour: cell 3 with a width of 10 gives 35, which maps back to 3.
void TelaBandeira::_pintarCursor() {
  const QSizeF t = tamanhoGrelha();
  const double cw = t.width() / colunas;
  const double ch = t.height() / linhas;
  emit ponteiro(QPointF((_cursor.x() + 0.5) * cw, (_cursor.y() + 0.5) * ch), t);
}

// ------------------------------------------------------------------------------------------ TelaPrevia

TelaPrevia::TelaPrevia(QWidget* pai) : QWidget(pai) {
  setObjectName(QStringLiteral("previa"));
  setFixedHeight(200);
  // The layout alone decides the width, while the height stays fixed.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void TelaPrevia::setCos(const Cosmetico& cos) {
  _pintor.cos = cos;
  update();
}

void TelaPrevia::paintEvent(QPaintEvent*) {
  QPainter p(this);
  _pintor.pintar(p, size(), _cache);
}

// ------------------------------------------------------------------------------------------ ChipFerramenta

void ChipFerramenta::paintEvent(QPaintEvent* e) {
  // The chip paints itself first so that the focus ring lies on top. A radius of half the height
  // gives the ring fully round ends.
  kit::Chip::paintEvent(e);
  if (!hasFocus()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
  anelFoco(p, r, r.height() / 2);
}

// ------------------------------------------------------------------------------------------ CorpoEditor

CorpoEditor::CorpoEditor(QWidget* controlos, QWidget* previa, QWidget* pai) : QWidget(pai) {
  setObjectName(QStringLiteral("corpoEditor"));
  auto* v = new QVBoxLayout(this);
  v->setSpacing(0);
  // Side by side the preview stands at the right; stacked it stands first, on top.
  _caixa = new QBoxLayout(QBoxLayout::TopToBottom);
  _caixa->setSpacing(12);
  _caixa->addWidget(previa, 2, Qt::AlignTop);
  _caixa->addWidget(controlos, 3, Qt::AlignTop);
  v->addLayout(_caixa);
  v->addStretch(1);
  v->setContentsMargins(margem, margem, margem, margem);
}

int CorpoEditor::larguraDisponivel() const {
  // Capped at larguraMax on wide windows, and kept from going negative when the body is narrower
  // than its two margins.
  return std::max(0, std::min(width() - 2 * margem, larguraMax));
}

int CorpoEditor::larguraCorpo() const {
  return width();
}

void CorpoEditor::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  _dispor();
}

void CorpoEditor::_dispor() {
  const int disponivel = larguraDisponivel();
  // Centres the content by widening the margins. If 800 of 1001 pixels are used and margem is
  // smaller than the rest, the left gets 100 and the right the odd pixel, 101.
  const int esquerda = std::max(margem, (width() - disponivel) / 2);
  const int direita = std::max(margem, width() - disponivel - esquerda);
  // Set only when they differ, since new margins invalidate the layout and this runs inside a
  // resize.
  if (layout()->contentsMargins() != QMargins(esquerda, margem, direita, margem))
    layout()->setContentsMargins(esquerda, margem, direita, margem);
  // The arrangement follows the width of the body itself; the margins and the cap only place the blocks.
  const bool lado = ladoALado(larguraCorpo());
  // Both the remembered state and the layout's real direction must agree before the work is
  // skipped, so a starting value of _ladoALado that does not match the layout still gets
  // corrected.
  if (lado == _ladoALado && _caixa->direction() == (lado ? QBoxLayout::RightToLeft : QBoxLayout::TopToBottom))
    return;
  _ladoALado = lado;
  _caixa->setDirection(lado ? QBoxLayout::RightToLeft : QBoxLayout::TopToBottom);
  _caixa->setSpacing(lado ? 24 : 12);
}

}  // namespace detalhe

// ------------------------------------------------------------------------------------------ EcraEditor

EcraEditor::EcraEditor(QWidget* pai) : EcraEditor(Sessao::eu(), pai) {}

// Editing starts from the session's current look. The widgets have to exist before the first
// _reconstruir, which uses them without checking.
EcraEditor::EcraEditor(Sessao& sessao, QWidget* pai) : kit::Pagina(pai), _sessao(sessao), _cos(sessao.cos()) {
  setObjectName(QStringLiteral("pagina"));
  _acoes = new kit::Acoes(this);
  // The look is already kept on this device when the server refuses it: the notice says both.
  _acoes->setAoFalhar([this](const QString& texto) {
    if (mostrada()) aviso(this, QStringLiteral("Saved on this device. Server: ") + texto);
  });
  // The busy state reaches the Save button through this connection, both when an action starts and
  // when it ends.
  connect(_acoes, &kit::Acoes::mudou, this, &EcraEditor::_reconstruir);
  _construir();
  _reconstruir();
}

int EcraEditor::corSelecionada() const {
  switch (_zona) {
    case Zona::corpo:
      return _cos.corpo;
    case Zona::roupa:
      return _cos.roupa;
    case Zona::rasto:
      return _cos.rasto;
    case Zona::bandeira:
      break;
  }
  // The flag has no single colour, so its zone shows the brush instead.
  return _pincel;
}

void EcraEditor::_construir() {
  auto* fora = new QVBoxLayout(this);
  fora->setContentsMargins(0, 0, 0, 0);
  fora->setSpacing(0);

  auto* barra = new kit::BarraTitulo(QStringLiteral("Customize"), this);
  _repor = kit::botao(QStringLiteral("Reset"), kit::EstiloBotao::texto, barra);
  _repor->setObjectName(QStringLiteral("repor"));
  _repor->setToolTip(QStringLiteral("Back to the default look (nothing is saved)"));
  _guardarBotao = kit::botao(QStringLiteral("Save"), kit::EstiloBotao::cheio, barra);
  _guardarBotao->setObjectName(QStringLiteral("guardar"));
  _guardarBotao->setToolTip(QStringLiteral("Save (Ctrl+S)"));
  _guardarBotao->setMinimumWidth(88);
  barra->adicionarDireita(_repor);
  barra->adicionarDireita(_guardarBotao);
  fora->addWidget(barra);

  // The controls, top to bottom.
  _controlos = new QWidget;
  _controlos->setObjectName(QStringLiteral("controlos"));
  _controlos->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* v = new QVBoxLayout(_controlos);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(16);

  // The segments stand in the order of Zona, because the index is cast to the enum on a choice and
  // back in _reconstruir.
  _seletor = new kit::Segmentos({{QStringLiteral("Body"), std::nullopt},
                                 {QStringLiteral("Clothes"), std::nullopt},
                                 {QStringLiteral("Bullet trail"), std::nullopt},
                                 {QStringLiteral("Team flag"), std::nullopt}},
                                _controlos);
  _seletor->setObjectName(QStringLiteral("seletorZona"));
  v->addWidget(_seletor);

  _paleta = new detalhe::Paleta(_controlos);
  v->addWidget(_paleta);

  _ferramentas = new QWidget(_controlos);
  auto* h = new QHBoxLayout(_ferramentas);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(8);
  _lapis = new detalhe::ChipFerramenta(QStringLiteral("Pencil"), true, _ferramentas);
  _lapis->setObjectName(QStringLiteral("lapis"));
  _lapis->setToolTip(QStringLiteral("Pencil (P)"));
  _encherChip = new detalhe::ChipFerramenta(QStringLiteral("Fill"), true, _ferramentas);
  _encherChip->setObjectName(QStringLiteral("encher"));
  _encherChip->setToolTip(QStringLiteral("Fill (F)"));
  _limpar = kit::botao(QStringLiteral("Clear"), kit::EstiloBotao::texto, _ferramentas);
  _limpar->setObjectName(QStringLiteral("limpar"));
  _limpar->setToolTip(QStringLiteral("The whole flag in the brush colour"));
  h->addWidget(_lapis);
  h->addWidget(_encherChip);
  h->addStretch(1);
  h->addWidget(_limpar);
  v->addWidget(_ferramentas);

  _tela = new detalhe::TelaBandeira(_controlos);
  v->addWidget(_tela);

  auto* nota =
      ecra::etiqueta(_controlos, 12, 400, kit::branco(0.5),
                     QStringLiteral("Your design is only for you (it is not an NFT). Other players see it "
                                    "online — offensive designs can be reported and hidden."));
  nota->setObjectName(QStringLiteral("notaEditor"));
  nota->setWordWrap(true);
  v->addWidget(nota);

  _previa = new detalhe::TelaPrevia;
  // Opening puts the keyboard on the zones, never on "Reset" (Space there would undo the work at once).
  setFocusProxy(_seletor);

  // Both blocks were made without a parent and are adopted through the body's layout, so they are
  // destroyed with it.
  _corpo = new detalhe::CorpoEditor(_controlos, _previa);
  fora->addWidget(kit::areaRolavel(_corpo, this), 1);

  // Keyboard order follows the reading order: zones, colours, tools, canvas.
  setTabOrder(_seletor, _paleta);
  setTabOrder(_paleta, _lapis);
  setTabOrder(_lapis, _encherChip);
  setTabOrder(_encherChip, _limpar);
  setTabOrder(_limpar, _tela);

  connect(_seletor, &kit::Segmentos::escolhido, this, [this](int i) { setZona(static_cast<Zona>(i)); });
  connect(_paleta, &detalhe::Paleta::tocada, this, &EcraEditor::_tocarCor);
  // _balde decides which chip is on, not the chips themselves. If a click unchecks the tool
  // already in use, _reconstruir checks it again.
  connect(_lapis, &QPushButton::clicked, this, [this] {
    _balde = false;
    _reconstruir();
  });
  connect(_encherChip, &QPushButton::clicked, this, [this] {
    _balde = true;
    _reconstruir();
  });
  connect(_limpar, &QPushButton::clicked, this, [this] { _mudarCos(cosmeticos::limpar(_cos, _pincel)); });
  connect(_tela, &detalhe::TelaBandeira::ponteiro, this, &EcraEditor::_pintar);
  connect(_repor, &QPushButton::clicked, this, [this] { _mudarCos(Cosmetico::padrao); });
  connect(_guardarBotao, &QPushButton::clicked, this, [this] { emFundo(_guardar()); });

  // The shortcuts work only while the focus is on this page or one of its children, so they do not
  // act on other screens.
  auto atalho = [this](const QKeySequence& tecla, auto acao) {
    auto* a = new QShortcut(tecla, this);
    a->setContext(Qt::WidgetWithChildrenShortcut);
    connect(a, &QShortcut::activated, this, acao);
  };
  // The tools are hidden outside the flag zone, so their keys do nothing there. Using click()
  // sends the key through the same handler as the mouse.
  atalho(QKeySequence(Qt::Key_P), [this] {
    if (_zona == Zona::bandeira) _lapis->click();
  });
  atalho(QKeySequence(Qt::Key_F), [this] {
    if (_zona == Zona::bandeira) _encherChip->click();
  });
  atalho(QKeySequence::Save, [this] {
    if (_guardarBotao->isEnabled()) _guardarBotao->click();
  });
}

void EcraEditor::setZona(Zona zona) {
  if (zona == _zona) return;
  _zona = zona;
  _reconstruir();
}

// In the first three zones a colour changes the design at once. In the flag zone it only loads the
// brush, and the design changes when the canvas is painted.
void EcraEditor::_tocarCor(int i) {
  if (i < 0 || i > 15) return;
  switch (_zona) {
    case Zona::corpo:
      _mudarCos(_cos.copyWith({.corpo = i}));
      return;
    case Zona::roupa:
      _mudarCos(_cos.copyWith({.roupa = i}));
      return;
    case Zona::rasto:
      _mudarCos(_cos.copyWith({.rasto = i}));
      return;
    case Zona::bandeira:
      break;
  }
  _pincel = i;
  _reconstruir();
}

void EcraEditor::_pintar(QPointF posicao, QSizeF tamanho) {
  // Written as a negated test so that NaN is refused as well as zero, before anything is divided
  // by it.
  if (!(tamanho.width() > 0) || !(tamanho.height() > 0)) return;
  // floor, not truncation: a drag just left of or above the canvas gives -1 and is ignored.
  const double fx = std::floor(posicao.x() / tamanho.width() * colunas);
  const double fy = std::floor(posicao.y() / tamanho.height() * linhas);
  // A position exactly on the right edge gives fx equal to colunas, one past the last column, and
  // is dropped here before the cast to int.
  if (!(fx >= 0 && fy >= 0 && fx < colunas && fy < linhas)) return;
  const int x = static_cast<int>(fx);
  const int y = static_cast<int>(fy);
  if (_balde) {
    _encher(x, y);
    return;
  }
  // A drag reports many positions inside the same cell, and this test keeps them from rebuilding
  // the page each time.
  if (_cos.pixel(x, y) != _pincel) _mudarCos(_cos.comPixel(x, y, _pincel));
}

void EcraEditor::_encher(int x, int y) {
  // An empty result means there is nothing to fill, and the design and page stay untouched.
  if (auto novo = cosmeticos::encher(_cos, x, y, _pincel)) _mudarCos(std::move(*novo));
}

// Going through the runner keeps Save disabled while the step runs and sends a failure to the
// handler set in the constructor.
QCoro::Task<void> EcraEditor::_guardar() {
  kit::Acoes::Fazer passo = [this] { return _passoGuardar(); };
  co_await _acoes->correr(QStringLiteral("guardar"), std::move(passo));
}

QCoro::Task<void> EcraEditor::_passoGuardar() {
  // The page may be closed or destroyed while the server answers, so the notice needs both the
  // pointer and mostrada().
  QPointer<EcraEditor> self(this);
  co_await _sessao.guardarCos(_cos);
  if (self && mostrada()) aviso(this, QStringLiteral("Saved."));
}

void EcraEditor::_mudarCos(Cosmetico cos) {
  _cos = std::move(cos);
  _reconstruir();
}

// Can be called at any time and in any state, because it sets every widget from _zona, _cos,
// _pincel, _balde and the runner instead of applying a difference.
void EcraEditor::_reconstruir() {
  ++_reconstrucoes;
  _seletor->setSelecionado(static_cast<int>(_zona));
  _paleta->setSelecionada(corSelecionada());
  const bool bandeira = _zona == Zona::bandeira;
  _ferramentas->setVisible(bandeira);
  _tela->setVisible(bandeira);
  // The chips are touched only when they differ from _balde. updateGeometry then asks the layout
  // to measure them again, as a checked chip may need another width.
  if (_lapis->isChecked() != !_balde || _encherChip->isChecked() != _balde) {
    _lapis->setChecked(!_balde);
    _encherChip->setChecked(_balde);
    _lapis->updateGeometry();
    _encherChip->updateGeometry();
  }
  _tela->setCos(_cos);
  _previa->setCos(_cos);
  _guardarBotao->setEnabled(!_acoes->ocupado());
}

}  // namespace skirmara
