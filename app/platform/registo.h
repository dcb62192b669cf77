// The program's log: one category per module, and the one way to record what a handler swallowed (an
// exception, a refused frame or answer) so that a bug report holds the reason. Never log a token, a ticket
// or a chat text.
#pragma once

#include <exception>
#include <string_view>

#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>

Q_DECLARE_LOGGING_CATEGORY(registoPlataforma)
Q_DECLARE_LOGGING_CATEGORY(registoJogo)
Q_DECLARE_LOGGING_CATEGORY(registoRede)
Q_DECLARE_LOGGING_CATEGORY(registoUi)

namespace skirmara {
class Relogio;
}

namespace skirmara::registo {

// A warning under `categoria`, written at most once per `chave` in any ten seconds (a flood of the same
// refusal logs once, with the count of the ones folded into it the next time it is written).
void avisar(const QLoggingCategory& categoria, std::string_view chave, const QString& motivo);

// What a catch swallowed, with where it was caught: the exception's text (or "unknown exception"),
// rate-limited by `onde` like avisar.
void falha(const QLoggingCategory& categoria, std::string_view onde, const std::exception_ptr& e);

// Where the process's messages go besides stderr.
struct Destino {
  QString pasta;                     // the data dir; the file is <pasta>/skirmara.log
  bool verboso = false;              // debug and info too; else warnings and above
  qint64 limiteBytes = 1024 * 1024;  // past this the file becomes skirmara.log.1 and a new one starts
};

// Installs the message handler: every enabled message, with bearer tokens and tickets masked, to stderr
// and to the log file, flushed line by line so a crash keeps the last ones. Installing again moves it.
void instalar(const Destino& destino);
// Back to the handler and filter found at the first instalar; the file is closed.
void desinstalar();
// The log file now written, or empty when none is open.
QString ficheiro();

// The rate limit's clock (nullptr: the process's). For tests.
void setRelogio(const Relogio* relogio);

// A line as it is written: bearer tokens, ticket and token values masked.
QString semSegredos(const QString& texto);

}  // namespace skirmara::registo
