// Arena art: a floor, base zones and raised wall blocks per theme, recorded once per arena.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "logic/partida_tipos.h"

class QPainter;
class QImage;
class QPicture;

namespace skirmara {

class Partida;

// The arena art of one view: each arena recorded once, and under a plain scale shown from an image
// rasterised at that scale. Owned by the view and released with it.
class CacheMapa {
 public:
  CacheMapa();
  ~CacheMapa();
  CacheMapa(const CacheMapa&) = delete;
  CacheMapa& operator=(const CacheMapa&) = delete;

  // Draws the match's arena inside the camera transform.
  void desenhar(QPainter& canvas, const Partida& partida);
  // The recorded picture of an arena id, recording it first when missing.
  const QPicture& imagem(int id, const std::vector<Parede>& paredes);

  // How many arenas this cache recorded and how many rasterisations it made, and the memory it holds.
  int gravacoes() const { return _gravacoes; }
  int rasterizacoes() const { return _rasterizacoes; }
  std::size_t bytes() const;

  // When set, a new scale is rasterised on a worker thread and the previous image is stretched meanwhile
  // (the live view); when clear, every frame is exact at once (headless pictures and checks).
  bool aFundo = false;
  // A background rasterisation is in flight, and waiting for it (it is taken on the next frame).
  bool emEspera() const;
  void esperar();

 private:
  const QImage& _rasterizar(int id, const QPicture& imagem, double escala);
  const QImage* _rasterizarAFundo(int id, const QPicture& imagem, double escala);

  struct Dados;
  std::unique_ptr<Dados> _d;
  int _gravacoes = 0;
  int _rasterizacoes = 0;
};

// 4 x 4 column-major transform that scales by 0.6 about (cx, cy).
struct Matrix4Simples {
  static std::array<double, 16> escala(double cx, double cy);
};

namespace desenho_mapa {
enum class Tema { armazem, cidade, deserto };
Tema tema(int id);
}  // namespace desenho_mapa

}  // namespace skirmara
