// The page stack: full-screen pages pushed on top of each other, each closing with an optional result.
#pragma once

#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "ui/kit/espera.h"

class QLabel;
class QHBoxLayout;

namespace skirmara::kit {

class PilhaPaginas;

// A screen. Close it with fechar(); the page is deleted after it leaves the stack.
class Pagina : public QWidget {
  Q_OBJECT
 public:
  explicit Pagina(QWidget* pai = nullptr);
  ~Pagina() override;

  // Leaves the page with a result; only the first call counts.
  void fechar(std::optional<QString> resultado = std::nullopt);
  // True from creation until the page is closed: the "still shown" test of continuations.
  bool mostrada() const { return !_fechada; }
  // The page that holds w (w itself when it is one), or null.
  static Pagina* de(const QWidget* w);
  // Awaits the page's result (none when it closed without one, or was deleted).
  Promessa<std::optional<QString>> resultado() const { return _resultado; }

 signals:
  void fechou();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  bool _fechada = false;
  Promessa<std::optional<QString>> _resultado;
};

// Shows the top page, full size. The bottom page is the one pushed first.
class PilhaPaginas : public QWidget {
  Q_OBJECT
 public:
  explicit PilhaPaginas(QWidget* pai = nullptr);
  ~PilhaPaginas() override;

  // Pushes the page (the stack takes ownership) and completes with its result when it closes.
  QCoro::Task<std::optional<QString>> abrir(Pagina* pagina);
  // Pushes without waiting.
  void empurrar(Pagina* pagina);
  Pagina* topo() const;
  int profundidade() const;
  // The stack that holds w, or null.
  static PilhaPaginas* de(const QWidget* w);

 signals:
  void mudou();

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void _retirar(Pagina* pagina);
  // The identity is kept apart from the guard, so a page being destroyed is found without touching it.
  struct Entrada {
    const QObject* id;
    QPointer<Pagina> pagina;
    QPointer<QWidget> foco;  // the widget that had the focus when a page was pushed over this one
  };
  std::vector<Entrada> _paginas;
};

// Gives the focus to the first enabled button of `pagina` (past its back button), or to the page itself.
void focarPrimeiro(QWidget* pagina);

// Whether the screen that holds `contexto` is still shown: its page is not closed, or, outside any page,
// its window is visible. False for null.
bool mostrado(const QWidget* contexto);

// Opens a page on the stack that holds `contexto`, or as its own window when there is none.
QCoro::Task<std::optional<QString>> abrirPagina(QWidget* contexto, Pagina* pagina);

// The title bar of a page: a back button, the title, and room for widgets on the right.
class BarraTitulo : public QWidget {
  Q_OBJECT
 public:
  explicit BarraTitulo(const QString& titulo, QWidget* pai = nullptr);
  void setTitulo(const QString& titulo);
  QString titulo() const;
  void adicionarDireita(QWidget* w);

 private:
  QLabel* _titulo;
  QHBoxLayout* _direita;
};

// A scrolling column centred in its page, at most `larguraMax` wide, with a margin all round.
// Put the content in conteudo()'s layout (a QVBoxLayout).
class ColunaCentrada : public QWidget {
  Q_OBJECT
 public:
  explicit ColunaCentrada(int larguraMax = 460, int margem = 24, QWidget* pai = nullptr);
  QWidget* conteudo() const { return _conteudo; }

 private:
  QWidget* _conteudo;
};

}  // namespace skirmara::kit
