// Room frames: every kind survives encode then decode, and received frames decode with the client's
// tolerance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/json/analisar.h"
#include "logic/protocolo/sala.h"

namespace skirmara::protocolo::sala {
namespace {

using Json = nlohmann::json;

// Builds an opening frame with six players whose ids equal their positions, three on each side.
// Names and maximum lives differ per player, so swapped or repeated entries would fail the
// comparison.
Ini iniCompleto() {
  Ini ini;
  ini.eu = 2;
  ini.mapa = 1;
  ini.fase = "contagem";
  ini.contagem = 3.5;
  for (int i = 0; i < 6; ++i) {
    Jogador j;
    j.id = i;
    j.equipa = i < 3 ? Equipa::laranja : Equipa::azul;
    j.nome = "J" + std::to_string(i);
    j.vidaMax = 100 + i;
    j.velocidade = 230.5;
    j.poder = 12.25;
    ini.jogadores.push_back(j);
  }
  // Player 2 is the one ini.eu points at, and alone carries cosmetics, clan, equipment and account
  // id, so the others cover the absent forms. The reference is taken after the loop because a
  // push_back could move the vector's storage and leave it dangling.
  Jogador& humano = ini.jogadores[2];
  humano.cos = Cosmetico::padrao.copyWith({.corpo = 7});
  humano.cla = "ABC";
  humano.eq = {{"arma", 104001}, {"corpo", 201002}};
  humano.jid = 77;
  return ini;
}

// Builds a snapshot with each event kind and a shot from either team, mixed so that a change of
// order would show.
Estado estadoCompleto() {
  Estado e;
  e.tj = 12.25;
  e.tr = 167.75;
  e.p = std::array<int, 2>{3, 4};
  e.ev = {EventoDisparo{41, {600.5, 700}, {950, -20.5}, Equipa::azul, 720, 4}, EventoBalaFim{38},
          EventoAbate{1, 4}, EventoRenascer{4}, EventoDisparo{42, {1, 2}, {3, 4}, Equipa::laranja, 5, 0}};
  // Directions travel as whole hundredths, so 0.75 goes out as 75 and comes back equal. A
  // direction with more decimals would be rounded and could not survive the round trip.
  for (int i = 0; i < 6; ++i)
    e.s.push_back({i, {300.5 + i, 700}, {0.75, -0.5}, 100.0 - i, i == 0, i == 3 ? 2.5 : 0, i, 2 * i});
  e.ack = 1234;
  return e;
}

TEST(ProtocoloSala, EveryFrameSurvivesEncodeThenDecode) {
  Fim fim;
  fim.vencedor = Equipa::laranja;
  fim.pontos = std::array<int, 2>{20, 17};
  fim.tabela = {{0, 7, 2}, {5, 0, 9}};
  fim.caixas = Json{{"ganhas", 1}, {"progresso", {{"atual", 3}, {"alvo", 5}}}};
  Fim empate;  // no winner, no points, no boxes
  // Apart from its phase this keeps the defaults, so a frame with no players is covered too.
  Ini minimo;
  minimo.fase = "espera";
  const std::vector<DoServidor> doServidor = {
      iniCompleto(), minimo, Contagem{3.2}, Comeca{},   estadoCompleto(),        Estado{},
      fim,           empate, Pong{1.7e12},  Pong{12.5}, Desconhecido{"novidade"}};
  for (const DoServidor& m : doServidor) {
    const std::string t = skirmara::json::escrever(toJson(m));
    // Unlike the lobby reader, this one returns the variant itself, and unreadable text becomes
    // Malformado, so the frames compare directly.
    EXPECT_EQ(lerTextoDoServidor(t), m) << t;
  }

  // Sample vectors are sent with three decimals, so the values here use no more than three. One
  // sample fires and the other does not.
  Amostras lote{{{7, {0.6, -0.8}, {1, 0}, true}, {8, {0, 0}, {-0.125, 0.992}, false}}};
  const std::vector<DoCliente> doCliente = {Ping{1.7e12}, lote, Amostras{}, Desconhecido{"x"}};
  for (const DoCliente& m : doCliente) {
    const std::string t = skirmara::json::escrever(toJson(m));
    EXPECT_EQ(lerTextoDoCliente(t), m) << t;
  }
}

TEST(ProtocoloSala, FramesGoOutAsThePeerReadsThem) {
  EXPECT_EQ(skirmara::json::escrever(Ping{1700000000123}.toJson()), R"({"c":1700000000123,"t":"ping"})");
  // 0.12345 is sent as 0.123, which the exact text below pins together with the short keys.
  const Amostra a{5, {0.12345, -0.5}, {0.6, 0.8}, true};
  EXPECT_EQ(skirmara::json::escrever(Amostras{{a}}.toJson()),
            R"({"e":[{"ax":0.6,"ay":0.8,"f":true,"mx":0.123,"my":-0.5,"s":5}],"t":"in"})");
  EXPECT_EQ(skirmara::json::escrever(toJson(Evento{EventoDisparo{9, {1, 2}, {3, 4}, Equipa::azul, 5, 1}})),
            R"(["b",9,1.0,2.0,3.0,4.0,1,5.0,1])");
  // Compared as Json values and not as text, because 10 and 10.0 are equal as numbers but are
  // written differently. The direction 0.71 must appear as 71.
  EXPECT_EQ(LinhaSoldado({1, {10, 20}, {0.71, -0.71}, 55, true, 0, 2, 3}).toJson(),
            Json::parse("[1,10,20,71,-71,55,1,0,2,3]"));
}

// What a received frame decodes to: wrong types and missing keys take defaults, values are bounded.
TEST(ProtocoloSala, ReceivedFramesDecodeWithTheClientsTolerance) {
  struct Caso {
    const char* texto;
    DoServidor esperado;
  };
  Ini semNada;
  // Expected result of the frame with extreme values: map 9 is bounded to 3, "eu" 1e300 to
  // 2000000000, life -5 to 1, speed 1e308 to 5000 and power -1e300 to -1e9. Of its equipment only
  // the entry with id 5.0 survives; a fractional id, a bare number and an empty object are
  // dropped.
  Ini limites;
  limites.mapa = 3;
  limites.eu = 2'000'000'000;
  Jogador j;
  j.vidaMax = 1;
  j.velocidade = 5000;
  j.poder = -1e9;
  j.eq = {{"a", 5}};
  limites.jogadores = {j};
  Jogador j1;
  j1.id = 1;
  j1.equipa = Equipa::laranja;
  // The second player is sent without an id and takes its position, 1. The map -7.5 is bounded to
  // -1, and the whole-valued 3.0 is accepted as an account id.
  Ini indices;
  indices.mapa = -1;
  indices.jogadores = {Jogador{}, j1};
  indices.jogadores[0].jid = 3;

  // Only the last of four rows survives: the others are too short, have a fractional id or hold
  // text where a number belongs. In that row x 1e308 becomes 2400, y -5 becomes 0, direction -50
  // becomes -0.5, and the flag 0.5 counts as true because it is not zero.
  Estado e1;
  e1.s = {{0, {2400, 0}, {1000, -0.5}, -1e9, true, 1e6, 0, 1'000'000'000}};
  // Points ["a",3.7] read as 0 and 3, and ack 17.9 as 17. Events with missing or fractional ids
  // are dropped, but a shot whose ids are whole is kept with its unreadable coordinates at 0.
  Estado e2;
  e2.p = std::array<int, 2>{0, 3};
  e2.ack = 17;
  e2.ev = {EventoDisparo{2, {0, 0}, {0, 0}, Equipa::laranja, 0, 1}, EventoAbate{9, 1}, EventoRenascer{3}};
  // Times from the wire stay in a range every reader can cast.
  Estado tempos;
  tempos.tj = maxTempoJogo;
  tempos.tr = maxSegundos;
  Estado temposNegativos;
  temposNegativos.tr = 0;
  // Winner 7 reads as azul. The row [9,-1,3.9] becomes 9, 0, 3, and the rows that are short, have
  // a fractional id or are not lists are dropped.
  Fim f1;
  f1.vencedor = Equipa::azul;
  f1.tabela = {{9, 0, 3}};

  const Caso casos[] = {
      {"[1]", Malformado{}},
      {R"({"t":5})", Malformado{}},
      {R"({"c":1})", Malformado{}},
      {R"({"t":"pong"})", Malformado{}},
      {R"({"t":"pong","c":"12"})", Malformado{}},
      {R"({"t":"ping","c":1})", Desconhecido{"ping"}},
      {R"({"t":"ini"})", semNada},
      {R"({"t":"ini","eu":-1,"mapa":"2","jogadores":null,"fase":3,"contagem":"9"})", semNada},
      // A list that is not one, or an entry that is not a player, would put every later soldier on the
      // wrong id.
      {R"({"t":"ini","jogadores":{}})", Malformado{}},
      {R"({"t":"ini","jogadores":[{},1,{}]})", Malformado{}},
      {R"({"t":"ini","jogadores":[{},null]})", Malformado{}},
      {R"({"t":"ini","eu":2.5,"jogadores":[]})", semNada},
      {R"({"t":"ini","eu":1e300,"mapa":9,"jogadores":[{"vidaMax":-5,"velocidade":1e308,"poder":-1e300,)"
       R"("eq":{"a":{"id":5.0},"b":{"id":5.5},"c":7,"d":{}},"cos":5,"cla":3,"jid":"x"}]})",
       limites},
      {R"({"t":"ini","mapa":-7.5,"jogadores":[{"id":"0","jid":3.0},{"equipa":"laranja"}]})", indices},
      {R"({"t":"contagem"})", Contagem{0}},
      {R"({"t":"contagem","s":1e308})", Contagem{maxSegundos}},
      {R"({"t":"contagem","s":-4})", Contagem{0}},
      {R"({"t":"e","tj":1e308,"tr":1e308})", tempos},
      {R"({"t":"e","tj":-3,"tr":-1e308})", temposNegativos},
      {R"({"t":"contagem","s":"3"})", Contagem{0}},
      {R"({"t":"comeca","x":1})", Comeca{}},
      {R"({"t":"e","tj":"1","tr":"z","p":[1],"ev":{},"s":"x"})", Estado{}},
      {R"({"t":"e","s":[[0],[0.5,1,1,1,1,1,1,1,1,1],[0,1,1,1,1,1,1,"1",1,1],)"
       R"([0,1e308,-5,1e308,-50,-1e308,0.5,1e308,-3,1e300]]})",
       e1},
      {R"({"t":"e","p":["a",3.7],"ack":17.9,"ev":[[],[5],["b"],["b",1,2,3,4,5,6,7,0.5],["bb",1],)"
       R"(["b",2,"x",null,[],{},"y",false,1],["x"],["x",0.5],["k",9,1],["k",1],["r",3],["r",null]]})",
       e2},
      {R"({"t":"fim","vencedor":7,"pontos":{},"tabela":[[9,-1,3.9],[0.5,1,1],[1,1],null],"caixas":null})",
       f1},
      {R"({"t":"fim","vencedor":null})", Fim{}},
  };
  for (const Caso& c : casos) {
    const DoServidor lido = lerTextoDoServidor(c.texto);
    EXPECT_EQ(lido, c.esperado) << c.texto << "\n  read: " << skirmara::json::escrever(toJson(lido))
                                << "\n  want: " << skirmara::json::escrever(toJson(c.esperado));
  }
}

TEST(ProtocoloSala, SnapshotListsAreBounded) {
  // Each of the 5000 events is valid by itself, so the smaller count can only come from the limit
  // and not from filtering.
  Json ev = Json::array();
  for (int i = 0; i < 5000; ++i) ev.push_back(Json::array({"x", i}));
  const Estado e = Estado::de(Json{{"t", "e"}, {"ev", ev}});
  EXPECT_EQ(e.ev.size(), Estado::maxEventos);

  Json jogadores = Json::array();
  for (int i = 0; i < 100; ++i) jogadores.push_back(Json::object());
  // An empty object is a valid player, so all 100 entries would be accepted without the limit. The
  // result is an optional because a bad player list refuses the whole frame.
  const auto ini = Ini::de(Json{{"jogadores", jogadores}});
  ASSERT_TRUE(ini);
  EXPECT_EQ(ini->jogadores.size(), 32u);
}

TEST(ProtocoloSala, ClientSamplesDecodeStrictlyAndAreBounded) {
  // Of six entries two survive. The sample number 2.0 is not an integer, "1" is text, one entry
  // lacks "mx", and 7 is no object. A bad sample costs only itself, while a bad player in "ini"
  // refuses the frame.
  const char* bons =
      R"({"t":"in","e":[{"s":1,"mx":1,"my":0,"ax":0,"ay":1,"f":true},{"s":2,"mx":0,"my":0,"ax":0,)"
      R"("ay":0,"f":1},{"s":2.0,"mx":0,"my":0,"ax":0,"ay":0},{"s":3,"mx":"1","my":0,"ax":0,"ay":0},)"
      R"({"s":4,"my":0,"ax":0,"ay":0},7]})";
  const DoCliente lido = lerTextoDoCliente(bons);
  ASSERT_TRUE(std::holds_alternative<Amostras>(lido));
  const auto& e = std::get<Amostras>(lido).e;
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0], (Amostra{1, {1, 0}, {0, 1}, true}));
  EXPECT_FALSE(e[1].disparo);  // only true fires

  for (const char* mau :
       {R"({"t":"in"})", R"({"t":"in","e":{}})", R"({"t":"ping"})", R"({"t":"ping","c":[]})", "nada"})
    EXPECT_EQ(lerTextoDoCliente(mau), DoCliente{Malformado{}}) << mau;

  // One hundred samples, more than a frame may bring, are passed to the reader as Json without
  // going through text.
  Amostras muitas;
  for (int i = 0; i < 100; ++i) muitas.e.push_back({i, {}, {}, false});
  EXPECT_EQ(std::get<Amostras>(lerDoCliente(muitas.toJson())).e.size(), Amostras::maxAmostras);
}

}  // namespace
}  // namespace skirmara::protocolo::sala
