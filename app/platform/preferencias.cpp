// QSettings keeps its own copy; every change is synced so a crash loses nothing.
#include "platform/preferencias.h"

#include <QDir>

#include "platform/opcoes.h"

namespace skirmara {

Preferencias::Preferencias(const QString& ficheiro)
    : _ficheiro(ficheiro), _settings(ficheiro, QSettings::IniFormat) {}

Preferencias& Preferencias::eu() {
  // Built on the first call, so dataDir must be set by then; changing it later does not move the
  // store.
  static Preferencias prefs(QDir(Opcoes::eu().dataDir).filePath(QStringLiteral("preferencias.ini")));
  return prefs;
}

std::optional<QString> Preferencias::texto(const QString& chave) const {
  const QVariant v = _settings.value(chave);
  // A missing key gives nullopt, which lets callers tell "never set" from a stored empty text.
  if (!v.isValid()) return std::nullopt;
  return v.toString();
}

std::optional<bool> Preferencias::booleano(const QString& chave) const {
  const QVariant v = _settings.value(chave);
  if (!v.isValid()) return std::nullopt;
  // Only the exact text "true" counts: a stored "1" or "TRUE" reads as false, not as nullopt.
  return v.toString() == QLatin1String("true");
}

void Preferencias::setTexto(const QString& chave, const QString& valor) {
  // Read before setValue, because afterwards the old value is gone and _gravar could not put it
  // back.
  const QVariant anterior = _settings.value(chave);
  _settings.setValue(chave, valor);
  _gravar(chave, anterior);
}

void Preferencias::setBooleano(const QString& chave, bool valor) {
  const QVariant anterior = _settings.value(chave);
  _settings.setValue(chave, valor ? QStringLiteral("true") : QStringLiteral("false"));
  _gravar(chave, anterior);
}

void Preferencias::remover(const QString& chave) {
  const QVariant anterior = _settings.value(chave);
  _settings.remove(chave);
  _gravar(chave, anterior);
}

void Preferencias::_gravar(const QString& chave, const QVariant& anterior) {
  QDir().mkpath(QFileInfo(_ficheiro).absolutePath());
  _settings.sync();  // QSettings writes through a temporary file and renames it
  if (_settings.status() == QSettings::NoError) return;
  // An invalid old value means the key did not exist, so undoing the change means removing it. For
  // example, a failed first write of a key leaves texto returning nullopt again.
  if (anterior.isValid())
    _settings.setValue(chave, anterior);
  else
    _settings.remove(chave);
}

}  // namespace skirmara
