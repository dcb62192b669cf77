// Readers of the account screen's answers.
#include "logic/conta.h"

#include <nlohmann/json.hpp>

#include "logic/json/leitura.h"

namespace skirmara::conta {

// Reads the link answer and the profile's stats into plain structs, and offers two helpers, a card
// sum and a text cut. The readers fall back to empty or zero values, so a caller cannot tell a
// missing stat from a real 0.
protocolo::api::Lido<Ligacao> Ligacao::de(const nlohmann::json& resposta) {
  Ligacao l;
  if (const auto* c = json::campo(resposta, "codigo"); c && (c->is_string() || c->is_number()))
    l.codigo = json::textoComoDado(*c);
  l.url = json::texto(resposta, "url").value_or(std::string());
  return l;
}

nlohmann::json Ligacao::toJson() const {
  nlohmann::json r = nlohmann::json::object();
  if (codigo) r["codigo"] = *codigo;
  r["url"] = url;
  return r;
}

Estatisticas Estatisticas::de(const nlohmann::json* perfil) {
  Estatisticas e;
  if (!perfil) return e;
  const auto* s = json::campo(*perfil, "stats");
  if (!s) return e;
  e.partidas = json::inteiroLeniente(*s, "partidas", 0);
  e.vitorias = json::inteiroLeniente(*s, "vitorias", 0);
  e.abates = json::inteiroLeniente(*s, "abates", 0);
  e.mortes = json::inteiroLeniente(*s, "mortes", 0);
  return e;
}

std::int64_t somaCartas(const std::map<int, int>& cartas) {
  std::int64_t soma = 0;
  for (const auto& [id, n] : cartas)
    if (n > 0) soma += n;
  return soma;
}

std::string limitarTexto(const std::string& texto, std::size_t max) {
  std::size_t caracteres = 0;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    // A character starts at every byte that is not a UTF-8 continuation byte.
    if ((static_cast<unsigned char>(texto[i]) & 0xC0) == 0x80) continue;
    // Cutting only when one more character begins leaves a text of exactly max characters whole.
    // With max 2, "aéb" counts a and é, then stops at b, byte 3, giving "aé…".
    if (caracteres == max) return texto.substr(0, i) + "…";
    ++caracteres;
  }
  return texto;
}

}  // namespace skirmara::conta
