// One WebSocket's way out, for both servers: texts queued in order and written by one writer coroutine, then
// the close frame when one is asked for. A peer that lets the queue grow past its bound, or (with a bound
// on silence) sends no whole frame for that long, is cut. Includes Boost: only transport files see it.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <tuple>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/stream_traits.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

namespace skirmara::servidor {

template <class Ws>
class EscritaWs {
 public:
  EscritaWs(Ws& ws, std::size_t maxFila) : _ws(ws), _maxFila(maxFila), _sinal(ws.get_executor()) {}

  void enviar(std::string texto) {
    if (_fim || _codigo) return;
    if (_emFila + texto.size() > _maxFila) {
      cortar();
      return;
    }
    _emFila += texto.size();
    _fila.push_back(std::move(texto));
    _sinal.cancel();
  }
  void fechar(int codigo) {
    if (_fim || _codigo) return;
    _codigo = codigo;
    _sinal.cancel();
  }
  // Ends the connection at once: the pending read and write fail and both loops stop.
  void cortar() {
    _fim = true;
    boost::system::error_code ec;
    boost::beast::get_lowest_layer(_ws).socket().close(ec);
    _sinal.cancel();
  }
  // A whole frame came in (the silence bound starts again).
  void recebida() { _ultima = std::chrono::steady_clock::now(); }
  bool aFechar() const { return _codigo.has_value() || _fim; }

  // Writes the queue in order, then the close frame when one was asked for; cuts a peer silent for
  // `inativo` (none: no such bound).
  boost::asio::awaitable<void> escrever(std::optional<std::chrono::milliseconds> inativo = std::nullopt) {
    constexpr auto semExcecao = boost::asio::as_tuple(boost::asio::use_awaitable);
    _ultima = std::chrono::steady_clock::now();
    while (!_fim) {
      if (!_fila.empty()) {
        std::string t = std::move(_fila.front());
        _fila.pop_front();
        _emFila -= t.size();
        auto r = co_await _ws.async_write(boost::asio::buffer(t), semExcecao);
        if (std::get<0>(r)) break;
        continue;
      }
      if (_codigo) {
        const boost::beast::websocket::close_reason razao(static_cast<std::uint16_t>(*_codigo));
        auto r = co_await _ws.async_close(razao, semExcecao);
        (void)r;
        break;
      }
      if (inativo) {
        const auto prazo = _ultima + *inativo;
        if (std::chrono::steady_clock::now() >= prazo) {
          cortar();
          break;
        }
        _sinal.expires_at(prazo);
      } else {
        _sinal.expires_after(std::chrono::hours(1));
      }
      auto r = co_await _sinal.async_wait(semExcecao);
      (void)r;
    }
  }

 private:
  Ws& _ws;
  std::size_t _maxFila;
  boost::asio::steady_timer _sinal;
  std::deque<std::string> _fila;
  std::size_t _emFila = 0;
  std::optional<int> _codigo;
  bool _fim = false;
  std::chrono::steady_clock::time_point _ultima;
};

}  // namespace skirmara::servidor
