// Reading the rewards of an online match.
#include "logic/recompensa.h"

#include <nlohmann/json.hpp>

#include "logic/leitura_json.h"

namespace skirmara {

RecompensaPartida RecompensaPartida::de(const nlohmann::json& c) {
  RecompensaPartida r;
  if (!c.is_object()) return r;
  r.valida = json::flag(c, "valida");
  r.novaCaixa = json::flag(c, "novaCaixa");
  r.limiteDiario = json::flag(c, "limiteDiario");
  r.progresso = json::inteiroLeniente(c, "progresso", 0);
  r.partidasPorCaixa = json::inteiroLeniente(c, "partidasPorCaixa", 0);
  r.moeda = json::inteiroLeniente(c, "moeda", 0);
  r.rp = json::inteiroLeniente(c, "rp", 0);
  if (const auto* liga = json::campo(c, "liga"); liga && !liga->is_null()) {
    r.liga = json::textoComoDado(*liga);
    if (const auto* m = json::campo(c, "multiplicador")) r.multiplicador = json::textoComoDado(*m);
  }
  if (const auto xp = json::quantidade(c, "xp")) {
    r.xp = static_cast<double>(*xp);
    r.xpTexto = std::to_string(*xp);
  }
  r.subiuNivel = json::flag(c, "subiuNivel");
  if (const auto nivel = json::quantidade(c, "nivel")) r.nivel = std::to_string(*nivel);
  if (const auto* missoes = json::campo(c, "missoes"); missoes && missoes->is_array()) {
    for (const auto& m : *missoes) {
      if (!json::flag(m, "acabouDeCompletar")) continue;
      const auto* nome = json::campo(m, "nome");
      r.missoesCompletas.push_back(nome ? json::textoComoDado(*nome) : std::string());
    }
  }
  return r;
}

}  // namespace skirmara
