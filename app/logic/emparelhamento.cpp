// Bots near a target power, and the exhaustive search for the most even split into two teams.
#include "logic/emparelhamento.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

namespace skirmara::emparelhamento {
namespace {

constexpr std::array<const char*, 10> nomesBot{"Zenith", "Brannoc", "Quill", "Bear",    "Whale",
                                               "Rugger", "FUD",     "Paper", "Okarune", "Degen"};

// The search visits 2^n masks; beyond this it would stall the caller for no real use.
constexpr std::size_t maxJogadores = 20;

}  // namespace

std::vector<JogadorFila> botsParecidos(const Equipamento& equipamento, Aleatorio& aleatorio) {
  const double alvo = equipamento.poder();
  std::vector<JogadorFila> bots;
  bots.reserve(5);
  for (std::size_t i = 0; i < 5; ++i) {
    bots.push_back({nomesBot[i % nomesBot.size()], catalogo::equipamentoBot(aleatorio, alvo)});
  }
  return bots;
}

std::pair<std::vector<JogadorFila>, std::vector<JogadorFila>> dividirEquipas(
    const std::vector<JogadorFila>& jogadores, const JogadorFila* fixo) {
  const std::size_t n = jogadores.size();
  if (n > maxJogadores) throw std::length_error("dividirEquipas: too many players");
  const int h = static_cast<int>(n / 2);

  std::optional<std::size_t> j;
  for (std::size_t i = 0; i < n; ++i) {
    if (&jogadores[i] == fixo) {
      j = i;
      break;
    }
  }

  std::vector<double> poderes;
  poderes.reserve(n);
  for (const JogadorFila& p : jogadores) poderes.push_back(p.poder());

  std::optional<std::uint32_t> melhor;
  double melhorDif = std::numeric_limits<double>::infinity();
  const std::uint32_t fim = std::uint32_t{1} << n;
  for (std::uint32_t m = 0; m < fim; ++m) {
    if (std::popcount(m) != h) continue;
    if (j && !(m & (std::uint32_t{1} << *j))) continue;
    double dentro = 0;
    double fora = 0;
    for (std::size_t i = 0; i < n; ++i) ((m >> i) & 1u ? dentro : fora) += poderes[i];
    const double d = std::abs(dentro - fora);
    if (!melhor || d < melhorDif) {
      melhor = m;
      melhorDif = d;
    }
  }

  std::pair<std::vector<JogadorFila>, std::vector<JogadorFila>> equipas;
  if (!melhor) {
    // Only a lone fixed player has no mask: it still stands in its own team.
    for (std::size_t i = 0; i < n; ++i)
      (j && i == *j ? equipas.first : equipas.second).push_back(jogadores[i]);
    return equipas;
  }
  for (std::size_t i = 0; i < n; ++i)
    ((*melhor >> i) & 1u ? equipas.first : equipas.second).push_back(jogadores[i]);
  return equipas;
}

}  // namespace skirmara::emparelhamento
