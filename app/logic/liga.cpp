// Progress to the next league, the explanation table and the ranking rows.
#include "logic/liga.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "logic/json/leitura.h"
#include "logic/texto.h"

namespace skirmara {

// Each field is read on its own, so one bad value spoils only itself. An entry that is not an
// object gives a default row, whose position, id and points are none rather than 0. Names are
// cleaned and cut to maxNome.
EntradaRanking EntradaRanking::de(const nlohmann::json& e) {
  EntradaRanking r;
  if (!e.is_object()) return r;
  r.posicao = json::naFaixa(e, "posicao", json::faixas::posicao);
  r.nome = texto::limpar(json::textoLeniente(e, "nome"), texto::maxNome);
  r.id = json::inteiro(e, "id");
  r.liga = texto::limpar(json::textoLeniente(e, "liga"), texto::maxNome);
  r.rp = json::naFaixa(e, "rp", json::faixas::quantia);
  return r;
}

// A null profile, a missing key and a value that is not an object all give none. An object without
// a usable prize still counts as a season, with 0 coins.
std::optional<TemporadaAnterior> TemporadaAnterior::de(const nlohmann::json* perfil) {
  const nlohmann::json* t = perfil ? json::campo(*perfil, "temporadaAnterior") : nullptr;
  if (!t || !t->is_object()) return std::nullopt;
  TemporadaAnterior r;
  r.liga = texto::limpar(json::textoLeniente(*t, "liga"), texto::maxNome);
  r.premio = json::naFaixaOu(*t, "premio", json::faixas::quantia, 0);
  return r;
}

namespace liga {

// Built once, on the first call; later calls return a reference to the same rows. Each row holds
// name, lowest points, multiplier and percentage, in the order of Liga's fields.
const std::vector<Liga>& tabela() {
  static const std::vector<Liga> t = {
      {"Bronze", 0, 1.0, 100},     {"Silver", 300, 1.2, 90},   {"Gold", 700, 1.4, 80},
      {"Platinum", 1200, 1.7, 70}, {"Diamond", 1800, 2.0, 60}, {"Master", 2500, 2.5, 50},
      {"Legend", 2500, 3.0, 40},
  };
  return t;
}

std::optional<double> progresso(const ResumoLiga& l) {
  if (!l.proxima) return std::nullopt;
  // Both values become doubles before the subtraction, so it cannot overflow an integer. The lower
  // bound of 1 avoids dividing by zero when the two leagues start at the same points. With rpMin
  // 300, proxima 700 and rp 400, the result is 100 / 400 = 0.25.
  const double divisor = std::clamp(static_cast<double>(*l.proxima) - static_cast<double>(l.rpMin), 1.0, 1e9);
  const double v = (static_cast<double>(l.rp) - static_cast<double>(l.rpMin)) / divisor;
  return std::clamp(v, 0.0, 1.0);
}

std::string multiplicador(double m) {
  // NaN and the infinities have no decimal form to show, so they read as the neutral multiplier.
  if (!std::isfinite(m)) return "1.0";
  std::string s = decimal(m);
  if (s.find('.') == std::string::npos) s += ".0";
  return s;
}

std::string decimal(double v) {
  return json::textoDecimal(v, 2);
}

std::vector<EntradaRanking> ranking(const nlohmann::json& resposta) {
  std::vector<EntradaRanking> r;
  const auto* lista = json::campo(resposta, "ranking");
  if (!lista || !lista->is_array()) return r;
  for (const auto& e : *lista) {
    // The cap is tested before each row is read, so entries past it cost nothing. A malformed
    // entry still takes a place, as a default row.
    if (r.size() >= maxRanking) break;
    r.push_back(EntradaRanking::de(e));
  }
  return r;
}

}  // namespace liga
}  // namespace skirmara
