// What every Qt-using fuzz target shares: a core application and a hard stop on a broken invariant.
#pragma once

#include <QCoreApplication>
#include <cstdlib>

namespace skirmara::fuzz {

inline void verificar(bool ok) {
  if (!ok) std::abort();
}

}  // namespace skirmara::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QCoreApplication app(*argc, *argv);
  return 0;
}
