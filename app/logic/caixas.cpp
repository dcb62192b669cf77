// The texts of the boxes screen.
#include "logic/caixas.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "logic/catalogo.h"
#include "logic/json/leitura.h"
#include "logic/protocolo/api_caixas.h"

namespace skirmara::caixas {

namespace {

const Carta* cartaDe(std::int64_t numero) {
  // Without this test the cast could turn a large number into the id of some other card.
  if (numero < std::numeric_limits<int>::min() || numero > std::numeric_limits<int>::max()) return nullptr;
  return catalogo::carta(static_cast<int>(numero));
}

}  // namespace

std::vector<Caixa> lista(const nlohmann::json& resposta) {
  auto lido = protocolo::api::ListaCaixas::de(resposta);
  if (!lido.valor) throw json::ErroForma("Unexpected answer from the server (" + lido.falha + ").");
  return std::move(lido.valor->caixas);
}

std::string nomeCarta(std::int64_t numero) {
  if (const Carta* c = cartaDe(numero)) return c->nome;
  return "Item " + std::to_string(numero);
}

std::string resumoItem(std::int64_t numero) {
  // The third matches the scale equipamentoAtivo gives to game items: a bonus of 1.5 reads
  // "+0.5%". A known card without bonuses gives "No bonus", not an empty text.
  if (const Carta* c = cartaDe(numero)) return c->resumo(1.0 / 3.0);
  return {};
}

std::string rotuloCategoria(std::string_view chave) {
  if (chave == "personagem") return "Character";
  if (chave == "arma") return "Weapon";
  if (chave == "peca") return "Gear (helmet, vest, armour, pants, boots)";
  // Also the label of a key that is not recognised.
  return "Cosmetic";
}

double fracaoProgresso(const ResumoCaixas& c) {
  if (c.partidasPorCaixa <= 0) return 0;
  // The cast keeps the division in floating point, so 3 of 4 gives 0.75.
  return static_cast<double>(c.progresso) / c.partidasPorCaixa;
}

}  // namespace skirmara::caixas
