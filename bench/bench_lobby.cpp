// The lobby server under load: the real program on 127.0.0.1, on SQLite and on a throwaway PostgreSQL
// cluster, driven by many concurrent clients of carga_lobby.h. Each benchmark runs its load once and
// reports items per second of wall time, p50/p99 round trips in microseconds, and what it checked. The
// CPU column is the load client's own: far below the wall time, the client was not what limited the rate.
//
//   contas/N   accounts created up to N stored (each client address within the burst of new accounts)
//   perfil/N   GET /api/eu by many players at once, N accounts stored
//   mercado    many sellers' listings, each raced for by two buyers; coins and items checked afterwards
//   ping       channel frames: bursts of pings closed by a queue frame whose answer times the burst
//   chat       clan chat: every member of many clans writes, every member gets every line
//   memoria/N  the server's resident memory per idle channel connection, N connections against none
#include <benchmark/benchmark.h>

#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "carga_lobby.h"
#include "logic/json/analisar.h"
#include "logic/protocolo/api.h"
#include "logic/protocolo/api_cla.h"
#include "logic/protocolo/api_conta.h"
#include "logic/protocolo/api_inventario.h"
#include "logic/protocolo/api_mercado.h"
#include "logic/protocolo/lobby.h"
#include "server/postgres_temporario.h"
#include "support/processo_lobby.h"

namespace {

using namespace skirmara;
using bancada::Carga;
using bancada::Latencias;
using bancada::Relogio;
using Json = nlohmann::json;
namespace api = protocolo::api;
namespace pl = protocolo::lobby;

constexpr std::int64_t contasTotal = 10'000;
constexpr std::size_t porEndereco = 20;  // the server's burst of new accounts per address

struct Pedido {
  const char* metodo = "GET";
  std::string caminho;
  std::string token;
  std::optional<std::string> corpo;
};

struct Rodada {
  bool ok = true;
  std::string erro;
  std::size_t feitos = 0;
  double segundos = 0;
  Latencias latencias;
};

// Requests 0..total-1 on `conc` keep-alive connections, connection c sending k = c, c + conc, ... in
// turn, one in flight. `resposta` judges each answer (false stops the run as failed). With `ate`, no new
// request starts after it. `origem` binds connection c to a local address.
Rodada emParalelo(int porta, std::size_t total, std::size_t conc,
                  const std::function<Pedido(std::size_t)>& pedido,
                  const std::function<bool(std::size_t, int, std::string_view)>& resposta,
                  std::optional<Relogio::time_point> ate = std::nullopt,
                  const std::function<std::uint32_t(std::size_t)>& origem = {}) {
  Rodada r;
  Carga carga(porta);
  conc = std::min(conc, total);
  std::vector<std::size_t> atual(conc);
  std::size_t emCurso = 0;
  auto enviar = [&](std::size_t c, std::size_t k) {
    atual[c] = k;
    const Pedido p = pedido(k);
    carga.pedir(c, p.metodo, p.caminho, p.token, p.corpo);
    ++emCurso;
  };
  carga.aoResponder = [&](std::size_t c, int estado, std::string_view corpo) {
    --emCurso;
    ++r.feitos;
    if (r.ok && !resposta(atual[c], estado, corpo)) {
      r.ok = false;
      r.erro = "answer " + std::to_string(estado) + " to request " + std::to_string(atual[c]) + ": " +
               std::string(corpo.substr(0, 200));
    }
    const std::size_t k = atual[c] + conc;
    if (r.ok && k < total && (!ate || Relogio::now() < *ate)) enviar(c, k);
  };
  for (std::size_t c = 0; c < conc; ++c) {
    if (!carga.ligar(origem ? std::optional(origem(c)) : std::nullopt)) {
      r.ok = false;
      r.erro = "cannot connect";
      return r;
    }
  }
  const auto inicio = Relogio::now();
  for (std::size_t c = 0; c < conc; ++c) enviar(c, c);
  if (!carga.correr([&] { return emCurso == 0; }, Relogio::now() + std::chrono::seconds(120)) && r.ok) {
    r.ok = false;
    r.erro = "no answer in time";
  }
  r.segundos = std::chrono::duration<double>(Relogio::now() - inicio).count();
  r.latencias = std::move(carga.latencias());
  return r;
}

std::optional<Json> corpoJson(std::string_view corpo) {
  auto j = json::analisar(corpo, json::maxTexto);
  if (!j || !j->is_object()) return std::nullopt;
  return j;
}

// The lobby server with its accounts, on one storage back end.
class Ambiente {
 public:
  explicit Ambiente(std::string base) : base(std::move(base)) {}

  // Starts the server (again, on the same data when it ran before); empty when it listens.
  std::string iniciar() {
    servidor.reset();
    std::vector<std::string> args{
        "--listen",          "127.0.0.1:0", "--data-dir",     pasta.caminho().string(),
        "--max-connections", "20000",       "--channel-idle", "600"};
    if (base == "postgresql") {
      if (!url) url = teste::postgres().novaBase();
      if (!url) return "no PostgreSQL cluster: " + teste::postgres().porque();
      args.insert(args.end(), {"--database", *url});
    }
    servidor = std::make_unique<teste::ProcessoLobby>(SKIRMARA_LOBBY_BIN, args);
    const auto p = servidor->porta();
    if (!p) return "the server did not listen: " + servidor->saida();
    porta = *p;
    pid = pidServidor();
    if (pid <= 0) return "cannot find the server's process";
    return {};
  }

  // At least n accounts; the time spent creating them in `segundos`.
  Rodada garantirContas(std::size_t n) {
    Rodada r;
    if (tokens.size() >= n) return r;
    const std::size_t inicio = tokens.size();
    const std::size_t falta = n - inicio;
    std::vector<std::string> novos(falta);
    // Each connection speaks from its own loopback address and stays within that address's burst.
    const auto primeiroEndereco = static_cast<std::uint32_t>(enderecos);
    r = emParalelo(
        porta, falta, (falta + porEndereco - 1) / porEndereco,
        [](std::size_t) {
          return Pedido{"POST", api::CriarConta{}.caminho(), "", std::string("{}")};
        },
        [&](std::size_t k, int estado, std::string_view corpo) {
          if (estado != 200) return false;
          const auto j = corpoJson(corpo);
          if (!j) return false;
          const auto c = api::ContaCriada::de(*j);
          if (!c.valor) return false;
          novos[k] = c.valor->token;
          return true;
        },
        std::nullopt,
        [&](std::size_t c) {
          return bancada::enderecoLoopback(primeiroEndereco + static_cast<std::uint32_t>(c));
        });
    enderecos += (falta + porEndereco - 1) / porEndereco;
    if (r.ok) tokens.insert(tokens.end(), novos.begin(), novos.end());
    return r;
  }

  // n accounts no earlier run has used for something that changes them (listings, clans).
  std::optional<std::size_t> contasNovas(std::size_t n, std::string& erro) {
    if (const Rodada r = garantirContas(usadas + n); !r.ok) {
      erro = r.erro;
      return std::nullopt;
    }
    const std::size_t primeira = usadas;
    usadas += n;
    return primeira;
  }

  // One channel ticket per account [primeira, primeira + n), query-encoded.
  std::optional<std::vector<std::string>> bilhetes(std::size_t primeira, std::size_t n, std::string& erro) {
    std::vector<std::string> b(n);
    const std::string corpo = api::PedirBilhete{}.toJson().dump();
    const Rodada r = emParalelo(
        porta, n, 64,
        [&](std::size_t k) {
          return Pedido{"POST", api::PedirBilhete{}.caminho(), tokens[primeira + k], corpo};
        },
        [&](std::size_t k, int estado, std::string_view texto) {
          const auto j = corpoJson(texto);
          if (estado != 200 || !j) return false;
          const auto l = api::Bilhete::de(*j);
          if (!l.valor || !l.valor->bilhete) return false;
          b[k] = api::codificar(*l.valor->bilhete);
          return true;
        });
    if (!r.ok) {
      erro = r.erro;
      return std::nullopt;
    }
    return b;
  }

  std::string base;
  teste::PastaTemporaria pasta;
  std::optional<std::string> url;
  std::unique_ptr<teste::ProcessoLobby> servidor;
  int porta = 0;
  pid_t pid = -1;
  std::vector<std::string> tokens;
  std::size_t usadas = 0;     // accounts [0, usadas) were used by the runs that change them
  std::size_t enderecos = 0;  // client addresses that spent their burst of new accounts
  int clas = 0;

 private:
  // This process's child whose command line names this data dir.
  pid_t pidServidor() const {
    DIR* d = ::opendir("/proc");
    if (!d) return -1;
    pid_t achado = -1;
    while (dirent* e = ::readdir(d)) {
      const pid_t p = std::atoi(e->d_name);
      if (p <= 0) continue;
      const std::string linha = bancada::lerFicheiro("/proc/" + std::to_string(p) + "/stat");
      const auto fecho = linha.rfind(')');
      if (fecho == std::string::npos) continue;
      char estado = 0;
      int pai = 0;
      if (std::sscanf(linha.c_str() + fecho + 1, " %c %d", &estado, &pai) != 2 || pai != ::getpid()) continue;
      const std::string cmd = bancada::lerFicheiro("/proc/" + std::to_string(p) + "/cmdline");
      if (cmd.find(pasta.caminho().string()) != std::string::npos) achado = p;
    }
    ::closedir(d);
    return achado;
  }
};

// One server at a time: the benchmarks of a back end run together, and the next back end replaces it.
std::unique_ptr<Ambiente> ambienteAtual;

Ambiente* ambiente(const std::string& base, benchmark::State& state) {
  if (!ambienteAtual || ambienteAtual->base != base) {
    ambienteAtual.reset();
    auto a = std::make_unique<Ambiente>(base);
    if (const std::string erro = a->iniciar(); !erro.empty()) {
      state.SkipWithError(erro.c_str());
      return nullptr;
    }
    ambienteAtual = std::move(a);
  }
  if (!ambienteAtual->servidor->vivo()) {
    state.SkipWithError("the server has stopped");
    return nullptr;
  }
  return ambienteAtual.get();
}

void contar(benchmark::State& state, double segundos, Latencias& latencias, double itens) {
  state.SetIterationTime(std::max(segundos, 1e-9));
  state.SetItemsProcessed(static_cast<std::int64_t>(itens));
  state.counters["p50_us"] = latencias.percentil(0.50);
  state.counters["p99_us"] = latencias.percentil(0.99);
}

void contar(benchmark::State& state, Rodada& r, double itens) {
  contar(state, r.segundos, r.latencias, itens);
}

// ---------------------------------------------------------------- accounts and profiles

void medirContas(benchmark::State& state, const std::string& base) {
  Ambiente* a = ambiente(base, state);
  if (!a) return;
  for (auto _ : state) {
    const std::size_t antes = a->tokens.size();
    Rodada r = a->garantirContas(static_cast<std::size_t>(state.range(0)));
    if (!r.ok) {
      state.SkipWithError(r.erro.c_str());
      return;
    }
    contar(state, r, static_cast<double>(a->tokens.size() - antes));
  }
  state.counters["accounts"] = static_cast<double>(a->tokens.size());
}

void medirPerfil(benchmark::State& state, const std::string& base) {
  Ambiente* a = ambiente(base, state);
  if (!a) return;
  if (const Rodada c = a->garantirContas(static_cast<std::size_t>(state.range(0))); !c.ok) {
    state.SkipWithError(c.erro.c_str());
    return;
  }
  const std::size_t conc = 64;
  state.counters["accounts"] = static_cast<double>(a->tokens.size());
  for (auto _ : state) {
    std::size_t lidos = 0;
    Rodada r = emParalelo(
        a->porta, std::size_t{1} << 40, conc,
        [&](std::size_t k) {
          return Pedido{"GET", "/api/eu", a->tokens[(k * 7919) % a->tokens.size()], {}};
        },
        [&](std::size_t, int estado, std::string_view corpo) {
          if (estado != 200 || corpo.find("\"moeda\"") == std::string_view::npos) return false;
          ++lidos;
          return true;
        },
        Relogio::now() + std::chrono::seconds(3));
    if (!r.ok) {
      state.SkipWithError(r.erro.c_str());
      return;
    }
    contar(state, r, static_cast<double>(lidos));
  }
  state.counters["clients"] = static_cast<double>(conc);
}

// ---------------------------------------------------------------- market

void medirMercado(benchmark::State& state, const std::string& base) {
  Ambiente* a = ambiente(base, state);
  if (!a) return;
  constexpr std::size_t vendedores = 1000;
  constexpr std::size_t compradores = 1000;
  constexpr std::int64_t preco = 10;
  std::string erro;
  const auto primeira = a->contasNovas(vendedores + compradores, erro);
  if (!primeira) {
    state.SkipWithError(erro.c_str());
    return;
  }
  auto tokenVendedor = [&](std::size_t v) -> const std::string& { return a->tokens[*primeira + v]; };
  auto tokenComprador = [&](std::size_t b) -> const std::string& {
    return a->tokens[*primeira + vendedores + b];
  };

  // Every seller lists all the items a new account holds.
  std::vector<std::vector<std::int64_t>> itens(vendedores);
  Rodada r = emParalelo(
      a->porta, vendedores, 64,
      [&](std::size_t v) {
        return Pedido{"GET", "/api/inventario", tokenVendedor(v), {}};
      },
      [&](std::size_t v, int estado, std::string_view corpo) {
        const auto j = corpoJson(corpo);
        if (estado != 200 || !j) return false;
        const auto inv = api::Inventario::de(*j);
        if (!inv.valor) return false;
        for (const auto& i : inv.valor->itens)
          if (i.id.valor.is_number_integer()) itens[v].push_back(i.id.valor.get<std::int64_t>());
        return !itens[v].empty();
      });
  const std::size_t porVendedor = itens.empty() ? 0 : itens[0].size();
  if (r.ok &&
      std::any_of(itens.begin(), itens.end(), [&](const auto& l) { return l.size() != porVendedor; })) {
    r.ok = false;
    r.erro = "the new accounts hold different items";
  }
  if (r.ok)
    r = emParalelo(
        a->porta, vendedores * porVendedor, 64,
        [&](std::size_t k) {
          const api::VenderItem venda{{itens[k / porVendedor][k % porVendedor]}, preco};
          return Pedido{"POST", venda.caminho(), tokenVendedor(k / porVendedor), venda.toJson().dump()};
        },
        [](std::size_t, int estado, std::string_view) { return estado == 200; });
  std::vector<std::int64_t> anuncios;  // seller v's at [v * porVendedor, (v + 1) * porVendedor)
  std::vector<std::vector<std::int64_t>> deVendedor(vendedores);
  if (r.ok)
    r = emParalelo(
        a->porta, vendedores, 64,
        [&](std::size_t v) {
          return Pedido{"GET", api::LerMercado{std::nullopt, true}.caminho(), tokenVendedor(v), {}};
        },
        [&](std::size_t v, int estado, std::string_view corpo) {
          const auto j = corpoJson(corpo);
          if (estado != 200 || !j) return false;
          const auto l = api::ListaMercado::de(*j);
          if (!l.valor) return false;
          for (const auto& an : l.valor->anuncios)
            if (an.id.valor.is_number_integer()) deVendedor[v].push_back(an.id.valor.get<std::int64_t>());
          return deVendedor[v].size() == porVendedor;
        });
  if (!r.ok) {
    state.SkipWithError(r.erro.c_str());
    return;
  }
  for (const auto& l : deVendedor) anuncios.insert(anuncios.end(), l.begin(), l.end());
  if (anuncios.size() % compradores != 0) {
    state.SkipWithError("the listings do not split evenly among the buyers");
    return;
  }
  // The coins of every account before the buying starts.
  std::vector<std::int64_t> moedas(vendedores + compradores, 0);
  r = emParalelo(
      a->porta, vendedores + compradores, 64,
      [&](std::size_t k) {
        return Pedido{
            "GET", "/api/eu", k < vendedores ? tokenVendedor(k) : tokenComprador(k - vendedores), {}};
      },
      [&](std::size_t k, int estado, std::string_view corpo) {
        const auto j = corpoJson(corpo);
        const auto p = j ? api::Perfil::de(*j) : api::Perfil::de(Json());
        if (estado != 200 || !p.valor) return false;
        moedas[k] = p.valor->moeda;
        return true;
      });
  if (!r.ok) {
    state.SkipWithError(r.erro.c_str());
    return;
  }

  // Listing L is raced for by buyer L % B (on its turn 2·(L / B)) and by the buyer half the ring away (on
  // the turn after): exactly one of them may get it.
  const std::size_t total = anuncios.size();
  const std::size_t voltas = (total + compradores - 1) / compradores;
  std::vector<std::vector<std::size_t>> alvos(compradores);
  for (std::size_t l = 0; l < total; ++l) {
    alvos[l % compradores].push_back(l);
    alvos[(l + compradores / 2) % compradores].push_back(l);
  }
  for (auto& x : alvos) {
    // Own turn first, then the neighbour's listing of the same round.
    std::vector<std::size_t> ordem;
    for (std::size_t k = 0; k < voltas; ++k)
      for (std::size_t j = 0; j < x.size(); ++j)
        if (x[j] / compradores == k) ordem.push_back(x[j]);
    x = ordem;
  }
  const std::size_t tentativasPor = alvos[0].size();
  std::vector<int> vencedores(total, 0);
  std::vector<std::int64_t> ganhos(compradores, 0);
  std::size_t recusadas = 0;
  for (auto _ : state) {
    r = emParalelo(
        a->porta, compradores * tentativasPor, compradores,
        [&](std::size_t k) {
          const std::size_t b = k % compradores;
          const std::size_t j = k / compradores;
          const api::ComprarAnuncio compra{{anuncios[alvos[b].at(j)]}};
          return Pedido{"POST", compra.caminho(), tokenComprador(b), compra.toJson().dump()};
        },
        [&](std::size_t k, int estado, std::string_view) {
          const std::size_t b = k % compradores;
          if (estado == 200) {
            ++vencedores[alvos[b][k / compradores]];
            ++ganhos[b];
            return true;
          }
          ++recusadas;
          return estado == 404;  // taken by the other buyer
        });
    if (!r.ok) {
      state.SkipWithError(r.erro.c_str());
      return;
    }
    contar(state, r, static_cast<double>(total));
  }
  if (std::any_of(vencedores.begin(), vencedores.end(), [](int v) { return v != 1; })) {
    state.SkipWithError("a listing was not sold exactly once");
    return;
  }

  // Every account's coins and items as they must be now.
  const std::int64_t recebe = preco * 90 / 100;  // the seller's share after the burned fee
  Rodada v = emParalelo(
      a->porta, 2 * (vendedores + compradores), 64,
      [&](std::size_t k) {
        const std::size_t conta = k / 2;
        const std::string& t = conta < vendedores ? tokenVendedor(conta) : tokenComprador(conta - vendedores);
        return Pedido{"GET", k % 2 ? "/api/inventario" : "/api/eu", t, {}};
      },
      [&](std::size_t k, int estado, std::string_view corpo) {
        const auto j = corpoJson(corpo);
        if (estado != 200 || !j) return false;
        const std::size_t conta = k / 2;
        const bool vendedor = conta < vendedores;
        const std::int64_t comprados = vendedor ? 0 : ganhos[conta - vendedores];
        if (k % 2) {
          const auto inv = api::Inventario::de(*j);
          const std::size_t esperados = vendedor ? 0 : porVendedor + static_cast<std::size_t>(comprados);
          return inv.valor && inv.valor->itens.size() == esperados;
        }
        const auto p = api::Perfil::de(*j);
        const std::int64_t esperada = vendedor
                                          ? moedas[conta] + static_cast<std::int64_t>(porVendedor) * recebe
                                          : moedas[conta] - comprados * preco;
        return p.valor && p.valor->moeda == esperada;
      });
  if (!v.ok) {
    state.SkipWithError(("totals after the run: " + v.erro).c_str());
    return;
  }
  state.counters["attempts_per_s"] = static_cast<double>(compradores * tentativasPor) / r.segundos;
  state.counters["refused"] = static_cast<double>(recusadas);
  state.counters["sold"] = static_cast<double>(total);
}

// ---------------------------------------------------------------- channel

// Opens one channel per ticket, `lote` at a time; true when every one got its greeting.
bool abrirCanais(Carga& carga, const std::vector<std::string>& bilhetes, std::string& erro,
                 std::size_t lote = 500) {
  std::size_t saudados = 0;
  bool falhou = false;
  carga.aoResponder = [&](std::size_t, int estado, std::string_view corpo) {
    if (estado != 101) {
      falhou = true;
      erro = "channel upgrade answered " + std::to_string(estado) + ": " + std::string(corpo.substr(0, 200));
    }
  };
  carga.aoFrame = [&](std::size_t, std::string_view texto) {
    const auto f = pl::lerTextoDoServidor(texto);
    if (f && std::holds_alternative<pl::Ola>(*f)) ++saudados;
  };
  const std::size_t base = carga.ligacoes();
  for (std::size_t i = 0; i < bilhetes.size(); i += lote) {
    const std::size_t fim = std::min(bilhetes.size(), i + lote);
    for (std::size_t k = i; k < fim; ++k) {
      const auto c = carga.ligar();
      if (!c) {
        erro = "cannot connect channel " + std::to_string(k);
        return false;
      }
      carga.abrirWs(*c, bilhetes[k]);
    }
    if (!carga.correr([&] { return falhou || saudados == fim; }, Relogio::now() + std::chrono::seconds(60))) {
      erro = "greetings missing: " + std::to_string(saudados) + " of " + std::to_string(fim);
      return false;
    }
    if (falhou) return false;
  }
  (void)base;
  return true;
}

void medirPing(benchmark::State& state, const std::string& base) {
  Ambiente* a = ambiente(base, state);
  if (!a) return;
  constexpr std::size_t canais = 1000;
  constexpr int porRajada = 10;  // nine pings and the queue frame that closes the burst
  std::string erro;
  if (const Rodada c = a->garantirContas(canais); !c.ok) {
    state.SkipWithError(c.erro.c_str());
    return;
  }
  const auto bilhetes = a->bilhetes(0, canais, erro);
  Carga carga(a->porta);
  if (!bilhetes || !abrirCanais(carga, *bilhetes, erro)) {
    state.SkipWithError(erro.c_str());
    return;
  }
  // One write per burst: the frames framed once, as a client that batches its writes would.
  std::string rajada;
  for (int k = 0; k + 1 < porRajada; ++k) rajada += carga.quadroWs(pl::Ping{}.toJson().dump());
  rajada += carga.quadroWs(pl::SairFila{}.toJson().dump());
  std::vector<Relogio::time_point> enviada(canais);
  Latencias lat;
  std::size_t frames = 0;
  std::size_t emCurso = 0;
  bool parar = false;
  bool estranho = false;
  auto enviar = [&](std::size_t c) {
    enviada[c] = Relogio::now();
    carga.enviarBytes(c, rajada);
    ++emCurso;
  };
  carga.aoFrame = [&](std::size_t c, std::string_view texto) {
    const auto f = pl::lerTextoDoServidor(texto);
    if (!f || !std::holds_alternative<pl::Fila>(*f)) {
      estranho = true;
      return;
    }
    lat.juntar(Relogio::now() - enviada[c]);
    frames += porRajada;
    --emCurso;
    if (!parar) enviar(c);
  };
  for (auto _ : state) {
    const auto inicio = Relogio::now();
    const auto fim = inicio + std::chrono::seconds(3);
    for (std::size_t c = 0; c < canais; ++c) enviar(c);
    const bool ok = carga.correr(
        [&] {
          parar = parar || Relogio::now() >= fim;
          return parar && emCurso == 0;
        },
        fim + std::chrono::seconds(30));
    if (!ok || estranho) {
      state.SkipWithError(estranho ? "an unexpected frame came back" : "queue answers missing");
      return;
    }
    contar(state, std::chrono::duration<double>(Relogio::now() - inicio).count(), lat,
           static_cast<double>(frames));
  }
  state.counters["channels"] = static_cast<double>(canais);
}

void medirChat(benchmark::State& state, const std::string& base) {
  Ambiente* a = ambiente(base, state);
  if (!a) return;
  constexpr std::size_t porCla = 10;
  constexpr std::size_t clas = 100;
  constexpr std::size_t canais = porCla * clas;
  constexpr int linhas = 5;  // each member's burst of chat the server allows at once
  std::string erro;
  const auto primeira = a->contasNovas(canais, erro);
  if (!primeira) {
    state.SkipWithError(erro.c_str());
    return;
  }
  const auto token = [&](std::size_t m) -> const std::string& { return a->tokens[*primeira + m]; };
  // Member m belongs to clan m / porCla, led by its first member.
  std::vector<std::int64_t> idCla(clas, 0);
  const int primeiroCla = a->clas;
  a->clas += static_cast<int>(clas);
  Rodada r = emParalelo(
      a->porta, clas, 64,
      [&](std::size_t c) {
        const int n = primeiroCla + static_cast<int>(c);
        const api::CriarCla p{"Bench " + std::to_string(n), "B" + std::to_string(n), true};
        return Pedido{"POST", p.caminho(), token(c * porCla), p.toJson().dump()};
      },
      [&](std::size_t c, int estado, std::string_view corpo) {
        const auto j = corpoJson(corpo);
        if (estado != 200 || !j) return false;
        const auto meu = api::MeuCla::de(*j);
        if (!meu.valor || !meu.valor->cla || !meu.valor->cla->id) return false;
        idCla[c] = *meu.valor->cla->id;
        return true;
      });
  if (r.ok)
    r = emParalelo(
        a->porta, clas * (porCla - 1), 64,
        [&](std::size_t k) {
          const std::size_t c = k / (porCla - 1);
          const api::EntrarCla p{idCla[c], std::nullopt};
          return Pedido{"POST", p.caminho(), token(c * porCla + 1 + k % (porCla - 1)), p.toJson().dump()};
        },
        [](std::size_t, int estado, std::string_view) { return estado == 200; });
  if (!r.ok) {
    state.SkipWithError(r.erro.c_str());
    return;
  }
  const auto bilhetes = a->bilhetes(*primeira, canais, erro);
  Carga carga(a->porta);
  if (!bilhetes || !abrirCanais(carga, *bilhetes, erro)) {
    state.SkipWithError(erro.c_str());
    return;
  }

  // A member writes its next line once its previous one came back to it.
  std::vector<int> escritas(canais, 0);
  std::vector<std::size_t> recebidas(canais, 0);
  std::vector<Relogio::time_point> enviada(canais);
  Latencias lat;
  std::size_t ecos = 0;
  std::string estranho;
  auto escrever = [&](std::size_t m) {
    enviada[m] = Relogio::now();
    carga.enviarWs(
        m,
        pl::EnviarChat{"line " + std::to_string(escritas[m]) + " from " + std::to_string(m)}.toJson().dump());
    ++escritas[m];
  };
  carga.aoFrame = [&](std::size_t m, std::string_view texto) {
    const auto f = pl::lerTextoDoServidor(texto);
    const auto* c = f ? std::get_if<pl::Chat>(&*f) : nullptr;
    if (!c) {
      if (estranho.empty()) estranho = "unexpected frame: " + std::string(texto.substr(0, 200));
      return;
    }
    ++recebidas[m];
    if (c->m.texto == "line " + std::to_string(escritas[m] - 1) + " from " + std::to_string(m)) {
      lat.juntar(Relogio::now() - enviada[m]);
      ++ecos;
      if (escritas[m] < linhas) escrever(m);
    }
  };
  for (auto _ : state) {
    const auto inicio = Relogio::now();
    for (std::size_t m = 0; m < canais; ++m) escrever(m);
    const std::size_t esperadas = canais * porCla * linhas;
    const bool ok = carga.correr(
        [&] {
          return !estranho.empty() ||
                 (ecos == canais * linhas &&
                  std::accumulate(recebidas.begin(), recebidas.end(), std::size_t{0}) == esperadas);
        },
        Relogio::now() + std::chrono::seconds(60));
    if (!ok || !estranho.empty()) {
      state.SkipWithError(estranho.empty() ? "chat lines missing" : estranho.c_str());
      return;
    }
    const double segundos = std::chrono::duration<double>(Relogio::now() - inicio).count();
    contar(state, segundos, lat, static_cast<double>(canais * linhas));
    state.counters["delivered_per_s"] = static_cast<double>(esperadas) / segundos;
  }
  if (std::any_of(recebidas.begin(), recebidas.end(), [](std::size_t n) { return n != porCla * linhas; })) {
    state.SkipWithError("a member did not get every line of its clan");
    return;
  }
  state.counters["channels"] = static_cast<double>(canais);
}

// ---------------------------------------------------------------- memory

void medirMemoria(benchmark::State& state, const std::string& base) {
  Ambiente* a = ambiente(base, state);
  if (!a) return;
  const auto n = static_cast<std::size_t>(state.range(0));
  std::string erro;
  if (const Rodada c = a->garantirContas(n); !c.ok) {
    state.SkipWithError(c.erro.c_str());
    return;
  }
  // A fresh process, so memory freed by earlier runs does not hide what the connections take.
  if (erro = a->iniciar(); !erro.empty()) {
    state.SkipWithError(erro.c_str());
    return;
  }
  const auto bilhetes = a->bilhetes(0, n, erro);
  if (!bilhetes) {
    state.SkipWithError(erro.c_str());
    return;
  }
  for (auto _ : state) {
    const std::int64_t sem = bancada::rss(a->pid);
    const auto inicio = Relogio::now();
    Carga carga(a->porta);
    if (!abrirCanais(carga, *bilhetes, erro)) {
      state.SkipWithError(erro.c_str());
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Relogio::now() - inicio).count());
    const std::int64_t com = bancada::rss(a->pid);
    state.counters["bytes_per_player"] = static_cast<double>(com - sem) / static_cast<double>(n);
    state.counters["rss_idle_MiB"] = static_cast<double>(sem) / (1024.0 * 1024.0);
    state.counters["rss_MiB"] = static_cast<double>(com) / (1024.0 * 1024.0);
    state.SetItemsProcessed(static_cast<std::int64_t>(n));
  }
}

}  // namespace

int main(int argc, char** argv) {
  bancada::maisDescritores();
  for (const std::string base : {"sqlite", "postgresql"}) {
    auto registar = [&](const std::string& nome, void (*f)(benchmark::State&, const std::string&)) {
      std::string completo = nome;
      completo.append("/").append(base);
      return benchmark::RegisterBenchmark(completo.c_str(), [f, base](benchmark::State& s) { f(s, base); })
          ->Iterations(1)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    };
    // Profiles read with 1 000 accounts stored, then with 10 000: how the read scales with the players.
    registar("contas", medirContas)->Arg(1000);
    registar("perfil", medirPerfil)->Arg(1000);
    registar("contas", medirContas)->Arg(contasTotal);
    registar("perfil", medirPerfil)->Arg(contasTotal);
    registar("mercado", medirMercado);
    registar("ping", medirPing);
    registar("chat", medirChat);
    registar("memoria", medirMemoria)->Arg(100)->Arg(1000)->Arg(10'000);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ambienteAtual.reset();
  return 0;
}
