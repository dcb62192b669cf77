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

#include "comum/escrita_ws.h"
#include "lobby/transporte_comum.h"

namespace skirmara::lobby::transporte {

namespace websocket = beast::websocket;

// What the application sees of one channel; the writer empties its queue.
template <class S>
class SaidaWs final : public SaidaCanal {
 public:
  SaidaWs(websocket::stream<S&>& ws, std::size_t maxFila) : _escrita(ws, maxFila) {}

  void enviar(std::string texto) override { _escrita.enviar(std::move(texto)); }
  void fechar(int codigo) override { _escrita.fechar(codigo); }
  void cortar() { _escrita.cortar(); }
  void recebida() { _escrita.recebida(); }
  bool aFechar() const { return _escrita.aFechar(); }
  // Writes the queue in order, then the close frame when one was asked for; cuts a silent peer.
  asio::awaitable<void> escrever(std::chrono::milliseconds inativo) { return _escrita.escrever(inativo); }

 private:
  servidor::EscritaWs<websocket::stream<S&>> _escrita;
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
