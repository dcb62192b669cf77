#include "projeto.h"

#include <windows.h>

namespace skirmara::host {

namespace {

// The folder of the running executable; a relative "data" must not depend on the working directory.
std::wstring pastaDoExecutavel() {
  std::wstring caminho(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, caminho.data(), static_cast<DWORD>(caminho.size()));
    if (n == 0) return L".";
    if (n < caminho.size()) {
      caminho.resize(n);
      break;
    }
    caminho.resize(caminho.size() * 2);
  }
  const auto barra = caminho.find_last_of(L"\\/");
  return barra == std::wstring::npos ? std::wstring(L".") : caminho.substr(0, barra);
}

}  // namespace

DescricaoProjeto DescricaoProjeto::aPartirDe(const std::wstring& nome) {
  DescricaoProjeto d;
  d.pastaDados = pastaDoExecutavel() + L"\\" + nome;
  d.pastaAssets = d.pastaDados + L"\\assets";
  d.modulo = d.pastaDados + L"\\app.so";
  return d;
}

}  // namespace skirmara::host
