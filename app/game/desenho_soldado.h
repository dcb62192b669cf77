// The soldier figure, its weapon and muzzle point, and team flags, drawn from pictures kept in a cache.
#pragma once

#include <cstddef>
#include <memory>

#include <QColor>
#include <QString>

#include "logic/aparencia.h"
#include "logic/cosmeticos.h"
#include "logic/partida_tipos.h"
#include "logic/v2.h"

class QPainter;

namespace skirmara {

// Per-soldier animation state; all zero when created.
struct PoseSoldado {
  double passo = 0;    // walk-cycle phase, radians
  double marcha = 0;   // walk intensity 0..1
  double recuo = 0;    // weapon recoil 0..1
  double lampejo = 0;  // hit flash 0..1
};

struct OpcoesSoldado {
  double alfa = 1;
  bool deitado = false;
};

// The pictures the figures and flags are drawn from; owned by the view that draws them and released with it.
class CacheSoldado {
 public:
  CacheSoldado();
  ~CacheSoldado();
  CacheSoldado(const CacheSoldado&) = delete;
  CacheSoldado& operator=(const CacheSoldado&) = delete;

  std::size_t bandeiras() const;  // flags recorded
  std::size_t bytes() const;      // memory held by the pictures

  struct Dados;
  std::unique_ptr<Dados> _d;
};

// One soldier at `centro` facing `angulo` (radians); also used for corpses (deitado).
void desenharSoldado(QPainter& canvas, CacheSoldado& cache, const Aparencia& aparencia,
                     const QColor& corEquipa, const QColor& corFarda, V2 centro, const PoseSoldado& pose,
                     double angulo, int variante, OpcoesSoldado opcoes = {});

// The same figure shape by shape, with nothing cached (for pictures drawn once, such as a corpse's).
void desenharFigura(QPainter& canvas, const Aparencia& aparencia, const QColor& corEquipa,
                    const QColor& corFarda, V2 centro, const PoseSoldado& pose, double angulo, int variante,
                    bool deitado);

// World position of the soldier's muzzle.
V2 pontaArma(const Soldado& soldado);

// A cosmetic's flag with its pole at `origem` and square cells of side `celula`.
void desenharBandeira(QPainter& canvas, CacheSoldado& cache, const Cosmetico& cosmetico, V2 origem,
                      double celula);

// Skin and hair variant 0..3: the account id when known, else id x 7 + name length.
int varianteSoldado(const Soldado& soldado);

// Team colours of the view, and a soldier's uniform (its cosmetic's, else its side's default).
QColor corEquipa(Equipa equipa);
QColor corFarda(const Soldado& soldado);

namespace desenho_soldado {
// The key a flag is cached under.
QString chaveBandeira(const Cosmetico& cosmetico, double celula);
}  // namespace desenho_soldado

}  // namespace skirmara
