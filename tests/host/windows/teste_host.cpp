// The Windows host's tests, run under wine (or on Windows): they start the real skirmara.exe with the test
// module as data\app.so and watch its window from outside.
//   teste_host [DPI]   runs every test, expecting the monitor at DPI (default 96)
//   teste_host medir   prints the median time from start to the window shown over five runs
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "argumentos.h"
#include "win32_window.h"

namespace {

using skirmara::host::argumentosDaLinha;
using skirmara::host::kMaxCaracteresArgumento;
using skirmara::host::paraUtf8;

// Failed checks over the whole run. main compares it before and after each test to decide whether
// that test passed.
int g_falhas = 0;

// A failed check is printed and counted but the test goes on, so tests return by themselves where
// later lines need the result. The do/while makes it one statement, usable in an unbraced if/else,
// and a condition with commas inside braces needs its own parentheses.
#define VERIFICAR(cond, ...)                                          \
  do {                                                                \
    if (!(cond)) {                                                    \
      std::printf("  FAILED %s:%d: %s: ", __FILE__, __LINE__, #cond); \
      std::printf(__VA_ARGS__);                                       \
      std::printf("\n");                                              \
      ++g_falhas;                                                     \
    }                                                                 \
  } while (0)

// The folder of the running test program, without a trailing separator; the files to install are
// copied from there, whatever the working directory is.
std::wstring pastaDoTeste() {
  wchar_t c[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, c, MAX_PATH);
  std::wstring s(c, n);
  return s.substr(0, s.find_last_of(L"\\/"));
}

// A fresh install: skirmara.exe and the test module as data\app.so in a temporary folder.
struct Instalacao {
  std::wstring raiz, exe, registo;
  // The process id keeps parallel runs apart and the tick count separates installs made at
  // different times in one run.
  Instalacao() {
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    raiz = std::wstring(tmp) + L"skirmara_teste_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
           std::to_wstring(GetTickCount64());
    CreateDirectoryW(raiz.c_str(), nullptr);
    CreateDirectoryW((raiz + L"\\data").c_str(), nullptr);
    exe = raiz + L"\\skirmara.exe";
    registo = raiz + L"\\registo.txt";
    CopyFileW((pastaDoTeste() + L"\\skirmara.exe").c_str(), exe.c_str(), FALSE);
    CopyFileW((pastaDoTeste() + L"\\host_teste\\app.so").c_str(), (raiz + L"\\data\\app.so").c_str(), FALSE);
  }
  // Reads the log afresh on each call, so the result grows while the module runs. A log that does
  // not exist yet gives an empty list.
  std::vector<std::string> linhas() const {
    std::ifstream f(registo.c_str());
    std::vector<std::string> r;
    for (std::string l; std::getline(f, l);) r.push_back(l);
    return r;
  }
  // Compares whole lines: "criar 900 500" does not match a line that merely starts with it.
  bool tem(const std::string& linha) const {
    const auto l = linhas();
    return std::find(l.begin(), l.end(), linha) != l.end();
  }
};

// One started host and the owner of its two handles. `ok` tells whether the start worked; when it
// is false there is no process to wait on, so callers check it first.
struct Processo {
  PROCESS_INFORMATION pi{};
  bool ok = false;
  LARGE_INTEGER inicio{};
  // Starts `exe` with the rest of the command line after the quoted program path.
  // With `capturar`, its output and error streams go to saida.txt and erros.txt in the install.
  Processo(const Instalacao& inst, const std::wstring& resto, const std::wstring& atraso = L"300",
           bool falhar = false, bool capturar = false) {
    // The child inherits this process's environment when it is created, so the three variables
    // must be set before CreateProcessW.
    SetEnvironmentVariableW(L"SKIRMARA_TESTE_REGISTO", inst.registo.c_str());
    SetEnvironmentVariableW(L"SKIRMARA_TESTE_ATRASO", atraso.c_str());
    // A null value removes the variable, so a failing run does not make the next one fail as well.
    SetEnvironmentVariableW(L"SKIRMARA_TESTE_FALHAR", falhar ? L"1" : nullptr);
    // The quotes keep a temporary path with spaces together as the program name.
    std::wstring linha = L"\"" + inst.exe + L"\"" + (resto.empty() ? L"" : L" " + resto);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    HANDLE saida = INVALID_HANDLE_VALUE, erros = INVALID_HANDLE_VALUE;
    if (capturar) {
      // The handles must be marked inheritable here and CreateProcessW must be told to inherit,
      // which it is when capturar is set; without both the child could not write to the files.
      SECURITY_ATTRIBUTES herdar{sizeof herdar, nullptr, TRUE};
      saida = CreateFileW((inst.raiz + L"\\saida.txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ, &herdar,
                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      erros = CreateFileW((inst.raiz + L"\\erros.txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ, &herdar,
                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      si.dwFlags = STARTF_USESTDHANDLES;
      si.hStdInput = nullptr;
      si.hStdOutput = saida;
      si.hStdError = erros;
    }
    // Taken just before the start, so the times in medir include the creation of the process.
    QueryPerformanceCounter(&inicio);
    // CreateProcessW may write into the command line it is given, hence the mutable buffer of a
    // local string.
    ok = CreateProcessW(inst.exe.c_str(), linha.data(), nullptr, nullptr, capturar ? TRUE : FALSE, 0, nullptr,
                        inst.raiz.c_str(), &si, &pi);
    // The child has its own inherited copies, so closing these does not cut its output.
    if (saida != INVALID_HANDLE_VALUE) CloseHandle(saida);
    if (erros != INVALID_HANDLE_VALUE) CloseHandle(erros);
  }
  // A host that is still running is ended with code 99. TerminateProcess returns before the
  // process is gone, so the wait follows in either case, for five seconds at most, before the
  // handles are closed.
  ~Processo() {
    if (!ok) return;
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi.hProcess, 99);
    WaitForSingleObject(pi.hProcess, 5000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  bool terminou() const { return WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; }
  // Waits for the end and gives the exit code, or 0xDEAD when the process is still running after
  // the wait, a value none of the tests expects.
  DWORD codigo(DWORD esperaMs = 10000) const {
    if (WaitForSingleObject(pi.hProcess, esperaMs) != WAIT_OBJECT_0) return 0xDEAD;
    DWORD c = 0;
    GetExitCodeProcess(pi.hProcess, &c);
    return c;
  }
};

// What janelaDe looks for and what it found, passed through the LPARAM because EnumWindows takes a
// plain function that cannot capture.
struct Procura {
  DWORD pid;
  HWND janela;
};

// The host's top-level window of process `pid`, shown or not.
HWND janelaDe(DWORD pid) {
  Procura procura{pid, nullptr};
  EnumWindows(
      [](HWND h, LPARAM l) -> BOOL {
        auto* p = reinterpret_cast<Procura*>(l);
        DWORD dono = 0;
        GetWindowThreadProcessId(h, &dono);
        wchar_t classe[64];
        // The class is compared as well as the process, since a process can own other top-level
        // windows, such as those the system creates for it. Returning FALSE ends the enumeration
        // at the first match.
        if (dono == p->pid && GetClassNameW(h, classe, 64) && std::wstring(classe) == L"SKIRMARA_JANELA") {
          p->janela = h;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&procura));
  return procura.janela;
}

// Tries the condition about every 5 ms. Just the nominal sleep is counted, so the real wait can be
// longer than ms. The last call catches a condition that came true during the final sleep.
bool esperar(const std::function<bool()>& cond, int ms = 10000) {
  for (int t = 0; t < ms; t += 5) {
    if (cond()) return true;
    Sleep(5);
  }
  return cond();
}

// Writes the user's app theme, 0 for dark and 1 for light. Writing the registry sends no message
// to windows, so the tests send the matching message themselves afterwards.
void definirTemaClaro(DWORD valor) {
  RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                  L"AppsUseLightTheme", REG_DWORD, &valor, sizeof valor);
}

// Reads the number the host keeps as a window property. Bit 0 is set when dark was requested and
// the bits above count the requests: a first request for dark is 3, and a second one for light is
// 4. A window without the property gives 0.
uintptr_t tema(HWND h) {
  return reinterpret_cast<uintptr_t>(GetPropW(h, skirmara::host::kPropriedadeTema));
}

// Must encode as the test module's own hex does, "-" for empty included, because the expected
// lines are compared with what the module logged.
std::string hex(const std::string& s) {
  static const char* d = "0123456789abcdef";
  std::string r;
  for (unsigned char b : s) {
    r += d[b >> 4];
    r += d[b & 15];
  }
  return r.empty() ? "-" : r;
}

// ---- tests ----

void argumentosConvertidos() {
  struct Caso {
    std::wstring entrada;
    std::string esperado;
  };
  // The emoji is two UTF-16 units on Windows and becomes four UTF-8 bytes. Half a pair, high or
  // low, makes the whole text empty and not just the bad unit, while a text that is too long keeps
  // its start.
  const std::vector<Caso> casos = {
      {L"plain", "plain"},
      {L"na\u00efve a\u00e7\u00e3o \U0001F3AE", "na\xc3\xafve a\xc3\xa7\xc3\xa3o \xf0\x9f\x8e\xae"},
      {std::wstring(L"a") + wchar_t(0xD800) + L"b", ""},
      {std::wstring(1, wchar_t(0xDC00)), ""},
      {std::wstring(40000, L'x'), std::string(kMaxCaracteresArgumento, 'x')},
      {L"", ""},
  };
  for (const auto& c : casos) {
    const std::string r = paraUtf8(c.entrada.c_str());
    VERIFICAR(r == c.esperado, "input of %zu chars gave %zu bytes", c.entrada.size(), r.size());
  }
  // The program path is dropped, quotes hold "two three" together and an empty pair of quotes
  // still counts as an argument.
  const auto partes = argumentosDaLinha(L"\"C:\\a b\\skirmara.exe\" one \"two three\" \"\"");
  VERIFICAR((partes == std::vector<std::string>{"one", "two three", ""}), "split into %zu", partes.size());
  VERIFICAR(argumentosDaLinha(L"skirmara.exe").empty(), "program path alone");
}

// Follows arguments from a real command line to the module, which logs each one as hex. The start
// is tried with the 40000-character argument first and repeated without it when the system
// refuses, so the first three arguments are checked either way.
void argumentosChegamAoModulo() {
  Instalacao inst;
  const std::wstring surrogado(1, wchar_t(0xD83C));
  const std::wstring longo(40000, L'y');
  // A command line is at most 32767 characters on Windows, so the long argument reaches the host only
  // where the system allows it; the cut itself is covered by argumentosConvertidos.
  const std::wstring base = L"plain \"na\u00efve \U0001F3AE\" " + surrogado;
  // Optional so that a second start can replace the first in place; copying a Processo would close
  // the same handles twice.
  std::optional<Processo> p;
  p.emplace(inst, base + L" " + longo, L"0");
  const bool longoPassou = p->ok;
  if (!longoPassou) {
    p.reset();
    p.emplace(inst, base, L"0");
  }
  VERIFICAR(p->ok, "CreateProcess failed: %lu", GetLastError());
  if (!p->ok) return;
  // The module logs its arguments while creating the view, before it can report a frame, so once
  // the window is visible the argument lines are all there.
  VERIFICAR(esperar([&] {
              HWND h = janelaDe(p->pi.dwProcessId);
              return h && IsWindowVisible(h);
            }),
            "shown");
  const auto l = inst.linhas();
  std::vector<std::string> args;
  for (const auto& s : l)
    if (s.rfind("arg ", 0) == 0) args.push_back(s);
  std::printf("  (the 40000-character argument %s)\n",
              longoPassou ? "went through the command line" : "is longer than a command line may be");
  VERIFICAR(args.size() >= 3, "module got %zu arguments", args.size());
  if (args.size() >= 3) {
    VERIFICAR(args[0] == "arg 0 " + hex("plain"), "%s", args[0].c_str());
    VERIFICAR(args[1] == "arg 1 " + hex("na\xc3\xafve \xf0\x9f\x8e\xae"), "%s", args[1].c_str());
    // The unpaired surrogate arrives as an empty argument and keeps its place, which "-" makes
    // visible in the log.
    VERIFICAR(args[2] == "arg 2 -", "unpaired surrogate: %s", args[2].c_str());
  }
  // The system may shorten the command line itself (wine keeps 32767 characters of it in all); what arrives
  // is the start of the argument and never longer than the host reads.
  if (longoPassou && args.size() >= 4) {
    const std::string prefixo = "arg 3 ";
    // The min keeps substr from throwing when the line is shorter than the prefix.
    const std::string corpo = args[3].substr(std::min(args[3].size(), prefixo.size()));
    // Two digits per byte, and "y" is one byte in UTF-8, so this is also the number of characters.
    const size_t bytes = corpo.size() / 2;
    std::printf("  (the long argument arrived with %zu characters)\n", bytes);
    VERIFICAR(args[3].rfind(prefixo, 0) == 0 && bytes > 0 &&
                  bytes <= static_cast<size_t>(kMaxCaracteresArgumento) &&
                  corpo == hex(std::string(bytes, 'y')),
              "long argument: %zu characters", bytes);
  }
  PostMessageW(janelaDe(p->pi.dwProcessId), WM_CLOSE, 0, 0);
  VERIFICAR(p->codigo() == 0, "exit code");
}

// Takes one window from hidden to closed, and each part builds on the state left by the one
// before. The dark theme is written before the start because the host reads it when it creates the
// window.
void cicloDaJanela(int dpi) {
  Instalacao inst;
  definirTemaClaro(0);
  // The 600 ms delay leaves time to find the window and check that it is still hidden.
  Processo p(inst, L"", L"600");
  VERIFICAR(p.ok, "CreateProcess");
  if (!p.ok) return;
  HWND h = nullptr;
  VERIFICAR(esperar([&] { return (h = janelaDe(p.pi.dwProcessId)) != nullptr; }), "window created");
  if (!h) return;
  // Before the module's first frame the window exists but is not shown.
  VERIFICAR(!inst.tem("primeiro") && !IsWindowVisible(h), "hidden before the first frame");
  VERIFICAR(esperar([&] { return IsWindowVisible(h) != FALSE; }), "shown after the first frame");
  VERIFICAR(inst.tem("primeiro"), "shown only once the module reported its frame");

  wchar_t titulo[64] = {};
  GetWindowTextW(h, titulo, 64);
  VERIFICAR(std::wstring(titulo) == L"Skirmara", "title");

  // Scales a size given at 96 DPI and drops the fraction: at 144 DPI 10 becomes 15 and 1280
  // becomes 1920.
  const auto s = [dpi](int v) { return static_cast<int>(v * (dpi / 96.0)); };
  RECT r{};
  GetWindowRect(h, &r);
  VERIFICAR(r.left == s(10) && r.top == s(10) && r.right - r.left == s(1280) && r.bottom - r.top == s(720),
            "window at %ld,%ld size %ldx%ld at %d DPI", r.left, r.top, r.right - r.left, r.bottom - r.top,
            dpi);

  HWND filho = GetWindow(h, GW_CHILD);
  VERIFICAR(filho != nullptr, "the module's view is the child");
  RECT c{}, f{};
  GetClientRect(h, &c);
  if (filho) GetClientRect(filho, &f);
  VERIFICAR(f.right == c.right && f.bottom == c.bottom, "child %ldx%ld, client %ldx%ld", f.right, f.bottom,
            c.right, c.bottom);
  // The module logs the size it was asked for, so this proves that the view was created at the
  // client size and not resized to it later.
  VERIFICAR(inst.tem("criar " + std::to_string(c.right) + " " + std::to_string(c.bottom)),
            "view created at the client size");

  // Resizing: the child follows the client rectangle and the module hears the new size.
  SetWindowPos(h, nullptr, 0, 0, s(900), s(500), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  GetClientRect(h, &c);
  if (filho) GetClientRect(filho, &f);
  VERIFICAR(f.right == c.right && f.bottom == c.bottom && c.right > 0,
            "after resize child %ldx%ld, client %ldx%ld", f.right, f.bottom, c.right, c.bottom);
  VERIFICAR(inst.tem("redimensionar " + std::to_string(c.right) + " " + std::to_string(c.bottom)),
            "module told the new size");

  // Theme: dark requested at creation (light theme off), re-requested when the colourisation changes.
  const uintptr_t t0 = tema(h);
  VERIFICAR((t0 & 1) == 1 && (t0 >> 1) >= 1, "dark mode requested at creation (seam %lu)",
            static_cast<unsigned long>(t0));
  definirTemaClaro(1);
  // SendMessageW returns after the host has handled the message, so the property can be read at
  // once. If t0 was 3, t1 must be 4: one request more, with the dark bit clear.
  SendMessageW(h, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
  const uintptr_t t1 = tema(h);
  VERIFICAR((t1 & 1) == 0 && (t1 >> 1) == (t0 >> 1) + 1, "light requested after the change (seam %lu)",
            static_cast<unsigned long>(t1));
  definirTemaClaro(0);
  SendMessageW(h, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
  VERIFICAR((tema(h) & 1) == 1, "dark again");

  // The light/dark switch: only the "ImmersiveColorSet" setting change reads the theme again.
  struct Mudanca {
    const wchar_t* area;  // the setting's name in lParam (null: none)
    DWORD claro;
    // Whether the host must ask for the theme again: the count goes up by one if so, and the whole
    // property stays equal if not.
    bool relido;
  };
  // The order matters. After the first row the window is light, and the next two write dark
  // without the right name, so a host that read the theme there would change both the bit and the
  // count. The last row then picks dark up.
  const Mudanca mudancas[] = {
      {L"ImmersiveColorSet", 1, true},
      {L"intl", 0, false},
      {nullptr, 0, false},
      {L"ImmersiveColorSet", 0, true},
  };
  for (const auto& m : mudancas) {
    const uintptr_t antes = tema(h);
    definirTemaClaro(m.claro);
    // The name is a pointer in this process; the system carries the string across for
    // WM_SETTINGCHANGE, so the host can read it.
    SendMessageW(h, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(m.area));
    const uintptr_t depois = tema(h);
    const std::string area = m.area ? paraUtf8(m.area) : std::string("(none)");
    if (m.relido)
      VERIFICAR((depois >> 1) == (antes >> 1) + 1 && (depois & 1) == (m.claro == 0 ? 1u : 0u),
                "%s: theme read again (seam %lu -> %lu)", area.c_str(), static_cast<unsigned long>(antes),
                static_cast<unsigned long>(depois));
    else
      VERIFICAR(depois == antes, "%s: theme left alone (seam %lu -> %lu)", area.c_str(),
                static_cast<unsigned long>(antes), static_cast<unsigned long>(depois));
  }
  definirTemaClaro(0);

  // Fonts installed or removed: the view is told to lay its texts out again.
  VERIFICAR(!inst.tem("fontes"), "no font reload before the change");
  SendMessageW(h, WM_FONTCHANGE, 0, 0);
  VERIFICAR(inst.tem("fontes"), "the view reloads its fonts on WM_FONTCHANGE");
  VERIFICAR(inst.tem("msg 0x0320"), "top-level messages reach the module");

  // Closing destroys the window, releases the view and ends the loop with 0.
  PostMessageW(h, WM_CLOSE, 0, 0);
  VERIFICAR(p.codigo() == 0, "exit code on close");
  VERIFICAR(inst.tem("libertar"), "view released");
}

// Reads the bytes as they are, line ends included; a file that cannot be opened gives an empty
// text.
std::string lerFicheiro(const std::wstring& caminho) {
  std::ifstream f(caminho.c_str(), std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Options the module stops on end the host with the module's code, before any window is shown, and the
// module's text is all the host prints.
void opcoesQueParam() {
  struct Caso {
    const wchar_t* argumentos;
    DWORD codigo;
    const char* saida;  // a part of stdout ("" for none)
    const char* erros;  // a part of stderr ("" for none)
  };
  // The last case puts the option after a plain argument, so stopping does not depend on it coming
  // first.
  const Caso casos[] = {
      {L"--help", 0, "Usage: skirmara", ""},
      {L"--version", 0, "Skirmara", ""},
      {L"--bad-option", 2, "", "Unknown option: --bad-option"},
      {L"one --bad \"x y\"", 2, "", "Unknown option: --bad"},
  };
  for (const auto& c : casos) {
    Instalacao inst;
    bool mostrada = false;
    DWORD codigo = 0xDEAD;
    {
      // Started in an inner block so that the process has ended and its handles are closed before
      // the captured files are read. With no delay, a view created by mistake would show its
      // window soon.
      Processo p(inst, c.argumentos, L"0", false, true);
      VERIFICAR(p.ok, "CreateProcess");
      if (!p.ok) continue;
      esperar([&] {
        HWND h = janelaDe(p.pi.dwProcessId);
        // Remembers a window seen in any poll, even if it is gone again by the next.
        mostrada = mostrada || (h && IsWindowVisible(h));
        return p.terminou();
      });
      codigo = p.codigo();
    }
    const std::string saida = lerFicheiro(inst.raiz + L"\\saida.txt");
    const std::string erros = lerFicheiro(inst.raiz + L"\\erros.txt");
    const std::string nome = paraUtf8(c.argumentos);
    VERIFICAR(codigo == c.codigo, "%s: exit code %lu", nome.c_str(), static_cast<unsigned long>(codigo));
    VERIFICAR(!mostrada, "%s: no window shown", nome.c_str());
    VERIFICAR(saida.find(c.saida) != std::string::npos, "%s: stdout \"%s\"", nome.c_str(), saida.c_str());
    VERIFICAR(erros.find(c.erros) != std::string::npos, "%s: stderr \"%s\"", nome.c_str(), erros.c_str());
    VERIFICAR(erros.find("Failed to create view controller.") == std::string::npos,
              "%s: reported as a failure: %s", nome.c_str(), erros.c_str());
  }
}

// With the failure variable set the module returns no view after logging the call and leaves 1 as
// its exit code, which the host must end with.
void falhaDoModulo() {
  Instalacao inst;
  Processo p(inst, L"", L"0", true);
  VERIFICAR(p.ok, "CreateProcess");
  if (!p.ok) return;
  bool mostrada = false;
  esperar([&] {
    HWND h = janelaDe(p.pi.dwProcessId);
    mostrada = mostrada || (h && IsWindowVisible(h));
    return p.terminou();
  });
  VERIFICAR(p.codigo() == 1, "exit code when the view fails");
  VERIFICAR(!mostrada, "no window shown");
  // Any line is enough, since the module logs the call before it fails.
  VERIFICAR(inst.tem("criar 0 0") || !inst.linhas().empty(), "the module was asked");
}

void semModulo() {
  Instalacao inst;
  DeleteFileW((inst.raiz + L"\\data\\app.so").c_str());
  Processo p(inst, L"");
  // The codigo call waits for the host to end and is skipped when the start failed, as there is no
  // process to wait on.
  VERIFICAR(p.ok && p.codigo() == 1, "exit code without a module");
}

// Five starts, each from its own install and with no module delay. A start that fails, or a window
// not shown within 20 seconds, ends the measurement with 1 and prints no times.
int medir() {
  std::vector<double> tempos;
  LARGE_INTEGER freq;
  QueryPerformanceFrequency(&freq);
  for (int i = 0; i < 5; ++i) {
    Instalacao inst;
    Processo p(inst, L"", L"0");
    if (!p.ok) return 1;
    HWND h = nullptr;
    if (!esperar(
            [&] {
              h = janelaDe(p.pi.dwProcessId);
              return h && IsWindowVisible(h);
            },
            20000))
      return 1;
    LARGE_INTEGER fim;
    QueryPerformanceCounter(&fim);
    // Counter ticks to milliseconds: 2,500,000 ticks at 10,000,000 per second are 250 ms. Polling
    // adds up to about one 5 ms sleep.
    tempos.push_back(1000.0 * static_cast<double>(fim.QuadPart - p.inicio.QuadPart) /
                     static_cast<double>(freq.QuadPart));
    PostMessageW(h, WM_CLOSE, 0, 0);
    // Waits for this host to end so that it does not slow the next run down.
    p.codigo();
  }
  std::sort(tempos.begin(), tempos.end());
  std::printf("start to window shown (ms):");
  for (double t : tempos) std::printf(" %.1f", t);
  // Index 2 is the middle of five sorted times and must change with the number of runs.
  std::printf("\nmedian %.1f ms\n", tempos[2]);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Unbuffered, so what was printed is not lost if a test crashes the program.
  setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc > 1 && std::string(argv[1]) == "medir") return medir();
  const int dpi = argc > 1 ? std::atoi(argv[1]) : 96;
  struct Teste {
    const char* nome;
    std::function<void()> correr;
  };
  std::vector<Teste> testes = {
      {"WindowLifecycle", [dpi] { cicloDaJanela(dpi); }},
  };
  // The other tests do not depend on the DPI, so a run at another value repeats just the window
  // test. The two argument tests are put at the front and run before any window is measured.
  if (dpi == 96) {
    testes.insert(testes.begin(), {{"ArgumentsConverted", argumentosConvertidos},
                                   {"ArgumentsReachTheModule", argumentosChegamAoModulo}});
    testes.push_back({"ModuleFailureExitsOne", falhaDoModulo});
    testes.push_back({"StoppingOptionsExitWithTheModulesCode", opcoesQueParam});
    testes.push_back({"MissingModuleExitsOne", semModulo});
  }
  int passaram = 0, falharam = 0;
  for (const auto& t : testes) {
    // The count is kept over the whole run, so the test passed if it did not move while the test
    // ran.
    const int antes = g_falhas;
    std::printf("[ RUN  ] %s (%d DPI)\n", t.nome, dpi);
    t.correr();
    const bool ok = g_falhas == antes;
    std::printf("[ %s ] %s\n", ok ? " OK " : "FAIL", t.nome);
    (ok ? passaram : falharam)++;
  }
  std::printf("%d passed, %d failed\n", passaram, falharam);
  return falharam == 0 ? 0 : 1;
}
