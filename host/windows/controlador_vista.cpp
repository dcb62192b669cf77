/*
 * Loads the game module, checks its function table and forwards the host window's events through
 * that table to one view. The constructor does the loading and creation in order and stops at the
 * first failure, leaving the view null. The other methods test the view first, so after a failed
 * construction they do nothing. A non-null view implies a non-null table, because the view is
 * created through it.
 */
#include "controlador_vista.h"

#include <cstdio>

namespace skirmara::host {

namespace {

// With flags 0 an unpaired surrogate becomes a replacement character instead of failing, so a path
// still prints in the error messages.
std::string utf8(const std::wstring& s) {
  if (s.empty()) return {};
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
  std::string r(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0)
    WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), r.data(), n, nullptr, nullptr);
  return r;
}

// The module's library: loaded once per process and kept, since a toolkit inside it runs exit handlers of its
// own.
const SkirmaraModulo* carregarModulo(const std::wstring& caminho) {
  // Converted before loading, so that no other system call comes between a failed load and
  // GetLastError.
  const std::string nome = utf8(caminho);
  // Its own DLLs are looked up beside it first, so a module with its toolkit in the data folder loads.
  HMODULE biblioteca = LoadLibraryExW(caminho.c_str(), nullptr,
                                      LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  // The second attempt uses the standard search order; if it fails too, the error reported below
  // is this one's.
  if (!biblioteca) biblioteca = LoadLibraryW(caminho.c_str());
  if (!biblioteca) {
    std::fprintf(stderr, "skirmara: cannot load the game module %s (error %lu)\n", nome.c_str(),
                 static_cast<unsigned long>(GetLastError()));
    return nullptr;
  }
  auto entrada = reinterpret_cast<SkirmaraEntrada>(
      reinterpret_cast<void*>(GetProcAddress(biblioteca, SKIRMARA_MODULO_ENTRADA)));
  if (!entrada) {
    std::fprintf(stderr, "skirmara: %s is not a Skirmara game module (it has no %s entry)\n", nome.c_str(),
                 SKIRMARA_MODULO_ENTRADA);
    return nullptr;
  }
  const SkirmaraModulo* tabela = skirmara_pedir_tabela(entrada);
  // These five entries are called later without a null test, so a table lacking one is refused
  // here. The optional recarregarFontes is tested where it is used.
  if (!tabela || !tabela->criarVista || !tabela->aoPrimeiroQuadro || !tabela->mensagem ||
      !tabela->redimensionar || !tabela->libertar) {
    std::fprintf(stderr,
                 "skirmara: the game module %s does not support interface version %d; "
                 "reinstall the game so that both files come from the same build\n",
                 nome.c_str(), SKIRMARA_MODULO_VERSAO);
    return nullptr;
  }
  return tabela;
}

}  // namespace

ControladorVista::ControladorVista(HWND pai, int largura, int altura, const DescricaoProjeto& projeto) {
  _tabela = carregarModulo(projeto.modulo);
  if (!_tabela) return;
  // The pointers borrow the strings in projeto.argumentos, and the array itself ends with the
  // constructor. Two arguments give three pointers, the last null, and a count of 2.
  std::vector<const char*> argv;
  for (const auto& a : projeto.argumentos) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  _vista =
      _tabela->criarVista(pai, largura, altura, static_cast<int>(projeto.argumentos.size()), argv.data());
  if (!_vista) {
    // A module that stopped on purpose (--help, --version, a bad option) has said why already.
    _codigoSaida = skirmara_codigo_saida(_tabela);
    if (_codigoSaida == 1) std::fprintf(stderr, "Failed to create view controller.\n");
    return;
  }
  _janela = GetWindow(pai, GW_CHILD);
}

ControladorVista::~ControladorVista() {
  if (_vista) _tabela->libertar(_vista);
}

void ControladorVista::aoPrimeiroQuadro(SkirmaraPrimeiroQuadro chamada, void* contexto) {
  if (_vista) _tabela->aoPrimeiroQuadro(_vista, chamada, contexto);
}

bool ControladorVista::mensagem(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* resultado) {
  if (!_vista) return false;
  intptr_t r = 0;
  // When the view declines the message, *resultado is left untouched.
  if (!_tabela->mensagem(_vista, msg, static_cast<uintptr_t>(wparam), static_cast<intptr_t>(lparam), &r))
    return false;
  *resultado = static_cast<LRESULT>(r);
  return true;
}

void ControladorVista::redimensionar(int largura, int altura) {
  if (_vista) _tabela->redimensionar(_vista, largura, altura);
}

void ControladorVista::recarregarFontes() {
  // The version is tested first, so the field is not read from a version 1 table.
  if (_vista && _tabela->versao >= 2 && _tabela->recarregarFontes) _tabela->recarregarFontes(_vista);
}

}  // namespace skirmara::host
