#include "logic/json/analisar.h"

namespace skirmara::json {

namespace {

// Deepest nesting of containers in the text, counted outside strings. Exact for every text that parses;
// for any other the parser refuses it anyway. A scan rather than a parser callback: nlohmann's callback
// parser rescans the enclosing container after each object ends, which is quadratic on a list of objects.
bool fundoDemais(std::string_view texto) {
  int nivel = 0;
  bool emTexto = false;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (emTexto) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        emTexto = false;
    } else if (c == '"') {
      emTexto = true;
    } else if (c == '[' || c == '{') {
      if (++nivel > maxProfundidade) return true;
    } else if (c == ']' || c == '}') {
      --nivel;
    }
  }
  return false;
}

}  // namespace

std::optional<nlohmann::json> analisar(std::string_view texto, std::size_t limite) {
  // nlohmann's lexer takes a NUL byte for the end of input, so a value followed by a NUL and garbage would
  // parse. A NUL is never valid in JSON text, not even inside a string.
  if (texto.size() > limite || texto.find('\0') != std::string_view::npos || fundoDemais(texto))
    return std::nullopt;
  nlohmann::json v = nlohmann::json::parse(texto.begin(), texto.end(), nullptr, false);
  if (v.is_discarded()) return std::nullopt;
  return v;
}

std::string escrever(const nlohmann::json& frame) {
  return frame.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace skirmara::json
