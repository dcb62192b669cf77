// The application module loaded from the data folder and its view embedded in a host window.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "modulo.h"
#include "projeto.h"

namespace skirmara::host {

class ControladorVista {
 public:
  // Loads the module and creates its view as a child of `pai` with the given client size (device pixels).
  // On any failure the reason goes to the error stream and vista() is null.
  ControladorVista(HWND pai, int largura, int altura, const DescricaoProjeto& projeto);
  ~ControladorVista();
  ControladorVista(const ControladorVista&) = delete;
  ControladorVista& operator=(const ControladorVista&) = delete;

  SkirmaraVista* vista() const { return _vista; }
  // Without a view: the code the process exits with (the module's say, else 1).
  int codigoSaida() const { return _codigoSaida; }
  // The native window the view put under the parent (the host's only child).
  HWND janela() const { return _janela; }

  // Calls `chamada(contexto)` once, on this thread, when the view has drawn its first frame.
  void aoPrimeiroQuadro(SkirmaraPrimeiroQuadro chamada, void* contexto);
  // Offers a top-level message to the view; true when it handled it (its result in *resultado).
  bool mensagem(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* resultado);
  void redimensionar(int largura, int altura);
  // The system's fonts changed; a module of the first version is not told.
  void recarregarFontes();

 private:
  const SkirmaraModulo* _tabela = nullptr;
  SkirmaraVista* _vista = nullptr;
  HWND _janela = nullptr;
  int _codigoSaida = 1;
};

}  // namespace skirmara::host
