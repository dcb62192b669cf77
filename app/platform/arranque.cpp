/*
 * Finds the process's age by subtracting its recorded creation time from the present on the same
 * clock: system time on Windows, elsewhere time since boot, with the start tick parsed from
 * /proc/self/stat.
 */
#include "platform/arranque.h"

#include <exception>

#include "platform/registo.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#endif

namespace skirmara {

#if defined(_WIN32)

double msDesdeInicioProcesso() {
  FILETIME criado{}, fim{}, kernel{}, utilizador{};
  if (!GetProcessTimes(GetCurrentProcess(), &criado, &fim, &kernel, &utilizador)) return -1;
  FILETIME agora{};
  GetSystemTimeAsFileTime(&agora);
  auto em100ns = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  // Both counts are in 100 ns units, so a difference of 2,500,000 gives 250 ms.
  return static_cast<double>(em100ns(agora) - em100ns(criado)) / 1e4;
}

#else

double msDesdeInicioProcesso() {
  std::ifstream f("/proc/self/stat");
  std::string linha;
  std::getline(f, linha);
  // The command name in parentheses may hold spaces; the fields after ")" start at field 3.
  const auto fim = linha.rfind(')');
  // An unreadable file leaves the line empty, so no parenthesis is found and -1 results.
  if (fim == std::string::npos || fim + 2 > linha.size()) return -1;
  std::istringstream resto(linha.substr(fim + 2));
  std::string campo;
  unsigned long long inicio = 0;
  bool lido = false;
  for (int i = 3; i <= 22 && resto >> campo; ++i) {
    if (i == 22) {  // starttime, in clock ticks since boot
      try {
        inicio = std::stoull(campo);
        lido = true;
      } catch (...) {
        registo::falha(registoPlataforma(), "process start time", std::current_exception());
      }
    }
  }
  const long ticks = sysconf(_SC_CLK_TCK);
  timespec agora{};
  // CLOCK_BOOTTIME includes time spent suspended, as starttime does; CLOCK_MONOTONIC would come
  // out too small after a sleep.
  if (!lido || ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &agora) != 0) return -1;
  const double agoraMs =
      static_cast<double>(agora.tv_sec) * 1000.0 + static_cast<double>(agora.tv_nsec) / 1e6;
  // At 100 ticks a second, start 5000 is 50,000 ms; read at 50,250 ms since boot, the age is 250.
  return agoraMs - static_cast<double>(inicio) * 1000.0 / static_cast<double>(ticks);
}

#endif

}  // namespace skirmara
