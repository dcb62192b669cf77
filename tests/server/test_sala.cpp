// One room driven by a test clock: phases and frames, input samples within real time, reconnection,
// deadlines, the result, and a replay of what was recorded.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "logic/json/analisar.h"
#include "sala/opcoes.h"
#include "sala/sala.h"
#include "sala/salas.h"

namespace skirmara::sala {
namespace {

using Json = nlohmann::json;
namespace ps = protocolo::sala;
namespace api = protocolo::api;

// Stands for one client's connection: it keeps every frame the room sends, already parsed, and the
// code it was closed with. It also holds the room to a rule, that nothing is sent after the close.
class SaidaTeste final : public Saida {
 public:
  // Json::parse throws on text that is not JSON, so a malformed frame fails the test where it is
  // sent.
  void enviar(std::string texto) override {
    ASSERT_FALSE(fechada) << "sent after the close: " << texto;
    frames.push_back(Json::parse(texto));
  }
  void fechar(int codigo) override {
    // The first code stays and later closes are ignored, so the tests see the reason that really
    // ended the connection.
    if (!fechada) fechada = codigo;
  }
  std::vector<Json> doTipo(const std::string& t) const {
    std::vector<Json> r;
    for (const Json& f : frames)
      if (f.value("t", "") == t) r.push_back(f);
    return r;
  }
  // Points into frames, so it is valid only until the next frame arrives and the vector grows;
  // callers ask again after advancing the room. Null means no frame of that type came.
  const Json* ultimo(const std::string& t) const {
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
      if (it->value("t", "") == t) return &*it;
    return nullptr;
  }

  std::vector<Json> frames;
  std::optional<int> fechada;
};

// Players 0 (orange) and 3 (blue) are people with tickets "b0" and "b3"; the others are bots.
api::SalaAtribuida definicao(const std::string& modo = "casual") {
  api::SalaAtribuida d;
  d.sala = "s1-00000000000000aa";
  d.modo = modo;
  // A fixed seed and map make every match built from this definition repeatable, which the replay
  // and late sample tests rely on.
  d.semente = 7;
  d.mapa = 1;
  for (int i = 0; i < 6; ++i) {
    api::JogadorSala l;
    l.nome = "P" + std::to_string(i);
    l.equipa = i < 3 ? "laranja" : "azul";
    if (i == 0 || i == 3) {
      l.jid = 100 + i;
      // The definition holds only the SHA-256 of the ticket, while the player presents the plain
      // text "b0". The bots get neither an id nor a ticket, so nobody can connect in their place.
      l.bilhete = sha256Hex("b" + std::to_string(i));
    }
    d.jogadores.push_back(l);
  }
  // Only player 0 has a card. The power in the ini frame and the comparison of casual and
  // competitive damage both depend on it.
  d.jogadores[0].eq = {{"arma", 202005}};
  return d;
}

// Times in seconds, short enough to run a whole match in a test: at most 5 of waiting, 1 of
// countdown, 3 of play, and a cut after 2 without a frame.
RegrasSala regrasTeste() {
  RegrasSala r;
  r.espera = 5;
  r.contagem = 1;
  r.duracao = 3;
  r.inativo = 2;
  return r;
}

// Builds one input frame of n equal samples numbered upwards from primeira: amostras(1, 2, 1, 0)
// holds samples 1 and 2, both moving right. A test must carry on the numbering itself, since a
// number already used is not taken again.
std::string amostras(std::int64_t primeira, int n, double mx, double my, double ax = 1, double ay = 0) {
  Json e = Json::array();
  for (int i = 0; i < n; ++i)
    e.push_back({{"s", primeira + i}, {"mx", mx}, {"my", my}, {"ax", ax}, {"ay", ay}, {"f", false}});
  return json::escrever(Json{{"t", "in"}, {"e", e}});
}

// A room with both people connected and its match running.
struct EmJogo {
  // With both people connected the room has no one to wait for, so running just past the countdown
  // is enough to reach the match. The room is given references to a and b, which are declared
  // before it and so outlive it.
  explicit EmJogo(RegrasSala r = regrasTeste()) : sala(definicao(), r, 0) {
    sala.ligar(0, a, t);
    sala.ligar(3, b, t);
    ate(r.contagem + 0.01);
  }
  // Advances in steps of a frame, the players pinging so they are not cut.
  void ate(double fim) {
    // Only the clock moves here, at 120 calls a second, and nothing is sent. A run longer than the
    // idle limit needs manter or other frames in between, or both players are cut. The clock can
    // end up to one step past fim.
    while (t < fim) {
      t += 1.0 / 120;
      sala.avancar(t);
    }
  }
  // Sends one ping for each player at the current time. They count towards the limit of frames a
  // second like any other frame.
  void manter() {
    sala.receber(a, R"({"t":"ping","c":1})", t);
    sala.receber(b, R"({"t":"ping","c":1})", t);
  }
  SaidaTeste a;
  SaidaTeste b;
  double t = 0;
  Sala sala;
};

TEST(Sala, AMatchRunsFromWaitingToTheEndFrameWithTheLobbysBoxes) {
  Sala sala(definicao(), regrasTeste(), 0);
  SaidaTeste a;
  SaidaTeste b;
  ASSERT_EQ(sala.soldadoDoBilhete("b0"), 0);
  sala.ligar(0, a, 0);
  // The ini frame is sent inside ligar, without waiting for the room to advance, and is the only
  // one so far.
  ASSERT_EQ(a.frames.size(), 1u);
  const Json& ini = a.frames[0];
  EXPECT_EQ(ini["t"], "ini");
  EXPECT_EQ(ini["eu"], 0);
  EXPECT_EQ(ini["fase"], "espera");
  EXPECT_EQ(ini["mapa"], 1);
  ASSERT_EQ(ini["jogadores"].size(), 6u);
  const auto lido = ps::Ini::de(ini);
  ASSERT_TRUE(lido);
  EXPECT_EQ(lido->jogadores[0].jid, 100);
  EXPECT_EQ(lido->jogadores[0].eq.at("arma"), 202005);
  EXPECT_GT(lido->jogadores[0].poder, 0);  // a weapon card with bonuses
  EXPECT_EQ(lido->jogadores[0].vidaMax, sala.partida().soldados[0].loadout.vidaMax);
  EXPECT_EQ(lido->jogadores[1].jid, std::nullopt);
  EXPECT_EQ(lido->jogadores[4].equipa, Equipa::azul);

  // One person missing: the room waits.
  sala.avancar(1);
  EXPECT_EQ(sala.fase(), Fase::espera);
  sala.ligar(3, b, 1);
  // The room changes phase only when it advances, so the second player's arrival at 1 shows in
  // this call, which starts the countdown of 1 second.
  sala.avancar(1.01);
  ASSERT_EQ(sala.fase(), Fase::contagem);
  ASSERT_TRUE(a.ultimo("contagem"));
  EXPECT_EQ((*a.ultimo("contagem"))["s"], 1.0);
  EXPECT_TRUE(b.ultimo("contagem"));

  double t = 1.01;
  int tiques = 0;
  const auto ate = [&](double fim) {
    while (t < fim) {
      t += 1.0 / 120;
      sala.avancar(t);
      if (++tiques % 12 == 0) {  // pinged ten times a second, as a client would (every 2 s) or more
        sala.receber(a, R"({"t":"ping","c":5})", t);
        sala.receber(b, R"({"t":"ping","c":5})", t);
      }
    }
  };
  // The countdown began at 1.01 and lasts 1 second, so it has ended by 2.05.
  ate(2.05);
  ASSERT_EQ(sala.fase(), Fase::jogo);
  EXPECT_TRUE(a.ultimo("comeca"));
  sala.receber(a, amostras(1, 2, 1, 0), t);
  // Counted before the second starts, so that snapshots already sent are left out of the rate.
  const std::size_t antes = a.doTipo("e").size();
  ate(3.05);
  // One second of snapshots at 30 a second, each with every soldier's row; the samples are acknowledged.
  EXPECT_NEAR(static_cast<double>(a.doTipo("e").size() - antes), 30, 1);
  const Json& e = *a.ultimo("e");
  EXPECT_EQ(e["s"].size(), 6u);
  EXPECT_EQ(e["ack"], 2);
  // Each player gets its own acknowledgement: b has sent no samples, so it stays at 0 while a is
  // told 2.
  EXPECT_EQ(b.ultimo("e")->at("ack"), 0);
  EXPECT_EQ(a.ultimo("pong")->at("c"), 5);

  // The match began shortly after 2 and lasts 3 seconds, so by 6 it is over and the room is
  // waiting for the lobby.
  ate(6);
  ASSERT_EQ(sala.fase(), Fase::resultado);
  EXPECT_FALSE(a.ultimo("fim"));  // only once the lobby has answered
  const auto resultado = sala.resultadoPorPublicar();
  ASSERT_TRUE(resultado);
  // The result is handed out once. A second call gives nothing, so a caller that asks on every
  // turn does not publish the match twice.
  EXPECT_FALSE(sala.resultadoPorPublicar());
  EXPECT_EQ(resultado->sala, "s1-00000000000000aa");
  // Only people are in the result, so the indices differ from the soldiers': entry 1 is the player
  // with id 103, who is soldier 3.
  ASSERT_EQ(resultado->jogadores.size(), 2u);
  EXPECT_EQ(resultado->jogadores[0].jid, 100);
  EXPECT_EQ(resultado->jogadores[1].jid, 103);
  EXPECT_TRUE(resultado->jogadores[0].ficou);
  const Partida& p = sala.partida();
  EXPECT_EQ(resultado->pontos[0], p.placar.at(Equipa::laranja));
  EXPECT_EQ(resultado->vencedor.has_value(), p.vencedor.has_value());
  EXPECT_EQ(resultado->jogadores[1].mortes, p.soldados[3].mortes);

  // The lobby's answer is what ends the room: it sends the end frames and closes both connections.
  // Boxes are given for id 100 alone, so the other player's frame has no caixas field at all
  // instead of an empty one.
  sala.resultadoPublicado(api::CaixasResultado{{{100, Json{{"ganhas", 2}}}}});
  EXPECT_EQ(sala.fase(), Fase::fim);
  const Json* fimA = a.ultimo("fim");
  const Json* fimB = b.ultimo("fim");
  ASSERT_TRUE(fimA && fimB);
  EXPECT_EQ((*fimA)["caixas"], (Json{{"ganhas", 2}}));
  EXPECT_FALSE(fimB->contains("caixas"));
  EXPECT_EQ((*fimA)["tabela"].size(), 6u);
  EXPECT_EQ(a.fechada, fechoNormal);
  EXPECT_EQ(b.fechada, fechoNormal);
}

TEST(Sala, NobodyComingStillStartsAfterTheWait) {
  Sala sala(definicao(), regrasTeste(), 0);
  sala.avancar(4.9);
  EXPECT_EQ(sala.fase(), Fase::espera);
  // The limit is inclusive: at 4.9 the room still waits and at exactly 5 it starts the countdown.
  sala.avancar(5);
  EXPECT_EQ(sala.fase(), Fase::contagem);
  SaidaTeste tarde;
  sala.avancar(5.4);
  sala.ligar(3, tarde, 5.4);
  EXPECT_EQ(tarde.frames[0]["fase"], "contagem");
  // The countdown of 1 second began at 5, so someone connecting at 5.4 is told 0.6, the time left
  // and not the whole length.
  EXPECT_NEAR(tarde.frames[0]["contagem"].get<double>(), 0.6, 1e-9);
}

// What a sample turns into for the soldier: movement at most 1 long, a unit aim or none.
TEST(Sala, SamplesAreCheckedBeforeTheyDriveASoldier) {
  struct Caso {
    const char* nome;
    std::string frame;
    std::int64_t numero;          // the sample's number
    std::optional<V2> movimento;  // none: the sample is not taken
    std::optional<V2> mira;
  };
  EmJogo j;
  std::int64_t s = 0;
  // Each call takes the next sample number. The parts of a braced list are evaluated in order, so
  // the s written after a call in the table below is the number that call has just used.
  const auto uma = [&](const std::string& campos) {
    return R"({"t":"in","e":[{"s":)" + std::to_string(++s) + "," + campos + "}]}";
  };
  // A movement of (30, 40) is 50 long and becomes (0.6, 0.8), while (0, -0.25) is already short
  // enough and stays. Squaring 1e308 would overflow, yet the direction must survive. An aim of
  // (0.0005, 0.0005) is about 0.0007 long, too short to give a direction, so it counts as none.
  const Caso casos[] = {
      {"long move", uma(R"("mx":30,"my":40,"ax":0,"ay":2)"), s, V2{0.6, 0.8}, V2{0, 1}},
      {"huge numbers", uma(R"("mx":1e308,"my":1e308,"ax":-1e308,"ay":0)"), s,
       V2{std::sqrt(0.5), std::sqrt(0.5)}, V2{-1, 0}},
      {"zero aim", uma(R"("mx":0.5,"my":0,"ax":0,"ay":0)"), s, V2{0.5, 0}, std::nullopt},
      {"tiny aim", uma(R"("mx":0,"my":0,"ax":0.0005,"ay":0.0005)"), s, V2{0, 0}, std::nullopt},
      {"aim made unit", uma(R"("mx":0,"my":-0.25,"ax":3,"ay":4)"), s, V2{0, -0.25}, V2{0.6, 0.8}},
      {"text number", uma(R"("mx":"1","my":0,"ax":1,"ay":0)"), s, std::nullopt, std::nullopt},
      {"fractional number", R"({"t":"in","e":[{"s":1.5,"mx":1,"my":0,"ax":1,"ay":0}]})", 0, std::nullopt,
       std::nullopt},
      {"repeated number", R"({"t":"in","e":[{"s":1,"mx":1,"my":0,"ax":1,"ay":0}]})", 0, std::nullopt,
       std::nullopt},
      {"samples not a list", R"({"t":"in","e":{"s":99}})", 0, std::nullopt, std::nullopt},
      {"not json", "{\"t\":\"in\",", 0, std::nullopt, std::nullopt},
      {"deeply nested", std::string(10000, '[') + std::string(10000, ']'), 0, std::nullopt, std::nullopt},
  };
  for (const Caso& c : casos) {
    // The acknowledgement moves only when a sample is applied, so comparing it with this value
    // shows whether the frame was taken. The eight advances below are four steps of the match,
    // which hold two sample slots.
    const auto ackAntes = j.sala.ack(0);
    j.manter();
    j.sala.receber(j.a, c.frame, j.t);
    // Up to the step that applies it (a sample slot comes every second step), or two slots.
    for (int k = 0; k < 8 && j.sala.ack(0) == ackAntes; ++k) j.ate(j.t + 1.0 / 120);
    const Soldado& sol = j.sala.partida().soldados[0];
    // A refused sample must leave the acknowledgement where it was, even when its number is new,
    // as with the text number.
    if (!c.movimento) {
      EXPECT_EQ(j.sala.ack(0), ackAntes) << c.nome;
      continue;
    }
    EXPECT_EQ(j.sala.ack(0), c.numero) << c.nome;
    ASSERT_TRUE(sol.comando) << c.nome;
    EXPECT_NEAR(sol.comando->movimento.x, c.movimento->x, 1e-9) << c.nome;
    EXPECT_NEAR(sol.comando->movimento.y, c.movimento->y, 1e-9) << c.nome;
    EXPECT_EQ(sol.comando->mira.has_value(), c.mira.has_value()) << c.nome;
    if (c.mira && sol.comando->mira) {
      EXPECT_NEAR(sol.comando->mira->x, c.mira->x, 1e-9) << c.nome;
      EXPECT_NEAR(sol.comando->mira->y, c.mira->y, 1e-9) << c.nome;
    }
  }
  // Bad samples are dropped one by one; not even the unreadable frames cost the player the
  // connection.
  EXPECT_FALSE(j.a.fechada);
}

// A client sending four times the real rate gets no more samples applied than real time allows, however
// they are batched; the soldier moves no faster for it.
TEST(Sala, NoMoreSamplesThanRealTimeAllows) {
  // The same rate in small and large batches: 4 samples every 1/30 of a second, or 64 about every
  // half second. A check on frames alone would not notice the second.
  for (const int porFrame : {4, 64}) {
    EmJogo j;
    std::int64_t s = 1;
    const double inicio = j.t;
    const auto x0 = j.sala.partida().soldados[0].pos.x;
    // 120 samples a second, for two seconds.
    while (j.t < inicio + 2) {
      j.sala.receber(j.a, amostras(s, porFrame, 1, 0), j.t);
      s += porFrame;
      j.ate(j.t + porFrame / 120.0);
      j.sala.receber(j.b, R"({"t":"ping","c":1})", j.t);
    }
    const double folga = regrasTeste().folgaAmostras;
    // Real time allows 30 samples a second, so 60 in two seconds, plus the slack the rules grant
    // and one for rounding. The client sent about 240.
    EXPECT_LE(j.sala.aplicadas(0), 2 * 30 + folga + 1) << porFrame;
    if (porFrame == 4) {
      EXPECT_GE(j.sala.aplicadas(0), 2 * 30 - 8);  // the honest rate is all taken
    }
    const Soldado& sol = j.sala.partida().soldados[0];
    if (sol.vivo()) {
      // The distance allowed is two seconds at full speed plus 4 samples of slack, 4/30 of a
      // second, and one unit of tolerance. A soldier that is dead at the end is not measured.
      EXPECT_LE(sol.pos.x - x0, sol.loadout.velocidade * (2 + 4.0 / 30) + 1) << porFrame;
    }
    EXPECT_FALSE(j.a.fechada) << porFrame;
  }
}

// However late its samples come, each moves the soldier once, as the client's prediction assumes.
TEST(Sala, LateSamplesMoveTheSoldierExactlyOnceEach) {
  // No countdown and a match of 30 seconds, so the end does not come while samples are still due.
  EmJogo j(RegrasSala{.espera = 5, .contagem = 0, .duracao = 30, .inativo = 5});
  // A reference into the room's match, so it shows the current position on every read, while
  // esperado below is a copy of the starting point.
  const Soldado& sol = j.sala.partida().soldados[0];
  V2 esperado = sol.pos;
  std::int64_t s = 1;
  for (int lote = 0; lote < 12; ++lote) {
    // Batches of two at 15 a second; batches 4 and 5 come together, 200 ms late.
    if (lote != 4) {
      // Batch 4 sends nothing and batch 5 sends 4 samples, its own two and the missing ones. All
      // twelve rounds together give 24 samples, so s ends at 25.
      j.sala.receber(j.a, amostras(s, lote == 5 ? 4 : 2, 0.6, 0.8), j.t);
      s += lote == 5 ? 4 : 2;
    }
    j.ate(j.t + (lote == 4 ? 0.2 : 1.0 / 15));
    j.sala.receber(j.b, R"({"t":"ping","c":1})", j.t);
  }
  // Time for the room to work through samples still in its queue before the position is compared.
  j.ate(j.t + 0.5);
  ASSERT_EQ(j.sala.ack(0), s - 1);
  ASSERT_EQ(sol.mortes, 0);  // the seed and the samples are fixed: so is the outcome
  // Works out the path with the match's own movement function, one call per step and walls
  // included. A sample lost or applied twice would leave the soldier in another place.
  for (std::int64_t k = 1; k < s; ++k)
    for (int passo = 0; passo < passosPorAmostra; ++passo)
      esperado = Partida::mover(esperado, {0.6, 0.8}, sol.loadout.velocidade, 1.0 / passosPorSegundo,
                                j.sala.partida().paredes);
  EXPECT_NEAR(sol.pos.x, esperado.x, 1e-9);
  EXPECT_NEAR(sol.pos.y, esperado.y, 1e-9);
}

TEST(Sala, AFloodOfFramesIsCut) {
  EmJogo j;
  // The clock stands still, so every ping falls in the same second. The 200 only bounds the loop
  // if the cut never comes.
  for (int i = 0; i < 200 && !j.a.fechada; ++i) j.sala.receber(j.a, R"({"t":"ping","c":1})", j.t);
  EXPECT_EQ(j.a.fechada, fechoAbuso);
  // Pings up to the limit are still answered, and the ones past it are not, so a flood does not
  // produce an equal flood of answers.
  EXPECT_LE(j.a.doTipo("pong").size(), static_cast<std::size_t>(regrasTeste().framesPorSegundo) + 1);
  EXPECT_FALSE(j.sala.partida().soldados[0].comando);  // a bot plays on
  // The other player goes on as before.
  j.manter();
  j.ate(j.t + 0.2);
  EXPECT_FALSE(j.b.fechada);
}

TEST(Sala, TheSameTicketReconnectsInTheCurrentPhase) {
  EmJogo j;
  j.sala.receber(j.a, amostras(1, 6, 1, 0), j.t);
  j.ate(j.t + 0.5);
  SaidaTeste nova;
  // Connecting to a place already taken replaces its connection: the old one is closed with a
  // final code and the new one gets an ini frame for the phase the room is in.
  j.sala.ligar(0, nova, j.t);
  EXPECT_EQ(j.a.fechada, fechoDefinitivo);
  ASSERT_FALSE(nova.frames.empty());
  EXPECT_EQ(nova.frames[0]["t"], "ini");
  EXPECT_EQ(nova.frames[0]["fase"], "jogo");
  EXPECT_EQ(nova.frames[0]["eu"], 0);
  // The client numbers its samples from 1 again; the old connection counts for nothing any more.
  j.sala.receber(j.a, R"({"t":"ping","c":1})", j.t);
  EXPECT_FALSE(j.a.ultimo("pong"));
  // The first connection had sent samples 1 to 6, so an acknowledgement of 2 is possible only if
  // connecting again restarts the count. Otherwise these two would be dropped as repeats.
  j.sala.receber(nova, amostras(1, 2, 0, 1), j.t);
  j.ate(j.t + 0.1);
  EXPECT_EQ(j.sala.ack(0), 2);
  EXPECT_EQ(nova.ultimo("e")->at("ack"), 2);
}

TEST(Sala, ASilentPlayerIsCutAndItsSoldierPlaysOnAsABot) {
  EmJogo j(RegrasSala{.espera = 5, .contagem = 0, .duracao = 30, .inativo = 2});
  // The last frame a ever sends. From here only b pings, so the silence is counted from inicio: a
  // is still connected at about 1.9 seconds and cut by 2.2, on either side of the limit of 2.
  j.sala.receber(j.a, amostras(1, 2, 0, 0), j.t);
  const double inicio = j.t;
  while (j.t < inicio + 1.9) {
    j.ate(j.t + 0.1);
    j.sala.receber(j.b, R"({"t":"ping","c":1})", j.t);
  }
  EXPECT_FALSE(j.a.fechada);
  ASSERT_TRUE(j.sala.partida().soldados[0].comando);
  while (j.t < inicio + 2.2) {
    j.ate(j.t + 0.1);
    j.sala.receber(j.b, R"({"t":"ping","c":1})", j.t);
  }
  EXPECT_EQ(j.a.fechada, fechoInativo);
  EXPECT_FALSE(j.b.fechada);
  EXPECT_FALSE(j.sala.partida().soldados[0].comando);
  // V2 is copied here on purpose, since a reference would follow the soldier and the distance
  // would be zero.
  const V2 antes = j.sala.partida().soldados[0].pos;
  for (int i = 0; i < 20; ++i) {
    j.ate(j.t + 0.1);
    j.sala.receber(j.b, R"({"t":"ping","c":1})", j.t);
  }
  const V2 depois = j.sala.partida().soldados[0].pos;
  EXPECT_GT(std::hypot(depois.x - antes.x, depois.y - antes.y), 10);  // the bot walks
  // The transport reports the end of the connection later: nothing changes.
  j.sala.desligar(j.a);
  EXPECT_FALSE(j.b.fechada);
}

TEST(Sala, WrongTicketsAndForeignRoomsAreRefused) {
  ConfigSalas cfg;
  cfg.capacidade = 2;
  cfg.regras = regrasTeste();
  Salas salas(cfg);
  api::SalaAtribuida outra = definicao();
  outra.sala = "s2-00000000000000aa";
  api::SalaAtribuida segunda = definicao();
  segunda.sala = "s1-00000000000000bb";
  api::SalaAtribuida terceira = definicao();
  terceira.sala = "s1-00000000000000cc";
  // Five rooms are offered and two taken: the first, and segunda. The one with prefix s2 belongs
  // to another server, the repeat is already known, and terceira finds both places full.
  EXPECT_EQ(salas.receber(api::SalasNovas{{definicao(), outra, definicao(), segunda, terceira}}, 0), 2);
  EXPECT_EQ(salas.numero(), 2u);
  const api::RegistoSala registo = salas.registo();
  EXPECT_EQ(registo.toJson(), (api::RegistoSala{"s1", "", 2, 2}.toJson()));

  for (const auto& [sala, bilhete] : std::vector<std::pair<std::string, std::string>>{
           {"s1-00000000000000aa", "b1"},  // a bot's place has no ticket
           {"s1-00000000000000aa", ""},
           {"s1-00000000000000aa", sha256Hex("b0")},  // the hash itself is not the ticket
           {"s1-00000000000000bb", "nope"},
           {"s1-00000000000000cc", "b0"}}) {
    SaidaTeste s;
    // terceira was never taken, so even a ticket that would fit its definition is refused. Every
    // refusal looks the same to the client: a final close with no frame before it.
    EXPECT_FALSE(salas.ligar(sala, bilhete, s, 0)) << sala << " " << bilhete;
    EXPECT_EQ(s.fechada, fechoDefinitivo);
    EXPECT_TRUE(s.frames.empty());
  }
  SaidaTeste certa;
  // After all the refusals the right ticket still opens its place, and "b3" leads to soldier 3.
  EXPECT_TRUE(salas.ligar("s1-00000000000000bb", "b3", certa, 0));
  EXPECT_EQ(certa.frames.at(0)["eu"], 3);
}

TEST(Sala, ARoomIsPlayedOnceAndDroppedAfterItsEndFrame) {
  ConfigSalas cfg;
  cfg.regras = regrasTeste();
  Salas salas(cfg);
  ASSERT_EQ(salas.receber(api::SalasNovas{{definicao()}}, 0), 1);
  double t = 0;
  std::vector<api::ResultadoSala> resultados;
  // Nobody connects, so the match is played by bots after 5 seconds of waiting, 1 of countdown and
  // 3 of play. The limit of 60 simulated seconds only stops the loop if no result ever comes.
  while (resultados.empty() && t < 60) {
    t += 1.0 / 60;
    salas.avancar(t);
    resultados = salas.resultados();
  }
  ASSERT_EQ(resultados.size(), 1u);
  EXPECT_TRUE(salas.resultados().empty());
  // With no boxes to hand out the room still ends, and the next advance removes it.
  salas.publicado(resultados[0].sala, std::nullopt);
  salas.avancar(t + 0.1);
  EXPECT_EQ(salas.numero(), 0u);
  // The room is gone but its id is remembered: the same offer is turned down although there is
  // space again.
  EXPECT_EQ(salas.receber(api::SalasNovas{{definicao()}}, t), 0);  // the same room again is not replayed
  EXPECT_EQ(salas.numero(), 0u);
}

// The seed and the commands of every step replay the match exactly.
TEST(Sala, TheRecordedSeedAndCommandsReplayTheMatch) {
  EmJogo j;
  std::int64_t s = 1;
  const double inicio = j.t;
  while (j.sala.fase() == Fase::jogo) {
    const double k = j.t - inicio;
    // The commands change with time, so a replay that was one step out would drift from the real
    // match. Some movements are longer than 1 and get shortened, but what is recorded is the
    // command the soldier was given.
    j.sala.receber(j.a, amostras(s, 2, std::cos(k), std::sin(3 * k), -1, std::sin(k)), j.t);
    j.sala.receber(j.b, amostras(s, 2, -1, std::cos(2 * k), 1, 0.2), j.t);
    s += 2;
    j.ate(j.t + 1.0 / 15);
  }
  const Gravacao& g = j.sala.gravacao();
  // The clock reaches zero on the 180th step or, by rounding, the one after.
  ASSERT_NEAR(static_cast<double>(g.passos.size()), 3.0 * passosPorSegundo, 1);
  // Must be built from the same definition and duration as the room, since the seed, the map and
  // the cards all come from there.
  Partida p = partidaDe(definicao(), regrasTeste().duracao);
  for (const auto& comandos : g.passos) {
    for (int i = 0; i < 6; ++i) {
      // An empty entry means a bot drove the soldier in that step. The command has to be let go,
      // or the one from the step before would stay in force.
      if (comandos[i])
        p.setComando(i, *comandos[i]);
      else
        p.largarComando(i);
    }
    // The step length has to be the very same value the room uses, because the positions below are
    // compared exactly, with no tolerance.
    p.update(1.0 / passosPorSegundo);
  }
  const Partida& real = j.sala.partida();
  EXPECT_EQ(p.placar, real.placar);
  EXPECT_EQ(p.estado, EstadoPartida::terminada);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(p.soldados[i].pos, real.soldados[i].pos) << i;
    EXPECT_EQ(p.soldados[i].vida, real.soldados[i].vida) << i;
    EXPECT_EQ(p.soldados[i].abates, real.soldados[i].abates) << i;
  }
}

TEST(Sala, CompetitiveMatchesIgnoreCardBonuses) {
  const Partida casual = partidaDe(definicao("casual"), 180);
  const Partida competitiva = partidaDe(definicao("competitivo"), 180);
  // The same card raises or lowers soldier 0's damage in a casual match only; soldier 1 has no
  // card and shows the plain base value.
  EXPECT_NE(casual.soldados[0].loadout.dano, competitiva.soldados[0].loadout.dano);
  EXPECT_EQ(competitiva.soldados[1].loadout.dano, loadoutBase.dano);
  EXPECT_EQ(competitiva.soldados[0].nome, "P0");
  EXPECT_FALSE(competitiva.soldados[0].humano);
}

}  // namespace
}  // namespace skirmara::sala

namespace skirmara::sala {
namespace {

TEST(OpcoesSala, TheCommandLineIsReadStrictly) {
  // The three options the program cannot do without. Everything checked right after the first
  // reading is therefore a default.
  const std::vector<std::string> base{
      "--listen", "127.0.0.1:0", "--lobby", "http://127.0.0.1:8080", "--secret", "s"};
  const LeituraOpcoes boa = lerOpcoes(base);
  ASSERT_TRUE(boa.opcoes) << boa.erro;
  EXPECT_EQ(boa.opcoes->salas.id, "s1");
  EXPECT_EQ(boa.opcoes->salas.capacidade, 50);
  EXPECT_EQ(boa.opcoes->lobby.porta, "8080");
  EXPECT_EQ(boa.opcoes->salas.regras.duracao, regras::duracaoPartida);
  EXPECT_TRUE(boa.opcoes->salas.endereco.empty());

  // Adds options after the base ones. A repeated option overrides the earlier one, which is how
  // the lobby's address is replaced in the next call.
  auto com = [&](std::vector<std::string> mais) {
    std::vector<std::string> a = base;
    a.insert(a.end(), mais.begin(), mais.end());
    return lerOpcoes(a);
  };
  // With --agones the capacity is 1 instead of 50. The brackets around an IPv6 host are removed,
  // and "/base/" loses its final slash.
  const auto agones =
      com({"--agones", "--id", "ab12", "--lobby", "http://[::1]:9/base/", "--match-seconds", "2.5"});
  ASSERT_TRUE(agones.opcoes) << agones.erro;
  EXPECT_EQ(agones.opcoes->salas.capacidade, 1);
  EXPECT_EQ(agones.opcoes->lobby.host, "::1");
  EXPECT_EQ(agones.opcoes->lobby.base, "/base");
  EXPECT_EQ(agones.opcoes->salas.regras.duracao, 2.5);

  // Each entry is added to a valid line, so it alone is the reason for the refusal. The second id
  // has 17 characters. Port 0 is refused for the lobby although --listen accepts it. The bare
  // --secret has to end the line to be without a value.
  const std::vector<std::vector<std::string>> mas = {{"--id", "S1"},
                                                     {"--id", "abcdefghijklmnopq"},
                                                     {"--lobby", "https://lobby"},
                                                     {"--lobby", "http://"},
                                                     {"--lobby", "http://h:0"},
                                                     {"--listen", "127.0.0.1"},
                                                     {"--capacity", "0"},
                                                     {"--match-seconds", "0"},
                                                     {"--idle-seconds", "-1"},
                                                     {"--idle-seconds", "x"},
                                                     {"--public-address", "h"},
                                                     {"--frobnicate"},
                                                     {"--secret", ""},
                                                     {"--secret"}};
  for (const auto& m : mas) EXPECT_FALSE(com(m).opcoes) << m[0] << " " << (m.size() > 1 ? m[1] : "");
  EXPECT_FALSE(lerOpcoes({"--listen", "127.0.0.1:0", "--lobby", "http://h:1"}).opcoes);  // no secret
  // Help is recognised although none of the required options is there.
  EXPECT_TRUE(lerOpcoes({"--help"}).ajuda);
}

}  // namespace
}  // namespace skirmara::sala
