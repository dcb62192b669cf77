/*
 * Converts the inventory answer and the slot, set and burn requests between JSON and typed values.
 * The inventory readers each get the whole answer, so its three parts are read separately.
 * Requests are checked before they are accepted: the set index against its range, the slot against
 * the known names, and ids through idDe; a failure gives nullopt. These checks cover form only,
 * not what the player owns.
 */
#include "logic/protocolo/api_inventario.h"

#include <limits>

#include "logic/json/leitura.h"

namespace skirmara::protocolo::api {

namespace {

using Json = nlohmann::json;

using inventario::idDe;

// A set index a request carries: a JSON integer among the sets a player has.
std::optional<int> conjuntoDe(const Json& corpo) {
  const auto c = json::inteiro(corpo, "conjunto");
  // Compared in 64 bits before narrowing: 4294967296 cast to int first would become 0 and pass as
  // a valid set.
  if (!c || *c < 0 || *c >= static_cast<std::int64_t>(inventario::maxConjuntos)) return std::nullopt;
  return static_cast<int>(*c);
}

bool lugarConhecido(const std::string& lugar) {
  // An exact match against the shared table, so a new slot has to be listed there before a request
  // can name it.
  for (const auto& nl : inventario::nomesLugares())
    if (nl.chave == lugar) return true;
  return false;
}

Json entradaJson(const inventario::Entrada& e) {
  Json r = Json::object();
  if (e.modelo) r["modelo"] = *e.modelo;
  // Always written, while `modelo` and `bloqueadoAte` appear only when known.
  r["origem"] = e.nft ? "nft" : "jogo";
  if (e.bloqueadoAte) r["bloqueadoAte"] = *e.bloqueadoAte;
  return r;
}

Json conjuntoJson(const inventario::Conjunto& c) {
  // An empty set must be {} and not null, hence the explicit object.
  Json r = Json::object();
  for (const auto& [lugar, e] : c) r[lugar] = entradaJson(e);
  return r;
}

}  // namespace

Lido<Inventario> Inventario::de(const Json& resposta) {
  Inventario i;
  i.lugares = inventario::lugares(&resposta);
  i.nft = inventario::carteira(&resposta);
  i.itens = inventario::itens(&resposta);
  return i;
}

Json Inventario::toJson() const {
  Json sets = Json::array();
  // A set's index is its position in this list, so empty sets are written too; skipping one would
  // shift those after it.
  for (const auto& c : lugares.conjuntos) sets.push_back(conjuntoJson(c));
  Json lg = {{"conjuntos", std::move(sets)}, {"esperaHoras", lugares.esperaHoras.toJson()}};
  // "ativo" names the set used in matches; the view starts there too.
  lg["ativo"] = lugares.ativo;
  Json carteira = Json::object();
  // Only card numbers are held, so each becomes a key with the fixed value 1.
  for (const int n : nft) carteira[std::to_string(n)] = 1;
  Json lista = Json::array();
  for (const auto& item : itens) lista.push_back(item.toJson());
  return {{"lugares", std::move(lg)}, {"nft", std::move(carteira)}, {"itens", std::move(lista)}};
}

Json EscolherLugar::toJson() const {
  Json r = {{"conjunto", conjunto}, {"lugar", lugar}};
  switch (origem) {
    case Origem::nenhuma:
      // No "ref" goes with a null origin, since de refuses the two together.
      r["origem"] = nullptr;
      break;
    case Origem::nft:
      r["origem"] = "nft";
      r["ref"] = ref.valor;
      break;
    case Origem::jogo:
      r["origem"] = "jogo";
      r["ref"] = ref.valor;
      break;
  }
  return r;
}

std::optional<EscolherLugar> EscolherLugar::de(const Json& corpo) {
  EscolherLugar p;
  const auto c = conjuntoDe(corpo);
  const auto lugar = json::texto(corpo, "lugar");
  if (!c || !lugar || !lugarConhecido(*lugar)) return std::nullopt;
  p.conjunto = *c;
  p.lugar = *lugar;
  const Json* origem = json::campo(corpo, "origem");
  // Missing and null differ: null empties the slot, a missing key is a malformed request.
  if (!origem) return std::nullopt;
  if (origem->is_null()) {
    if (json::campo(corpo, "ref")) return std::nullopt;  // an empty slot names nothing
    return p;
  }
  const auto ref = idDe(corpo, "ref");
  if (!ref) return std::nullopt;
  // Comparing a Json with a text is false for other types, so a number or a list ends in the
  // refusal below.
  if (*origem == "nft") {
    // A wallet card goes by its number.
    const auto n = json::inteiro(ref->valor);
    // Wallet numbers are handled as int, so larger ones are refused. The parsed number serves only
    // this check; `ref` is kept as idDe gave it. A game item's id gets no such test.
    if (!n || *n < 0 || *n > std::numeric_limits<int>::max()) return std::nullopt;
    p.origem = Origem::nft;
  } else if (*origem == "jogo") {
    p.origem = Origem::jogo;
  } else {
    return std::nullopt;
  }
  p.ref = *ref;
  return p;
}

std::optional<UsarConjunto> UsarConjunto::de(const Json& corpo) {
  const auto c = conjuntoDe(corpo);
  if (!c) return std::nullopt;
  return UsarConjunto{*c};
}

Lido<Queimado> Queimado::de(const Json& resposta) {
  Queimado q;
  // A null is no amount at all: the notice then says "+0 coins" rather than "+ coins".
  if (const Json* g = json::campo(resposta, "ganho"); g && !g->is_null()) q.ganho = Montante::de(g);
  return q;
}

std::optional<QueimarItem> QueimarItem::de(const Json& corpo) {
  auto id = idDe(corpo, "item");
  if (!id) return std::nullopt;
  return QueimarItem{std::move(*id)};
}

}  // namespace skirmara::protocolo::api
