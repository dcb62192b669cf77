// Bottom sheet with a grab handle, at most 560 pixels wide, centred along the bottom edge.
#include "ui/kit/folha.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/kit/controles.h"
#include "ui/kit/tema.h"

namespace skirmara::kit {

namespace {
// A thin strip that paints the sheet's grab handle. It has no mouse handling of its own, and its
// fixed height of 12 lets the layout set only its width.
class Pega : public QWidget {
 public:
  explicit Pega(QWidget* pai) : QWidget(pai) { setFixedHeight(12); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(branco(0.24));
    // Half of the pill's 36 pixels is taken from the middle: in a strip 528 wide it runs from 246
    // to 282.
    p.drawRoundedRect(QRectF(width() / 2.0 - 18, 2, 36, 4), 2, 2);
  }
};
}  // namespace

Folha::Folha(QWidget* contexto, const QString& titulo) : Sobreposicao(contexto) {
  auto* col = new QVBoxLayout(painel());
  col->setContentsMargins(16, 8, 16, 24);
  col->setSpacing(6);
  col->addWidget(new Pega(painel()));
  if (!titulo.isEmpty()) {
    auto* t = new QLabel(titulo, painel());
    t->setObjectName(QStringLiteral("tituloFolha"));
    t->setTextFormat(Qt::PlainText);  // a player's or clan's name from the server
    t->setFont(fonte(16, QFont::Bold));
    t->setContentsMargins(8, 4, 8, 6);
    t->setWordWrap(true);
    col->addWidget(t);
  }
  // The nested layout comes after the handle and the title, and adicionarOpcao appends to it.
  // Content for above the options must therefore be added before the first option.
  _corpo = new QVBoxLayout;
  _corpo->setSpacing(2);
  col->addLayout(_corpo);
}

QPushButton* Folha::adicionarOpcao(const QString& rotulo, int resposta, std::optional<Icone> ic) {
  auto* b = new QPushButton(rotulo, painel());
  b->setCursor(Qt::PointingHandCursor);
  b->setStyleSheet(QStringLiteral(
      "QPushButton { text-align: left; background: transparent; border: none; border-radius: 10px;"
      " padding: 0 12px; min-height: 46px; font-size: 15px; font-weight: 500; color: #FFFFFF; }"
      "QPushButton:hover { background: rgba(255,255,255,16); }"));
  if (ic) {
    b->setIcon(icone(*ic, branco(0.8), 20));
    b->setIconSize(QSize(20, 20));
  }
  _corpo->addWidget(b);
  // The number is captured by value, so each button keeps its own answer for responder.
  connect(b, &QPushButton::clicked, this, [this, resposta] { responder(resposta); });
  return b;
}

void Folha::disporPainel() {
  const int w = qMin(560, width());
  painel()->setFixedWidth(w);
  // The extra 12 pixels are the part pushed below the edge. In an 800 by 600 overlay with a size
  // hint of 300, the panel is 560 by 312 at (120, 300), and 300 pixels of it show.
  const int h = qMin(height() - 48, painel()->layout()->sizeHint().height() + 12);
  // The minimum of 60 wins over the cap: an overlay 100 high caps the panel at 52, yet it gets 60.
  painel()->setFixedHeight(qMax(60, h));
  // The bottom corners hide below the edge, so only the top ones show as rounded.
  painel()->move((width() - w) / 2, height() - painel()->height() + 12);
}

QCoro::Task<std::optional<int>> escolherNaFolha(QWidget* contexto, QString titulo, QStringList opcoes) {
  auto* f = new Folha(contexto, titulo);
  // The position in the list is the answer, so the result indexes straight into opcoes.
  for (int i = 0; i < opcoes.size(); ++i) f->adicionarOpcao(opcoes[i], i);
  co_return co_await f->mostrar();
}

}  // namespace skirmara::kit
