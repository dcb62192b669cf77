// A top-level Win32 window that may hold one child content window and follows the monitor's DPI and the
// system's title-bar theme.
#pragma once

#include <windows.h>

#include <string>

namespace skirmara::host {

// Theme requests are recorded on the window under this property as (count << 1) | dark, so the host's
// tests can read them from another process (wine draws no title bar to look at).
inline constexpr wchar_t kPropriedadeTema[] = L"SkirmaraTema";

class Win32Window {
 public:
  struct Ponto {
    int x = 0;
    int y = 0;
  };
  struct Tamanho {
    int largura = 0;
    int altura = 0;
  };

  Win32Window();
  virtual ~Win32Window();
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // Creates the window hidden; origin and size in logical pixels, scaled by the nearest monitor's DPI.
  bool create(const std::wstring& titulo, Ponto origem, Tamanho tamanho);
  // Shows the window in its normal state.
  bool show();
  void setQuitOnClose(bool sair) { _sairAoFechar = sair; }

  HWND janela() const { return _janela; }
  HWND conteudo() const { return _conteudo; }

 protected:
  virtual LRESULT messageHandler(HWND janela, UINT msg, WPARAM wparam, LPARAM lparam) noexcept;
  virtual bool onCreate();
  virtual void onDestroy();

  // Makes `filho` the only child content, sized to the client rectangle and focused.
  void setChildContent(HWND filho);
  RECT clientRect() const;

 private:
  static LRESULT CALLBACK procedimento(HWND janela, UINT msg, WPARAM wparam, LPARAM lparam) noexcept;
  void destroy();

  HWND _janela = nullptr;
  HWND _conteudo = nullptr;
  bool _sairAoFechar = false;
};

// The dark-mode attribute for the current user's "AppsUseLightTheme"; nothing changes when it cannot be read.
void aplicarTema(HWND janela);

}  // namespace skirmara::host
