// The inventory endpoints: the inventory itself (loadout sets, wallet, game items), filling or emptying a
// slot, choosing the set used in matches, and burning a game item.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "logic/inventario.h"
#include "logic/montante.h"
#include "logic/protocolo/api.h"

namespace skirmara::protocolo::api {

// The answer of GET "/api/inventario". Lenient: any part that is missing or malformed reads as empty (no
// sets, an empty wallet, no items), with the bounds of logic/inventario.h applied while reading.
struct Inventario {
  inventario::Lugares lugares;
  inventario::Carteira nft;
  std::vector<inventario::ItemJogo> itens;

  static Lido<Inventario> de(const nlohmann::json& resposta);
  // The sets as a list, "ativo" as the index of the set used in matches when it is one of them.
  nlohmann::json toJson() const;
  bool operator==(const Inventario&) const = default;
};

struct LerInventario {
  static constexpr Metodo metodo = Metodo::get;
  using Resposta = Inventario;
  std::string caminho() const { return "/api/inventario"; }
  nlohmann::json toJson() const { return nlohmann::json::object(); }
};

// What a slot gets: a wallet card by its number, a game item by its id, or nothing.
enum class Origem { nenhuma, nft, jogo };

// POST "/api/lugares": fills or empties slot `lugar` of set `conjunto`.
struct EscolherLugar {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = Ok;
  int conjunto = 0;
  std::string lugar;
  Origem origem = Origem::nenhuma;
  inventario::IdServidor ref;  // not sent for an empty slot

  std::string caminho() const { return "/api/lugares"; }
  // {"conjunto", "lugar", "origem": "nft" | "jogo" | null, "ref"}
  nlohmann::json toJson() const;
  static std::optional<EscolherLugar> de(const nlohmann::json& corpo);
  bool operator==(const EscolherLugar&) const = default;
};

// POST "/api/lugares/conjunto": the set used in matches.
struct UsarConjunto {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = Ok;
  int conjunto = 0;

  std::string caminho() const { return "/api/lugares/conjunto"; }
  nlohmann::json toJson() const { return {{"conjunto", conjunto}}; }
  static std::optional<UsarConjunto> de(const nlohmann::json& corpo);
  bool operator==(const UsarConjunto&) const = default;
};

// The answer of a burn: the coins received, shown as given.
struct Queimado {
  Montante ganho = std::int64_t{0};  // when missing or null

  static Lido<Queimado> de(const nlohmann::json& resposta);
  nlohmann::json toJson() const { return {{"ganho", ganho.toJson()}}; }
  bool operator==(const Queimado&) const = default;
};

// POST "/api/itens/queimar": destroys a game item for coins.
struct QueimarItem {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = Queimado;
  inventario::IdServidor item;

  std::string caminho() const { return "/api/itens/queimar"; }
  nlohmann::json toJson() const { return {{"item", item.valor}}; }
  static std::optional<QueimarItem> de(const nlohmann::json& corpo);
  bool operator==(const QueimarItem&) const = default;
};

}  // namespace skirmara::protocolo::api
