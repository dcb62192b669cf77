// Command-line options of the module; the defaults are the public servers.
#include "platform/opcoes.h"

#include <QHostAddress>
#include <QSslCertificate>
#include <QStandardPaths>

namespace skirmara {

#ifdef SKIRMARA_VERSAO
// Holds the program's options in one process-wide object and builds a new set from the command
// line. analisar() works on a copy of eu() and returns it, or returns a text and an exit code when
// the program should stop instead; eu() itself is left unchanged. The URL checks allow plain http
// only when the host is the local machine.
const char* const Opcoes::versao = SKIRMARA_VERSAO;
#else
const char* const Opcoes::versao = "0.1.0";
#endif

Opcoes& Opcoes::eu() {
  static Opcoes opcoes = [] {
    Opcoes o;
    // Qt derives this path from the application and organisation names, so those must be set
    // before the first call to eu().
    o.dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // With no standard location, a folder relative to the working directory is used.
    if (o.dataDir.isEmpty()) o.dataDir = QStringLiteral(".skirmara");
    return o;
  }();
  return opcoes;
}

bool Opcoes::hostLoopback(const QString& host) {
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  QHostAddress endereco;
  if (!endereco.setAddress(host)) return false;
  return endereco.isLoopback();
}

bool Opcoes::urlLobbyAceite(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty()) return false;
  if (url.scheme() == QLatin1String("https")) return true;
  return url.scheme() == QLatin1String("http") && hostLoopback(url.host());
}

Opcoes::Resultado Opcoes::analisar(const QStringList& argumentos) {
  Opcoes o = eu();
  // A default-constructed set, so that the help shows the built-in URLs even if eu() has been
  // changed. The data folder comes from o, since eu() works it out at run time.
  const Opcoes padrao;
  const QString ajuda =
      QStringLiteral(
          "Usage: skirmara [options]\n"
          "  --lobby-url URL   lobby server base URL (https; http only for loopback hosts)\n"
          "                    default: %1\n"
          "  --web-url URL     base URL of the game's web pages (https)\n"
          "                    default: %2\n"
          "  --data-dir DIR    folder for preferences, local data and the log (skirmara.log)\n"
          "                    default: %3\n"
          "  --ca-file PEM     extra certificate authority to trust (default: none)\n"
          "  --verbose         debug lines in the log too (default: warnings and above)\n"
          "  --version         show the version\n"
          "  --help            show this help\n")
          .arg(padrao.lobbyUrl.toString(), padrao.webUrl.toString(),
               o.dataDir.isEmpty() ? QStringLiteral("the per-user application data folder") : o.dataDir);
  // Starts at 1 because argument 0 is the program's name.
  for (int i = 1; i < argumentos.size(); ++i) {
    const QString& a = argumentos[i];
    // Arguments are handled in order and the first that ends the parse decides: an unknown option
    // before --help gives the error with code 2, not the plain help with 0.
    if (a == QLatin1String("--help") || a == QLatin1String("-h")) return {std::nullopt, ajuda, 0};
    if (a == QLatin1String("--version"))
      return {std::nullopt, QStringLiteral("Skirmara %1\n").arg(QLatin1String(versao)), 0};
    if (a == QLatin1String("--verbose")) {
      o.verboso = true;
      continue;
    }
    const bool comValor = a == QLatin1String("--lobby-url") || a == QLatin1String("--web-url") ||
                          a == QLatin1String("--data-dir") || a == QLatin1String("--ca-file");
    if (!comValor) return {std::nullopt, QStringLiteral("Unknown option: %1\n\n").arg(a) + ajuda, 2};
    // Checked before the index moves on, so the read below stays within the list.
    if (i + 1 >= argumentos.size()) return {std::nullopt, QStringLiteral("Missing value for %1\n").arg(a), 2};
    // Steps over the value, so the loop does not read it as an option next.
    const QString v = argumentos[++i];
    if (a == QLatin1String("--lobby-url")) {
      QUrl url(v, QUrl::StrictMode);
      if (!urlLobbyAceite(url))
        return {
            std::nullopt,
            QStringLiteral("The lobby URL must use https (http is allowed only for localhost): %1\n").arg(v),
            2};
      QString texto = url.toString();
      while (texto.endsWith(QLatin1Char('/'))) texto.chop(1);
      o.lobbyUrl = QUrl(texto);
    } else if (a == QLatin1String("--web-url")) {
      QUrl url(v, QUrl::StrictMode);
      if (!url.isValid() || url.host().isEmpty() ||
          (url.scheme() != QLatin1String("https") &&
           !(url.scheme() == QLatin1String("http") && hostLoopback(url.host()))))
        return {std::nullopt, QStringLiteral("The web URL must use https: %1\n").arg(v), 2};
      o.webUrl = url;
    } else if (a == QLatin1String("--data-dir")) {
      o.dataDir = v;
    } else {
      // Caught here: an unusable file would only show later as every TLS request failing.
      if (QSslCertificate::fromPath(v, QSsl::Pem).isEmpty())
        return {std::nullopt, QStringLiteral("The CA file holds no readable PEM certificate: %1\n").arg(v),
                2};
      o.caFile = v;
    }
  }
  // Reached only when each argument was accepted; an empty text and code 0 go with the filled
  // options.
  return {o, QString(), 0};
}

}  // namespace skirmara
