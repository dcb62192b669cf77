// What the host hands the module: where its files are and the program's arguments.
#pragma once

#include <string>
#include <vector>

namespace skirmara::host {

struct DescricaoProjeto {
  std::wstring pastaDados;              // the data folder, beside the executable
  std::wstring pastaAssets;             // the module's assets
  std::wstring modulo;                  // the application module
  std::vector<std::string> argumentos;  // UTF-8, without the program path

  // The description for the data folder `nome` (relative to the executable's folder).
  static DescricaoProjeto aPartirDe(const std::wstring& nome);
};

}  // namespace skirmara::host
