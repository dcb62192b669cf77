// Asset folder lookup.
#include "ui/kit_recursos.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace skirmara::kit {

namespace {
// Resolves asset paths against one folder held in a function-local static, which
// setPastaRecursos() can set and which otherwise gets a default when read while empty.
QString& pasta() {
  static QString p;
  return p;
}

QString pastaPadrao() {
  // Inside data/app.so the module's own folder is the data folder.
  static const int marca = 0;
  Dl_info info{};
  // dladdr() gives the file that holds marca's address, which is the module this code was linked
  // into.
  if (dladdr(&marca, &info) && info.dli_fname) {
    const QFileInfo f(QString::fromLocal8Bit(info.dli_fname));
    // Without an assets folder beside the .so, the executable's data folder is used.
    if (f.suffix() == QLatin1String("so") && QFileInfo::exists(f.absolutePath() + QStringLiteral("/assets")))
      return f.absolutePath();
  }
  return QCoreApplication::applicationDirPath() + QStringLiteral("/data");
}
}  // namespace

QString pastaRecursos() {
  if (pasta().isEmpty()) pasta() = pastaPadrao();
  return pasta();
}

void setPastaRecursos(const QString& p) { pasta() = p; }

QString caminhoRecurso(const QString& relativo) { return QDir(pastaRecursos()).filePath(relativo); }

}  // namespace skirmara::kit
