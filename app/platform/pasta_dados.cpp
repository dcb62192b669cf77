/*
 * Locates the read-only data folder by asking the operating system which binary holds one of this
 * file's own functions, then checking for an assets folder beside that binary. pastaAssets builds
 * on pastaDados, and nothing is cached, so each call repeats the lookup.
 */
#include "platform/pasta_dados.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <iterator>
#else
#include <dlfcn.h>
#endif

namespace skirmara {

namespace {

// The file this code was loaded from: app.so (app.dll) inside the module, the program itself otherwise.
QString ficheiroDoCodigo() {
#if defined(_WIN32)
  HMODULE modulo = nullptr;
  // The address flag makes the lookup work from a function pointer instead of a module name. The
  // reference count stays unchanged, so the handle must not be freed.
  if (GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCWSTR>(&ficheiroDoCodigo), &modulo)) {
    wchar_t caminho[32768];
    const DWORD n = GetModuleFileNameW(modulo, caminho, static_cast<DWORD>(std::size(caminho)));
    // A path that does not fit returns the full buffer size, so n equal to 32768 means truncated
    // and is rejected.
    if (n > 0 && n < std::size(caminho)) return QString::fromWCharArray(caminho, static_cast<int>(n));
  }
#else
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ficheiroDoCodigo), &info) != 0 && info.dli_fname != nullptr)
    return QString::fromLocal8Bit(info.dli_fname);
#endif
  return {};
}

}  // namespace

QString pastaDados() {
  const QString codigo = ficheiroDoCodigo();
  if (!codigo.isEmpty()) {
    QString pasta = QFileInfo(codigo).absolutePath();
    if (QFileInfo(pasta + QStringLiteral("/assets")).isDir()) return pasta;
  }
  // Needs the QCoreApplication to exist. The folder is returned without checking that it is there.
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
}

QString pastaAssets() {
  return QDir(pastaDados()).filePath(QStringLiteral("assets"));
}

}  // namespace skirmara
