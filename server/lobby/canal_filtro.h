// What a clan chat message may say: a bounded line of text without links, wallet addresses or anything
// that reads like a wallet's recovery words. Pure functions, no storage.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace skirmara::lobby::filtro {

inline constexpr std::size_t maxCaracteres = 200;  // code points, as the chat input allows

// The message as it is kept and sent: control characters as spaces, trimmed. None when empty or longer
// than maxCaracteres (the text comes from a JSON string, so it is valid UTF-8).
std::optional<std::string> limpar(std::string_view texto);

// Why a cleaned message is refused, or none when it may be sent.
std::optional<std::string> recusa(std::string_view texto);

}  // namespace skirmara::lobby::filtro
