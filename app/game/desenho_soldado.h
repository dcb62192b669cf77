// The soldier figure, its weapon and muzzle point, and team flags: drawn from plain shapes every frame.
#pragma once

#include <cstddef>

#include <QColor>
#include <QString>

#include "logic/aparencia.h"
#include "logic/cosmeticos.h"
#include "logic/partida.h"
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

// One soldier at `centro` facing `angulo` (radians); also used for corpses (deitado).
void desenharSoldado(QPainter& canvas, const Aparencia& aparencia, const QColor& corEquipa,
                     const QColor& corFarda, V2 centro, const PoseSoldado& pose, double angulo, int variante,
                     OpcoesSoldado opcoes = {});

// World position of the soldier's muzzle.
V2 pontaArma(const Soldado& soldado);

// A cosmetic's flag with its pole at `origem` and square cells of side `celula`.
void desenharBandeira(QPainter& canvas, const Cosmetico& cosmetico, V2 origem, double celula);

// Skin and hair variant 0..3: the account id when known, else id x 7 + name length.
int varianteSoldado(const Soldado& soldado);

// Team colours of the view.
QColor corEquipa(Equipa equipa);

namespace desenho_soldado {
// Flag pictures currently cached, and the key a flag is cached under.
std::size_t bandeirasEmCache();
QString chaveBandeira(const Cosmetico& cosmetico, double celula);
}  // namespace desenho_soldado

}  // namespace skirmara
