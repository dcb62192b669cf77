// The card catalogue, equipment, its power number and the stats derived from it.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "logic/aleatorio.h"
#include "logic/aparencia.h"
#include "logic/partida_tipos.h"

namespace skirmara {

namespace protocolo::api {
struct Inventario;
}  // namespace protocolo::api

struct Carta {
  int id = 0;
  std::string categoria;             // "personagem", "arma", "peca", "cosmetico"
  std::optional<std::string> lugar;  // none for cosmetic cards
  int variante = 0;
  int peso = 0;
  int raridade = 1;
  int tiragem = 0;
  std::string nome;
  std::string nomeRaridade;
  std::string venda;  // "lote", "unidade", "leilao", "fixo"
  double preco = 0;
  double vidaBasePct = 0;
  double velocidadeBasePct = 0;
  double vidaPct = 0;
  double velocidadePct = 0;
  double danoPct = 0;
  double cadenciaPct = 0;
  double velBalaPct = 0;

  // "assets/cartas/<id>.webp"
  std::string imagem() const;
  // The bonuses as one line, each scaled by fator; "No bonus" when there are none.
  std::string resumo(double fator = 1) const;
};

struct TipoArma {
  std::string nome;
  double dano = 0;
  double cadencia = 0;
  int projeteis = 1;
  double dispersao = 0;
  double alcance = 0;
  double velBala = 0;
  double velocidadePct = 0;
};

struct ItemEq {
  Carta carta;
  double escala = 1;  // 1 for an NFT card, 1/3 for a game item
};

struct Equipamento {
  std::map<std::string, ItemEq> itens;  // slot key -> item

  std::map<std::string, ItemEq> validos() const;
  double poder() const;
  const TipoArma& tipoArma() const;
  Loadout loadout(double fator = 1) const;
};

namespace catalogo {

// Slot keys in their fixed order.
const std::vector<std::string>& lugares();
// The six weapon types, indexed by a weapon card's variante - 1.
const std::vector<TipoArma>& tiposArma();
// Rarity names 1..13 and weapon grade names 1..8 (index 0 unused).
const std::vector<std::string>& nomesRaridade();
const std::vector<std::string>& nomesGrau();

const std::vector<Carta>& cartas();
const Carta* carta(int id);

// The active equipment from the session's inventory answer (nullptr: none). Never throws.
Equipamento equipamentoAtivo(const nlohmann::json* inventario, bool cartasLivres);
// The same from the inventory as read (nullptr: none): the set used in matches, NFT cards only while the
// wallet holds them unless cartasLivres.
Equipamento equipamentoAtivo(const protocolo::api::Inventario* inventario, bool cartasLivres);
// No inventory at all: the empty equipment (a bare nullptr fits both of the above).
inline Equipamento equipamentoAtivo(std::nullptr_t, bool) {
  return {};
}
Equipamento equipamentoBot(Aleatorio& aleatorio, double poder);

}  // namespace catalogo
}  // namespace skirmara
