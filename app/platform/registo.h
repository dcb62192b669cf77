// The program's log: one category per module, and the one way to record what a handler swallowed (an
// exception, a refused frame or answer) so that a bug report holds the reason. Never log a token, a ticket
// or a chat text.
#pragma once

#include <exception>
#include <string_view>

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(registoPlataforma)
Q_DECLARE_LOGGING_CATEGORY(registoJogo)
Q_DECLARE_LOGGING_CATEGORY(registoRede)
Q_DECLARE_LOGGING_CATEGORY(registoUi)

namespace skirmara::registo {

// A warning under `categoria`, written at most once per `chave` in any ten seconds (a flood of the same
// refusal logs once, with the count of the ones folded into it the next time it is written).
void avisar(const QLoggingCategory& categoria, std::string_view chave, const QString& motivo);

// What a catch swallowed, with where it was caught: the exception's text (or "unknown exception"),
// rate-limited by `onde` like avisar.
void falha(const QLoggingCategory& categoria, std::string_view onde, const std::exception_ptr& e);

}  // namespace skirmara::registo
