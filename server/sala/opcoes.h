// The room server's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sala/salas.h"

namespace skirmara::sala {

struct UrlLobby {
  std::string host;
  std::string porta = "80";
  std::string base;  // path prefix without the trailing slash, "" at the root
};

struct Opcoes {
  std::string endereco;  // an IP literal to listen on ("localhost" reads as 127.0.0.1)
  unsigned short porta = 0;
  UrlLobby lobby;
  std::string segredo;
  ConfigSalas salas;  // id, public address (empty: the listen address once known), capacity, rules
  bool agones = false;
};

struct LeituraOpcoes {
  std::optional<Opcoes> opcoes;
  bool ajuda = false;
  std::string erro;
};

// The arguments after the program's name.
LeituraOpcoes lerOpcoes(const std::vector<std::string>& argumentos);
// "http://HOST[:PORT][/BASE]": the room server speaks plain HTTP to the lobby (loopback or a private
// network; a TLS lobby is reached through a local proxy).
std::optional<UrlLobby> lerUrlLobby(const std::string& url);

std::string textoAjuda();

}  // namespace skirmara::sala
