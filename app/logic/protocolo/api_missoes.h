// The missions and pass endpoints: the missions answer, a reroll, a mission's claim and a tier's claim.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "logic/missoes.h"
#include "logic/protocolo/api.h"

namespace skirmara::protocolo::api {

// The account level as a missions answer carried it, for the profile: only the keys present are taken.
struct NivelRecebido {
  std::optional<std::int64_t> nivel;  // present: within its range, 1 when it is not a whole number
  bool temXp = false;
  std::optional<std::int64_t> xp;  // present: within its range, none when it is not a whole number
  bool temXpProximo = false;
  std::optional<std::int64_t> xpProximo;
  bool operator==(const NivelRecebido&) const = default;
};

// The missions answer of GET "/api/missoes" and POST "/api/missoes/trocar". Lenient: every part has its
// default (logic/missoes.h), so it never has the wrong shape.
struct Missoes {
  RespostaMissoes dados;                    // what the screen shows
  std::optional<NivelRecebido> nivel;       // "nivel" an object
  std::optional<std::int64_t> porReclamar;  // present and not null: within its range, 0 when malformed

  static Lido<Missoes> de(const nlohmann::json& resposta);
  nlohmann::json toJson() const;
  bool operator==(const Missoes&) const = default;
};

// A claimed mission's answer: the missions answer with what the claim gave.
struct MissaoReclamada {
  Missoes missoes;
  missoes::Ganho ganho;

  static Lido<MissaoReclamada> de(const nlohmann::json& resposta);
  nlohmann::json toJson() const;
  bool operator==(const MissaoReclamada&) const = default;
};

// A claimed tier's answer: its "recompensa", an empty one when missing or not an object.
struct PasseReclamado {
  bool caixa = false;      // "tipo" "caixa"; anything else is coins
  std::int64_t moeda = 0;  // within its range, 0 when missing

  static Lido<PasseReclamado> de(const nlohmann::json& resposta);
  nlohmann::json toJson() const;
  bool operator==(const PasseReclamado&) const = default;
};

struct LerMissoes {
  static constexpr Metodo metodo = Metodo::get;
  using Resposta = Missoes;
  std::string caminho() const { return "/api/missoes"; }
  nlohmann::json toJson() const { return nlohmann::json::object(); }
};

// {"missao": slot} (null for a mission without one). The server takes an integer or a text slot.
struct TrocarMissao {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = Missoes;
  std::optional<SlotMissao> missao;
  std::string caminho() const { return "/api/missoes/trocar"; }
  nlohmann::json toJson() const;
  static std::optional<TrocarMissao> de(const nlohmann::json& corpo);
};

struct ReclamarMissao {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = MissaoReclamada;
  std::optional<SlotMissao> missao;
  std::string caminho() const { return "/api/missoes/reclamar"; }
  nlohmann::json toJson() const;
  static std::optional<ReclamarMissao> de(const nlohmann::json& corpo);
};

// {"nivel": tier}; the server takes a JSON integer.
struct ReclamarPasse {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = PasseReclamado;
  std::int64_t nivel = 0;
  std::string caminho() const { return "/api/passe/reclamar"; }
  nlohmann::json toJson() const;
  static std::optional<ReclamarPasse> de(const nlohmann::json& corpo);
};

}  // namespace skirmara::protocolo::api
