// The clan screen: search and results, the join and create dialogs, members with their menus, the live
// chat with its message actions, the title-bar menu, and the two arrangements.
#include "ui/ecras/ecra_cla.h"

#include <algorithm>
#include <cmath>
#include <span>

#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include "logic/protocolo/api_cla.h"
#include "platform/registo.h"
#include "platform/tarefas.h"
#include "rede/erro_api.h"
#include "rede/sessao.h"
#include "ui/ecras/moderacao.h"
#include "ui/kit/avisos.h"
#include "ui/kit/carga.h"
#include "ui/kit/controles.h"
#include "ui/kit/dialogos.h"
#include "ui/kit/disposicao.h"
#include "ui/kit/ecra_comum.h"
#include "ui/kit/folha.h"
#include "ui/kit/icones.h"
#include "ui/kit/tema.h"
#include "ui/kit/texto_cortado.h"

namespace skirmara {

namespace {

namespace api = protocolo::api;

// Whether a result card's "Join" may be pressed once no action runs.
constexpr char podeEntrarPropriedade[] = "podeEntrar";

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

// "player" stands in for a sender without a name.
QString remetente(const MensagemChat& m) {
  return m.nome && !m.nome->isEmpty() ? *m.nome : QStringLiteral("player");
}

// _acoesMensagem() acts on the position chosen, 0 for the report and 1 for the block, so a change
// of order here needs the same change there.
QStringList opcoesMensagem(const QString& nome) {
  return {QStringLiteral("Report message"), QStringLiteral("Block ") + nome};
}

}  // namespace

namespace detalhe {

// ------------------------------------------------------------------------------------------ small widgets

Interruptor::Interruptor(QWidget* pai) : QAbstractButton(pai) {
  // Being checkable is what makes a click or the space bar flip the state and emit toggled(); the
  // class itself adds the drawing.
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
}

void Interruptor::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The track is inset by 3 above and below, and the knob by 3 more inside it. In a widget 28 high
  // the track is 22, its radius 11 and the knob 16 across, resting 3 pixels from the left end when
  // off and from the right end when on.
  const QRectF r = QRectF(rect()).adjusted(1, 3, -1, -3);
  const double raio = r.height() / 2;
  p.setPen(hasFocus() ? QPen(kit::branco(0.8), 1.5) : Qt::NoPen);
  p.setBrush(isChecked() ? kit::cor(kit::cores::primario) : kit::branco(0.18));
  p.drawRoundedRect(r, raio, raio);
  const double d = r.height() - 6;
  const double x = isChecked() ? r.right() - 3 - d : r.left() + 3;
  p.setPen(Qt::NoPen);
  p.setBrush(isChecked() ? QColor(Qt::black) : kit::branco(0.7));
  p.drawEllipse(QRectF(x, r.top() + 3, d, d));
}

namespace {

class Ponto : public QWidget {
 public:
  // The state is fixed at construction, because the member rows are built anew when the clan's
  // data changes. The circle is 8 wide in a widget of 10, which leaves a pixel around it for the
  // smoothed edge.
  Ponto(bool online, QWidget* pai) : QWidget(pai), _online(online) { setFixedSize(10, 10); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(_online ? kit::cor(kit::cores::verde) : kit::branco(0.22));
    p.drawEllipse(QRectF(1, 1, 8, 8));
  }

 private:
  bool _online;
};

}  // namespace

// ------------------------------------------------------------------------------------------ member row

LinhaMembro::LinhaMembro(const cla::Membro& membro, bool souLider, bool proprio, QWidget* pai)
    : QWidget(pai), _membro(membro), _acoes(cla::acoesMembro(souLider, proprio)) {
  // The row is a picture of one member at one moment. What can be done to that member is worked
  // out once, from whether the viewer leads the clan and whether the row is the viewer's own.
  setObjectName(QStringLiteral("linhaMembro"));
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(4, 6, 0, 6);
  h->setSpacing(10);
  h->addWidget(new Ponto(membro.online, this), 0, Qt::AlignVCenter);
  auto* col = new QVBoxLayout;
  col->setSpacing(1);
  _nome = new kit::TextoCortado(QString(), 14, proprio ? 700 : 500,
                                proprio ? kit::cor(kit::cores::secundario) : QColor(Qt::white), this);
  QString marcas;
  if (membro.lider) marcas += QStringLiteral(" ★");
  // Both marks can stand together: a muted leader gets " ★ (muted)" after the name.
  if (membro.silenciado) marcas += QStringLiteral(" (muted)");
  _nome->setTexto(q(membro.nome), marcas);
  col->addWidget(_nome);
  auto* sub =
      new kit::TextoCortado(QStringLiteral("%1 wins · %2 kills").arg(membro.vitorias).arg(membro.abates), 12,
                            400, kit::branco(0.55), this);
  col->addWidget(sub);
  h->addLayout(col, 1);
  // Without possible actions no button is made and botaoMenu() stays null, which callers have to
  // check.
  if (!_acoes.empty()) {
    _menu = kit::botaoIcone(kit::Icone::maisOpcoes, QStringLiteral("Actions"), this, kit::branco(0.7));
    _menu->setObjectName(QStringLiteral("menuMembro"));
    h->addWidget(_menu, 0, Qt::AlignVCenter);
    connect(_menu, &QPushButton::clicked, this, [this] { emFundo(_abrir()); });
  }
}

// The labels keep the order of _acoes, since _abrir() uses the chosen position as an index into
// it.
QStringList LinhaMembro::itens() const {
  QStringList l;
  for (const auto& a : _acoes) l << q(a.rotulo);
  return l;
}

QString LinhaMembro::nomeMostrado() const {
  return _nome->inteiro();
}

QCoro::Task<void> LinhaMembro::_abrir() {
  // The member list may be rebuilt while the menu is open, and this row destroyed with it, so the
  // pointer is checked before _acoes is read. A menu closed without a choice gives no value and
  // emits nothing.
  QPointer self(this);
  const auto i = co_await kit::menu(_menu, itens());
  if (!self || !i || *i < 0 || *i >= static_cast<int>(_acoes.size())) co_return;
  emit acao(_acoes[static_cast<std::size_t>(*i)].acao);
}

// ------------------------------------------------------------------------------------------ chat message

LinhaMensagem::LinhaMensagem(const MensagemChat& m, bool propria) : _m(m), _propria(propria) {
  if (sistema()) {
    _texto = m.texto;
  } else {
    const QString nome = m.nome.value_or(QString());
    _texto = nome + QStringLiteral(": ") + m.texto;
    // The name's part includes the colon and the space after it: for "Ana: hi" it is 3 + 2 = 5, so
    // the first five characters take the name's style and the remaining two the body's.
    _fimNome = static_cast<int>(nome.size()) + 2;
  }
}

// Breaks the text into lines for one width and keeps the result. It is const because it changes
// cached values alone; altura() and desenhar() call it when the width differs from the kept one.
void LinhaMensagem::_dispor(int largura) const {
  const bool s = sistema();
  _layout.setText(_texto);
  _layout.setFont(kit::fonte(s ? 12 : 14));
  QTextOption o(s ? Qt::AlignHCenter : Qt::AlignLeft);
  // A word longer than the line is broken inside, so a long run without spaces cannot pass the
  // right edge.
  o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  _layout.setTextOption(o);
  QList<QTextLayout::FormatRange> f;
  if (s) {
    QTextCharFormat c;
    c.setForeground(kit::branco(0.45));
    f.append({0, static_cast<int>(_texto.size()), c});
  } else {
    QTextCharFormat nome;
    nome.setFontWeight(QFont::Bold);
    nome.setForeground(_propria ? kit::cor(kit::cores::secundario) : kit::cor(kit::cores::primario));
    QTextCharFormat corpo;
    corpo.setForeground(QColor(Qt::white));
    f.append({0, _fimNome, nome});
    f.append({_fimNome, static_cast<int>(_texto.size()) - _fimNome, corpo});
  }
  _layout.setFormats(f);
  _layout.beginLayout();
  double y = 0;
  // Lines get at least 10 pixels even in a view that has almost no width yet. The width remembered
  // below is the one asked for, so asking for it again still finds the kept layout.
  const double w = std::max(10, largura);
  for (;;) {
    QTextLine linha = _layout.createLine();
    // An invalid line means that the text is used up.
    if (!linha.isValid()) break;
    linha.setLineWidth(w);
    linha.setPosition(QPointF(0, y));
    y += linha.height();
  }
  _layout.endLayout();
  _largura = largura;
  ++_disposicoes;
  // The 6 added pixels are the row's padding, half of it above the text because desenhar() starts
  // 3 lower. Text 16.4 high gives 17 + 6 = 23.
  _altura = static_cast<int>(std::ceil(_layout.boundingRect().height())) + 6;
}

// Measuring and then painting at the same width lays the text out once, which matters because the
// list asks for heights on each paint and each mouse hit.
int LinhaMensagem::altura(int largura) const {
  if (largura != _largura) _dispor(largura);
  return _altura;
}

void LinhaMensagem::desenhar(QPainter& p, QPoint canto, int largura) const {
  if (largura != _largura) _dispor(largura);
  // The 4 pixels on the left are half of the 8 that _larguraTexto() takes off the view's width;
  // the other half stays free on the right.
  _layout.draw(&p, QPointF(canto.x() + 4, canto.y() + 3));
}

// ------------------------------------------------------------------------------------------ chat list

namespace {
// Added after every row, the last one included. The total, the painting and the hit test all count
// it this way, and they would drift apart if one of them did not.
constexpr int espacoLinhas = 2;
constexpr char dicaAcoes[] = "Long-press or right-click to report or block";
}  // namespace

ListaChat::ListaChat(QWidget* pai)
    : QAbstractScrollArea(pai), _quadro(new QTimer(this)), _longa(new QTimer(this)) {
  setObjectName(QStringLiteral("listaChat"));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setAutoFillBackground(false);
  viewport()->setMouseTracking(false);
  // Two single-shot timers drive the list: this one gathers changes into the next frame, the other
  // one turns a held press into the message's actions.
  _quadro->setSingleShot(true);
  _quadro->setInterval(quadroMs);
  connect(_quadro, &QTimer::timeout, this, &ListaChat::_aplicar);
  _longa->setSingleShot(true);
  _longa->setInterval(pressaoLongaMs);
  connect(_longa, &QTimer::timeout, this, [this] {
    // The pressed row is taken and cleared before the signal goes out, because whoever receives it
    // may change the list. The later release then finds nothing pressed.
    const auto i = _premida;
    _premida.reset();
    viewport()->update();
    if (i && *i < _linhas.size()) emit acoes(_linhas[*i]->mensagem());
  });
  auto* barra = verticalScrollBar();
  // Keeps track of whether the reader is at the end, with 4 pixels of tolerance: with a maximum of
  // 500, 496 still counts. _aplicar() uses it to decide whether new rows pull the view down.
  connect(barra, &QScrollBar::valueChanged, this,
          [this, barra](int v) { _noFim = v >= barra->maximum() - 4; });
}

ListaChat::~ListaChat() = default;

int ListaChat::_larguraTexto() const {
  return std::max(10, viewport()->width() - 8);
}

// Brings the rows in line with the feed while keeping those still in it. It finds how many rows
// leave at the top and where the new messages begin, then removes and adds just these. Measuring,
// scrolling and painting are left to the frame that _agendar() asks for. A missing eu means that
// no row is marked as the reader's own.
void ListaChat::seguir(std::span<const MensagemChat> chat, std::optional<std::int64_t> eu) {
  // A longer feed is cut to its newest messages, which bounds the number of rows.
  if (chat.size() > CanalLobby::maximoChat) chat = chat.last(CanalLobby::maximoChat);
  // Two messages are taken as the same when id, player and text agree; a difference in the name
  // alone keeps the existing row and its layout.
  auto mesma = [](const LinhaMensagem& l, const MensagemChat& m) {
    return l.mensagem().id == m.id && l.mensagem().jogador == m.jogador && l.mensagem().texto == m.texto;
  };
  // Usually the feed only moved on: some gone at the top, some new at the bottom.
  std::size_t saem = 0;
  // The first row equal to the feed's oldest message is where the overlap starts; the rows above
  // it have left the feed. An empty feed drops all of them.
  if (!chat.empty()) {
    while (saem < _linhas.size() && !mesma(*_linhas[saem], chat.front())) ++saem;
  } else {
    saem = _linhas.size();
  }
  const std::size_t ficam = _linhas.size() - saem;
  // The remaining rows have to match the start of the feed one by one. With rows A B C D and a
  // feed C D E, two rows leave, C and D match, and just E is created.
  bool continua = ficam <= chat.size();
  for (std::size_t k = 0; continua && k < ficam; ++k) continua = mesma(*_linhas[saem + k], chat[k]);
  std::size_t desde = ficam;
  // Any mismatch, such as a reloaded history, gives up on the overlap: all rows go and the whole
  // feed is built again.
  if (!continua) {
    saem = _linhas.size();
    desde = 0;
  }
  // Nothing left and nothing came, so no frame is asked for. Session notifications that do not
  // concern the chat end here.
  if (saem == 0 && desde == chat.size()) return;
  // New rows are laid out when a frame shows them, so rows a burst pushes out first cost no layout.
  const std::size_t contadas = _linhas.size() - _pendentes;
  // The total holds the measured rows alone, and the pending ones are at the tail. With 5 rows of
  // which 2 are pending, removing 4 takes three heights off the total and lowers the pending count
  // to 1.
  for (std::size_t k = 0; k < saem; ++k) {
    if (k < contadas)
      _total -= _linhas[k]->altura(_larguraMedida) + espacoLinhas;
    else
      --_pendentes;
  }
  _linhas.erase(_linhas.begin(), _linhas.begin() + static_cast<std::ptrdiff_t>(saem));
  for (std::size_t k = desde; k < chat.size(); ++k) {
    const MensagemChat& m = chat[k];
    _linhas.push_back(std::make_unique<LinhaMensagem>(m, eu && m.jogador == *eu));
    ++_criadas;
    ++_pendentes;
  }
  // The pressed row is known by its position, which moves when rows above it go: position 5
  // becomes 3 after two removals. If the pressed row itself went, the long press is called off.
  if (_premida && *_premida < saem) {
    _longa->stop();
    _premida.reset();
  } else if (_premida) {
    *_premida -= saem;
  }
  _agendar();
}

// Just notes the wish. The scroll range does not include the new rows until the frame measures
// them, so _aplicar() does the moving.
void ListaChat::irParaFim() {
  _noFim = true;
  _agendar();
}

bool ListaChat::pinturaPendente() const {
  return _quadro->isActive();
}

// The pointers are lent by the list and hold until a seguir() removes rows.
std::vector<const LinhaMensagem*> ListaChat::linhas() const {
  std::vector<const LinhaMensagem*> r;
  r.reserve(_linhas.size());
  for (const auto& l : _linhas) r.push_back(l.get());
  return r;
}

// Positions can be trusted when no row waits for its first measurement and the width is still the
// one measured with. retangulo() and linhaEm() give nothing until then.
bool ListaChat::_medida() const {
  return _pendentes == 0 && _larguraMedida == _larguraTexto();
}

// Brings _total up to date at the least cost: it adds the pending rows at the tail, or starts
// again from 0 when the width has changed, since every height may then differ.
void ListaChat::_medir() {
  const int w = _larguraTexto();
  std::size_t desde = _linhas.size() - _pendentes;
  if (_larguraMedida != w) {
    _larguraMedida = w;
    _total = 0;
    desde = 0;
  }
  for (std::size_t k = desde; k < _linhas.size(); ++k) _total += _linhas[k]->altura(w) + espacoLinhas;
  _pendentes = 0;
}

int ListaChat::_topo() const {
  // Where the first row begins in the view. A short chat rests on the bottom: 150 of rows in a
  // view of 400 start at 250. A long one begins above the view by the scroll value, so 1000 of
  // rows scrolled to 600 start at -600.
  return std::max(0, viewport()->height() - _total) - verticalScrollBar()->value();
}

// Many changes within one frame cost one measurement and one paint.
void ListaChat::_agendar() {
  // A running timer is left alone; restarting it would let a steady stream of messages put the
  // frame off again and again.
  if (!_quadro->isActive()) _quadro->start();
}

// Does the frame's work in a fixed order: the rows are measured, the range follows from their
// total, the position follows from the range, and the repaint comes last.
void ListaChat::_aplicar() {
  _medir();
  auto* barra = verticalScrollBar();
  // Read before the range changes, because a shrinking range can move the value, and the
  // valueChanged handler would then overwrite _noFim. If the reader was at 500 of 500 and the
  // maximum grows to 560, the view goes to 560; from 300 it stays at 300.
  const bool fim = _noFim;
  barra->setPageStep(viewport()->height());
  barra->setSingleStep(20);
  barra->setRange(0, std::max(0, _total - viewport()->height()));
  if (fim) barra->setValue(barra->maximum());
  _noFim = fim || barra->value() >= barra->maximum() - 4;
  viewport()->update();
}

// Walks down the row heights from the top to the wanted one. A position past the end, or rows not
// measured yet, gives an empty rectangle.
QRect ListaChat::retangulo(std::size_t i) const {
  if (i >= _linhas.size() || !_medida()) return {};
  int y = _topo();
  for (std::size_t k = 0; k < i; ++k) y += _linhas[k]->altura(_larguraMedida) + espacoLinhas;
  return {0, y, viewport()->width(), _linhas[i]->altura(_larguraMedida)};
}

// The gap below a row belongs to no row: one that starts at 0 and is 23 high answers for 0 to 22,
// and a point at 23 or 24 gives no value. The walk stops once it has passed the point.
std::optional<std::size_t> ListaChat::linhaEm(QPoint ponto) const {
  if (!_medida()) return std::nullopt;
  int y = _topo();
  for (std::size_t k = 0; k < _linhas.size(); ++k) {
    const int h = _linhas[k]->altura(_larguraMedida);
    if (ponto.y() >= y && ponto.y() < y + h) return k;
    y += h + espacoLinhas;
    if (y > ponto.y()) break;
  }
  return std::nullopt;
}

void ListaChat::paintEvent(QPaintEvent* e) {
  ++_pinturas;
  // A paint can come before the frame timer fires, so the rows are measured here as well; the
  // scroll range waits for _aplicar().
  _medir();
  QPainter p(viewport());
  const int w = _larguraMedida;
  const QRect area = e->rect();
  int y = _topo();
  for (std::size_t k = 0; k < _linhas.size(); ++k) {
    const int h = _linhas[k]->altura(w);
    // Rows run downwards, so the first one below the painted area ends the work. Those above it
    // are skipped by the test that follows, but their heights still move y on.
    if (y > area.bottom()) break;
    if (y + h >= area.top()) {
      if (_premida == k) p.fillRect(QRect(0, y, viewport()->width(), h), kit::branco(0.06));
      _linhas[k]->desenhar(p, QPoint(0, y), w);
    }
    y += h + espacoLinhas;
  }
}

void ListaChat::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  // A new width lays every row out once, then the view keeps its end in sight if it had it.
  _aplicar();
}

void ListaChat::scrollContentsBy(int, int) {
  // The rows are placed from the scroll bar's value when painted, so a scroll needs nothing more
  // than a repaint.
  viewport()->update();
}

bool ListaChat::viewportEvent(QEvent* e) {
  // The rows are not widgets and cannot have tooltips of their own, so the hint is decided here
  // from the row under the pointer. Elsewhere a hint still on screen is taken away.
  if (e->type() == QEvent::ToolTip) {
    auto* he = static_cast<QHelpEvent*>(e);
    const auto i = linhaEm(he->pos());
    if (i && _linhas[*i]->reage())
      QToolTip::showText(he->globalPos(), QString::fromUtf8(dicaAcoes), viewport());
    else
      QToolTip::hideText();
    return true;
  }
  return QAbstractScrollArea::viewportEvent(e);
}

void ListaChat::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    const auto i = linhaEm(e->position().toPoint());
    if (i && _linhas[*i]->reage()) {
      // _premida marks the row to highlight and the one the long press will act on; _inicio is
      // where movement is measured from.
      _premida = i;
      _inicio = e->position().toPoint();
      _longa->start();
      viewport()->update();
    }
  }
  QAbstractScrollArea::mousePressEvent(e);
}

void ListaChat::mouseReleaseEvent(QMouseEvent* e) {
  // A release before the time is up calls the long press off. After it has fired, _premida is
  // already empty and this does nothing.
  if (_premida) {
    _longa->stop();
    _premida.reset();
    viewport()->update();
  }
  QAbstractScrollArea::mouseReleaseEvent(e);
}

void ListaChat::mouseMoveEvent(QMouseEvent* e) {
  // Small tremors do not count as a move: 7 across and 5 down add up to 12 and keep the press, one
  // pixel more ends it.
  if (_premida && (e->position().toPoint() - _inicio).manhattanLength() > 12) {
    _longa->stop();
    _premida.reset();
    viewport()->update();
  }
  QAbstractScrollArea::mouseMoveEvent(e);
}

void ListaChat::contextMenuEvent(QContextMenuEvent* e) {
  const auto i = linhaEm(e->pos());
  if (!i || !_linhas[*i]->reage()) return QAbstractScrollArea::contextMenuEvent(e);
  // A long press under way is stopped first, so one gesture cannot ask for the same message's
  // actions twice.
  _longa->stop();
  _premida.reset();
  viewport()->update();
  emit acoes(_linhas[*i]->mensagem());
}

// ------------------------------------------------------------------------------------------ arrangement

VistaCla::VistaCla(QWidget* membros, QWidget* chat, QWidget* pai)
    : QWidget(pai), _membros(membros), _chat(chat) {
  // The two panels are moved between two homes: pages of the stack when the view is narrow, or
  // side by side in _largo, which is itself a page of that stack. _dispor() does the moving, and
  // the tabs matter in the narrow arrangement alone.
  setObjectName(QStringLiteral("vistaCla"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  _abas = new kit::Segmentos(
      {{QStringLiteral("Chat"), kit::Icone::chat}, {QStringLiteral("Members"), kit::Icone::grupo}}, this);
  _abas->setObjectName(QStringLiteral("abasCla"));
  auto* barraAbas = new QWidget(this);
  auto* ha = new QHBoxLayout(barraAbas);
  ha->setContentsMargins(kit::medidas::l, kit::medidas::s, kit::medidas::l, 0);
  ha->addWidget(_abas);
  v->addWidget(barraAbas);
  _paginas = new QStackedWidget(this);
  v->addWidget(_paginas, 1);
  _largo = new QWidget;
  auto* h = new QHBoxLayout(_largo);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  _divisor = new QWidget(_largo);
  _divisor->setFixedWidth(1);
  _divisor->setStyleSheet(QStringLiteral("background: rgba(255,255,255,30);"));
  _paginas->addWidget(_largo);
  connect(_abas, &kit::Segmentos::escolhido, this, [this](int i) {
    if (!_ladoALado) _paginas->setCurrentWidget(i == 0 ? _chat : _membros);
  });
  // Starts narrow; the first resize brings the real width and may change it.
  _dispor(false);
}

void VistaCla::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  _dispor(ladoALado(width()));
}

void VistaCla::_dispor(bool lado) {
  // The first call has to go through although _ladoALado may already equal the value asked for,
  // and _disposta is what lets it. After that, resizes that keep the arrangement cost nothing.
  if (_disposta && lado == _ladoALado) return;
  _disposta = true;
  _ladoALado = lado;
  auto* h = static_cast<QHBoxLayout*>(_largo->layout());
  if (lado) {
    // The panels leave the stack before they join the row, since a widget belongs to one layout at
    // a time. Leaving does not delete them.
    _paginas->removeWidget(_membros);
    _paginas->removeWidget(_chat);
    _membros->setFixedWidth(larguraMembros);
    h->addWidget(_membros);
    h->addWidget(_divisor);
    h->addWidget(_chat, 1);
    _divisor->show();
    _paginas->setCurrentWidget(_largo);
    _abas->parentWidget()->hide();
  } else {
    h->removeWidget(_membros);
    h->removeWidget(_chat);
    // Undoes the fixed width of the wide arrangement; without this the members page would stay
    // that narrow inside the stack.
    _membros->setMinimumWidth(0);
    _membros->setMaximumWidth(QWIDGETSIZE_MAX);
    _paginas->addWidget(_chat);
    _paginas->addWidget(_membros);
    // The stack shows one page at a time; the other stays hidden.
    QWidget* atual = _abas->selecionado() == 0 ? _chat : _membros;
    // The choice of tab survives the wide arrangement, so narrowing the window returns to the page
    // that was chosen before.
    _paginas->setCurrentWidget(atual);
    (atual == _chat ? _membros : _chat)->hide();
    atual->show();
    _abas->parentWidget()->show();
    return;
  }
  // The stack may have left one of them hidden, so both are shown explicitly once they stand side
  // by side.
  _membros->show();
  _chat->show();
}

}  // namespace detalhe

// ------------------------------------------------------------------------------------------ the screen

EcraCla::EcraCla(QWidget* pai) : EcraCla(Sessao::eu(), pai) {}

EcraCla::EcraCla(Sessao& sessao, QWidget* pai)
    : kit::Pagina(pai), _sessao(sessao), _acoes(new kit::Acoes(this)) {
  setObjectName(QStringLiteral("pagina"));
  // Each action's start and end: the buttons rest while one runs, and the screen shows what it left.
  connect(_acoes, &kit::Acoes::mudou, this, &EcraCla::_reconstruir);
  // Session notifications, actions and loads all end in _reconstruir(), which draws from _meuCla,
  // _membros, _clas and the session's feed. Answers replace those members and raise _versao, which
  // tells the drawing methods that their rows are out of date. The widgets therefore have to exist
  // before the first notification can arrive.
  _construir();
  connect(&_sessao, qOverload<const QString&>(&Sessao::erro), this,
          [this](const QString& t) { kit::avisar(this, t); });
  connect(&_sessao, &Sessao::mudou, this, &EcraCla::_mudou);
  // Taken before the first call of _mudou(), so messages that were in the feed already do not
  // count as new there.
  _ultimoTamanhoChat = _sessao.chat().size();
  // Gives the screen a complete state to show before the first answer comes.
  _reconstruir();
  _carga->recarregar();
}

QString EcraCla::titulo() const {
  return _meuCla ? q(cla::titulo(*_meuCla)) : QStringLiteral("Clans");
}

// Creates both views, one for a player without a clan and one for a member, and puts them into a
// single stack inside Carga. Later calls switch between them and refill the lists; the frame built
// here stays.
void EcraCla::_construir() {
  auto* fora = new QVBoxLayout(this);
  fora->setContentsMargins(0, 0, 0, 0);
  fora->setSpacing(0);
  _barra = new kit::BarraTitulo(QStringLiteral("Clans"), this);
  _opcoes = kit::botaoIcone(kit::Icone::maisOpcoes, QStringLiteral("Clan options"), _barra);
  _opcoes->setObjectName(QStringLiteral("opcoesCla"));
  _barra->adicionarDireita(_opcoes);
  connect(_opcoes, &QPushButton::clicked, this, [this] { emFundo(_menuOpcoes()); });
  fora->addWidget(_barra);
  // A clan's title may be as long as its bounds allow: the bar shows what fits, elided.
  _rotuloTitulo = _barra->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  if (_rotuloTitulo) {
    // With Ignored, the label's width comes from the layout and not from its text. Otherwise a cut
    // title would ask for less room, and the cut would then be measured against that smaller room.
    _rotuloTitulo->setSizePolicy(QSizePolicy::Ignored, _rotuloTitulo->sizePolicy().verticalPolicy());
    _rotuloTitulo->setMinimumWidth(0);
    // A change of the label's width has to measure the title again; eventFilter() listens for it.
    _rotuloTitulo->installEventFilter(this);
  }

  // No clan: search row, then the results.
  const kit::ColunaRolavel semCla = kit::colunaRolavel(720, QMargins(), kit::medidas::m);
  QWidget* col = semCla.corpo;
  QVBoxLayout* v = semCla.coluna;
  v->setContentsMargins(kit::medidas::xl, kit::medidas::l, kit::medidas::xl, kit::medidas::xl);
  auto* linha = new QHBoxLayout;
  linha->setSpacing(kit::medidas::s);
  _procura = new QLineEdit(col);
  _procura->setObjectName(QStringLiteral("procura"));
  _procura->setPlaceholderText(QStringLiteral("Search clans"));
  _procura->setMaxLength(40);
  _procura->setClearButtonEnabled(true);
  _procura->addAction(kit::icone(kit::Icone::procurar, kit::branco(0.6), 18), QLineEdit::LeadingPosition);
  _procura->setMinimumWidth(120);
  linha->addWidget(_procura, 1);
  _botaoCodigo = kit::botao(QStringLiteral("Invite code"), kit::EstiloBotao::contorno, col);
  _botaoCriar = kit::botao(QStringLiteral("Create"), kit::EstiloBotao::cheio, col);
  linha->addWidget(_botaoCodigo);
  linha->addWidget(_botaoCriar);
  v->addLayout(linha);
  _listaClas = new QVBoxLayout;
  _listaClas->setSpacing(kit::medidas::s);
  v->addLayout(_listaClas);
  v->addStretch(1);
  _rolarSemCla = semCla.area;
  _semCla = _rolarSemCla;
  _semCla->setObjectName(QStringLiteral("semCla"));
  // A search goes through _acoes, so it does not start beside another action.
  connect(_procura, &QLineEdit::returnPressed, this,
          [this] { _acoes->iniciar(QStringLiteral("procurar"), [this] { return _procurar(); }); });
  // The dialogs open outside _acoes. _codigo() and _criar() start their action after the dialog
  // has been answered, so the screen is not held busy while someone types.
  connect(_botaoCodigo, &QPushButton::clicked, this, [this] { emFundo(_codigo()); });
  connect(_botaoCriar, &QPushButton::clicked, this, [this] { emFundo(_criar()); });

  // With a clan: the members part.
  auto* membros = new QWidget;
  membros->setObjectName(QStringLiteral("painelMembros"));
  auto* vm = new QVBoxLayout(membros);
  vm->setContentsMargins(kit::medidas::l, kit::medidas::m, kit::medidas::m, kit::medidas::s);
  vm->setSpacing(kit::medidas::xs);
  _contagem = kit::titulo(QString(), membros);
  _contagem->setObjectName(QStringLiteral("contagemMembros"));
  vm->addWidget(_contagem);
  _codigoConvite = ecra::etiqueta(membros, 13, 400, kit::branco(0.75));
  _codigoConvite->setObjectName(QStringLiteral("codigoConvite"));
  // Lets the leader select the code and copy it, with the mouse or the keyboard.
  _codigoConvite->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  _codigoConvite->setCursor(Qt::IBeamCursor);
  _codigoConvite->setWordWrap(true);
  vm->addWidget(_codigoConvite);
  auto* lista = new QWidget;
  _listaMembros = new QVBoxLayout(lista);
  _listaMembros->setContentsMargins(0, 0, 0, 0);
  _listaMembros->setSpacing(0);
  _listaMembros->addStretch(1);
  vm->addWidget(kit::areaRolavel(lista, membros), 1);

  // The chat part.
  auto* chat = new QWidget;
  chat->setObjectName(QStringLiteral("painelChat"));
  auto* vc = new QVBoxLayout(chat);
  vc->setContentsMargins(kit::medidas::m, kit::medidas::s, kit::medidas::l, kit::medidas::m);
  vc->setSpacing(kit::medidas::s);
  _listaChat = new detalhe::ListaChat(chat);
  connect(_listaChat, &detalhe::ListaChat::acoes, this,
          [this](const MensagemChat& m) { emFundo(_acoesMensagem(m)); });
  vc->addWidget(_listaChat, 1);
  auto* entrada = new QHBoxLayout;
  entrada->setSpacing(kit::medidas::s);
  _mensagem = new QLineEdit(chat);
  _mensagem->setObjectName(QStringLiteral("mensagem"));
  _mensagem->setPlaceholderText(QStringLiteral("Message your clan"));
  _mensagem->setMaxLength(maximoMensagem);
  entrada->addWidget(_mensagem, 1);
  auto* enviar =
      kit::botaoIcone(kit::Icone::play, QStringLiteral("Send"), chat, kit::cor(kit::cores::primario));
  enviar->setObjectName(QStringLiteral("enviar"));
  entrada->addWidget(enviar);
  vc->addLayout(entrada);
  auto* regras =
      ecra::etiqueta(chat, 11, 400, kit::branco(0.45),
                     QStringLiteral("Be respectful. Links, wallet addresses and seed phrases are blocked. "
                                    "Long-press a message to report or block."));
  regras->setWordWrap(true);
  vc->addWidget(regras);
  connect(_mensagem, &QLineEdit::returnPressed, this, &EcraCla::_enviar);
  connect(enviar, &QPushButton::clicked, this, &EcraCla::_enviar);

  _vistaCla = new detalhe::VistaCla(membros, chat);
  _vistas = new QStackedWidget;
  _vistas->addWidget(_semCla);
  _vistas->addWidget(_vistaCla);
  _carga = new kit::Carga(
      _vistas, [this] { return _carregar(); }, this);
  _carga->puxarParaAtualizar(_rolarSemCla);
  // Success and failure both redraw, so the view and the buttons match whatever state the load has
  // left.
  connect(_carga, &kit::Carga::carregou, this, &EcraCla::_reconstruir);
  connect(_carga, &kit::Carga::falhou, this, &EcraCla::_reconstruir);
  fora->addWidget(_carga, 1);
}

// ------------------------------------------------------------------------------------------ loading

QCoro::Task<void> EcraCla::_carregar() {
  // The clan is asked for first because the rest depends on it: without one the search results are
  // fetched, with one its chat history.
  QPointer self(this);
  // What a running action answers is for the state this load replaces.
  _acoes->novaGeracao();
  const api::MeuCla r = co_await _sessao.pedir(api::LerCla{});
  if (!self) co_return;
  _aplicar(r);
  if (!_meuCla) {
    // _procurar() notes its generation when it starts, after the new one was opened above, so its
    // answer counts as current.
    co_await _procurar();
  } else {
    // Without its history the clan still shows: members, the live feed and the input.
    try {
      co_await _sessao.carregarChat();
      if (!self) co_return;
      // The history has replaced the feed, so there are no lines of an earlier clan left to hide.
      _chatDesde.reset();
    } catch (const std::exception& e) {
      // A failed history ends in a log entry and a notice. It is not passed on, so the load itself
      // still counts as a success and the clan stays on screen.
      if (!self) co_return;
      registo::falha(registoUi(), "clan chat history", std::current_exception());
      kit::avisar(this, textoErro(e));
    }
  }
  if (self) _reconstruir();
}

QCoro::Task<void> EcraCla::_procurar() {
  QPointer self(this);
  // The generation is noted before the request. If a load begins in the meantime, atual() turns
  // false and this answer is dropped instead of overwriting newer results.
  const quint64 geracao = _acoes->geracao();
  const api::ProcurarClas pedido{_procura->text().trimmed().toStdString()};
  api::ResultadosClas r = co_await _sessao.pedir(pedido);
  // The page is checked first, because _acoes belongs to it.
  if (!self || !_acoes->atual(geracao)) co_return;
  _clas = std::move(r.clas);
  // Without the new version _mostrarResultados() would take the old cards for current ones.
  ++_versao;
  _reconstruir();
}

void EcraCla::_aplicar(const api::MeuCla& resposta) {
  // An answer without a clan marks the feed's present end, so that the lines up to there do not
  // show up in a clan joined later. An answer with a clan leaves an existing mark alone until the
  // history has been loaded.
  if (!resposta.cla) _marcarChat();
  _meuCla = resposta.cla;
  _membros = resposta.membros;
  ++_versao;
}

// ------------------------------------------------------------------------------------------ actions

QCoro::Task<void> EcraCla::_entrar(api::EntrarCla pedido) {
  QPointer self(this);
  // An answer that comes back after a load has started is dropped whole: neither the clan nor the
  // profile is touched, since the load brings its own state.
  const quint64 geracao = _acoes->geracao();
  const api::MeuCla r = co_await _sessao.pedir(pedido);
  if (!self || !_acoes->atual(geracao)) co_return;
  co_await _dentro(r);
}

QCoro::Task<void> EcraCla::_codigo() {
  QPointer self(this);
  auto* d = new kit::Dialogo(this, QStringLiteral("Join with invite code"));
  auto* campo = new QLineEdit;
  campo->setObjectName(QStringLiteral("campoCodigo"));
  campo->setPlaceholderText(QStringLiteral("Code"));
  campo->setMaxLength(32);
  // The text is kept outside the field, so it can be read after the dialog and its widgets are
  // gone.
  auto texto = std::make_shared<QString>();
  // textEdited() comes from typing and not from setText(), so changing the text here does not call
  // this again, while textChanged() still passes the capitals on to texto. The cursor is put back
  // because setText() moves it to the end: typing b inside "AC" gives "ABC" with the cursor after
  // the B.
  connect(campo, &QLineEdit::textEdited, campo, [campo, texto](const QString& t) {
    const int c = campo->cursorPosition();
    campo->setText(t.toUpper());
    campo->setCursorPosition(c);
  });
  connect(campo, &QLineEdit::textChanged, campo, [texto](const QString& t) { *texto = t; });
  // Enter gives the same answer as the "Join" button.
  connect(campo, &QLineEdit::returnPressed, d, [d] { d->responder(1); });
  d->setCorpo(campo);
  d->adicionarAcao(QStringLiteral("Cancel"), kit::EstiloBotao::texto, 0);
  d->adicionarAcao(QStringLiteral("Join"), kit::EstiloBotao::cheio, 1);
  campo->setFocus();
  const auto r = co_await d->mostrar();
  // "Cancel" answers 0 and a dismissed dialog gives no value; both differ from 1 and end here.
  if (!self || r != 1) co_return;
  // Joins by code, where the cards in the results fill in the id. Spaces around a pasted code are
  // removed.
  const api::EntrarCla pedido{.codigo = texto->trimmed().toUpper().toStdString()};
  const kit::Acoes::Fazer entrar = [this, pedido] { return _entrar(pedido); };
  const QString chave = QStringLiteral("codigo");
  co_await _acoes->correr(chave, entrar);
}

QCoro::Task<void> EcraCla::_criar() {
  QPointer self(this);
  auto* d = new kit::Dialogo(this, QStringLiteral("Create a clan"));
  auto* corpo = new QWidget;
  corpo->setObjectName(QStringLiteral("corpoCriar"));
  auto* v = new QVBoxLayout(corpo);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(kit::medidas::m);
  auto* nome = new QLineEdit(corpo);
  nome->setObjectName(QStringLiteral("campoNome"));
  nome->setPlaceholderText(QStringLiteral("Clan name"));
  nome->setMaxLength(maximoNome);
  auto* tag = new QLineEdit(corpo);
  tag->setObjectName(QStringLiteral("campoTag"));
  tag->setPlaceholderText(QStringLiteral("Tag (2–5 letters/numbers)"));
  tag->setMaxLength(maximoTag);
  // Works like the code field: the letters turn into capitals as they are typed, and the cursor
  // keeps its place.
  connect(tag, &QLineEdit::textEdited, tag, [tag](const QString& t) {
    const int c = tag->cursorPosition();
    tag->setText(t.toUpper());
    tag->setCursorPosition(c);
  });
  v->addWidget(nome);
  v->addWidget(tag);
  auto* linha = new QHBoxLayout;
  auto* textos = new QVBoxLayout;
  textos->setSpacing(0);
  textos->addWidget(ecra::etiqueta(corpo, 14, 500, Qt::white, QStringLiteral("Anyone can join")));
  auto* sub = ecra::etiqueta(corpo, 12, 400, kit::branco(0.55), QStringLiteral("Open clan"));
  textos->addWidget(sub);
  linha->addLayout(textos, 1);
  auto* aberto = new detalhe::Interruptor(corpo);
  aberto->setObjectName(QStringLiteral("interruptorAberto"));
  aberto->setChecked(true);
  aberto->setAccessibleName(QStringLiteral("Anyone can join"));
  linha->addWidget(aberto, 0, Qt::AlignVCenter);
  v->addLayout(linha);
  d->setCorpo(corpo);
  d->adicionarAcao(QStringLiteral("Cancel"), kit::EstiloBotao::texto, 0);
  d->adicionarAcao(QStringLiteral("Create"), kit::EstiloBotao::cheio, 1);
  struct Valores {
    QString nome, tag;
    // Has to match the setChecked(true) above: toggled() is connected after that call, so the
    // switch's starting position is not reported.
    bool aberto = true;
  };
  // Holds what was entered beyond the life of the dialog; the lambdas and this coroutine share it.
  auto val = std::make_shared<Valores>();
  connect(nome, &QLineEdit::textChanged, nome, [val](const QString& t) { val->nome = t; });
  connect(tag, &QLineEdit::textChanged, tag, [val](const QString& t) { val->tag = t; });
  // The subtitle follows the switch, so what turning it off means can be read before the clan is
  // created.
  connect(aberto, &QAbstractButton::toggled, aberto, [val, sub](bool on) {
    val->aberto = on;
    sub->setText(on ? QStringLiteral("Open clan") : QStringLiteral("Invite code only"));
  });
  nome->setFocus();
  const auto r = co_await d->mostrar();
  if (!self || r != 1) co_return;
  const api::CriarCla pedido{val->nome.toStdString(), val->tag.toUpper().toStdString(), val->aberto};
  const kit::Acoes::Fazer criar = [this, pedido] { return _criarCla(pedido); };
  const QString chave = QStringLiteral("criar");
  co_await _acoes->correr(chave, criar);
}

QCoro::Task<void> EcraCla::_criarCla(api::CriarCla pedido) {
  QPointer self(this);
  // The same guard as in _entrar(): a load that starts during the request makes this answer out of
  // date.
  const quint64 geracao = _acoes->geracao();
  const api::MeuCla r = co_await _sessao.pedir(pedido);
  if (!self || !_acoes->atual(geracao)) co_return;
  co_await _dentro(r);
}

// In a clan now (joined or created): show it, then the profile and the clan's chat history. The answer
// lives in the frame of the caller, which awaits this.
QCoro::Task<void> EcraCla::_dentro(const api::MeuCla& r) {
  QPointer self(this);
  _aplicar(r);
  // The clan appears before the two requests that follow, so a slow or failed profile or history
  // does not hold it back.
  _reconstruir();
  co_await _sessao.atualizarPerfil();
  if (!self) co_return;
  co_await _recarregarChat();
}

// The clan's history replaces the feed; from then on the whole feed is this clan's.
QCoro::Task<void> EcraCla::_recarregarChat() {
  QPointer self(this);
  co_await _sessao.carregarChat();
  if (!self) co_return;
  // Cleared after the history has arrived. If loading it fails, the mark stays and the former
  // clan's lines remain hidden.
  _chatDesde.reset();
  _reconstruir();
}

void EcraCla::_marcarChat() {
  const auto& chat = _sessao.chat();
  // Keeps a copy of the newest message, since the feed goes on changing. An empty feed needs no
  // mark, because there is nothing in it to hide.
  _chatDesde = chat.empty() ? std::nullopt : std::optional<MensagemChat>(chat.back());
}

std::optional<std::int64_t> EcraCla::_meuId() const {
  const auto& perfil = _sessao.perfil();
  // No profile yet, or one without an id, gives no value, and then no member row and no chat line
  // is taken as the reader's own.
  return perfil ? perfil->id : std::nullopt;
}

QCoro::Task<void> EcraCla::_sair() {
  QPointer self(this);
  const quint64 geracao = _acoes->geracao();
  co_await _sessao.pedir(api::SairCla{});
  if (!self || !_acoes->atual(geracao)) co_return;
  // The feed still holds the clan left behind; it is not shown again.
  _meuCla.reset();
  _membros.clear();
  // The mark is set together with the clan's removal, before the waits below, so no redraw in
  // between can show the former clan's lines as current.
  _marcarChat();
  ++_versao;
  // The search view is shown at once, with the results that were last fetched; the new search
  // fills it when its answer comes.
  _reconstruir();
  co_await _sessao.atualizarPerfil();
  if (!self) co_return;
  co_await _procurar();
}

// A request whose answer is the clan as it now is (settings, mutes, removals).
template <class P>
QCoro::Task<void> EcraCla::_mudarCla(P pedido) {
  QPointer self(this);
  const quint64 geracao = _acoes->geracao();
  const api::MeuCla r = co_await _sessao.pedir(pedido);
  // Stores the answer without drawing it. The redraw comes with the end of the action, which runs
  // _reconstruir() through the signal of _acoes.
  if (self && _acoes->atual(geracao)) _aplicar(r);
}

QStringList EcraCla::itensOpcoes() const {
  QStringList l;
  if (!_meuCla) return l;
  for (const auto& e : cla::opcoesCla(*_meuCla)) l << q(e.rotulo);
  return l;
}

QCoro::Task<void> EcraCla::_menuOpcoes() {
  QPointer self(this);
  if (!_meuCla) co_return;
  // The entries are taken once, before the menu opens, and the choice is looked up in this same
  // list. _meuCla may change while the menu is up, and its options could then stand in other
  // positions.
  const auto entradas = cla::opcoesCla(*_meuCla);
  QStringList itens;
  for (const auto& e : entradas) itens << q(e.rotulo);
  const auto i = co_await kit::menu(_opcoes, itens);
  if (!self || !i || *i < 0 || *i >= itens.size()) co_return;
  const QString chave = QStringLiteral("opcoes");
  switch (entradas[static_cast<std::size_t>(*i)].opcao) {
    case cla::OpcaoCla::sair: {
      const kit::Acoes::Fazer sair = [this] { return _sair(); };
      co_await _acoes->correr(chave, sair);
      break;
    }
    case cla::OpcaoCla::novoCodigo:
    case cla::OpcaoCla::abrir:
    case cla::OpcaoCla::fechar: {
      api::ConfigurarCla pedido;
      const cla::OpcaoCla o = entradas[static_cast<std::size_t>(*i)].opcao;
      // The request carries a single change: a new code, or aberto set to true for abrir and to
      // false for fechar.
      if (o == cla::OpcaoCla::novoCodigo)
        pedido.novoCodigo = true;
      else
        pedido.aberto = o == cla::OpcaoCla::abrir;
      const kit::Acoes::Fazer configurar = [this, pedido] { return _mudarCla(pedido); };
      co_await _acoes->correr(chave, configurar);
      break;
    }
  }
}

// Blocked: the player's lines go with the chat's reload, whose failure is told like any other.
QCoro::Task<void> EcraCla::_bloquearMembro(std::int64_t id) {
  QPointer self(this);
  const bool bloqueado = co_await moderacao::bloquearMembro(this, id, _sessao);
  // Without a block there is nothing to remove from the chat, so the history is not loaded again.
  if (!self || !bloqueado) co_return;
  co_await _recarregarChat();
}

// Turns the chosen action into a request and runs it. The member is passed by value because its
// row and its entry in _membros may be replaced during the waits. The key carries the id, as in
// "membro:42".
QCoro::Task<void> EcraCla::_acaoMembro(cla::Membro membro, cla::AcaoMembro acao) {
  QPointer self(this);
  const QString chave = QStringLiteral("membro:%1").arg(membro.id);
  kit::Acoes::Fazer fazer;
  // The mute entries are told apart by their minutes: if the action has some, they go into the
  // request, and the other actions are compared by name afterwards.
  if (const auto minutos = cla::minutosDe(acao)) {
    const api::SilenciarMembro pedido{membro.id, *minutos};
    fazer = [this, pedido] { return _mudarCla(pedido); };
  } else if (acao == cla::AcaoMembro::expulsar) {
    const api::ExpulsarMembro pedido{membro.id};
    fazer = [this, pedido] { return _mudarCla(pedido); };
  } else if (acao == cla::AcaoMembro::bloquear) {
    const std::int64_t id = membro.id;
    fazer = [this, id] { return _bloquearMembro(id); };
  }
  // Muting, removing and blocking run as actions and hold the other buttons back. A report leaves
  // fazer empty and runs beside them.
  if (fazer) {
    co_await _acoes->correr(chave, fazer);
  } else if (acao == cla::AcaoMembro::denunciar) {
    // Asks for a reason first and tells its own outcome.
    co_await moderacao::denunciarMembro(this, membro.id, q(membro.nome), _sessao);
  }
  if (self) _reconstruir();
}

// The message is a copy, as its line may leave the feed while the sheet is open.
QCoro::Task<void> EcraCla::_acoesMensagem(MensagemChat m) {
  QPointer self(this);
  const QString nome = remetente(m);
  const auto i = co_await kit::escolherNaFolha(this, nome, opcoesMensagem(nome));
  if (!self || !i) co_return;
  Sessao* s = &_sessao;
  if (*i == 0) {
    co_await moderacao::denunciarMensagem(this, m.id, nome, *s);
  } else if (*i == 1) {
    // The reload is handed over as a function, so the moderation code can refresh this screen's
    // chat without knowing the screen.
    const std::function<QCoro::Task<void>()> recarregar = [this] { return _recarregarChat(); };
    co_await moderacao::bloquearRemetente(this, m.jogador, nome, recarregar, *s);
  }
  if (self) _reconstruir();
}

// Hands the trimmed text to the session and empties the field at once, without waiting for an
// answer. No row is added here; the message shows up when the session's feed contains it. A text
// of spaces alone is ignored and stays in the field.
void EcraCla::_enviar() {
  const QString t = _mensagem->text().trimmed();
  if (t.isEmpty()) return;
  _sessao.enviarChat(t.left(maximoMensagem));
  _mensagem->clear();
}

// ------------------------------------------------------------------------------------------ following

void EcraCla::_mudou() {
  // Notifications come for many reasons. Counting the profile's versions separately shows whether
  // the profile itself has changed since the last one.
  if (_sessao.versaoPerfil() != _versaoPerfilVista) {
    _versaoPerfilVista = _sessao.versaoPerfil();
    ++_geracaoPerfil;
  }
  // The session and the screen disagree on whether there is a clan, for instance after the player
  // was removed from it, so the screen loads again. It does so once per profile change:
  // remembering the generation keeps a disagreement that a reload does not settle from starting an
  // endless row of loads. During a load nothing is decided.
  if (!_carga->aCarregar() && _sessao.cla().has_value() != _meuCla.has_value() &&
      _geracaoPerfil != _geracaoRecarga) {
    _geracaoRecarga = _geracaoPerfil;
    _carga->recarregar();
  }
  // A feed that has grown or shrunk brings the view back to its end, even if the reader had
  // scrolled up.
  if (_sessao.chat().size() != _ultimoTamanhoChat) {
    _ultimoTamanhoChat = _sessao.chat().size();
    _listaChat->irParaFim();  // applied with the next frame
  }
  _reconstruir();
}

bool EcraCla::eventFilter(QObject* o, QEvent* e) {
  if (o == _rotuloTitulo && e->type() == QEvent::Resize) _mostrarTitulo();
  return kit::Pagina::eventFilter(o, e);
}

void EcraCla::_mostrarTitulo() {
  const QString t = titulo();
  // Without a label to measure, the bar gets the whole title.
  if (!_rotuloTitulo) return _barra->setTitulo(t);
  // Every session notification rebuilds; the title is measured only when it or its room changed.
  if (t == _tituloPleno && _rotuloTitulo->width() == _larguraTitulo) return;
  _tituloPleno = t;
  _larguraTitulo = _rotuloTitulo->width();
  const QString mostrado = kit::elidir(t, _rotuloTitulo->font(), _rotuloTitulo->width());
  // The bar is touched when the cut text really differs, as a few pixels more or less often give
  // the same one.
  if (_rotuloTitulo->text() != mostrado) _barra->setTitulo(mostrado);
  // The full title is offered as a tooltip when it was cut, and an old tooltip is removed when it
  // fits.
  _rotuloTitulo->setToolTip(mostrado == t ? QString() : t);
}

QString EcraCla::tituloMostrado() const {
  return _barra->titulo();
}

// Draws the whole screen from the current state and may be called at any time. It is cheap to
// repeat: the members and results return early when their version is already drawn, and the chat
// compares the feed with its rows.
void EcraCla::_reconstruir() {
  _mostrarTitulo();
  _opcoes->setVisible(_meuCla.has_value());
  _vistas->setCurrentWidget(_meuCla ? static_cast<QWidget*>(_vistaCla) : _semCla);
  if (_meuCla) {
    _mostrarMembros();
    _mostrarChat();
  } else {
    _mostrarResultados();
  }
  // Comes last because the rows and cards above may just have been created, with their buttons
  // enabled, while an action is running.
  _mostrarOcupado();
}

// While an action runs, nothing else that acts can start: its buttons rest until it ends.
void EcraCla::_mostrarOcupado() {
  const bool livre = !_acoes->ocupado();
  _botaoCodigo->setEnabled(livre);
  _botaoCriar->setEnabled(livre);
  _opcoes->setEnabled(livre);
  // A free screen does not enable each "Join": the button also needs the property stored on it
  // when its card was made, so a clan that cannot be joined keeps it disabled.
  for (auto* b : botoesEntrar()) b->setEnabled(livre && b->property(podeEntrarPropriedade).toBool());
  for (auto* l : linhasMembros())
    if (l->botaoMenu()) l->botaoMenu()->setEnabled(livre);
}

void EcraCla::_mostrarResultados() {
  // The cards on screen were already built from this version. Building them again at each
  // notification would replace a button while it is being pressed.
  if (_versaoResultados == _versao) return;
  _versaoResultados = _versao;
  kit::esvaziar(_listaClas);
  if (_clas.empty()) {
    auto* vazio = ecra::etiqueta(nullptr, 14, 400, kit::branco(0.6),
                                 QStringLiteral("No clans found. Create the first one!"));
    vazio->setObjectName(QStringLiteral("semResultados"));
    vazio->setAlignment(Qt::AlignCenter);
    vazio->setContentsMargins(0, 32, 0, 0);
    _listaClas->addWidget(vazio);
    return;
  }
  for (const auto& c : _clas) {
    // Made without a parent; adding the card to the layout below gives it one, and with that an
    // owner.
    auto* cartao = new kit::Superficie(nullptr);
    cartao->setObjectName(QStringLiteral("cartaoCla"));
    auto* h = new QHBoxLayout(cartao);
    h->setContentsMargins(kit::medidas::l, kit::medidas::m, kit::medidas::m, kit::medidas::m);
    h->setSpacing(kit::medidas::m);
    auto* col = new QVBoxLayout;
    col->setSpacing(2);
    col->addWidget(new kit::TextoCortado(q(cla::titulo(c)), 15, 700, Qt::white, cartao));
    col->addWidget(
        new kit::TextoCortado(QStringLiteral("%1 / %2 members · %3")
                                  .arg(c.membros)
                                  .arg(c.max)
                                  .arg(c.aberto ? QStringLiteral("open") : QStringLiteral("invite only")),
                              12, 400, kit::branco(0.55), cartao));
    h->addLayout(col, 1);
    auto* entrar = kit::botao(QStringLiteral("Join"), kit::EstiloBotao::tonal, cartao);
    entrar->setObjectName(QStringLiteral("entrar"));
    entrar->setProperty(podeEntrarPropriedade, cla::podeEntrar(c));
    h->addWidget(entrar, 0, Qt::AlignVCenter);
    // A copy, since _clas is replaced by the next search. A result without an id has nothing to
    // ask for, and its click does nothing.
    const std::optional<std::int64_t> id = c.id;
    connect(entrar, &QPushButton::clicked, this, [this, id] {
      if (!id) return;
      const api::EntrarCla pedido{.id = *id};
      _acoes->iniciar(QStringLiteral("entrar:%1").arg(*id), [this, pedido] { return _entrar(pedido); });
    });
    _listaClas->addWidget(cartao);
  }
}

void EcraCla::_mostrarMembros() {
  // The same early return as for the results. This method reads _meuCla without a test, so it is
  // called just when there is a clan.
  if (_versaoMembros == _versao) return;
  _versaoMembros = _versao;
  _contagem->setText(QStringLiteral("Members %1 / %2").arg(_membros.size()).arg(_meuCla->max));
  // The code is shown to a leader, and just when the answer contains one.
  const bool codigo = _meuCla->souLider && _meuCla->codigo;
  _codigoConvite->setVisible(codigo);
  if (codigo) _codigoConvite->setText(QStringLiteral("Invite code: ") + q(*_meuCla->codigo));
  kit::esvaziar(_listaMembros);
  _listaMembros->addStretch(1);  // the stretch stays last
  const auto eu = _meuId();
  int i = 0;
  for (const auto& m : _membros) {
    auto* linha = new detalhe::LinhaMembro(m, _meuCla->souLider, eu && m.id == *eu);
    // The menu's signal may come long after this loop, when _membros has been replaced, so the
    // connection keeps its own copy.
    const cla::Membro copia = m;
    connect(linha, &detalhe::LinhaMembro::acao, this,
            [this, copia](cla::AcaoMembro a) { emFundo(_acaoMembro(copia, a)); });
    // Inserting at a rising position keeps the members in the order of the answer and above the
    // stretch.
    _listaMembros->insertWidget(i++, linha);
  }
}

void EcraCla::_mostrarChat() {
  std::span<const MensagemChat> chat(_sessao.chat());
  if (_chatDesde) {
    // Lines up to the mark belong to a clan left behind. Gone from the feed, it takes all older lines
    // with it (the feed drops its oldest first), so everything left is new.
    const MensagemChat& marca = *_chatDesde;
    // Searches from the newest line back, so the last match counts. In a feed of 5 with the mark
    // at position 2, the lines at 3 and 4 remain. Testing k before lowering it lets the unsigned
    // index reach 0 and skips an empty feed.
    for (std::size_t k = chat.size(); k-- > 0;) {
      const MensagemChat& m = chat[k];
      if (m.id == marca.id && m.jogador == marca.jogador && m.texto == marca.texto) {
        chat = chat.subspan(k + 1);
        break;
      }
    }
  }
  // The list gets the part that belongs to this clan. A mark that cuts the feed looks to it like
  // messages that left at the top.
  _listaChat->seguir(chat, _meuId());
}

// The buttons are read from the layout each time and not kept in a list of their own, so no
// pointer to a deleted card can remain. The label for an empty result has no such button and adds
// nothing.
std::vector<QPushButton*> EcraCla::botoesEntrar() const {
  std::vector<QPushButton*> r;
  for (int i = 0; i < _listaClas->count(); ++i)
    if (auto* w = _listaClas->itemAt(i)->widget())
      if (auto* b = w->findChild<QPushButton*>(QStringLiteral("entrar"))) r.push_back(b);
  return r;
}

// The stretch at the end has no widget; the cast turns that null into null, and it is left out.
std::vector<detalhe::LinhaMembro*> EcraCla::linhasMembros() const {
  std::vector<detalhe::LinhaMembro*> r;
  for (int i = 0; i < _listaMembros->count(); ++i)
    if (auto* l = qobject_cast<detalhe::LinhaMembro*>(_listaMembros->itemAt(i)->widget())) r.push_back(l);
  return r;
}

std::vector<const detalhe::LinhaMensagem*> EcraCla::linhasChat() const {
  return _listaChat->linhas();
}

}  // namespace skirmara
