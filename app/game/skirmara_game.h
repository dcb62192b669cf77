// The match view's game object: composes input, camera, event detection, effects and the drawing parts.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <unordered_map>

#include <QPen>

#include "game/camara.h"
#include "game/comandos.h"
#include "game/desenho_balas.h"
#include "game/desenho_etiquetas.h"
#include "game/desenho_mapa.h"
#include "game/desenho_soldados.h"
#include "game/deteccao.h"
#include "game/efeitos.h"
#include "game/som.h"
#include "logic/fonte.h"
#include "logic/partida_tipos.h"
#include "platform/anfitriao_jogo.h"
#include "platform/comando.h"

namespace skirmara {

class Partida;

// The input fields (rato, ratoPremido, movimentoToque, miraToque, toque) are written by the game screen.
class SkirmaraGame : public ObjetoJogo, public Comandos {
 public:
  // The source belongs to the game screen, which also closes it.
  explicit SkirmaraGame(FonteJogo& fonte, Som& som = Som::eu());

  Partida& partida() { return fonte.partida(); }
  Som& som() const { return _som; }

  QCoro::Task<void> onLoad() override;
  void onRemove() override;
  void update(double dt) override;
  void render(QPainter& canvas) override;

  V2 ecraParaMundo(V2 p) const { return _camara.ecraParaMundo(size(), p); }
  // Forgets the frame-to-frame history when a new training match starts in this object; the previous
  // match's announcement goes with it.
  void reiniciar() {
    _deteccao.reiniciar();
    esquecerAnuncio();
  }
  // Drops the large announcement on screen (the end screen covers the match: nothing of it shows behind).
  void esquecerAnuncio() { _efeitos.textoGrande.reset(); }
  // Makes now what the first frame of this match would make once (the arena at this view's scale, the
  // figure, flag and label pictures), drawing one frame off screen: that frame then costs a normal one.
  // Nothing happens without a view size.
  void aquecer();

  FonteJogo& fonte;
  // The gamepad read at the start of every update while one is attached; none leaves it out.
  FonteComando* fonteComando = nullptr;
  // Where the camera looks instead of the player's soldier, asked once per frame with the frame's dt (a
  // replay follows any soldier or a free camera); none or an empty answer: the player.
  std::function<std::optional<V2>(double dt)> alvoCamara;
  // The live view: while the size keeps changing the zoom holds, so no picture is redrawn for every
  // in-between scale; it follows once the size has rested.
  bool segurarZoom = false;
  static constexpr double repousoTamanho = 0.25;  // seconds

  // Read access for the game screen and checks.
  V2 camara() const { return _camara.centro; }
  double zoom() const { return _camara.zoom; }
  Efeitos& efeitos() { return _efeitos; }
  const Deteccao& deteccao() const { return _deteccao; }
  const std::unordered_map<int, PoseSoldado>& poses() const { return _poses; }
  int serie() const { return _deteccao.serie(); }
  std::size_t etiquetasEmCache() const { return _etiquetas.etiquetas(); }
  const CacheMapa& mapa() const { return _mapa; }
  CacheMapa& mapa() { return _mapa; }
  const DesenhoSoldados& soldados() const { return _soldados; }
  // Memory held by the pictures this view made; all of it goes with the view.
  std::size_t bytesEmCache() const;

 private:
  void _desenharMundo(QPainter& canvas);
  void _desenharMira(QPainter& canvas);

  Som& _som;
  Camara _camara;
  QSizeF _tamanho;
  double _desdeTamanho = 1e9;  // seconds since the view's size last changed
  Deteccao _deteccao;
  std::unordered_map<int, PoseSoldado> _poses;
  Efeitos _efeitos;
  // Drawing parts, each with the pictures it draws from.
  CacheMapa _mapa;
  DesenhoSoldados _soldados;
  DesenhoBalas _balas;
  DesenhoEtiquetas _etiquetas;
  QPen _traco;
};

}  // namespace skirmara
