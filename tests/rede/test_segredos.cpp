// The secret store's file fallback: owner-only, atomic, remembered, and never left behind in the clear. Every
// store here is a fake or sits behind a bus that never answers: the developer's own keychain is never asked.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "platform/relogio.h"
#include "platform/segredos.h"
#include "support/lobby_teste.h"
#include "support/relogio_falso.h"
#include "support/segredos_falsos.h"

using namespace skirmara;
using namespace skirmara::teste;

namespace {

int modo(const QString& f) {
  struct stat st {};
  if (::stat(QFile::encodeName(f).constData(), &st) != 0) return -1;
  return static_cast<int>(st.st_mode & 0777);
}

template <class T>
T esperar(QCoro::Task<T> t) {
  auto e = correr(std::move(t));
  EXPECT_TRUE(esperarAte([&] { return e->pronta; }, 10'000));
  return e->valor.value_or(T{});
}

// A store over a raw credential store that is not on this machine at all, on a hand-moved clock.
struct SemChaveiro {
  RelogioFalso relogio;
  ChaveiroFalso::Estado loja{Chaveiro::Resultado::semServico, false, {}, {}, {}};
  SegredosSistema s;
  explicit SemChaveiro(const QString& pasta)
      : s(std::make_unique<ChaveiroFalso>(loja), pasta, relogio, 200) {}
};

}  // namespace

TEST(Segredos, WithoutCredentialStoreFallsBackToOwnerOnlyFile) {
  QTemporaryDir pasta;
  SemChaveiro sem(pasta.path());
  SegredosSistema& s = sem.s;
  EXPECT_TRUE(esperar(s.gravar(QStringLiteral("token"), QStringLiteral("abc-123"))));
  ASSERT_TRUE(s.soFicheiro());
  const QString f = s.ficheiro(QStringLiteral("token"));
  ASSERT_TRUE(QFile::exists(f));
  EXPECT_EQ(modo(f), 0600);
  EXPECT_EQ(esperar(s.ler(QStringLiteral("token"))), Segredos::Leitura::de(QStringLiteral("abc-123")));

  // Later calls go straight to the file.
  EXPECT_TRUE(esperar(s.gravar(QStringLiteral("token"), QStringLiteral("def-456"))));
  EXPECT_EQ(esperar(s.ler(QStringLiteral("token"))), Segredos::Leitura::de(QStringLiteral("def-456")));

  EXPECT_TRUE(esperar(s.apagar(QStringLiteral("token"))));
  EXPECT_FALSE(QFile::exists(f));
  EXPECT_EQ(esperar(s.ler(QStringLiteral("token"))), Segredos::Leitura::nenhuma());
  // The store was asked once; the decision to use the file is remembered.
  EXPECT_EQ(sem.loja.pedidos.size(), 1u);
}

TEST(Segredos, FileFallbackTightensLoosePermissionsAndLeavesNoTemporaries) {
  QTemporaryDir pasta;
  SemChaveiro sem(pasta.path());
  SegredosSistema& s = sem.s;
  s.usarFicheiro();
  const QString f = s.ficheiro(QStringLiteral("token"));
  {
    QFile antigo(f);
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("velho");
  }
  QFile::setPermissions(
      f, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
  EXPECT_TRUE(esperar(s.gravar(QStringLiteral("token"), QStringLiteral("novo"))));
  EXPECT_EQ(modo(f), 0600);
  EXPECT_EQ(esperar(s.ler(QStringLiteral("token"))), Segredos::Leitura::de(QStringLiteral("novo")));
  EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QFileInfo(f).fileName()});
}

TEST(Segredos, KeysCannotEscapeTheDataFolder) {
  QTemporaryDir pasta;
  SemChaveiro sem(pasta.path());
  SegredosSistema& s = sem.s;
  EXPECT_EQ(QFileInfo(s.ficheiro(QStringLiteral("../../etc/x"))).absolutePath(),
            QDir(pasta.path()).absolutePath());
}

TEST(Segredos, MissingFolderIsCreatedForTheFile) {
  QTemporaryDir pasta;
  SemChaveiro sem(pasta.filePath(QStringLiteral("a/b")));
  SegredosSistema& s = sem.s;
  s.usarFicheiro();
  EXPECT_TRUE(esperar(s.gravar(QStringLiteral("token"), QStringLiteral("x"))));
  EXPECT_EQ(esperar(s.ler(QStringLiteral("token"))), Segredos::Leitura::de(QStringLiteral("x")));
}

// A session bus that accepts the connection and never answers blocks QtKeychain's first call. The bus address
// is read once per process, so the check runs in a child copy of this program pointed at such a bus.
TEST(Segredos, HangingCredentialStoreIsCutOffWithinTheTimeBox) {
  if (qEnvironmentVariableIsSet("SKIRMARA_FILHO_SEGREDOS")) {
    QTemporaryDir pasta;
    SegredosSistema s(QStringLiteral("skirmara-teste"), pasta.path(), Relogio::eu());
    QElapsedTimer t;
    t.start();
    const bool gravado = esperar(s.gravar(QStringLiteral("token"), QStringLiteral("x")));
    const qint64 ms = t.elapsed();
    const bool lido = esperar(s.ler(QStringLiteral("token"))) == Segredos::Leitura::de(QStringLiteral("x"));
    std::printf("RESULTADO %lld %d %d %d\n", static_cast<long long>(ms), gravado, s.soFicheiro(), lido);
    std::fflush(stdout);
    std::_Exit(0);  // the bus thread is still stuck; do not wait for it at exit
  }

  QTemporaryDir pasta;
  QLocalServer barramento;  // listens, never accepts: connections sit in the backlog unanswered
  barramento.setMaxPendingConnections(1);
  ASSERT_TRUE(barramento.listen(pasta.filePath(QStringLiteral("bus"))));

  QProcess filho;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("SKIRMARA_FILHO_SEGREDOS"), QStringLiteral("1"));
  env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
             QStringLiteral("unix:path=") + barramento.fullServerName());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // Whatever the child's store reaches for, it finds only this test's folder.
  for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
    env.insert(QString::fromLatin1(v), pasta.path());
  filho.setProcessEnvironment(env);
  filho.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=Segredos.HangingCredentialStoreIsCutOffWithinTheTimeBox")});
  ASSERT_TRUE(filho.waitForFinished(30'000));  // test code: a blocking wait on a child is fine here
  const QString saida = QString::fromUtf8(filho.readAllStandardOutput());
  const qsizetype i = saida.indexOf(QStringLiteral("RESULTADO "));
  ASSERT_GE(i, 0) << saida.toStdString();
  const QStringList v = saida.mid(i).section(QLatin1Char('\n'), 0, 0).split(QLatin1Char(' '));
  ASSERT_EQ(v.size(), 5);
  EXPECT_LT(v[1].toLongLong(), 6000);    // the box is 1.5 s; a busy machine gets a margin
  EXPECT_EQ(v[2], QStringLiteral("1"));  // kept in the file instead
  EXPECT_EQ(v[3], QStringLiteral("1"));  // and the store is not asked again
  EXPECT_EQ(v[4], QStringLiteral("1"));
}

// The decisions on a raw store that answers as told, with the time box on the hand-moved clock.
TEST(Segredos, OnlyADefinitelyAbsentStoreFallsBackAndTheKeychainWinsWhenItAnswers) {
  using R = Chaveiro::Resultado;
  using L = Segredos::Leitura;
  struct Caso {
    const char* nome;
    R resultado;
    bool mudo;
    std::optional<QString> noChaveiro, noFicheiro;
    L lida;
    bool soFicheiro;
  } casos[] = {
      {"answers with its value, over the file's", R::ok, false, QStringLiteral("K"), QStringLiteral("F"),
       L::de(QStringLiteral("K")), false},
      {"answers that it has none: the file's is kept",
       R::ok,
       false,
       {},
       QStringLiteral("F"),
       L::de(QStringLiteral("F")),
       false},
      {"answers that it has none, no file", R::ok, false, {}, {}, L::nenhuma(), false},
      {"locked", R::negado, false, QStringLiteral("K"), {}, L::semResposta(), false},
      {"locked, even with a file", R::negado, false, QStringLiteral("K"), QStringLiteral("F"),
       L::semResposta(), false},
      {"slow beyond the time box", R::ok, true, QStringLiteral("K"), {}, L::semResposta(), false},
      {"no store at all: the file",
       R::semServico,
       false,
       {},
       QStringLiteral("F"),
       L::de(QStringLiteral("F")),
       true},
      {"no store at all, no file", R::semServico, false, {}, {}, L::nenhuma(), true},
  };
  for (const auto& c : casos) {
    QTemporaryDir pasta;
    RelogioFalso relogio;
    ChaveiroFalso::Estado loja{c.resultado, c.mudo, {}, {}, {}};
    if (c.noChaveiro) loja.valores[QStringLiteral("token")] = *c.noChaveiro;
    SegredosSistema s(std::make_unique<ChaveiroFalso>(loja), pasta.path(), relogio, 200);
    if (c.noFicheiro) {
      QFile f(s.ficheiro(QStringLiteral("token")));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.noFicheiro->toUtf8());
    }
    auto e = correr(s.ler(QStringLiteral("token")));
    if (c.mudo) {
      // Sync point: the store has the call; nothing but the time box can end it.
      ASSERT_EQ(loja.pendentes.size(), 1u) << c.nome;
      relogio.avancar(199);
      EXPECT_FALSE(e->pronta) << c.nome;
      relogio.avancar(1);
    }
    ASSERT_TRUE(esperarAte([&] { return e->pronta; })) << c.nome;
    EXPECT_EQ(e->valor, c.lida) << c.nome;
    EXPECT_EQ(s.soFicheiro(), c.soFicheiro) << c.nome;
    // A late answer after the time box changes nothing.
    for (auto& r : loja.pendentes) r(R::ok, QStringLiteral("tarde"));
  }
}

TEST(Segredos, AStoreThatComesBackIsAskedAgainAndAnUnreadableFileIsNotAbsence) {
  QTemporaryDir pasta;
  RelogioFalso relogio;
  ChaveiroFalso::Estado loja{
      Chaveiro::Resultado::negado, false, {{QStringLiteral("token"), QStringLiteral("K")}}, {}, {}};
  SegredosSistema s(std::make_unique<ChaveiroFalso>(loja), pasta.path(), relogio, 200);
  EXPECT_EQ(esperar(s.ler(QStringLiteral("token"))), Segredos::Leitura::semResposta());
  loja.resultado = Chaveiro::Resultado::ok;  // unlocked
  EXPECT_EQ(esperar(s.ler(QStringLiteral("token"))), Segredos::Leitura::de(QStringLiteral("K")));
  EXPECT_EQ(loja.pedidos.size(), 2u);

  // A fallback file that exists but cannot be read still holds an account.
  SegredosSistema f(std::make_unique<ChaveiroFalso>(loja), pasta.path(), relogio, 200);
  f.usarFicheiro();
  ASSERT_TRUE(QDir().mkpath(f.ficheiro(QStringLiteral("token"))));
  EXPECT_EQ(esperar(f.ler(QStringLiteral("token"))), Segredos::Leitura::semResposta());
}

TEST(Segredos, AValueTheStoreWouldNotTakeIsKeptInTheFileAndReadFromThere) {
  QTemporaryDir pasta;
  RelogioFalso relogio;
  ChaveiroFalso::Estado loja{
      Chaveiro::Resultado::negado, false, {{QStringLiteral("token"), QStringLiteral("velho")}}, {}, {}};
  SegredosSistema s(std::make_unique<ChaveiroFalso>(loja), pasta.path(), relogio, 200);
  EXPECT_TRUE(esperar(s.gravar(QStringLiteral("token"), QStringLiteral("novo"))));
  EXPECT_EQ(modo(s.ficheiro(QStringLiteral("token"))), 0600);
  loja.resultado = Chaveiro::Resultado::ok;
  // For the rest of the run the file it went to is the one read, not the store's older value.
  EXPECT_EQ(esperar(s.ler(QStringLiteral("token"))), Segredos::Leitura::de(QStringLiteral("novo")));
}
