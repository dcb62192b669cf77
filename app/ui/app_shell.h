// The application shell: the dark theme, the title and the page stack with the main menu at the bottom.
#pragma once

#include <QWidget>

class QApplication;

namespace skirmara {

class Sessao;
class EcraMenu;

namespace kit {
class PilhaPaginas;
}

class SkirmaraApp : public QWidget {
  Q_OBJECT
 public:
  explicit SkirmaraApp(QWidget* pai = nullptr);  // on Sessao::eu()
  explicit SkirmaraApp(Sessao& sessao, QWidget* pai = nullptr);
  ~SkirmaraApp() override;

  // Theme, title and locale of the whole application; call once after creating it.
  static void prepararAplicacao(QApplication& app);

  kit::PilhaPaginas* pilha() const { return _pilha; }
  EcraMenu* menu() const { return _menu; }
  bool pintado() const { return _pintado; }

 signals:
  // Once, after the first frame of the menu has been painted.
  void primeiroQuadro();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  kit::PilhaPaginas* _pilha;
  EcraMenu* _menu;
  bool _pintado = false;
};

}  // namespace skirmara
