// Detached tasks: work that nobody awaits, started from a slot or an event handler.
#pragma once

#include <qcoro/qcorotask.h>

namespace skirmara {

// Runs `tarefa` to its end without an awaiter. A failure is swallowed here, so nothing escapes into the
// event loop; the task itself is responsible for any "still shown" check after its awaits.
inline void emFundo(QCoro::Task<void> tarefa) {
  [](QCoro::Task<void> t) -> QCoro::Task<void> {
    try {
      co_await std::move(t);
    } catch (...) {
    }
  }(std::move(tarefa));
}

}  // namespace skirmara
