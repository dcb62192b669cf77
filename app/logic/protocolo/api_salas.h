// The lobby's endpoints for room servers: the heartbeat that also hands over new rooms, and the result of
// a finished room. Only room servers call them, with the shared room secret; both sides read strictly, so
// a malformed body is refused whole rather than half applied.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "logic/protocolo/api.h"

namespace skirmara::protocolo::api {

// [a-z0-9]{1,16}: a room server's id, also the prefix of its rooms' ids.
bool idServidorSala(std::string_view id);

// One place of a room. A bot has no account id and no ticket.
struct JogadorSala {
  std::optional<std::int64_t> jid;
  std::string nome;
  std::string equipa;                  // "laranja" or "azul"
  std::map<std::string, int> eq;       // slot -> card number
  nlohmann::json cos;                  // a cosmetic object, or null
  std::optional<std::string> bilhete;  // SHA-256 of the room ticket, 64 lowercase hex digits

  static std::optional<JogadorSala> de(const nlohmann::json& v);
  nlohmann::json toJson() const;
  bool operator==(const JogadorSala&) const = default;
};

// A room given to a room server: six places, three "laranja" then three "azul"; the index is the soldier id.
struct SalaAtribuida {
  std::string sala;  // "<server id>-<16 hex>"
  std::string modo;  // "casual" or "competitivo"
  std::int64_t semente = 0;
  int mapa = 0;  // 0..3
  std::vector<JogadorSala> jogadores;

  static std::optional<SalaAtribuida> de(const nlohmann::json& v);
  nlohmann::json toJson() const;
  bool operator==(const SalaAtribuida&) const = default;
};

// The answer of the heartbeat: the rooms handed over by this answer, each once.
struct SalasNovas {
  std::vector<SalaAtribuida> salas;
  static Lido<SalasNovas> de(const nlohmann::json& resposta);
  nlohmann::json toJson() const;
};

// POST "/api/salas/registo", every 500 ms from each room server.
struct RegistoSala {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = SalasNovas;
  std::string id;
  std::string endereco;  // "HOST:PORT" where its WebSocket is reached
  int capacidade = 0;    // the most rooms it runs
  int salas = 0;         // rooms running now

  std::string caminho() const { return "/api/salas/registo"; }
  nlohmann::json toJson() const;
  static std::optional<RegistoSala> de(const nlohmann::json& corpo);
};

// One human player's line of a room's result.
struct JogadorResultado {
  std::int64_t jid = 0;
  int abates = 0;
  int mortes = 0;
  double dano = 0;
  bool ficou = false;  // still in the room at the end
  bool operator==(const JogadorResultado&) const = default;
};

// What the end screen shows of one player's rewards (the "caixas" object of the room's end message).
struct CaixasPartida {
  struct Missao {
    std::string nome;
    bool acabouDeCompletar = false;
  };
  bool valida = false;
  bool novaCaixa = false;
  bool limiteDiario = false;
  std::int64_t progresso = 0;
  std::int64_t partidasPorCaixa = 0;
  std::int64_t moeda = 0;
  std::int64_t rp = 0;
  std::optional<std::string> liga;  // competitive only, with its multiplier
  double multiplicador = 1;
  std::int64_t xp = 0;
  bool subiuNivel = false;
  std::int64_t nivel = 1;
  std::vector<Missao> missoes;

  nlohmann::json toJson() const;
};

// The answer of a result: each human player's rewards by account id.
struct CaixasResultado {
  std::map<std::int64_t, nlohmann::json> caixas;
  static Lido<CaixasResultado> de(const nlohmann::json& resposta);
  nlohmann::json toJson() const;
};

// POST "/api/salas/resultado", once a room's match is over (repeating it changes nothing).
struct ResultadoSala {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = CaixasResultado;
  std::string sala;
  std::optional<std::string> vencedor;      // "laranja", "azul", none for a draw
  std::array<int, 2> pontos{};              // orange kills, blue kills
  std::vector<JogadorResultado> jogadores;  // humans only, each account once

  std::string caminho() const { return "/api/salas/resultado"; }
  nlohmann::json toJson() const;
  static std::optional<ResultadoSala> de(const nlohmann::json& corpo);
};

}  // namespace skirmara::protocolo::api
