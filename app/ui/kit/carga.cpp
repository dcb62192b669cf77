// The loading / error text / content block and its pull-to-refresh.
#include "ui/kit/carga.h"

#include <algorithm>
#include <exception>
#include <optional>

#include <QAbstractScrollArea>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "platform/registo.h"
#include "platform/tarefas.h"
#include "rede/erro_api.h"
#include "ui/kit/avisos.h"
#include "ui/kit/controles.h"
#include "ui/kit/icones.h"
#include "ui/kit/tema.h"

namespace skirmara::kit {

namespace {

// Pixels of pull per wheel notch (a touchpad gives pixels itself).
constexpr double rodaPorEntalhe = 30;
// Shared by the indicator's fixed size and by the centring in _colocarIndicador, so the two stay
// in step.
constexpr int ladoIndicador = 36;

}  // namespace

// ------------------------------------------------------------------------------------- IndicadorPuxar

IndicadorPuxar::IndicadorPuxar(QWidget* pai) : QWidget(pai), _timer(new QTimer(this)) {
  setObjectName(QStringLiteral("indicadorPuxar"));
  // The indicator is raised over the list, so presses and wheel turns on it have to pass through
  // to what lies below.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFixedSize(ladoIndicador, ladoIndicador);
  _timer->setInterval(16);
  connect(_timer, &QTimer::timeout, this, [this] {
    // Eight degrees every 16 ms make a full turn in 45 steps, about 720 ms. The remainder keeps
    // the angle within 0..359.
    _angulo = (_angulo + 8) % 360;
    update();
  });
}

void IndicadorPuxar::setProgresso(double p) {
  // Clamping before the comparison means a pull that goes on past the limit repaints nothing: 1.3
  // and then 1.5 both become 1.
  p = std::clamp(p, 0.0, 1.0);
  if (p == _progresso) return;
  _progresso = p;
  update();
}

void IndicadorPuxar::setGirar(bool girar) {
  // _mostrar calls this on every refresh of the view; without the test, each call with true would
  // restart the running timer's interval.
  if (girar == _girar) return;
  _girar = girar;
  if (girar) {
    _timer->start();
  } else {
    _timer->stop();
  }
  update();
}

void IndicadorPuxar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF fora = QRectF(rect()).adjusted(1, 1, -1, -1);
  p.setPen(QPen(branco(0.12), 1));
  p.setBrush(cor(cores::superficieAlta));
  p.drawEllipse(fora);
  const QRectF arco = fora.adjusted(9, 9, -9, -9);
  QPen caneta(cor(cores::primario), 3, Qt::SolidLine, Qt::RoundCap);
  if (_girar) {
    p.setPen(caneta);
    // Qt counts arcs in sixteenths of a degree, counter-clockwise, so the negated angle turns the
    // 100-degree arc clockwise.
    p.drawArc(arco, -_angulo * 16, 100 * 16);
    return;
  }
  // While pulling: the arc grows to a full ring, dim until the pull is far enough.
  if (_progresso < 1) caneta.setColor(comOpacidade(cores::primario, 0.55));
  p.setPen(caneta);
  // Starts at twelve o'clock and runs clockwise because the span is negative: a progress of 0.5
  // gives -2880, half a ring.
  p.drawArc(arco, 90 * 16, -qRound(_progresso * 360 * 16));
}

// ---------------------------------------------------------------------------------------------- Carga

Carga::Carga(QWidget* conteudo, Carregar carregar, QWidget* pai, Relogio& relogio)
    : QWidget(pai),
      _carregar(std::move(carregar)),
      _conteudo(conteudo),
      _fimRoda(new Temporizador(this, relogio)) {
  setObjectName(QStringLiteral("carga"));
  _pilha = new QStackedLayout(this);
  _pilha->setContentsMargins(0, 0, 0, 0);

  _paginaEspera = new QWidget(this);
  auto* ve = new QVBoxLayout(_paginaEspera);
  _spinner = new Spinner(36, _paginaEspera, relogio);
  ve->addStretch(1);
  ve->addWidget(_spinner, 0, Qt::AlignHCenter);
  ve->addStretch(1);
  _pilha->addWidget(_paginaEspera);

  _paginaErro = new QWidget(this);
  auto* vr = new QVBoxLayout(_paginaErro);
  vr->setContentsMargins(medidas::xl, medidas::xl, medidas::xl, medidas::xl);
  vr->setSpacing(medidas::l);
  _textoErro = new QLabel(_paginaErro);
  _textoErro->setObjectName(QStringLiteral("textoErroCarga"));
  _textoErro->setTextFormat(Qt::PlainText);  // server messages are never rich text
  _textoErro->setWordWrap(true);
  _textoErro->setAlignment(Qt::AlignCenter);
  _textoErro->setStyleSheet(QStringLiteral("color: #CF6679; font-size: 15px;"));
  _botao = botao(QStringLiteral("Refresh"), EstiloBotao::contorno, _paginaErro);
  _botao->setObjectName(QStringLiteral("atualizarCarga"));
  _botao->setIcon(icone(Icone::atualizar, Qt::white, 18));
  _botao->setMinimumWidth(160);
  connect(_botao, &QPushButton::clicked, this, &Carga::recarregar);
  vr->addStretch(1);
  vr->addWidget(_textoErro);
  vr->addWidget(_botao, 0, Qt::AlignHCenter);
  vr->addStretch(1);
  _pilha->addWidget(_paginaErro);

  _conteudo->setParent(this);
  _pilha->addWidget(_conteudo);

  // The indicator stays out of the stacked layout, which would treat it as a page;
  // _colocarIndicador places it by hand.
  _indicador = new IndicadorPuxar(this);
  _indicador->hide();

  auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
  f5->setContext(Qt::WindowShortcut);  // only while this block is visible in the active window
  connect(f5, &QShortcut::activated, this, &Carga::recarregar);

  // A pause in the wheel ends the swipe: the wheel may pull again and an unfinished pull falls
  // back. During a mouse drag _puxado belongs to the drag, so it is left alone.
  connect(_fimRoda, &Temporizador::disparou, this, [this] {
    _rodaGasta = false;
    if (!_arrastar) _puxar(0);
  });

  _mostrar();
}

void Carga::recarregar() {
  if (_aCarregar) return;
  emFundo(_correr());
}

QCoro::Task<void> Carga::carregar() {
  if (_aCarregar) {
    // A flag and not a count: three calls during one load still lead to a single further run,
    // which the loop in _correr makes.
    _denovo = true;
    co_return;
  }
  co_await _correr();
}

// Runs the load, turns its outcome into _erro or _temConteudo, and repeats while carregar() asked
// for another run meanwhile. Both ways of starting a load come through here, after checking
// _aCarregar.
QCoro::Task<void> Carga::_correr() {
  QPointer<Carga> self(this);
  do {
    // Cleared before the load starts, so that a request arriving during the await survives until
    // the loop's test.
    _denovo = false;
    _aCarregar = true;
    _mostrar();
    // Empty optional means success; a held empty string means a failure that has no text of its
    // own.
    std::optional<QString> falha;
    try {
      co_await _carregar();
    } catch (const std::exception& e) {
      registo::falha(registoUi(), "screen load", std::current_exception());
      falha = skirmara::textoErro(e);
    } catch (...) {
      registo::falha(registoUi(), "screen load", std::current_exception());
      falha = QString();
    }
    // The block may have been destroyed during the await, which is why the handlers above touch no
    // member and this test comes before the first one that is used.
    if (!self) co_return;
    // Reset before the signals go out, so a listener that calls recarregar() is not turned away by
    // the run that has just ended.
    _aCarregar = false;
    if (falha) {
      // The text must not stay empty: vista() reads an empty _erro as "no failure yet" and would
      // leave the spinner page up.
      if (falha->isEmpty()) falha = QStringLiteral("Something went wrong. Try again.");
      _erro = *falha;
      if (_temConteudo && _falhaRecarga == FalhaRecarga::aviso) avisar(this, _erro);
      _mostrar();
      emit falhou(_erro);
    } else {
      _erro.clear();
      _temConteudo = true;
      _mostrar();
      emit carregou();
    }
    if (!self) co_return;  // a listener may have closed the screen
  } while (_denovo);
}

void Carga::setTemConteudo(bool tem) {
  _temConteudo = tem;
  _mostrar();
}

// Content wins over everything, so a failed reload never hides it. Without content, a running load
// wins over the previous error text, and a block that has not loaded yet shows the spinner page.
Carga::Vista Carga::vista() const {
  if (_temConteudo) return Vista::conteudo;
  if (_aCarregar || _erro.isEmpty()) return Vista::aCarregar;
  return Vista::erro;
}

// Derives the whole display from the current state, so whatever changes _aCarregar, _temConteudo,
// _erro or _puxado has to call it afterwards.
void Carga::_mostrar() {
  switch (vista()) {
    case Vista::conteudo:
      _pilha->setCurrentWidget(_conteudo);
      break;
    case Vista::erro:
      if (_textoErro->text() != _erro) _textoErro->setText(_erro);
      _pilha->setCurrentWidget(_paginaErro);
      break;
    case Vista::aCarregar:
      _pilha->setCurrentWidget(_paginaEspera);
      break;
  }
  // Over content the indicator shows the pull and a reload; without content the spinner page does.
  const bool comConteudo = vista() == Vista::conteudo;
  _indicador->setGirar(comConteudo && _aCarregar);
  if (_aCarregar) _indicador->setProgresso(1);
  const bool ver = comConteudo && (_aCarregar || _puxado > 0);
  if (ver) {
    _colocarIndicador();
    _indicador->raise();
  }
  _indicador->setVisible(ver);
}

void Carga::puxarParaAtualizar(QAbstractScrollArea* lista) {
  // The previous list must stop feeding the pull before it is replaced; passing null just detaches
  // it.
  if (_lista) _lista->viewport()->removeEventFilter(this);
  _lista = lista;
  if (_lista) _lista->viewport()->installEventFilter(this);
}

bool Carga::_noTopo() const {
  if (!_lista) return false;
  const QScrollBar* b = _lista->verticalScrollBar();
  // A list too short to scroll has equal minimum and maximum, so it counts as being at the top.
  return b->value() <= b->minimum();
}

void Carga::_puxar(double px) {
  // Dragging above the starting point gives a negative distance, which counts as no pull and hides
  // the indicator.
  _puxado = std::max(0.0, px);
  if (!_aCarregar) _indicador->setProgresso(_puxado / limiarPx);
  _mostrar();
}

void Carga::_largar() {
  const bool chega = _puxado >= limiarPx;
  // Zeroed before reloading, so that the indicator depends on _aCarregar alone and disappears when
  // the load ends.
  _puxado = 0;
  if (chega && !_aCarregar) {
    recarregar();
  } else {
    _mostrar();
  }
}

// Centres the indicator over the list, or over the whole block when no list is visible, and lowers
// it with the pull: 40 of 80 px gives p = 0.5 and 12 px of drop, and the drop stops at 24 px.
void Carga::_colocarIndicador() {
  QRect base = rect();
  if (auto* lista = _lista.data(); lista && lista->isVisible())
    base = QRect(lista->mapTo(this, QPoint(0, 0)), lista->size());
  const double p = _aCarregar ? 1.0 : std::min(1.0, _puxado / limiarPx);
  _indicador->move(base.center().x() - ladoIndicador / 2, base.top() + medidas::s + qRound(p * 24));
}

void Carga::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (_indicador->isVisible()) _colocarIndicador();
}

// Watches the list's viewport without consuming anything: it returns false, so the list still gets
// its own presses, moves and scrolling.
bool Carga::eventFilter(QObject* o, QEvent* e) {
  if (!_lista || o != _lista->viewport() || vista() != Vista::conteudo) return QWidget::eventFilter(o, e);
  switch (e->type()) {
    case QEvent::MouseButtonPress: {
      const auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() == Qt::LeftButton && _noTopo() && !_aCarregar) {
        _arrastar = true;
        _inicioY = m->globalPosition().y();
      }
      break;
    }
    case QEvent::MouseMove: {
      if (!_arrastar) break;
      const auto* m = static_cast<QMouseEvent*>(e);
      // Gives the pull up when the left button is no longer held, as after a release that never
      // arrived here, or when the list has left its top.
      if (!(m->buttons() & Qt::LeftButton) || !_noTopo()) {
        _arrastar = false;
        _puxar(0);
        break;
      }
      _puxar(m->globalPosition().y() - _inicioY);
      break;
    }
    case QEvent::MouseButtonRelease: {
      const auto* m = static_cast<QMouseEvent*>(e);
      if (_arrastar && m->button() == Qt::LeftButton) {
        _arrastar = false;
        _largar();
      }
      break;
    }
    case QEvent::Wheel: {
      // Drag and wheel both write _puxado, so the wheel is ignored while a drag is on.
      if (_arrastar) break;
      const auto* w = static_cast<QWheelEvent*>(e);
      // A wheel notch is 120 units of angleDelta and becomes 30 px, so the third notch at the top
      // reaches 90 and passes the 80 px limit.
      const double d =
          !w->pixelDelta().isNull() ? w->pixelDelta().y() : w->angleDelta().y() / 120.0 * rodaPorEntalhe;
      if (_rodaGasta) {
        _fimRoda->iniciar(pausaRodaMs);  // the rest of a swipe that already reloaded starts no second pull
      } else if (d > 0 && _noTopo() && !_aCarregar) {
        _fimRoda->iniciar(pausaRodaMs);
        _puxar(_puxado + d);
        if (_puxado >= limiarPx) {
          // The timer started above clears this flag once the wheel pauses.
          _rodaGasta = true;
          _largar();
        }
      } else if (d < 0 && _puxado > 0) {
        // Scrolling back down cancels the pull at once, leaving the timer nothing to drop.
        _fimRoda->parar();
        _puxar(0);
      }
      break;
    }
    default:
      break;
  }
  return false;
}

}  // namespace skirmara::kit
