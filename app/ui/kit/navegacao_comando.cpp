/*
 * Turns gamepad signals into pairs of key press and release, sent to an open pop-up or else to the
 * focused widget. The constructor's connections share _seguro and the timer: a direction is
 * remembered and starts the delay, and each timeout presses it again. Another press, the release
 * of the held direction or a change of connection ends that repeat. First presses and repeats both
 * go through premir, which picks the target and key, and enviar delivers them.
 */
#include "ui/kit/navegacao_comando.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

#include "platform/anfitriao_jogo.h"

namespace skirmara::kit {

namespace {

bool campoDeTexto(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

void enviar(QWidget* alvo, int tecla, Qt::KeyboardModifiers mods, const QString& texto) {
  // Handling the press may delete the target; the guarded pointer then turns null instead of
  // dangling.
  QPointer<QWidget> w(alvo);
  QKeyEvent premida(QEvent::KeyPress, tecla, mods, texto);
  QCoreApplication::sendEvent(w, &premida);
  // The press may have moved the focus (Tab) or closed the widget's layer: the release follows the focus.
  QWidget* agora = QApplication::focusWidget();
  if (!agora) agora = w.data();
  if (!agora) return;
  QKeyEvent largada(QEvent::KeyRelease, tecla, mods, texto);
  QCoreApplication::sendEvent(agora, &largada);
}

}  // namespace

NavegacaoComando::NavegacaoComando(FonteComando& comando, QObject* pai) : QObject(pai) {
  // Single shot because the two waits differ: a held direction acts at 0, 400, 510 and 620 ms.
  _repetir.setSingleShot(true);
  connect(&_repetir, &QTimer::timeout, this, [this] {
    // If the press below itself leads to a release, the timer is still started again; this test
    // ends the cycle at the next timeout.
    if (!_seguro) return;
    premir(*_seguro);
    _repetir.start(intervaloRepeticaoMs);
  });
  connect(&comando, &FonteComando::premido, this, [this](BotaoComando b) {
    const bool direcao = b == BotaoComando::cima || b == BotaoComando::baixo || b == BotaoComando::esquerda ||
                         b == BotaoComando::direita;
    _seguro.reset();
    _repetir.stop();
    if (direcao) {
      _seguro = b;
      _repetir.start(atrasoRepeticaoMs);
    }
    premir(b);
  });
  connect(&comando, &FonteComando::largado, this, [this](BotaoComando b) {
    // With up held and then right, right is the one repeating, so letting go of up must not stop
    // it.
    if (_seguro != b) return;
    _seguro.reset();
    _repetir.stop();
  });
  connect(&comando, &FonteComando::ligacaoMudou, this, [this] {
    _seguro.reset();
    _repetir.stop();
  });
}

void NavegacaoComando::premir(BotaoComando botao) {
  // An open pop-up menu has the keys while it is up: up and down are its arrows, A is Enter.
  if (QWidget* popup = QApplication::activePopupWidget()) {
    switch (botao) {
      case BotaoComando::cima:
        return enviar(popup, Qt::Key_Up, Qt::NoModifier, {});
      case BotaoComando::baixo:
        return enviar(popup, Qt::Key_Down, Qt::NoModifier, {});
      case BotaoComando::a:
        return enviar(popup, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      case BotaoComando::b:
        return enviar(popup, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
      // Other buttons are dropped here and don't reach the widget under the pop-up.
      default:
        return;
    }
  }
  QWidget* foco = QApplication::focusWidget();
  if (!foco || qobject_cast<AnfitriaoJogo*>(foco)) return;
  switch (botao) {
    case BotaoComando::cima:
      enviar(foco, Qt::Key_Backtab, Qt::ShiftModifier, {});
      break;
    case BotaoComando::baixo:
      enviar(foco, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
      break;
    case BotaoComando::esquerda:
      enviar(foco, Qt::Key_Left, Qt::NoModifier, {});
      break;
    case BotaoComando::direita:
      enviar(foco, Qt::Key_Right, Qt::NoModifier, {});
      break;
    case BotaoComando::a:
      // In a text field Space would type a blank, so A confirms with Return there.
      if (campoDeTexto(foco))
        enviar(foco, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      else
        enviar(foco, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
      break;
    case BotaoComando::b:
      enviar(foco, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
      break;
    default:
      break;
  }
}

}  // namespace skirmara::kit
