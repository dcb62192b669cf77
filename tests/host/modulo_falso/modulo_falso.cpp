// A stand-in application module for the host's tests: prints its arguments and exits with a chosen code.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "modulo.h"

namespace {

int executar(int argc, const char* const* argv) {
  std::printf("argc=%d\n", argc);
  for (int i = 0; i < argc; ++i) std::printf("arg=%s\n", argv[i]);
  if (argv[argc] != nullptr) std::printf("argv not null-terminated\n");
  // "--codigo=N" asks for exit code N.
  for (int i = 0; i < argc; ++i)
    if (std::strncmp(argv[i], "--codigo=", 9) == 0) return std::atoi(argv[i] + 9);
  return 0;
}

#ifdef SKIRMARA_FALSO_V1
// A module built before the exit-code field: it knows the first version only.
const SkirmaraModulo tabela = {1, executar, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
[[maybe_unused]] constexpr int kVersao = 1;
#else
const SkirmaraModulo tabela = {
    SKIRMARA_MODULO_VERSAO, executar, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
[[maybe_unused]] constexpr int kVersao = SKIRMARA_MODULO_VERSAO;
#endif

}  // namespace

#ifdef SKIRMARA_FALSO_SEM_ENTRADA
extern "C" SKIRMARA_EXPORT const SkirmaraModulo* outra_coisa(int) {
  return &tabela;
}
#else
extern "C" SKIRMARA_EXPORT const SkirmaraModulo* skirmara_modulo(int versao) {
#ifdef SKIRMARA_FALSO_VERSAO_ERRADA
  // Serves only a newer interface than any host knows.
  return versao == SKIRMARA_MODULO_VERSAO + 1 ? &tabela : nullptr;
#else
  return versao == kVersao ? &tabela : nullptr;
#endif
}
#endif
