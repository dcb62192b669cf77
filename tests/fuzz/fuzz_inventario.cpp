// Fuzz target: arbitrary bytes as the inventory answer, read as the session reads it (the bounded REST
// reader) and turned into the active equipment and its loadout, with and without free cards.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_protocolo_comum.h"
#include "logic/catalogo.h"
#include "rede/cliente_pedidos.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  using skirmara::fuzz::exigir;
  nlohmann::json inventario;
  try {
    inventario = skirmara::ClientePedidos::lerResposta(
        200, std::string_view(reinterpret_cast<const char*>(dados), tamanho));
  } catch (const skirmara::ErroApi&) {
    return 0;
  }
  for (const bool livres : {false, true}) {
    const skirmara::Equipamento eq = skirmara::catalogo::equipamentoAtivo(&inventario, livres);
    for (const auto& [lugar, item] : eq.itens) {
      exigir(skirmara::catalogo::carta(item.carta.id) != nullptr);
      exigir(item.escala == 1.0 || item.escala == 1.0 / 3);
    }
    const skirmara::Loadout l = eq.loadout();
    exigir(std::isfinite(eq.poder()) && std::isfinite(l.vidaMax) && std::isfinite(l.velocidade));
  }
  return 0;
}
