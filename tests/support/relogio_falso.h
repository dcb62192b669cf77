// A clock the test moves by hand: timers fire in time order as it advances.
#pragma once

#include <QtGlobal>
#include <vector>

#include "platform/relogio.h"

namespace skirmara::teste {

class RelogioFalso final : public Relogio {
 public:
  qint64 agoraMs() const override { return _agora; }
  qint64 paredeMs() const override { return _parede + _agora; }
  void setParedeMs(qint64 ms) { _parede = ms; }

  // Moves time forward, firing every timer that falls due (and processing queued Qt events between them).
  void avancar(qint64 ms);
  // The due time of the earliest active timer, or -1.
  qint64 proximoMs() const;
  // Delays of the active timers' current intervals, for schedule checks.
  std::vector<const Temporizador*> ativos() const;

 protected:
  void agendar(Temporizador& t, qint64 ms) override;
  void cancelar(Temporizador& t) override;

 private:
  struct Agendado {
    Temporizador* t;
    qint64 quando;
    quint64 ordem;
  };
  std::vector<Agendado> _agenda;
  qint64 _agora = 0;
  qint64 _parede = 1'800'000'000'000;
  quint64 _ordem = 0;
};

}  // namespace skirmara::teste
