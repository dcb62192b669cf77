// Many seeded bot-only matches played to the end, checking the guarantees of the rules on every step.
#include <gtest/gtest.h>

#include <map>

#include "logic/partida.h"
#include "support/partida_acesso.h"

namespace skirmara {
namespace {

Loadout arma(double dano, double cadencia, int projeteis, double dispersao, double alcance, double velBala) {
  Loadout l = loadoutBase;
  l.dano = dano;
  l.cadencia = cadencia;
  l.projeteis = projeteis;
  l.dispersao = dispersao;
  l.alcance = alcance;
  l.velBala = velBala;
  return l;
}

TEST(Simulation, BotMatchesKeepTheGuarantees) {
  // A mix of weapons so both short-range spreads and long fast shots are exercised.
  const Loadout armas[] = {loadoutBase,
                           arma(8, 12, 1, 0.09, 520, 900),
                           arma(6, 1.2, 9, 0.22, 340, 850),
                           arma(14, 7, 1, 0.03, 900, 1100),
                           arma(60, 0.8, 1, 0.005, 1400, 1700),
                           arma(11, 10, 1, 0.07, 900, 1000)};
  constexpr double dt = 1.0 / 60;
  int vitoriasPorPontos = 0;
  for (std::uint64_t semente = 1; semente <= 16; ++semente) {
    SCOPED_TRACE(semente);
    std::vector<Entrada> l, a;
    static const char* const nomes[] = {"L0", "L1", "L2", "A0", "A1", "A2"};
    for (int i = 0; i < 3; ++i) {
      l.push_back({armas[(semente + i) % 6], nomes[i]});
      a.push_back({armas[(semente + 3 + i) % 6], nomes[3 + i]});
    }
    Partida p(std::move(l), std::move(a), semente);
    PartidaAcesso::soBots(p);
    p.tutorial = semente % 4 == 0;

    // Bullets tracked by identity; holding them keeps their address from being reused.
    struct Rasto {
      std::shared_ptr<Bala> bala;
      double percorrido = 0;
      double alcanceInicial = 0;
      double passo = 0;
      V2 ultima;
    };
    std::map<const Bala*, Rasto> rastos;
    std::size_t abatesVistos = 0;
    int passos = 0;
    while (p.estado == EstadoPartida::aJogar && !HasFailure()) {
      ASSERT_LT(++passos, 200 * 60) << "the match never ends";
      const int antes = p.placar[Equipa::laranja] + p.placar[Equipa::azul];

      p.update(dt);

      const int pl = p.placar[Equipa::laranja], pa = p.placar[Equipa::azul];
      EXPECT_LE(pl, 20);
      EXPECT_LE(pa, 20);
      EXPECT_GE(p.tempoRestante, 0);
      if (pl == 20 || pa == 20) {
        EXPECT_EQ(p.estado, EstadoPartida::terminada);
      }
      for (const auto& s : p.soldados)
        EXPECT_TRUE(s.pos.x >= 18 && s.pos.x <= 2382 && s.pos.y >= 18 && s.pos.y <= 1382) << s.pos.toString();

      // Kills of this step: in the feed at this step's time, as many as the score rose.
      const int novos = pl + pa - antes;
      int recentes = 0;
      for (const auto& k : p.ultimosAbates)
        if (k->t == p.tempo) ++recentes;
      EXPECT_EQ(recentes, novos);
      abatesVistos += static_cast<std::size_t>(novos);

      // Range: distance travelled stays within the initial range plus one step.
      for (auto& [chave, r] : rastos) {
        const V2 d = r.bala->pos - r.ultima;
        r.percorrido += std::sqrt(d.x * d.x + d.y * d.y);
        r.ultima = r.bala->pos;
        EXPECT_LE(r.percorrido, r.alcanceInicial + r.passo + 1e-6);
      }
      std::erase_if(rastos, [](const auto& e) { return e.second.bala->morta; });
      for (const auto& b : p.balas) {
        if (rastos.count(b.get())) continue;
        // Fired this step and moved once, a full step since it is still alive.
        const double passo = std::sqrt(b->vel.x * b->vel.x + b->vel.y * b->vel.y) * dt;
        rastos[b.get()] = {b, passo, b->alcance + passo, passo, b->pos};
      }
    }
    int total = 0;
    for (const auto& s : p.soldados) total += s.abates;
    EXPECT_EQ(total, p.placar[Equipa::laranja] + p.placar[Equipa::azul]);
    EXPECT_EQ(static_cast<int>(abatesVistos), total);
    if (p.placar[Equipa::laranja] == 20 || p.placar[Equipa::azul] == 20) {
      ++vitoriasPorPontos;
      EXPECT_GT(p.tempoRestante, 0);
    } else {
      EXPECT_EQ(p.tempoRestante, 0);
    }
    if (p.vencedor) {
      EXPECT_GT(p.placar[*p.vencedor],
                p.placar[*p.vencedor == Equipa::laranja ? Equipa::azul : Equipa::laranja]);
    } else {
      EXPECT_EQ(p.placar[Equipa::laranja], p.placar[Equipa::azul]);
    }
  }
  // Bots must actually fight: most matches end on the score.
  EXPECT_GT(vitoriasPorPontos, 0);
}

}  // namespace
}  // namespace skirmara
