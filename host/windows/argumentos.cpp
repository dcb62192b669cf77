/*
 * Turns a wide command line into UTF-8 arguments: the system splits it, then each part after the
 * first is converted on its own.
 */
#include "argumentos.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cwchar>

namespace skirmara::host {

std::string paraUtf8(const wchar_t* texto) {
  if (!texto) return {};
  const int comprimento = static_cast<int>(wcsnlen(texto, kMaxCaracteresArgumento));
  if (comprimento == 0) return {};
  // This call only measures; the explicit length leaves the terminator out, so "é" gives 2 bytes.
  const int bytes =
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, texto, comprimento, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string saida(static_cast<size_t>(bytes), '\0');
  if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, texto, comprimento, saida.data(), bytes, nullptr,
                          nullptr) != bytes)
    return {};
  return saida;
}

std::vector<std::string> argumentosDaLinha(const wchar_t* linha) {
  std::vector<std::string> saida;
  if (!linha) return saida;
  int n = 0;
  wchar_t** partes = CommandLineToArgvW(linha, &n);
  if (!partes) return saida;
  // A part that fails conversion still adds an empty text, so later arguments keep their
  // positions.
  for (int i = 1; i < n; ++i) saida.push_back(paraUtf8(partes[i]));
  LocalFree(partes);
  return saida;
}

}  // namespace skirmara::host
