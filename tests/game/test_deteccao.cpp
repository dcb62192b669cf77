// Event detection: shots, impacts, hits, damage, deaths and respawns, kill chains and the end.
#include <gtest/gtest.h>

#include "jogo_teste.h"

using namespace skirmara;
using namespace skirmara::teste;

namespace {

bool contem(const std::vector<QString>& v, const char* nome) {
  return std::find(v.begin(), v.end(), QString::fromLatin1(nome)) != v.end();
}

TEST(Deteccao, ShotgunPelletsMakeOneShotPerShooterAndNoCase) {
  JogoTeste t;
  Soldado& eu = t.juntar(Equipa::laranja, {1100, 700}, true);
  eu.aparencia.arma = 3;
  Soldado& outro = t.juntar(Equipa::azul, {1300, 700});
  outro.aparencia.arma = 4;
  t.frame();
  t.sons();
  for (int i = 0; i < 8; ++i) t.bala(0, {1130, 700});
  t.bala(1, {1270, 700}, {-900, 0});
  t.bala(1, {1270, 705}, {-900, 0});
  t.frame();
  EXPECT_EQ(t.jogo.efeitos().claroes.size(), 2u);
  const auto sons = t.sons();
  EXPECT_EQ(std::count(sons.begin(), sons.end(), QStringLiteral("tiro_shotgun")), 1);
  EXPECT_EQ(std::count(sons.begin(), sons.end(), QStringLiteral("tiro_rifle")), 1);
  EXPECT_DOUBLE_EQ(t.volume("tiro_shotgun"), 0.55);
  EXPECT_NEAR(t.volume("tiro_rifle"), (1 - 200.0 / 1500) * 0.4, 1e-9);  // 200 from the camera
  EXPECT_EQ(t.particulas(TipoParticula::capsula), 1u);                  // the rifle's only
  EXPECT_GT(t.jogo.poses().at(0).recuo, 0.8);
  EXPECT_GE(t.jogo.efeitos().tremor, 5.0);  // shotgun shake 6, aged one frame

  // The same bullets next frame are old news.
  t.frame();
  EXPECT_TRUE(t.sons().empty());
}

TEST(Deteccao, DeadOrUnknownShootersFireNothing) {
  JogoTeste t;
  Soldado& morto = t.juntar(Equipa::laranja, {1100, 700});
  morto.vida = 0;
  t.frame();
  t.bala(0, {1130, 700});
  t.bala(7, {1130, 720});
  t.frame();
  EXPECT_TRUE(t.jogo.efeitos().claroes.empty());
  EXPECT_FALSE(contem(t.sons(), "tiro_pistol"));
}

TEST(Deteccao, VanishedBulletIsWallImpactHitOrNothing) {
  struct Caso {
    const char* nome;
    V2 ultima;
    bool parede, acerto;
  };
  // Wall (1000, 600, 100, 40); enemy at (1300, 800).
  const Caso casos[] = {
      {"5 units outside the wall's edge", {1105, 620}, true, false},
      {"on the grown edge exactly", {1000 - 8, 600 - 8}, true, false},
      {"30 from the enemy", {1330, 800}, false, true},
      {"in the open", {1200, 1000}, false, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    JogoTeste t;
    t.p().paredes = {Parede{1000, 600, 100, 40}};
    t.juntar(Equipa::laranja, {900, 900}, true);
    t.juntar(Equipa::azul, {1300, 800});
    t.frame();
    auto b = t.bala(0, {c.ultima.x - 10, c.ultima.y});
    t.frame();
    b->pos = c.ultima;  // last seen here
    t.frame();
    t.sons();
    b->pos = {5000, 5000};  // where the match left it: the last seen point counts
    t.p().balas.clear();
    t.frame();
    const auto sons = t.sons();
    EXPECT_EQ(contem(sons, "impacto"), c.parede);
    EXPECT_EQ(t.particulas(TipoParticula::poeira), c.parede ? 1u : 0u);
    EXPECT_EQ(t.particulas(TipoParticula::brilho), c.acerto ? 7u : 0u);
    EXPECT_EQ(contem(sons, "acerto"), c.acerto);
    EXPECT_EQ(t.jogo.efeitos().acertos.size(), c.acerto ? 1u : 0u);
  }
}

TEST(Deteccao, DistantImpactIsSilentButDistantShotIsHeard) {
  JogoTeste t;
  t.p().paredes = {Parede{2390, 1390, 10, 10}};
  t.juntar(Equipa::azul, {2395, 1395});  // no local player: the camera stays at (1200, 700)
  t.frame();
  t.bala(0, {2398, 1398});
  t.frame();
  EXPECT_NEAR(t.volume("tiro_pistol"), 0.032, 1e-9);
  t.p().balas.clear();
  t.frame();
  EXPECT_FALSE(contem(t.sons(), "impacto"));  // 0.08 x 0.25 = 0.02 is not above the threshold
  EXPECT_EQ(t.particulas(TipoParticula::poeira), 1u);
}

TEST(Deteccao, HealthDropsAgainstThresholds) {
  struct Caso {
    double queda;
    bool lampejo;
    int numero;  // -1: none
  };
  const Caso casos[] = {{0.005, false, -1}, {0.4, true, -1}, {12.6, true, 13}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.queda);
    JogoTeste t;
    t.juntar(Equipa::laranja, {1200, 700}, true);
    t.frame();
    t.sons();
    t.p().soldados[0].vida -= c.queda;
    t.frame();
    EXPECT_EQ(t.jogo.poses().at(0).lampejo > 0, c.lampejo);
    const auto& n = t.jogo.efeitos().numeros;
    if (c.numero < 0) {
      EXPECT_TRUE(n.empty());
    } else {
      ASSERT_EQ(n.size(), 1u);
      EXPECT_EQ(n.front().valor, c.numero);
      EXPECT_TRUE(n.front().doJogador);
    }
    EXPECT_EQ(contem(t.sons(), "dano"), c.lampejo);
    EXPECT_EQ(t.jogo.efeitos().vermelho > 0.6, c.lampejo);
  }
}

TEST(Deteccao, DeathRespawnAndFirstSighting) {
  JogoTeste t;
  t.juntar(Equipa::laranja, {1200, 700}, true);
  Soldado& inimigo = t.juntar(Equipa::azul, {1250, 700});
  inimigo.vida = 0;  // first seen dead: nothing
  t.frame();
  EXPECT_TRUE(t.jogo.efeitos().cadaveres.empty());
  EXPECT_EQ(t.particulas(TipoParticula::brilho), 0u);

  t.p().soldados[1].vida = 100;  // seen dead, now alive: respawn ring
  t.frame();
  EXPECT_EQ(t.particulas(TipoParticula::brilho), 18u);
  EXPECT_FALSE(contem(t.sons(), "renascer"));  // only the local player's respawn is heard

  t.p().soldados[1].vida = 37;
  t.frame();
  t.p().soldados[1].vida = 0;
  t.frame();
  ASSERT_EQ(t.jogo.efeitos().cadaveres.size(), 1u);
  EXPECT_EQ(t.jogo.efeitos().numeros.back().valor, 37);  // the health it had left
  EXPECT_TRUE(contem(t.sons(), "morte"));
  EXPECT_LT(t.jogo.efeitos().vermelho, 0.01);

  t.p().soldados[0].vida = 0;  // the local player dies
  t.frame();
  EXPECT_GT(t.jogo.efeitos().vermelho, 0.9);
  EXPECT_GT(t.jogo.efeitos().tremor, 7.0);
  EXPECT_DOUBLE_EQ(t.volume("morte"), 0.8);
  t.p().soldados[0].vida = 100;
  t.frame();
  EXPECT_TRUE(contem(t.sons(), "renascer"));
}

TEST(Deteccao, WalkingAdvancesThePoseButJumpsDoNot) {
  JogoTeste t;
  t.juntar(Equipa::laranja, {1000, 700});
  t.frame();
  t.p().soldados[0].pos = {1004, 700};
  t.frame(1.0 / 60);
  const PoseSoldado a = t.jogo.poses().at(0);
  EXPECT_NEAR(a.passo, 0.44, 1e-9);
  EXPECT_GT(a.marcha, 0.0);
  t.p().soldados[0].pos = {1500, 700};  // respawn-sized jump
  t.frame(1.0 / 60);
  EXPECT_DOUBLE_EQ(t.jogo.poses().at(0).passo, a.passo);
}

TEST(Deteccao, KillChainsWithinFourSeconds) {
  JogoTeste t;
  t.juntar(Equipa::laranja, {1200, 700}, true);
  t.juntar(Equipa::azul, {1400, 700});
  t.frame();
  t.sons();
  struct Passo {
    double t;
    const char* som;
    const char* anuncio;  // null: none new
  };
  const Passo passos[] = {{10, "abate", nullptr},          {12, "multi2", "DOUBLE KILL"},
                          {15.9, "multi3", "TRIPLE KILL"}, {19.8, "multi3", "MEGA KILL"},
                          {23.85, "abate", nullptr},       {24, "multi2", "DOUBLE KILL"},
                          {28, "abate", nullptr}};
  for (const Passo& k : passos) {
    SCOPED_TRACE(k.t);
    t.jogo.efeitos().textoGrande.reset();
    t.p().tempo = k.t;
    auto a = std::make_shared<Abate>();
    a->autorId = 0;
    t.p().ultimosAbates.push_back(a);
    t.frame();
    EXPECT_TRUE(contem(t.sons(), k.som));
    if (k.anuncio) {
      ASSERT_TRUE(t.jogo.efeitos().textoGrande);
      EXPECT_EQ(t.jogo.efeitos().textoGrande->texto, QString::fromLatin1(k.anuncio));
    } else {
      EXPECT_FALSE(t.jogo.efeitos().textoGrande);
    }
  }
  // A kill by someone else, and an old record seen again, count for nothing.
  auto alheio = std::make_shared<Abate>();
  alheio->autorId = 1;
  t.p().ultimosAbates.push_back(alheio);
  t.frame();
  EXPECT_TRUE(t.sons().empty());
  EXPECT_EQ(t.jogo.serie(), 1);
}

TEST(Deteccao, MegaKillAndRampageInRed) {
  JogoTeste t;
  t.juntar(Equipa::laranja, {1200, 700}, true);
  t.frame();
  for (int i = 0; i < 5; ++i) {
    t.p().tempo = 1 + i;
    auto a = std::make_shared<Abate>();
    t.p().ultimosAbates.push_back(a);
    t.frame();
  }
  ASSERT_TRUE(t.jogo.efeitos().textoGrande);
  EXPECT_EQ(t.jogo.efeitos().textoGrande->texto, QStringLiteral("RAMPAGE"));
  EXPECT_EQ(t.jogo.efeitos().textoGrande->cor.rgba(), 0xFFFF4F6Du);
}

TEST(Deteccao, EndIsAnnouncedOnceUntilReset) {
  struct Caso {
    std::optional<Equipa> vencedor;
    const char* texto;
    std::uint32_t cor;
    const char* som;
  };
  const Caso casos[] = {{Equipa::laranja, "VICTORY", 0xFFF1D27A, "vitoria"},
                        {Equipa::azul, "DEFEAT", 0xFFDDDDDD, "derrota"},
                        {std::nullopt, "DRAW", 0xFFDDDDDD, "derrota"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    JogoTeste t;
    t.juntar(Equipa::laranja, {1200, 700}, true);
    t.frame();
    EXPECT_EQ(t.audio.faixa, QStringLiteral("musica_jogo.wav"));  // phase "jogo" on the first frame
    t.sons();
    t.p().estado = EstadoPartida::terminada;
    t.p().vencedor = c.vencedor;
    t.frame();
    ASSERT_TRUE(t.jogo.efeitos().textoGrande);
    EXPECT_EQ(t.jogo.efeitos().textoGrande->texto, QString::fromLatin1(c.texto));
    EXPECT_EQ(t.jogo.efeitos().textoGrande->cor.rgba(), c.cor);
    EXPECT_EQ(t.sons(), std::vector<QString>{QString::fromLatin1(c.som)});
    EXPECT_FALSE(t.audio.aTocar);
    t.jogo.efeitos().textoGrande.reset();
    t.frame();
    EXPECT_FALSE(t.jogo.efeitos().textoGrande);
    EXPECT_TRUE(t.sons().empty());
    t.jogo.reiniciar();
    t.frame();
    EXPECT_TRUE(t.jogo.efeitos().textoGrande);
  }
}

TEST(Deteccao, PhaseAndCountdownSounds) {
  JogoTeste t;
  t.fonte.faseAtual = "contagem";
  t.fonte.contagemAtual = 3;
  t.frame();
  EXPECT_EQ(t.sons(), std::vector<QString>{QStringLiteral("contagem")});
  t.frame();
  EXPECT_TRUE(t.sons().empty());
  t.fonte.contagemAtual = 2;
  t.frame();
  EXPECT_EQ(t.sons(), std::vector<QString>{QStringLiteral("contagem")});
  t.fonte.contagemAtual = 0;
  t.fonte.faseAtual = "jogo";
  t.frame();
  EXPECT_EQ(t.sons(), std::vector<QString>{QStringLiteral("comeca")});
  EXPECT_EQ(t.audio.faixa, QStringLiteral("musica_jogo.wav"));
}

// Resetting forgets every bullet, kill and soldier seen: the same bullet counts as a new shot again.
TEST(Deteccao, ResetForgetsTheHistory) {
  JogoTeste t;
  t.juntar(Equipa::laranja, {1200, 700}, true);
  t.bala(0, {1250, 700});
  t.frame();
  ASSERT_EQ(t.jogo.efeitos().claroes.size(), 1u);
  EXPECT_GT(t.jogo.deteccao().lembrados(), 0u);
  t.frame();
  EXPECT_EQ(t.jogo.efeitos().claroes.size(), 1u);  // seen already: no second flash

  t.jogo.reiniciar();
  EXPECT_EQ(t.jogo.deteccao().lembrados(), 0u);
  EXPECT_EQ(t.jogo.serie(), 0);
  t.sons();
  t.frame();
  EXPECT_EQ(t.jogo.efeitos().claroes.size(), 2u);
  const auto sons = t.sons();
  EXPECT_NE(std::find(sons.begin(), sons.end(), QStringLiteral("comeca")),
            sons.end());  // the phase is new too
}

}  // namespace
