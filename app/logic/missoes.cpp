// Lenient reading of the missions answer and the small rules the missions screen follows.
#include "logic/missoes.h"

#include <algorithm>
#include <cmath>

#include "logic/json/leitura.h"
#include "logic/texto.h"

namespace skirmara {

namespace {

// Reads a moment that may be absent: first as a whole number, then as a float rounded down. Text
// and other kinds give none.
std::optional<std::int64_t> inteiroOpcional(const nlohmann::json& v, std::string_view chave) {
  const nlohmann::json* c = json::campo(v, chave);
  if (!c) return std::nullopt;
  if (auto i = json::inteiro(*c)) return i;
  // A moment sent as 1.7e12 still counts.
  if (c->is_number_float()) {
    const double d = c->get<double>();
    // The bound keeps the cast to 64 bits defined and stays within the range where doubles still
    // hold every whole number. NaN and the infinities are refused first.
    if (std::isfinite(d) && std::abs(d) < 9e15) return static_cast<std::int64_t>(std::floor(d));
  }
  return std::nullopt;
}

// A shared empty object that lives as long as the program, so a reference to it can stand in for a
// missing block and each read from it falls back to its default.
const nlohmann::json& vazio() {
  static const nlohmann::json o = nlohmann::json::object();
  return o;
}

}  // namespace

// The variant has just two alternatives, so when the number is not held the text is.
std::string SlotMissao::texto() const {
  if (const auto* n = std::get_if<std::int64_t>(&valor)) return std::to_string(*n);
  return std::get<std::string>(valor);
}

// The kind is kept: a number goes back as a JSON number and a text as a JSON string, even when
// both would print alike.
nlohmann::json SlotMissao::toJson() const {
  return std::visit([](const auto& v) { return nlohmann::json(v); }, valor);
}

std::optional<SlotMissao> SlotMissao::de(const nlohmann::json& v) {
  if (auto n = json::quantidade(v)) return SlotMissao{*n};
  if (v.is_string()) return SlotMissao{v.get<std::string>()};
  return std::nullopt;
}

// An entry that is not an object becomes a default mission without a slot. The target falls back
// to 1, not 0, so a mission with no usable target or progress reads as 0 of 1.
Missao Missao::de(const nlohmann::json& m) {
  Missao r;
  if (!m.is_object()) return r;
  if (const auto* s = json::campo(m, "slot")) r.slot = SlotMissao::de(*s);
  r.nome = texto::limpar(json::textoLeniente(m, "nome"), texto::maxTitulo);
  r.progresso = json::naFaixaOu(m, "progresso", json::faixas::quantia, 0);
  r.meta = json::naFaixaOu(m, "meta", json::faixas::quantia, 1);
  r.feita = json::flag(m, "feita");
  r.reclamada = json::flag(m, "reclamada");
  r.moeda = json::naFaixaOu(m, "moeda", json::faixas::quantia, 0);
  r.xp = json::naFaixaOu(m, "xp", json::faixas::quantia, 0);
  return r;
}

// A tier that is not an object keeps its place as a locked, unclaimed default, so the tiers after
// it do not shift; alvoPasse returns positions in this list.
TierPasse TierPasse::de(const nlohmann::json& t) {
  TierPasse r;
  if (!t.is_object()) return r;
  r.nivel = json::naFaixaOu(t, "nivel", json::faixas::tier, 0);
  r.caixa = json::textoLeniente(t, "tipo") == "caixa";
  r.moeda = json::naFaixaOu(t, "moeda", json::faixas::quantia, 0);
  r.desbloqueado = json::flag(t, "desbloqueado");
  r.reclamado = json::flag(t, "reclamado");
  return r;
}

// The fallbacks repeat the struct's own defaults, so a pass that is not an object and one with no
// usable keys read the same. Change both together.
Passe Passe::de(const nlohmann::json& p) {
  Passe r;
  if (!p.is_object()) return r;
  if (const auto* ts = json::campo(p, "tiers"); ts && ts->is_array()) {
    for (const auto& t : *ts) {
      if (r.tiers.size() >= missoes::maxTiers) break;
      r.tiers.push_back(TierPasse::de(t));
    }
  }
  r.nivel = json::naFaixaOu(p, "nivel", json::faixas::tier, 0);
  r.niveis = json::naFaixaOu(p, "niveis", json::faixas::tier, 30);
  r.xpNivel = json::naFaixaOu(p, "xpNivel", json::faixas::quantia, 0);
  r.xpPorNivel = json::naFaixaOu(p, "xpPorNivel", json::faixas::quantia, 300);
  r.acabaEm = inteiroOpcional(p, "acabaEm");
  return r;
}

RespostaMissoes RespostaMissoes::de(const nlohmann::json& r) {
  RespostaMissoes d;
  if (!r.is_object()) return d;
  const nlohmann::json* n = json::campo(r, "nivel");
  // Both choices are existing objects, so this only binds a reference and copies nothing. A
  // missing or malformed level block then reads as level 1 with 0 of 200 XP.
  const nlohmann::json& nivel = n && n->is_object() ? *n : vazio();
  d.nivel.nivel = json::naFaixaOu(nivel, "nivel", json::faixas::nivel, 1);
  d.nivel.xp = json::naFaixaOu(nivel, "xp", json::faixas::quantia, 0);
  d.nivel.xpProximo = json::naFaixaOu(nivel, "xpProximo", json::faixas::quantia, 200);
  d.renovaEm = inteiroOpcional(r, "renovaEm");
  d.trocaDisponivel = json::flag(r, "trocaDisponivel");
  // A value that is not a list leaves the missions empty, and the list stops at maxMissoes in the
  // order received.
  if (const auto* ms = json::campo(r, "missoes"); ms && ms->is_array()) {
    for (const auto& m : *ms) {
      if (d.missoes.size() >= missoes::maxMissoes) break;
      d.missoes.push_back(Missao::de(m));
    }
  }
  const nlohmann::json* p = json::campo(r, "passe");
  if (p) d.passe = Passe::de(*p);
  return d;
}

namespace missoes {

Ganho ganhoReclamada(const nlohmann::json& r) {
  Ganho g;
  g.moeda = json::naFaixaOu(r, "moedaGanha", json::faixas::quantia, 0);
  g.xp = json::naFaixaOu(r, "xpGanho", json::faixas::quantia, 0);
  // novoNivel is set only when the answer says the level went up; a level sent without that flag
  // is ignored. With the flag but no level block, it is 1.
  if (json::flag(r, "subiuNivel")) {
    const nlohmann::json* n = json::campo(r, "nivel");
    g.novoNivel = n ? json::naFaixaOu(*n, "nivel", json::faixas::nivel, 1) : 1;
  }
  return g;
}

std::int64_t moedaRecompensa(const nlohmann::json& recompensa) {
  return json::naFaixaOu(recompensa, "moeda", json::faixas::quantia, 0);
}

// Minutes are rounded down and only the two largest units are shown. 90 minutes gives "1h 30m";
// 1500 minutes are 25 hours, so "1d 1h". A moment exactly reached, or under a minute away, gives
// "0m"; "now" is only for one already past.
std::string falta(std::optional<std::int64_t> momentoMs, std::int64_t agoraMs) {
  if (!momentoMs) return {};
  // Differences of far-apart moments must not overflow.
  const long double dif = static_cast<long double>(*momentoMs) - static_cast<long double>(agoraMs);
  if (dif < 0) return "now";
  // The cap comes before the cast, so the minutes fit in 64 bits however far apart the moments
  // are.
  const auto minutos = static_cast<std::int64_t>(std::min<long double>(dif / 60000.0L, 1e15L));
  if (minutos < 60) return std::to_string(minutos) + "m";
  if (minutos < 24 * 60) return std::to_string(minutos / 60) + "h " + std::to_string(minutos % 60) + "m";
  const std::int64_t horas = minutos / 60;
  return std::to_string(horas / 24) + "d " + std::to_string(horas % 24) + "h";
}

// The total is checked before dividing, so zero and negative totals never reach the division.
// Progress past the target, such as 7 of 5, gives 1.
double fracao(std::int64_t valor, std::int64_t total) {
  if (total < 1) return 0;
  return std::clamp(static_cast<double>(valor) / static_cast<double>(total), 0.0, 1.0);
}

// The order matters: a claimed mission is normally also done, so testing feita first would offer
// its reward again. A done mission is never offered for a swap.
Controle controle(const Missao& m, bool trocaDisponivel) {
  if (m.reclamada) return Controle::visto;
  if (m.feita) return Controle::reclamar;
  if (trocaDisponivel) return Controle::trocar;
  return Controle::nenhum;
}

// The result is an index into tiers, while p.nivel is a level used as an index only when nothing
// can be claimed. With 3 tiers and level 7, it gives 2, the last tier.
std::optional<int> alvoPasse(const Passe& p) {
  if (p.tiers.empty()) return std::nullopt;
  for (std::size_t i = 0; i < p.tiers.size(); ++i)
    if (p.tiers[i].reclamavel()) return static_cast<int>(i);
  const auto ultimo = static_cast<std::int64_t>(p.tiers.size()) - 1;
  return static_cast<int>(std::clamp<std::int64_t>(p.nivel, 0, ultimo));
}

int deslocamentoFaixa(int alvo, int maximo) {
  // Worked out in 64 bits so a large index cannot overflow. Index 3 gives 276; index 0 gives −24,
  // which the clamp lifts to 0.
  const std::int64_t x = static_cast<std::int64_t>(alvo) * 100 - 24;
  // A negative maximum counts as 0, since clamp needs its lower bound not to exceed its upper one.
  return static_cast<int>(std::clamp<std::int64_t>(x, 0, std::max(0, maximo)));
}

}  // namespace missoes
}  // namespace skirmara
