// Lobby channel frames: every kind survives encode then decode; received frames decode as the session reads
// them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/json/analisar.h"
#include "logic/protocolo/lobby.h"
#include "logic/texto.h"

namespace skirmara::protocolo::lobby {
namespace {

using Json = nlohmann::json;

// Builds one chat message with a two-byte UTF-8 letter in its text and a millisecond time too
// large for 32 bits, so either would show a lossy round trip. Passing std::nullopt gives a message
// without a sender name, which must stay apart from an empty name.
MensagemChat mensagem(std::optional<std::string> nome = "Ana") {
  return {12, 34, std::move(nome), "gg \xC3\xA9", 1700000000000};
}

TEST(ProtocoloLobby, EveryFrameSurvivesEncodeThenDecode) {
  // Frames with optional parts appear both with and without them: Ola with and without a count,
  // Chat with and without a name, Vendido with an amount, with only its flag, and with neither.
  // The ticket "tk/+ ?" holds characters that an escaping step could alter.
  const std::vector<DoServidor> doServidor = {Ola{5},
                                              Ola{},
                                              Fila{"dentro"},
                                              Fila{"fora"},
                                              Sala{"r42", "tk/+ ?", "competitivo"},
                                              Chat{mensagem()},
                                              Chat{mensagem(std::nullopt)},
                                              Perfil{},
                                              Vendido{45},
                                              Vendido{Vendido::maximoMoedas},
                                              Vendido{std::nullopt, true},
                                              Vendido{},
                                              Cla{},
                                              Erro{"Queue is full."},
                                              Desconhecido{"novo"}};
  for (const DoServidor& m : doServidor) {
    // Goes through text rather than comparing Json values, so the writer and the parser are part
    // of the round trip. The reader returns an optional, hence the wrapped expected value: an
    // empty result fails the comparison instead of being dereferenced.
    const std::string t = skirmara::json::escrever(toJson(m));
    EXPECT_EQ(lerTextoDoServidor(t), std::optional<DoServidor>(m)) << t;
  }
  // The client direction has its own variant and reader, because the same tag can mean different
  // frames: "fila" carries "modo" from the client and "estado" from the server.
  const std::vector<DoCliente> doCliente = {Ping{}, EntrarFila{"casual"}, SairFila{},
                                            EnviarChat{"ol\xC3\xA1"}, Desconhecido{"x"}};
  for (const DoCliente& m : doCliente) {
    const std::string t = skirmara::json::escrever(toJson(m));
    EXPECT_EQ(lerTextoDoCliente(t), std::optional<DoCliente>(m)) << t;
  }
  // The round trips above would still pass if a key were renamed in the encoder and the decoder
  // together, so the exact text is pinned here. Keys come out in alphabetical order, and the ping
  // has a constant "c" although Ping has no fields.
  EXPECT_EQ(skirmara::json::escrever(Ping{}.toJson()), R"({"c":0,"t":"ping"})");
  EXPECT_EQ(skirmara::json::escrever(EntrarFila{"casual"}.toJson()), R"({"modo":"casual","t":"fila"})");
  EXPECT_EQ(skirmara::json::escrever(SairFila{}.toJson()), R"({"t":"sair_fila"})");
}

TEST(ProtocoloLobby, ReceivedFramesDecodeAsTheSessionReadsThem) {
  struct Caso {
    const char* texto;
    DoServidor esperado;
  };
  // Numbers are not all treated alike. A whole count is clamped, so -3 reads as 0 and 99999999999
  // as 2147483647, while 2.9 is cut to 2 and -2.5 or 1e12 leave the count absent. A missing or
  // mistyped required field gives Malformado with the tag, and without a text tag it stays empty.
  // A whole room id becomes text, 42 to "42", but 4.5 is refused. Chat ids must be integers, so
  // even 1.0 is refused. In Vendido, null counts as missing, while true or unreadable text sets
  // only the flag.
  const Caso casos[] = {
      {R"({"t":7})", Malformado{}},
      {R"({"x":"ola"})", Malformado{}},
      {R"({"t":"nada","online":3})", Desconhecido{"nada"}},
      {R"({"t":"ola","online":-3})", Ola{0}},
      {R"({"t":"ola","online":2.9})", Ola{2}},
      {R"({"t":"ola","online":-2.5})", Ola{}},
      {R"({"t":"ola","online":1e12})", Ola{}},
      {R"({"t":"ola","online":99999999999})", Ola{2147483647}},
      {R"({"t":"ola","online":null})", Ola{}},
      {R"({"t":"ola","online":"5"})", Ola{}},
      {R"({"t":"fila","estado":"procura"})", Fila{"procura"}},
      {R"({"t":"fila"})", Malformado{"fila"}},
      {R"({"t":"fila","estado":1})", Malformado{"fila"}},
      {R"({"t":"sala","sala":42,"bilhete":"","modo":"casual"})", Sala{"42", "", "casual"}},
      {R"({"t":"sala","sala":"","bilhete":"b","modo":"casual"})", Malformado{"sala"}},
      {R"({"t":"sala","sala":4.5,"bilhete":"b","modo":"casual"})", Malformado{"sala"}},
      {R"({"t":"sala","sala":"r","modo":"casual"})", Malformado{"sala"}},
      {R"({"t":"sala","sala":"r","bilhete":"b","modo":1})", Malformado{"sala"}},
      {R"({"t":"chat","m":{"id":1,"jogador":2,"texto":"oi","ts":3}})", Chat{{1, 2, std::nullopt, "oi", 3}}},
      {R"({"t":"chat","m":{"id":1,"jogador":2,"texto":"oi","ts":3,"nome":5}})", Malformado{"chat"}},
      {R"({"t":"chat","m":{"id":1,"jogador":2,"texto":"oi","ts":3.5}})", Malformado{"chat"}},
      {R"({"t":"chat","m":{"id":1.0,"jogador":2,"texto":"oi","ts":3}})", Malformado{"chat"}},
      {R"({"t":"chat","m":{"id":1,"jogador":2,"ts":3}})", Malformado{"chat"}},
      {R"({"t":"chat","m":[]})", Malformado{"chat"}},
      {R"({"t":"chat"})", Malformado{"chat"}},
      {R"({"t":"perfil","x":[1]})", Perfil{}},
      {R"({"t":"vendido","recebido":true})", Vendido{std::nullopt, true}},
      {R"({"t":"vendido","recebido":"12 gold"})", Vendido{std::nullopt, true}},
      {R"({"t":"vendido"})", Vendido{}},
      {R"({"t":"vendido","recebido":null})", Vendido{}},
      {R"({"t":"vendido","recebido":18446744073709551615})", Vendido{Vendido::maximoMoedas}},
      {R"({"t":"cla"})", Cla{}},
      {R"({"t":"erro","erro":"No."})", Erro{"No."}},
      {R"({"t":"erro","erro":null})", Malformado{"erro"}},
  };
  for (const Caso& c : casos) {
    // Malformado and Desconhecido are values inside the optional, so each case here must give a
    // filled one. The assertion below stops before the dereference if it does not.
    const auto lido = lerTextoDoServidor(c.texto);
    ASSERT_TRUE(lido) << c.texto;
    EXPECT_EQ(*lido, c.esperado) << c.texto << "\n  read: " << skirmara::json::escrever(toJson(*lido));
  }
  // Only a JSON object text is a frame at all; the session does not even notify for the rest.
  for (const char* nada : {"", "nada", "[1]", "\"ola\"", "{\"t\":\"ola\""})
    EXPECT_FALSE(lerTextoDoServidor(nada)) << nada;
}

TEST(ProtocoloLobby, SoldCoinsReadAsTheNoticeShowsThem) {
  // Whole coins, never negative, never beyond what a notice shows; never "1.23457e+06".
  const std::pair<const char*, const char*> casos[] = {{"45", "45"},
                                                       {"45.5", "46"},
                                                       {"45.0", "45"},
                                                       {"1234567", "1234567"},
                                                       {"1e20", "999999999999"},
                                                       {"\"12\"", "12"},
                                                       {"-3", "0"},
                                                       {"-1e308", "0"},
                                                       {"\"999999999999999\"", "999999999999"}};
  // Each pair holds the raw JSON value and the text shown for it: 45.5 rounds to 46, negatives
  // become 0, and amounts past the limit become 999999999999, whether sent as a number or as
  // quoted digits.
  for (const auto& [valor, texto] : casos) {
    // The value is pasted in unquoted, so the entry itself decides its JSON type: 45 arrives as a
    // number, while "12" brings its own quotes and arrives as a string.
    const auto lido = lerTextoDoServidor(std::string(R"({"t":"vendido","recebido":)") + valor + "}");
    ASSERT_TRUE(lido && std::holds_alternative<Vendido>(*lido)) << valor;
    EXPECT_EQ(std::get<Vendido>(*lido).textoRecebido(), std::optional<std::string>(texto)) << valor;
  }
  // With no amount there is no text at all, which a caller can tell apart from "0".
  EXPECT_FALSE(Vendido{}.textoRecebido());
}

TEST(ProtocoloLobby, ClientFramesDecodeForTheServer) {
  // Direction decides the meaning of a tag. A "fila" with the server's "estado" lacks "modo" and
  // is malformed, "sala" is unknown because only the server sends it, and a client's chat text
  // sits directly under "texto", not inside "m".
  const std::pair<const char*, DoCliente> casos[] = {
      {R"({"t":"ping","c":0})", Ping{}},
      {R"({"t":"fila","modo":"competitivo"})", EntrarFila{"competitivo"}},
      {R"({"t":"fila","estado":"dentro"})", Malformado{"fila"}},
      {R"({"t":"sair_fila"})", SairFila{}},
      {R"({"t":"chat","texto":"oi"})", EnviarChat{"oi"}},
      {R"({"t":"chat","texto":["oi"]})", Malformado{"chat"}},
      {R"({"t":"sala"})", Desconhecido{"sala"}},
  };
  for (const auto& [t, esperado] : casos)
    EXPECT_EQ(lerTextoDoCliente(t), std::optional<DoCliente>(esperado)) << t;
}

// Server texts are cleaned as they are read: a chat text is a bounded paragraph, a sender's name and an
// error one bounded line, and nothing that steers the direction of the text around them survives.
TEST(ProtocoloLobby, ReceivedTextsAreCleanedWhereTheyAreRead) {
  const std::string longo(1'000'000, 'x');
  // One received string is paired with its three cleaned forms. In the second case four line
  // breaks shrink to one blank line in a chat text but to a single space in a name or error. In
  // the long case the ellipsis counts as one character of the limit, so maxNome - 1 letters come
  // before it.
  struct Caso {
    std::string recebido;
    std::string nome, texto, erro;  // as read
  } casos[] = {
      {"Eve\u202E\nmallory\n(detum)", "Eve mallory (detum)", "Eve\nmallory\n(detum)", "Eve mallory (detum)"},
      {"a\r\n\r\n\r\n\r\nb\tc\x07", "a b c", "a\n\nb c", "a b c"},
      {longo, std::string(texto::maxNome - 1, 'x') + "\u2026",
       std::string(texto::maxChat - 1, 'x') + "\u2026", std::string(texto::maxErro - 1, 'x') + "\u2026"},
  };
  for (const auto& c : casos) {
    // Cut to 20 bytes, because one case is a million letters long and would flood the failure
    // output.
    SCOPED_TRACE(c.recebido.substr(0, 20));
    // The same raw string is both name and text, so any difference between the results comes from
    // the rule of the field and not from the input.
    const Json chat{
        {"t", "chat"},
        {"m", {{"id", 1}, {"jogador", 2}, {"nome", c.recebido}, {"texto", c.recebido}, {"ts", 3}}}};
    const auto lido = lerDoServidor(chat);
    // get_if gives null when the frame decoded as another kind, and the assertion then stops the
    // test before the pointer is used.
    const auto* m = std::get_if<Chat>(&lido);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->m.nome, std::optional<std::string>(c.nome));
    EXPECT_EQ(m->m.texto, c.texto);
    const Json erro{{"t", "erro"}, {"erro", c.recebido}};
    const auto lidoErro = lerDoServidor(erro);
    const auto* e = std::get_if<Erro>(&lidoErro);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->erro, c.erro);
  }
}

}  // namespace
}  // namespace skirmara::protocolo::lobby
