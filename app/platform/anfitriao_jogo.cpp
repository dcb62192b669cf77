// Frame pacing at the screen's refresh rate, key and mouse state, and the load and removal hooks.
#include "platform/anfitriao_jogo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <qcoro/qcorotimer.h>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include "platform/registo.h"

namespace skirmara {

QCoro::Task<void> ObjetoJogo::onLoad() {
  co_return;
}

namespace {
bool _doRato(const QMouseEvent* e) {
  return e->source() == Qt::MouseEventNotSynthesized &&
         e->pointerType() == QPointingDevice::PointerType::Generic;
}
}  // namespace

AnfitriaoJogo::AnfitriaoJogo(ObjetoJogo& jogo, QWidget* parent) : QWidget(parent), _jogo(jogo) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  _passo.setSingleShot(true);
  _passo.setTimerType(Qt::PreciseTimer);
  connect(&_passo, &QTimer::timeout, this, [this] { update(); });
  _relogio.start();
  _medir = qEnvironmentVariableIntValue("SKIRMARA_MEDIR_QUADROS") == 1;
  _carregar();
}

AnfitriaoJogo::~AnfitriaoJogo() {
  _passo.stop();
  _jogo.onRemove();
}

QCoro::Task<void> AnfitriaoJogo::_carregar() {
  QPointer<AnfitriaoJogo> self(this);
  // One turn of the event loop first: the page that made this view lays it out, so the load knows the
  // size and scale the first frame will have.
  QTimer volta;
  volta.setSingleShot(true);
  volta.start(0);
  co_await qCoro(volta).waitForTimeout();
  if (!self) co_return;
  _jogo.setSize(QSizeF(size()));
  _jogo.setEscalaDispositivo(devicePixelRatioF());
  try {
    co_await _jogo.onLoad();
  } catch (...) {
    // A failed load (no sound bank) still lets the match run.
    registo::falha(registoPlataforma(), "game load", std::current_exception());
  }
  if (!self) co_return;
  _carregado = true;
  emit carregou();
  update();
}

// The next frame at the display's pace: deadlines accumulate in nanoseconds so 144 Hz averages out.
void AnfitriaoJogo::_agendar() {
  if (_limite && *_limite <= 0) {
    // No cap: the next frame as soon as the loop is free again.
    _passo.start(0);
    return;
  }
  double hz = 60;
  if (const QScreen* s = screen()) hz = s->refreshRate();
  if (_limite) hz = *_limite;
  if (!(hz >= 20 && hz <= 500)) hz = 60;
  const auto periodo = static_cast<qint64>(1e9 / hz);
  const qint64 agora = _relogio.nsecsElapsed();
  _proximoNs += periodo;
  if (_proximoNs < agora - periodo || _proximoNs > agora + 2 * periodo) _proximoNs = agora + periodo;
  const auto ms = static_cast<int>(std::max<qint64>(0, (_proximoNs - agora) / 1000000));
  _passo.start(ms);
}

void AnfitriaoJogo::setLimite(std::optional<double> quadrosPorSegundo) {
  if (_limite == quadrosPorSegundo) return;
  _limite = quadrosPorSegundo;
  // The next frame is scheduled at the new pace.
  if (_passo.isActive()) {
    _passo.stop();
    _proximoNs = _relogio.nsecsElapsed();
    _agendar();
  }
}

void AnfitriaoJogo::setParado(bool parado) {
  if (_parado == parado) return;
  _parado = parado;
  if (parado) {
    _passo.stop();
    _fazerStill();
  } else {
    _still = QImage();
    _ultimoNs = -1;  // time spent still is not a frame step
  }
  update();
}

// The still is drawn once per size, at the device scale, and replaces every frame until moving again.
void AnfitriaoJogo::_fazerStill() {
  const qreal dpr = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1;
  _still = QImage(QSize(std::max(1, qRound(width() * dpr)), std::max(1, qRound(height() * dpr))),
                  QImage::Format_RGB32);
  _still.setDevicePixelRatio(dpr);
  _still.fill(QColor::fromRgba(0xFF141518));
  if (!_carregado) return;
  QPainter p(&_still);
  _jogo.setSize(QSizeF(size()));
  _jogo.setEscalaDispositivo(dpr);
  try {
    _jogo.render(p);
  } catch (...) {
    registo::falha(registoPlataforma(), "game render (still)", std::current_exception());
  }
}

void AnfitriaoJogo::paintEvent(QPaintEvent*) {
  QPainter canvas(this);
  if (!_carregado) {
    canvas.fillRect(rect(), QColor::fromRgba(0xFF141518));
    return;
  }
  if (_parado) {
    // Stilled before its final size (a page laid out after the card went up) or resized since: draw anew.
    const qreal dpr = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1;
    if (_still.size() != QSize(std::max(1, qRound(width() * dpr)), std::max(1, qRound(height() * dpr))))
      _fazerStill();
    canvas.drawImage(QPointF(0, 0), _still);
    return;
  }
  const qint64 agora = _relogio.nsecsElapsed();
  double dt = _ultimoNs < 0 ? 0 : static_cast<double>(agora - _ultimoNs) / 1e9;
  // A long gap (the window was minimised or covered, no paints came) is not one frame step.
  if (dt > 0.25) dt = 0;
  _ultimoNs = agora;
  _jogo.setSize(QSizeF(size()));
  _jogo.setEscalaDispositivo(devicePixelRatioF());
  _jogo.setTeclas(_teclas);
  _jogo.setBotoesRato(_botoes);
  if (!_jogo.pausado()) {
    try {
      _jogo.update(dt);
    } catch (...) {
      // A faulty frame is dropped, never thrown into the event loop.
      registo::falha(registoPlataforma(), "game update", std::current_exception());
    }
  }
  try {
    _jogo.render(canvas);
  } catch (...) {
    registo::falha(registoPlataforma(), "game render", std::current_exception());
  }
  ++_frames;
  const double custo = static_cast<double>(_relogio.nsecsElapsed() - agora) / 1e6;
  _piorMs = std::max(_piorMs, custo);
  if (_medir) {
    ++_quadrosJanela;
    _piorJanelaMs = std::max(_piorJanelaMs, custo);
    if (dt > 0) _piorIntervaloMs = std::max(_piorIntervaloMs, dt * 1000);
    if (agora - _janelaNs >= 5'000'000'000LL) {
      std::fprintf(
          stderr, "frames %lld in %.1f s: worst work %.2f ms, worst interval %.2f ms, worst so far %.2f ms\n",
          static_cast<long long>(_quadrosJanela), (agora - _janelaNs) / 1e9, _piorJanelaMs, _piorIntervaloMs,
          _piorMs);
      _janelaNs = agora;
      _quadrosJanela = 0;
      _piorJanelaMs = _piorIntervaloMs = 0;
    }
  }
  // Extra paints (an overlay above the view repainting) must not push the next frame back.
  if (isVisible() && !_passo.isActive()) _agendar();
}

// Tab would move the focus to a button, where the fire key then presses it: during play the view keeps it.
bool AnfitriaoJogo::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      keyPressEvent(k);
      return true;
    }
  }
  return QWidget::event(event);
}

void AnfitriaoJogo::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  _ultimoNs = -1;  // time spent hidden is not a frame step
  setFocus(Qt::OtherFocusReason);
  update();
}

// Keys are only noted here; they still travel on to the screen around the view (Escape, shortcuts).
void AnfitriaoJogo::keyPressEvent(QKeyEvent* event) {
  if (!event->isAutoRepeat()) _teclas.insert(event->key());
  event->ignore();
}

void AnfitriaoJogo::keyReleaseEvent(QKeyEvent* event) {
  if (!event->isAutoRepeat()) _teclas.remove(event->key());
  event->ignore();
}

// A key released while another window has focus never arrives: forget them all.
void AnfitriaoJogo::focusOutEvent(QFocusEvent* event) {
  _teclas.clear();
  _botoes = Qt::NoButton;
  QWidget::focusOutEvent(event);
}

void AnfitriaoJogo::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
    _teclas.clear();
    _botoes = Qt::NoButton;
  }
  QWidget::changeEvent(event);
}

void AnfitriaoJogo::mouseMoveEvent(QMouseEvent* event) {
  if (_doRato(event)) emit ratoMovido(event->position());
}

void AnfitriaoJogo::mousePressEvent(QMouseEvent* event) {
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  if (!_doRato(event)) return;
  _botoes = event->buttons();
  emit botaoPremido(event->button());
  if (event->button() == Qt::LeftButton) emit ratoPremido(event->position());
}

void AnfitriaoJogo::mouseReleaseEvent(QMouseEvent* event) {
  if (!_doRato(event)) return;
  _botoes = event->buttons();
  if (event->button() == Qt::LeftButton) emit ratoLargado(event->position());
}

}  // namespace skirmara
