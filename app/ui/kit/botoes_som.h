// The menu's pair of sound switches: effects and music, each an icon button showing its present state.
#pragma once

#include <QWidget>

class QToolButton;

namespace skirmara {

class Som;

namespace detalhe {

// _BotoesSom: the effects and music switches.
class BotoesSom : public QWidget {
  Q_OBJECT
 public:
  explicit BotoesSom(QWidget* parent = nullptr);
  BotoesSom(Som& som, QWidget* parent);

  QToolButton* botaoEfeitos() const { return _efeitos; }
  QToolButton* botaoMusica() const { return _musica; }

 protected:
  // The switches may have changed elsewhere (the settings page) while the row was out of sight.
  void showEvent(QShowEvent* e) override;

 private:
  void _redesenhar();

  Som& _som;
  QToolButton* _efeitos;
  QToolButton* _musica;
};

}  // namespace detalhe
}  // namespace skirmara
