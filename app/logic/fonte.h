// The match source the view and the game screen read: training or online alike. No Qt.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "logic/partida_tipos.h"

namespace skirmara {

class Partida;

// Where a match source stands. Training is always `jogo`; an online room goes liga -> espera -> contagem ->
// jogo -> fim, with religa while reconnecting and erro once it has given up.
enum class Fase { liga, espera, contagem, jogo, religa, erro, fim };

// The phase's name, for logs and tests.
constexpr std::string_view nomeFase(Fase f) {
  switch (f) {
    case Fase::liga:
      return "liga";
    case Fase::espera:
      return "espera";
    case Fase::contagem:
      return "contagem";
    case Fase::jogo:
      return "jogo";
    case Fase::religa:
      return "religa";
    case Fase::erro:
      return "erro";
    case Fase::fim:
      return "fim";
  }
  return "?";
}

inline std::ostream& operator<<(std::ostream& o, Fase f) {
  return o << nomeFase(f);
}

class FonteJogo {
 public:
  virtual ~FonteJogo() = default;
  virtual Partida& partida() = 0;
  virtual Fase fase() const = 0;
  virtual int contagem() const = 0;
  virtual std::string rotuloModo() const = 0;
  virtual void update(double dt) = 0;
  virtual void fechar() = 0;
};

}  // namespace skirmara
