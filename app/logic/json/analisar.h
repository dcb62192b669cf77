// The one bounded parse of received JSON text (frames, answers, stored values) and the text of what is sent.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace skirmara::json {

// Frames are small; a longer text is refused unread.
inline constexpr std::size_t maxTexto = 1024 * 1024;
// The lobby's REST answers may carry long lists (the market, rankings).
inline constexpr std::size_t maxResposta = 32 * 1024 * 1024;
// Containers nested deeper than this are refused before parsing: copying or destroying a deep value recurses.
inline constexpr int maxProfundidade = 64;

// Received text as a JSON value; none for text longer than `limite`, nested deeper than maxProfundidade, or
// not exactly one JSON value (anything but whitespace after it, a NUL included, refuses it). The one parse
// for everything received (frames, answers, stored values). Never throws.
std::optional<nlohmann::json> analisar(std::string_view texto, std::size_t limite = maxTexto);

// The text of a frame to send. Invalid UTF-8 in a string is replaced, never thrown.
std::string escrever(const nlohmann::json& frame);

}  // namespace skirmara::json
