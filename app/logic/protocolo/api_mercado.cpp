#include "logic/protocolo/api_mercado.h"

#include "logic/json/leitura.h"

namespace skirmara::protocolo::api {

namespace {

using Json = nlohmann::json;

std::optional<inventario::IdServidor> idDe(const Json& corpo, std::string_view chave) {
  const Json* v = json::campo(corpo, chave);
  if (!v || v->is_null()) return std::nullopt;
  return inventario::IdServidor{*v};
}

}  // namespace

Lido<ListaMercado> ListaMercado::de(const Json& resposta) {
  return ListaMercado{mercado::anuncios(resposta)};
}

Json ListaMercado::toJson() const {
  Json lista = Json::array();
  for (const auto& a : anuncios) lista.push_back(a.toJson());
  return {{"anuncios", std::move(lista)}};
}

std::string LerMercado::caminho() const {
  std::string r = "/api/mercado";
  char sep = '?';
  if (lugar) {
    r += sep + ("lugar=" + codificar(*lugar));
    sep = '&';
  }
  if (meus) r += sep + std::string("meus=1");
  return r;
}

std::optional<ComprarAnuncio> ComprarAnuncio::de(const Json& corpo) {
  auto id = idDe(corpo, "anuncio");
  if (!id) return std::nullopt;
  return ComprarAnuncio{std::move(*id)};
}

std::optional<CancelarAnuncio> CancelarAnuncio::de(const Json& corpo) {
  auto id = idDe(corpo, "anuncio");
  if (!id) return std::nullopt;
  return CancelarAnuncio{std::move(*id)};
}

std::optional<VenderItem> VenderItem::de(const Json& corpo) {
  auto id = idDe(corpo, "item");
  // Whole coins, written as an integer: 25.5 or "25" is no price.
  const auto preco = json::inteiro(corpo, "preco");
  if (!id || !preco) return std::nullopt;
  return VenderItem{std::move(*id), *preco};
}

}  // namespace skirmara::protocolo::api
