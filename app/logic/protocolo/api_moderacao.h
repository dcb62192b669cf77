// The moderation endpoints: reporting a player, a clan chat message or a drawing, and blocking or
// unblocking a player. Neither answer is read: success is all it says.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "logic/protocolo/api.h"

namespace skirmara::protocolo::api {

// What a report is about; "alvo" is a player id for a player or a drawing, a message id for a message.
inline constexpr std::array<std::string_view, 3> tiposDenuncia = {"jogador", "mensagem", "desenho"};
// The reasons in the order the player sees them; the text itself is what the server receives.
inline constexpr std::array<std::string_view, 5> motivosDenuncia = {"Offensive or hateful", "Sexual content",
                                                                    "Scam or spam", "Cheating", "Other"};

struct Denunciar {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = Ok;
  std::string tipo;  // one of tiposDenuncia
  std::int64_t alvo = 0;
  std::string motivo;  // one of motivosDenuncia
  std::string caminho() const { return "/api/denunciar"; }
  nlohmann::json toJson() const;
  // A known type, an integer target and a known reason.
  static std::optional<Denunciar> de(const nlohmann::json& corpo);
};

struct Bloquear {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = Ok;
  std::int64_t jogador = 0;
  bool bloquear = true;  // false unblocks
  std::string caminho() const { return "/api/bloquear"; }
  nlohmann::json toJson() const;
  // An integer player id and a boolean.
  static std::optional<Bloquear> de(const nlohmann::json& corpo);
};

}  // namespace skirmara::protocolo::api
