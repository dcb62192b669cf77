// The application shell: the dark theme, the title and the page stack with the main menu at the bottom.
#pragma once

#include <QWidget>

class QApplication;

namespace skirmara {

class Sessao;
class Som;
class Definicoes;
class EcraMenu;

namespace kit {
class PilhaPaginas;
}

class SkirmaraApp : public QWidget {
  Q_OBJECT
 public:
  explicit SkirmaraApp(QWidget* pai = nullptr);                  // on Sessao::eu()
  explicit SkirmaraApp(Sessao& sessao, QWidget* pai = nullptr);  // on Som::eu() and Definicoes::eu()
  SkirmaraApp(Sessao& sessao, Som& som, Definicoes& definicoes, QWidget* pai = nullptr);
  ~SkirmaraApp() override;

  // Theme, title and locale of the whole application; call once after creating it.
  static void prepararAplicacao(QApplication& app);

  kit::PilhaPaginas* pilha() const { return _pilha; }
  EcraMenu* menu() const { return _menu; }
  bool pintado() const { return _pintado; }
  // Keeps the window's size and position in `ficheiro` (restored on the first show, written when the shell
  // goes away). Off unless set. Fullscreen is one of the settings.
  void lembrarJanela(const QString& ficheiro);
  // F11: fills the screen or leaves it, and remembers it in the settings.
  void alternarEcraInteiro();
  Definicoes& definicoes() const { return _definicoes; }

 signals:
  // Once, after the first frame of the menu has been painted.
  void primeiroQuadro();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void _guardarJanela() const;
  // The window follows the fullscreen setting.
  void _aplicarEcraInteiro();
  Definicoes& _definicoes;
  QString _ficheiroJanela;
  bool _restaurada = false;
  bool _mostrada = false;
  kit::PilhaPaginas* _pilha;
  EcraMenu* _menu;
  bool _pintado = false;
};

}  // namespace skirmara
