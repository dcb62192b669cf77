// Dialogs and menus that a coroutine awaits; none of them runs an event loop of its own.
#include "ui/kit/dialogos.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "rede/erro_api.h"
#include "ui/kit/avisos.h"
#include "ui/kit/espera.h"

namespace skirmara::kit {

// Modal panels and pop-up menus hand their result to a waiting coroutine. The Dialogo constructor
// lays out title, scrolling body and action row; buttons added before mostrar() pass an integer to
// responder(), and that integer is what the await yields. confirmar() and escolher() translate it:
// for confirmar(), 1 is yes, while 0 and an empty result are both no. menu() instead shares one
// promise among its signal handlers and takes its position from colocarPopup().
QCoro::Task<bool> confirmar(QWidget* contexto, QString titulo, QString texto, QString rotulo) {
  auto* d = new Dialogo(contexto, titulo, texto);
  d->adicionarAcao(QStringLiteral("Cancel"), EstiloBotao::texto, 0);
  d->adicionarAcao(rotulo, EstiloBotao::cheio, 1);
  const auto r = co_await d->mostrar();
  co_return r == 1;
}

void aviso(QWidget* contexto, const QString& mensagem) {
  avisar(contexto, mensagem);
}

void aviso(QWidget* contexto, const std::exception& erro) {
  avisar(contexto, textoErro(erro));
}

Dialogo::Dialogo(QWidget* contexto, const QString& titulo, const QString& texto) : Sobreposicao(contexto) {
  auto* col = new QVBoxLayout(painel());
  col->setContentsMargins(24, 22, 24, 16);
  col->setSpacing(14);
  _titulo = new QLabel(titulo, painel());
  _titulo->setObjectName(QStringLiteral("tituloDialogo"));
  _titulo->setTextFormat(Qt::PlainText);  // titles and bodies may quote server texts
  _titulo->setFont(fonte(19, QFont::Bold));
  _titulo->setWordWrap(true);
  _titulo->setVisible(!titulo.isEmpty());
  col->addWidget(_titulo);

  _rolar = new QScrollArea(painel());
  _rolar->setWidgetResizable(true);
  _rolar->setFrameShape(QFrame::NoFrame);
  _rolar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _rolar->setStyleSheet(
      QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
  // Created without a parent because setWidget() below gives it to the scroll area, once its
  // layout is in place.
  _corpo = new QWidget;
  _corpoLayout = new QVBoxLayout(_corpo);
  _corpoLayout->setContentsMargins(0, 0, 0, 0);
  _corpoLayout->setSpacing(0);
  _texto = new QLabel(texto, _corpo);
  _texto->setObjectName(QStringLiteral("textoDialogo"));
  _texto->setTextFormat(Qt::PlainText);
  _texto->setWordWrap(true);
  _texto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  _texto->setFont(fonte(14));
  _texto->setStyleSheet(QStringLiteral("color: rgba(255,255,255,200);"));
  _texto->setTextInteractionFlags(Qt::TextSelectableByMouse);
  _texto->setVisible(!texto.isEmpty());
  _corpoLayout->addWidget(_texto);
  _opcoes = new QVBoxLayout;
  _opcoes->setSpacing(2);
  _corpoLayout->addLayout(_opcoes);
  _rolar->setWidget(_corpo);
  // With no text the area starts hidden and disporPainel() gives it no height; setCorpo() and
  // adicionarOpcao() show it again.
  _rolar->setVisible(!texto.isEmpty());
  col->addWidget(_rolar, 1);

  _acoes = new QHBoxLayout;
  _acoes->setSpacing(8);
  // The stretch stays first, so buttons appended later gather at the right in the order they were
  // added.
  _acoes->addStretch(1);
  col->addLayout(_acoes);
}

void Dialogo::setCorpo(QWidget* corpo) {
  // Hidden rather than deleted, so rotuloTexto() still returns a valid label.
  _texto->hide();
  corpo->setParent(_corpo);
  _corpoLayout->insertWidget(0, corpo);
  _rolar->show();
}

QPushButton* Dialogo::adicionarAcao(const QString& rotulo, EstiloBotao estilo, std::optional<int> resposta) {
  auto* b = botao(rotulo, estilo, painel());
  _acoes->addWidget(b);
  if (resposta) connect(b, &QPushButton::clicked, this, [this, r = *resposta] { responder(r); });
  return b;
}

QPushButton* Dialogo::adicionarOpcao(const QString& rotulo, int resposta, bool fraca) {
  auto* b = new QPushButton(rotulo, _corpo);
  b->setCursor(Qt::PointingHandCursor);
  b->setStyleSheet(
      QStringLiteral(
          "QPushButton { text-align: left; background: transparent; border: none; border-radius: 8px;"
          " padding: 0 12px; min-height: 42px; font-size: 15px; font-weight: 500; color: %1; }"
          "QPushButton:hover { background: rgba(255,255,255,16); }"
          "QPushButton:focus { background: rgba(247,147,26,30); }")
          .arg(fraca ? QStringLiteral("rgba(255,255,255,128)") : QStringLiteral("#FFFFFF")));
  _opcoes->addWidget(b);
  _rolar->show();
  connect(b, &QPushButton::clicked, this, [this, resposta] { responder(resposta); });
  return b;
}

// Width is settled first because the height of wrapped text depends on it; then come the body, the
// panel height and the centring.
void Dialogo::disporPainel() {
  const int margem = 24;
  // 440 wide, wider only when the action row needs it.
  const int w = qMin(qMax(440, painel()->layout()->minimumSize().width()), width() - 2 * margem);
  // The 200 floor wins over the margins: an overlay 220 wide leaves 172, which is raised to 200.
  painel()->setFixedWidth(qMax(200, w));
  painel()->layout()->activate();
  // Body at its natural height, up to what the screen leaves free; beyond that it scrolls.
  const int larguraCorpo = painel()->width() - 48 - 12;  // panel margins, room for a scroll bar
  // heightForWidth() is negative when nothing in the body wraps, hence the fallback to the size
  // hint.
  const int hfw = _corpo->heightForWidth(larguraCorpo);
  const int corpoNatural = hfw > 0 ? hfw : _corpo->sizeHint().height();
  const int resto = painel()->layout()->sizeHint().height() - _rolar->sizeHint().height();
  const int corpoMax = qMax(60, height() - 2 * margem - resto);
  // isHidden() reads the area's own flag, so it is right even before the dialog is on screen, when
  // isVisible() would still be false.
  _rolar->setFixedHeight(_rolar->isHidden() ? 0 : qMin(corpoNatural + 2, corpoMax));
  // The hint is read again because it now includes the body height just fixed.
  const int h = qMin(height() - 2 * margem, painel()->layout()->sizeHint().height());
  painel()->setFixedHeight(qMax(80, h));
  painel()->move((width() - painel()->width()) / 2, (height() - painel()->height()) / 2);
}

QCoro::Task<std::optional<int>> escolher(QWidget* contexto, QString titulo, QStringList opcoes,
                                         QString cancelar) {
  auto* d = new Dialogo(contexto, titulo);
  for (int i = 0; i < opcoes.size(); ++i) d->adicionarOpcao(opcoes[i], i);
  // Option indices start at 0, so -1 cannot clash with one; it is folded into the same empty
  // result as a dismissal.
  d->adicionarOpcao(cancelar, -1, true);
  const auto r = co_await d->mostrar();
  if (!r || *r < 0) co_return std::nullopt;
  co_return r;
}

// A choice, a hide and the menu's destruction can each fulfil the promise, and a choice is
// followed by the others, so the first answer has to be the one that counts.
QCoro::Task<std::optional<int>> menu(QWidget* ancora, QStringList itens) {
  if (!ancora) co_return std::nullopt;
  auto* m = new QMenu(ancora);
  // The menu frees itself on closing, so it must not be touched after the await.
  m->setAttribute(Qt::WA_DeleteOnClose);
  Promessa<std::optional<int>> escolha;
  for (int i = 0; i < itens.size(); ++i) {
    QObject::connect(m->addAction(itens[i]), &QAction::triggered, m,
                     [escolha, i]() mutable { escolha.cumprir(i); });
  }
  // The menu hides before it triggers the action: decide only once the event loop has moved on.
  QObject::connect(m, &QMenu::aboutToHide, m, [escolha]() mutable {
    // The application is the timer's context because the menu may be deleted before it fires,
    // which would drop the call and leave the coroutine waiting.
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [escolha]() mutable { escolha.cumprir(std::nullopt); });
  });
  // Covers a menu destroyed along with its parent anchor, so the await still ends.
  QObject::connect(m, &QObject::destroyed, QCoreApplication::instance(), [escolha]() mutable {
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [escolha]() mutable { escolha.cumprir(std::nullopt); });
  });
  colocarPopup(m, ancora);
  m->popup(m->pos());
  co_return co_await escolha;
}

// Example: in a 400x600 window at the origin, an anchor at (350, 560) 30 high and a 120x200
// pop-up. Below would end at 790, so y flips to 360; x is pulled back from 350 to 280.
QRect colocarPopup(const QRect& janela, const QRect& ancora, const QSize& tamanho) {
  // Shrinking to the window first keeps each clamp's upper bound from falling under its lower one,
  // which std::clamp does not allow.
  const int w = std::min(tamanho.width(), janela.width());
  const int h = std::min(tamanho.height(), janela.height());
  int y = ancora.bottom() + 1;
  if (y + h > janela.bottom() + 1 && ancora.top() - h >= janela.top()) y = ancora.top() - h;
  // When neither side has room, the pop-up slides over the anchor instead of leaving the window.
  y = std::clamp(y, janela.top(), janela.bottom() + 1 - h);
  const int x = std::clamp(ancora.left(), janela.left(), janela.right() + 1 - w);
  return {x, y, w, h};
}

void colocarPopup(QWidget* popup, QWidget* ancora) {
  if (!popup || !ancora) return;
  QWidget* topo = ancora->window();
  const QRect janela(topo->mapToGlobal(QPoint(0, 0)), topo->size());
  const QRect alvo(ancora->mapToGlobal(QPoint(0, 0)), ancora->size());
  // Polishing applies the style sheet first, so the size hint measured below includes its padding
  // and fonts.
  popup->ensurePolished();
  popup->adjustSize();
  const QRect r = colocarPopup(janela, alvo, popup->sizeHint());
  if (r.size() != popup->sizeHint()) popup->resize(r.size());
  popup->move(r.topLeft());
}

}  // namespace skirmara::kit
