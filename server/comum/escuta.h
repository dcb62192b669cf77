// Listening for both servers: the acceptor opened, bound and listening, and where it listens as the
// "ADDRESS:PORT" text of the line each prints once it accepts. Includes Boost: only transport files see it.
#pragma once

#include <string>

#include <boost/asio/ip/tcp.hpp>

namespace skirmara::servidor {

// Opens, binds (reusing the address) and listens; ec is the first step's failure.
inline void escutar(boost::asio::ip::tcp::acceptor& aceitador, const boost::asio::ip::tcp::endpoint& ponto,
                    boost::system::error_code& ec) {
  aceitador.open(ponto.protocol(), ec);
  if (!ec) aceitador.set_option(boost::asio::socket_base::reuse_address(true), ec);
  if (!ec) aceitador.bind(ponto, ec);
  if (!ec) aceitador.listen(boost::asio::socket_base::max_listen_connections, ec);
}

// "ADDRESS:PORT" of the listening socket, an IPv6 address in brackets.
inline std::string textoEscuta(const boost::asio::ip::tcp::acceptor& aceitador) {
  boost::system::error_code ec;
  const boost::asio::ip::tcp::endpoint local = aceitador.local_endpoint(ec);
  const std::string endereco = local.address().to_string();
  return (local.address().is_v6() ? "[" + endereco + "]" : endereco) + ':' + std::to_string(local.port());
}

}  // namespace skirmara::servidor
