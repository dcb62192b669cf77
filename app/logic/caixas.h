// What the boxes answers hold (their readers are the endpoints in logic/protocolo/api_caixas.h) and the
// texts the boxes screen builds from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "logic/perfil.h"

namespace skirmara::caixas {

// One box of the list.
struct Caixa {
  std::int64_t id = 0;
  bool fechada = false;              // "estado" is "fechada"; any other value means opened
  std::optional<std::int64_t> item;  // card number the box gave; none while closed
  std::int64_t ganha = 0;            // when it was earned, milliseconds since the epoch
  bool operator==(const Caixa&) const = default;
};

// Boxes read from one answer; the rest is skipped unread. The screen builds their cards as it scrolls.
inline constexpr std::size_t maxCaixas = 5000;
// Drop-chance rows read per table.
inline constexpr std::size_t maxChances = 50;

// The boxes of a "/api/caixas" answer as protocolo::api::ListaCaixas reads them; throws json::ErroForma
// where that reading fails.
std::vector<Caixa> lista(const nlohmann::json& resposta);

// The earning rules, each value as the server wrote it (a text cleaned to one line, a number never with an
// exponent).
struct Regras {
  std::string partidasPorCaixa;
  std::string minAbates;
  std::string minDano;
  std::string caixasPorDia;
  bool operator==(const Regras&) const = default;
};

// One drop chance: the key as sent and its value as written, without the "%" (cleaned like the rules).
struct Chance {
  std::string chave;
  std::string valor;
  bool operator==(const Chance&) const = default;
};

struct Chances {
  std::vector<Chance> categorias;  // in the order received
  std::vector<Chance> raridades;   // in the order received
  bool operator==(const Chances&) const = default;
};

// The card's catalogue name, or "Item " and the number.
std::string nomeCarta(std::int64_t numero);
// The game-item bonus summary (a third of the card's), empty for a number the catalogue does not know.
std::string resumoItem(std::int64_t numero);
// The label of a drop-chance category key.
std::string rotuloCategoria(std::string_view chave);

// The share of the progress bar: progresso / partidasPorCaixa, not clamped (0 when the divisor is not
// above 0).
double fracaoProgresso(const ResumoCaixas& c);

}  // namespace skirmara::caixas
