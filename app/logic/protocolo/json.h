// The one entry for received frames (bounded before any value is built) and the text of frames sent.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace skirmara::protocolo {

// Frames are small; a longer text is refused unread.
inline constexpr std::size_t maxTexto = 1024 * 1024;
// Containers nested deeper than this are refused before parsing: copying or destroying a deep value recurses.
inline constexpr int maxProfundidade = 64;

// One received frame as a JSON value; none for text that is too long, nests too deep or is not JSON.
// Never throws.
std::optional<nlohmann::json> analisar(std::string_view texto);

// The text of a frame to send. Invalid UTF-8 in a string is replaced, never thrown.
std::string texto(const nlohmann::json& frame);

}  // namespace skirmara::protocolo
