// What each weapon kind looks and sounds like in the view, in one table.
#pragma once

#include <QColor>

class QPainter;

namespace skirmara {

// The three paints a gun is drawn with.
struct CoresArma {
  QColor acabamento;
  QColor escuro;
  QColor metal;
};

struct VisualArma {
  double ponta;      // the muzzle's distance ahead of the soldier's centre
  double alcance;    // how far the figure holding it reaches ahead, for its cached picture
  double maoFrente;  // where the front and the rear hand hold it
  double maoTras;
  double clarao;                                            // muzzle flash size factor
  bool capsula;                                             // throws a spent case
  double tremor;                                            // screen shake of the local player's shot
  double rasto;                                             // bullet trail length
  const char* som;                                          // shot sound
  void (*forma)(QPainter& canvas, const CoresArma& cores);  // the gun in its own frame
};

// By weapon kind 1..6 (pistol, sub-machine gun, shotgun, rifle, sniper rifle, heavy gun); anything else is
// shown as the pistol.
const VisualArma& visualArma(int arma);

}  // namespace skirmara
