// Room frames from the server: arbitrary bytes decode without a crash, values stay in their bounds, and a
// decoded frame re-encodes to a frame that decodes to the same.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "fuzz_protocolo_comum.h"
#include "logic/json/analisar.h"
#include "logic/protocolo/sala.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  using namespace skirmara;
  using namespace skirmara::protocolo::sala;
  using fuzz::exigir;
  const auto v = json::analisar(std::string_view(reinterpret_cast<const char*>(dados), tamanho));
  if (!v) return 0;
  const DoServidor m = lerDoServidor(*v);
  if (const auto* ini = std::get_if<Ini>(&m)) {
    exigir(ini->jogadores.size() <= Ini::maxJogadores && ini->mapa >= -1 && ini->mapa <= 3);
    for (const Jogador& j : ini->jogadores)
      exigir(j.vidaMax >= 1 && j.velocidade >= 0 && j.velocidade <= 5000);
  } else if (const auto* e = std::get_if<Estado>(&m)) {
    exigir(e->ev.size() <= Estado::maxEventos);
    for (const LinhaSoldado& l : e->s)
      exigir(l.pos.x >= 0 && l.pos.x <= larguraArena && l.pos.y >= 0 && l.pos.y <= alturaArena &&
             std::abs(l.dir.x) <= 1e3 && l.abates >= 0 && l.mortes >= 0);
  }
  fuzz::estavel(*v, [](const nlohmann::json& j) { return lerDoServidor(j); });
  return 0;
}
