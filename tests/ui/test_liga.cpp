// The league screen against the test lobby: every action through its widgets, the panel in a mid and the
// top league with counts written either way, the explanation, the player's own row, an empty ranking and
// a failed reload.
#include <functional>
#include <limits>

#include <gtest/gtest.h>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "support/lobby_progresso.h"
#include "support/sessao_teste.h"
#include "ui/ecras/ecra_liga.h"
#include "ui/kit/avisos.h"
#include "ui/kit/barras.h"
#include "ui/kit/carga.h"
#include "ui/kit/controles.h"

using namespace skirmara;
using namespace skirmara::teste;
using Json = nlohmann::json;

namespace {

// Fixture that starts a session on the test lobby but leaves the screen closed, so that a test can
// change the peer's answers before the first load. The members are destroyed in reverse order: the
// screen goes before the peer, and both go before the environment whose session and lobby they
// were built on.
struct LigaEcra : ::testing::Test {
  AmbienteSessao a;
  std::unique_ptr<LobbyProgresso> peer;
  std::unique_ptr<EcraLiga> ecra;

  void SetUp() override {
    // Must be in place before the session starts below, since the profile comes from here. The id
    // 7 is what later marks the player's row, and temporadaAnterior feeds the panel's "Last
    // season" line.
    a.lobby.rota(
        "GET", QStringLiteral("/api/eu"),
        Resposta::de(
            {{"id", 7}, {"nome", "Falcon"}, {"temporadaAnterior", {{"liga", "Gold"}, {"premio", 400}}}}));
    peer = std::make_unique<LobbyProgresso>(a.lobby);
    // Widgets are named by index, not by posicao: Ace becomes ranking_0 and the player, id 7,
    // becomes ranking_1.
    peer->ranking =
        Json::array({{{"posicao", 1}, {"nome", "Ace"}, {"id", 3}, {"liga", "Legend"}, {"rp", 3100}},
                     {{"posicao", 2}, {"nome", "Falcon"}, {"id", 7}, {"liga", "Legend"}, {"rp", 2950}}});
    a.criar();
    correr(a.sessao->iniciar());
    // A profile alone is not enough: waiting for the start to end as well keeps its remaining work
    // out of the test that follows.
    ASSERT_TRUE(esperarAte([&] { return a.sessao->perfil().has_value() && !a.sessao->aIniciar(); }));
  }
  void TearDown() override {
    // The screen has to go while the session still lives. Objects passed to deleteLater() die only
    // when their DeferredDelete event is delivered, which processEvents() does not do outside a
    // running event loop, so those events are sent explicitly first.
    ecra.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  // Opens the screen and waits for a successful first load, so the peer must be set up beforehand.
  // It cannot serve a test whose first load fails, because liga() would stay empty and the wait
  // would run out.
  void abrir() {
    ecra = std::make_unique<EcraLiga>(*a.sessao);
    ecra->resize(800, 600);
    ecra->show();
    ASSERT_TRUE(esperarAte([&] { return ecra->liga().has_value() && !ecra->carga()->aCarregar(); }));
  }
  // Finds a part by object name, skipping leftovers in hidden containers. A part that is itself
  // hidden still counts when its direct parent is visible, so a null result means more than "not
  // shown": either no such part exists, or both it and its parent are hidden.
  template <class T = QWidget>
  T* viva(const QString& nome) {
    QCoreApplication::processEvents();  // new parts are shown from the event loop
    for (auto* w : ecra->findChildren<T*>(nome))
      if (w->isVisibleTo(ecra.get()) || (w->parentWidget() && w->parentWidget()->isVisibleTo(ecra.get())))
        return w;
    return nullptr;
  }
  QString texto(const QString& nome) {
    auto* t = viva<skirmara::detalhe::TextoCortado>(nome);
    return t ? t->texto() : QStringLiteral("<none>");
  }
};

}  // namespace

TEST_F(LigaEcra, MidLeagueShowsItsBarAndTheTopLeagueNone) {
  abrir();
  ASSERT_TRUE(esperarAte([&] { return a.lobby.contar(QStringLiteral("/api/liga")) > 0; }));
  EXPECT_EQ(a.lobby.pedidosPara(QStringLiteral("/api/liga"))[0].metodo, QByteArray("GET"));
  EXPECT_EQ(texto(QStringLiteral("nomeLiga")), QStringLiteral("Silver league"));
  EXPECT_EQ(texto(QStringLiteral("rpLiga")), QStringLiteral("420 RP · #812"));
  auto* barra = viva<skirmara::detalhe::Barra>(QStringLiteral("barraLiga"));
  ASSERT_TRUE(barra);
  EXPECT_DOUBLE_EQ(barra->fracao(), 0.3);
  EXPECT_EQ(texto(QStringLiteral("proximaLiga")), QStringLiteral("Next league at 700 RP"));
  EXPECT_EQ(viva<QLabel>(QStringLiteral("efeitoLiga"))->text(),
            QStringLiteral("Coins ×1.2 · card advantages count 90% in Competitive"));
  EXPECT_EQ(texto(QStringLiteral("temporadaAnterior")),
            QStringLiteral("Last season: Gold · prize 400 coins"));

  // Replaces the whole answer, but the screen sees it only at the next reload. The null proxima is
  // what says that no league lies above this one.
  peer->liga = {{"nome", "Legend"},   {"rp", 2950},         {"posicao", 2},     {"rpMin", 2500},
                {"proxima", nullptr}, {"multiplicador", 3}, {"vantagemPct", 40}};
  ecra->carga()->recarregar();
  // The reload is asynchronous and the Silver panel stays up until the answer arrives, so the new
  // name is polled for before the bar is looked up.
  ASSERT_TRUE(
      esperarAte([&] { return texto(QStringLiteral("nomeLiga")) == QStringLiteral("Legend league"); }));
  EXPECT_FALSE(viva(QStringLiteral("barraLiga")));
  EXPECT_FALSE(viva(QStringLiteral("proximaLiga")));
}

TEST_F(LigaEcra, ExplanationAndRankingReadAsTheTableSays) {
  abrir();
  auto* como = ecra->explicacao();
  ASSERT_TRUE(como);
  EXPECT_FALSE(como->aberto());
  como->cabecalho()->click();
  EXPECT_TRUE(como->aberto());
  // Collects the texts of one table row: index 0 is the league, 1 its threshold, 2 its effects.
  // The table has to be open, or viva() may not find the row, which is why the header is clicked
  // first.
  auto sub = [&](const char* liga) {
    auto* linha = viva(QStringLiteral("ligaTabela_") + QLatin1String(liga));
    QStringList t;
    for (auto* c : linha->findChildren<skirmara::detalhe::TextoCortado*>()) t << c->texto();
    return t;
  };
  EXPECT_EQ(sub("Master"), QStringList({QStringLiteral("Master"), QStringLiteral("From 2500 RP"),
                                        QStringLiteral("coins ×2.5 · cards 50%")}));
  // Legend and Master share the 2500 RP threshold; only the place in the top 100 tells them apart,
  // so the row has to say both.
  EXPECT_EQ(sub("Legend")[1], QStringLiteral("Top 100 above 2500 RP"));
  // The table keeps the decimal of a whole factor, ×1.0, whereas the panel's effect line prints
  // whole factors bare, as in the ×100 case further down.
  EXPECT_EQ(sub("Bronze")[2], QStringLiteral("coins ×1.0 · cards 100%"));
  EXPECT_EQ(sub("Diamond")[2], QStringLiteral("coins ×2.0 · cards 60%"));

  // The player's own row, found by id, and only that one.
  EXPECT_FALSE(viva(QStringLiteral("ranking_0"))->property("meu").toBool());
  EXPECT_TRUE(viva(QStringLiteral("ranking_1"))->property("meu").toBool());
  // The explanation stays open across a reload.
  ecra->carga()->recarregar();
  ASSERT_TRUE(esperarAte([&] { return !ecra->carga()->aCarregar(); }));
  // The explanation is fetched from the screen again, so the check does not depend on the earlier
  // pointer outliving the reload.
  EXPECT_TRUE(ecra->explicacao()->aberto());

  peer->ranking = Json::array();
  ecra->carga()->recarregar();
  // An empty ranking is a valid answer, not an error: a label takes the place of the rows.
  ASSERT_TRUE(esperarAte([&] { return viva(QStringLiteral("rankingVazio")) != nullptr; }));
  EXPECT_EQ(viva<QLabel>(QStringLiteral("rankingVazio"))->text(), QStringLiteral("No ranked players yet."));
}

TEST_F(LigaEcra, AFailedReloadKeepsTheTable) {
  abrir();
  peer->falharLiga = 500;
  ecra->carga()->recarregar();
  // Both conditions are needed: the error text shows that the failure arrived, the idle state that
  // the reload has finished with the view.
  ASSERT_TRUE(esperarAte([&] { return ecra->erroTexto().has_value() && !ecra->carga()->aCarregar(); }));
  // Compare the failed first load in the next test, which switches to Vista::erro because there is
  // no earlier content to keep.
  EXPECT_EQ(ecra->carga()->vista(), kit::Carga::Vista::conteudo);
  EXPECT_EQ(ecra->ranking().size(), 2u);
  EXPECT_TRUE(viva(QStringLiteral("ranking_1")));
  EXPECT_EQ(texto(QStringLiteral("nomeLiga")), QStringLiteral("Silver league"));
  // No notice either: the table alone stays.
  QCoreApplication::processEvents();
  auto* avisos = ecra->findChild<kit::Avisos*>();
  // Having no notice area at all passes too; only one that is currently showing something fails.
  EXPECT_FALSE(avisos && avisos->ativo()) << (avisos ? avisos->atual().toStdString() : "");
}

TEST_F(LigaEcra, AFailedFirstLoadShowsTheTextAlone) {
  peer->falharLiga = 502;
  // Built by hand instead of through abrir(), which waits for a league that this load never
  // delivers.
  ecra = std::make_unique<EcraLiga>(*a.sessao);
  ecra->resize(800, 600);
  ecra->show();
  ASSERT_TRUE(esperarAte([&] { return ecra->carga()->vista() == kit::Carga::Vista::erro; }));
  EXPECT_EQ(ecra->carga()->textoErro()->text(), QStringLiteral("League is resting."));
  peer->falharLiga = 0;
  ecra->carga()->botaoAtualizar()->click();
  ASSERT_TRUE(esperarAte([&] { return ecra->carga()->vista() == kit::Carga::Vista::conteudo; }));
}

// Every action a player can take on this screen, through its own widgets: the reload gestures reach the
// lobby, opening the explanation sends nothing (checked at the next reload), and a failed reload keeps
// the table without a notice.
TEST_F(LigaEcra, EveryActionReachesTheLobbyOrNotAndShowsItsResult) {
  // Drags the list down by 140 pixels, from y = 20 to y = 160, starting with the list scrolled to
  // its top so that the drag reads as a pull and not as ordinary scrolling.
  const auto puxar = [&] {
    QWidget* v = ecra->lista()->viewport();
    ecra->lista()->verticalScrollBar()->setValue(0);
    QTest::mousePress(v, Qt::LeftButton, {}, QPoint(200, 20));
    for (int y = 30; y <= 160; y += 10) {
      // The moves are built by hand to carry the held left button in buttons(), while button() is
      // NoButton, as Qt defines for move events.
      QMouseEvent mover(QEvent::MouseMove, QPointF(200, y), v->mapToGlobal(QPointF(200, y)), Qt::NoButton,
                        Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(v, &mover);
    }
    QTest::mouseRelease(v, Qt::LeftButton, {}, QPoint(200, 160));
  };
  struct Acao {
    const char* nome;
    std::function<void()> fazer;
    int pedidos;  // GETs of "/api/liga" the lobby must have received, the marker reload included
    std::function<void()> depois;
  };
  // The lambdas capture by reference and run only inside the loop below, after abrir() has made
  // that turn's screen.
  const Acao acoes[] = {
      {"pull the list down", puxar, 1,
       [&] { EXPECT_EQ(texto(QStringLiteral("rpLiga")), QStringLiteral("500 RP · #640")); }},
      {"F5", [&] { QTest::keyClick(ecra.get(), Qt::Key_F5); }, 1,
       [&] { EXPECT_EQ(texto(QStringLiteral("rpLiga")), QStringLiteral("500 RP · #640")); }},
      {"open how leagues work",
       [&] {
         // A request sent by opening the explanation would make the count 2 instead of the
         // marker's 1.
         QTest::mouseClick(ecra->explicacao()->cabecalho(), Qt::LeftButton);
         QTest::keyClick(ecra.get(), Qt::Key_F5);  // the marker
       },
       1,
       [&] {
         EXPECT_TRUE(ecra->explicacao()->aberto());
         EXPECT_TRUE(viva(QStringLiteral("ligaTabela_Legend")));
       }},
      {"a failed reload by pulling",
       [&] {
         peer->falharLiga = 503;
         puxar();
       },
       1,
       [&] {
         EXPECT_EQ(ecra->erroTexto(), std::optional<QString>(QStringLiteral("League is resting.")));
         // The peer already holds 500 RP by now, so 420 shows that the failed reload left the old
         // values standing.
         EXPECT_EQ(texto(QStringLiteral("rpLiga")), QStringLiteral("420 RP · #812"));
         EXPECT_TRUE(viva(QStringLiteral("ranking_1")));
         auto* avisos = ecra->findChild<kit::Avisos*>();
         EXPECT_FALSE(avisos && avisos->ativo());
       }},
  };
  for (const Acao& acao : acoes) {
    SCOPED_TRACE(acao.nome);
    // The previous turn leaves a failure code and the numbers 500 and 640 behind. Resetting them
    // before abrir() makes the first load show 420 and 812; changing them afterwards means that
    // "500 RP · #640" can only come from the action's own reload.
    peer->falharLiga = 0;
    peer->liga["rp"] = 420;
    peer->liga["posicao"] = 812;
    abrir();
    // Cleared after the opening load, so that its request does not count towards the action.
    a.lobby.limparPedidos();
    peer->liga["rp"] = 500;
    peer->liga["posicao"] = 640;
    acao.fazer();
    // At least the expected number first, to let the request arrive; the exact comparison comes
    // once the screen is idle and catches any surplus request.
    ASSERT_TRUE(esperarAte([&] { return a.lobby.contar(QStringLiteral("/api/liga")) >= acao.pedidos; }));
    ASSERT_TRUE(esperarAte([&] { return !ecra->carga()->aCarregar(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(a.lobby.contar(QStringLiteral("/api/liga")), acao.pedidos);
    EXPECT_EQ(a.lobby.pedidosPara(QStringLiteral("/api/liga")).back().metodo, QByteArray("GET"));
    acao.depois();
    ecra.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(LigaEcra, PanelAndRankingReadCountsWrittenEitherWay) {
  struct Caso {
    const char* nome;
    Json liga;
    Json linha;  // the first ranking row
    const char* rp;
    const char* proxima;  // null: neither bar nor line
    const char* direita;  // the ranking row's right side
    // The default fits the first two cases: (420 - 300) / (700 - 300) = 0.3.
    double fracao = 0.3;
    const char* efeito = nullptr;  // the panel's effect line, when checked
  };
  // Whole numbers count the same with or without ".0". A fraction is rejected, not rounded: 420.5
  // RP reads 0, and 700.5 as the next league reads as none. Numbers out of range are clamped
  // instead: RP to 0 through 999999999999, a place to at least 1, the factor to at most 100, the
  // percentage to 0 through 100. So a next league of -1 still shows, at 0 RP. 2147483648 is one
  // more than a 32-bit int holds and has to come through unchanged.
  const Caso casos[] = {
      {"integers",
       {{"nome", "Silver"}, {"rp", 420}, {"posicao", 812}, {"rpMin", 300}, {"proxima", 700}},
       {{"posicao", 1}, {"nome", "Ace"}, {"id", 3}, {"liga", "Legend"}, {"rp", 3100}},
       "420 RP · #812",
       "Next league at 700 RP",
       "Legend · 3100 RP"},
      {"written with .0",
       {{"nome", "Silver"}, {"rp", 420.0}, {"posicao", 812.0}, {"rpMin", 300.0}, {"proxima", 700.0}},
       {{"posicao", 1.0}, {"nome", "Ace"}, {"id", 3}, {"liga", "Legend"}, {"rp", 3100.0}},
       "420 RP · #812",
       "Next league at 700 RP",
       "Legend · 3100 RP"},
      {"fractions are no counts, a huge place the largest",
       {{"nome", "Silver"}, {"rp", 420.5}, {"posicao", 1e300}, {"rpMin", 300}, {"proxima", 700.5}},
       {{"posicao", 1.5}, {"nome", "Ace"}, {"id", 3}, {"liga", "Legend"}, {"rp", 1e300}},
       "0 RP · #999999999999",
       nullptr,
       "Legend · 999999999999 RP"},
      {"int64 extremes clamp into range",
       {{"nome", "Silver"},
        {"rp", std::numeric_limits<std::int64_t>::max()},
        {"posicao", std::numeric_limits<std::int64_t>::min()},
        {"rpMin", -1},
        {"proxima", 2147483648LL},
        {"multiplicador", 1e308},
        {"vantagemPct", -1e308}},
       {{"posicao", std::numeric_limits<std::int64_t>::max()},
        {"nome", "Ace"},
        {"liga", "Legend"},
        {"rp", -1e308}},
       "999999999999 RP · #1",
       "Next league at 2147483648 RP",
       "Legend · 0 RP",
       1.0,
       "Coins ×100 · card advantages count 0% in Competitive"},
      {"doubles at the limits",
       {{"nome", "Silver"},
        {"rp", -1e308},
        {"posicao", 2147483648.0},
        {"rpMin", 1e308},
        {"proxima", -1},
        {"multiplicador", 1e-300},
        {"vantagemPct", 1e308}},
       {{"posicao", -1}, {"nome", "Ace"}, {"liga", "Legend"}, {"rp", 2147483648.0}},
       "0 RP · #2147483648",
       "Next league at 0 RP",
       "Legend · 2147483648 RP",
       0.0,
       "Coins ×0 · card advantages count 100% in Competitive"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    peer->liga = c.liga;
    peer->ranking = Json::array({c.linha});
    abrir();
    EXPECT_EQ(texto(QStringLiteral("rpLiga")), QString::fromUtf8(c.rp));
    if (c.proxima) {
      EXPECT_EQ(texto(QStringLiteral("proximaLiga")), QString::fromUtf8(c.proxima));
      auto* barra = viva<skirmara::detalhe::Barra>(QStringLiteral("barraLiga"));
      ASSERT_TRUE(barra);
      EXPECT_NEAR(barra->fracao(), c.fracao, 1e-12);
    } else {
      EXPECT_FALSE(viva(QStringLiteral("proximaLiga")));
      EXPECT_FALSE(viva(QStringLiteral("barraLiga")));
    }
    auto* linha = viva(QStringLiteral("ranking_0"));
    ASSERT_TRUE(linha);
    // Searched for under the row, not the whole screen, so that the text is certain to belong to
    // ranking_0.
    auto* direita = linha->findChild<skirmara::detalhe::TextoCortado*>(QStringLiteral("direitaLinha"));
    ASSERT_TRUE(direita);
    EXPECT_EQ(direita->texto(), QString::fromUtf8(c.direita));
    if (c.efeito) {
      EXPECT_EQ(viva<QLabel>(QStringLiteral("efeitoLiga"))->text(), QString::fromUtf8(c.efeito));
    }
    // No count shows overflowed or in a float's exponent form.
    for (auto* t : ecra->findChildren<skirmara::detalhe::TextoCortado*>())
      for (const char* mau : {"e+", "e-", "-2147483648", "-9223372036854775808"})
        EXPECT_FALSE(t->texto().contains(QLatin1String(mau))) << t->texto().toStdString();
    ecra.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
