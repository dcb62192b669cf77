// skirmara-lobby: the lobby server. Reads its command line, opens and migrates the storage, then serves.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "lobby/armazem.h"
#include "lobby/canal.h"
#include "lobby/contas.h"
#include "lobby/economia.h"
#include "lobby/eventos.h"
#include "lobby/fila.h"
#include "lobby/lobby.h"
#include "lobby/opcoes.h"
#include "lobby/salas.h"
#include "lobby/transporte.h"
#ifdef SKIRMARA_COM_POSTGRESQL
#include "lobby/vigias_pg.h"
#endif

namespace {

// Wall clock in whole seconds since the epoch, handed to Contas and Lobby; Economia, Canal, Fila
// and Salas get agoraMs instead. Both clocks return the same integer type, so the compiler would
// accept a swap that puts times off by a factor of 1000.
std::int64_t agoraSegundos() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::int64_t agoraMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Events and the queue's holder across the processes of one database: on PostgreSQL a listener and the
// advisory lock, on the loop once it listens; a SQLite file has one process, which holds the queue.
struct Coordenacao {
  // Declared first and so destroyed last: arrancar, which may share a listener bound to these
  // events, goes before them.
  std::unique_ptr<skirmara::lobby::Eventos> eventos;
  std::unique_ptr<skirmara::lobby::Lider> lider;
  std::function<void(skirmara::lobby::Reator&)> arrancar;
};

Coordenacao coordenar(const skirmara::lobby::Armazem& armazem, const std::optional<std::string>& url) {
  using namespace skirmara::lobby;
  Coordenacao c;
  c.eventos = eventosPara(armazem);
#ifdef SKIRMARA_COM_POSTGRESQL
  if (armazem.dialeto().nome == "postgresql" && url) {
    // Shared, not unique, because std::function needs a callable that can be copied. The lambda in
    // arrancar is its only owner once this function returns.
    auto ouvinte = std::make_shared<OuvintePg>(*url, *c.eventos);
    auto lider = std::make_unique<LiderPg>(*url);
    // Taken before ownership moves into c.lider. The object stays where it is on the heap when the
    // Coordenacao is moved, so the pointer held by arrancar stays good for as long as lider is not
    // replaced.
    LiderPg* l = lider.get();
    c.lider = std::move(lider);
    c.arrancar = [ouvinte, l](Reator& r) {
      ouvinte->arrancar(r);
      l->arrancar(r);
    };
    return c;
  }
#endif
  (void)url;
  c.lider = std::make_unique<LiderUnico>();
  c.arrancar = [](Reator&) { std::cout << linhaMatchmaker << std::endl; };
  return c;
}

// Every connection is a descriptor: take as many as the system allows this process.
void maisDescritores() {
  // Raises only the soft limit, up to the hard one, which needs no privilege: soft 1024 and hard
  // 4096 give 4096. Failure is ignored and the server runs with the limit it had.
  rlimit l{};
  if (::getrlimit(RLIMIT_NOFILE, &l) == 0 && l.rlim_cur < l.rlim_max) {
    l.rlim_cur = l.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &l);
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace skirmara::lobby;
  // Skips the program name. With argc 0 the min keeps both ends of the range equal, giving an
  // empty list.
  const std::vector<std::string> argumentos(argv + std::min(argc, 1), argv + argc);
  const LeituraOpcoes lidas = lerOpcoes(argumentos);
  // Must be tested before opcoes, which is empty after --help too and would turn the help into an
  // error.
  if (lidas.ajuda) {
    std::cout << textoAjuda();
    return 0;
  }
  if (!lidas.opcoes) {
    std::cerr << "skirmara-lobby: " << lidas.erro << "\nTry skirmara-lobby --help\n";
    return 2;
  }
  const Opcoes& o = *lidas.opcoes;

  // The error_code overload reports failure without throwing, as this runs outside the try below.
  // A directory that already exists is no error.
  std::error_code ec;
  std::filesystem::create_directories(o.pastaDados, ec);
  if (ec) {
    std::cerr << "skirmara-lobby: cannot create the data dir " << o.pastaDados << ": " << ec.message()
              << '\n';
    return 2;
  }

  maisDescritores();
  try {
    // From here each object holds references or pointers to earlier ones. Destruction runs in
    // reverse, so keep the storage first and the coordination ahead of those using its events.
    const std::unique_ptr<Armazem> armazem = abrirArmazem(o.baseDados, o.pastaDados);
    migrar(*armazem);
    Coordenacao coordenacao = coordenar(*armazem, o.baseDados);
    Contas contas(*armazem, RegrasConta::padrao(), agoraSegundos);
    contas.eventos = coordenacao.eventos.get();
    Economia economia(*armazem, RegrasEconomia{}, agoraMs);
    economia.setEventos(coordenacao.eventos.get());
    // Runs in the caller's transaction, so what the economy adds to the profile is read together
    // with the account.
    contas.completarPerfil = [&economia](Transacao& t, std::int64_t jogador,
                                         skirmara::protocolo::api::Perfil& p) {
      economia.completarPerfil(t, jogador, p);
    };
    Canal canal(*armazem, contas, agoraMs, {}, coordenacao.eventos.get());
    RegrasFila regrasFila;
    // Set before the rules are passed on: Fila and Salas are both built from this one object and
    // should agree.
    regrasFila.esperaBotsMs = o.esperaBots.count();
    Fila fila(*armazem, agoraMs, regrasFila);
    // Asks the holder at each call instead of storing an answer, since the lock may be won only
    // after the start.
    fila.setMatchmaker([&coordenacao] { return coordenacao.lider->souMatchmaker(); });
    canal.setFila(&fila);
    Salas salas(*armazem, economia, agoraMs, o.segredoSala, regrasFila);
    Lobby lobby(contas, agoraSegundos, {}, &economia, &canal, &salas);

    ConfigTransporte t;
    t.endereco = o.endereco;
    t.porta = o.porta;
    t.certificado = o.certificadoTls;
    t.chave = o.chaveTls;
    t.prazoPedido = o.prazoPedido;
    t.maxLigacoes = o.maxLigacoes;
    t.inativoCanal = o.inativoCanal;
    t.enderecoSala = [&salas](std::string_view sala) { return salas.endereco(sala); };
    // The matchmaker's round (only in the process holding the queue); fila.ronda() never throws. A room
    // whose player has no channel here goes to the process holding it.
    t.periodico = [&fila, &canal, &armazem, &coordenacao] {
      std::vector<Atribuicao> alheias = canal.entregar(fila.ronda());
      if (alheias.empty()) return;
      try {
        // One transaction covers all the rooms to pass on. An exception ends here as a log line
        // and does not reach the transport's timer.
        emTransacao(*armazem, [&](Transacao& tr) {
          for (const Atribuicao& a : alheias) coordenacao.eventos->publicar(tr, {a.jogador}, a.sala.toJson());
        });
      } catch (const std::exception& e) {
        std::cerr << "skirmara-lobby: handing rooms to other processes failed: " << e.what() << '\n';
      }
    };
    t.aoEscutar = [&canal, &coordenacao](Reator& r) {
      canal.arrancar(r);
      coordenacao.arrancar(r);
    };
    // The callbacks above capture this scope's locals by reference, so they are valid only while
    // this call runs. Its result is the exit status.
    return servir(t, lobby, &canal);
  } catch (const std::exception& e) {
    std::cerr << "skirmara-lobby: " << e.what() << '\n';
    return 1;
  }
}
