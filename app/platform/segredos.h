// Device secrets (the account token): the OS credential store, or an owner-only file without one.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>

namespace skirmara {

class Relogio;

// Never log, print or show what goes through here.
class Segredos {
 public:
  // What a read found. `indisponivel`: the store is there but did not answer in time or refused (locked):
  // the secret may well exist, so nobody may act as if it were absent.
  struct Leitura {
    enum class Estado { valor, ausente, indisponivel };
    Estado estado = Estado::ausente;
    QString valor;  // with Estado::valor

    static Leitura de(QString v) { return {Estado::valor, std::move(v)}; }
    static Leitura nenhuma() { return {}; }
    static Leitura semResposta() { return {Estado::indisponivel, {}}; }
    bool operator==(const Leitura&) const = default;
  };

  virtual ~Segredos() = default;
  virtual QCoro::Task<Leitura> ler(QString chave) = 0;
  // False when nothing could keep it.
  virtual QCoro::Task<bool> gravar(QString chave, QString valor) = 0;
  virtual QCoro::Task<bool> apagar(QString chave) = 0;

  // The store of the process: the credential store, falling back to a file in the data dir.
  static Segredos& eu();
};

// The raw OS credential store: one call, whose answer comes on the UI thread, late or never.
class Chaveiro {
 public:
  enum class Operacao { ler, gravar, apagar };
  enum class Resultado {
    ok,
    ausente,     // the store answered: no such entry
    negado,      // the store is there but refused (locked, access denied)
    semServico,  // there is no store on this machine at all
  };
  using Resposta = std::function<void(Resultado, const QString& valor)>;

  virtual ~Chaveiro() = default;
  virtual void pedir(Operacao op, const QString& chave, const QString& valor, Resposta responder) = 0;

  // QtKeychain under this service name. Its jobs run on one worker thread of their own: on Linux the library
  // connects to the session bus with a blocking call, and a bus that never answers must not freeze the game.
  static std::unique_ptr<Chaveiro> sistema(QString servico);
};

// The credential store first, time-boxed; the 0600 file only where there is definitely no store, or to keep a
// value the store would not take. The keychain, when it answers with a value, wins over the file.
class SegredosSistema final : public QObject, public Segredos {
  Q_OBJECT
 public:
  // The longest a credential-store call may take.
  static constexpr qint64 limiteChaveiroMs = 1500;

  // servico names the keychain entry; pastaDados holds the fallback file.
  SegredosSistema(QString servico, QString pastaDados, Relogio& relogio, QObject* parent = nullptr);
  // On any store (tests pass a fake), with its own time box on the given clock.
  SegredosSistema(std::unique_ptr<Chaveiro> chaveiro, QString pastaDados, Relogio& relogio,
                  qint64 limiteMs = limiteChaveiroMs, QObject* parent = nullptr);
  ~SegredosSistema() override;

  QCoro::Task<Leitura> ler(QString chave) override;
  QCoro::Task<bool> gravar(QString chave, QString valor) override;
  QCoro::Task<bool> apagar(QString chave) override;

  // For tests: skip the credential store altogether (as if there were none).
  void usarFicheiro() { _soFicheiro = true; }
  bool soFicheiro() const { return _soFicheiro; }
  QString ficheiro(const QString& chave) const;

 private:
  struct Resposta {
    std::optional<Chaveiro::Resultado> resultado;  // none: no answer within the time box
    QString valor;
  };
  QCoro::Task<Resposta> _chaveiro(Chaveiro::Operacao op, QString chave, QString valor);
  Leitura _lerFicheiro(const QString& chave) const;
  bool _gravarFicheiro(const QString& chave, const QString& valor) const;
  bool _apagarFicheiro(const QString& chave) const;

  std::unique_ptr<Chaveiro> _loja;
  QString _pasta;
  Relogio& _relogio;
  qint64 _limiteMs;
  bool _soFicheiro = false;
};

}  // namespace skirmara
