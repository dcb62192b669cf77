// Readers of the inventory and market answers: slots, locks, chooser candidates, game items, listings,
// the price typed by the player and the market query. Lenient: a malformed part shows as empty. Texts are
// cleaned and lists bounded here, while reading, so no screen ever holds more than it can show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "logic/catalogo.h"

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

// The "lugares" part: the sets in order, the set used in matches, the lock length in hours.
struct Lugares {
  std::vector<json> conjuntos;  // each an object slot key -> entry (object or null)
  int ativo = 0;
  json esperaHoras = 24;  // shown as given
};
Lugares lugares(const json* inv);

// The entry of a slot in a set, or null when it is missing or not an object.
const json* entrada(const json& conjunto, const std::string& lugar);
// The catalogue card of an entry's "modelo"; null when empty or unknown.
const Carta* cartaDe(const json* entrada);
bool eNft(const json* entrada);
// Hours left on the lock, rounded up; 0 without one or once it has passed.
int horasBloqueio(const json* entrada, std::int64_t agoraMs);
// Whether the wallet (the inventory's "nft") holds this card number.
bool naCarteira(const json* inv, int modelo);

// A game item of the inventory.
struct ItemJogo {
  json id;
  int modelo = 0;
  std::string nome;  // cleaned: one line, at most texto::maxNome characters
  std::string lugar;
  double raridade = 0;
  json referencia;        // shown as given
  json queima;            // shown as given
  bool listado = false;   // "anuncio" is an object
  json anuncio;           // the listing's "id"
  json precoAnuncio;      // the listing's "preco"
  bool equipado = false;  // "equipado" is a non-empty list
  const Carta* carta() const { return catalogo::carta(modelo); }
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
  json escolha;  // {"origem": "nft", "ref": number} or {"origem": "jogo", "ref": item id}
};
// NFT cards of the wallet for this slot, then free game items for it, each by rarity high to low; at most
// maxCandidatos of them.
std::vector<Candidato> candidatos(const json* inv, const std::string& lugar);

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

// "/api/mercado", with "?lugar=<key>", "meus=1" joined by "&" when set. The key is query-encoded.
std::string caminho(const std::optional<std::string>& lugar, bool meus);

// Listings read from one answer; the rest is skipped unread. The answer is already narrowed by slot or to
// the player's own, and its rows (built as the list scrolls) are some 160 000 pixels of scrolling.
inline constexpr std::size_t maxAnuncios = 2000;

// A price as a listing can carry it: whole coins, not negative (420.0 reads as 420). Anything else (a
// fraction, a negative or absurd number, a text) is none, and such a listing can never be bought.
std::optional<std::int64_t> lerPreco(const json& valor);

struct Anuncio {
  json id;
  std::optional<int> modelo;
  std::string nome;                         // cleaned: one line, at most texto::maxNome characters
  std::optional<std::string> vendedorNome;  // cleaned likewise
  json referencia;
  std::optional<std::int64_t> preco;  // by lerPreco
  bool meu = false;
  const Carta* carta() const { return modelo ? catalogo::carta(*modelo) : nullptr; }
  // The buy button is a convenience; the server decides.
  bool podeComprar(std::int64_t moedas) const { return !meu && preco && moedas >= *preco; }
};
// The answer's first maxAnuncios listings, in order; entries that are not objects are skipped.
std::vector<Anuncio> anuncios(const json& resposta);

}  // namespace skirmara::mercado
