// Reator on the transport's io_context: descriptors watched through Asio (never closed by it: their owner
// closes them) and timers. Included by transporte.cpp only.
#pragma once

#include <map>
#include <memory>

#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/steady_timer.hpp>

#include "lobby/reator.h"

namespace skirmara::lobby::transporte {

class ReatorAsio final : public Reator {
 public:
  explicit ReatorAsio(boost::asio::io_context& io) : _io(io) {}
  // Destroying a stream_descriptor closes what it holds, so each one lets go first.
  ~ReatorAsio() override {
    for (auto& [fd, d] : _descritores) d->release();
  }
  ReatorAsio(const ReatorAsio&) = delete;
  ReatorAsio& operator=(const ReatorAsio&) = delete;

  // Each call arms a single wait: f runs at most once, and the caller asks again to keep watching.
  // The wrapper stays in the map and is reused for the next wait.
  void quandoLegivel(int descritor, std::function<void()> f) override {
    auto& d = _descritores[descritor];
    if (!d) d = std::make_unique<boost::asio::posix::stream_descriptor>(_io, descritor);
    d->async_wait(boost::asio::posix::descriptor_base::wait_read,
                  [f = std::move(f)](const boost::system::error_code& ec) {
                    // Errors other than cancellation also reach f, whose own read then finds the
                    // failure.
                    if (ec != boost::asio::error::operation_aborted) f();
                  });
  }

  // Call this before closing the descriptor: the system may reuse its number, and the map would
  // still hold the old wrapper.
  void esquecer(int descritor) override {
    const auto it = _descritores.find(descritor);
    if (it == _descritores.end()) return;
    boost::system::error_code ec;
    it->second->cancel(ec);
    it->second->release();
    _descritores.erase(it);
  }

  void depois(std::chrono::milliseconds espera, std::function<void()> f) override {
    auto t = std::make_shared<boost::asio::steady_timer>(_io, espera);
    // The handler's copy of t keeps the timer alive; otherwise it would be destroyed on return,
    // cancelling the wait.
    t->async_wait([t, f = std::move(f)](const boost::system::error_code& ec) {
      if (!ec) f();
    });
  }

 private:
  boost::asio::io_context& _io;
  std::map<int, std::unique_ptr<boost::asio::posix::stream_descriptor>> _descritores;
};

}  // namespace skirmara::lobby::transporte
