// Saves pictures of the play screens in their main states, for people to look at:
//   capturas <output folder>
//   capturas <output folder> --editor   (the cosmetic editor and a training match with the saved look only)
//   capturas <output folder> --progresso   (missions and pass, league)
//   capturas <output folder> --caixas   (the boxes screen only)
//   capturas <output folder> --conta    (the account screen only)
//   capturas <output folder> --definicoes   (settings, controls and the pause card)
// or serves the test lobby with a full profile for a real program to connect to:
//   capturas --lobby     (prints the lobby URL, runs until killed)
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise; peers listen on 127.0.0.1 only.
#include <cstdio>
#include <functional>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

#include "logic/catalogo.h"
#include "logic/treino.h"
#include "platform/opcoes.h"
#include "platform/preferencias.h"
#include "platform/relogio.h"
#include "rede/cliente_sala.h"
#include "rede/sessao.h"
#include "support/ecras_acesso.h"
#include "support/lobby_teste.h"
#include "support/sala_teste.h"
#include "support/segredos_falsos.h"
#include "ui/app_shell.h"
#include "ui/ecras/ecra_editor.h"
#include "ui/ecras/ecra_jogo.h"
#include "ui/ecras/ecra_menu.h"
#include "ui/ecras/ecra_preparacao.h"
#include "ui/kit/controles.h"
#include "ui/kit/dialogos.h"
#include "ui/kit/paginas.h"
#include "ui/kit/recursos.h"
#include "ui/partida/pausa.h"

using namespace skirmara;

void capturarCla(const QString& pasta);
using Json = nlohmann::json;

void capturarProgresso(const QString& pasta);
namespace skirmara {
void capturarConta(const QString& pasta);       // capturas_conta.cpp
void capturarDefinicoes(const QString& pasta);  // capturas_definicoes.cpp
}  // namespace skirmara

namespace {

// Output folder shared by the capture functions of this file. capturar() sets it before the first
// picture; the functions declared above receive it as an argument.
QString pasta;

// Waits while handling events, so the in-process peers, the session and the match clock all
// advance. A blocking sleep alone would freeze them, since they share this thread's event loop.
void esperar(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qSleep(5);
  }
}

// Handles pending events first so that waiting layout and paint work is done, then grabs the
// top-level window of w. The file name comes from nome alone, so a repeated name overwrites the
// earlier picture.
void guardar(QWidget* w, const QString& nome) {
  QCoreApplication::processEvents();
  const QString f = QDir(pasta).filePath(nome + QStringLiteral(".png"));
  w->window()->grab().save(f);
  std::printf("%s\n", qPrintable(f));
}

// The services a window needs, built around one lobby address with a new temporary folder each
// time. Member order matters: sessao is built from prefs and segredos, and members are destroyed
// in reverse, so the session goes first and the folder last.
struct Servicos {
  QTemporaryDir dir;
  teste::SegredosFalsos segredos;
  std::unique_ptr<Preferencias> prefs;
  std::unique_ptr<Sessao> sessao;

  explicit Servicos(const QUrl& lobby) {
    Opcoes o;
    o.lobbyUrl = lobby;
    o.dataDir = dir.path();
    prefs = std::make_unique<Preferencias>(dir.filePath(QStringLiteral("preferencias.ini")));
    sessao = std::make_unique<Sessao>(o, Relogio::eu(), *prefs, segredos, Aleatorio(5));
  }
};

// Profile served at /api/eu for the signed-in pictures. "termos" is true so the online screens
// open directly; the last block of capturar() changes it to false to bring up the rules dialog.
Json perfilExemplo() {
  return {{"id", 7},
          {"nome", "Falcon"},
          {"nivel", 7},
          {"moeda", 1250},
          {"carteira", "0xabc"},
          {"termos", true},
          {"porReclamar", 2},
          {"liga", {{"nome", "Silver"}, {"rp", 340}, {"multiplicador", 1.5}, {"vantagemPct", 60}}},
          {"caixas", {{"fechadas", 3}}},
          {"cla", {{"tag", "ABC"}}}};
}

// Shows a 1280 x 720 window over the given session. The callers declare the result after their
// Servicos, so the window is destroyed before the session it was built with.
std::unique_ptr<SkirmaraApp> janela(Sessao& s) {
  auto app = std::make_unique<SkirmaraApp>(s);
  app->resize(1280, 720);
  app->show();
  return app;
}

// Builds a training match, starts it and puts its screen on top of the stack. novaPartida() comes
// before the move, which empties fonte. The callers keep the returned pointer to photograph the
// screen and then call fechar() on it.
EcraJogo* abrirTreino(SkirmaraApp& app, bool tutorial) {
  ConfigTreino c;
  c.tutorial = tutorial;
  auto fonte = std::make_unique<FonteTreino>(c, std::nullopt);
  fonte->novaPartida();
  auto* ecra = new EcraJogo(std::move(fonte));
  app.pilha()->empurrar(ecra);
  return ecra;
}

// Forces a running match into a finished state and photographs the end screen; an empty vencedor
// means a draw. The state first goes back to aJogar, with a refresh, so each call presents a new
// change to terminada even when the same match had already ended. It needs at least two soldiers.
void fim(EcraJogo* ecra, std::optional<Equipa> vencedor, const QString& nome) {
  Partida& p = ecra->fonte().partida();
  p.estado = EstadoPartida::aJogar;
  ecra->atualizar();
  // Gives a descending table: kills run 9, 7, 5, 3, 1, 0 and stay at 0, with deaths 2, 4, 6, 8,
  // 10, 11 so that each pair adds up to 11.
  int k = 9;
  for (auto& s : p.soldados) {
    s.abates = k;
    s.mortes = 11 - k;
    k = k > 2 ? k - 2 : 0;
  }
  // Makes the first two soldiers equal on 9 kills, with 2 and 3 deaths, so the table also shows a
  // tie that only the deaths can separate.
  p.soldados[1].abates = p.soldados[0].abates;
  p.soldados[1].mortes = p.soldados[0].mortes + 1;
  p.placar[Equipa::laranja] = vencedor == Equipa::laranja ? 20 : 14;
  // An orange win reads 20 to 11, a blue win 14 to 20 and a draw 14 to 14.
  p.placar[Equipa::azul] = vencedor == Equipa::azul ? 20 : (vencedor ? 11 : 14);
  p.vencedor = vencedor;
  p.estado = EstadoPartida::terminada;
  ecra->atualizar();
  guardar(ecra, nome);
}

// The editor in each zone, a painted flag and its preview, then a training match with the saved look.
// At a device scale above 1 the files get an "@2x" style suffix.
void capturarEditor(const Json& perfilServidor) {
  teste::LobbyTeste lobby;
  lobby.rota("GET", QStringLiteral("/api/eu"), teste::Resposta::de(perfilServidor));
  Servicos s(lobby.url());
  // The preferences live in a new temporary folder, so the tutorial mark has to be set again on
  // each run.
  s.prefs->setBooleano(QStringLiteral("tutorial_feito"), true);
  const qreal dpr = qApp->devicePixelRatio();
  const QString sufixo = dpr > 1 ? QStringLiteral("@%1x").arg(dpr) : QString();
  auto app = janela(*s.sessao);
  // The session travels as a parameter because a capture would die with the temporary lambda while
  // the coroutine is still suspended. The task goes on during the wait below.
  [](Sessao& x) -> QCoro::Task<void> { co_await x.iniciar(); }(*s.sessao);
  teste::esperarAte([&] { return s.sessao->ligado(); }, 3000);

  for (const QSize tamanho : {QSize(800, 600), QSize(1920, 1080)}) {
    app->resize(tamanho);
    const QString t = tamanho.width() < 1000 ? QStringLiteral("_estreito") : QStringLiteral("_largo");
    auto* ed = new EcraEditor(*s.sessao);
    app->pilha()->empurrar(ed);
    esperar(150);
    guardar(app.get(), QStringLiteral("editor_bandeira") + t + sufixo);
    // Pairs each zone with its file name; cores[k] below is the colour tapped in that same zone,
    // so both arrays must keep the same length and order.
    const std::pair<EcraEditor::Zona, const char*> zonas[] = {{EcraEditor::Zona::corpo, "editor_corpo"},
                                                              {EcraEditor::Zona::roupa, "editor_roupa"},
                                                              {EcraEditor::Zona::rasto, "editor_rasto"}};
    const int cores[] = {9, 11, 13};
    for (int k = 0; k < 3; ++k) {
      ed->seletorZona()->setSelecionado(static_cast<int>(zonas[k].first));
      // The signal is emitted by hand after the selection is set, as a tap on the selector would
      // do, so that its listeners switch zone as well.
      emit ed->seletorZona()->escolhido(static_cast<int>(zonas[k].first));
      EcrasAcesso::tocarCor(*ed, cores[k]);
      esperar(60);
      guardar(app.get(), QString::fromLatin1(zonas[k].second) + t + sufixo);
    }
    // A white flag with a red cross, a gold corner and the fill tool chosen.
    ed->setZona(EcraEditor::Zona::bandeira);
    EcrasAcesso::tocarCor(*ed, 1);
    ed->limpar()->click();
    EcrasAcesso::tocarCor(*ed, 5);
    // The canvas is treated as 120 x 80 units, which makes 12 x 8 cells of 10 units.
    const QSizeF g(120, 80);
    // Paints at the centre of a cell: cell (3, 4) becomes the point (35, 45), well away from the
    // borders where rounding could pick a neighbour.
    auto celula = [&](int x, int y) { EcrasAcesso::pintar(*ed, QPointF(x * 10 + 5, y * 10 + 5), g); };
    // The cross fills rows 3 and 4 and columns 3 and 4 from edge to edge. That closes off the
    // block of cells 0 to 2 in both directions, so the later fill from the corner colours this
    // block and stops at the cross.
    for (int x = 0; x < 12; ++x) celula(x, 3), celula(x, 4);
    for (int y = 0; y < 8; ++y) celula(3, y), celula(4, y);
    EcrasAcesso::tocarCor(*ed, 4);
    ed->encher()->click();
    EcrasAcesso::encher(*ed, 0, 0);
    ed->telaBandeira()->setFocus();
    esperar(60);
    guardar(app.get(), QStringLiteral("editor_pintada") + t + sufixo);
    const QString fp =
        QDir(pasta).filePath(QStringLiteral("editor_previa") + t + sufixo + QStringLiteral(".png"));
    // Grabbed directly and not through guardar(), which would save the whole window instead of the
    // preview alone.
    ed->previa()->grab().save(fp);
    std::printf("%s\n", qPrintable(fp));
    // The look is saved in the wide pass only, once, and the training match below then shows it.
    if (tamanho.width() > 1000) {
      ed->guardar()->click();
      esperar(300);
      guardar(app.get(), QStringLiteral("editor_guardado") + sufixo);
    }
    ed->fechar();
    esperar(100);
  }

  // The saved look on the player's soldier in a training match, near the orange flags.
  app->resize(1280, 720);
  auto* prep = new EcraPreparacao(false, *s.sessao, Relogio::eu(), *s.prefs);
  app->pilha()->empurrar(prep);
  esperar(100);
  // The match is opened through the setup screen's own button, so the picture follows the path a
  // player takes.
  prep->acao()->click();
  esperar(1500);
  // If the match has not opened, the top of the stack is another screen, the cast gives null and
  // this picture is skipped.
  if (auto* jogo = qobject_cast<EcraJogo*>(app->pilha()->topo())) {
    if (Soldado* eu = jogo->fonte().partida().jogador()) {
      // Puts the player at a fixed spot facing right, so the picture doesn't depend on where the
      // match placed the soldier.
      eu->pos = V2{150, 260};
      eu->dir = V2{1, 0};
    }
    jogo->atualizar();
    esperar(200);
    guardar(jogo, QStringLiteral("editor_partida") + sufixo);
    jogo->fechar();
    esperar(100);
  }
}

}  // namespace

void capturarEconomia(const QString& pasta);
void capturarCaixas(const QString& pasta);  // capturas_caixas.cpp

// The match at each arena with its overlay texts, the pause card (online form) and the end screen, at the
// running device scale.
void capturarNovato() {
  // A local address is enough: this function starts no session and shows training matches only.
  Servicos s(QUrl(QStringLiteral("http://127.0.0.1:9")));
  s.prefs->setBooleano(QStringLiteral("tutorial_feito"), true);
  const qreal dpr = qApp->devicePixelRatio();
  // The scale is always part of the name here, "_dpr1" as well as "_dpr2", so one folder can hold
  // the runs at each scale.
  const QString sufixo = QStringLiteral("_dpr%1").arg(dpr);
  auto app = janela(*s.sessao);
  const char* const nomes[] = {"armazem", "cidade", "deserto"};
  for (int mapa = 0; mapa < 3; ++mapa) {
    auto* jogo = abrirTreino(*app, false);
    // The map is changed on the match that is already open; the wait after it lets the new arena
    // be drawn and play go on.
    jogo->fonte().partida().setMapa(mapa);
    esperar(2500);
    guardar(jogo, QStringLiteral("novato_arena_") + QLatin1String(nomes[mapa]) + sufixo);
    if (mapa == 0) {
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QCoreApplication::sendEvent(jogo, &esc);
      // The match is a local one, so the card is switched by hand to the form it has in an online
      // match. The card exists only after the Escape above has opened it, hence the null check.
      if (auto* pausa = jogo->findChild<detalhe::Pausa*>()) pausa->setOnline(true);
      esperar(200);
      guardar(jogo, QStringLiteral("novato_pausa_online") + sufixo);
      // A second Escape closes the card again before the screen itself is closed.
      QKeyEvent fechar(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QCoreApplication::sendEvent(jogo, &fechar);
      esperar(100);
    }
    // One end screen is enough, so it is taken on the last arena, just before that match is
    // closed.
    if (mapa == 2) fim(jogo, Equipa::laranja, QStringLiteral("novato_fim") + sufixo);
    jogo->fechar();
    esperar(100);
  }
}

// Sets up the application, then either serves the test lobby or runs one set of pictures.
// "--lobby" stands in place of the folder as the first argument, while the other options follow
// the folder as the second. With no known option it goes through the full set below, each group in
// its own block so that windows, sessions and peers are gone before the next one starts.
int capturar(int argc, char** argv) {
  // Qt reads this variable while QApplication is being built, so it has to be set earlier. A value
  // given by the user is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication aplicacao(argc, argv);
  SkirmaraApp::prepararAplicacao(aplicacao);
  // Both resource folders are set before any window is created, since the widgets and sounds load
  // from them.
  kit::setPastaRecursos(QStringLiteral(SKIRMARA_DATA_DIR));
  Som::setRaizAssets(QStringLiteral(SKIRMARA_DATA_DIR));
  if (argc > 1 && QByteArray(argv[1]) == "--lobby") {
    // Lives on this stack frame until exec() returns, so the lobby keeps answering for as long as
    // the process runs.
    teste::LobbyTeste lobby;
    lobby.rota("GET", QStringLiteral("/api/eu"), teste::Resposta::de(perfilExemplo()));
    std::printf("%s\n", qPrintable(lobby.url().toString()));
    // Output to a pipe is held in a buffer, and exec() does not return until the program ends.
    // Without the flush a script waiting for the URL would not see it.
    std::fflush(stdout);
    return QApplication::exec();
  }
  pasta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/capturas");
  QDir().mkpath(pasta);
  // Replaces the opening of links with a function that only reports success, so no browser starts
  // during the pictures.
  setAbridorUrl([](const QUrl&) { return true; });
  // The comma operator runs the void function and then gives 0 as the exit code.
  if (argc > 2 && QByteArray(argv[2]) == "--cla") return capturarCla(pasta), 0;
  if (argc > 2 && QByteArray(argv[2]) == "--economia") return capturarEconomia(pasta), 0;
  if (argc > 2 && QByteArray(argv[2]) == "--caixas") return capturarCaixas(pasta), 0;
  if (argc > 2 && QByteArray(argv[2]) == "--conta") {
    capturarConta(pasta);
    return 0;
  }
  if (argc > 2 && QByteArray(argv[2]) == "--editor") {
    capturarEditor(perfilExemplo());
    return 0;
  }
  if (argc > 2 && QByteArray(argv[2]) == "--novato") return capturarNovato(), 0;
  if (argc > 2 && QByteArray(argv[2]) == "--definicoes") return capturarDefinicoes(pasta), 0;
  if (argc > 2 && QByteArray(argv[2]) == "--progresso") {
    capturarProgresso(pasta);
    return 0;
  }

  // Offline: nothing listens on this port.
  {
    Servicos s(QUrl(QStringLiteral("http://127.0.0.1:9")));
    auto app = janela(*s.sessao);
    // Taken before iniciar() is called, which is why it shows the connecting state. The next
    // picture comes after the attempt has had time to fail.
    guardar(app.get(), QStringLiteral("menu_ligando"));
    [](Sessao& x) -> QCoro::Task<void> { co_await x.iniciar(); }(*s.sessao);
    esperar(600);
    guardar(app.get(), QStringLiteral("menu_offline"));
    app->pilha()->empurrar(new EcraPreparacao(false, *s.sessao));
    esperar(200);
    guardar(app.get(), QStringLiteral("preparacao_treino"));

    auto* jogo = abrirTreino(*app, true);
    esperar(400);
    guardar(jogo, QStringLiteral("jogo_tutorial"));
    jogo->fechar();
    esperar(100);
    jogo = abrirTreino(*app, false);
    // Fourteen seconds of real play, so the picture shows a match well under way.
    esperar(14000);
    guardar(jogo, QStringLiteral("jogo_treino"));
    if (auto* eu = jogo->fonte().partida().jogador()) {
      eu->vida = 0;
      // Sets the player's state directly to dead with 2.4 seconds left, so the picture doesn't
      // depend on being hit in time.
      eu->renascerEm = 2.4;
    }
    // Pausing stops the match from moving on, so the countdown stays where it was set while the
    // screen is refreshed and grabbed.
    jogo->jogo().setPausado(true);
    jogo->atualizar();
    guardar(jogo, QStringLiteral("jogo_renascer"));
    // The three results reuse one match; fim() puts it back into play at the start of each call.
    fim(jogo, Equipa::laranja, QStringLiteral("fim_vitoria"));
    fim(jogo, Equipa::azul, QStringLiteral("fim_derrota"));
    fim(jogo, std::nullopt, QStringLiteral("fim_empate"));
    jogo->fechar();
    esperar(100);
  }

  // With a profile from the test lobby.
  {
    // Declared before the session and the window, so the lobby outlives both of them.
    teste::LobbyTeste lobby;
    lobby.rota("GET", QStringLiteral("/api/eu"), teste::Resposta::de(perfilExemplo()));
    Servicos s(lobby.url());
    auto app = janela(*s.sessao);
    [](Sessao& x) -> QCoro::Task<void> { co_await x.iniciar(); }(*s.sessao);
    teste::esperarAte([&] { return s.sessao->ligado(); }, 3000);
    esperar(200);
    guardar(app.get(), QStringLiteral("menu_perfil"));

    auto* prep = new EcraPreparacao(true, *s.sessao);
    app->pilha()->empurrar(prep);
    esperar(200);
    guardar(app.get(), QStringLiteral("preparacao_online"));
    // Setting the selection and emitting the signal together stand for a tap, so the page updates
    // its details as well as the selector.
    prep->seletorModo()->setSelecionado(1);
    emit prep->seletorModo()->escolhido(1);
    esperar(100);
    guardar(app.get(), QStringLiteral("preparacao_competitivo"));
    prep->seletorModo()->setSelecionado(0);
    emit prep->seletorModo()->escolhido(0);
    EcrasAcesso::procurar(*prep);
    // The queue confirmation is pushed by the test lobby itself, after procurar() has started the
    // search.
    lobby.enviar(Json{{"t", "fila"}, {"estado", "dentro"}});
    esperar(2300);
    guardar(app.get(), QStringLiteral("preparacao_fila"));

    // An online room with its notices and the end screen with rewards.
    teste::SalaTeste sala;
    // Six players: ids 0 to 2 are orange, 3 to 5 blue. Ids 0, 1 and 4 carry a "jid" of 100, 101
    // and 104 and the others null, and only player 1 has a clan, so the screen meets rows both
    // with and without these values.
    Json jogadores = Json::array();
    for (int i = 0; i < 6; ++i)
      jogadores.push_back({{"id", i},
                           {"equipa", i < 3 ? "laranja" : "azul"},
                           {"nome", i == 0 ? "Falcon" : "P" + std::to_string(i)},
                           {"vidaMax", 100},
                           {"velocidade", 230},
                           {"poder", 4.5},
                           {"jid", i < 2 || i == 4 ? Json(100 + i) : Json(nullptr)},
                           {"cla", i == 1 ? Json("XYZ") : Json(nullptr)}});
    // The script is in place before the screen below is created, so the room has its opening
    // message ready for the connection. "eu" is 0, which makes the player "Falcon", as in the
    // profile.
    sala.roteiro = {
        Json{{"t", "ini"}, {"eu", 0}, {"mapa", 1}, {"jogadores", jogadores}, {"fase", "espera"}}.dump()};
    auto* online = new EcraJogo(std::make_unique<FonteOnline>(sala.url(), QStringLiteral("casual")));
    app->pilha()->empurrar(online);
    esperar(400);
    guardar(online, QStringLiteral("online_espera"));
    sala.enviar(Json{{"t", "contagem"}, {"s", 3.2}});
    esperar(300);
    guardar(online, QStringLiteral("online_contagem"));
    // The rows of "tabela" begin with the player ids sent in the opening message. The rewards
    // follow on from the example profile: it has level 7, so "subiuNivel" goes with level 8. The
    // extra braces around the mission make a list with one object in it.
    sala.enviar(Json{{"t", "fim"},
                     {"vencedor", "laranja"},
                     {"pontos", {20, 12}},
                     {"tabela", {{0, 8, 3}, {1, 6, 2}, {2, 3, 5}, {3, 6, 4}, {4, 4, 6}, {5, 2, 7}}},
                     {"caixas",
                      {{"valida", true},
                       {"progresso", 2},
                       {"partidasPorCaixa", 3},
                       {"moeda", 45},
                       {"rp", 18},
                       {"liga", "Silver"},
                       {"multiplicador", 1.5},
                       {"xp", 120},
                       {"subiuNivel", true},
                       {"nivel", 8},
                       {"missoes", {{{"acabouDeCompletar", true}, {"nome", "Win 3 matches"}}}}}}});
    esperar(400);
    guardar(online, QStringLiteral("online_fim"));
  }

  // A player who has not yet accepted the rules, and a screen still to come.
  {
    teste::LobbyTeste lobby;
    Json p = perfilExemplo();
    // Changes this copy only; perfilExemplo() builds a new object on each call, so the other
    // blocks keep an accepted profile.
    p["termos"] = false;
    lobby.rota("GET", QStringLiteral("/api/eu"), teste::Resposta::de(p));
    Servicos s(lobby.url());
    auto app = janela(*s.sessao);
    [](Sessao& x) -> QCoro::Task<void> { co_await x.iniciar(); }(*s.sessao);
    teste::esperarAte([&] { return s.sessao->ligado(); }, 3000);
    // With the rules not accepted, this click leads to a dialog over the menu instead of the setup
    // screen. It is dismissed below before the next button is pressed.
    app->menu()->botaoOnline()->click();
    esperar(300);
    guardar(app.get(), QStringLiteral("menu_termos"));
    app->menu()->findChild<kit::Dialogo*>()->dispensar();
    esperar(100);
    app->menu()->botaoLiga()->click();
    esperar(200);
    guardar(app.get(), QStringLiteral("provisorio"));
  }
  return 0;
}

// Turns an exception into a message on stderr and exit code 1, so a calling script sees the
// failure.
int main(int argc, char** argv) {
  try {
    return capturar(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "capturas: %s\n", e.what());
    return 1;
  }
}
