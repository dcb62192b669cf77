// Step boundaries: a value that reaches its limit exactly on a step acts on that step, not one later.
#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "logic/partida.h"
#include "support/partida_acesso.h"

namespace skirmara {
namespace {

using A = PartidaAcesso;

TEST(Limits, WeaponFiresOnTheStepItsCooldownReachesZero) {
  struct Caso {
    double cadencia;
    int passos;
    std::vector<int> disparos;  // steps that fire
  };
  // At 0.05 s a step: 1/10 s is two steps exactly, 1/20 s one step, 1/6 s between three and four.
  const Caso casos[] = {
      {10, 7, {0, 2, 4, 6}},
      {20, 4, {0, 1, 2, 3}},
      {6, 9, {0, 4, 8}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.cadencia);
    Partida p = A::vazia();
    Loadout l = loadoutBase;
    l.cadencia = k.cadencia;
    Soldado& s = A::juntar(p, Equipa::laranja, {1000, 700}, l);
    p.setComando(s.id, {.movimento = {}, .mira = std::nullopt, .aDisparar = true});
    std::vector<int> vistos;
    for (int i = 0; i < k.passos; ++i) {
      p.update(0.05);
      for (const Evento& e : p.eventos)
        if (std::holds_alternative<EvDisparo>(e)) vistos.push_back(i);
    }
    EXPECT_EQ(vistos, k.disparos);
  }
}

TEST(Limits, BulletWhoseRangeRunsOutInAStepDiesInThatStep) {
  struct Caso {
    double alcance;
    int ultimoPasso;  // the step in which it is spent
  };
  // 800 units a second at 0.05 s: exactly 40 units a step.
  const Caso casos[] = {{40, 0}, {80, 1}, {80.001, 2}, {79.999, 1}, {60, 1}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.alcance);
    Partida p = A::vazia();
    auto b = std::make_shared<Bala>();
    b->pos = {500, 700};
    b->vel = {800, 0};
    b->alcance = k.alcance;
    p.balas.push_back(b);
    int fim = -1;
    for (int i = 0; i < 5 && fim < 0; ++i) {
      p.update(0.05);
      for (const Evento& e : p.eventos) {
        if (const auto* f = std::get_if<EvBalaFim>(&e)) {
          fim = i;
          EXPECT_EQ(f->motivo, FimBala::alcance);
        }
      }
    }
    EXPECT_EQ(fim, k.ultimoPasso);
    EXPECT_TRUE(p.balas.empty());
    EXPECT_DOUBLE_EQ(b->pos.x, 500 + 40.0 * (k.ultimoPasso + 1));  // the whole last step is flown
  }
}

TEST(Limits, HitThatLeavesHealthAtZeroKills) {
  struct Caso {
    double vida;
    bool morre;
    double resta;
  };
  const Caso casos[] = {{12, true, 0}, {11.5, true, 0}, {12.5, false, 0.5}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.vida);
    Partida p = A::vazia();
    Soldado& atirador = A::juntar(p, Equipa::laranja, {1000, 700});
    Soldado& alvo = A::juntar(p, Equipa::azul, {1100, 700});
    p.setComando(atirador.id, {});
    p.setComando(alvo.id, {});
    alvo.vida = k.vida;
    auto b = std::make_shared<Bala>();
    b->pos = {1060, 700};
    b->vel = {950, 0};
    b->dono = atirador.id;
    b->equipa = Equipa::laranja;
    b->dano = 12;
    b->alcance = 720;
    p.balas.push_back(b);

    p.update(0.05);

    ASSERT_TRUE(p.balas.empty());
    EXPECT_EQ(alvo.vida, k.resta);
    EXPECT_EQ(alvo.vivo(), !k.morre);
    EXPECT_EQ(alvo.mortes, k.morre ? 1 : 0);
    EXPECT_EQ(alvo.renascerEm, k.morre ? 3 : 0);
    EXPECT_EQ(atirador.abates, k.morre ? 1 : 0);
    EXPECT_EQ(p.placar[Equipa::laranja], k.morre ? 1 : 0);
    EXPECT_EQ(p.ultimosAbates.size(), k.morre ? 1u : 0u);
  }
}

}  // namespace
}  // namespace skirmara
