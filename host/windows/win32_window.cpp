/*
 * Wraps one native window in an object and routes its messages to virtual methods. Creation passes
 * the object's pointer to the window procedure, which stores it in the window and from then on
 * dispatches through it. Closing the window and destroying the object both pass through destroy(),
 * which gives the derived class its chance to release the content first. The window class is
 * shared by all objects and registered by the first create().
 */
#include "win32_window.h"

#include <dwmapi.h>

namespace skirmara::host {

namespace {

constexpr wchar_t kClasse[] = L"SKIRMARA_JANELA";
constexpr int kIconeAplicacao = 101;
// Older SDKs lack the name; the value is stable since Windows 10 20H1.
constexpr DWORD kModoEscuroImersivo = 20;

// Counts objects, not windows: an object whose window was closed still counts.
int g_janelasVivas = 0;
bool g_classeRegistada = false;

// DPI of a monitor: the per-monitor query where the system has it (Windows 8.1+), else the screen's.
UINT dpiDoMonitor(HMONITOR monitor) {
  using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  // Looked up once, on the first call; the library stays loaded because the pointer is kept for
  // the life of the process.
  static const auto consulta = [] {
    HMODULE shcore = LoadLibraryW(L"Shcore.dll");
    return shcore ? reinterpret_cast<GetDpiForMonitorFn>(
                        reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                  : nullptr;
  }();
  UINT x = 0, y = 0;
  if (consulta && monitor && SUCCEEDED(consulta(monitor, 0 /* effective DPI */, &x, &y)) && x > 0) return x;
  HDC ecra = GetDC(nullptr);
  const int dpi = ecra ? GetDeviceCaps(ecra, LOGPIXELSX) : 96;
  if (ecra) ReleaseDC(nullptr, ecra);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

// Rounds toward zero: 10 at a scale of 1.25 gives 12.
int escalar(int valor, double escala) {
  return static_cast<int>(valor * escala);
}

// Has to run while WM_NCCREATE is being handled. The function is looked up at run time, so systems
// without it just skip the step.
void ativarEscalaNaoCliente(HWND janela) {
  using Fn = BOOL(WINAPI*)(HWND);
  HMODULE user32 = GetModuleHandleW(L"User32.dll");
  if (!user32) return;
  if (auto f =
          reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling"))))
    f(janela);
}

}  // namespace

void aplicarTema(HWND janela) {
  DWORD valor = 0;
  DWORD tamanho = sizeof(valor);
  if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                   L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &valor, &tamanho) != ERROR_SUCCESS)
    return;
  const BOOL escuro = valor == 0;
  DwmSetWindowAttribute(janela, kModoEscuroImersivo, &escuro, sizeof(escuro));
  // The previous value's low bit is dropped, the count raised and the new bit added. A first dark
  // request stores 3 (count 1, dark); a light one after it stores 4 (count 2, light).
  const auto anterior = reinterpret_cast<uintptr_t>(GetPropW(janela, kPropriedadeTema));
  SetPropW(janela, kPropriedadeTema,
           reinterpret_cast<HANDLE>((((anterior >> 1) + 1) << 1) | static_cast<uintptr_t>(escuro ? 1 : 0)));
}

Win32Window::Win32Window() {
  ++g_janelasVivas;
}

Win32Window::~Win32Window() {
  --g_janelasVivas;
  // Virtual calls made from here reach this class's onDestroy, not an override, so a derived class
  // must release its own content in its own destructor.
  destroy();
}

bool Win32Window::create(const std::wstring& titulo, Ponto origem, Tamanho tamanho) {
  destroy();
  if (!g_classeRegistada) {
    WNDCLASSW classe{};
    classe.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    classe.lpszClassName = kClasse;
    classe.style = CS_HREDRAW | CS_VREDRAW;
    classe.hInstance = GetModuleHandleW(nullptr);
    classe.hIcon = LoadIconW(classe.hInstance, MAKEINTRESOURCEW(kIconeAplicacao));
    classe.lpfnWndProc = &Win32Window::procedimento;
    if (!RegisterClassW(&classe)) return false;
    g_classeRegistada = true;
  }

  const POINT ponto{origem.x, origem.y};
  // 96 DPI is a scale of 1: on a 144 DPI monitor the scale is 1.5 and a width of 1280 becomes
  // 1920.
  const double escala = dpiDoMonitor(MonitorFromPoint(ponto, MONITOR_DEFAULTTONEAREST)) / 96.0;
  HWND janela =
      CreateWindowW(kClasse, titulo.c_str(), WS_OVERLAPPEDWINDOW, escalar(origem.x, escala),
                    escalar(origem.y, escala), escalar(tamanho.largura, escala),
                    escalar(tamanho.altura, escala), nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (!janela) return false;
  aplicarTema(janela);
  // When onCreate fails the hidden window still exists; the next create() or the destructor
  // removes it.
  return onCreate();
}

bool Win32Window::show() {
  // ShowWindow returns the earlier visibility, not success, so its result is discarded and true
  // means there was a window to show.
  return _janela && (ShowWindow(_janela, SW_SHOWNORMAL), true);
}

LRESULT CALLBACK Win32Window::procedimento(HWND janela, UINT msg, WPARAM wparam, LPARAM lparam) noexcept {
  if (msg == WM_NCCREATE) {
    auto* criacao = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* objeto = static_cast<Win32Window*>(criacao->lpCreateParams);
    SetWindowLongPtrW(janela, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(objeto));
    ativarEscalaNaoCliente(janela);
    // Set here because further messages arrive before CreateWindowW returns, and their handlers
    // may need the handle.
    objeto->_janela = janela;
    return DefWindowProcW(janela, msg, wparam, lparam);
  }
  // Null for messages sent before WM_NCCREATE; those get the default handling.
  auto* objeto = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(janela, GWLP_USERDATA));
  // The pointer was read above, so the object still handles this last message, while nothing later
  // can reach it through the window.
  if (msg == WM_NCDESTROY) SetWindowLongPtrW(janela, GWLP_USERDATA, 0);
  if (objeto) return objeto->messageHandler(janela, msg, wparam, lparam);
  return DefWindowProcW(janela, msg, wparam, lparam);
}

LRESULT Win32Window::messageHandler(HWND janela, UINT msg, WPARAM wparam, LPARAM lparam) noexcept {
  switch (msg) {
    case WM_DESTROY:
      // Cleared first so that destroy() does not call DestroyWindow on a window already being
      // destroyed.
      _janela = nullptr;
      destroy();
      if (_sairAoFechar) PostQuitMessage(0);
      return 0;
    case WM_SIZE:
      if (_conteudo) {
        const RECT r = clientRect();
        MoveWindow(_conteudo, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
      }
      return 0;
    case WM_ACTIVATE:
      if (_conteudo) SetFocus(_conteudo);
      return 0;
    case WM_DPICHANGED: {
      const auto* sugerido = reinterpret_cast<const RECT*>(lparam);
      // A size change here brings a WM_SIZE, which refits the content.
      SetWindowPos(janela, nullptr, sugerido->left, sugerido->top, sugerido->right - sugerido->left,
                   sugerido->bottom - sugerido->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_DWMCOLORIZATIONCOLORCHANGED:
      aplicarTema(janela);
      return 0;
    case WM_SETTINGCHANGE:
      // The light/dark switch announces itself as "ImmersiveColorSet".
      if (lparam && lstrcmpW(reinterpret_cast<const wchar_t*>(lparam), L"ImmersiveColorSet") == 0)
        aplicarTema(janela);
      return DefWindowProcW(janela, msg, wparam, lparam);
    default:
      return DefWindowProcW(janela, msg, wparam, lparam);
  }
}

bool Win32Window::onCreate() {
  return true;
}

void Win32Window::onDestroy() {}

void Win32Window::setChildContent(HWND filho) {
  _conteudo = filho;
  if (!filho) return;
  SetParent(filho, _janela);
  const RECT r = clientRect();
  MoveWindow(filho, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  SetFocus(filho);
}

RECT Win32Window::clientRect() const {
  RECT r{};
  if (_janela) GetClientRect(_janela, &r);
  return r;
}

void Win32Window::destroy() {
  // Runs while the window handle is still held. It can run more than once per window, since
  // DestroyWindow sends WM_DESTROY, which comes back here, so overrides must tolerate repeats.
  onDestroy();
  _conteudo = nullptr;
  if (_janela) {
    HWND janela = _janela;
    _janela = nullptr;
    DestroyWindow(janela);
  }
  if (g_janelasVivas == 0 && g_classeRegistada) {
    UnregisterClassW(kClasse, GetModuleHandleW(nullptr));
    g_classeRegistada = false;
  }
}

}  // namespace skirmara::host
