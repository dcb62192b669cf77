// The real clock: steady time from QElapsedTimer, timers from QTimer.
#include "platform/relogio.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <algorithm>
#include <limits>

namespace skirmara {

class RelogioReal final : public Relogio {
 public:
  // Time counts from this construction, so agoraMs values are only useful compared with each
  // other, not as dates.
  RelogioReal() { _inicio.start(); }
  qint64 agoraMs() const override { return _inicio.elapsed(); }
  qint64 paredeMs() const override { return QDateTime::currentMSecsSinceEpoch(); }

 protected:
  void agendar(Temporizador& t, qint64 ms) override {
    t._qt.setTimerType(Qt::PreciseTimer);
    t._qt.setSingleShot(!t._repetir);
    // QTimer takes an int here: a negative delay becomes 0 and anything above 2147483647 ms, about
    // 24.8 days, is cut to that.
    t._qt.start(static_cast<int>(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max())));
  }
  void cancelar(Temporizador& t) override { t._qt.stop(); }

 private:
  QElapsedTimer _inicio;
};

Relogio& Relogio::eu() {
  static RelogioReal relogio;
  return relogio;
}

Temporizador::Temporizador(QObject* parent, Relogio& relogio) : QObject(parent), _relogio(relogio) {
  connect(&_qt, &QTimer::timeout, this, &Temporizador::disparar);
}

Temporizador::~Temporizador() {
  // The clock is used here through a reference, so it must outlive every timer built on it.
  if (_ativo) _relogio.cancelar(*this);
}

void Temporizador::iniciar(qint64 ms, bool repetir) {
  // Restarting a running timer first drops the old schedule, so only the new interval counts.
  if (_ativo) _relogio.cancelar(*this);
  _ms = ms;
  _repetir = repetir;
  _ativo = true;
  _relogio.agendar(*this, ms);
}

void Temporizador::parar() {
  if (!_ativo) return;
  _ativo = false;
  _relogio.cancelar(*this);
}

void Temporizador::disparar() {
  if (!_ativo) return;
  if (!_repetir) {
    // Also drop it from the clock, so a direct call leaves nothing scheduled behind.
    _ativo = false;
    _relogio.cancelar(*this);
  }
  // Emitted last, with the state settled: a slot of a one-shot timer sees ativo() false and may
  // call iniciar again without it being undone here.
  emit disparou();
}

}  // namespace skirmara
