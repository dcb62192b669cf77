// Inside the transport: what its two files share (the connection's stream behind two calls, the server's
// state and the HTTP conversation). Includes Boost: only transporte.cpp and transporte_tls.cpp see it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/stream_traits.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include "lobby/transporte.h"

namespace skirmara::lobby::transporte {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

// Errors come back as values: a peer that goes away is ordinary, not an exception.
constexpr auto semExcecao = asio::as_tuple(asio::use_awaitable);

struct Servidor {
  const ConfigTransporte& config;
  Tratador& tratador;
  TratadorCanal* canal = nullptr;
  asio::ssl::context* tls = nullptr;
  int ativas = 0;
};

// Counts a connection for as long as its coroutine lives.
class Contada {
 public:
  explicit Contada(Servidor& s) : _s(s) { ++_s.ativas; }
  ~Contada() { --_s.ativas; }
  Contada(const Contada&) = delete;
  Contada& operator=(const Contada&) = delete;

 private:
  Servidor& _s;
};

// A connection's byte stream, plain or TLS, behind two calls. The HTTP work above it is written once and
// compiled once: Beast's composed HTTP operations, instantiated per stream type, would double the build.
class Fluxo {
 public:
  virtual ~Fluxo() = default;
  virtual asio::awaitable<std::size_t> ler(asio::mutable_buffer b, beast::error_code& ec) = 0;
  virtual asio::awaitable<void> escrever(asio::const_buffer b, beast::error_code& ec) = 0;
  virtual beast::tcp_stream& tcp() = 0;
};

template <class S>
class FluxoDe final : public Fluxo {
 public:
  explicit FluxoDe(S& s) : _s(s) {}
  asio::awaitable<std::size_t> ler(asio::mutable_buffer b, beast::error_code& ec) override {
    auto r = co_await _s.async_read_some(b, semExcecao);
    ec = std::get<0>(r);
    co_return std::get<1>(r);
  }
  asio::awaitable<void> escrever(asio::const_buffer b, beast::error_code& ec) override {
    auto r = co_await asio::async_write(_s, b, semExcecao);
    ec = std::get<0>(r);
  }
  beast::tcp_stream& tcp() override { return beast::get_lowest_layer(_s); }

 private:
  S& _s;
};

// A request to open the lobby channel, its ticket already taken; or, with an address, a room connection
// to relay there, starting with the bytes received so far (the request as it came, and anything after it).
struct Ascensao {
  beast::http::request<beast::http::string_body> pedido;
  std::int64_t jogador = 0;
  std::string enderecoSala;
  std::string bruto;
};

// Requests one after another on one connection until the peer stops, breaks a bound or asks to close;
// or, for a channel upgrade with a good ticket, the upgrade to carry out on the same stream.
asio::awaitable<std::optional<Ascensao>> conversar(Fluxo& fluxo, Servidor& srv, const std::string& origem);

// Relays a room connection to its room server until either side ends or both go quiet (transporte_sala.cpp).
asio::awaitable<void> reencaminhar(Fluxo& cliente, Ascensao ascensao, Servidor& srv);

// A TLS connection: the handshake, the conversation and the closing alert (transporte_tls.cpp).
asio::awaitable<void> conversarTls(beast::tcp_stream& tcpFluxo, Servidor& srv, const std::string& origem);

}  // namespace skirmara::lobby::transporte
