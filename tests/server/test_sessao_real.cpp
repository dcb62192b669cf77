// The client's own session against the real lobby server over TLS: start-up, the account's operations,
// deletion and a ban, end to end.
#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <chrono>

#include "lobby/armazem.h"
#include "lobby/contas.h"
#include "support/processo_lobby.h"
#include "support/sessao_teste.h"

namespace skirmara::teste {
namespace {

// Drives one client session through its whole life against a separately running lobby process.
// Each operation is a coroutine started with correr and waited for with acabar before its outcome
// is read, so the steps run strictly in order. The environment `a` and the server's data folder
// are shared by two successive Sessao objects, which is how the second one comes back as the
// account the first one left behind.
template <class T>
bool acabar(const std::shared_ptr<Execucao<T>>& e) {
  return esperarAte([&] { return e->pronta; }, 20'000);
}

std::int64_t agora() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

TEST(SessionOnARealLobby, StartsUsesAndDeletesTheAccountThenSeesTheBan) {
  QTemporaryDir certs;
  const auto cert = CertificadoTeste::gerar(certs.path());
  // Without a certificate there is no TLS server to talk to, so the test is skipped rather than
  // failed.
  if (!cert) GTEST_SKIP() << "openssl is not available";
  PastaTemporaria dados;
  // Port 0 lets the system pick a free port; the one really bound is read back through porta().
  ProcessoLobby lobby(SKIRMARA_LOBBY_BIN,
                      {"--listen", "127.0.0.1:0", "--data-dir", dados.caminho().string(), "--tls-cert",
                       cert->certificado.toStdString(), "--tls-key", cert->chave.toStdString()});
  const auto porta = lobby.porta();
  ASSERT_TRUE(porta) << lobby.saida();

  AmbienteSessao a;
  Opcoes o =
      AmbienteSessao::opcoesPara(QUrl(QStringLiteral("https://127.0.0.1:%1").arg(*porta)), a.pasta.path());
  // The generated certificate also serves as the authority the client checks the server against.
  o.caFile = cert->certificado;
  auto s = std::make_unique<Sessao>(o, a.relogio, a.preferencias, a.segredos, Aleatorio(1));

  auto inicio = correr(s->iniciar());
  ASSERT_TRUE(acabar(inicio));
  ASSERT_TRUE(s->perfil()) << s->erro().value_or(QString()).toStdString();
  EXPECT_FALSE(s->erro());
  ASSERT_TRUE(s->perfil()->id);
  // Kept so that the account created after the deletion can be told from this one.
  const std::int64_t id = *s->perfil()->id;
  EXPECT_EQ(s->nome().toStdString(), "Player" + std::to_string(id));
  EXPECT_EQ(s->perfil()->moeda, 500);
  EXPECT_FALSE(s->aceitouTermos());
  EXPECT_EQ(a.segredos.valores[QStringLiteral("token")].size(), 64);

  auto termos = correr(s->aceitarTermos());
  ASSERT_TRUE(acabar(termos));
  EXPECT_FALSE(termos->falhou) << termos->erro.toStdString();
  EXPECT_TRUE(s->aceitouTermos());

  auto nome = correr(s->mudarNome(QStringLiteral("Real_One")));
  ASSERT_TRUE(acabar(nome));
  EXPECT_FALSE(nome->falhou) << nome->erro.toStdString();
  EXPECT_EQ(s->nome(), QStringLiteral("Real_One"));
  // Two characters, one below the minimum of three, so the server answers 400 and its text reaches
  // the caller.
  auto mau = correr(s->mudarNome(QStringLiteral("no")));
  ASSERT_TRUE(acabar(mau));
  EXPECT_TRUE(mau->falhou);
  EXPECT_EQ(mau->codigo, 400);
  EXPECT_EQ(mau->erro, QStringLiteral("Names have 3 to 16 letters, numbers or _."));

  const Cosmetico cos = Cosmetico::padrao.copyWith({.corpo = 9}).comPixel(11, 7, 2);
  auto guardar = correr(s->guardarCos(cos));
  ASSERT_TRUE(acabar(guardar));
  EXPECT_FALSE(guardar->falhou) << guardar->erro.toStdString();
  // The profile is fetched again before the comparison, so the look is checked after a reload and
  // not just after the save.
  auto recarregar = correr(s->atualizarPerfil());
  ASSERT_TRUE(acabar(recarregar));
  ASSERT_TRUE(s->perfil()->cos);
  EXPECT_EQ(s->perfil()->cos->toJson(), cos.toJson());

  // Deleting starts a fresh account at once.
  auto apagar = correr(s->apagarConta());
  ASSERT_TRUE(acabar(apagar));
  EXPECT_FALSE(apagar->falhou) << apagar->erro.toStdString();
  // The profile may be empty or still the old one for a while, so the wait needs an id that is
  // present and different from the first.
  ASSERT_TRUE(esperarAte([&] { return s->perfil() && s->perfil()->id && *s->perfil()->id != id; }, 20'000));
  const std::int64_t novo = *s->perfil()->id;
  s.reset();

  // The same device after its account is banned: the session stops for good with the banned text.
  {
    // Opens the same database file the running server uses; the block closes this second handle
    // before the next session starts.
    auto armazem = lobby::abrirSqlite(dados.caminho() / "lobby.sqlite3");
    lobby::Contas(*armazem, lobby::RegrasConta::padrao(), agora).banir(novo, true);
  }
  s = std::make_unique<Sessao>(o, a.relogio, a.preferencias, a.segredos, Aleatorio(2));
  auto banido = correr(s->iniciar());
  ASSERT_TRUE(acabar(banido));
  EXPECT_TRUE(s->banido());
  EXPECT_EQ(s->erro(), QStringLiteral("This account is banned."));
  s.reset();
  EXPECT_EQ(lobby.parar(), 0);
}

}  // namespace
}  // namespace skirmara::teste
