// The boxes screen.
#include "ui/ecras/ecra_caixas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtMath>

#include "logic/catalogo.h"
#include "logic/perfil.h"
#include "platform/tarefas.h"
#include "rede/erro_api.h"
#include "rede/sessao.h"
#include "ui/ecras/ecra_inventario.h"
#include "ui/kit/acoes.h"
#include "ui/kit/carga.h"
#include "ui/kit/cartas.h"
#include "ui/kit/controles.h"
#include "ui/kit/disposicao.h"
#include "ui/kit/ecra_comum.h"
#include "ui/kit/icones.h"
#include "ui/kit/recursos.h"
#include "ui/kit/tema.h"
#include "ui/kit/texto_cortado.h"

namespace skirmara {

namespace {

QString qs(const std::string& s) {
  return QString::fromStdString(s);
}

// The tile of an opened box: the catalogue card, or a plain one for a number it does not know (the
// tile then shows the generic card icon).
Carta cartaOuGenerica(std::int64_t numero) {
  // The range is tested before the cast because narrowing would turn a large number into a
  // different one: with a 32-bit int, 4294967297 becomes 1 and would show the card with that
  // number.
  if (numero >= std::numeric_limits<int>::min() && numero <= std::numeric_limits<int>::max())
    if (const Carta* c = catalogo::carta(static_cast<int>(numero))) return *c;
  Carta c;
  c.id = 0;
  c.raridade = 1;
  // The name has the same source as the title text in _cartao(), so the tile and the title agree
  // on an unknown number.
  c.nome = caixas::nomeCarta(numero);
  return c;
}

// The action key of opening a box.
QString chaveAbrir(std::int64_t id) {
  // aAbrir() reads this key back with toLongLong(), so it has to stay the bare decimal id, without
  // a prefix.
  return QString::number(id);
}

}  // namespace

QString nomeCarta(std::int64_t numero) {
  return qs(caixas::nomeCarta(numero));
}

kit::Pagina* paginaInventario(Sessao& sessao) {
  return new EcraInventario(0, sessao);
}

namespace detalhe {

// The instant is moved to the local zone before its day is read, so the same value can give two
// dates: 0 is 1/1/1970 in UTC and 31/12/1969 to the west of it. A value that makes no valid date
// gives an empty text.
QString dataLocal(std::int64_t ms) {
  const QDateTime t = QDateTime::fromMSecsSinceEpoch(ms).toLocalTime();
  if (!t.isValid()) return QString();
  return QStringLiteral("%1/%2/%3").arg(t.date().day()).arg(t.date().month()).arg(t.date().year());
}

// --- BarraCaixas ---

BarraCaixas::BarraCaixas(QWidget* pai) : QWidget(pai) {
  setFixedHeight(8);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BarraCaixas::setValor(double v) {
  // _mostrarProgresso() passes the share on at every session notification, so an unchanged one
  // stops here without a repaint.
  if (v == _valor) return;
  _valor = v;
  update();
}

void BarraCaixas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF pista = QRectF(rect());
  const double r = pista.height() / 2;
  p.setPen(Qt::NoPen);
  p.setBrush(kit::branco(0.1));
  p.drawRoundedRect(pista, r, r);
  // More progress than a box needs fills the track; it never runs past it.
  const double f = std::isfinite(_valor) ? std::clamp(_valor, 0.0, 1.0) : 0.0;
  if (f <= 0) return;
  QRectF cheio = pista;
  // The fill is at least as wide as it is high, so that its round ends keep their shape. On a
  // track of 200 by 8, a share of 0.01 would be 2 pixels wide and is drawn as a dot of 8; a share
  // of 0.5 gives 100.
  cheio.setWidth(std::max(pista.height(), pista.width() * f));
  p.setBrush(kit::cor(kit::cores::primario));
  p.drawRoundedRect(cheio, r, r);
}

// --- ImagemCarta ---

ImagemCarta::ImagemCarta(std::int64_t numero, int altura, QWidget* pai) : QWidget(pai) {
  setObjectName(QStringLiteral("imagemCarta"));
  // A number that cannot be a card id skips the reading and leaves _imagem null. A picture that
  // cannot be read ends the same way, so the null test below covers both.
  if (numero >= 0 && numero <= std::numeric_limits<int>::max()) {
    Carta c;
    c.id = static_cast<int>(numero);
    // The path is asked of a Carta that has just its id set; the catalogue is not looked up, so
    // the picture does not depend on the card being listed there.
    QImageReader leitor(kit::caminhoRecurso(qs(c.imagem())));
    _imagem = leitor.read();
  }
  // The size is settled here for good, since the picture does not change afterwards. With a
  // picture the width is the height divided by 1.4, so 240 gives 171.
  if (_imagem.isNull())
    setFixedSize(80, 80);
  else
    setFixedSize(qRound(altura / 1.4), altura);
}

void ImagemCarta::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF area(rect());
  if (_imagem.isNull()) {
    kit::desenharIcone(p, kit::Icone::carta, area, kit::branco(0.38));
    return;
  }
  // Scaled once to the device pixels, so the picture stays sharp at any screen scale.
  const qreal dpr = devicePixelRatioF();
  // Rounding up makes the scaled picture cover a fractional edge: 171 wide at a screen scale of
  // 1.25 is 213.75 and becomes 214.
  const QSize px(qCeil(area.width() * dpr), qCeil(area.height() * dpr));
  // Expanding keeps the proportions and fills both sides, so one side may come out longer than
  // asked; the excess is cropped below.
  const QImage img = _imagem.scaled(px, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  QPainterPath forma;
  forma.addRoundedRect(area, 10, 10);
  p.setClipPath(forma);
  // Takes the middle of the scaled picture. If it came out 220 wide for a target of 214, 3 pixels
  // are left out on either side.
  const QRect corte((img.width() - px.width()) / 2, (img.height() - px.height()) / 2, px.width(),
                    px.height());
  p.drawImage(area, img, QRectF(corte));
}

// --- DialogoRevelacao ---

DialogoRevelacao::DialogoRevelacao(QWidget* contexto, std::int64_t modelo)
    : kit::Dialogo(contexto, nomeCarta(modelo)) {
  setObjectName(QStringLiteral("revelacao"));
  // A QLabel guesses by default whether its text is rich; as plain text, a name with tags in it is
  // shown as written.
  rotuloTitulo()->setTextFormat(Qt::PlainText);
  rotuloTitulo()->setAlignment(Qt::AlignCenter);

  auto* corpo = new QWidget;
  auto* v = new QVBoxLayout(corpo);
  v->setContentsMargins(0, 4, 0, 4);
  v->setSpacing(12);
  _imagem = new ImagemCarta(modelo, 240, corpo);
  v->addWidget(_imagem, 0, Qt::AlignHCenter);
  // Without a summary the separator would dangle.
  const QString resumo = qs(caixas::resumoItem(modelo));
  _linhaItem = ecra::etiqueta(
      corpo, 14, 600, Qt::white,
      resumo.isEmpty() ? QStringLiteral("Game item") : QStringLiteral("Game item · ") + resumo);
  _linhaItem->setObjectName(QStringLiteral("linhaItem"));
  _linhaItem->setAlignment(Qt::AlignCenter);
  _linhaItem->setWordWrap(true);
  v->addWidget(_linhaItem);
  auto* nota = ecra::etiqueta(
      corpo, 13, 400, kit::branco(0.6),
      QStringLiteral("Equip it in your Inventory, sell it in the Market or burn it for coins."));
  nota->setAlignment(Qt::AlignCenter);
  nota->setWordWrap(true);
  v->addWidget(nota);
  setCorpo(corpo);

  // The number given with each button is what mostrar() hands back, and _fazerAbrir() compares it
  // with equipar. Both sides use the constants of the class, so they change together.
  _ok = adicionarAcao(QStringLiteral("OK"), kit::EstiloBotao::tonal, ok);
  _ok->setObjectName(QStringLiteral("ok"));
  _equipar = adicionarAcao(QStringLiteral("Equip"), kit::EstiloBotao::cheio, equipar);
  _equipar->setObjectName(QStringLiteral("equipar"));
  _equipar->setDefault(true);
}

}  // namespace detalhe

// --- EcraCaixas ---

EcraCaixas::EcraCaixas(QWidget* pai) : EcraCaixas(Sessao::eu(), pai) {}

// The session is held by reference and has to outlive the page. _construir() creates the widgets
// that the _mostrar methods fill, so it comes before them and before the connection to
// Sessao::mudou. The first filling shows the empty state, and the load starts last, when there is
// a complete screen to report to.
EcraCaixas::EcraCaixas(Sessao& sessao, QWidget* pai) : kit::Pagina(pai), _sessao(sessao) {
  // Captures the session and not the page. setAbrirInventario() may replace this default before
  // "Equip" is pressed.
  _abrirInventario = [s = &_sessao] { return paginaInventario(*s); };
  _acoes = new kit::Acoes(this);
  // A change of the running action touches just the buttons, so starting to open a box does not
  // rebuild the list.
  connect(_acoes, &kit::Acoes::mudou, this, &EcraCaixas::_mostrarBotoes);
  _construir();
  connect(&_sessao, &Sessao::mudou, this, &EcraCaixas::_mostrarProgresso);
  _mostrarProgresso();
  _mostrarLista();
  _mostrarChances();
  _mostrarErro();
  _carga->recarregar();
}

void EcraCaixas::_construir() {
  auto* fora = new QVBoxLayout(this);
  fora->setContentsMargins(0, 0, 0, 0);
  fora->setSpacing(0);
  auto* barra = new kit::BarraTitulo(QStringLiteral("Boxes"), this);
  auto* atualizar = kit::botaoIcone(kit::Icone::atualizar, QStringLiteral("Refresh"), barra);
  atualizar->setObjectName(QStringLiteral("atualizar"));
  connect(atualizar, &QPushButton::clicked, this, [this] { _carga->recarregar(); });
  barra->adicionarDireita(atualizar);
  fora->addWidget(barra);

  auto* coluna = new kit::ColunaCentrada(560, 24);
  QWidget* c = coluna->conteudo();
  // The parts below are added through this pointer, so the column has to hand over a content
  // widget laid out by a QVBoxLayout.
  auto* v = qobject_cast<QVBoxLayout*>(c->layout());
  v->setSpacing(10);
  // The same scroll area tells the lazy list when to build more cards and gives Carga its pull to
  // refresh.
  _rolar = coluna->findChild<QScrollArea*>();

  _rotuloErro = ecra::etiqueta(c, 14, 500, kit::cor(kit::cores::erro));
  _rotuloErro->setObjectName(QStringLiteral("erroCaixas"));
  _rotuloErro->setWordWrap(true);
  _rotuloErro->setAlignment(Qt::AlignCenter);
  _rotuloErro->hide();
  v->addWidget(_rotuloErro);

  // Rules and progress.
  auto* painel = new kit::Superficie(c, kit::cores::superficie, 12);
  painel->setObjectName(QStringLiteral("painelRegras"));
  painel->setBorda(kit::comOpacidade(kit::cores::secundario, 0.35));
  auto* pv = new QVBoxLayout(painel);
  pv->setContentsMargins(16, 14, 16, 14);
  pv->setSpacing(8);
  auto* cabeca = new QHBoxLayout;
  cabeca->setSpacing(10);
  cabeca->addWidget(kit::rotuloIcone(kit::Icone::caixa, kit::cor(kit::cores::secundario), 22, painel), 0,
                    Qt::AlignTop);
  auto* nunca = ecra::etiqueta(painel, 15, 600, Qt::white,
                               QStringLiteral("Boxes are earned by playing online — they are never sold."));
  nunca->setWordWrap(true);
  cabeca->addWidget(nunca, 1);
  pv->addLayout(cabeca);
  _regras = ecra::etiqueta(painel, 13, 400, kit::branco(0.7));
  _regras->setObjectName(QStringLiteral("regras"));
  _regras->setWordWrap(true);
  pv->addWidget(_regras);
  pv->addSpacing(2);
  _barra = new detalhe::BarraCaixas(painel);
  pv->addWidget(_barra);
  _progresso = ecra::etiqueta(painel, 13, 600, kit::cor(kit::cores::secundario));
  _progresso->setObjectName(QStringLiteral("linhaProgresso"));
  _progresso->setWordWrap(true);
  pv->addWidget(_progresso);
  v->addWidget(painel);
  v->addSpacing(4);

  _vazio = ecra::etiqueta(c, 14, 400, kit::branco(0.6),
                          QStringLiteral("No boxes yet. Play online to earn your first one."));
  _vazio->setObjectName(QStringLiteral("semCaixas"));
  _vazio->setAlignment(Qt::AlignCenter);
  _vazio->setWordWrap(true);
  _vazio->setContentsMargins(0, 16, 0, 16);
  v->addWidget(_vazio);

  // _cartao() runs once for a box that comes near the view, not for the whole list at once. With
  // 250 boxes, cartaoCaixa(180) is null until scrolling has reached its batch.
  _lista = new ecra::ListaPreguicosa(_rolar, loteCaixas, 8, c);
  v->addWidget(_lista->corpo());

  // Drop chances: the section stays (and keeps its open state) across reloads; its rows are refilled.
  auto* linhas = new QWidget;
  // _mostrarChances() finds the rows' container by this name and uses it right away, so the two
  // texts have to stay equal.
  linhas->setObjectName(QStringLiteral("linhasChances"));
  auto* lv = new QVBoxLayout(linhas);
  lv->setContentsMargins(14, 4, 14, 8);
  lv->setSpacing(6);
  _chances = new kit::Expansivel(QStringLiteral("Drop chances"), linhas, false, c);
  _chances->setObjectName(QStringLiteral("chances"));
  v->addSpacing(6);
  v->addWidget(_chances);
  v->addStretch(1);

  // Every reload passes through this function: the one at start, the "Refresh" button, pulling
  // down, and the one after a box is opened.
  _carga = new kit::Carga(
      coluna, [this] { return _carregar(); }, this);
  if (_rolar) {
    _carga->puxarParaAtualizar(_rolar);
  }
  // A failure is the red line at the top of the list, never a notice or a page of its own.
  _carga->setFalhaRecarga(kit::Carga::FalhaRecarga::silencio);
  fora->addWidget(_carga, 1);
}

void EcraCaixas::_mostrarErro() {
  _rotuloErro->setText(_erroTexto.value_or(QString()));
  _rotuloErro->setVisible(_erroTexto.has_value());
}

// Runs after a load and at every session notification. The counters come from the session and the
// rules from _info, so the counters can move while the rules stay. Progress 3 of 10 with 1 box of
// 5 today reads "Next box: 3 / 10 · today 1 / 5".
void EcraCaixas::_mostrarProgresso() {
  const ResumoCaixas& c = _sessao.caixas();
  _barra->setValor(caixas::fracaoProgresso(c));
  ecra::setTexto(_progresso, QStringLiteral("Next box: %1 / %2 · today %3 / %4")
                                 .arg(c.progresso)
                                 .arg(c.partidasPorCaixa)
                                 .arg(c.hoje)
                                 .arg(c.porDia));
  // The rules are an optional part of an answer that may not have come yet, so the line stays
  // hidden until both are there.
  const bool temRegras = _info && _info->regras;
  _regras->setVisible(temRegras);
  if (temRegras) {
    const caixas::Regras& r = *_info->regras;
    // Values from the server: cut so a runaway one cannot fill the panel.
    auto v = [](const std::string& s) { return qs(s).left(24); };
    ecra::setTexto(_regras, QStringLiteral("1 box every ") + v(r.partidasPorCaixa) +
                                QStringLiteral(" valid matches (stay until the end and get ") +
                                v(r.minAbates) + QStringLiteral(" kills or ") + v(r.minDano) +
                                QStringLiteral(" damage). Up to ") + v(r.caixasPorDia) +
                                QStringLiteral(" boxes per day."));
  }
}

void EcraCaixas::_mostrarLista() {
  // Both containers point into the cards of the previous list. They are emptied before mostrar(),
  // because _cartao() fills them again while it runs; emptied afterwards, they would lose the new
  // cards.
  _cartoes.clear();
  _botoes.clear();
  _vazio->setVisible(_caixasLista.empty());
  _lista->mostrar(static_cast<int>(_caixasLista.size()),
                  [this](int i, QWidget* pai) { return _cartao(i, pai); });
}

// Builds the card for one position and records it. _cartoes is filled by push_back, so
// cartaoCaixa() finds the right card as long as the list asks for positions in rising order from
// 0.
QWidget* EcraCaixas::_cartao(int i, QWidget* pai) {
  const caixas::Caixa& cx = _caixasLista[static_cast<size_t>(i)];
  auto* cartao = new kit::Superficie(pai, kit::cores::superficie, 12);
  cartao->setObjectName(QStringLiteral("caixa"));
  cartao->setBorda(cx.fechada ? kit::comOpacidade(kit::cores::primario, 0.45) : kit::branco(0.08));
  auto* h = new QHBoxLayout(cartao);
  h->setContentsMargins(12, 10, 12, 10);
  h->setSpacing(12);
  // The tile depends on whether the box names an item, while the border, the subtitle and the
  // button depend on fechada.
  if (cx.item) {
    auto* tile = new CartaMini(cartaOuGenerica(*cx.item), 36, false, cartao);
    tile->setObjectName(QStringLiteral("cartaCaixa"));
    h->addWidget(tile);
  } else {
    auto* caixa = new QWidget(cartao);
    // Gives the icon the room of a card 36 wide in the 1.4 proportion: 50.4 rounded up to 51. The
    // texts then start at the same place with either kind of tile.
    caixa->setFixedSize(36, qCeil(36 * 1.4));
    auto* cl = new QVBoxLayout(caixa);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->addWidget(kit::rotuloIcone(kit::Icone::caixa,
                                   kit::cor(cx.fechada ? kit::cores::secundario : 0xFF8D949C), 30, caixa),
                  0, Qt::AlignCenter);
    caixa->setObjectName(QStringLiteral("iconeCaixa"));
    h->addWidget(caixa);
  }
  auto* textos = new QVBoxLayout;
  textos->setSpacing(2);
  auto* titulo = ecra::etiqueta(cartao, 15, 600, Qt::white,
                                cx.item ? nomeCarta(*cx.item) : QStringLiteral("Closed box"));
  titulo->setObjectName(QStringLiteral("tituloCaixa"));
  // With Ignored, a long name does not widen the card; the label takes the width that the layout
  // has left.
  titulo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  textos->addWidget(titulo);
  auto* sub = ecra::etiqueta(cartao, 13, 400, kit::branco(0.55),
                             detalhe::dataLocal(cx.ganha) + QStringLiteral(" · ") +
                                 (cx.fechada ? QStringLiteral("not opened") : QStringLiteral("opened")));
  sub->setObjectName(QStringLiteral("subtituloCaixa"));
  sub->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  textos->addWidget(sub);
  h->addLayout(textos, 1);
  if (cx.fechada) {
    auto* b = kit::botao(QStringLiteral("Open"), kit::EstiloBotao::cheio, cartao);
    b->setObjectName(QStringLiteral("abrir"));
    // The fixed width holds the button's size when its text is emptied to make room for the
    // spinner.
    b->setFixedWidth(92);
    auto* roda = new kit::Spinner(18, b);
    roda->hide();
    auto* centro = new QHBoxLayout(b);
    centro->setContentsMargins(0, 0, 0, 0);
    centro->addWidget(roda, 0, Qt::AlignCenter);
    // The click uses a copy of the id. cx refers into _caixasLista, which the next load replaces
    // while this button may still be on screen.
    const std::int64_t id = cx.id;
    connect(b, &QPushButton::clicked, this, [this, id] { _abrir(id); });
    h->addWidget(b, 0, Qt::AlignVCenter);
    // Several boxes may share an id in a bad answer; the first one's button is the one tracked.
    const bool este = _acoes->aCorrer(chaveAbrir(id));
    // A card can be built by scrolling while a box is opening, after the change signal has passed,
    // so it takes the current state by itself.
    b->setEnabled(!_acoes->ocupado());
    b->setText(este ? QString() : QStringLiteral("Open"));
    roda->setVisible(este);
    _botoes.emplace(id, BotaoAbrir{b, roda});
  } else {
    h->addWidget(kit::rotuloIcone(kit::Icone::visto, kit::cor(kit::cores::verde), 24, cartao), 0,
                 Qt::AlignVCenter);
  }
  _cartoes.push_back(cartao);
  return cartao;
}

// Applies the same three settings as _cartao(), and the two have to stay alike. While an action
// runs, all the recorded buttons are disabled, and the one whose key is running shows the spinner
// in place of its text.
void EcraCaixas::_mostrarBotoes() {
  for (auto& [id, b] : _botoes) {
    const bool este = _acoes->aCorrer(chaveAbrir(id));
    b.botao->setEnabled(!_acoes->ocupado());
    b.botao->setText(este ? QString() : QStringLiteral("Open"));
    b.spinner->setVisible(este);
  }
}

void EcraCaixas::_mostrarChances() {
  const bool tem = _info && _info->chances;
  _chances->setVisible(tem);
  QWidget* linhas = _chances->findChild<QWidget*>(QStringLiteral("linhasChances"));
  // The rows go before the early return, so an answer without chances leaves no old ones behind in
  // the hidden section.
  ecra::esvaziar(linhas->layout());
  if (!tem) return;
  auto* lv = qobject_cast<QVBoxLayout*>(linhas->layout());
  auto linha = [&](const QString& rotulo, const std::string& valor) {
    auto* h = new QHBoxLayout;
    h->setSpacing(12);
    auto* r = ecra::etiqueta(linhas, 14, 400, kit::branco(0.8), rotulo);
    r->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* v = ecra::etiqueta(linhas, 14, 700, Qt::white);
    // The value is cut to 120 pixels together with its percent sign, measured with the label's own
    // font because the bold text is wider than the default one.
    v->setText(kit::elidir(qs(valor) + QStringLiteral("%"), v->font(), 120));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(r, 1);
    h->addWidget(v, 0);
    lv->addLayout(h);
  };
  for (const auto& c : _info->chances->categorias) linha(qs(caixas::rotuloCategoria(c.chave)), c.valor);
  auto* divisor = new QFrame(linhas);
  divisor->setFixedHeight(1);
  divisor->setStyleSheet(QStringLiteral("background: rgba(255,255,255,30); border: none;"));
  lv->addSpacing(2);
  lv->addWidget(divisor);
  lv->addSpacing(2);
  // A rarity's key is shown as the server sent it, cut to 60 characters, whereas a category's key
  // is first turned into a label.
  for (const auto& r : _info->chances->raridades) linha(qs(r.chave).left(60), r.valor);
  auto* nota =
      ecra::etiqueta(linhas, 12, 400, kit::branco(0.5),
                     QStringLiteral("Boxes give game items from Common to Legendary (weapons: Iron to "
                                    "Plasma). NFT cards are never in boxes."));
  nota->setWordWrap(true);
  lv->addSpacing(4);
  lv->addWidget(nota);
}

QPushButton* EcraCaixas::botaoAbrir(std::int64_t id) const {
  // A closed box whose card is not built yet has no entry either, so it also gives null.
  auto it = _botoes.find(id);
  return it == _botoes.end() ? nullptr : it->second.botao;
}

QWidget* EcraCaixas::cartaoCaixa(int indice) const {
  if (indice < 0 || indice >= static_cast<int>(_cartoes.size())) return nullptr;
  return _cartoes[static_cast<size_t>(indice)];
}

std::optional<std::int64_t> EcraCaixas::aAbrir() const {
  if (!_acoes->chave()) return std::nullopt;
  return _acoes->chave()->toLongLong();
}

// Asks for the boxes, the general information and the profile, in that order. The answers wait in
// local variables and are stored after the third has succeeded, so a failure halfway leaves the
// old list and the old information together.
QCoro::Task<void> EcraCaixas::_carregar() {
  // The page may be closed during any of the waits, so its members are touched again only after
  // this pointer has been checked.
  QPointer<EcraCaixas> self(this);
  // With no boxes to keep on screen, a load shows only the spinner.
  if (_caixasLista.empty()) _carga->setTemConteudo(false);
  try {
    protocolo::api::ListaCaixas lista = co_await _sessao.pedir(protocolo::api::LerCaixas{});
    if (!self) co_return;
    protocolo::api::InfoCaixas info = co_await _sessao.pedir(protocolo::api::LerInfo{});
    if (!self) co_return;
    co_await _sessao.atualizarPerfil();  // fresh progress counters
    if (!self) co_return;
    _caixasLista = std::move(lista.caixas);
    _info = std::move(info);
    _erroTexto.reset();
  } catch (const std::exception& e) {
    if (!self) co_return;
    // The panel and the last list stay, under the failure's text.
    _erroTexto = textoErro(e);
    _mostrarErro();
    // A first load has hidden the content, and the error label is part of that content, so it has
    // to be shown again for the failure to be seen.
    _carga->setTemConteudo(true);
    // Passed on so that Carga counts the load as failed; with the silent setting the red label
    // remains the one place that tells it.
    throw;
  }
  _mostrarErro();
  _mostrarProgresso();
  _mostrarLista();
  _mostrarChances();
}

void EcraCaixas::_abrir(std::int64_t id) {
  kit::Acoes::Fazer fazer = [this, id] { return _fazerAbrir(id); };
  _acoes->iniciar(chaveAbrir(id), std::move(fazer));
}

// Opens the box, shows what it gave and reloads. All of this is one action, so the other "Open"
// buttons stay disabled while the dialog is up and until the reload ends. If the request fails,
// the exception leaves before a dialog is made.
QCoro::Task<void> EcraCaixas::_fazerAbrir(std::int64_t id) {
  QPointer<EcraCaixas> self(this);
  const protocolo::api::CaixaAberta aberta = co_await _sessao.pedir(protocolo::api::AbrirCaixa{id});
  if (!self) co_return;
  auto* dialogo = new detalhe::DialogoRevelacao(this, aberta.modelo);
  _revelacao = dialogo;
  const std::optional<int> escolha = co_await dialogo->mostrar();
  if (!self) co_return;
  // The inventory is started without waiting for it, so the reload below begins at once and the
  // action does not last as long as that page. A dialog closed without an answer gives no value
  // and counts as "OK".
  if (escolha == detalhe::DialogoRevelacao::equipar) emFundo(_irInventario());
  // The load shows its own failure at the top of the list.
  co_await _carga->carregar();
}

QCoro::Task<void> EcraCaixas::_irInventario() {
  // With an empty function set, "Equip" just closes the dialog.
  if (!_abrirInventario) co_return;
  co_await kit::abrirPagina(this, _abrirInventario());
}

}  // namespace skirmara
