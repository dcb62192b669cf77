// The relay of room connections: the player's WebSocket reaches the lobby at /sala/<room> and goes on,
// byte for byte, to the room server holding that room. The lobby reads no frame of it; it bounds what it
// holds (one block each way: a side that stops reading stops the other side's reads too), cuts the pair
// when both are quiet past the deadline, and closes both together.
#include <chrono>
#include <iostream>
#include <vector>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include "lobby/transporte_comum.h"

namespace skirmara::lobby::transporte {

namespace {

constexpr std::string_view semServidor =
    "HTTP/1.1 502 Bad Gateway\r\ncontent-type: application/json\r\ncache-control: no-store\r\n"
    "content-length: 46\r\nconnection: close\r\n\r\n{\"erro\":\"The room server cannot be reached.\"}";

struct Par {
  Fluxo& cliente;
  Fluxo& sala;
  std::chrono::steady_clock::time_point ultima = std::chrono::steady_clock::now();
  bool fim = false;

  void fechar() {
    fim = true;
    beast::error_code ec;
    cliente.tcp().socket().close(ec);
    sala.tcp().socket().close(ec);
  }
};

asio::awaitable<void> bombear(Fluxo& de, Fluxo& para, Par& par, std::size_t bloco) {
  std::vector<char> b(bloco);
  beast::error_code ec;
  while (!par.fim) {
    const std::size_t n = co_await de.ler(asio::buffer(b), ec);
    if (ec || n == 0) break;
    par.ultima = std::chrono::steady_clock::now();
    co_await para.escrever(asio::buffer(b.data(), n), ec);
    if (ec) break;
    par.ultima = std::chrono::steady_clock::now();
  }
  par.fechar();
}

asio::awaitable<void> vigiar(Par& par, asio::steady_timer& t, std::chrono::milliseconds inativo) {
  while (!par.fim) {
    const auto prazo = par.ultima + inativo;
    if (std::chrono::steady_clock::now() >= prazo) {
      par.fechar();
      break;
    }
    t.expires_at(prazo);
    auto r = co_await t.async_wait(semExcecao);
    (void)r;
  }
}

}  // namespace

asio::awaitable<void> reencaminhar(Fluxo& cliente, Ascensao ascensao, Servidor& srv) {
  const ConfigTransporte& cfg = srv.config;
  auto exec = co_await asio::this_coro::executor;
  const std::string& endereco = ascensao.enderecoSala;
  const auto dois = endereco.rfind(':');
  std::string host = endereco.substr(0, dois);
  const std::string porta = dois == std::string::npos ? std::string() : endereco.substr(dois + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);

  beast::error_code ec;
  cliente.tcp().expires_after(cfg.prazoPedido);
  tcp::resolver resolvedor(exec);
  auto resolvido = co_await resolvedor.async_resolve(host, porta, semExcecao);
  beast::tcp_stream salaTcp(exec);
  bool ligado = false;
  if (!std::get<0>(resolvido)) {
    salaTcp.expires_after(cfg.prazoPedido);
    auto ligacao = co_await salaTcp.async_connect(std::get<1>(resolvido), semExcecao);
    ligado = !std::get<0>(ligacao);
  }
  if (!ligado) {
    std::cerr << "skirmara-lobby: the room server at " << endereco.substr(0, 300) << " cannot be reached\n";
    co_await cliente.escrever(asio::buffer(semServidor), ec);
    co_return;
  }
  FluxoDe<beast::tcp_stream> sala(salaTcp);
  salaTcp.expires_after(cfg.prazoPedido);
  co_await sala.escrever(asio::buffer(ascensao.bruto), ec);
  if (ec) co_return;
  // From here the idle deadline below is the only one.
  salaTcp.expires_never();
  cliente.tcp().expires_never();

  Par par{cliente, sala};
  int ativos = 3;
  asio::steady_timer vigia(exec);
  asio::steady_timer fim(exec);
  const auto acabou = [&](const std::exception_ptr&) {
    --ativos;
    vigia.cancel();  // the pair is closed: the watch stops too
    fim.cancel();
  };
  asio::co_spawn(exec, bombear(cliente, sala, par, cfg.blocoSala), acabou);
  asio::co_spawn(exec, bombear(sala, cliente, par, cfg.blocoSala), acabou);
  asio::co_spawn(exec, vigiar(par, vigia, cfg.inativoSala), acabou);
  while (ativos > 0) {
    fim.expires_after(std::chrono::hours(1));
    auto r = co_await fim.async_wait(semExcecao);
    (void)r;
  }
}

}  // namespace skirmara::lobby::transporte
