// The preparation screen against the test lobby and a room peer: texts, power bands, the queue and rooms.
#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "platform/preferencias.h"
#include "rede/cliente_sala.h"
#include "support/ecras_acesso.h"
#include "support/sala_teste.h"
#include "support/sessao_teste.h"
#include "ui/app_shell.h"
#include "ui/ecras/ecra_inventario.h"
#include "ui/ecras/ecra_jogo.h"
#include "ui/ecras/ecra_menu.h"
#include "ui/ecras/ecra_preparacao.h"
#include "ui/kit/acoes.h"
#include "ui/kit/avisos.h"
#include "ui/kit/cartas.h"
#include "ui/kit/controles.h"
#include "ui/kit/paginas.h"

using namespace skirmara;
using namespace skirmara::teste;
using Json = nlohmann::json;

namespace {

// The preparation screen on top of the menu, on a session of its own.
struct Preparacao {
  // The app holds a reference to the session in here, so this member is declared before app and
  // outlives it.
  AmbienteSessao a;
  std::unique_ptr<SkirmaraApp> app;
  SalaTeste sala;
  // Set by abrir and replaced on each call. avisoAtual reads the notices of this screen, so it
  // needs abrir to have run first.
  EcraPreparacao* ecra = nullptr;

  // Prepares the profile answer, the session and the app window, but does not start the session. A
  // test that needs the lobby channel calls a.arrancarLigado() itself; without that call the
  // screen has neither a profile nor a connection.
  explicit Preparacao(const Json& perfil = Json{{"id", 7}, {"nome", "Ana"}, {"termos", true}}) {
    a.lobby.rota("GET", QStringLiteral("/api/eu"), Resposta::de(perfil));
    a.criar();
    app = std::make_unique<SkirmaraApp>(*a.sessao);
    app->resize(900, 800);
    app->show();
  }
  // Members die in reverse order, which would destroy sala and enderecos before app. Resetting app
  // first takes the screens down while the room peer, the session and the clock they refer to
  // still exist.
  ~Preparacao() { app.reset(); }

  // Builds a new screen on each call and puts it on top of the page stack. Without prefs it uses
  // the session's own preferences, so what one screen stores there can be read by the next one
  // opened in the same test.
  EcraPreparacao& abrir(bool online, Preferencias* prefs = nullptr) {
    // The factory is replaced before the screen is pushed, so no game can open through the default
    // one. It captures this, so the fixture must outlive the screen.
    ecra = new EcraPreparacao(online, *a.sessao, a.relogio, prefs ? *prefs : a.preferencias);
    // Rooms of this test are served by its own room peer.
    ecra->setFabricaOnline([this](const QUrl& url, const QString& modo) -> std::unique_ptr<FonteJogo> {
      enderecos.push_back(url);
      return std::make_unique<FonteOnline>(sala.url(), modo, a.relogio);
    });
    app->pilha()->empurrar(ecra);
    return *ecra;
  }
  // Null whenever the top page is not a game, so the tests can poll it to learn when a game has
  // opened.
  EcraJogo* jogo() const { return qobject_cast<EcraJogo*>(app->pilha()->topo()); }
  // Searches the whole app rather than the top page, so a second game hidden under the first would
  // be counted too.
  int jogosAbertos() const { return static_cast<int>(app->findChildren<EcraJogo*>().size()); }
  QString avisoAtual() {
    auto* av = kit::Avisos::de(ecra);
    return av ? av->atual() : QString();
  }

  // The addresses the screen asked for, in order. The connection itself goes to sala.url(), so
  // this list is the only record of which room was chosen.
  std::vector<QUrl> enderecos;
};

// The condition is never true, so the wait lasts the full time. It serves checks that something
// did not happen, where returning early would prove nothing.
void espera(int ms = 30) {
  esperarAte([] { return false; }, ms);
}

// A character card with a health bonus and any weapon card, from the catalogue.
std::pair<const Carta*, const Carta*> cartasDeTeste() {
  const Carta* personagem = nullptr;
  const Carta* arma = nullptr;
  for (const auto& c : catalogo::cartas()) {
    // The health bonus is required: with a card that leaves health alone, the league's share of
    // the advantages would not show in the loadout's health.
    if (!personagem && c.lugar == "personagem" && c.vidaPct > 0) personagem = &c;
    if (!arma && c.lugar == "arma") arma = &c;
  }
  // Either pointer is null when the catalogue has no such card, so callers assert both before
  // using them.
  return {personagem, arma};
}

}  // namespace

// Each band includes its lower limit and ends just before the next: 7.99 is still Bronze and 8 is
// Silver. Zero and negative power both count as having no cards.
TEST(Preparacao, PowerBandsAndQueueClock) {
  struct {
    double poder;
    const char* faixa;
  } faixas[] = {{-1, "No cards"}, {0, "No cards"}, {0.1, "Bronze"}, {7.99, "Bronze"}, {8, "Silver"},
                {15.9, "Silver"}, {16, "Gold"},    {23.9, "Gold"},  {24, "Legend"},   {80, "Legend"}};
  for (const auto& f : faixas) EXPECT_EQ(faixaPoder(f.poder), QString::fromLatin1(f.faixa)) << f.poder;
  // Seconds are cut, not rounded, so 9,999 ms still reads 0:09. Minutes have no leading zero and
  // may take two digits, as in 10:00 for 600,500 ms.
  struct {
    qint64 ms;
    const char* texto;
  } relogios[] = {{0, "0:00"}, {9'000, "0:09"}, {9'999, "0:09"}, {75'000, "1:15"}, {600'500, "10:00"}};
  for (const auto& r : relogios) EXPECT_EQ(relogioFila(r.ms), QString::fromLatin1(r.texto)) << r.ms;
}

// The session is never started here, so this is the form as it looks before any profile or
// inventory has arrived.
TEST(Preparacao, TrainingFormWithoutInventoryShowsEmptySlotsAndNoPower) {
  Preparacao t;
  auto& e = t.abrir(false);
  EXPECT_EQ(e.titulo(), QStringLiteral("Training 3 vs 3"));
  EXPECT_FALSE(e.moedas()->isVisibleTo(t.app.get()));  // no profile yet
  EXPECT_EQ(e.descricao()->text(),
            QStringLiteral("Card advantages count in full; teams are matched by power."));
  // The order of the slots is fixed, and other tests rely on it: index 0 is the character and
  // index 1 the weapon.
  ASSERT_EQ(e.tiles().size(), 7u);
  const char* nomes[] = {"Character", "Weapon", "Helmet", "Vest", "Armour", "Pants", "Boots"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_FALSE(e.tiles()[i]->carta().has_value());
    // An empty slot is highlighted just as an NFT card is, so the highlight alone does not tell
    // the two apart; the card or the tooltip does.
    EXPECT_TRUE(e.tiles()[i]->destaque());
    EXPECT_EQ(e.tiles()[i]->toolTip(), QString::fromLatin1(nomes[i]) + QStringLiteral(": empty"));
  }
  // A default loadout supplies the expected weapon name, so the check follows the catalogue
  // instead of repeating the name. Health 100.0 and speed 230 are the values with no cards at all.
  const Equipamento vazio;
  EXPECT_EQ(e.resumo1()->text(),
            QString::fromStdString(vazio.tipoArma().nome) + QStringLiteral(" · Health 100.0 · Speed 230"));
  EXPECT_EQ(e.resumo2()->text(),
            QStringLiteral("Power 0.0 (No cards) — you play with and against players of similar power."));
  EXPECT_EQ(e.acao()->text(), QStringLiteral("Play"));
  // Training can start without a session, while the editor stays closed until there is one.
  EXPECT_TRUE(e.acao()->isEnabled());
  EXPECT_FALSE(e.editar()->isEnabled());
  EXPECT_EQ(
      e.rodape()->text(),
      QStringLiteral("Training uses your current loadout against bots. Nothing is earned in training."));
}

TEST(Preparacao, CompetitiveCountsTheLeagueShareOfAdvantages) {
  const auto [personagem, arma] = cartasDeTeste();
  ASSERT_TRUE(personagem && arma);
  Preparacao t({{"id", 7},
                {"termos", true},
                {"cartasLivres", true},
                {"liga", {{"nome", "Gold"}, {"rp", 340}, {"vantagemPct", 60}}}});
  // The route is in place before the session starts and the screen opens, because the count below
  // allows a single inventory request.
  t.a.lobby.rota("GET", QStringLiteral("/api/inventario"),
                 Resposta::de({{"lugares",
                                {{"ativo", 0},
                                 {"conjuntos",
                                  {{{"personagem", {{"modelo", personagem->id}, {"origem", "nft"}}},
                                    {"arma", {{"modelo", arma->id}, {"origem", "jogo"}}}}}}}}}));
  ASSERT_TRUE(t.a.arrancarLigado());
  auto& e = t.abrir(true);
  // The inventory arrives after the screen is shown, so the first tile's card marks the point from
  // which the texts can be checked.
  ASSERT_TRUE(esperarAte([&] { return e.tiles()[0]->carta().has_value(); }));
  EXPECT_EQ(t.a.lobby.contar(QStringLiteral("/api/inventario")), 1);

  // The NFT card gets the thick border, the game item the thin one; both name their origin.
  EXPECT_TRUE(e.tiles()[0]->destaque());
  EXPECT_EQ(e.tiles()[0]->toolTip(), QStringLiteral("Character: ") +
                                         QString::fromStdString(personagem->nome) + QStringLiteral(" (NFT)"));
  EXPECT_FALSE(e.tiles()[1]->destaque());
  EXPECT_EQ(e.tiles()[1]->toolTip(),
            QStringLiteral("Weapon: ") + QString::fromStdString(arma->nome) + QStringLiteral(" (game item)"));
  EXPECT_EQ(e.rodape()->text(),
            QStringLiteral("Valid matches give coins (×1 in your league) and progress to a free "
                           "box. Empty places are filled with bots."));

  const Equipamento eq = e.equipamento();
  // Until the mode is changed, this line gives the power, as in training; competitive mode
  // replaces it with the league.
  EXPECT_TRUE(e.resumo2()->text().startsWith(QStringLiteral("Power ") + QString::number(eq.poder(), 'f', 1)));
  // Moving the selector and emitting its signal together play the part of a player choosing the
  // second mode.
  e.seletorModo()->setSelecionado(1);
  emit e.seletorModo()->escolhido(1);
  EXPECT_EQ(e.modo(), Modo::competitivo);
  // The profile's vantagemPct of 60 becomes a factor of 60 / 100 = 0.6.
  EXPECT_DOUBLE_EQ(EcrasAcesso::fator(e), 0.6);
  const Loadout lo = eq.loadout(0.6);
  // Guards the next check: if health were the same at 0.6 and at 1, the text could not show
  // whether the reduced share was applied.
  ASSERT_NE(lo.vidaMax, eq.loadout(1).vidaMax);
  EXPECT_EQ(e.resumo1()->text(), QString::fromStdString(eq.tipoArma().nome) + QStringLiteral(" · Health ") +
                                     QString::number(lo.vidaMax, 'f', 1) + QStringLiteral(" · Speed ") +
                                     QString::number(lo.velocidade, 'f', 0));
  EXPECT_EQ(e.resumo2()->text(), QStringLiteral("Gold league · 340 RP · card advantages count 60%"));
  EXPECT_EQ(e.descricao()->text(),
            QStringLiteral("Ranked by league. Card advantages are reduced in higher leagues — "
                           "skill matters more."));
}

// "Edit" opens the loadout editor once, however often it is pressed, and its closing reloads the loadout.
TEST(Preparacao, EditOpensOneLoadoutEditorAndItsClosingReloads) {
  const auto [personagem, arma] = cartasDeTeste();
  ASSERT_TRUE(personagem && arma);
  Preparacao t;
  ASSERT_TRUE(t.a.arrancarLigado());
  auto& e = t.abrir(false);
  // The first of three inventory requests, made by this screen. Each is awaited in turn so that
  // the counts can be matched to their causes.
  ASSERT_TRUE(esperarAte([&] { return t.a.lobby.contar(QStringLiteral("/api/inventario")) == 1; }));
  ASSERT_TRUE(e.editar()->isEnabled());
  e.editar()->click();
  e.editar()->click();
  auto* inv = qobject_cast<EcraInventario*>(t.app->pilha()->topo());
  ASSERT_TRUE(inv);
  EXPECT_EQ(inv->aba(), 0);
  EXPECT_EQ(t.app->findChildren<EcraInventario*>().size(), 1u);
  // The editor makes the second request itself. Waiting for it before the route changes ensures
  // that the new loadout can only reach the screen through the reload on closing.
  ASSERT_TRUE(esperarAte([&] { return t.a.lobby.contar(QStringLiteral("/api/inventario")) == 2; }));

  // The editor changed the loadout; back on this screen the new one shows.
  t.a.lobby.rota("GET", QStringLiteral("/api/inventario"),
                 Resposta::de({{"lugares",
                                {{"ativo", 0},
                                 {"conjuntos", {{{"arma", {{"modelo", arma->id}, {"origem", "jogo"}}}}}}}}}));
  inv->fechar();
  // Waiting for the card and for the end of the running action makes sure that the reload is
  // complete before the requests are counted.
  ASSERT_TRUE(esperarAte([&] { return e.tiles()[1]->carta().has_value() && !e.acoes()->ocupado(); }));
  EXPECT_EQ(t.a.lobby.contar(QStringLiteral("/api/inventario")), 3);
  EXPECT_EQ(e.tiles()[1]->carta()->id, arma->id);
  EXPECT_FALSE(e.tiles()[1]->destaque());  // a game item: the thin border
}

TEST(Preparacao, QueueShowsItsClockAndCancelLeavesIt) {
  Preparacao t;
  ASSERT_TRUE(t.a.arrancarLigado());
  auto& e = t.abrir(true);
  EXPECT_EQ(e.titulo(), QStringLiteral("Play online · 3 vs 3"));
  ASSERT_TRUE(e.acao()->isEnabled());
  EXPECT_EQ(e.acao()->text(), QStringLiteral("Find match"));
  // The mode is chosen before queueing because the request carries it, and the selector is locked
  // once the player is in the queue.
  e.seletorModo()->setSelecionado(1);
  emit e.seletorModo()->escolhido(1);

  e.acao()->click();
  ASSERT_TRUE(esperarAte([&] { return t.a.lobby.framesDoTipo("fila").size() == 1; }));
  EXPECT_EQ(t.a.lobby.framesDoTipo("fila")[0], (Json{{"t", "fila"}, {"modo", "competitivo"}}));
  // The lobby confirms the place in the queue. The message arrives later than this call, so the
  // bar is awaited rather than checked at once.
  t.a.lobby.enviar(Json{{"t", "fila"}, {"estado", "dentro"}});
  ASSERT_TRUE(esperarAte([&] { return e.naFila()->isVisibleTo(t.app.get()); }));
  EXPECT_FALSE(e.acao()->isVisibleTo(t.app.get()));
  EXPECT_FALSE(e.seletorModo()->isEnabled());
  EXPECT_FALSE(e.editar()->isEnabled());
  EXPECT_EQ(e.naFila()->texto(), QStringLiteral("Searching for players… 0:00"));

  // The test clock moves only when told to, so the texts are exact: 9,000 ms gives 0:09, and
  // another 66,000 ms makes 75,000 ms, or 1:15.
  t.a.relogio.avancar(9'000);
  EXPECT_EQ(e.naFila()->texto(), QStringLiteral("Searching for players… 0:09"));
  t.a.relogio.avancar(66'000);
  EXPECT_EQ(e.naFila()->texto(), QStringLiteral("Searching for players… 1:15"));

  // The test sends no reply to the request to leave: the button and the selector come back on the
  // cancel alone.
  e.naFila()->cancelar()->click();
  ASSERT_TRUE(esperarAte([&] { return t.a.lobby.framesDoTipo("sair_fila").size() == 1; }));
  EXPECT_TRUE(e.acao()->isVisibleTo(t.app.get()));
  EXPECT_TRUE(e.seletorModo()->isEnabled());
}

TEST(Preparacao, WithoutTheLobbyChannelFindMatchWaitsAndSearchingWarns) {
  Preparacao t;
  auto& e = t.abrir(true);
  EXPECT_FALSE(e.acao()->isEnabled());
  EXPECT_EQ(e.acao()->text(), QStringLiteral("Connecting to server…"));
  // The button is disabled, so the search is called directly to reach the warning behind it. No
  // queue request may go out either.
  EcrasAcesso::procurar(e);
  EXPECT_EQ(t.avisoAtual(), QStringLiteral("Not connected to the server yet. Try again in a moment."));
  EXPECT_TRUE(t.a.lobby.framesDoTipo("fila").empty());
}

TEST(Preparacao, LobbyErrorsShowAsNotices) {
  Preparacao t;
  ASSERT_TRUE(t.a.arrancarLigado());
  t.abrir(true);
  // The lobby's error text is shown word for word.
  t.a.lobby.enviar(Json{{"t", "erro"}, {"erro", "Queue closed for maintenance."}});
  ASSERT_TRUE(esperarAte([&] { return t.avisoAtual() == QStringLiteral("Queue closed for maintenance."); }));
}

TEST(Preparacao, TwoRoomAssignmentsOpenOneGameAndAnotherQueuesAgain) {
  Preparacao t;
  ASSERT_TRUE(t.a.arrancarLigado());
  auto& e = t.abrir(true);
  // The space in the ticket cannot stand in a URL as it is, so the address compared below also
  // covers its encoding.
  const Json sala = {{"t", "sala"}, {"sala", "r1"}, {"bilhete", "b 1"}, {"modo", "casual"}};
  t.a.lobby.enviar(sala);
  t.a.lobby.enviar(Json{{"t", "sala"}, {"sala", "r2"}, {"bilhete", "b2"}, {"modo", "casual"}});
  ASSERT_TRUE(esperarAte([&] { return t.jogo() != nullptr; }));
  // A second game would open a little after the first, so the count is taken only after a pause.
  espera(100);
  EXPECT_EQ(t.jogosAbertos(), 1);
  ASSERT_EQ(t.enderecos.size(), 1u);
  // The first assignment wins: the one address asked for is that of r1, and r2 is dropped.
  EXPECT_EQ(t.enderecos[0], t.a.sessao->urlSala(*protocolo::lobby::Sala::de(sala)));
  // Stays true for as long as the game is open, and must fall back to false before another room
  // can be entered.
  EXPECT_TRUE(e.aEntrar());
  ASSERT_TRUE(esperarAte([&] { return t.sala.ligacoes() == 1; }));

  // The game closes with "outra": the profile is refreshed and the player queued again at once.
  const int perfis = t.a.lobby.contar(QStringLiteral("/api/eu"));
  EcrasAcesso::fecharUmaVez(*t.jogo(), QStringLiteral("outra"));
  ASSERT_TRUE(esperarAte([&] { return t.a.lobby.framesDoTipo("fila").size() == 1; }));
  EXPECT_FALSE(e.aEntrar());
  ASSERT_TRUE(esperarAte([&] { return t.a.lobby.contar(QStringLiteral("/api/eu")) == perfis + 1; }));

  // Without "outra" the screen waits for the player.
  t.a.lobby.enviar(sala);
  // The same assignment opens a game again, which shows that closing the first one released the
  // screen.
  ASSERT_TRUE(esperarAte([&] { return t.jogo() != nullptr; }));
  EcrasAcesso::fecharUmaVez(*t.jogo());
  ASSERT_TRUE(esperarAte([&] { return !e.aEntrar(); }));
  espera(100);
  // The one request is still that of the earlier round; a second would mean the player was queued
  // without asking.
  EXPECT_EQ(t.a.lobby.framesDoTipo("fila").size(), 1u);
  EXPECT_EQ(e.acao()->text(), QStringLiteral("Find match"));
}

TEST(Preparacao, LeavingWhileQueuedLeavesTheQueue) {
  Preparacao t;
  ASSERT_TRUE(t.a.arrancarLigado());
  auto& e = t.abrir(true);
  EcrasAcesso::procurar(e);
  t.a.lobby.enviar(Json{{"t", "fila"}, {"estado", "dentro"}});
  // Leaving sends its message only for a session that is queued, so the state must have arrived
  // before the screen closes.
  ASSERT_TRUE(esperarAte([&] { return t.a.sessao->estado() == EstadoFila::dentro; }));
  e.fechar();
  ASSERT_TRUE(esperarAte([&] { return t.a.lobby.framesDoTipo("sair_fila").size() == 1; }));

  // Not queued: leaving sends nothing.
  auto& outro = t.abrir(true);
  outro.fechar();
  espera(100);
  // Still the one message from the first screen.
  EXPECT_EQ(t.a.lobby.framesDoTipo("sair_fila").size(), 1u);
}

TEST(Preparacao, TutorialRunsInTheFirstTrainingMatchOnly) {
  Preparacao t;
  auto& e = t.abrir(false);
  EXPECT_TRUE(e.tutorial());
  e.acao()->click();
  ASSERT_TRUE(esperarAte([&] { return t.jogo() != nullptr; }));
  EXPECT_TRUE(t.jogo()->tutorialAberto());
  // The match stands still while the tutorial is open, so the player loses nothing by reading it.
  EXPECT_TRUE(t.jogo()->jogo().pausado());
  EcrasAcesso::fecharUmaVez(*t.jogo());
  // Closing the match ends the tutorial on this same screen and stores that in the preferences,
  // which the next line reads back.
  ASSERT_TRUE(esperarAte([&] { return !e.tutorial(); }));
  EXPECT_EQ(t.a.preferencias.booleano(QStringLiteral("tutorial_feito")), std::optional<bool>(true));
  e.acao()->click();
  ASSERT_TRUE(esperarAte([&] { return t.jogo() != nullptr; }));
  EXPECT_FALSE(t.jogo()->tutorialAberto());
  EXPECT_FALSE(t.jogo()->jogo().pausado());
  EcrasAcesso::fecharUmaVez(*t.jogo());
  espera();
  // A newly built screen has only the stored preference to go by, so this checks that the value is
  // read as well as written.
  EXPECT_FALSE(t.abrir(false).tutorial());
}

TEST(Preparacao, TutorialEndsOnTheScreenEvenWhenThePreferenceCannotBeWritten) {
  Preparacao t;
  QTemporaryDir dir;
  // A store under a plain file can never be written.
  QFile bloqueio(dir.filePath(QStringLiteral("ficheiro")));
  ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
  bloqueio.close();
  Preferencias presa(dir.filePath(QStringLiteral("ficheiro/preferencias.ini")));
  auto& e = t.abrir(false, &presa);
  ASSERT_TRUE(e.tutorial());
  e.acao()->click();
  ASSERT_TRUE(esperarAte([&] { return t.jogo() != nullptr; }));
  EcrasAcesso::fecharUmaVez(*t.jogo());
  // The write has failed by now, so the screen itself must remember that the tutorial is over;
  // otherwise the second match would show it again.
  ASSERT_TRUE(esperarAte([&] { return !e.tutorial(); }));
  e.acao()->click();
  ASSERT_TRUE(esperarAte([&] { return t.jogo() != nullptr; }));
  EXPECT_FALSE(t.jogo()->tutorialAberto());
  EcrasAcesso::fecharUmaVez(*t.jogo());
  espera();
  // Nothing was kept, so the next opening of the screen offers the tutorial again.
  EXPECT_FALSE(presa.booleano(QStringLiteral("tutorial_feito")).value_or(false));
}
