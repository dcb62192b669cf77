// The session's texts for the player and the lobby's close codes, each named once for the code and its tests.
#pragma once

#include <string>
#include <string_view>

#include <QString>
#include <QtGlobal>

namespace skirmara {

namespace textos {

// Requests that got no usable answer.
inline const QString semResposta = QStringLiteral("The server is not answering. Check your internet.");
inline const QString semLigacao = QStringLiteral("No connection to the server. Check your internet.");
inline const QString lobbySemHttps = QStringLiteral("The lobby server address must use https.");

// What the menu shows while there is no profile.
inline const QString offline = QStringLiteral("Server offline. Training still works.");
inline const QString banido = QStringLiteral("This account is banned.");

// An answer whose `chave` is missing or of the wrong type (the text of json::ErroForma).
inline std::string respostaInesperada(std::string_view chave) {
  return "Unexpected answer from the server (" + std::string(chave) + ").";
}

// An answer that is not a JSON object, whatever its status.
inline QString erroServidor(int codigo) {
  return QStringLiteral("Server error (%1).").arg(codigo);
}
// A redirect: never followed (the token would go with it) and never taken for an answer.
inline QString redirecao(int codigo) {
  return QStringLiteral("Unexpected redirect from the server (%1).").arg(codigo);
}
// An interim or unknown status below 200 as the final answer.
inline QString estadoInesperado(int codigo) {
  return QStringLiteral("Unexpected answer from the server (status %1).").arg(codigo);
}
// A refusal whose answer names no reason.
inline QString erroEstado(int codigo) {
  return QStringLiteral("Error %1.").arg(codigo);
}
// The notice of a sale on the market; `valor` is the amount of coins in decimal.
inline QString vendido(const QString& valor) {
  return QStringLiteral("Your item sold! +") + valor + QStringLiteral(" coins.");
}
// The same notice when the server names no amount.
inline const QString vendidoSemValor = QStringLiteral("Your item sold!");

// A room assignment the game cannot use: the server has already taken the player out of the queue.
inline const QString salaInutil = QStringLiteral("Could not join the match. Please queue again.");

// The device's credential store exists but did not answer (slow or locked): the account is not replaced.
inline const QString chaveiroIndisponivel =
    QStringLiteral("Your saved account could not be read from this device's keychain yet. Retrying…");

}  // namespace textos

// Close codes of the lobby channel that change what happens next.
namespace fecho {

inline constexpr int ocupado = 4001;   // the lobby is full: come back after esperaOcupadoMs
inline constexpr int banido = 4003;    // the account is banned: never again this run
inline constexpr int semVolta = 4004;  // do not reconnect during this run
inline constexpr qint64 esperaOcupadoMs = 30'000;

}  // namespace fecho

}  // namespace skirmara
