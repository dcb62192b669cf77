// The inventory: loadout sets and slots, the set used in matches, and the game items.
#include "ui/ecras/ecra_inventario.h"

#include <cmath>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "logic/protocolo/api_mercado.h"
#include "platform/relogio.h"
#include "platform/tarefas.h"
#include "rede/sessao.h"
#include "ui/kit/acoes.h"
#include "ui/kit/carga.h"
#include "ui/kit/cartas.h"
#include "ui/kit/controles.h"
#include "ui/kit/dialogos.h"
#include "ui/kit/disposicao.h"
#include "ui/kit/ecra_comum.h"
#include "ui/kit/folha.h"
#include "ui/kit/icones.h"
#include "ui/kit/tema.h"

namespace skirmara {

namespace api = protocolo::api;
using ecra::etiqueta;

namespace {

// Strings from the logic layer are UTF-8 in std::string; fromStdString decodes them as such, so
// accented card names and slot names come out whole.
QString q(const std::string& s) {
  return QString::fromStdString(s);
}

// The share of a card's advantage that a game item gives. It is passed to resumo wherever the card
// is not an NFT, while NFT cards pass 1.0, so the effect text shows what the player really gets.
constexpr double terco = 1.0 / 3.0;

// A chevron pointing right: the row opens the chooser.
class Chevron : public QWidget {
 public:
  explicit Chevron(QWidget* pai) : QWidget(pai) { setFixedSize(20, 20); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The theme has a chevron pointing down, so the painter moves to the middle of the widget and
    // turns by -90 degrees. With y growing downwards, that takes the tip from (0, 1) to (1, 0),
    // which is to the right. The icon's rectangle is centred on the origin so that it turns in
    // place.
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(-90);
    kit::desenharIcone(p, kit::Icone::chevronBaixo, QRectF(-9, -9, 18, 18), kit::branco(0.6));
  }
};

// The lock and its hours; drawn with the theme's padlock, since emoji fonts are not everywhere.
class Cadeado : public QWidget {
 public:
  Cadeado(int horas, QWidget* pai) : QWidget(pai), _texto(QString::number(horas) + QStringLiteral("h")) {
    // The font is set before the size because the width is measured with it: 18 for the padlock, 4
    // of gap, the text, and 2 to spare. paintEvent relies on the same sums, starting the text at
    // 22.
    setFont(kit::fonte(13, QFont::DemiBold));
    setFixedSize(18 + 4 + QFontMetrics(font()).horizontalAdvance(_texto) + 2, 22);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    kit::desenharIcone(p, kit::Icone::cadeado, QRectF(0, 2, 18, 18), kit::branco(0.6));
    p.setPen(kit::branco(0.7));
    p.setFont(font());
    p.drawText(QRectF(22, 0, width() - 22, height()), Qt::AlignVCenter | Qt::AlignLeft, _texto);
  }

 private:
  QString _texto;
};

// Makes a label let the mouse through, so that hovering and clicking on the text count as hovering
// and clicking on the row under it. Returns the same label so it can wrap a call in place.
QLabel* transparente(QLabel* l) {
  l->setAttribute(Qt::WA_TransparentForMouseEvents);
  return l;
}

// A card name with its origin badge beside it.
QWidget* nomeComSelo(const QString& nome, bool nft, QWidget* pai, QLabel** rotulo = nullptr) {
  auto* w = new QWidget(pai);
  w->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(6);
  auto* n = etiqueta(w, 14, 600, Qt::white, nome);
  n->setMinimumWidth(0);
  // With the Ignored policy the label may shrink below its text in a narrow row, and the maximum
  // width stops it growing beyond the text, which keeps the badge right beside the name. The cap
  // is taken from the text set here, so changing the text later would also need a new maximum.
  n->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  n->setMaximumWidth(n->sizeHint().width());
  l->addWidget(n, 1);
  l->addWidget(new SeloOrigem(nft, w), 0, Qt::AlignVCenter);
  l->addStretch(0);
  if (rotulo) *rotulo = n;
  return w;
}

// The slot chooser: 70 % of the screen's height, its options scrolling under the heading.
class FolhaLugar : public kit::Folha {
 public:
  FolhaLugar(QWidget* contexto, const QString& titulo) : kit::Folha(contexto, titulo) {
    // The heading is found by its object name; if the sheet has no such label, the font simply
    // stays as it was.
    if (auto* t = painel()->findChild<QLabel*>(QStringLiteral("tituloFolha")))
      t->setFont(kit::fonte(20, QFont::Bold));
    auto* aviso = etiqueta(painel(), 13, 500, kit::cor(kit::cores::primario),
                           QStringLiteral("After this you cannot change the slot for 24 h."));
    aviso->setWordWrap(true);
    aviso->setContentsMargins(8, 0, 8, 8);
    corpo()->addWidget(aviso);
    auto* interior = new QWidget;
    _lista = new QVBoxLayout(interior);
    _lista->setContentsMargins(0, 0, 0, 0);
    _lista->setSpacing(2);
    corpo()->addWidget(kit::areaRolavel(interior, painel()), 1);
    // The panel has a fixed height, so the body is given the stretch and the option list takes up
    // whatever the heading leaves.
    if (auto* col = qobject_cast<QVBoxLayout*>(painel()->layout())) col->setStretchFactor(corpo(), 1);
  }
  QVBoxLayout* lista() const { return _lista; }

  // Adds one option and ties it to the number that awaiting mostrar() gives back when it is
  // clicked. The height is the larger of the row's hint and the minimum, plus 12 for the 6 pixel
  // margins above and below: a hint of 40 gives 62 + 12 = 74, a hint of 80 gives 92.
  void adicionar(QWidget* linha, int resposta, int minimo = 62) {
    auto* b = new QPushButton(_lista->parentWidget());
    b->setCursor(Qt::PointingHandCursor);
    // The height goes in the sheet too: the application's sheet would otherwise cap a button's height.
    const int alto = qMax(linha->sizeHint().height(), minimo) + 12;
    b->setStyleSheet(
        QStringLiteral("QPushButton { text-align: left; background: transparent; border: none;"
                       " border-radius: 10px; min-height: %1px; max-height: %1px; padding: 0; }"
                       "QPushButton:hover, QPushButton:focus { background: rgba(255,255,255,16); }")
            .arg(alto));
    auto* l = new QHBoxLayout(b);
    l->setContentsMargins(10, 6, 10, 6);
    linha->setParent(b);
    // Without this the row's own widgets would receive the mouse over the button, and its hover
    // style and click would depend on where the pointer lands.
    linha->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->addWidget(linha);
    b->setFixedHeight(alto);
    _lista->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, resposta] { responder(resposta); });
  }
  // Call this after the last option. The stretch pushes the options to the top, and anything added
  // later would land beneath it.
  void fim() { _lista->addStretch(1); }

 protected:
  // Places the panel at the bottom, centred, with its last 12 pixels below the window's edge. For
  // a height of 800 the panel is 560 + 12 = 572 high and starts at 800 - 572 + 12 = 240, which
  // leaves 560 visible. The width stops at 560.
  void disporPainel() override {
    const int w = qMin(560, width());
    painel()->setFixedWidth(w);
    painel()->setFixedHeight(qMax(120, qMin(height() - 24, qRound(height() * 0.7)) + 12));
    painel()->move((width() - w) / 2, height() - painel()->height() + 12);
  }

 private:
  QVBoxLayout* _lista = nullptr;
};

// A candidate of the chooser: tile, name with badge, and the effect.
QWidget* linhaCandidato(const inventario::Candidato& c) {
  // The widget is made without a parent; FolhaLugar::adicionar puts it inside its button, which
  // then owns it. A candidate without a card still gets a row, with an empty tile, its name and a
  // blank effect.
  auto* w = new QWidget;
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(12);
  l->addWidget(new CartaMini(c.carta ? std::optional<Carta>(*c.carta) : std::nullopt, 44, c.nft, w));
  auto* col = new QVBoxLayout;
  col->setSpacing(2);
  col->addStretch(1);
  col->addWidget(nomeComSelo(q(c.nome), c.nft, w));
  auto* r =
      etiqueta(w, 12, 400, kit::branco(0.6), c.carta ? q(c.carta->resumo(c.nft ? 1.0 : terco)) : QString());
  r->setWordWrap(true);
  col->addWidget(r);
  col->addStretch(1);
  l->addLayout(col, 1);
  return w;
}

}  // namespace

namespace detalhe {

// ------------------------------------------------------------------------------------------ LinhaLugar

LinhaLugar::LinhaLugar(const std::string& lugar, const inventario::Entrada* entrada,
                       const inventario::Carteira& carteira, bool cartasLivres, std::int64_t agoraMs,
                       QWidget* pai)
    : QWidget(pai), _lugar(lugar) {
  // The entry is copied into the row, so the later choice does not depend on the pointer that was
  // passed in.
  if (entrada) _entrada = *entrada;
  // A slot can be filled and still have no known card. Such a slot reads "Empty" below, but it
  // keeps its entry, so the chooser still offers to empty it.
  const Carta* carta = entrada ? entrada->carta() : nullptr;
  const bool nft = entrada && entrada->nft;
  // The hours left are worked out once, from the time passed in, and must be set before the end of
  // the constructor, where the row becomes either tappable or locked.
  _horas = inventario::horasBloqueio(entrada, agoraMs);

  setAttribute(Qt::WA_Hover);
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(12, 10, 14, 10);
  l->setSpacing(12);
  _tile = new CartaMini(carta ? std::optional<Carta>(*carta) : std::nullopt, 44, nft, this);
  _tile->setAttribute(Qt::WA_TransparentForMouseEvents);
  l->addWidget(_tile, 0, Qt::AlignTop);

  auto* col = new QVBoxLayout;
  col->setSpacing(2);
  col->addWidget(transparente(
      etiqueta(this, 14, 700, kit::cor(kit::cores::secundario), q(inventario::nomeLugar(lugar)))));
  if (!carta) {
    _nome = transparente(etiqueta(this, 13, 400, kit::branco(0.5), QStringLiteral("Empty")));
    col->addWidget(_nome);
  } else {
    col->addWidget(nomeComSelo(q(carta->nome), nft, this, &_nome));
    _resumo = transparente(etiqueta(this, 12, 400, kit::branco(0.6), q(carta->resumo(nft ? 1.0 : terco))));
    _resumo->setWordWrap(true);
    col->addWidget(_resumo);
    // The warning needs all three conditions: an NFT card, the free-card setting off, and a wallet
    // without that card. Game items do not depend on the wallet and so do not get it.
    if (nft && !cartasLivres && !carteira.count(carta->id)) {
      _fora = transparente(etiqueta(this, 12, 600, kit::cor(kit::cores::primario),
                                    QStringLiteral("Not in your wallet — does not count")));
      _fora->setWordWrap(true);
      col->addWidget(_fora);
    }
  }
  col->addStretch(1);
  l->addLayout(col, 1);

  // Only a tappable row takes keyboard focus. A locked one keeps the default policy, so Tab passes
  // over it, and it shows the padlock and a tooltip with the hours instead of the chevron.
  if (tocavel()) {
    l->addWidget(new Chevron(this), 0, Qt::AlignVCenter);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(q(inventario::nomeLugar(lugar)));
  } else {
    auto* c = new Cadeado(_horas, this);
    l->addWidget(c, 0, Qt::AlignVCenter);
    setToolTip(QStringLiteral("Can change in %1 h").arg(_horas));
    setAccessibleName(textoCadeado());
  }
}

// Gives the lock as text, for instance "🔒 5h" for five hours left, and an empty string when the
// row is tappable.
QString LinhaLugar::textoCadeado() const {
  if (tocavel()) return {};
  return QStringLiteral("🔒 %1h").arg(_horas);
}

void LinhaLugar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half pixel inset puts the middle of the 1 pixel pen on pixel centres, so the border is
  // sharp and is not clipped at the widget's edge.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(hasFocus() ? kit::comOpacidade(kit::cores::primario, 0.8) : kit::branco(0.08), 1));
  p.setBrush(kit::cor(_sobre && tocavel() ? kit::cores::superficieAlta : kit::cores::superficie));
  p.drawRoundedRect(r, kit::medidas::raio, kit::medidas::raio);
}

void LinhaLugar::mouseReleaseEvent(QMouseEvent* e) {
  QWidget::mouseReleaseEvent(e);
  // The tap counts on release and only inside the row, so a press can be called off by dragging
  // away before letting go.
  if (tocavel() && rect().contains(e->position().toPoint()) && e->button() == Qt::LeftButton) emit tocada();
}

void LinhaLugar::keyPressEvent(QKeyEvent* e) {
  // Does for the keyboard what a click does for the mouse. On a locked row these keys go to the
  // base class, which leaves them for the parent widget.
  if (tocavel() && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)) {
    emit tocada();
    return;
  }
  QWidget::keyPressEvent(e);
}

void LinhaLugar::enterEvent(QEnterEvent* e) {
  _sobre = true;
  update();
  QWidget::enterEvent(e);
}

void LinhaLugar::leaveEvent(QEvent* e) {
  _sobre = false;
  update();
  QWidget::leaveEvent(e);
}

// ------------------------------------------------------------------------------------------- LinhaItem

LinhaItem::LinhaItem(inventario::ItemJogo item, QWidget* pai)
    : QWidget(pai), _item(std::move(item)), _acoes(inventario::acoes(_item)) {
  const Carta* carta = _item.carta();
  const auto [l, col] = montarLinhaCarta(this, QStringLiteral("linhaItem"), carta, q(_item.nome), 8);
  // The price line always has the reference and the burn value; the market price and the equipped
  // mark are added only when they apply.
  QString linha2 = QStringLiteral("Reference ") + ecra::textoMoedasDado(_item.referencia) +
                   QStringLiteral(" · burn for ") + ecra::textoMoedasDado(_item.queima);
  if (_item.listado)
    linha2 += QStringLiteral(" · on market for ") + ecra::textoMoedasDado(_item.precoAnuncio);
  if (_item.equipado) linha2 += QStringLiteral(" · equipped");
  // Game items count for a third, so the effect is summed up with terco. The line break stays even
  // when the card is unknown, leaving the first line blank above the prices.
  _sub = etiqueta(this, 12, 400, kit::branco(0.6),
                  (carta ? q(carta->resumo(terco)) : QString()) + QStringLiteral("\n") + linha2);
  _sub->setWordWrap(true);
  _sub->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Up to three lines: a long server text is cut rather than pushing the row open.
  _sub->setMaximumHeight(QFontMetrics(_sub->font()).lineSpacing() * 3 + 2);
  col->addWidget(_sub);
  col->addStretch(1);
  l->addLayout(col, 1);

  _menu = kit::botaoIcone(kit::Icone::maisOpcoes, QStringLiteral("Actions"), this);
  // An item with no possible action keeps its button, disabled, so the rows stay aligned and the
  // tooltip can say why.
  if (_acoes.empty()) {
    _menu->setEnabled(false);
    _menu->setToolTip(QStringLiteral("Equipped: take it out of your sets to sell or burn it."));
  }
  l->addWidget(_menu, 0, Qt::AlignVCenter);
  connect(_menu, &QPushButton::clicked, this, [this] { emFundo(_abrirMenu()); });
}

// Builds one label per action, in the order of _acoes, because _abrirMenu uses the chosen position
// as an index into _acoes. With "vender" and "queimar", position 1 means "queimar". A new action
// needs a label here too, or the later positions would point at the wrong action.
QStringList LinhaItem::rotulos() const {
  QStringList r;
  for (const auto& a : _acoes) {
    if (a == "vender") r << QStringLiteral("Sell on market");
    if (a == "cancelar") r << QStringLiteral("Remove from market");
    if (a == "queimar")
      r << QStringLiteral("Burn for ") + ecra::textoMoedasDado(_item.queima) + QStringLiteral(" coins");
  }
  return r;
}

QCoro::Task<void> LinhaItem::_abrirMenu() {
  // A reload can destroy this row while its menu is open, so the pointer is checked before _acoes
  // is touched. A menu closed without a choice gives no value and ends here too.
  QPointer<LinhaItem> self(this);
  const auto i = co_await kit::menu(_menu, rotulos());
  if (!self || !i || *i < 0 || *i >= static_cast<int>(_acoes.size())) co_return;
  emit escolhida(_acoes[*i]);
}

}  // namespace detalhe

// -------------------------------------------------------------------------------------- EcraInventario

EcraInventario::EcraInventario(int abaInicial, QWidget* pai)
    : EcraInventario(abaInicial, Sessao::eu(), pai) {}

// The order matters: _construir makes the columns that _mostrar fills. If the session already
// holds an inventory, its active set is shown at once and the page is marked as having content, so
// the reload started at the end runs behind something readable.
EcraInventario::EcraInventario(int abaInicial, Sessao& sessao, QWidget* pai)
    : kit::Pagina(pai), _sessao(sessao), _acoes(new kit::Acoes(this)) {
  setObjectName(QStringLiteral("pagina"));
  _construir(abaInicial);
  connect(&_sessao, &Sessao::mudou, this, &EcraInventario::_mostrar);
  if (_sessao.inventario()) {
    _conjunto = _sessao.inventario()->lugares.ativo;
    _carga->setTemConteudo(true);
  }
  _mostrar();
  _carga->recarregar();
}

void EcraInventario::_construir(int abaInicial) {
  auto* fora = new QVBoxLayout(this);
  fora->setContentsMargins(0, 0, 0, 0);
  fora->setSpacing(0);
  auto* barra = new kit::BarraTitulo(QStringLiteral("Inventory"), this);
  barra->adicionarDireita(new Moedas(_sessao, barra));
  auto* atualizar = kit::botaoIcone(kit::Icone::atualizar, QStringLiteral("Refresh"), barra);
  barra->adicionarDireita(atualizar);
  fora->addWidget(barra);

  // The two tabs, underlined in orange when selected.
  auto* abas = new QWidget(this);
  auto* la = new QHBoxLayout(abas);
  la->setContentsMargins(kit::medidas::l, 0, kit::medidas::l, 0);
  la->setSpacing(0);
  la->addStretch(1);
  for (const QString& t : {QStringLiteral("Loadout"), QStringLiteral("Game items")}) {
    auto* b = new QPushButton(t, abas);
    b->setCheckable(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumWidth(150);
    b->setStyleSheet(QStringLiteral(
        "QPushButton { background: transparent; border: none; border-radius: 0px;"
        " border-bottom: 2px solid rgba(255,255,255,20);"
        " color: rgba(255,255,255,150); font-size: 15px; font-weight: 600; padding: 10px 18px; }"
        "QPushButton:hover { color: white; }"
        "QPushButton:checked { color: #F7931A; border-bottom: 2px solid #F7931A; }"));
    // The index is read before the button is appended, so the first tab gets 0 and the second 1,
    // matching the order of the pages in the stack.
    const int i = static_cast<int>(_abas.size());
    connect(b, &QPushButton::clicked, this, [this, i] { setAba(i); });
    la->addWidget(b);
    _abas << b;
  }
  la->addStretch(1);
  fora->addWidget(abas);

  _paginas = new QStackedWidget;
  auto* colA = new kit::ColunaCentrada(620, kit::medidas::l);
  // The scroll areas inside the columns are kept because each rebuild reads the scroll position
  // first and puts it back afterwards.
  _rolarLoadout = colA->findChild<QScrollArea*>();
  _colLoadout = qobject_cast<QVBoxLayout*>(colA->conteudo()->layout());
  auto* colB = new kit::ColunaCentrada(620, kit::medidas::l);
  _rolarItens = colB->findChild<QScrollArea*>();
  _colItens = qobject_cast<QVBoxLayout*>(colB->conteudo()->layout());
  _paginas->addWidget(colA);
  _paginas->addWidget(colB);

  _carga = new kit::Carga(
      _paginas, [this] { return _carregar(); }, this);
  _carga->puxarParaAtualizar(_rolarLoadout);
  // A failed reload over a held inventory keeps it on screen and says nothing.
  _carga->setFalhaRecarga(kit::Carga::FalhaRecarga::silencio);
  fora->addWidget(_carga, 1);
  connect(atualizar, &QPushButton::clicked, _carga, &kit::Carga::recarregar);
  // This comes last because setAba uses both the tab buttons and the stacked pages.
  setAba(abaInicial);
}

// Out-of-range values go to the nearest tab: -2 gives 0 and 5 gives 1. All the buttons are set
// again because a click toggles a checkable button; without this, clicking the current tab would
// remove its underline.
void EcraInventario::setAba(int aba) {
  _aba = qBound(0, aba, 1);
  for (int i = 0; i < _abas.size(); ++i) _abas[i]->setChecked(i == _aba);
  _paginas->setCurrentIndex(_aba);
}

// Changes only the set being viewed and sends nothing to the server. An index out of range is put
// right in _mostrarLoadout.
void EcraInventario::setConjunto(int conjunto) {
  _conjunto = conjunto;
  _mostrar();
}

// Fetches the inventory, shows it, then refreshes the profile. The screen may be closed during
// either wait, so self is checked after each one before a member is used.
QCoro::Task<void> EcraInventario::_carregar() {
  QPointer<EcraInventario> self(this);
  Sessao& s = _sessao;
  const api::Inventario inv = co_await s.carregarInventario();
  if (!self) co_return;
  // Every reload shows the set used in matches. The inventory is on screen from here on, so a failing
  // profile request after it cannot put the error page in its place.
  _conjunto = inv.lugares.ativo;
  // Forgetting what was last shown forces a full redraw, so the lock hours are worked out again
  // even when the inventory came back unchanged.
  _mostrado.reset();
  _mostrar();
  _carga->setTemConteudo(true);
  co_await s.atualizarPerfil();
  if (!self) co_return;
  // This second call redraws only if the inventory, the viewed set or the free-card setting has
  // changed since the first.
  _mostrar();
}

// Runs on every change of the session, so it compares the inventory, the viewed set and the
// free-card setting with what is on screen and returns early if all three match. That avoids
// rebuilding every row for an unrelated change. With no inventory yet it does nothing.
void EcraInventario::_mostrar() {
  const auto& inv = _sessao.inventario();
  if (!inv) return;
  const bool livres = _sessao.cartasLivres();
  if (_mostrado && *_mostrado == *inv && _conjuntoMostrado == _conjunto && _livresMostrado == livres) return;
  _mostrado = *inv;
  _livresMostrado = livres;
  _mostrarLoadout(*inv);
  _mostrarItens(*inv);
  // Recorded after the rebuild because _mostrarLoadout may reset _conjunto to 0; recording it
  // earlier would keep the wrong index and cause a needless rebuild next time.
  _conjuntoMostrado = _conjunto;
}

// Rebuilds the whole loadout column. The row list and the two statistics labels are cleared along
// with it, since they point to widgets that are being removed.
void EcraInventario::_mostrarLoadout(const api::Inventario& inv) {
  const int rolado = _rolarLoadout->verticalScrollBar()->value();
  ecra::esvaziar(_colLoadout);
  _linhas.clear();
  _stats1 = _stats2 = nullptr;
  auto* pai = _colLoadout->parentWidget();

  const inventario::Lugares& l = inv.lugares;
  // An index outside the list falls back to the first set. If there are no sets at all, the index
  // is still 0 and the empty set is used, so every slot is drawn as empty. The reference may point
  // to that local set, which lives until the end of the method.
  if (_conjunto < 0 || _conjunto >= static_cast<int>(l.conjuntos.size())) _conjunto = 0;
  const inventario::Conjunto vazio;
  const inventario::Conjunto& conj = _conjunto < static_cast<int>(l.conjuntos.size())
                                         ? l.conjuntos[static_cast<std::size_t>(_conjunto)]
                                         : vazio;

  // 1. The set selector: choosing only changes the view.
  _seletor = new kit::Segmentos({{QStringLiteral("Set A"), {}}, {QStringLiteral("Set B"), {}}}, pai);
  // The selection is set before the signal is connected, so setting it cannot call setConjunto and
  // start another rebuild in the middle of this one.
  _seletor->setSelecionado(_conjunto);
  connect(_seletor, &kit::Segmentos::escolhido, this, [this](int i) { setConjunto(i); });
  _colLoadout->addWidget(_seletor);

  // 2. Whether this is the set used in matches.
  auto* linhaEstado = new QHBoxLayout;
  linhaEstado->setContentsMargins(4, 2, 0, 2);
  // The button exists only while another set is in view, so the pointer is cleared first and does
  // not keep the one from the previous build.
  _usar = nullptr;
  if (_conjunto == l.ativo) {
    _estado = etiqueta(pai, 13, 600, kit::cor(kit::cores::verde),
                       QStringLiteral("This set is used in your matches."));
    linhaEstado->addWidget(_estado, 1);
  } else {
    _estado = etiqueta(pai, 13, 400, kit::branco(0.6), QStringLiteral("Not the set used in matches."));
    linhaEstado->addWidget(_estado, 1);
    _usar = kit::botao(QStringLiteral("Use this set"), kit::EstiloBotao::texto, pai);
    connect(_usar, &QPushButton::clicked, this,
            [this] { _acoes->iniciar(QStringLiteral("conjunto"), [this] { return _usarEsteConjunto(); }); });
    linhaEstado->addWidget(_usar);
  }
  _colLoadout->addLayout(linhaEstado);

  // 3. The seven slots.
  const std::int64_t agora = _sessao.relogio().paredeMs();
  const bool livres = _sessao.cartasLivres();
  for (const auto& nl : inventario::nomesLugares()) {
    const inventario::Entrada* e = inventario::entrada(conj, nl.chave);
    auto* linha = new detalhe::LinhaLugar(nl.chave, e, inv.nft, livres, agora, pai);
    // Each slot has its own action key. The slot name and entry are copied when the row is tapped,
    // because a rebuild may remove the row while the chooser is still open.
    connect(linha, &detalhe::LinhaLugar::tocada, this, [this, linha] {
      _acoes->iniciar(
          QStringLiteral("lugar:") + q(linha->lugar()),
          [this, lugar = linha->lugar(), entrada = linha->entrada()] { return _escolher(lugar, entrada); });
    });
    _colLoadout->addWidget(linha);
    _linhas.push_back(linha);
  }

  // 4. What the set used in matches gives, at full advantage.
  if (_conjunto == l.ativo) {
    const Equipamento eq = catalogo::equipamentoAtivo(&inv, livres);
    const Loadout lo = eq.loadout(1.0);
    auto* caixa = new kit::Superficie(pai, kit::cores::superficie, kit::medidas::raio);
    caixa->setBorda(kit::comOpacidade(kit::cores::secundario, 0.4), 1);
    auto* lc = new QVBoxLayout(caixa);
    lc->setContentsMargins(16, 12, 16, 12);
    lc->setSpacing(4);
    _stats1 = etiqueta(caixa, 15, 700, Qt::white,
                       QStringLiteral("Power ") + QString::number(eq.poder(), 'f', 1) +
                           QStringLiteral(" · ") + q(eq.tipoArma().nome));
    _stats2 = etiqueta(caixa, 13, 400, kit::branco(0.7),
                       QStringLiteral("Health ") + QString::number(lo.vidaMax, 'f', 1) +
                           QStringLiteral(" · Speed ") + QString::number(lo.velocidade, 'f', 0) +
                           QStringLiteral(" (Casual, full advantages)"));
    _stats2->setWordWrap(true);
    lc->addWidget(_stats1);
    lc->addWidget(_stats2);
    _colLoadout->addSpacing(4);
    _colLoadout->addWidget(caixa);
  }

  // 5. The rules.
  _regras = etiqueta(
      pai, 12, 400, kit::branco(0.55),
      QStringLiteral("One card per slot. A filled slot can only be changed ") + q(l.esperaHoras.texto()) +
          QStringLiteral(" h after the last change. NFT cards count in full; game items give 1/3 of "
                         "the advantage. NFT cards only count while they are in your linked wallet."));
  _regras->setWordWrap(true);
  _colLoadout->addSpacing(4);
  _colLoadout->addWidget(_regras);
  _colLoadout->addStretch(1);
  // The scroll bar limits any value to its current range, so the new column is laid out before the
  // old position is restored.
  _colLoadout->activate();
  _rolarLoadout->verticalScrollBar()->setValue(rolado);
}

void EcraInventario::_mostrarItens(const api::Inventario& inv) {
  const int rolado = _rolarItens->verticalScrollBar()->value();
  // The count of rows already built must be read before the column is emptied. If 60 rows had been
  // built, juntar(60) asks for as many again, so the old scroll position can be reached.
  const int antes = _listaItens ? _listaItens->construidas() : 0;
  ecra::esvaziar(_colItens);
  _linhasItens.clear();
  _listaItens = nullptr;
  _semItens = nullptr;
  auto* pai = _colItens->parentWidget();
  // The rows are built later, as the user scrolls, and each looks up its item by index in this
  // copy, so it has to match the count handed to the list.
  _itens = inv.itens;
  if (_itens.empty()) {
    _semItens =
        etiqueta(pai, 14, 400, kit::branco(0.6),
                 QStringLiteral("No game items yet. Open boxes (earned by playing online) or buy items in "
                                "the Market."));
    _semItens->setWordWrap(true);
    _semItens->setAlignment(Qt::AlignCenter);
    _colItens->addStretch(1);
    _colItens->addWidget(_semItens);
    _colItens->addStretch(2);
    return;
  }
  // Rows are built as the tab scrolls to them; a reload keeps as many as before and the place.
  _listaItens = new ecra::ListaPreguicosa(_rolarItens, loteItens, _colItens->spacing(), pai);
  // The list object is a child of the column's widget, while only its body sits in the layout.
  // Emptying the column removes the body, and this connection then removes the list with it;
  // otherwise one would pile up with each reload.
  connect(_listaItens->corpo(), &QObject::destroyed, _listaItens, &QObject::deleteLater);
  _colItens->addWidget(_listaItens->corpo());
  _listaItens->mostrar(static_cast<int>(_itens.size()), [this](int i, QWidget* dono) -> QWidget* {
    auto* linha = new detalhe::LinhaItem(_itens[static_cast<std::size_t>(i)], dono);
    connect(linha, &detalhe::LinhaItem::escolhida, this, [this, linha](const std::string& acao) {
      // The item is copied at the moment of the choice, since the row may be gone by the time a
      // dialog is answered.
      _acoes->iniciar(QStringLiteral("item"),
                      [this, acao, item = linha->item()] { return _acao(acao, item); });
    });
    _linhasItens.push_back(linha);
    return linha;
  });
  _listaItens->juntar(antes);
  _colItens->addStretch(1);
  _colItens->activate();
  _rolarItens->verticalScrollBar()->setValue(rolado);
}

QCoro::Task<void> EcraInventario::_usarEsteConjunto() {
  QPointer<EcraInventario> self(this);
  Sessao& s = _sessao;
  const api::UsarConjunto pedido{_conjunto};
  auto tarefa = s.pedir(pedido);
  co_await std::move(tarefa);
  if (!self) co_return;
  // Reached only if the request finished without throwing. _carregar then takes the viewed set
  // from the fresh inventory, so the screen follows what the server holds.
  emFundo(_carga->carregar());
}

// The arguments are taken by value so that they live in the coroutine while the sheet is open. The
// session's inventory is read only before the first wait; afterwards the answer refers to the
// local list of candidates, which a reload cannot reorder.
QCoro::Task<void> EcraInventario::_escolher(std::string lugar, std::optional<inventario::Entrada> entrada) {
  QPointer<EcraInventario> self(this);
  const auto& inv = _sessao.inventario();
  const auto cands =
      inv ? inventario::candidatos(inv->nft, inv->itens, lugar) : std::vector<inventario::Candidato>{};

  auto* folha = new FolhaLugar(this, QString::fromUtf8("Choose ") + q(inventario::nomeLugar(lugar)));
  // Emptying is offered only for a filled slot and answers 0. The candidates answer from 1
  // upwards, so candidate i answers i + 1.
  if (entrada) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    auto* ic = new QLabel(w);
    ic->setPixmap(kit::icone(kit::Icone::fechar, kit::branco(0.7), 22).pixmap(22, 22));
    ic->setFixedWidth(44);
    ic->setAlignment(Qt::AlignCenter);
    l->addWidget(ic);
    l->addWidget(etiqueta(w, 15, 500, Qt::white, QString::fromUtf8("Empty slot")), 1);
    folha->adicionar(w, 0, 36);
  }
  for (int i = 0; i < static_cast<int>(cands.size()); ++i) folha->adicionar(linhaCandidato(cands[i]), i + 1);
  if (cands.empty()) {
    auto* nada = etiqueta(
        folha->painel(), 14, 400, kit::branco(0.6),
        QString::fromUtf8("You have nothing for this slot yet. Earn boxes by playing, buy game items "
                          "in the Market, or NFT cards in the shop."));
    nada->setWordWrap(true);
    nada->setContentsMargins(8, 12, 8, 12);
    folha->lista()->addWidget(nada);
  }
  folha->fim();
  const auto r = co_await folha->mostrar();
  if (!self || !mostrada() || !r) co_return;

  // The request starts out as "empty the slot", with no origin and no reference, and answer 0
  // sends it like that. With three candidates, answer 2 fills in cands[1], and an answer of 7
  // would send nothing.
  api::EscolherLugar pedido{.conjunto = _conjunto, .lugar = lugar, .origem = api::Origem::nenhuma, .ref = {}};
  if (*r >= 1 && *r <= static_cast<int>(cands.size())) {
    const auto& c = cands[static_cast<std::size_t>(*r - 1)];
    pedido.origem = c.nft ? api::Origem::nft : api::Origem::jogo;
    pedido.ref = c.ref;
  } else if (*r != 0) {
    co_return;
  }
  Sessao& s = _sessao;
  auto tarefa = s.pedir(std::move(pedido));
  co_await std::move(tarefa);
  if (!self) co_return;
  emFundo(_carga->carregar());
}

// Asks for the sale price. Returns no value when the dialog is dismissed; otherwise the result is
// whatever inventario::preco makes of the typed text.
QCoro::Task<std::optional<std::int64_t>> EcraInventario::_pedirPreco(inventario::ItemJogo item) {
  auto* d = new kit::Dialogo(this, QString::fromUtf8("Sell ") + q(item.nome));
  auto* corpo = new QWidget;
  auto* l = new QVBoxLayout(corpo);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(6);
  l->addWidget(etiqueta(corpo, 13, 500, kit::branco(0.8), QString::fromUtf8("Price (coins)")));
  // Starts at the reference in full, so listing at that price needs no typing.
  auto* campo = new QLineEdit(ecra::textoMoedasExato(item.referencia), corpo);
  campo->setObjectName(QString::fromUtf8("preco"));
  // This hint only chooses the on-screen keyboard and does not filter what is typed, so the text
  // still has to be parsed at the end.
  campo->setInputMethodHints(Qt::ImhDigitsOnly);
  campo->setMaxLength(24);
  l->addWidget(campo);
  auto* dica = etiqueta(corpo, 12, 400, kit::branco(0.55),
                        QString::fromUtf8("Reference price: ") + ecra::textoMoedasExato(item.referencia) +
                            QString::fromUtf8(". 10% of the sale is burned; you receive 90%."));
  dica->setWordWrap(true);
  l->addWidget(dica);
  d->setCorpo(corpo);
  auto* cancelar = d->adicionarAcao(QString::fromUtf8("Cancel"), kit::EstiloBotao::texto, std::nullopt);
  auto* listar = d->adicionarAcao(QString::fromUtf8("List"), kit::EstiloBotao::cheio, std::nullopt);
  // The text is copied out of the field on acceptance and shared with this coroutine, so reading
  // it after the wait does not need the dialog or its field to exist still.
  auto texto = std::make_shared<std::optional<std::string>>();
  auto aceitar = [d, campo, texto] {
    *texto = campo->text().toStdString();
    d->responder(1);
  };
  QObject::connect(cancelar, &QPushButton::clicked, d, [d] { d->dispensar(); });
  QObject::connect(listar, &QPushButton::clicked, d, aceitar);
  QObject::connect(campo, &QLineEdit::returnPressed, d, aceitar);
  campo->selectAll();
  // The focus is set on the next turn of the event loop, once mostrar() below has been called.
  // With the field as context, the call is dropped if the field is destroyed first. The text is
  // already selected, so typing replaces the reference price.
  QTimer::singleShot(0, campo, [campo] { campo->setFocus(); });
  const auto r = co_await d->mostrar();
  if (!r || !*texto) co_return std::nullopt;
  co_return inventario::preco(**texto);
}

// Carries out an action chosen in an item's menu; the names must match those in
// LinhaItem::rotulos. A cancelled dialog, a closed screen or an unknown name ends the task before
// anything is sent, and a completed request leads to the reload at the end.
QCoro::Task<void> EcraInventario::_acao(std::string acao, inventario::ItemJogo item) {
  QPointer<EcraInventario> self(this);
  Sessao& s = _sessao;
  if (acao == "vender") {
    const auto preco = co_await _pedirPreco(item);
    if (!self || !mostrada() || !preco) co_return;
    const api::VenderItem pedido{item.id, *preco};
    auto tarefa = s.pedir(pedido);
    co_await std::move(tarefa);
  } else if (acao == "cancelar") {
    // Removing an item from the market goes by the listing's id, whereas selling and burning go by
    // the item's own id.
    const api::CancelarAnuncio pedido{item.anuncio};
    auto tarefa = s.pedir(pedido);
    co_await std::move(tarefa);
  } else if (acao == "queimar") {
    const QString titulo = QString::fromUtf8("Burn ") + q(item.nome) + QString::fromUtf8("?");
    const QString texto = QString::fromUtf8("The item is destroyed forever and you get ") +
                          ecra::textoMoedasExato(item.queima) +
                          QString::fromUtf8(" coins (30% of its reference price).");
    const QString rotulo = QString::fromUtf8("Burn");
    const bool sim = co_await confirmar(this, titulo, texto, rotulo);
    if (!self || !sim || !mostrada()) co_return;
    const api::QueimarItem pedido{item.id};
    auto tarefa = s.pedir(pedido);
    const api::Queimado r = co_await std::move(tarefa);
    if (!self) co_return;
    // The notice of the coins gained is shown only while this screen is in view, but the reload
    // below happens either way, because the item is gone.
    if (mostrada())
      aviso(this, QString::fromUtf8("+") + ecra::textoMoedasDado(r.ganho) + QString::fromUtf8(" coins"));
  } else {
    co_return;
  }
  // The selling and cancelling branches return from their requests without checking the screen
  // themselves, so this check covers them before _carga is used.
  if (!self) co_return;
  emFundo(_carga->carregar());
}

}  // namespace skirmara
