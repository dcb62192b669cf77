// Test entry: a QApplication on the offscreen platform, so widget, timer and socket tests share one event
// loop.
#include <gtest/gtest.h>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int resultado = RUN_ALL_TESTS();
  // Waiters of pages and dialogs that a test left open resume from the event loop once those are gone;
  // let them finish, as the running program would, before the application goes.
  for (int i = 0; i < 10; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return resultado;
}
