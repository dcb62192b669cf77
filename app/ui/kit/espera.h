// A one-shot result that a coroutine can await: the producer fulfils it once, later calls are ignored.
#pragma once

#include <cassert>
#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

#include <QCoreApplication>
#include <QTimer>

namespace skirmara::kit {

// Copies share the same result. The waiting coroutine resumes from the event loop, never inside the
// producer's call (which may be a destructor), so what it touches next is in a settled state.
template <typename T>
class Promessa {
 public:
  Promessa() : _e(std::make_shared<Estado>()) {}

  bool cumprida() const { return _e->valor.has_value(); }

  void cumprir(T valor) {
    if (_e->valor) return;
    _e->valor.emplace(std::move(valor));
    if (auto h = std::exchange(_e->espera, {})) {
      QTimer::singleShot(0, QCoreApplication::instance(), [h] { h.resume(); });
    }
  }

  bool await_ready() const noexcept { return _e->valor.has_value(); }
  // One waiter only: a second would overwrite the first, which then never resumes.
  void await_suspend(std::coroutine_handle<> h) noexcept {
    assert(!_e->espera && "a Promessa has one waiter");
    _e->espera = h;
  }
  T await_resume() { return *_e->valor; }

 private:
  struct Estado {
    std::optional<T> valor;
    std::coroutine_handle<> espera;
  };
  std::shared_ptr<Estado> _e;
};

}  // namespace skirmara::kit
