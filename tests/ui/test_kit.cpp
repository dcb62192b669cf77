// The widget kit: page results, awaited dialogs and sheets, notices and the small controls.
#include <memory>

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "logic/texto.h"
#include "support/lobby_teste.h"
#include "support/relogio_falso.h"
#include "support/sessao_teste.h"
#include "ui/kit/avisos.h"
#include "ui/kit/barras.h"
#include "ui/kit/controles.h"
#include "ui/kit/dialogos.h"
#include "ui/kit/disposicao.h"
#include "ui/kit/ecra_comum.h"
#include "ui/kit/folha.h"
#include "ui/kit/paginas.h"
#include "ui/kit/texto_cortado.h"
#include "ui/kit/textos.h"

namespace skirmara {
namespace {

using teste::correr;
using teste::esperarAte;
using Json = nlohmann::json;

// A window with a page stack and one page on it, shown offscreen.
struct Janela {
  // Owns the whole tree: the stack is its child, so the raw pointers below stay valid only as long
  // as this window. It must be declared first, because the next initialiser already uses it.
  std::unique_ptr<QWidget> janela = std::make_unique<QWidget>();
  kit::PilhaPaginas* pilha = new kit::PilhaPaginas(janela.get());
  // Built without a parent and handed to the stack in the constructor; no test deletes it.
  kit::Pagina* base = new kit::Pagina;

  Janela() {
    janela->resize(800, 600);
    // The window has no layout, so the stack has to be given its size by hand.
    pilha->resize(800, 600);
    pilha->empurrar(base);
    janela->show();
  }
};

// Finds the first visible button whose text matches exactly, or null. The callers use the result
// without checking it, so the button must already be on screen when they ask.
QPushButton* botaoComTexto(QWidget* raiz, const QString& texto) {
  for (auto* b : raiz->findChildren<QPushButton*>())
    if (b->text() == texto && b->isVisible()) return b;
  return nullptr;
}

// Waits through esperarAte until a visible descendant of type T exists, because an awaited dialog
// or sheet may not be up at once. Gives null if the wait ends first, so callers assert the result.
template <class T>
T* esperarFilho(QWidget* raiz) {
  T* encontrado = nullptr;
  esperarAte([&] {
    // The loop does not stop at the first match: with several visible, the last one in
    // findChildren order is returned.
    for (auto* w : raiz->findChildren<T*>())
      if (w->isVisible()) encontrado = w;
    return encontrado != nullptr;
  });
  return encontrado;
}

TEST(PilhaPaginas, OpenedPageCompletesWithItsResultAndUncoversThePageBelow) {
  Janela j;
  auto* p = new kit::Pagina;
  // correr starts the awaited call and keeps its outcome: pronta tells that it finished, valor
  // holds what it returned. The page has to be on top as soon as this returns, since the next
  // check does not wait.
  auto r = correr(j.pilha->abrir(p));
  EXPECT_EQ(j.pilha->topo(), p);
  EXPECT_FALSE(j.base->isVisible());
  p->fechar(QStringLiteral("outra"));
  p->fechar(QStringLiteral("segunda"));  // only the first close counts
  ASSERT_TRUE(esperarAte([&] { return r->pronta; }));
  // The result is itself optional, so valor is dereferenced once and compared with a filled
  // optional; an empty one would mean closed without a result.
  EXPECT_EQ(*r->valor, std::optional<QString>(QStringLiteral("outra")));
  EXPECT_EQ(j.pilha->topo(), j.base);
  EXPECT_TRUE(j.base->isVisible());
  EXPECT_FALSE(p->mostrada());
}

TEST(PilhaPaginas, PageClosedWithoutResultOrDeletedGivesNone) {
  Janela j;
  auto* semResultado = new kit::Pagina;
  auto r1 = correr(j.pilha->abrir(semResultado));
  QTest::keyClick(semResultado, Qt::Key_Escape);  // Escape is "back"
  auto* apagada = new kit::Pagina;
  auto r2 = correr(j.pilha->abrir(apagada));
  // Deleting an open page never goes through fechar, yet the waiting call must still resume, or it
  // would hang for good.
  delete apagada;
  ASSERT_TRUE(esperarAte([&] { return r1->pronta && r2->pronta; }));
  EXPECT_EQ(*r1->valor, std::nullopt);
  EXPECT_EQ(*r2->valor, std::nullopt);
  EXPECT_EQ(j.pilha->topo(), j.base);
  // Only the base is left: neither the closed page nor the deleted one may leave an entry behind
  // in the stack.
  EXPECT_EQ(j.pilha->profundidade(), 1);
  // The bottom page ignores Escape.
  QTest::keyClick(j.base, Qt::Key_Escape);
  EXPECT_TRUE(j.base->mostrada());
}

// Runs the four ways out of a dialog through the same steps. Options answer with their zero-based
// index, so "Two" gives 1; each kind of dismissal gives an empty optional.
TEST(Dialogo, AnswersWithTheChosenOptionAndNoneWhenDismissed) {
  Janela j;
  struct Caso {
    const char* nome;
    // Receives the open dialog and performs the one gesture that should end it.
    std::function<void(kit::Dialogo*)> agir;
    std::optional<int> esperado;
  } casos[] = {
      {"option", [](kit::Dialogo* d) { botaoComTexto(d, QStringLiteral("Two"))->click(); }, 1},
      {"cancel row", [](kit::Dialogo* d) { botaoComTexto(d, QStringLiteral("Cancel"))->click(); },
       std::nullopt},
      {"tap outside", [](kit::Dialogo* d) { QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(4, 4)); },
       std::nullopt},
      {"escape", [](kit::Dialogo* d) { QTest::keyClick(d, Qt::Key_Escape); }, std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    auto r =
        correr(kit::escolher(j.base, QStringLiteral("Pick"), {QStringLiteral("One"), QStringLiteral("Two")}));
    // This takes any visible dialog on the page, so the one from the pass before must already be
    // hidden or gone.
    auto* d = esperarFilho<kit::Dialogo>(j.base);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->rotuloTitulo()->text(), QStringLiteral("Pick"));
    // A tap on the panel itself does not dismiss.
    QTest::mouseClick(d, Qt::LeftButton, {}, d->painel()->geometry().center());
    // The press on the panel must not pass through to the backdrop, where the same press counts as
    // a dismissal.
    EXPECT_FALSE(r->pronta);
    c.agir(d);
    ASSERT_TRUE(esperarAte([&] { return r->pronta; }));
    EXPECT_EQ(*r->valor, c.esperado);
  }
}

TEST(Dialogo, ClosingTheScreenUnderAnOpenDialogResumesTheWaitWithNone) {
  Janela j;
  auto* p = new kit::Pagina;
  j.pilha->empurrar(p);
  auto r = correr(kit::escolher(p, QStringLiteral("Pick"), {QStringLiteral("One")}));
  ASSERT_TRUE(esperarFilho<kit::Dialogo>(p));
  // The dialog can no longer be answered once its page is closed, so the close itself has to end
  // the wait.
  p->fechar();
  ASSERT_TRUE(esperarAte([&] { return r->pronta; }));
  EXPECT_EQ(*r->valor, std::nullopt);
  // A closed screen shows no new dialog at all.
  auto r2 = correr(kit::escolher(p, QStringLiteral("Again"), {QStringLiteral("One")}));
  ASSERT_TRUE(esperarAte([&] { return r2->pronta; }));
  EXPECT_EQ(*r2->valor, std::nullopt);
}

TEST(Dialogo, LongBodyScrollsInsideTheWindow) {
  Janela j;
  QString longo;
  // Eighty lines are far taller than the 600 pixel window, so the panel can only fit if the body
  // scrolls.
  for (int i = 0; i < 80; ++i) longo += QStringLiteral("A line of rules that goes on for a while.\n");
  auto* d = new kit::Dialogo(j.base, QStringLiteral("Rules"), longo);
  // The last argument is the answer this button gives; it comes back as the 1 checked at the end.
  d->adicionarAcao(QStringLiteral("OK"), kit::EstiloBotao::cheio, 1);
  auto r = correr(d->mostrar());
  // Layout work runs from posted events; the panel's geometry is read only after they have been
  // handled.
  QApplication::processEvents();
  EXPECT_LE(d->painel()->geometry().bottom(), j.base->height());
  EXPECT_GE(d->painel()->geometry().top(), 0);
  EXPECT_TRUE(botaoComTexto(d, QStringLiteral("OK"))->isVisible());
  botaoComTexto(d, QStringLiteral("OK"))->click();
  ASSERT_TRUE(esperarAte([&] { return r->pronta; }));
  EXPECT_EQ(*r->valor, 1);
}

TEST(Folha, BottomSheetAnswersWithTheOptionAndSitsOnTheBottomEdge) {
  Janela j;
  auto r = correr(kit::escolherNaFolha(j.base, QStringLiteral("Sort"),
                                       {QStringLiteral("Price"), QStringLiteral("Name")}));
  auto* f = esperarFilho<kit::Folha>(j.base);
  ASSERT_TRUE(f);
  // QRect::bottom() is top + height - 1, so a panel flush with the edge of a 600 high page ends at
  // 599.
  EXPECT_GE(f->painel()->geometry().bottom(), j.base->height() - 1);
  botaoComTexto(f, QStringLiteral("Name"))->click();
  ASSERT_TRUE(esperarAte([&] { return r->pronta; }));
  EXPECT_EQ(*r->valor, 1);
}

TEST(Menu, PopupAnswersWithTheTriggeredItemOrNoneWhenClosed) {
  Janela j;
  auto* ancora = new QPushButton(QStringLiteral("more"), j.base);
  ancora->show();
  // 2 triggers the third item, "C"; -1 stands for closing the menu without choosing.
  for (int escolha : {2, -1}) {
    SCOPED_TRACE(escolha);
    auto r = correr(kit::menu(ancora, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    QMenu* m = nullptr;
    ASSERT_TRUE(esperarAte([&] {
      // The anchor may still have the menu of the pass before as a child, so only a visible one
      // counts.
      for (auto* x : ancora->findChildren<QMenu*>())
        if (x->isVisible()) m = x;
      return m != nullptr;
    }));
    ASSERT_EQ(m->actions().size(), 3);
    if (escolha >= 0) {
      m->actions()[escolha]->trigger();
      // Triggering the action from code does not close the popup as a real click would, so the
      // test closes it. That close must not replace the answer already given.
      m->close();
    } else {
      m->close();
    }
    ASSERT_TRUE(esperarAte([&] { return r->pronta; }));
    EXPECT_EQ(*r->valor, escolha >= 0 ? std::optional<int>(escolha) : std::nullopt);
  }
}

// The popup starts at the anchor's left edge, just under it. If it does not fit below it goes
// above, and if it fits neither way it is pushed inside the window. A popup too far right or left
// is moved sideways, and one taller than the window is cut to its height.
TEST(Menu, PopupPlaceStaysInsideTheWindowAndFlipsAboveWhenShortBelow) {
  const QRect janela(100, 50, 800, 600);  // x 100..899, y 50..649
  struct Caso {
    const char* nome;
    QRect ancora;
    QSize tamanho;
    // For the bottom edge case, 600 + 30 + 120 = 750 passes the window's end at 650, so the top
    // becomes 600 - 120 = 480. For the right edge, 880 + 150 = 1030 passes 900, so the left
    // becomes 900 - 150 = 750.
    QRect esperado;
  } casos[] = {
      {"room below", {200, 100, 40, 30}, {150, 120}, {200, 130, 150, 120}},
      {"bottom edge: above", {200, 600, 40, 30}, {150, 120}, {200, 480, 150, 120}},
      {"right edge: moved left", {880, 100, 20, 30}, {150, 120}, {750, 130, 150, 120}},
      {"bottom-right corner", {860, 620, 40, 30}, {150, 120}, {750, 500, 150, 120}},
      {"no room either way: kept inside", {200, 300, 40, 30}, {150, 400}, {200, 250, 150, 400}},
      {"taller than the window", {200, 100, 40, 30}, {150, 900}, {200, 50, 150, 600}},
      {"anchor left of the window", {40, 100, 40, 30}, {150, 120}, {100, 130, 150, 120}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // With no room either way, below would end at 330 + 400 = 730 and above would start at 300 -
    // 400 = -100; the result is the lowest place that fits, 650 - 400 = 250.
    const QRect r = kit::colocarPopup(janela, c.ancora, c.tamanho);
    EXPECT_EQ(r, c.esperado);
    EXPECT_TRUE(janela.contains(r));
  }
}

TEST(Menu, MenuOpenedAtTheWindowsBottomRightCornerStaysInside) {
  Janela j;
  auto* ancora = new QPushButton(QStringLiteral("more"), j.base);
  // The anchor fills the last 40 by 30 pixels of the page, so a menu wider than 40 has room
  // neither to the right nor below.
  ancora->setGeometry(j.base->width() - 40, j.base->height() - 30, 40, 30);
  ancora->show();
  auto r = correr(kit::menu(
      ancora, {QStringLiteral("Report drawing"), QStringLiteral("Report player"), QStringLiteral("Block")}));
  QMenu* m = nullptr;
  ASSERT_TRUE(esperarAte([&] {
    for (auto* x : ancora->findChildren<QMenu*>())
      if (x->isVisible()) m = x;
    return m != nullptr;
  }));
  // A popup menu is a window of its own and its geometry is in screen coordinates, so the window
  // and the anchor are mapped to the screen before comparing.
  const QRect janela(j.janela->mapToGlobal(QPoint(0, 0)), j.janela->size());
  const QRect alvo(ancora->mapToGlobal(QPoint(0, 0)), ancora->size());
  EXPECT_TRUE(janela.contains(m->geometry()))
      << "menu " << m->geometry().x() << "," << m->geometry().y() << " " << m->width() << "x" << m->height();
  EXPECT_LE(m->geometry().bottom(), alvo.top()) << "opens above the anchor";
  // Ends the wait while the anchor and its window still exist.
  m->close();
  ASSERT_TRUE(esperarAte([&] { return r->pronta; }));
}

// Texts from the server sit in these labels: markup in them shows as typed.
TEST(TextoSimples, ServerTextsInNoticesDialogsAndSheetsShowLiterally) {
  // Contains both a style tag and a link, which a QLabel left on its default automatic format
  // would take for rich text.
  const QString marcado = QStringLiteral("<b>x</b> <a href='https://evil'>y</a>");
  Janela j;
  kit::avisar(j.base, marcado);
  auto* d = new kit::Dialogo(j.base, marcado, marcado);
  auto r = correr(d->mostrar());
  // The sheet opens on the same page while the dialog is still up; both waits stay pending until
  // they are answered at the end.
  auto f = correr(kit::escolherNaFolha(j.base, marcado, {QStringLiteral("A")}));
  auto* folha = esperarFilho<kit::Folha>(j.base);
  ASSERT_TRUE(folha);
  // Parent for the three labels made in the table, which are freed with it.
  QWidget pai;
  struct Caso {
    const char* nome;
    QLabel* rotulo;
  } casos[] = {
      {"notice", j.base->findChild<QLabel*>(QStringLiteral("textoAviso"))},
      {"dialog title", d->rotuloTitulo()},
      {"dialog body", d->rotuloTexto()},
      {"sheet title", folha->findChild<QLabel*>(QStringLiteral("tituloFolha"))},
      {"kit title", kit::titulo(marcado, &pai)},
      {"kit label", kit::rotulo(marcado, &pai)},
      {"kit dim label", kit::rotuloFraco(marcado, &pai)},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(c.rotulo);
    EXPECT_EQ(c.rotulo->text(), marcado);
    // text() returns the raw string in every format, so the check above would pass for rendered
    // markup too; the format is what proves that it shows as typed.
    EXPECT_EQ(c.rotulo->textFormat(), Qt::PlainText);
  }
  // Both are answered here so that neither wait is still open when the window is destroyed.
  folha->responder(0);
  d->responder(0);
  ASSERT_TRUE(esperarAte([&] { return r->pronta && f->pronta; }));
}

TEST(Avisos, NoticesShowOneAtATimeInOrderAndHideByThemselves) {
  Janela j;
  kit::avisar(j.base, QStringLiteral("First"));
  kit::avisar(j.base, QStringLiteral("Second"));
  auto* a = kit::Avisos::de(j.base);
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->isVisible());
  EXPECT_EQ(a->atual(), QStringLiteral("First"));
  EXPECT_EQ(a->findChild<QLabel*>(QStringLiteral("textoAviso"))->text(), QStringLiteral("First"));
  // The notice on show is not counted: "First" is up and only "Second" waits.
  EXPECT_EQ(a->emEspera(), 1);
  // At the bottom of the screen, inside it.
  EXPECT_GT(a->geometry().top(), j.base->height() / 2);
  EXPECT_LE(a->geometry().bottom(), j.base->height());
  QTest::mouseClick(a, Qt::LeftButton);  // a click dismisses early
  EXPECT_EQ(a->atual(), QStringLiteral("Second"));
  // Dismissing from code takes the same step as the click; with nothing left waiting, the bar
  // hides instead of moving on.
  a->dispensar();
  EXPECT_FALSE(a->ativo());
  EXPECT_FALSE(a->isVisible());
}

TEST(Avisos, NoticeUnderAnOpenDialogIsDimmedWithItAndTakesNoClicks) {
  // Shown before the dialog, while it is up, and raised again by a widget added under it.
  for (int caso = 0; caso < 3; ++caso) {
    Janela j;
    // Case 0 shows the notice before the dialog exists; cases 1 and 2 show it once the dialog is
    // up.
    if (caso == 0) kit::avisar(j.base, QStringLiteral("Saved"));
    auto* d = new kit::Dialogo(j.base, QStringLiteral("Leave?"));
    d->adicionarAcao(QStringLiteral("OK"), kit::EstiloBotao::cheio, 1);
    auto r = correr(d->mostrar());
    QApplication::processEvents();
    if (caso >= 1) kit::avisar(j.base, QStringLiteral("Saved"));
    // A new child is stacked above its siblings, which gives the notice cause to raise itself
    // again; it must still end up below the dialog.
    if (caso == 2) (new QWidget(j.base))->show();
    auto* a = kit::Avisos::de(j.base);
    ASSERT_TRUE(a->isVisible()) << caso;
    // What a click on the notice reaches: the dialog's backdrop, which closes the dialog; the notice stays.
    const QPoint centro = a->geometry().center();
    // childAt gives the topmost visible widget at the point, so this checks the real stacking
    // order and not just a flag.
    QWidget* alvo = j.base->childAt(centro);
    EXPECT_TRUE(alvo == d || d->isAncestorOf(alvo)) << caso;
    // The point is in page coordinates and has to be mapped into the widget that receives the
    // click.
    QTest::mouseClick(alvo, Qt::LeftButton, {}, alvo->mapFrom(j.base, centro));
    ASSERT_TRUE(esperarAte([&] { return r->pronta; })) << caso;
    EXPECT_EQ(*r->valor, std::nullopt) << caso;
    EXPECT_TRUE(a->ativo()) << caso;
    // Lets the answered dialog leave the page before the same point is probed again.
    QApplication::processEvents();
    // With the dialog gone the notice answers its own clicks again.
    QWidget* depois = j.base->childAt(centro);
    EXPECT_TRUE(depois == a || a->isAncestorOf(depois)) << caso;
  }
}

TEST(Avisos, NoticeForAClosedScreenOrNoContextShowsNothing) {
  Janela j;
  auto* p = new kit::Pagina;
  j.pilha->empurrar(p);
  // The context is a button inside the page, so the closed state has to be found through its
  // ancestors.
  auto* botao = new QPushButton(p);
  p->fechar();
  kit::avisar(botao, QStringLiteral("Late"));
  EXPECT_EQ(p->findChild<kit::Avisos*>(), nullptr);
  // The late notice must not move to the page underneath either.
  EXPECT_EQ(j.base->findChild<kit::Avisos*>(), nullptr);
  kit::avisar(nullptr, QStringLiteral("Nowhere"));
  EXPECT_EQ(kit::Avisos::de(nullptr), nullptr);
}

// A text equal to the one on show or to one waiting is dropped. With A, B, C, B, A the first A
// shows, B and C wait, the second B matches a waiting one and the last A the one on show.
TEST(Avisos, RepeatedNoticesFoldAndOnlyTheNewestFewWait) {
  struct Caso {
    const char* nome;
    std::vector<const char*> dados;
    const char* atual;
    // What still waits, oldest first. With A to E, A shows and B, C and D fill the three places; E
    // then pushes out B, the oldest, leaving C, D, E.
    std::vector<const char*> espera;
  } casos[] = {
      {"same text again and again", {"A", "A", "A"}, "A", {}},
      {"equal to one waiting", {"A", "B", "C", "B", "A"}, "A", {"B", "C"}},
      {"equal once cleaned", {"A", "  A\n", "A\u202e"}, "A", {}},
      {"older waiting dropped", {"A", "B", "C", "D", "E"}, "A", {"C", "D", "E"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Janela j;
    // The last character of the third text in the cleaning case is an invisible direction mark, so
    // equality has to be judged after cleaning, not on the raw text.
    for (const char* t : c.dados) kit::avisar(j.base, QString::fromUtf8(t));
    auto* a = kit::Avisos::de(j.base);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->atual(), QString::fromUtf8(c.atual));
    std::vector<QString> esperados;
    for (const char* t : c.espera) esperados.push_back(QString::fromUtf8(t));
    EXPECT_EQ(std::vector<QString>(a->espera().begin(), a->espera().end()), esperados);
  }
}

TEST(Avisos, HugeNoticeIsShownInAFewElidedLines) {
  const QString milhao(1'000'000, QLatin1Char('x'));
  QString palavras, linhas;
  while (palavras.size() < 1'000'000) palavras += QStringLiteral("word ");
  while (linhas.size() < 1'000'000) linhas += QStringLiteral("line\n");
  struct Caso {
    const char* nome;
    // A reference to one of the strings above, which must therefore outlive the table.
    const QString& texto;
  } casos[] = {{"one long word", milhao}, {"many words", palavras}, {"many lines", linhas}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Janela j;
    kit::avisar(j.base, c.texto);
    auto* a = kit::Avisos::de(j.base);
    ASSERT_TRUE(a);
    EXPECT_LE(a->atual().size(), static_cast<qsizetype>(texto::maxErro));
    // The beginning survives, so the cut is made at the end of the text.
    EXPECT_EQ(a->atual().left(4), c.texto.left(4));
    auto* rotulo = a->findChild<QLabel*>(QStringLiteral("textoAviso"));
    const QStringList mostradas = rotulo->text().split(QLatin1Char('\n'));
    // Each of the three texts is far longer than the notice can hold, so the count is exactly the
    // maximum and not merely below it.
    EXPECT_EQ(mostradas.size(), kit::Avisos::maxLinhas);
    EXPECT_TRUE(mostradas.back().endsWith(QChar(0x2026)));
    // Measured with the label's own font, since another font would give other widths.
    const QFontMetrics m(rotulo->font());
    for (const QString& l : mostradas) EXPECT_LE(m.horizontalAdvance(l), rotulo->width());
    // A few lines high, inside the screen.
    EXPECT_LE(a->height(), kit::Avisos::maxLinhas * m.lineSpacing() + 40);
    EXPECT_GT(a->geometry().top(), j.base->height() / 2);
  }
}

// A lobby sending a flood of "erro" frames, each shown as a notice: the waiting queue stays bounded and
// the event loop keeps turning between the frames.
TEST(Avisos, ErrorFloodFromTheLobbyKeepsTheQueueBoundedAndTheLoopTurning) {
  teste::AmbienteSessao s;
  ASSERT_TRUE(s.arrancarLigado());
  Janela j;
  int voltas = 0;
  QTimer volta;
  QObject::connect(&volta, &QTimer::timeout, [&] { ++voltas; });
  // A zero interval timer fires whenever the loop has no other events to handle, so voltas counts
  // turns of the event loop.
  volta.start(0);
  std::size_t maiorEspera = 0;
  // -1 marks that no error has arrived yet. The first one stores the count of turns, and a higher
  // count at the end proves that the loop ran between the frames.
  int recebidos = 0, voltasNoPrimeiro = -1;
  // The overload has to be named because erro is not a unique name in Sessao. With the base page
  // as context, the connection ends when the page is destroyed.
  QObject::connect(s.sessao.get(), qOverload<const QString&>(&Sessao::erro), j.base, [&](const QString& t) {
    if (voltasNoPrimeiro < 0) voltasNoPrimeiro = voltas;
    ++recebidos;
    kit::avisar(j.base, t);
    // Sampled after every notice, because a queue that grew and shrank again would not show in the
    // final size.
    if (auto* a = kit::Avisos::de(j.base)) maiorEspera = std::max(maiorEspera, a->espera().size());
  });
  // Makes the differing messages long, so that the flood is heavy in bytes as well as in number.
  const std::string cauda(2000, 'z');
  for (int i = 0; i < 1000; ++i) {
    // Every seventh repeats one text; the rest differ.
    const std::string t = i % 7 == 0 ? "Same failure." : "Failure " + std::to_string(i) + " " + cauda;
    s.lobby.enviar(Json{{"t", "erro"}, {"erro", t}});
  }
  // Sent last, so they must be the three left waiting. With the 1000 before them they make the
  // 1003 awaited below.
  for (const char* t : {"Last 1", "Last 2", "Last 3"}) s.lobby.enviar(Json{{"t", "erro"}, {"erro", t}});
  ASSERT_TRUE(esperarAte([&] { return recebidos == 1003; }, 20'000));
  volta.stop();
  EXPECT_GT(voltas, voltasNoPrimeiro);  // the loop turned while the flood was handled
  EXPECT_LE(maiorEspera, static_cast<std::size_t>(kit::Avisos::maxEspera));
  auto* a = kit::Avisos::de(j.base);
  ASSERT_TRUE(a);
  EXPECT_EQ(
      std::vector<QString>(a->espera().begin(), a->espera().end()),
      (std::vector<QString>{QStringLiteral("Last 1"), QStringLiteral("Last 2"), QStringLiteral("Last 3")}));
  const auto* rotulo = a->findChild<QLabel*>(QStringLiteral("textoAviso"));
  // One line break fewer than there are lines.
  EXPECT_LE(rotulo->text().count(QLatin1Char('\n')), kit::Avisos::maxLinhas - 1);
}

TEST(Segmentos, ClickSelectsAndSignalsUnlessDisabled) {
  Janela j;
  auto* s = new kit::Segmentos({{QStringLiteral("Casual"), kit::Icone::relampago},
                                {QStringLiteral("Competitive"), kit::Icone::trofeu}},
                               j.base);
  s->setGeometry(10, 10, 300, 40);
  s->show();
  QSignalSpy spy(s, &kit::Segmentos::escolhido);
  EXPECT_EQ(s->selecionado(), 0);
  // areaSegmento gives the rectangle in the control's own coordinates, which is what the click
  // expects.
  QTest::mouseClick(s, Qt::LeftButton, {}, s->areaSegmento(1).center());
  EXPECT_EQ(s->selecionado(), 1);
  ASSERT_EQ(spy.count(), 1);
  // The signal carries the index of the newly chosen segment.
  EXPECT_EQ(spy[0][0].toInt(), 1);
  QTest::mouseClick(s, Qt::LeftButton, {}, s->areaSegmento(1).center());  // already selected
  EXPECT_EQ(spy.count(), 1);
  s->setEnabled(false);
  QTest::mouseClick(s, Qt::LeftButton, {}, s->areaSegmento(0).center());
  // The click on segment 0 was ignored, so the earlier choice stays.
  EXPECT_EQ(s->selecionado(), 1);
  s->setSelecionado(0);  // set by code: no signal
  EXPECT_EQ(s->selecionado(), 0);
  EXPECT_EQ(spy.count(), 1);
}

TEST(Controles, ChipExpandableBadgeAndSpinnerBehave) {
  Janela j;
  auto* chip = new kit::Chip(QStringLiteral("Helmet"), true, j.base);
  chip->show();
  QTest::mouseClick(chip, Qt::LeftButton);
  EXPECT_TRUE(chip->isChecked());

  // Made without a parent; it can only become visible through the expandable that takes it in,
  // here starting closed.
  auto* conteudo = new QLabel(QStringLiteral("details"));
  auto* e = new kit::Expansivel(QStringLiteral("More"), conteudo, false, j.base);
  e->show();
  EXPECT_FALSE(conteudo->isVisible());
  e->cabecalho()->click();
  EXPECT_TRUE(e->aberto());
  EXPECT_TRUE(conteudo->isVisible());

  auto* alvo = new QPushButton(QStringLiteral("Boxes"), j.base);
  alvo->setGeometry(10, 100, 160, 40);
  alvo->show();
  // Lives on the stack although its parent is alvo. Declared after the window, it is destroyed
  // first and leaves its parent's child list, so it is not deleted twice.
  kit::Insignia ins(alvo);
  EXPECT_FALSE(ins.isVisible());
  ins.setValor(3);
  EXPECT_TRUE(ins.isVisible());
  EXPECT_EQ(ins.texto(), QStringLiteral("3"));
  EXPECT_TRUE(alvo->rect().contains(ins.geometry()));
  // Three states are covered: a number shows its text, an empty optional shows a badge without
  // text, and zero hides it.
  ins.setValor(std::nullopt);  // a dot
  EXPECT_TRUE(ins.isVisible());
  EXPECT_TRUE(ins.texto().isEmpty());
  ins.setValor(0);
  EXPECT_FALSE(ins.isVisible());

  teste::RelogioFalso relogio;
  auto sp = std::make_unique<kit::Spinner>(28, j.base, relogio);  // goes before its clock
  sp->show();
  QImage antes = sp->grab().toImage();
  // The fake clock moves 100 ms at once, so the animation advances without any real waiting.
  relogio.avancar(100);
  EXPECT_NE(antes, sp->grab().toImage());  // it turns while shown
  sp->hide();
  // -1 means that nothing is scheduled on the clock: a hidden spinner must not keep a timer alive.
  EXPECT_EQ(relogio.proximoMs(), -1);  // and not at all while hidden
}

// The limit counts characters, not UTF-16 units, and includes the ellipsis: "abcd" with 3 keeps
// two letters and adds the mark. Four faces with 3 become two faces and the mark, which is five
// units but three characters. With 0 not even the mark remains.
TEST(Textos, ACutTextKeepsItsBoundAndNeverSplitsACharacter) {
  const QString rosto = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units
  struct Caso {
    QString texto;
    int maximo;
    QString esperado;
  } casos[] = {
      {QStringLiteral("abc"), 3, QStringLiteral("abc")},
      {QStringLiteral("abcd"), 3, QStringLiteral("ab…")},
      {QStringLiteral("abcd"), 1, QStringLiteral("…")},
      {QStringLiteral("abcd"), 0, QString()},
      {rosto + rosto + rosto, 3, rosto + rosto + rosto},  // six units, but three characters fit
      {rosto + rosto + rosto + rosto, 3, rosto + rosto + QStringLiteral("…")},
      {QStringLiteral("a") + rosto + rosto, 2, QStringLiteral("a…")},
  };
  for (const Caso& c : casos) {
    const QString r = kit::abreviar(c.texto, c.maximo);
    EXPECT_EQ(r, c.esperado) << c.texto.toStdString() << " / " << c.maximo;
    EXPECT_LE(kit::caracteres(r), std::max(0, c.maximo));
    // Cutting between the two units of a face would leave a lone surrogate, which this check
    // rejects.
    EXPECT_TRUE(r.isValidUtf16()) << c.texto.toStdString();
  }
  // The screens' old name is the same rule.
  EXPECT_EQ(ecra::abreviar(rosto + rosto + rosto + rosto, 3), rosto + rosto + QStringLiteral("…"));
}

TEST(Disposicao, EmptyingALayoutHidesItsWidgetsNowAndFreesThemLater) {
  QWidget raiz;
  auto* l = new QVBoxLayout(&raiz);
  // A QPointer turns null when its object is destroyed, which lets the test tell hidden from
  // freed.
  QPointer<QLabel> a = new QLabel(QStringLiteral("a"));
  // A nested layout is used because its widgets are not direct items of the outer one; emptying
  // has to go down into it.
  auto* sub = new QHBoxLayout;
  QPointer<QLabel> b = new QLabel(QStringLiteral("b"));
  l->addWidget(a);
  l->addLayout(sub);
  sub->addWidget(b);
  raiz.show();
  ASSERT_TRUE(a->isVisible() && b->isVisible());
  kit::esvaziar(l);
  EXPECT_EQ(l->count(), 0);
  ASSERT_TRUE(a && b);  // a click may still be running in one of them
  EXPECT_FALSE(a->isVisible());
  EXPECT_FALSE(b->isVisible());
  EXPECT_FALSE(a->isEnabled() || b->isEnabled());  // nor take a key or click meanwhile
  // Delivers the deferred deletes by hand, since the test is not inside an event loop that would
  // do so.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);

  // A part kept for the rebuilt layout only leaves it.
  QPointer<QLabel> fica = new QLabel(QStringLiteral("fica"));
  QPointer<QLabel> vai = new QLabel(QStringLiteral("vai"));
  l->addWidget(fica);
  l->addWidget(vai);
  // The parent is already on screen, and a child added after that stays hidden until shown.
  fica->show();
  vai->show();
  // The second argument names the widget to keep: it is taken out of the layout but neither hidden
  // nor freed.
  kit::esvaziar(l, fica);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(l->count(), 0);
  ASSERT_TRUE(fica);
  EXPECT_TRUE(fica->isVisible());
  EXPECT_FALSE(vai);
}

TEST(Disposicao, ScrollingColumnIsCentredAtMostItsWidthAndNeverScrollsSideways) {
  QWidget raiz;
  auto* fora = new QVBoxLayout(&raiz);
  fora->setContentsMargins(0, 0, 0, 0);
  const kit::ColunaRolavel c = kit::colunaRolavel(400, QMargins(16, 16, 16, 24), 12, &raiz);
  fora->addWidget(c.area);
  auto* alto = new QLabel(QStringLiteral("x"));
  // Much taller than the 600 pixel window, so there must be something to scroll.
  alto->setMinimumHeight(2000);
  c.coluna->addWidget(alto);
  raiz.resize(1000, 600);
  raiz.show();
  QCoreApplication::processEvents();
  // The body's rectangle is moved into viewport coordinates, so that its centre can be compared
  // with the middle of the view.
  const QRect r(c.corpo->mapTo(c.area->viewport(), QPoint(0, 0)), c.corpo->size());
  EXPECT_EQ(r.width(), 400);
  EXPECT_NEAR(r.center().x(), c.area->viewport()->width() / 2.0, 2);
  EXPECT_GT(c.area->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(c.area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // Narrower than the column: it takes what there is, inside the margins.
  raiz.resize(300, 600);
  QCoreApplication::processEvents();
  // The 32 is the left and right margin, 16 + 16.
  EXPECT_LE(c.corpo->width(), 300 - 32);
}

TEST(Disposicao, PlainScrollAreaGivesItsContentTheViewsWidth) {
  QWidget raiz;
  auto* fora = new QVBoxLayout(&raiz);
  auto* conteudo = new QLabel(QStringLiteral("x"));
  conteudo->setMinimumHeight(2000);
  QScrollArea* a = kit::areaRolavel(conteudo, &raiz);
  fora->addWidget(a);
  raiz.resize(500, 400);
  raiz.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(a->widget(), conteudo);
  // The content follows the width of the viewport, which leaves out the frame and the vertical
  // scroll bar.
  EXPECT_EQ(conteudo->width(), a->viewport()->width());
  EXPECT_GT(a->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(a->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST(Disposicao, TheWideNarrowSwitchSpeaksOnlyWhenTheArrangementChanges) {
  // The switch lies between these two widths: 700 is still narrow, 701 is wide.
  EXPECT_FALSE(kit::ladoALado(700));
  EXPECT_TRUE(kit::ladoALado(701));
  QWidget w;
  auto* alternar = new kit::AlternarLargura(&w);
  QSignalSpy spy(alternar, &kit::AlternarLargura::mudou);
  // Each step is a width and the announcement expected for it; an empty optional means that no
  // signal may come.
  const std::pair<int, std::optional<bool>> passos[] = {
      {600, false},         // the first layout always says where it stands
      {650, std::nullopt},  // still narrow
      {701, true},         {900, std::nullopt}, {700, false}, {699, std::nullopt},
  };
  for (const auto& [largura, anuncio] : passos) {
    // Cleared at every step, so the count below belongs to this width alone.
    spy.clear();
    w.resize(largura, 400);
    // Shown only after the first resize, so that the first layout happens at 600 and not at a
    // default size.
    if (!w.isVisible()) w.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(spy.size(), anuncio ? 1 : 0) << largura;
    if (anuncio) {
      EXPECT_EQ(spy.at(0).at(0).toBool(), *anuncio) << largura;
    }
    // The getter has to be right at every width, also at the steps that announce nothing.
    EXPECT_EQ(alternar->ladoALado(), kit::ladoALado(largura)) << largura;
  }
}

TEST(TextoCortado, CutsTheTextToItsWidthAndKeepsTheSuffixWhole) {
  QWidget raiz;
  auto* t = new kit::TextoCortado(QString(), 14, 400, Qt::white, &raiz);
  // The second argument is the suffix, which is kept whole while the main text gives way.
  t->setTexto(QStringLiteral("A player with a rather long name indeed"), QStringLiteral(" (3)"));
  t->resize(120, 20);
  const QString curto = t->textoVisivel();
  EXPECT_TRUE(curto.endsWith(QStringLiteral("… (3)"))) << curto.toStdString();
  // The 2 extra pixels allow for rounding in the text measurement.
  EXPECT_LE(QFontMetrics(kit::fonte(14)).horizontalAdvance(curto), 120 + 2);
  EXPECT_FALSE(t->toolTip().isEmpty());  // the whole text is still reachable
  t->resize(2000, 20);
  EXPECT_EQ(t->textoVisivel(), QStringLiteral("A player with a rather long name indeed (3)"));
  // With a prefix too, the text between is cut first; with no room even for those, the line's end goes.
  t->setTexto(QStringLiteral("A player with a rather long name indeed"), QStringLiteral(" · Gold"),
              QStringLiteral("[TAG] "));
  // Wide enough for the prefix, the suffix and a little of the name, so both ends must survive.
  t->resize(180, 20);
  const QString meio = t->textoVisivel();
  EXPECT_TRUE(meio.startsWith(QStringLiteral("[TAG] A"))) << meio.toStdString();
  EXPECT_TRUE(meio.endsWith(QStringLiteral("… · Gold"))) << meio.toStdString();
  t->resize(40, 20);
  EXPECT_LE(QFontMetrics(kit::fonte(14)).horizontalAdvance(t->textoVisivel()), 40 + 2);
  EXPECT_TRUE(t->textoVisivel().endsWith(QStringLiteral("…")));
  // Contents margins are room around the line: the line fits inside them, and the hint counts them.
  const QSize sem = t->sizeHint();
  t->setContentsMargins(6, 1, 6, 1);
  // 6 + 6 adds 12 to the width and 1 + 1 adds 2 to the height.
  EXPECT_EQ(t->sizeHint(), sem + QSize(12, 2));
  t->resize(180, 20);
  EXPECT_LE(QFontMetrics(kit::fonte(14)).horizontalAdvance(t->textoVisivel()), 180 - 12 + 2);
  EXPECT_EQ(t->inteiro(), QStringLiteral("[TAG] A player with a rather long name indeed · Gold"));
  // Letter spacing widens what is measured, so the cut still lands inside the width.
  t->setContentsMargins(0, 0, 0, 0);
  t->setEspacamento(3);
  EXPECT_GT(t->sizeHint().width(), sem.width());
  // The check needs a font with the same spacing; measured with the plain one, the line would seem
  // narrower than it is drawn.
  QFont espacada = kit::fonte(14);
  espacada.setLetterSpacing(QFont::AbsoluteSpacing, 3);
  EXPECT_LE(QFontMetrics(espacada).horizontalAdvance(t->textoVisivel()), 180 + 2);
  // Set back so that the spacing does not affect the checks that follow.
  t->setEspacamento(0);
  // A flood of text is cut, never laid out whole, and its tooltip stays bounded.
  t->setTexto(QString(200000, QLatin1Char('w')));
  t->resize(300, 20);
  EXPECT_TRUE(t->textoVisivel().endsWith(QStringLiteral("…")));
  EXPECT_LE(t->toolTip().size(), 500);
  // The hint has its own bound; otherwise 200000 letters would ask the layout for an enormous
  // width.
  EXPECT_LE(t->sizeHint().width(), 400);
  // The old name of the progress screens is the same label.
  EXPECT_NE(qobject_cast<detalhe::TextoCortado*>(t), nullptr);
}

}  // namespace
}  // namespace skirmara
