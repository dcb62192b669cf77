// The error of a failed lobby request: HTTP status (0 without a usable answer) and a text for the player.
#pragma once

#include <exception>
#include <stdexcept>
#include <utility>

#include <QString>

namespace skirmara {

class ErroApi : public std::runtime_error {
 public:
  ErroApi(int codigo_, QString mensagem_)
      : std::runtime_error(mensagem_.toStdString()), codigo(codigo_), mensagem(std::move(mensagem_)) {}

  int codigo = 0;
  QString mensagem;

  // The text form is the message alone.
  const QString& texto() const { return mensagem; }
};

// The text a screen shows for any failure of a session operation.
inline QString textoErro(const std::exception& e) {
  if (const auto* api = dynamic_cast<const ErroApi*>(&e)) return api->mensagem;
  return QString::fromUtf8(e.what());
}

}  // namespace skirmara
