// Bots of similar power and the fairest split of players into two teams.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "logic/aleatorio.h"
#include "logic/catalogo.h"

namespace skirmara {

struct JogadorFila {
  std::string nome;
  Equipamento equipamento;

  double poder() const { return equipamento.poder(); }
};

namespace emparelhamento {

// Five bots equipped near the given equipment's power.
std::vector<JogadorFila> botsParecidos(const Equipamento& equipamento, Aleatorio& aleatorio);
// (the team of fixo, the other team); fixo points into jogadores or is null. The search is exhaustive,
// so more than 20 players is refused with std::length_error.
std::pair<std::vector<JogadorFila>, std::vector<JogadorFila>> dividirEquipas(
    const std::vector<JogadorFila>& jogadores, const JogadorFila* fixo);

}  // namespace emparelhamento
}  // namespace skirmara
