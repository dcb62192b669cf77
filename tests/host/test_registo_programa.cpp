// The real program's log: started through the built host, it writes skirmara.log into the data dir it was
// given, with debug lines only under --verbose.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

// A loopback address with nothing listening on it: the session fails at once, nothing leaves the machine.
QString lobbySemServidor() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  const quint16 p = s.serverPort();
  s.close();
  return QStringLiteral("http://127.0.0.1:%1").arg(p);
}

TEST(RegistoPrograma, TheLogFileIsInTheDataDirAndVerboseAddsTheDebugLines) {
  const QString host =
      QFileInfo(QStringLiteral(SKIRMARA_DATA_DIR)).absolutePath() + QStringLiteral("/skirmara");
  ASSERT_TRUE(QFileInfo::exists(host));
  for (const bool verboso : {false, true}) {
    SCOPED_TRACE(verboso ? "--verbose" : "default");
    QTemporaryDir casa;
    ASSERT_TRUE(casa.isValid());
    const QString dados = casa.filePath(QStringLiteral("dados"));
    QStringList args{QStringLiteral("--data-dir"), dados, QStringLiteral("--lobby-url"), lobbySemServidor()};
    if (verboso) args << QStringLiteral("--verbose");
    QProcess p;
    p.setWorkingDirectory(QDir::tempPath());
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), casa.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), casa.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), casa.path());
    // No credential store of the developer's: the secret falls back to the temporary data dir.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + casa.filePath("no-bus"));
    env.insert(QStringLiteral("SKIRMARA_MEDIR_ARRANQUE"), QStringLiteral("1"));  // exits at the first frame
    // Leaving at the first frame ends the loop while the session's start may still wait on the credential
    // store; that suspended task is the process's to drop, not a leak this check is about.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    p.setProcessEnvironment(env);
    p.start(host, args);
    ASSERT_TRUE(p.waitForFinished(60000)) << "the program did not finish";
    const QString erros = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << erros.toStdString();
    QFile f(QDir(dados).filePath(QStringLiteral("skirmara.log")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << erros.toStdString();
    EXPECT_EQ(f.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
    const QString texto = QString::fromUtf8(f.readAll());
    EXPECT_EQ(texto.contains(QStringLiteral("debug skirmara.platform: Skirmara ")), verboso)
        << texto.toStdString();
    EXPECT_EQ(texto.contains(dados), verboso);
    // What went to the file went to stderr too.
    for (const QString& linha : texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
      EXPECT_TRUE(erros.contains(linha)) << linha.toStdString();
  }
}

}  // namespace
