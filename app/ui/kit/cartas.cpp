// Card tiles, origin badge and coins.
#include "ui/kit/cartas.h"

#include <array>

#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QSet>
#include <QVBoxLayout>
#include <QtMath>

#include "rede/sessao.h"
#include "ui/kit/disposicao.h"
#include "ui/kit/ecra_comum.h"
#include "ui/kit/icones.h"
#include "ui/kit/recursos.h"
#include "ui/kit/tema.h"

namespace skirmara {

namespace {

// Paints the card tiles, the origin badge and the coin count, and builds the frame of a one-card
// row. A tile gets its picture from imagemCarta, which all tiles share along with two stores: Qt's
// pixmap cache, keyed by path and pixel size, and the set of paths that failed to load. The tile's
// border takes its colour from this table, indexed by rarity minus one. The coin count reads the
// session again on each change signal, and the row builder hands its layouts back for the caller
// to fill.
constexpr std::array<QRgb, 13> coresRaridade = {
    0xFF8D949C, 0xFF56C271, 0xFF3D8BFF, 0xFF22D3E6, 0xFFA46BFF, 0xFFE255F5, 0xFFF7931A,
    0xFFFF4D5E, 0xFFFFF2B3, 0xFFC9A26B, 0xFF7B6CFF, 0xFFF1D27A, 0xFFF7931A,
};

// Pictures that failed to load, so a list of tiles does not retry the disk on every paint.
QSet<QString>& faltam() {
  // Nothing takes a path out again, so one failed load lasts until the program ends. The set has
  // no lock and is meant for the GUI thread, like the pixmaps.
  static QSet<QString> s;
  return s;
}

// The card's picture scaled to cover `tamanho` device pixels; a null pixmap when it cannot be loaded.
QPixmap imagemCarta(const Carta& carta, QSize tamanho) {
  const QString caminho = kit::caminhoRecurso(QString::fromStdString(carta.imagem()));
  if (faltam().contains(caminho)) return {};
  // The size is part of the key, so the same card at two tile sizes or screen scales holds two
  // entries.
  const QString chave =
      QStringLiteral("carta:%1:%2x%3").arg(caminho).arg(tamanho.width()).arg(tamanho.height());
  QPixmap pm;
  if (QPixmapCache::find(chave, &pm)) return pm;
  QImageReader leitor(caminho);
  QImage img = leitor.read();
  if (img.isNull()) {
    faltam().insert(caminho);
    return {};
  }
  // Scales until both sides cover the target, then cuts the surplus evenly: a 100x160 picture for
  // 50x70 becomes 50x80 and loses 5 px at the top and at the bottom.
  img = img.scaled(tamanho, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  const QRect corte((img.width() - tamanho.width()) / 2, (img.height() - tamanho.height()) / 2,
                    tamanho.width(), tamanho.height());
  pm = QPixmap::fromImage(img.copy(corte));
  QPixmapCache::insert(chave, pm);
  return pm;
}

}  // namespace

QColor corRaridade(int raridade) {
  // The upper limit is the last index of coresRaridade and has to change with the table's length.
  const int i = std::clamp(raridade - 1, 0, 12);
  return QColor::fromRgba(coresRaridade[static_cast<size_t>(i)]);
}

// --- CartaMini ---

CartaMini::CartaMini(std::optional<Carta> carta, double largura, bool destaque, QWidget* pai)
    : QWidget(pai), _carta(std::move(carta)), _largura(largura), _destaque(destaque) {
  setFixedSize(sizeHint());
}

QSize CartaMini::sizeHint() const {
  // Rounded up so that the fractional tile fits: a width of 44 gives a height of 61.6, hence 62.
  return {qCeil(_largura), qCeil(altura())};
}

QColor CartaMini::corBorda() const {
  return _carta ? corRaridade(_carta->raridade) : kit::branco(0.12);
}

// Answers by loading the picture at logical size, so it may read the disk, and on a scaled screen
// it fills a different cache entry from paintEvent's.
bool CartaMini::temImagem() const {
  if (!_carta) return false;
  return !imagemCarta(*_carta, sizeHint()).isNull();
}

void CartaMini::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF area(0, 0, _largura, altura());
  QPainterPath forma;
  forma.addRoundedRect(area, 6, 6);
  p.fillPath(forma, kit::cor(kit::cores::superficie));

  // The clip gives the picture its rounded corners; it is undone before the border, whose smooth
  // outer edge it would otherwise cut.
  p.save();
  p.setClipPath(forma);
  const double lado = _largura * 0.5;
  const QRectF centro(area.center().x() - lado / 2, area.center().y() - lado / 2, lado, lado);
  if (!_carta) {
    kit::desenharIcone(p, kit::Icone::mais, centro, kit::branco(0.24));
  } else {
    const qreal dpr = devicePixelRatioF();
    // Asks for device pixels to keep the picture sharp: at a scale of 2, a 44 px tile needs
    // 88x124.
    const QSize px(qCeil(area.width() * dpr), qCeil(area.height() * dpr));
    QPixmap pm = imagemCarta(*_carta, px);
    if (!pm.isNull()) {
      p.drawPixmap(area, pm, QRectF(pm.rect()));
    } else {
      kit::desenharIcone(p, kit::Icone::carta, centro, kit::branco(0.38));
    }
  }
  p.restore();

  const double w = larguraBorda();
  p.setPen(QPen(corBorda(), w));
  p.setBrush(Qt::NoBrush);
  // The pen straddles its path, so the path moves in by half the width: a 2 px border is inset by
  // 1 with a radius of 5, and stays inside the tile.
  p.drawRoundedRect(area.adjusted(w / 2, w / 2, -w / 2, -w / 2), 6 - w / 2, 6 - w / 2);
}

// --- SeloOrigem ---

SeloOrigem::SeloOrigem(bool nft, QWidget* pai) : QWidget(pai), _nft(nft) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFixedSize(sizeHint());
}

QString SeloOrigem::texto() const {
  return _nft ? QStringLiteral("NFT") : QStringLiteral("GAME ITEM");
}

QSize SeloOrigem::sizeHint() const {
  const QFontMetrics fm(kit::fonte(10, QFont::ExtraBold));
  // Fixed room around the text: one 40 px wide gives a badge of 54.
  return {fm.horizontalAdvance(texto()) + 12 + 2, fm.height() + 2 + 2};
}

void SeloOrigem::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts the 1 px outline on whole pixels.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QColor texto, borda, fundo;
  if (_nft) {
    texto = kit::cor(kit::cores::secundario);
    borda = texto;
    fundo = kit::comOpacidade(kit::cores::secundario, 0.18);
  } else {
    texto = kit::branco(0.70);
    borda = kit::branco(0.38);
    fundo = kit::branco(0.24 * 0.18);
  }
  p.setPen(QPen(borda, 1));
  p.setBrush(fundo);
  p.drawRoundedRect(r, 4, 4);
  p.setPen(texto);
  p.setFont(kit::fonte(10, QFont::ExtraBold));
  // The local colour texto hides the method of the same name, hence the explicit this.
  p.drawText(rect(), Qt::AlignCenter, this->texto());
}

// --- Moedas ---

Moedas::Moedas(QWidget* pai) : Moedas(Sessao::eu(), pai) {}

Moedas::Moedas(Sessao& sessao, QWidget* pai) : QWidget(pai), _sessao(&sessao) {
  auto* linha = new QHBoxLayout(this);
  linha->setContentsMargins(12, 0, 12, 0);
  linha->setSpacing(4);
  auto* moeda = kit::rotuloIcone(kit::Icone::moeda, kit::cor(kit::cores::secundario), 20, this);
  moeda->setObjectName(QStringLiteral("iconeMoeda"));
  _numero = new QLabel(this);
  _numero->setObjectName(QStringLiteral("numeroMoedas"));
  _numero->setFont(kit::fonte(15, QFont::ExtraBold));
  _numero->setStyleSheet(QStringLiteral("color: #F1D27A;"));
  linha->addWidget(moeda);
  linha->addWidget(_numero);
  connect(&sessao, &Sessao::mudou, this, &Moedas::_atualizar);
  // The signal only tells of later changes, so the first number is read here.
  _atualizar();
}

QString Moedas::texto() const {
  return _numero->text();
}

void Moedas::_atualizar() {
  // If the session has been destroyed, the pointer is null and the last number stays.
  if (_sessao) _numero->setText(ecra::textoMoedas(_sessao->moeda()));
}

LinhaCarta montarLinhaCarta(QWidget* w, const QString& nome, const Carta* carta, const QString& titulo,
                            int margemDireita) {
  w->setObjectName(nome);
  // Makes a plain QWidget paint the background its style sheet gives it.
  w->setAttribute(Qt::WA_StyledBackground);
  // The rule is tied to the object name; without the selector the tile and labels inside would
  // inherit the panel's border too.
  w->setStyleSheet(QStringLiteral("#%1 { background: #151515; border: 1px solid rgba(255,255,255,20);"
                                  " border-radius: 12px; }")
                       .arg(nome));
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(12, 10, margemDireita, 10);
  l->setSpacing(12);
  l->addWidget(new CartaMini(carta ? std::optional<Carta>(*carta) : std::nullopt, 44, false, w), 0,
               Qt::AlignTop);
  auto* col = new QVBoxLayout;
  col->setSpacing(2);
  auto* t = ecra::etiqueta(w, 14, 600, Qt::white, titulo);
  t->setObjectName(QStringLiteral("tituloLinha"));
  // The title keeps its own height and its text at the top, so the gap to the subtitle is the same on
  // every row whatever the row's height.
  t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  t->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  col->addWidget(t);
  return {l, col};
}

}  // namespace skirmara
