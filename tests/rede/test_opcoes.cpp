// The command line: what each argument list gives, prints and exits with.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include "platform/opcoes.h"
#include "support/lobby_teste.h"

namespace skirmara {
namespace {

// Feeds argument lists to Opcoes::analisar and checks the three things it hands back: the optional
// options, the exit code and the text to print. One test walks a table of these rows, built after
// the certificate files they point at exist, so that a path can be missing, empty, malformed or
// good. The other looks closely at a single successful parse and at the defaults named in the
// help. A row either continues with code 0 and no text, or stops with a message: code 0 for help
// and version, 2 for a bad argument.
struct Caso {
  QStringList argumentos;  // after the program name
  int codigo;              // exit code when it stops
  bool continua;           // options come back, nothing printed
  const char* mensagem;    // a part of the printed text; "" when nothing is printed
  const char* lobby;       // the lobby address when it continues; nullptr: the default
};

TEST(Opcoes, EachArgumentListGivesItsOptionsOrItsMessageAndExitCode) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  const QString vazio = pasta.filePath(QStringLiteral("vazio.pem"));
  const QString lixo = pasta.filePath(QStringLiteral("lixo.pem"));
  // Opening for writing creates the file, and the temporary QFile closes it at the end of the
  // statement, which leaves a PEM file of zero bytes.
  QFile(vazio).open(QIODevice::WriteOnly);
  {
    QFile f(lixo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The markers are right but the body is not base64, so a check that looked only for the BEGIN
    // line would accept this file. It must give the same message as the missing and the empty one.
    f.write("-----BEGIN CERTIFICATE-----\nnot base64 at all\n-----END CERTIFICATE-----\n");
  }
  const QString ausente = pasta.filePath(QStringLiteral("nao_existe.pem"));
  const auto cert = teste::CertificadoTeste::gerar(pasta.path());

  const QString https = QStringLiteral("https://lobby.example.org");
  // A vector rather than an array, because one more row is added below when a certificate could be
  // generated.
  std::vector<Caso> casos = {
      {{}, 0, true, "", nullptr},
      {{QStringLiteral("--help")}, 0, false, "Usage: skirmara [options]", nullptr},
      {{QStringLiteral("-h")}, 0, false, "--ca-file PEM", nullptr},
      {{QStringLiteral("--version")}, 0, false, "Skirmara ", nullptr},
      // The first stop wins: help before a later unknown option.
      {{QStringLiteral("--help"), QStringLiteral("--nada")}, 0, false, "Usage:", nullptr},
      {{QStringLiteral("--nada")}, 2, false, "Unknown option: --nada", nullptr},
      {{QStringLiteral("lobby")}, 2, false, "Unknown option: lobby", nullptr},
      {{QStringLiteral("--lobby-url")}, 2, false, "Missing value for --lobby-url", nullptr},
      {{QStringLiteral("--lobby-url"), https + QStringLiteral("//")},
       0,
       true,
       "",
       "https://lobby.example.org"},
      {{QStringLiteral("--lobby-url"), QStringLiteral("http://lobby.example.org")},
       2,
       false,
       "The lobby URL must use https",
       nullptr},
      {{QStringLiteral("--lobby-url"), QStringLiteral("http://10.0.0.1:8080")},
       2,
       false,
       "The lobby URL must use https",
       nullptr},
      {{QStringLiteral("--lobby-url"), QStringLiteral("http://127.0.0.1.example.org")},
       2,
       false,
       "The lobby URL must use https",
       nullptr},
      {{QStringLiteral("--lobby-url"), QStringLiteral("ftp://127.0.0.1")},
       2,
       false,
       "The lobby URL must use https",
       nullptr},
      {{QStringLiteral("--lobby-url"), QStringLiteral("https://")},
       2,
       false,
       "The lobby URL must use https",
       nullptr},
      {{QStringLiteral("--lobby-url"), QStringLiteral("http://127.0.0.1:9000")},
       0,
       true,
       "",
       "http://127.0.0.1:9000"},
      {{QStringLiteral("--lobby-url"), QStringLiteral("http://127.8.9.10")},
       0,
       true,
       "",
       "http://127.8.9.10"},
      {{QStringLiteral("--lobby-url"), QStringLiteral("http://[::1]:9000")},
       0,
       true,
       "",
       "http://[::1]:9000"},
      {{QStringLiteral("--lobby-url"), QStringLiteral("http://LocalHost:9000")},
       0,
       true,
       "",
       "http://localhost:9000"},
      {{QStringLiteral("--web-url"), QStringLiteral("http://skirmara.example.org")},
       2,
       false,
       "The web URL must use https",
       nullptr},
      {{QStringLiteral("--ca-file"), ausente},
       2,
       false,
       "The CA file holds no readable PEM certificate",
       nullptr},
      {{QStringLiteral("--ca-file"), vazio},
       2,
       false,
       "The CA file holds no readable PEM certificate",
       nullptr},
      {{QStringLiteral("--ca-file"), lixo},
       2,
       false,
       "The CA file holds no readable PEM certificate",
       nullptr},
      {{QStringLiteral("--data-dir"), pasta.path(), QStringLiteral("--ca-file")},
       2,
       false,
       "Missing value for --ca-file",
       nullptr},
  };
  // The accepted --ca-file needs a real certificate. Without one this row is left out and the
  // others still run.
  if (cert) casos.push_back({{QStringLiteral("--ca-file"), cert->certificado}, 0, true, "", nullptr});

  for (const Caso& c : casos) {
    const QString nome = c.argumentos.join(QLatin1Char(' '));
    // The list given to analisar starts with the program name, which the rows leave out.
    const auto r = Opcoes::analisar(QStringList{QStringLiteral("skirmara")} + c.argumentos);
    EXPECT_EQ(r.opcoes.has_value(), c.continua) << nome.toStdString();
    EXPECT_EQ(r.codigo, c.codigo) << nome.toStdString();
    // Any string contains the empty one, so "" has to be tested as "nothing printed" instead of
    // being searched for.
    if (*c.mensagem) {
      EXPECT_TRUE(r.mensagem.contains(QString::fromUtf8(c.mensagem))) << nome.toStdString() << "\n"
                                                                      << r.mensagem.toStdString();
    } else {
      EXPECT_TRUE(r.mensagem.isEmpty()) << nome.toStdString();
    }
    if (r.opcoes) {
      EXPECT_EQ(r.opcoes->lobbyUrl.toString().toStdString(), c.lobby ? c.lobby : "https://lobby.skirmara.gg")
          << nome.toStdString();
    }
  }
}

TEST(Opcoes, ValuesLandInTheirFieldsAndTheRestKeepTheDefaults) {
  const auto r =
      Opcoes::analisar({QStringLiteral("skirmara"), QStringLiteral("--data-dir"), QStringLiteral("/tmp/d"),
                        QStringLiteral("--web-url"), QStringLiteral("https://web.example.org/x")});
  // An ASSERT, since the lines below dereference the options.
  ASSERT_TRUE(r.opcoes);
  EXPECT_EQ(r.opcoes->dataDir, QStringLiteral("/tmp/d"));
  EXPECT_EQ(r.opcoes->webUrl, QUrl(QStringLiteral("https://web.example.org/x")));
  EXPECT_EQ(r.opcoes->lobbyUrl, QUrl(QStringLiteral("https://lobby.skirmara.gg")));
  EXPECT_TRUE(r.opcoes->caFile.isEmpty());
  // The help names the defaults.
  const auto ajuda = Opcoes::analisar({QStringLiteral("skirmara"), QStringLiteral("--help")});
  EXPECT_TRUE(ajuda.mensagem.contains(QStringLiteral("https://lobby.skirmara.gg")));
  EXPECT_TRUE(ajuda.mensagem.contains(QStringLiteral("https://skirmara.gg")));
}

}  // namespace
}  // namespace skirmara
