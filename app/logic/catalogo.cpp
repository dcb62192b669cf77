// The card catalogue, generated from its rarity and grade tables, and the equipment built on it.
#include "logic/catalogo.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "logic/inventario.h"
#include "logic/json/leitura.h"
#include "logic/protocolo/api_inventario.h"

namespace skirmara {
namespace {

// One row per rarity level 1..13 (characters and gear).
struct LinhaRaridade {
  double preco;
  // "leilao" has an effect beyond display: equipamentoBot leaves those cards out of its pool.
  const char* venda;
  int tiragemPersonagem;
  int tiragemPeca;
  double vidaPersonagem;
  double velocidadePersonagem;
  // Light gear gains speed with rarity, while medium and heavy gear gain health; the other value
  // of each weight is a constant in gerarCartas.
  double velocidadeLeve;
  double vidaMedia;
  double vidaPesada;
};

// Row r - 1 holds rarity r, whereas the name lists have a blank entry at 0 and are indexed by r
// itself.
constexpr std::array<LinhaRaridade, 13> tabelaRaridade{{
    {0.1, "lote", 100000, 10000, 0, 0, 3.0, 2.0, 6.0},
    {1.0, "lote", 50000, 5000, 1.0, 0.5, 3.2, 2.2, 6.2},
    {2.6, "lote", 10000, 1000, 1.5, 0.5, 3.3, 2.3, 6.3},
    {5.0, "lote", 5000, 500, 2.0, 1.0, 3.5, 2.5, 6.5},
    {7.0, "lote", 1000, 100, 2.5, 1.5, 3.6, 2.6, 6.6},
    {11.0, "lote", 500, 50, 3.0, 2.0, 3.8, 2.8, 6.8},
    {15.0, "lote", 250, 25, 3.5, 2.5, 3.9, 2.9, 6.9},
    {18.0, "lote", 100, 10, 4.0, 3.0, 4.1, 3.1, 7.1},
    {22.0, "lote", 50, 5, 4.5, 3.0, 4.2, 3.2, 7.2},
    {28.0, "unidade", 20, 2, 5.0, 3.5, 4.4, 3.4, 7.4},
    {35.0, "leilao", 10, 1, 5.5, 4.0, 4.6, 3.6, 7.6},
    {40.0, "leilao", 5, 1, 6.0, 4.5, 4.8, 3.8, 7.8},
    {50.0, "leilao", 1, 1, 7.0, 5.0, 5.0, 4.0, 8.0},
}};

// One row per weapon grade 1..8.
struct LinhaGrau {
  double preco;
  const char* venda;
  int tiragem;
  double dano;
  double cadencia;
  double velBala;
};

// Row g - 1 holds grade g. Grades 7 and 8 are auction cards, so bots draw weapons of grade 6 at
// most.
constexpr std::array<LinhaGrau, 8> tabelaGrau{{
    {0.5, "lote", 100000, 0, 0, 0},
    {1, "lote", 10000, 1, 1, 2},
    {3, "lote", 5000, 2, 2, 4},
    {7, "lote", 1000, 3, 2.5, 5},
    {12, "lote", 500, 4, 3, 6},
    {18, "lote", 100, 5, 4, 8},
    {25, "leilao", 50, 6, 5, 10},
    {40, "leilao", 10, 7, 6, 12},
}};

// Character classes: name, base health %, base speed %.
struct Classe {
  const char* nome;
  // The two base values apply in full, whatever the item's scale; only the rarity bonus is scaled
  // in loadout.
  double vidaBase;
  double velocidadeBase;
};
// The position plus one is the class digit in the card number, so reordering the rows would change
// what existing numbers mean.
constexpr std::array<Classe, 3> classes{{{"Tank", 15, -10}, {"Soldier", 0, 0}, {"Scout", -15, 12}}};

// Same order as catalogo::lugares from its third entry on; gerarCartas pairs the two by index.
constexpr std::array<const char*, 5> nomesPeca{"Helmet", "Vest", "Armour", "Pants", "Boots"};
constexpr std::array<const char*, 3> nomesPeso{"Light", "Medium", "Heavy"};

// Builds the cards group by group: characters, weapons, gear, cosmetics. The order matters to
// seeded bots, because equipamentoBot picks by position among cards kept in this order.
std::vector<Carta> gerarCartas() {
  const auto& raridades = catalogo::nomesRaridade();
  const auto& graus = catalogo::nomesGrau();
  const auto& tipos = catalogo::tiposArma();
  const auto& slots = catalogo::lugares();
  std::vector<Carta> lista;
  // 3 x 13 characters, 6 x 8 weapons, 5 x 3 x 13 gear pieces and 3 cosmetics: 39 + 48 + 195 + 3.
  lista.reserve(285);

  for (int c = 1; c <= 3; ++c) {
    for (int r = 1; r <= 13; ++r) {
      const LinhaRaridade& l = tabelaRaridade[r - 1];
      Carta k;
      // Class 2 with rarity 5 is 102005. Aparencia::deIds takes the class back out as (id / 1000)
      // % 100, so the digit layout must stay the same in both places.
      k.id = 100000 + 1000 * c + r;
      k.categoria = "personagem";
      k.lugar = "personagem";
      k.variante = c;
      k.raridade = r;
      k.tiragem = l.tiragemPersonagem;
      k.nome = raridades[r] + " " + classes[c - 1].nome;
      k.nomeRaridade = raridades[r];
      k.venda = l.venda;
      k.preco = l.preco;
      k.vidaBasePct = classes[c - 1].vidaBase;
      k.velocidadeBasePct = classes[c - 1].velocidadeBase;
      k.vidaPct = l.vidaPersonagem;
      k.velocidadePct = l.velocidadePersonagem;
      lista.push_back(std::move(k));
    }
  }

  for (int t = 1; t <= 6; ++t) {
    for (int g = 1; g <= 8; ++g) {
      const LinhaGrau& l = tabelaGrau[g - 1];
      Carta k;
      // Type 4 with grade 3 is 204003, which Aparencia::deIds splits back into 4 and 3.
      k.id = 200000 + 1000 * t + g;
      k.categoria = "arma";
      k.lugar = "arma";
      k.variante = t;
      k.raridade = g;
      k.tiragem = l.tiragem;
      k.nome = graus[g] + " " + tipos[t - 1].nome;
      k.nomeRaridade = graus[g];
      k.venda = l.venda;
      k.preco = l.preco;
      // Loadout does not read this value from a weapon card; it takes the -15 from the weapon
      // type, so the penalty counts once. Keep the two equal.
      k.velocidadeBasePct = t == 6 ? -15 : 0;
      k.danoPct = l.dano;
      k.cadenciaPct = l.cadencia;
      k.velBalaPct = l.velBala;
      lista.push_back(std::move(k));
    }
  }

  for (int s = 1; s <= 5; ++s) {
    for (int w = 1; w <= 3; ++w) {
      for (int r = 1; r <= 13; ++r) {
        const LinhaRaridade& l = tabelaRaridade[r - 1];
        Carta k;
        // Slot 2, weight 3, rarity 11 is 302311: the hundreds digit is the weight and the last two
        // digits are the rarity.
        k.id = 300000 + 1000 * s + 100 * w + r;
        k.categoria = "peca";
        // The first two slots are the character and the weapon, so s = 1 lands on "helmet".
        k.lugar = slots[static_cast<std::size_t>(s) + 1];
        k.variante = s;
        k.peso = w;
        k.raridade = r;
        k.tiragem = l.tiragemPeca;
        k.nome = raridades[r] + " " + nomesPeso[w - 1] + " " + nomesPeca[s - 1];
        k.nomeRaridade = raridades[r];
        k.venda = l.venda;
        k.preco = l.preco;
        if (w == 1) {
          k.vidaPct = 0.5;
          k.velocidadePct = l.velocidadeLeve;
        } else if (w == 2) {
          k.vidaPct = l.vidaMedia;
          k.velocidadePct = -0.5;
        } else {
          k.vidaPct = l.vidaPesada;
          k.velocidadePct = -3.0;
        }
        lista.push_back(std::move(k));
      }
    }
  }

  constexpr std::array<const char*, 3> cosmeticos{"Bullet Trail", "Kill Mark", "Team Flag"};
  for (int v = 1; v <= 3; ++v) {
    Carta k;
    // These cards get no slot here, which is how the bot pool passes them over.
    k.id = 400000 + 1000 * v + 1;
    k.categoria = "cosmetico";
    k.variante = v;
    k.raridade = 1;
    k.tiragem = 10000;
    k.nome = cosmeticos[v - 1];
    k.nomeRaridade = "\u2014";
    k.venda = "fixo";
    k.preco = 1.0;
    lista.push_back(std::move(k));
  }
  return lista;
}

// Index from card number to card, built on first use. The pointers stay valid because the vector
// behind cartas() is static and const.
const std::unordered_map<int, const Carta*>& porId() {
  static const std::unordered_map<int, const Carta*> mapa = [] {
    std::unordered_map<int, const Carta*> m;
    for (const Carta& c : catalogo::cartas()) m.emplace(c.id, &c);
    return m;
  }();
  return mapa;
}

double arredondar2(double x) {
  return std::round(x * 100) / 100;
}

// Two decimals at most, in the shortest form: 3, 1.5, 0.17.
std::string fmt(double x) {
  // Rounding a small negative such as -0.001 gives -0.0, which compares equal to 0 and is replaced
  // by a plain 0 on the next line.
  double v = arredondar2(x);
  if (v == 0) v = 0;  // no "-0"
  std::array<char, 64> buf{};
  // With no precision given, fixed format writes the fewest digits that read back as the same
  // value. A number too long for the buffer ends up as "0".
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed);
  if (res.ec != std::errc{}) return "0";
  return std::string(buf.data(), res.ptr);
}

// A card number as a JSON integer that fits an int; 3.5, 1e300 and "101001" are not.
}  // namespace

std::string Carta::imagem() const {
  return "assets/cartas/" + std::to_string(id) + ".webp";
}

// Lists the nonzero bonuses multiplied by fator; the class and weapon base percentages are not
// part of the text. With a third, health 0.5 and speed -3 read "+0.17% Health" and "-1% Speed",
// joined by a middle dot.
std::string Carta::resumo(double fator) const {
  const std::array<std::pair<double, const char*>, 5> partes{{{vidaPct, "Health"},
                                                              {velocidadePct, "Speed"},
                                                              {danoPct, "Damage"},
                                                              {cadenciaPct, "Fire rate"},
                                                              {velBalaPct, "Bullet speed"}}};
  std::string texto;
  for (const auto& [valor, rotulo] : partes) {
    if (valor == 0) continue;
    if (!texto.empty()) texto += " \u00b7 ";
    // Only the plus is added by hand, since fmt already writes the minus of a negative value.
    if (valor > 0) texto += "+";
    texto += fmt(valor * fator) + "% " + rotulo;
  }
  return texto.empty() ? "No bonus" : texto;
}

// Keeps an item only if its card belongs in the slot it was put in, so a helmet card stored under
// "boots" counts for nothing in poder and loadout.
std::map<std::string, ItemEq> Equipamento::validos() const {
  std::map<std::string, ItemEq> v;
  for (const auto& [lugar, item] : itens) {
    if (item.carta.lugar && *item.carta.lugar == lugar) v.emplace(lugar, item);
  }
  return v;
}

double Equipamento::poder() const {
  double soma = 0;
  for (const auto& [lugar, item] : validos()) {
    const Carta& c = item.carta;
    // Bullet speed counts half, and base percentages are left out. A grade 3 weapon gives 2 + 2 +
    // 4 / 2 = 6, or 2 as a game item at a third.
    soma += (c.vidaPct + c.velocidadePct + c.danoPct + c.cadenciaPct + c.velBalaPct / 2) * item.escala;
  }
  return arredondar2(soma);
}

// Falls back to the first type, the pistol, when the weapon slot is empty, holds a card of another
// slot or has a variant outside the table.
const TipoArma& Equipamento::tipoArma() const {
  const auto& tipos = catalogo::tiposArma();
  const auto it = itens.find("arma");
  if (it != itens.end() && it->second.carta.lugar == "arma") {
    const int v = it->second.carta.variante;
    if (v >= 1 && v <= static_cast<int>(tipos.size())) return tipos[static_cast<std::size_t>(v - 1)];
  }
  return tipos[0];
}

// Adds up percentages per stat from the valid items, then applies each sum once to its base value.
// fator scales the card bonuses on top of each item's own scale, but leaves class bases and weapon
// type values alone.
Loadout Equipamento::loadout(double fator) const {
  const TipoArma& t = tipoArma();
  const auto v = validos();
  // The weapon type's speed change applies even with no weapon equipped, as tipoArma then returns
  // the pistol, whose change is 0.
  double velocidade = t.velocidadePct;
  double vida = 0;
  double dano = 0;
  double cadencia = 0;
  double velBala = 0;

  if (const auto it = v.find("personagem"); it != v.end()) {
    const Carta& c = it->second.carta;
    const double k = it->second.escala * fator;
    // A Scout of rarity 4 at full scale gives 12 + 1 = 13% speed; at a third it gives about
    // 12.33%.
    velocidade += c.velocidadeBasePct + c.velocidadePct * k;
    // This assigns rather than adds, so it has to run before the gear loop, which adds to vida.
    vida = c.vidaBasePct + c.vidaPct * k;
  }
  if (const auto it = v.find("arma"); it != v.end()) {
    const Carta& c = it->second.carta;
    const double k = it->second.escala * fator;
    dano = c.danoPct * k;
    cadencia = c.cadenciaPct * k;
    velBala = c.velBalaPct * k;
  }
  for (const char* lugar : {"helmet", "vest", "armour", "pants", "boots"}) {
    const auto it = v.find(lugar);
    if (it == v.end()) continue;
    const double k = it->second.escala * fator;
    velocidade += it->second.carta.velocidadePct * k;
    vida += it->second.carta.vidaPct * k;
  }

  Loadout l;
  // Percentages are summed, not compounded: -15 and +6 make a factor of 0.91.
  l.vidaMax = loadoutBase.vidaMax * (1 + vida / 100);
  l.velocidade = loadoutBase.velocidade * (1 + velocidade / 100);
  l.dano = t.dano * (1 + dano / 100);
  l.cadencia = t.cadencia * (1 + cadencia / 100);
  l.velBala = t.velBala * (1 + velBala / 100);
  // Spread, range and pellet count come straight from the weapon type; no card changes them.
  l.dispersao = t.dispersao;
  l.alcance = t.alcance;
  l.projeteis = t.projeteis;
  return l;
}

namespace catalogo {

// The order is relied on: gerarCartas finds gear slots by index, and equipamentoBot draws slot by
// slot in this order, so a change alters what a seed produces.
const std::vector<std::string>& lugares() {
  static const std::vector<std::string> l{"personagem", "arma", "helmet", "vest", "armour", "pants", "boots"};
  return l;
}

// Position plus one is the weapon variant used in card numbers and by tipoArma.
const std::vector<TipoArma>& tiposArma() {
  static const std::vector<TipoArma> t{
      {"Pistol", 12, 6, 1, 0.05, 720, 950, 0},      {"SMG", 8, 12, 1, 0.09, 520, 900, 0},
      {"Shotgun", 6, 1.2, 9, 0.22, 340, 850, 0},    {"Rifle", 14, 7, 1, 0.03, 900, 1100, 0},
      {"Sniper", 60, 0.8, 1, 0.005, 1400, 1700, 0}, {"Heavy Gun", 11, 10, 1, 0.07, 900, 1000, -15},
  };
  return t;
}

const std::vector<std::string>& nomesRaridade() {
  // The blank at 0 lets the rarity, which starts at 1, be used directly as the index.
  static const std::vector<std::string> n{"",          "Common",     "Uncommon",  "Rare",   "Super Rare",
                                          "Epic",      "Ultra Epic", "Legendary", "Mythic", "Divine",
                                          "Ancestral", "Cosmic",     "Genesis",   "Zenith"};
  return n;
}

const std::vector<std::string>& nomesGrau() {
  static const std::vector<std::string> n{"",         "Iron",    "Bronze", "Silver", "Gold",
                                          "Platinum", "Diamond", "Plasma", "Quantum"};
  return n;
}

const std::vector<Carta>& cartas() {
  // Built once, on the first call, and not changed afterwards; carta() and porId() hand out
  // addresses inside it.
  static const std::vector<Carta> lista = gerarCartas();
  return lista;
}

// Null for an unknown number, so callers must test it; otherwise the pointer is good for the rest
// of the program.
const Carta* carta(int id) {
  const auto& m = porId();
  const auto it = m.find(id);
  return it == m.end() ? nullptr : it->second;
}

// Reads the JSON into the typed form and leaves the rules to the overload below. Null gives empty
// equipment.
Equipamento equipamentoAtivo(const nlohmann::json* inventario, bool cartasLivres) {
  if (!inventario) return {};
  // Only what the equipment reads: the sets and the wallet.
  protocolo::api::Inventario inv;
  inv.lugares = inventario::lugares(inventario);
  inv.nft = inventario::carteira(inventario);
  return equipamentoAtivo(&inv, cartasLivres);
}

Equipamento equipamentoAtivo(const protocolo::api::Inventario* inventario, bool cartasLivres) {
  Equipamento eq;
  if (!inventario || !inventario->lugares.emUso) return eq;
  for (const auto& [lugar, entrada] : *inventario->lugares.emUso) {
    const Carta* c = entrada.carta();
    if (!c) continue;
    // An NFT entry counts only if the wallet holds that card, unless cartasLivres lifts the
    // demand. Game items skip this test.
    if (entrada.nft && !cartasLivres && !inventario->nft.count(c->id)) continue;
    // NFT cards count in full, game items at a third. The 1.0 matters: 1 / 3 in integers would be
    // 0.
    eq.itens.insert_or_assign(lugar, ItemEq{*c, entrada.nft ? 1.0 : 1.0 / 3});
  }
  return eq;
}

// Draws up to 60 random sets and returns the one whose poder() is closest to the target, stopping
// early once the gap is 1 or less. The same seed and target give the same set as long as the order
// of draws is unchanged.
Equipamento equipamentoBot(Aleatorio& aleatorio, double poder) {
  // The pool per slot, in catalogue order: no auction cards, no cosmetic cards.
  static const std::map<std::string, std::vector<const Carta*>> pool = [] {
    std::map<std::string, std::vector<const Carta*>> p;
    for (const Carta& c : cartas()) {
      // Pointers into the static catalogue, so the pool can be kept between calls without copying
      // cards.
      if (c.lugar && c.venda != "leilao") p[*c.lugar].push_back(&c);
    }
    return p;
  }();

  Equipamento melhor;
  double melhorDist = std::numeric_limits<double>::infinity();
  for (int tentativa = 0; tentativa < 60 && melhorDist > 1; ++tentativa) {
    Equipamento eq;
    for (const std::string& lugar : lugares()) {
      // Drawn for every slot, even the two that do not use it, so moving it behind the test for
      // gear would shift the later draws of a seed.
      const double r = aleatorio.nextDouble();
      const bool peca = lugar != "personagem" && lugar != "arma";
      // A gear slot stays empty in about 35% of draws; the character and weapon are not skipped
      // here.
      if (peca && r < 0.35) continue;
      // A rarity ceiling from 1 to 9, which favours plain cards: rarity 1 is always a candidate,
      // rarity 9 only when m is 9, and rarity 10 never.
      const int m = 1 + aleatorio.nextInt(9);
      std::vector<const Carta*> candidatas;
      if (const auto it = pool.find(lugar); it != pool.end()) {
        for (const Carta* c : it->second) {
          if (c->raridade <= m) candidatas.push_back(c);
        }
      }
      if (candidatas.empty()) continue;
      const Carta* escolhida =
          candidatas[static_cast<std::size_t>(aleatorio.nextInt(static_cast<int>(candidatas.size())))];
      // An even chance of a game item at a third or a card at full scale.
      const double escala = aleatorio.nextInt(2) == 1 ? 1.0 / 3 : 1.0;
      eq.itens.insert_or_assign(lugar, ItemEq{*escolhida, escala});
    }

    // This returns on the first attempt, so the search for the closest power is not used.
    if (poder <= 0) {
      // No power to match: the plainest card of the drawn class and weapon type, as game items.
      Equipamento simples;
      for (const char* lugar : {"personagem", "arma"}) {
        const auto sorteada = eq.itens.find(lugar);
        if (sorteada == eq.itens.end()) continue;
        for (const Carta& c : cartas()) {
          // Only the class or weapon type of the draw is kept; its rarity and scale are replaced.
          // Gear is dropped altogether.
          if (c.lugar == lugar && c.raridade == 1 && c.variante == sorteada->second.carta.variante) {
            simples.itens.insert_or_assign(lugar, ItemEq{c, 1.0 / 3});
            break;
          }
        }
      }
      return simples;
    }

    const double dist = std::abs(eq.poder() - poder);
    // The first attempt always beats infinity, so melhor is filled at once; on a tie the earlier
    // set stays.
    if (dist < melhorDist) {
      melhorDist = dist;
      melhor = std::move(eq);
    }
  }
  return melhor;
}

}  // namespace catalogo
}  // namespace skirmara
