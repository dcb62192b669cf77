// Secret store: QtKeychain asked with a deadline, and an owner-only file where there is definitely no store.
#include "platform/segredos.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QThread>

#include "platform/opcoes.h"
#include "platform/relogio.h"

namespace skirmara {

namespace {

// QtKeychain on one worker thread; answers are posted back to the UI thread.
class ChaveiroQt final : public Chaveiro {
 public:
  explicit ChaveiroQt(QString servico) : _servico(std::move(servico)) {}
  ~ChaveiroQt() override {
    if (!_fio) return;
    _fio->quit();
    // A thread stuck inside the store is left behind rather than freezing the exit.
    if (_fio->wait(200)) delete _fio;
  }

  void pedir(Operacao op, const QString& chave, const QString& valor, Resposta responder) override {
    QMetaObject::invokeMethod(
        _trabalhador(),
        [op, servico = _servico, chave, valor, responder = std::move(responder)] {
          // Worker thread: build and start the job here; report back to the UI thread by a queued call.
          QKeychain::Job* job = nullptr;
          if (op == Operacao::ler) {
            job = new QKeychain::ReadPasswordJob(servico);
          } else if (op == Operacao::gravar) {
            auto* w = new QKeychain::WritePasswordJob(servico);
            w->setTextData(valor);
            job = w;
          } else {
            job = new QKeychain::DeletePasswordJob(servico);
          }
          job->setAutoDelete(true);
          job->setInsecureFallback(false);
          job->setKey(chave);
          QObject::connect(job, &QKeychain::Job::finished, job, [responder](QKeychain::Job* j) {
            const Resultado r = resultado(j->error());
            QString lido;
            if (r == Resultado::ok)
              if (auto* leitura = qobject_cast<QKeychain::ReadPasswordJob*>(j)) lido = leitura->textData();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [responder, r, lido] { responder(r, lido); },
                Qt::QueuedConnection);
          });
          job->start();
        },
        Qt::QueuedConnection);
  }

 private:
  static Resultado resultado(QKeychain::Error e) {
    switch (e) {
      case QKeychain::NoError:
        return Resultado::ok;
      case QKeychain::EntryNotFound:
        return Resultado::ausente;
      case QKeychain::AccessDenied:
      case QKeychain::AccessDeniedByUser:
      case QKeychain::CouldNotDeleteEntry:
        return Resultado::negado;
      case QKeychain::NoBackendAvailable:
      case QKeychain::NotImplemented:
      case QKeychain::OtherError:  // what the library reports, at once, where no bus or keyring service runs
        return Resultado::semServico;
    }
    return Resultado::semServico;
  }

  QObject* _trabalhador() {
    if (!_fio) {
      _fio = new QThread();  // no parent: it may outlive us if the store hangs
      _fio->setObjectName(QStringLiteral("segredos"));
      _contexto = new QObject();
      _contexto->moveToThread(_fio);
      QObject::connect(_fio, &QThread::finished, _contexto, &QObject::deleteLater);
      _fio->start();
    }
    return _contexto;
  }

  QString _servico;
  QThread* _fio = nullptr;
  QObject* _contexto = nullptr;  // lives on _fio
};

// Shared between the waiting coroutine and the store's answer; touched only on the UI thread.
struct Espera {
  bool acabou = false;
  std::optional<Chaveiro::Resultado> resultado;
  QString valor;
  QPointer<Temporizador> acordar;
};

}  // namespace

std::unique_ptr<Chaveiro> Chaveiro::sistema(QString servico) {
  return std::make_unique<ChaveiroQt>(std::move(servico));
}

Segredos& Segredos::eu() {
  static SegredosSistema segredos(QStringLiteral("Skirmara"), Opcoes::eu().dataDir, Relogio::eu());
  return segredos;
}

SegredosSistema::SegredosSistema(QString servico, QString pastaDados, Relogio& relogio, QObject* parent)
    : SegredosSistema(Chaveiro::sistema(std::move(servico)), std::move(pastaDados), relogio, limiteChaveiroMs,
                      parent) {}

SegredosSistema::SegredosSistema(std::unique_ptr<Chaveiro> chaveiro, QString pastaDados, Relogio& relogio,
                                 qint64 limiteMs, QObject* parent)
    : QObject(parent),
      _loja(std::move(chaveiro)),
      _pasta(std::move(pastaDados)),
      _relogio(relogio),
      _limiteMs(limiteMs) {}

SegredosSistema::~SegredosSistema() = default;

QString SegredosSistema::ficheiro(const QString& chave) const {
  // Keys are our own constants; keep only safe characters anyway so a key can never leave the folder.
  QString nome;
  for (const QChar c : chave)
    if (c.isLetterOrNumber() || c == QLatin1Char('_')) nome += c;
  return QDir(_pasta).filePath(QStringLiteral("segredo_%1").arg(nome));
}

QCoro::Task<SegredosSistema::Resposta> SegredosSistema::_chaveiro(Chaveiro::Operacao op, QString chave,
                                                                  QString valor) {
  // One timer is both the deadline and the wake-up: the store's answer raises its signal early.
  auto prazo = std::make_unique<Temporizador>(nullptr, _relogio);
  auto espera = std::make_shared<Espera>();
  espera->acordar = prazo.get();
  prazo->iniciar(_limiteMs);
  _loja->pedir(op, chave, valor, [espera](Chaveiro::Resultado r, const QString& lido) {
    if (espera->acabou) return;  // too late: the time box already decided
    espera->acabou = true;
    espera->resultado = r;
    espera->valor = lido;
    if (Temporizador* t = espera->acordar) {
      t->parar();  // off the clock before waking, so the clock never holds a dead timer
      emit t->disparou();
    }
  });
  if (!espera->acabou) co_await qCoro(prazo.get(), &Temporizador::disparou);
  espera->acabou = true;
  co_return Resposta{espera->resultado, espera->valor};
}

QCoro::Task<Segredos::Leitura> SegredosSistema::ler(QString chave) {
  if (!_soFicheiro) {
    const Resposta r = co_await _chaveiro(Chaveiro::Operacao::ler, chave, {});
    if (!r.resultado || *r.resultado == Chaveiro::Resultado::negado)
      co_return Leitura::semResposta();  // slow or locked: it may hold the secret, so it is not "absent"
    if (*r.resultado == Chaveiro::Resultado::ok) co_return Leitura::de(r.valor);
    if (*r.resultado == Chaveiro::Resultado::semServico) _soFicheiro = true;
    // No entry in the store: a value kept in the file (the store refused it once, or an earlier run had no
    // store) is still this device's secret.
  }
  co_return _lerFicheiro(chave);
}

QCoro::Task<bool> SegredosSistema::gravar(QString chave, QString valor) {
  if (!_soFicheiro) {
    const Resposta r = co_await _chaveiro(Chaveiro::Operacao::gravar, chave, valor);
    if (r.resultado == Chaveiro::Resultado::ok) {
      _apagarFicheiro(chave);  // the store now holds it; no copy stays on disk
      co_return true;
    }
    // The store would not take it: keep it in the file, and read it from there for the rest of the run so
    // an older value the store may still hold cannot come back.
    _soFicheiro = true;
  }
  co_return _gravarFicheiro(chave, valor);
}

QCoro::Task<bool> SegredosSistema::apagar(QString chave) {
  bool ok = true;
  if (!_soFicheiro) {
    const Resposta r = co_await _chaveiro(Chaveiro::Operacao::apagar, chave, {});
    if (r.resultado == Chaveiro::Resultado::semServico) _soFicheiro = true;
    ok = r.resultado == Chaveiro::Resultado::ok || r.resultado == Chaveiro::Resultado::ausente ||
         r.resultado == Chaveiro::Resultado::semServico;
  }
  const bool ficheiro = _apagarFicheiro(chave);
  co_return ok&& ficheiro;
}

Segredos::Leitura SegredosSistema::_lerFicheiro(const QString& chave) const {
  QFile f(ficheiro(chave));
  if (!f.exists()) return Leitura::nenhuma();
  // There but unreadable: the secret exists, so it is not "absent".
  if (!f.open(QIODevice::ReadOnly)) return Leitura::semResposta();
  const QByteArray dados = f.read(64 * 1024);
  if (dados.isEmpty()) return Leitura::nenhuma();
  return Leitura::de(QString::fromUtf8(dados));
}

bool SegredosSistema::_gravarFicheiro(const QString& chave, const QString& valor) const {
  if (!QDir().mkpath(_pasta)) return false;
  QSaveFile f(ficheiro(chave));
  if (!f.open(QIODevice::WriteOnly)) return false;
  // Owner-only before any byte of the secret is written.
  if (!f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
    f.cancelWriting();
    return false;
  }
  if (f.write(valor.toUtf8()) < 0) {
    f.cancelWriting();
    return false;
  }
  return f.commit();
}

bool SegredosSistema::_apagarFicheiro(const QString& chave) const {
  QFile f(ficheiro(chave));
  return !f.exists() || f.remove();
}

}  // namespace skirmara
