// Fuzz target: arbitrary bytes as the cosmetic JSON form and as inventory answers; nothing may throw or
// crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "logic/catalogo.h"
#include "logic/cosmeticos.h"
#include "logic/json/leitura.h"

namespace {

void exigir(bool condicao) {
  if (!condicao) std::abort();
}

void verificarEquipamento(const skirmara::Equipamento& eq) {
  for (const auto& [lugar, item] : eq.itens) {
    exigir(skirmara::catalogo::carta(item.carta.id) != nullptr);
    exigir(item.escala == 1.0 || item.escala == 1.0 / 3);
  }
  const skirmara::Loadout l = eq.loadout();
  exigir(std::isfinite(eq.poder()) && std::isfinite(l.vidaMax) && std::isfinite(l.velocidade));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  using nlohmann::json;
  const auto v = skirmara::json::analisar(std::string_view(reinterpret_cast<const char*>(dados), tamanho));
  if (!v) return 0;

  if (const auto cos = skirmara::Cosmetico::fromJson(*v)) {
    exigir(cos->corpo >= 0 && cos->corpo <= 15 && cos->roupa >= 0 && cos->roupa <= 15 && cos->rasto >= 0 &&
           cos->rasto <= 15 && cos->bandeira.size() == 96);
    for (int y = 0; y < skirmara::Cosmetico::alturaBandeira; ++y)
      for (int x = 0; x < skirmara::Cosmetico::larguraBandeira; ++x)
        exigir(cos->pixel(x, y) >= 0 && cos->pixel(x, y) <= 15);
    const auto volta = skirmara::Cosmetico::fromJson(json::parse(cos->toJson().dump()));
    exigir(volta && volta->bandeira == cos->bandeira && volta->corpo == cos->corpo);
  }

  // The input as a whole answer, as one set of a list, as a set keyed by text, and as the wallet.
  const json formas[] = {
      *v,
      json{{"lugares", {{"ativo", 0}, {"conjuntos", json::array({*v})}}}, {"nft", *v}},
      json{{"lugares", {{"ativo", "a"}, {"conjuntos", {{"a", *v}}}}}},
      json{{"lugares", *v}},
  };
  for (const json& inv : formas) {
    verificarEquipamento(skirmara::catalogo::equipamentoAtivo(&inv, false));
    verificarEquipamento(skirmara::catalogo::equipamentoAtivo(&inv, true));
  }
  return 0;
}
