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
// Containers nested deeper than this are refused: copying or destroying a deep value recurses.
inline constexpr int maxProfundidade = 64;
// Elements an array keeps at each end while it is read: its first ones and its last ones (a history's
// newest come last). Those between are read but held only in turn, each replacing an older one in the
// ring of last ones, so an array never holds more than twice this. Twice the longest list a screen shows
// (the boxes, caixas::maxCaixas = 5 000), so no screen loses a row to it from either end, while a hostile
// answer of a million entries costs the memory of twenty thousand.
inline constexpr std::size_t maxElementos = 10'000;
// Values one parse holds at once, containers and members included; a text that would hold more is refused.
// The array bound alone leaves a wide object, or many full arrays, costing some ten times the text; the
// longest screen answer (the market's kept rows) holds under a third of this.
inline constexpr std::size_t maxValores = 500'000;

// Received text as a JSON value; none for text longer than `limite`, nested deeper than maxProfundidade,
// holding more than `valores` at once, or not exactly one JSON value (anything but whitespace after it, a NUL
// included, refuses it). Every array holds at most its first `elementos` and its last `elementos` elements,
// in order; the depth bound holds for those between too. The one parse for everything received (frames,
// answers, stored values). Never throws but bad_alloc.
std::optional<nlohmann::json> analisar(std::string_view texto, std::size_t limite = maxTexto,
                                       std::size_t elementos = maxElementos,
                                       std::size_t valores = maxValores);

// The text of a frame to send. Invalid UTF-8 in a string is replaced, never thrown.
std::string escrever(const nlohmann::json& frame);

}  // namespace skirmara::json
