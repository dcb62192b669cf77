/*
 * Converts the market requests and the listings answer to and from their wire forms. Reading the
 * listings travels as a query string, which caminho writes and deConsulta parses back; buying,
 * cancelling and selling travel as small JSON bodies. Those request readers are strict and give
 * none for the whole request when one part fails, while ListaMercado hands its answer to
 * mercado::anuncios and reports no error of its own.
 */
#include "logic/protocolo/api_mercado.h"

#include "logic/json/leitura.h"

namespace skirmara::protocolo::api {

namespace {

using Json = nlohmann::json;

using inventario::idDe;

// A query value with its %XX escapes undone; none for a broken escape. "+" stays "+": codificar never
// writes one for a space.
std::optional<std::string> descodificar(std::string_view v) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string r;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] != '%') {
      r += v[i];
      continue;
    }
    // Both digits must be there: in "%4" i + 2 equals the size, so the escape is broken. "%41"
    // passes and becomes 4 * 16 + 1 = 65, the letter A.
    if (i + 2 >= v.size()) return std::nullopt;
    const int a = hex(v[i + 1]);
    const int b = hex(v[i + 2]);
    if (a < 0 || b < 0) return std::nullopt;
    r += static_cast<char>(a * 16 + b);
    i += 2;
  }
  return r;
}

}  // namespace

std::optional<LerMercado> LerMercado::deConsulta(std::string_view consulta) {
  LerMercado p;
  bool viuLugar = false;
  bool viuMeus = false;
  while (!consulta.empty()) {
    const auto fim = consulta.find('&');
    const std::string_view par = consulta.substr(0, fim);
    // Without this test "meus=1&" would leave an empty rest, end the loop and be accepted.
    if (fim != std::string_view::npos && fim + 1 == consulta.size()) return std::nullopt;  // a trailing "&"
    consulta = fim == std::string_view::npos ? std::string_view() : consulta.substr(fim + 1);
    const auto igual = par.find('=');
    if (igual == std::string_view::npos) return std::nullopt;
    const std::string_view chave = par.substr(0, igual);
    const auto valor = descodificar(par.substr(igual + 1));
    if (!valor) return std::nullopt;
    // A repeated key fails its "not seen yet" test and falls through to the refusal at the end.
    if (chave == "lugar" && !viuLugar) {
      viuLugar = true;
      bool conhecido = false;
      for (const auto& f : mercado::filtros()) conhecido |= f.lugar == *valor;
      if (!conhecido) return std::nullopt;
      p.lugar = *valor;
    } else if (chave == "meus" && !viuMeus && *valor == "1") {
      viuMeus = true;
      p.meus = true;
    } else {
      return std::nullopt;
    }
  }
  return p;
}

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
    // The parentheses make a std::string first; a char plus a bare literal would be pointer
    // arithmetic.
    r += sep + ("lugar=" + codificar(*lugar));
    sep = '&';
  }
  // With no slot set the separator is still "?", giving "/api/mercado?meus=1".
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
