// The replay view: the match view over a recorded match, with the match's score line and kill feed, and
// the player's controls: Play / Pause, speed, a timeline to drag, and the camera (any soldier or free).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QString>

#include "game/skirmara_game.h"
#include "logic/replay.h"
#include "platform/anfitriao_jogo.h"
#include "ui/kit/paginas.h"
#include "ui/partida/placar.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace skirmara {

class EcraReplay : public kit::Pagina {
  Q_OBJECT
 public:
  explicit EcraReplay(std::unique_ptr<FonteReplay> fonte, QWidget* pai = nullptr);
  ~EcraReplay() override;

  static constexpr double velocidades[] = {0.25, 0.5, 1, 2, 4, 8};

  FonteReplay& fonte() const { return *_fonte; }
  SkirmaraGame& jogo() const { return *_jogo; }
  AnfitriaoJogo* vista() const { return _vista; }
  detalhe::Placar* placar() const { return _placar; }
  QPushButton* botaoTocar() const { return _tocar; }
  const std::vector<QPushButton*>& botoesVelocidade() const { return _velocidades; }
  QSlider* linhaTempo() const { return _linha; }
  QLabel* textoTempo() const { return _tempo; }
  QComboBox* camara() const { return _camara; }
  // The soldier the camera follows; none: the free camera.
  std::optional<int> seguido() const { return _seguido; }
  V2 camaraLivre() const { return _livre; }

  void tocarOuParar();
  void setVelocidade(double v);
  // Seeks to the step (clamped) and lets the view forget the frames before.
  void irPara(int passo);
  // Follows soldier id, or the free camera (none), which starts where the camera is.
  void seguir(std::optional<int> id);
  // Rebuilds the overlays and controls from the match (also run ten times a second).
  void atualizar();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void _dispor();
  // The replay's keys; false: not one of them.
  bool _tecla(int tecla);
  std::optional<V2> _alvo(double dt);

  std::unique_ptr<FonteReplay> _fonte;
  std::unique_ptr<SkirmaraGame> _jogo;
  AnfitriaoJogo* _vista = nullptr;
  detalhe::Placar* _placar = nullptr;
  QWidget* _barra = nullptr;
  QPushButton* _tocar = nullptr;
  std::vector<QPushButton*> _velocidades;
  QSlider* _linha = nullptr;
  QLabel* _tempo = nullptr;
  QComboBox* _camara = nullptr;
  QTimer* _refrescar = nullptr;
  std::optional<int> _seguido;
  V2 _livre{larguraArena / 2, alturaArena / 2};
  std::optional<QPointF> _arrasto;  // the last mouse point of a drag over the view
  bool _aEscrever = false;          // the controls are being set from the match, not by the player
};

}  // namespace skirmara
