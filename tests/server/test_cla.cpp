// Clans and moderation over REST against the real server: the main paths, the leader's rights,
// invite-only and full clans, and the block list and reports.
#include "test_canal_comum.h"

namespace skirmara::teste {
namespace {

using Json = nlohmann::json;

// Sends clan and moderation requests from several accounts to a real lobby and checks the status
// codes along with the state read back afterwards. Each test starts on a fresh database, so lists
// and counts begin empty, and its steps build on one another: who leads, who is a member and
// whether the clan is open decide the later answers. Where REST offers no way in, naBase opens the
// same database from the test process to change a limit or count rows.
TEST_P(CanalReal, AClanIsCreatedFoundJoinedPassesLeadershipAndEnds) {
  const Conta a = novaConta(), b = novaConta();
  struct Recusado {
    Json corpo;
    int estado;
  };
  // Each body breaks one rule: a name of two letters, a lower-case tag, a tag of seven letters,
  // and a missing "aberto".
  const Recusado maus[] = {
      {{{"nome", "ab"}, {"tag", "NOX"}, {"aberto", true}}, 400},
      {{{"nome", "Night Owls"}, {"tag", "nox"}, {"aberto", true}}, 400},
      {{{"nome", "Night Owls"}, {"tag", "TOOLONG"}, {"aberto", true}}, 400},
      {{{"nome", "Night Owls"}, {"tag", "NOX"}}, 400},
  };
  for (const auto& m : maus) EXPECT_EQ(post("/api/clas", m.corpo, a.token).estado, m.estado) << m.corpo;

  const auto criado = post("/api/clas", {{"nome", "Night Owls"}, {"tag", "NOX"}, {"aberto", true}}, a.token);
  ASSERT_EQ(criado.estado, 200) << criado.corpo;
  const Json cla = criado.json()["cla"];
  EXPECT_EQ(cla["souLider"], true);
  EXPECT_TRUE(cla["codigo"].is_string());
  // The tag is new, so the conflict can only come from the name, which is compared without regard
  // to case.
  EXPECT_EQ(post("/api/clas", {{"nome", "night owls"}, {"tag", "NO2"}, {"aberto", true}}, b.token).estado,
            409);
  EXPECT_EQ(post("/api/clas", {{"nome", "Other"}, {"tag", "NOX"}, {"aberto", true}}, b.token).estado, 409);
  // Name and tag are both free here; A is refused because it already has a clan.
  EXPECT_EQ(post("/api/clas", {{"nome", "Second"}, {"tag", "SEC"}, {"aberto", true}}, a.token).estado, 409);

  // "owl" is found inside "Night Owls", so the search ignores case and does not need the start of
  // the name.
  const auto achados = get("/api/clas?q=owl", b.token).json()["clas"];
  ASSERT_EQ(achados.size(), 1u);
  EXPECT_EQ(achados[0]["membros"], 1);
  EXPECT_TRUE(get("/api/clas?q=zzz", b.token).json()["clas"].empty());
  // "%zz" is not a valid percent escape.
  EXPECT_EQ(get("/api/clas?q=%zz", b.token).estado, 400);
  EXPECT_EQ(get("/api/clas?q=%C3", b.token).estado, 400);  // not UTF-8: refused before the database sees it
  // An overlong query must still get a normal list, whatever it holds, and not an error.
  EXPECT_TRUE(get("/api/clas?q=" + std::string(300, 'o'), b.token).json()["clas"].is_array());

  const auto entrou = post("/api/cla/entrar", {{"id", cla["id"]}}, b.token);
  ASSERT_EQ(entrou.estado, 200) << entrou.corpo;
  EXPECT_EQ(entrou.json()["cla"]["souLider"], false);
  EXPECT_FALSE(entrou.json()["cla"].contains("codigo"));  // the leader's only
  EXPECT_EQ(entrou.json()["membros"].size(), 2u);
  EXPECT_EQ(get("/api/eu", b.token).json()["cla"]["tag"], "NOX");

  // The leader leaves: the other member leads; the last one out ends the clan.
  ASSERT_EQ(post("/api/cla/sair", Json::object(), a.token).estado, 200);
  EXPECT_TRUE(get("/api/eu", a.token).json()["cla"].is_null());
  EXPECT_EQ(get("/api/cla", b.token).json()["cla"]["souLider"], true);
  ASSERT_EQ(post("/api/cla/sair", Json::object(), b.token).estado, 200);
  EXPECT_EQ(post("/api/cla/sair", Json::object(), b.token).estado, 409);
  // An empty query filters nothing out, so an empty list means the clan is really gone.
  EXPECT_TRUE(get("/api/clas?q=", a.token).json()["clas"].empty());
  // Name and tag are free again once the clan has ended, and B, who left it, may found a new one.
  EXPECT_EQ(post("/api/clas", {{"nome", "Night Owls"}, {"tag", "NOX"}, {"aberto", false}}, b.token).estado,
            200);
}

TEST_P(CanalReal, OnlyTheLeaderRulesAndAClosedOrFullClanRefuses) {
  const Conta lider = novaConta(), membro = novaConta(), fora = novaConta();
  const auto criado = post("/api/clas", {{"nome", "Quiet"}, {"tag", "QT"}, {"aberto", false}}, lider.token);
  const Json cla = criado.json()["cla"];
  EXPECT_EQ(post("/api/cla/entrar", {{"id", cla["id"]}}, membro.token).estado, 403);  // invite only
  EXPECT_EQ(post("/api/cla/entrar", {{"codigo", "WRONG"}}, membro.token).estado, 404);
  std::string codigo = cla["codigo"];
  // The code must be accepted in lower case too. The cast to unsigned char is needed because
  // tolower is undefined for negative values.
  for (char& c : codigo) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ASSERT_EQ(post("/api/cla/entrar", {{"codigo", codigo}}, membro.token).estado, 200);

  // "c" holds the path and "b" the body. An ordinary member gets 403 for these, while a player in
  // no clan gets 409.
  const Json pedidosDoLider[] = {
      Json{{"c", "/api/cla/config"}, {"b", {{"aberto", true}}}},
      Json{{"c", "/api/cla/silenciar"}, {"b", {{"jogador", lider.id}, {"minutos", 10}}}},
      Json{{"c", "/api/cla/expulsar"}, {"b", {{"jogador", lider.id}}}},
  };
  for (const auto& p : pedidosDoLider) {
    EXPECT_EQ(post(p["c"], p["b"], membro.token).estado, 403) << p;
    EXPECT_EQ(post(p["c"], p["b"], fora.token).estado, 409) << p;
  }
  // The length of a mute is not free: 5 minutes is refused, while 0, 10 and 60 are accepted in
  // these tests.
  EXPECT_EQ(post("/api/cla/silenciar", {{"jogador", membro.id}, {"minutos", 5}}, lider.token).estado, 400);
  EXPECT_EQ(post("/api/cla/expulsar", {{"jogador", fora.id}}, lider.token).estado, 404);
  EXPECT_EQ(post("/api/cla/expulsar", {{"jogador", lider.id}}, lider.token).estado, 400);

  const auto silenciado = post("/api/cla/silenciar", {{"jogador", membro.id}, {"minutos", 60}}, lider.token);
  ASSERT_EQ(silenciado.estado, 200);
  const Json membros = silenciado.json()["membros"];
  // Compares the flag of both members, so a mute that also hit the leader would fail.
  for (const auto& m : membros) EXPECT_EQ(m["silenciado"], m["id"] == membro.id);

  // A new code retires the old one; opened, the clan takes joins by id until it is full.
  const auto novo = post("/api/cla/config", {{"novoCodigo", true}}, lider.token).json()["cla"];
  EXPECT_NE(novo["codigo"], cla["codigo"]);
  // The outsider is in no clan, so the old code itself is what gets refused.
  EXPECT_EQ(post("/api/cla/entrar", {{"codigo", cla["codigo"]}}, fora.token).estado, 404);
  ASSERT_EQ(post("/api/cla/config", {{"aberto", true}}, lider.token).json()["cla"]["aberto"], true);
  // Leader and member already make two, so this limit fills the clan without creating more
  // accounts.
  naBase([](lobby::Transacao& t) { t.executar("UPDATE clas SET max_membros = 2"); });
  const auto cheio = post("/api/cla/entrar", {{"id", cla["id"]}}, fora.token);
  EXPECT_EQ(cheio.estado, 409);
  EXPECT_EQ(cheio.erro(), "This clan is full.");
  ASSERT_EQ(post("/api/cla/expulsar", {{"jogador", membro.id}}, lider.token).estado, 200);
  // The same request as the refused one now passes, because the removal freed a place.
  EXPECT_EQ(post("/api/cla/entrar", {{"id", cla["id"]}}, fora.token).estado, 200);
  EXPECT_TRUE(get("/api/cla", membro.token).json()["cla"].is_null());
}

TEST_P(CanalReal, BlocksReportsAndTheWallet) {
  const Conta a = novaConta(), b = novaConta();
  EXPECT_EQ(post("/api/bloquear", {{"jogador", a.id}, {"bloquear", true}}, a.token).estado, 400);
  EXPECT_EQ(post("/api/bloquear", {{"jogador", 999999}, {"bloquear", true}}, a.token).estado, 404);
  // A number written as text is refused, even though it could be read as an id.
  EXPECT_EQ(post("/api/bloquear", {{"jogador", "2"}, {"bloquear", true}}, a.token).estado, 400);
  ASSERT_EQ(post("/api/bloquear", {{"jogador", b.id}, {"bloquear", true}}, a.token).estado, 200);
  // Blocking the same player again succeeds and must leave one entry in the list, not two.
  ASSERT_EQ(post("/api/bloquear", {{"jogador", b.id}, {"bloquear", true}}, a.token).estado, 200);
  const auto lista = get("/api/bloqueados", a.token).json()["bloqueados"];
  ASSERT_EQ(lista.size(), 1u);
  EXPECT_EQ(lista[0]["id"], b.id);
  EXPECT_EQ(lista[0]["nome"], "Player" + std::to_string(b.id));
  ASSERT_EQ(post("/api/bloquear", {{"jogador", b.id}, {"bloquear", false}}, a.token).estado, 200);
  EXPECT_TRUE(get("/api/bloqueados", a.token).json()["bloqueados"].empty());

  EXPECT_EQ(
      post("/api/denunciar", {{"tipo", "jogador"}, {"alvo", b.id}, {"motivo", "Cheating"}}, a.token).estado,
      200);
  EXPECT_EQ(
      post("/api/denunciar", {{"tipo", "desenho"}, {"alvo", b.id}, {"motivo", "Other"}}, a.token).estado,
      200);
  // "Rude" is not an accepted reason, unlike "Cheating" and "Other" above.
  EXPECT_EQ(post("/api/denunciar", {{"tipo", "jogador"}, {"alvo", b.id}, {"motivo", "Rude"}}, a.token).estado,
            400);
  // No chat was sent on this fresh database, so there is no message 1 to report.
  EXPECT_EQ(post("/api/denunciar", {{"tipo", "mensagem"}, {"alvo", 1}, {"motivo", "Other"}}, a.token).estado,
            404);
  int denuncias = 0;
  naBase([&](lobby::Transacao& t) {
    denuncias = static_cast<int>(t.consultar("SELECT COUNT(*) FROM denuncias").at(0).inteiro(0));
  });
  // Counted in the table itself: the two accepted reports are there and the two refused ones left
  // no row.
  EXPECT_EQ(denuncias, 2);

  // This local hides the fixture's method of the same name for the rest of the test.
  const auto ligar = post("/api/ligar", Json::object(), a.token);
  EXPECT_EQ(ligar.estado, 501);
  EXPECT_FALSE(ligar.erro().empty());
  // Unlinking succeeds even though no wallet was ever linked.
  EXPECT_EQ(post("/api/desligar", Json::object(), a.token).estado, 200);
  EXPECT_EQ(pedir(porta, "PUT", "/api/clas", std::string("{}"), a.token).estado, 405);

  // Deleting an account takes its blocks, reports and clan place with it; its clan lives on.
  ASSERT_EQ(post("/api/bloquear", {{"jogador", b.id}, {"bloquear", true}}, a.token).estado, 200);
  const auto criado = post("/api/clas", {{"nome", "Brief"}, {"tag", "BR"}, {"aberto", true}}, b.token);
  ASSERT_EQ(criado.estado, 200);
  const Conta c = novaConta();
  // C has to join before B's account goes, since B leads and leadership needs someone to pass to.
  ASSERT_EQ(post("/api/cla/entrar", {{"id", criado.json()["cla"]["id"]}}, c.token).estado, 200);
  ASSERT_EQ(post("/api/conta/apagar", Json::object(), b.token).estado, 200);
  // The entry belonged to A, but it goes when the blocked account is deleted.
  EXPECT_TRUE(get("/api/bloqueados", a.token).json()["bloqueados"].empty());
  const auto restante = get("/api/cla", c.token).json();
  EXPECT_EQ(restante["cla"]["souLider"], true);
  EXPECT_EQ(restante["membros"].size(), 1u);
  EXPECT_EQ(post("/api/conta/apagar", Json::object(), a.token).estado, 200);
}

}  // namespace
}  // namespace skirmara::teste
