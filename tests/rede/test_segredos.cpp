// The secret store's file fallback: owner-only, atomic, remembered, and never left behind in the clear.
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

}  // namespace

TEST(Segredos, WithoutCredentialStoreFallsBackToOwnerOnlyFileQuickly) {
  QTemporaryDir pasta;
  SegredosSistema s(QStringLiteral("skirmara-teste"), pasta.path(), Relogio::eu());
  QElapsedTimer t;
  t.start();
  EXPECT_TRUE(esperar(s.gravar(QStringLiteral("token"), QStringLiteral("abc-123"))));
  // A missing or hanging credential store may not hold start-up beyond its time box of a second and a half
  // (without the box a hanging bus holds the call for D-Bus's 25 s; the margin is for a busy machine).
  EXPECT_LT(t.elapsed(), 6000);

  if (!s.soFicheiro()) GTEST_SKIP() << "a credential store is available here";
  const QString f = s.ficheiro(QStringLiteral("token"));
  ASSERT_TRUE(QFile::exists(f));
  EXPECT_EQ(modo(f), 0600);
  EXPECT_EQ(esperar(s.ler(QStringLiteral("token"))), std::optional<QString>(QStringLiteral("abc-123")));

  // Later calls go straight to the file.
  EXPECT_TRUE(esperar(s.gravar(QStringLiteral("token"), QStringLiteral("def-456"))));
  EXPECT_EQ(esperar(s.ler(QStringLiteral("token"))), std::optional<QString>(QStringLiteral("def-456")));

  EXPECT_TRUE(esperar(s.apagar(QStringLiteral("token"))));
  EXPECT_FALSE(QFile::exists(f));
  EXPECT_FALSE(esperar(s.ler(QStringLiteral("token"))));
}

TEST(Segredos, FileFallbackTightensLoosePermissionsAndLeavesNoTemporaries) {
  QTemporaryDir pasta;
  SegredosSistema s(QStringLiteral("skirmara-teste"), pasta.path(), Relogio::eu());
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
  EXPECT_EQ(esperar(s.ler(QStringLiteral("token"))), std::optional<QString>(QStringLiteral("novo")));
  EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QFileInfo(f).fileName()});
}

TEST(Segredos, KeysCannotEscapeTheDataFolder) {
  QTemporaryDir pasta;
  SegredosSistema s(QStringLiteral("skirmara-teste"), pasta.path(), Relogio::eu());
  EXPECT_EQ(QFileInfo(s.ficheiro(QStringLiteral("../../etc/x"))).absolutePath(),
            QDir(pasta.path()).absolutePath());
}

TEST(Segredos, MissingFolderIsCreatedForTheFile) {
  QTemporaryDir pasta;
  SegredosSistema s(QStringLiteral("skirmara-teste"), pasta.filePath(QStringLiteral("a/b")), Relogio::eu());
  s.usarFicheiro();
  EXPECT_TRUE(esperar(s.gravar(QStringLiteral("token"), QStringLiteral("x"))));
  EXPECT_EQ(esperar(s.ler(QStringLiteral("token"))), std::optional<QString>(QStringLiteral("x")));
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
    const bool lido = esperar(s.ler(QStringLiteral("token"))) == std::optional<QString>(QStringLiteral("x"));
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
  filho.setProcessEnvironment(env);
  filho.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=Segredos.HangingCredentialStoreIsCutOffWithinTheTimeBox")});
  ASSERT_TRUE(filho.waitForFinished(30'000));  // test code: a blocking wait on a child is fine here
  const QString saida = QString::fromUtf8(filho.readAllStandardOutput());
  const qsizetype i = saida.indexOf(QStringLiteral("RESULTADO "));
  ASSERT_GE(i, 0) << saida.toStdString();
  const QStringList v = saida.mid(i).section(QLatin1Char('\n'), 0, 0).split(QLatin1Char(' '));
  ASSERT_EQ(v.size(), 5);
  EXPECT_LT(v[1].toLongLong(), 6000);  // the box is 1.5 s; a busy machine gets a margin
  EXPECT_EQ(v[2], QStringLiteral("1"));  // kept in the file instead
  EXPECT_EQ(v[3], QStringLiteral("1"));  // and the store is not asked again
  EXPECT_EQ(v[4], QStringLiteral("1"));
}
