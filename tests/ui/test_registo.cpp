// The log a bug report can use: the file in the data dir with the reason of a failed load, its one rotation,
// the level --verbose opens, a flood folded into one line, and no token, ticket or chat text in it.
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "platform/anfitriao_jogo.h"
#include "platform/opcoes.h"
#include "platform/registo.h"
#include "platform/tarefas.h"
#include "support/cla_ui.h"
#include "support/relogio_falso.h"
#include "support/sessao_teste.h"
#include "ui/ecras/ecra_cla.h"
#include "ui/ecras/ecra_liga.h"
#include "ui/kit/carga.h"

namespace skirmara {
namespace {

using nlohmann::json;
using teste::esperarAte;

QString ler(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

// The lines written by this program (the toolkit may add lines of its own).
QStringList linhas(const QString& texto) {
  return texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(QStringLiteral(" skirmara."));
}

// Each case gets its own data dir and a clock of its own, far past any key an earlier case wrote.
struct Registo : ::testing::Test {
  QTemporaryDir pasta;

  static teste::RelogioFalso& relogio() {
    static teste::RelogioFalso r;
    return r;
  }
  void SetUp() override {
    ASSERT_TRUE(pasta.isValid());
    relogio().avancar(60'000);
    registo::setRelogio(&relogio());
  }
  void TearDown() override {
    registo::desinstalar();
    registo::setRelogio(nullptr);
  }
  void instalar(bool verboso = false, qint64 limite = 1024 * 1024) {
    registo::instalar({.pasta = pasta.path(), .verboso = verboso, .limiteBytes = limite});
  }
  QString log(const char* nome = "skirmara.log") const {
    return ler(pasta.filePath(QString::fromLatin1(nome)));
  }
};

// A game object that fails where it is told to.
class ObjetoFalho : public ObjetoJogo {
 public:
  bool falharCarga = false;
  bool falharUpdate = false;
  int updates = 0;

  QCoro::Task<void> onLoad() override {
    if (falharCarga) throw std::runtime_error("no sound bank in assets/sons");
    co_return;
  }
  void update(double) override {
    ++updates;
    if (falharUpdate) throw std::runtime_error("soldier 4 has no weapon");
  }
  void render(QPainter& canvas) override { canvas.fillRect(QRectF(QPointF(), size()), Qt::black); }
};

TEST_F(Registo, AFailedLoadLeavesItsReasonInTheDataDirAndTheMatchStillRuns) {
  instalar();
  EXPECT_EQ(registo::ficheiro(), pasta.filePath(QStringLiteral("skirmara.log")));
  ObjetoFalho jogo;
  jogo.falharCarga = true;
  AnfitriaoJogo host(jogo);
  host.resize(320, 180);
  host.show();
  ASSERT_TRUE(esperarAte([&] { return host.carregado() && host.frames() >= 2; }));
  ASSERT_TRUE(QFileInfo::exists(pasta.filePath(QStringLiteral("skirmara.log"))));
  const QStringList l = linhas(log());
  ASSERT_EQ(l.size(), 1) << log().toStdString();
  EXPECT_TRUE(
      l[0].contains(QStringLiteral("warning skirmara.platform: game load no sound bank in assets/sons")))
      << l[0].toStdString();
}

// A throwing frame is dropped and logged once for the flood it makes; the frames go on.
TEST_F(Registo, AThrowingFrameIsLoggedOnceAndTheHostKeepsDrawing) {
  instalar();
  ObjetoFalho jogo;
  jogo.falharUpdate = true;
  AnfitriaoJogo host(jogo);
  host.resize(320, 180);
  host.show();
  ASSERT_TRUE(esperarAte([&] { return host.frames() >= 5; }));
  EXPECT_GE(jogo.updates, 4);
  const QStringList l = linhas(log());
  ASSERT_EQ(l.size(), 1) << log().toStdString();
  EXPECT_TRUE(l[0].contains(QStringLiteral("game update soldier 4 has no weapon"))) << l[0].toStdString();
}

TEST_F(Registo, ADetachedTaskThatThrowsIsLoggedUnderItsPlace) {
  instalar();
  emFundo(
      []() -> QCoro::Task<void> {
        throw std::runtime_error("preferences file is locked");
        co_return;
      }(),
      "preferences save");
  ASSERT_TRUE(esperarAte([&] { return !log().isEmpty(); }));
  EXPECT_TRUE(
      log().contains(QStringLiteral("skirmara.platform: preferences save preferences file is locked")))
      << log().toStdString();
}

// The file is cut at the limit into one older file; the newest line is in the current one and no line is lost
// between the two.
TEST_F(Registo, RotationKeepsTwoFilesEachWithinTheLimit) {
  constexpr qint64 limite = 4096;
  instalar(false, limite);
  for (int i = 0; i < 300; ++i)
    qCWarning(registoUi).noquote() << QStringLiteral("line %1 ").arg(i, 3, 10, QLatin1Char('0'))
                                   << QString(60, QLatin1Char('x'));
  const QFileInfo atual(pasta.filePath(QStringLiteral("skirmara.log")));
  const QFileInfo antigo(pasta.filePath(QStringLiteral("skirmara.log.1")));
  ASSERT_TRUE(atual.exists());
  ASSERT_TRUE(antigo.exists());
  EXPECT_LE(atual.size(), limite);
  EXPECT_LE(antigo.size(), limite);
  EXPECT_GT(antigo.size(), limite / 2);
  EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files).size(), 2)
      << QDir(pasta.path()).entryList().join(' ').toStdString();
  const QStringList novas = linhas(log());
  const QStringList velhas = linhas(log("skirmara.log.1"));
  ASSERT_FALSE(novas.isEmpty());
  ASSERT_FALSE(velhas.isEmpty());
  EXPECT_TRUE(novas.back().contains(QStringLiteral("line 299 "))) << novas.back().toStdString();
  const auto numero = [](const QString& linha) {
    const auto i = linha.indexOf(QStringLiteral("line "));
    return i < 0 ? -1 : linha.mid(i + 5, 3).toInt();
  };
  EXPECT_EQ(numero(velhas.back()) + 1, numero(novas.front()));
  // A new run appends to the current file, it does not start over.
  registo::desinstalar();
  instalar(false, limite);
  qCWarning(registoUi) << "after restart";
  EXPECT_TRUE(log().startsWith(novas.front())) << log().toStdString();
  EXPECT_TRUE(log().contains(QStringLiteral("after restart")));
}

TEST_F(Registo, VerboseAddsDebugAndInfoLinesWarningsAlwaysGo) {
  struct Caso {
    QStringList argumentos;
    bool debug;
  } casos[] = {{{}, false}, {{QStringLiteral("--verbose")}, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.argumentos.join(' ').toStdString());
    const auto r = Opcoes::analisar(QStringList{QStringLiteral("skirmara")} + c.argumentos);
    ASSERT_TRUE(r.opcoes);
    EXPECT_EQ(r.opcoes->verboso, c.debug);
    QTemporaryDir dados;
    registo::instalar({.pasta = dados.path(), .verboso = r.opcoes->verboso});
    EXPECT_EQ(registoRede().isDebugEnabled(), c.debug);
    qCDebug(registoRede) << "handshake step two";
    qCInfo(registoJogo) << "match 12 loaded";
    qCWarning(registoUi) << "card picture missing";
    const QString texto = ler(QDir(dados.path()).filePath(QStringLiteral("skirmara.log")));
    EXPECT_EQ(texto.contains(QStringLiteral("debug skirmara.net: handshake step two")), c.debug)
        << texto.toStdString();
    EXPECT_EQ(texto.contains(QStringLiteral("info skirmara.game: match 12 loaded")), c.debug);
    EXPECT_TRUE(texto.contains(QStringLiteral("warning skirmara.ui: card picture missing")));
    registo::desinstalar();
  }
  EXPECT_TRUE(Opcoes::analisar({QStringLiteral("skirmara"), QStringLiteral("--help")})
                  .mensagem.contains(QStringLiteral("--verbose")));
}

// A thousand refusals of one kind make one line; the next one after the quiet interval says how many were
// folded. Another kind is not held back by the first one's flood.
TEST_F(Registo, AFloodOfOneRefusalIsFoldedIntoOneLine) {
  instalar();
  for (int i = 0; i < 1000; ++i)
    registo::avisar(registoRede(), "refused room frame", QStringLiteral("frame %1 has no type").arg(i));
  registo::avisar(registoRede(), "refused lobby frame", QStringLiteral("not an object"));
  QStringList l = linhas(log());
  ASSERT_EQ(l.size(), 2) << log().toStdString();
  EXPECT_TRUE(l[0].endsWith(QStringLiteral("refused room frame frame 0 has no type"))) << l[0].toStdString();
  EXPECT_TRUE(l[1].endsWith(QStringLiteral("refused lobby frame not an object")));
  relogio().avancar(9'000);
  registo::avisar(registoRede(), "refused room frame", QStringLiteral("still folded"));
  EXPECT_EQ(linhas(log()).size(), 2);
  relogio().avancar(1'500);
  registo::avisar(registoRede(), "refused room frame", QStringLiteral("frame 2000 has no type"));
  l = linhas(log());
  ASSERT_EQ(l.size(), 3) << log().toStdString();
  EXPECT_TRUE(
      l[2].endsWith(QStringLiteral("refused room frame frame 2000 has no type (and 1000 more like it)")))
      << l[2].toStdString();
}

TEST_F(Registo, TokensAndTicketsAreMaskedInEveryLine) {
  struct Caso {
    const char* entrada;
    const char* esperado;
  } casos[] = {
      {"request failed: authorization: Bearer abc.DEF-123", "request failed: authorization: Bearer <hidden>"},
      {"socket error on ws://127.0.0.1:9/sala/4?b=tk_9f8e7d",
       "socket error on ws://127.0.0.1:9/sala/4?b=<hidden>"},
      {"url /ws?x=1&ticket=Zz9&y=2 closed", "url /ws?x=1&ticket=<hidden>&y=2 closed"},
      {R"(answer {"token":"s3cr3t","nome":"Falcon"})", R"(answer {"token":"<hidden>","nome":"Falcon"})"},
      {"token=abc; path=/", "token=<hidden>; path=/"},
      // Words alone are not secrets.
      {"The token was refused (401).", "The token was refused (401)."},
      {"no sound bank in assets/sons", "no sound bank in assets/sons"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(registo::semSegredos(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado)) << c.entrada;
  // The sink applies it to everything, Qt's own messages included.
  instalar();
  qWarning() << "QWebSocket: cannot open wss://h/sala/1?b=room-ticket-77";
  qCWarning(registoRede) << "header Bearer token-55";
  EXPECT_FALSE(log().contains(QStringLiteral("room-ticket-77"))) << log().toStdString();
  EXPECT_FALSE(log().contains(QStringLiteral("token-55"))) << log().toStdString();
  EXPECT_TRUE(
      log().contains(QStringLiteral("warning default: QWebSocket: cannot open wss://h/sala/1?b=<hidden>")))
      << log().toStdString();
  EXPECT_TRUE(log().contains(QStringLiteral("warning skirmara.net: header Bearer <hidden>")));
}

// A screen's failed load through the real request client: the reason is logged; the account's token is not,
// not even when the server's error text echoes the request's credentials.
TEST_F(Registo, AScreensFailedLoadLogsItsReasonWithoutTheToken) {
  instalar(true);
  teste::AmbienteSessao a;
  a.lobby.rota("GET", QStringLiteral("/api/eu"), teste::Resposta::de({{"id", 7}, {"nome", "Falcon"}}));
  a.lobby.setManipulador([](const teste::PedidoGravado& p) -> std::optional<teste::Resposta> {
    if (p.caminho != QLatin1String("/api/liga")) return std::nullopt;
    const std::string eco = p.cabecalho("authorization").value_or(QByteArray()).toStdString();
    return teste::Resposta::de({{"erro", "League is resting (got " + eco + ")."}}, 503);
  });
  a.criar();
  teste::correr(a.sessao->iniciar());
  ASSERT_TRUE(esperarAte([&] { return a.sessao->perfil().has_value() && !a.sessao->aIniciar(); }));
  ASSERT_TRUE(a.segredos.valores.size() >= 1);
  const QString token = QStringLiteral("token-%1").arg(a.lobby.contasCriadas());
  auto ecra = std::make_unique<EcraLiga>(*a.sessao);
  ecra->resize(800, 600);
  ecra->show();
  ASSERT_TRUE(esperarAte([&] { return ecra->carga()->vista() == kit::Carga::Vista::erro; }));
  const auto pedido = a.lobby.esperarPedido(QStringLiteral("/api/liga"));
  ASSERT_TRUE(pedido);
  ASSERT_EQ(pedido->cabecalho("authorization"), ("Bearer " + token).toUtf8());
  const QString texto = log();
  EXPECT_TRUE(
      texto.contains(QStringLiteral("skirmara.ui: screen load League is resting (got Bearer <hidden>)")))
      << texto.toStdString();
  EXPECT_FALSE(texto.contains(token)) << texto.toStdString();
  ecra.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The clan chat both ways with everything logged: neither text appears, whatever else was written.
TEST_F(Registo, NoChatTextReachesTheLog) {
  instalar(true);
  teste::CenaCla c;
  c.clas->meuCla = 1;
  c.arrancar();
  c.abrir();
  ASSERT_TRUE(c.ecra->meuCla());
  c.clas->mensagem(1, 11, "Raven", "meet at the north gate 42");
  ASSERT_TRUE(esperarAte([&] { return !c.ecra->linhasChat().empty(); }));
  QTest::mouseClick(c.ecra->campoMensagem(), Qt::LeftButton);
  QTest::keyClicks(c.ecra->campoMensagem(), QStringLiteral("my pin is 8181"));
  QTest::mouseClick(c.ecra->findChild<QPushButton*>(QStringLiteral("enviar")), Qt::LeftButton);
  ASSERT_TRUE(esperarAte([&] { return !c.amb.lobby.framesDoTipo("chat").empty(); }));
  ASSERT_TRUE(esperarAte([&] { return c.ecra->linhasChat().size() >= 2; }));
  // The sink was writing here all along.
  qCWarning(registoUi) << "end of chat";
  const QString texto = log();
  ASSERT_TRUE(texto.contains(QStringLiteral("end of chat"))) << texto.toStdString();
  EXPECT_FALSE(texto.contains(QStringLiteral("north gate"))) << texto.toStdString();
  EXPECT_FALSE(texto.contains(QStringLiteral("8181"))) << texto.toStdString();
}

}  // namespace
}  // namespace skirmara
