// The account screen: follows the session, runs one action at a time and reloads after each change.
#include "ui/ecras/ecra_conta.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextEdit>
#include <QVBoxLayout>

#include "logic/conta.h"
#include "logic/protocolo/api_conta.h"
#include "platform/registo.h"
#include "platform/tarefas.h"
#include "rede/erro_api.h"
#include "rede/sessao.h"
#include "ui/ecras/ecra_menu.h"
#include "ui/ecras/moderacao.h"
#include "ui/kit/acoes.h"
#include "ui/kit/avisos.h"
#include "ui/kit/cartas.h"
#include "ui/kit/controles.h"
#include "ui/kit/dialogos.h"
#include "ui/kit/ecra_comum.h"
#include "ui/kit/icones.h"
#include "ui/kit/tema.h"
#include "ui/kit/texto_cortado.h"

namespace skirmara {

namespace {

// Longest server texts kept for showing; the widgets elide or wrap within their space besides.
constexpr std::size_t maxNome = 64;
constexpr std::size_t maxCarteira = 128;
constexpr std::size_t maxCodigo = 64;
constexpr std::size_t maxErro = 300;

// The limit is applied to the std::string before the conversion, so an oversized answer never
// becomes a full QString.
QString textoServidor(const std::string& t, std::size_t max) {
  return QString::fromStdString(conta::limitarTexto(t, max));
}
// Goes through std::string so that both overloads cut by the same rule.
QString textoServidor(const QString& t, std::size_t max) {
  return textoServidor(t.toStdString(), max);
}

// Selectable text that wraps anywhere (a wallet address has no spaces) and is exactly as tall as its lines.
class TextoSelecionavel : public QTextEdit {
 public:
  // The horizontal policy is Ignored so that a long address can't widen the column, and the
  // vertical one is Fixed because the height comes from _ajustar alone.
  explicit TextoSelecionavel(QWidget* pai) : QTextEdit(pai) {
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFocusPolicy(Qt::ClickFocus);
    // With no margin the document's size is the text's own size, which is what _ajustar measures.
    document()->setDocumentMargin(0);
    QFont f = kit::fonte(15, QFont::DemiBold);
    f.setStyleHint(QFont::Monospace);
    f.setFamily(QStringLiteral("monospace"));
    setFont(f);
    // Not a field: no box, no padding (the application's sheet gives text edits both).
    setStyleSheet(
        QStringLiteral("QTextEdit, QTextEdit:focus { background: transparent; border: none; padding: 0; "
                       "color: #FFFFFF; font-size: 15px; font-family: monospace; }"));
    // The layout reports a new size whenever the text or its wrapping changes, so the height also
    // follows changes that come from neither setTexto nor a resize.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { _ajustar(); });
  }
  // _mostrar calls this on every session change. Setting the same text again would drop the
  // player's selection, so only a different text is written.
  void setTexto(const QString& t) {
    if (toPlainText() != t) setPlainText(t);
    _ajustar();
  }

 protected:
  // The base class goes first: it wraps the text again at the new width, and _ajustar needs the
  // resulting height.
  void resizeEvent(QResizeEvent* e) override {
    QTextEdit::resizeEvent(e);
    _ajustar();
  }
  void wheelEvent(QWheelEvent* e) override { e->ignore(); }  // the page scrolls, not this box

 private:
  // The height is at least one line, so an empty box keeps its place, and the document's height is
  // rounded up so that no line is cut. A document 54.0 high with an 18 high font gives max(18, 54)
  // + 2 = 56. setFixedHeight causes another resize and so another call here; the comparison ends
  // that loop once the height has settled.
  void _ajustar() {
    const int h = qMax(fontMetrics().height(), qCeil(document()->size().height())) + 2;
    if (h != height()) setFixedHeight(h);
  }
};

// A wallet: a rounded body with a clasp.
QPixmap desenharCarteira(const QColor& cor, int tamanho, qreal dpr) {
  // The pixmap is sized in device pixels but painted in logical ones: size 20 at ratio 2 holds 40
  // x 40 pixels, while the coordinates below still run from 0 to 20.
  QPixmap px(QSize(tamanho, tamanho) * dpr);
  px.setDevicePixelRatio(dpr);
  px.fill(Qt::transparent);
  QPainter p(&px);
  p.setRenderHint(QPainter::Antialiasing);
  // The shape is laid out on a 24 unit grid and scaled. At size 20, s is about 0.833, so the
  // body's sides at 3 and 21 land on 2.5 and 17.5.
  const qreal s = tamanho / 24.0;
  QPen pen(cor, 2 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(3 * s, 6 * s, 18 * s, 14 * s), 3 * s, 3 * s);
  // The flap is an open line resting on the body's top edge. With no brush set it is stroked, not
  // filled.
  QPainterPath aba;
  aba.moveTo(5 * s, 6 * s);
  aba.lineTo(16 * s, 3 * s);
  aba.lineTo(17 * s, 6 * s);
  p.drawPath(aba);
  p.drawRoundedRect(QRectF(14 * s, 11 * s, 7 * s, 4 * s), 1.5 * s, 1.5 * s);
  // Brush and pen swap roles here: the clasp's dot is filled without an outline, unlike everything
  // drawn before it.
  p.setBrush(cor);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(17 * s, 13 * s), 1 * s, 1 * s);
  return px;
}

// Holds four pixmaps, normal and disabled at ratios 1 and 2, so the icon stays sharp on dense
// screens and a disabled button shows this dimmed drawing rather than one derived by the style.
// setAlphaF replaces the colour's own alpha, so the disabled drawing has 38% opacity whatever the
// colour passed in.
QIcon iconeCarteira(const QColor& cor, int tamanho) {
  QIcon i;
  for (const qreal dpr : {1.0, 2.0}) {
    i.addPixmap(desenharCarteira(cor, tamanho, dpr), QIcon::Normal);
    QColor fraca = cor;
    fraca.setAlphaF(0.38f);
    i.addPixmap(desenharCarteira(fraca, tamanho, dpr), QIcon::Disabled);
  }
  return i;
}

// The filled form is for the dialog's confirm button. The other is for the screen's own delete
// button and needs a disabled colour, because _mostrar disables that button while an action runs.
QString estiloVermelho(bool cheio) {
  if (cheio)
    return QStringLiteral(
        "QPushButton { background: #CF6679; color: #000000; border: none; font-weight: 700; }"
        "QPushButton:hover { background: #DC7E8F; } QPushButton:pressed { background: #B8566A; }");
  return QStringLiteral(
      "QPushButton { color: #CF6679; } QPushButton:hover { background: rgba(207,102,121,28); }"
      "QPushButton:disabled { color: rgba(207,102,121,90); }");
}

// The extra space sits inside the label, above its text, and adds to the column's spacing. That
// sets a section apart from the one before it without touching the gap to its own content.
QLabel* cabecalho(const QString& texto, QWidget* pai) {
  auto* l = kit::titulo(texto, pai);
  l->setContentsMargins(0, kit::medidas::m, 0, 0);
  return l;
}

}  // namespace

namespace detalhe {

// The screen's state and the widgets it updates.
struct EstadoConta {
  kit::Acoes* acoes = nullptr;  // one action at a time; its state disables the action buttons
  // Set by _passoLigar when the answer carries a code; dropped once a refresh finds a wallet, or
  // when the account is deleted. While it is set, coming back to the app triggers a refresh.
  std::optional<QString> codigoLigacao;
  std::vector<conta::Bloqueado> bloqueados;
  std::optional<std::int64_t> contaBloqueados;  // the account whose list was asked for last
  // Raised by each load and by deleting the account. An answer that carries an older number is
  // dropped.
  int geracaoBloqueados = 0;
  int bloqueadosEmCurso = 0;      // blocked-list loads not answered yet
  bool nomePorPreencher = false;  // opened before the profile arrived: the field takes the first name
  // The last state seen, kept so that _estadoApp can tell a return from a repeated report of the
  // active state.
  Qt::ApplicationState estadoApp = Qt::ApplicationActive;
  bool refrescoPendente = false;  // a return came while an action ran: the refresh follows that action

  // From here on the pointers are borrowed: the widgets belong to their Qt parents. They are set
  // in _construir and can be used without a null check after it.
  QLabel* estado = nullptr;
  QLineEdit* nome = nullptr;
  QPushButton* guardar = nullptr;
  QWidget* semCarteira = nullptr;
  QLabel* textoLigar = nullptr;
  QPushButton* ligar = nullptr;
  QWidget* linhaCodigo = nullptr;
  kit::TextoCortado* codigo = nullptr;
  QPushButton* verificar = nullptr;
  QWidget* comCarteira = nullptr;
  TextoSelecionavel* carteira = nullptr;
  QLabel* cartas = nullptr;
  QPushButton* atualizarCartas = nullptr;
  QPushButton* desligar = nullptr;
  QLabel* stats = nullptr;
  QLabel* ninguem = nullptr;
  kit::Superficie* lista = nullptr;
  QVBoxLayout* linhas = nullptr;
  // One entry per blocked player, in the order of bloqueados, like desbloquear below.
  // _mostrarBloqueados deletes the widgets and refills both lists together, so neither may be kept
  // across a rebuild.
  std::vector<kit::TextoCortado*> nomesLinhas;
  std::vector<QPushButton*> desbloquear;
  QPushButton* termos = nullptr;
  QPushButton* privacidade = nullptr;
  QLabel* id = nullptr;
  QPushButton* apagar = nullptr;
};

}  // namespace detalhe

namespace {

// Empty both without a profile and with a profile that has no id, so callers need a single check.
std::optional<std::int64_t> idPerfil(const Sessao& s) {
  return s.perfil() ? s.perfil()->id : std::nullopt;
}

}  // namespace

EcraConta::EcraConta(QWidget* pai) : EcraConta(Sessao::eu(), pai) {}

EcraConta::EcraConta(Sessao& sessao, QWidget* pai)
    : kit::Pagina(pai), _sessao(sessao), _e(std::make_unique<detalhe::EstadoConta>()) {
  setObjectName(QStringLiteral("pagina"));
  // The runner comes before the widgets because _mostrarBloqueados and _mostrar both ask it
  // whether an action is running.
  _e->acoes = new kit::Acoes(this);
  connect(_e->acoes, &kit::Acoes::mudou, this, &EcraConta::_mostrar);
  _construir();
  // Read just before connecting, so that the first change is compared with the real state and not
  // with the default.
  _e->estadoApp = QGuiApplication::applicationState();
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &EcraConta::_estadoApp);
  // Connected only after _construir, since _mostrar writes to the widgets without checking them.
  connect(&_sessao, &Sessao::mudou, this, &EcraConta::_mostrar);
  // Puts up the empty list, so "Nobody." stands there until the first answer arrives.
  _mostrarBloqueados();
  emFundo(_carregarBloqueados());  // before the first _mostrar, which would otherwise ask for it again
  _mostrar();
}

// Defined here because EstadoConta is complete only in this source file, and destroying its
// unique_ptr needs the complete type.
EcraConta::~EcraConta() = default;

// Runs once, from the constructor. It creates both the linked and the unlinked wallet parts and
// leaves it to _mostrar to decide what is visible and enabled, so a state change never has to
// create or move these widgets.
void EcraConta::_construir() {
  auto* fora = new QVBoxLayout(this);
  fora->setContentsMargins(0, 0, 0, 0);
  fora->setSpacing(0);
  fora->addWidget(new kit::BarraTitulo(QStringLiteral("Account"), this));
  auto* coluna = new kit::ColunaCentrada(520, 24, this);
  fora->addWidget(coluna, 1);
  QWidget* c = coluna->conteudo();
  // The sections are all added through v, so the column's content must have a QVBoxLayout; the
  // cast gives null for any other kind.
  auto* v = qobject_cast<QVBoxLayout*>(c->layout());
  v->setSpacing(8);

  _e->estado = ecra::etiqueta(c, 14, 600, kit::cor(kit::cores::primario));
  _e->estado->setObjectName(QStringLiteral("estadoConta"));
  _e->estado->setWordWrap(true);
  v->addWidget(_e->estado);

  // Name.
  v->addWidget(cabecalho(QStringLiteral("Name"), c));
  auto* linhaNome = new QHBoxLayout;
  linhaNome->setContentsMargins(0, 0, 0, 0);
  linhaNome->setSpacing(kit::medidas::s);
  _e->nome = new QLineEdit(c);
  _e->nome->setObjectName(QStringLiteral("campoNome"));
  _e->nome->setPlaceholderText(QStringLiteral("3–16 letters, numbers or _"));
  _e->nome->setMaxLength(16);
  _e->nome->setMinimumHeight(40);
  // With a profile at hand the field is filled right here. Without one, this flag makes _mostrar
  // fill it when the first profile arrives.
  _e->nomePorPreencher = !_sessao.perfil();
  if (_sessao.perfil()) _e->nome->setText(_sessao.nome());
  _e->guardar = kit::botao(QStringLiteral("Save"), kit::EstiloBotao::tonal, c);
  _e->guardar->setObjectName(QStringLiteral("guardarNome"));
  _e->guardar->setMinimumWidth(96);
  linhaNome->addWidget(_e->nome, 1);
  linhaNome->addWidget(_e->guardar);
  v->addLayout(linhaNome);
  // The step is passed as a function, not as a task. A QCoro task starts running as soon as it is
  // created, so building it here would begin the work before the runner had marked the screen
  // busy.
  connect(_e->guardar, &QPushButton::clicked, this,
          [this] { _iniciar(QStringLiteral("nome"), [this] { return _passoGuardarNome(); }); });
  // Enter goes through the Save button and obeys its state: without a profile, or while an action
  // runs, it does nothing.
  connect(_e->nome, &QLineEdit::returnPressed, _e->guardar, [this] {
    if (_e->guardar->isEnabled()) _e->guardar->click();
  });

  // Wallet.
  v->addWidget(cabecalho(QStringLiteral("Wallet (Avalanche)"), c));
  auto* painel = new kit::Superficie(c, kit::cores::superficie, kit::medidas::raio);
  painel->setBorda(kit::branco(0.08));
  auto* pv = new QVBoxLayout(painel);
  pv->setContentsMargins(16, 14, 16, 14);
  pv->setSpacing(0);
  v->addWidget(painel);

  // One of two alternatives in the panel: _mostrar shows either this part or comCarteira,
  // depending on whether the session has a wallet.
  _e->semCarteira = new QWidget(painel);
  auto* sv = new QVBoxLayout(_e->semCarteira);
  sv->setContentsMargins(0, 0, 0, 0);
  sv->setSpacing(12);
  _e->textoLigar = kit::rotuloFraco(
      QStringLiteral("Link your wallet to use your cards online and to receive cards from boxes. You sign a "
                     "message on the website — it never moves funds. The game never asks for your seed "
                     "phrase."),
      _e->semCarteira);
  sv->addWidget(_e->textoLigar);
  _e->ligar = kit::botao(QStringLiteral("Link wallet"), kit::EstiloBotao::cheio, _e->semCarteira);
  _e->ligar->setObjectName(QStringLiteral("ligarCarteira"));
  _e->ligar->setIcon(iconeCarteira(Qt::black, 20));
  _e->ligar->setIconSize(QSize(20, 20));
  _e->ligar->setMinimumHeight(42);
  sv->addWidget(_e->ligar, 0, Qt::AlignLeft);
  connect(_e->ligar, &QPushButton::clicked, this, [this] { emFundo(_ligar()); });

  // The row is a child of semCarteira, so it disappears with it as soon as a wallet is linked.
  _e->linhaCodigo = new QWidget(_e->semCarteira);
  auto* cv = new QHBoxLayout(_e->linhaCodigo);
  cv->setContentsMargins(0, 0, 0, 0);
  cv->setSpacing(kit::medidas::m);
  _e->codigo = new kit::TextoCortado(QString(), 17, 700, kit::cor(kit::cores::primario), _e->linhaCodigo);
  _e->codigo->setObjectName(QStringLiteral("codigoLigacao"));
  _e->codigo->setEspacamento(1);
  _e->verificar = kit::botao(QStringLiteral("I signed — check"), kit::EstiloBotao::contorno, _e->linhaCodigo);
  _e->verificar->setObjectName(QStringLiteral("verificarLigacao"));
  cv->addWidget(_e->codigo, 1);
  cv->addWidget(_e->verificar);
  sv->addWidget(_e->linhaCodigo);
  // The same action as "Refresh cards" and as the automatic refresh on return: reload the profile
  // and see whether a wallet is there.
  connect(_e->verificar, &QPushButton::clicked, this, [this] { emFundo(_atualizar()); });
  pv->addWidget(_e->semCarteira);

  _e->comCarteira = new QWidget(painel);
  auto* wv = new QVBoxLayout(_e->comCarteira);
  wv->setContentsMargins(0, 0, 0, 0);
  wv->setSpacing(8);
  _e->carteira = new TextoSelecionavel(_e->comCarteira);
  _e->carteira->setObjectName(QStringLiteral("enderecoCarteira"));
  wv->addWidget(_e->carteira);
  _e->cartas = ecra::etiqueta(_e->comCarteira, 14, 400, kit::branco(0.75));
  _e->cartas->setObjectName(QStringLiteral("cartasCarteira"));
  _e->cartas->setWordWrap(true);
  wv->addWidget(_e->cartas);
  auto* bv = new QHBoxLayout;
  bv->setContentsMargins(0, 4, 0, 0);
  bv->setSpacing(kit::medidas::s);
  _e->atualizarCartas =
      kit::botao(QStringLiteral("Refresh cards"), kit::EstiloBotao::contorno, _e->comCarteira);
  _e->atualizarCartas->setObjectName(QStringLiteral("atualizarCartas"));
  _e->atualizarCartas->setIcon(kit::icone(kit::Icone::atualizar, Qt::white, 18));
  _e->desligar = kit::botao(QStringLiteral("Unlink"), kit::EstiloBotao::texto, _e->comCarteira);
  _e->desligar->setObjectName(QStringLiteral("desligarCarteira"));
  bv->addWidget(_e->atualizarCartas);
  bv->addWidget(_e->desligar);
  bv->addStretch(1);
  wv->addLayout(bv);
  connect(_e->atualizarCartas, &QPushButton::clicked, this, [this] { emFundo(_atualizar()); });
  connect(_e->desligar, &QPushButton::clicked, this,
          [this] { _iniciar(QStringLiteral("desligar"), [this] { return _passoDesligar(); }); });
  pv->addWidget(_e->comCarteira);

  // Stats.
  v->addWidget(cabecalho(QStringLiteral("Stats"), c));
  _e->stats = ecra::etiqueta(c, 14, 400, kit::branco(0.85));
  _e->stats->setObjectName(QStringLiteral("linhaStats"));
  _e->stats->setWordWrap(true);
  v->addWidget(_e->stats);

  // Blocked players.
  v->addWidget(cabecalho(QStringLiteral("Blocked players"), c));
  // Shown in place of the list when it is empty; _mostrarBloqueados switches between the two.
  _e->ninguem = ecra::etiqueta(c, 14, 400, kit::branco(0.6), QStringLiteral("Nobody."));
  _e->ninguem->setObjectName(QStringLiteral("ninguemBloqueado"));
  v->addWidget(_e->ninguem);
  _e->lista = new kit::Superficie(c, kit::cores::superficie, kit::medidas::raio);
  _e->lista->setObjectName(QStringLiteral("listaBloqueados"));
  _e->lista->setBorda(kit::branco(0.08));
  _e->linhas = new QVBoxLayout(_e->lista);
  _e->linhas->setContentsMargins(14, 4, 6, 4);
  _e->linhas->setSpacing(0);
  v->addWidget(_e->lista);

  // The legal pages, the player id and the way out.
  v->addSpacing(kit::medidas::m);
  auto* paginas = new QHBoxLayout;
  paginas->setContentsMargins(0, 0, 0, 0);
  paginas->setSpacing(kit::medidas::xs);
  _e->termos = kit::botao(QStringLiteral("Terms of Use"), kit::EstiloBotao::texto, c);
  _e->termos->setObjectName(QStringLiteral("paginaTermos"));
  _e->privacidade = kit::botao(QStringLiteral("Privacy Policy"), kit::EstiloBotao::texto, c);
  _e->privacidade->setObjectName(QStringLiteral("paginaPrivacidade"));
  paginas->addWidget(_e->termos);
  paginas->addWidget(_e->privacidade);
  paginas->addStretch(1);
  v->addLayout(paginas);
  // The legal pages skip the action runner and _mostrar never disables their buttons, so they can
  // be opened while an action is under way.
  connect(_e->termos, &QPushButton::clicked, this, [this] { _abrir(paginaTermos()); });
  connect(_e->privacidade, &QPushButton::clicked, this, [this] { _abrir(paginaPrivacidade()); });

  _e->id = ecra::etiqueta(c, 12, 400, kit::branco(0.45));
  _e->id->setObjectName(QStringLiteral("linhaId"));
  _e->id->setWordWrap(true);
  _e->id->setContentsMargins(10, 0, 0, 0);
  v->addWidget(_e->id);

  v->addSpacing(kit::medidas::s);
  _e->apagar = kit::botao(QStringLiteral("Delete my account"), kit::EstiloBotao::texto, c);
  _e->apagar->setObjectName(QStringLiteral("apagarConta"));
  _e->apagar->setIcon(kit::icone(kit::Icone::lixo, kit::cor(kit::cores::erro), 18));
  _e->apagar->setStyleSheet(estiloVermelho(false));
  v->addWidget(_e->apagar, 0, Qt::AlignLeft);
  // Doesn't go through _iniciar like Save or Unlink: the confirmation comes first, and _apagar
  // takes the runner only after it.
  connect(_e->apagar, &QPushButton::clicked, this, [this] { emFundo(_apagar()); });
  v->addStretch(1);
}

// Brings the screen in line with the session and the runner. It runs on every change of either, so
// it must bear being repeated: it rewrites values and does one-time work only behind a condition.
// The blocked rows are not rebuilt here; only their buttons are switched.
void EcraConta::_mostrar() {
  const auto& p = _sessao.perfil();
  const bool temPerfil = p.has_value();
  const bool livre = !_e->acoes->ocupado();

  _e->estado->setVisible(!temPerfil);
  if (!temPerfil)
    ecra::setTexto(_e->estado,
                   _sessao.erro() ? textoServidor(*_sessao.erro(), maxErro) : QStringLiteral("Connecting…"));

  // Only the first profile fills the field, and only if the player hasn't typed yet. The flag
  // drops even when typed text is kept, so a later session change can't overwrite an edit.
  if (temPerfil && _e->nomePorPreencher) {
    _e->nomePorPreencher = false;
    if (!_e->nome->isModified()) _e->nome->setText(_sessao.nome());
  }
  _e->guardar->setEnabled(livre && temPerfil);

  const auto carteira = _sessao.carteira();
  _e->semCarteira->setVisible(!carteira);
  _e->comCarteira->setVisible(carteira.has_value());
  _e->ligar->setEnabled(livre && temPerfil);
  _e->linhaCodigo->setVisible(!carteira && _e->codigoLigacao.has_value());
  // Without a code the label keeps its old text, which nobody sees because the row was hidden just
  // above.
  if (_e->codigoLigacao) _e->codigo->setTexto(QStringLiteral("Code: ") + *_e->codigoLigacao);
  _e->verificar->setEnabled(livre);
  if (carteira) {
    _e->carteira->setTexto(textoServidor(*carteira, maxCarteira));
    ecra::setTexto(_e->cartas, QString::number(conta::somaCartas(_sessao.cartas())) +
                                   QStringLiteral(" Skirmara cards in this wallet"));
  }
  _e->atualizarCartas->setEnabled(livre);
  _e->desligar->setEnabled(livre);

  // Without a profile the line shows the default statistics, so its place in the column doesn't
  // change when the profile arrives.
  const auto st = p ? p->stats : conta::Estatisticas{};
  ecra::setTexto(_e->stats, QStringLiteral("Matches %1 · Wins %2 · Kills %3 · Deaths %4")
                                .arg(st.partidas)
                                .arg(st.vitorias)
                                .arg(st.abates)
                                .arg(st.mortes));

  for (auto* b : _e->desbloquear) b->setEnabled(livre);

  // The dash stands both for no profile and for a profile whose id is not known.
  QString id = QStringLiteral("—");
  if (p && p->id) id = QString::number(*p->id);
  ecra::setTexto(
      _e->id, QStringLiteral("Player ID ") + id + QStringLiteral(" · your account is saved on this device."));

  _e->apagar->setVisible(temPerfil);
  _e->apagar->setEnabled(livre);

  // Another account (the first profile, or the one made after deleting): its own blocked list.
  if (const auto conta = idPerfil(_sessao); conta && conta != _e->contaBloqueados)
    emFundo(_carregarBloqueados());
}

void EcraConta::_mostrarBloqueados() {
  // Only direct children are deleted, and each row takes its label and button with it. A recursive
  // search would also return those inner widgets and delete them a second time. Deleting a widget
  // removes it from the layout as well, so the rows below go into an empty one.
  for (auto* w : _e->lista->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete w;
  _e->nomesLinhas.clear();
  _e->desbloquear.clear();
  const bool livre = !_e->acoes->ocupado();
  for (std::size_t i = 0; i < _e->bloqueados.size(); ++i) {
    const auto& b = _e->bloqueados[i];
    // A separator goes before each row but the first: three players give two lines.
    if (i > 0) {
      auto* risca = new QWidget(_e->lista);
      risca->setFixedHeight(1);
      risca->setStyleSheet(QStringLiteral("background: rgba(255,255,255,18);"));
      _e->linhas->addWidget(risca);
    }
    auto* linha = new QWidget(_e->lista);
    linha->setMinimumHeight(40);
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(kit::medidas::s);
    auto* nome = new kit::TextoCortado(b.nome ? textoServidor(*b.nome, maxNome) : QStringLiteral("Player"),
                                       14, 400, Qt::white, linha);
    auto* botao = kit::botao(QStringLiteral("Unblock"), kit::EstiloBotao::texto, linha);
    botao->setObjectName(QStringLiteral("desbloquear"));
    // After an unblock the rows are rebuilt while that action still runs, so the new buttons start
    // disabled; _mostrar enables them when the runner reports its end.
    botao->setEnabled(livre);
    // Copied because b refers into the bloqueados vector, which the next load replaces while the
    // button may still be there.
    const qint64 jogador = b.id;
    connect(botao, &QPushButton::clicked, this, [this, jogador] {
      _iniciar(QStringLiteral("desbloquear"), [this, jogador] { return _passoDesbloquear(jogador); });
    });
    h->addWidget(nome, 1);
    h->addWidget(botao);
    _e->linhas->addWidget(linha);
    _e->nomesLinhas.push_back(nome);
    _e->desbloquear.push_back(botao);
  }
  _e->ninguem->setVisible(_e->bloqueados.empty());
  _e->lista->setVisible(!_e->bloqueados.empty());
}

// Only the step from another state to active counts as a return. Going active, inactive, active
// gives one refresh, at the last change.
void EcraConta::_estadoApp(Qt::ApplicationState estado) {
  const bool voltou = estado == Qt::ApplicationActive && _e->estadoApp != Qt::ApplicationActive;
  // Stored before the early exit below, so the state is tracked even when there is no code to
  // check.
  _e->estadoApp = estado;
  // Back from the wallet page: the server re-reads the wallet once per return.
  if (!voltou || !_e->codigoLigacao) return;
  // Only one action runs at a time, so a return during another is noted and _correr picks it up at
  // the end. Several returns during the same action merge into one refresh.
  if (_e->acoes->ocupado())
    _e->refrescoPendente = true;
  else
    emFundo(_atualizar());
}

// The common path of every action: start it, wait, then put the keyboard focus back and run a
// postponed refresh. The key and the step are taken by value because the coroutine outlives the
// caller's variables. The screen can be closed during the wait, hence the guarded pointer.
QCoro::Task<void> EcraConta::_correr(QString chave, std::function<QCoro::Task<void>()> fazer) {
  QPointer<EcraConta> self(this);
  const QPointer<QWidget> antes = QApplication::focusWidget();
  // The runner marks the screen busy (and _mostrar disables the buttons) before the action's first wait.
  // Disabling the focused button hands the keyboard to the next one still enabled (often "Terms of
  // Use"); that move is undone when the action ends.
  QCoro::Task<bool> tarefa = _e->acoes->correr(std::move(chave), std::move(fazer));
  QWidget* agora = QApplication::focusWidget();
  // Set only when the start moved the focus to another widget of this screen. With no focus at
  // all, or focus outside the screen, it stays null and nothing is undone later.
  const QPointer<QWidget> deslocado = agora != antes && isAncestorOf(agora) ? agora : nullptr;
  co_await std::move(tarefa);
  if (!self) co_return;
  // If the player moved the focus during the wait, it is no longer on deslocado and their choice
  // stands.
  if (deslocado && QApplication::focusWidget() == deslocado) {
    // The earlier widget may be gone, hidden or still disabled by now: reloading the blocked list
    // deletes the very "Unblock" button that was pressed. The focus is then cleared, so a key
    // press can't trigger a button the player didn't pick.
    if (antes && antes->isEnabled() && antes->isVisible())
      antes->setFocus(Qt::OtherFocusReason);
    else
      deslocado->clearFocus();
  }
  // If another action has already started, the flag stays up for the end of that one. The code is
  // checked again because the action just finished may have dropped it, as deleting the account
  // does.
  if (_e->refrescoPendente && !_e->acoes->ocupado()) {
    _e->refrescoPendente = false;
    if (_e->codigoLigacao) emFundo(_atualizar());
  }
}

// For button handlers, which can't wait: the task runs on in the background.
void EcraConta::_iniciar(QString chave, std::function<QCoro::Task<void>()> fazer) {
  emFundo(_correr(std::move(chave), std::move(fazer)));
}

// When no browser opens, the address is shown instead, so the player can still reach the page by
// hand.
void EcraConta::_abrir(const QUrl& endereco) {
  if (!abrirNoBrowser(endereco))
    kit::avisar(this, QStringLiteral("Open ") + textoServidor(endereco.toString(), 200) +
                          QStringLiteral(" in your browser."));
}

// _ligar is the entry that goes through the runner; _passoLigar does the work. The lambda is not a
// coroutine itself, it only returns the task, so its captures aren't needed once it has been
// called.
QCoro::Task<void> EcraConta::_ligar() {
  std::function<QCoro::Task<void>()> passo = [this] { return _passoLigar(); };
  co_await _correr(QStringLiteral("ligar"), std::move(passo));
}

QCoro::Task<void> EcraConta::_atualizar() {
  std::function<QCoro::Task<void>()> passo = [this] { return _passoAtualizar(); };
  co_await _correr(QStringLiteral("atualizar"), std::move(passo));
}

// The code is stored and shown before the browser opens: leaving for the website and coming back
// is what triggers the refresh, and _estadoApp does that only when a code is there.
QCoro::Task<void> EcraConta::_passoLigar() {
  QPointer<EcraConta> self(this);
  const conta::Ligacao ligacao = co_await _sessao.pedir(protocolo::api::LigarCarteira{});
  if (!self) co_return;
  // Cleared first, so that an answer without a code doesn't leave an earlier one on screen.
  _e->codigoLigacao.reset();
  if (ligacao.codigo) _e->codigoLigacao = textoServidor(*ligacao.codigo, maxCodigo);
  // The code is this screen's own state, not the session's, so no session signal would redraw it.
  _mostrar();
  const QString url = QString::fromStdString(ligacao.url);
  // Only the game's own pages open from a server answer.
  if (!_sessao.urlDeConfianca(url))
    throw ErroApi(0, QStringLiteral("Unexpected link. Please update the app."));
  // Strict parsing keeps QUrl from correcting the address after the check, which was made on the
  // string; a malformed one becomes an invalid URL.
  _abrir(QUrl(url, QUrl::StrictMode));
}

QCoro::Task<void> EcraConta::_passoAtualizar() {
  QPointer<EcraConta> self(this);
  co_await _sessao.atualizarPerfil(true);
  if (!self) co_return;
  // With no wallet found yet the code and its check button stay, so the player can finish signing
  // and try again.
  if (_sessao.carteira()) _e->codigoLigacao.reset();
}

QCoro::Task<void> EcraConta::_passoDesligar() {
  Sessao& sessao = _sessao;  // the reload goes on even if the screen closes meanwhile
  // After the first wait only the local reference is used, never this, so no guarded pointer is
  // needed; the session has to outlive the screen. The reload comes second so that it sees the
  // wallet gone, and a failed unlink skips it.
  co_await sessao.pedir(protocolo::api::DesligarCarteira{});
  co_await sessao.atualizarPerfil();
}

QCoro::Task<void> EcraConta::_passoGuardarNome() {
  QPointer<EcraConta> self(this);
  // The text is read before the wait, so typing during the request doesn't change what is sent. A
  // failure leaves the step as an exception, past the notice below.
  co_await _sessao.mudarNome(_e->nome->text());
  if (!self) co_return;
  aviso(this, QStringLiteral("Name saved."));
}

QCoro::Task<void> EcraConta::_passoDesbloquear(qint64 jogador) {
  QPointer<EcraConta> self(this);
  // The false asks for an unblock. The row isn't removed here: the list is read again from the
  // server as part of the same action. A failed reload doesn't fail the action, since
  // _carregarBloqueados catches its own errors.
  co_await moderacao::bloquear(_sessao, jogador, false);
  if (!self) co_return;
  co_await _carregarBloqueados();
}

// Loads may overlap, and only the newest may fill the list. If the constructor starts load 1 and
// the profile's arrival starts load 2, the answer to 1 finds the number at 2 and is dropped,
// whichever comes back first.
QCoro::Task<void> EcraConta::_carregarBloqueados() {
  QPointer<EcraConta> self(this);
  _e->contaBloqueados = idPerfil(_sessao);
  const int geracao = ++_e->geracaoBloqueados;
  ++_e->bloqueadosEmCurso;
  try {
    protocolo::api::ListaBloqueados r = co_await _sessao.pedir(protocolo::api::LerBloqueados{});
    if (!self) co_return;
    // Lowered before the comparison below, because a dropped answer also ends a load; otherwise
    // the count would never return to zero.
    --_e->bloqueadosEmCurso;
    if (geracao != _e->geracaoBloqueados) co_return;  // a newer load is under way
    _e->bloqueados = std::move(r.bloqueados);
    _mostrarBloqueados();
  } catch (...) {
    // The list stays as it was, without a notice.
    registo::falha(registoUi(), "blocked list", std::current_exception());
    // The state went away with the screen, so a failure that arrives after closing is only logged.
    if (self) --_e->bloqueadosEmCurso;
  }
}

// Counts replaced loads as well: it turns false only when no request is waiting for its answer.
bool EcraConta::aCarregarBloqueados() const {
  return _e->bloqueadosEmCurso > 0;
}

// The question is asked outside the runner, so the screen isn't marked busy while the dialog is
// open. Only the answer 1, the "Delete" button's value, goes on.
QCoro::Task<void> EcraConta::_apagar() {
  QPointer<EcraConta> self(this);
  auto* d = new kit::Dialogo(
      this, QStringLiteral("Delete account?"),
      QStringLiteral(
          "Your name, stats, clan membership, chat messages, drawing and unopened boxes are deleted "
          "for good. NFT cards in your wallet are not affected — they are yours."));
  d->setObjectName(QStringLiteral("dialogoApagar"));
  d->adicionarAcao(QStringLiteral("Cancel"), kit::EstiloBotao::texto, 0);
  auto* apagar = d->adicionarAcao(QStringLiteral("Delete"), kit::EstiloBotao::cheio, 1);
  apagar->setStyleSheet(estiloVermelho(true));
  const auto resposta = co_await d->mostrar();
  if (!self || resposta != 1) co_return;
  std::function<QCoro::Task<void>()> passo = [this] { return _passoApagar(); };
  co_await _correr(QStringLiteral("apagar"), std::move(passo));
}

QCoro::Task<void> EcraConta::_passoApagar() {
  QPointer<EcraConta> self(this);
  co_await _sessao.apagarConta();
  if (!self) co_return;
  // What was pending belonged to the deleted account.
  _e->codigoLigacao.reset();
  // The rows are a copy made from this vector, so clearing it needs the redraw below to show.
  _e->bloqueados.clear();
  ++_e->geracaoBloqueados;
  _mostrarBloqueados();
  aviso(this, QStringLiteral("Account deleted."));
}

// --- Read access for tests and captures ---

bool EcraConta::ocupado() const {
  return _e->acoes->ocupado();
}
const std::optional<QString>& EcraConta::codigoLigacao() const {
  return _e->codigoLigacao;
}
// Read from the row labels, not from the loaded data, so a player without a name appears as
// "Player".
QStringList EcraConta::nomesBloqueados() const {
  QStringList r;
  for (auto* n : _e->nomesLinhas) r << n->texto();
  return r;
}
QLabel* EcraConta::linhaEstado() const {
  return _e->estado;
}
QLineEdit* EcraConta::campoNome() const {
  return _e->nome;
}
QPushButton* EcraConta::botaoGuardar() const {
  return _e->guardar;
}
QLabel* EcraConta::textoLigar() const {
  return _e->textoLigar;
}
QPushButton* EcraConta::botaoLigar() const {
  return _e->ligar;
}
// Gives the label with the code, not the row that also holds the check button.
kit::TextoCortado* EcraConta::linhaCodigo() const {
  return _e->codigo;
}
// Returned as a plain QWidget because TextoSelecionavel is local to this source file.
QWidget* EcraConta::textoCarteira() const {
  return _e->carteira;
}
QLabel* EcraConta::linhaCartas() const {
  return _e->cartas;
}
QPushButton* EcraConta::botaoAtualizarCartas() const {
  return _e->atualizarCartas;
}
QPushButton* EcraConta::botaoDesligar() const {
  return _e->desligar;
}
QLabel* EcraConta::linhaStats() const {
  return _e->stats;
}
QLabel* EcraConta::linhaNinguem() const {
  return _e->ninguem;
}
// The list is a copy, but its pointers are good only until the next rebuild of the blocked rows.
std::vector<QPushButton*> EcraConta::botoesDesbloquear() const {
  return _e->desbloquear;
}
QPushButton* EcraConta::botaoTermos() const {
  return _e->termos;
}
QPushButton* EcraConta::botaoPrivacidade() const {
  return _e->privacidade;
}
QLabel* EcraConta::linhaId() const {
  return _e->id;
}
QPushButton* EcraConta::botaoVerificar() const {
  return _e->verificar;
}
QPushButton* EcraConta::botaoApagar() const {
  return _e->apagar;
}

}  // namespace skirmara
