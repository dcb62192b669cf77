// Readers of the boxes answers.
#include "logic/caixas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "logic/catalogo.h"
#include "logic/json/analisar.h"
#include "logic/json/leitura.h"
#include "logic/texto.h"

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

template <class J>
const J* campoOrdenado(const J& v, std::string_view chave) {
  if (!v.is_object()) return nullptr;
  const auto it = v.find(chave);
  return it == v.end() ? nullptr : &*it;
}

// A value as the server wrote it: 3 → "3", 100.5 → "100.5", "2" → "2"; never an exponent (1e-7 reads "0",
// 1e300 reads as its largest plain form below), and a text cleaned to one short line.
template <class J>
std::string textoComoDado(const J& v) {
  if (v.is_string())
    return texto::limpar(v.template get<std::string>(), texto::maxTitulo, texto::Forma::linha);
  if (v.is_number_float()) {
    const double d = v.template get<double>();
    char b[64];
    if (std::abs(d) >= 1e15) {
      std::snprintf(b, sizeof b, "%s999999999999999+", d < 0 ? "-" : "");
      return b;
    }
    std::snprintf(b, sizeof b, "%.12g", d);
    if (std::string_view(b).find_first_of("eE") == std::string_view::npos) return b;
    // A tiny fraction: plain digits, to six places.
    std::snprintf(b, sizeof b, "%.6f", d);
    std::string t = b;
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t == "-0" ? "0" : t;
  }
  if (v.is_null()) return {};
  if (v.is_object() || v.is_array()) return "—";
  return v.dump();
}

template <class J>
std::string valorRegra(const J& regras, std::string_view chave) {
  const J* c = campoOrdenado(regras, chave);
  if (!c || c->is_null() || c->is_object() || c->is_array()) return "—";
  return textoComoDado(*c);
}

template <class J>
std::vector<Chance> entradas(const J* objeto) {
  std::vector<Chance> r;
  if (!objeto || !objeto->is_object()) return r;
  for (const auto& [chave, valor] : objeto->items()) {
    if (r.size() >= maxChances) break;
    r.push_back({texto::limpar(chave, texto::maxTitulo, texto::Forma::linha), textoComoDado(valor)});
  }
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
  r.reserve(std::min(l->size(), maxCaixas));
  for (const auto& e : *l) {
    if (r.size() >= maxCaixas) break;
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

namespace {

// The most keys any object of the value holds (depth is bounded by the parse).
std::size_t maisChaves(const nlohmann::json& v) {
  std::size_t n = v.is_object() ? v.size() : 0;
  if (v.is_object() || v.is_array())
    for (const auto& x : v) n = std::max(n, maisChaves(x));
  return n;
}

// Objects up to this size are read again keeping their keys' order: that parse costs time in the square
// of an object's keys, so a larger object is read in key order instead.
constexpr std::size_t maxChavesOrdenadas = 1000;

template <class J>
Info lerInfo(const J& resposta) {
  Info r;
  if (const J* regras = campoOrdenado(resposta, "regras"); regras && regras->is_object())
    r.regras = Regras{valorRegra(*regras, "partidasPorCaixa"), valorRegra(*regras, "minAbates"),
                      valorRegra(*regras, "minDano"), valorRegra(*regras, "caixasPorDia")};
  if (const J* caixa = campoOrdenado(resposta, "caixa"); caixa && caixa->is_object())
    r.chances =
        Chances{entradas(campoOrdenado(*caixa, "categoria")), entradas(campoOrdenado(*caixa, "raridade"))};
  return r;
}

}  // namespace

Info info(std::string_view texto) {
  // The bounded parse first (size and depth), then one that keeps the keys in the order received.
  const auto valido = json::analisar(texto, json::maxResposta);
  if (!valido || !valido->is_object()) throw json::ErroForma("Unexpected answer from the server (info).");
  if (maisChaves(*valido) > maxChavesOrdenadas) return lerInfo(*valido);
  const Ordenado resposta = Ordenado::parse(texto.begin(), texto.end(), nullptr, false);
  if (resposta.is_discarded() || !resposta.is_object())
    throw json::ErroForma("Unexpected answer from the server (info).");
  return lerInfo(resposta);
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
