// The bullets of the match: a soft trail, its core, a white head and a glow, from pictures per look and
// direction.
#pragma once

#include <compare>
#include <cstddef>
#include <map>

#include <QImage>
#include <QPen>
#include <QPoint>

#include "logic/partida_tipos.h"

class QPainter;
class QTransform;

namespace skirmara {

class Partida;

class DesenhoBalas {
 public:
  DesenhoBalas();

  // In world coordinates, inside the camera transform.
  void desenhar(QPainter& canvas, const Partida& partida);

  std::size_t imagens() const { return _imagens.size(); }
  std::size_t bytes() const { return _pixeis * 4; }

 private:
  void _traco(QPainter& canvas, QPointF cabeca, QPointF cauda, const QColor& rasto, const QColor& base);
  void _emImagem(QPainter& canvas, const QTransform& t, V2 pos, V2 d, const QColor& rasto, const QColor& base,
                 double comprimento);

  // Pictures by trail and base colour, trail length, direction step and device scale.
  struct Chave {
    QRgb rasto, base;
    int comprimento, passo;
    double escala;
    auto operator<=>(const Chave&) const = default;
  };
  struct Imagem {
    QImage imagem;
    QPoint cabeca;  // the bullet's own position in the image
  };
  std::map<Chave, Imagem> _imagens;
  std::size_t _pixeis = 0;
  QPen _tinta;
};

}  // namespace skirmara
