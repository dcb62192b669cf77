/*
 * Keeps one row per waiting player and turns the rows into rooms. entrar stores a snapshot of the
 * active loadout with its power, so a round never reads the loadout tables. ronda runs _ronda once
 * per mode, each in its own transaction: it reads the queue and the live servers, groups players
 * around the longest waiting one, inserts the room and deletes its players from the queue. The
 * plain tickets are returned only once that transaction is through, and the room's row holds just
 * their hashes.
 */
#include "lobby/fila.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>

#include "lobby/segredos.h"
#include "logic/catalogo.h"
#include "logic/emparelhamento.h"
#include "logic/json/analisar.h"
#include "logic/liga.h"
#include "logic/protocolo/api_salas.h"

namespace skirmara::lobby {

namespace {

using Json = nlohmann::json;
namespace api = protocolo::api;

constexpr int porEquipa = 3;
constexpr int porSala = 2 * porEquipa;

// A queued player as the matchmaker sees them.
struct Espera {
  std::int64_t jogador = 0;
  std::int64_t desde = 0;
  // Stored in the queue as whole thousandths, and divided back when read.
  double poder = 0;
  Equipamento equipamento;
  std::int64_t rp = 0;
  int liga = 0;
  std::string nome;
  std::optional<std::string> cos;  // its JSON text
};

// The equipment of the queue's stored form: {"eq": {slot: card}, "nft": [slot, ...]}.
Equipamento equipamentoDe(const std::string& texto) {
  Equipamento e;
  const std::optional<Json> j = json::analisar(texto);
  // Unreadable text gives empty equipment instead of an error, so one bad row does not stop the
  // round for everybody.
  if (!j || !j->is_object()) return e;
  std::vector<std::string> nft;
  if (auto it = j->find("nft"); it != j->end() && it->is_array())
    for (const Json& l : *it)
      if (l.is_string()) nft.push_back(l.get<std::string>());
  if (auto it = j->find("eq"); it != j->end() && it->is_object())
    for (const auto& [lugar, carta] : it->items()) {
      const Carta* c = carta.is_number_integer() ? catalogo::carta(carta.get<int>()) : nullptr;
      if (!c) continue;
      const bool ehNft = std::find(nft.begin(), nft.end(), lugar) != nft.end();
      // A card in a slot listed under "nft" counts in full, any other for a third. entrar uses the
      // same factors, so the equipment rebuilt here matches the power stored beside it.
      e.itens.insert_or_assign(lugar, ItemEq{*c, ehNft ? 1.0 : 1.0 / 3});
    }
  return e;
}

std::map<std::string, int> cartasDe(const Equipamento& e) {
  std::map<std::string, int> r;
  for (const auto& [lugar, item] : e.validos()) r[lugar] = item.carta.id;
  return r;
}

// The last row whose minimum is reached wins, so the table must be in ascending order of rpMin.
// With minimums of 0, 100 and 300, a rating of 150 gives 1; a rating below every minimum gives 0.
int indiceLiga(std::int64_t rp) {
  const auto& tabela = liga::tabela();
  int k = 0;
  for (std::size_t i = 0; i < tabela.size(); ++i)
    if (rp >= tabela[i].rpMin) k = static_cast<int>(i);
  return k;
}

// The power bands the preparation screen names: no cards, Bronze, Silver, Gold, Legend.
int faixaPoder(double poder) {
  // Each upper bound belongs to the next band: 7.999 is band 1 and 8 is band 2.
  if (poder <= 0) return 0;
  if (poder < 8) return 1;
  if (poder < 16) return 2;
  if (poder < 24) return 3;
  return 4;
}

Json cosDe(const std::optional<std::string>& texto) {
  if (!texto) return nullptr;
  std::optional<Json> j = json::analisar(*texto);
  if (!j || !j->is_object()) return nullptr;
  return std::move(*j);
}

// A room not ended this long after it was made is no longer counted against its server.
constexpr std::int64_t maxDuracaoSalaMs = 15 * 60 * 1000;

// A live server during one round; carga is raised as rooms are given to it, without asking the
// database again.
struct ServidorLivre {
  std::string id;
  std::int64_t capacidade = 0;
  std::int64_t carga = 0;
};

}  // namespace

Fila::Fila(Armazem& armazem, Relogio agoraMs, RegrasFila regras, Aleatorio aleatorio)
    : _armazem(armazem), _agoraMs(std::move(agoraMs)), _regras(regras), _aleatorio(aleatorio) {}

void Fila::entrar(std::int64_t jogador, const std::string& modo) {
  const std::int64_t agora = _agoraMs();
  _armazem.transacao([&](Transacao& t) {
    Equipamento e;
    Json eq = Json::object();
    Json nft = Json::array();
    for (const Linha& l :
         t.consultar("SELECT l.lugar, l.modelo, l.origem FROM lugares l JOIN jogadores j ON j.id = l.jogador "
                     "AND l.conjunto = j.conjunto_ativo WHERE l.jogador = $1 ORDER BY l.lugar",
                     {jogador})) {
      // A model the catalogue does not know is left out of the power and of the stored form alike.
      const Carta* c = catalogo::carta(static_cast<int>(l.inteiro(1)));
      if (!c) continue;
      const bool ehNft = l.texto(2) == "nft";
      e.itens.insert_or_assign(l.texto(0), ItemEq{*c, ehNft ? 1.0 : 1.0 / 3});
      eq[l.texto(0)] = c->id;
      if (ehNft) nft.push_back(l.texto(0));
    }
    // Rounded to thousandths to fit an integer column: 12.3456 is stored as 12346 and read back as
    // 12.346.
    const auto poder = static_cast<std::int64_t>(std::llround(e.poder() * 1000));
    // On a conflict desde is not among the updated columns, which is what keeps the player's age
    // in the queue when they change mode or loadout.
    t.executar(
        "INSERT INTO fila (jogador, modo, desde, poder, equipamento) VALUES ($1, $2, $3, $4, $5) "
        "ON CONFLICT (jogador) DO UPDATE SET modo = excluded.modo, poder = excluded.poder, "
        "equipamento = excluded.equipamento",
        {jogador, modo, agora, poder, json::escrever(Json{{"eq", eq}, {"nft", nft}})});
  });
}

void Fila::sair(std::int64_t jogador) {
  _armazem.transacao([&](Transacao& t) { t.executar("DELETE FROM fila WHERE jogador = $1", {jogador}); });
}

std::vector<Atribuicao> Fila::ronda() {
  std::vector<Atribuicao> r;
  try {
    if (!_souMatchmaker()) return r;
    for (const char* modo : {"casual", "competitivo"}) {
      // A mode's matches are added only after its transaction is through. If the competitive round
      // then throws, the casual matches are still returned, and their players get their tickets.
      std::vector<Atribuicao> m = _ronda(modo);
      r.insert(r.end(), std::make_move_iterator(m.begin()), std::make_move_iterator(m.end()));
    }
  } catch (const std::exception& e) {
    // Nothing of a failed round is kept: the players are still queued and the next round tries again.
    std::cerr << "skirmara-lobby: matchmaking round failed: " << e.what() << '\n';
  }
  return r;
}

std::vector<Atribuicao> Fila::_ronda(const std::string& modo) {
  // One reading of the clock serves the whole round, so every wait and every server's silence is
  // measured against the same moment.
  const std::int64_t agora = _agoraMs();
  const bool competitivo = modo == "competitivo";
  bool semServidor = false;
  bool haServidores = false;
  std::size_t naFila = 0;
  std::vector<Atribuicao> atribuidas = emTransacao(_armazem, [&](Transacao& t) {
    std::vector<Atribuicao> feitas;
    std::vector<Espera> espera;
    // The player id breaks ties between equal times, so the order, on which the grouping depends,
    // is the same each time.
    for (const Linha& l : t.consultar(
             "SELECT f.jogador, f.desde, f.poder, f.equipamento, j.rp, j.nome, j.cos FROM fila f "
             "JOIN jogadores j ON j.id = f.jogador WHERE f.modo = $1 ORDER BY f.desde, f.jogador LIMIT " +
                 std::to_string(_regras.maxPorRonda),
             {modo})) {
      Espera e;
      e.jogador = l.inteiro(0);
      e.desde = l.inteiro(1);
      e.poder = static_cast<double>(l.inteiro(2)) / 1000;
      e.equipamento = equipamentoDe(l.texto(3));
      e.rp = l.inteiro(4);
      e.liga = indiceLiga(e.rp);
      e.nome = l.textoOuNada(5).value_or("Player" + std::to_string(e.jogador));
      e.cos = l.textoOuNada(6);
      espera.push_back(std::move(e));
    }
    naFila = espera.size();
    if (espera.empty()) return feitas;

    std::vector<ServidorLivre> servidores;
    // The two subqueries count the rooms not handed over and the recent rooms not ended. A server
    // reporting 2 rooms with 1 not handed over and 4 not ended has a load of max(2 + 1, 4) = 4.
    for (const Linha& l : t.consultar(
             "SELECT s.id, s.capacidade, s.salas, (SELECT COUNT(*) FROM salas x WHERE x.servidor = s.id "
             "AND x.entregue = 0), (SELECT COUNT(*) FROM salas x WHERE x.servidor = s.id "
             "AND x.acabada IS NULL AND x.criada >= $2) FROM servidores_sala s WHERE s.visto >= $1 ORDER BY "
             "s.id",
             {agora - _regras.silencioServidorMs, agora - maxDuracaoSalaMs}))
      // Its load: the rooms it reported plus those not handed over yet, or the rooms given to it that have
      // not ended, whichever is more — a heartbeat sent before a room arrived still says it had none.
      servidores.push_back({l.texto(0), l.inteiro(1), std::max(l.inteiro(2) + l.inteiro(3), l.inteiro(4))});
    // Full servers count as live too; this only tells the two logged reasons apart.
    haServidores = !servidores.empty();

    // Each player in queue order, with the closest others: by power in casual, by league and then rating in
    // competitive; ties keep the queue's order. Until the wait is over only players alike (the same power
    // band, the same league) are grouped; after it the closest of anyone, and bots for the rest.
    std::vector<bool> usado(espera.size(), false);
    for (std::size_t n = 0; n < espera.size(); ++n) {
      if (usado[n]) continue;
      const Espera& ancora = espera[n];
      // With the default of 10000 ms, a player queued at 50000 has waited long enough from 60000
      // on.
      const bool esperou = agora - ancora.desde >= _regras.esperaBotsMs;
      std::vector<std::size_t> outros;
      for (std::size_t i = 0; i < espera.size(); ++i) {
        if (i == n || usado[i]) continue;
        const bool parecido = competitivo ? espera[i].liga == ancora.liga
                                          : faixaPoder(espera[i].poder) == faixaPoder(ancora.poder);
        if (esperou || parecido) outros.push_back(i);
      }
      // Pairs compare by their first number, then by the second. In competitive, for a player in
      // league 2 with rating 500, someone in league 2 with 600 is at (0, 100) and comes before
      // someone in league 1 with 490 at (1, 10).
      const auto distancia = [&](std::size_t i) {
        const Espera& e = espera[i];
        if (competitivo)
          return std::pair<double, double>(std::abs(e.liga - ancora.liga),
                                           static_cast<double>(std::abs(e.rp - ancora.rp)));
        return std::pair<double, double>(std::abs(e.poder - ancora.poder), 0.0);
      };
      std::stable_sort(outros.begin(), outros.end(),
                       [&](std::size_t x, std::size_t y) { return distancia(x) < distancia(y); });
      if (outros.size() > porSala - 1) outros.resize(porSala - 1);
      // Too few alike and the wait is not over: nobody is marked as used, and the player stays
      // queued for a later round.
      if (outros.size() < porSala - 1 && !esperou) continue;

      // A server with space comes before any full one, then the lowest load wins: 2 rooms of 3
      // beat 3 of 10. On equal loads the first by id is taken.
      const auto livre =
          std::min_element(servidores.begin(), servidores.end(), [](const auto& a, const auto& b) {
            const bool cheioA = a.carga >= a.capacidade;
            const bool cheioB = b.carga >= b.capacidade;
            if (cheioA != cheioB) return !cheioA;
            return a.carga < b.carga;
          });
      // If even the best server is full, no later player can be placed either, so the loop ends.
      // Rooms already made in this round are kept.
      if (livre == servidores.end() || livre->carga >= livre->capacidade) {
        semServidor = true;
        break;
      }

      std::vector<std::size_t> grupo{n};
      grupo.insert(grupo.end(), outros.begin(), outros.end());
      // Back in queue order, with the humans at indices 0 to grupo.size() - 1; any index above
      // that is a bot.
      std::sort(grupo.begin(), grupo.end());
      // Everyone by an index as their name, so each is found again after the split.
      std::vector<JogadorFila> todos;
      for (std::size_t k = 0; k < grupo.size(); ++k)
        todos.push_back({std::to_string(k), espera[grupo[k]].equipamento});
      std::vector<JogadorFila> bots = emparelhamento::botsParecidos(ancora.equipamento, _aleatorio);
      std::vector<std::string> nomesBots;
      // Bots fill the places up to six and take the next free index as their name. With 4 humans
      // the first bot is "4", and its display name is found again at nomesBots[4 - 4].
      for (std::size_t k = 0; todos.size() < porSala && k < bots.size(); ++k) {
        nomesBots.push_back(bots[k].nome);
        todos.push_back({std::to_string(todos.size()), bots[k].equipamento});
      }
      const auto [laranja, azul] = emparelhamento::dividirEquipas(todos, nullptr);

      api::SalaAtribuida sala;
      const std::string aleatorio = tokenAleatorio();
      // Characters 0 to 15 of the token name the room and the next 15 make the seed, so the seed
      // cannot be read from the id. Fifteen hex digits are 60 bits, which fit a signed 64-bit
      // integer.
      sala.sala = livre->id + "-" + aleatorio.substr(0, 16);
      sala.modo = modo;
      sala.semente = std::stoll(aleatorio.substr(16, 15), nullptr, 16);
      sala.mapa = _aleatorio.nextInt(4);
      std::vector<Atribuicao> desta;
      for (const auto* equipa : {&laranja, &azul})
        for (const JogadorFila& j : *equipa) {
          const std::size_t k = std::stoul(j.nome);
          api::JogadorSala js;
          js.equipa = equipa == &laranja ? "laranja" : "azul";
          js.eq = cartasDe(j.equipamento);
          js.cos = nullptr;
          if (k < grupo.size()) {
            const Espera& e = espera[grupo[k]];
            // The plain ticket goes only into the player's own Atribuicao; the room's data gets
            // its hash, so the stored row does not hold a usable ticket.
            const std::string bilhete = tokenAleatorio();
            js.jid = e.jogador;
            js.nome = e.nome;
            js.cos = cosDe(e.cos);
            js.bilhete = sha256Hex(bilhete);
            desta.push_back({e.jogador, {sala.sala, bilhete, modo}});
          } else {
            js.nome = nomesBots[k - grupo.size()];
          }
          sala.jogadores.push_back(std::move(js));
        }
      // Inserted with entregue = 0, so later rounds count the room in the server's load before any
      // heartbeat reports it.
      t.executar(
          "INSERT INTO salas (id, servidor, modo, criada, entregue, dados) VALUES ($1, $2, $3, $4, 0, $5)",
          {sala.sala, livre->id, modo, agora, json::escrever(sala.toJson())});
      // Each player must still have had a row to delete. If one has gone, the throw undoes the
      // whole transaction, including the rooms made earlier in this mode's round, so no room
      // expects a player who left.
      for (const Atribuicao& a : desta)
        if (t.executar("DELETE FROM fila WHERE jogador = $1", {a.jogador}) != 1)
          throw ErroArmazem("the queue changed during the round");
      // The servers and the queue were read once, so the new load and the used players are noted
      // here for the next group.
      ++livre->carga;
      feitas.insert(feitas.end(), desta.begin(), desta.end());
      for (std::size_t k : grupo) usado[k] = true;
    }
    return feitas;
  });
  if (semServidor) {
    // Once per 10 s, and at once when the reason changes.
    std::string porque = haServidores ? "every live room server is full" : "no room server is live";
    // Both modes share _porque and _avisado, so a lack already logged for casual is not repeated
    // for competitive within the 10 s. A round that makes matches without running out of servers
    // clears the reason, and the next lack is logged at once.
    if (porque != _porque || _avisado < 0 || agora - _avisado >= 10'000) {
      _avisado = agora;
      std::cerr << "skirmara-lobby: " << naFila << " player(s) wait in the " << modo << " queue: " << porque
                << '\n';
      _porque = std::move(porque);
    }
  } else if (!atribuidas.empty()) {
    _porque.clear();
  }
  return atribuidas;
}

}  // namespace skirmara::lobby
