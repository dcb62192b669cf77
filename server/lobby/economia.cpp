/*
 * Answers a signed-in player's economy requests and counts finished matches towards boxes, coins
 * and league. A request enters through tratar, which charges the player's rate bucket, passes the
 * paths Progresso serves to it, and sends the others to one handler by path. A handler parses its
 * input first, then does its database work in one transaction; a Recusa thrown inside it rolls the
 * change back and becomes the error answer in tratar. Match counting comes in separately and can
 * join a transaction the caller already holds. Prices, limits and drop chances come from _regras,
 * and the rate buckets are kept in memory only.
 */
#include "lobby/economia.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "logic/catalogo.h"
#include "logic/json/analisar.h"
#include "logic/json/leitura.h"
#include "logic/liga.h"
#include "logic/protocolo/api_caixas.h"
#include "logic/protocolo/api_inventario.h"
#include "logic/protocolo/api_liga.h"
#include "logic/protocolo/api_mercado.h"
#include "logic/protocolo/api_missoes.h"
#include "logic/protocolo/lobby.h"

namespace skirmara::lobby {

namespace {

using Json = nlohmann::json;
namespace api = protocolo::api;

// Texts of the economy's refusals.
namespace textos {
constexpr const char* pedido = "Invalid request.";
constexpr const char* demasiados = "Too many requests. Wait a moment and try again.";
constexpr const char* itemDesconhecido = "You do not have that item.";
constexpr const char* itemListado = "That item is on the market. Remove it from the market first.";
constexpr const char* itemEquipado = "That item is in a loadout slot. Take it out first.";
constexpr const char* naoCabe = "That card does not fit this slot.";
constexpr const char* foraDaCarteira = "That NFT card is not in your linked wallet.";
constexpr const char* anuncioDesconhecido = "That listing is gone.";
constexpr const char* anuncioProprio = "That is your own listing.";
constexpr const char* anuncioAlheio = "That is not your listing.";
constexpr const char* semMoedas = "Not enough coins.";
constexpr const char* anunciosDemais = "You have too many items on the market.";
constexpr const char* caixaDesconhecida = "You have no such closed box.";
}  // namespace textos

// Widens int settings and card numbers to 64 bits before they go into a statement's parameter
// list.
std::int64_t i64(int v) {
  return v;
}

// The number of the UTC day an epoch time in milliseconds falls in: 172,800,000 gives 2, and so
// does every millisecond up to 259,199,999. The daily box limit compares these numbers, so it
// turns over at midnight UTC, not 24 hours after the last box.
std::int64_t dia(std::int64_t ms) {
  return ms / 86'400'000;
}

// A server id a request carries: ours are JSON integers; anything else names nothing.
std::optional<std::int64_t> idNosso(const inventario::IdServidor& id) {
  // Zero and negative numbers are refused along with non-integers. Callers answer an empty result
  // with 404, as for an id that does not exist, and keep 400 for a body that does not parse.
  const auto n = json::inteiro(id.valor);
  if (!n || *n <= 0) return std::nullopt;
  return n;
}

// A player without a stored name is shown by account number, so id 42 appears as Player42. The
// column is a parameter because the market and the ranking select the name at different positions.
std::string nomeJogador(const Linha& l, std::size_t coluna, std::int64_t id) {
  return l.textoOuNada(coluna).value_or("Player" + std::to_string(id));
}

// The item row (modelo) of a player's item, refusing what may not be sold, burned or moved.
int itemLivre(Transacao& t, std::int64_t jogador, std::int64_t item) {
  // One query reads the owner, the listing and the slots, and a refusal is thrown as Recusa so the
  // caller's transaction ends unchanged. An item of another player gives no row and so looks the
  // same as a missing one. The slot count covers every loadout set, not just the active one, and
  // looks only at origin 'jogo', the origin whose ref is matched against itens.id here.
  const Linhas l = t.consultar(
      "SELECT i.modelo, (SELECT COUNT(*) FROM anuncios a WHERE a.item = i.id), "
      "(SELECT COUNT(*) FROM lugares g WHERE g.origem = 'jogo' AND g.ref = i.id) "
      "FROM itens i WHERE i.id = $1 AND i.jogador = $2",
      {item, jogador});
  if (l.empty()) throw Recusa{404, textos::itemDesconhecido};
  if (l[0].inteiro(1) > 0) throw Recusa{409, textos::itemListado};
  if (l[0].inteiro(2) > 0) throw Recusa{409, textos::itemEquipado};
  return static_cast<int>(l[0].inteiro(0));
}

// The league of a rating and its place: Legend is the top 100 from Master's threshold up.
api::TabelaLiga ligaDe(Transacao& t, std::int64_t jogador) {
  // Runs in the caller's transaction, so a rating changed earlier in it already counts. An unknown
  // player is treated as having rating 0.
  const Linhas eu = t.consultar("SELECT rp FROM jogadores WHERE id = $1", {jogador});
  const std::int64_t rp = eu.empty() ? 0 : eu[0].inteiro(0);
  // Two counts, each a range of the rating index (ties by id): one query joining them with OR reads every
  // row.
  const Linhas acima = t.consultar(
      "SELECT (SELECT COUNT(*) FROM jogadores WHERE rp > $1), "
      "(SELECT COUNT(*) FROM jogadores WHERE rp = $1 AND id < $2)",
      {rp, jogador});
  // With two players on a higher rating and one on the same rating with a lower id, the position
  // is 1 + 2 + 1 = 4. This is the order _liga sorts its ranking by, so a listed player's own
  // position and row agree.
  const std::int64_t posicao = 1 + acima.at(0).inteiro(0) + acima.at(0).inteiro(1);
  const auto& tabela = liga::tabela();
  api::TabelaLiga r;
  std::size_t k = 0;
  // The last row of the table is left out here because rating alone does not give it; it needs the
  // position check below. The loop keeps the last threshold reached, so the table must be in
  // ascending order of rpMin.
  for (std::size_t i = 0; i + 1 < tabela.size(); ++i)
    if (rp >= tabela[i].rpMin) k = i;
  const std::size_t lenda = tabela.size() - 1;
  if (rp >= tabela[lenda].rpMin && posicao <= static_cast<std::int64_t>(liga::maxRanking)) k = lenda;
  r.liga.nome = tabela[k].nome;
  r.liga.rp = rp;
  r.liga.posicao = posicao;
  r.liga.rpMin = tabela[k].rpMin;
  // Master leads to Legend by place, not by points: no "next" threshold from there up.
  if (k + 2 < tabela.size()) r.liga.proxima = tabela[k + 1].rpMin;
  r.liga.multiplicador = tabela[k].multiplicador;
  r.liga.vantagemPct = tabela[k].vantagemPct;
  return r;
}

}  // namespace

// The catalogue price times moedasPorPreco, rounded to a whole coin: a price of 1.5 at the default
// 100 gives 150. A card number the catalogue does not know is worth 0, so burning such an item
// pays nothing.
std::int64_t referencia(const RegrasEconomia& r, int modelo) {
  const Carta* c = catalogo::carta(modelo);
  if (!c) return 0;
  return std::llround(c->preco * static_cast<double>(r.moedasPorPreco));
}

// Integer division drops the fraction after multiplying: a reference of 150 at 30 percent pays 45,
// and one of 15 pays 4. Dividing first would lose far more.
std::int64_t queima(const RegrasEconomia& r, int modelo) {
  return referencia(r, modelo) * r.queimaPct / 100;
}

// Members are built in the order the class declares them, and _progresso must stay after _agoraMs
// and _aleatorio because its arguments read both. It gets a copy of the clock taken from the
// member, since the parameter has already been moved from. Its own generator is seeded with one
// draw from _aleatorio, so a fixed generator passed in also fixes the seed used there.
Economia::Economia(Armazem& armazem, RegrasEconomia regras, Relogio agoraMs, Aleatorio aleatorio,
                   RegrasProgresso progresso)
    : _armazem(armazem),
      _regras(std::move(regras)),
      _agoraMs(std::move(agoraMs)),
      _aleatorio(aleatorio),
      _progresso(armazem, std::move(progresso), _agoraMs,
                 Aleatorio(static_cast<std::uint64_t>(_aleatorio.nextInt(1 << 30)))) {}

// Built once, on the first call. tratar looks only at the path, so the method listed here has to
// be checked by the user of this map. A new route needs an entry here and a branch in tratar,
// unless Progresso::serve claims its path.
const std::map<std::string, std::string>& Economia::rotas() {
  static const std::map<std::string, std::string> r = {
      {api::LerInventario{}.caminho(), "GET"},    {api::EscolherLugar{}.caminho(), "POST"},
      {api::UsarConjunto{}.caminho(), "POST"},    {"/api/mercado", "GET"},
      {api::ComprarAnuncio{}.caminho(), "POST"},  {api::VenderItem{}.caminho(), "POST"},
      {api::CancelarAnuncio{}.caminho(), "POST"}, {api::QueimarItem{}.caminho(), "POST"},
      {api::LerCaixas{}.caminho(), "GET"},        {api::LerInfo{}.caminho(), "GET"},
      {api::AbrirCaixa{}.caminho(), "POST"},      {api::LerLiga{}.caminho(), "GET"},
      {api::LerMissoes{}.caminho(), "GET"},       {api::TrocarMissao{}.caminho(), "POST"},
      {api::ReclamarMissao{}.caminho(), "POST"},  {api::ReclamarPasse{}.caminho(), "POST"},
  };
  return r;
}

// A token bucket per player. A new player starts with a full bucket, and each call takes one
// token. With the defaults of 60 tokens and 0.1 s, 60 calls can come at once, and after that one
// more for each 100 ms that passes.
bool Economia::_podePedir(std::int64_t jogador) {
  const std::int64_t agora = _agoraMs();
  // The lower bound keeps the division below from being by zero when the interval is set to 0; the
  // refill is then practically immediate.
  const double intervaloMs = std::max(_regras.intervalo, 1e-6) * 1000;
  if (_baldes.size() > 100'000) {
    // The time an empty bucket needs to fill, 60 × 100 = 6000 ms by default. A bucket untouched
    // for that long would be full again, just like a new one, so erasing it changes nothing for
    // its player. The sweep runs only above 100,000 buckets, to spare ordinary calls the full
    // pass.
    const auto cheio = static_cast<std::int64_t>(_regras.rajada * intervaloMs);
    std::erase_if(_baldes, [&](const auto& b) { return agora - b.second.vistoMs >= cheio; });
  }
  auto [it, novo] = _baldes.try_emplace(jogador, Balde{_regras.rajada, agora});
  Balde& b = it->second;
  if (!novo) {
    // Fractions of a token are kept, so frequent calls do not lose their refill: 50 ms at 100 ms a
    // token adds 0.5. The time is moved forward even when the call is then refused, because the
    // refill up to now is already in fichas.
    b.fichas = std::min(_regras.rajada, b.fichas + static_cast<double>(agora - b.vistoMs) / intervaloMs);
    b.vistoMs = agora;
  }
  if (b.fichas < 1) return false;
  b.fichas -= 1;
  return true;
}

RespostaHttp Economia::tratar(const PedidoHttp& pedido, const Json& corpo, std::int64_t jogador) {
  if (!_podePedir(jogador)) return respostaErro(429, textos::demasiados);
  const std::string& c = pedido.caminho;
  // This call stands outside the try, so a Recusa leaving Progresso would not be turned into an
  // answer here. The rate limit above already covers these paths too.
  if (Progresso::serve(c)) return _progresso.tratar(pedido, corpo, jogador);
  try {
    if (c == "/api/inventario") return _inventario(jogador);
    if (c == "/api/lugares") return _lugar(jogador, corpo);
    if (c == "/api/lugares/conjunto") return _conjunto(jogador, corpo);
    if (c == "/api/mercado") return _mercado(jogador, pedido.consulta);
    if (c == "/api/mercado/comprar") return _comprar(jogador, corpo);
    if (c == "/api/mercado/vender") return _vender(jogador, corpo);
    if (c == "/api/mercado/cancelar") return _cancelar(jogador, corpo);
    if (c == "/api/itens/queimar") return _queimar(jogador, corpo);
    if (c == "/api/caixas") return _caixas(jogador);
    if (c == "/api/info") return _info();
    if (c == "/api/caixas/abrir") return _abrir(jogador, corpo);
    if (c == "/api/liga") return _liga(jogador);
  } catch (const Recusa& r) {
    return respostaErro(r.estado, r.texto);
  }
  return respostaErro(404, "Not found.");
}

// ---------------------------------------------------------------- inventory and slots

RespostaHttp Economia::_inventario(std::int64_t jogador) {
  api::Inventario inv;
  _armazem.transacao([&](Transacao& t) {
    const Linhas j = t.consultar("SELECT conjunto_ativo FROM jogadores WHERE id = $1", {jogador});
    inv.lugares.ativo = j.empty() ? 0 : static_cast<int>(j[0].inteiro(0));
    inv.lugares.esperaHoras = _regras.esperaHoras;
    // Every configured set is sent, empty ones included, so the client always gets as many sets as
    // the rules name.
    inv.lugares.conjuntos.assign(static_cast<std::size_t>(_regras.conjuntos), {});
    const Linhas ls = t.consultar(
        "SELECT conjunto, lugar, origem, modelo, bloqueado_ate FROM lugares WHERE jogador = $1", {jogador});
    for (const Linha& l : ls) {
      const auto k = static_cast<std::size_t>(l.inteiro(0));
      // Rows of a set beyond the configured number stay in the database but are not shown, for
      // instance after conjuntos has been lowered.
      if (k >= inv.lugares.conjuntos.size()) continue;
      inventario::Entrada e;
      e.modelo = static_cast<int>(l.inteiro(3));
      e.nft = l.texto(2) == "nft";
      e.bloqueadoAte = static_cast<double>(l.inteiro(4));
      inv.lugares.conjuntos[k][l.texto(1)] = e;
    }
    const Linhas is = t.consultar(
        "SELECT i.id, i.modelo, a.id, a.preco, "
        "(SELECT COUNT(*) FROM lugares g WHERE g.origem = 'jogo' AND g.ref = i.id) "
        "FROM itens i LEFT JOIN anuncios a ON a.item = i.id WHERE i.jogador = $1 ORDER BY i.id",
        {jogador});
    for (const Linha& l : is) {
      inventario::ItemJogo item;
      item.id.valor = l.inteiro(0);
      item.modelo = static_cast<int>(l.inteiro(1));
      const Carta* c = catalogo::carta(item.modelo);
      item.nome = c ? c->nome : "Item " + std::to_string(item.modelo);
      // Uses the card's slot if it has one, otherwise its category, and an empty text for a card
      // missing from the catalogue. The market filter falls back to the category in the same way,
      // but _lugar does not: there a card without a slot of its own fits nowhere.
      item.lugar = c && c->lugar ? *c->lugar : (c ? c->categoria : "");
      item.raridade = c ? c->raridade : 0;
      item.referencia = referencia(_regras, item.modelo);
      item.queima = queima(_regras, item.modelo);
      // The LEFT JOIN leaves the listing columns null for an item that is not on the market, so
      // they are read only when the listing id is present.
      if (!l.nulo(2)) {
        item.listado = true;
        item.anuncio.valor = l.inteiro(2);
        item.precoAnuncio = l.inteiro(3);
      }
      item.equipado = l.inteiro(4) > 0;
      inv.itens.push_back(std::move(item));
    }
  });
  // No wallet is linked on this server yet: the wallet is empty.
  return ok(inv.toJson());
}

RespostaHttp Economia::_lugar(std::int64_t jogador, const Json& corpo) {
  const auto p = api::EscolherLugar::de(corpo);
  if (!p || p->conjunto >= _regras.conjuntos) return respostaErro(400, textos::pedido);
  // Filled only for a game item. The transaction may dereference it because the other two origins,
  // empty and NFT, have left by then.
  std::optional<std::int64_t> item;
  if (p->origem == api::Origem::jogo) {
    item = idNosso(p->ref);
    if (!item) return respostaErro(404, textos::itemDesconhecido);
  }
  const std::int64_t agora = _agoraMs();
  _armazem.transacao([&](Transacao& t) {
    // Lock the player's row first: two changes of one player run one after the other on every back end.
    t.executar("UPDATE jogadores SET conjunto_ativo = conjunto_ativo WHERE id = $1", {jogador});
    const Linhas atual =
        t.consultar("SELECT bloqueado_ate FROM lugares WHERE jogador = $1 AND conjunto = $2 AND lugar = $3",
                    {jogador, i64(p->conjunto), p->lugar});
    // The lock is checked before the origin, so it holds back emptying a slot as well as replacing
    // its card. Otherwise a player could get round the wait by clearing the slot first, since the
    // lock is stored in the row that clearing deletes.
    if (!atual.empty() && atual[0].inteiro(0) > agora) {
      const std::int64_t falta = atual[0].inteiro(0) - agora;
      // Rounded up to whole hours: 1 ms left reads as 1 hour and 3,600,001 ms as 2, so the message
      // never says 0 hours.
      const std::int64_t horas = (falta + 3'599'999) / 3'600'000;
      throw Recusa{409, "This slot is locked for " + std::to_string(horas) + " more h."};
    }
    if (p->origem == api::Origem::nenhuma) {
      t.executar("DELETE FROM lugares WHERE jogador = $1 AND conjunto = $2 AND lugar = $3",
                 {jogador, i64(p->conjunto), p->lugar});
      return;
    }
    int modelo = 0;
    std::int64_t ref = 0;
    if (p->origem == api::Origem::nft) {
      // Wallets are not linked on this server yet, so no NFT card can be placed.
      throw Recusa{409, textos::foraDaCarteira};
    }
    const Linhas l = t.consultar(
        "SELECT i.modelo, (SELECT COUNT(*) FROM anuncios a WHERE a.item = i.id) FROM itens i "
        "WHERE i.id = $1 AND i.jogador = $2",
        {*item, jogador});
    if (l.empty()) throw Recusa{404, textos::itemDesconhecido};
    if (l[0].inteiro(1) > 0) throw Recusa{409, textos::itemListado};
    modelo = static_cast<int>(l[0].inteiro(0));
    ref = *item;
    const Carta* c = catalogo::carta(modelo);
    if (!c || !c->lugar || *c->lugar != p->lugar) throw Recusa{409, textos::naoCabe};
    // The lock starts at the moment of the change, in epoch milliseconds: 24 hours add 86,400,000.
    // Delete and insert together replace whatever the slot held, and work the same when it was
    // empty.
    const std::int64_t ate = agora + _regras.esperaHoras * 3'600'000;
    t.executar("DELETE FROM lugares WHERE jogador = $1 AND conjunto = $2 AND lugar = $3",
               {jogador, i64(p->conjunto), p->lugar});
    t.executar(
        "INSERT INTO lugares (jogador, conjunto, lugar, origem, ref, modelo, bloqueado_ate) "
        "VALUES ($1, $2, $3, 'jogo', $4, $5, $6)",
        {jogador, i64(p->conjunto), p->lugar, ref, i64(modelo), ate});
  });
  return ok(api::Ok{}.toJson());
}

RespostaHttp Economia::_conjunto(std::int64_t jogador, const Json& corpo) {
  const auto p = api::UsarConjunto::de(corpo);
  if (!p || p->conjunto >= _regras.conjuntos) return respostaErro(400, textos::pedido);
  _armazem.transacao([&](Transacao& t) {
    t.executar("UPDATE jogadores SET conjunto_ativo = $1 WHERE id = $2", {i64(p->conjunto), jogador});
  });
  return ok(api::Ok{}.toJson());
}

RespostaHttp Economia::_queimar(std::int64_t jogador, const Json& corpo) {
  const auto p = api::QueimarItem::de(corpo);
  if (!p) return respostaErro(400, textos::pedido);
  const auto item = idNosso(p->item);
  if (!item) return respostaErro(404, textos::itemDesconhecido);
  std::int64_t ganho = 0;
  _armazem.transacao([&](Transacao& t) {
    // Changes no value; it takes the player's row first, as in _lugar, so that burning, listing
    // and slot changes of one player wait for each other and the checks in itemLivre still hold at
    // the delete.
    t.executar("UPDATE jogadores SET moeda = moeda WHERE id = $1", {jogador});
    const int modelo = itemLivre(t, jogador, *item);
    ganho = queima(_regras, modelo);
    // The row count decides: a second burn of the same item finds nothing to delete.
    if (t.executar("DELETE FROM itens WHERE id = $1 AND jogador = $2", {*item, jogador}) != 1)
      throw Recusa{404, textos::itemDesconhecido};
    t.executar("UPDATE jogadores SET moeda = moeda + $1 WHERE id = $2", {ganho, jogador});
  });
  return ok(api::Queimado{ganho}.toJson());
}

// ---------------------------------------------------------------- market

RespostaHttp Economia::_mercado(std::int64_t jogador, std::string_view consulta) {
  const auto p = api::LerMercado::deConsulta(consulta);
  if (!p) return respostaErro(400, textos::pedido);
  // A slot's cards have neighbouring numbers: the filter becomes a range the database applies before the
  // limit, and the catalogue check below keeps it exact.
  const auto lugarDe = [](const Carta& c) { return c.lugar.value_or(c.categoria); };
  std::int64_t de = 0;
  std::int64_t ate = std::numeric_limits<int>::max();
  if (p->lugar) {
    // Starts as an impossible range, from the largest int down to 0, which each matching card then
    // widens. If no card has the slot asked for, it stays impossible and BETWEEN finds no listing.
    de = ate;
    ate = 0;
    for (const Carta& c : catalogo::cartas()) {
      if (lugarDe(c) != *p->lugar) continue;
      de = std::min<std::int64_t>(de, c.id);
      ate = std::max<std::int64_t>(ate, c.id);
    }
  }
  api::ListaMercado r;
  _armazem.transacao([&](Transacao& t) {
    const std::string sql =
        "SELECT a.id, i.modelo, a.vendedor, j.nome, a.preco FROM anuncios a "
        "JOIN itens i ON i.id = a.item JOIN jogadores j ON j.id = a.vendedor "
        "WHERE ($2 = 0 OR a.vendedor = $1) AND i.modelo BETWEEN $3 AND $4 ORDER BY a.id DESC LIMIT " +
        std::to_string(mercado::maxAnuncios);
    for (const Linha& l : t.consultar(sql, {jogador, i64(p->meus ? 1 : 0), de, ate})) {
      const int modelo = static_cast<int>(l.inteiro(1));
      const Carta* c = catalogo::carta(modelo);
      if (p->lugar && (!c || lugarDe(*c) != *p->lugar)) continue;
      mercado::Anuncio a;
      a.id.valor = l.inteiro(0);
      a.modelo = modelo;
      a.nome = c ? c->nome : "Item " + std::to_string(modelo);
      a.vendedorNome = nomeJogador(l, 3, l.inteiro(2));
      a.referencia = referencia(_regras, modelo);
      a.preco = l.inteiro(4);
      a.meu = l.inteiro(2) == jogador;
      r.anuncios.push_back(std::move(a));
    }
  });
  return ok(r.toJson());
}

RespostaHttp Economia::_vender(std::int64_t jogador, const Json& corpo) {
  const auto p = api::VenderItem::de(corpo);
  if (!p) return respostaErro(400, textos::pedido);
  const auto item = idNosso(p->item);
  if (!item) return respostaErro(404, textos::itemDesconhecido);
  _armazem.transacao([&](Transacao& t) {
    t.executar("UPDATE jogadores SET moeda = moeda WHERE id = $1", {jogador});
    const int modelo = itemLivre(t, jogador, *item);
    const std::int64_t ref = referencia(_regras, modelo);
    // The ceiling is 100 times the reference by default, but at least 1000 coins. A reference of
    // 150 allows up to 15,000; one of 5 would give 500 and so allows 1000, as does a card the
    // catalogue does not know.
    const std::int64_t maximo = std::max<std::int64_t>(1000, ref * _regras.precoMaxFator);
    if (p->preco < _regras.precoMin || p->preco > maximo)
      throw Recusa{400, "The price must be from " + std::to_string(_regras.precoMin) + " to " +
                            std::to_string(maximo) + " coins."};
    // The seller's row is already held here, so two listings sent at once by one player are
    // counted one after the other and cannot both take the last free place.
    const Linhas n = t.consultar("SELECT COUNT(*) FROM anuncios WHERE vendedor = $1", {jogador});
    if (n.at(0).inteiro(0) >= _regras.anunciosPorJogador) throw Recusa{409, textos::anunciosDemais};
    t.executar("INSERT INTO anuncios (item, vendedor, preco, criado) VALUES ($1, $2, $3, $4)",
               {*item, jogador, p->preco, _agoraMs()});
  });
  return ok(api::Ok{}.toJson());
}

RespostaHttp Economia::_cancelar(std::int64_t jogador, const Json& corpo) {
  const auto p = api::CancelarAnuncio::de(corpo);
  if (!p) return respostaErro(400, textos::pedido);
  const auto anuncio = idNosso(p->anuncio);
  if (!anuncio) return respostaErro(404, textos::anuncioDesconhecido);
  _armazem.transacao([&](Transacao& t) {
    const Linhas l = t.consultar("SELECT vendedor FROM anuncios WHERE id = $1", {*anuncio});
    if (l.empty()) throw Recusa{404, textos::anuncioDesconhecido};
    // Checked apart from the delete so that another player's listing gets 403 and a missing one
    // 404. The delete still names the seller and counts its rows, because the listing can be sold
    // between the two statements.
    if (l[0].inteiro(0) != jogador) throw Recusa{403, textos::anuncioAlheio};
    // The item never left the seller; withdrawing only ends the listing.
    if (t.executar("DELETE FROM anuncios WHERE id = $1 AND vendedor = $2", {*anuncio, jogador}) != 1)
      throw Recusa{404, textos::anuncioDesconhecido};
  });
  return ok(api::Ok{}.toJson());
}

RespostaHttp Economia::_comprar(std::int64_t jogador, const Json& corpo) {
  const auto p = api::ComprarAnuncio::de(corpo);
  if (!p) return respostaErro(400, textos::pedido);
  const auto anuncio = idNosso(p->anuncio);
  if (!anuncio) return respostaErro(404, textos::anuncioDesconhecido);
  _armazem.transacao([&](Transacao& t) {
    // This first read only tells whose rows to lock. The item, seller and price used for the sale
    // come from the DELETE further down, after the locks are held.
    const Linhas l = t.consultar("SELECT vendedor FROM anuncios WHERE id = $1", {*anuncio});
    if (l.empty()) throw Recusa{404, textos::anuncioDesconhecido};
    const std::int64_t vendedorVisto = l[0].inteiro(0);
    if (vendedorVisto == jogador) throw Recusa{409, textos::anuncioProprio};
    // Both players' rows locked in id order, so two buyers of each other's listings never deadlock.
    for (const std::int64_t id : {std::min(jogador, vendedorVisto), std::max(jogador, vendedorVisto)})
      t.executar("UPDATE jogadores SET moeda = moeda WHERE id = $1", {id});
    // Taking the listing is what decides: of two buyers racing, one deletes the row, the other finds none.
    const Linhas a =
        t.consultar("DELETE FROM anuncios WHERE id = $1 RETURNING item, vendedor, preco", {*anuncio});
    if (a.empty()) throw Recusa{404, textos::anuncioDesconhecido};
    const std::int64_t item = a[0].inteiro(0);
    const std::int64_t vendedor = a[0].inteiro(1);
    const std::int64_t preco = a[0].inteiro(2);
    // The balance test is part of the UPDATE, so the coins cannot fall below zero between a check
    // and the payment. No row changed means too few coins, and the refusal also rolls back the
    // deletion above, which puts the listing back on the market.
    if (t.executar("UPDATE jogadores SET moeda = moeda - $1 WHERE id = $2 AND moeda >= $1",
                   {preco, jogador}) != 1)
      throw Recusa{409, textos::semMoedas};
    // The seller's share rounds down: the burn is never below its percentage.
    const std::int64_t recebe = preco * (100 - _regras.taxaVendaPct) / 100;
    t.executar("UPDATE jogadores SET moeda = moeda + $1 WHERE id = $2", {recebe, vendedor});
    // The item moves only if the listing's seller still owns it; otherwise the payment and the
    // deletion are undone together.
    if (t.executar("UPDATE itens SET jogador = $1 WHERE id = $2 AND jogador = $3",
                   {jogador, item, vendedor}) != 1)
      throw Recusa{404, textos::anuncioDesconhecido};
    _avisar(t, vendedor, protocolo::lobby::Vendido{recebe}.toJson());
  });
  return ok(api::Ok{}.toJson());
}

// The notice goes out through the same transaction as the change it tells of, so callers must call
// this inside theirs. Without an Eventos set, nothing is sent and the change goes ahead all the
// same.
void Economia::_avisar(Transacao& t, std::int64_t jogador, const Json& frame) {
  if (_eventos) _eventos->publicar(t, {jogador}, frame);
}

// ---------------------------------------------------------------- boxes

RespostaHttp Economia::_caixas(std::int64_t jogador) {
  api::ListaCaixas r;
  _armazem.transacao([&](Transacao& t) {
    const Linhas l = t.consultar(
        "SELECT id, estado, item, ganha FROM caixas WHERE jogador = $1 ORDER BY id DESC", {jogador});
    for (const Linha& x : l) {
      caixas::Caixa c;
      c.id = x.inteiro(0);
      c.fechada = x.texto(1) == "fechada";
      if (!x.nulo(2)) c.item = x.inteiro(2);
      c.ganha = x.inteiro(3);
      r.caixas.push_back(c);
      // Boxes come newest first, so the cut at maxCaixas drops the oldest ones from the answer.
      if (r.caixas.size() >= caixas::maxCaixas) break;
    }
  });
  return ok(r.toJson());
}

RespostaHttp Economia::_info() {
  api::InfoCaixas i;
  i.regras = caixas::Regras{std::to_string(_regras.partidasPorCaixa), std::to_string(_regras.minAbates),
                            std::to_string(_regras.minDano), std::to_string(_regras.caixasPorDia)};
  caixas::Chances ch;
  for (const auto& [k, v] : _regras.chanceCategoria) ch.categorias.push_back({k, std::to_string(v)});
  static const char* const nomes[] = {"Common",     "Uncommon",  "Rare",   "Super Rare", "Epic",
                                      "Ultra Epic", "Legendary", "Mythic", "Divine"};
  // Stops at the shorter of the two lists, so a rarity level without a name here is left out
  // instead of reading past the array. The first weight is level 1, the same numbering
  // _sortearModelo uses.
  for (std::size_t r = 0; r < _regras.chanceRaridade.size() && r < std::size(nomes); ++r)
    ch.raridades.push_back({nomes[r], std::to_string(_regras.chanceRaridade[r])});
  i.chances = std::move(ch);
  return {200, i.toJson().dump(), {}};
}

// Draws a category and a rarity independently by weight, then one of the catalogue cards that
// match both, each with the same chance.
int Economia::_sortearModelo() {
  const auto escolher = [this](const auto& pesos) {
    int total = 0;
    for (const int p : pesos) total += p;
    // Walks the weights with one draw below their sum. With 20, 30 and 50, a draw of 45 passes the
    // first, leaving 25, which is below 30, so the second is chosen. The weights need not add up
    // to 100, and a weight of 0 is not chosen while another is positive.
    int x = _aleatorio.nextInt(std::max(total, 1));
    for (std::size_t i = 0; i < pesos.size(); ++i) {
      if (x < pesos[i]) return i;
      x -= pesos[i];
    }
    return pesos.size() - 1;
  };
  std::vector<int> pc;
  for (const auto& c : _regras.chanceCategoria) pc.push_back(c.second);
  const std::string& categoria = _regras.chanceCategoria.at(escolher(pc)).first;
  const int raridade = static_cast<int>(escolher(_regras.chanceRaridade)) + 1;
  std::vector<int> candidatos;
  // A rarity above raridadeMaxCaixa is lowered to it, not drawn again, so the weights of higher
  // levels add to the chance of the highest one allowed.
  for (const Carta& c : catalogo::cartas())
    if (c.categoria == categoria && c.raridade == std::min(raridade, _regras.raridadeMaxCaixa))
      candidatos.push_back(c.id);
  // No card has this category and rarity together: the box still gives something, the first card
  // of the catalogue. The catalogue itself must not be empty.
  if (candidatos.empty()) return catalogo::cartas().front().id;
  return candidatos[static_cast<std::size_t>(_aleatorio.nextInt(static_cast<int>(candidatos.size())))];
}

RespostaHttp Economia::_abrir(std::int64_t jogador, const Json& corpo) {
  const auto p = api::AbrirCaixa::de(corpo);
  if (!p) return respostaErro(400, textos::pedido);
  // Drawn before the box is known to be the player's and still closed. A refused request therefore
  // uses up random draws but stores nothing.
  const int modelo = _sortearModelo();
  const std::int64_t agora = _agoraMs();
  _armazem.transacao([&](Transacao& t) {
    // The row count decides: a box opened twice at once gives one item.
    if (t.executar("UPDATE caixas SET estado = 'aberta', item = $1 WHERE id = $2 AND jogador = $3 AND "
                   "estado = 'fechada'",
                   {i64(modelo), p->id, jogador}) != 1)
      throw Recusa{404, textos::caixaDesconhecida};
    // Items are dated in epoch seconds, hence the division, while boxes and listings store
    // milliseconds.
    t.executar("INSERT INTO itens (jogador, modelo, criado) VALUES ($1, $2, $3)",
               {jogador, i64(modelo), agora / 1000});
  });
  return ok(api::CaixaAberta{modelo}.toJson());
}

bool Economia::contarPartida(std::int64_t jogador, const ResultadoPartida& r) {
  // A match left early can earn no box, so this form returns without opening a transaction;
  // nothing at all is recorded for it here.
  if (!r.ateAoFim) return false;
  return emTransacao(_armazem, [&](Transacao& t) { return contarPartida(t, jogador, r).novaCaixa; });
}

ContagemPartida Economia::contarPartida(Transacao& t, std::int64_t jogador, const ResultadoPartida& r) {
  ContagemPartida c;
  if (t.consultar("SELECT 1 FROM jogadores WHERE id = $1", {jogador}).empty()) return c;
  // Stats, rating, XP or boxes change with every counted match: the player's screens reload.
  _avisar(t, jogador, protocolo::lobby::Perfil{}.toJson());
  // Progress first: it takes the player's row, so what is read below is not changed under us.
  if (r.ateAoFim) c.progressoConta = _progresso.contarPartida(t, jogador, r);
  const Linhas l =
      t.consultar("SELECT caixas_progresso, caixas_hoje, caixas_dia FROM jogadores WHERE id = $1", {jogador});
  const std::int64_t agora = _agoraMs();
  const std::int64_t hoje = dia(agora);
  std::int64_t progresso = l.at(0).inteiro(0);
  // The count of today's boxes is not reset by any job at midnight. It is valid only if the stored
  // day is today, and a count from another day reads as 0 until the next valid match writes both
  // again.
  std::int64_t ganhasHoje = l[0].inteiro(2) == hoje ? l[0].inteiro(1) : 0;
  c.progresso = progresso;
  // Read after the progress step, so the league and its multiplier are those the player has once
  // that step is done. They are filled in even for a match that turns out not to be valid.
  const ResumoLiga liga = ligaDe(t, jogador).liga;
  c.liga = liga.nome;
  c.multiplicador = liga.multiplicador;
  if (!r.ateAoFim) return c;
  c.valida = r.abates >= _regras.minAbates || r.dano >= _regras.minDano;
  if (!c.valida) return c;
  // With 3 matches a box, a stored 2 becomes 3, gives a box and returns to 0. Once the day's limit
  // is reached, the same 3 is held at 2, so the first valid match of the next day earns a box at
  // once.
  ++progresso;
  if (ganhasHoje >= _regras.caixasPorDia) {
    // The daily limit reached: the count waits at the last match before a box.
    progresso = std::min<std::int64_t>(progresso, _regras.partidasPorCaixa - 1);
    c.limiteDiario = true;
  } else if (progresso >= _regras.partidasPorCaixa) {
    progresso = 0;
    ++ganhasHoje;
    c.novaCaixa = true;
    t.executar("INSERT INTO caixas (jogador, estado, ganha) VALUES ($1, 'fechada', $2)", {jogador, agora});
  }
  c.progresso = progresso;
  // A base of 20 with a multiplier of 1.5 pays 30. A negative multiplier counts as 0, so a match
  // never takes coins away. The daily box limit does not affect this pay.
  c.moeda = std::max<std::int64_t>(
      0, std::llround(static_cast<double>(_regras.moedaPartida) * std::max(liga.multiplicador, 0.0)));
  t.executar(
      "UPDATE jogadores SET caixas_progresso = $1, caixas_hoje = $2, caixas_dia = $3, moeda = moeda + $4 "
      "WHERE id = $5",
      {progresso, ganhasHoje, hoje, c.moeda, jogador});
  return c;
}

void Economia::completarPerfil(Transacao& t, std::int64_t jogador, api::Perfil& p) {
  _progresso.completarPerfil(t, jogador, p);
  const Linhas f =
      t.consultar("SELECT COUNT(*) FROM caixas WHERE jogador = $1 AND estado = 'fechada'", {jogador});
  p.caixas.fechadas = static_cast<int>(f.at(0).inteiro(0));
  const Linhas d = t.consultar("SELECT caixas_dia FROM jogadores WHERE id = $1", {jogador});
  // The stored count can belong to an earlier day, as it is rewritten only by a valid match; the
  // profile then shows 0. This must run after the profile's own fields are read, or the old count
  // would overwrite it.
  if (!d.empty() && d[0].inteiro(0) != dia(_agoraMs())) p.caixas.hoje = 0;
  p.caixas.partidasPorCaixa = _regras.partidasPorCaixa;
  p.caixas.porDia = _regras.caixasPorDia;
  p.liga = ligaDe(t, jogador).liga;
}

// ---------------------------------------------------------------- league

RespostaHttp Economia::_liga(std::int64_t jogador) {
  api::TabelaLiga r;
  _armazem.transacao([&](Transacao& t) {
    r = ligaDe(t, jogador);
    // Players with rating 0 are left out of the ranking, though ligaDe still gives them a
    // position. Equal ratings are ordered by the lower id, as in ligaDe.
    const Linhas l =
        t.consultar("SELECT id, nome, rp FROM jogadores WHERE rp > 0 ORDER BY rp DESC, id ASC LIMIT " +
                    std::to_string(liga::maxRanking));
    const auto& tabela = liga::tabela();
    std::int64_t posicao = 0;
    for (const Linha& x : l) {
      EntradaRanking e;
      e.posicao = ++posicao;
      e.id = x.inteiro(0);
      e.nome = nomeJogador(x, 1, *e.id);
      e.rp = x.inteiro(2);
      // Everyone listed is in the top 100, so from Master's threshold up they are Legends.
      for (const Liga& lg : tabela)
        if (*e.rp >= lg.rpMin) e.liga = lg.nome;
      r.ranking.push_back(std::move(e));
    }
  });
  return ok(r.toJson());
}

}  // namespace skirmara::lobby
