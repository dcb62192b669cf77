// Drawing hints read straight from card numbers, so online soldiers need no catalogue lookup.
#include "logic/aparencia.h"

#include <algorithm>

namespace skirmara {

Aparencia Aparencia::deIds(const std::map<std::string, int>& ids) {
  Aparencia a;
  if (const auto it = ids.find("personagem"); it != ids.end()) a.classe = (it->second / 1000) % 100;
  if (const auto it = ids.find("arma"); it != ids.end()) {
    a.arma = std::clamp((it->second / 1000) % 100, 1, 6);
    a.nivelArma = it->second % 100;
  }
  for (const char* lugar : {"helmet", "vest", "armour", "pants", "boots"}) {
    const auto it = ids.find(lugar);
    if (it != ids.end()) a.pecas[lugar] = {(it->second / 100) % 10, it->second % 100};
  }
  return a;
}

}  // namespace skirmara
