// The rewards of an online match, from the "caixas" object of the room's end message, read leniently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace skirmara {

// Numbers within their sane ranges, texts cleaned: a server cannot overflow nor reorder the panel.
struct RecompensaPartida {
  static constexpr std::size_t maxMissoesCompletas = 10;

  bool valida = false;  // the match counted towards a box
  bool novaCaixa = false;
  bool limiteDiario = false;
  std::int64_t progresso = 0;
  std::int64_t partidasPorCaixa = 0;
  std::int64_t moeda = 0;
  std::int64_t rp = 0;
  std::optional<std::string> liga;  // with the multiplier, both as sent
  std::string multiplicador;
  double xp = 0;
  std::string xpTexto;  // xp as a whole number; empty without one
  bool subiuNivel = false;
  std::string nivel;                          // the new level; empty without one
  std::vector<std::string> missoesCompletas;  // names of the missions this match completed

  // Anything but an object gives a match that did not count.
  static RecompensaPartida de(const nlohmann::json& caixas);
  // The end screen's panel: none when the end message carried no boxes object.
  static std::optional<RecompensaPartida> doFim(const nlohmann::json& caixas);
};

}  // namespace skirmara
