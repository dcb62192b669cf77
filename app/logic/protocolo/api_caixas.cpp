/*
 * Converts the boxes answers and the request to open a box between JSON and structs. Readers stop
 * at the first required field with the wrong shape and return its key, while optional parts are
 * left as none. InfoCaixas is read from text because the order of the chances matters: a bounded
 * parse checks it, then a second parse keeps the key order. The reading helpers are templates so
 * that the same code serves both the sorted and the ordered JSON type.
 */
#include "logic/protocolo/api_caixas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "logic/json/analisar.h"
#include "logic/json/leitura.h"
#include "logic/texto.h"

namespace skirmara::protocolo::api {

namespace {

using Json = nlohmann::json;
using Ordenado = nlohmann::ordered_json;

// A card number: a JSON integer, or a whole float that fits.
std::optional<std::int64_t> numeroCarta(const Json& v) {
  if (auto i = json::inteiro(v)) return i;
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // The range is tested before the cast, since converting a double that does not fit is
    // undefined. Within 9.0e15, below 2^53, whole doubles are exact: 7.0 gives 7 and 7.5 gives
    // none.
    if (d >= -9.0e15 && d <= 9.0e15 && d == static_cast<double>(static_cast<std::int64_t>(d)))
      return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

// The pointer refers into v, so v must outlive it.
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
    // Values from 1e12 up to 1e15 also arrive here, since %.12g gives them an exponent: 5e12
    // prints as 5000000000000.000000. Trimming stops at the point, so the zeros of the whole part
    // survive.
    std::string t = b;
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
    // A tiny negative such as -1e-9 prints as -0.000000 and is trimmed to "-0", so the sign is
    // dropped here.
    return t == "-0" ? "0" : t;
  }
  // Null becomes an empty text for a chance; valorRegra catches it earlier and shows a dash
  // instead.
  if (v.is_null()) return {};
  if (v.is_object() || v.is_array()) return "—";
  return v.dump();
}

// A rule that is missing or not a plain value still gets a visible dash, so one absent key does
// not discard the other rules.
template <class J>
std::string valorRegra(const J& regras, std::string_view chave) {
  const J* c = campoOrdenado(regras, chave);
  if (!c || c->is_null() || c->is_object() || c->is_array()) return "—";
  return textoComoDado(*c);
}

template <class J>
std::vector<caixas::Chance> entradas(const J* objeto) {
  std::vector<caixas::Chance> r;
  if (!objeto || !objeto->is_object()) return r;
  // items() follows the order of the JSON type: as received for the ordered one, sorted by key for
  // the plain one. Entries past maxChances are dropped.
  for (const auto& [chave, valor] : objeto->items()) {
    if (r.size() >= caixas::maxChances) break;
    r.push_back({texto::limpar(chave, texto::maxTitulo, texto::Forma::linha), textoComoDado(valor)});
  }
  return r;
}

// The most keys any object of the value holds (depth is bounded by the parse).
std::size_t maisChaves(const Json& v) {
  // The largest single object counts, not the total, because the cost of the ordered parse grows
  // with the square of each object's own keys.
  std::size_t n = v.is_object() ? v.size() : 0;
  if (v.is_object() || v.is_array())
    for (const auto& x : v) n = std::max(n, maisChaves(x));
  return n;
}

// Objects up to this size are read again keeping their keys' order: that parse costs time in the square
// of an object's keys, so a larger object is read in key order instead.
constexpr std::size_t maxChavesOrdenadas = 1000;

template <class J>
InfoCaixas lerInfo(const J& resposta) {
  InfoCaixas r;
  if (const J* regras = campoOrdenado(resposta, "regras"); regras && regras->is_object())
    r.regras = caixas::Regras{valorRegra(*regras, "partidasPorCaixa"), valorRegra(*regras, "minAbates"),
                              valorRegra(*regras, "minDano"), valorRegra(*regras, "caixasPorDia")};
  if (const J* caixa = campoOrdenado(resposta, "caixa"); caixa && caixa->is_object())
    r.chances = caixas::Chances{entradas(campoOrdenado(*caixa, "categoria")),
                                entradas(campoOrdenado(*caixa, "raridade"))};
  return r;
}

Ordenado chancesJson(const std::vector<caixas::Chance>& l) {
  Ordenado o = Ordenado::object();
  // Chances that share a chave merge into one key, which keeps the first one's place and the last
  // one's value.
  for (const auto& c : l) o[c.chave] = c.valor;
  return o;
}

}  // namespace

Lido<ListaCaixas> ListaCaixas::de(const Json& resposta) {
  const Json* l = json::campo(resposta, "caixas");
  if (!l || !l->is_array()) return Lido<ListaCaixas>::errado("caixas");
  ListaCaixas r;
  // The reservation is capped too, so a very long list does not claim memory for boxes that will
  // be skipped.
  r.caixas.reserve(std::min(l->size(), caixas::maxCaixas));
  for (const auto& e : *l) {
    // Checked before the element's shape, so a malformed box beyond the limit does not reject the
    // list.
    if (r.caixas.size() >= caixas::maxCaixas) break;
    if (!e.is_object()) return Lido<ListaCaixas>::errado("caixas");
    caixas::Caixa c;
    const auto id = json::inteiro(e, "id");
    if (!id) return Lido<ListaCaixas>::errado("id");
    const auto ganha = json::inteiro(e, "ganha");
    if (!ganha) return Lido<ListaCaixas>::errado("ganha");
    c.id = *id;
    c.ganha = *ganha;
    // Any other state, or none at all, reads as an open box.
    c.fechada = json::textoLeniente(e, "estado") == "fechada";
    // Unlike id and ganha, an unreadable item is no error: the box is kept without a card. toJson
    // writes that case as null.
    if (const Json* item = json::campo(e, "item")) c.item = numeroCarta(*item);
    r.caixas.push_back(c);
  }
  return r;
}

Json ListaCaixas::toJson() const {
  Json l = Json::array();
  for (const auto& c : caixas)
    l.push_back({{"id", c.id},
                 {"estado", c.fechada ? "fechada" : "aberta"},
                 {"item", c.item ? Json(*c.item) : Json()},
                 {"ganha", c.ganha}});
  return {{"caixas", std::move(l)}};
}

Lido<CaixaAberta> CaixaAberta::de(const Json& resposta) {
  const Json* item = json::campo(resposta, "item");
  if (item && item->is_object())
    if (const Json* m = json::campo(*item, "modelo"))
      if (auto n = numeroCarta(*m)) return CaixaAberta{*n};
  return Lido<CaixaAberta>::errado("item");
}

Json CaixaAberta::toJson() const {
  return {{"item", {{"modelo", modelo}}}};
}

Json AbrirCaixa::toJson() const {
  Json corpo = Json::object();
  corpo["id"] = id;
  return corpo;
}

std::optional<AbrirCaixa> AbrirCaixa::de(const Json& corpo) {
  if (auto id = json::inteiro(corpo, "id")) return AbrirCaixa{*id};
  return std::nullopt;
}

Lido<InfoCaixas> InfoCaixas::deTexto(std::string_view texto) {
  // The bounded parse first (size and depth), then one that keeps the keys in the order received.
  const auto valido = json::analisar(texto, json::maxResposta);
  if (!valido || !valido->is_object()) return Lido<InfoCaixas>::errado("info");
  // Exactly 1000 keys still take the ordered parse; from 1001 the value already parsed is used and
  // the chances come out sorted by key.
  if (maisChaves(*valido) > maxChavesOrdenadas) return lerInfo(*valido);
  // This parse sets no limits of its own, so it must follow the bounded one. The final false turns
  // exceptions off, and a failure shows up as a discarded value.
  const Ordenado resposta = Ordenado::parse(texto.begin(), texto.end(), nullptr, false);
  if (resposta.is_discarded() || !resposta.is_object()) return Lido<InfoCaixas>::errado("info");
  return lerInfo(resposta);
}

// Parts that are none are left out rather than written as null, and deTexto reads them back as
// none.
Ordenado InfoCaixas::toJson() const {
  Ordenado r = Ordenado::object();
  if (regras)
    r["regras"] = Ordenado{{"partidasPorCaixa", regras->partidasPorCaixa},
                           {"minAbates", regras->minAbates},
                           {"minDano", regras->minDano},
                           {"caixasPorDia", regras->caixasPorDia}};
  if (chances) {
    Ordenado c = Ordenado::object();
    c["categoria"] = chancesJson(chances->categorias);
    c["raridade"] = chancesJson(chances->raridades);
    r["caixa"] = std::move(c);
  }
  return r;
}

}  // namespace skirmara::protocolo::api
