// Accepting and the HTTP/1.1 conversation with its deadlines and bounds. With transporte_tls.cpp the only
// files that include Beast and Asio; everything else talks to them through PedidoHttp and RespostaHttp.
#include "lobby/transporte.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <tuple>
#include <utility>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include "comum/escuta.h"
#include "lobby/transporte_comum.h"
#include "lobby/transporte_reator.h"
#include "lobby/transporte_ws.h"
#include "logic/protocolo/api.h"

namespace skirmara::lobby {

namespace transporte {

namespace {

namespace http = beast::http;

std::string textoResposta(const RespostaHttp& r, bool manter) {
  const auto estado = static_cast<http::status>(r.estado);
  std::string t = "HTTP/1.1 " + std::to_string(r.estado) + ' ' + std::string(http::obsolete_reason(estado)) +
                  "\r\ncontent-type: application/json\r\ncache-control: no-store\r\n";
  if (!r.permitido.empty()) t += "allow: " + r.permitido + "\r\n";
  t += "content-length: " + std::to_string(r.corpo.size()) + "\r\n";
  t += manter ? "connection: keep-alive\r\n\r\n" : "connection: close\r\n\r\n";
  t += r.corpo;
  return t;
}

// The answer to a request the parser refused.
RespostaHttp recusa(const beast::error_code& ec) {
  if (ec == http::error::header_limit) return respostaErro(431, "The request headers are too large.");
  if (ec == http::error::body_limit) return respostaErro(413, "The request body is too large.");
  return respostaErro(400, "Malformed request.");
}

PedidoHttp pedidoDe(const http::request<http::string_body>& req, const std::string& origem) {
  PedidoHttp p;
  p.metodo = std::string(req.method_string());
  const std::string_view alvo = req.target();
  const auto q = alvo.find('?');
  p.caminho = std::string(alvo.substr(0, q));
  if (q != std::string_view::npos) p.consulta = std::string(alvo.substr(q + 1));
  if (auto it = req.find(http::field::authorization); it != req.end())
    p.autorizacao = std::string(it->value());
  p.corpo = req.body();
  p.origem = origem;
  return p;
}

}  // namespace

asio::awaitable<std::optional<Ascensao>> conversar(Fluxo& fluxo, Servidor& srv, const std::string& origem) {
  const ConfigTransporte& cfg = srv.config;
  // Room for a whole header and a little more; the parser takes the body out as it comes.
  beast::flat_buffer buffer(cfg.maxCabecalho + 16 * 1024);
  beast::error_code ec;
  for (bool primeiro = true;; primeiro = false) {
    // Between requests the idle limit holds until the next one starts to arrive; then one deadline
    // covers the whole request, so a slow or silent client is cut when it passes.
    const bool espera = !primeiro && buffer.size() == 0;
    fluxo.tcp().expires_after(espera ? cfg.inativo : cfg.prazoPedido);

    http::request_parser<http::string_body> parser;
    parser.header_limit(static_cast<std::uint32_t>(cfg.maxCabecalho));
    parser.body_limit(cfg.maxCorpo);
    parser.eager(true);
    bool comecou = !espera;
    std::optional<RespostaHttp> refugo;
    // The request's bytes as received, for a room connection relayed as it came; only short ones fit.
    std::string bruto;
    bool brutoInteiro = true;
    while (!parser.is_done()) {
      if (buffer.size() > 0) {
        ec = {};
        const std::size_t n = parser.put(buffer.data(), ec);
        if (brutoInteiro && bruto.size() + n <= cfg.maxCabecalho + 16 * 1024)
          bruto.append(static_cast<const char*>(buffer.data().data()), n);
        else
          brutoInteiro = false;
        buffer.consume(n);
        if (!ec && n > 0) continue;
        if (ec && ec != http::error::need_more) {
          refugo = recusa(ec);
          break;
        }
      }
      const std::size_t livre = std::min<std::size_t>(4096, buffer.max_size() - buffer.size());
      if (livre == 0) {
        refugo = respostaErro(431, "The request headers are too large.");
        break;
      }
      const asio::mutable_buffer espaco = buffer.prepare(livre);
      const std::size_t lidos = co_await fluxo.ler(espaco, ec);
      if (ec) co_return std::nullopt;  // closed, cut by the deadline, or broken: nobody to answer
      buffer.commit(lidos);
      if (!comecou) {
        comecou = true;
        fluxo.tcp().expires_after(cfg.prazoPedido);
      }
    }

    std::string saida;
    bool manter = false;
    if (refugo) {
      saida = textoResposta(*refugo, false);
    } else {
      const http::request<http::string_body>& req = parser.get();
      const PedidoHttp pedido = pedidoDe(req, origem);
      constexpr std::string_view prefixoSala = "/sala/";
      if (cfg.enderecoSala && pedido.caminho.rfind(prefixoSala, 0) == 0 &&
          beast::websocket::is_upgrade(req)) {
        RespostaHttp r = respostaErro(404, "Unknown room.");
        try {
          const std::optional<std::string> endereco =
              brutoInteiro ? cfg.enderecoSala(std::string_view(pedido.caminho).substr(prefixoSala.size()))
                           : std::nullopt;
          if (!brutoInteiro) r = respostaErro(400, "Malformed request.");
          if (endereco) {
            // What the client sent after the request goes on with it.
            const auto resto = buffer.cdata();
            bruto.append(static_cast<const char*>(resto.data()), resto.size());
            co_return Ascensao{parser.release(), 0, *endereco, std::move(bruto)};
          }
        } catch (const std::exception& e) {
          std::cerr << "skirmara-lobby: room lookup failed: " << e.what() << '\n';
          r = respostaErro(500, "Server error. Try again later.");
        }
        saida = textoResposta(r, false);
      } else if (srv.canal && pedido.caminho == "/ws" && beast::websocket::is_upgrade(req)) {
        // The ticket is taken before the upgrade: a bad one never gets a channel.
        const std::optional<std::string> b = protocolo::api::valorConsulta(pedido.consulta, "b");
        const std::optional<std::int64_t> jogador = b ? srv.canal->bilhete(*b) : std::nullopt;
        if (jogador) co_return Ascensao{parser.release(), *jogador, {}, {}};
        saida = textoResposta(respostaErro(401, "The channel ticket is not valid."), false);
      } else {
        const RespostaHttp r = srv.tratador.tratar(pedido);
        manter = req.keep_alive();
        saida = textoResposta(r, manter);
      }
    }
    fluxo.tcp().expires_after(cfg.prazoPedido);
    co_await fluxo.escrever(asio::buffer(saida), ec);
    if (!ec && refugo) {
      // Closing on unread bytes would reset the connection and could destroy the answer before the
      // client reads it: take in (and drop) what it is still sending, for a short while.
      fluxo.tcp().expires_after(std::chrono::seconds(1));
      std::size_t descartados = 0;
      while (!ec && descartados < cfg.maxCorpo) {
        buffer.clear();
        const asio::mutable_buffer lixo = buffer.prepare(4096);
        descartados += co_await fluxo.ler(lixo, ec);
      }
    }
    if (ec || !manter) co_return std::nullopt;
  }
}

namespace {

asio::awaitable<void> ligacao(tcp::socket socket, Servidor& srv) {
  const Contada contada(srv);
  try {
    beast::error_code ec;
    const auto remoto = socket.remote_endpoint(ec);
    const std::string origem = ec ? std::string() : remoto.address().to_string();
    beast::tcp_stream tcpFluxo(std::move(socket));
    if (srv.tls) {
      co_await conversarTls(tcpFluxo, srv, origem);
    } else {
      FluxoDe<beast::tcp_stream> fluxo(tcpFluxo);
      std::optional<Ascensao> ascensao = co_await conversar(fluxo, srv, origem);
      if (ascensao && !ascensao->enderecoSala.empty()) {
        co_await reencaminhar(fluxo, std::move(*ascensao), srv);
      } else if (ascensao) {
        co_await canalWs(tcpFluxo, std::move(*ascensao), srv);
      }
      tcpFluxo.socket().shutdown(tcp::socket::shutdown_send, ec);
    }
  } catch (const std::exception& e) {
    std::cerr << "skirmara-lobby: connection dropped: " << e.what() << '\n';
  }
}

asio::awaitable<void> periodicamente(Servidor& srv) {
  asio::steady_timer relogio(co_await asio::this_coro::executor);
  auto proxima = std::chrono::steady_clock::now();
  for (;;) {
    proxima += srv.config.intervaloPeriodico;
    relogio.expires_at(proxima);
    auto r = co_await relogio.async_wait(semExcecao);
    if (std::get<0>(r)) co_return;
    srv.config.periodico();
    // A slow round is not caught up with a burst of rounds.
    proxima = std::max(proxima, std::chrono::steady_clock::now());
  }
}

asio::awaitable<void> aceitar(tcp::acceptor& aceitador, Servidor& srv) {
  auto exec = co_await asio::this_coro::executor;
  asio::steady_timer pausa(exec);
  for (;;) {
    auto aceite = co_await aceitador.async_accept(semExcecao);
    const beast::error_code ec = std::get<0>(aceite);
    if (ec == asio::error::operation_aborted) co_return;
    if (ec) {
      // Out of descriptors or similar: let some connections end before trying again.
      pausa.expires_after(std::chrono::milliseconds(100));
      auto espera = co_await pausa.async_wait(semExcecao);
      (void)espera;
      continue;
    }
    tcp::socket socket = std::move(std::get<1>(aceite));
    if (srv.ativas >= srv.config.maxLigacoes) {
      beast::error_code fecho;
      socket.close(fecho);  // full: refused at once rather than queued
      continue;
    }
    asio::co_spawn(exec, ligacao(std::move(socket), srv), asio::detached);
  }
}

}  // namespace

}  // namespace transporte

int servir(const ConfigTransporte& config, Tratador& tratador, TratadorCanal* canal) {
  using namespace transporte;
  beast::error_code ec;
  const asio::ip::address endereco = asio::ip::make_address(config.endereco, ec);
  if (ec) {
    std::cerr << "skirmara-lobby: not an IP address: " << config.endereco << '\n';
    return 2;
  }
  const bool comTls = config.certificado.has_value() && config.chave.has_value();
  if (config.certificado.has_value() != config.chave.has_value()) {
    std::cerr << "skirmara-lobby: --tls-cert and --tls-key go together\n";
    return 2;
  }
  if (!comTls && !endereco.is_loopback()) {
    std::cerr << "skirmara-lobby: plain HTTP only on a loopback address; give --tls-cert and --tls-key\n";
    return 2;
  }

  std::unique_ptr<asio::ssl::context> tls;
  if (comTls) {
    tls = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
    tls->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                     asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                     asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use);
    tls->use_certificate_chain_file(*config.certificado, ec);
    if (!ec) tls->use_private_key_file(*config.chave, asio::ssl::context::pem, ec);
    if (ec) {
      std::cerr << "skirmara-lobby: cannot use the TLS certificate or key: " << ec.message() << '\n';
      return 2;
    }
  }

  Servidor srv{config, tratador, canal, tls.get()};
  // Declared after srv: connections still pending when it stops are destroyed with it and count down srv.
  asio::io_context io(1);
  tcp::acceptor aceitador(io);
  const tcp::endpoint ponto(endereco, config.porta);
  servidor::escutar(aceitador, ponto, ec);
  if (ec) {
    std::cerr << "skirmara-lobby: cannot listen on " << config.endereco << ':' << config.porta << ": "
              << ec.message() << '\n';
    return 1;
  }

  asio::signal_set sinais(io, SIGINT, SIGTERM);
  sinais.async_wait([&](const beast::error_code&, int) {
    beast::error_code ignorado;
    aceitador.close(ignorado);
    io.stop();
  });
  std::signal(SIGPIPE, SIG_IGN);

  std::cout << "listening on " << servidor::textoEscuta(aceitador) << std::endl;

  asio::co_spawn(io, aceitar(aceitador, srv), asio::detached);
  if (config.periodico) asio::co_spawn(io, periodicamente(srv), asio::detached);
  ReatorAsio reator(io);
  if (config.aoEscutar) config.aoEscutar(reator);
  io.run();
  return 0;
}

}  // namespace skirmara::lobby
