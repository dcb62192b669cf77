// Asset folder lookup.
#include "ui/kit/recursos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/pasta_dados.h"

namespace skirmara::kit {

namespace {
// Keeps one folder path in a function-local static, filled from pastaDados() when it is read while
// empty, and joins relative asset names onto it.
QString& pasta() {
  static QString p;
  return p;
}
}  // namespace

QString pastaRecursos() {
  if (pasta().isEmpty()) pasta() = pastaDados();
  return pasta();
}

void setPastaRecursos(const QString& p) {
  pasta() = p;
}

QString caminhoRecurso(const QString& relativo) {
  return QDir(pastaRecursos()).filePath(relativo);
}

}  // namespace skirmara::kit
