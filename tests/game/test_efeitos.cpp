// Effects manager: caps, ageing, damage numbers, shake, and what the three layers put on screen.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>

#include "game/efeitos.h"

namespace skirmara {
namespace {

// Each test builds an Efeitos from a fixed seed, so the random scatter is repeatable, then feeds
// it events such as shots, hits and deaths. Time moves only through update, mostly by way of
// avancar, and the tests then read the public lists and strengths directly. The drawing tests
// paint the ground, air and screen layers into small in-memory images and compare pixels with a
// plain grey canvas. The last test composes all three layers into one picture and saves it.
constexpr double passo = 1.0 / 60;

// Time is rounded to whole ticks of 1/60 s, so 0.0334 s becomes 2 ticks and 0.1 s becomes 6.
// Stepping tick by tick matters for effects that decay per update, where one long step could give
// a different result.
void avancar(Efeitos& e, double segundos) {
  const int n = static_cast<int>(std::lround(segundos / passo));
  for (int i = 0; i < n; ++i) e.update(passo);
}

Soldado soldadoEm(V2 pos) {
  Soldado s;
  s.pos = pos;
  s.dir = {0, 1};
  return s;
}

TEST(Efeitos, ListsKeepTheirCapsByDroppingTheOldest) {
  Efeitos e(Aleatorio(1));
  for (int i = 0; i < 13; ++i) e.morte(soldadoEm({double(i), 0}), Qt::red, Qt::darkRed, 0);
  ASSERT_EQ(e.cadaveres.size(), 12u);
  // Of the 13 deaths at x = 0 to 12, the cap of 12 pushes out the one at x = 0, which leaves x = 1
  // in front.
  EXPECT_EQ(e.cadaveres.front().pos.x, 1);
  EXPECT_EQ(e.cadaveres.back().pos.x, 12);
  EXPECT_DOUBLE_EQ(e.cadaveres.front().angulo, std::atan2(1.0, 0.0));

  Efeitos p(Aleatorio(2));
  p.renascer({-500, -500}, Qt::white);                         // 18 marked particles, first in the list
  for (int i = 0; i < 38; ++i) p.renascer({0, 0}, Qt::white);  // 18 + 38 x 18 = 702 appended
  ASSERT_EQ(p.particulas.size(), 701u);
  EXPECT_NEAR(p.particulas.front().y, -500, 31);  // only the very oldest was dropped
  EXPECT_NEAR(p.particulas[16].y, -500, 31);
  // One of the 18 marked particles is gone, so they now fill indices 0 to 16, and index 17 is the
  // first one spawned at the origin. The tolerance of 31 covers the random spread around the spawn
  // point.
  EXPECT_NEAR(p.particulas[17].y, 0, 31);

  Efeitos n(Aleatorio(3));
  // Values start at 1 because a damage of 0 would add no number. With 41 added and 40 kept, the
  // value 1 is dropped and 2 leads.
  for (int i = 0; i < 41; ++i) n.dano({0, 0}, false, i + 1);
  ASSERT_EQ(n.numeros.size(), 40u);
  EXPECT_EQ(n.numeros.front().valor, 2);
}

TEST(Efeitos, DamageNumbersRoundAndSkipValuesBelowHalf) {
  const struct {
    double valor;
    std::optional<int> mostrado;
  } casos[] = {{0.49, std::nullopt}, {0.5, 1},           {12.4, 12},
               {12.6, 13},           {-3, std::nullopt}, {NAN, std::nullopt}};
  for (const auto& caso : casos) {
    Efeitos e(Aleatorio(4));
    e.dano({100, 200}, true, caso.valor);
    if (!caso.mostrado) {
      EXPECT_TRUE(e.numeros.empty()) << caso.valor;
      continue;
    }
    // An assertion that stops the test, since the lines below index the first element.
    ASSERT_EQ(e.numeros.size(), 1u) << caso.valor;
    EXPECT_EQ(e.numeros[0].valor, *caso.mostrado);
    EXPECT_TRUE(e.numeros[0].doJogador);
    EXPECT_NEAR(e.numeros[0].x, 100, 8);
    // The number starts 26 units above the point that was hit: 200 - 26 = 174. Only x is
    // scattered, by up to 8 either way.
    EXPECT_DOUBLE_EQ(e.numeros[0].y, 174);
  }
}

// The waits add up on one clock. In ticks the checks fall at 3, 5, 11, 36, 51, 109 and 181, or
// about 0.05, 0.083, 0.183, 0.6, 0.85, 1.817 and 3.017 s. Changing one wait moves every later
// check.
TEST(Efeitos, EverythingAgesOutOnItsOwnClock) {
  Efeitos e(Aleatorio(5));
  e.tiro({0, 0}, {1, 0}, 1);
  e.dano({0, 100}, false, 10);
  e.morte(soldadoEm({0, 0}), Qt::blue, Qt::darkBlue, 1);
  e.acertos.push_back({0, 5, 5});
  e.anunciar("DOUBLE KILL", QColor::fromRgba(0xFFF1D27A));

  avancar(e, 0.05);
  EXPECT_EQ(e.claroes.size(), 1u);
  avancar(e, 0.0334);  // flash lives 0.06 s
  EXPECT_TRUE(e.claroes.empty());
  avancar(e, 0.1);
  EXPECT_TRUE(e.acertos.empty());  // hit markers 0.18 s
  avancar(e, 0.6 - 0.1834);
  ASSERT_EQ(e.numeros.size(), 1u);
  // The start is 100 - 26 = 74, and at 40 units a second it has risen 24 after 0.6 s, to y = 50.
  EXPECT_NEAR(e.numeros[0].y, 74 - 40 * 0.6, 1e-6);
  avancar(e, 0.25);
  EXPECT_TRUE(e.numeros.empty());  // rose 32 units over its 0.8 s, then went
  ASSERT_TRUE(e.textoGrande);
  // The extra tick carries the age clearly past 1.8 s, so the result does not hang on rounding at
  // the exact limit.
  avancar(e, 1.8 - 0.85 + passo);
  EXPECT_FALSE(e.textoGrande);
  ASSERT_EQ(e.cadaveres.size(), 1u);
  avancar(e, 3 - 1.8);
  EXPECT_TRUE(e.cadaveres.empty());
  EXPECT_TRUE(e.particulas.empty());
}

TEST(Efeitos, ParticlesSlowDownAndDieAtTheirLifetime) {
  Efeitos e(Aleatorio(6));
  e.impactoParede({50, 50}, {1, 0});
  ASSERT_EQ(e.particulas.size(), 7u);
  for (int i = 0; i < 6; ++i) {
    const Particula& f = e.particulas[static_cast<std::size_t>(i)];
    EXPECT_EQ(f.tipo, TipoParticula::faisca);
    EXPECT_LT(f.vx, 0.1) << "sparks fly back where the bullet came from";
  }
  EXPECT_EQ(e.particulas.back().tipo, TipoParticula::poeira);
  // This has to be a copy: a reference would show the values after the update and leave nothing to
  // compare.
  const Particula antes = e.particulas[0];
  e.update(0.1);
  const Particula& depois = e.particulas[0];
  // The position moves by the speed held before the step, and the slowdown shows only in the new
  // velocity.
  EXPECT_NEAR(depois.x, antes.x + antes.vx * 0.1, 1e-9);
  EXPECT_NEAR(depois.vx, antes.vx * 0.6, 1e-9);
  e.update(0.45);  // sparks live at most 0.5 s, dust 0.6 s
  ASSERT_EQ(e.particulas.size(), 1u);
  EXPECT_EQ(e.particulas[0].tipo, TipoParticula::poeira);
}

TEST(Efeitos, ShotsByWeaponKind) {
  Efeitos pistola(Aleatorio(7));
  pistola.tiro({0, 0}, {0, 1}, 1);
  ASSERT_EQ(pistola.particulas.size(), 5u);  // three sparks, smoke, a case
  EXPECT_EQ(pistola.particulas.back().tipo, TipoParticula::capsula);
  // The aim is (0, 1), down the screen, so the shooter's right is -x.
  EXPECT_NEAR(pistola.particulas.back().vx, -90, 60.001);  // thrown to the shooter's right
  Efeitos espingarda(Aleatorio(7));
  espingarda.tiro({0, 0}, {0, 1}, 3);
  EXPECT_EQ(espingarda.particulas.size(), 4u);  // no case from a shotgun
  EXPECT_DOUBLE_EQ(espingarda.claroes[0].tamanho, 1.6);
  Efeitos sniper(Aleatorio(7));
  sniper.tiro({0, 0}, {0, 1}, 5);
  EXPECT_DOUBLE_EQ(sniper.claroes[0].tamanho, 1.8);
  // Index 3 is the smoke, after the three sparks. Its size grows with the flash: 6 x 1.8 = 10.8.
  EXPECT_DOUBLE_EQ(sniper.particulas[3].tamanho, 6 * 1.8);
}

TEST(Efeitos, ShakeNeedsStrengthAndDecays) {
  Efeitos e(Aleatorio(8));
  e.tremor = 0.19;
  EXPECT_EQ(e.desvioCamara(), V2{});
  e.tremor = 0.2;
  // A single random offset might happen to be zero, so one movement in 50 draws is enough.
  bool mexeu = false;
  for (int i = 0; i < 50; ++i) {
    const V2 d = e.desvioCamara();
    EXPECT_LE(std::abs(d.x), 0.2);
    EXPECT_LE(std::abs(d.y), 0.2);
    mexeu = mexeu || d != V2{};
  }
  EXPECT_TRUE(mexeu);
  e.tremor = 9;
  for (int i = 0; i < 24; ++i) e.update(passo);
  EXPECT_GE(e.tremor, 0.2);
  e.update(passo);
  EXPECT_LT(e.tremor, 0.2);
  e.vermelho = 1;
  avancar(e, 0.5);
  EXPECT_NEAR(e.vermelho, 0.1, 1e-9);
  avancar(e, 0.1);
  // The first 0.5 s took off 0.9. At that rate another 0.1 s takes 0.18, more than the 0.1 left,
  // so the value has to stop at zero.
  EXPECT_DOUBLE_EQ(e.vermelho, 0);
}

TEST(Efeitos, SecondAnnouncementReplacesTheFirstAndStartsAgain) {
  Efeitos e(Aleatorio(9));
  e.anunciar("DOUBLE KILL", Qt::yellow);
  avancar(e, 0.5);
  e.anunciar("TRIPLE KILL", Qt::yellow);
  ASSERT_TRUE(e.textoGrande);
  EXPECT_EQ(e.textoGrande->texto, "TRIPLE KILL");
  EXPECT_DOUBLE_EQ(e.textoGrande->idade, 0);
}

QImage tela(QSize tamanho = {400, 300}) {
  QImage img(tamanho, QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(40, 40, 40));
  return img;
}

// Sums the absolute red, green and blue differences over all pixels; alpha is ignored. The loops
// follow the size of the first image, so both must be equally large.
int diferenca(const QImage& a, const QImage& b) {
  int soma = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      soma += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  return soma;
}

TEST(Efeitos, CorpseHoldsFullStrengthThenFades) {
  Efeitos e(Aleatorio(10));
  e.morte(soldadoEm({200, 150}), QColor::fromRgba(0xFFF7931A), QColor::fromRgba(0xFF6B4A2A), 2);
  // The death also throws particles. Clearing them leaves the corpse as the only thing measured.
  e.particulas.clear();
  const QImage vazia = tela();
  auto desenhar = [&] {
    // Each measurement starts from a fresh canvas, otherwise earlier drawings would add up.
    QImage img = tela();
    QPainter p(&img);
    e.desenharChao(p);
    return diferenca(img, vazia);
  };
  const int inicio = desenhar();
  EXPECT_GT(inicio, 1000);
  avancar(e, 1.75);
  EXPECT_NEAR(desenhar(), inicio, inicio * 0.02);
  avancar(e, 0.65);  // 2.4 s: halfway through the fade
  const int meio = desenhar();
  EXPECT_LT(meio, inicio * 0.7);
  EXPECT_GT(meio, inicio * 0.3);
}

TEST(Efeitos, ScreenEdgesGlowRedWhenHurtOrLowOnHealth) {
  const struct {
    double vermelho;
    double vida;
    bool brilha;
  } casos[] = {{0, 1, false}, {0, 0.4, false}, {1, 1, true}, {0, 0.1, true}};
  for (const auto& caso : casos) {
    Efeitos e(Aleatorio(11));
    e.vermelho = caso.vermelho;
    QImage img = tela({320, 180});
    {
      QPainter p(&img);
      e.desenharEcra(p, img.size(), caso.vida);
    }
    const QColor canto = img.pixelColor(1, 1), centro = img.pixelColor(160, 90);
    EXPECT_EQ(centro, QColor(40, 40, 40));
    if (caso.brilha) {
      // The grey canvas has 40 in every channel, so a red glow must raise red and lower green at
      // the corner while the centre stays as it was.
      EXPECT_GT(canto.red(), 70) << caso.vermelho << " " << caso.vida;
      EXPECT_LT(canto.green(), 40);
    } else {
      EXPECT_EQ(canto, QColor(40, 40, 40));
    }
  }
}

TEST(Efeitos, DamageNumberImagesAreCachedPerValueAndColour) {
  Efeitos e(Aleatorio(12));
  QImage img = tela();
  QPainter p(&img);
  e.dano({100, 100}, false, 12);
  e.dano({100, 100}, true, 12);
  e.dano({100, 100}, false, 12);
  e.desenharAr(p);
  EXPECT_EQ(e.numerosEmCache(), 2u);
  for (int v = 1; v <= 201; ++v) {
    e.numeros.clear();
    e.dano({0, 0}, false, v);
    e.desenharAr(p);
  }
  // The loop draws 201 values in one colour, and 12 in the other colour was drawn before, which
  // makes 202 distinct images. A cache that never let go of any would exceed this bound.
  EXPECT_LE(e.numerosEmCache(), 201u);
  EXPECT_GE(e.numerosEmCache(), 1u);
}

// A busy moment of a fight, written out for people to look at.
TEST(Efeitos, BusyFramePicture) {
  Efeitos e(Aleatorio(13));
  e.morte(soldadoEm({260, 250}), QColor::fromRgba(0xFF3AA0FF), QColor::fromRgba(0xFF2C4A6B), 1);
  avancar(e, 0.4);
  e.morte(soldadoEm({560, 120}), QColor::fromRgba(0xFFF7931A), QColor::fromRgba(0xFF6B4A2A), 3);
  e.impactoParede({470, 120}, {1, 0});
  e.acerto({380, 260}, QColor::fromRgba(0xFFFFC266));
  e.renascer({520, 300}, QColor::fromRgba(0xFFF7931A));
  e.dano({380, 280}, false, 24);
  e.dano({150, 200}, true, 13);
  e.anunciar("DOUBLE KILL", QColor::fromRgba(0xFFF1D27A));
  avancar(e, 0.1);
  // The shots come after the last long wait because a flash lives only 0.06 s; the 0.02 s step
  // below leaves them visible.
  e.tiro({120, 150}, V2{1, 0.2}.norm(), 5);
  e.tiro({120, 330}, V2{1, -0.1}.norm(), 3);
  e.tiro({300, 60}, V2{1, 0}.norm(), 2);
  e.acertos.push_back({0.05, 380, 260});
  e.update(0.02);
  e.vermelho = 0.7;
  QImage img(QSize(640, 400), QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(0x2B, 0x33, 0x2A));
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.save();
    p.scale(1.1, 1.1);
    e.desenharChao(p);
    e.desenharAr(p);
    // The scale applies to the two world layers only. The screen layer is laid out on the image's
    // own size, so the transform must be undone first.
    p.restore();
    e.desenharEcra(p, img.size(), 0.8);
  }
  const QString pasta = QStringLiteral(SKIRMARA_DATA_DIR "/..");
  EXPECT_TRUE(img.save(QDir(pasta).filePath("efeitos.png")));
}

}  // namespace
}  // namespace skirmara
