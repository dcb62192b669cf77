#include "platform/registo.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "platform/relogio.h"

Q_LOGGING_CATEGORY(registoPlataforma, "skirmara.platform")
Q_LOGGING_CATEGORY(registoJogo, "skirmara.game")
Q_LOGGING_CATEGORY(registoRede, "skirmara.net")
Q_LOGGING_CATEGORY(registoUi, "skirmara.ui")

namespace skirmara::registo {

namespace {

constexpr qint64 intervaloMs = 10'000;
// A line longer than this is cut: one exception text must not fill the file by itself.
constexpr qsizetype linhaMaxima = 4000;

struct Visto {
  qint64 ultimo = 0;
  int dobrados = 0;
};

// Everything runs on the UI thread; the table stays small (one entry per place that logs), bounded anyway.
std::map<std::string, Visto, std::less<>>& vistos() {
  static std::map<std::string, Visto, std::less<>> v;
  return v;
}

const Relogio* g_relogio = nullptr;

qint64 agoraMs() {
  return (g_relogio ? *g_relogio : Relogio::eu()).agoraMs();
}

// The sink. Qt delivers messages from any thread (its own workers, the arena rasteriser), so the file and
// the level are behind one lock; a message raised while writing one is dropped rather than deadlocking.
struct Sink {
  std::mutex trinco;
  bool instalado = false;
  QtMessageHandler handlerAnterior = nullptr;
  QLoggingCategory::CategoryFilter filtroAnterior = nullptr;
  bool verboso = false;
  qint64 limite = 0;
  QString caminho;
  QFile ficheiro;
  qint64 tamanho = 0;
};

Sink& sink() {
  static auto* s = new Sink;  // never destroyed: messages may come during static destruction
  return *s;
}

thread_local bool g_aEscrever = false;

void abrir(Sink& s, QIODevice::OpenMode modo) {
  s.ficheiro.setFileName(s.caminho);
  if (!s.ficheiro.open(modo | QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    s.tamanho = 0;
    return;
  }
  // The log names places and players: the owner's alone.
  s.ficheiro.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  s.tamanho = s.ficheiro.size();
}

// One rotation: the full file becomes skirmara.log.1 (replacing the older one) and a new one starts.
void rodar(Sink& s) {
  s.ficheiro.close();
  const QString antigo = s.caminho + QStringLiteral(".1");
  QFile::remove(antigo);
  QFile::rename(s.caminho, antigo);
  abrir(s, QIODevice::Truncate);
}

const char* nivel(QtMsgType tipo) {
  switch (tipo) {
    case QtDebugMsg:
      return "debug";
    case QtInfoMsg:
      return "info";
    case QtWarningMsg:
      return "warning";
    case QtCriticalMsg:
      return "critical";
    case QtFatalMsg:
      return "fatal";
  }
  return "?";
}

void escrever(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensagem) {
  if (g_aEscrever) return;
  g_aEscrever = true;
  Sink& s = sink();
  {
    const std::lock_guard<std::mutex> fecho(s.trinco);
    if (s.verboso || (tipo != QtDebugMsg && tipo != QtInfoMsg)) {
      QString texto = semSegredos(mensagem);
      if (texto.size() > linhaMaxima) texto = texto.left(linhaMaxima) + QStringLiteral("…");
      texto.replace(QLatin1Char('\n'), QLatin1String("\n    "));  // a continued message stays one entry
      const char* categoria = contexto.category ? contexto.category : "default";
      const QByteArray linha = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8() + ' ' +
                               nivel(tipo) + ' ' + categoria + ": " + texto.toUtf8() + '\n';
      std::fwrite(linha.constData(), 1, static_cast<std::size_t>(linha.size()), stderr);
      std::fflush(stderr);
      if (s.ficheiro.isOpen()) {
        if (s.tamanho > 0 && s.tamanho + linha.size() > s.limite) rodar(s);
        if (s.ficheiro.isOpen() && s.ficheiro.write(linha) == linha.size()) s.tamanho += linha.size();
      }
    }
  }
  g_aEscrever = false;
}

// The process's own categories follow --verbose whatever the environment's rules say; the others keep
// their rules (the handler still drops their debug lines unless verbose).
void filtrar(QLoggingCategory* categoria) {
  Sink& s = sink();
  if (s.filtroAnterior) s.filtroAnterior(categoria);
  if (qstrncmp(categoria->categoryName(), "skirmara.", 9) != 0) return;
  categoria->setEnabled(QtDebugMsg, s.verboso);
  categoria->setEnabled(QtInfoMsg, s.verboso);
  categoria->setEnabled(QtWarningMsg, true);
  categoria->setEnabled(QtCriticalMsg, true);
}

}  // namespace

void avisar(const QLoggingCategory& categoria, std::string_view chave, const QString& motivo) {
  if (!categoria.isWarningEnabled()) return;
  const qint64 agora = agoraMs();
  auto& tabela = vistos();
  auto it = tabela.find(chave);
  if (it == tabela.end()) {
    if (tabela.size() >= 512) tabela.clear();
    it = tabela.emplace(std::string(chave), Visto{agora - intervaloMs, 0}).first;
  }
  Visto& v = it->second;
  // A clock that went back (another clock, for tests) does not hold the key back.
  if (agora >= v.ultimo && agora - v.ultimo < intervaloMs) {
    ++v.dobrados;
    return;
  }
  const QString ch = QString::fromUtf8(chave.data(), static_cast<qsizetype>(chave.size()));
  if (v.dobrados > 0)
    qCWarning(categoria).noquote() << ch << motivo << QStringLiteral("(and %1 more like it)").arg(v.dobrados);
  else
    qCWarning(categoria).noquote() << ch << motivo;
  v.ultimo = agora;
  v.dobrados = 0;
}

void falha(const QLoggingCategory& categoria, std::string_view onde, const std::exception_ptr& e) {
  QString texto = QStringLiteral("unknown exception");
  try {
    if (e) std::rethrow_exception(e);
  } catch (const std::exception& x) {
    texto = QString::fromUtf8(x.what());
  } catch (...) {  // NOLINT(bugprone-empty-catch): the text above says what it was
  }
  avisar(categoria, onde, texto);
}

void instalar(const Destino& destino) {
  Sink& s = sink();
  bool primeiro = false;
  {
    const std::lock_guard<std::mutex> fecho(s.trinco);
    s.ficheiro.close();
    s.verboso = destino.verboso;
    s.limite = destino.limiteBytes > 0 ? destino.limiteBytes : 1;
    s.caminho =
        destino.pasta.isEmpty() ? QString() : QDir(destino.pasta).filePath(QStringLiteral("skirmara.log"));
    if (!s.caminho.isEmpty()) {
      QDir().mkpath(destino.pasta);
      abrir(s, QIODevice::Append);
    }
    primeiro = !s.instalado;
    s.instalado = true;
  }
  if (primeiro) {
    s.handlerAnterior = qInstallMessageHandler(escrever);
    s.filtroAnterior = QLoggingCategory::installFilter(filtrar);
  } else {
    // The level changed: every category is filtered again.
    QLoggingCategory::installFilter(filtrar);
  }
}

void desinstalar() {
  Sink& s = sink();
  if (!s.instalado) return;
  qInstallMessageHandler(s.handlerAnterior);
  QLoggingCategory::installFilter(s.filtroAnterior);
  const std::lock_guard<std::mutex> fecho(s.trinco);
  s.ficheiro.close();
  s.caminho.clear();
  s.instalado = false;
  s.handlerAnterior = nullptr;
  s.filtroAnterior = nullptr;
}

QString ficheiro() {
  Sink& s = sink();
  const std::lock_guard<std::mutex> fecho(s.trinco);
  return s.ficheiro.isOpen() ? s.caminho : QString();
}

void setRelogio(const Relogio* relogio) {
  g_relogio = relogio;
}

QString semSegredos(const QString& texto) {
  // "Bearer <token>", a token or ticket in a query (the room address carries its ticket as b=), and the
  // same names as JSON or header fields. Values are matched by the characters a token or an encoded ticket
  // can hold, so the text around them stays.
  static const QRegularExpression portador(QStringLiteral(R"((?i)(bearer\s+)[A-Za-z0-9._~+/=%-]+)"));
  static const QRegularExpression consulta(
      QStringLiteral(R"((?i)([?&](?:b|token|ticket|bilhete|access_token)=)[A-Za-z0-9._~+/=%-]+)"));
  static const QRegularExpression campo(
      QStringLiteral(R"((?i)(["']?(?:token|ticket|bilhete)["']?\s*[:=]\s*["']?)[A-Za-z0-9._~+/=%-]+)"));
  QString r = texto;
  r.replace(portador, QStringLiteral("\\1<hidden>"));
  r.replace(consulta, QStringLiteral("\\1<hidden>"));
  r.replace(campo, QStringLiteral("\\1<hidden>"));
  return r;
}

}  // namespace skirmara::registo
