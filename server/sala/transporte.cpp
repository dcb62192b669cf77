// Accepting players' WebSockets at "/sala/<room>?b=<ticket>", the clock that drives the rooms, and the
// plain-HTTP client for the lobby and the Agones sidecar. Everything runs on one thread.
#include "sala/transporte.h"

#include <csignal>
#include <cstdlib>
#include <deque>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <boost/beast/websocket/stream.hpp>

#include "comum/escrita_ws.h"
#include "comum/escuta.h"
#include "logic/json/analisar.h"
#include "logic/json/leitura.h"
#include "logic/protocolo/api.h"
#include "logic/protocolo/api_salas.h"

namespace skirmara::sala {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace api = protocolo::api;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

// Errors come back as values: a peer that goes away is ordinary, not an exception.
constexpr auto semExcecao = asio::as_tuple(asio::use_awaitable);

// A player's frames are small: a batch of samples or a ping.
constexpr std::size_t maxFrame = 16 * 1024;
// Bytes queued for a peer that does not read them (about ten seconds of snapshots) before it is cut.
constexpr std::size_t maxFila = 512 * 1024;
constexpr std::size_t maxRespostaLobby = 4 * 1024 * 1024;
constexpr int maxLigacoes = 2000;

const auto origem = std::chrono::steady_clock::now();

double agora() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - origem).count();
}

struct Destino {
  std::string host;
  std::string porta;
};

struct RespostaHttp {
  int estado = 0;
  std::string corpo;
};

// One request on a fresh connection; none when it cannot be made in time or the answer is too large.
asio::awaitable<std::optional<RespostaHttp>> pedir(Destino destino, http::verb metodo, std::string alvo,
                                                   std::string corpo, std::string autorizacao,
                                                   std::chrono::milliseconds prazo) {
  auto exec = co_await asio::this_coro::executor;
  tcp::resolver resolver(exec);
  auto resolvido = co_await resolver.async_resolve(destino.host, destino.porta, semExcecao);
  if (std::get<0>(resolvido)) co_return std::nullopt;
  beast::tcp_stream fluxo(exec);
  fluxo.expires_after(prazo);
  auto ligado = co_await fluxo.async_connect(std::get<1>(resolvido), semExcecao);
  if (std::get<0>(ligado)) co_return std::nullopt;

  http::request<http::string_body> req{metodo, alvo, 11};
  req.set(http::field::host, destino.host + ":" + destino.porta);
  req.set(http::field::content_type, "application/json");
  if (!autorizacao.empty()) req.set(http::field::authorization, "Bearer " + autorizacao);
  req.keep_alive(false);
  req.body() = std::move(corpo);
  req.prepare_payload();
  auto escrito = co_await http::async_write(fluxo, req, semExcecao);
  if (std::get<0>(escrito)) co_return std::nullopt;

  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  parser.header_limit(16 * 1024);
  parser.body_limit(maxRespostaLobby);
  auto lido = co_await http::async_read(fluxo, buffer, parser, semExcecao);
  if (std::get<0>(lido)) co_return std::nullopt;
  beast::error_code ec;
  fluxo.socket().shutdown(tcp::socket::shutdown_both, ec);
  co_return RespostaHttp{static_cast<int>(parser.get().result_int()), std::move(parser.get().body())};
}

// A failure said once, then every hundredth time, so a lobby that is down does not flood the log.
class Aviso {
 public:
  explicit Aviso(std::string oque) : _oque(std::move(oque)) {}
  void falhou(const std::string& porque) {
    if (_falhas++ % 100 == 0) std::cerr << "skirmara-sala: " << _oque << ": " << porque << '\n';
  }
  void correu() {
    if (_falhas > 0) std::cerr << "skirmara-sala: " << _oque << ": working again\n";
    _falhas = 0;
  }

 private:
  std::string _oque;
  long _falhas = 0;
};

struct Servidor {
  explicit Servidor(Opcoes o)
      : opcoes(std::move(o)), salas(opcoes.salas), lobby{opcoes.lobby.host, opcoes.lobby.porta} {}

  Opcoes opcoes;
  Salas salas;
  Destino lobby;
  std::optional<Destino> agones;
  int ligacoes = 0;
  bool aParar = false;
  std::function<void()> parar;
  std::chrono::steady_clock::time_point fimFecho{};  // when closing gives up on the rooms still playing
};

// The longest a closing server waits for its rooms: a room's wait, countdown and whole match, with room.
constexpr std::chrono::seconds prazoFecho{300};

// The way out of one player's WebSocket: a bounded queue emptied by a writer, then the close frame.
class SaidaWs final : public Saida {
 public:
  explicit SaidaWs(websocket::stream<beast::tcp_stream>& ws) : _escrita(ws, maxFila) {}

  void enviar(std::string texto) override { _escrita.enviar(std::move(texto)); }
  void fechar(int codigo) override { _escrita.fechar(codigo); }
  void cortar() { _escrita.cortar(); }
  bool aFechar() const { return _escrita.aFechar(); }
  asio::awaitable<void> escrever() { return _escrita.escrever(); }

 private:
  servidor::EscritaWs<websocket::stream<beast::tcp_stream>> _escrita;
};

class Contada {
 public:
  explicit Contada(Servidor& s) : _s(s) { ++_s.ligacoes; }
  ~Contada() { --_s.ligacoes; }
  Contada(const Contada&) = delete;
  Contada& operator=(const Contada&) = delete;

 private:
  Servidor& _s;
};

asio::awaitable<void> responder(beast::tcp_stream& fluxo, http::status estado, std::string erro) {
  http::response<http::string_body> res{estado, 11};
  res.set(http::field::content_type, "application/json");
  res.keep_alive(false);
  res.body() = json::escrever(nlohmann::json{{"erro", std::move(erro)}});
  res.prepare_payload();
  auto r = co_await http::async_write(fluxo, res, semExcecao);
  (void)r;
  beast::error_code ec;
  fluxo.socket().shutdown(tcp::socket::shutdown_send, ec);
}

asio::awaitable<void> jogador(websocket::stream<beast::tcp_stream>& ws, Servidor& srv, std::string sala,
                              std::string bilhete) {
  SaidaWs saida(ws);
  auto exec = co_await asio::this_coro::executor;
  bool escritorAcabou = false;
  asio::steady_timer fim(exec);
  asio::co_spawn(exec, saida.escrever(), [&](const std::exception_ptr&) {
    escritorAcabou = true;
    fim.cancel();
  });
  // Whatever happens below, the room forgets this connection before it goes: it holds its address.
  try {
    // The lobby tells the player its room at once and hands it to this server with the next heartbeat:
    // a player quicker than that waits here for it a little.
    const bool nossa = sala.rfind(srv.opcoes.salas.id + "-", 0) == 0;
    asio::steady_timer espera(exec);
    for (int i = 0; nossa && !srv.salas.encontrar(sala) && i < 30; ++i) {
      espera.expires_after(100ms);
      auto e = co_await espera.async_wait(semExcecao);
      (void)e;
    }
    srv.salas.ligar(sala, bilhete, saida, agora());
    beast::flat_buffer buffer;
    for (;;) {
      auto lido = co_await ws.async_read(buffer, semExcecao);
      if (std::get<0>(lido)) break;  // closed, cut, too big or broken
      if (!ws.got_text()) {
        saida.fechar(fechoMalformado);
      } else if (!saida.aFechar()) {
        const auto dados = buffer.cdata();
        srv.salas.receber(sala, saida, std::string_view(static_cast<const char*>(dados.data()), dados.size()),
                          agora());
      }
      buffer.clear();
    }
  } catch (const std::exception& e) {
    std::cerr << "skirmara-sala: player connection dropped: " << e.what() << '\n';
  }
  srv.salas.desligar(sala, saida);
  saida.cortar();
  while (!escritorAcabou) {
    fim.expires_after(1h);
    auto r = co_await fim.async_wait(semExcecao);
    (void)r;
  }
}

asio::awaitable<void> ligacao(tcp::socket socket, Servidor& srv) {
  const Contada contada(srv);
  try {
    beast::tcp_stream fluxo(std::move(socket));
    fluxo.expires_after(10s);
    beast::flat_buffer buffer(16 * 1024);
    http::request_parser<http::string_body> parser;
    parser.header_limit(8 * 1024);
    parser.body_limit(1024);
    auto lido = co_await http::async_read(fluxo, buffer, parser, semExcecao);
    if (std::get<0>(lido)) co_return;
    const http::request<http::string_body>& req = parser.get();
    const std::string_view alvo = req.target();
    const auto q = alvo.find('?');
    const std::string_view caminho = alvo.substr(0, q);
    const std::string consulta =
        q == std::string_view::npos ? std::string() : std::string(alvo.substr(q + 1));
    const std::string_view prefixo = "/sala/";
    if (caminho.substr(0, prefixo.size()) != prefixo || !websocket::is_upgrade(req)) {
      auto t = responder(fluxo, http::status::not_found, "Only rooms are served here.");
      co_await std::move(t);
      co_return;
    }
    const std::string sala(caminho.substr(prefixo.size()));
    const std::string bilhete = protocolo::api::valorConsulta(consulta, "b").value_or("");

    // The WebSocket keeps its own time from here; the room cuts a silent player.
    fluxo.expires_never();
    websocket::stream<beast::tcp_stream> ws(std::move(fluxo));
    websocket::stream_base::timeout prazos{};
    prazos.handshake_timeout = 10s;
    prazos.idle_timeout = websocket::stream_base::none();
    prazos.keep_alive_pings = false;
    ws.set_option(prazos);
    ws.read_message_max(maxFrame);
    ws.auto_fragment(false);
    auto aceite = co_await ws.async_accept(req, semExcecao);
    if (std::get<0>(aceite)) co_return;
    // A wrong ticket or an unknown room still gets the WebSocket, closed at once with the code after which
    // the client stops retrying.
    auto t = jogador(ws, srv, sala, bilhete);
    co_await std::move(t);
  } catch (const std::exception& e) {
    std::cerr << "skirmara-sala: connection dropped: " << e.what() << '\n';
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
      pausa.expires_after(100ms);
      auto espera = co_await pausa.async_wait(semExcecao);
      (void)espera;
      continue;
    }
    tcp::socket socket = std::move(std::get<1>(aceite));
    if (srv.ligacoes >= maxLigacoes) {
      beast::error_code fecho;
      socket.close(fecho);
      continue;
    }
    asio::co_spawn(exec, ligacao(std::move(socket), srv), asio::detached);
  }
}

// Posts one result, retrying while the lobby cannot be reached; the room's players get "fim" either way.
asio::awaitable<void> publicar(Servidor& srv, api::ResultadoSala resultado) {
  auto exec = co_await asio::this_coro::executor;
  asio::steady_timer pausa(exec);
  std::optional<api::CaixasResultado> resposta;
  const std::string alvo = srv.opcoes.lobby.base + resultado.caminho();
  const std::string corpo = json::escrever(resultado.toJson());
  for (int tentativa = 0; tentativa < 6; ++tentativa) {
    if (tentativa > 0) {
      pausa.expires_after(std::chrono::milliseconds(500 * tentativa));
      auto r = co_await pausa.async_wait(semExcecao);
      (void)r;
    }
    auto t = pedir(srv.lobby, http::verb::post, alvo, corpo, srv.opcoes.segredo, 5s);
    const std::optional<RespostaHttp> r = co_await std::move(t);
    if (!r) continue;
    if (r->estado == 200) {
      const auto j = json::analisar(r->corpo, maxRespostaLobby);
      if (j) resposta = api::CaixasResultado::de(*j).valor;
      if (!resposta)
        std::cerr << "skirmara-sala: the lobby's answer to result " << resultado.sala << " is malformed\n";
      break;
    }
    std::cerr << "skirmara-sala: the lobby refused result " << resultado.sala << " with " << r->estado
              << '\n';
    if (r->estado >= 400 && r->estado < 500) break;  // asking again would not change the answer
  }
  srv.salas.publicado(resultado.sala, resposta);
}

// The heartbeat: every 500 ms the registration, whose answer hands over new rooms.
asio::awaitable<void> registar(Servidor& srv) {
  auto exec = co_await asio::this_coro::executor;
  asio::steady_timer pausa(exec);
  Aviso aviso("registration with the lobby");
  const std::string alvo = srv.opcoes.lobby.base + api::RegistoSala{}.caminho();
  while (!srv.aParar) {
    const auto proximo = std::chrono::steady_clock::now() + 500ms;
    if (srv.salas.endereco().empty()) {  // under Agones, until the sidecar has said where we are
      pausa.expires_at(proximo);
      auto e = co_await pausa.async_wait(semExcecao);
      (void)e;
      continue;
    }
    const std::string corpo = json::escrever(srv.salas.registo().toJson());
    auto t = pedir(srv.lobby, http::verb::post, alvo, corpo, srv.opcoes.segredo, 2s);
    const std::optional<RespostaHttp> r = co_await std::move(t);
    if (!r) {
      aviso.falhou("the lobby cannot be reached");
    } else if (r->estado != 200) {
      aviso.falhou("answered " + std::to_string(r->estado) + " " + r->corpo.substr(0, 200));
    } else {
      const auto j = json::analisar(r->corpo, maxRespostaLobby);
      std::optional<api::SalasNovas> a;
      if (j) a = api::SalasNovas::de(*j).valor;
      if (!a) {
        aviso.falhou("malformed answer");
      } else {
        aviso.correu();
        try {
          srv.salas.receber(*a, agora());
        } catch (const std::exception& e) {
          std::cerr << "skirmara-sala: rooms not taken: " << e.what() << '\n';
        }
      }
    }
    pausa.expires_at(proximo);
    auto e = co_await pausa.async_wait(semExcecao);
    (void)e;
  }
}

// "HOST:PORT" from the GameServer the sidecar describes; none until it has an address and a port.
std::optional<std::string> enderecoAgones(const std::string& corpo) {
  const auto j = json::analisar(corpo, maxRespostaLobby);
  if (!j) return std::nullopt;
  const nlohmann::json* estado = skirmara::json::campo(*j, "status");
  const nlohmann::json* portas = estado ? skirmara::json::campo(*estado, "ports") : nullptr;
  const auto host = estado ? skirmara::json::texto(*estado, "address") : std::nullopt;
  if (!host || host->empty() || host->size() > 200 || !portas || !portas->is_array() || portas->empty())
    return std::nullopt;
  const nlohmann::json* porta = skirmara::json::campo((*portas)[0], "port");
  std::string p;
  if (porta && porta->is_number_integer()) p = std::to_string(porta->get<std::int64_t>());
  if (porta && porta->is_string()) p = porta->get<std::string>();
  if (p.empty() || p.size() > 5 || p.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return host->find(':') != std::string::npos ? "[" + *host + "]:" + p : *host + ":" + p;
}

// The Agones sidecar: Ready once, a health ping every 2 s, Allocated when a room starts, Shutdown when the
// server's room is over (one room per game server).
asio::awaitable<void> agones(Servidor& srv) {
  auto exec = co_await asio::this_coro::executor;
  asio::steady_timer pausa(exec);
  Aviso aviso("Agones SDK");
  const Destino sdk = *srv.agones;
  const std::string vazio = "{}";
  bool pronto = false;
  bool alocado = false;
  auto ultimaSaude = std::chrono::steady_clock::now() - 1h;
  for (;;) {
    std::string caminho;
    if (!pronto) {
      caminho = "/ready";
    } else if (srv.salas.endereco().empty()) {
      auto t = pedir(sdk, http::verb::get, "/gameserver", std::string(), std::string(), 2s);
      const std::optional<RespostaHttp> r = co_await std::move(t);
      std::optional<std::string> e;
      if (r && r->estado == 200) e = enderecoAgones(r->corpo);
      if (e) {
        std::cerr << "skirmara-sala: reached at " << *e << '\n';
        srv.salas.setEndereco(*e);
      } else {
        aviso.falhou("no address in GET /gameserver yet");
      }
    } else if (!alocado && srv.salas.comecadas() > 0) {
      caminho = "/allocate";
    } else if (srv.salas.terminadas() > 0 && srv.salas.numero() == 0) {
      caminho = "/shutdown";
    } else if (std::chrono::steady_clock::now() - ultimaSaude >= 2s) {
      caminho = "/health";
    }
    if (!caminho.empty()) {
      auto t = pedir(sdk, http::verb::post, caminho, vazio, std::string(), 2s);
      const std::optional<RespostaHttp> r = co_await std::move(t);
      const bool ok = r && r->estado / 100 == 2;
      if (!ok) {
        aviso.falhou(caminho + (r ? " answered " + std::to_string(r->estado) : std::string(" unreachable")));
      } else {
        aviso.correu();
        if (caminho == "/ready") pronto = true;
        if (caminho == "/allocate") alocado = true;
        if (caminho == "/health") ultimaSaude = std::chrono::steady_clock::now();
        if (caminho == "/shutdown") {
          srv.parar();
          co_return;
        }
      }
      // A room that started while /allocate failed is asked for again.
      if (caminho == "/allocate" && !ok) alocado = false;
    }
    pausa.expires_after(250ms);
    auto e = co_await pausa.async_wait(semExcecao);
    (void)e;
    if (srv.aParar) co_return;
  }
}

// Drives every room at twice the step rate, and posts the results of the matches that end.
asio::awaitable<void> relogio(Servidor& srv) {
  auto exec = co_await asio::this_coro::executor;
  asio::steady_timer pausa(exec);
  auto proximo = std::chrono::steady_clock::now();
  const auto intervalo = std::chrono::microseconds(1'000'000 / (2 * passosPorSegundo));
  while (!srv.aParar) {
    try {
      srv.salas.avancar(agora());
      for (api::ResultadoSala& r : srv.salas.resultados())
        asio::co_spawn(exec, publicar(srv, std::move(r)), asio::detached);
    } catch (const std::exception& e) {
      std::cerr << "skirmara-sala: " << e.what() << '\n';  // the other rooms go on at the next tick
    }
    if (srv.salas.aFechar()) {
      // Stopped a moment after the last room is gone, so its players' end frames are written out first.
      const auto ja = std::chrono::steady_clock::now();
      if (srv.salas.numero() == 0) srv.fimFecho = std::min(srv.fimFecho, ja + 1s);
      if (ja >= srv.fimFecho) {
        srv.parar();
        break;
      }
    }
    proximo += intervalo;
    const auto ja = std::chrono::steady_clock::now();
    if (proximo < ja) proximo = ja;
    pausa.expires_at(proximo);
    auto e = co_await pausa.async_wait(semExcecao);
    (void)e;
  }
}

}  // namespace

int servir(Opcoes opcoes) {
  beast::error_code ec;
  const asio::ip::address endereco = asio::ip::make_address(opcoes.endereco, ec);
  if (ec) {
    std::cerr << "skirmara-sala: not an IP address: " << opcoes.endereco << '\n';
    return 2;
  }
  // Before io: coroutines still pending when it stops are destroyed with it and may still count down srv.
  std::optional<Servidor> srvOpcional;
  asio::io_context io(1);
  tcp::acceptor aceitador(io);
  const tcp::endpoint ponto(endereco, opcoes.porta);
  servidor::escutar(aceitador, ponto, ec);
  if (ec) {
    std::cerr << "skirmara-sala: cannot listen on " << opcoes.endereco << ':' << opcoes.porta << ": "
              << ec.message() << '\n';
    return 1;
  }
  const std::string escuta = servidor::textoEscuta(aceitador);
  const std::string opcoesEndereco = opcoes.salas.endereco;
  if (opcoes.salas.endereco.empty()) opcoes.salas.endereco = escuta;

  Servidor& srv = srvOpcional.emplace(std::move(opcoes));
  // Under Agones without a given address, the sidecar tells it (see agones()).
  if (srv.opcoes.agones && opcoesEndereco.empty()) srv.salas.setEndereco(std::string());
  if (srv.opcoes.agones) {
    const char* porta = std::getenv("AGONES_SDK_HTTP_PORT");
    srv.agones = Destino{"127.0.0.1", porta && *porta ? porta : "9358"};
  }
  asio::signal_set sinais(io, SIGINT, SIGTERM);
  srv.parar = [&] {
    srv.aParar = true;
    beast::error_code ignorado;
    aceitador.close(ignorado);
    sinais.cancel(ignorado);
    io.stop();
  };
  // SIGTERM closes: no new rooms, and the server stops once the rooms it has are played and their results
  // posted (at most prazoFecho); SIGINT, or a second SIGTERM, stops it at once.
  std::function<void(const beast::error_code&, int)> aoSinal = [&](const beast::error_code& e, int numero) {
    if (e) return;
    if (numero != SIGTERM || srv.salas.aFechar() || srv.salas.numero() == 0) {
      srv.parar();
      return;
    }
    std::cerr << "skirmara-sala: closing: " << srv.salas.numero()
              << " room(s) still playing; SIGINT or another SIGTERM stops at once\n";
    srv.salas.fechar();
    srv.fimFecho = std::chrono::steady_clock::now() + prazoFecho;
    sinais.async_wait(aoSinal);
  };
  sinais.async_wait(aoSinal);
  std::signal(SIGPIPE, SIG_IGN);

  std::cout << "listening on " << escuta << std::endl;
  asio::co_spawn(io, aceitar(aceitador, srv), asio::detached);
  asio::co_spawn(io, relogio(srv), asio::detached);
  asio::co_spawn(io, registar(srv), asio::detached);
  if (srv.agones) asio::co_spawn(io, agones(srv), asio::detached);
  io.run();
  return 0;
}

}  // namespace skirmara::sala
