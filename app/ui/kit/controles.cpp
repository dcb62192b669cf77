// Small controls, painted by hand so they look the same with or without the application style sheet.
#include "ui/kit/controles.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui/kit/tema.h"

namespace skirmara::kit {

// Paints the kit's surface, segmented switch, chip, spinner and badge, and builds its collapsible
// block, labels and icon buttons. The painted controls hold a little state and work out their look
// from it in paintEvent, so a change of state has to be followed by update(). In the segmented
// switch, clicks and arrow keys go through one method that emits a signal, while the setter
// changes the choice silently. The spinner's timer runs between its show and hide events, and the
// badge filters its parent's events to keep to the corner.
Superficie::Superficie(QWidget* pai, QRgb fundo, int raio) : QWidget(pai), _fundo(cor(fundo)), _raio(raio) {}

void Superficie::setBorda(const QColor& c, double largura) {
  _borda = c;
  _larguraBorda = largura;
  update();
}

void Superficie::setFundo(QRgb fundo) {
  _fundo = cor(fundo);
  update();
}

void Superficie::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Half the border's width, so the stroke falls wholly inside the widget.
  const double m = _larguraBorda / 2;
  const QRectF r = QRectF(rect()).adjusted(m, m, -m, -m);
  p.setBrush(_fundo);
  // A QPen of width 0 still draws a one-pixel line, so no border needs Qt::NoPen.
  p.setPen(_larguraBorda > 0 ? QPen(_borda, _larguraBorda) : QPen(Qt::NoPen));
  p.drawRoundedRect(r, _raio, _raio);
}

// The kit's labels show names and texts from the server: plain text only, never rich text.
QLabel* titulo(const QString& texto, QWidget* pai) {
  auto* l = new QLabel(texto, pai);
  l->setTextFormat(Qt::PlainText);
  l->setFont(fonte(16, QFont::Bold));
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, cor(cores::secundario));
  l->setPalette(pal);
  l->setStyleSheet(QStringLiteral("color: #F1D27A;"));
  return l;
}

QLabel* rotulo(const QString& texto, QWidget* pai) {
  auto* l = new QLabel(texto, pai);
  l->setTextFormat(Qt::PlainText);
  l->setFont(fonte(14));
  return l;
}

QLabel* rotuloFraco(const QString& texto, QWidget* pai) {
  auto* l = new QLabel(texto, pai);
  l->setTextFormat(Qt::PlainText);
  l->setFont(fonte(13));
  l->setWordWrap(true);
  // An alpha of 153 out of 255 is 60% white.
  l->setStyleSheet(QStringLiteral("color: rgba(255,255,255,153);"));
  return l;
}

// --- Segmentos ---

Segmentos::Segmentos(std::vector<Segmento> segmentos, QWidget* pai)
    : QWidget(pai), _segmentos(std::move(segmentos)) {
  // Takes focus by Tab as well as by click; without it the arrow keys would not reach
  // keyPressEvent.
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Changes the choice without emitting escolhido, so a handler of that signal can call it without
// setting off another. An index out of range leaves the choice as it was.
void Segmentos::setSelecionado(int indice) {
  if (indice < 0 || indice >= quantos()) return;
  _selecionado = indice;
  update();
}

// The segments share the width equally, so the widest one sets the size of them all: labels of 50
// and 80 px without icons give (80 + 32) * 2 = 224. An icon adds 26, its 18 px and a gap of 8.
QSize Segmentos::sizeHint() const {
  const QFontMetrics fm(fonte(14, QFont::DemiBold));
  int w = 0;
  for (const auto& s : _segmentos) w = qMax(w, fm.horizontalAdvance(s.rotulo) + (s.icone ? 26 : 0) + 32);
  return {w * quantos(), 40};
}

QSize Segmentos::minimumSizeHint() const {
  return {60 * quantos(), 40};
}

// Both edges come from the full width, so rounding leaves no gap or overlap: 100 px in three gives
// edges 0, 33, 66 and 100. The minimum of 1 avoids dividing by zero when there are no segments.
QRect Segmentos::areaSegmento(int indice) const {
  const int n = qMax(1, quantos());
  const int x0 = width() * indice / n;
  const int x1 = width() * (indice + 1) / n;
  return QRect(x0, 0, x1 - x0, height());
}

void Segmentos::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool ativo = isEnabled();
  const QRectF fora = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const double raio = fora.height() / 2;
  QPainterPath forma;
  forma.addRoundedRect(fora, raio, raio);
  // Clips the square fill, so that a selected first or last segment follows the rounded end.
  p.setClipPath(forma);
  const QRect sel = areaSegmento(_selecionado);
  p.fillRect(sel, comOpacidade(cores::primario, ativo ? 0.18 : 0.07));
  p.setClipping(false);
  p.setPen(QPen(branco(ativo ? 0.24 : 0.12), 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(forma);
  for (int i = 1; i < quantos(); ++i) {
    const int x = areaSegmento(i).left();
    p.drawLine(QPointF(x + 0.5, 0.5), QPointF(x + 0.5, height() - 0.5));
  }
  if (ativo) {
    p.setPen(QPen(cor(cores::primario), 1.2));
    QPainterPath selForma;
    selForma.addRect(QRectF(sel).adjusted(0.5, 0.5, -0.5, -0.5));
    p.setClipPath(forma);
    // The intersection gives an end segment an outline that bends with the rounded shape; a middle
    // one stays a rectangle.
    p.drawPath(selForma.intersected(forma));
    p.setClipping(false);
  }
  p.setFont(fonte(14, QFont::DemiBold));
  const QFontMetrics fm(p.font());
  for (int i = 0; i < quantos(); ++i) {
    const auto& s = _segmentos[static_cast<size_t>(i)];
    const QRect r = areaSegmento(i);
    // Selection picks the colour first and the disabled state then overrides it, so a disabled
    // control tells its choice only by the faint fill.
    QColor c = i == _selecionado ? cor(cores::primario) : branco(0.87);
    if (!ativo) c = branco(0.38);
    const int icone = s.icone ? 18 + 8 : 0;
    const int w = fm.horizontalAdvance(s.rotulo) + icone;
    // Icon and label are centred as one group: w includes the icon's share, and x moves past it
    // before the text is drawn.
    int x = r.center().x() - w / 2;
    if (s.icone) {
      desenharIcone(p, *s.icone, QRectF(x, r.center().y() - 9, 18, 18), c);
      x += icone;
    }
    p.setPen(c);
    p.drawText(QRect(x, r.top(), w - icone + 2, r.height()), Qt::AlignVCenter | Qt::AlignLeft, s.rotulo);
  }
  if (hasFocus()) {
    p.setPen(QPen(comOpacidade(cores::primario, 0.5), 1, Qt::DotLine));
    p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), raio - 2, raio - 2);
  }
}

// The way in for the user's choices. Left on the first segment asks for -1 and Right on the last
// for one too many; both are dropped, so the choice does not wrap round. Choosing the current
// segment again emits nothing.
void Segmentos::_escolher(int indice) {
  if (!isEnabled() || indice < 0 || indice >= quantos() || indice == _selecionado) return;
  _selecionado = indice;
  update();
  emit escolhido(indice);
}

void Segmentos::mousePressEvent(QMouseEvent* e) {
  // The areas do not overlap, so a press matches one segment at most.
  for (int i = 0; i < quantos(); ++i)
    if (areaSegmento(i).contains(e->position().toPoint())) _escolher(i);
}

void Segmentos::keyPressEvent(QKeyEvent* e) {
  // Other keys go to the base class, which leaves them unaccepted so that a parent can use them.
  if (e->key() == Qt::Key_Left)
    _escolher(_selecionado - 1);
  else if (e->key() == Qt::Key_Right)
    _escolher(_selecionado + 1);
  else
    QWidget::keyPressEvent(e);
}

void Segmentos::changeEvent(QEvent* e) {
  if (e->type() == QEvent::EnabledChange) update();
  QWidget::changeEvent(e);
}

// --- Chip ---

Chip::Chip(const QString& texto, bool alternavel, QWidget* pai) : QPushButton(texto, pai) {
  setCheckable(alternavel);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize Chip::sizeHint() const {
  const QFontMetrics fm(fonte(13, QFont::DemiBold));
  // Room for the tick that paintEvent draws on a checked chip. The 28 below is its 14 px of
  // padding on both sides.
  const int icone = isChecked() ? 20 : 0;
  return {fm.horizontalAdvance(text()) + 28 + icone, 32};
}

void Chip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool sel = isChecked();
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QColor fundo =
      sel ? comOpacidade(cores::primario, 0.18) : (underMouse() ? branco(0.08) : QColor(Qt::transparent));
  QColor borda = sel ? cor(cores::primario) : branco(0.24);
  QColor texto = sel ? cor(cores::primario) : branco(0.87);
  // Applied after the checked colours, so a disabled chip that is checked keeps its fill but has a
  // dim border, tick and text.
  if (!isEnabled()) {
    borda = branco(0.12);
    texto = branco(0.38);
  }
  p.setBrush(fundo);
  p.setPen(QPen(borda, 1));
  p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
  p.setFont(fonte(13, QFont::DemiBold));
  QRectF area = r.adjusted(14, 0, -14, 0);
  if (sel) {
    desenharIcone(p, Icone::visto, QRectF(area.left() - 2, r.center().y() - 8, 16, 16), texto);
    // The tick ends 14 px into the area and the text's area starts at 18, which leaves a 4 px gap
    // between them.
    area.adjust(18, 0, 0, 0);
  }
  p.setPen(texto);
  p.drawText(area, Qt::AlignCenter, text());
}

// --- Expansivel ---

Expansivel::Expansivel(const QString& titulo, QWidget* conteudo, bool aberto, QWidget* pai)
    : QWidget(pai), _conteudo(conteudo), _aberto(aberto) {
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(medidas::s);
  _cabecalho = new QPushButton(titulo, this);
  _cabecalho->setCursor(Qt::PointingHandCursor);
  _cabecalho->setStyleSheet(QStringLiteral(
      "QPushButton { text-align: left; background: #151515; border: 1px solid rgba(255,255,255,25);"
      " border-radius: 10px; padding: 0 14px; min-height: 44px; font-weight: 600; }"
      "QPushButton:hover { background: #1C1C1C; }"));
  _cabecalho->setLayoutDirection(Qt::RightToLeft);  // chevron on the right
  _cabecalho->setIconSize(QSize(18, 18));
  col->addWidget(_cabecalho);
  conteudo->setParent(this);
  col->addWidget(conteudo);
  connect(_cabecalho, &QPushButton::clicked, this, [this] { setAberto(!_aberto); });
  // Starts from the opposite state so that the call below gets past its equality test and sets the
  // visibility and the chevron. The signal it emits comes before any caller can have connected.
  _aberto = !aberto;
  setAberto(aberto);
}

void Expansivel::setAberto(bool aberto) {
  // Asking for the present state does nothing, so alternado is emitted on real changes only.
  if (aberto == _aberto) return;
  _aberto = aberto;
  _conteudo->setVisible(aberto);
  _cabecalho->setIcon(icone(aberto ? Icone::chevronCima : Icone::chevronBaixo, branco(0.7), 18));
  emit alternado(aberto);
}

// --- Spinner ---

namespace {
constexpr int passoMs = 16;  // one step a frame
}  // namespace

Spinner::Spinner(int tamanho, QWidget* pai, Relogio& relogio)
    : QWidget(pai), _tamanho(tamanho), _timer(new Temporizador(this, relogio)) {
  setFixedSize(tamanho, tamanho);
  connect(_timer, &Temporizador::disparou, this, [this] {
    // Wraps at 360, so the angle stays small however long the spinner runs.
    _angulo = (_angulo + 8) % 360;
    update();
  });
}

void Spinner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The stroke is a ninth of the size but at least 2 px: a size of 36 gives 4, and a size of 12
  // gives 2.
  const double w = qMax(2.0, _tamanho / 9.0);
  const QRectF r = QRectF(rect()).adjusted(w, w, -w, -w);
  p.setPen(QPen(branco(0.12), w));
  p.drawEllipse(r);
  p.setPen(QPen(cor(cores::primario), w, Qt::SolidLine, Qt::RoundCap));
  // Sixteenths of a degree, negated to turn clockwise: a 100-degree arc over the faint full ring.
  p.drawArc(r, -_angulo * 16, 100 * 16);
}

// The animation starts on show and stops in hideEvent, so a spinner on a hidden page causes no
// repaints.
void Spinner::showEvent(QShowEvent* e) {
  _timer->iniciar(passoMs, true);
  QWidget::showEvent(e);
}

void Spinner::hideEvent(QHideEvent* e) {
  _timer->parar();
  QWidget::hideEvent(e);
}

// --- Insignia ---

Insignia::Insignia(QWidget* alvo) : QWidget(alvo) {
  // The badge covers a corner of its target, and clicks there must still reach the target.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  alvo->installEventFilter(this);
  setValor(0);
}

// Three cases: no value shows a plain dot, a positive value shows the number, and zero or less
// hides the badge, which is how the constructor leaves it.
void Insignia::setValor(std::optional<int> valor) {
  _valor = valor;
  setVisible(!valor || *valor > 0);
  _colocar();
  update();
}

QString Insignia::texto() const {
  return _valor && *_valor > 0 ? QString::number(*_valor) : QString();
}

void Insignia::_colocar() {
  const QString t = texto();
  // A dot is 10x10. A number is 18 high and at least as wide, so a short one sits in a circle and
  // a longer one in a pill: 15 px of text gives a width of 25.
  const int h = t.isEmpty() ? 10 : 18;
  const int w = t.isEmpty() ? 10 : qMax(18, QFontMetrics(fonte(11, QFont::Bold)).horizontalAdvance(t) + 10);
  const QWidget* alvo = parentWidget();
  if (!alvo) return;
  // Keeps 4 px from the target's top and right edges: on a target 100 px wide the dot starts at x
  // = 86.
  setGeometry(alvo->width() - w - 4, 4, w, h);
  raise();
}

void Insignia::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(cor(cores::primario));
  p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
  const QString t = texto();
  if (!t.isEmpty()) {
    p.setPen(Qt::black);
    p.setFont(fonte(11, QFont::Bold));
    p.drawText(rect(), Qt::AlignCenter, t);
  }
}

bool Insignia::eventFilter(QObject* o, QEvent* e) {
  // The position depends on the target's width, so it is worked out again whenever that may have
  // changed. The event itself goes on to the target.
  if (o == parentWidget() && (e->type() == QEvent::Resize || e->type() == QEvent::Show)) _colocar();
  return QWidget::eventFilter(o, e);
}

QPushButton* botaoIcone(Icone i, const QString& dica, QWidget* pai, const QColor& c) {
  auto* b = new QPushButton(pai);
  b->setProperty("estilo", QStringLiteral("icone"));
  b->setIcon(icone(i, c, 22));
  b->setIconSize(QSize(22, 22));
  b->setFixedSize(36, 36);
  b->setToolTip(dica);
  b->setCursor(Qt::PointingHandCursor);
  // The radius of 18 is half the fixed 36 px side, which makes the hover background a circle.
  b->setStyleSheet(QStringLiteral(
      "QPushButton { background: transparent; border: none; border-radius: 18px; padding: 0; min-height: 0; }"
      "QPushButton:hover { background: rgba(255,255,255,20); }"));
  return b;
}

}  // namespace skirmara::kit
