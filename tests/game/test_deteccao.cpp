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
  t.fonte.faseAtual = Fase::contagem;
  t.fonte.contagemAtual = 3;
  t.frame();
  EXPECT_EQ(t.sons(), std::vector<QString>{QStringLiteral("contagem")});
  t.frame();
  EXPECT_TRUE(t.sons().empty());
  t.fonte.contagemAtual = 2;
  t.frame();
  EXPECT_EQ(t.sons(), std::vector<QString>{QStringLiteral("contagem")});
  t.fonte.contagemAtual = 0;
  t.fonte.faseAtual = Fase::jogo;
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

// A new match in the same object: old bullets, kills and soldiers are news again, the phase is announced
// again, and a kill chain of the old match does not carry over; poses and effects stay.
TEST(Deteccao, ResetStartsTheNextMatchAfresh) {
  JogoTeste t;
  t.juntar(Equipa::laranja, {1200, 700}, true);
  t.juntar(Equipa::azul, {1400, 700});
  t.p().paredes = {Parede{1000, 300, 100, 40}};
  t.frame();
  auto tiro = t.bala(0, {1250, 700});
  auto parede = t.bala(0, {1050, 330});
  t.p().tempo = 10;
  t.p().ultimosAbates.push_back(std::make_shared<Abate>());
  t.frame();
  t.p().tempo = 11;
  auto ultimo = std::make_shared<Abate>();
  t.p().ultimosAbates.push_back(ultimo);
  t.p().soldados[1].vida = 0;
  t.frame();
  ASSERT_EQ(t.jogo.serie(), 2);
  const std::size_t claroes = t.jogo.efeitos().claroes.size();
  const double recuo = t.jogo.poses().at(0).recuo;
  ASSERT_GT(recuo, 0.0);
  const std::size_t brilhos = t.particulas(TipoParticula::brilho);  // the old death's, not yet aged out
  t.sons();

  // The next match: the enemy is back at full health, the bullet by the wall is gone unseen, the shot and the
  // last kill are still listed, and the new clock is behind the old one.
  t.jogo.reiniciar();
  EXPECT_EQ(t.jogo.efeitos().claroes.size(), claroes);
  EXPECT_EQ(t.jogo.poses().at(0).recuo, recuo);
  t.p().soldados[1].vida = 100;
  t.p().balas = {tiro};
  t.p().ultimosAbates = {ultimo};
  t.p().tempo = 1;
  t.frame(0);
  const auto sons = t.sons();
  EXPECT_TRUE(contem(sons, "comeca"));
  EXPECT_EQ(t.audio.faixa, QStringLiteral("musica_jogo.wav"));
  EXPECT_EQ(t.jogo.efeitos().claroes.size(), claroes + 1);  // the listed bullet is a new shot
  EXPECT_TRUE(contem(sons, "tiro_pistol"));
  EXPECT_FALSE(contem(sons, "impacto"));                    // the old match's bullet vanished unnoticed
  EXPECT_EQ(t.particulas(TipoParticula::brilho), brilhos);  // first sight of the enemy: no respawn ring
  EXPECT_TRUE(contem(sons, "abate"));                       // the listed kill is new, and starts a chain
  EXPECT_EQ(t.jogo.serie(), 1);

  t.p().tempo = 2;
  t.p().ultimosAbates.push_back(std::make_shared<Abate>());
  t.frame(0);
  EXPECT_TRUE(contem(t.sons(), "multi2"));
}

// The countdown value seen last is kept across a reset: only a change beeps.
TEST(Deteccao, ResetKeepsTheCountdownSeen) {
  JogoTeste t;
  t.fonte.faseAtual = Fase::contagem;
  t.fonte.contagemAtual = 2;
  t.frame();
  t.sons();
  t.jogo.reiniciar();
  t.frame();
  EXPECT_TRUE(t.sons().empty());
  for (int c : {3, 2, 1}) {
    t.fonte.contagemAtual = c;
    t.frame();
    EXPECT_EQ(t.sons(), std::vector<QString>{QStringLiteral("contagem")});
  }
  t.fonte.contagemAtual = 0;
  t.fonte.faseAtual = Fase::jogo;
  t.frame();
  EXPECT_EQ(t.sons(), std::vector<QString>{QStringLiteral("comeca")});
}

// Each weapon's shot: its sound, and a screen shake only when the local player fires.
TEST(Deteccao, ShotShakeByWeaponAndOnlyForTheLocalPlayer) {
  struct Caso {
    int arma;
    bool eu;
    double tremor;
    const char* som;
  };
  const Caso casos[] = {
      {1, true, 1, "tiro_pistol"},   {2, true, 1, "tiro_smg"},    {3, true, 6, "tiro_shotgun"},
      {4, true, 1.4, "tiro_rifle"},  {5, true, 7, "tiro_sniper"}, {6, true, 1.6, "tiro_heavy"},
      {0, true, 1, "tiro_pistol"},   {7, true, 1, "tiro_heavy"},  {5, false, 0, "tiro_sniper"},
      {3, false, 0, "tiro_shotgun"}, {6, false, 0, "tiro_heavy"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << "weapon " << c.arma
                                    << (c.eu ? " of the local player" : " of another"));
    JogoTeste t;
    t.juntar(Equipa::laranja, {1200, 700}, true).aparencia.arma = c.arma;
    t.juntar(Equipa::azul, {1500, 700}).aparencia.arma = c.arma;
    t.frame();
    t.sons();
    const int atirador = c.eu ? 0 : 1;
    t.bala(atirador, t.p().soldados[static_cast<std::size_t>(atirador)].pos);
    t.frame(0);
    EXPECT_DOUBLE_EQ(t.jogo.efeitos().tremor, c.tremor);
    EXPECT_EQ(t.sons(), std::vector<QString>{QString::fromLatin1(c.som)});
    EXPECT_NEAR(t.volume(QString::fromLatin1(c.som)), c.eu ? 0.55 : (1 - 300.0 / 1500) * 0.4, 1e-9);
  }

  // A shake is raised, never lowered, by a lighter shot.
  JogoTeste t;
  t.juntar(Equipa::laranja, {1200, 700}, true);
  t.frame();
  t.jogo.efeitos().tremor = 8;
  t.bala(0, {1200, 700});
  t.frame(0);
  EXPECT_DOUBLE_EQ(t.jogo.efeitos().tremor, 8);
}

// A hit glows in the bullet's side colour where the bullet was last seen: on the soldier's side it came from,
// not where the match moved it after, nor at the soldier's centre.
TEST(Deteccao, HitGlowsInTheBulletsColourOnTheSideItCameFrom) {
  struct Caso {
    const char* nome;
    Equipa atirador;
    V2 vel;
    V2 ultima;
    QRgb cor;
  };
  const V2 alvo{1300, 800};
  const Caso casos[] = {
      {"orange bullet from the left", Equipa::laranja, {900, 0}, {1275, 800}, 0xFFFFC266},
      {"blue bullet from the right", Equipa::azul, {-900, 0}, {1326, 805}, 0xFF9CD0FF},
      {"orange bullet from above", Equipa::laranja, {0, 900}, {1297, 770}, 0xFFFFC266},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    JogoTeste t;
    t.juntar(c.atirador, {300, 300}, true);
    t.juntar(c.atirador == Equipa::laranja ? Equipa::azul : Equipa::laranja, alvo);
    t.frame();
    auto b = t.bala(0, c.ultima, c.vel);
    t.frame(0);
    ASSERT_EQ(t.particulas(TipoParticula::brilho), 0u);
    b->pos = alvo + c.vel.norm() * 20;  // moved through the soldier before it was removed
    t.p().balas.clear();
    t.frame(0);
    ASSERT_EQ(t.particulas(TipoParticula::brilho), 7u);
    for (const Particula& g : t.jogo.efeitos().particulas) {
      if (g.tipo != TipoParticula::brilho) continue;
      EXPECT_EQ(g.cor, c.cor);
      EXPECT_DOUBLE_EQ(g.x, c.ultima.x);
      EXPECT_DOUBLE_EQ(g.y, c.ultima.y);
      const V2 lado = V2{g.x, g.y} - alvo;
      EXPECT_LT(lado.x * c.vel.x + lado.y * c.vel.y, 0);  // the near side
    }
    ASSERT_EQ(t.jogo.efeitos().acertos.size(), 1u);  // the marker sits on the soldier hit
    EXPECT_DOUBLE_EQ(t.jogo.efeitos().acertos[0].x, alvo.x);
    EXPECT_DOUBLE_EQ(t.jogo.efeitos().acertos[0].y, alvo.y);
  }
}

// The local player's death is heard at 0.8; anyone else's at 0.6 scaled by its distance from the camera (not
// from the local soldier, whom the camera only follows within the arena).
TEST(Deteccao, DeathVolumeOfTheLocalPlayerAndOfOthers) {
  struct Caso {
    const char* nome;
    bool comJogador;
    int morto;
    V2 pos;
    double volume;
  };
  // With the local player in the corner at (50, 50) the camera stops at (650, 380).
  const Caso casos[] = {
      {"the local player, off the camera centre", true, 0, {50, 50}, 0.8},
      {"another at the camera centre", true, 1, {650, 380}, 0.6},
      {"another 750 from the camera", true, 1, {1400, 380}, 0.5 * 0.6},
      {"another at the local player's feet", true, 1, {50, 50}, (1 - std::hypot(600.0, 330.0) / 1500) * 0.6},
      {"another far away", true, 1, {2350, 1350}, 0.08 * 0.6},
      {"anyone without a local player", false, 0, {1200, 700}, 0.6},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    JogoTeste t;
    t.juntar(Equipa::laranja, c.morto == 0 ? c.pos : V2{50, 50}, c.comJogador);
    t.juntar(Equipa::azul, c.morto == 1 ? c.pos : V2{2000, 1000});
    t.frame();
    t.frame();
    t.sons();
    t.p().soldados[static_cast<std::size_t>(c.morto)].vida = 0;
    t.frame();
    EXPECT_EQ(t.sons(), std::vector<QString>{QStringLiteral("morte")});
    EXPECT_NEAR(t.volume(QStringLiteral("morte")), c.volume, 1e-9);
  }
}

}  // namespace
