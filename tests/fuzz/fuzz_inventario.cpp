// Fuzz target: arbitrary bytes as the inventory answer, read as the session reads it (the bounded REST
// reader) and turned into the active equipment and its loadout, with and without free cards; and read as
// game items and as market listings, which stay within their bounds with cleaned one-line names. The typed
// answers read whatever comes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_protocolo_comum.h"
#include "logic/catalogo.h"
#include "logic/inventario.h"
#include "logic/protocolo/api_inventario.h"
#include "logic/protocolo/api_mercado.h"
#include "logic/texto.h"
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
  namespace api = skirmara::protocolo::api;
  const auto tipado = api::Inventario::de(inventario);
  exigir(tipado.valor.has_value());
  exigir(tipado.valor->lugares.conjuntos.size() <= skirmara::inventario::maxConjuntos);
  exigir(api::ListaMercado::de(inventario).valor.has_value());
  exigir(api::Queimado::de(inventario).valor.has_value());
  for (const bool livres : {false, true}) {
    const skirmara::Equipamento eq = skirmara::catalogo::equipamentoAtivo(&inventario, livres);

    for (const auto& [lugar, item] : eq.itens) {
      exigir(skirmara::catalogo::carta(item.carta.id) != nullptr);
      exigir(item.escala == 1.0 || item.escala == 1.0 / 3);
    }
    const skirmara::Loadout l = eq.loadout();
    exigir(std::isfinite(eq.poder()) && std::isfinite(l.vidaMax) && std::isfinite(l.velocidade));
  }
  // A cleaned name is one line of at most maxNome characters, plus the isolate pair around right-to-left
  // text.
  auto nomeLimpo = [](const std::string& n) {
    exigir(skirmara::texto::caracteres(n) <= skirmara::texto::maxNome + 2);
    exigir(n.find('\n') == std::string::npos && n.find('\r') == std::string::npos);
  };
  const auto itens = skirmara::inventario::itens(&inventario);
  exigir(itens.size() <= skirmara::inventario::maxItens);
  for (const auto& i : itens) nomeLimpo(i.nome);
  const auto anuncios = skirmara::mercado::anuncios(inventario);
  exigir(anuncios.size() <= skirmara::mercado::maxAnuncios);
  for (const auto& a : anuncios) {
    nomeLimpo(a.nome);
    if (a.vendedorNome) nomeLimpo(*a.vendedorNome);
    exigir(!a.preco || *a.preco >= 0);
  }
  return 0;
}
