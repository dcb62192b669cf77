// Short notices: a transient bar at the bottom of the screen, one at a time, in the order given; a repeated
// text folds into the one shown or waiting, few wait, and each is a few lines at most.
#pragma once

#include <deque>

#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

namespace skirmara::kit {

// The notice bar of one page (or window); created on first use.
class Avisos : public QWidget {
  Q_OBJECT
 public:
  // How long one notice stays.
  static constexpr int duracaoMs = 4000;
  // Notices waiting behind the one shown; a newer one pushes the oldest out.
  static constexpr int maxEspera = 3;
  // Lines of one notice; the last one shown ends with "…" when the text goes on.
  static constexpr int maxLinhas = 3;

  // The bar of the screen that holds `contexto`, created when missing; null when there is no place for
  // notices (no context, or its screen is closed).
  static Avisos* de(QWidget* contexto);

  // Queues `texto`, cleaned and bounded; nothing when the same text is shown or waiting already.
  void mostrar(const QString& texto);
  // The notice on screen now (its whole text, cleaned) and those waiting after it, oldest first.
  bool ativo() const { return _ativo; }
  QString atual() const { return _atual; }
  int emEspera() const { return static_cast<int>(_fila.size()); }
  const std::deque<QString>& espera() const { return _fila; }
  // Ends the current notice now; the next one follows.
  void dispensar();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  explicit Avisos(QWidget* anfitriao);
  void _seguinte();
  void _colocar();
  // On top of the screen, but under its open dialogs.
  void _empilhar();

  QLabel* _texto;
  QTimer* _timer;
  QString _atual;
  bool _ativo = false;
  std::deque<QString> _fila;
};

// Shows `texto` as a short notice on the screen of `contexto`; nothing when that screen is gone.
void avisar(QWidget* contexto, const QString& texto);

}  // namespace skirmara::kit
