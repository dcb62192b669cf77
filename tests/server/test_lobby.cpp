// The lobby server as a program: started with its real command line on 127.0.0.1 port 0 in a temporary
// data dir, spoken to over real sockets, read back with the client's own protocol readers.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cliente_http.h"
#include "lobby/armazem.h"
#include "lobby/contas.h"
#include "lobby/opcoes.h"
#include "logic/protocolo/api_conta.h"
#include "postgres_temporario.h"
#include "support/processo_lobby.h"

namespace skirmara::teste {
namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;
using namespace std::string_literals;

const std::string programa = SKIRMARA_LOBBY_BIN;

// gtest builds a new fixture object for each test, so every test has its own data dir, server
// process and port, and no accounts or limits carry over from one test to the next.
class LobbyReal : public ::testing::Test {
 protected:
  void SetUp() override { iniciar(); }

  void TearDown() override {
    // A clean stop on SIGTERM: a crash, a sanitizer report or a leak shows as another code.
    if (servidor) {
      // gtest runs TearDown even when SetUp skipped, and then no server was started and the
      // pointer is null. A test that stops the server itself starts another before it ends, so
      // that there is a live process to stop here.
      EXPECT_EQ(servidor->parar(), 0);
    }
  }

  // Port 0 lets the system pick a free port, and the real one is read back from the process, so
  // porta changes at every restart. The new process is created before the assignment destroys the
  // old one, so a caller must stop the old server first or two would share the data dir for a
  // moment.
  void iniciar(std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--listen", "127.0.0.1:0", "--data-dir", pasta.caminho().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    servidor = std::make_unique<ProcessoLobby>(programa, args);
    const auto p = servidor->porta();
    // A fatal assertion returns from this method only. In SetUp it also keeps the test body from
    // running, but in a restart from inside a test the body goes on with the former porta.
    ASSERT_TRUE(p) << "no listening line: " << servidor->saida();
    porta = *p;
  }

  RespostaHttpTeste get(const std::string& caminho, const std::optional<std::string>& token) {
    return pedir(porta, "GET", caminho, std::nullopt, token);
  }
  RespostaHttpTeste post(const std::string& caminho, const std::string& corpo,
                         const std::optional<std::string>& token) {
    return pedir(porta, "POST", caminho, corpo, token);
  }

  // Registers an account with no token and returns the token it was given, or an empty string when
  // the answer cannot be read. It uses EXPECT because ASSERT needs a function returning void. Each
  // call counts towards the limit of 20 new accounts per address.
  std::string novaConta() {
    const auto r = post("/api/conta", "{}", std::nullopt);
    EXPECT_EQ(r.estado, 200) << r.corpo;
    const auto lido = protocolo::api::ContaCriada::de(r.json());
    return lido.valor ? lido.valor->token : std::string();
  }

  // Reads the profile as the client would. An unreadable answer is reported and becomes a default
  // Perfil, so the caller's own checks fail instead of an empty optional being dereferenced.
  protocolo::api::Perfil perfil(const std::string& token) {
    const auto r = get("/api/eu", token);
    EXPECT_EQ(r.estado, 200) << r.corpo;
    auto lido = protocolo::api::Perfil::de(r.json());
    EXPECT_TRUE(lido.valor) << lido.falha;
    return lido.valor.value_or(protocolo::api::Perfil{});
  }

  // The server's own database, opened beside it (WAL lets both in), for what no endpoint does yet.
  template <class F>
  void naBase(F&& f) {
    // The connection lives only for this call: contas goes before the armazem it refers to, and f
    // must not keep the reference it gets. The path is the SQLite file in the data dir, so this
    // helper does not fit the PostgreSQL fixture.
    auto armazem = lobby::abrirSqlite(pasta.caminho() / "lobby.sqlite3");
    lobby::Contas contas(*armazem, lobby::RegrasConta::padrao(), [] {
      return std::chrono::duration_cast<std::chrono::seconds>(
                 std::chrono::system_clock::now().time_since_epoch())
          .count();
    });
    f(contas);
  }

  // The marker request: the server is alive and answering.
  void aindaResponde() {
    // A request without a token needs no account, so this works in any test, and the 401 still has
    // to come from the server's own sign-in check.
    const auto r = get("/api/eu", std::nullopt);
    EXPECT_EQ(r.estado, 401);
    EXPECT_TRUE(servidor->vivo());
  }

  // Declared before servidor so that it is destroyed after it: the process is gone before its
  // directory is.
  PastaTemporaria pasta;
  std::unique_ptr<ProcessoLobby> servidor;
  int porta = 0;
};

// ---------------------------------------------------------------- command line

TEST(CommandLine, BadOptionsExitWithCode2AndHelpWithZero) {
  PastaTemporaria pasta;
  const std::string dir = pasta.caminho().string();
  struct Caso {
    std::vector<std::string> args;
    int codigo;
    std::string texto;  // part of what it prints
  };
  // Each case after the first two gives both required options and gets one thing wrong, such as
  // port 70000, which is past 65535. The order of the fields is arguments, exit code, expected
  // text.
  const Caso casos[] = {
      {{}, 2, "--listen"},
      {{"--listen", "127.0.0.1:0"}, 2, "--data-dir"},
      {{"--listen", "127.0.0.1", "--data-dir", dir}, 2, "ADDRESS:PORT"},
      {{"--listen", "127.0.0.1:70000", "--data-dir", dir}, 2, "65535"},
      {{"--listen", "127.0.0.1:0", "--data-dir", dir, "--bogus"}, 2, "unknown option: --bogus"},
      {{"--listen", "127.0.0.1:0", "--data-dir", dir, "--tls-cert", "a.pem"}, 2, "go together"},
      {{"--listen", "127.0.0.1:0", "--data-dir", dir, "--database", "mysql://x/y"}, 2, "--database wants"},
      {{"--listen", "not-an-ip:0", "--data-dir", dir}, 2, "not an IP address"},
      // Plain HTTP away from loopback would send tokens in clear.
      {{"--listen", "0.0.0.0:0", "--data-dir", dir}, 2, "loopback"},
      {{"--listen", "127.0.0.1:0", "--data-dir", dir, "--tls-cert", "/nada.pem", "--tls-key", "/nada.pem"},
       2,
       "TLS"},
      {{"--help"}, 0, "usage: skirmara-lobby --listen ADDRESS:PORT --data-dir DIR"},
  };
  for (const Caso& c : casos) {
    const FimProcesso f = ProcessoLobby::correr(programa, c.args);
    std::string linha;
    for (const auto& a : c.args) linha += a + " ";
    EXPECT_EQ(f.codigo, c.codigo) << linha << "\n" << f.saida;
    // Every refusal exits with the same code 2, so only the text shows that the line was refused
    // for the intended reason and not for another one.
    EXPECT_NE(f.saida.find(c.texto), std::string::npos) << linha << "\n" << f.saida;
  }
}

// Calls the option reader directly, with no process started, so the parsed values and the error
// text can be checked field by field.
TEST(CommandLine, ASettingsFileGivesWhatTheLineLeavesOutAndRefusesWhatItDoesNotKnow) {
  PastaTemporaria pasta;
  const auto ficheiro = (pasta.caminho() / "lobby.conf").string();
  auto ler = [&](const std::string& texto, std::vector<std::string> args) {
    // The stream is a temporary that truncates the file and closes at the end of the statement, so
    // the text is on disk before lerOpcoes opens it, and nothing of the previous case is left.
    std::ofstream(ficheiro) << texto;
    // The settings file is named last, after any option in args. That port 9090 still beats the
    // file's 8080 below shows that precedence does not depend on the order of the arguments.
    args.insert(args.end(), {"--config", ficheiro});
    return lobby::lerOpcoes(args);
  };
  // The text mixes a comment line, spaces around the equals sign, no spaces at all, and blanks at
  // both ends of a line; " data-dir=/tmp/x " must give exactly "/tmp/x".
  const auto boa = ler("# local lobby\nlisten = 127.0.0.1:8080\n data-dir=/tmp/x \nroom-secret = s3cr3t\n",
                       {"--listen", "127.0.0.1:9090"});
  ASSERT_TRUE(boa.opcoes) << boa.erro;
  EXPECT_EQ(boa.opcoes->porta, 9090);  // the command line wins
  EXPECT_EQ(boa.opcoes->pastaDados, "/tmp/x");
  EXPECT_EQ(boa.opcoes->segredoSala, "s3cr3t");

  struct Caso {
    const char* texto;
    const char* erro;
  };
  // The number before the colon is the line in the settings file: bogus stands on the second line,
  // so the error says 2. A file may not name another with config, and a bad value is reported
  // under the name of its command line option.
  const Caso recusas[] = {
      {"listen = 127.0.0.1:0\nbogus = 1\n", "2: not a setting"},
      {"listen 127.0.0.1:0\n", "1: not a setting"},
      {"config = other.conf\n", "not a setting"},
      {"listen = 127.0.0.1:0\ndata-dir = /tmp/x\nmax-connections = lots\n", "--max-connections wants"},
  };
  for (const Caso& c : recusas) {
    const auto r = ler(c.texto, {});
    EXPECT_FALSE(r.opcoes) << c.texto;
    EXPECT_NE(r.erro.find(c.erro), std::string::npos) << c.texto << " -> " << r.erro;
  }
  const auto semFicheiro = lobby::lerOpcoes({"--config", (pasta.caminho() / "none.conf").string()});
  EXPECT_NE(semFicheiro.erro.find("cannot read the settings file"), std::string::npos);
}

// ---------------------------------------------------------------- accounts

TEST_F(LobbyReal, ANewAccountsTokenStillWorksAfterARestart) {
  const std::string a = novaConta();
  const std::string b = novaConta();
  // 256 random bits in hex, different per account.
  EXPECT_EQ(a.size(), 64u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
  const auto pa = perfil(a);
  const auto pb = perfil(b);
  // Both ids are optional, so they are checked before the next lines dereference them.
  ASSERT_TRUE(pa.id && pb.id);
  EXPECT_NE(*pa.id, *pb.id);
  EXPECT_EQ(perfil(a).id, pa.id);  // the same token is the same account every time

  // Stored, not kept in memory: a restart on the same data dir (migrations already applied) knows it.
  ASSERT_EQ(servidor->parar(), 0);
  // The new process listens on another port; perfil reads porta at each call and so follows it.
  iniciar();
  EXPECT_EQ(perfil(a).id, pa.id);
  // Only the hash is stored: the token's text is nowhere in the database files.
  servidor->parar();
  // The server was stopped first, so the files are no longer being written while they are read.
  // Going through the whole directory also covers whatever the database leaves beside its main
  // file.
  for (const auto& f : std::filesystem::directory_iterator(pasta.caminho())) {
    std::ifstream in(f.path(), std::ios::binary);
    const std::string conteudo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(conteudo.find(a), std::string::npos) << f.path();
  }
  // Leaves a running server for TearDown, which expects a clean exit code from it.
  iniciar();
}

TEST_F(LobbyReal, ANewProfileHoldsWhatANewPlayerNeedsAndReadsAsTheClientReadsIt) {
  const std::string t = novaConta();
  const auto r = get("/api/eu", t);
  ASSERT_EQ(r.estado, 200);
  EXPECT_EQ(r.cabecalhos.at("content-type"), "application/json");
  const auto lido = protocolo::api::Perfil::de(r.json());
  ASSERT_TRUE(lido.valor) << lido.falha;
  const auto& p = *lido.valor;
  ASSERT_TRUE(p.id);
  // The default name is built from the account's id, so account 7 would be Player7.
  EXPECT_EQ(p.nome, "Player" + std::to_string(*p.id));
  EXPECT_EQ(p.nivel, 1);
  EXPECT_EQ(p.xp, 0);
  EXPECT_EQ(p.xpProximo, 100);
  EXPECT_EQ(p.moeda, 500);
  EXPECT_EQ(p.caixas.fechadas, 1);
  EXPECT_FALSE(p.termos);
  EXPECT_EQ(p.versaoTermos, 1);
  EXPECT_FALSE(p.temCos);
  EXPECT_FALSE(p.cla);
  EXPECT_EQ(p.liga.nome, "Bronze");
  // The whole answer is exactly the typed profile's form: nothing the client does not know how to read.
  EXPECT_EQ(r.json(), p.toJson());
  // The items are read from the database and compared with the rules themselves, so a change of
  // the starting items needs no edit here. The size check after it keeps two empty lists from
  // passing as equal.
  naBase([&](lobby::Contas& c) { EXPECT_EQ(c.itens(*p.id), lobby::RegrasConta::padrao().itensIniciais); });
  EXPECT_EQ(lobby::RegrasConta::padrao().itensIniciais.size(), 3u);
}

TEST_F(LobbyReal, AnUnknownTokenIs401AndABannedAccount403) {
  const std::string t = novaConta();
  // No header, an unknown token, another scheme, an empty bearer.
  for (const std::string& cabecalho :
       {std::string(), "Bearer " + std::string(64, 'a'), "Basic " + t, std::string("Bearer ")}) {
    // The request is written by hand because the header has to take forms the get helper cannot
    // send. An empty string leaves the header line out altogether, and "Basic " carries a valid
    // token to show that the scheme counts too.
    LigacaoHttp l(porta);
    std::string pedido = "GET /api/eu HTTP/1.1\r\nhost: x\r\n";
    if (!cabecalho.empty()) pedido += "authorization: " + cabecalho + "\r\n";
    // The extra line break is the blank line that ends the headers; without it the server would go
    // on waiting for more.
    ASSERT_TRUE(l.enviar(pedido + "\r\n"));
    const auto r = l.ler();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->estado, 401) << cabecalho;
    // The text is the same in all four cases, so the answer does not tell an unknown token from a
    // missing one.
    EXPECT_EQ(r->erro(), "Not signed in.");
  }

  const auto id = perfil(t).id;
  ASSERT_TRUE(id);
  // The ban is written through a second connection while the server runs, so the 403 below also
  // shows that the server looks at the stored state again instead of remembering the earlier
  // sign-in.
  naBase([&](lobby::Contas& c) { c.banir(*id, true); });
  for (const auto& [metodo, caminho] :
       {std::pair{"GET", "/api/eu"}, std::pair{"POST", "/api/ws"}, std::pair{"POST", "/api/nome"}}) {
    // The name in the body is a valid one, so for /api/nome the ban is the only reason left to
    // refuse.
    const auto r = pedir(porta, metodo, caminho, std::string(R"({"nome":"Valid_1"})"), t);
    EXPECT_EQ(r.estado, 403) << caminho;
    EXPECT_EQ(r.erro(), "This account is banned.");
  }
}

TEST_F(LobbyReal, TermsNameAndLookComeBackInTheProfileAndBadOnesAreRefused) {
  const std::string t = novaConta();

  // Version 2 is well formed but the current terms are version 1, hence a conflict (409). The
  // bodies after it are malformed and get 400: a text, 1.0 instead of an integer, zero, and no
  // version at all.
  EXPECT_EQ(post("/api/termos", R"({"versao":2})", t).estado, 409);  // not the terms asked for
  for (const char* mau : {R"({"versao":"1"})", R"({"versao":1.0})", R"({"versao":0})", R"({})"})
    EXPECT_EQ(post("/api/termos", mau, t).estado, 400) << mau;
  EXPECT_FALSE(perfil(t).termos);
  // The version comes from the profile, as in a client that accepts the terms it was shown, so
  // this part still holds when the terms change.
  const protocolo::api::AceitarTermos termos{perfil(t).versaoTermos};
  EXPECT_EQ(post(termos.caminho(), termos.toJson().dump(), t).estado, 200);
  EXPECT_TRUE(perfil(t).termos);

  const protocolo::api::MudarNome nome{"Ana_99"};
  EXPECT_EQ(post(nome.caminho(), nome.toJson().dump(), t).estado, 200);
  EXPECT_EQ(perfil(t).nome, "Ana_99");
  for (const char* mau : {R"({"nome":"ab"})", R"({"nome":"abcdefghijklmnopq"})", R"({"nome":"has space"})",
                          R"({"nome":"caf\u00e9"})", R"({"nome":"a<b>c"})", R"({"nome":5})", R"({})"}) {
    const auto r = post("/api/nome", mau, t);
    EXPECT_EQ(r.estado, 400) << mau;
    EXPECT_FALSE(r.erro().empty()) << mau;
  }
  EXPECT_EQ(post("/api/nome", R"({"nome":"ab"})", t).erro(), "Names have 3 to 16 letters, numbers or _.");
  EXPECT_EQ(perfil(t).nome, "Ana_99");

  const Cosmetico cos = Cosmetico::padrao.copyWith({.corpo = 7, .roupa = 1, .rasto = 0}).comPixel(0, 0, 9);
  const protocolo::api::GuardarCos guardar{cos};
  EXPECT_EQ(post(guardar.caminho(), guardar.corpoTexto(), t).estado, 200);
  const auto p = perfil(t);
  ASSERT_TRUE(p.cos);
  EXPECT_EQ(p.cos->toJson(), cos.toJson());
  const std::string f96(96, 'a');
  // The first body has 96 characters in f but 16 in c; the second has 1 in c but f is one
  // character short, at 95. The last two put a list and a null where an object belongs.
  for (const std::string& mau : {R"({"cos":{"c":16,"r":1,"t":1,"f":")" + f96 + R"("}})",
                                 R"({"cos":{"c":1,"r":1,"t":1,"f":")" + f96.substr(1) + R"("}})",
                                 std::string(R"({"cos":[1,2,3]})"), std::string(R"({"cos":null})")}) {
    EXPECT_EQ(post("/api/cos", mau, t).estado, 400) << mau;
  }
  const auto depois = perfil(t);
  ASSERT_TRUE(depois.cos);
  // Four refused bodies later the look saved before them is unchanged, so a refusal leaves nothing
  // half written.
  EXPECT_EQ(depois.cos->toJson(), cos.toJson());
}

TEST_F(LobbyReal, AChannelTicketWorksOnlyOnce) {
  const std::string t = novaConta();
  const auto r = post("/api/ws", "{}", t);
  ASSERT_EQ(r.estado, 200);
  const auto lido = protocolo::api::Bilhete::de(r.json());
  ASSERT_TRUE(lido.valor && lido.valor->bilhete);
  const std::string bilhete = *lido.valor->bilhete;
  const auto id = perfil(t).id;
  naBase([&](lobby::Contas& c) {
    // The first use gives the id of the account that asked for the ticket and spends it; the
    // second use of the same text finds nothing.
    EXPECT_EQ(c.consumirBilhete(bilhete), id);
    EXPECT_EQ(c.consumirBilhete(bilhete), std::nullopt);
    EXPECT_EQ(c.consumirBilhete(t), std::nullopt);  // the account token is no ticket
  });
}

TEST_F(LobbyReal, ADeletedAccountCannotSignInAndANewOneCan) {
  const std::string t = novaConta();
  const auto id = perfil(t).id;
  EXPECT_EQ(post("/api/conta/apagar", "{}", t).estado, 200);
  // A deleted account's token is treated as unknown (401), unlike a banned one (403), so deleting
  // twice gives 401 as well.
  EXPECT_EQ(get("/api/eu", t).estado, 401);
  EXPECT_EQ(post("/api/conta/apagar", "{}", t).estado, 401);
  naBase([&](lobby::Contas& c) { EXPECT_TRUE(c.itens(*id).empty()); });
  const std::string outra = novaConta();
  // The new account must not be given the deleted one's id, or it could be taken for the old
  // player.
  EXPECT_NE(perfil(outra).id, id);
}

TEST_F(LobbyReal, NewAccountsPerAddressAreLimited) {
  int aceites = 0;
  RespostaHttpTeste ultima;
  // 25 tries are more than the limit, and the loop stops at the first refusal: 20 are accepted and
  // the 21st gets 429. The count starts at zero because this test has its own server.
  for (int i = 0; i < 25; ++i) {
    ultima = post("/api/conta", "{}", std::nullopt);
    if (ultima.estado != 200) break;
    ++aceites;
  }
  EXPECT_EQ(aceites, 20);
  EXPECT_EQ(ultima.estado, 429);
  EXPECT_FALSE(ultima.erro().empty());
}

// ---------------------------------------------------------------- routing and hostile input

TEST_F(LobbyReal, UnknownPathIs404WrongMethod405) {
  const std::string t = novaConta();
  auto r = get("/api/nada", t);
  EXPECT_EQ(r.estado, 404);
  EXPECT_FALSE(r.erro().empty());
  r = post("/api/eu", "{}", t);
  EXPECT_EQ(r.estado, 405);
  EXPECT_EQ(r.cabecalhos["allow"], "GET");
  // Registration needs no token, so this request has none: the wrong method alone must give 405,
  // with the right one in the allow header.
  r = get("/api/conta", std::nullopt);
  EXPECT_EQ(r.estado, 405);
  EXPECT_EQ(r.cabecalhos["allow"], "POST");
  // The query is not part of the path.
  EXPECT_EQ(get("/api/eu?atualizar=1", t).estado, 200);
}

TEST_F(LobbyReal, HostileRequestsAreRefusedAndTheServerGoesOn) {
  const std::string t = novaConta();
  // 200,000 bytes of brackets. The expected answer is 400 and not 413, so it is not the body size
  // limit that stops them but the JSON reader, which must refuse the depth without exhausting its
  // stack.
  const std::string profundo = std::string(100'000, '[') + std::string(100'000, ']');
  struct Caso {
    const char* nome;
    std::string bytes;
    int estado;
  };
  // The s suffix keeps the zero bytes of the garbage case, which would otherwise end the string
  // early. Likewise 15 is the 14 characters of the JSON plus the zero. Chunk sizes are
  // hexadecimal: 200000 announces 2,097,152 bytes but only 65,536 follow, so the 413 must come
  // before the whole body does.
  const Caso casos[] = {
      {"garbage", "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03 garbage\r\n\r\n"s, 400},
      {"bad request line", "GET\r\n\r\n", 400},
      {"bad content-length", "POST /api/nome HTTP/1.1\r\ncontent-length: -5\r\n\r\n", 400},
      {"huge header", "GET /api/eu HTTP/1.1\r\nx-pad: " + std::string(20'000, 'a') + "\r\n\r\n", 431},
      {"many headers",
       "GET /api/eu HTTP/1.1\r\n" +
           [] {
             std::string h;
             for (int i = 0; i < 3000; ++i) h += "x" + std::to_string(i) + ": y\r\n";
             return h;
           }() +
           "\r\n",
       431},
      {"huge declared body", "POST /api/nome HTTP/1.1\r\ncontent-length: 2000000\r\n\r\n", 413},
      {"huge chunked body",
       "POST /api/nome HTTP/1.1\r\ntransfer-encoding: chunked\r\n\r\n200000\r\n" + std::string(65536, 'a'),
       413},
      {"deep json", textoPedido("POST", "/api/nome", profundo, t), 400},
      {"not json", textoPedido("POST", "/api/nome", std::string("{nome: 'x'"), t), 400},
      {"not an object", textoPedido("POST", "/api/nome", std::string("[\"Ana_99\"]"), t), 400},
      {"wrong type", textoPedido("POST", "/api/nome", std::string(R"({"nome":["Ana_99"]})"), t), 400},
      {"nul in body", textoPedido("POST", "/api/nome", std::string("{\"nome\":\"Ana\"}\0", 15), t), 400},
  };
  for (const Caso& c : casos) {
    LigacaoHttp l(porta);
    ASSERT_TRUE(l.ligada());
    l.enviar(c.bytes);  // the server may stop reading early; what it answers is what counts
    const auto r = l.ler();
    ASSERT_TRUE(r) << c.nome;
    EXPECT_EQ(r->estado, c.estado) << c.nome << ": " << r->corpo;
    EXPECT_FALSE(r->erro().empty()) << c.nome;
    aindaResponde();
  }
  // rfind with position 0 is a test for a prefix: the name is still the default one, although
  // several cases carried a valid token.
  EXPECT_EQ(perfil(t).nome.rfind("Player", 0), 0u);  // none of them changed anything
}

TEST_F(LobbyReal, AKeptConnectionServesSeveralRequests) {
  const std::string t = novaConta();
  LigacaoHttp l(porta);
  // Two requests in one write (pipelined), then a third after the answers.
  ASSERT_TRUE(l.enviar(textoPedido("GET", "/api/eu", std::nullopt, t) +
                       textoPedido("POST", "/api/nome", std::string(R"({"nome":"Keep_1"})"), t)));
  // Answers come back in the order of the requests, and each ler takes one of them, so a belongs
  // to the GET and b to the POST.
  const auto a = l.ler();
  const auto b = l.ler();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->estado, 200);
  EXPECT_EQ(b->estado, 200);
  ASSERT_TRUE(l.enviar(textoPedido("GET", "/api/eu", std::nullopt, t)));
  const auto c = l.ler();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->json().value("nome", ""), "Keep_1");
}

TEST_F(LobbyReal, ASlowOrSilentClientIsCutAtTheDeadline) {
  // The fixture's server runs with the default deadline, so it is replaced by one with a deadline
  // of 1 second to keep the test short.
  ASSERT_EQ(servidor->parar(), 0);
  iniciar({"--request-deadline", "1"});
  LigacaoHttp calado(porta);
  LigacaoHttp lento(porta);
  ASSERT_TRUE(lento.enviar("GET /api/eu HTTP/1.1\r\nhost: x\r\n"));  // and never the rest
  LigacaoHttp aosBocados(porta);
  // One byte of the 100 announced: the headers are complete here, so this one checks that the
  // deadline covers the body as well. The other two are silent and stuck in the headers.
  ASSERT_TRUE(aosBocados.enviar("POST /api/nome HTTP/1.1\r\ncontent-length: 100\r\n\r\n{"));
  const auto inicio = std::chrono::steady_clock::now();
  EXPECT_TRUE(calado.fechadaPeloServidor(10s));
  EXPECT_TRUE(lento.fechadaPeloServidor(10s));
  EXPECT_TRUE(aosBocados.fechadaPeloServidor(10s));
  // The clock starts after the three connections were opened, so the lower bound is half the
  // deadline. It rules out a server that simply closes unfinished connections at once.
  EXPECT_GE(std::chrono::steady_clock::now() - inicio, 500ms);
  aindaResponde();
}

TEST_F(LobbyReal, ConnectionsPastTheMaximumAreClosedAndRoomComesBack) {
  ASSERT_EQ(servidor->parar(), 0);
  iniciar({"--max-connections", "2"});
  // Held by pointer so that it can be closed in the middle of the test while b keeps its place.
  auto a = std::make_unique<LigacaoHttp>(porta);
  LigacaoHttp b(porta);
  // Both are being served (answers on each prove they reached the server's loop).
  ASSERT_TRUE(a->enviar(textoPedido("GET", "/api/eu")));
  ASSERT_TRUE(a->ler());
  ASSERT_TRUE(b.enviar(textoPedido("GET", "/api/eu")));
  ASSERT_TRUE(b.ler());
  LigacaoHttp terceira(porta);
  // Closed at once, well before the request deadline (15 s) would cut a silent connection.
  EXPECT_TRUE(terceira.fechadaPeloServidor(5s));
  a.reset();
  // The place a left is free again once the server has seen it go.
  RespostaHttpTeste r;
  // An estado of 0 means no answer came, as when the server closes the connection for lack of
  // room. Up to 200 tries with 10 ms between them give it about 2 seconds to notice that a has
  // gone.
  for (int i = 0; i < 200 && r.estado == 0; ++i) {
    r = get("/api/eu", std::nullopt);
    if (r.estado == 0) std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(r.estado, 401);
}

// ---------------------------------------------------------------- on PostgreSQL

class LobbyRealPostgresql : public LobbyReal {
 protected:
  // Replaces the base SetUp, so no server on SQLite is ever started here. Each test asks for a new
  // database, and a skip leaves servidor null, which TearDown allows for.
  void SetUp() override {
#ifndef SKIRMARA_COM_POSTGRESQL
    GTEST_SKIP() << "built without libpq";
#else
    url = postgres().novaBase();
    if (!url) GTEST_SKIP() << "no PostgreSQL to test on: " << postgres().porque();
    iniciar({"--database", *url});
#endif
  }
  // Kept for the whole test because a restart has to name the same database again.
  std::optional<std::string> url;
};

TEST_F(LobbyRealPostgresql, AnAccountLivesInTheDatabaseAcrossRestartsAndADeletedOneStaysGone) {
  const std::string t = novaConta();
  const auto id = perfil(t).id;
  EXPECT_EQ(post("/api/nome", R"({"nome":"Pg_Player"})", t).estado, 200);
  EXPECT_EQ(perfil(t).moeda, 500);
  ASSERT_EQ(servidor->parar(), 0);
  // Without the option the new server would not use this database, and the account would be
  // missing for the wrong reason.
  iniciar({"--database", *url});
  const auto p = perfil(t);
  EXPECT_EQ(p.id, id);
  EXPECT_EQ(p.nome, "Pg_Player");
  EXPECT_EQ(post("/api/conta/apagar", "{}", t).estado, 200);
  EXPECT_EQ(get("/api/eu", t).estado, 401);
  EXPECT_NE(perfil(novaConta()).id, id);
  // Nothing went to the data dir: the database holds it all.
  EXPECT_FALSE(std::filesystem::exists(pasta.caminho() / "lobby.sqlite3"));
}

}  // namespace
}  // namespace skirmara::teste
