// The economy's rules that hang on time (slot locks, boxes per day, daily missions, the monthly pass) and on
// other players (the league), through the lobby's own router with a clock the test moves, on SQLite and on
// PostgreSQL. The socket-level paths are in test_economia.cpp.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lobby/armazem.h"
#include "lobby/contas.h"
#include "lobby/economia.h"
#include "lobby/lobby.h"
#include "logic/json/analisar.h"
#include "logic/protocolo/api_caixas.h"
#include "logic/protocolo/api_conta.h"
#include "logic/protocolo/api_inventario.h"
#include "logic/protocolo/api_liga.h"
#include "logic/protocolo/api_missoes.h"
#include "postgres_temporario.h"
#include "support/processo_lobby.h"

namespace skirmara::teste {
namespace {

using Json = nlohmann::json;
namespace api = protocolo::api;
using lobby::Transacao;

// The test clock counts milliseconds, so an hour is 60 × 60 × 1000 of them.
constexpr std::int64_t hora = 3'600'000;
constexpr std::int64_t inicio = 1'772'323'200'000;  // 1 March 2026 00:00 UTC

// The parameter names the back end, and each test gets its own database, accounts, economy and
// router on it. They all read the one clock, agora, so a test moves time for all of them by
// changing that field.
class EconomiaNoTempo : public ::testing::TestWithParam<std::string> {
 protected:
  // The order matters: the storage is opened and migrated before Contas and Economia are built on
  // it, and the router comes last because it takes both.
  void SetUp() override {
    if (GetParam() == "sqlite") {
      armazem = lobby::abrirSqlite(pasta.caminho() / "t.sqlite3");
    } else {
#ifndef SKIRMARA_COM_POSTGRESQL
      GTEST_SKIP() << "built without libpq";
#else
      // A PostgreSQL run takes a new database, so rows left by another test cannot change counts
      // or rankings. With no server to reach, the test is skipped with the reason, not failed.
      const auto url = postgres().novaBase();
      if (!url) GTEST_SKIP() << "no PostgreSQL to test on: " << postgres().porque();
      armazem = lobby::abrirArmazem(*url, pasta.caminho());
#endif
    }
    lobby::migrar(*armazem);
    // Contas and the router take seconds while Economia takes milliseconds, so the same clock is
    // divided by 1000 for them. Passing agora undivided would put accounts and economy in
    // different times.
    contas = std::make_unique<lobby::Contas>(*armazem, lobby::RegrasConta::padrao(),
                                             [this] { return agora / 1000; });
    lobby::RegrasEconomia regras;
    regras.rajada = 1e9;  // this test is about the rules, not the rate limit
    // The fixed seed makes the economy's random draws repeat from run to run. The clock is passed
    // as a function, so a later change of agora is seen without building the object again.
    economia = std::make_unique<lobby::Economia>(
        *armazem, regras, [this] { return agora; }, Aleatorio(7));
    // Contas knows nothing of boxes, missions or leagues; this hook lets Economia fill them into
    // the profile inside the same transaction. The tests below read them through contas->perfil.
    contas->completarPerfil = [this](Transacao& t, std::int64_t j, api::Perfil& p) {
      economia->completarPerfil(t, j, p);
    };
    app = std::make_unique<lobby::Lobby>(
        *contas, [this] { return agora / 1000; }, lobby::LimiteContas{}, economia.get());
  }

  // Builds the request by hand and gives it straight to the router, without a socket. The body is
  // sent for POST only, so a corpo passed with another method is dropped.
  lobby::RespostaHttp pedir(const std::string& metodo, const std::string& caminho, const std::string& token,
                            const Json& corpo = Json::object()) {
    lobby::PedidoHttp p;
    p.metodo = metodo;
    p.caminho = caminho;
    p.autorizacao = "Bearer " + token;
    if (metodo == "POST") p.corpo = corpo.dump();
    p.origem = "teste";
    return app->tratar(p);
  }
  // A body that does not parse becomes a null Json, so the typed reader that follows has to reject
  // it.
  static Json corpoDe(const lobby::RespostaHttp& r) {
    return json::analisar(r.corpo).value_or(Json());
  }

  // Writes to the storage past the economy's rules, in a transaction of its own, to reach states
  // such as 1650 pass XP without playing for them.
  void sql(const std::string& texto, const std::vector<lobby::Valor>& parametros) {
    armazem->transacao([&](Transacao& t) { t.executar(texto, parametros); });
  }

  // The status is only an EXPECT, since ASSERT cannot be used in a function that returns a value.
  // The body is then read as if the call had succeeded.
  api::Missoes missoes(const std::string& token) {
    const auto r = pedir("GET", "/api/missoes", token);
    EXPECT_EQ(r.estado, 200) << r.corpo;
    return *api::Missoes::de(corpoDe(r)).valor;
  }

  // Members are destroyed in reverse order: the router goes first, then the economy and the
  // accounts it points to, then the storage, and last the folder holding the SQLite file. Keep
  // this order when adding a member.
  PastaTemporaria pasta;
  std::unique_ptr<lobby::Armazem> armazem;
  // Starting at 10:00 rather than midnight keeps "24 hours later" apart from "the next day":
  // missions renew 14 hours from here, a slot lock ends after 24.
  std::int64_t agora = inicio + 10 * hora;
  std::unique_ptr<lobby::Contas> contas;
  std::unique_ptr<lobby::Economia> economia;
  std::unique_ptr<lobby::Lobby> app;
};

INSTANTIATE_TEST_SUITE_P(Bases, EconomiaNoTempo, ::testing::Values("sqlite", "postgresql"));

// Checks the lock on both sides of its last millisecond. The slot is filled at T, emptying it is
// refused at T + 24 h − 1 ms and accepted at T + 24 h.
TEST_P(EconomiaNoTempo, AChangedSlotStaysLockedForTwentyFourHours) {
  const std::string t = contas->criar();
  const auto inv = *api::Inventario::de(corpoDe(pedir("GET", "/api/inventario", t))).valor;
  const auto& item = inv.itens.at(0);
  const Json encher = api::EscolherLugar{0, item.lugar, api::Origem::jogo, item.id}.toJson();
  const Json esvaziar = api::EscolherLugar{0, item.lugar, api::Origem::nenhuma, {}}.toJson();
  ASSERT_EQ(pedir("POST", "/api/lugares", t, encher).estado, 200);
  agora += 24 * hora - 1;
  const auto preso = pedir("POST", "/api/lugares", t, esvaziar);
  EXPECT_EQ(preso.estado, 409);
  // One millisecond is left, yet the message says one hour: the remaining time is rounded up, so a
  // locked slot is not reported as having 0 hours to go.
  EXPECT_NE(preso.corpo.find("1 more h"), std::string::npos) << preso.corpo;
  agora += 1;
  EXPECT_EQ(pedir("POST", "/api/lugares", t, esvaziar).estado, 200);
  // An empty slot holds no lock: it fills at once, and locks again.
  EXPECT_EQ(pedir("POST", "/api/lugares", t, encher).estado, 200);
  // The clock has not moved since the slot was filled again, so this refusal comes from the new
  // lock and not from the first one.
  EXPECT_EQ(pedir("POST", "/api/lugares", t, esvaziar).estado, 409);
}

// contarPartida returns true only for the match that completes a box. The fields are: played to
// the end, won, kills, damage.
TEST_P(EconomiaNoTempo, ABoxPerThreeValidMatchesAtMostTwoADay) {
  const std::string t = contas->criar();
  const std::int64_t j = contas->autenticar(t)->id;
  // Two kills with no damage, or 100 damage with no kills, are each enough for a match to count,
  // and neither needs a win. The next two sit just outside: 1 kill with 99 damage fails both
  // thresholds, and leaving early fails despite 9 kills and 900 damage.
  const lobby::ResultadoPartida valida{true, false, 2, 0};
  const lobby::ResultadoPartida porDano{true, false, 0, 100};
  const lobby::ResultadoPartida fraca{true, true, 1, 99};
  const lobby::ResultadoPartida saiu{false, true, 9, 900};
  EXPECT_FALSE(economia->contarPartida(j, fraca));
  EXPECT_FALSE(economia->contarPartida(j, saiu));
  EXPECT_EQ(contas->perfil(j).caixas.progresso, 0);
  EXPECT_FALSE(economia->contarPartida(j, valida));
  EXPECT_FALSE(economia->contarPartida(j, porDano));
  EXPECT_TRUE(economia->contarPartida(j, valida));
  auto p = contas->perfil(j);
  EXPECT_EQ(p.caixas.fechadas, 2);  // the starting box and this one
  EXPECT_EQ(p.caixas.progresso, 0);
  EXPECT_EQ(p.caixas.hoje, 1);
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(economia->contarPartida(j, valida));
  EXPECT_TRUE(economia->contarPartida(j, valida));
  // The day's two are earned: the count stops one short of a box.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(economia->contarPartida(j, valida));
  p = contas->perfil(j);
  EXPECT_EQ(p.caixas.fechadas, 3);
  EXPECT_EQ(p.caixas.progresso, 2);
  EXPECT_EQ(p.caixas.hoje, 2);
  agora += 24 * hora;
  // No match has been played since midnight, so the daily count is already zero on reading. The
  // progress of 2 is kept, which is why a single match then completes a box.
  EXPECT_EQ(contas->perfil(j).caixas.hoje, 0);
  EXPECT_TRUE(economia->contarPartida(j, valida));
  const auto lista = *api::ListaCaixas::de(corpoDe(pedir("GET", "/api/caixas", t))).valor;
  // The starting box, two from the first day and one from today.
  ASSERT_EQ(lista.caixas.size(), 4u);
  EXPECT_EQ(lista.caixas.front().ganha, agora);  // newest first
}

TEST_P(EconomiaNoTempo, TodaysMissionsAdvanceClaimOnceAndRerollOnce) {
  const std::string t = contas->criar();
  const std::int64_t j = contas->autenticar(t)->id;
  auto m = missoes(t);
  ASSERT_EQ(m.dados.missoes.size(), 3u);
  EXPECT_TRUE(m.dados.trocaDisponivel);
  // The renewal is at the next midnight UTC, not 24 hours after the missions were first read.
  EXPECT_EQ(m.dados.renovaEm, inicio + 24 * hora);
  EXPECT_EQ(m.dados.nivel.nivel, 1);
  EXPECT_EQ(m.dados.passe.tiers.size(), 30u);
  EXPECT_EQ(m.dados.passe.xpPorNivel, 300);
  EXPECT_EQ(m.dados.passe.acabaEm, inicio + 31 * 24 * hora);  // 1 April
  const Json primeira = api::ReclamarMissao{m.dados.missoes[0].slot}.toJson();
  EXPECT_EQ(pedir("POST", "/api/missoes/reclamar", t, primeira).estado, 409);  // not done

  // Enough matches finish every kind of mission.
  for (int i = 0; i < 5; ++i) economia->contarPartida(j, {true, true, 6, 500});
  m = missoes(t);
  for (const auto& x : m.dados.missoes) {
    EXPECT_TRUE(x.feita) << x.nome;
    EXPECT_EQ(x.progresso, x.meta) << x.nome;  // capped at the target
  }
  // Only the three missions count here: the matches gave 250 XP and the first pass tier needs 300.
  EXPECT_EQ(contas->perfil(j).porReclamar, 3);
  // Reroll: only an unfinished mission, and once a day.
  const Json trocar = api::TrocarMissao{m.dados.missoes[0].slot}.toJson();
  // The reroll of the day is still unused, so it is the finished mission that causes the refusal.
  EXPECT_EQ(pedir("POST", "/api/missoes/trocar", t, trocar).estado, 409);

  const auto moedas = contas->perfil(j).moeda;
  const auto r = pedir("POST", "/api/missoes/reclamar", t, primeira);
  ASSERT_EQ(r.estado, 200) << r.corpo;
  const auto ganho = *api::MissaoReclamada::de(corpoDe(r)).valor;
  EXPECT_EQ(ganho.ganho.moeda, m.dados.missoes[0].moeda);
  EXPECT_EQ(ganho.ganho.xp, m.dados.missoes[0].xp);
  EXPECT_TRUE(ganho.missoes.dados.missoes[0].reclamada);
  EXPECT_EQ(contas->perfil(j).moeda, moedas + m.dados.missoes[0].moeda);
  // Two missions left, and the claim's XP (250 from the matches before it) reached the pass's first tier.
  EXPECT_EQ(contas->perfil(j).porReclamar, 3);
  EXPECT_EQ(ganho.missoes.dados.passe.nivel, 1);
  EXPECT_EQ(pedir("POST", "/api/missoes/reclamar", t, primeira).estado, 409);
  EXPECT_EQ(contas->perfil(j).moeda, moedas + m.dados.missoes[0].moeda);
  // A well-formed number with no such mission is 404, while a value that is not a number is 400.
  EXPECT_EQ(pedir("POST", "/api/missoes/reclamar", t, Json{{"missao", 99}}).estado, 404);
  EXPECT_EQ(pedir("POST", "/api/missoes/reclamar", t, Json{{"missao", "1x"}}).estado, 400);

  // A new day: new missions, a new reroll, used once.
  agora += 24 * hora;
  m = missoes(t);
  for (const auto& x : m.dados.missoes) EXPECT_EQ(x.progresso, 0);
  const Json trocarHoje = api::TrocarMissao{m.dados.missoes[1].slot}.toJson();
  const auto tr = pedir("POST", "/api/missoes/trocar", t, trocarHoje);
  ASSERT_EQ(tr.estado, 200) << tr.corpo;
  const auto depois = *api::Missoes::de(corpoDe(tr)).valor;
  EXPECT_FALSE(depois.dados.trocaDisponivel);
  // The new mission takes the old one's place in the list, so the same index is compared. Asking
  // again for that slot fails because the day's reroll is spent.
  EXPECT_NE(depois.dados.missoes[1].nome, m.dados.missoes[1].nome);
  EXPECT_EQ(pedir("POST", "/api/missoes/trocar", t, trocarHoje).estado, 409);
}

TEST_P(EconomiaNoTempo, ThePassGivesABoxOrCoinsPerTierReachedAndANewSeasonStartsOver) {
  const std::string t = contas->criar();
  const std::int64_t j = contas->autenticar(t)->id;
  missoes(t);  // the season begins for this player
  // 1650 XP at 300 per tier is 5 full tiers and 150 towards the sixth.
  sql("UPDATE jogadores SET passe_xp = 1650 WHERE id = $1", {j});
  auto m = missoes(t);
  EXPECT_EQ(m.dados.passe.nivel, 5);
  EXPECT_EQ(m.dados.passe.xpNivel, 150);
  // The list counts from 0, so tiers[4] is tier 5, the last one reached, and tiers[5] is the first
  // still locked.
  EXPECT_TRUE(m.dados.passe.tiers[4].desbloqueado);
  EXPECT_TRUE(m.dados.passe.tiers[4].caixa);
  EXPECT_FALSE(m.dados.passe.tiers[5].desbloqueado);
  EXPECT_EQ(contas->perfil(j).porReclamar, 5);

  const auto moedas = contas->perfil(j).moeda;
  const auto um = pedir("POST", "/api/passe/reclamar", t, api::ReclamarPasse{1}.toJson());
  ASSERT_EQ(um.estado, 200) << um.corpo;
  const auto g1 = *api::PasseReclamado::de(corpoDe(um)).valor;
  EXPECT_FALSE(g1.caixa);
  EXPECT_EQ(g1.moeda, 25);
  EXPECT_EQ(contas->perfil(j).moeda, moedas + 25);
  const auto cinco = pedir("POST", "/api/passe/reclamar", t, api::ReclamarPasse{5}.toJson());
  ASSERT_EQ(cinco.estado, 200);
  EXPECT_TRUE(api::PasseReclamado::de(corpoDe(cinco)).valor->caixa);
  // The starting box plus the one from tier 5. That tier gave a box instead of coins, so the
  // balance checked below is still only 25 up.
  EXPECT_EQ(contas->perfil(j).caixas.fechadas, 2);
  struct Caso {
    Json corpo;
    int estado;
  };
  // In order: already claimed, not reached yet, past the last of 30 tiers, below the first, and a
  // string where a number is due. The first two are refused by the player's state, the next two
  // name no tier.
  for (const Caso& c : {Caso{api::ReclamarPasse{1}.toJson(), 409}, Caso{api::ReclamarPasse{6}.toJson(), 409},
                        Caso{api::ReclamarPasse{31}.toJson(), 404}, Caso{api::ReclamarPasse{0}.toJson(), 404},
                        Caso{Json{{"nivel", "2"}}, 400}})
    EXPECT_EQ(pedir("POST", "/api/passe/reclamar", t, c.corpo).estado, c.estado) << c.corpo;
  EXPECT_EQ(contas->perfil(j).moeda, moedas + 25);
  m = missoes(t);
  EXPECT_TRUE(m.dados.passe.tiers[0].reclamado);
  EXPECT_FALSE(m.dados.passe.tiers[1].reclamado);

  // The first millisecond of April already belongs to the new season. XP and claims are both gone,
  // so tier 1 is refused as not reached, not as claimed.
  agora = inicio + 31 * 24 * hora;  // April
  m = missoes(t);
  EXPECT_EQ(m.dados.passe.nivel, 0);
  EXPECT_FALSE(m.dados.passe.tiers[0].reclamado);
  EXPECT_EQ(pedir("POST", "/api/passe/reclamar", t, api::ReclamarPasse{1}.toJson()).estado, 409);
}

TEST_P(EconomiaNoTempo, TheLeagueFollowsPointsAndLegendIsTheTop) {
  const std::string a = contas->criar();
  const std::string b = contas->criar();
  const std::string c = contas->criar();
  const std::string d = contas->criar();
  // Points are written directly: a has 2600, b and c tie on 800, and d keeps what a new account
  // starts with.
  sql("UPDATE jogadores SET rp = $1 WHERE id = $2", {std::int64_t{2600}, contas->autenticar(a)->id});
  sql("UPDATE jogadores SET rp = $1 WHERE id = $2", {std::int64_t{800}, contas->autenticar(b)->id});
  sql("UPDATE jogadores SET rp = $1 WHERE id = $2", {std::int64_t{800}, contas->autenticar(c)->id});
  const auto tabela = [&](const std::string& t) {
    return *api::TabelaLiga::de(corpoDe(pedir("GET", "/api/liga", t))).valor;
  };
  const auto ta = tabela(a);
  EXPECT_EQ(ta.liga.nome, "Legend");
  EXPECT_EQ(ta.liga.posicao, 1);
  // The top league has no next threshold, so the field is empty rather than zero.
  EXPECT_EQ(ta.liga.proxima, std::nullopt);
  EXPECT_EQ(ta.liga.multiplicador, 3.0);
  const auto tc = tabela(c);
  EXPECT_EQ(tc.liga.nome, "Gold");
  EXPECT_EQ(tc.liga.posicao, 3);  // ties go by account age
  // 800 points fall between Gold's floor of 700 and the next league's 1200.
  EXPECT_EQ(tc.liga.rpMin, 700);
  EXPECT_EQ(tc.liga.proxima, 1200);
  EXPECT_EQ(tc.liga.vantagemPct, 80);
  EXPECT_EQ(tabela(d).liga.posicao, 4);
  // d is given position 4 of its own but is not in the ranking, which holds only the three players
  // whose points were set.
  ASSERT_EQ(ta.ranking.size(), 3u);
  EXPECT_EQ(ta.ranking[0].liga, "Legend");
  EXPECT_EQ(ta.ranking[1].id, contas->autenticar(b)->id);
  EXPECT_EQ(ta.ranking[2].rp, 800);
  EXPECT_EQ(ta.ranking[2].posicao, 3);
  // The profile and the league table must name the same league for a player.
  EXPECT_EQ(contas->perfil(contas->autenticar(c)->id).liga.nome, "Gold");
}

}  // namespace
}  // namespace skirmara::teste
