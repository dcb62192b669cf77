// The client's own session on the real lobby's channel over TLS: two players in one clan, the chat with
// its history, the queue, a refused message on the error stream, and a removal seen through the clan
// event.
#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "logic/protocolo/api_cla.h"
#include "support/processo_lobby.h"
#include "support/sessao_teste.h"

namespace skirmara::teste {
namespace {

namespace api = protocolo::api;

// Runs two client sessions against one lobby process over TLS and checks the state the sessions
// keep, not the raw frames. A player must get through iniciar first, which fills in its id and
// waits for the channel. Requests are started with correr and brought to their end by acabar,
// which waits up to 20 seconds; what the server pushes is awaited by polling the session.
template <class T>
bool acabar(const std::shared_ptr<Execucao<T>>& e) {
  return esperarAte([&] { return e->pronta; }, 20'000);
}

struct Jogador {
  // Declared before the session, so it is destroyed after it; the session is built from its clock,
  // preferences and secrets.
  AmbienteSessao a;
  std::unique_ptr<Sessao> s;
  std::int64_t id = 0;

  Jogador(int porta, const QString& ca, std::uint64_t semente) {
    Opcoes o =
        AmbienteSessao::opcoesPara(QUrl(QStringLiteral("https://127.0.0.1:%1").arg(porta)), a.pasta.path());
    // The server's generated certificate is given as the authority, since no system store knows
    // it.
    o.caFile = ca;
    s = std::make_unique<Sessao>(o, a.relogio, a.preferencias, a.segredos, Aleatorio(semente));
  }
  bool iniciar() {
    auto inicio = correr(s->iniciar());
    if (!acabar(inicio) || !s->perfil() || !s->perfil()->id) return false;
    id = *s->perfil()->id;
    // Having the profile does not mean the channel is open, so that is awaited separately.
    return esperarAte([&] { return s->ligado(); }, 20'000);
  }
};

TEST(ChannelWithTheClientsSession, TwoPlayersChatInTheirClanAndTheRemovedOneStopsHearing) {
  QTemporaryDir certs;
  const auto cert = CertificadoTeste::gerar(certs.path());
  if (!cert) GTEST_SKIP() << "openssl is not available";
  PastaTemporaria dados;
  ProcessoLobby lobby(SKIRMARA_LOBBY_BIN,
                      {"--listen", "127.0.0.1:0", "--data-dir", dados.caminho().string(), "--tls-cert",
                       cert->certificado.toStdString(), "--tls-key", cert->chave.toStdString()});
  const auto porta = lobby.porta();
  ASSERT_TRUE(porta) << lobby.saida();

  Jogador a(*porta, cert->certificado, 1), b(*porta, cert->certificado, 2);
  ASSERT_TRUE(a.iniciar());
  ASSERT_TRUE(b.iniciar());

  auto criado = correr(a.s->pedir(api::CriarCla{"Night Owls", "NOX", true}));
  ASSERT_TRUE(acabar(criado));
  ASSERT_FALSE(criado->falhou) << criado->erro.toStdString();
  ASSERT_TRUE(criado->valor->cla && criado->valor->cla->id);
  auto entrou = correr(b.s->pedir(api::EntrarCla{.id = *criado->valor->cla->id}));
  ASSERT_TRUE(acabar(entrou));
  ASSERT_FALSE(entrou->falhou) << entrou->erro.toStdString();
  // The clan event makes each session reload its profile, which now names the clan.
  ASSERT_TRUE(esperarAte([&] { return a.s->cla() && b.s->cla(); }, 20'000));
  EXPECT_EQ(b.s->cla()->tag, "NOX");

  a.s->enviarChat(QStringLiteral("hello owls"));
  ASSERT_TRUE(esperarAte([&] { return b.s->chat().size() == 1 && a.s->chat().size() == 1; }, 20'000));
  EXPECT_EQ(b.s->chat()[0].texto, "hello owls");
  EXPECT_EQ(b.s->chat()[0].jogador, a.id);
  auto historico = correr(b.s->carregarChat());
  ASSERT_TRUE(acabar(historico));
  // Loading the history must not double the message that already arrived live.
  ASSERT_EQ(b.s->chat().size(), 1u);
  EXPECT_EQ(b.s->chat()[0].texto, "hello owls");

  // The cast picks the form of erro that takes one QString.
  QSignalSpy erros(a.s.get(), static_cast<void (Sessao::*)(const QString&)>(&Sessao::erro));
  a.s->enviarChat(QStringLiteral("free coins at www.example"));
  ASSERT_TRUE(esperarAte([&] { return erros.count() == 1; }, 20'000));
  EXPECT_EQ(erros[0][0].toString(), QStringLiteral("Links are not allowed in the clan chat."));

  ASSERT_TRUE(a.s->entrarFila(QStringLiteral("casual")));
  ASSERT_TRUE(esperarAte([&] { return a.s->estado() == EstadoFila::dentro; }, 20'000));
  a.s->sairFila();
  // Checked without a wait, so sairFila itself must change the state and not leave it to the
  // server's answer.
  EXPECT_EQ(a.s->estado(), EstadoFila::fora);

  auto fora = correr(a.s->pedir(api::ExpulsarMembro{b.id}));
  ASSERT_TRUE(acabar(fora));
  ASSERT_FALSE(fora->falhou) << fora->erro.toStdString();
  ASSERT_TRUE(esperarAte([&] { return !b.s->cla(); }, 20'000));
  // Losing the clan also empties the chat kept by the session.
  EXPECT_TRUE(b.s->chat().empty());
  a.s->enviarChat(QStringLiteral("just us now"));
  // A's two are "hello owls" and "just us now"; the refused link never entered the list.
  ASSERT_TRUE(esperarAte([&] { return a.s->chat().size() == 2; }, 20'000));
  // B's session still has its channel, and the server answers it: nothing came for B.
  ASSERT_TRUE(b.s->entrarFila(QStringLiteral("casual")));
  ASSERT_TRUE(esperarAte([&] { return b.s->estado() == EstadoFila::dentro; }, 20'000));
  EXPECT_TRUE(b.s->chat().empty());

  // Both sessions go before the server stops, so neither sees its connection drop.
  a.s.reset();
  b.s.reset();
  EXPECT_EQ(lobby.parar(), 0);
}

}  // namespace
}  // namespace skirmara::teste
