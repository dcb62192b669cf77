// The device's preference store: an INI file in the data dir, written atomically.
#pragma once

#include <optional>

#include <QSettings>
#include <QString>

namespace skirmara {

class Preferencias {
 public:
  explicit Preferencias(const QString& ficheiro);

  // The store of the process, in the data dir of the program options.
  static Preferencias& eu();

  std::optional<QString> texto(const QString& chave) const;
  std::optional<bool> booleano(const QString& chave) const;
  // Failures to write are swallowed: preferences are never worth an error.
  void setTexto(const QString& chave, const QString& valor);
  void setBooleano(const QString& chave, bool valor);
  void remover(const QString& chave);

  QString ficheiro() const { return _ficheiro; }

 private:
  // Writes through; when the file cannot be written the old value is put back, so the store
  // never claims to hold what it could not keep.
  void _gravar(const QString& chave, const QVariant& anterior);
  QString _ficheiro;
  QSettings _settings;
};

}  // namespace skirmara
