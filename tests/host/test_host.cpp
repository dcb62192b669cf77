// The Linux host: finds data/ beside its executable (or an installed tree's lib/skirmara/), loads app.so,
// passes UTF-8 arguments, exits clearly.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The folder that holds the data folder: /b/data gives /b. The macro must not end in a slash, or
// Qt would return the data folder itself.
QString pastaBuild() {
  return QFileInfo(QStringLiteral(SKIRMARA_DATA_DIR)).absolutePath();
}

// codigo is the program's own exit code when it ended normally, -1 if it did not start or finish
// in time, and -2 if it crashed. Neither negative value can be mistaken for a real exit code on
// Linux.
struct Resultado {
  int codigo = -1;
  QString saida;
  QString erros;
};

// A fresh install in a temp dir: a copy of the built host and, optionally, a module as data/app.so.
class Instalacao {
 public:
  // Uses EXPECT because ASSERT returns from the function and cannot be used in a constructor. A
  // failed setup is therefore reported while the test goes on.
  explicit Instalacao(const QString& modulo) {
    EXPECT_TRUE(_dir.isValid());
    const QString host = pastaBuild() + QStringLiteral("/skirmara");
    EXPECT_TRUE(QFileInfo::exists(host)) << "host binary missing: " << host.toStdString();
    EXPECT_TRUE(QFile::copy(host, exe()));
    // The copy has to be executable, or correr could not start it.
    QFile::setPermissions(exe(), QFile::permissions(host));
    // Made even without a module, so that a test can put its own app.so there or see the host fail
    // on the file alone.
    QDir(_dir.path()).mkpath(QStringLiteral("data"));
    if (!modulo.isEmpty()) {
      const QString origem = pastaBuild() + QStringLiteral("/host_teste/") + modulo + QStringLiteral(".so");
      EXPECT_TRUE(QFile::copy(origem, _dir.path() + QStringLiteral("/data/app.so"))) << origem.toStdString();
    }
  }
  QString exe() const { return _dir.path() + QStringLiteral("/skirmara"); }
  QString raiz() const { return _dir.path(); }

  // An empty programa runs the installed host; a test passes another path to start it through a
  // link. The default working folder is outside the installation, so a host that looked for data/
  // in the current folder would fail.
  Resultado correr(const QStringList& args, const QString& programa = {},
                   const QString& cwd = QDir::tempPath()) const {
    QProcess p;
    p.setWorkingDirectory(cwd);
    p.start(programa.isEmpty() ? exe() : programa, args);
    Resultado r;
    // Leaves codigo at -1. The QProcess destructor then kills a program that is still running.
    if (!p.waitForFinished(20000)) return r;
    // exitCode has no meaning after a crash, so a crash gets its own value.
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.saida = QString::fromUtf8(p.readAllStandardOutput());
    r.erros = QString::fromUtf8(p.readAllStandardError());
    return r;
  }

 private:
  QTemporaryDir _dir;
};

TEST(Host, MissingModuleExitsOneWithAMessageNamingIt) {
  Instalacao inst({});
  const auto r = inst.correr({});
  EXPECT_EQ(r.codigo, 1);
  EXPECT_TRUE(r.erros.contains(QStringLiteral("cannot load the game module"))) << r.erros.toStdString();
  // The message must give the full path that was tried, and it goes to stderr: stdout stays empty.
  EXPECT_TRUE(r.erros.contains(inst.raiz() + QStringLiteral("/data/app.so"))) << r.erros.toStdString();
  EXPECT_TRUE(r.saida.isEmpty());
}

TEST(Host, BrokenModulesExitOneWithAClearMessage) {
  // Three stages of loading fail in turn: opening the library, finding its entry, and agreeing on
  // a version. The last message quotes the version number, so this text has to follow the
  // interface version.
  struct Caso {
    const char* modulo;  // empty: a file that is no library at all
    const char* mensagem;
  } casos[] = {
      {"", "cannot load the game module"},
      {"modulo_sem_entrada", "is not a Skirmara game module"},
      {"modulo_versao_errada", "does not support interface version 2"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.modulo);
    Instalacao inst(QString::fromUtf8(c.modulo));
    if (!*c.modulo) {
      // The file object lives only in this block, so its contents are flushed and closed before
      // the host starts.
      QFile f(inst.raiz() + QStringLiteral("/data/app.so"));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("not a shared library\n");
    }
    const auto r = inst.correr({});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.erros.contains(QString::fromUtf8(c.mensagem))) << r.erros.toStdString();
  }
}

TEST(Host, RunsTheModuleWithUtf8ArgumentsAndReturnsItsExitCode) {
  Instalacao inst(QStringLiteral("modulo_falso"));
  // Mixes accented letters, a symbol and an emoji, which take two, three and four bytes in UTF-8,
  // so a conversion through a narrower encoding would show in the output.
  const QString nome = QStringLiteral("Jogador São ✓ 🎯");
  const auto r = inst.correr({QStringLiteral("--data-dir"), nome, QString(), QStringLiteral("--codigo=7")});
  EXPECT_EQ(r.codigo, 7) << r.erros.toStdString();
  // argc is 4 because the program's own name is not passed on. The empty third argument must
  // survive as a bare "arg=" line and not be dropped.
  EXPECT_EQ(r.saida, QStringLiteral("argc=4\narg=--data-dir\narg=") + nome +
                         QStringLiteral("\narg=\narg=--codigo=7\n"));
}

// A first-version module returns its table only when asked for version 1, so the host has to fall
// back to that after its own version is refused. The exit code 5 comes from the module's run
// function.
TEST(Host, RunsAModuleOfTheFirstInterfaceVersion) {
  Instalacao inst(QStringLiteral("modulo_v1"));
  const auto r = inst.correr({QStringLiteral("--codigo=5")});
  EXPECT_EQ(r.codigo, 5) << r.erros.toStdString();
  EXPECT_EQ(r.saida, QStringLiteral("argc=1\narg=--codigo=5\n"));
}

TEST(Host, FindsDataBesideTheRealExecutableWhenStartedThroughALink) {
  Instalacao inst(QStringLiteral("modulo_falso"));
  QTemporaryDir outro;
  const QString ligacao = outro.path() + QStringLiteral("/jogo");
  ASSERT_TRUE(QFile::link(inst.exe(), ligacao));
  // The link's folder is also the working folder, and it has no data/ in it. The module is found
  // only if the host follows the link to its real file.
  const auto r = inst.correr({QStringLiteral("--codigo=0")}, ligacao, outro.path());
  EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
  EXPECT_TRUE(r.saida.startsWith(QStringLiteral("argc=1\n")));
}

// The installed layout: the host in bin/ and the module in lib/skirmara/, found from the host's own folder
// whatever the prefix, also through a link from elsewhere; with neither folder the message names both.
TEST(Host, FindsTheModuleOfAnInstalledTreeRelativeToItself) {
  QTemporaryDir prefixo;
  ASSERT_TRUE(QDir(prefixo.path()).mkpath(QStringLiteral("bin")));
  const QString host = pastaBuild() + QStringLiteral("/skirmara");
  const QString exe = prefixo.path() + QStringLiteral("/bin/skirmara");
  ASSERT_TRUE(QFile::copy(host, exe));
  QFile::setPermissions(exe, QFile::permissions(host));
  const QString modulo = prefixo.path() + QStringLiteral("/lib/skirmara/app.so");
  // Like Instalacao::correr, for a host that sits in bin/. Code 3 cannot be confused with the 1 of
  // a failed load or with a plain success.
  const auto correr = [&](const QString& programa) {
    QProcess p;
    p.setWorkingDirectory(QDir::tempPath());
    p.start(programa, {QStringLiteral("--codigo=3")});
    Resultado r;
    if (!p.waitForFinished(20000)) return r;
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.saida = QString::fromUtf8(p.readAllStandardOutput());
    r.erros = QString::fromUtf8(p.readAllStandardError());
    return r;
  };

  // Has to run before the module is copied in below, as it checks the message for a tree with
  // neither file.
  const auto semModulo = correr(exe);
  EXPECT_EQ(semModulo.codigo, 1);
  EXPECT_TRUE(semModulo.erros.contains(prefixo.path() + QStringLiteral("/bin/data/app.so")) &&
              semModulo.erros.contains(modulo))
      << semModulo.erros.toStdString();

  ASSERT_TRUE(QDir(prefixo.path()).mkpath(QStringLiteral("lib/skirmara")));
  ASSERT_TRUE(QFile::copy(pastaBuild() + QStringLiteral("/host_teste/modulo_falso.so"), modulo));
  QTemporaryDir outro;
  const QString ligacao = outro.path() + QStringLiteral("/skirmara");
  ASSERT_TRUE(QFile::link(exe, ligacao));
  // The same tree must work when started directly and through a link outside the prefix, with the
  // same output both times.
  for (const QString& programa : {exe, ligacao}) {
    const auto r = correr(programa);
    EXPECT_EQ(r.codigo, 3) << programa.toStdString() << ": " << r.erros.toStdString();
    EXPECT_EQ(r.saida, QStringLiteral("argc=1\narg=--codigo=3\n")) << programa.toStdString();
  }
}

// The built install itself: the host beside data/app.so, as scripts/run starts it. Options that stop the
// program print and end it with their code, before any window.
TEST(Host, TheRealModulesStoppingOptionsExitWithTheirCodes) {
  const QString host = pastaBuild() + QStringLiteral("/skirmara");
  ASSERT_TRUE(QFileInfo::exists(QStringLiteral(SKIRMARA_DATA_DIR "/app.so")));
  // An empty saida or erros means that the text is not compared for that case. The plain http
  // address must be refused with a message that mentions https.
  struct Caso {
    QStringList args;
    int codigo;
    const char* saida;  // the start of stdout
    const char* erros;  // a part of stderr
  } casos[] = {
      {{QStringLiteral("--help")}, 0, "Usage: skirmara", ""},
      {{QStringLiteral("--version")}, 0, "Skirmara ", ""},
      {{QStringLiteral("--no-such-option")}, 2, "", "--no-such-option"},
      {{QStringLiteral("--lobby-url"), QStringLiteral("http://example.com")}, 2, "", "https"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
    QTemporaryDir casa;
    QProcess p;
    p.setWorkingDirectory(QDir::tempPath());
    // Starts from the full environment and changes only what is needed: no display is required,
    // and home, data and settings point to a new folder for each case, away from the user's own
    // files.
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), casa.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), casa.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), casa.path());
    p.setProcessEnvironment(env);
    p.start(host, c.args);
    ASSERT_TRUE(p.waitForFinished(20000)) << "the host did not finish";
    const QString saida = QString::fromUtf8(p.readAllStandardOutput());
    const QString erros = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), c.codigo) << erros.toStdString();
    if (*c.saida) {
      EXPECT_TRUE(saida.startsWith(QString::fromUtf8(c.saida))) << saida.toStdString();
    }
    if (*c.erros) {
      EXPECT_TRUE(erros.contains(QString::fromUtf8(c.erros))) << erros.toStdString();
    }
    // When an option is refused, the explanation belongs on stderr alone, so a script reading
    // stdout gets nothing.
    if (c.codigo != 0) {
      EXPECT_TRUE(saida.isEmpty()) << saida.toStdString();
    }
  }
}

// Unlike the test above, this one passes the environment on unchanged and looks through the whole
// help text.
TEST(Host, LoadsTheRealModuleAndRunsItsHelp) {
  // The built install itself: the host beside data/app.so, as scripts/run starts it.
  const QString host = pastaBuild() + QStringLiteral("/skirmara");
  ASSERT_TRUE(QFileInfo::exists(QStringLiteral(SKIRMARA_DATA_DIR "/app.so")));
  QProcess p;
  p.setWorkingDirectory(QDir::tempPath());
  p.start(host, {QStringLiteral("--help")});
  ASSERT_TRUE(p.waitForFinished(20000)) << "the host did not finish";
  const QString saida = QString::fromUtf8(p.readAllStandardOutput());
  const QString erros = QString::fromUtf8(p.readAllStandardError());
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0) << erros.toStdString();
  EXPECT_TRUE(saida.startsWith(QStringLiteral("Usage: skirmara"))) << saida.toStdString();
  // Each of these options must be named in the help, so renaming or removing one means changing
  // this list too.
  for (const char* opcao : {"--lobby-url", "--web-url", "--data-dir", "--ca-file", "--help"})
    EXPECT_TRUE(saida.contains(QString::fromUtf8(opcao))) << opcao << "\n" << saida.toStdString();
}

}  // namespace
