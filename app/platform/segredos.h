// Device secrets (the account token): the OS credential store, or an owner-only file without one.
#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>

class QThread;

namespace skirmara {

class Relogio;

// Never log, print or show what goes through here.
class Segredos {
 public:
  virtual ~Segredos() = default;
  // None when the secret is absent or cannot be read.
  virtual QCoro::Task<std::optional<QString>> ler(QString chave) = 0;
  // False when nothing could keep it.
  virtual QCoro::Task<bool> gravar(QString chave, QString valor) = 0;
  virtual QCoro::Task<bool> apagar(QString chave) = 0;

  // The store of the process: the credential store, falling back to a file in the data dir.
  static Segredos& eu();
};

// QtKeychain first, time-boxed; on its first failure every later call uses the 0600 file instead.
// The store's jobs run on one worker thread of their own: on Linux the library connects to the session bus
// with a blocking call, and a bus that never answers must not freeze the game. Nothing else lives there.
class SegredosSistema final : public QObject, public Segredos {
  Q_OBJECT
 public:
  // servico names the keychain entry; pastaDados holds the fallback file.
  SegredosSistema(QString servico, QString pastaDados, Relogio& relogio, QObject* parent = nullptr);
  ~SegredosSistema() override;

  QCoro::Task<std::optional<QString>> ler(QString chave) override;
  QCoro::Task<bool> gravar(QString chave, QString valor) override;
  QCoro::Task<bool> apagar(QString chave) override;

  // The longest a credential-store call may take before the file takes over.
  static constexpr qint64 limiteChaveiroMs = 1500;

  // For tests: skip the credential store altogether (as if it had failed).
  void usarFicheiro() { _soFicheiro = true; }
  bool soFicheiro() const { return _soFicheiro; }
  QString ficheiro(const QString& chave) const;

 private:
  enum class Operacao { ler, gravar, apagar };
  struct Resposta {
    bool ok = false;
    QString valor;
    bool ausente = false;
  };
  QCoro::Task<Resposta> _chaveiro(Operacao op, QString chave, QString valor);
  std::optional<QString> _lerFicheiro(const QString& chave) const;
  bool _gravarFicheiro(const QString& chave, const QString& valor) const;
  bool _apagarFicheiro(const QString& chave) const;

  QObject* _trabalhador();

  QThread* _fio = nullptr;
  QObject* _contexto = nullptr;  // lives on _fio
  QString _servico;
  QString _pasta;
  Relogio& _relogio;
  bool _soFicheiro = false;
};

}  // namespace skirmara
