// Cleaning of server texts: one pass over the code points, stopping as soon as the bound is reached.
#include "logic/texto.h"

#include <algorithm>
#include <vector>

namespace skirmara::texto {

namespace {

constexpr char32_t substituto = 0xFFFD;
constexpr char32_t reticencias = 0x2026;
constexpr char32_t isolarInicio = 0x2068;  // first-strong isolate
constexpr char32_t isolarFim = 0x2069;     // pop directional isolate

// The next code point of s from i (advanced past it); a broken sequence gives U+FFFD and skips one byte.
char32_t proximo(std::string_view s, std::size_t& i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) {
    ++i;
    return c;
  }
  int n = 0;
  char32_t cp = 0;
  char32_t minimo = 0;
  if ((c & 0xE0) == 0xC0) {
    n = 1, cp = c & 0x1F, minimo = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    n = 2, cp = c & 0x0F, minimo = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    n = 3, cp = c & 0x07, minimo = 0x10000;
  } else {
    ++i;
    return substituto;
  }
  if (i + static_cast<std::size_t>(n) >= s.size()) {
    ++i;
    return substituto;
  }
  for (int k = 1; k <= n; ++k) {
    const unsigned char d = b(i + static_cast<std::size_t>(k));
    if ((d & 0xC0) != 0x80) {
      ++i;
      return substituto;
    }
    cp = (cp << 6) | (d & 0x3F);
  }
  if (cp < minimo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return substituto;
  }
  i += static_cast<std::size_t>(n) + 1;
  return cp;
}

void escrever(std::string& saida, char32_t cp) {
  if (cp < 0x80) {
    saida += static_cast<char>(cp);
  } else if (cp < 0x800) {
    saida += static_cast<char>(0xC0 | (cp >> 6));
    saida += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    saida += static_cast<char>(0xE0 | (cp >> 12));
    saida += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    saida += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    saida += static_cast<char>(0xF0 | (cp >> 18));
    saida += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    saida += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    saida += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Characters that would steer the layout of the text around them, or that show nothing.
bool removido(char32_t cp) {
  return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || cp == 0x061C || cp == 0x200B ||
         cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x2064) ||
         (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF || (cp >= 0xFFF9 && cp <= 0xFFFB);
}

bool quebra(char32_t cp) {
  return cp == '\n' || cp == '\r' || cp == 0x0B || cp == 0x0C || cp == 0x85 || cp == 0x2028 || cp == 0x2029;
}

bool direitaParaEsquerda(char32_t cp) {
  return (cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFE) ||
         (cp >= 0x10800 && cp <= 0x10FFF) || (cp >= 0x1E800 && cp <= 0x1EFFF);
}

}  // namespace

std::string limpar(std::string_view texto, std::size_t max, Forma forma) {
  std::vector<char32_t> mantidos;
  mantidos.reserve(std::min<std::size_t>(texto.size(), max + 1));
  // Spaces and line breaks wait until a visible character follows, so none is left at either end.
  std::size_t espacos = 0;
  std::size_t quebras = 0;
  bool cortado = false;
  std::size_t i = 0;
  while (i < texto.size()) {
    const char32_t cp = proximo(texto, i);
    if (cp == '\r' && i < texto.size() && texto[i] == '\n') ++i;  // "\r\n" is one line break
    if (quebra(cp)) {
      ++(forma == Forma::paragrafo ? quebras : espacos);
      continue;
    }
    if (cp == ' ' || cp == '\t') {
      ++espacos;
      continue;
    }
    if (removido(cp)) continue;
    std::size_t separador = 0;
    if (!mantidos.empty())
      separador = quebras > 0 ? std::min<std::size_t>(quebras, 2) : (espacos > 0 ? 1 : 0);
    if (mantidos.size() + separador + 1 > max) {
      cortado = true;
      break;
    }
    mantidos.insert(mantidos.end(), separador, quebras > 0 ? U'\n' : U' ');
    mantidos.push_back(cp);
    espacos = 0;
    quebras = 0;
  }
  if (cortado && max > 0) {
    // Room for the ellipsis, and no space or line break just before it.
    if (mantidos.size() >= max) mantidos.resize(max - 1);
    while (!mantidos.empty() && (mantidos.back() == U' ' || mantidos.back() == U'\n')) mantidos.pop_back();
    mantidos.push_back(reticencias);
  }
  const bool rtl = std::any_of(mantidos.begin(), mantidos.end(), direitaParaEsquerda);
  std::string saida;
  saida.reserve(mantidos.size() + 8);
  if (rtl) escrever(saida, isolarInicio);
  for (char32_t cp : mantidos) escrever(saida, cp);
  if (rtl) escrever(saida, isolarFim);
  return saida;
}

std::size_t caracteres(std::string_view utf8) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    proximo(utf8, i);
    ++n;
  }
  return n;
}

}  // namespace skirmara::texto
