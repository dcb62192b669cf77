// The clan endpoints: the player's clan with its members, the search, joining, creating and leaving, the
// leader's settings and member actions, and the clan chat's history.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "logic/cla.h"
#include "logic/perfil.h"
#include "logic/protocolo/api.h"
#include "logic/protocolo/lobby.h"

namespace skirmara::protocolo::api {

// The clan answer, of GET "/api/cla" and of every request that changes the clan: the clan (none when in
// no clan) and its members in the order received. Never the wrong shape: anything but an object reads as
// no clan, a malformed member is left out, and at most cla::maximoMembros are kept. Names, tags and the
// invite code come cleaned to one bounded line.
struct MeuCla {
  std::optional<ResumoCla> cla;
  std::vector<cla::Membro> membros;

  static Lido<MeuCla> de(const nlohmann::json& resposta);
  nlohmann::json toJson() const;
  bool operator==(const MeuCla&) const = default;
};

// The answer of a search: its "clas", cleaned like the clan answer; elements that are not objects are
// skipped and at most cla::maximoResultados kept. Never the wrong shape.
struct ResultadosClas {
  std::vector<ResumoCla> clas;

  static Lido<ResultadosClas> de(const nlohmann::json& resposta);
  nlohmann::json toJson() const;
  bool operator==(const ResultadosClas&) const = default;
};

// The clan chat's history, oldest first. Missing or null "mensagens" is none; a value that is not a list,
// or a message among the newest maximo that does not read, is the wrong shape ("mensagens"). Only the newest
// maximo are read, as the live feed keeps no more; older ones are never looked at.
struct MensagensCla {
  static constexpr std::size_t maximo = 200;
  std::vector<lobby::MensagemChat> mensagens;

  static Lido<MensagensCla> de(const nlohmann::json& resposta);
  nlohmann::json toJson() const;
  bool operator==(const MensagensCla&) const = default;
};

struct LerCla {
  static constexpr Metodo metodo = Metodo::get;
  using Resposta = MeuCla;
  std::string caminho() const { return "/api/cla"; }
  nlohmann::json toJson() const { return nlohmann::json::object(); }
};

// GET "/api/clas?q=…": `texto` as the one value of q (the caller trims it; empty lists what the server
// offers).
struct ProcurarClas {
  static constexpr Metodo metodo = Metodo::get;
  using Resposta = ResultadosClas;
  std::string texto;
  std::string caminho() const { return "/api/clas?q=" + codificar(texto); }
  nlohmann::json toJson() const { return nlohmann::json::object(); }
  // From the query after '?': "q" well encoded and valid UTF-8, or absent for an empty search.
  static std::optional<ProcurarClas> de(std::string_view consulta);
};

struct LerMensagensCla {
  static constexpr Metodo metodo = Metodo::get;
  using Resposta = MensagensCla;
  std::string caminho() const { return "/api/cla/mensagens"; }
  nlohmann::json toJson() const { return nlohmann::json::object(); }
};

// POST "/api/clas": the name as typed, the tag as the player typed it in capitals; the server checks both.
struct CriarCla {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = MeuCla;
  std::string nome;
  std::string tag;
  bool aberto = true;
  std::string caminho() const { return "/api/clas"; }
  nlohmann::json toJson() const;
  // "nome" and "tag" texts and "aberto" a boolean.
  static std::optional<CriarCla> de(const nlohmann::json& corpo);
};

// POST "/api/cla/entrar": a listed clan by its id, or any clan by its invite code (sent even when empty).
struct EntrarCla {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = MeuCla;
  std::optional<std::int64_t> id = std::nullopt;
  std::optional<std::string> codigo = std::nullopt;
  std::string caminho() const { return "/api/cla/entrar"; }
  nlohmann::json toJson() const;
  // Exactly one of an integer "id" and a text "codigo".
  static std::optional<EntrarCla> de(const nlohmann::json& corpo);
};

struct SairCla {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = Ok;
  std::string caminho() const { return "/api/cla/sair"; }
  nlohmann::json toJson() const { return nlohmann::json::object(); }
  // Any object.
  static std::optional<SairCla> de(const nlohmann::json& corpo);
};

// POST "/api/cla/config", the leader's settings: open or close the clan, or a new invite code.
struct ConfigurarCla {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = MeuCla;
  std::optional<bool> aberto = std::nullopt;
  bool novoCodigo = false;
  std::string caminho() const { return "/api/cla/config"; }
  nlohmann::json toJson() const;
  // A boolean "aberto", a "novoCodigo" true, or both; nothing else present of another type.
  static std::optional<ConfigurarCla> de(const nlohmann::json& corpo);
};

// POST "/api/cla/silenciar": mute a member for `minutos` (0 lifts it).
struct SilenciarMembro {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = MeuCla;
  std::int64_t jogador = 0;
  int minutos = 0;
  std::string caminho() const { return "/api/cla/silenciar"; }
  nlohmann::json toJson() const;
  // An integer "jogador" and "minutos" one of the durations the member menu offers.
  static std::optional<SilenciarMembro> de(const nlohmann::json& corpo);
};

// POST "/api/cla/expulsar": remove a member from the clan.
struct ExpulsarMembro {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = MeuCla;
  std::int64_t jogador = 0;
  std::string caminho() const { return "/api/cla/expulsar"; }
  nlohmann::json toJson() const;
  // An integer "jogador".
  static std::optional<ExpulsarMembro> de(const nlohmann::json& corpo);
};

}  // namespace skirmara::protocolo::api
