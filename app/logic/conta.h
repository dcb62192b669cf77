// Typed views of what the account screen shows: the link answer, the blocked list, the stats and the
// wallet's card count. Lenient where a value is only shown; bounded, since the server may send anything.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "logic/protocolo/api.h"

namespace skirmara::conta {

// The answer of a link attempt: the code to show and the page where the player signs. Never the wrong
// shape: a code given as a number reads as its digits, anything else as none.
struct Ligacao {
  std::optional<std::string> codigo;
  std::string url;  // empty when missing or not a text; never trusted as it is

  static protocolo::api::Lido<Ligacao> de(const nlohmann::json& resposta);
  nlohmann::json toJson() const;
};

// One blocked player.
struct Bloqueado {
  std::int64_t id = 0;
  std::optional<std::string> nome;  // none: shown as "Player"
};

// At most this many rows are kept, so a runaway list cannot freeze the screen.
inline constexpr std::size_t maxBloqueados = 500;

// Lifetime stats from the profile's "stats"; each missing or malformed value is 0.
struct Estatisticas {
  std::int64_t partidas = 0;
  std::int64_t vitorias = 0;
  std::int64_t abates = 0;
  std::int64_t mortes = 0;

  static Estatisticas de(const nlohmann::json* perfil);  // null: no profile
};

// All copies held in the wallet; a negative count adds nothing.
std::int64_t somaCartas(const std::map<int, int>& cartas);

// A server text cut to at most `max` characters (UTF-8 aware), with "…" when cut.
std::string limitarTexto(const std::string& texto, std::size_t max);

}  // namespace skirmara::conta
