// Page stack, title bar and centred column.
#include "ui/kit/paginas.h"

#include <QAbstractButton>
#include <QApplication>

#include <algorithm>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/kit/disposicao.h"
#include "ui/kit/icones.h"
#include "ui/kit/tema.h"

namespace skirmara::kit {

Pagina::Pagina(QWidget* pai) : QWidget(pai) {
  setObjectName(QStringLiteral("pagina"));
  // A QWidget subclass needs this for the style sheet's background to be painted.
  setAttribute(Qt::WA_StyledBackground);
  // The page itself can hold the focus, which focarPrimeiro relies on when no button qualifies;
  // Escape then still reaches keyPressEvent.
  setFocusPolicy(Qt::StrongFocus);
}

// A page deleted without fechar still answers, with no value, so that whoever awaits it isn't left
// waiting.
Pagina::~Pagina() {
  _fechada = true;
  _resultado.cumprir(std::nullopt);
}

void Pagina::fechar(std::optional<QString> resultado) {
  if (_fechada) return;
  // Set before anything else runs, so a second call, even from a slot of fechou, returns at once.
  // The result is given before the signal, whose slots start the page's removal.
  _fechada = true;
  _resultado.cumprir(std::move(resultado));
  emit fechou();
}

// Finds the nearest page at or above the widget; null when there is none or w is null.
Pagina* Pagina::de(const QWidget* w) {
  for (auto* x = const_cast<QWidget*>(w); x; x = x->parentWidget())
    if (auto* p = qobject_cast<Pagina*>(x)) return p;
  return nullptr;
}

void Pagina::keyPressEvent(QKeyEvent* e) {
  // Escape is "back" on every page but the bottom one.
  if (e->key() == Qt::Key_Escape) {
    auto* pilha = PilhaPaginas::de(this);
    // A page outside a stack closes on Escape too. On the last page of a stack the key goes on to
    // QWidget's handling below.
    if (!pilha || pilha->profundidade() > 1) {
      fechar();
      return;
    }
  }
  QWidget::keyPressEvent(e);
}

PilhaPaginas::PilhaPaginas(QWidget* pai) : QWidget(pai) {
  setObjectName(QStringLiteral("pilhaPaginas"));
  setAttribute(Qt::WA_StyledBackground);
}

PilhaPaginas::~PilhaPaginas() {
  // The pages die with the stack's children, after its own members: stop listening first.
  for (auto* p : findChildren<Pagina*>(Qt::FindDirectChildrenOnly)) disconnect(p, nullptr, this, nullptr);
}

// Tries the page's focus proxy, then the first enabled, visible button that Tab can reach, and
// last the page itself.
void focarPrimeiro(QWidget* pagina) {
  if (!pagina) return;
  if (pagina->focusProxy()) {
    pagina->setFocus(Qt::OtherFocusReason);
    return;
  }
  for (auto* b : pagina->findChildren<QAbstractButton*>()) {
    // The title bar's back button is passed over, so that entering a page doesn't put Space on
    // "leave".
    if (b->objectName() == QLatin1String("voltar")) continue;
    if (b->isEnabled() && b->isVisibleTo(pagina) && (b->focusPolicy() & Qt::TabFocus)) {
      b->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  pagina->setFocus(Qt::OtherFocusReason);
}

void PilhaPaginas::empurrar(Pagina* pagina) {
  if (!pagina) return;
  if (auto* anterior = topo()) {
    // The focus must be noted before hide(), which takes it away from the page's controls.
    // _retirar gives it back later.
    QWidget* f = QApplication::focusWidget();
    for (auto& e : _paginas)
      if (e.pagina == anterior) e.foco = f && anterior->isAncestorOf(f) ? f : nullptr;
    anterior->hide();
  }
  pagina->setParent(this);
  pagina->setGeometry(rect());
  // Kept only to compare addresses: when destroyed arrives, the object is no longer a Pagina and
  // must not be used as one.
  const QObject* id = pagina;
  _paginas.push_back({id, pagina, nullptr});
  connect(pagina, &Pagina::fechou, this, [this, pagina] { _retirar(pagina); });
  connect(pagina, &QObject::destroyed, this, [this, id] {
    // Deleted without closing: forget it and show what is under it.
    std::erase_if(_paginas, [id](const Entrada& e) { return e.id == id || e.pagina.isNull(); });
    if (auto* t = topo()) t->show();
    emit mudou();
  });
  pagina->show();
  pagina->raise();
  focarPrimeiro(pagina);
  emit mudou();
}

QCoro::Task<std::optional<QString>> PilhaPaginas::abrir(Pagina* pagina) {
  // Taken before the page is shown and kept in the coroutine, as the page may be deleted before
  // the wait ends. The page must not be null: it is used here before empurrar tests it.
  auto resultado = pagina->resultado();
  empurrar(pagina);
  co_return co_await resultado;
}

void PilhaPaginas::_retirar(Pagina* pagina) {
  const QObject* id = pagina;
  // Must be worked out before the entry is erased. Closing a page further down leaves the visible
  // page and its focus alone.
  const bool eraTopo = !_paginas.empty() && _paginas.back().id == id;
  std::erase_if(_paginas, [id](const Entrada& e) { return e.id == id; });
  // Also drops the destroyed handler, which would otherwise emit mudou a second time when the page
  // is deleted.
  disconnect(pagina, nullptr, this, nullptr);
  pagina->hide();
  // Deferred because this runs inside the page's own fechou signal.
  pagina->deleteLater();
  if (eraTopo) {
    if (auto* t = topo()) {
      t->show();
      // Back on the page: the focus returns to what opened the page above.
      QWidget* foco = nullptr;
      for (auto& e : _paginas)
        if (e.pagina == t) foco = e.foco.data();
      if (foco && foco->isEnabled() && foco->isVisibleTo(t))
        foco->setFocus(Qt::OtherFocusReason);
      else
        focarPrimeiro(t);
    }
  }
  emit mudou();
}

// Searches from the newest entry down, skipping pages already deleted or no longer mostrada();
// null when none is left.
Pagina* PilhaPaginas::topo() const {
  for (auto it = _paginas.rbegin(); it != _paginas.rend(); ++it)
    if (Pagina* p = it->pagina.data(); p && p->mostrada()) return p;
  return nullptr;
}

// Counts by the same test as topo, so the number can be smaller than that of the entries.
int PilhaPaginas::profundidade() const {
  int n = 0;
  for (const auto& e : _paginas)
    if (const Pagina* p = e.pagina.data(); p && p->mostrada()) ++n;
  return n;
}

PilhaPaginas* PilhaPaginas::de(const QWidget* w) {
  for (auto* x = const_cast<QWidget*>(w); x; x = x->parentWidget())
    if (auto* p = qobject_cast<PilhaPaginas*>(x)) return p;
  return nullptr;
}

void PilhaPaginas::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Covered pages are resized too, so they already fit when they come back.
  for (const auto& entrada : _paginas)
    if (entrada.pagina) entrada.pagina->setGeometry(rect());
}

// Inside a page the page's own state decides, even if the window is still visible; elsewhere the
// window's visibility does.
bool mostrado(const QWidget* contexto) {
  if (!contexto) return false;
  if (auto* p = Pagina::de(contexto)) return p->mostrada();
  return contexto->window() && contexto->window()->isVisible();
}

QCoro::Task<std::optional<QString>> abrirPagina(QWidget* contexto, Pagina* pagina) {
  if (auto* pilha = PilhaPaginas::de(contexto)) co_return co_await pilha->abrir(pagina);
  // No stack: the page becomes a window of its own, deleted when it closes.
  auto resultado = pagina->resultado();
  QObject::connect(pagina, &Pagina::fechou, pagina, &QObject::deleteLater);
  // Covers the window being closed by its frame, where fechou isn't emitted: the page's destructor
  // then answers with no value.
  pagina->setAttribute(Qt::WA_DeleteOnClose);
  pagina->resize(contexto && contexto->window() ? contexto->window()->size() : QSize(960, 640));
  pagina->show();
  co_return co_await resultado;
}

BarraTitulo::BarraTitulo(const QString& titulo, QWidget* pai) : QWidget(pai) {
  auto* linha = new QHBoxLayout(this);
  linha->setContentsMargins(medidas::s, medidas::s, medidas::m, medidas::s);
  linha->setSpacing(medidas::s);
  auto* voltar = new QPushButton(this);
  // focarPrimeiro recognises the back button by this name; change both together.
  voltar->setObjectName(QStringLiteral("voltar"));
  voltar->setProperty("estilo", QStringLiteral("icone"));
  voltar->setIcon(icone(Icone::voltar, Qt::white, 22));
  voltar->setIconSize(QSize(22, 22));
  voltar->setToolTip(QStringLiteral("Back"));
  voltar->setCursor(Qt::PointingHandCursor);
  connect(voltar, &QPushButton::clicked, this, [this] {
    // The page is looked up at the click, so the bar can be placed in one after it is built.
    // Outside a page the click does nothing.
    if (auto* p = Pagina::de(this)) p->fechar();
  });
  _titulo = new QLabel(titulo, this);
  _titulo->setTextFormat(Qt::PlainText);
  _titulo->setFont(fonte(20, QFont::Bold));
  _direita = new QHBoxLayout;
  _direita->setSpacing(medidas::s);
  linha->addWidget(voltar);
  // The stretch gives the title all the spare width, which keeps the widgets of adicionarDireita
  // at the right edge.
  linha->addWidget(_titulo, 1);
  linha->addLayout(_direita);
  setMinimumHeight(56);
}

void BarraTitulo::setTitulo(const QString& titulo) {
  _titulo->setText(titulo);
}
QString BarraTitulo::titulo() const {
  return _titulo->text();
}
void BarraTitulo::adicionarDireita(QWidget* w) {
  _direita->addWidget(w);
}

ColunaCentrada::ColunaCentrada(int larguraMax, int margem, QWidget* pai) : QWidget(pai) {
  auto* fora = new QVBoxLayout(this);
  // No margin out here: margem goes to the scrolling column, so adding one would count it twice.
  fora->setContentsMargins(0, 0, 0, 0);
  const ColunaRolavel c =
      colunaRolavel(larguraMax, QMargins(margem, margem, margem, margem), medidas::s + 2, this);
  _conteudo = c.corpo;
  fora->addWidget(c.area);
}

}  // namespace skirmara::kit
