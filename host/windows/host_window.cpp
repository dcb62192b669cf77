#include "host_window.h"

namespace skirmara::host {

HostWindow::HostWindow(const DescricaoProjeto& projeto) : _projeto(projeto) {}

// The view goes before the base destroys the window, whichever way the object ends.
HostWindow::~HostWindow() {
  _controlador.reset();
}

bool HostWindow::onCreate() {
  if (!Win32Window::onCreate()) return false;
  const RECT r = clientRect();
  _controlador = std::make_unique<ControladorVista>(janela(), r.right - r.left, r.bottom - r.top, _projeto);
  if (!_controlador->vista() || !_controlador->janela()) {
    _codigoSaida = _controlador->vista() ? 1 : _controlador->codigoSaida();
    _controlador.reset();
    return false;
  }
  // Audio and URL opening live inside the module, which brings its own toolkit: nothing to register here.
  setChildContent(_controlador->janela());
  _controlador->aoPrimeiroQuadro(&HostWindow::mostrar, this);
  RedrawWindow(_controlador->janela(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  return true;
}

void HostWindow::mostrar(void* contexto) {
  static_cast<HostWindow*>(contexto)->show();
}

void HostWindow::onDestroy() {
  _controlador.reset();
}

LRESULT HostWindow::messageHandler(HWND janela, UINT msg, WPARAM wparam, LPARAM lparam) noexcept {
  if (_controlador) {
    LRESULT resultado = 0;
    if (_controlador->mensagem(msg, wparam, lparam, &resultado)) return resultado;
  }
  // Fonts installed or removed: the view measures its texts again.
  if (msg == WM_FONTCHANGE && _controlador) _controlador->recarregarFontes();
  const LRESULT r = Win32Window::messageHandler(janela, msg, wparam, lparam);
  if (msg == WM_SIZE && _controlador) {
    const RECT c = clientRect();
    _controlador->redimensionar(c.right - c.left, c.bottom - c.top);
  }
  return r;
}

}  // namespace skirmara::host
