// skirmara-sala: a room server. Reads its command line, then registers with the lobby and runs the rooms
// it is handed.
#include <algorithm>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "sala/opcoes.h"
#include "sala/transporte.h"

int main(int argc, char** argv) {
  using namespace skirmara::sala;
  const std::vector<std::string> argumentos(argv + std::min(argc, 1), argv + argc);
  LeituraOpcoes lidas = lerOpcoes(argumentos);
  if (lidas.ajuda) {
    std::cout << textoAjuda();
    return 0;
  }
  if (!lidas.opcoes) {
    std::cerr << "skirmara-sala: " << lidas.erro << "\nTry skirmara-sala --help\n";
    return 2;
  }
  try {
    return servir(std::move(*lidas.opcoes));
  } catch (const std::exception& e) {
    std::cerr << "skirmara-sala: " << e.what() << '\n';
    return 1;
  }
}
