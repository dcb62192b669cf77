// The clan screen against a hostile lobby: huge lists, floods and texts built to freeze or spoof the
// screen. What the screen holds is counted, never timed.
#include <memory>
#include <set>

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "logic/texto.h"
#include "support/cla_ui.h"
#include "ui/ecras/ecra_cla.h"
#include "ui/kit/carga.h"
#include "ui/kit/paginas.h"

namespace skirmara {
namespace {

using nlohmann::json;
using teste::esperarAte;
using teste::LobbyCla;

// Falcon in Wolves, the screen open on it.
struct Cena : teste::CenaCla {
  Cena() { clas->meuCla = 1; }
  void abrir() {
    ASSERT_NO_FATAL_FAILURE(arrancar());
    ASSERT_NO_FATAL_FAILURE(CenaCla::abrir());
    ASSERT_TRUE(ecra->meuCla());
  }
  detalhe::LinhaMembro* linha(std::int64_t id) const {
    for (auto* l : ecra->linhasMembros())
      if (l->membro().id == id) return l;
    return nullptr;
  }
  // Every widget of the chat part: what the panel holds, whatever the feed holds.
  qsizetype widgetsChat() const {
    return ecra->findChild<QWidget*>(QStringLiteral("painelChat"))->findChildren<QWidget*>().size();
  }
  // The newest row is painted in full inside the view.
  bool fimVisivel() const {
    auto* l = ecra->listaChat();
    if (l->pinturaPendente() || l->linhas().empty()) return false;
    const QRect r = l->retangulo(l->linhas().size() - 1);
    return !r.isEmpty() && r.top() >= 0 && r.bottom() < l->viewport()->height();
  }
};

TEST(ClaHostil, AHundredThousandHistoryMessagesLeaveTheNewest200OnScreen) {
  Cena c;
  constexpr int total = 100'000;
  c.clas->historicoTexto = teste::historicoEmTexto(total, "Boss", 9);
  c.abrir();
  auto* lista = c.ecra->listaChat();
  ASSERT_TRUE(esperarAte([&] { return c.ecra->linhasChat().size() == 200 && c.fimVisivel(); }, 30000));
  EXPECT_EQ(c.amb.sessao->chat().size(), 200u);
  EXPECT_EQ(c.ecra->linhasChat().front()->mensagem().id, total - 199);
  EXPECT_EQ(c.ecra->linhasChat().back()->textoMostrado(), QStringLiteral("Boss: m100000"));
  EXPECT_EQ(lista->verticalScrollBar()->value(), lista->verticalScrollBar()->maximum());
  EXPECT_LE(c.widgetsChat(), 20);  // one painted list, never a widget per message
}

// A flood over the lobby channel, ten frames at each turn of the lobby's loop: between frames the event
// loop keeps turning, the panel keeps painting (once a frame at most, not once a message), each message
// builds one row laid out once, and after the flood the newest message is in view.
TEST(ClaHostil, AFloodOf1000ChatFramesKeepsTheLoopTurningAndTheNewestInView) {
  Cena c;
  c.abrir();
  auto* lista = c.ecra->listaChat();
  ASSERT_TRUE(esperarAte([&] { return !lista->pinturaPendente(); }));
  const qsizetype widgets = c.widgetsChat();
  const int criadas = lista->linhasCriadas();

  int recebidas = 0;
  QObject::connect(c.amb.sessao.get(), &Sessao::mudou, lista, [&] {
    const auto& chat = c.amb.sessao->chat();
    if (!chat.empty() && chat.back().texto.startsWith(QLatin1String("flood ")))
      recebidas = chat.back().texto.mid(6).toInt() + 1;
  });
  std::set<int> vistasNaRajada;  // received counts the loop turned at, mid-flood
  std::size_t maisLinhas = 0;
  int pinturasNaRajada = 0;
  int pinturasAntes = -1;
  QTimer sonda;
  sonda.setInterval(0);
  QObject::connect(&sonda, &QTimer::timeout, lista, [&] {
    maisLinhas = std::max(maisLinhas, lista->linhas().size());
    if (recebidas > 0 && recebidas < 1000) {
      vistasNaRajada.insert(recebidas);
      if (pinturasAntes < 0) pinturasAntes = lista->pinturas();
      pinturasNaRajada = lista->pinturas() - pinturasAntes;
    }
  });
  sonda.start();
  constexpr int frames = 1000;
  c.clas->rajada(frames, 10, 9, "Boss");
  ASSERT_TRUE(esperarAte([&] { return recebidas == frames; }, 30000));
  ASSERT_TRUE(esperarAte([&] { return c.fimVisivel(); }));
  sonda.stop();

  EXPECT_GE(vistasNaRajada.size(), 10u);  // the loop turned many times while frames kept coming
  EXPECT_GE(pinturasNaRajada, 1);         // and the panel was painted during the flood
  EXPECT_LE(pinturasNaRajada, frames / 4);
  EXPECT_LE(maisLinhas, 200u);
  ASSERT_EQ(c.ecra->linhasChat().size(), 200u);
  EXPECT_EQ(c.ecra->linhasChat().back()->textoMostrado(), QStringLiteral("Boss: flood 999"));
  EXPECT_EQ(lista->linhasCriadas() - criadas, frames);  // each message built once, the others kept
  for (const auto* l : c.ecra->linhasChat()) EXPECT_LE(l->disposicoes(), 1) << l->mensagem().id;
  EXPECT_EQ(c.widgetsChat(), widgets);
}

// Names and titles built to spoof or freeze the screen: each shows as one bounded line, with no character
// that steers the text's direction, and the client's own marks after a name stay where they belong.
TEST(ClaHostil, HostileNamesAndTitlesStayOneBoundedLineInOrder) {
  const std::string milhao = [] {
    std::string t;
    for (int i = 0; i < 1000; ++i) t += std::string(999, 'W') + "\n";
    return t;
  }();
  struct Caso {
    const char* nome;
    std::string texto;
    QString limpo;  // empty: only bounded
  } casos[] = {
      {"right-to-left override and newlines", "Eve\u202E\nmallory\n(detum)",
       QStringLiteral("Eve mallory (detum)")},
      {"a million characters in lines", milhao, {}},
      {"Arabic letters", "\u0645\u0631\u062D\u0628\u0627\u202E", {}},
  };
  auto semDirecao = [](const QString& t) {
    for (const char16_t ch : {0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x200E, 0x200F, 0x2066, 0x2067})
      if (t.contains(QChar(ch))) return false;
    return !t.contains(QLatin1Char('\n'));
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    Cena c;
    c.clas->clas[0].nome = caso.texto;
    c.clas->clas[0].tag = caso.texto;
    c.clas->clas[0].membros[2].nome = caso.texto;  // Raven, muted
    c.abrir();

    auto* raven = c.linha(11);
    ASSERT_TRUE(raven);
    const QString nome = raven->nomeMostrado();
    EXPECT_TRUE(nome.endsWith(QStringLiteral(" (muted)"))) << nome.toStdString();
    const QString semMarca = nome.chopped(8);
    EXPECT_TRUE(semDirecao(semMarca));
    EXPECT_LE(texto::caracteres(semMarca.toStdString()), texto::maxNome + 2);  // + an isolate's two marks
    if (!caso.limpo.isEmpty()) {
      EXPECT_EQ(semMarca, caso.limpo);
    }

    const QString titulo = c.ecra->titulo();
    EXPECT_TRUE(semDirecao(titulo));
    EXPECT_LE(texto::caracteres(titulo.toStdString()), 2 * (texto::maxNome + 2) + 3);
    auto* barra = c.ecra->findChild<kit::BarraTitulo*>();
    ASSERT_TRUE(barra);
    auto* rotulo = barra->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(rotulo);
    ASSERT_TRUE(
        esperarAte([&] { return rotulo->width() > 0 && rotulo->text() == c.ecra->tituloMostrado(); }));
    EXPECT_LE(QFontMetrics(rotulo->font()).horizontalAdvance(c.ecra->tituloMostrado()), rotulo->width());
    EXPECT_LT(rotulo->geometry().right(), barra->width());
    EXPECT_LE(c.ecra->botaoOpcoes()->geometry().right(), barra->width());  // not pushed out of the bar
    EXPECT_TRUE(c.ecra->botaoOpcoes()->isVisible());

    // Its message: the name, then the client's ": ", then the text.
    const std::string parte = caso.texto.substr(0, 400'000);  // name and text within one frame's limit
    c.clas->mensagem(500, 11, parte, parte);
    ASSERT_TRUE(esperarAte([&] { return c.ecra->linhasChat().size() == 1; }));
    const QString linha = c.ecra->linhasChat()[0]->textoMostrado();
    const QString remetente = *c.ecra->linhasChat()[0]->mensagem().nome;
    EXPECT_TRUE(linha.startsWith(remetente + QStringLiteral(": "))) << linha.left(60).toStdString();
    EXPECT_TRUE(semDirecao(remetente));
    EXPECT_LE(texto::caracteres(linha.toStdString()), texto::maxNome + texto::maxChat + 6);
  }
}

}  // namespace
}  // namespace skirmara
