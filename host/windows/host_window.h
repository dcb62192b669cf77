// The game's top-level window: embeds the module's view as its only child and shows itself on the first
// frame.
#pragma once

#include <memory>

#include "controlador_vista.h"
#include "projeto.h"
#include "win32_window.h"

namespace skirmara::host {

class HostWindow : public Win32Window {
 public:
  explicit HostWindow(const DescricaoProjeto& projeto);
  ~HostWindow() override;

  // After a failed create: the code the process exits with (0 or 2 when the module stopped on an option).
  int codigoSaida() const { return _codigoSaida; }

 protected:
  LRESULT messageHandler(HWND janela, UINT msg, WPARAM wparam, LPARAM lparam) noexcept override;
  bool onCreate() override;
  void onDestroy() override;

 private:
  static void mostrar(void* contexto);

  DescricaoProjeto _projeto;
  std::unique_ptr<ControladorVista> _controlador;
  int _codigoSaida = 1;
};

}  // namespace skirmara::host
