// The missions answer read leniently, the time-left text, the rule of each mission's control and where the
// tier strip starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace skirmara {

// Numbers are read within their sane ranges (logic/leitura_json.h) and names cleaned, so what the screen
// prints never overflows nor reorders the text around it.
struct NivelConta {
  std::int64_t nivel = 1;
  std::int64_t xp = 0;
  std::int64_t xpProximo = 200;
  bool operator==(const NivelConta&) const = default;
};

// The slot that names a mission in requests: a whole number (3 or 3.0), or a text from a server that names
// its slots so. It goes back as read.
struct SlotMissao {
  std::variant<std::int64_t, std::string> valor;

  // The slot as a part of a name: "3", or the text.
  std::string texto() const;
  nlohmann::json toJson() const;
  // None for anything but a whole number or a text.
  static std::optional<SlotMissao> de(const nlohmann::json& v);
  bool operator==(const SlotMissao&) const = default;
};

struct Missao {
  std::optional<SlotMissao> slot;  // none when the server sent none usable
  std::string nome;
  std::int64_t progresso = 0;
  std::int64_t meta = 1;
  bool feita = false;
  bool reclamada = false;
  std::int64_t moeda = 0;
  std::int64_t xp = 0;

  static Missao de(const nlohmann::json& m);
  bool operator==(const Missao&) const = default;
};

struct TierPasse {
  std::int64_t nivel = 0;
  bool caixa = false;  // "tipo" "caixa"; anything else is coins
  std::int64_t moeda = 0;
  bool desbloqueado = false;
  bool reclamado = false;

  bool reclamavel() const { return desbloqueado && !reclamado; }
  static TierPasse de(const nlohmann::json& t);
  bool operator==(const TierPasse&) const = default;
};

struct Passe {
  std::vector<TierPasse> tiers;
  std::int64_t nivel = 0;
  std::int64_t niveis = 30;
  std::int64_t xpNivel = 0;
  std::int64_t xpPorNivel = 300;
  std::optional<std::int64_t> acabaEm;

  static Passe de(const nlohmann::json& p);
  bool operator==(const Passe&) const = default;
};

struct RespostaMissoes {
  NivelConta nivel;
  std::optional<std::int64_t> renovaEm;
  bool trocaDisponivel = false;
  std::vector<Missao> missoes;
  Passe passe;  // the defaults when the answer has none

  static RespostaMissoes de(const nlohmann::json& r);
  bool operator==(const RespostaMissoes&) const = default;
};

namespace missoes {

// What a claimed mission's answer gave: coins, XP and, when the level went up, the new level.
struct Ganho {
  std::int64_t moeda = 0;
  std::int64_t xp = 0;
  std::optional<std::int64_t> novoNivel;
  bool operator==(const Ganho&) const = default;
};
Ganho ganhoReclamada(const nlohmann::json& resposta);
// The coins of a claimed tier's reward ("recompensa"."moeda"), 0 when missing.
std::int64_t moedaRecompensa(const nlohmann::json& recompensa);

// Most missions and tiers a screen shows from one answer.
inline constexpr std::size_t maxMissoes = 50;
inline constexpr std::size_t maxTiers = 500;

// Time left from agoraMs to momentoMs (both ms since 1970): "now", "59m", "1h 0m", "2d 0h"; empty for none.
std::string falta(std::optional<std::int64_t> momentoMs, std::int64_t agoraMs);

// value / total kept within 0..1; 0 when total is below 1.
double fracao(std::int64_t valor, std::int64_t total);

enum class Controle { visto, reclamar, trocar, nenhum };
// The control at the end of a mission card: the first rule that applies.
Controle controle(const Missao& m, bool trocaDisponivel);

// The tier the strip shows first: the first claimable one, else clamp(nivel, 0, tiers − 1); none
// without tiers.
std::optional<int> alvoPasse(const Passe& p);
// The strip's starting offset: 100 pixels per tier, 24 back to show part of the previous tile.
int deslocamentoFaixa(int alvo, int maximo);

}  // namespace missoes
}  // namespace skirmara
