// A gallery of the kit and the card tiles under the dark theme, written as PNGs for people to look at.
#include <stdexcept>

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

#include "logic/catalogo.h"
#include "support/lobby_teste.h"
#include "support/sessao_teste.h"
#include "ui/ecras/moderacao.h"
#include "ui/kit/avisos.h"
#include "ui/kit/carga.h"
#include "ui/kit/cartas.h"
#include "ui/kit/controles.h"
#include "ui/kit/dialogos.h"
#include "ui/kit/folha.h"
#include "ui/kit/paginas.h"
#include "ui/kit/recursos.h"
#include "ui/kit/tema.h"

namespace skirmara {
namespace {

using teste::correr;
using teste::esperarAte;

// Applies the theme for one test and puts the plain look back afterwards.
struct Tema {
  // These members are initialised before the constructor body runs, so they hold the palette,
  // style sheet and font from before the theme. Assigned after aplicarTema, they would save the
  // dark look instead.
  QPalette paleta = QApplication::palette();
  QString folha = qApp->styleSheet();
  QFont fonte = QApplication::font();
  Tema() { kit::aplicarTema(*qApp); }
  // Both tests declare their Tema first, so it is destroyed last, after the windows, and a return
  // from a failed ASSERT restores the look too.
  ~Tema() {
    qApp->setStyleSheet(folha);
    QApplication::setPalette(paleta);
    QApplication::setFont(fonte);
  }
};

// absolutePath() drops the last part of the data folder's path, so /src/data gives /src/galeria.
// mkpath also succeeds when the folder exists; its result is not read, and a folder that could not
// be made shows up as a failed save.
QString pastaGaleria() {
  QString p = QFileInfo(QStringLiteral(SKIRMARA_DATA_DIR)).absolutePath() + QStringLiteral("/galeria");
  QDir().mkpath(p);
  return p;
}

// Returns the first visible descendant of type T, or null. isVisible() is false for closed dialogs
// that still exist, so they are passed over. The callers use the result at once, so the dialog
// must be on screen first.
template <class T>
T* visivel(QWidget* raiz) {
  for (auto* w : raiz->findChildren<T*>())
    if (w->isVisible()) return w;
  return nullptr;
}

// The layout makes the new row the parent of each widget it receives, whatever parent they were
// built with. The stretch at the end takes the spare width and keeps the widgets at the left.
QWidget* linha(QWidget* pai, std::initializer_list<QWidget*> ws, int espaco = 10) {
  auto* w = new QWidget(pai);
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(espaco);
  for (auto* x : ws) l->addWidget(x);
  l->addStretch(1);
  return w;
}

TEST(Galeria, KitAndCardTilesRenderUnderTheDarkTheme) {
  Tema tema;
  const QString antes = kit::pastaRecursos();
  kit::setPastaRecursos(QStringLiteral(SKIRMARA_DATA_DIR));
  teste::AmbienteSessao amb;
  // The profile is loaded before the window is built, so Moedas has a balance of 1250 to draw.
  amb.lobby.rota("GET", QStringLiteral("/api/eu"), teste::Resposta::de({{"id", 1}, {"moeda", 1250}}));
  Sessao& s = amb.criar();
  auto r = correr(s.atualizarPerfil());
  ASSERT_TRUE(esperarAte([&] { return r->pronta; }));

  // Declared after amb, so the window and the Moedas inside it are destroyed before the session
  // that Moedas was given.
  QWidget janela;
  janela.resize(960, 760);
  auto* pilha = new kit::PilhaPaginas(&janela);
  pilha->resize(janela.size());
  auto* pagina = new kit::Pagina;
  auto* col = new QVBoxLayout(pagina);
  col->setContentsMargins(0, 0, 0, 0);
  auto* barra = new kit::BarraTitulo(QStringLiteral("Inventory"), pagina);
  barra->adicionarDireita(new Moedas(s, barra));
  col->addWidget(barra);
  auto* coluna = new kit::ColunaCentrada(880, 24, pagina);
  col->addWidget(coluna, 1);
  // layout() returns a plain QLayout, which has no addStretch. The cast is unchecked, so the
  // column's content must really use a QVBoxLayout.
  auto* c = static_cast<QVBoxLayout*>(coluna->conteudo()->layout());
  QWidget* w = coluna->conteudo();

  c->addWidget(kit::titulo(QStringLiteral("Buttons"), w));
  auto* desligado = kit::botao(QStringLiteral("Disabled"), kit::EstiloBotao::cheio, w);
  desligado->setEnabled(false);
  auto* comIcone = kit::botao(QStringLiteral("Play online · 3 vs 3"), kit::EstiloBotao::cheio, w);
  comIcone->setIcon(kit::icone(kit::Icone::globo, Qt::black, 20));
  auto* caixas = kit::botao(QStringLiteral("Boxes"), kit::EstiloBotao::tonal, w);
  caixas->setIcon(kit::icone(kit::Icone::caixa, Qt::white, 20));
  caixas->setMinimumWidth(130);
  c->addWidget(
      linha(w, {comIcone, caixas, kit::botao(QStringLiteral("Outlined"), kit::EstiloBotao::contorno, w),
                kit::botao(QStringLiteral("Edit"), kit::EstiloBotao::texto, w), desligado,
                kit::botaoIcone(kit::Icone::maisOpcoes, QStringLiteral("Report or block"), w)}));
  auto* ins = new kit::Insignia(caixas);
  ins->setValor(3);

  c->addWidget(kit::titulo(QStringLiteral("Controls"), w));
  auto* seg = new kit::Segmentos({{QStringLiteral("Casual"), kit::Icone::relampago},
                                  {QStringLiteral("Competitive"), kit::Icone::trofeu}},
                                 w);
  seg->setFixedWidth(340);
  // The second segment is chosen and the control then disabled, so the picture shows a selection
  // in the disabled state.
  auto* segOff = new kit::Segmentos({{QStringLiteral("Set A"), {}}, {QStringLiteral("Set B"), {}}}, w);
  segOff->setFixedWidth(200);
  segOff->setSelecionado(1);
  segOff->setEnabled(false);
  c->addWidget(linha(w, {seg, segOff, new kit::Spinner(28, w)}));
  auto* chipSel = new kit::Chip(QStringLiteral("Helmet"), true, w);
  chipSel->setChecked(true);
  c->addWidget(
      linha(w,
            {new kit::Chip(QStringLiteral("All"), true, w), chipSel,
             new kit::Chip(QStringLiteral("Vest"), true, w), new kit::Chip(QStringLiteral("Boots"), true, w)},
            8));
  auto* campo = new QLineEdit(w);
  campo->setPlaceholderText(QStringLiteral("Search clans"));
  campo->setFixedWidth(260);
  auto* prog = new QProgressBar(w);
  prog->setRange(0, 5);
  prog->setValue(3);
  prog->setFixedWidth(200);
  auto* abas = new QTabBar(w);
  abas->addTab(QStringLiteral("Cards"));
  abas->addTab(QStringLiteral("Game items"));
  c->addWidget(linha(w, {campo, prog, abas}));
  c->addWidget(new kit::Expansivel(QStringLiteral("Season rewards"),
                                   kit::rotuloFraco(QStringLiteral("Hidden details")), false, w));

  c->addWidget(kit::titulo(QStringLiteral("Card tiles"), w));
  auto* tiles = new QWidget(w);
  auto* tl = new QHBoxLayout(tiles);
  tl->setContentsMargins(0, 0, 0, 0);
  tl->setSpacing(6);
  tl->addWidget(new CartaMini(std::nullopt, 40, false, tiles));
  tl->addWidget(new CartaMini(std::nullopt, 40, true, tiles));
  // The flag follows the id's parity to mix both looks in one row: 101001 is odd and passes false,
  // 102004 is even and passes true.
  for (int id :
       {101001, 102004, 103007, 201002, 204005, 206008, 301110, 302213, 305312, 401001, 402001, 403001})
    tl->addWidget(new CartaMini(*catalogo::carta(id), 40, id % 2 == 0, tiles));
  // This is a copy, so changing the id leaves the catalogue alone. The tile gets complete card
  // data under an id that does not belong to it.
  Carta semImagem = *catalogo::carta(303209);
  semImagem.id = 999999;
  tl->addWidget(new CartaMini(semImagem, 40, false, tiles));
  tl->addStretch(1);
  c->addWidget(tiles);
  auto* grandes = new QWidget(w);
  auto* gl = new QHBoxLayout(grandes);
  gl->setContentsMargins(0, 0, 0, 0);
  gl->setSpacing(10);
  for (int id : {101013, 203006, 304305, 206001}) {
    auto* cx = new QWidget(grandes);
    auto* v = new QVBoxLayout(cx);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    v->addWidget(new CartaMini(*catalogo::carta(id), 80, true, cx));
    v->addWidget(new SeloOrigem(id != 206001, cx));
    gl->addWidget(cx);
  }
  gl->addStretch(1);
  c->addWidget(grandes);
  c->addWidget(
      kit::rotuloFraco(QStringLiteral("Card advantages count in full; teams are matched by power."), w));
  c->addStretch(1);
  pilha->empurrar(pagina);
  janela.show();
  // Lets the pending layout and paint events run, so the window has its geometry before anything
  // is laid over it or grabbed.
  QApplication::processEvents();

  aviso(pagina, QStringLiteral("Thanks. The report was sent."));
  QApplication::processEvents();
  // The colour check below reads five pixels from the right edge at half height: x 955 and y 380
  // for a 960 by 760 image. The mask removes the alpha byte before the comparison.
  const QImage pagina1 = janela.grab().toImage();
  ASSERT_TRUE(pagina1.save(pastaGaleria() + QStringLiteral("/kit.png")));
  // The page background is the theme's.
  EXPECT_EQ(pagina1.pixelColor(pagina1.width() - 5, pagina1.height() / 2).rgb() & 0xFFFFFF, 0x050505u);

  // The result is kept because the question stays open while the picture is taken. Waiting for
  // pronta after dispensar lets this call finish before the next dialog opens, so visivel does not
  // find the old one.
  auto conf = correr(confirmar(pagina, QStringLiteral("Sell this item?"),
                               QStringLiteral("Rare Medium Vest goes on the market for 120 coins."),
                               QStringLiteral("Sell")));
  QApplication::processEvents();
  ASSERT_TRUE(janela.grab().toImage().save(pastaGaleria() + QStringLiteral("/confirmar.png")));
  visivel<kit::Dialogo>(pagina)->dispensar();
  ASSERT_TRUE(esperarAte([&] { return conf->pronta; }));

  auto motivo = correr(moderacao::pedirMotivo(pagina, QStringLiteral("Report Falcon")));
  QApplication::processEvents();
  ASSERT_TRUE(janela.grab().toImage().save(pastaGaleria() + QStringLiteral("/motivo.png")));
  visivel<kit::Dialogo>(pagina)->dispensar();
  ASSERT_TRUE(esperarAte([&] { return motivo->pronta; }));

  // Four actions, two of which keep the dialog open, over a long scrolling body.
  auto* regras = new kit::Dialogo(
      pagina, QStringLiteral("Before you play online"),
      QStringLiteral("• You must be 18 or older to play online, use the chat or the NFT shop.\n"
                     "• You can report and block any player."));
  regras->adicionarAcao(QStringLiteral("Terms"), kit::EstiloBotao::texto, std::nullopt);
  regras->adicionarAcao(QStringLiteral("Privacy"), kit::EstiloBotao::texto, std::nullopt);
  // The third argument is the action's answer: 0 and 1 here end the dialog with that value, while
  // the nullopt of the two actions above leaves it open.
  regras->adicionarAcao(QStringLiteral("Not now"), kit::EstiloBotao::texto, 0);
  regras->adicionarAcao(QStringLiteral("I am 18+ and agree"), kit::EstiloBotao::cheio, 1);
  auto respostaRegras = correr(regras->mostrar());
  QApplication::processEvents();
  ASSERT_TRUE(janela.grab().toImage().save(pastaGaleria() + QStringLiteral("/regras.png")));
  // geometry() is measured in the button's parent and rect() in the panel itself, so the
  // comparison needs the buttons to sit directly in the panel. A button pushed even partly over
  // the edge fails here.
  for (auto* b : regras->findChildren<QPushButton*>())
    EXPECT_TRUE(regras->painel()->rect().contains(b->geometry())) << b->text().toStdString();
  regras->dispensar();
  ASSERT_TRUE(esperarAte([&] { return respostaRegras->pronta; }));

  auto folha = correr(kit::escolherNaFolha(pagina, QStringLiteral("Falcon"),
                                           {QStringLiteral("Report player"), QStringLiteral("Block")}));
  QApplication::processEvents();
  ASSERT_TRUE(janela.grab().toImage().save(pastaGaleria() + QStringLiteral("/folha.png")));
  visivel<kit::Folha>(pagina)->dispensar();
  ASSERT_TRUE(esperarAte([&] { return folha->pronta; }));
  // The resource folder is set for the whole process, so later tests get back the one that was in
  // use before.
  kit::setPastaRecursos(antes);
}

// The loading block's error view, a pull in progress and a reload over content.
TEST(Galeria, LoadingBlockStatesRenderUnderTheDarkTheme) {
  Tema tema;
  QWidget janela;
  janela.resize(480, 360);
  auto* pilha = new kit::PilhaPaginas(&janela);
  pilha->resize(480, 360);
  auto* pagina = new kit::Pagina;
  auto* v = new QVBoxLayout(pagina);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(new kit::BarraTitulo(QStringLiteral("League"), pagina));
  auto* lista = new QScrollArea;
  lista->setWidgetResizable(true);
  auto* linhas = new QWidget;
  auto* lv = new QVBoxLayout(linhas);
  // A single arg() fills both %1 markers: 7 gives "#7  Player 7".
  for (int i = 1; i <= 20; ++i) lv->addWidget(kit::rotulo(QStringLiteral("#%1  Player %1").arg(i), linhas));
  lista->setWidget(linhas);
  // Captured by reference, so copies of the lambda share one count. The first load throws inside
  // the coroutine, which passes the exception on through its task; from the second load on it
  // finishes normally.
  int vezes = 0;
  auto carregar = [&vezes]() -> QCoro::Task<void> {
    if (++vezes == 1) throw std::runtime_error("Server offline. Training still works.");
    co_return;
  };
  auto* carga = new kit::Carga(lista, carregar, pagina);  // the lambda outlives every load here
  carga->puxarParaAtualizar(lista);
  v->addWidget(carga, 1);
  pilha->empurrar(pagina);
  janela.show();

  carga->recarregar();
  ASSERT_TRUE(esperarAte([&] { return carga->vista() == kit::Carga::Vista::erro; }));
  QApplication::processEvents();
  const QImage erro = janela.grab().toImage();
  ASSERT_TRUE(erro.save(pastaGaleria() + QStringLiteral("/carga_erro.png")));

  // The second load succeeds and replaces the error view, because the pull below has to start from
  // a list on screen.
  carga->botaoAtualizar()->click();
  ASSERT_TRUE(esperarAte([&] { return carga->vista() == kit::Carga::Vista::conteudo; }));
  QWidget* vp = lista->viewport();
  // A scroll area receives its mouse input on the viewport, so the events go there, with local and
  // global positions that agree. sendEvent delivers before it returns, which is why the event can
  // live on the stack.
  auto rato = [vp](QEvent::Type t, double y, Qt::MouseButtons b) {
    QMouseEvent e(t, QPointF(200, y), vp->mapToGlobal(QPointF(200, y)), Qt::LeftButton, b, Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &e);
  };
  rato(QEvent::MouseButtonPress, 20, Qt::LeftButton);
  // The pull covers 50 pixels, from y 20 to y 70, and the button stays down so the grab catches it
  // in progress.
  rato(QEvent::MouseMove, 70, Qt::LeftButton);
  QApplication::processEvents();
  const QImage puxar = janela.grab().toImage();
  ASSERT_TRUE(puxar.save(pastaGaleria() + QStringLiteral("/carga_puxar.png")));
  // The indicator sits over the list's top, in the theme's raised surface colour.
  const QPoint centro = carga->indicador()->geometry().center() + carga->mapTo(&janela, QPoint(0, 0));
  EXPECT_TRUE(carga->indicador()->isVisible());
  // The centre was converted from carga's coordinates to the window's, since the image covers the
  // window. Both sides drop their alpha byte.
  EXPECT_EQ(puxar.pixelColor(centro).rgb() & 0xFFFFFF, kit::cores::superficieAlta & 0xFFFFFF);
  rato(QEvent::MouseButtonRelease, 70, Qt::NoButton);
}

}  // namespace
}  // namespace skirmara
