// Tab inside a layer: a card or dialog over a screen keeps the keyboard focus among its own controls.
#pragma once

class QWidget;

namespace skirmara::kit {

// Moves the focus to the next (or previous) control inside `camada`, coming round at the ends; nothing
// outside the layer takes it. For a layer's focusNextPrevChild; always true (the move is handled).
bool focoNaCamada(QWidget* camada, bool seguinte);

}  // namespace skirmara::kit
