// Seeded matches replayed against a recording made from an earlier build: the rules must not drift.
// SKIRMARA_GRAVAR_OURO=1 rewrites the recording instead of comparing (only after a deliberate rule change).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "logic/partida.h"
#include "support/partida_acesso.h"

namespace skirmara {
namespace {

// The source directory macro is a string literal joined at compile time, so the path does not
// depend on the directory the test runs from.
const char* const ficheiro = SKIRMARA_SOURCE_DIR "/tests/logic/dados/partidas_ouro.txt";

// The parameter order differs from the field order of Loadout: velBala comes last of the required
// ones here but fifth in the result. All but one are doubles, so a swapped pair would compile
// silently.
Loadout arma(double dano, double cadencia, int projeteis, double dispersao, double alcance, double velBala,
             double vida = 100, double velocidade = 230) {
  return {vida, velocidade, dano, cadencia, velBala, dispersao, alcance, projeteis};
}

// Seventeen significant digits identify a double exactly, so drift in even the last bit changes
// the text.
std::string num(double x) {
  char t[40];
  std::snprintf(t, sizeof t, "%.17g", x);
  return t;
}

struct Caso {
  std::uint64_t semente;
  bool tutorial;
  bool jogadorGuiado;  // soldier 0 follows a scripted command; otherwise every soldier is a bot
};

// The local player's hands, a pure function of the step number.
Comando guiao(int passo) {
  const double t = passo / 60.0;
  Comando c;
  c.movimento = V2{std::cos(t * 0.7), std::sin(t * 1.1)} * 1.3;  // longer than 1: clamped when used
  // Aiming covers 60 of every 90 steps and firing 80 of every 120, so the combinations vary: step
  // 0 has both, step 70 fires without aim, step 100 aims without firing and step 85 has neither.
  if (passo % 90 < 60) c.mira = V2{std::cos(t), std::sin(t * 0.5)} * 40;
  c.aDisparar = passo % 120 < 80;
  return c;
}

std::string jogar(const Caso& caso) {
  const Loadout armas[] = {loadoutBase,
                           arma(8, 12, 1, 0.09, 520, 900, 90, 250),
                           arma(6, 1.2, 9, 0.22, 340, 850, 130, 210),
                           arma(14, 7, 1, 0.03, 900, 1100),
                           arma(60, 0.8, 1, 0.005, 1400, 1700, 80, 240),
                           arma(11, 10, 1, 0.07, 900, 1000, 150, 200)};
  static const char* const nomes[] = {"L0", "L1", "L2", "A0", "A1", "A2"};
  std::vector<Entrada> l, a;
  for (std::size_t i = 0; i < 3; ++i) {
    // The seed rotates the six weapons and the second team starts three further on, so each weapon
    // appears once per match. Seed 1 gives indices 1, 2, 3 against 4, 5, 0.
    l.push_back({armas[(caso.semente + i) % 6], nomes[i]});
    a.push_back({armas[(caso.semente + 3 + i) % 6], nomes[3 + i]});
  }
  Partida p(std::move(l), std::move(a), caso.semente);
  if (!caso.jogadorGuiado) PartidaAcesso::soBots(p);
  p.tutorial = caso.tutorial;

  std::ostringstream o;
  o << "partida " << caso.semente << " tutorial " << caso.tutorial << " guiado " << caso.jogadorGuiado
    << " mapa " << p.mapa() << "\n";
  // A kill stays in the feed for several seconds and is met again on each step, so its address
  // marks it as already written.
  std::set<const Abate*> vistos;
  std::vector<std::shared_ptr<Abate>> guardados;  // keeps addresses from being reused
  int passo = 0;
  // The cap is 200 seconds of play, beyond the 180 on the match clock, so it only matters if a
  // match fails to end.
  while (p.estado == EstadoPartida::aJogar && passo < 200 * 60) {
    if (caso.jogadorGuiado) p.setComando(0, guiao(passo));
    p.update(1.0 / 60);
    ++passo;
    for (const auto& k : p.ultimosAbates) {
      if (!vistos.insert(k.get()).second) continue;
      guardados.push_back(k);
      o << "abate " << num(k->t) << " " << k->autor << " " << k->vitima << " " << k->autorId << "\n";
    }
    // A snapshot every 10 seconds narrows down where a replay starts to differ.
    if (passo % 600 == 0) {
      o << "t " << passo;
      for (const auto& s : p.soldados) o << " " << num(s.pos.x) << "," << num(s.pos.y) << "," << num(s.vida);
      o << " balas " << p.balas.size() << "\n";
    }
  }
  o << "fim " << passo << " tempo " << num(p.tempo) << " resta " << num(p.tempoRestante) << " placar "
    << p.placar[Equipa::laranja] << "-" << p.placar[Equipa::azul] << " vencedor "
    << (p.vencedor ? (*p.vencedor == Equipa::laranja ? "laranja" : "azul") : "nenhum") << "\n";
  for (const auto& s : p.soldados)
    o << "soldado " << s.id << " " << s.abates << " " << s.mortes << " " << num(s.pos.x) << ","
      << num(s.pos.y) << " " << num(s.dir.x) << "," << num(s.dir.y) << "\n";
  // Drawing from the generator exposes its state: one draw more or less during the match shows
  // here even if the positions agree. It comes last because it advances the generator.
  o << "aleatorio " << num(p.aleatorio.nextDouble()) << " " << num(p.aleatorio.nextDouble()) << " "
    << p.aleatorio.nextInt(1000000) << "\n";
  return o.str();
}

TEST(Golden, SeededMatchesReplayTheRecording) {
  const Caso casos[] = {{1, false, false}, {2, false, false}, {3, false, false}, {4, true, false},
                        {5, false, false}, {6, false, false}, {7, false, true},  {8, true, true}};
  std::string tudo;
  for (const Caso& c : casos) tudo += jogar(c);

  // The variable only has to exist; its value is not read.
  if (std::getenv("SKIRMARA_GRAVAR_OURO")) {
    // The temporary stream is flushed and closed at the end of this statement.
    std::ofstream(ficheiro) << tudo;
    GTEST_SKIP() << "recording written to " << ficheiro;
  }
  std::ifstream f(ficheiro);
  ASSERT_TRUE(f) << "missing " << ficheiro;
  std::stringstream gravado;
  gravado << f.rdbuf();
  // Line by line, so a failure names the first divergence instead of dumping both files.
  std::istringstream a(gravado.str()), b(tudo);
  std::string la, lb;
  int linha = 0;
  while (true) {
    // Both reads happen before either result is tested, so the two texts advance in lockstep.
    const bool ha = static_cast<bool>(std::getline(a, la));
    const bool hb = static_cast<bool>(std::getline(b, lb));
    ++linha;
    if (!ha && !hb) break;
    ASSERT_EQ(ha, hb) << "different length at line " << linha;
    // The first mismatch stops the test, since the lines after a divergence would mostly differ
    // too.
    ASSERT_EQ(la, lb) << "line " << linha;
  }
}

}  // namespace
}  // namespace skirmara
