// The Windows window host `skirmara`: opens the game window and embeds the module from data\ in it.
#include <windows.h>
// After windows.h, which they need.
#include <io.h>
#include <objbase.h>

#include <cstdio>

#include "argumentos.h"
#include "host_window.h"
#include "projeto.h"

namespace {

bool saidaValida(FILE* f) {
  const int fd = _fileno(f);
  return fd >= 0 && _get_osfhandle(fd) != -1;
}

// The error stream falls back to a copy of the output when the console device cannot be opened for it.
void reabrir(FILE* f, int fd) {
  if (!std::freopen("CONOUT$", "w", f) && fd == 2 && saidaValida(stdout)) _dup2(_fileno(stdout), 2);
  std::setvbuf(f, nullptr, _IONBF, 0);
}

// Output goes to the console the program was started from; a new console only under a debugger, so a
// double-click opens none. Streams already redirected (to a pipe or file) are kept.
void prepararConsola() {
  const bool herdada = AttachConsole(ATTACH_PARENT_PROCESS);
  const bool nova = !herdada && IsDebuggerPresent() && AllocConsole();
  if (!herdada && !nova) return;
  if (nova || !saidaValida(stdout)) reabrir(stdout, 1);
  if (nova || !saidaValida(stderr)) reabrir(stderr, 2);
  std::fflush(stdout);
  std::fflush(stderr);
}

}  // namespace

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
  using namespace skirmara::host;
  prepararConsola();
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  auto projeto = DescricaoProjeto::aPartirDe(L"data");
  projeto.argumentos = argumentosDaLinha(GetCommandLineW());

  int codigo = 0;
  {
    HostWindow janela(projeto);
    if (!janela.create(L"Skirmara", {10, 10}, {1280, 720})) {
      // 1 for a failure; the module's own code when it stopped on an option (--help, --version, a bad one).
      codigo = janela.codigoSaida();
    } else {
      janela.setQuitOnClose(true);
      MSG msg;
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return codigo;
}
