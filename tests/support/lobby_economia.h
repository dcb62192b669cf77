// The economy of the test lobby: profile coins, wallet, game items, two loadout sets and the market, kept as
// state so a change shows in the next reload. Installs itself as the lobby's handler; other paths fall
// through to the lobby's own tables.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <nlohmann/json.hpp>

#include "support/lobby_teste.h"

namespace skirmara::teste {

class LobbyEconomia {
 public:
  explicit LobbyEconomia(LobbyTeste& lobby);
  ~LobbyEconomia();

  // Served at "/api/eu", with "moeda" kept by the market and burns.
  nlohmann::json perfil = {{"id", 7}, {"nome", "Ana"}, {"termos", true}, {"moeda", 500}};
  // Card number (text) -> count; absent from the answer while it is null.
  nlohmann::json nft = nlohmann::json::object();
  std::array<nlohmann::json, 2> conjuntos = {nlohmann::json::object(), nlohmann::json::object()};
  int ativo = 0;
  nlohmann::json esperaHoras = 24;

  // A game item; "anuncio" and "equipado" are worked out when the inventory is served.
  struct Item {
    std::string id;
    int modelo = 0;
    double referencia = 10;
    std::optional<double> precoAnuncio;  // listed on the market at this price
    std::string anuncio;                 // the listing's id while listed
  };
  std::vector<Item> itens;
  // Listings by other players.
  struct Anuncio {
    std::string id;
    int modelo = 0;
    double preco = 0;
    double referencia = 0;
    std::optional<std::string> vendedor;
  };
  std::vector<Anuncio> outros;
  // When set, served as the answer of "/api/inventario" or "/api/mercado" in place of the state above: a
  // hostile server's answer, written as it would be.
  std::optional<nlohmann::json> inventarioDado;
  std::optional<nlohmann::json> mercadoDado;

  // Adds a game item of a catalogue card; returns its id.
  std::string darItem(int modelo, double referencia = 10);
  // Places a card in a slot of a set: an NFT number or a game item id.
  void porNft(int conjunto, const std::string& lugar, int modelo, std::optional<qint64> bloqueadoAte = {});
  void porItem(int conjunto, const std::string& lugar, const std::string& item,
               std::optional<qint64> bloqueadoAte = {});
  // Lists an own item as if done earlier.
  void anunciar(const std::string& item, double preco);

  // Answers the next request to this path (POST or GET) with an error instead.
  void falharUmaVez(const QString& caminho, int estado, const std::string& texto);

  nlohmann::json respostaInventario() const;
  nlohmann::json respostaMercado(const QString& consulta) const;
  int moeda() const { return perfil.value("moeda", 0); }

 private:
  std::optional<Resposta> _tratar(const PedidoGravado& p);
  Item* _item(const nlohmann::json& id);
  LobbyTeste& _lobby;
  std::map<QString, Resposta> _falhas;
  int _seguinte = 1;
};

}  // namespace skirmara::teste
