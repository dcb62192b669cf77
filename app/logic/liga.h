// The league screen's rules: progress to the next league, the fixed table of leagues and the ranking rows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "logic/perfil.h"

namespace skirmara {

// One league of the fixed explanation table.
struct Liga {
  std::string nome;
  std::int64_t rpMin;
  double multiplicador;
  int vantagemPct;
};

// One row of the top 100.
struct EntradaRanking {
  std::optional<std::int64_t> posicao;
  std::string nome;
  std::optional<std::int64_t> id;
  std::string liga;
  std::optional<std::int64_t> rp;

  static EntradaRanking de(const nlohmann::json& e);
};

// Last season's result from the profile: the league's name and the prize in coins.
struct TemporadaAnterior {
  std::string liga;
  std::int64_t premio = 0;

  // None unless the profile has a "temporadaAnterior" object.
  static std::optional<TemporadaAnterior> de(const nlohmann::json* perfil);
};

namespace liga {

// Rows of the ranking a screen keeps from one answer.
inline constexpr std::size_t maxRanking = 100;

const std::vector<Liga>& tabela();

// (rp − rpMin) / (proxima − rpMin), the divisor kept within 1..10⁹ and the result within 0..1; none in
// the top league (no next league).
std::optional<double> progresso(const ResumoLiga& l);

// A multiplier with at least one decimal and at most two, never an exponent: 1 → "1.0", 1.25 → "1.25".
std::string multiplicador(double m);
// A multiplier or a percentage as the server gave it, to two decimals at most: 1 → "1", 1.2 → "1.2".
std::string decimal(double v);

// The ranking rows of a league answer, in the order received, at most maxRanking.
std::vector<EntradaRanking> ranking(const nlohmann::json& resposta);

}  // namespace liga
}  // namespace skirmara
