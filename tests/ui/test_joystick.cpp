// The touch stick: capture by one pointer, travel clamped to 60 pixels, release back to free.
#include <gtest/gtest.h>

#include <QImage>
#include <QPointingDevice>
#include <QTest>

#include "ui/partida/joystick.h"

using namespace skirmara;

namespace {

// Each test builds its own Stick, so the record starts empty; the callback appends every vector
// the stick reports, and the tests read the last one or the count to see what a pointer event
// caused.
struct Stick {
  std::vector<V2> emitidos;
  Joystick j{QStringLiteral("Move")};
  Stick() {
    // The callback holds this, so a Stick must stay where it was built. emitidos is declared
    // before j and so outlives it, even if j reports something while being destroyed.
    j.aoMudar = [this](V2 v) { emitidos.push_back(v); };
    j.resize(400, 300);
  }
};

TEST(Joystick, FreshTouchEmitsZeroAndAFullPushAUnitVector) {
  Stick s;
  s.j.premir(7, {100, 200});
  ASSERT_EQ(s.emitidos.size(), 1u);
  EXPECT_EQ(s.emitidos.back(), V2{});
  // The pull of 200 is clamped to 60, and 60 / 60 gives 1.
  s.j.mover(7, {300, 200});  // 200 to the right
  EXPECT_NEAR(s.emitidos.back().x, 1, 1e-12);
  EXPECT_NEAR(s.emitidos.back().y, 0, 1e-12);
  ASSERT_TRUE(s.j.posicao());
  EXPECT_NEAR(s.j.posicao()->x(), 160, 1e-9);  // the knob stops 60 from the origin
  // Screen y grows downwards: 30 below the origin is 30 / 60 = 0.5.
  s.j.mover(7, {100, 230});
  EXPECT_NEAR(s.emitidos.back().y, 0.5, 1e-12);
  s.j.largar(7);
  EXPECT_EQ(s.emitidos.back(), V2{});
  EXPECT_TRUE(s.j.livre());
  EXPECT_EQ(s.j.centroBase(), QPointF(200, 190));  // free: low in the middle
}

TEST(Joystick, ASecondPointerChangesNothingWhileHeld) {
  Stick s;
  s.j.premir(1, {100, 100});
  // Taken after the first press, which has already emitted its zero.
  const std::size_t n = s.emitidos.size();
  s.j.premir(2, {300, 100});
  s.j.mover(2, {350, 100});
  s.j.largar(2);
  EXPECT_EQ(s.emitidos.size(), n);
  EXPECT_FALSE(s.j.livre());
  EXPECT_EQ(s.j.centroBase(), QPointF(100, 100));
}

TEST(Joystick, RealTouchAndMouseEventsDriveIt) {
  Stick s;
  s.j.show();
  QPointingDevice* dedo = QTest::createTouchDevice();
  QTest::touchEvent(&s.j, dedo).press(3, QPoint(50, 50));
  // 30 pixels up from the press gives -30 / 60 = -0.5.
  QTest::touchEvent(&s.j, dedo).move(3, QPoint(50, 20));
  ASSERT_FALSE(s.emitidos.empty());
  EXPECT_NEAR(s.emitidos.back().y, -0.5, 1e-9);
  QTest::touchEvent(&s.j, dedo).release(3, QPoint(50, 20));
  EXPECT_EQ(s.emitidos.back(), V2{});
  EXPECT_TRUE(s.j.livre());

  QTest::mousePress(&s.j, Qt::LeftButton, {}, QPoint(200, 100));
  // A move has no button of its own; the held left button travels in the state argument. From x
  // 200 to 260 is exactly the full 60.
  QMouseEvent mover(QEvent::MouseMove, QPointF(260, 100), s.j.mapToGlobal(QPointF(260, 100)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&s.j, &mover);
  EXPECT_NEAR(s.emitidos.back().x, 1, 1e-9);
  QTest::mouseRelease(&s.j, Qt::LeftButton, {}, QPoint(260, 100));
  EXPECT_TRUE(s.j.livre());
}

TEST(Joystick, PaintsBaseKnobAndCaptionOnlyWhenFree) {
  Stick s;
  auto quadro = [&s] {
    QImage im(400, 300, QImage::Format_ARGB32_Premultiplied);
    im.fill(Qt::black);
    s.j.render(&im, QPoint(), QRegion(), QWidget::DrawChildren);  // no window background
    return im;
  };
  const QImage livre = quadro();
  const QRgb botao = livre.pixel(200, 190);  // knob over the base centre, orange
  // A margin of 60 between red and blue rules out any grey, including the black fill.
  EXPECT_GT(qRed(botao), qBlue(botao) + 60);
  bool legenda = false;  // caption below the base: 66 pixels under its centre
  for (int x = 170; x < 230; ++x) legenda = legenda || qGray(livre.pixel(x, 262)) > 40;
  EXPECT_TRUE(legenda);
  s.j.premir(1, {100, 100});
  const QImage preso = quadro();
  EXPECT_GT(qRed(preso.pixel(100, 100)), qBlue(preso.pixel(100, 100)) + 60);
  bool legendaPresa = false;
  // Row 172 is 72 below the base centre, the same offset as row 262 under 190 in the free picture,
  // so both scans look for the caption in the same place.
  for (int x = 70; x < 130; ++x) legendaPresa = legendaPresa || qGray(preso.pixel(x, 172)) > 40;
  EXPECT_FALSE(legendaPresa);
}

}  // namespace
