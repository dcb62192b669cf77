// Readers of the boxes answers.
#include "logic/caixas.h"

#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "logic/catalogo.h"
#include "logic/leitura_json.h"
#include "logic/protocolo/json.h"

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

using Ordenado = nlohmann::ordered_json;

const Ordenado* campoOrdenado(const Ordenado& v, std::string_view chave) {
  if (!v.is_object()) return nullptr;
  const auto it = v.find(chave);
  return it == v.end() ? nullptr : &*it;
}

// A value as the server wrote it: 3 → "3", 100.5 → "100.5", "2" → "2".
std::string textoComoDado(const Ordenado& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_float()) {
    char b[32];
    std::snprintf(b, sizeof b, "%.12g", v.get<double>());
    return b;
  }
  if (v.is_null()) return {};
  return v.dump();
}

std::string valorRegra(const Ordenado& regras, std::string_view chave) {
  const Ordenado* c = campoOrdenado(regras, chave);
  if (!c || c->is_null() || c->is_object() || c->is_array()) return "—";
  return textoComoDado(*c);
}

std::vector<Chance> entradas(const Ordenado* objeto) {
  std::vector<Chance> r;
  if (!objeto || !objeto->is_object()) return r;
  for (const auto& [chave, valor] : objeto->items()) r.push_back({chave, textoComoDado(valor)});
  return r;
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

Info info(std::string_view texto) {
  // The bounded parse first (size and depth), then one that keeps the keys in the order received.
  const auto valido = protocolo::analisar(texto, protocolo::maxResposta);
  if (!valido || !valido->is_object()) throw json::ErroForma("Unexpected answer from the server (info).");
  const Ordenado resposta = Ordenado::parse(texto.begin(), texto.end(), nullptr, false);
  if (resposta.is_discarded() || !resposta.is_object())
    throw json::ErroForma("Unexpected answer from the server (info).");
  Info r;
  if (const Ordenado* regras = campoOrdenado(resposta, "regras"); regras && regras->is_object())
    r.regras = Regras{valorRegra(*regras, "partidasPorCaixa"), valorRegra(*regras, "minAbates"),
                      valorRegra(*regras, "minDano"), valorRegra(*regras, "caixasPorDia")};
  if (const Ordenado* caixa = campoOrdenado(resposta, "caixa"); caixa && caixa->is_object())
    r.chances =
        Chances{entradas(campoOrdenado(*caixa, "categoria")), entradas(campoOrdenado(*caixa, "raridade"))};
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
