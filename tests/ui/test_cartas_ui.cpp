// Card tiles, rarity colours, origin badge, coin display, confirmation and notices.
#include <memory>

#include <gtest/gtest.h>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "logic/catalogo.h"
#include "rede/erro_api.h"
#include "support/lobby_teste.h"
#include "support/sessao_teste.h"
#include "ui/kit/avisos.h"
#include "ui/kit/cartas.h"
#include "ui/kit/dialogos.h"
#include "ui/kit/paginas.h"
#include "ui/kit/recursos.h"

namespace skirmara {
namespace {

using teste::correr;
using teste::esperarAte;

// Translucent paint blends over the black fill, so a test can work out what it should read: white
// at 12 % alpha comes to about 31 per channel.
QImage render(QWidget& w) {
  QImage img(w.size(), QImage::Format_ARGB32);
  img.fill(Qt::black);
  w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);  // on black, without the window background
  return img;
}

// Compares red, green and blue separately with inclusive bounds and ignores alpha. With the
// default tolerance a red of 200 matches 176 to 224.
bool perto(QColor a, QColor b, int tol = 24) {
  return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol &&
         std::abs(a.blue() - b.blue()) <= tol;
}

// Returns a copy, so a test may change its fields without touching the catalogue. An unknown id
// records a failure and gives a default card; EXPECT is used because ASSERT cannot return from a
// function with a result.
Carta cartaDe(int id) {
  const Carta* c = catalogo::carta(id);
  EXPECT_TRUE(c) << id;
  return c ? *c : Carta{};
}

// A picture folder of its own, so tile tests do not depend on the generated assets.
struct Recursos {
  QTemporaryDir dir;
  // Read while the members are initialised, before the constructor body switches the folder, so it
  // holds the earlier path that the destructor puts back.
  QString antes = kit::pastaRecursos();
  Recursos() { kit::setPastaRecursos(dir.path()); }
  // Runs before dir is destroyed, so the kit stops pointing at the temporary folder before that
  // folder is removed.
  ~Recursos() { kit::setPastaRecursos(antes); }
  // Puts a single-colour picture where the kit looks for card id. Call it before building the tile
  // that should show it.
  void imagem(int id, QColor cor) {
    QDir(dir.path()).mkpath(QStringLiteral("assets/cartas"));
    // The picture has the tile's own 1.4 proportion: 160 * 1.4 = 224.
    QImage img(160, 224, QImage::Format_RGB32);
    img.fill(cor);
    ASSERT_TRUE(img.save(dir.filePath(QStringLiteral("assets/cartas/%1.png").arg(id)), "PNG"));
    // Stored under the .webp name the catalogue gives; the reader goes by content.
    QFile::rename(dir.filePath(QStringLiteral("assets/cartas/%1.png").arg(id)),
                  dir.filePath(QStringLiteral("assets/cartas/%1.webp").arg(id)));
  }
};

TEST(CorRaridade, FollowsTheTableAndClampsOutOfRangeRarities) {
  // Rarities 1 to 13 have their own entries. Below 1 the colour of 1 is expected (-4 gives
  // 0xFF8D949C), above 13 that of 13 (99 gives 0xFFF7931A).
  const std::pair<int, QRgb> casos[] = {
      {1, 0xFF8D949C},  {2, 0xFF56C271},  {3, 0xFF3D8BFF},  {4, 0xFF22D3E6}, {5, 0xFFA46BFF},
      {6, 0xFFE255F5},  {7, 0xFFF7931A},  {8, 0xFFFF4D5E},  {9, 0xFFFFF2B3}, {10, 0xFFC9A26B},
      {11, 0xFF7B6CFF}, {12, 0xFFF1D27A}, {13, 0xFFF7931A}, {0, 0xFF8D949C}, {-4, 0xFF8D949C},
      {14, 0xFFF7931A}, {99, 0xFFF7931A},
  };
  for (auto [r, argb] : casos) EXPECT_EQ(corRaridade(r).rgba(), argb) << r;
}

TEST(CartaMini, HeightIsOnePointFourTimesTheWidth) {
  CartaMini a(std::nullopt, 40);
  EXPECT_DOUBLE_EQ(a.altura(), 56);
  EXPECT_EQ(a.size(), QSize(40, 56));
  CartaMini b(std::nullopt, 44);
  // altura() keeps the exact 44 * 1.4 = 61.6, while the widget's size needs whole pixels and
  // rounds it to 62.
  EXPECT_DOUBLE_EQ(b.altura(), 61.6);
  EXPECT_EQ(b.size(), QSize(44, 62));
}

TEST(CartaMini, EmptyTileShowsPlusWithFaintBorderThickWhenHighlighted) {
  for (bool destaque : {false, true}) {
    SCOPED_TRACE(destaque);
    CartaMini t(std::nullopt, 40, destaque);
    // The colour is the same in both passes, white with alpha 31 (0.12 * 255 = 30.6, rounded);
    // highlighting changes the width from 1 to 2.
    EXPECT_EQ(t.corBorda().rgba(), QColor(255, 255, 255, qRound(0.12 * 255)).rgba());
    EXPECT_EQ(t.larguraBorda(), destaque ? 2 : 1);
    const QImage img = render(t);
    // The plus: a faint white cross at the centre, none beside it.
    const QColor centro = img.pixelColor(20, 28);
    EXPECT_GT(centro.red(), 30);
    EXPECT_LT(centro.red(), 110);
    // Still on the middle row but 12 pixels left of the centre, where the arm of the plus must not
    // reach.
    EXPECT_LT(img.pixelColor(8, 28).red(), 30);
    // The second pixel column from the edge is border only when highlighted.
    const int segunda = img.pixelColor(1, 28).red();
    if (destaque)
      EXPECT_GT(segunda, 20);
    else
      EXPECT_LT(segunda, 30);
  }
}

TEST(CartaMini, BorderTakesTheRarityColourIncludingClampedRarities) {
  Recursos r;  // no pictures: the generic card icon
  // 0 and -2 fall back to the colour of rarity 1 and 14 to that of 13, while 5 is in range and
  // keeps its own.
  for (int raridade : {0, -2, 5, 14}) {
    SCOPED_TRACE(raridade);
    Carta c = cartaDe(101001);
    c.raridade = raridade;
    CartaMini t(c, 40, true);
    EXPECT_FALSE(t.temImagem());
    EXPECT_EQ(t.corBorda(), corRaridade(raridade));
    const QImage img = render(t);
    // Samples the outermost pixel halfway down the left side, then halfway along the top.
    EXPECT_TRUE(perto(img.pixelColor(0, 28), corRaridade(raridade), 40));
    EXPECT_TRUE(perto(img.pixelColor(20, 0), corRaridade(raridade), 40));
  }
}

TEST(CartaMini, MissingPictureStillShowsTheTileWithTheGenericCardIcon) {
  Recursos r;
  const Carta c = cartaDe(204003);
  CartaMini t(c, 80);
  EXPECT_FALSE(t.temImagem());
  const QImage img = render(t);
  EXPECT_TRUE(perto(img.pixelColor(0, 56), corRaridade(c.raridade), 40));
  // Some of the icon's dim white is drawn inside, on the dark surface.
  int claros = 0;
  // The tile is 80 by 112, so this 40 by 52 block surrounds its centre at (40, 56). Each
  // comparison adds 0 or 1, which makes claros a count of bright pixels.
  for (int y = 30; y < 82; ++y)
    for (int x = 20; x < 60; ++x) claros += img.pixelColor(x, y).red() > 60;
  EXPECT_GT(claros, 20);
  // Left of the counted block, where the dark surface shows without the icon.
  EXPECT_LT(img.pixelColor(10, 56).red(), 40);
}

TEST(CartaMini, PictureCoversTheWholeTileInsideTheBorder) {
  Recursos r;
  r.imagem(301101, QColor(200, 20, 20));
  CartaMini t(cartaDe(301101), 40);
  EXPECT_TRUE(t.temImagem());
  const QImage img = render(t);
  // The centre, then the third pixel in from the left, right, top and bottom edges of the 40 by 56
  // tile (39 - 2 = 37, 55 - 2 = 53). A picture fitted with bars on any side would fail here.
  for (QPoint p : {QPoint(20, 28), QPoint(2, 28), QPoint(37, 28), QPoint(20, 2), QPoint(20, 53)})
    EXPECT_TRUE(perto(img.pixelColor(p), QColor(200, 20, 20))) << p.x() << "," << p.y();
}

TEST(CartasGeradas, EveryCatalogueCardHasAReadablePictureInTheDataFolder) {
  const QString pasta = QStringLiteral(SKIRMARA_DATA_DIR "/assets/cartas");
  ASSERT_TRUE(QDir(pasta).exists()) << "build the assets_cartas target first";
  QImage anterior;
  int diferentes = 0;
  for (const Carta& c : catalogo::cartas()) {
    QImageReader leitor(QDir(pasta).filePath(QStringLiteral("%1.webp").arg(c.id)));
    // format() is empty when the file is missing or unreadable, so this also catches a card
    // without a picture and names its id.
    ASSERT_EQ(leitor.format(), QByteArray("webp")) << c.id;
    const QImage img = leitor.read();
    ASSERT_FALSE(img.isNull()) << c.id;
    // 350 * 1.4 = 490 keeps the card's proportion, and 240 * 2 = 480 device pixels fit within that
    // height.
    EXPECT_EQ(img.size(), QSize(350, 490)) << c.id;  // sharp in the 240-high reveal at scale 2
    // The first card has no predecessor, so n cards give n - 1 comparisons, and the total below
    // expects all of them to differ.
    if (!anterior.isNull() && img != anterior) ++diferentes;
    anterior = img;
  }
  EXPECT_EQ(diferentes, static_cast<int>(catalogo::cartas().size()) - 1);  // no two neighbours alike
}

TEST(SeloOrigem, NftIsGoldAndGameItemDim) {
  SeloOrigem nft(true), jogo(false);
  EXPECT_EQ(nft.texto(), QStringLiteral("NFT"));
  EXPECT_EQ(jogo.texto(), QStringLiteral("GAME ITEM"));
  EXPECT_GT(jogo.width(), nft.width());
  const QImage a = render(nft), b = render(jogo);
  EXPECT_TRUE(perto(a.pixelColor(0, a.height() / 2), QColor(0xF1, 0xD2, 0x7A), 60));
  const QColor bordaJogo = b.pixelColor(0, b.height() / 2);
  // Tells grey from gold: red and blue nearly agree here, while the gold's are 241 and 122. The
  // brightness range keeps the border visible but dim.
  EXPECT_TRUE(std::abs(bordaJogo.red() - bordaJogo.blue()) < 12 && bordaJogo.red() > 40 &&
              bordaJogo.red() < 140);

  // The fills between the border and the text, over black: gold at 18 %, and white at 24 % taken to 18 %
  // (4.32 %, so about 11 of 255).
  struct {
    const QImage* img;
    // Scaling by 0.18 gives gold as 43, 38, 22. The tolerance of 2 used below leaves room for
    // rounding and little else.
    QColor esperada;
  } fundos[] = {{&a, QColor(qRound(0xF1 * 0.18), qRound(0xD2 * 0.18), qRound(0x7A * 0.18))},
                {&b, QColor(11, 11, 11)}};
  for (const auto& f : fundos) {
    const QColor c = f.img->pixelColor(3, f.img->height() / 2);
    EXPECT_TRUE(perto(c, f.esperada, 2)) << c.name().toStdString();
  }
}

TEST(Moedas, ShowsTheSessionCoinsAndFollowsChanges) {
  teste::AmbienteSessao amb;
  // The one-time answer serves the first profile request and the lasting route the next, so two
  // updates read 1250 and then 1300.
  amb.lobby.rotaUmaVez("GET", QStringLiteral("/api/eu"), teste::Resposta::de({{"id", 1}, {"moeda", 1250}}));
  amb.lobby.rota("GET", QStringLiteral("/api/eu"), teste::Resposta::de({{"id", 1}, {"moeda", 1300}}));
  Sessao& s = amb.criar();
  Moedas m(s);
  // No profile has been read yet, so the display starts at 0. The same widget must then follow
  // both updates without being rebuilt.
  EXPECT_EQ(m.texto(), QStringLiteral("0"));
  auto r = correr(s.atualizarPerfil());
  ASSERT_TRUE(esperarAte([&] { return r->pronta; }));
  EXPECT_EQ(m.texto(), QStringLiteral("1250"));
  r = correr(s.atualizarPerfil());
  ASSERT_TRUE(esperarAte([&] { return r->pronta; }));
  EXPECT_EQ(m.texto(), QStringLiteral("1300"));
}

struct Ecra {
  // Declared before pilha, which is created as its child; destroying the window deletes the stack
  // with it.
  std::unique_ptr<QWidget> janela = std::make_unique<QWidget>();
  kit::PilhaPaginas* pilha = new kit::PilhaPaginas(janela.get());
  kit::Pagina* pagina = new kit::Pagina;
  Ecra() {
    janela->resize(700, 500);
    pilha->resize(700, 500);
    pilha->empurrar(pagina);
    janela->show();
  }
};

// The open dialog (answered ones may linger hidden until their deferred deletion).
kit::Dialogo* dialogoAberto(QWidget* raiz) {
  // Stays null if no dialog becomes visible before the wait runs out, so the caller must check the
  // result.
  kit::Dialogo* d = nullptr;
  esperarAte([&] {
    for (auto* x : raiz->findChildren<kit::Dialogo*>())
      if (x->isVisible()) d = x;
    return d != nullptr;
  });
  return d;
}

QPushButton* botao(QWidget* raiz, const QString& texto) {
  // Matches the whole text, and the first match wins.
  for (auto* b : raiz->findChildren<QPushButton*>())
    if (b->text() == texto) return b;
  return nullptr;
}

TEST(Confirmar, TrueOnlyForTheFilledButton) {
  Ecra e;
  struct Caso {
    const char* nome;
    std::function<void(kit::Dialogo*)> agir;
    bool esperado;
  } casos[] = {
      {"filled", [](kit::Dialogo* d) { botao(d, QStringLiteral("Sell"))->click(); }, true},
      {"cancel", [](kit::Dialogo* d) { botao(d, QStringLiteral("Cancel"))->click(); }, false},
      {"tap outside", [](kit::Dialogo* d) { QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(3, 3)); }, false},
  };
  // All three cases run on one page, so each confirmation has to finish before the next one opens.
  // The click at (3, 3) lands in the dialog widget's corner, away from its panel.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    auto r = correr(confirmar(e.pagina, QStringLiteral("Sell item?"),
                              QStringLiteral("It goes on the market."), QStringLiteral("Sell")));
    auto* d = dialogoAberto(e.pagina);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->rotuloTitulo()->text(), QStringLiteral("Sell item?"));
    EXPECT_EQ(d->rotuloTexto()->text(), QStringLiteral("It goes on the market."));
    c.agir(d);
    // The result is read only once the coroutine has finished; before that there is no value to
    // look at.
    ASSERT_TRUE(esperarAte([&] { return r->pronta; }));
    EXPECT_EQ(*r->valor, c.esperado);
  }
}

TEST(Aviso, ShowsTheErrorTextAndNothingAfterTheScreenClosed) {
  Ecra e;
  // Just the message is expected on screen, without the status 409.
  aviso(e.pagina, ErroApi(409, QStringLiteral("Not enough coins.")));
  auto* a = kit::Avisos::de(e.pagina);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->atual(), QStringLiteral("Not enough coins."));
  // Clears the first notice, so that the last check of a can only fail because of the late one.
  a->dispensar();

  auto* outra = new kit::Pagina;
  e.pilha->empurrar(outra);
  auto* filho = new QLabel(outra);
  // No events are processed after this call, so outra and its child can still be used below
  // although the page has closed.
  outra->fechar();
  aviso(filho, QStringLiteral("Too late"));
  // The late notice must neither create a notice area on the closed page nor turn up on the page
  // beneath it.
  EXPECT_EQ(outra->findChild<kit::Avisos*>(), nullptr);
  EXPECT_FALSE(a->ativo());
}

}  // namespace
}  // namespace skirmara
