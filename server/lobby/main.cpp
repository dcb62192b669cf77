// skirmara-lobby: the lobby server. Reads its command line, opens and migrates the storage, then serves.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "lobby/armazem.h"
#include "lobby/canal.h"
#include "lobby/contas.h"
#include "lobby/economia.h"
#include "lobby/fila.h"
#include "lobby/lobby.h"
#include "lobby/opcoes.h"
#include "lobby/salas.h"
#include "lobby/transporte.h"

namespace {

std::int64_t agoraSegundos() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::int64_t agoraMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Every connection is a descriptor: take as many as the system allows this process.
void maisDescritores() {
  rlimit l{};
  if (::getrlimit(RLIMIT_NOFILE, &l) == 0 && l.rlim_cur < l.rlim_max) {
    l.rlim_cur = l.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &l);
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace skirmara::lobby;
  const std::vector<std::string> argumentos(argv + std::min(argc, 1), argv + argc);
  const LeituraOpcoes lidas = lerOpcoes(argumentos);
  if (lidas.ajuda) {
    std::cout << textoAjuda();
    return 0;
  }
  if (!lidas.opcoes) {
    std::cerr << "skirmara-lobby: " << lidas.erro << "\nTry skirmara-lobby --help\n";
    return 2;
  }
  const Opcoes& o = *lidas.opcoes;

  std::error_code ec;
  std::filesystem::create_directories(o.pastaDados, ec);
  if (ec) {
    std::cerr << "skirmara-lobby: cannot create the data dir " << o.pastaDados << ": " << ec.message()
              << '\n';
    return 2;
  }

  maisDescritores();
  try {
    const std::unique_ptr<Armazem> armazem = abrirArmazem(o.baseDados, o.pastaDados);
    migrar(*armazem);
    Contas contas(*armazem, RegrasConta::padrao(), agoraSegundos);
    Economia economia(*armazem, RegrasEconomia{}, agoraMs);
    contas.completarPerfil = [&economia](Transacao& t, std::int64_t jogador,
                                         skirmara::protocolo::api::Perfil& p) {
      economia.completarPerfil(t, jogador, p);
    };
    Canal canal(*armazem, contas, agoraMs);
    RegrasFila regrasFila;
    regrasFila.esperaBotsMs = o.esperaBots.count();
    Fila fila(*armazem, agoraMs, regrasFila);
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
    // The matchmaker's round; fila.ronda() never throws, the delivery is in memory. Rooms of players
    // connected to no channel here are dropped: with one process, their channel is gone.
    t.periodico = [&fila, &canal] { canal.entregar(fila.ronda()); };
    return servir(t, lobby, &canal);
  } catch (const std::exception& e) {
    std::cerr << "skirmara-lobby: " << e.what() << '\n';
    return 1;
  }
}
