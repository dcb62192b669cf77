// Fuzz target: arbitrary requests to the lobby server's application (routing, bearer auth, the strict body
// readers, the account handlers) on an in-memory database. The first byte picks the path, the method and
// the credentials; the rest is the body. Every answer is a JSON object, every refusal carries an "erro"
// text, and no input makes the server fail inside (a 500).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lobby/armazem.h"
#include "lobby/contas.h"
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
  skirmara::lobby::Lobby lobby{contas, [] { return std::int64_t{0}; }};
  std::string token;

  Servidor() {
    skirmara::lobby::migrar(*armazem);
    token = contas.criar();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  static Servidor s;
  if (tamanho == 0) return 0;
  static const char* const caminhos[] = {"/api/conta", "/api/eu", "/api/termos",       "/api/nome",
                                         "/api/cos",   "/api/ws", "/api/conta/apagar", "/api/outro"};
  const std::uint8_t escolha = dados[0];
  skirmara::lobby::PedidoHttp p;
  p.caminho = caminhos[escolha & 7];
  p.metodo = (escolha & 8) ? "GET" : "POST";
  // Deleting the one account would leave nothing to fuzz with: a fresh one replaces it below.
  const bool comToken = escolha & 16;
  if (comToken) p.autorizacao = "Bearer " + s.token;
  if (escolha & 32)
    p.autorizacao =
        "Bearer " + std::string(reinterpret_cast<const char*>(dados + 1), tamanho - 1).substr(0, 80);
  p.corpo.assign(reinterpret_cast<const char*>(dados + 1), tamanho - 1);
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
