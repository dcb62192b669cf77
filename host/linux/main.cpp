// The Linux window host `skirmara`: finds the game module (data/app.so beside itself in a build, or the
// installed folder relative to itself), loads it and runs it.
#include <dlfcn.h>
#include <iconv.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "modulo.h"

namespace {

// The folder holding the running executable, from /proc/self/exe (argv[0] may be relative or a link).
std::string pastaDoExecutavel(const char* argv0) {
  std::vector<char> caminho(4096);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", caminho.data(), caminho.size());
    if (n < 0) break;
    if (static_cast<size_t>(n) < caminho.size()) {
      std::string s(caminho.data(), static_cast<size_t>(n));
      const auto barra = s.rfind('/');
      return barra == std::string::npos ? std::string(".") : s.substr(0, barra);
    }
    caminho.resize(caminho.size() * 2);
  }
  std::string s = argv0 ? argv0 : "";
  const auto barra = s.rfind('/');
  return barra == std::string::npos ? std::string(".") : s.substr(0, barra);
}

#ifndef SKIRMARA_PASTA_MODULO_INSTALADO
#define SKIRMARA_PASTA_MODULO_INSTALADO "../lib/skirmara"
#endif

// `relativo` (which may climb with leading "../") joined to `base`, without a ".." left in the result;
// an absolute path stays as it is.
std::string juntar(std::string base, std::string relativo) {
  if (!relativo.empty() && relativo.front() == '/') return relativo;
  while (relativo.compare(0, 3, "../") == 0) {
    relativo.erase(0, 3);
    const auto barra = base.rfind('/');
    base = barra == std::string::npos || barra == 0 ? std::string("/") : base.substr(0, barra);
  }
  if (relativo.empty()) return base;
  return base == "/" ? base + relativo : base + "/" + relativo;
}

bool existe(const std::string& caminho) {
  struct stat info {};
  return stat(caminho.c_str(), &info) == 0;
}

bool valido(const std::string& s) {
  // Strict UTF-8 check: no overlongs, no surrogates, nothing past U+10FFFF.
  size_t i = 0;
  const auto* b = reinterpret_cast<const unsigned char*>(s.data());
  while (i < s.size()) {
    const unsigned c = b[i];
    size_t n = 0;
    unsigned min = 0, cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if ((c & 0xE0) == 0xC0) {
      n = 1;
      min = 0x80;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2;
      min = 0x800;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3;
      min = 0x10000;
      cp = c & 0x07;
    } else
      return false;
    for (size_t k = 1; k <= n; ++k) {
      if (i + k >= s.size() || (b[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b[i + k] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

// An argument as UTF-8: kept when it already is (the usual case, even under the C locale), else
// converted from the locale's encoding; an argument that cannot be converted becomes empty.
std::string paraUtf8(const char* arg, iconv_t conversor) {
  std::string entrada = arg;
  if (valido(entrada)) return entrada;
  if (conversor == reinterpret_cast<iconv_t>(-1)) return {};
  std::string saida(entrada.size() * 4 + 4, '\0');
  char* in = entrada.data();
  size_t inLeft = entrada.size();
  char* out = saida.data();
  size_t outLeft = saida.size();
  iconv(conversor, nullptr, nullptr, nullptr, nullptr);
  if (iconv(conversor, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) return {};
  saida.resize(saida.size() - outLeft);
  return saida;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  // A build keeps the module in data/ beside the host; an install keeps it in a folder relative to the
  // host's own (bin/../lib/skirmara), so the installed tree works from any prefix and through links.
  const std::string pasta = pastaDoExecutavel(argc > 0 ? argv[0] : nullptr);
  const std::string daBuild = pasta + "/data/app.so";
  const std::string instalado = juntar(pasta, SKIRMARA_PASTA_MODULO_INSTALADO) + "/app.so";
  if (!existe(daBuild) && !existe(instalado)) {
    std::fprintf(stderr, "skirmara: cannot load the game module: neither %s nor %s exists\n", daBuild.c_str(),
                 instalado.c_str());
    return 1;
  }
  const std::string modulo = existe(daBuild) ? daBuild : instalado;

  void* biblioteca = dlopen(modulo.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!biblioteca) {
    const char* motivo = dlerror();
    std::fprintf(stderr, "skirmara: cannot load the game module %s: %s\n", modulo.c_str(),
                 motivo ? motivo : "unknown error");
    return 1;
  }
  dlerror();
  auto entrada = reinterpret_cast<SkirmaraEntrada>(dlsym(biblioteca, SKIRMARA_MODULO_ENTRADA));
  if (!entrada) {
    std::fprintf(stderr, "skirmara: %s is not a Skirmara game module (it has no %s entry)\n", modulo.c_str(),
                 SKIRMARA_MODULO_ENTRADA);
    return 1;
  }
  const SkirmaraModulo* tabela = skirmara_pedir_tabela(entrada);
  if (!tabela || !tabela->executar) {
    std::fprintf(stderr,
                 "skirmara: the game module %s does not support interface version %d; "
                 "reinstall the game so that both files come from the same build\n",
                 modulo.c_str(), SKIRMARA_MODULO_VERSAO);
    return 1;
  }

  // The module takes UTF-8; other bytes are read in the locale's encoding.
  const char* codificacao = nl_langinfo(CODESET);
  iconv_t conversor = reinterpret_cast<iconv_t>(-1);
  if (codificacao && std::strcmp(codificacao, "UTF-8") != 0 && std::strcmp(codificacao, "utf8") != 0)
    conversor = iconv_open("UTF-8", codificacao);
  std::vector<std::string> textos;
  for (int i = 1; i < argc; ++i) textos.push_back(paraUtf8(argv[i], conversor));
  if (conversor != reinterpret_cast<iconv_t>(-1)) iconv_close(conversor);
  std::vector<const char*> argumentos;
  argumentos.reserve(textos.size() + 1);
  for (const auto& t : textos) argumentos.push_back(t.c_str());
  argumentos.push_back(nullptr);

  // The module stays loaded until the process ends: its libraries run exit handlers of their own.
  return tabela->executar(static_cast<int>(textos.size()), argumentos.data());
}
