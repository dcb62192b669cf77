// The account endpoints of the test lobby, stateful per account token: profile, rename, wallet link and
// unlink, blocked list, unblock and delete. Installs itself as the lobby's handler; other paths fall
// through to the lobby's own tables.
#pragma once

#include <map>
#include <optional>
#include <string>

#include <QByteArray>
#include <nlohmann/json.hpp>

#include "support/lobby_teste.h"

namespace skirmara::teste {

class LobbyConta {
 public:
  struct Conta {
    nlohmann::json perfil;                                // what "/api/eu" answers
    nlohmann::json bloqueados = nlohmann::json::array();  // [{"id", "nome"}]
    bool assinou = false;  // signed on the wallet page: the next forced refresh links the wallet
    bool apagada = false;
    // What "/api/inventario" answers: the slots and the game items.
    nlohmann::json inventario = {
        {"lugares",
         {{"conjuntos", nlohmann::json::array({nlohmann::json::object(), nlohmann::json::object()})},
          {"ativo", 0},
          {"esperaHoras", 24}}},
        {"itens", nlohmann::json::array()}};
  };

  explicit LobbyConta(LobbyTeste& lobby);
  ~LobbyConta();

  // The account behind a token ("token-1" is the first one the lobby hands out), made on first use.
  Conta& conta(const std::string& token = "token-1");

  // What a link attempt answers.
  std::string codigo = "K7Q2-9XMD";
  std::string url = "https://skirmara.gg/link?c=K7Q2-9XMD";
  // What a signed wallet holds once the forced refresh reads it.
  std::string carteiraAssinada = "0x5a3F0e21b8C94d7E6f1A2b3C4d5E6f708192A3b4";
  nlohmann::json cartasAssinadas = {{"101001", 2}, {"205003", 3}};
  // The blocked list answers 500 while set.
  bool falharBloqueados = false;
  // No new account can be made ("/api/conta" answers 500) while set.
  bool falharContaNova = false;
  // "/api/conta" answers a redirect (301) whose body still carries a token, "token-redirecionado".
  bool redirecionarContaNova = false;
  // The next this many "/api/eu" of a valid account answer 500.
  int perfisEmFalha = 0;

  int refrescosForcados() const;  // GET "/api/eu?atualizar=1" received

 private:
  std::optional<Resposta> _tratar(const PedidoGravado& p);
  static std::string _token(const PedidoGravado& p);

  LobbyTeste& _lobby;
  std::map<std::string, Conta> _contas;
  int _proximoId = 100;
};

}  // namespace skirmara::teste
