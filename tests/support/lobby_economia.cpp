/*
 * Answers the profile, inventory, loadout, market and burn requests of a test lobby from state
 * held in memory, so a purchase or a slot change shows in the next GET. The constructor puts
 * _tratar in as the lobby's handler: it serves a planned one-off failure first, then the GET
 * answers, then the commands that change itens, outros, conjuntos, ativo and perfil. The inventory
 * and market JSON is rebuilt from that state on each call unless a ready-made answer is set. An
 * empty result hands the request back to the lobby.
 */
#include "support/lobby_economia.h"

#include <cmath>

#include <QUrlQuery>

#include "logic/catalogo.h"

namespace skirmara::teste {

using Json = nlohmann::json;

namespace {
Resposta erro(int estado, const std::string& texto) {
  return Resposta::de({{"erro", texto}}, estado);
}
// Uses the card's own slot if it has one, otherwise its category. A model the catalogue does not
// know gives an empty slot name, so it is listed in an unfiltered market but matches no slot
// filter.
std::string lugarDe(int modelo) {
  const Carta* c = catalogo::carta(modelo);
  if (!c) return {};
  return c->lugar ? *c->lugar : c->categoria;
}
}  // namespace

// The handler captures this, so the object must stay where it is until the destructor takes the
// handler out. The lobby is used there too and has to live longer.
LobbyEconomia::LobbyEconomia(LobbyTeste& lobby) : _lobby(lobby) {
  _lobby.setManipulador([this](const PedidoGravado& p) { return _tratar(p); });
}

LobbyEconomia::~LobbyEconomia() {
  _lobby.setManipulador({});
}

// Item and listing ids draw on the same counter: the first item is "it1" and listing it straight
// away gives "an2". Adding to itens can move its elements, so pointers obtained from _item before
// this call must not be used after it.
std::string LobbyEconomia::darItem(int modelo, double referencia) {
  Item i;
  i.id = "it" + std::to_string(_seguinte++);
  i.modelo = modelo;
  i.referencia = referencia;
  itens.push_back(i);
  return i.id;
}

void LobbyEconomia::porNft(int conjunto, const std::string& lugar, int modelo, std::optional<qint64> ate) {
  Json e = {{"modelo", modelo}, {"origem", "nft"}};
  if (ate) e["bloqueadoAte"] = *ate;
  // at() throws for a set other than 0 or 1. The whole entry is replaced, so an earlier
  // bloqueadoAte disappears when none is given now.
  conjuntos.at(conjunto)[lugar] = e;
}

void LobbyEconomia::porItem(int conjunto, const std::string& lugar, const std::string& item,
                            std::optional<qint64> ate) {
  // An id that is not in itens is still placed, with modelo 0. The request path checks the id
  // beforehand; tests calling this directly get no such check.
  const Item* i = _item(item);
  Json e = {{"modelo", i ? i->modelo : 0}, {"origem", "jogo"}, {"item", item}};
  if (ate) e["bloqueadoAte"] = *ate;
  conjuntos.at(conjunto)[lugar] = e;
}

// An unknown item is ignored. Listing an item again gives it a new price and a new listing id, and
// the old id then finds nothing.
void LobbyEconomia::anunciar(const std::string& item, double preco) {
  if (Item* i = _item(item)) {
    i->precoAnuncio = preco;
    i->anuncio = "an" + std::to_string(_seguinte++);
  }
}

// Holds one failure per path, whatever the method; a second call before the request comes replaces
// the first.
void LobbyEconomia::falharUmaVez(const QString& caminho, int estado, const std::string& texto) {
  _falhas[caminho] = erro(estado, texto);
}

// Accepts any JSON value, so a missing key read as null simply finds nothing. The pointer refers
// into itens and is good only until items are added or removed.
LobbyEconomia::Item* LobbyEconomia::_item(const Json& id) {
  if (!id.is_string()) return nullptr;
  for (auto& i : itens)
    if (i.id == id.get<std::string>()) return &i;
  return nullptr;
}

Json LobbyEconomia::respostaInventario() const {
  Json lista = Json::array();
  for (const auto& i : itens) {
    const Carta* c = catalogo::carta(i.modelo);
    Json equipado = Json::array();
    // Both sets are searched, so an item placed in set 0 and set 1 gets two entries in "equipado".
    for (int s = 0; s < 2; ++s)
      for (const auto& [lugar, e] : conjuntos[s].items())
        if (e.is_object() && e.value("item", std::string()) == i.id)
          equipado.push_back({{"conjunto", s}, {"lugar", lugar}});
    Json anuncio = nullptr;
    if (i.precoAnuncio) anuncio = {{"id", i.anuncio}, {"preco", *i.precoAnuncio}};
    // The burn value is 30% of the reference rounded down, the same sum the burn command pays: a
    // reference of 25 gives 7.5, shown as 7.
    lista.push_back({{"id", i.id},
                     {"modelo", i.modelo},
                     {"nome", c ? c->nome : "Item " + std::to_string(i.modelo)},
                     {"lugar", lugarDe(i.modelo)},
                     {"raridade", c ? c->raridade : 0},
                     {"referencia", i.referencia},
                     {"queima", std::floor(i.referencia * 0.3)},
                     {"anuncio", anuncio},
                     {"equipado", equipado}});
  }
  Json sets = Json::array();
  for (const auto& c : conjuntos) {
    Json s = Json::object();
    for (const auto& [lugar, e] : c.items()) {
      if (!e.is_object()) continue;
      // The item id is dropped from a copy; the stored entry must keep it, since "equipado" is
      // worked out from it.
      Json copia = e;
      copia.erase("item");
      s[lugar] = copia;
    }
    sets.push_back(s);
  }
  Json r = {{"lugares", {{"conjuntos", sets}, {"ativo", ativo}, {"esperaHoras", esperaHoras}}},
            {"itens", lista}};
  if (!nft.is_null()) r["nft"] = nft;
  return r;
}

Json LobbyEconomia::respostaMercado(const QString& consulta) const {
  const QUrlQuery q(consulta);
  const std::string lugar = q.queryItemValue(QStringLiteral("lugar")).toStdString();
  const bool meus = q.queryItemValue(QStringLiteral("meus")) == QLatin1String("1");
  Json lista = Json::array();
  // Both filters must pass: with "meus=1" and a slot in the query, only own listings for that slot
  // remain.
  auto junta = [&](const Json& id, int modelo, double preco, double referencia, const Json& vendedor,
                   bool meu) {
    if (meus && !meu) return;
    if (!lugar.empty() && lugarDe(modelo) != lugar) return;
    const Carta* c = catalogo::carta(modelo);
    lista.push_back({{"id", id},
                     {"modelo", modelo},
                     {"nome", c ? c->nome : "Item " + std::to_string(modelo)},
                     {"vendedorNome", vendedor},
                     {"referencia", referencia},
                     {"preco", preco},
                     {"meu", meu}});
  };
  for (const auto& a : outros)
    junta(a.id, a.modelo, a.preco, a.referencia, a.vendedor ? Json(*a.vendedor) : Json(nullptr), false);
  // Own listings follow those of the other players. The seller's name is read from perfil now, so
  // a changed name shows on listings made earlier.
  for (const auto& i : itens)
    if (i.precoAnuncio)
      junta(i.anuncio, i.modelo, *i.precoAnuncio, i.referencia, perfil.value("nome", ""), true);
  return {{"anuncios", lista}};
}

std::optional<Resposta> LobbyEconomia::_tratar(const PedidoGravado& p) {
  if (auto it = _falhas.find(p.caminho); it != _falhas.end()) {
    // Copied before the erase destroys it; with the entry gone, the next request to this path is
    // answered normally.
    Resposta r = it->second;
    _falhas.erase(it);
    return r;
  }
  const QString& c = p.caminho;
  if (p.metodo == "GET") {
    if (c == QLatin1String("/api/eu")) return Resposta::de(perfil);
    if (c == QLatin1String("/api/inventario"))
      return Resposta::de(inventarioDado ? *inventarioDado : respostaInventario());
    if (c == QLatin1String("/api/mercado"))
      return Resposta::de(mercadoDado ? *mercadoDado : respostaMercado(p.consulta));
    return std::nullopt;
  }
  // The commands below read fields with value(), which throws unless the body is a JSON object.
  const Json corpo = p.json();
  if (c == QLatin1String("/api/lugares")) {
    // A missing set becomes -1 and is turned down by the same range check as a wrong one.
    const int s = corpo.value("conjunto", -1);
    const std::string lugar = corpo.value("lugar", "");
    if (s < 0 || s > 1 || lugar.empty()) return erro(400, "Bad slot.");
    const Json& origem = corpo.contains("origem") ? corpo["origem"] : Json(nullptr);
    // A null or absent origin empties the slot; emptying one that is already free succeeds too.
    if (origem.is_null()) {
      conjuntos[s].erase(lugar);
    } else if (origem == "nft") {
      porNft(s, lugar, corpo.value("ref", 0));
    } else if (origem == "jogo") {
      // Checked first because porItem would place an unknown id as model 0. A match also proves
      // that "ref" is a string, which the next line relies on.
      if (!_item(corpo.value("ref", Json()))) return erro(404, "No such item.");
      porItem(s, lugar, corpo["ref"].get<std::string>());
    } else {
      return erro(400, "Bad origin.");
    }
    return Resposta::de(Json::object());
  }
  if (c == QLatin1String("/api/lugares/conjunto")) {
    const int s = corpo.value("conjunto", -1);
    if (s < 0 || s > 1) return erro(400, "Bad set.");
    ativo = s;
    return Resposta::de(Json::object());
  }
  if (c == QLatin1String("/api/mercado/vender")) {
    Item* i = _item(corpo.value("item", Json()));
    if (!i) return erro(404, "No such item.");
    // Only whole numbers from 1 up pass: 0, 2.5 and "5" all give 400, and they do so even if the
    // item is already listed.
    if (!corpo.contains("preco") || !corpo["preco"].is_number_integer() ||
        corpo["preco"].get<long long>() < 1)
      return erro(400, "Invalid price.");
    if (i->precoAnuncio) return erro(409, "Already on the market.");
    anunciar(i->id, corpo["preco"].get<double>());
    return Resposta::de(Json::object());
  }
  if (c == QLatin1String("/api/mercado/cancelar")) {
    const Json id = corpo.value("anuncio", Json());
    for (auto& i : itens)
      if (i.precoAnuncio && Json(i.anuncio) == id) {
        // The price is what marks an item as listed, so resetting it takes the item off the market
        // and allows it to be listed again.
        i.precoAnuncio.reset();
        i.anuncio.clear();
        return Resposta::de(Json::object());
      }
    return erro(404, "This listing is gone.");
  }
  if (c == QLatin1String("/api/mercado/comprar")) {
    const Json id = corpo.value("anuncio", Json());
    for (auto it = outros.begin(); it != outros.end(); ++it) {
      if (Json(it->id) != id) continue;
      // The balance is compared with the full price but pays it without its fraction: with 500
      // coins, a price of 120 leaves 380.
      if (moeda() < it->preco) return erro(409, "Not enough coins.");
      perfil["moeda"] = moeda() - static_cast<int>(it->preco);
      // The item is created before the listing is erased because its model and reference are read
      // from that listing.
      darItem(it->modelo, it->referencia);
      outros.erase(it);
      return Resposta::de(Json::object());
    }
    return erro(404, "This listing is gone.");
  }
  if (c == QLatin1String("/api/itens/queimar")) {
    const Json id = corpo.value("item", Json());
    for (auto it = itens.begin(); it != itens.end(); ++it) {
      if (Json(it->id) != id) continue;
      // Worked out before the erase, while the item still exists. Its listing is stored inside it
      // and goes with it.
      const int ganho = static_cast<int>(std::floor(it->referencia * 0.3));
      perfil["moeda"] = moeda() + ganho;
      itens.erase(it);
      return Resposta::de({{"ganho", ganho}});
    }
    return erro(404, "No such item.");
  }
  return std::nullopt;
}

}  // namespace skirmara::teste
