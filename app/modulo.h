// The one boundary between the window host and the application module: a C entry and a versioned table.
//
// The host dlopen()s (or LoadLibrary()s) data/app.so, looks up `skirmara_modulo`, asks for the version
// it was built against and uses only what the returned table holds. Nothing else crosses.
#pragma once

#include <stdint.h>

#if defined(_WIN32)
#define SKIRMARA_EXPORT __declspec(dllexport)
#else
#define SKIRMARA_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Version of the table below; raise it whenever a field changes meaning or position. A newer version
// only appends fields: a host asks for the newest it knows and falls back to an older one, reading no
// field past that version's end.
#define SKIRMARA_MODULO_VERSAO 2
// The oldest version a host of this build still accepts (it then lacks the fields added since).
#define SKIRMARA_MODULO_VERSAO_MINIMA 1

// Name of the entry the host looks up.
#define SKIRMARA_MODULO_ENTRADA "skirmara_modulo"

// The view embedded in a host-owned native window (used by a host that keeps its own message loop).
typedef struct SkirmaraVista SkirmaraVista;

// Called once, on the host's thread, when the view has produced its first frame.
typedef void (*SkirmaraPrimeiroQuadro)(void* contexto);

typedef struct SkirmaraModulo {
  // The version this table serves: the one the host asked for.
  int32_t versao;

  // Runs the whole application with its own window and event loop; returns the process exit code.
  // argv holds the program's arguments (without the program path) as UTF-8 texts.
  int (*executar)(int argc, const char* const* argv);

  // Embedding: creates the view as a child of the native window `janelaPai` (HWND on Windows)
  // with the given client size in device pixels. Null on failure.
  SkirmaraVista* (*criarVista)(void* janelaPai, int largura, int altura, int argc, const char* const* argv);
  // Reports the first rendered frame once; the host shows its window then.
  void (*aoPrimeiroQuadro)(SkirmaraVista* vista, SkirmaraPrimeiroQuadro chamada, void* contexto);
  // Offers a top-level window message to the view; nonzero when the view handled it (result in *resultado).
  int (*mensagem)(SkirmaraVista* vista, uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* resultado);
  // The host window's client area changed size (device pixels).
  void (*redimensionar)(SkirmaraVista* vista, int largura, int altura);
  // Releases the view and everything it owns; the pointer is invalid afterwards.
  void (*libertar)(SkirmaraVista* vista);

  // ---- version 2 ----

  // After criarVista returned null: the code the process should exit with. 0 when the module stopped on
  // purpose (--help, --version, already printed), 2 for a bad option (its message already printed), 1 when
  // the view could not be created. -1 when the last criarVista succeeded or none ran yet.
  int (*codigoSaida)(void);
  // The system's fonts changed (installed or removed): the view lays its texts out again.
  void (*recarregarFontes)(SkirmaraVista* vista);
} SkirmaraModulo;

// The entry: the module's table when it can serve `versao`, else null. A module serves every version from
// SKIRMARA_MODULO_VERSAO_MINIMA up to its own.
SKIRMARA_EXPORT const SkirmaraModulo* skirmara_modulo(int versao);

typedef const SkirmaraModulo* (*SkirmaraEntrada)(int versao);

// The newest table both sides know, or null: asks from this build's version down to the oldest accepted.
static inline const SkirmaraModulo* skirmara_pedir_tabela(SkirmaraEntrada entrada) {
  for (int v = SKIRMARA_MODULO_VERSAO; v >= SKIRMARA_MODULO_VERSAO_MINIMA; --v) {
    const SkirmaraModulo* t = entrada(v);
    if (t && t->versao == v) return t;
  }
  return 0;
}

// The exit code a table reports after a declined view: 1 when it is too old to say or says nothing.
static inline int skirmara_codigo_saida(const SkirmaraModulo* t) {
  const int c = t && t->versao >= 2 && t->codigoSaida ? t->codigoSaida() : -1;
  return c >= 0 ? c : 1;
}

#ifdef __cplusplus
}
#endif
