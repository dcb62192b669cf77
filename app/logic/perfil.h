// Typed views of the profile parts the screens show (league, box progress, clan), read leniently: a
// missing or malformed value takes its default. Only the fields named are copied out of the answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "logic/partida_tipos.h"

namespace skirmara {

// The player's league: the profile's summary, or the league object of the league answer (which adds
// the place and the range of the current league).
struct ResumoLiga {
  static constexpr double maxMultiplicador = 100;  // no league pays more than this many times the coins

  std::string nome = "Bronze";
  std::int64_t rp = 0;
  std::optional<std::int64_t> posicao;
  std::int64_t rpMin = 0;
  std::optional<std::int64_t> proxima;  // RP of the next league; none in the top league
  double multiplicador = 1;             // coin multiplier of valid matches
  double vantagemPct = 100;             // card advantages counted in Competitive, in percent

  // Anything but an object gives the defaults.
  static ResumoLiga de(const nlohmann::json& liga);
};

// Progress towards boxes.
struct ResumoCaixas {
  int fechadas = 0;  // closed boxes held
  int progresso = 0;
  int partidasPorCaixa = 3;
  int hoje = 0;  // boxes earned today
  int porDia = 2;

  static ResumoCaixas de(const nlohmann::json& caixas);
};

// A clan: the player's own (profile, clan answer) or a search result.
struct ResumoCla {
  std::optional<std::int64_t> id;
  std::string nome;
  std::string tag;
  int membros = 0;  // search results only
  int max = 0;
  bool aberto = false;
  bool souLider = false;
  std::optional<std::string> codigo;  // the invite code, sent to the leader only

  // None unless the value is an object.
  static std::optional<ResumoCla> de(const nlohmann::json& cla);
  bool operator==(const ResumoCla&) const = default;
};

namespace perfil {

// The profile's own fields, read once here with the sane ranges and the cleaning of server texts; a
// missing profile (null) gives the defaults.
std::string nome(const nlohmann::json* perfil);          // "You" when missing or empty once cleaned
std::int64_t nivel(const nlohmann::json* perfil);        // 1..10 000, 1 when missing
std::int64_t moeda(const nlohmann::json* perfil);        // 0..maxQuantia, 0 when missing
std::int64_t porReclamar(const nlohmann::json* perfil);  // 0..maxQuantia, 0 when missing
std::optional<std::string> carteira(const nlohmann::json* perfil);  // none when missing or empty

// The parts of a whole profile; a missing profile (null) gives the defaults.
ResumoLiga liga(const nlohmann::json* perfil);
ResumoCaixas caixas(const nlohmann::json* perfil);
std::optional<ResumoCla> cla(const nlohmann::json* perfil);

// The share of card advantages that counts in a mode: all of it in casual, the league's percentage in
// competitive, kept within 0..1 so a bad value can neither invert nor inflate the bonuses.
double fatorVantagem(Modo modo, const ResumoLiga& liga);

}  // namespace perfil
}  // namespace skirmara
