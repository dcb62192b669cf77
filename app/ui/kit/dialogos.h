// Awaited modal dialogs: a titled panel with a body and actions, the yes/no confirmation, a simple choice
// list and a pop-up menu; and the short notice of a screen.
#pragma once

#include <exception>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QPushButton>
#include <QStringList>

#include "ui/kit/sobreposicao.h"
#include "ui/kit/tema.h"

class QLabel;
class QVBoxLayout;
class QHBoxLayout;
class QScrollArea;

namespace skirmara::kit {

// A centred dialog, at most 440 pixels wide. Build it, add actions, then co_await mostrar().
class Dialogo : public Sobreposicao {
  Q_OBJECT
 public:
  Dialogo(QWidget* contexto, const QString& titulo, const QString& texto = {});

  // Replaces the body text by any widget; the body scrolls when it is taller than the screen allows.
  void setCorpo(QWidget* corpo);
  // An action at the right of the action row. With a `resposta` the button closes the dialog with it;
  // without one it does nothing by itself (connect its clicked()).
  QPushButton* adicionarAcao(const QString& rotulo, EstiloBotao estilo, std::optional<int> resposta);
  // Options as full-width rows under the title (a simple choice dialog).
  QPushButton* adicionarOpcao(const QString& rotulo, int resposta, bool fraca = false);

  QLabel* rotuloTitulo() const { return _titulo; }
  QLabel* rotuloTexto() const { return _texto; }

 protected:
  void disporPainel() override;

 private:
  QLabel* _titulo;
  QLabel* _texto;
  QWidget* _corpo;
  QVBoxLayout* _corpoLayout;
  QVBoxLayout* _opcoes;
  QHBoxLayout* _acoes;
  QScrollArea* _rolar;
};

// A yes/no dialog: true only when the filled `rotulo` button was pressed; "Cancel" and a tap outside
// give false, and so does a context whose screen is no longer shown.
QCoro::Task<bool> confirmar(QWidget* contexto, QString titulo, QString texto, QString rotulo);

// A short notice at the bottom of the screen of `contexto`; nothing when that screen is closed.
// The context must be alive: continuations check their screen before passing it.
void aviso(QWidget* contexto, const QString& mensagem);
// A caught failure, shown by its text form (the ErroApi message).
void aviso(QWidget* contexto, const std::exception& erro);

// A simple choice dialog: one row per option and a last, dim `cancelar` row. The chosen index, or none
// for cancel or a tap outside.
QCoro::Task<std::optional<int>> escolher(QWidget* contexto, QString titulo, QStringList opcoes,
                                         QString cancelar = QStringLiteral("Cancel"));

// A pop-up menu under `ancora`, or above it when there is no room below, kept inside the anchor's window.
// The chosen index, or none when it closed without a choice.
QCoro::Task<std::optional<int>> menu(QWidget* ancora, QStringList itens);

// Where a pop-up of `tamanho` goes for an anchor (both in the same coordinates as `janela`): under the
// anchor's left edge, flipped above it when the room below is short, and moved to stay inside `janela`.
QRect colocarPopup(const QRect& janela, const QRect& ancora, const QSize& tamanho);

// Moves a pop-up about to open for `ancora` to colocarPopup's place inside the anchor's window.
void colocarPopup(QWidget* popup, QWidget* ancora);

}  // namespace skirmara::kit
