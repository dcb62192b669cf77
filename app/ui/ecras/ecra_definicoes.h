// The settings page (volumes, display, colours, key bindings) and the controls card.
#pragma once

#include <array>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QWidget>

#include "platform/definicoes.h"
#include "ui/kit/paginas.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace skirmara {

class Som;

namespace kit {
class Segmentos;
}

namespace detalhe {

// The box of the binding dialog: takes the next key, or the mouse button pressed inside it. Escape goes
// on to the dialog (cancel); Backspace and Delete ask to clear.
class CapturaBotao : public QWidget {
  Q_OBJECT
 public:
  explicit CapturaBotao(QWidget* pai = nullptr);
  QSize sizeHint() const override { return {320, 86}; }

 signals:
  void capturado(skirmara::Botao botao);
  void limpar();

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
};

}  // namespace detalhe

class EcraDefinicoes : public kit::Pagina {
  Q_OBJECT
 public:
  EcraDefinicoes(Definicoes& definicoes, Som& som, QWidget* pai = nullptr);

  QSlider* volumeGeral() const { return _geral; }
  QSlider* volumeMusica() const { return _musica; }
  QSlider* volumeEfeitos() const { return _efeitos; }
  QCheckBox* ecraInteiro() const { return _ecraInteiro; }
  kit::Segmentos* limiteQuadros() const { return _limite; }
  QCheckBox* mostrarFps() const { return _fps; }
  QCheckBox* daltonico() const { return _daltonico; }
  QPushButton* botaoAtalho(Acao acao, int lugar) const {
    return _atalhos[static_cast<std::size_t>(acao)][static_cast<std::size_t>(lugar)];
  }
  QPushButton* repor() const { return _repor; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  // Shows the stored values (and the sound switches) in every control, without answering back.
  void _mostrar();
  void _volume(QSlider* s, int valor);
  QCoro::Task<void> _escolherAtalho(Acao acao, int lugar);

  Definicoes& _definicoes;
  Som& _som;
  bool _aMostrar = false;
  QSlider* _geral;
  QSlider* _musica;
  QSlider* _efeitos;
  std::array<QLabel*, 3> _percentagens{};
  QCheckBox* _ecraInteiro;
  kit::Segmentos* _limite;
  QCheckBox* _fps;
  QCheckBox* _daltonico;
  std::array<std::array<QPushButton*, lugaresPorAcao>, numAcoes> _atalhos{};
  QPushButton* _repor;
};

// The sound levels of the settings applied to the sound manager.
void aplicarVolumes(const ValoresDefinicoes& valores, Som& som);

// The controls card over the screen of `contexto`: the bound keys and the gamepad's buttons.
QCoro::Task<void> mostrarControlos(QWidget* contexto, Atalhos atalhos);
// Its body text, one line per control.
QString textoControlos(const Atalhos& atalhos);

}  // namespace skirmara
