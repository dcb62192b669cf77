// The cosmetic editor: the soldier's three colours and the 12 x 8 team flag, with a live preview.
#pragma once

#include <qcoro/qcorotask.h>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include "game/desenho_soldado.h"
#include "logic/cosmeticos.h"
#include "ui/kit/acoes.h"
#include "ui/kit/controles.h"
#include "ui/kit/paginas.h"

class QBoxLayout;
class QLabel;
class QPainter;
class QPushButton;

namespace skirmara {

class Sessao;

namespace detalhe {

// The part being coloured (`_Zona`), in the order of the selector.
enum class Zona { corpo, roupa, rasto, bandeira };

// The flag grid (`_PintorBandeira`): square cells of width / 12 with a faint hairline grid.
struct PintorBandeira {
  Cosmetico cos;
  void pintar(QPainter& p, double largura) const;
};

// The preview (`_PintorPrevia`): soldier, gun, ring, bullet with its trail, and the flag.
struct PintorPrevia {
  Cosmetico cos;
  void pintar(QPainter& p, QSizeF tamanho, CacheSoldado& cache) const;
};

// The ring that marks swatch `indice` as chosen: orange, or black or white on a swatch too close to orange
// for an orange ring to show.
QColor corAnelAmostra(int indice);

// The 16 swatches, wrapping; arrow keys choose the neighbouring colour.
class Paleta : public QWidget {
  Q_OBJECT
 public:
  static constexpr int lado = 36;
  static constexpr int espaco = 8;
  // Below this distance from orange a swatch gets a black or white ring.
  static constexpr double distanciaAnel = 200;

  explicit Paleta(QWidget* pai = nullptr);
  int selecionada() const { return _selecionada; }
  void setSelecionada(int i);
  QRect areaAmostra(int i) const;
  int porLinha() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int largura) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void tocada(int indice);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;

 private:
  int _selecionada = 0;
};

// The flag canvas, as wide as its column and two thirds as high. Pointer presses and every drag movement
// report the position; with the keyboard a cell cursor moves with the arrows and Space paints under it.
class TelaBandeira : public QWidget {
  Q_OBJECT
 public:
  explicit TelaBandeira(QWidget* pai = nullptr);
  void setCos(const Cosmetico& cos);
  // The painted area: the full width, two thirds of it high.
  QSizeF tamanhoGrelha() const;
  QPoint cursor() const { return _cursor; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int largura) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void ponteiro(QPointF posicao, QSizeF tamanho);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void _pintarCursor();
  PintorBandeira _pintor;
  QPoint _cursor{0, 0};
};

// The preview canvas, 200 pixels high.
class TelaPrevia : public QWidget {
  Q_OBJECT
 public:
  explicit TelaPrevia(QWidget* pai = nullptr);
  void setCos(const Cosmetico& cos);
  QSize sizeHint() const override { return {320, 200}; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  PintorPrevia _pintor;
  CacheSoldado _cache;
};

// A choice chip that shows keyboard focus.
class ChipFerramenta : public kit::Chip {
  Q_OBJECT
 public:
  using kit::Chip::Chip;

 protected:
  void paintEvent(QPaintEvent* e) override;
};

// The scrolling body: controls and preview side by side when the body is above 700 pixels wide, stacked
// otherwise.
class CorpoEditor : public QWidget {
  Q_OBJECT
 public:
  static constexpr int margem = 24;
  static constexpr int larguraMax = 1040;
  static bool ladoALado(int larguraDisponivel) { return larguraDisponivel > 700; }

  CorpoEditor(QWidget* controlos, QWidget* previa, QWidget* pai = nullptr);
  // The width the two blocks share: the body's less its margins, at most larguraMax.
  int larguraDisponivel() const;
  // The body's own width, which decides the arrangement.
  int larguraCorpo() const;
  bool emLadoALado() const { return _ladoALado; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void _dispor();
  QBoxLayout* _caixa;
  bool _ladoALado = false;
};

}  // namespace detalhe

class EcraEditor : public kit::Pagina {
  Q_OBJECT
 public:
  using Zona = detalhe::Zona;

  explicit EcraEditor(QWidget* pai = nullptr);  // on Sessao::eu()
  explicit EcraEditor(Sessao& sessao, QWidget* pai = nullptr);

  const Cosmetico& cos() const { return _cos; }
  Zona zona() const { return _zona; }
  int pincel() const { return _pincel; }
  bool balde() const { return _balde; }
  bool aGuardar() const { return _acoes->ocupado(); }
  // The colour the palette shows as chosen: the zone's colour, or the brush on the flag.
  int corSelecionada() const;
  // How many times the screen rebuilt for a state change.
  int reconstrucoes() const { return _reconstrucoes; }

  kit::Segmentos* seletorZona() const { return _seletor; }
  detalhe::Paleta* paleta() const { return _paleta; }
  QPushButton* lapis() const { return _lapis; }
  QPushButton* encher() const { return _encherChip; }
  QPushButton* limpar() const { return _limpar; }
  detalhe::TelaBandeira* telaBandeira() const { return _tela; }
  detalhe::TelaPrevia* previa() const { return _previa; }
  QWidget* controlos() const { return _controlos; }
  detalhe::CorpoEditor* corpo() const { return _corpo; }
  QPushButton* repor() const { return _repor; }
  QPushButton* guardar() const { return _guardarBotao; }

  void setZona(Zona zona);

 private:
  friend class EcrasAcesso;  // test access to the painting and saving steps
  void _tocarCor(int indice);
  void _pintar(QPointF posicao, QSizeF tamanho);
  void _encher(int x, int y);
  QCoro::Task<void> _guardar();
  void _construir();
  QCoro::Task<void> _passoGuardar();
  void _mudarCos(Cosmetico cos);
  void _reconstruir();

  Sessao& _sessao;
  Cosmetico _cos;
  Zona _zona = Zona::bandeira;
  int _pincel = 3;
  bool _balde = false;
  kit::Acoes* _acoes = nullptr;  // the save: one at a time, "Save" disabled meanwhile
  int _reconstrucoes = 0;

  kit::Segmentos* _seletor = nullptr;
  detalhe::Paleta* _paleta = nullptr;
  QWidget* _ferramentas = nullptr;
  QPushButton* _lapis = nullptr;
  QPushButton* _encherChip = nullptr;
  QPushButton* _limpar = nullptr;
  detalhe::TelaBandeira* _tela = nullptr;
  QWidget* _controlos = nullptr;
  detalhe::TelaPrevia* _previa = nullptr;
  detalhe::CorpoEditor* _corpo = nullptr;
  QPushButton* _repor = nullptr;
  QPushButton* _guardarBotao = nullptr;
};

}  // namespace skirmara
