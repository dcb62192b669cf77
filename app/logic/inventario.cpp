// Readers of the inventory and market answers.
#include "logic/inventario.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "logic/json/leitura.h"
#include "logic/texto.h"

namespace lj = skirmara::json;

namespace skirmara::inventario {

namespace {

// A card number written as decimal digits only.
std::optional<int> numeroCarta(const std::string& s) {
  // Nine digits reach at most 999999999, which fits in an int, so the loop needs no overflow test;
  // a tenth digit could pass the limit. Leading zeros are accepted, so "7" and "007" give the same
  // card.
  if (s.empty() || s.size() > 9) return std::nullopt;
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The range is tested on the 64-bit value before the cast, so 4294967297 gives none instead of
// wrapping to card 1. A float such as 3.0 is none too, because inteiro takes JSON integers only.
std::optional<int> modeloDe(const json& v) {
  const json* m = lj::campo(v, "modelo");
  if (!m) return std::nullopt;
  const auto i = lj::inteiro(*m);
  if (!i || *i < 0 || *i > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(*i);
}

}  // namespace

// A name from the server as a row shows it.
static std::string nomeLimpo(const json& v, std::string_view chave) {
  return texto::limpar(lj::textoLeniente(v, chave), texto::maxNome, texto::Forma::linha);
}

// Built on the first call and kept, so the reference stays valid. conjuntoDe walks this list, so a
// slot left out of it disappears from every set that is read.
const std::vector<NomeLugar>& nomesLugares() {
  static const std::vector<NomeLugar> n = {
      {"personagem", "Character"}, {"arma", "Weapon"}, {"helmet", "Helmet"}, {"vest", "Vest"},
      {"armour", "Armour"},        {"pants", "Pants"}, {"boots", "Boots"},
  };
  return n;
}

std::string nomeLugar(const std::string& chave) {
  for (const auto& n : nomesLugares())
    if (n.chave == chave) return n.nome;
  return chave;
}

namespace {

// A set's entries, for the known slots only: the rest is never shown nor counted.
Conjunto conjuntoDe(const json& c) {
  Conjunto r;
  if (!c.is_object()) return r;
  // Walking the known slots, not the object's own keys, bounds a set to seven entries however many
  // the server sends.
  for (const auto& nl : nomesLugares()) {
    const json* e = lj::campo(c, nl.chave);
    if (!e || !e->is_object()) continue;
    Entrada en;
    // An entry without a readable model is still kept: the slot is present with its origin and
    // lock, and carta() gives null for it.
    en.modelo = modeloDe(*e);
    en.nft = lj::textoLeniente(*e, "origem") == "nft";
    if (const auto ate = lj::numero(*e, "bloqueadoAte"); ate && std::isfinite(*ate)) en.bloqueadoAte = *ate;
    r.emplace(nl.chave, en);
  }
  return r;
}

// The set used in matches: a list indexed by number, or an object keyed by text (a number is read as its
// decimal text). Only a JSON integer indexes: 0.0 names no set.
const json* conjuntoEmUso(const json& lugares) {
  const json* conjuntos = lj::campo(lugares, "conjuntos");
  const json* ativo = lj::campo(lugares, "ativo");
  if (!conjuntos || !ativo) return nullptr;
  if (conjuntos->is_array()) {
    const auto i = lj::inteiro(*ativo);
    // The index is tested against the size first because operator[] on a const array does not
    // check it. With three sets, 2 is the last index accepted.
    if (!i || *i < 0 || static_cast<std::uint64_t>(*i) >= conjuntos->size()) return nullptr;
    // The result points into the caller's JSON and lives only as long as it does; lugares copies
    // what it needs at once.
    return &(*conjuntos)[static_cast<std::size_t>(*i)];
  }
  if (conjuntos->is_object()) {
    if (ativo->is_string()) return lj::campo(*conjuntos, ativo->get_ref<const std::string&>());
    if (const auto i = lj::inteiro(*ativo)) return lj::campo(*conjuntos, std::to_string(*i));
  }
  return nullptr;
}

}  // namespace

const Carta* Entrada::carta() const {
  return modelo ? catalogo::carta(*modelo) : nullptr;
}

Lugares lugares(const json* inv) {
  Lugares l;
  if (!inv) return l;
  const json* lg = lj::campo(*inv, "lugares");
  if (!lg || !lg->is_object()) return l;
  if (const json* cs = lj::campo(*lg, "conjuntos"); cs && cs->is_array())
    for (const auto& c : *cs) {
      if (l.conjuntos.size() >= maxConjuntos) break;
      // An entry that is not an object still adds an empty set, so later sets keep their positions
      // and "ativo" keeps matching them.
      l.conjuntos.push_back(conjuntoDe(c));
    }
  // Not checked against the list: -1 or 9 comes through as given, so check it before indexing
  // conjuntos. It is also more lenient than conjuntoEmUso: 1.0 reads as 1 here but names no set in
  // use there.
  l.ativo = lj::contagemLeniente(*lg, "ativo", 0);
  // The number test keeps the default of 24 when the key is missing, null or a text.
  if (const json* e = lj::campo(*lg, "esperaHoras"); e && e->is_number()) l.esperaHoras = Montante::de(e);
  // Resolved from the raw JSON, not from l.conjuntos, which stops at maxConjuntos and stays empty
  // when the sets are an object. With ten sets and "ativo" 9, emUso is still filled.
  if (const json* u = conjuntoEmUso(*lg); u && u->is_object()) l.emUso = conjuntoDe(*u);
  return l;
}

// The pointer is into the given set, so it must not outlive that set or the removal of its entry.
const Entrada* entrada(const Conjunto& conjunto, const std::string& lugar) {
  const auto it = conjunto.find(lugar);
  return it == conjunto.end() ? nullptr : &it->second;
}

int horasBloqueio(const Entrada* e, std::int64_t agoraMs) {
  if (!e || !e->bloqueadoAte) return 0;
  // With 5400000 ms left this is 1.5, rounded up to 2; a single millisecond left still counts as 1
  // hour.
  const double horas =
      std::ceil((*e->bloqueadoAte - static_cast<double>(agoraMs)) / static_cast<double>(horaMs));
  // Written as a negation so that NaN would also give 0, along with zero and negative results.
  if (!(horas >= 1)) return 0;
  // A lock years away still reads as a number of hours, not an overflow.
  return static_cast<int>(std::min(horas, 1e6));
}

Carteira carteira(const json* inv) {
  Carteira r;
  if (!inv) return r;
  const json* nft = lj::campo(*inv, "nft");
  if (!nft || !nft->is_object()) return r;
  for (const auto& [chave, _] : nft->items()) {
    const auto n = numeroCarta(chave);
    if (n && catalogo::carta(*n)) r.insert(*n);
    // Every card is in by then; the rest of a huge wallet is only noise.
    if (r.size() >= catalogo::cartas().size()) break;
  }
  return r;
}

json ItemJogo::toJson() const {
  json r = {{"id", id.valor},           {"modelo", modelo},     {"nome", nome},
            {"lugar", lugar},           {"raridade", raridade}, {"referencia", referencia.toJson()},
            {"queima", queima.toJson()}};
  // An unlisted item writes null here, which itens reads back as not listed because it asks for an
  // object.
  r["anuncio"] = listado ? json{{"id", anuncio.valor}, {"preco", precoAnuncio.toJson()}} : json();
  // Where the item sits is the server's business; the client reads only whether it sits anywhere.
  r["equipado"] = equipado ? json::array({json::object()}) : json::array();
  return r;
}

std::vector<ItemJogo> itens(const json* inv) {
  std::vector<ItemJogo> r;
  if (!inv) return r;
  const json* lista = lj::campo(*inv, "itens");
  if (!lista || !lista->is_array()) return r;
  // The reservation is capped as well, so a huge list cannot claim memory for entries that will
  // not be kept.
  r.reserve(std::min(lista->size(), maxItens));
  for (const auto& v : *lista) {
    // The cap counts items kept, not entries seen, so skipped non-objects do not use it up.
    if (r.size() >= maxItens) break;
    if (!v.is_object()) continue;
    ItemJogo i;
    if (const json* id = lj::campo(v, "id")) i.id.valor = *id;
    // A missing or malformed model becomes 0, so carta() looks up card 0; the item itself stays in
    // the list.
    i.modelo = modeloDe(v).value_or(0);
    i.nome = nomeLimpo(v, "nome");
    i.lugar = texto::limpar(lj::textoLeniente(v, "lugar"), texto::maxNome, texto::Forma::linha);
    i.raridade = lj::numeroLeniente(v, "raridade", 0);
    i.referencia = Montante::de(lj::campo(v, "referencia"));
    i.queima = Montante::de(lj::campo(v, "queima"));
    if (const json* a = lj::campo(v, "anuncio"); a && a->is_object()) {
      i.listado = true;
      if (const json* x = lj::campo(*a, "id")) i.anuncio.valor = *x;
      i.precoAnuncio = Montante::de(lj::campo(*a, "preco"));
    }
    const json* eq = lj::campo(v, "equipado");
    i.equipado = eq && eq->is_array() && !eq->empty();
    r.push_back(std::move(i));
  }
  return r;
}

std::vector<std::string> acoes(const ItemJogo& item) {
  // The listing is tested first: an item both listed and equipped can still be cancelled, while
  // one only equipped has no action.
  if (item.listado) return {"cancelar"};
  if (item.equipado) return {};
  return {"vender", "queimar"};
}

std::vector<Candidato> candidatos(const Carteira& nft, const std::vector<ItemJogo>& itens,
                                  const std::string& lugar) {
  std::vector<Candidato> r;
  for (const int n : nft) {
    const Carta* c = catalogo::carta(n);
    if (!c || c->lugar != lugar) continue;
    r.push_back({c, true, c->nome, {json(c->id)}});
  }
  // The wallet is a set, walked by ascending number, and the sort is stable, so cards of equal
  // rarity stay in number order.
  std::stable_sort(r.begin(), r.end(), [](const Candidato& a, const Candidato& b) {
    return a.carta->raridade > b.carta->raridade;
  });
  // Rarity travels beside each candidate because a game item is ranked by its own "raridade", not
  // by its card's, and Candidato has no field for it.
  std::vector<std::pair<double, Candidato>> jogo;
  for (const auto& i : itens) {
    // Equipped items are still offered; only listed ones are held back.
    if (i.lugar != lugar || i.listado) continue;
    // The card is null when the catalogue does not know the model, so users of a candidate must
    // test it; NFT candidates always have one.
    jogo.push_back({i.raridade, {i.carta(), false, i.nome, i.id}});
  }
  std::stable_sort(jogo.begin(), jogo.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (auto& [_, c] : jogo) r.push_back(std::move(c));
  // The cut comes after joining, so game items of lowest rarity go first: 150 NFT cards and 80
  // items leave all the cards and 50 items.
  if (r.size() > maxCandidatos) r.resize(maxCandidatos);
  return r;
}

std::optional<std::int64_t> preco(const std::string& texto) {
  const auto ini = texto.find_first_not_of(" \t\r\n\f\v");
  if (ini == std::string::npos) return std::nullopt;
  const auto fim = texto.find_last_not_of(" \t\r\n\f\v");
  std::string_view s(texto.data() + ini, fim - ini + 1);
  bool negativo = false;
  if (s.front() == '+' || s.front() == '-') {
    negativo = s.front() == '-';
    s.remove_prefix(1);
  }
  // A sign alone is no number. A space after the sign is refused too, by the digit test below.
  if (s.empty()) return std::nullopt;
  std::int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    const int d = c - '0';
    // Tested before multiplying, since signed overflow is undefined. At v = 922337203685477580 a
    // next digit of 7 gives exactly the int64 maximum and passes; 8 lowers the bound to
    // 922337203685477579 and is refused.
    if (v > (std::numeric_limits<std::int64_t>::max() - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  // v is never above the int64 maximum, so negating it cannot overflow. Negative numbers are
  // returned as typed, and the caller has to apply any minimum.
  return negativo ? -v : v;
}

std::optional<IdServidor> idDe(const json& corpo, std::string_view chave) {
  const json* v = lj::campo(corpo, chave);
  // Only null counts as missing: 0, false and an empty text are kept as identifiers.
  if (!v || v->is_null()) return std::nullopt;
  return IdServidor{*v};
}

}  // namespace skirmara::inventario

namespace skirmara::mercado {

// The first entry has no slot key and stands for no narrowing. "cosmetico" exists only as a
// filter; it is not among nomesLugares(), so sets never hold it.
const std::vector<Filtro>& filtros() {
  static const std::vector<Filtro> f = {
      {std::nullopt, "All"},     {"personagem", "Character"}, {"arma", "Weapon"}, {"helmet", "Helmet"},
      {"vest", "Vest"},          {"armour", "Armour"},        {"pants", "Pants"}, {"boots", "Boots"},
      {"cosmetico", "Cosmetic"},
  };
  return f;
}

std::optional<std::int64_t> lerPreco(const json& valor) {
  const auto p = lj::quantidade(valor);
  if (!p || *p < 0) return std::nullopt;
  return p;
}

std::vector<Anuncio> anuncios(const json& resposta) {
  std::vector<Anuncio> r;
  const json* lista = lj::campo(resposta, "anuncios");
  if (!lista || !lista->is_array()) return r;
  r.reserve(std::min(lista->size(), maxAnuncios));
  for (const auto& v : *lista) {
    if (r.size() >= maxAnuncios) break;
    if (!v.is_object()) continue;
    Anuncio a;
    if (const json* x = lj::campo(v, "id")) a.id.valor = *x;
    // Unlike a game item, a listing with a bad model keeps none instead of 0, so carta() gives
    // null without a lookup.
    if (const json* m = lj::campo(v, "modelo"))
      if (const auto i = lj::inteiro(*m); i && *i >= 0 && *i <= std::numeric_limits<int>::max())
        a.modelo = static_cast<int>(*i);
    a.nome = inventario::nomeLimpo(v, "nome");
    // Tested for a string first, so a missing seller stays none and is not turned into an empty
    // name.
    if (const json* x = lj::campo(v, "vendedorNome"); x && x->is_string())
      a.vendedorNome = inventario::nomeLimpo(v, "vendedorNome");
    a.referencia = Montante::de(lj::campo(v, "referencia"));
    if (const json* x = lj::campo(v, "preco")) a.preco = lerPreco(*x);
    a.meu = lj::flag(v, "meu");
    r.push_back(std::move(a));
  }
  return r;
}

json Anuncio::toJson() const {
  json r = {{"id", id.valor}};
  // The model is left out when there is none, while seller and price are written as null; anuncios
  // reads both forms back as none.
  if (modelo) r["modelo"] = *modelo;
  r["nome"] = nome;
  r["vendedorNome"] = vendedorNome ? json(*vendedorNome) : json();
  r["referencia"] = referencia.toJson();
  r["preco"] = preco ? json(*preco) : json();
  r["meu"] = meu;
  return r;
}

}  // namespace skirmara::mercado
