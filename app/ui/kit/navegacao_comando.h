// Menus and dialogs with the gamepad: the d-pad, A and B become the keys a keyboard player would press, sent
// to the widget with the focus, so every screen answers them as it answers the keyboard.
#pragma once

#include <optional>

#include <QObject>
#include <QTimer>

#include "platform/comando.h"

class QWidget;

namespace skirmara::kit {

class NavegacaoComando : public QObject {
  Q_OBJECT
 public:
  // Listens to `comando` while this object lives.
  explicit NavegacaoComando(FonteComando& comando, QObject* pai = nullptr);

  // Up and down move the focus back and on (Shift+Tab, Tab); left and right are the arrow keys (sliders,
  // segments, a row of buttons); A is Space (Enter in a text field); B is Escape. A match in play keeps
  // the gamepad to itself: nothing is sent to the game view.
  static void premir(BotaoComando botao);

  // A direction held down repeats, as a held key does.
  static constexpr int atrasoRepeticaoMs = 400;
  static constexpr int intervaloRepeticaoMs = 110;
  bool aRepetir() const { return _repetir.isActive(); }

 private:
  std::optional<BotaoComando> _seguro;
  QTimer _repetir;
};

}  // namespace skirmara::kit
