// Readers of the boxes answers.
#include "logic/caixas.h"

#include <algorithm>
#include <array>
#include <limits>

#include <nlohmann/json.hpp>

#include "logic/catalogo.h"
#include "logic/leitura_json.h"

namespace skirmara::caixas {

namespace {

std::int64_t inteiroObrigatorio(const nlohmann::json& v, std::string_view chave) {
  if (auto i = json::inteiro(v, chave)) return *i;
  throw json::ErroForma("Unexpected answer from the server (" + std::string(chave) + ").");
}

// A card number: a JSON integer, or a whole float that fits.
std::optional<std::int64_t> numeroCarta(const nlohmann::json& v) {
  if (auto i = json::inteiro(v)) return i;
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (d >= -9.0e15 && d <= 9.0e15 && d == static_cast<double>(static_cast<std::int64_t>(d)))
      return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

std::string valorRegra(const nlohmann::json& regras, std::string_view chave) {
  const nlohmann::json* c = json::campo(regras, chave);
  if (!c || c->is_null() || c->is_object() || c->is_array()) return "—";
  return json::textoComoDado(*c);
}

std::vector<Chance> entradas(const nlohmann::json* objeto) {
  std::vector<Chance> r;
  if (!objeto || !objeto->is_object()) return r;
  for (const auto& [chave, valor] : objeto->items()) r.push_back({chave, json::textoComoDado(valor)});
  return r;
}

// Category keys in the order of the slots; others after them.
int ordemCategoria(const std::string& chave) {
  constexpr std::array<std::string_view, 3> ordem = {"personagem", "arma", "peca"};
  const auto it = std::find(ordem.begin(), ordem.end(), chave);
  return it == ordem.end() ? static_cast<int>(ordem.size()) : static_cast<int>(it - ordem.begin());
}

// Rarity names by level, then weapon grades; unknown names last.
int ordemRaridade(const std::string& nome) {
  constexpr std::array<std::string_view, 21> ordem = {
      "Common", "Uncommon", "Rare",      "Super Rare", "Epic",    "Ultra Epic", "Legendary",
      "Mythic", "Divine",   "Ancestral", "Cosmic",     "Genesis", "Zenith",     "Iron",
      "Bronze", "Silver",   "Gold",      "Platinum",   "Diamond", "Plasma",     "Quantum"};
  const auto it = std::find(ordem.begin(), ordem.end(), nome);
  return it == ordem.end() ? static_cast<int>(ordem.size()) : static_cast<int>(it - ordem.begin());
}

const Carta* cartaDe(std::int64_t numero) {
  if (numero < std::numeric_limits<int>::min() || numero > std::numeric_limits<int>::max()) return nullptr;
  return catalogo::carta(static_cast<int>(numero));
}

}  // namespace

std::vector<Caixa> lista(const nlohmann::json& resposta) {
  const nlohmann::json* l = json::campo(resposta, "caixas");
  if (!l || !l->is_array()) throw json::ErroForma("Unexpected answer from the server (caixas).");
  std::vector<Caixa> r;
  r.reserve(l->size());
  for (const auto& e : *l) {
    if (!e.is_object()) throw json::ErroForma("Unexpected answer from the server (caixas).");
    Caixa c;
    c.id = inteiroObrigatorio(e, "id");
    c.ganha = inteiroObrigatorio(e, "ganha");
    c.fechada = json::textoLeniente(e, "estado") == "fechada";
    if (const nlohmann::json* item = json::campo(e, "item")) c.item = numeroCarta(*item);
    r.push_back(c);
  }
  return r;
}

Info info(const nlohmann::json& resposta) {
  Info r;
  if (const nlohmann::json* regras = json::campo(resposta, "regras"); regras && regras->is_object())
    r.regras = Regras{valorRegra(*regras, "partidasPorCaixa"), valorRegra(*regras, "minAbates"),
                      valorRegra(*regras, "minDano"), valorRegra(*regras, "caixasPorDia")};
  if (const nlohmann::json* caixa = json::campo(resposta, "caixa"); caixa && caixa->is_object()) {
    Chances c;
    // Object keys do not keep the server's order here, so a fixed, meaningful one is used.
    c.categorias = entradas(json::campo(*caixa, "categoria"));
    std::stable_sort(c.categorias.begin(), c.categorias.end(), [](const Chance& a, const Chance& b) {
      return ordemCategoria(a.chave) < ordemCategoria(b.chave);
    });
    c.raridades = entradas(json::campo(*caixa, "raridade"));
    std::stable_sort(c.raridades.begin(), c.raridades.end(), [](const Chance& a, const Chance& b) {
      return ordemRaridade(a.chave) < ordemRaridade(b.chave);
    });
    r.chances = std::move(c);
  }
  return r;
}

std::int64_t modeloAberto(const nlohmann::json& resposta) {
  const nlohmann::json* item = json::campo(resposta, "item");
  if (item && item->is_object())
    if (const nlohmann::json* m = json::campo(*item, "modelo"))
      if (auto n = numeroCarta(*m)) return *n;
  throw json::ErroForma("Unexpected answer from the server (item).");
}

std::string nomeCarta(std::int64_t numero) {
  if (const Carta* c = cartaDe(numero)) return c->nome;
  return "Item " + std::to_string(numero);
}

std::string resumoItem(std::int64_t numero) {
  if (const Carta* c = cartaDe(numero)) return c->resumo(1.0 / 3.0);
  return {};
}

std::string rotuloCategoria(std::string_view chave) {
  if (chave == "personagem") return "Character";
  if (chave == "arma") return "Weapon";
  if (chave == "peca") return "Gear (helmet, vest, armour, pants, boots)";
  return "Cosmetic";
}

double fracaoProgresso(const ResumoCaixas& c) {
  if (c.partidasPorCaixa <= 0) return 0;
  return static_cast<double>(c.progresso) / c.partidasPorCaixa;
}

}  // namespace skirmara::caixas
