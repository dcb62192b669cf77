// The market endpoints: the listings under a filter, buying a listing, listing a game item for sale and
// withdrawing a listing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "logic/inventario.h"
#include "logic/protocolo/api.h"

namespace skirmara::protocolo::api {

// The answer of GET "/api/mercado": the first mercado::maxAnuncios listings, in order. Lenient: a missing
// or malformed "anuncios" is an empty market.
struct ListaMercado {
  std::vector<mercado::Anuncio> anuncios;

  static Lido<ListaMercado> de(const nlohmann::json& resposta);
  nlohmann::json toJson() const;
  bool operator==(const ListaMercado&) const = default;
};

struct LerMercado {
  static constexpr Metodo metodo = Metodo::get;
  using Resposta = ListaMercado;
  std::optional<std::string> lugar;  // a slot key, or "cosmetico"; none is every slot
  bool meus = false;                 // only the player's own listings

  // "/api/mercado", with "?lugar=<key>", "meus=1" joined by "&" when set; the key is query-encoded.
  std::string caminho() const;
  nlohmann::json toJson() const { return nlohmann::json::object(); }
  // The query as the server reads it (the text after "?", empty for none): "lugar" one of the filter keys,
  // "meus" only "1", each at most once, nothing else; none otherwise.
  static std::optional<LerMercado> deConsulta(std::string_view consulta);
  bool operator==(const LerMercado&) const = default;
};

// POST "/api/mercado/comprar".
struct ComprarAnuncio {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = Ok;
  inventario::IdServidor anuncio;

  std::string caminho() const { return "/api/mercado/comprar"; }
  nlohmann::json toJson() const { return {{"anuncio", anuncio.valor}}; }
  static std::optional<ComprarAnuncio> de(const nlohmann::json& corpo);
  bool operator==(const ComprarAnuncio&) const = default;
};

// POST "/api/mercado/cancelar": withdraws an own listing; the item goes back to the inventory.
struct CancelarAnuncio {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = Ok;
  inventario::IdServidor anuncio;

  std::string caminho() const { return "/api/mercado/cancelar"; }
  nlohmann::json toJson() const { return {{"anuncio", anuncio.valor}}; }
  static std::optional<CancelarAnuncio> de(const nlohmann::json& corpo);
  bool operator==(const CancelarAnuncio&) const = default;
};

// POST "/api/mercado/vender": lists a game item at a price in whole coins (the server judges the price).
struct VenderItem {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = Ok;
  inventario::IdServidor item;
  std::int64_t preco = 0;

  std::string caminho() const { return "/api/mercado/vender"; }
  nlohmann::json toJson() const { return {{"item", item.valor}, {"preco", preco}}; }
  static std::optional<VenderItem> de(const nlohmann::json& corpo);
  bool operator==(const VenderItem&) const = default;
};

}  // namespace skirmara::protocolo::api
