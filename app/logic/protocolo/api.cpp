/*
 * Percent-encodes a value for use in a query, and finds and decodes one value in a received query.
 * Splitting on '&' and '=' happens before decoding, so an encoded %26 or %3D inside a value is not
 * mistaken for a separator.
 */
#include "logic/protocolo/api.h"

namespace skirmara::protocolo::api {

std::string codificar(std::string_view valor) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string r;
  r.reserve(valor.size());
  for (const char ch : valor) {
    // Plain char may be signed, and a negative byte would index outside hex. As unsigned, the
    // UTF-8 bytes C3 A9 become %C3%A9.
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

namespace {

int digitoHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> descodificar(std::string_view v) {
  std::string r;
  r.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '+') {
      r += ' ';
    } else if (v[i] == '%') {
      // Both digits must exist: "%4" at the end gives none, while "%20" passes with i + 2 on its
      // last character.
      if (i + 2 >= v.size()) return std::nullopt;
      const int a = digitoHex(v[i + 1]);
      const int b = digitoHex(v[i + 2]);
      if (a < 0 || b < 0) return std::nullopt;
      r += static_cast<char>(a * 16 + b);
      i += 2;
    } else {
      r += v[i];
    }
  }
  return r;
}

}  // namespace

std::optional<std::string> valorConsulta(std::string_view consulta, std::string_view nome) {
  while (!consulta.empty()) {
    const auto fim = consulta.find('&');
    const std::string_view par = consulta.substr(0, fim);
    const auto igual = par.find('=');
    // The first match wins, and names are compared undecoded. A name without '=' gives an empty
    // text, not none.
    if (par.substr(0, igual) == nome)
      return descodificar(igual == std::string_view::npos ? std::string_view() : par.substr(igual + 1));
    if (fim == std::string_view::npos) break;
    consulta.remove_prefix(fim + 1);
  }
  return std::nullopt;
}

}  // namespace skirmara::protocolo::api
