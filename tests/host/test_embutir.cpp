// The module's embedding path on Linux: its view inside a native X11 window of the host's, as the Windows
// host embeds it in an HWND. The embedding runs in a child process on a private X server (xcb platform),
// since the test program itself runs offscreen.
#include <dlfcn.h>

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest/QTest>
#include <vector>

#include "modulo.h"

namespace {

const char* const kFilho = "SKIRMARA_EMBUTIR_FILHO";

// Loads the real module as a host does and finds its entry.
void abrirModulo(SkirmaraEntrada& entrada) {
  const QString caminho = QStringLiteral(SKIRMARA_DATA_DIR "/app.so");
  ASSERT_TRUE(QFileInfo::exists(caminho));
  void* biblioteca = dlopen(caminho.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(biblioteca, nullptr) << dlerror();
  entrada = reinterpret_cast<SkirmaraEntrada>(dlsym(biblioteca, SKIRMARA_MODULO_ENTRADA));
  ASSERT_NE(entrada, nullptr);
}

TEST(Embutir, TheModulesViewLivesInAnX11WindowOfTheHost) {
  if (qEnvironmentVariableIsSet(kFilho)) GTEST_SKIP() << "runs in the parent";
  if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) GTEST_SKIP() << "no Xvfb";
  QProcess xvfb;
  xvfb.start(
      QStringLiteral("Xvfb"),
      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
       QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  ASSERT_TRUE(xvfb.waitForStarted(5000));
  QByteArray ecra;
  QElapsedTimer relogio;
  relogio.start();
  while (!ecra.contains('\n') && relogio.elapsed() < 10000) {
    xvfb.waitForReadyRead(100);
    ecra += xvfb.readAllStandardOutput();
  }
  ASSERT_TRUE(ecra.contains('\n')) << "Xvfb gave no display";

  QTemporaryDir casa;
  QProcess filho;
  auto env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(kFilho), QStringLiteral("1"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(ecra.trimmed()));
  env.insert(QStringLiteral("HOME"), casa.path());
  env.insert(QStringLiteral("XDG_DATA_HOME"), casa.path() + QStringLiteral("/data"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), casa.path() + QStringLiteral("/config"));
  filho.setProcessEnvironment(env);
  filho.setProcessChannelMode(QProcess::MergedChannels);
  filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=EmbutirFilho.*")});
  const bool acabou = filho.waitForFinished(60000);
  const QString saida = QString::fromUtf8(filho.readAll());
  xvfb.terminate();
  xvfb.waitForFinished(5000);
  ASSERT_TRUE(acabou) << saida.toStdString();
  EXPECT_EQ(filho.exitCode(), 0) << saida.toStdString();
  EXPECT_TRUE(saida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << saida.toStdString();
}

// A host that embeds the view learns why none came: options that stop the program give their exit code
// (their text is printed by the module), so the host ends as the Linux host does.
TEST(Embutir, ADeclinedViewGivesTheOptionsExitCode) {
  if (qEnvironmentVariableIsSet(kFilho)) GTEST_SKIP() << "runs in the parent";
  SkirmaraEntrada entrada = nullptr;
  ASSERT_NO_FATAL_FAILURE(abrirModulo(entrada));
  const SkirmaraModulo* m = skirmara_pedir_tabela(entrada);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->versao, SKIRMARA_MODULO_VERSAO);
  ASSERT_NE(m->codigoSaida, nullptr);
  EXPECT_EQ(m->codigoSaida(), -1) << "no view asked for yet";
  struct Caso {
    std::vector<const char*> argv;
    int codigo;
  } casos[] = {
      {{"--help"}, 0},
      {{"--version"}, 0},
      {{"--bad-option"}, 2},
      {{"--data-dir"}, 2},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.argv[0]);
    std::vector<const char*> argv = c.argv;
    argv.push_back(nullptr);
    EXPECT_EQ(m->criarVista(nullptr, 640, 360, static_cast<int>(c.argv.size()), argv.data()), nullptr);
    EXPECT_EQ(m->codigoSaida(), c.codigo);
    EXPECT_EQ(skirmara_codigo_saida(m), c.codigo);
  }
  // A host of the first version still gets a table, without the fields it does not know.
  const SkirmaraModulo* v1 = entrada(1);
  ASSERT_NE(v1, nullptr);
  EXPECT_EQ(v1->versao, 1);
  EXPECT_EQ(skirmara_codigo_saida(v1), 1);
}

// In the child: a plain native window stands for the host's; the real module embeds its view in it.
TEST(EmbutirFilho, CreatesReportsResizesAndReleases) {
  if (!qEnvironmentVariableIsSet(kFilho)) GTEST_SKIP() << "runs in the child process";
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  SkirmaraEntrada entrada = nullptr;
  ASSERT_NO_FATAL_FAILURE(abrirModulo(entrada));
  const SkirmaraModulo* m = skirmara_pedir_tabela(entrada);
  ASSERT_NE(m, nullptr);

  QWindow pai;
  pai.resize(640, 360);
  pai.create();
  ASSERT_NE(pai.winId(), 0u);

  SkirmaraVista* vista = m->criarVista(reinterpret_cast<void*>(pai.winId()), 640, 360, 0, nullptr);
  ASSERT_NE(vista, nullptr);
  bool primeiro = false;
  m->aoPrimeiroQuadro(
      vista, [](void* c) { *static_cast<bool*>(c) = true; }, &primeiro);
  // The host keeps its window hidden until the view reports, as the Windows host does.
  EXPECT_TRUE(QTest::qWaitFor([&] { return primeiro; }, 20000)) << "no first frame under a hidden parent";
  pai.show();

  intptr_t resultado = 0;
  EXPECT_EQ(m->mensagem(vista, 0, 0, 0, &resultado), 0) << "no native messages to handle on X11";
  pai.resize(800, 450);
  m->redimensionar(vista, 800, 450);
  m->recarregarFontes(vista);
  QTest::qWait(50);
  EXPECT_EQ(m->codigoSaida(), -1) << "the view was made";
  m->libertar(vista);
  QTest::qWait(50);
}

}  // namespace
