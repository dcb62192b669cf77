// The main menu against the test lobby: player line, enabled buttons, connection line and the rules gate.
#include <limits>

#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>

#include "support/sessao_teste.h"
#include "ui/app_shell.h"
#include "ui/ecras/ecra_menu.h"
#include "ui/ecras/ecra_preparacao.h"
#include "ui/kit/avisos.h"
#include "ui/kit/controles.h"
#include "ui/kit/dialogos.h"
#include "ui/kit/paginas.h"
#include "ui/kit/texto_cortado.h"

using namespace skirmara;
using namespace skirmara::teste;
using Json = nlohmann::json;

namespace {

// Qt reads a single "&" in a button text as a shortcut mark, so a literal one is written "&&".
// This undoes that for comparison; text() returns a copy, so the button itself stays unchanged.
QString rotulo(const QPushButton* b) {
  return b->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// The menu inside the application shell, on a session of its own.
struct Menu {
  AmbienteSessao a;
  std::unique_ptr<SkirmaraApp> app;
  std::vector<QUrl> abertos;

  // Creates the session and shows the shell, but does not start the session, so a test can look at
  // the menu before any profile arrives. A null profile leaves the lobby's own answer for /api/eu
  // in place.
  explicit Menu(const Json& perfil = nullptr) {
    if (!perfil.is_null()) a.lobby.rota("GET", QStringLiteral("/api/eu"), Resposta::de(perfil));
    a.criar();
    // The opener is global, so only one Menu should be alive at a time. Pages are recorded in
    // abertos instead of being opened. The lambda holds this, so the Menu must stay where it was
    // built until the destructor clears the opener.
    setAbridorUrl([this](const QUrl& u) {
      abertos.push_back(u);
      return true;
    });
    app = std::make_unique<SkirmaraApp>(*a.sessao);
    app->resize(1000, 800);
    app->show();
  }
  ~Menu() {
    // The shell goes first, while the session it was built on and the URL opener still exist.
    app.reset();
    // Waiting screens resume from the event loop once their page is gone: let them finish.
    for (int i = 0; i < 3; ++i) {
      // Repeated because a screen that resumes may post further events or deletions of its own,
      // which one pass would leave behind.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
    }
    setAbridorUrl(nullptr);
  }
  // Asked from the shell at each call, so it stays right when a test replaces app.
  EcraMenu& m() { return *app->menu(); }

  // Skips dialogs already answered, which can remain children of the menu for a while after their
  // button was pressed.
  kit::Dialogo* dialogo() {
    for (auto* d : m().findChildren<kit::Dialogo*>())
      if (!d->respondida() && d->isVisible()) return d;
    return nullptr;
  }
  // Matches the button's exact text; null when no dialog is open or none of its buttons reads so.
  QPushButton* botaoDoDialogo(const QString& texto) {
    auto* d = dialogo();
    if (!d) return nullptr;
    for (auto* b : d->findChildren<QPushButton*>())
      if (b->text() == texto) return b;
    return nullptr;
  }
  kit::Pagina* topo() { return app->pilha()->topo(); }
};

// Each part of the player line has a source here: tag, nome, nivel, the league's nome, moeda and
// carteira. The three closed boxes give the box badge its number, and porReclamar above zero gives
// the missions badge its dot.
const Json perfilCompleto = {{"id", 7},
                             {"nome", "Falcon"},
                             {"nivel", 7},
                             {"moeda", 1250},
                             {"carteira", "0xabc"},
                             {"termos", true},
                             {"porReclamar", 2},
                             {"liga", {{"nome", "Silver"}, {"rp", 10}}},
                             {"caixas", {{"fechadas", 3}}},
                             {"cla", {{"tag", "ABC"}, {"nome", "Alpha"}}}};

}  // namespace

TEST(MenuPrincipal, FollowsTheSessionFromConnectingToOnlineAndBack) {
  Menu t(perfilCompleto);
  // Before the first profile.
  EXPECT_EQ(t.m().linhaJogador()->inteiro(), QStringLiteral("Connecting to the server…"));
  EXPECT_EQ(t.m().linhaLigacao()->text(), QString());
  // These seven wait for a profile; the four in the next loop work without one.
  for (auto* b : {t.m().botaoOnline(), t.m().botaoInventario(), t.m().botaoMercado(), t.m().botaoLiga(),
                  t.m().botaoMissoes(), t.m().botaoCaixas(), t.m().botaoCla()})
    EXPECT_FALSE(b->isEnabled()) << rotulo(b).toStdString();
  for (auto* b : {t.m().botaoTreino(), t.m().botaoEditor(), t.m().botaoConta(), t.m().botaoLoja()})
    EXPECT_TRUE(b->isEnabled()) << rotulo(b).toStdString();
  EXPECT_EQ(rotulo(t.m().botaoMissoes()), QStringLiteral("Missions & Pass"));
  EXPECT_EQ(t.m().insigniaCaixas()->valor(), std::optional<int>(0));

  ASSERT_TRUE(t.a.arrancarLigado());
  ASSERT_TRUE(esperarAte([&] { return t.m().linhaLigacao()->text() == QStringLiteral("Online"); }));
  EXPECT_EQ(t.m().linhaJogador()->inteiro(),
            QStringLiteral("[ABC] Falcon · Lv 7 · Silver · 1250 coins · wallet linked"));
  for (auto* b : {t.m().botaoOnline(), t.m().botaoInventario(), t.m().botaoMercado(), t.m().botaoLiga(),
                  t.m().botaoMissoes(), t.m().botaoCaixas(), t.m().botaoCla()})
    EXPECT_TRUE(b->isEnabled()) << rotulo(b).toStdString();
  EXPECT_EQ(rotulo(t.m().botaoMissoes()), QStringLiteral("Missions & Pass · Level 7"));
  EXPECT_EQ(t.m().insigniaCaixas()->texto(), QStringLiteral("3"));
  // An empty valor() stands for the dot, which is not the same as 0, the value when there is
  // nothing to claim.
  EXPECT_FALSE(t.m().insigniaMissoes()->valor().has_value());  // the dot
  EXPECT_TRUE(t.m().insigniaMissoes()->isVisible());

  // The channel drops while the profile stays.
  t.a.lobby.fechar(1000);
  ASSERT_TRUE(esperarAte([&] { return t.m().linhaLigacao()->text() == QStringLiteral("Reconnecting…"); }));
  // The online buttons depend on the profile, not on the channel, so they stay enabled while it
  // reconnects.
  EXPECT_TRUE(t.m().botaoOnline()->isEnabled());
}

TEST(MenuPrincipal, PlayerLineLeavesOutWhatTheProfileLacks) {
  // Missing fields fall back to "You", level 1, Bronze and 0 coins, while a missing clan or wallet
  // drops its part of the line altogether. A null cla counts as no clan.
  struct Caso {
    Json perfil;
    const char* linha;
    int caixas;
  } casos[] = {
      {{{"termos", true}}, "You · Lv 1 · Bronze · 0 coins", 0},
      {{{"nome", "Rui"}, {"nivel", 3}, {"moeda", 40}, {"cla", nullptr}, {"caixas", {{"fechadas", 0}}}},
       "Rui · Lv 3 · Bronze · 40 coins",
       0},
      {{{"nome", "Rui"}, {"carteira", "0x1"}, {"cla", {{"tag", "Z"}}}, {"caixas", {{"fechadas", 1}}}},
       "[Z] Rui · Lv 1 · Bronze · 0 coins · wallet linked",
       1},
  };
  for (const auto& c : casos) {
    Menu t(c.perfil);
    ASSERT_TRUE(t.a.arrancarLigado());
    ASSERT_TRUE(esperarAte([&] { return t.a.sessao->perfil().has_value(); }));
    EXPECT_EQ(t.m().linhaJogador()->inteiro(), QString::fromUtf8(c.linha));
    EXPECT_EQ(t.m().insigniaCaixas()->valor(), std::optional<int>(c.caixas));
    // Measured relative to the shell: the badge is shown from one closed box upwards and hidden at
    // zero.
    EXPECT_EQ(t.m().insigniaCaixas()->isVisibleTo(t.app.get()), c.caixas > 0);
    EXPECT_EQ(t.m().insigniaMissoes()->valor(), std::optional<int>(0));  // nothing to claim
  }
}

TEST(MenuPrincipal, OfflineShowsTheSessionErrorAndKeepsTrainingOpen) {
  Menu t;
  // The shell goes before criar() replaces the session it was built on; a new one is then made on
  // the new session. The URL opener set by the constructor stays in force, so abertos still
  // records the shop page.
  t.app.reset();
  t.a.criar(QUrl(QStringLiteral("http://127.0.0.1:9")));
  t.app = std::make_unique<SkirmaraApp>(*t.a.sessao);
  t.app->show();
  auto e = correr(t.a.sessao->iniciar());
  // Waits for the start itself to end, since with no server there is no profile to wait for.
  ASSERT_TRUE(esperarAte([&] { return e->pronta; }));
  EXPECT_EQ(t.m().linhaJogador()->inteiro(), QStringLiteral("Server offline. Training still works."));
  // The offline message takes the player line, and the connection line stays empty.
  EXPECT_EQ(t.m().linhaLigacao()->text(), QString());
  EXPECT_FALSE(t.m().botaoOnline()->isEnabled());
  EXPECT_TRUE(t.m().botaoTreino()->isEnabled());

  t.m().botaoTreino()->click();
  ASSERT_TRUE(esperarAte([&] { return qobject_cast<EcraPreparacao*>(t.topo()) != nullptr; }));
  EXPECT_FALSE(qobject_cast<EcraPreparacao*>(t.topo())->online());

  // click() works on an enabled button even when its page lies under another, so the preparation
  // screen need not be closed first.
  t.m().botaoLoja()->click();
  ASSERT_EQ(t.abertos.size(), 1u);
  EXPECT_EQ(t.abertos[0], paginaLoja());
}

TEST(MenuPrincipal, RulesGateStandsBeforeTheOnlineFeaturesOnly) {
  Json perfil = perfilCompleto;
  perfil["termos"] = false;
  struct Caso {
    const char* nome;
    // A pointer to the accessor, not to a button, because the table is built before the menus
    // whose buttons it names.
    QPushButton* (EcraMenu::*botao)() const;
    bool portao;
  } casos[] = {
      {"Play online", &EcraMenu::botaoOnline, true}, {"Inventory", &EcraMenu::botaoInventario, true},
      {"Market", &EcraMenu::botaoMercado, true},     {"Clan", &EcraMenu::botaoCla, true},
      {"League", &EcraMenu::botaoLiga, false},       {"Missions", &EcraMenu::botaoMissoes, false},
      {"Boxes", &EcraMenu::botaoCaixas, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Menu t(perfil);
    t.a.lobby.rota("POST", QStringLiteral("/api/termos"), Resposta::de(Json::object()));
    ASSERT_TRUE(t.a.arrancarLigado());
    ASSERT_TRUE(esperarAte([&] { return t.a.sessao->perfil().has_value(); }));
    (t.m().*c.botao)()->click();
    // Screens without the gate open at once, although the profile says the rules are not accepted.
    if (!c.portao) {
      ASSERT_TRUE(esperarAte([&] { return t.topo() != &t.m(); }));
      EXPECT_EQ(t.dialogo(), nullptr);
      continue;
    }
    ASSERT_TRUE(esperarAte([&] { return t.dialogo() != nullptr; }));
    EXPECT_EQ(t.dialogo()->rotuloTitulo()->text(), QStringLiteral("Before you play online"));
    EXPECT_TRUE(t.dialogo()->rotuloTexto()->text().startsWith(QStringLiteral(
        "• You must be 18 or older to play online, use the chat or the NFT shop.\n• Be respectful")));
    // The first bullet has no line break before it, so four matches mean five rules.
    EXPECT_EQ(t.dialogo()->rotuloTexto()->text().count(QStringLiteral("\n• ")), 4);

    // Terms and Privacy open their pages and leave the dialog up.
    t.botaoDoDialogo(QStringLiteral("Terms"))->click();
    t.botaoDoDialogo(QStringLiteral("Privacy"))->click();
    ASSERT_EQ(t.abertos.size(), 2u);
    EXPECT_EQ(t.abertos[0], paginaTermos());
    EXPECT_EQ(t.abertos[1], paginaPrivacidade());
    ASSERT_NE(t.dialogo(), nullptr);

    // "Not now" opens nothing and sends nothing.
    t.botaoDoDialogo(QStringLiteral("Not now"))->click();
    // The condition is never true, so this simply runs the event loop for 50 ms, giving an
    // unwanted screen or request time to appear before the checks that there is none.
    esperarAte([] { return false; }, 50);
    EXPECT_EQ(t.topo(), &t.m());
    EXPECT_EQ(t.a.lobby.contar(QStringLiteral("/api/termos")), 0);

    // Asked again next time; agreeing accepts, then opens the screen.
    (t.m().*c.botao)()->click();
    ASSERT_TRUE(esperarAte([&] { return t.dialogo() != nullptr; }));
    Json aceite = perfil;
    aceite["termos"] = true;
    // Swapped before the click, so that a profile read after the acceptance already says termos is
    // true and does not undo it.
    t.a.lobby.rota("GET", QStringLiteral("/api/eu"), Resposta::de(aceite));
    t.botaoDoDialogo(QStringLiteral("I am 18+ and agree"))->click();
    ASSERT_TRUE(esperarAte([&] { return t.topo() != &t.m(); }));
    // Exactly one request over both rounds: the refusal before it sent none.
    EXPECT_EQ(t.a.lobby.contar(QStringLiteral("/api/termos")), 1);
    EXPECT_TRUE(t.a.sessao->aceitouTermos());
  }
}

TEST(MenuPrincipal, AcceptedRulesAreNeverAskedAgainAndAFailedAcceptOpensNothing) {
  {
    Menu t(perfilCompleto);
    ASSERT_TRUE(t.a.arrancarLigado());
    ASSERT_TRUE(esperarAte([&] { return t.a.sessao->perfil().has_value(); }));
    t.m().botaoOnline()->click();
    ASSERT_TRUE(esperarAte([&] { return qobject_cast<EcraPreparacao*>(t.topo()) != nullptr; }));
    EXPECT_TRUE(qobject_cast<EcraPreparacao*>(t.topo())->online());
    EXPECT_EQ(t.dialogo(), nullptr);
  }
  {
    Json perfil = perfilCompleto;
    perfil["termos"] = false;
    Menu t(perfil);
    // The lobby refuses with its own words, which are expected to reach the player as a notice
    // while the menu stays on top.
    t.a.lobby.rota("POST", QStringLiteral("/api/termos"),
                   Resposta::de({{"erro", "Terms changed, try again."}}, 409));
    ASSERT_TRUE(t.a.arrancarLigado());
    ASSERT_TRUE(esperarAte([&] { return t.a.sessao->perfil().has_value(); }));
    t.m().botaoMercado()->click();
    ASSERT_TRUE(esperarAte([&] { return t.dialogo() != nullptr; }));
    t.botaoDoDialogo(QStringLiteral("I am 18+ and agree"))->click();
    auto* avisos = kit::Avisos::de(&t.m());
    ASSERT_NE(avisos, nullptr);
    ASSERT_TRUE(esperarAte([&] { return avisos->atual() == QStringLiteral("Terms changed, try again."); }));
    EXPECT_EQ(t.topo(), &t.m());
    // Dismissing by a tap outside counts as not agreeing.
    t.m().botaoMercado()->click();
    // The gate comes up again because the refused request did not count as an acceptance.
    ASSERT_TRUE(esperarAte([&] { return t.dialogo() != nullptr; }));
    t.dialogo()->dispensar();
    esperarAte([] { return false; }, 50);
    EXPECT_EQ(t.topo(), &t.m());
    // Still the one failed request from before: dismissing the dialog added none.
    EXPECT_EQ(t.a.lobby.contar(QStringLiteral("/api/termos")), 1);
  }
}

namespace {

// Where each of the menu's buttons sits in the window.
std::vector<QRect> lugares(Menu& t) {
  // Positions are taken relative to the window, so anything that grows above the buttons and
  // pushes them down shows up as a difference. The fixed order lets two results be compared
  // directly.
  std::vector<QRect> r;
  for (auto* b : {t.m().botaoOnline(), t.m().botaoTreino(), t.m().botaoInventario(), t.m().botaoMercado(),
                  t.m().botaoLiga(), t.m().botaoMissoes(), t.m().botaoCaixas(), t.m().botaoEditor(),
                  t.m().botaoCla(), t.m().botaoConta(), t.m().botaoLoja()})
    r.emplace_back(b->mapTo(t.app.get(), QPoint(0, 0)), b->size());
  return r;
}

// The menu on that profile, laid out once the profile has arrived.
void carregar(Menu& t) {
  ASSERT_TRUE(t.a.arrancarLigado());
  ASSERT_TRUE(esperarAte([&] { return t.a.sessao->perfil().has_value(); }));
  // Layout changes travel as posted events, and handling one can post the next, so several rounds
  // run before anything is measured.
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

}  // namespace

TEST(MenuPrincipal, SteeringTextsInTheProfileLeaveTheMenuInOrderAndItsButtonsInPlace) {
  const std::string rlo = "\u202E";
  Json curto = perfilCompleto;
  curto["nome"] = "Eve";
  std::vector<QRect> referencia;
  {
    // Kept in a scope of its own: this menu has to be gone before the next one is built, because
    // its destructor clears the global URL opener.
    Menu t(curto);
    carregar(t);
    referencia = lugares(t);
  }
  struct Caso {
    const char* nome;
    Json perfil;
    const char* linha;
  } casos[] = {
      {"name with a right-to-left override and a newline",
       {{"nome", "Eve" + rlo + "\nlinked wallet"}},
       "[ABC] Eve linked wallet · Lv 7 · Silver · 1250 coins · wallet linked"},
      {"every text of the line steering",
       {{"nome", "Eve\r\n\r\n" + rlo + "\n\n\n\n\nx"},
        {"cla", {{"tag", "A" + rlo + "\nB"}}},
        {"liga", {{"nome", "Gold\u2067\n" + rlo}}},
        {"carteira", "\u202E\n"}},
       "[A B] Eve x · Lv 7 · Gold · 1250 coins"},
      {"a name of steering characters only",
       {{"nome", rlo + "\n\u2066"}},
       "[ABC] You · Lv 7 · Silver · 1250 coins · wallet linked"},
      {"a name at its longest", {{"nome", std::string(5000, 'W')}}, nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Json perfil = curto;
    // Replaces whole top-level fields without merging, so a case's cla has only its tag and its
    // liga only its name.
    for (const auto& [k, v] : c.perfil.items()) perfil[k] = v;
    Menu t(perfil);
    carregar(t);
    // A run of line breaks and steering characters collapses into one space: "Eve", breaks, an
    // override, more breaks and "x" give "Eve x". A text with nothing left counts as missing, so
    // such a name reads "You" and such a wallet drops "wallet linked".
    const QString linha = t.m().linhaJogador()->inteiro();
    if (c.linha) {
      EXPECT_EQ(linha, QString::fromUtf8(c.linha));
    }
    for (const QChar ch : linha) {
      const int u = ch.unicode();
      EXPECT_NE(u, 0x202E);
      EXPECT_NE(u, '\n');
      EXPECT_NE(u, '\r');
      // U+2066 to U+2069 are the Unicode isolate controls. Like the override U+202E, they could
      // reorder the words that follow them.
      EXPECT_FALSE(u >= 0x2066 && u <= 0x2069) << u;
    }
    // The client's own words stay in their order after the name.
    EXPECT_TRUE(linha.contains(QStringLiteral(" · Lv 7 · "))) << linha.toStdString();
    EXPECT_TRUE(linha.endsWith(QStringLiteral(" coins")) ||
                linha.endsWith(QStringLiteral(" · wallet linked")));
    EXPECT_EQ(lugares(t), referencia);
    // The line keeps the height it asks for; together with the unmoved buttons this shows that
    // neither line breaks nor 5000 letters changed the layout.
    EXPECT_EQ(t.m().linhaJogador()->height(), t.m().linhaJogador()->sizeHint().height());
  }
}

TEST(MenuPrincipal, NumbersAtTheLimitsReadWithinTheirRanges) {
  constexpr auto maior = std::numeric_limits<std::int64_t>::max();
  constexpr auto menor = std::numeric_limits<std::int64_t>::min();
  // Level is held to 1 through 10000 and coins to zero or more. 2147483648 coins shorten to 2.1B,
  // while the int64 maximum reads 1.0T because it is capped first; uncapped it would be over nine
  // million T. Fractions are not rounded but replaced by the default: level 7.5 gives 1, not 7 or
  // 8, and 0.5 to claim gives no dot.
  struct Caso {
    const char* nome;
    Json nivel;
    Json moeda;
    Json porReclamar;
    const char* linha;
    const char* missoes;
    bool ponto;  // the claim dot on Missions & Pass
  } casos[] = {
      {"int64 max", maior, maior, maior, "Rui · Lv 10000 · Bronze · 1.0T coins",
       "Missions & Pass · Level 10000", true},
      {"int64 min", menor, menor, menor, "Rui · Lv 1 · Bronze · 0 coins", "Missions & Pass · Level 1", false},
      {"1e308", 1e308, 1e308, 1e308, "Rui · Lv 10000 · Bronze · 1.0T coins", "Missions & Pass · Level 10000",
       true},
      {"-1e308", -1e308, -1e308, -1e308, "Rui · Lv 1 · Bronze · 0 coins", "Missions & Pass · Level 1", false},
      {"2^31", 2147483648LL, 2147483648LL, 2147483648LL, "Rui · Lv 10000 · Bronze · 2.1B coins",
       "Missions & Pass · Level 10000", true},
      {"-1", -1, -1, -1, "Rui · Lv 1 · Bronze · 0 coins", "Missions & Pass · Level 1", false},
      {"fractions take the defaults", 7.5, 12.25, 0.5, "Rui · Lv 1 · Bronze · 0 coins",
       "Missions & Pass · Level 1", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // No league is given, so the line says Bronze in every case.
    Menu t({{"nome", "Rui"},
            {"termos", true},
            {"nivel", c.nivel},
            {"moeda", c.moeda},
            {"porReclamar", c.porReclamar}});
    carregar(t);
    EXPECT_EQ(t.m().linhaJogador()->inteiro(), QString::fromUtf8(c.linha));
    EXPECT_EQ(rotulo(t.m().botaoMissoes()), QString::fromUtf8(c.missoes));
    EXPECT_EQ(!t.m().insigniaMissoes()->valor().has_value(), c.ponto);
  }
}
