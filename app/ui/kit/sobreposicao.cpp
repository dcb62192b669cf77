// Modal layer: blocks the screen under it, dismisses on a tap outside its panel or on Escape.
#include "ui/kit/sobreposicao.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "ui/kit/controles.h"
#include "ui/kit/paginas.h"
#include "ui/kit/tema.h"

namespace skirmara::kit {

namespace {
// Gives a modal layer one life: it is built hidden on the context's page or window, mostrar()
// sizes, shows and raises it and then waits, and responder() settles the promise, hides the layer
// and schedules its deletion. An outside click, Escape and the closing of the page all end in
// responder() with no value, so whichever answer comes first wins. An event filter on the parent
// keeps the layer as large as the screen it covers.
QWidget* anfitriao(QWidget* contexto) {
  if (!contexto) return nullptr;
  if (auto* p = Pagina::de(contexto)) return p;
  return contexto->window();
}

QWidget* primeiroCampo(QWidget* painel) {
  for (QWidget* w : painel->findChildren<QWidget*>()) {
    const bool campo = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                       qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w);
    if (campo && w->isEnabled() && w->isVisibleTo(painel)) return w;
  }
  return nullptr;
}
}  // namespace

Sobreposicao::Sobreposicao(QWidget* contexto) : QWidget(anfitriao(contexto)), _contexto(contexto) {
  setObjectName(QStringLiteral("sobreposicao"));
  setFocusPolicy(Qt::StrongFocus);
  auto* painel = new Superficie(this, cores::superficie, 16);
  painel->setBorda(branco(0.08));
  painel->setObjectName(QStringLiteral("painel"));
  _painel = painel;
  hide();
  if (parentWidget()) parentWidget()->installEventFilter(this);
  // A closed screen takes its dialogs with it at once, before it is even deleted.
  if (auto* pagina = qobject_cast<Pagina*>(parentWidget()))
    connect(pagina, &Pagina::fechou, this, &Sobreposicao::dispensar);
}

Sobreposicao::~Sobreposicao() {
  // A layer deleted without an answer still releases the coroutine waiting in mostrar().
  _resposta.cumprir(std::nullopt);
}

QCoro::Task<std::optional<int>> Sobreposicao::mostrar() {
  // The coroutine awaits a local copy, because the layer and its member may be gone before it
  // resumes.
  auto resposta = _resposta;
  if (!parentWidget() || !mostrado(_contexto)) {
    responder(std::nullopt);
  } else {
    _focoAnterior = QApplication::focusWidget();
    setGeometry(parentWidget()->rect());
    disporPainel();
    show();
    raise();
    // A panel with a field gives it the keyboard, so the player can type at once.
    if (QWidget* campo = primeiroCampo(_painel))
      campo->setFocus(Qt::PopupFocusReason);
    else
      setFocus(Qt::PopupFocusReason);
  }
  co_return co_await resposta;
}

void Sobreposicao::responder(std::optional<int> resposta) {
  if (_resposta.cumprida()) return;
  _resposta.cumprir(resposta);
  hide();
  // The earlier widget may have been deleted or hidden meanwhile, so focus returns only if it
  // still exists and is visible.
  if (QWidget* foco = _focoAnterior.data(); foco && foco->isVisible()) foco->setFocus();
  emit respondeu();
  deleteLater();
}

void Sobreposicao::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0, 0, 0, 153));
}

void Sobreposicao::mousePressEvent(QMouseEvent* e) {
  if (_dispensavel && !_painel->geometry().contains(e->position().toPoint())) dispensar();
  // Accepted even when nothing is dismissed, so the press does not travel on to the screen
  // underneath.
  e->accept();
}

void Sobreposicao::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    if (_dispensavel) dispensar();
    // A layer that cannot be dismissed swallows Escape too; otherwise the key would go on to the
    // page that is its parent.
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

void Sobreposicao::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  disporPainel();
}

bool Sobreposicao::eventFilter(QObject* o, QEvent* e) {
  // Only the geometry is set here; the resize it causes reaches resizeEvent(), which places the
  // panel again.
  if (o == parentWidget() && e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(o, e);
}

}  // namespace skirmara::kit
