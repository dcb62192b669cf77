// The boxes endpoints of the test lobby, with state: opening a box changes the list, the closed count
// and the profile that the next reload reads.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/lobby_teste.h"

namespace skirmara::teste {

class LobbyCaixas {
 public:
  // Installs itself as the lobby's handler; other paths fall through to the lobby's tables.
  explicit LobbyCaixas(LobbyTeste& lobby);

  // The profile "/api/eu" answers; its "caixas"."fechadas" follows the list.
  nlohmann::json perfil = {{"id", 7}, {"nome", "Ana"}, {"termos", true}};
  // Box objects as "/api/caixas" sends them.
  nlohmann::json caixas = nlohmann::json::array();
  // The "/api/info" answer, sent with its keys in this order.
  nlohmann::ordered_json info = nlohmann::ordered_json::object();
  // The card the next opened box gives.
  std::int64_t proximoModelo = 101007;
  // Real milliseconds before the opening is answered.
  int atrasoAbrirMs = 0;
  // When set, the opening answers this instead (and changes nothing).
  std::optional<Resposta> falhaAbrir;
  // When set, "/api/caixas" answers this instead.
  std::optional<Resposta> falhaLista;

  // A closed box, or an opened one with its card.
  static nlohmann::json caixa(std::int64_t id, std::int64_t ganha,
                              std::optional<std::int64_t> item = std::nullopt);
  // An info answer with rules and drop chances.
  static nlohmann::ordered_json infoCompleta();

 private:
  std::optional<Resposta> _responder(const PedidoGravado& p);
  nlohmann::json _perfil() const;
};

}  // namespace skirmara::teste
