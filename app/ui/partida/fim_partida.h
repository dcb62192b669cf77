// The end screen of a match: title, score, the soldiers' lines, rewards and "Play again" / "Menu".
#pragma once

#include <vector>

#include <QStringList>
#include <QWidget>

#include "logic/partida_tipos.h"
#include "ui/kit/foco.h"

class QLabel;
class QPushButton;

namespace skirmara {

class Partida;

class FonteOnline;

// The soldiers in end-screen order: most kills first, then fewest deaths; ties keep their order.
std::vector<const Soldado*> ordemFinal(const Partida& partida);

namespace detalhe {

class ProgressoCaixas;

// _FimPartida: the end screen: title, score, the soldiers' lines, rewards and "Play again" / "Menu".
class FimPartida : public QWidget {
  Q_OBJECT
 public:
  FimPartida(const Partida& partida, const FonteOnline* online, QWidget* pai);
  QString titulo() const;
  // The soldier lines, in order; the MVP's starts with "MVP ".
  QStringList linhas() const;
  // Soldier ids that got a player menu.
  const std::vector<int>& comMenu() const { return _comMenu; }
  ProgressoCaixas* progresso() const { return _progresso; }
  QPushButton* outraVez() const { return _outraVez; }
  QPushButton* menu() const { return _menu; }
  // "Play again" takes the keyboard focus, so Enter plays on.
  void focarPrimeiro();

 signals:
  void outra();
  void paraMenu();

 protected:
  // Tab goes round this layer's own controls.
  bool focusNextPrevChild(bool seguinte) override { return kit::focoNaCamada(this, seguinte); }
  void paintEvent(QPaintEvent* e) override;

 private:
  QLabel* _titulo;
  std::vector<QLabel*> _linhas;
  std::vector<int> _comMenu;
  ProgressoCaixas* _progresso = nullptr;
  QPushButton* _outraVez;
  QPushButton* _menu;
};

}  // namespace detalhe
}  // namespace skirmara
