// Small controls of the theme: surfaces, headings, segment control, chips, expandable section,
// spinner and count badge.
#pragma once

#include <optional>
#include <vector>

#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include "platform/relogio.h"
#include "ui/kit/icones.h"

class QVBoxLayout;

namespace skirmara::kit {

// A rounded panel in a surface colour, with an optional border; the base of cards, boxes and dialogs.
class Superficie : public QWidget {
  Q_OBJECT
 public:
  explicit Superficie(QWidget* pai = nullptr, QRgb fundo = 0xFF151515, int raio = 12);
  void setBorda(const QColor& cor, double largura = 1);
  void setFundo(QRgb fundo);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QColor _fundo;
  QColor _borda = Qt::transparent;
  double _larguraBorda = 0;
  int _raio;
};

// Labels in the theme's type scale.
QLabel* titulo(const QString& texto, QWidget* pai = nullptr);       // gold bold 16: section headings
QLabel* rotulo(const QString& texto, QWidget* pai = nullptr);       // white 14
QLabel* rotuloFraco(const QString& texto, QWidget* pai = nullptr);  // 60 % white 13, wraps

// A row of mutually exclusive segments; exactly one is selected.
class Segmentos : public QWidget {
  Q_OBJECT
 public:
  struct Segmento {
    QString rotulo;
    std::optional<Icone> icone;
  };
  explicit Segmentos(std::vector<Segmento> segmentos, QWidget* pai = nullptr);

  int selecionado() const { return _selecionado; }
  void setSelecionado(int indice);  // emits nothing
  int quantos() const { return static_cast<int>(_segmentos.size()); }
  QRect areaSegmento(int indice) const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // The player chose another segment.
  void escolhido(int indice);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void _escolher(int indice);
  std::vector<Segmento> _segmentos;
  int _selecionado = 0;
};

// A pill-shaped toggle or action chip.
class Chip : public QPushButton {
  Q_OBJECT
 public:
  explicit Chip(const QString& texto, bool alternavel = true, QWidget* pai = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
};

// A header that shows or hides its content.
class Expansivel : public QWidget {
  Q_OBJECT
 public:
  Expansivel(const QString& titulo, QWidget* conteudo, bool aberto = false, QWidget* pai = nullptr);
  bool aberto() const { return _aberto; }
  void setAberto(bool aberto);
  QPushButton* cabecalho() const { return _cabecalho; }

 signals:
  void alternado(bool aberto);

 private:
  QPushButton* _cabecalho;
  QWidget* _conteudo;
  bool _aberto;
};

// An indeterminate progress ring in orange; it turns only while visible, on `relogio`'s timers.
class Spinner : public QWidget {
  Q_OBJECT
 public:
  explicit Spinner(int tamanho = 28, QWidget* pai = nullptr, Relogio& relogio = Relogio::eu());
  QSize sizeHint() const override { return {_tamanho, _tamanho}; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  int _tamanho;
  int _angulo = 0;
  Temporizador* _timer;
};

// A small badge on the corner of another widget: a dot, or a number. Hidden at 0.
class Insignia : public QWidget {
  Q_OBJECT
 public:
  // Sits on the top-right corner of `alvo`, following its size.
  explicit Insignia(QWidget* alvo);
  // none: a dot; a number above 0: that number; 0: hidden.
  void setValor(std::optional<int> valor);
  std::optional<int> valor() const { return _valor; }
  QString texto() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void _colocar();
  std::optional<int> _valor;
};

// An icon-only round button with a tooltip.
QPushButton* botaoIcone(Icone icone, const QString& dica, QWidget* pai = nullptr,
                        const QColor& cor = Qt::white);

}  // namespace skirmara::kit
