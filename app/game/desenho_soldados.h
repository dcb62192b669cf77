// The living soldiers and the team flags: rings, figures and spawn protection, from pictures this part owns.
#pragma once

#include <array>
#include <cstddef>
#include <unordered_map>

#include <QImage>
#include <QPen>

#include "game/desenho_soldado.h"
#include "logic/partida_tipos.h"

class QPainter;

namespace skirmara {

class Partida;

class DesenhoSoldados {
 public:
  DesenhoSoldados();

  // In world coordinates, inside the camera transform.
  void bandeiras(QPainter& canvas, const Partida& partida);
  void soldado(QPainter& canvas, const Soldado& soldado, const PoseSoldado& pose, double tempo);

  const CacheSoldado& cache() const { return _cache; }
  CacheSoldado& cache() { return _cache; }
  std::size_t bytes() const;

 private:
  void _aneis(QPainter& canvas, const Soldado& soldado);

  CacheSoldado _cache;
  // A soldier's rings never turn: one picture per side and player mark, at the current device scale.
  struct Aneis {
    QImage imagem;
    double escala = 0;
    QRgb cor = 0;
    QRgb proprio = 0;
  };
  std::array<Aneis, 4> _imagensAneis;
  QPen _traco;
};

}  // namespace skirmara
