#include "logic/protocolo/api.h"

namespace skirmara::protocolo::api {

std::string codificar(std::string_view valor) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string r;
  r.reserve(valor.size());
  for (const char ch : valor) {
    const auto c = static_cast<unsigned char>(ch);
    const bool livre = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (livre) {
      r += ch;
    } else {
      r += '%';
      r += hex[c >> 4];
      r += hex[c & 15];
    }
  }
  return r;
}

}  // namespace skirmara::protocolo::api
