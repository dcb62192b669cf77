// Drawing hints a soldier takes from its card numbers.
#pragma once

#include <map>
#include <string>
#include <utility>

namespace skirmara {

struct Aparencia {
  int classe = 0;                                    // 0 no character card, 1 Tank, 2 Soldier, 3 Scout
  int arma = 1;                                      // weapon type 1..6
  int nivelArma = 1;                                 // weapon grade
  std::map<std::string, std::pair<int, int>> pecas;  // gear slot -> (weight class, rarity)

  // From slot key -> card number.
  static Aparencia deIds(const std::map<std::string, int>& ids);
};

}  // namespace skirmara
