// The player market.
#include "ui/ecras/ecra_mercado.h"

#include <cstdlib>
#include <exception>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "logic/protocolo/api_mercado.h"
#include "platform/tarefas.h"
#include "rede/sessao.h"
#include "ui/ecras/ecra_inventario.h"
#include "ui/kit/acoes.h"
#include "ui/kit/carga.h"
#include "ui/kit/cartas.h"
#include "ui/kit/controles.h"
#include "ui/kit/ecra_comum.h"
#include "ui/kit/icones.h"
#include "ui/kit/tema.h"

namespace skirmara {

namespace api = protocolo::api;
using ecra::etiqueta;

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

// Space between the floating Sell button and the list's corner.
constexpr int margemVender = 24;

// The chip strip: it scrolls sideways under the wheel (and to a chip that takes the keyboard), its bar
// taking no room under the chips.
class FaixaChips : public QScrollArea {
 public:
  // Stretches the chip row to the strip's width while it fits, so the stretches at both of its
  // ends centre the chips. A wider row keeps its minimum width and scrolls.
  explicit FaixaChips(QWidget* pai) : QScrollArea(pai) {
    setObjectName(QStringLiteral("faixaChips"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The bar stays in use because wheelEvent moves it and reads its range; a height of zero only
    // takes away the room it would need under the chips.
    horizontalScrollBar()->setStyleSheet(QStringLiteral("QScrollBar:horizontal { height: 0px; }"));
  }

 protected:
  // Turns a wheel turn into a sideways move. Pixel deltas are used as they are, and otherwise half
  // the angle delta: a usual notch of 120 moves the strip 60 pixels. The axis with the larger
  // movement wins, and a tie goes to the vertical one. A negative step raises the bar's value, so
  // turning the wheel down moves on to the later chips.
  void wheelEvent(QWheelEvent* e) override {
    const QPoint d = e->pixelDelta().isNull() ? e->angleDelta() / 2 : e->pixelDelta();
    const int passo = std::abs(d.x()) > std::abs(d.y()) ? d.x() : d.y();
    QScrollBar* b = horizontalScrollBar();
    // With no movement, or with every chip already in view, the event is left for the parent to
    // handle.
    if (passo == 0 || b->maximum() <= 0) {
      e->ignore();
      return;
    }
    b->setValue(b->value() - passo);
    e->accept();
  }
};

}  // namespace

namespace detalhe {

// The row holds its own copy of the listing, and whether its button buys or removes is settled
// here for the row's whole life. The signals carry no data, so the screen reads anuncio() from the
// row that sent them. A listing without a known card still gets a row, with an empty effect line
// above the seller.
LinhaAnuncio::LinhaAnuncio(mercado::Anuncio anuncio, std::int64_t moedas, QWidget* pai)
    : QWidget(pai), _anuncio(std::move(anuncio)) {
  const Carta* carta = _anuncio.carta();
  const auto [l, col] = montarLinhaCarta(this, QStringLiteral("linhaAnuncio"), carta, q(_anuncio.nome), 12);
  const QString vendedor =
      _anuncio.vendedorNome ? ecra::abreviar(q(*_anuncio.vendedorNome), 32) : QStringLiteral("—");
  _sub = etiqueta(this, 12, 400, kit::branco(0.6),
                  (carta ? q(carta->resumo(1.0 / 3.0)) : QString()) + QStringLiteral("\nSeller ") + vendedor +
                      QStringLiteral(" · reference ") + ecra::textoMoedasDado(_anuncio.referencia));
  _sub->setWordWrap(true);
  _sub->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The label's wish for width is ignored, so a long effect text wraps inside the row instead of
  // widening it.
  _sub->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Room for three lines and two spare pixels: a line spacing of 15 gives 47. Longer text is cut
  // at the bottom, since the label aligns to the top.
  _sub->setMaximumHeight(QFontMetrics(_sub->font()).lineSpacing() * 3 + 2);
  col->addWidget(_sub);
  col->addStretch(1);
  l->addLayout(col, 1);

  if (_anuncio.meu) {
    _botao = kit::botao(QStringLiteral("Remove"), kit::EstiloBotao::contorno, this);
    connect(_botao, &QPushButton::clicked, this, &LinhaAnuncio::cancelar);
  } else {
    // A price the reading refused shows as "—" and is never offered.
    _botao =
        kit::botao(_anuncio.preco ? ecra::rotuloBotao(ecra::textoMoedas(static_cast<double>(*_anuncio.preco)))
                                  : QStringLiteral("—"),
                   kit::EstiloBotao::cheio, this);
    // Needs _botao to exist already, because it sets the button's state and tooltip straight away.
    setMoedas(moedas);
    connect(_botao, &QPushButton::clicked, this, &LinhaAnuncio::comprar);
  }
  _botao->setMinimumWidth(96);
  _botao->setMaximumWidth(160);
  l->addWidget(_botao, 0, Qt::AlignVCenter);
}

// Own listings return at once, as the coins have no bearing on Remove. For the others the tooltip
// tells why buying is off: a listing with a price lacks coins, one without a price cannot be
// bought with any amount.
void LinhaAnuncio::setMoedas(std::int64_t moedas) {
  if (_anuncio.meu) return;
  const bool pode = _anuncio.podeComprar(moedas);
  _botao->setEnabled(pode);
  _botao->setToolTip(pode             ? QString()
                     : _anuncio.preco ? QStringLiteral("Not enough coins")
                                      : QStringLiteral("This listing has no valid price"));
}

}  // namespace detalhe

EcraMercado::EcraMercado(QWidget* pai) : EcraMercado(Sessao::eu(), pai) {}

// The widgets come first because _mostrar reads nearly all of them. _aCarregar starts as true, so
// that first _mostrar already shows the spinner rather than the empty text, and only then is the
// first load asked for.
EcraMercado::EcraMercado(Sessao& sessao, QWidget* pai)
    : kit::Pagina(pai), _sessao(sessao), _acoes(new kit::Acoes(this)) {
  setObjectName(QStringLiteral("pagina"));
  _construir();
  // The coins decide which buy buttons are enabled.
  connect(&_sessao, &Sessao::mudou, this, [this] {
    // The session's signal may come for other changes too; comparing with the amount last shown
    // avoids going through the rows for nothing.
    if (_sessao.moeda() != _moedasMostradas) _mostrarMoedas();
  });
  _mostrar();
  _carga->recarregar();
}

// Built from the same request type that _carregar sends, so both follow the same filters.
QString EcraMercado::caminho() const {
  return q(api::LerMercado{_lugar, _meus}.caminho());
}

void EcraMercado::_construir() {
  auto* fora = new QVBoxLayout(this);
  fora->setContentsMargins(0, 0, 0, 0);
  fora->setSpacing(0);
  auto* barra = new kit::BarraTitulo(QStringLiteral("Market"), this);
  barra->adicionarDireita(new Moedas(_sessao, barra));
  auto* atualizar = kit::botaoIcone(kit::Icone::atualizar, QStringLiteral("Refresh"), barra);
  barra->adicionarDireita(atualizar);
  fora->addWidget(barra);

  // The filter strip scrolls sideways on a narrow window.
  auto* faixa = new FaixaChips(this);
  faixa->setFixedHeight(56);
  _faixa = faixa;
  auto* chips = new QWidget;
  auto* lc = new QHBoxLayout(chips);
  lc->setContentsMargins(kit::medidas::l, 8, kit::medidas::l, 8);
  lc->setSpacing(8);
  lc->addStretch(1);
  _chipMeus = new kit::Chip(QStringLiteral("My listings"), true, chips);
  connect(_chipMeus, &QPushButton::clicked, this, [this](bool marcado) { setMeus(marcado); });
  lc->addWidget(_chipMeus);
  auto* sep = new QWidget(chips);
  sep->setFixedSize(1, 24);
  sep->setStyleSheet(QStringLiteral("background: rgba(255,255,255,40);"));
  lc->addWidget(sep);
  for (const auto& f : mercado::filtros()) {
    auto* c = new kit::Chip(q(f.nome), true, chips);
    // Copied for each chip, because the handler runs long after the loop. A click on the chip
    // already chosen would uncheck it, but setLugar ends up in _mostrarChips, which checks it
    // again.
    const auto chave = f.lugar;
    connect(c, &QPushButton::clicked, this, [this, chave] { setLugar(chave); });
    lc->addWidget(c);
    // Kept in the order of mercado::filtros(), since _mostrarChips pairs the two by index.
    _chips.push_back(c);
  }
  lc->addStretch(1);
  faixa->setWidget(chips);
  fora->addWidget(faixa);

  _rotuloErro = etiqueta(this, 13, 500, kit::cor(kit::cores::erro));
  _rotuloErro->setWordWrap(true);
  _rotuloErro->setAlignment(Qt::AlignCenter);
  _rotuloErro->setContentsMargins(kit::medidas::l, 0, kit::medidas::l, 4);
  _rotuloErro->hide();
  fora->addWidget(_rotuloErro);

  auto* col = new kit::ColunaCentrada(640, kit::medidas::l);
  _rolar = col->findChild<QScrollArea*>();
  _coluna = qobject_cast<QVBoxLayout*>(col->conteudo()->layout());
  // The body's parts stay; loads only show or hide them and refill the rows.
  auto* corpo = col->conteudo();
  // Holds the spinner and the empty text. The stretches of 1 above and 2 below put them a third of
  // the way down the free height.
  _centro = new QWidget(corpo);
  auto* lcentro = new QVBoxLayout(_centro);
  lcentro->setContentsMargins(0, 0, 0, 0);
  lcentro->addStretch(1);
  _espera = new kit::Spinner(32, _centro);
  lcentro->addWidget(_espera, 0, Qt::AlignHCenter);
  _vazio = etiqueta(_centro, 14, 400, kit::branco(0.6), QStringLiteral("Nothing for sale here yet."));
  _vazio->setAlignment(Qt::AlignCenter);
  lcentro->addWidget(_vazio);
  lcentro->addStretch(2);
  _coluna->addWidget(_centro, 1);
  _lista = new ecra::ListaPreguicosa(_rolar, loteLinhas, _coluna->spacing(), corpo);
  _coluna->addWidget(_lista->corpo());
  // Room under the last row for the floating Sell button, so it never covers a row's button.
  _reserva = new QWidget(corpo);
  _coluna->addWidget(_reserva);
  _coluna->addStretch(0);
  _carga = new kit::Carga(
      col, [this] { return _carregar(); }, this);
  _carga->setFalhaRecarga(kit::Carga::FalhaRecarga::silencio);  // the strip's red line tells it
  _carga->puxarParaAtualizar(_rolar);
  connect(_carga, &kit::Carga::falhou, this, [this] { _mostrar(); });
  fora->addWidget(_carga, 1);
  connect(atualizar, &QPushButton::clicked, _carga, &kit::Carga::recarregar);

  _rodape =
      etiqueta(this, 12, 400, kit::branco(0.5),
               QStringLiteral("Game items only (not NFT). Coins are earned by playing, never bought. 10% of "
                              "every sale is burned."));
  _rodape->setWordWrap(true);
  _rodape->setAlignment(Qt::AlignCenter);
  _rodape->setContentsMargins(kit::medidas::l, 8, kit::medidas::l, 12);
  fora->addWidget(_rodape);

  _botaoVender = kit::botao(QStringLiteral("Sell"), kit::EstiloBotao::cheio, this);
  _botaoVender->setIcon(kit::icone(kit::Icone::montra, Qt::black, 20));
  _botaoVender->setIconSize(QSize(20, 20));
  _botaoVender->setMinimumSize(120, 48);
  _botaoVender->setToolTip(QStringLiteral("List a game item from your inventory"));
  connect(_botaoVender, &QPushButton::clicked, this,
          [this] { _acoes->iniciar(QStringLiteral("vender"), [this] { return _vender(); }); });
  // The button is in no layout: it floats over the page, so it must be raised over its siblings
  // here and placed by hand in _colocarVender.
  _botaoVender->raise();
  _mostrarChips();
}

void EcraMercado::resizeEvent(QResizeEvent* e) {
  kit::Pagina::resizeEvent(e);
  _colocarVender();
}

// The button's height plus its margin and a small gap. The size hint counts as well, for a button
// that has not been given its real size yet: one 48 high reserves 48 + 24 + kit::medidas::s.
int EcraMercado::_reservaVender() const {
  return std::max(_botaoVender->height(), _botaoVender->sizeHint().height()) + margemVender + kit::medidas::s;
}

// Puts Sell in the bottom right corner, above the footer. On a page of 800 by 600 with a footer
// hint of 40, a button of 120 by 48 lands at x = 800 - 120 - 24 = 656 and y = 600 - 48 - 24 - 40 =
// 488.
void EcraMercado::_colocarVender() {
  // Null until _construir makes the button. The footer is made before it, so a button that exists
  // means the footer used below exists too.
  if (!_botaoVender) return;
  _botaoVender->adjustSize();
  const QSize s = _botaoVender->size().expandedTo(QSize(120, 48));
  _botaoVender->resize(s);
  _botaoVender->move(width() - s.width() - margemVender,
                     height() - s.height() - margemVender - _rodape->sizeHint().height());
  _botaoVender->raise();
}

// Sets the checks from the stored filters, whatever the click did to the chip. setChecked does not
// emit clicked, so no new load starts from here.
void EcraMercado::_mostrarChips() {
  _chipMeus->setChecked(_meus);
  const auto& f = mercado::filtros();
  for (std::size_t i = 0; i < _chips.size(); ++i) {
    _chips[i]->setChecked(f[i].lugar == _lugar);
    _chips[i]->updateGeometry();
  }
  _chipMeus->updateGeometry();
}

// The filter is stored before the load starts, because _carregar copies the filters when it
// begins. The old rows stay in view until the answer comes.
void EcraMercado::setMeus(bool meus) {
  _meus = meus;
  _mostrarChips();
  emFundo(_carga->carregar());
}

void EcraMercado::setLugar(std::optional<std::string> lugar) {
  _lugar = std::move(lugar);
  _mostrarChips();
  emFundo(_carga->carregar());
}

// Loads the listings, then the profile. The screen may be destroyed during either await, so self
// is tested before any member is touched again. A failure keeps the rows of the last good load.
QCoro::Task<void> EcraMercado::_carregar() {
  QPointer<EcraMercado> self(this);
  Sessao& s = _sessao;
  // A copy of the filters as they were when the request left, compared with the current ones once
  // the answer arrives.
  const api::LerMercado pedido{_lugar, _meus};
  _aCarregar = true;
  _mostrar();
  try {
    auto tarefa = s.pedir(pedido);
    api::ListaMercado r = co_await std::move(tarefa);
    if (!self) co_return;
    // A filter changed meanwhile: the load that follows shows the right list.
    if (pedido.lugar == _lugar && pedido.meus == _meus) {
      _anuncios = std::move(r.anuncios);
      _erroTexto.reset();
      _mostrarLinhas();
      _mostrar();
    }
    // Still inside the try, so an exception from here also ends up as the red line, even though
    // the new rows are already in place.
    co_await s.atualizarPerfil();
    if (!self) co_return;
  } catch (const std::exception& e) {
    if (!self) co_return;
    // The screen itself tells a failure, even on the first load: the red line under the strip over the
    // list or its empty text.
    _erroTexto = textoErro(e);
    _aCarregar = false;
    _carga->setTemConteudo(true);
    _mostrar();
    throw;
  }
  _aCarregar = false;
  _mostrar();
}

// Derives what is visible from _anuncios, _aCarregar and _erroTexto. No rows while loading gives
// the spinner, no rows otherwise gives the empty text, and with rows the list stays in view even
// during a reload. The error line is independent of these.
void EcraMercado::_mostrar() {
  _rotuloErro->setText(_erroTexto.value_or(QString()));
  _rotuloErro->setVisible(_erroTexto.has_value());
  const bool vazia = _anuncios.empty();
  _centro->setVisible(vazia);
  _espera->setVisible(vazia && _aCarregar);
  _vazio->setVisible(vazia && !_aCarregar);
  _lista->corpo()->setVisible(!vazia);
  _reserva->setFixedHeight(vazia ? 0 : _reservaVender());
  _reserva->setVisible(!vazia);
  _mostrarMoedas();
  _colocarVender();
}

void EcraMercado::_mostrarLinhas() {
  // A reload keeps the place in the list: as many rows as before, and the same scroll.
  const int antes = _lista->construidas();
  const int rolado = _rolar->verticalScrollBar()->value();
  // Emptied first because the builder below appends: leftover pointers would keep _mostrarMoedas
  // calling into rows of the previous list.
  _linhas.clear();
  // The builder also runs later, as scrolling asks for more rows, and reads _anuncios by index at
  // that moment. Whoever replaces _anuncios must therefore call this method again.
  _lista->mostrar(static_cast<int>(_anuncios.size()), [this](int i, QWidget* pai) -> QWidget* {
    auto* linha = new detalhe::LinhaAnuncio(_anuncios[static_cast<std::size_t>(i)], _sessao.moeda(), pai);
    connect(linha, &detalhe::LinhaAnuncio::comprar, this, [this, linha] {
      // The action gets its own copy of the listing, as a reload can replace the row while the
      // action is still running.
      _acoes->iniciar(QStringLiteral("comprar"), [this, a = linha->anuncio()] { return _comprar(a); });
    });
    connect(linha, &detalhe::LinhaAnuncio::cancelar, this, [this, linha] {
      _acoes->iniciar(QStringLiteral("cancelar"), [this, a = linha->anuncio()] { return _cancelar(a); });
    });
    _linhas.push_back(linha);
    return linha;
  });
  _lista->juntar(antes);
  // Laid out at once, since setValue clamps to the range the bar has at that moment and the old
  // position could be cut short.
  _coluna->activate();
  _rolar->verticalScrollBar()->setValue(rolado);
}

void EcraMercado::_mostrarMoedas() {
  _moedasMostradas = _sessao.moeda();
  for (auto* l : _linhas) l->setMoedas(_moedasMostradas);
}

// Asks first, then buys. The listing comes by value so that it lives in the coroutine through the
// dialog and the request, whatever happens to the row.
QCoro::Task<void> EcraMercado::_comprar(mercado::Anuncio anuncio) {
  QPointer<EcraMercado> self(this);
  Sessao& s = _sessao;
  // Built before the await: a temporary in an awaited call's operands is destroyed twice by GCC 12.
  const QString titulo = QString::fromUtf8("Buy ") + q(anuncio.nome) + QString::fromUtf8("?");
  const QString preco = anuncio.preco ? QString::number(*anuncio.preco) : QStringLiteral("—");
  const QString texto = QString::fromUtf8("Price: ") + preco + QString::fromUtf8(" coins (reference ") +
                        ecra::textoMoedasExato(anuncio.referencia) + QString::fromUtf8(").");
  const QString rotulo = QString::fromUtf8("Buy");
  const bool sim = co_await confirmar(this, titulo, texto, rotulo);
  // A refusal, a destroyed screen or a page no longer shown all end here, before any request is
  // sent.
  if (!self || !sim || !mostrada()) co_return;
  const api::ComprarAnuncio pedido{anuncio.id};
  std::exception_ptr falha;
  try {
    auto tarefa = s.pedir(pedido);
    co_await std::move(tarefa);
  } catch (...) {
    falha = std::current_exception();
  }
  if (!self) co_return;
  if (!falha) aviso(this, QString::fromUtf8("Bought! It is in your Inventory."));
  // Reload in both cases, so a listing sold meanwhile disappears; the runner shows the failure.
  emFundo(_carga->carregar());
  if (falha) std::rethrow_exception(falha);
}

// Like _comprar but without a dialog or a success notice: the reload, which also runs after a
// failure, is what shows the outcome.
QCoro::Task<void> EcraMercado::_cancelar(mercado::Anuncio anuncio) {
  QPointer<EcraMercado> self(this);
  Sessao& s = _sessao;
  const api::CancelarAnuncio pedido{anuncio.id};
  std::exception_ptr falha;
  try {
    auto tarefa = s.pedir(pedido);
    co_await std::move(tarefa);
  } catch (...) {
    falha = std::current_exception();
  }
  if (!self) co_return;
  emFundo(_carga->carregar());
  if (falha) std::rethrow_exception(falha);
}

// Waits for the inventory page to close, then reloads so that a new listing can appear. Nothing is
// loaded if this page is not the one shown by then.
QCoro::Task<void> EcraMercado::_vender() {
  QPointer<EcraMercado> self(this);
  co_await kit::abrirPagina(this, new EcraInventario(1, _sessao));
  if (!self || !mostrada()) co_return;
  emFundo(_carga->carregar());
}

}  // namespace skirmara
