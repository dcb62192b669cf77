// The lobby server's command line.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace skirmara::lobby {

struct Opcoes {
  std::string endereco;  // an IP literal ("localhost" reads as 127.0.0.1)
  unsigned short porta = 0;
  std::string pastaDados;
  std::optional<std::string> baseDados;  // a URL; none: SQLite in the data dir
  std::optional<std::string> certificadoTls;
  std::optional<std::string> chaveTls;
  std::optional<std::string> urlWeb;
  std::optional<std::string> segredoSala;
  std::chrono::milliseconds prazoPedido{15'000};
  std::chrono::milliseconds inativoCanal{60'000};
  int maxLigacoes = 1000;
  std::chrono::milliseconds esperaBots{10'000};  // a queued player waits this long before bots fill in
};

struct LeituraOpcoes {
  std::optional<Opcoes> opcoes;  // set when the line is good
  bool ajuda = false;            // --help was asked for
  std::string erro;              // why the line was refused
};

// The arguments after the program's name.
LeituraOpcoes lerOpcoes(const std::vector<std::string>& argumentos);

std::string textoAjuda();

}  // namespace skirmara::lobby
