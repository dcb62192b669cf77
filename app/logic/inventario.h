// Readers of the inventory and market answers: slots, locks, the wallet, chooser candidates, game items,
// listings and the price typed by the player. Lenient: a malformed part shows as empty. Texts are
// cleaned and lists bounded here, while reading, so no screen ever holds more than it can show.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "logic/catalogo.h"
#include "logic/montante.h"

namespace skirmara::inventario {

using nlohmann::json;

// One hour in milliseconds.
inline constexpr std::int64_t horaMs = 3'600'000;

// Game items read from one answer; the rest is skipped unread. Boxes give two a day at most, so this is
// years of play, and its rows (built as the list scrolls) are some 160 000 pixels of scrolling.
inline constexpr std::size_t maxItens = 2000;
// Loadout sets read (the screen offers two).
inline constexpr std::size_t maxConjuntos = 8;
// Choices one slot chooser offers: the sheet builds a row for each.
inline constexpr std::size_t maxCandidatos = 200;

// Slot keys with their names, in display order.
struct NomeLugar {
  std::string chave;
  std::string nome;
};
const std::vector<NomeLugar>& nomesLugares();
// "Character" for "personagem"; the key itself when unknown.
std::string nomeLugar(const std::string& chave);

// A slot's entry inside a set.
struct Entrada {
  std::optional<int> modelo;           // a JSON integer card number; none when missing, null or malformed
  bool nft = false;                    // "origem" is "nft"; anything else is a game item
  std::optional<double> bloqueadoAte;  // ms since 1970 until which the slot cannot change
  // The catalogue card; null when empty or unknown.
  const Carta* carta() const;
  bool operator==(const Entrada&) const = default;
};
// A set: slot key -> entry, for the slots of nomesLugares() whose value is an object.
using Conjunto = std::map<std::string, Entrada>;

// The "lugares" part: the sets in order, the set used in matches, the lock length in hours.
struct Lugares {
  std::vector<Conjunto> conjuntos;          // the first maxConjuntos
  int ativo = 0;                            // the set shown first (a count read leniently; 0 when missing)
  Montante esperaHoras = std::int64_t{24};  // shown as given
  // The set used in matches, as the equipment reads it: "ativo" a JSON integer indexing the list, or the
  // sets an object keyed by text and "ativo" its key (a number as its decimal text). None when it names none.
  std::optional<Conjunto> emUso;
  bool operator==(const Lugares&) const = default;
};
Lugares lugares(const json* inv);

// The entry of a slot in a set, or null when it has none.
const Entrada* entrada(const Conjunto& conjunto, const std::string& lugar);
// Hours left on the lock, rounded up; 0 without one or once it has passed.
int horasBloqueio(const Entrada* entrada, std::int64_t agoraMs);

// The wallet (the inventory's "nft"): the catalogue cards whose number is a key of it. Its other keys
// (malformed, unknown cards) count for nothing anywhere, so they are not kept.
using Carteira = std::set<int>;
Carteira carteira(const json* inv);

// An identifier the server gave a listing or an item: opaque, sent back exactly as received.
struct IdServidor {
  json valor;  // null when missing
  bool operator==(const IdServidor&) const = default;
};
// The id a request body carries under `chave`; none when missing or null.
std::optional<IdServidor> idDe(const json& corpo, std::string_view chave);

// A game item of the inventory.
struct ItemJogo {
  IdServidor id;
  int modelo = 0;
  std::string nome;  // cleaned: one line, at most texto::maxNome characters
  std::string lugar;
  double raridade = 0;
  Montante referencia;
  Montante queima;
  bool listado = false;   // "anuncio" is an object
  IdServidor anuncio;     // the listing's "id"
  Montante precoAnuncio;  // the listing's "preco"
  bool equipado = false;  // "equipado" is a non-empty list
  const Carta* carta() const { return catalogo::carta(modelo); }
  json toJson() const;
  bool operator==(const ItemJogo&) const = default;
};
// The first maxItens game items, in the server's order; entries that are not objects are skipped.
std::vector<ItemJogo> itens(const json* inv);
// The menu of a game item, as action values: "vender", "cancelar", "queimar".
std::vector<std::string> acoes(const ItemJogo& item);

// One choice of the slot chooser and what it posts besides the set and the slot.
struct Candidato {
  const Carta* carta = nullptr;
  bool nft = false;
  std::string nome;
  IdServidor ref;  // the card number for an NFT card, the item's id for a game item
};
// NFT cards of the wallet for this slot, then free game items for it, each by rarity high to low; at most
// maxCandidatos of them.
std::vector<Candidato> candidatos(const Carteira& nft, const std::vector<ItemJogo>& itens,
                                  const std::string& lugar);

// The price field: trimmed text as a whole number, or none.
std::optional<std::int64_t> preco(const std::string& texto);

}  // namespace skirmara::inventario

namespace skirmara::mercado {

using nlohmann::json;

// The slot filters in chip order: none is "All".
struct Filtro {
  std::optional<std::string> lugar;
  std::string nome;
};
const std::vector<Filtro>& filtros();

// Listings read from one answer; the rest is skipped unread. The answer is already narrowed by slot or to
// the player's own, and its rows (built as the list scrolls) are some 160 000 pixels of scrolling.
inline constexpr std::size_t maxAnuncios = 2000;

// A price as a listing can carry it: whole coins, not negative (420.0 reads as 420). Anything else (a
// fraction, a negative or absurd number, a text) is none, and such a listing can never be bought.
std::optional<std::int64_t> lerPreco(const json& valor);

struct Anuncio {
  inventario::IdServidor id;
  std::optional<int> modelo;
  std::string nome;                         // cleaned: one line, at most texto::maxNome characters
  std::optional<std::string> vendedorNome;  // cleaned likewise
  Montante referencia;
  std::optional<std::int64_t> preco;  // by lerPreco
  bool meu = false;
  const Carta* carta() const { return modelo ? catalogo::carta(*modelo) : nullptr; }
  // The buy button is a convenience; the server decides.
  bool podeComprar(std::int64_t moedas) const { return !meu && preco && moedas >= *preco; }
  json toJson() const;
  bool operator==(const Anuncio&) const = default;
};
// The answer's first maxAnuncios listings, in order; entries that are not objects are skipped.
std::vector<Anuncio> anuncios(const json& resposta);

}  // namespace skirmara::mercado
