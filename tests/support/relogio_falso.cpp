/*
 * Simulated time moves only through avancar, which sets the clock to each due time before firing
 * that timer. Timers due at the same moment fire in the order they were scheduled.
 */
#include "support/relogio_falso.h"

#include <QCoreApplication>
#include <algorithm>

namespace skirmara::teste {

void RelogioFalso::agendar(Temporizador& t, qint64 ms) {
  cancelar(t);
  _agenda.push_back({&t, _agora + std::max<qint64>(ms, 0), _ordem++});
}

void RelogioFalso::cancelar(Temporizador& t) {
  std::erase_if(_agenda, [&](const Agendado& a) { return a.t == &t; });
}

qint64 RelogioFalso::proximoMs() const {
  qint64 melhor = -1;
  for (const auto& a : _agenda)
    if (melhor < 0 || a.quando < melhor) melhor = a.quando;
  return melhor;
}

std::vector<const Temporizador*> RelogioFalso::ativos() const {
  std::vector<const Temporizador*> r;
  for (const auto& a : _agenda) r.push_back(a.t);
  return r;
}

void RelogioFalso::avancar(qint64 ms) {
  const qint64 fim = _agora + std::max<qint64>(ms, 0);
  QCoreApplication::processEvents();
  for (;;) {
    auto it = std::min_element(_agenda.begin(), _agenda.end(), [](const Agendado& a, const Agendado& b) {
      return a.quando != b.quando ? a.quando < b.quando : a.ordem < b.ordem;
    });
    if (it == _agenda.end() || it->quando > fim) break;
    Temporizador* t = it->t;
    _agora = it->quando;
    // The entry is moved on or erased before the timer fires, because its callback may change the
    // agenda. With a repeating 100 ms timer, avancar(250) from 0 fires at 100 and 200 and leaves
    // 300 next; the 1 ms minimum keeps a zero interval from looping forever.
    if (t->repete())
      it->quando = _agora + std::max<qint64>(t->intervalo(), 1), it->ordem = _ordem++;
    else
      _agenda.erase(it);
    t->disparar();
    QCoreApplication::processEvents();
  }
  _agora = fim;
  QCoreApplication::processEvents();
}

}  // namespace skirmara::teste
