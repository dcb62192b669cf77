// Secret store: QtKeychain asked with a deadline, and an owner-only file as the remembered fallback.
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

Segredos& Segredos::eu() {
  static SegredosSistema segredos(QStringLiteral("Skirmara"), Opcoes::eu().dataDir, Relogio::eu());
  return segredos;
}

SegredosSistema::SegredosSistema(QString servico, QString pastaDados, Relogio& relogio, QObject* parent)
    : QObject(parent), _servico(std::move(servico)), _pasta(std::move(pastaDados)), _relogio(relogio) {}

QString SegredosSistema::ficheiro(const QString& chave) const {
  // Keys are our own constants; keep only safe characters anyway so a key can never leave the folder.
  QString nome;
  for (const QChar c : chave)
    if (c.isLetterOrNumber() || c == QLatin1Char('_')) nome += c;
  return QDir(_pasta).filePath(QStringLiteral("segredo_%1").arg(nome));
}

SegredosSistema::~SegredosSistema() {
  if (!_fio) return;
  _fio->quit();
  // A thread stuck inside the store is left behind rather than freezing the exit.
  if (_fio->wait(200)) delete _fio;
}

QObject* SegredosSistema::_trabalhador() {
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

namespace {

// Shared between the waiting coroutine (UI thread) and the job's end; touched only on the UI thread.
struct Espera {
  std::optional<bool> ok;
  bool ausente = false;
  QString valor;
  QPointer<Temporizador> acordar;
};

}  // namespace

QCoro::Task<SegredosSistema::Resposta> SegredosSistema::_chaveiro(Operacao op, QString chave, QString valor) {
  // One timer is both the deadline and the wake-up: the job's end raises its signal early.
  auto prazo = std::make_unique<Temporizador>(nullptr, _relogio);
  auto espera = std::make_shared<Espera>();
  espera->acordar = prazo.get();

  QMetaObject::invokeMethod(
      _trabalhador(),
      [op, servico = _servico, chave, valor, espera] {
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
        QObject::connect(job, &QKeychain::Job::finished, job, [espera](QKeychain::Job* j) {
          const bool ok = j->error() == QKeychain::NoError;
          const bool ausente = j->error() == QKeychain::EntryNotFound;
          QString lido;
          if (ok)
            if (auto* leitura = qobject_cast<QKeychain::ReadPasswordJob*>(j)) lido = leitura->textData();
          QMetaObject::invokeMethod(
              QCoreApplication::instance(),
              [espera, ok, ausente, lido] {
                if (espera->ok) return;
                espera->ok = ok;
                espera->ausente = ausente;
                espera->valor = lido;
                if (Temporizador* t = espera->acordar) {
                  t->parar();  // off the clock before waking, so the clock never holds a dead timer
                  emit t->disparou();
                }
              },
              Qt::QueuedConnection);
        });
        job->start();
      },
      Qt::QueuedConnection);

  prazo->iniciar(limiteChaveiroMs);
  co_await qCoro(prazo.get(), &Temporizador::disparou);
  if (!espera->ok) {
    espera->ok = false;    // too late from now on
    co_return Resposta{};  // hanging store: the file takes over
  }
  co_return Resposta{*espera->ok, espera->valor, espera->ausente};
}

QCoro::Task<std::optional<QString>> SegredosSistema::ler(QString chave) {
  if (!_soFicheiro) {
    const Resposta r = co_await _chaveiro(Operacao::ler, chave, {});
    if (r.ok || r.ausente) {
      // A file exists only while the store failed to take a write, so it is the newer value when present.
      if (auto f = _lerFicheiro(chave)) co_return f;
      if (r.ok) co_return r.valor;
      co_return std::nullopt;
    }
    _soFicheiro = true;
  }
  co_return _lerFicheiro(chave);
}

QCoro::Task<bool> SegredosSistema::gravar(QString chave, QString valor) {
  if (!_soFicheiro) {
    const Resposta r = co_await _chaveiro(Operacao::gravar, chave, valor);
    if (r.ok) {
      _apagarFicheiro(chave);  // the store now holds it; no copy stays on disk
      co_return true;
    }
    _soFicheiro = true;
  }
  co_return _gravarFicheiro(chave, valor);
}

QCoro::Task<bool> SegredosSistema::apagar(QString chave) {
  bool ok = true;
  if (!_soFicheiro) {
    const Resposta r = co_await _chaveiro(Operacao::apagar, chave, {});
    if (!r.ok && !r.ausente) _soFicheiro = true;
  }
  ok = _apagarFicheiro(chave);
  co_return ok;
}

std::optional<QString> SegredosSistema::_lerFicheiro(const QString& chave) const {
  QFile f(ficheiro(chave));
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray dados = f.read(64 * 1024);
  if (dados.isEmpty()) return std::nullopt;
  return QString::fromUtf8(dados);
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
