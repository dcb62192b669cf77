// Fuzz target: arbitrary requests to the lobby server's application (routing, bearer auth, the strict body
// readers, the account, economy, progress, clan and moderation handlers, the lobby channel's frames) on an
// in-memory database. The first byte (bits 0-2 and 6-7) and the body's length (odd or even) pick the path,
// the first byte the method and the credentials; the rest is the body (and the query), or a channel frame.
// Every answer is a JSON object, every refusal carries an "erro" text, no input makes the server fail inside
// (a 500), and every channel frame sent is a JSON object.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lobby/armazem.h"
#include "lobby/canal.h"
#include "lobby/contas.h"
#include "lobby/economia.h"
#include "lobby/fila.h"
#include "lobby/lobby.h"
#include "lobby/salas.h"
#include "logic/json/analisar.h"

namespace {

void exigir(bool ok) {
  if (!ok) std::abort();
}

// A channel's peer: checks what it is sent.
struct Saida final : skirmara::lobby::SaidaCanal {
  void enviar(std::string texto) override {
    const auto f = skirmara::json::analisar(texto);
    exigir(f && f->is_object());
  }
  void fechar(int) override {}
};

constexpr const char* segredoSalas = "fuzz-room-secret";

struct Servidor {
  std::unique_ptr<skirmara::lobby::Armazem> armazem = skirmara::lobby::abrirSqlite(":memory:");
  skirmara::lobby::Contas contas{*armazem, skirmara::lobby::RegrasConta::padrao(),
                                 [] { return std::int64_t{0}; }};
  skirmara::lobby::Economia economia{*armazem, semLimite(), [] { return std::int64_t{0}; },
                                     skirmara::Aleatorio(1)};
  skirmara::lobby::Canal canal{*armazem, contas, [] { return std::int64_t{0}; }};
  skirmara::lobby::Fila fila{*armazem, [] { return std::int64_t{0}; }, {}, skirmara::Aleatorio(1)};
  skirmara::lobby::Salas salas{*armazem, economia, [] { return std::int64_t{0}; }, std::string(segredoSalas)};
  skirmara::lobby::Lobby lobby{contas, [] { return std::int64_t{0}; }, {}, &economia, &canal, &salas};
  std::string token;
  Saida saida;
  bool aberto = false;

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
    canal.setFila(&fila);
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
                                         "/api/cla",
                                         "/api/clas",
                                         "/api/cla/entrar",
                                         "/api/cla/sair",
                                         "/api/cla/config",
                                         "/api/cla/silenciar",
                                         "/api/cla/expulsar",
                                         "/api/cla/mensagens",
                                         "/api/denunciar",
                                         "/api/bloquear",
                                         "/api/bloqueados",
                                         "/api/ligar",
                                         "/api/desligar",
                                         "/api/salas/registo",
                                         "/api/salas/resultado",
                                         nullptr};  // null: a channel frame
  constexpr std::size_t nCaminhos = sizeof caminhos / sizeof caminhos[0];
  const std::uint8_t escolha = dados[0];
  const std::size_t indice = ((escolha & 7) | ((escolha >> 6) << 3)) + 32 * (tamanho % 2);
  const char* caminho = caminhos[indice % nCaminhos];
  if (!caminho) {
    if (!s.aberto) {
      s.canal.abriu(s.contas.autenticar(s.token)->id, s.saida);
      s.aberto = true;
    }
    s.canal.recebeu(s.saida, std::string_view(reinterpret_cast<const char*>(dados + 1), tamanho - 1));
    return 0;
  }
  skirmara::lobby::PedidoHttp p;
  p.caminho = caminho;
  p.metodo = (escolha & 8) ? "GET" : "POST";
  // Deleting the one account would leave nothing to fuzz with: a fresh one replaces it below.
  const bool comToken = escolha & 16;
  const bool deSala = p.caminho.rfind("/api/salas/", 0) == 0;
  if (comToken) p.autorizacao = "Bearer " + (deSala ? std::string(segredoSalas) : s.token);
  if (escolha & 32)
    p.autorizacao =
        "Bearer " + std::string(reinterpret_cast<const char*>(dados + 1), tamanho - 1).substr(0, 80);
  p.corpo.assign(reinterpret_cast<const char*>(dados + 1), tamanho - 1);
  if (p.metodo == "GET") p.consulta = p.corpo.substr(0, 200);  // the market's filters
  p.origem = "fuzz";

  const skirmara::lobby::RespostaHttp r = s.lobby.tratar(p);
  exigir(r.estado != 500);
  // Rooms made by the matchmaker from what the channel frames queued, for the results to name.
  if (deSala) s.canal.entregar(s.fila.ronda());
  const auto corpo = skirmara::json::analisar(r.corpo);
  exigir(corpo && corpo->is_object());
  if (r.estado >= 400) exigir(corpo->contains("erro") && (*corpo)["erro"].is_string());
  if (r.estado == 405) exigir(!r.permitido.empty());
  if (r.estado == 200 && p.caminho == "/api/conta/apagar") {
    s.token = s.contas.criar();
    // The channel of the account that went is closed, as the transport would.
    if (s.aberto) s.canal.fechou(s.saida);
    s.aberto = false;
  }
  return 0;
}
