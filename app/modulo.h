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

// Version of the table below; raise it whenever a field changes meaning or position.
#define SKIRMARA_MODULO_VERSAO 1

// Name of the entry the host looks up.
#define SKIRMARA_MODULO_ENTRADA "skirmara_modulo"

// The view embedded in a host-owned native window (used by a host that keeps its own message loop).
typedef struct SkirmaraVista SkirmaraVista;

// Called once, on the host's thread, when the view has produced its first frame.
typedef void (*SkirmaraPrimeiroQuadro)(void* contexto);

typedef struct SkirmaraModulo {
  // Always SKIRMARA_MODULO_VERSAO of the module's own build; the host refuses any other.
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
} SkirmaraModulo;

// The entry: the module's table when it can serve `versao`, else null.
SKIRMARA_EXPORT const SkirmaraModulo* skirmara_modulo(int versao);

typedef const SkirmaraModulo* (*SkirmaraEntrada)(int versao);

#ifdef __cplusplus
}
#endif
