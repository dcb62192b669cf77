// A stand-in application module for the Windows host's tests: a plain Win32 child window that draws a frame,
// reports its first frame after a delay and logs what it receives.
//   SKIRMARA_TESTE_REGISTO  file the log lines go to (UTF-8, one per line)
//   SKIRMARA_TESTE_ATRASO   first-frame delay in milliseconds (default 300)
//   SKIRMARA_TESTE_FALHAR   "1": the view cannot be created
// Like the real module it stops on "--help" and "--version" (exit code 0) and on any other argument that
// starts with "--bad" (exit code 2), printing a line for each.
#include <windows.h>

#include <cstdio>
#include <string>

#include "modulo.h"

// State of one view, allocated in criarVista and freed in libertar. The window holds a pointer to
// it in GWLP_USERDATA, which is how the window procedure finds it; the callback and its context
// stay null until aoPrimeiroQuadro stores them.
struct SkirmaraVista {
  HWND janela = nullptr;
  SkirmaraPrimeiroQuadro chamada = nullptr;
  void* contexto = nullptr;
  bool primeiroDado = false;
};

namespace {

constexpr wchar_t kClasse[] = L"SkirmaraModuloTeste";
constexpr UINT_PTR kTemporizador = 1;
constexpr UINT kPrimeiroJa = WM_APP + 1;

// An unset variable gives 0 and one that needs more than the buffer gives the size it needs, so
// both n == 0 and n >= 1024 read as an empty string.
std::wstring ambiente(const wchar_t* nome) {
  wchar_t valor[1024];
  const DWORD n = GetEnvironmentVariableW(nome, valor, 1024);
  return n > 0 && n < 1024 ? std::wstring(valor, n) : std::wstring();
}

// Opens, appends and closes for each line, so a test that reads the file while this process runs
// finds the line as soon as this returns. Without a log path it does nothing.
void registar(const std::string& linha) {
  const std::wstring caminho = ambiente(L"SKIRMARA_TESTE_REGISTO");
  if (caminho.empty()) return;
  if (FILE* f = _wfopen(caminho.c_str(), L"ab")) {
    std::fprintf(f, "%s\n", linha.c_str());
    std::fclose(f);
  }
}

// Two digits per byte, so "plain" gives 706c61696e and an empty text gives "-". The cast to
// unsigned char matters: a negative char would index before the digit table.
std::string hex(const char* s) {
  static const char* d = "0123456789abcdef";
  std::string r;
  for (; *s; ++s) {
    const auto b = static_cast<unsigned char>(*s);
    r += d[b >> 4];
    r += d[b & 15];
  }
  return r.empty() ? "-" : r;
}

// Reports once per view. The flag is set before the callback, so a nested call finds it done, and
// the log line is written first, so whoever sees the callback's effect can already read
// "primeiro". With no callback stored the flag stays false and a later call can still report.
void darPrimeiro(SkirmaraVista* v) {
  if (v->primeiroDado || !v->chamada) return;
  v->primeiroDado = true;
  registar("primeiro");
  v->chamada(v->contexto);
}

void pintar(HWND janela) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(janela, &ps);
  RECT r;
  GetClientRect(janela, &r);
  HBRUSH fundo = CreateSolidBrush(RGB(0x1B, 0x21, 0x30));
  FillRect(dc, &r, fundo);
  DeleteObject(fundo);
  // An 8-pixel orange frame on the edge shows the child covers the whole client area.
  HBRUSH moldura = CreateSolidBrush(RGB(0xF7, 0x93, 0x1A));
  // Each pass draws a one-pixel border one pixel further in, from i = 0 on the edge to i = 7.
  for (int i = 0; i < 8; ++i) {
    RECT m{r.left + i, r.top + i, r.right - i, r.bottom - i};
    FrameRect(dc, &m, moldura);
  }
  DeleteObject(moldura);
  HPEN azul = CreatePen(PS_SOLID, 4, RGB(0x3A, 0xA0, 0xFF));
  HGDIOBJ antiga = SelectObject(dc, azul);
  MoveToEx(dc, r.left + 8, r.top + 8, nullptr);
  LineTo(dc, r.right - 8, r.bottom - 8);
  MoveToEx(dc, r.right - 8, r.top + 8, nullptr);
  LineTo(dc, r.left + 8, r.bottom - 8);
  // The old pen goes back before the delete, because GDI does not free a pen that is still
  // selected into a device context.
  SelectObject(dc, antiga);
  DeleteObject(azul);
  wchar_t texto[96];
  std::swprintf(texto, 96, L"test module %ld \u00d7 %ld", r.right - r.left, r.bottom - r.top);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0xF1, 0xD2, 0x7A));
  DrawTextW(dc, texto, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  EndPaint(janela, &ps);
}

LRESULT CALLBACK procedimento(HWND janela, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Null while CreateWindowExW is still sending its creation messages and again once libertar has
  // cleared it, so handlers test it before use.
  auto* v = reinterpret_cast<SkirmaraVista*>(GetWindowLongPtrW(janela, GWLP_USERDATA));
  switch (msg) {
    case WM_PAINT:
      pintar(janela);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_TIMER:
      if (wparam == kTemporizador) {
        // SetTimer repeats until it is killed; this makes the delay fire once.
        KillTimer(janela, kTemporizador);
        if (v) darPrimeiro(v);
      }
      return 0;
    case kPrimeiroJa:
      if (v) darPrimeiro(v);
      return 0;
    case WM_SIZE:
      InvalidateRect(janela, nullptr, FALSE);
      return 0;
    default:
      return DefWindowProcW(janela, msg, wparam, lparam);
  }
}

int g_codigoSaida = -1;

int codigoSaida() {
  return g_codigoSaida;
}

// Logs the call and its arguments before judging them, so a test sees them even when the result is
// null. The first stopping option decides: for "one --bad" the scan passes index 0 and stops at
// index 1 with code 2.
SkirmaraVista* criarVista(void* pai, int largura, int altura, int argc, const char* const* argv) {
  registar("criar " + std::to_string(largura) + " " + std::to_string(altura));
  registar("argc " + std::to_string(argc));
  for (int i = 0; i < argc; ++i) registar("arg " + std::to_string(i) + " " + hex(argv[i]));
  // Set up front so that the plain null returns further down leave 1 as the exit code.
  g_codigoSaida = 1;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "--version") {
      std::printf("%s\n", a == "--help" ? "Usage: skirmara [options]" : "Skirmara test");
      std::fflush(stdout);
      g_codigoSaida = 0;
      return nullptr;
    }
    if (a.rfind("--bad", 0) == 0) {
      std::fprintf(stderr, "Unknown option: %s\n", a.c_str());
      std::fflush(stderr);
      g_codigoSaida = 2;
      return nullptr;
    }
  }
  if (ambiente(L"SKIRMARA_TESTE_FALHAR") == L"1") return nullptr;

  static bool registada = false;
  HINSTANCE instancia = GetModuleHandleW(nullptr);
  // A class name can be registered once per module instance, so later views skip this; the flag is
  // set after success, which lets a failed registration be tried again.
  if (!registada) {
    WNDCLASSW c{};
    c.lpfnWndProc = procedimento;
    c.hInstance = instancia;
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    c.lpszClassName = kClasse;
    if (!RegisterClassW(&c)) return nullptr;
    registada = true;
  }
  g_codigoSaida = -1;
  auto* v = new SkirmaraVista;
  v->janela = CreateWindowExW(0, kClasse, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, largura, altura,
                              static_cast<HWND>(pai), nullptr, instancia, nullptr);
  if (!v->janela) {
    delete v;
    return nullptr;
  }
  SetWindowLongPtrW(v->janela, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(v));
  return v;
}

void aoPrimeiroQuadro(SkirmaraVista* v, SkirmaraPrimeiroQuadro chamada, void* contexto) {
  if (!v) return;
  v->chamada = chamada;
  v->contexto = contexto;
  const std::wstring atraso = ambiente(L"SKIRMARA_TESTE_ATRASO");
  const UINT ms = atraso.empty() ? 300u : static_cast<UINT>(_wtoi(atraso.c_str()));
  // Posting instead of calling directly makes the callback run from the message loop, after this
  // function has returned. Text that is not a number also gives 0 and takes this path.
  if (ms == 0)
    PostMessageW(v->janela, kPrimeiroJa, 0, 0);
  else
    SetTimer(v->janela, kTemporizador, ms, nullptr);
}

// Logs the chosen messages as four hex digits, so WM_DWMCOLORIZATIONCOLORCHANGED becomes "msg
// 0x0320". It returns 0 and leaves the result pointer untouched.
int mensagem(SkirmaraVista*, uint32_t msg, uintptr_t, intptr_t, intptr_t*) {
  switch (msg) {
    case WM_ACTIVATE:
    case WM_DWMCOLORIZATIONCOLORCHANGED:
    case WM_DPICHANGED:
    case WM_CLOSE:
    case WM_FONTCHANGE:
      char linha[32];
      std::snprintf(linha, sizeof linha, "msg 0x%04x", static_cast<unsigned>(msg));
      registar(linha);
      break;
    default:
      break;
  }
  return 0;
}

void redimensionar(SkirmaraVista*, int largura, int altura) {
  registar("redimensionar " + std::to_string(largura) + " " + std::to_string(altura));
}

void recarregarFontes(SkirmaraVista*) {
  registar("fontes");
}

void libertar(SkirmaraVista* v) {
  registar("libertar");
  if (!v) return;
  // Cleared before DestroyWindow, which sends more messages to the procedure; the view is deleted
  // last.
  SetWindowLongPtrW(v->janela, GWLP_USERDATA, 0);
  DestroyWindow(v->janela);
  delete v;
}

int executar(int, const char* const*) {
  return 0;
}

// Filled by position, so the order here must follow the fields of SkirmaraModulo.
const SkirmaraModulo tabela = {SKIRMARA_MODULO_VERSAO, executar, criarVista,  aoPrimeiroQuadro, mensagem,
                               redimensionar,          libertar, codigoSaida, recarregarFontes};

}  // namespace

extern "C" SKIRMARA_EXPORT const SkirmaraModulo* skirmara_modulo(int versao) {
  return versao == SKIRMARA_MODULO_VERSAO ? &tabela : nullptr;
}
