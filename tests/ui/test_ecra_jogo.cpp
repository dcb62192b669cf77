// The game screen: overlays read from the match, the tutorial pause, the exits and the end screen.
#include <gtest/gtest.h>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>

#include "logic/treino.h"
#include "rede/cliente_sala.h"
#include "support/ecras_acesso.h"
#include "support/sala_teste.h"
#include "support/sessao_teste.h"
#include "ui/app_shell.h"
#include "ui/ecra_jogo_teste.h"
#include "ui/ecras/ecra_jogo.h"
#include "ui/ecras/moderacao.h"
#include "ui/kit/dialogos.h"
#include "ui/kit/paginas.h"

using namespace skirmara;
using namespace skirmara::teste;
using Json = nlohmann::json;

namespace {

// The condition can never hold, so this lets the full time pass. It serves the checks that nothing
// more happens, where there is no event to wait for, and gives queued work time to run.
void espera(int ms = 30) {
  esperarAte([] { return false; }, ms);
}

// Six players in id order: 0 to 2 on laranja, 3 to 5 on azul. Ids 0, 1 and 4 carry a jid (100, 101
// and 104) and the rest carry null, which the end screen test relies on when it expects menus for
// 4 and 1. Only player 4 brings a look of its own.
Json jogadores() {
  Json j = Json::array();
  for (int i = 0; i < 6; ++i)
    j.push_back(
        {{"id", i},
         {"equipa", i < 3 ? "laranja" : "azul"},
         {"nome", "P" + std::to_string(i)},
         {"vidaMax", 100},
         {"velocidade", 230},
         {"poder", 2},
         {"jid", i == 0 || i == 1 || i == 4 ? Json(100 + i) : Json(nullptr)},
         {"cos", i == 4 ? Json{{"c", 1}, {"r", 2}, {"t", 3}, {"f", std::string(96, '1')}} : Json(nullptr)}});
  return j;
}

// "eu" is 0, so the local player is P0 on laranja; a win for azul is therefore this player's
// defeat. The phase decides where a test starts: "espera" to walk through the waiting notices,
// "jogo" to begin in play.
Json ini(const char* fase = "espera") {
  return {{"t", "ini"}, {"eu", 0}, {"mapa", 0}, {"jogadores", jogadores()}, {"fase", fase}};
}

// Writes the result straight into the match instead of playing it out. The screen does not learn
// of it here: the caller must follow with atualizar() or a game update. An empty winner means a
// draw.
void terminar(Partida& p, std::optional<Equipa> vencedor) {
  p.vencedor = vencedor;
  p.estado = EstadoPartida::terminada;
}

}  // namespace

TEST(EcraJogo, TutorialMatchOpensPausedAndLetsGoStartsTheClock) {
  Jogo t;
  auto& e = t.treino(true);
  EXPECT_TRUE(e.tutorialAberto());
  EXPECT_TRUE(e.jogo().pausado());
  EXPECT_TRUE(e.tutorial()->isVisibleTo(&e));
  QStringList linhas;
  for (auto* l : e.tutorial()->findChildren<QLabel*>(QStringLiteral("linhaTutorial"))) linhas << l->text();
  // value() gives an empty string for a missing index, so a short list fails the comparison
  // instead of stopping the test run.
  EXPECT_EQ(linhas.value(0), QStringLiteral("W A S D: move"));
  EXPECT_EQ(linhas.value(1), QStringLiteral("Mouse: aim · click or Space: shoot"));
  EXPECT_EQ(linhas.size(), 6);

  e.tutorial()->botao()->click();
  EXPECT_FALSE(e.tutorialAberto());
  EXPECT_FALSE(e.jogo().pausado());
  EXPECT_FALSE(e.tutorial()->isVisibleTo(&e));
  // The flag alone would not prove that the clock runs, so the match is stepped by hand for 0.05 s
  // and its time must grow.
  const double antes = t.p().tempo;
  e.jogo().update(0.05);
  EXPECT_GT(t.p().tempo, antes);
}

TEST(EcraJogo, ScoreboardClockFeedAndRespawnFollowTheMatch) {
  // Seconds round up before they are split: 65.2 becomes 66 and reads 1:06, and 59.01 becomes 60
  // and carries into 1:00. Negative time is held at 0:00.
  struct {
    double s;
    const char* texto;
  } relogios[] = {{65.2, "1:06"}, {0, "0:00"}, {-3, "0:00"}, {180, "3:00"}, {59.01, "1:00"}, {9.5, "0:10"}};
  for (const auto& r : relogios) EXPECT_EQ(relogioPartida(r.s), QString::fromLatin1(r.texto)) << r.s;

  Jogo t;
  auto& e = t.treino();
  EXPECT_FALSE(e.tutorialAberto());
  EXPECT_EQ(e.modo()->text(), QString::fromStdString(e.fonte().rotuloModo()));
  Partida& p = t.p();
  p.tempoRestante = 65.2;
  p.placar[Equipa::laranja] = 4;
  p.placar[Equipa::azul] = 7;
  // Six kills go in, oldest first, but the feed shows four, newest first: K5 down to K2. K0 and K1
  // must drop off.
  for (int i = 0; i < 6; ++i)
    p.ultimosAbates.push_back(std::make_shared<Abate>(Abate{"K" + std::to_string(i), "V" + std::to_string(i),
                                                            i % 2 ? Equipa::azul : Equipa::laranja, 0.0, 1}));
  Soldado* eu = p.jogador();
  ASSERT_NE(eu, nullptr);
  eu->abates = 3;
  eu->mortes = 1;
  t.a.relogio.avancar(100);  // the overlays' own refresh

  // No atualizar() was called, so the values must arrive through the clock alone. Rounding up
  // leaves some room too: anything above 65 and up to 66 seconds still reads 1:06.
  EXPECT_EQ(e.placar()->textoRelogio(), QStringLiteral("1:06"));
  EXPECT_EQ(e.placar()->textoPlacar(), QStringLiteral("4 – 7"));
  EXPECT_EQ(e.placar()->linhasAbates(),
            (std::vector<QString>{QStringLiteral("K5  ✕  V5"), QStringLiteral("K4  ✕  V4"),
                                  QStringLiteral("K3  ✕  V3"), QStringLiteral("K2  ✕  V2")}));
  EXPECT_EQ(e.placar()->textoEstatisticas(), QStringLiteral("Kills 3 · Deaths 1"));
  EXPECT_FALSE(e.renascer()->isVisibleTo(&e));

  eu->vida = 0;
  // Rounded up like the clock, so 2.2 s is announced as 3.
  eu->renascerEm = 2.2;
  t.a.relogio.avancar(100);
  EXPECT_TRUE(e.renascer()->isVisibleTo(&e));
  EXPECT_EQ(e.renascer()->text(), QStringLiteral("Respawning in 3…"));
  // The player is still dead when the match ends; the end of the match must hide the respawn text
  // even so.
  terminar(p, Equipa::azul);
  e.atualizar();
  EXPECT_FALSE(e.renascer()->isVisibleTo(&e));
}

TEST(EcraJogo, TrainingExitClosesAtOnceAndEveryWayOutClosesOnce) {
  {
    Jogo t;
    auto& e = t.treino();
    QSignalSpy fechou(&e, &kit::Pagina::fechou);
    e.placar()->sair()->click();
    espera();
    EXPECT_EQ(t.dialogo(), nullptr);
    EXPECT_EQ(fechou.count(), 1);
  }
  {
    Jogo t;
    auto& e = t.treino();
    // Closing may destroy the screen, so the later ways out are tried only while this pointer
    // still finds it.
    QPointer<EcraJogo> vivo(&e);
    QSignalSpy fechou(&e, &kit::Pagina::fechou);
    // Taken before any exit, because the screen may be gone by the time the result is read.
    auto resultado = e.resultado();
    terminar(t.p(), Equipa::laranja);
    e.atualizar();
    ASSERT_NE(e.fim(), nullptr);
    e.fim()->menu()->click();
    if (vivo) e.placar()->sair()->click();
    // A second close with a different result. The first one wins: the signal count stays at 1 and
    // the result stays empty instead of becoming "outra".
    if (vivo) EcrasAcesso::fecharUmaVez(e, QStringLiteral("outra"));
    espera();
    EXPECT_EQ(fechou.count(), 1);
    // await_resume() is called directly here, not through co_await, so the result must be known to
    // have arrived first.
    ASSERT_TRUE(resultado.cumprida());
    EXPECT_EQ(resultado.await_resume(), std::nullopt);
  }
}

TEST(EcraJogo, OnlineNoticesFollowThePhaseAndOnlyPlayAsksBeforeLeaving) {
  Jogo t;
  auto& e = t.online({ini("espera")});
  ASSERT_NE(e.aviso(), nullptr);
  // Read before the room's first message has been handled, so the notice still shows the
  // connecting state.
  e.atualizar();
  EXPECT_EQ(e.aviso()->titulo(), QStringLiteral("Connecting…"));
  EXPECT_EQ(e.aviso()->linha(), QStringLiteral("Joining the match"));
  ASSERT_TRUE(esperarAte([&] { return t.fo().fase() == Fase::espera; }));
  e.atualizar();
  EXPECT_EQ(e.aviso()->titulo(), QStringLiteral("Waiting for players…"));
  EXPECT_EQ(e.aviso()->linha(), QStringLiteral("Empty places are filled with bots"));
  EXPECT_FALSE(e.aviso()->voltar()->isVisibleTo(&e));

  // The countdown also rounds up: 3.2 s left is shown as 4.
  t.sala.enviar(Json{{"t", "contagem"}, {"s", 3.2}});
  ASSERT_TRUE(esperarAte([&] { return t.fo().fase() == Fase::contagem; }));
  e.atualizar();
  EXPECT_EQ(e.aviso()->titulo(), QStringLiteral("4"));
  EXPECT_EQ(e.aviso()->linha(), QStringLiteral("Get ready"));

  t.sala.enviar(Json{{"t", "comeca"}});
  ASSERT_TRUE(esperarAte([&] { return t.fo().fase() == Fase::jogo; }));
  e.atualizar();
  EXPECT_FALSE(e.aviso()->isVisibleTo(&e));

  // In play the exit asks first; "Stay" and a dismissal keep the player in.
  e.placar()->sair()->click();
  // The question does not have to be there as soon as click() returns, so the test waits for it
  // before reading its texts.
  ASSERT_TRUE(esperarAte([&] { return t.dialogo() != nullptr; }));
  EXPECT_EQ(t.dialogo()->rotuloTitulo()->text(), QStringLiteral("Leave the match?"));
  EXPECT_EQ(t.dialogo()->rotuloTexto()->text(),
            QStringLiteral("A bot takes your place and this match will not count for boxes."));
  t.responder(QStringLiteral("Stay"));
  espera();
  EXPECT_FALSE(e.fechado());
  // Asking again after a refusal shows that "Stay" leaves the exit usable; the third click below
  // does the same for a dismissal.
  e.placar()->sair()->click();
  ASSERT_TRUE(esperarAte([&] { return t.dialogo() != nullptr; }));
  t.dialogo()->dispensar();
  espera();
  EXPECT_FALSE(e.fechado());
  e.placar()->sair()->click();
  ASSERT_TRUE(esperarAte([&] { return t.dialogo() != nullptr; }));
  // A spy counts only signals sent after it is made, so it must exist before the answer that
  // closes the screen.
  QSignalSpy fechou(&e, &kit::Pagina::fechou);
  t.responder(QStringLiteral("Leave"));
  ASSERT_TRUE(esperarAte([&] { return fechou.count() == 1; }));
}

TEST(EcraJogo, LostRoomShowsReconnectingThenDisconnectedWithBack) {
  Jogo t;
  auto& e = t.online({ini("jogo")});
  ASSERT_TRUE(esperarAte([&] { return t.fo().fase() == Fase::jogo; }));
  t.sala.largar();
  ASSERT_TRUE(esperarAte([&] { return t.fo().fase() == Fase::religa; }));
  e.atualizar();
  EXPECT_EQ(e.aviso()->titulo(), QStringLiteral("Reconnecting…"));
  EXPECT_EQ(e.aviso()->linha(), QStringLiteral("Your player keeps playing as a bot until you are back"));
  // Outside play the exit does not ask.
  t.a.relogio.avancar(500);
  // Moving the test clock by 500 ms sets off the retry; the second connection must be there before
  // the room can close it.
  ASSERT_TRUE(esperarAte([&] { return t.sala.ligacoes() == 2; }));
  // This close ends in the error phase, whereas the plain drop above led to reconnecting. The
  // error notice is the one that offers the Back button.
  t.sala.fechar(4000);
  ASSERT_TRUE(esperarAte([&] { return t.fo().fase() == Fase::erro; }));
  e.atualizar();
  EXPECT_EQ(e.aviso()->titulo(), QStringLiteral("Disconnected"));
  EXPECT_EQ(e.aviso()->linha(), QStringLiteral("Connection to the match was lost."));
  ASSERT_TRUE(e.aviso()->voltar()->isVisibleTo(&e));
  QSignalSpy fechou(&e, &kit::Pagina::fechou);
  e.aviso()->voltar()->click();
  // Checked right after the click, with no wait: Back closes the screen within the click itself
  // and asks nothing.
  EXPECT_EQ(fechou.count(), 1);
}

TEST(EcraJogo, EndScreenOrdersByKillsThenDeathsAndNamesTheMvp) {
  Jogo t;
  auto& e = t.treino();
  Partida& p = t.p();
  ASSERT_EQ(p.soldados.size(), 6u);
  // Both ties are covered. Soldiers 1 and 2 have 5 kills each, and 2 leads with 1 death against 3.
  // Soldiers 3 and 5 have none, and 5 leads with 0 deaths against 2. The full order is 2, 1, 0, 4,
  // 5, 3.
  int k[] = {2, 5, 5, 0, 1, 0}, d[] = {1, 3, 1, 2, 2, 0};
  for (int i = 0; i < 6; ++i) {
    p.soldados[i].abates = k[i];
    p.soldados[i].mortes = d[i];
  }
  p.soldados[3].cla = "ZZ";
  // Copied now because it is needed again after two restarts, to pick a winner that is not the
  // player's team.
  const Equipa minha = p.jogador()->equipa;
  terminar(p, minha);
  e.atualizar();
  ASSERT_NE(e.fim(), nullptr);
  EXPECT_EQ(e.fim()->titulo(), QStringLiteral("Victory!"));
  auto nome = [&](int i) { return QString::fromStdString(p.soldados[i].nome); };
  const QStringList linhas = e.fim()->linhas();
  ASSERT_EQ(linhas.size(), 6);
  EXPECT_EQ(linhas[0], QStringLiteral("MVP ") + nome(2) + QStringLiteral("   5 / 1"));
  EXPECT_EQ(linhas[1], nome(1) + QStringLiteral("   5 / 3"));
  EXPECT_EQ(linhas[2], nome(0) + QStringLiteral("   2 / 1"));
  EXPECT_EQ(linhas[3], nome(4) + QStringLiteral("   1 / 2"));
  EXPECT_EQ(linhas[4], nome(5) + QStringLiteral("   0 / 0"));
  EXPECT_EQ(linhas[5], QStringLiteral("[ZZ] ") + nome(3) + QStringLiteral("   0 / 2"));
  EXPECT_TRUE(e.fim()->comMenu().empty());  // training has no player menus
  EXPECT_EQ(e.fim()->progresso(), nullptr);

  // "Play again" goes on in the same screen with a fresh match.
  e.fim()->outraVez()->click();
  espera();
  EXPECT_FALSE(e.fechado());
  EXPECT_EQ(t.app->pilha()->topo(), &e);
  EXPECT_EQ(e.fim(), nullptr);
  // From the restart on, the match is fetched again through t.p(); the reference p was taken from
  // the match before it.
  EXPECT_EQ(t.p().estado, EstadoPartida::aJogar);
  EXPECT_EQ(t.p().placar[Equipa::laranja], 0);
  EXPECT_EQ(t.p().soldados[2].abates, 0);

  // A goalless draw and a lost match.
  terminar(t.p(), std::nullopt);
  e.atualizar();
  EXPECT_EQ(e.fim()->titulo(), QStringLiteral("Draw"));
  // With a draw and a fresh table without kills, no row may carry the MVP mark.
  for (const auto& l : e.fim()->linhas()) EXPECT_FALSE(l.startsWith(QStringLiteral("MVP")));
  e.fim()->outraVez()->click();
  espera();
  terminar(t.p(), minha == Equipa::laranja ? Equipa::azul : Equipa::laranja);
  e.atualizar();
  EXPECT_EQ(e.fim()->titulo(), QStringLiteral("Defeat"));
}

namespace {

// Pixels of the win announcement's gold in the band where announcements stand (a little above the view's
// middle, clear of the player's ring at the centre).
int douradosNoAnuncio(const QImage& quadro) {
  int n = 0;
  // The band is 60 rows high around 28% of the height and 440 columns wide around the middle, cut
  // to the picture's edges. In an 800 by 600 frame that is rows 138 to 197 and columns 180 to 619.
  const int cy = static_cast<int>(quadro.height() * 0.28);
  for (int y = std::max(0, cy - 30); y < std::min(quadro.height(), cy + 30); ++y)
    for (int x = std::max(0, quadro.width() / 2 - 220);
         x < std::min(quadro.width(), quadro.width() / 2 + 220); ++x) {
      const QColor c = quadro.pixelColor(x, y);
      // The tolerance lets blended letter edges count as well: red from 218, green 187 to 233,
      // blue 91 to 153.
      if (std::abs(c.red() - 0xF1) < 24 && std::abs(c.green() - 0xD2) < 24 && std::abs(c.blue() - 0x7A) < 32)
        ++n;
    }
  return n;
}

}  // namespace

TEST(EcraJogo, TheEndAnnouncementNeverShowsBehindTheEndCardNorInTheNextMatch) {
  Jogo t;
  auto& e = t.treino();
  ASSERT_TRUE(esperarAte([&] { return e.vista()->carregado(); }));
  terminar(t.p(), t.p().jogador()->equipa);
  // The frame that sees the end announces it; it is there for that frame.
  e.jogo().update(1.0 / 60);
  ASSERT_TRUE(e.jogo().efeitos().textoGrande);
  EXPECT_EQ(e.jogo().efeitos().textoGrande->texto, QStringLiteral("VICTORY"));
  QImage comAnuncio(e.vista()->size(), QImage::Format_RGB32);
  {
    // The inner block ends the painter before the picture's pixels are read.
    QPainter p(&comAnuncio);
    e.jogo().render(p);
  }
  // Proves that the counter can find the gold at all; without this, the zero expected of the still
  // below would mean nothing.
  ASSERT_GT(douradosNoAnuncio(comAnuncio), 50) << "the check sees the announcement";

  e.atualizar();
  ASSERT_NE(e.fim(), nullptr);
  // The view must have stopped by now, since the still it keeps is what stays visible behind the
  // end card.
  ASSERT_TRUE(e.vista()->parado());
  EXPECT_FALSE(e.jogo().efeitos().textoGrande);
  EXPECT_EQ(douradosNoAnuncio(e.vista()->still()), 0) << "the still behind the end card";

  e.fim()->outraVez()->click();
  espera();
  ASSERT_EQ(e.fim(), nullptr);
  // The first step of the new match is where a leftover result would be announced again.
  e.jogo().update(1.0 / 60);
  EXPECT_FALSE(e.jogo().efeitos().textoGrande) << "a fresh match opens without the old result";
}

TEST(EcraJogo, RewardPanelReadsTheBoxesObject) {
  // The cases fix how the object is read. Zero or absent gains are left out, losses keep their
  // minus sign, and only missions just completed are named. A new box is reported even without
  // "valida". In the last case "yes" and 1 do not pass for true, so the match reads as not
  // counted.
  struct Caso {
    Json caixas;
    QStringList linhas;
  } casos[] = {
      {{{"novaCaixa", true}, {"moeda", 30}, {"rp", -20}, {"liga", "Silver"}, {"multiplicador", 1.5}},
       {QStringLiteral("You earned a box! Open it in Boxes."),
        QStringLiteral("+30 coins · -20 RP · Silver league ×1.5")}},
      {{{"limiteDiario", true}, {"valida", true}, {"rp", 0}, {"xp", 40}},
       {QStringLiteral("Daily box limit reached — more boxes tomorrow."), QStringLiteral("+40 XP")}},
      {{{"valida", true},
        {"progresso", 2},
        {"partidasPorCaixa", 3},
        {"rp", 12},
        {"subiuNivel", true},
        {"nivel", 9},
        {"missoes",
         {{{"acabouDeCompletar", true}, {"nome", "Win 3"}}, {{"acabouDeCompletar", false}, {"nome", "X"}}}}},
       {QStringLiteral("Box progress: 2 / 3 matches"), QStringLiteral("+12 RP"),
        QStringLiteral("LEVEL UP! You are now level 9"),
        QStringLiteral("Mission complete: Win 3 — claim it in Missions")}},
      {{{"valida", "yes"}, {"novaCaixa", 1}, {"moeda", 0}},
       {QStringLiteral("This match did not count (stay until the end and get 2 kills or 100 damage).")}},
  };
  for (const auto& c : casos) {
    // Built without a parent and on the stack, so a new panel is made and destroyed for each case.
    skirmara::detalhe::ProgressoCaixas painel(RecompensaPartida::de(c.caixas), nullptr);
    EXPECT_EQ(painel.linhas(), c.linhas) << c.caixas.dump();
  }
}

TEST(EcraJogo, OnlineEndShowsRewardsAndMenusForOtherPlayersOnly) {
  Jogo t;
  auto& e = t.online({ini("jogo")});
  ASSERT_TRUE(esperarAte([&] { return t.fo().fase() == Fase::jogo; }));
  // A table row is the player's id, then kills, then deaths: {3, 9, 1} becomes "P3   9 / 1" and,
  // with the most kills, the MVP.
  t.sala.enviar(
      Json{{"t", "fim"},
           {"vencedor", "azul"},
           {"pontos", {12, 20}},
           {"tabela", {{0, 3, 4}, {1, 2, 2}, {2, 1, 1}, {3, 9, 1}, {4, 4, 6}, {5, 1, 0}}},
           {"caixas", {{"valida", true}, {"progresso", 1}, {"partidasPorCaixa", 3}, {"moeda", 20}}}});
  ASSERT_TRUE(esperarAte([&] { return t.fo().fase() == Fase::fim; }));
  e.atualizar();
  ASSERT_NE(e.fim(), nullptr);
  EXPECT_FALSE(e.aviso()->isVisibleTo(&e));
  EXPECT_EQ(e.fim()->titulo(), QStringLiteral("Defeat"));
  EXPECT_EQ(e.fim()->linhas().value(0), QStringLiteral("MVP P3   9 / 1"));
  // Soldier 0 is the player, 2, 3 and 5 are bots.
  EXPECT_EQ(e.fim()->comMenu(), (std::vector<int>{4, 1}));
  auto menus = e.fim()->findChildren<MenuJogador*>();
  // One menu widget for each id in comMenu(), whose order follows the table: 4 with 4 kills comes
  // before 1 with 2.
  ASSERT_EQ(menus.size(), 2u);
  ASSERT_NE(e.fim()->progresso(), nullptr);
  EXPECT_EQ(e.fim()->progresso()->linhas(),
            (QStringList{QStringLiteral("Box progress: 1 / 3 matches"), QStringLiteral("+20 coins")}));

  auto resultado = e.resultado();
  // Online, "Play again" closes the screen and hands "outra" to whoever awaits the result, while
  // training restarts in the same screen.
  e.fim()->outraVez()->click();
  ASSERT_TRUE(esperarAte([&] { return resultado.cumprida(); }));
  EXPECT_EQ(resultado.await_resume(), std::optional<QString>(QStringLiteral("outra")));
}
