// The boxes endpoints: the boxes earned, opening one, and the earning rules with the drop chances.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "logic/caixas.h"
#include "logic/protocolo/api.h"

namespace skirmara::protocolo::api {

// The answer of GET "/api/caixas": the first caixas::maxCaixas boxes, in the order received (the rest is
// skipped unread). The wrong shape: "caixas" not a list or one of those elements not an object ("caixas"),
// a box without its integer "id" ("id") or "ganha" ("ganha").
struct ListaCaixas {
  std::vector<caixas::Caixa> caixas;

  static Lido<ListaCaixas> de(const nlohmann::json& resposta);
  nlohmann::json toJson() const;
  bool operator==(const ListaCaixas&) const = default;
};

struct LerCaixas {
  static constexpr Metodo metodo = Metodo::get;
  using Resposta = ListaCaixas;
  std::string caminho() const { return "/api/caixas"; }
  nlohmann::json toJson() const { return nlohmann::json::object(); }
};

// The answer of POST "/api/caixas/abrir": the card the box gave ("item"."modelo", a JSON integer or a whole
// float that fits); anything else is the wrong shape ("item").
struct CaixaAberta {
  std::int64_t modelo = 0;

  static Lido<CaixaAberta> de(const nlohmann::json& resposta);
  nlohmann::json toJson() const;
  bool operator==(const CaixaAberta&) const = default;
};

struct AbrirCaixa {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = CaixaAberta;
  std::int64_t id = 0;
  std::string caminho() const { return "/api/caixas/abrir"; }
  nlohmann::json toJson() const;
  // The body as the server reads it: an object whose "id" is a JSON integer.
  static std::optional<AbrirCaixa> de(const nlohmann::json& corpo);
};

// The answer of GET "/api/info", read from its text so the drop chances keep the server's order. Parts that
// are missing or not objects are none; a text that is not a JSON object (bounded in size and depth like every
// answer) is the wrong shape ("info").
struct InfoCaixas {
  std::optional<caixas::Regras> regras;
  std::optional<caixas::Chances> chances;

  static Lido<InfoCaixas> deTexto(std::string_view texto);
  // Ordered, since the chances' order is what the player reads.
  nlohmann::ordered_json toJson() const;
  bool operator==(const InfoCaixas&) const = default;
};

struct LerInfo {
  static constexpr Metodo metodo = Metodo::get;
  using Resposta = InfoCaixas;
  std::string caminho() const { return "/api/info"; }
  nlohmann::json toJson() const { return nlohmann::json::object(); }
};

}  // namespace skirmara::protocolo::api
