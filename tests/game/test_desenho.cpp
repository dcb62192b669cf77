// Drawing: picture checks of the soldier figure and markings, labels, the aim marker, flags and arenas.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>

#include "game/desenho_comum.h"
#include "game/desenho_mapa.h"
#include "jogo_teste.h"
#include "logic/catalogo.h"

using namespace skirmara;
using namespace skirmara::teste;

namespace {

QImage quadro(JogoTeste& t) {
  QImage imagem(1300, 760, QImage::Format_ARGB32_Premultiplied);
  imagem.fill(Qt::black);
  QPainter canvas(&imagem);
  t.jogo.render(canvas);
  return imagem;
}

// How gold a pixel looks: gold 0xF1D27A is far redder than it is blue; the grey floors are not.
int ouro(QRgb c) {
  return qRed(c) - qBlue(c);
}

TEST(DesenhoJogo, LocalPlayerHasTheGoldRing) {
  QImage imagens[2];
  for (int humano = 0; humano < 2; ++humano) {
    JogoTeste t;
    t.juntar(Equipa::laranja, {1200, 700}, humano == 1);
    t.frame();
    imagens[humano] = quadro(t);
  }
  const QPoint anel(650 - 29, 380);  // left of the soldier, clear of body and weapon
  EXPECT_GT(ouro(imagens[1].pixel(anel)), ouro(imagens[0].pixel(anel)) + 60);
  EXPECT_GT(qRed(imagens[1].pixel(anel)), 150);
  const QPoint equipa(650 - 25, 380);  // the team ring, on both
  EXPECT_GT(ouro(imagens[0].pixel(equipa)), 40);
}

TEST(DesenhoJogo, QuarterHealthShowsAnElevenUnitRedBar) {
  JogoTeste t;
  t.juntar(Equipa::azul, {1200, 700}).vida = 25;
  t.frame();
  const QImage q = quadro(t);
  const QRgb cheio = q.pixel(650 - 22 + 5, 380 - 33), vazio = q.pixel(650 - 22 + 20, 380 - 33);
  EXPECT_GT(qRed(cheio), 200);
  EXPECT_LT(qGreen(cheio), 110);
  EXPECT_LT(qRed(vazio), 80);
  const QRgb fim = q.pixel(650 - 22 + 13, 380 - 33);  // past 11 units: background again
  EXPECT_LT(qRed(fim), 80);
}

TEST(DesenhoJogo, AimMarkerOnlyWithTheMouseAndNotInTouchMode) {
  QRgb centro[2];
  for (int toque = 0; toque < 2; ++toque) {
    JogoTeste t;
    t.juntar(Equipa::laranja, {1200, 700}, true);
    t.jogo.toque = toque == 1;
    t.jogo.rato = V2{300, 300};
    t.frame();
    centro[toque] = quadro(t).pixel(300, 300);
  }
  EXPECT_GT(ouro(centro[0]), 60);
  EXPECT_LT(ouro(centro[1]), 30);
}

TEST(DesenhoJogo, BulletTrailTakesTheOwnersTracerOrTheBaseColour) {
  struct Caso {
    int dono;
    QRgb esperado;
  };
  for (const Caso c : {Caso{0, paleta()[9]}, Caso{42, 0xFFFFC266u}}) {
    SCOPED_TRACE(c.dono);
    JogoTeste t;
    Soldado& s = t.juntar(Equipa::laranja, {300, 300});
    s.cos = Cosmetico::padrao.copyWith({.rasto = 9});
    t.frame();
    auto b = t.bala(0, {1200, 700});
    b->dono = c.dono;
    b->equipa = Equipa::laranja;
    const QRgb px = quadro(t).pixel(650 - 16, 380);  // on the trail, behind the bullet
    EXPECT_NEAR(qRed(px), qRed(c.esperado), 12);
    EXPECT_NEAR(qGreen(px), qGreen(c.esperado), 12);
    EXPECT_NEAR(qBlue(px), qBlue(c.esperado), 12);
  }
}

QImage figura(const Aparencia& a) {
  QImage imagem(200, 200, QImage::Format_ARGB32_Premultiplied);
  imagem.fill(Qt::transparent);
  QPainter canvas(&imagem);
  canvas.setRenderHint(QPainter::Antialiasing);
  CacheSoldado cache;
  desenharSoldado(canvas, cache, a, corEquipa(Equipa::laranja), QColor::fromRgba(0xFF6B4A2A), V2{100, 100},
                  PoseSoldado{}, 0, 0);
  return imagem;
}

int primeiroOpacoNaColuna(const QImage& im, int x) {
  for (int y = 0; y < im.height(); ++y)
    if (qAlpha(im.pixel(x, y)) == 255) return y;
  return -1;
}

int ultimoOpacoNaLinha(const QImage& im, int y) {
  for (int x = im.width() - 1; x >= 0; --x)
    if (qAlpha(im.pixel(x, y)) == 255) return x;
  return -1;
}

TEST(DesenhoSoldado, TankIsDrawnLargerThanScoutButTheWeaponKeepsItsSize) {
  Aparencia tanque, batedor;
  tanque.classe = 1;
  batedor.classe = 3;
  const QImage a = figura(tanque), b = figura(batedor);
  const double metadeTanque = 100 - primeiroOpacoNaColuna(a, 99);
  const double metadeBatedor = 100 - primeiroOpacoNaColuna(b, 99);
  EXPECT_NEAR(metadeTanque / metadeBatedor, 1.15 / 0.9, 0.08);
  EXPECT_EQ(ultimoOpacoNaLinha(a, 107), ultimoOpacoNaLinha(b, 107));  // pistol tip
}

TEST(DesenhoSoldado, HairWithoutHelmetAndTheHelmetsFinishWithIt) {
  Aparencia nua, capacete;
  capacete.pecas["helmet"] = {2, 1};
  const QRgb cabelo = figura(nua).pixel(95, 100);
  const QRgb cupula = figura(capacete).pixel(95, 100);
  EXPECT_EQ(cabelo, 0xFF2B1D14u);
  EXPECT_EQ(cupula, 0xFF55663Fu);
}

TEST(DesenhoSoldado, MuzzlePointFollowsTheWeapon) {
  Soldado s;
  s.pos = {100, 100};
  s.dir = {0, 1};
  s.aparencia.arma = 5;
  EXPECT_EQ(pontaArma(s), (V2{100 - 7, 159}));
  s.aparencia.arma = 99;
  s.dir = {1, 0};
  EXPECT_EQ(pontaArma(s), (V2{127, 107}));
}

TEST(DesenhoSoldado, VariantFromAccountOrIdAndName) {
  Soldado s;
  s.id = 2;
  s.nome = "Bear";
  EXPECT_EQ(varianteSoldado(s), (2 * 7 + 4) % 4);
  s.jid = 13;
  EXPECT_EQ(varianteSoldado(s), 1);
}

TEST(Bandeiras, CacheKeyAndCap) {
  EXPECT_EQ(desenho_soldado::chaveBandeira(Cosmetico::padrao, 6),
            QString::fromStdString(Cosmetico::padrao.bandeira) + "@6.0");
  EXPECT_EQ(desenho_soldado::chaveBandeira(Cosmetico::padrao, 7.5),
            QString::fromStdString(Cosmetico::padrao.bandeira) + "@7.5");

  QImage imagem(100, 100, QImage::Format_ARGB32_Premultiplied);
  QPainter canvas(&imagem);
  CacheSoldado cache;
  std::size_t maximo = 0;
  bool esvaziou = false;
  for (int i = 0; i < 140; ++i) {
    const std::size_t antes = cache.bandeiras();
    desenharBandeira(canvas, cache, Cosmetico::padrao.comPixel(i % 12, i / 12 % 8, 1 + i / 96), V2{0, 0}, 6);
    const std::size_t depois = cache.bandeiras();
    maximo = std::max(maximo, depois);
    if (depois < antes) {
      EXPECT_EQ(antes, 65u);  // emptied only once more than 64 were held
      EXPECT_EQ(depois, 1u);
      esvaziou = true;
    }
  }
  EXPECT_TRUE(esvaziou);
  EXPECT_LE(maximo, 65u);
  const std::size_t n = cache.bandeiras();
  desenharBandeira(canvas, cache, Cosmetico::padrao.comPixel(139 % 12, 139 / 12 % 8, 1 + 139 / 96), V2{0, 0},
                   6);
  EXPECT_EQ(cache.bandeiras(), n);  // the same flag is not recorded again
}

TEST(Bandeiras, CellsInPaletteColoursWithThePole) {
  QImage imagem(120, 100, QImage::Format_ARGB32_Premultiplied);
  imagem.fill(Qt::black);
  {
    QPainter canvas(&imagem);
    CacheSoldado cache;
    desenharBandeira(canvas, cache, Cosmetico::padrao.comPixel(2, 1, 9), V2{10, 10}, 6);
  }
  EXPECT_EQ(imagem.pixel(10 + 2 * 6 + 3, 10 + 6 + 3), paleta()[9]);
  EXPECT_EQ(imagem.pixel(10 - 2, 10 + 60), 0xFF9E9E9Eu);  // pole down to 8 x 6 + 36
}

TEST(Arenas, ThemeByIdAndRecordedOncePerArena) {
  EXPECT_EQ(desenho_mapa::tema(0), desenho_mapa::Tema::armazem);
  EXPECT_EQ(desenho_mapa::tema(1), desenho_mapa::Tema::cidade);
  EXPECT_EQ(desenho_mapa::tema(2), desenho_mapa::Tema::deserto);
  EXPECT_EQ(desenho_mapa::tema(9), desenho_mapa::Tema::armazem);

  CacheMapa mapa;
  const auto paredes = Partida::paredesDoMapa(1);
  const QPicture& a = mapa.imagem(41, paredes);
  const QPicture& b = mapa.imagem(41, paredes);
  EXPECT_EQ(mapa.gravacoes(), 1);
  EXPECT_EQ(&a, &b);
  EXPECT_GT(a.size(), 0u);
}

TEST(Arenas, RasterIsRebuiltOnlyWhenZoomChanges) {
  JogoTeste t;
  t.juntar(Equipa::laranja, {1200, 700}, true);
  t.frame();
  quadro(t);
  const int n = t.jogo.mapa().rasterizacoes();
  quadro(t);
  t.frame();
  quadro(t);
  EXPECT_EQ(t.jogo.mapa().rasterizacoes(), n);
  t.jogo.setSize(QSizeF(650, 380));
  t.frame();
  quadro(t);
  EXPECT_EQ(t.jogo.mapa().rasterizacoes(), n + 1);
}

TEST(Arenas, WarehouseWallStylesByAspect) {
  // A 120 x 40 barrier carries hazard stripes; a 100 x 60 stack shows crate tops.
  const std::vector<Parede> paredes{{400, 400, 120, 40}, {800, 400, 100, 60}};
  CacheMapa mapa;
  const QPicture& imagem = mapa.imagem(43, paredes);
  QImage q(2400, 1400, QImage::Format_ARGB32_Premultiplied);
  q.fill(Qt::black);
  {
    QPainter canvas(&q);
    canvas.drawPicture(0, 0, imagem);
  }
  int amarelos = 0;
  for (int x = 407; x < 513; ++x)
    if (qRed(q.pixel(x, 412)) > 180 && qBlue(q.pixel(x, 412)) < 120) ++amarelos;
  EXPECT_GT(amarelos, 20);
  const QRgb caixa = q.pixel(800 + 25, 400 + 10);  // top of the first crate
  EXPECT_GT(qRed(caixa), qBlue(caixa) + 40);
  EXPECT_EQ(q.pixel(800 + 25, 400 + 56), 0xFF5A3A1Cu);  // the thin second crate's front face
}

// Every picture belongs to the view that made it: a second view starts empty and records its own arena.
TEST(Caches, BelongToTheViewAndGoWithIt) {
  std::size_t cheio = 0;
  {
    JogoTeste t;
    Soldado& s = t.juntar(Equipa::laranja, {1200, 700}, true);
    s.cos = Cosmetico::padrao;
    t.juntar(Equipa::azul, {1300, 700});
    t.bala(0, {1250, 700});
    t.frame();
    quadro(t);
    cheio = t.jogo.bytesEmCache();
    EXPECT_EQ(t.jogo.mapa().gravacoes(), 1);
    EXPECT_EQ(t.jogo.soldados().cache().bandeiras(), 1u);
    EXPECT_GT(t.jogo.etiquetasEmCache(), 0u);
  }
  EXPECT_GT(cheio, 1'000'000u);  // the arena raster alone is megabytes

  JogoTeste outro;
  EXPECT_EQ(outro.jogo.bytesEmCache(), 0u);
  EXPECT_EQ(outro.jogo.etiquetasEmCache(), 0u);
  EXPECT_EQ(outro.jogo.soldados().cache().bandeiras(), 0u);
  outro.juntar(Equipa::laranja, {1200, 700}, true);
  outro.frame();
  quadro(outro);
  EXPECT_EQ(outro.jogo.mapa().gravacoes(), 1);  // recorded again, not found in a leftover
}

// The drawing reads gear by the catalogue's own slot keys.
TEST(Caches, DrawingSlotKeysAreCatalogueSlots) {
  const auto& lugares = catalogo::lugares();
  for (const char* k : {desenho::lugar::capacete, desenho::lugar::colete, desenho::lugar::armadura,
                        desenho::lugar::calcas, desenho::lugar::botas})
    EXPECT_NE(std::find(lugares.begin(), lugares.end(), k), lugares.end()) << k;
}

// The pixels of a square around a view point.
std::vector<QRgb> bloco(const QImage& q, QPoint c, int raio) {
  std::vector<QRgb> v;
  for (int y = c.y() - raio; y <= c.y() + raio; ++y)
    for (int x = c.x() - raio; x <= c.x() + raio; ++x) v.push_back(q.pixel(x, y));
  return v;
}

// The view's centre shows world point (1200, 700) at zoom 1.
const QPoint centro(650, 380);

TEST(OrdemDesenho, DeadSoldiersAreNotDrawnNorLabelled) {
  QImage imagens[3];  // no soldier, a dead one, a living one
  for (int caso = 0; caso < 3; ++caso) {
    JogoTeste t;
    t.juntar(Equipa::laranja, {300, 300});  // someone elsewhere, so the list is never empty
    if (caso > 0)
      t.juntar(Equipa::azul, {1200, 700}).vida = caso == 1 ? 0 : 100;  // first seen dead: no corpse
    t.frame();
    imagens[caso] = quadro(t);
  }
  EXPECT_EQ(bloco(imagens[1], centro + QPoint(0, -15), 45), bloco(imagens[0], centro + QPoint(0, -15), 45));
  EXPECT_NE(bloco(imagens[2], centro + QPoint(0, -15), 45), bloco(imagens[0], centro + QPoint(0, -15), 45));
}

// A bullet right on a soldier is hidden under the figure's head.
TEST(OrdemDesenho, BulletsAreDrawnUnderSoldiers) {
  QImage imagens[3];  // soldier, soldier with a bullet, bullet alone
  for (int caso = 0; caso < 3; ++caso) {
    JogoTeste t;
    t.juntar(Equipa::azul, caso < 2 ? V2{1200, 700} : V2{300, 300});
    t.frame();
    if (caso > 0) t.bala(42, {1200, 700}, {0, 900});  // no such shooter: no muzzle flash over the figure
    imagens[caso] = quadro(t);
  }
  EXPECT_EQ(bloco(imagens[1], centro, 4), bloco(imagens[0], centro, 4));
  const QRgb bala = imagens[2].pixel(centro);  // the bullet's white head, when nothing covers it
  EXPECT_GT(qRed(bala), 240);
  EXPECT_GT(qGreen(bala), 220);
}

// A label shows over the air layer: a glow on the health bar stays under it.
TEST(OrdemDesenho, LabelsAreDrawnOverTheAirLayer) {
  JogoTeste t;
  t.juntar(Equipa::azul, {1200, 700});
  t.frame();
  t.jogo.efeitos().particulas.push_back(
      {.x = 1200, .y = 667, .duracao = 10, .tamanho = 12, .cor = 0xFFFF00FF, .tipo = TipoParticula::brilho});
  const QImage q = quadro(t);
  const QRgb barra = q.pixel(centro + QPoint(-10, -33));  // the full green bar
  EXPECT_LT(qRed(barra), 110);
  EXPECT_GT(qGreen(barra), 180);
  const QRgb brilho = q.pixel(centro + QPoint(-5, -27));  // the glow just under the bar
  EXPECT_GT(qRed(brilho), 220);
  EXPECT_LT(qGreen(brilho), 60);
}

}  // namespace

// The flag drawn through its cached image must keep its last column whole at every device scale.
TEST(Bandeiras, RightEdgeWholeAtEveryDeviceScale) {
  for (int escala : {1, 2, 3}) {
    SCOPED_TRACE(escala);
    QImage imagem(200 * escala, 160 * escala, QImage::Format_ARGB32_Premultiplied);
    imagem.setDevicePixelRatio(escala);
    imagem.fill(Qt::black);
    const double celula = 6;
    {
      QPainter canvas(&imagem);
      CacheSoldado cache;
      // Column 11 in palette colour 9 on every row.
      Cosmetico c = Cosmetico::padrao;
      for (int i = 0; i < 8; ++i) c = c.comPixel(11, i, 9);
      desenharBandeira(canvas, cache, c, V2{20, 20}, celula);
    }
    // The last device pixel inside the 12th column, on each row.
    const int x = static_cast<int>((20 + 12 * celula) * escala) - 1;
    for (int i = 0; i < 8; ++i) {
      const int y = static_cast<int>((20 + i * celula + celula / 2) * escala);
      EXPECT_EQ(imagem.pixel(x, y), paleta()[9]) << "row " << i;
    }
  }
}

// A live view under a new zoom keeps drawing (the old arena stretched) while the new image is made
// elsewhere, and takes the new image once it is ready.
TEST(Arenas, NewZoomIsRasterisedInTheBackgroundForTheLiveView) {
  JogoTeste t;
  t.juntar(Equipa::laranja, {1200, 700}, true);
  t.jogo.mapa().aFundo = true;
  QImage imagem(1300, 760, QImage::Format_RGB32);
  t.frame();
  {
    QPainter canvas(&imagem);
    t.jogo.render(canvas);
  }
  const int n = t.jogo.mapa().rasterizacoes();
  EXPECT_FALSE(t.jogo.mapa().emEspera());

  t.jogo.setSize(QSizeF(1950, 1140));
  t.frame();
  QImage maior(1950, 1140, QImage::Format_RGB32);
  {
    QPainter canvas(&maior);
    t.jogo.render(canvas);
  }
  EXPECT_TRUE(t.jogo.mapa().emEspera());
  EXPECT_EQ(t.jogo.mapa().rasterizacoes(), n);
  // The stretched picture already fills the view: the centre is floor, not the dark outside.
  EXPECT_NE(maior.pixel(975, 570), QColor::fromRgba(desenho::corForaArena).rgb());

  t.jogo.mapa().esperar();
  {
    QPainter canvas(&maior);
    t.jogo.render(canvas);
  }
  EXPECT_FALSE(t.jogo.mapa().emEspera());
  EXPECT_EQ(t.jogo.mapa().rasterizacoes(), n + 1);
}
