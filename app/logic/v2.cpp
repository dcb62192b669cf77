// Text form of V2.
#include "logic/v2.h"

#include <cstdio>

namespace skirmara {

std::string V2::toString() const {
  char texto[80];
  std::snprintf(texto, sizeof texto, "(%.1f, %.1f)", x, y);
  return texto;
}

}  // namespace skirmara
