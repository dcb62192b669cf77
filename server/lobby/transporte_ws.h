// The lobby channel's WebSocket on an upgraded connection, for either stream (plain or TLS): text frames
// of at most 1 MiB, a deadline for a whole frame, and a bounded send queue that cuts a peer too slow to
// read it. Included by the transport's two files only.
#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <utility>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <boost/beast/websocket/stream.hpp>

#include "lobby/transporte_comum.h"

namespace skirmara::lobby::transporte {

namespace websocket = beast::websocket;

// What the application sees of one channel; the writer below empties its queue.
template <class S>
class SaidaWs final : public SaidaCanal {
 public:
  SaidaWs(websocket::stream<S&>& ws, std::size_t maxFila)
      : _ws(ws), _maxFila(maxFila), _sinal(ws.get_executor()) {}

  void enviar(std::string texto) override {
    if (_fim || _codigo) return;
    if (_emFila + texto.size() > _maxFila) {
      cortar();
      return;
    }
    _emFila += texto.size();
    _fila.push_back(std::move(texto));
    _sinal.cancel();
  }
  void fechar(int codigo) override {
    if (_fim || _codigo) return;
    _codigo = codigo;
    _sinal.cancel();
  }

  // Ends the connection at once: the pending read and write fail and both loops stop.
  void cortar() {
    _fim = true;
    beast::error_code ec;
    beast::get_lowest_layer(_ws).socket().close(ec);
    _sinal.cancel();
  }
  void recebida() { _ultima = std::chrono::steady_clock::now(); }
  bool aFechar() const { return _codigo.has_value() || _fim; }

  // Writes the queue in order; then the close frame when one was asked for. Cuts a silent peer.
  asio::awaitable<void> escrever(std::chrono::milliseconds inativo) {
    _ultima = std::chrono::steady_clock::now();
    while (!_fim) {
      if (!_fila.empty()) {
        std::string t = std::move(_fila.front());
        _fila.pop_front();
        _emFila -= t.size();
        auto r = co_await _ws.async_write(asio::buffer(t), semExcecao);
        if (std::get<0>(r)) break;
        continue;
      }
      if (_codigo) {
        const websocket::close_reason razao(static_cast<std::uint16_t>(*_codigo));
        auto r = co_await _ws.async_close(razao, semExcecao);
        (void)r;
        break;
      }
      const auto prazo = _ultima + inativo;
      if (std::chrono::steady_clock::now() >= prazo) {
        cortar();
        break;
      }
      _sinal.expires_at(prazo);
      auto r = co_await _sinal.async_wait(semExcecao);
      (void)r;
    }
  }

 private:
  websocket::stream<S&>& _ws;
  std::size_t _maxFila;
  asio::steady_timer _sinal;
  std::deque<std::string> _fila;
  std::size_t _emFila = 0;
  std::optional<int> _codigo;
  bool _fim = false;
  std::chrono::steady_clock::time_point _ultima;
};

template <class S>
asio::awaitable<void> canalWs(S& fluxo, Ascensao ascensao, Servidor& srv) {
  const ConfigTransporte& cfg = srv.config;
  beast::get_lowest_layer(fluxo).expires_never();  // the WebSocket keeps its own time from here
  websocket::stream<S&> ws(fluxo);
  websocket::stream_base::timeout prazos{};
  prazos.handshake_timeout = cfg.prazoPedido;
  prazos.idle_timeout = websocket::stream_base::none();
  prazos.keep_alive_pings = false;
  ws.set_option(prazos);
  ws.read_message_max(1024 * 1024);
  ws.auto_fragment(false);
  auto aceite = co_await ws.async_accept(ascensao.pedido, semExcecao);
  if (std::get<0>(aceite)) co_return;

  SaidaWs<S> saida(ws, cfg.maxFilaCanal);
  auto exec = co_await asio::this_coro::executor;
  bool escritorAcabou = false;
  asio::steady_timer fim(exec);
  asio::co_spawn(exec, saida.escrever(cfg.inativoCanal), [&](const std::exception_ptr&) {
    escritorAcabou = true;
    fim.cancel();
  });
  srv.canal->abriu(ascensao.jogador, saida);

  beast::flat_buffer buffer;
  for (;;) {
    auto lido = co_await ws.async_read(buffer, semExcecao);
    if (std::get<0>(lido)) break;  // closed, cut, too big or broken
    saida.recebida();
    if (!ws.got_text()) {
      saida.fechar(static_cast<int>(websocket::close_code::unknown_data));
    } else if (!saida.aFechar()) {
      const auto dados = buffer.cdata();
      srv.canal->recebeu(saida, std::string_view(static_cast<const char*>(dados.data()), dados.size()));
    }
    buffer.clear();
  }
  srv.canal->fechou(saida);
  saida.cortar();
  while (!escritorAcabou) {
    fim.expires_after(std::chrono::hours(1));
    auto r = co_await fim.async_wait(semExcecao);
    (void)r;
  }
}

}  // namespace skirmara::lobby::transporte
