// Replays: recording a training match, the file form and its refusals, playing and seeking, the folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "logic/arquivo_replays.h"
#include "logic/catalogo.h"
#include "logic/replay.h"
#include "logic/treino.h"

namespace skirmara {
namespace {

// Everything that decides what comes next, bit for bit.
std::vector<double> estado(const Partida& p) {
  // The list sizes go in beside the scalars, so a missing bullet or kill shows up as a difference
  // too. The result holds copies, so it stays valid after the match has moved on.
  std::vector<double> v{p.tempo,
                        p.tempoRestante,
                        static_cast<double>(p.placar.at(Equipa::laranja)),
                        static_cast<double>(p.placar.at(Equipa::azul)),
                        static_cast<double>(p.balas.size()),
                        static_cast<double>(p.ultimosAbates.size()),
                        static_cast<double>(p.mapa())};
  for (const Soldado& s : p.soldados) {
    for (double x :
         {s.pos.x, s.pos.y, s.dir.x, s.dir.y, s.vida, s.recarga, s.renascerEm, s.protecao, s.pensar})
      v.push_back(x);
    v.push_back(s.abates);
    v.push_back(s.mortes);
  }
  // Bullets are appended in list order, so two matches with the same bullets in another order
  // count as different. The values behind the pointers are copied, never the addresses, which
  // differ between runs.
  for (const auto& b : p.balas)
    for (double x : {b->pos.x, b->pos.y, b->vel.x, b->vel.y, b->alcance}) v.push_back(x);
  return v;
}

// A player who wanders, turns and fires in bursts, on an uneven frame clock with a few long and empty
// frames, as a real desktop gives.
struct Jogador {
  // The fixed seed repeats the same play in every run. Raw remainders are used instead of the
  // library's distributions, whose results may differ between standard libraries.
  std::mt19937_64 g{7};
  double dt() {
    const int r = static_cast<int>(g() % 100);
    if (r == 0) return 0;
    if (r == 1) return 0.2;  // a stall: the match takes 0.05 of it
    // Usual frames last from 16 to just under 17.5 ms in whole nanoseconds; a draw of 1234567, for
    // example, gives 0.017234567 s.
    return static_cast<double>(16'000'000 + g() % 1'500'000) / 1e9;
  }
  // Inputs keep their value until a draw changes them, so many steps repeat the previous command.
  // Call it before update, since the step uses what is set here. Movement takes -1, 0 or 1 on each
  // axis, including standing still and diagonals.
  void mexer(Partida& p) {
    if (g() % 20 == 0) p.movimento = V2{static_cast<double>(g() % 3) - 1, static_cast<double>(g() % 3) - 1};
    if (g() % 3 == 0) p.mira = V2{std::cos(static_cast<double>(g() % 628) / 100), 0.5};
    if (g() % 15 == 0) p.aDisparar = !p.aDisparar;
  }
};

// The configuration is the same for each caller, so the matches differ only by seed and by the
// inputs given.
FonteTreino fonteTreino(std::uint64_t semente) {
  ConfigTreino config;
  config.equipamento = catalogo::equipamentoAtivo(nullptr, false);
  return FonteTreino(config, Cosmetico{}, semente);
}

TEST(Replay, ARecordedTrainingMatchPlaysBackStepForStep) {
  std::vector<Replay> gravados;
  FonteTreino fonte = fonteTreino(42);
  // The recorder is registered before the match begins, so its first step is included. The replay
  // arrives by reference and is copied into the vector to outlive the callback.
  fonte.gravar("9.9.9", [&](const Replay& r) { gravados.push_back(r); });
  fonte.novaPartida();
  Jogador jogador;
  std::vector<std::vector<double>> aoVivo;
  // Inputs first, then the step, then the state: aoVivo[i] is therefore the state after i + 1
  // steps, the order in which playback is compared below.
  while (fonte.partida().estado == EstadoPartida::aJogar) {
    jogador.mexer(fonte.partida());
    fonte.update(jogador.dt());
    aoVivo.push_back(estado(fonte.partida()));
  }
  const Partida& fim = fonte.partida();
  ASSERT_EQ(gravados.size(), 1u) << "handed over once, when it ended";
  const Replay& r = gravados[0];
  EXPECT_TRUE(r.terminada);
  EXPECT_EQ(r.placar, fim.placar);
  EXPECT_EQ(r.versaoJogo, "9.9.9");
  // Each update gives exactly one recorded step, even a frame of zero length, so both lists can be
  // walked with one index.
  ASSERT_EQ(r.passos.size(), aoVivo.size());
  // Guards the test itself: a match without kills would leave deaths, respawns and scoring out of
  // the comparison.
  ASSERT_GT(fim.placar.at(Equipa::laranja) + fim.placar.at(Equipa::azul), 5) << "a match with kills";

  // Through the file, as the Replays screen reads it.
  const std::vector<std::uint8_t> bytes = replay::escrever(r);
  Reproducao rep(replay::ler({reinterpret_cast<const char*>(bytes.data()), bytes.size()}));
  // Comparing after each step makes the failure name the first one that diverges, not just a
  // different ending.
  for (std::size_t i = 0; i < aoVivo.size(); ++i) {
    rep.avancar();
    ASSERT_EQ(estado(rep.partida()), aoVivo[i]) << "step " << i;
  }
  EXPECT_EQ(rep.partida().vencedor, fim.vencedor);
  EXPECT_EQ(rep.partida().estado, EstadoPartida::terminada);
  // Names are not part of the compared state, so they are checked here, together with the kills
  // and deaths stored beside each soldier in the replay.
  for (std::size_t i = 0; i < fim.soldados.size(); ++i) {
    EXPECT_EQ(rep.partida().soldados[i].nome, fim.soldados[i].nome);
    EXPECT_EQ(r.soldados[i].abates, fim.soldados[i].abates);
    EXPECT_EQ(r.soldados[i].mortes, fim.soldados[i].mortes);
  }
}

TEST(Replay, LeftAndReplacedMatchesAreHandedOverToo) {
  std::vector<Replay> gravados;
  FonteTreino fonte = fonteTreino(5);
  fonte.gravar("1", [&](const Replay& r) { gravados.push_back(r); });
  fonte.novaPartida();
  fonte.novaPartida();  // no step played: nothing to keep
  for (int i = 0; i < 30; ++i) fonte.update(0.016);
  fonte.novaPartida();  // "Play again" after leaving it unfinished
  for (int i = 0; i < 10; ++i) fonte.update(0.016);
  fonte.fechar();
  // Closing twice must not hand the same match over again, which the count of two below confirms:
  // three matches were started and one had no steps.
  fonte.fechar();
  ASSERT_EQ(gravados.size(), 2u);
  EXPECT_FALSE(gravados[0].terminada);
  EXPECT_EQ(gravados[0].passos.size(), 30u);
  EXPECT_EQ(gravados[1].passos.size(), 10u);
  // The source was built from a single seed, yet each match must record its own, or playback of
  // the second would start from the wrong state.
  EXPECT_NE(gravados[0].semente, gravados[1].semente);
}

// A small replay written by hand to exercise the file form: two unlike soldiers, one with
// cosmetics and one with a clan, and steps that change no, one or two commands. The refusal test
// depends on its version text and arena, so changing them moves or alters what that test edits.
Replay exemplo() {
  Replay r;
  r.versaoJogo = "0.1.0";
  r.data = 1'700'000'000;
  r.modo = Modo::competitivo;
  r.tutorial = true;
  r.mapa = 2;
  // Wider than 32 bits, so a seed cut short in the file would not compare equal.
  r.semente = 0xDEADBEEFCAFEull;
  SoldadoReplay a;
  a.humano = true;
  a.nome = "You";
  a.loadout.projeteis = 9;
  a.aparencia.classe = 3;
  a.aparencia.pecas["capacete"] = {2, 4};
  a.cos = Cosmetico{};
  a.abates = 4;
  SoldadoReplay b;
  b.equipa = Equipa::azul;
  b.nome = "Bot \u00e9";
  b.cla = "CLA";
  b.mortes = 4;
  r.soldados = {a, b};
  r.placar = {{Equipa::laranja, 4}, {Equipa::azul, 0}};
  r.terminada = true;
  r.vencedor = Equipa::laranja;
  r.duracao = 1.5;
  r.passos.push_back({0.016, {{0, Comando{{1, 0}, V2{0.25, -3}, true}}}});
  r.passos.push_back({0.016, {}});
  // 0.1 / 3 is no whole number of nanoseconds, yet it must come back exactly, because playback
  // needs the identical step length. Ordinary lengths follow later to show that reading carries on
  // correctly.
  r.passos.push_back({0.1 / 3, {{0, Comando{{1, 0}, std::nullopt, false}}, {1, Comando{{0, -1}, {}, true}}}});
  // A zero-length step whose change is an empty command, which has to stay distinct from a step
  // without changes.
  r.passos.push_back({0, {{1, std::nullopt}}});
  r.passos.push_back({0.017, {}});
  r.passos.push_back({5000, {}});  // past what whole nanoseconds carry here
  r.passos.push_back({0.015, {}});
  return r;
}

// Views the bytes without copying them, so the vector must outlive the view. A temporary passed
// within one expression lasts until that expression ends, which is enough for ler.
std::string_view vista(const std::vector<std::uint8_t>& b) {
  return {reinterpret_cast<const char*>(b.data()), b.size()};
}

TEST(Replay, FileRoundTripKeepsEveryField) {
  const Replay r = exemplo();
  const Replay v = replay::ler(vista(replay::escrever(r)));
  EXPECT_EQ(v.versaoJogo, r.versaoJogo);
  EXPECT_EQ(v.data, r.data);
  EXPECT_EQ(v.modo, r.modo);
  EXPECT_EQ(v.tutorial, r.tutorial);
  EXPECT_EQ(v.mapa, r.mapa);
  EXPECT_EQ(v.semente, r.semente);
  EXPECT_EQ(v.placar, r.placar);
  EXPECT_EQ(v.vencedor, r.vencedor);
  EXPECT_EQ(v.duracao, r.duracao);
  ASSERT_EQ(v.soldados.size(), 2u);
  EXPECT_EQ(v.soldados[0].aparencia.pecas, r.soldados[0].aparencia.pecas);
  EXPECT_EQ(v.soldados[0].loadout.projeteis, 9);
  EXPECT_TRUE(v.soldados[0].cos.has_value());
  EXPECT_EQ(v.soldados[1].nome, "Bot \u00e9");
  EXPECT_EQ(v.soldados[1].cla, "CLA");
  EXPECT_EQ(v.soldados[1].mortes, 4);
  ASSERT_EQ(v.passos.size(), r.passos.size());
  for (std::size_t i = 0; i < r.passos.size(); ++i) {
    // Exact equality is intended: a step length off by the last bit would let the replayed match
    // drift from the recorded one.
    EXPECT_EQ(v.passos[i].dt, r.passos[i].dt) << i;
    ASSERT_EQ(v.passos[i].mudancas.size(), r.passos[i].mudancas.size()) << i;
    for (std::size_t k = 0; k < r.passos[i].mudancas.size(); ++k) {
      const auto& a = v.passos[i].mudancas[k];
      const auto& b = r.passos[i].mudancas[k];
      EXPECT_EQ(a.id, b.id);
      ASSERT_EQ(a.comando.has_value(), b.comando.has_value());
      // An empty command has nothing further to compare, and reading through it would be
      // undefined.
      if (!a.comando) continue;
      EXPECT_EQ(a.comando->movimento.x, b.comando->movimento.x);
      EXPECT_EQ(a.comando->movimento.y, b.comando->movimento.y);
      EXPECT_EQ(a.comando->mira.has_value(), b.comando->mira.has_value());
      if (a.comando->mira) {
        EXPECT_EQ(a.comando->mira->y, b.comando->mira->y);
      }
      EXPECT_EQ(a.comando->aDisparar, b.comando->aDisparar);
    }
  }
  // Reading only the header leaves the steps empty, which is what lets a list of replays avoid
  // unpacking them.
  EXPECT_TRUE(replay::lerCabecalho(vista(replay::escrever(r))).passos.empty());
}

// Rewrites the checksum so a change reaches the checks behind it.
void reselar(std::vector<std::uint8_t>& b) {
  // The last four bytes hold the checksum of everything before them. The buffer needs at least
  // four bytes, or this subtraction wraps around.
  const std::size_t n = b.size() - 4;
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= b[i];
    // Subtracting the low bit from zero gives a mask: a 1 becomes all ones and applies the
    // polynomial, a 0 leaves only the shift. This is the usual bitwise CRC-32, with the register
    // starting at all ones and inverted at the end.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc ^= 0xFFFFFFFFu;
  for (int i = 0; i < 4; ++i) b[n + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
}

// Reads four bytes, lowest first, without a bounds check, so i + 3 must lie inside the buffer. The
// top byte is widened before its shift because 0x80 or more would reach the sign bit of an int.
std::uint32_t lerU32(const std::vector<std::uint8_t>& b, std::size_t i) {
  return static_cast<std::uint32_t>(b[i] | (b[i + 1] << 8) | (b[i + 2] << 16)) |
         (static_cast<std::uint32_t>(b[i + 3]) << 24);
}
void escreverU32(std::vector<std::uint8_t>& b, std::size_t i, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b[i + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
}
// Where the step counts begin: after the magic, the format and the header with its size.
std::size_t passosEm(const std::vector<std::uint8_t>& b) {
  // The header size sits at byte 6 and the header itself starts at byte 10, so a header of 60
  // bytes puts the step counts at byte 70.
  return 10 + lerU32(b, 6);
}

TEST(Replay, RefusesNewerDamagedAndTruncatedFiles) {
  const std::vector<std::uint8_t> bom = replay::escrever(exemplo());
  struct Caso {
    const char* nome;
    std::function<void(std::vector<std::uint8_t>&)> estragar;
    const char* texto;
  };
  // Damage made without resealing must be caught by the magic, the format or the checksum; the
  // resealed cases get past the checksum to the checks behind it. The format is judged first, so a
  // newer file is named as newer even when it is cut to six bytes. Its number is stored low byte
  // first: bytes 0 and 1 read as 256.
  const std::vector<Caso> casos{
      {"empty", [](auto& b) { b.clear(); }, "not a replay"},
      {"other file", [](auto& b) { b[0] = 'P'; }, "not a replay"},
      {"newer format", [](auto& b) { b[4] = 2; }, "newer version of Skirmara (format 2)"},
      {"newer format, cut short", [](auto& b) { b[4] = 0, b[5] = 1, b.resize(6); }, "format 256"},
      {"format 0", [](auto& b) { b[4] = 0; }, "damaged"},
      {"cut after the version", [](auto& b) { b.resize(8); }, "damaged"},
      {"cut in the steps", [](auto& b) { b.resize(b.size() - 9); }, "damaged (checksum)"},
      {"one bit flipped", [](auto& b) { b[b.size() / 2] ^= 0x10; }, "damaged (checksum)"},
      {"a byte more", [](auto& b) { b.push_back(0); }, "damaged (checksum)"},
      {"header size past the end", [](auto& b) { b[9] = 0x7F, reselar(b); }, "damaged (truncated)"},
      {"more steps than the limit",
       [](auto& b) {
         escreverU32(b, passosEm(b), 0xFFFFFFFFu);
         reselar(b);
       },
       "damaged (sizes)"},
      {"unpacked size not the real one",
       [](auto& b) {
         // The second count, four bytes after the first, is the unpacked size. One more than the
         // real value passes as plausible and fails only when the steps are unpacked.
         escreverU32(b, passosEm(b) + 4, lerU32(b, passosEm(b) + 4) + 1);
         reselar(b);
       },
       "damaged (packed steps)"},
      {"packed steps cut, checksum right",
       [](auto& b) {
         // This removes three bytes of the checksum, and resealing then writes a new one over the
         // last four that remain. The packed steps end up three bytes short under a correct
         // checksum.
         b.resize(b.size() - 3);
         reselar(b);
       },
       "damaged (sizes)"},
      {"arena 3",
       [](auto& b) {
         // The sum is byte 26: ten bytes up to the header, one before the text, five of text,
         // eight of date and two flags. A version text of another length in exemplo would shift
         // it.
         b[10 + 1 + 5 + 8 + 2] = 3;  // after the version text "0.1.0", the date and two flags
         reselar(b);
       },
       "arena out of range"},
  };
  for (const Caso& c : casos) {
    // Each case starts from a fresh copy, so one kind of damage does not carry into the next.
    std::vector<std::uint8_t> b = bom;
    c.estragar(b);
    try {
      (void)replay::ler(vista(b));
      ADD_FAILURE() << c.nome << ": accepted";
    } catch (const ErroReplay& e) {
      EXPECT_NE(e.mensagem.find(c.texto), std::string::npos) << c.nome << ": " << e.mensagem;
    }
  }
}

// Seeking must give exactly the state that playing from the start gives, forwards and backwards, across
// kept states and between them.
TEST(Replay, SeekingEqualsPlayingUpToTheStep) {
  std::optional<Replay> r;
  FonteTreino fonte = fonteTreino(11);
  fonte.gravar("1", [&](const Replay& g) { r = g; });
  fonte.novaPartida();
  Jogador jogador;
  // The match may still be running after 3000 steps; fechar below then hands it over unfinished,
  // which is enough for seeking.
  for (int i = 0; i < 3000 && fonte.partida().estado == EstadoPartida::aJogar; ++i) {
    jogador.mexer(fonte.partida());
    fonte.update(jogador.dt());
  }
  fonte.fechar();
  ASSERT_TRUE(r);
  // The interval between kept states is larger than any step count here, so this playback serves
  // as the plain reference. The second one keeps a state every 100 steps and is the one put to the
  // test.
  Reproducao direto(*r, 1 << 30);
  // The state before the first step goes in first, so estados[n] is the state after n steps,
  // matching irPara(n).
  std::vector<std::vector<double>> estados{estado(direto.partida())};
  while (!direto.noFim()) {
    direto.avancar();
    estados.push_back(estado(direto.partida()));
  }
  Reproducao rep(*r, 100);
  std::mt19937 g(3);
  // The fixed targets jump to both ends and then around the kept state at 100, from just before to
  // just after it, with a repeat of 100 and a return to 0. The random ones include the last step
  // through the + 1.
  std::vector<int> alvos{0, rep.passos(), 100, 99, 101, 100, 0};
  for (int i = 0; i < 30; ++i)
    alvos.push_back(static_cast<int>(g() % static_cast<unsigned>(rep.passos() + 1)));
  for (int n : alvos) {
    rep.irPara(n);
    ASSERT_EQ(rep.passo(), n);
    ASSERT_EQ(estado(rep.partida()), estados[static_cast<std::size_t>(n)]) << "step " << n;
  }
  EXPECT_EQ(rep.passoNoTempo(rep.tempoNoPasso(250)), 250);
  // A time far past the end gives the last step instead of an index out of range.
  EXPECT_EQ(rep.passoNoTempo(1e9), rep.passos());
}

TEST(FonteReplay, PlaysAtItsSpeedAndJoinsTheEventsOfAFrame) {
  std::optional<Replay> r;
  FonteTreino fonte = fonteTreino(2);
  fonte.gravar("1", [&](const Replay& g) { r = g; });
  fonte.novaPartida();
  // The trigger stays held for the whole recording, so shots fall on many different steps and not
  // just on the last one of a frame.
  fonte.partida().aDisparar = true;
  for (int i = 0; i < 600; ++i) fonte.update(0.02);
  fonte.fechar();
  ASSERT_TRUE(r);
  FonteReplay f(*r);
  // Speeds are bounded to the range 0.25 to 8, so 100 and 0.1 land on its two ends.
  f.setVelocidade(100);
  EXPECT_EQ(f.velocidade(), 8);
  f.setVelocidade(0.1);
  EXPECT_EQ(f.velocidade(), 0.25);
  f.update(0.1);  // a quarter of 0.1 s: one step of 0.02
  EXPECT_EQ(f.reproducao().passo(), 1);
  f.setVelocidade(8);
  std::size_t disparos = 0;
  f.update(0.1);  // 0.8 s: forty steps more
  EXPECT_EQ(f.reproducao().passo(), 41);
  for (const Evento& e : f.partida().eventos) {
    const auto* d = std::get_if<EvDisparo>(&e);
    // Adds one only for shots owned by soldier 0, since the others may fire within the same frame.
    disparos += d && d->dono == 0;
  }
  EXPECT_GE(disparos, 3u) << "the player's shots of every step of the frame, not of its last step only";
  // While paused the position holds and the events are emptied; otherwise the last shots would be
  // reported again on each frame.
  f.setATocar(false);
  f.update(0.1);
  EXPECT_EQ(f.reproducao().passo(), 41);
  EXPECT_TRUE(f.partida().eventos.empty());
  // Takes seconds, not steps: 5.0 / 0.02 is step 250. One step of tolerance covers the rounding in
  // the summed times.
  f.irPara(5.0);
  EXPECT_NEAR(f.reproducao().passo(), 250, 1);
  f.setATocar(true);
  // About 7 s remain and each call plays up to 0.8 s, so the end is reached early and the
  // remaining calls check that updating there does no harm.
  for (int i = 0; i < 100; ++i) f.update(0.1);
  EXPECT_TRUE(f.reproducao().noFim());
  EXPECT_FALSE(f.aTocar()) << "stops at the end";
}

TEST(ArquivoReplays, KeepsTheNewestFiftyAndListsThemNewestFirst) {
  // A random suffix keeps runs at the same time from sharing a folder, which would upset the
  // counts.
  const auto pasta =
      std::filesystem::temp_directory_path() / ("skirmara-replays-" + std::to_string(std::random_device{}()));
  Replay r = exemplo();
  // All saves share one date, so their order must come from the order of saving. The duration only
  // labels them: of 0 to 52 the oldest three go, leaving 52 first and 3 last.
  for (int i = 0; i < 53; ++i) {
    r.duracao = i;
    arquivo_replays::guardar(pasta, r);
  }
  { std::ofstream(pasta / "000000000000000-000.skr") << "not a replay"; }
  const auto lista = arquivo_replays::listar(pasta);
  ASSERT_EQ(lista.size(), 50u) << "the damaged file is left out";
  EXPECT_EQ(lista.front().cabecalho.duracao, 52);
  EXPECT_EQ(lista.back().cabecalho.duracao, 3);
  // The list carries headers, so the steps are checked by opening the file itself.
  EXPECT_EQ(arquivo_replays::abrir(lista.front().caminho).passos.size(), r.passos.size());
  EXPECT_THROW(arquivo_replays::abrir(pasta / "000000000000000-000.skr"), ErroReplay);
  std::filesystem::remove_all(pasta);
}

}  // namespace
}  // namespace skirmara

namespace skirmara {
namespace {

// The match's own sine and cosine stay within a few ulps of the C library's over the angles of play and far
// beyond, and give the exact values where there are some.
TEST(SenoCosseno, AgreesWithTheLibraryAndIsExactAtZero) {
  // Keeps the largest absolute error over some 109000 angles. A relative error would grow without
  // meaning where sine or cosine crosses zero.
  double piorS = 0, piorC = 0;
  for (double a = -40; a <= 40; a += 0.000731) {
    double s = 0, c = 0;
    senoCosseno(a, s, c);
    piorS = std::max(piorS, std::abs(s - std::sin(a)));
    piorC = std::max(piorC, std::abs(c - std::cos(a)));
  }
  EXPECT_LT(piorS, 1e-15);
  EXPECT_LT(piorC, 1e-15);
  const V2 d{0.6, -0.8};
  // Holds only if the sine is exactly 0 and the cosine exactly 1; a cosine one bit lower could
  // already alter the vector.
  EXPECT_EQ(d.rot(0), d);
  // Both start as ordinary numbers, so a NaN afterwards must have been written by the call. isnan
  // is needed because NaN never compares equal, not even to itself.
  double s = 0, c = 0;
  senoCosseno(std::nan(""), s, c);
  EXPECT_TRUE(std::isnan(s) && std::isnan(c));
  senoCosseno(INFINITY, s, c);
  EXPECT_TRUE(std::isnan(s) && std::isnan(c));
}

}  // namespace
}  // namespace skirmara
