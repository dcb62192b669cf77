// Fuzz target: arbitrary requests to the lobby server's application (routing, bearer auth, the strict body
// readers, the account, economy and progress handlers) on an in-memory database. The first byte picks the
// path, the method and the credentials; the rest is the body. Every answer is a JSON object, every refusal
// carries an "erro" text, and no input makes the server fail inside (a 500).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lobby/armazem.h"
#include "lobby/contas.h"
#include "lobby/economia.h"
#include "lobby/lobby.h"
#include "logic/json/analisar.h"

namespace {

void exigir(bool ok) {
  if (!ok) std::abort();
}

struct Servidor {
  std::unique_ptr<skirmara::lobby::Armazem> armazem = skirmara::lobby::abrirSqlite(":memory:");
  skirmara::lobby::Contas contas{*armazem, skirmara::lobby::RegrasConta::padrao(),
                                 [] { return std::int64_t{0}; }};
  skirmara::lobby::Economia economia{*armazem, semLimite(), [] { return std::int64_t{0}; },
                                     skirmara::Aleatorio(1)};
  skirmara::lobby::Lobby lobby{contas, [] { return std::int64_t{0}; }, {}, &economia};
  std::string token;

  static skirmara::lobby::RegrasEconomia semLimite() {
    skirmara::lobby::RegrasEconomia r;
    r.rajada = 1e18;  // the clock stands still here: no bucket would ever refill
    return r;
  }

  Servidor() {
    skirmara::lobby::migrar(*armazem);
    contas.completarPerfil = [this](skirmara::lobby::Transacao& t, std::int64_t j,
                                    skirmara::protocolo::api::Perfil& p) {
      economia.completarPerfil(t, j, p);
    };
    token = contas.criar();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  static Servidor s;
  if (tamanho == 0) return 0;
  static const char* const caminhos[] = {"/api/conta",
                                         "/api/eu",
                                         "/api/termos",
                                         "/api/nome",
                                         "/api/cos",
                                         "/api/ws",
                                         "/api/conta/apagar",
                                         "/api/outro",
                                         "/api/inventario",
                                         "/api/lugares",
                                         "/api/lugares/conjunto",
                                         "/api/mercado",
                                         "/api/mercado/comprar",
                                         "/api/mercado/vender",
                                         "/api/mercado/cancelar",
                                         "/api/itens/queimar",
                                         "/api/caixas",
                                         "/api/info",
                                         "/api/caixas/abrir",
                                         "/api/liga",
                                         "/api/missoes",
                                         "/api/missoes/trocar",
                                         "/api/missoes/reclamar",
                                         "/api/passe/reclamar",
                                         "/api/mercado",
                                         "/api/lugares",
                                         "/api/mercado/vender",
                                         "/api/mercado/comprar",
                                         "/api/itens/queimar",
                                         "/api/caixas/abrir",
                                         "/api/missoes/trocar",
                                         "/api/passe/reclamar"};
  const std::uint8_t escolha = dados[0];
  skirmara::lobby::PedidoHttp p;
  // Bits 0 to 2 and 6 to 7: the path; the economy's paths come twice, as they take the most bodies.
  p.caminho = caminhos[(escolha & 7) | ((escolha >> 6) << 3)];
  p.metodo = (escolha & 8) ? "GET" : "POST";
  // Deleting the one account would leave nothing to fuzz with: a fresh one replaces it below.
  const bool comToken = escolha & 16;
  if (comToken) p.autorizacao = "Bearer " + s.token;
  if (escolha & 32)
    p.autorizacao =
        "Bearer " + std::string(reinterpret_cast<const char*>(dados + 1), tamanho - 1).substr(0, 80);
  p.corpo.assign(reinterpret_cast<const char*>(dados + 1), tamanho - 1);
  if (p.metodo == "GET") p.consulta = p.corpo.substr(0, 200);  // the market's filters
  p.origem = "fuzz";

  const skirmara::lobby::RespostaHttp r = s.lobby.tratar(p);
  exigir(r.estado != 500);
  const auto corpo = skirmara::json::analisar(r.corpo);
  exigir(corpo && corpo->is_object());
  if (r.estado >= 400) exigir(corpo->contains("erro") && (*corpo)["erro"].is_string());
  if (r.estado == 405) exigir(!r.permitido.empty());
  if (r.estado == 200 && p.caminho == "/api/conta/apagar") s.token = s.contas.criar();
  return 0;
}
