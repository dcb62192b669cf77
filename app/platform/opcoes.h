// Program options: lobby and web addresses, data dir, an extra CA and the log level, with compiled-in
// defaults.
#pragma once

#include <optional>

#include <QString>
#include <QStringList>
#include <QUrl>

namespace skirmara {

struct Opcoes {
  QUrl lobbyUrl{QStringLiteral("https://lobby.skirmara.gg")};
  QUrl webUrl{QStringLiteral("https://skirmara.gg")};
  QString dataDir;  // empty until parsed: then the platform's per-user app data folder
  QString caFile;
  bool verboso = false;  // debug lines in the log too

  // The program's version (the build may set it; else the project's).
  static const char* const versao;

  // The options of this process; set once by the entry, read everywhere.
  static Opcoes& eu();

  struct Resultado;
  // Parses "skirmara [--lobby-url URL] [--web-url URL] [--data-dir DIR] [--ca-file PEM] [--verbose]
  // [--version] [--help]".
  static Resultado analisar(const QStringList& argumentos);

  // https, or http to a loopback host only.
  static bool urlLobbyAceite(const QUrl& url);
  static bool hostLoopback(const QString& host);
};

struct Opcoes::Resultado {
  std::optional<Opcoes> opcoes;  // none: stop (help shown, or an error)
  QString mensagem;              // help text or error to print
  int codigo = 0;                // exit code when stopping
};

}  // namespace skirmara
