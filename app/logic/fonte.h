// The match source the view and the game screen read: training or online alike. No Qt.
#pragma once

#include <string>

#include "logic/partida.h"

namespace skirmara {

class FonteJogo {
 public:
  virtual ~FonteJogo() = default;
  virtual Partida& partida() = 0;
  // "liga", "espera", "contagem", "jogo"; online also "religa", "erro", "fim".
  virtual std::string fase() const = 0;
  virtual int contagem() const = 0;
  virtual std::string rotuloModo() const = 0;
  virtual void update(double dt) = 0;
  virtual void fechar() = 0;
};

}  // namespace skirmara
