// Name plates and health bars over the living soldiers, from pictures made at the device scale.
#pragma once

#include <compare>
#include <cstddef>
#include <map>
#include <unordered_map>

#include <QImage>
#include <QPen>
#include <QString>

#include "logic/partida_tipos.h"

class QPainter;

namespace skirmara {

class DesenhoEtiquetas {
 public:
  DesenhoEtiquetas();

  // One soldier's bar and name, in world coordinates inside the camera transform.
  void desenhar(QPainter& canvas, const Soldado& soldado);

  std::size_t etiquetas() const { return _etiquetas.size(); }
  std::size_t bytes() const;

 private:
  // A label laid out once, at the device scale it was made for.
  struct Etiqueta {
    QImage imagem;
    double escala = 0;
    QRgb cor = 0;
  };
  const Etiqueta& _etiqueta(const Soldado& soldado, double escala);
  const QImage& _barra(Equipa equipa, double f, double escala);
  // f picks the colour, comprimento the filled fraction.
  void _desenharBarra(QPainter& canvas, const QColor& t, double f, double comprimento, double esquerda,
                      double topo);

  std::unordered_map<QString, Etiqueta> _etiquetas;
  struct ChaveBarra {
    QRgb cor;  // the side's colour in the set in use
    int classe, quartos;
    double escala;
    auto operator<=>(const ChaveBarra&) const = default;
  };
  std::map<ChaveBarra, QImage> _barras;
  QPen _traco;
};

}  // namespace skirmara
