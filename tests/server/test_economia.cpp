// The economy endpoints of the real lobby server over real sockets, on SQLite and on PostgreSQL: each
// answer read back with the client's own readers, the refusals, and what many parallel requests (also
// through two server processes on one database) may and may not do to coins and items.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cliente_http.h"
#include "logic/catalogo.h"
#include "logic/protocolo/api_caixas.h"
#include "logic/protocolo/api_conta.h"
#include "logic/protocolo/api_inventario.h"
#include "logic/protocolo/api_liga.h"
#include "logic/protocolo/api_mercado.h"
#include "logic/protocolo/api_missoes.h"
#include "postgres_temporario.h"
#include "support/processo_lobby.h"

namespace skirmara::teste {
namespace {

using Json = nlohmann::json;
namespace api = protocolo::api;

// Acts as the client towards one or more real lobby processes on one database, checking each
// answer and then the coins and items it left behind. SetUp picks the database from the test
// parameter and starts the first server; iniciar adds another on the same data, and requests go to
// the first unless a port is given. The helpers parse answers with the client's readers and fall
// back to an empty value, so an unreadable answer shows up in the caller's checks. The parallel
// tests release their threads together and compare totals afterwards.
const std::string programa = SKIRMARA_LOBBY_BIN;

class Economia : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "sqlite") {
      base = "sqlite:" + (pasta.caminho() / "lobby.sqlite3").string();
    } else {
#ifndef SKIRMARA_COM_POSTGRESQL
      GTEST_SKIP() << "built without libpq";
#else
      const auto url = postgres().novaBase();
      // Skipping returns from SetUp before any server starts, so TearDown then finds an empty
      // list.
      if (!url) GTEST_SKIP() << "no PostgreSQL to test on: " << postgres().porque();
      base = *url;
#endif
    }
    porta = iniciar();
  }

  void TearDown() override {
    // A clean stop: a crash, a sanitizer report or a leak shows as another code.
    for (auto& s : servidores) EXPECT_EQ(s->parar(), 0);
  }

  // One more server process on the same database; its port.
  int iniciar() {
    // Port 0 lets the system choose a free port, so several servers can run side by side; the real
    // one is read back from the process.
    servidores.push_back(std::make_unique<ProcessoLobby>(
        programa, std::vector<std::string>{"--listen", "127.0.0.1:0", "--data-dir", pasta.caminho().string(),
                                           "--database", base}));
    const auto p = servidores.back()->porta();
    EXPECT_TRUE(p) << "no listening line: " << servidores.back()->saida();
    // A function that returns a value cannot use ASSERT, so a failed start is recorded above and
    // gives port 0.
    return p.value_or(0);
  }

  RespostaHttpTeste get(const std::string& caminho, const std::string& token, int em = 0) {
    // Zero for em stands for the first server.
    return pedir(em ? em : porta, "GET", caminho, std::nullopt, token);
  }
  RespostaHttpTeste post(const std::string& caminho, const Json& corpo, const std::string& token,
                         int em = 0) {
    return pedir(em ? em : porta, "POST", caminho, corpo.dump(), token);
  }

  std::string novaConta(int em = 0) {
    const auto r = pedir(em ? em : porta, "POST", "/api/conta", std::string("{}"), std::nullopt);
    EXPECT_EQ(r.estado, 200) << r.corpo;
    const auto lido = api::ContaCriada::de(r.json());
    // An unreadable answer gives an empty token, and the requests made with it then fail their own
    // checks.
    return lido.valor ? lido.valor->token : std::string();
  }

  api::Perfil perfil(const std::string& token) {
    const auto r = get("/api/eu", token);
    EXPECT_EQ(r.estado, 200) << r.corpo;
    return api::Perfil::de(r.json()).valor.value_or(api::Perfil{});
  }

  api::Inventario inventario(const std::string& token) {
    const auto r = get("/api/inventario", token);
    EXPECT_EQ(r.estado, 200) << r.corpo;
    return api::Inventario::de(r.json()).valor.value_or(api::Inventario{});
  }

  api::ListaMercado mercado(const std::string& token, const api::LerMercado& filtro = {}) {
    const auto r = get(filtro.caminho(), token);
    EXPECT_EQ(r.estado, 200) << r.corpo;
    return api::ListaMercado::de(r.json()).valor.value_or(api::ListaMercado{});
  }

  // The player's item for a slot, as the inventory lists it.
  static inventario::ItemJogo itemDe(const api::Inventario& inv, const std::string& lugar) {
    // Returns the first match, so it is only clear which item is meant while the player owns one
    // for that slot.
    for (const auto& i : inv.itens)
      if (i.lugar == lugar) return i;
    // Marks the test as failed but lets it go on with an empty item.
    ADD_FAILURE() << "no item for " << lugar;
    return {};
  }

  // Declared before the servers, so they are destroyed first and the directory they work in
  // outlasts them.
  PastaTemporaria pasta;
  std::string base;
  std::vector<std::unique_ptr<ProcessoLobby>> servidores;
  int porta = 0;
};

INSTANTIATE_TEST_SUITE_P(Bases, Economia, ::testing::Values("sqlite", "postgresql"));

TEST_P(Economia, ANewAccountsInventoryBoxesAndLeagueReadWithTheClientsReaders) {
  const std::string t = novaConta();
  const api::Inventario inv = inventario(t);
  ASSERT_EQ(inv.lugares.conjuntos.size(), 2u);
  EXPECT_TRUE(inv.lugares.conjuntos[0].empty());
  EXPECT_EQ(inv.lugares.ativo, 0);
  // Montante can hold more than one kind of value, so the integer type is spelled out for the
  // comparison.
  EXPECT_EQ(inv.lugares.esperaHoras, Montante(std::int64_t{24}));
  EXPECT_TRUE(inv.nft.empty());
  ASSERT_EQ(inv.itens.size(), 3u);
  for (const auto& i : inv.itens) {
    const Carta* c = i.carta();
    // The lines below read through this pointer, so a model unknown to the catalogue must end the
    // test here.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(i.nome, c->nome);
    EXPECT_EQ(i.lugar, c->lugar.value_or(""));
    // Reference: the catalogue price in coins (× 100); burning pays 30 % of it.
    const auto ref = std::llround(c->preco * 100);
    EXPECT_EQ(i.referencia, Montante(static_cast<std::int64_t>(ref)));
    // Integer division drops the fraction: a reference of 55 gives 1650 / 100 = 16.
    EXPECT_EQ(i.queima, Montante(static_cast<std::int64_t>(ref * 30 / 100)));
    EXPECT_FALSE(i.listado);
    EXPECT_FALSE(i.equipado);
  }

  const auto p = perfil(t);
  // The 500 starting coins are the base of the sums in the later tests.
  EXPECT_EQ(p.moeda, 500);
  EXPECT_EQ(p.caixas.fechadas, 1);
  EXPECT_EQ(p.caixas.partidasPorCaixa, 3);
  EXPECT_EQ(p.caixas.porDia, 2);
  EXPECT_EQ(p.liga.nome, "Bronze");
  EXPECT_EQ(p.liga.multiplicador, 1.0);

  const auto rl = get("/api/liga", t);
  ASSERT_EQ(rl.estado, 200);
  const auto liga = api::TabelaLiga::de(rl.json()).valor;
  ASSERT_TRUE(liga);
  EXPECT_EQ(liga->liga.nome, "Bronze");
  EXPECT_EQ(liga->liga.rp, 0);
  EXPECT_EQ(liga->liga.proxima, 300);
  // The player has a position of 1 even though the ranking itself is still empty.
  EXPECT_EQ(liga->liga.posicao, 1);
  EXPECT_TRUE(liga->ranking.empty());  // nobody has played Competitive yet
}

TEST_P(Economia, SlotsTakeWhatFitsAndLockAfterAChange) {
  const std::string t = novaConta();
  const std::string outro = novaConta();
  const api::Inventario inv = inventario(t);
  const auto personagem = itemDe(inv, "personagem");
  const auto arma = itemDe(inv, "arma");
  // The other player's helmet would fit the helmet slot, so ownership is the one thing that can
  // refuse it.
  const auto alheio = itemDe(inventario(outro), "helmet");

  // Builds the body with the client's own type, so the test also covers how the client writes it.
  const auto pedido = [](int conjunto, std::string lugar, api::Origem origem, Json ref) {
    return api::EscolherLugar{conjunto, std::move(lugar), origem, {std::move(ref)}}.toJson();
  };
  struct Caso {
    const char* nome;
    Json corpo;
    int estado;
    std::string erro;  // part of the "erro" text
  };
  // The order counts. Refused requests come first and must not lock a slot, or the character could
  // not be placed afterwards. The two accepted ones show that sets lock separately, and the last
  // meets the lock left by the first.
  const Caso casos[] = {
      {"weapon in the helmet slot", pedido(0, "helmet", api::Origem::jogo, arma.id.valor), 409,
       "does not fit"},
      {"another player's item", pedido(0, "helmet", api::Origem::jogo, alheio.id.valor), 404, "do not have"},
      {"an unknown item", pedido(0, "arma", api::Origem::jogo, 999999), 404, "do not have"},
      {"a text id", pedido(0, "arma", api::Origem::jogo, "x"), 404, "do not have"},
      {"an NFT card without a wallet", pedido(0, "personagem", api::Origem::nft, 101001), 409, "wallet"},
      {"a third set", pedido(2, "arma", api::Origem::jogo, arma.id.valor), 400, "Invalid"},
      {"an unknown slot", Json{{"conjunto", 0}, {"lugar", "hat"}, {"origem", nullptr}}, 400, "Invalid"},
      {"no origem", Json{{"conjunto", 0}, {"lugar", "arma"}}, 400, "Invalid"},
      {"the character", pedido(0, "personagem", api::Origem::jogo, personagem.id.valor), 200, ""},
      {"the same item in set B", pedido(1, "personagem", api::Origem::jogo, personagem.id.valor), 200, ""},
      // Changed just now: locked for the next 24 hours, emptying included.
      {"a change of the locked slot", pedido(0, "personagem", api::Origem::nenhuma, nullptr), 409,
       "24 more h"},
  };
  for (const Caso& c : casos) {
    const auto r = post("/api/lugares", c.corpo, t);
    EXPECT_EQ(r.estado, c.estado) << c.nome << ": " << r.corpo;
    // An accepted case has an empty text, which find reports at position 0, so the check passes
    // for it.
    EXPECT_NE(r.erro().find(c.erro), std::string::npos) << c.nome << ": " << r.corpo;
  }

  // Read after the change, so slightly less than 24 hours remain; the 24 expected below means a
  // started hour counts as a whole one.
  const auto agoraMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  const api::Inventario depois = inventario(t);
  const auto* e = inventario::entrada(depois.lugares.conjuntos.at(0), "personagem");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->modelo, personagem.modelo);
  EXPECT_FALSE(e->nft);
  EXPECT_EQ(inventario::horasBloqueio(e, agoraMs), 24);
  EXPECT_TRUE(itemDe(depois, "personagem").equipado);
  // Every request for the weapon slot of this set was refused, so it must still be empty.
  EXPECT_EQ(inventario::entrada(depois.lugares.conjuntos.at(0), "arma"), nullptr);
  // An equipped item offers the client no action, in line with the two refusals below.
  EXPECT_TRUE(inventario::acoes(itemDe(depois, "personagem")).empty());

  // An equipped item can be neither sold nor burned.
  EXPECT_EQ(post("/api/mercado/vender", api::VenderItem{personagem.id, 50}.toJson(), t).estado, 409);
  const auto q = post("/api/itens/queimar", api::QueimarItem{personagem.id}.toJson(), t);
  EXPECT_EQ(q.estado, 409);
  EXPECT_NE(q.erro().find("loadout"), std::string::npos);

  // The set used in matches: 0 or 1, nothing else.
  EXPECT_EQ(post("/api/lugares/conjunto", api::UsarConjunto{1}.toJson(), t).estado, 200);
  EXPECT_EQ(inventario(t).lugares.ativo, 1);
  EXPECT_EQ(post("/api/lugares/conjunto", Json{{"conjunto", 2}}, t).estado, 400);
  EXPECT_EQ(post("/api/lugares/conjunto", Json{{"conjunto", "1"}}, t).estado, 400);
  // Neither the number 2 nor the text "1" may have moved the choice made before.
  EXPECT_EQ(inventario(t).lugares.ativo, 1);
}

TEST_P(Economia, TheMarketSellsBuysAndCancelsWithTheFeeBurned) {
  const std::string vendedor = novaConta();
  const std::string comprador = novaConta();
  const auto arma = itemDe(inventario(vendedor), "arma");
  const auto personagem = itemDe(inventario(vendedor), "personagem");

  // Prices: whole coins from 1 to 100 × the reference (never below 1000).
  const std::int64_t maximo =
      std::max<std::int64_t>(1000, 100 * std::get<std::int64_t>(arma.referencia.valor));
  // Tries zero, a negative price and the first value above the maximum.
  for (const std::int64_t mau : {std::int64_t{0}, std::int64_t{-5}, maximo + 1})
    EXPECT_EQ(post("/api/mercado/vender", api::VenderItem{arma.id, mau}.toJson(), vendedor).estado, 400)
        << mau;
  EXPECT_EQ(post("/api/mercado/vender", Json{{"item", arma.id.valor}, {"preco", 20.5}}, vendedor).estado,
            400);
  // Somebody else's item is answered as if it did not exist.
  EXPECT_EQ(post("/api/mercado/vender", api::VenderItem{arma.id, 200}.toJson(), comprador).estado, 404);
  ASSERT_EQ(post("/api/mercado/vender", api::VenderItem{arma.id, 200}.toJson(), vendedor).estado, 200);
  // An item can be listed once; a new price does not replace the old one.
  EXPECT_EQ(post("/api/mercado/vender", api::VenderItem{arma.id, 300}.toJson(), vendedor).estado, 409);
  // 600 is more than the 500 coins of a new account, which the refused purchase further down
  // relies on.
  ASSERT_EQ(post("/api/mercado/vender", api::VenderItem{personagem.id, 600}.toJson(), vendedor).estado, 200);

  // A listed item stays out of slots and cannot be burned.
  EXPECT_EQ(post("/api/lugares", api::EscolherLugar{0, "arma", api::Origem::jogo, arma.id}.toJson(), vendedor)
                .estado,
            409);
  EXPECT_EQ(post("/api/itens/queimar", api::QueimarItem{arma.id}.toJson(), vendedor).estado, 409);
  const auto listado = itemDe(inventario(vendedor), "arma");
  EXPECT_TRUE(listado.listado);
  EXPECT_EQ(listado.precoAnuncio, Montante(std::int64_t{200}));
  // Withdrawing is the one action left for a listed item.
  EXPECT_EQ(inventario::acoes(listado), std::vector<std::string>{"cancelar"});

  // The listing as the buyer and the seller see it, through the filters.
  const auto todos = mercado(comprador);
  ASSERT_EQ(todos.anuncios.size(), 2u);
  mercado::Anuncio daArma;
  for (const auto& a : todos.anuncios) {
    EXPECT_FALSE(a.meu);
    // rfind from position 0 tests for a prefix: the name must begin with "Player".
    EXPECT_TRUE(a.vendedorNome && a.vendedorNome->rfind("Player", 0) == 0);
    // Both listings come back, so the model tells which is the weapon.
    if (a.modelo == arma.modelo) daArma = a;
  }
  EXPECT_EQ(daArma.preco, 200);
  EXPECT_EQ(daArma.nome, arma.nome);
  EXPECT_EQ(daArma.referencia, arma.referencia);
  EXPECT_TRUE(daArma.podeComprar(500));
  EXPECT_EQ(mercado(comprador, {.lugar = "arma"}).anuncios.size(), 1u);
  EXPECT_TRUE(mercado(comprador, {.lugar = "boots"}).anuncios.empty());
  // The buyer has listed nothing, so asking for its own listings gives none.
  EXPECT_TRUE(mercado(comprador, {.lugar = std::nullopt, .meus = true}).anuncios.empty());
  const auto meus = mercado(vendedor, {.lugar = "arma", .meus = true});
  ASSERT_EQ(meus.anuncios.size(), 1u);
  EXPECT_TRUE(meus.anuncios[0].meu);
  // An unknown slot, a flag other than 0 or 1 and an unknown parameter are refused and not
  // ignored.
  for (const char* consulta : {"/api/mercado?lugar=hat", "/api/mercado?meus=2", "/api/mercado?x=1"})
    EXPECT_EQ(get(consulta, comprador).estado, 400) << consulta;

  // Refusals change nothing: the own listing, too few coins, a listing by id of the wrong kind.
  const auto daPersonagem = mercado(comprador, {.lugar = "personagem"}).anuncios.at(0);
  EXPECT_EQ(post("/api/mercado/comprar", api::ComprarAnuncio{daArma.id}.toJson(), vendedor).estado, 409);
  const auto pobre = post("/api/mercado/comprar", api::ComprarAnuncio{daPersonagem.id}.toJson(), comprador);
  EXPECT_EQ(pobre.estado, 409);
  EXPECT_EQ(pobre.erro(), "Not enough coins.");
  // An id sent as text matches no listing and gets 404, while a missing field makes the body
  // invalid and gets 400.
  EXPECT_EQ(post("/api/mercado/comprar", Json{{"anuncio", "1"}}, comprador).estado, 404);
  EXPECT_EQ(post("/api/mercado/comprar", Json::object(), comprador).estado, 400);
  EXPECT_EQ(perfil(comprador).moeda, 500);
  EXPECT_EQ(inventario(comprador).itens.size(), 3u);

  // The sale: the buyer pays 200, the seller gets 180, 20 are burned; the item changes hands, unlisted.
  ASSERT_EQ(post("/api/mercado/comprar", api::ComprarAnuncio{daArma.id}.toJson(), comprador).estado, 200);
  EXPECT_EQ(perfil(comprador).moeda, 300);
  // 500 + 180 = 680; the other listing is still unsold and has paid nothing.
  EXPECT_EQ(perfil(vendedor).moeda, 680);
  const auto comprado = inventario(comprador);
  ASSERT_EQ(comprado.itens.size(), 4u);
  const auto chegou = std::find_if(comprado.itens.begin(), comprado.itens.end(),
                                   [&](const auto& i) { return i.id == arma.id; });
  ASSERT_NE(chegou, comprado.itens.end());
  EXPECT_FALSE(chegou->listado);
  EXPECT_EQ(inventario(vendedor).itens.size(), 2u);
  // The buyer still has 300 coins for a price of 200, so the refusal comes from the listing being
  // gone.
  const auto outraVez = post("/api/mercado/comprar", api::ComprarAnuncio{daArma.id}.toJson(), comprador);
  EXPECT_EQ(outraVez.estado, 404);
  EXPECT_EQ(outraVez.erro(), "That listing is gone.");

  // Withdrawing: only one's own; the item is free again.
  EXPECT_EQ(post("/api/mercado/cancelar", api::CancelarAnuncio{daPersonagem.id}.toJson(), comprador).estado,
            403);
  // This comes after the stranger's attempt, which must have left the listing in place.
  ASSERT_EQ(post("/api/mercado/cancelar", api::CancelarAnuncio{daPersonagem.id}.toJson(), vendedor).estado,
            200);
  EXPECT_EQ(post("/api/mercado/cancelar", api::CancelarAnuncio{daPersonagem.id}.toJson(), vendedor).estado,
            404);
  EXPECT_TRUE(mercado(comprador).anuncios.empty());
  // Selling and burning are both offered again, so no trace of the listing remains on the item.
  EXPECT_EQ(inventario::acoes(itemDe(inventario(vendedor), "personagem")),
            (std::vector<std::string>{"vender", "queimar"}));

  // A deleted seller's listings go with the account.
  ASSERT_EQ(post("/api/mercado/vender", api::VenderItem{personagem.id, 50}.toJson(), vendedor).estado, 200);
  ASSERT_EQ(post("/api/conta/apagar", Json::object(), vendedor).estado, 200);
  EXPECT_TRUE(mercado(comprador).anuncios.empty());
}

TEST_P(Economia, BurningPaysThirtyPercentOnce) {
  const std::string t = novaConta();
  // Read before burning, because the promised payment is compared with what is really paid.
  const auto helmet = itemDe(inventario(t), "helmet");
  const auto r = post("/api/itens/queimar", api::QueimarItem{helmet.id}.toJson(), t);
  ASSERT_EQ(r.estado, 200) << r.corpo;
  const auto q = api::Queimado::de(r.json()).valor;
  ASSERT_TRUE(q);
  EXPECT_EQ(q->ganho, helmet.queima);
  const auto ganho = std::get<std::int64_t>(helmet.queima.valor);
  EXPECT_EQ(perfil(t).moeda, 500 + ganho);
  EXPECT_EQ(inventario(t).itens.size(), 2u);
  EXPECT_EQ(post("/api/itens/queimar", api::QueimarItem{helmet.id}.toJson(), t).estado, 404);
  EXPECT_EQ(post("/api/itens/queimar", Json{{"item", nullptr}}, t).estado, 400);
  // Neither the repeated burn nor the null item may pay anything.
  EXPECT_EQ(perfil(t).moeda, 500 + ganho);
}

TEST_P(Economia, ABoxOpensOnceAndGivesAnItemOfThePublishedChances) {
  const std::string t = novaConta();
  const auto ri = get("/api/info", t);
  ASSERT_EQ(ri.estado, 200);
  const auto info = api::InfoCaixas::deTexto(ri.corpo).valor;
  ASSERT_TRUE(info && info->regras && info->chances);
  EXPECT_EQ(info->regras->partidasPorCaixa, "3");
  EXPECT_EQ(info->regras->caixasPorDia, "2");
  ASSERT_EQ(info->chances->categorias.size(), 3u);
  EXPECT_EQ(info->chances->categorias[0].chave, "personagem");
  ASSERT_EQ(info->chances->raridades.size(), 7u);
  EXPECT_EQ(info->chances->raridades.back().chave, "Legendary");
  int soma = 0;
  // stoi reads the leading digits and ignores what follows, so a value with a trailing sign still
  // adds up.
  for (const auto& c : info->chances->raridades) soma += std::stoi(c.valor);
  EXPECT_EQ(soma, 100);

  const auto lista = [&] {
    const auto r = get("/api/caixas", t);
    EXPECT_EQ(r.estado, 200);
    return api::ListaCaixas::de(r.json()).valor.value_or(api::ListaCaixas{}).caixas;
  };
  const auto antes = lista();
  ASSERT_EQ(antes.size(), 1u);
  EXPECT_TRUE(antes[0].fechada);
  EXPECT_FALSE(antes[0].item);
  // A time in seconds would be about a thousand times smaller and fail here.
  EXPECT_GT(antes[0].ganha, 1'600'000'000'000);  // milliseconds

  const auto r = post("/api/caixas/abrir", Json{{"id", antes[0].id}}, t);
  ASSERT_EQ(r.estado, 200) << r.corpo;
  const auto aberta = api::CaixaAberta::de(r.json()).valor;
  ASSERT_TRUE(aberta);
  // The prize must be a card the catalogue knows, not a cosmetic, and within the seven rarities
  // published above.
  const Carta* c = catalogo::carta(static_cast<int>(aberta->modelo));
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c->categoria, "cosmetico");
  EXPECT_LE(c->raridade, 7);

  const auto depois = lista();
  // An opened box stays in the list and now names the item it gave.
  ASSERT_EQ(depois.size(), 1u);
  EXPECT_FALSE(depois[0].fechada);
  EXPECT_EQ(depois[0].item, aberta->modelo);
  const auto inv = inventario(t);
  ASSERT_EQ(inv.itens.size(), 4u);
  // A new item comes last in the inventory.
  EXPECT_EQ(inv.itens.back().modelo, aberta->modelo);
  EXPECT_EQ(perfil(t).caixas.fechadas, 0);
  EXPECT_EQ(post("/api/caixas/abrir", Json{{"id", antes[0].id}}, t).estado, 404);
  EXPECT_EQ(post("/api/caixas/abrir", Json{{"id", "1"}}, t).estado, 400);
  // Another player's box is no box of ours.
  const std::string outro = novaConta();
  const auto dele = api::ListaCaixas::de(get("/api/caixas", outro).json()).valor->caixas.at(0);
  // The other player's box exists and is closed, yet the answer is the same 404 as for one already
  // opened.
  EXPECT_EQ(post("/api/caixas/abrir", Json{{"id", dele.id}}, t).estado, 404);
  EXPECT_EQ(inventario(t).itens.size(), 4u);
}

TEST_P(Economia, TooManyRequestsFromOnePlayerAre429WithoutTouchingOthers) {
  const std::string t = novaConta();
  const std::string outro = novaConta();
  // The loop stops at the first refusal, so this ends as 0 or 1. Of 400 requests, 340 would have
  // to come from the refill; at 10 a second that takes 34 seconds, or 85 ms a request.
  int recusados = 0;
  // 60 at once, then 10 a second: 400 requests empty the bucket unless each one takes over 85 ms.
  for (int i = 0; i < 400 && recusados == 0; ++i) {
    const auto r = get("/api/caixas", t);
    if (r.estado == 429) {
      ++recusados;
      EXPECT_FALSE(r.erro().empty());
    } else {
      EXPECT_EQ(r.estado, 200);
    }
  }
  EXPECT_EQ(recusados, 1);
  // The limit belongs to the player: another account on the same machine is still served.
  EXPECT_EQ(get("/api/caixas", outro).estado, 200);
}

// ---------------------------------------------------------------- under concurrency

// Runs f(i) on n threads released together; the statuses by i.
template <class F>
std::vector<int> emParalelo(int n, F f) {
  // The threads spin on this flag, so the time taken to create them does not spread out their
  // requests.
  std::atomic<bool> partida{false};
  // Sized before the threads start and not resized after, so each can write its own element
  // without a lock.
  std::vector<int> estados(static_cast<std::size_t>(n), 0);
  std::vector<std::thread> fios;
  fios.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    fios.emplace_back([&, i] {
      while (!partida.load()) std::this_thread::yield();
      // f runs on many threads at once, so it may only read what it shares with the others.
      estados[static_cast<std::size_t>(i)] = f(i);
    });
  partida = true;
  // The threads refer to locals of this function, so they must end before it returns.
  for (auto& f2 : fios) f2.join();
  return estados;
}

TEST_P(Economia, MissionsAndPassReadByTheClientWithTheDailyRerollOnce) {
  const std::string t = novaConta();
  const auto r = get("/api/missoes", t);
  ASSERT_EQ(r.estado, 200) << r.corpo;
  const auto m = api::Missoes::de(r.json()).valor;
  ASSERT_TRUE(m);
  ASSERT_EQ(m->dados.missoes.size(), 3u);
  EXPECT_TRUE(m->dados.trocaDisponivel);
  EXPECT_EQ(m->dados.passe.niveis, 30);
  EXPECT_EQ(m->dados.passe.nivel, 0);
  ASSERT_TRUE(m->nivel && m->nivel->nivel);
  EXPECT_EQ(*m->nivel->nivel, 1);
  EXPECT_EQ(m->porReclamar, 0);
  for (const auto& x : m->dados.missoes) EXPECT_FALSE(x.nome.empty());
  // A mission without progress cannot be claimed, and neither can pass level 1 while the player is
  // at level 0.
  EXPECT_EQ(post("/api/missoes/reclamar", api::ReclamarMissao{m->dados.missoes[0].slot}.toJson(), t).estado,
            409);
  EXPECT_EQ(post("/api/passe/reclamar", api::ReclamarPasse{1}.toJson(), t).estado, 409);

  // Two rerolls at once through two processes: one is the day's free one.
  const int segunda = iniciar();
  const Json trocar = api::TrocarMissao{m->dados.missoes[2].slot}.toJson();
  // Six identical requests, three to each server. A limit remembered in one process's memory would
  // let two through, so the database has to enforce it.
  const auto estados = emParalelo(
      6, [&](int i) { return post("/api/missoes/trocar", trocar, t, i % 2 ? segunda : porta).estado; });
  EXPECT_EQ(std::count(estados.begin(), estados.end(), 200), 1);
  EXPECT_EQ(std::count(estados.begin(), estados.end(), 409), 5);
  EXPECT_FALSE(api::Missoes::de(get("/api/missoes", t).json()).valor->dados.trocaDisponivel);
}

TEST_P(Economia, ParallelBuyersThroughTwoProcessesBuyEachListingOnce) {
  const int segunda = iniciar();
  const std::string vendedor = novaConta();
  const auto itensVendedor = inventario(vendedor).itens;
  // One price for each of the three starting items, each within the 500 coins of a new buyer.
  // Someone who wins 120 and 250 has 130 left and cannot also pay 499.
  std::vector<std::int64_t> precos = {120, 250, 499};
  for (std::size_t i = 0; i < itensVendedor.size(); ++i)
    ASSERT_EQ(post("/api/mercado/vender", api::VenderItem{itensVendedor[i].id, precos[i]}.toJson(), vendedor)
                  .estado,
              200);
  const auto anuncios = mercado(vendedor).anuncios;
  ASSERT_EQ(anuncios.size(), 3u);

  constexpr int compradores = 12;
  std::vector<std::string> tokens;
  tokens.reserve(compradores);
  for (int i = 0; i < compradores; ++i) tokens.push_back(novaConta(i % 2 ? segunda : porta));

  // Every buyer goes for every listing, half of them through the other process.
  const auto estados = emParalelo(compradores * 3, [&](int i) {
    const auto& a = anuncios[static_cast<std::size_t>(i % 3)];
    return post("/api/mercado/comprar", api::ComprarAnuncio{a.id}.toJson(),
                tokens[static_cast<std::size_t>(i / 3)], i % 2 ? segunda : porta)
        .estado;
  });
  int vendidos = 0;
  for (const int e : estados) {
    // Losing the race gives 404 or 409; a clash in the database that surfaced as a server error
    // would fail here.
    EXPECT_TRUE(e == 200 || e == 404 || e == 409) << e;
    vendidos += e == 200;
  }
  EXPECT_EQ(vendidos, 3);

  // Conserved: every item has one owner, and the coins are all there but the 10 % of each sale.
  std::int64_t moedas = perfil(vendedor).moeda;
  // A multiset keeps duplicates, so an item that ended up with two owners would be counted twice.
  std::multiset<std::int64_t> donos;
  for (const auto& t : tokens) {
    moedas += perfil(t).moeda;
    for (const auto& i : inventario(t).itens) donos.insert(*json::inteiro(i.id.valor));
  }
  EXPECT_EQ(inventario(vendedor).itens.size(), 0u);
  for (const auto& i : itensVendedor) EXPECT_EQ(donos.count(*json::inteiro(i.id.valor)), 1u);
  // Twelve buyers with three items of their own plus the three sold make 39.
  EXPECT_EQ(donos.size(), static_cast<std::size_t>(compradores * 3 + 3));
  // For 499 the seller gets 449 of 449.1, so 50 are burned and not 49.
  const std::int64_t queimado = 12 + 25 + 50;  // 10 % of 120, 250 and 499; the seller's share rounds down
  // Thirteen accounts started with 500 each: 6500 - 87 = 6413.
  EXPECT_EQ(moedas, 500 * (compradores + 1) - queimado);
  EXPECT_TRUE(mercado(vendedor).anuncios.empty());
}

TEST_P(Economia, TheSameBoxOrItemInParallelCountsOnce) {
  const int segunda = iniciar();
  const std::string t = novaConta();
  const auto caixa = api::ListaCaixas::de(get("/api/caixas", t).json()).valor->caixas.at(0);
  const auto item = itemDe(inventario(t), "helmet");
  // Eight requests open the box and eight burn the helmet, with four of each going to either
  // server.
  const auto estados = emParalelo(16, [&](int i) {
    const int em = i % 2 ? segunda : porta;
    if (i % 4 < 2) return post("/api/caixas/abrir", Json{{"id", caixa.id}}, t, em).estado;
    return post("/api/itens/queimar", api::QueimarItem{item.id}.toJson(), t, em).estado;
  });
  int abertas = 0;
  int queimados = 0;
  for (int i = 0; i < 16; ++i) {
    const int e = estados[static_cast<std::size_t>(i)];
    // All sixteen come from one player, so the rate limit may answer some with 429.
    EXPECT_TRUE(e == 200 || e == 404 || e == 429) << e;
    (i % 4 < 2 ? abertas : queimados) += e == 200;
  }
  EXPECT_EQ(abertas, 1);
  EXPECT_EQ(queimados, 1);
  // Three items, one burned, one from the box; the burn paid once.
  EXPECT_EQ(inventario(t).itens.size(), 3u);
  // Opening the box pays no coins, so the single burn is the whole difference from 500.
  EXPECT_EQ(perfil(t).moeda, 500 + std::get<std::int64_t>(item.queima.valor));
}

}  // namespace
}  // namespace skirmara::teste
