// Arena art: a floor, base zones and raised wall blocks per theme, recorded once per arena.
#pragma once

#include <array>
#include <vector>

#include "logic/partida.h"

class QPainter;
class QPicture;

namespace skirmara {

// Draws the match's arena inside the camera transform. The recording is made once per arena id;
// under a plain scale it is shown from an image rasterised at that scale.
void desenharMapa(QPainter& canvas, const Partida& partida);

// 4 x 4 column-major transform that scales by 0.6 about (cx, cy).
struct Matrix4Simples {
  static std::array<double, 16> escala(double cx, double cy);
};

namespace desenho_mapa {
enum class Tema { armazem, cidade, deserto };
Tema tema(int id);
// The recorded picture of an arena id, recording it first when missing.
const QPicture& imagem(int id, const std::vector<Parede>& paredes);
// How many arenas have been recorded by this process, and how many rasterisations were made.
int gravacoes();
int rasterizacoes();
}  // namespace desenho_mapa

}  // namespace skirmara
