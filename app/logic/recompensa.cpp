// Reading the rewards of an online match.
#include "logic/recompensa.h"

#include <nlohmann/json.hpp>

#include "logic/json/leitura.h"
#include "logic/liga.h"
#include "logic/texto.h"

namespace skirmara {

// Turns the room's loosely typed boxes object into the values of the end screen's reward panel.
// doFim keeps "no panel" (anything but an object, null included) apart from a panel with nothing
// in it, then hands over to de, which reads each key on its own so that one bad value costs only
// its own field.
std::optional<RecompensaPartida> RecompensaPartida::doFim(const nlohmann::json& caixas) {
  if (!caixas.is_object()) return std::nullopt;
  return de(caixas);
}

RecompensaPartida RecompensaPartida::de(const nlohmann::json& c) {
  RecompensaPartida r;
  if (!c.is_object()) return r;
  r.valida = json::flag(c, "valida");
  r.novaCaixa = json::flag(c, "novaCaixa");
  r.limiteDiario = json::flag(c, "limiteDiario");
  r.progresso = json::naFaixaOu(c, "progresso", json::faixas::quantia, 0);
  r.partidasPorCaixa = json::naFaixaOu(c, "partidasPorCaixa", json::faixas::quantia, 0);
  r.moeda = json::naFaixaOu(c, "moeda", json::faixas::quantia, 0);
  r.rp = json::naFaixaOu(c, "rp", json::faixas::variacao, 0);
  // The multiplier is read only inside this branch, so it stays empty without a liga. A number is
  // bounded and formatted; any other kind is kept as cleaned text.
  if (const auto* liga = json::campo(c, "liga"); liga && !liga->is_null()) {
    r.liga = texto::limpar(json::textoComoDado(*liga), texto::maxNome);
    if (const auto* m = json::campo(c, "multiplicador"); m && m->is_number())
      r.multiplicador =
          liga::decimal(json::decimalEntre(c, "multiplicador", 0, ResumoLiga::maxMultiplicador, 1));
    else if (m)
      r.multiplicador = texto::limpar(json::textoComoDado(*m), 8);
  }
  // Both fields come from one whole number, so an empty xpTexto tells a missing xp from an xp of
  // 0.
  if (const auto xp = json::naFaixa(c, "xp", json::faixas::quantia)) {
    r.xp = static_cast<double>(*xp);
    r.xpTexto = std::to_string(*xp);
  }
  r.subiuNivel = json::flag(c, "subiuNivel");
  if (const auto nivel = json::naFaixa(c, "nivel", json::faixas::nivel)) r.nivel = std::to_string(*nivel);
  if (const auto* missoes = json::campo(c, "missoes"); missoes && missoes->is_array()) {
    for (const auto& m : *missoes) {
      if (!json::flag(m, "acabouDeCompletar")) continue;
      // A match completes a handful of missions; more would only push the panel off the screen.
      if (r.missoesCompletas.size() >= maxMissoesCompletas) break;
      const auto* nome = json::campo(m, "nome");
      // A completed mission without a name still takes an entry, as an empty string.
      r.missoesCompletas.push_back(nome ? texto::limpar(json::textoComoDado(*nome), texto::maxTitulo)
                                        : std::string());
    }
  }
  return r;
}

}  // namespace skirmara
