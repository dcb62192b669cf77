// The order of things inside a step: move then fire, one spread draw per pellet, the hit before the wall,
// and where and how a soldier comes back.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <variant>

#include "logic/partida.h"
#include "support/partida_acesso.h"

namespace skirmara {
namespace {

using A = PartidaAcesso;

std::vector<EvDisparo> disparos(const Partida& p) {
  std::vector<EvDisparo> r;
  for (const Evento& e : p.eventos)
    if (const auto* d = std::get_if<EvDisparo>(&e)) r.push_back(*d);
  return r;
}

TEST(StepOrder, BulletLeavesFromTheAlreadyMovedPosition) {
  struct Caso {
    const char* nome;
    bool bot;
  };
  for (const Caso& k : {Caso{"commanded soldier", false}, Caso{"bot", true}}) {
    SCOPED_TRACE(k.nome);
    Partida p = A::vazia();
    p.aleatorio = Aleatorio(9);
    Loadout l = loadoutBase;
    l.dispersao = 0;
    Soldado& s = A::juntar(p, Equipa::laranja, {800, 700}, l);
    Soldado& alvo = A::juntar(p, Equipa::azul, {1300, 700});  // at 500: the bot closes in while firing
    p.setComando(alvo.id, {});
    if (!k.bot) p.setComando(s.id, {.movimento = {0, 1}, .mira = V2{0, -2}, .aDisparar = true});
    const V2 antes = s.pos;

    p.update(0.05);

    ASSERT_GT(std::hypot(s.pos.x - antes.x, s.pos.y - antes.y), 5);  // it did move this step
    const auto d = disparos(p);
    ASSERT_EQ(d.size(), 1u);
    const V2 rumo = d[0].vel.norm();
    EXPECT_NEAR(d[0].pos.x, s.pos.x + rumo.x * 24, 1e-9);
    EXPECT_NEAR(d[0].pos.y, s.pos.y + rumo.y * 24, 1e-9);
    // The facing of this step's aim is the one the shot takes.
    if (!k.bot) {
      EXPECT_NEAR(rumo.x, 0, 1e-12);
      EXPECT_NEAR(rumo.y, -1, 1e-12);
    }
  }
}

// The angle from the facing to a bullet's direction, positive counter-clockwise.
double anguloDesde(V2 dir, V2 v) {
  return std::atan2(dir.x * v.y - dir.y * v.x, dir.x * v.x + dir.y * v.y);
}

TEST(Firing, EachPelletDrawsItsOwnSpreadToBothSides) {
  Loadout espingarda = loadoutBase;
  espingarda.projeteis = 9;
  espingarda.dispersao = 0.22;
  int esquerda = 0, direita = 0;
  for (std::uint64_t semente = 1; semente <= 20; ++semente) {
    SCOPED_TRACE(semente);
    Partida p = A::vazia();
    p.aleatorio = Aleatorio(semente);
    Soldado& s = A::juntar(p, Equipa::laranja, {1000, 700}, espingarda);
    s.dir = {0, 1};
    Aleatorio espelho = p.aleatorio;
    A::disparar(p, s);
    ASSERT_EQ(p.balas.size(), 9u);
    std::set<double> angulos;
    for (const auto& b : p.balas) {
      const double esperado = (2 * espelho.nextDouble() - 1) * 0.22;
      const double a = anguloDesde(s.dir, b->vel);
      EXPECT_NEAR(a, esperado, 1e-12);
      angulos.insert(a);
      (a < 0 ? direita : esquerda) += 1;
    }
    EXPECT_EQ(angulos.size(), 9u);  // no two pellets share a draw
  }
  // 180 pellets: both sides of the aim, roughly evenly.
  EXPECT_GT(esquerda, 50);
  EXPECT_GT(direita, 50);
}

// A bullet whose sub-step grazes a soldier and ends where it would also die: the soldier is hit. The path
// touches the soldier's circle just before the point where the soldier meets the wall (or the arena's edge).
TEST(Bullets, InOneSubStepTheSoldierIsHitBeforeTheWallOrEdge) {
  struct Caso {
    const char* nome;
    std::vector<Parede> paredes;
    V2 soldado;
    V2 toque;  // where the soldier's circle meets the obstacle
    V2 rumo;
    FimBala semSoldado;
  };
  const Caso casos[] = {
      {"against a wall", {{500, 0, 100, 1400}}, {482, 700}, {500, 700}, V2{0.1, 1}.norm(), FimBala::parede},
      {"against the arena's edge", {}, {18, 700}, {0, 700}, V2{-0.1, 1}.norm(), FimBala::fora},
  };
  for (const Caso& k : casos) {
    for (const bool comSoldado : {true, false}) {
      SCOPED_TRACE(std::string(k.nome) + (comSoldado ? "" : ", nobody there"));
      Partida p = A::vazia();
      p.paredes = k.paredes;
      Soldado* alvo = comSoldado ? &A::juntar(p, Equipa::azul, k.soldado) : nullptr;
      auto b = std::make_shared<Bala>();
      b->pos = k.toque + k.rumo * -8;  // one sub-step of 11.875 from here ends 3.875 past the touch point
      b->vel = k.rumo * 950;
      b->equipa = Equipa::laranja;
      b->dano = 12;
      b->alcance = 720;
      p.balas.push_back(b);
      A::moverBalas(p, 11.875 / 950);
      ASSERT_TRUE(p.balas.empty());
      ASSERT_EQ(p.eventos.size(), comSoldado ? 2u : 1u);
      EXPECT_EQ(std::get<EvBalaFim>(p.eventos.back()).motivo, comSoldado ? FimBala::soldado : k.semSoldado);
      if (alvo) {
        EXPECT_EQ(alvo->vida, 88);
      }
    }
  }
}

TEST(Respawn, FacesTheEnemyInARandomBand) {
  for (const Equipa e : {Equipa::laranja, Equipa::azul}) {
    SCOPED_TRACE(e == Equipa::laranja ? "orange" : "blue");
    Partida p = A::vazia();
    p.aleatorio = Aleatorio(e == Equipa::laranja ? 4 : 5);
    Soldado& s = A::juntar(p, e, {1200, 700});
    std::set<int> bandas;
    for (int vez = 0; vez < 60 && !HasFailure(); ++vez) {
      s.vida = 0;
      s.renascerEm = 0.01;
      s.dir = V2{0.6, -0.8};  // facing anywhere when it died
      // Band first, then its depth in y, then the distance from the own edge.
      Aleatorio espelho = p.aleatorio;
      const int banda = espelho.nextInt(5);
      const double y = 200 * banda + 300 + 80 * espelho.nextDouble();
      const double d = 110 + 120 * espelho.nextDouble();

      p.update(0.05);

      ASSERT_TRUE(s.vivo());
      EXPECT_EQ(s.dir, e == Equipa::laranja ? (V2{1, 0}) : (V2{-1, 0}));
      EXPECT_EQ(s.pos, (V2{e == Equipa::laranja ? d : 2400 - d, y}));
      bandas.insert(static_cast<int>((s.pos.y - 300) / 200));
    }
    EXPECT_EQ(bandas, (std::set<int>{0, 1, 2, 3, 4}));
  }
}

}  // namespace
}  // namespace skirmara
