// Room frames from a client, as the room server reads them: no crash, samples bounded, decode -> encode ->
// decode stable.
#include <cstdint>
#include <string_view>

#include "fuzz_protocolo_comum.h"
#include "logic/json/analisar.h"
#include "logic/protocolo/sala.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  using namespace skirmara::protocolo;
  using namespace skirmara::protocolo::sala;
  const auto v = skirmara::json::analisar(std::string_view(reinterpret_cast<const char*>(dados), tamanho));
  if (!v) return 0;
  const DoCliente m = lerDoCliente(*v);
  if (const auto* in = std::get_if<Amostras>(&m))
    skirmara::fuzz::exigir(in->e.size() <= Amostras::maxAmostras);
  skirmara::fuzz::estavel(*v, [](const nlohmann::json& j) { return lerDoCliente(j); });
  return 0;
}
