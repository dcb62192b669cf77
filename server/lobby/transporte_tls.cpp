// The TLS side of the transport, in its own file so the two halves compile side by side.
#include <boost/asio/ssl/stream_base.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

#include <boost/beast/websocket/ssl.hpp>

#include "lobby/transporte_comum.h"
#include "lobby/transporte_ws.h"

namespace skirmara::lobby::transporte {

asio::awaitable<void> conversarTls(beast::tcp_stream& tcpFluxo, Servidor& srv, const std::string& origem) {
  // The socket moves into tls, so later deadlines are set through its lowest layer, not tcpFluxo.
  beast::ssl_stream<beast::tcp_stream> tls(std::move(tcpFluxo), *srv.tls);
  // Without this, a client that connects and stays silent would hold one of the maxLigacoes
  // places.
  beast::get_lowest_layer(tls).expires_after(srv.config.prazoPedido);
  auto aperto = co_await tls.async_handshake(asio::ssl::stream_base::server, semExcecao);
  if (std::get<0>(aperto)) co_return;
  FluxoDe<beast::ssl_stream<beast::tcp_stream>> fluxo(tls);
  std::optional<Ascensao> ascensao = co_await conversar(fluxo, srv, origem);
  if (ascensao && !ascensao->enderecoSala.empty()) {
    co_await reencaminhar(fluxo, std::move(*ascensao), srv);
  } else if (ascensao) {
    co_await canalWs(tls, std::move(*ascensao), srv);
  }
  // The relay and the channel switch the stream's deadline off; a fresh one keeps a peer that
  // never answers the closing alert from holding this coroutine.
  beast::get_lowest_layer(tls).expires_after(std::chrono::seconds(2));
  auto fim = co_await tls.async_shutdown(semExcecao);
  (void)fim;
}

}  // namespace skirmara::lobby::transporte
