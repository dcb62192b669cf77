// Detached tasks: work that nobody awaits, started from a slot or an event handler.
#pragma once

#include <exception>

#include <qcoro/qcorotask.h>

#include "platform/registo.h"

namespace skirmara {

// Runs `tarefa` to its end without an awaiter. A failure is logged and swallowed here, so nothing escapes
// into the event loop; the task itself is responsible for any "still shown" check after its awaits. `onde`
// (a literal) names the place in the log line and is its rate-limit key.
inline void emFundo(QCoro::Task<void> tarefa, const char* onde = "background task") {
  [](QCoro::Task<void> t, const char* lugar) -> QCoro::Task<void> {
    try {
      co_await std::move(t);
    } catch (...) {
      registo::falha(registoPlataforma(), lugar, std::current_exception());
    }
  }(std::move(tarefa), onde);
}

}  // namespace skirmara
