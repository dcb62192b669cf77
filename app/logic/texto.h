// Cleaning of texts received from a server, once where they are read: no control or bidi-override
// characters, newlines folded where one line is expected, a length bound per kind of text, and right-to-left
// text isolated so it cannot reorder the client's own words around it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace skirmara::texto {

// Bounds in characters (code points) per kind of text; a longer text is cut and ends with "…".
inline constexpr std::size_t maxNome = 40;         // player, clan, item and card names, tags
inline constexpr std::size_t maxTitulo = 80;       // titles and short labels
inline constexpr std::size_t maxErro = 300;        // error and notice texts
inline constexpr std::size_t maxChat = 500;        // one chat message
inline constexpr std::size_t maxParagrafo = 2000;  // descriptions

enum class Forma {
  linha,      // line breaks and tabs become one space: for names, titles, errors
  paragrafo,  // line breaks kept (at most two in a row), tabs become a space: for messages and descriptions
};

// The cleaned text: valid UTF-8 (a broken sequence becomes U+FFFD), no C0/C1 controls, no bidi embedding,
// override, isolate or mark characters, no line or paragraph separators, no zero-width or byte-order
// marks, spaces trimmed at both ends and runs of spaces made one; at most `max` characters (the cut one
// ends with "…"); wrapped in a first-strong isolate (U+2068 … U+2069) when it holds right-to-left letters.
std::string limpar(std::string_view texto, std::size_t max, Forma forma = Forma::linha);

// Number of characters (code points) of valid UTF-8.
std::size_t caracteres(std::string_view utf8);

}  // namespace skirmara::texto
