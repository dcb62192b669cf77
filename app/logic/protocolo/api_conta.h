// The account endpoints: the profile. (More of the account's endpoints join this file.)
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "logic/conta.h"
#include "logic/cosmeticos.h"
#include "logic/liga.h"
#include "logic/perfil.h"
#include "logic/protocolo/api.h"

namespace skirmara::protocolo::api {

// The profile, the answer of GET "/api/eu". Read leniently, each field with its default and its range (see
// logic/perfil.h); the server may send more keys, which are ignored.
struct Perfil {
  std::optional<std::int64_t> id;  // a JSON integer only
  std::string nome = "You";
  std::int64_t nivel = 1;
  std::optional<std::int64_t> xp;         // inside the current level
  std::optional<std::int64_t> xpProximo;  // needed for the next level
  std::int64_t moeda = 0;
  std::int64_t porReclamar = 0;
  std::optional<std::string> carteira;
  std::map<int, int> cartas;  // card number → copies in the wallet; malformed entries left out
  bool cartasLivres = false;
  ResumoLiga liga;
  std::optional<TemporadaAnterior> temporadaAnterior;
  ResumoCaixas caixas;
  std::optional<ResumoCla> cla;
  conta::Estatisticas stats;
  bool termos = false;
  int versaoTermos = 1;
  bool temCos = false;  // "cos" present and not null: the server holds a cosmetic (maybe one we cannot read)
  std::optional<Cosmetico> cos;

  // Anything but an object is the wrong shape ("perfil").
  static Lido<Perfil> de(const nlohmann::json& resposta);
  nlohmann::json toJson() const;
};

struct LerPerfil {
  static constexpr Metodo metodo = Metodo::get;
  using Resposta = Perfil;
  bool atualizar = false;  // the server re-reads what it caches (the wallet) first
  std::string caminho() const { return atualizar ? "/api/eu?atualizar=1" : "/api/eu"; }
  nlohmann::json toJson() const { return nlohmann::json::object(); }
};

}  // namespace skirmara::protocolo::api
