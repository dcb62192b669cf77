// Server texts of any length stay inside their column on every lobby screen, and a huge coin amount shows
// in the compact form: each case fills one screen's texts with a 200 000-character value (one of them
// made of line breaks and bidi overrides).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QScrollArea>

#include "support/lobby_caixas.h"
#include "support/lobby_cla.h"
#include "support/lobby_conta.h"
#include "support/lobby_economia.h"
#include "support/lobby_progresso.h"
#include "support/sessao_teste.h"
#include "ui/app_shell.h"
#include "ui/ecras/ecra_caixas.h"
#include "ui/ecras/ecra_cla.h"
#include "ui/ecras/ecra_conta.h"
#include "ui/ecras/ecra_inventario.h"
#include "ui/ecras/ecra_liga.h"
#include "ui/ecras/ecra_menu.h"
#include "ui/ecras/ecra_mercado.h"
#include "ui/ecras/ecra_missoes.h"
#include "ui/kit/avisos.h"
#include "ui/kit/barras.h"
#include "ui/kit/paginas.h"
#include "ui/kit/recursos.h"

using namespace skirmara;
using namespace skirmara::teste;
using Json = nlohmann::json;

namespace {

// Runs every case of one table through the same test body. A case first installs its lobby
// answers, then the session starts, the app window opens and the case's screen is pushed, or the
// menu is used when there is none. The test waits for the screen's request to reach the lobby,
// then for the compact amount if the case names one, and last measures widget widths. The order
// matters: the answers have to be in place before the session asks for them. The long value is one
// run of a single letter, so word wrapping finds no space to break at.
const std::string longo(200000, 'W');

// One row of the table. The fields are filled by position in casos, so a new field or a changed
// order means editing each row there.
struct Caso {
  const char* nome;
  // Installs the lobby's answers; what it returns lives as long as the case.
  std::function<std::shared_ptr<void>(LobbyTeste&)> preparar;
  // Opens the screen on the started session (null: the menu itself).
  std::function<QWidget*(Sessao&)> abrir;
  // Matched against the requests the lobby has counted. It shows that the request arrived, not
  // that the screen has applied the answer, which is why the width check has its own wait.
  const char* caminho;   // the screen's load, answered before the check
  const char* compacto;  // a visible text that holds this, or null
};

// Every visible text widget that does not fit its parent's width, and every column that only scrolls up and
// down but has grown wider than its view; none when all fit.
std::vector<std::string> foraDaLargura(QWidget* raiz) {
  std::vector<std::string> fora;
  for (auto* w : raiz->findChildren<QWidget*>()) {
    // Hidden widgets are skipped because their geometry may never have been laid out. Visibility
    // is asked relative to raiz, so it does not depend on the state of the windows above it.
    if (!w->isVisibleTo(raiz) || !w->parentWidget()) continue;
    if (qobject_cast<QLabel*>(w) || qobject_cast<kit::TextoCortado*>(w) ||
        qobject_cast<QAbstractButton*>(w) || qobject_cast<kit::Avisos*>(w)) {
      const QRect g = w->geometry();
      // QRect::right() is left + width - 1. A label 100 wide at 0 in a parent 100 wide ends at 99
      // and fits; at 101 wide it ends at 100 and is reported.
      if (g.left() < 0 || g.right() >= w->parentWidget()->width())
        fora.push_back(std::string(w->metaObject()->className()) + " " + w->objectName().toStdString() +
                       " at " + std::to_string(g.left()) + ".." + std::to_string(g.right()) + " in " +
                       std::to_string(w->parentWidget()->width()));
    }
    // With the horizontal bar switched off, the part of the content beyond the viewport could not
    // be reached by a bar, so a wider inner widget counts as an overflow even when each label fits
    // its own parent.
    if (auto* s = qobject_cast<QScrollArea*>(w); s && s->widget() &&
                                                 s->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
                                                 s->widget()->width() > s->viewport()->width())
      fora.push_back("column " + s->objectName().toStdString() + " " + std::to_string(s->widget()->width()) +
                     " wide in a view of " + std::to_string(s->viewport()->width()));
  }
  return fora;
}

// The same once the screen has settled: an answer applied or a scroll bar shown lays it out again.
void verificarLarguras(QWidget* raiz, const char* caso) {
  // The wait ends as soon as nothing overflows. The list is then built afresh, so only what still
  // overflows after the wait is reported, one non-fatal failure per widget.
  esperarAte([&] { return foraDaLargura(raiz).empty(); }, 3000);
  for (const std::string& f : foraDaLargura(raiz)) ADD_FAILURE() << caso << ": " << f;
}

// Looks in labels, cut texts and buttons, because an amount may be drawn by one or another of
// them. It is a substring match, so "1.0T" is also found inside a longer text.
bool mostraTexto(QWidget* raiz, const QString& parte) {
  for (auto* l : raiz->findChildren<QLabel*>())
    if (l->isVisibleTo(raiz) && l->text().contains(parte)) return true;
  for (auto* t : raiz->findChildren<skirmara::detalhe::TextoCortado*>())
    if (t->isVisibleTo(raiz) && t->inteiro().contains(parte)) return true;
  for (auto* b : raiz->findChildren<QAbstractButton*>())
    if (b->isVisibleTo(raiz) && b->text().contains(parte)) return true;
  return false;
}

template <class T>
std::shared_ptr<void> guardar(T* t) {
  return std::shared_ptr<void>(t, [](void* p) { delete static_cast<T*>(p); });
}

// 1e300 fits a double but is far beyond any 64-bit integer, so the amount has to be handled
// without a plain integer conversion. The inner double braces make "cla" and "liga" JSON objects
// with one key each.
Json perfilLongo() {
  return {{"id", 7},
          {"nome", longo},
          {"termos", true},
          {"moeda", 1e300},
          {"nivel", 3},
          {"cla", {{"nome", longo}}},
          {"liga", {{"nome", longo}}}};
}

const Caso casos[] = {
    {"menu",
     [](LobbyTeste& l) {
       l.rota("GET", QStringLiteral("/api/eu"), Resposta::de(perfilLongo()));
       // An empty pointer: this case keeps no lobby model alive, since the route holds a ready
       // answer.
       return std::shared_ptr<void>();
     },
     nullptr, "/api/eu", "1.0T"},
    {"menu, a name of line breaks and bidi overrides",
     [](LobbyTeste& l) {
       Json p = perfilLongo();
       std::string nome;
       // Each round adds four characters: a letter, a line feed, a right-to-left override and a
       // paragraph separator. 20000 rounds make 80000 characters that could force new lines or
       // reverse the text around them.
       for (int i = 0; i < 20000; ++i) nome += "W\n\u202E\u2029";
       p["nome"] = nome;
       p["liga"] = {{"nome", nome}};
       // Replaces the whole clan object from perfilLongo(), so this profile has a clan tag and no
       // clan name.
       p["cla"] = {{"tag", nome}};
       l.rota("GET", QStringLiteral("/api/eu"), Resposta::de(p));
       return std::shared_ptr<void>();
     },
     nullptr, "/api/eu", "1.0T"},
    {"notice", [](LobbyTeste&) { return std::shared_ptr<void>(); },
     [](Sessao&) -> QWidget* { return nullptr; }, "/api/eu", nullptr},
    {"market",
     [](LobbyTeste& l) {
       auto* e = new LobbyEconomia(l);
       // The two entries differ in the last value: one has the long text, the other has none, so
       // both forms are laid out in the same list.
       e->outros = {{"o1", 205008, 1e300, 1e300, longo}, {"o2", 301101, 5, 4, std::nullopt}};
       e->perfil["nome"] = longo;
       return guardar(e);
     },
     [](Sessao& s) -> QWidget* { return new EcraMercado(s); }, "/api/mercado", "999.9T+"},
    {"inventory",
     [](LobbyTeste& l) {
       auto* e = new LobbyEconomia(l);
       // The item just given is the one announced, at the same huge amount; the next line gives a
       // second item that is not announced.
       e->anunciar(e->darItem(205008, 1e300), 1e300);
       e->darItem(301101, 1e300);
       return guardar(e);
     },
     [](Sessao& s) -> QWidget* { return new EcraInventario(0, s); }, "/api/inventario", nullptr},
    {"missions",
     [](LobbyTeste& l) {
       Json r;
       {
         // The model lives only inside this block and serves to build a well-formed answer. That
         // answer is copied out as plain JSON, edited and put on a fixed route, so nothing has to
         // outlive preparar.
         LobbyProgresso p(l);
         p.exemplo(0);
         for (auto& m : p.missoes) m.nome = longo;
         r = p.respostaMissoes();
       }
       for (auto& m : r["missoes"]) m["moeda"] = 1e300;
       l.rota("GET", QStringLiteral("/api/missoes"), Resposta::de(r));
       return std::shared_ptr<void>();
     },
     [](Sessao& s) -> QWidget* { return new EcraMissoes(s); }, "/api/missoes", "1.0T"},
    {"league",
     [](LobbyTeste& l) {
       l.rota("GET", QStringLiteral("/api/eu"),
              Resposta::de(
                  {{"id", 7}, {"nome", longo}, {"temporadaAnterior", {{"liga", longo}, {"premio", 1e300}}}}));
       auto* p = new LobbyProgresso(l);
       // The second row has id 7, the same as the profile above, so the ranking holds the player's
       // own row as well as another player's.
       p->ranking =
           Json::array({{{"posicao", 1}, {"nome", longo}, {"id", 3}, {"liga", longo}, {"rp", 1e300}},
                        {{"posicao", 2}, {"nome", longo}, {"id", 7}, {"liga", longo}, {"rp", 2950}}});
       return guardar(p);
     },
     [](Sessao& s) -> QWidget* { return new EcraLiga(s); }, "/api/liga", "1.0T"},
    {"clan",
     [](LobbyTeste& l) {
       auto* c = new LobbyCla(l, 7, longo);
       // The clan's id 1 is what meuCla points to below, and id 7, given to LobbyCla above, is in
       // the member list, so the player belongs to the clan shown.
       LobbyCla::Cla cla{1, longo, longo, 30, true, longo, 9, {}, 0};
       cla.membros = {{9, longo, false, true, 40, 300}, {7, longo, false, true, 12, 80}};
       c->clas = {cla};
       c->meuCla = 1;
       c->historico =
           Json::array({{{"id", 1}, {"jogador", 9}, {"nome", longo}, {"texto", longo}, {"ts", 1}}});
       return guardar(c);
     },
     [](Sessao& s) -> QWidget* { return new EcraCla(s); }, "/api/cla", nullptr},
    {"boxes",
     [](LobbyTeste& l) {
       auto* c = new LobbyCaixas(l);
       c->perfil["nome"] = longo;
       c->perfil["moeda"] = 1e300;
       c->caixas = Json::array({LobbyCaixas::caixa(1, 0), LobbyCaixas::caixa(2, 0, 101007)});
       return guardar(c);
     },
     [](Sessao& s) -> QWidget* { return new EcraCaixas(s); }, "/api/caixas", nullptr},
    {"account",
     [](LobbyTeste& l) {
       auto* c = new LobbyConta(l);
       c->conta().perfil = perfilLongo();
       c->conta().perfil["carteira"] = longo;
       c->conta().bloqueados = Json::array({{{"id", 3}, {"nome", longo}}});
       return guardar(c);
     },
     [](Sessao& s) -> QWidget* { return new EcraConta(s); }, "/api/bloqueados", nullptr},
};

}  // namespace

TEST(TextosLongos, EveryScreenKeepsLongServerTextsAndHugeCoinsInsideItsColumn) {
  // The resource folder is shared by the whole process, so the earlier value is kept and put back
  // after the loop.
  const QString recursos = kit::pastaRecursos();
  kit::setPastaRecursos(QStringLiteral(SKIRMARA_DATA_DIR));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    AmbienteSessao a;
    // Declared after the environment, so it is destroyed before the lobby it was built on. It also
    // runs before the session starts, so the first requests already meet this case's answers.
    const auto modelo = c.preparar(a.lobby);
    a.criar();
    ASSERT_TRUE(a.arrancarLigado());
    // Held by pointer so the window can be destroyed at a chosen moment, while the session it
    // refers to is still alive.
    auto app = std::make_unique<SkirmaraApp>(*a.sessao);
    app->resize(900, 700);
    app->show();
    QWidget* ecra = c.abrir ? c.abrir(*a.sessao) : nullptr;
    // The cast gives null for a null screen, so cases without a screen push nothing and fall
    // through to the menu below.
    if (auto* p = qobject_cast<kit::Pagina*>(ecra)) app->pilha()->empurrar(p);
    if (!ecra) ecra = app->menu();
    ASSERT_TRUE(esperarAte([&] { return a.lobby.contar(QString::fromLatin1(c.caminho)) > 0; })) << c.nome;
    if (c.compacto) {
      EXPECT_TRUE(esperarAte([&] { return mostraTexto(ecra, QString::fromLatin1(c.compacto)); })) << c.nome;
    }
    // The notice case has no long server answer; its long text is shown directly, on top of the
    // menu.
    if (std::string(c.nome) == "notice") {
      auto* av = kit::Avisos::de(ecra);
      ASSERT_NE(av, nullptr);
      av->mostrar(QString::fromStdString("Server error: " + longo));
    }
    // Handling one event can post another, such as a layout request after a text change, so
    // several passes are made before measuring.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    verificarLarguras(ecra, c.nome);
    // foraDaLargura looks only at descendants, so the screen's own width needs this separate
    // check.
    EXPECT_LE(ecra->width(), app->width()) << c.nome;
    app.reset();
    for (int i = 0; i < 3; ++i) {
      // processEvents() alone does not carry out deleteLater(), so those deletions are sent by
      // hand. A destructor may schedule further ones, hence the repeated rounds, which finish
      // before the next case starts.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
    }
  }
  kit::setPastaRecursos(recursos);
}
