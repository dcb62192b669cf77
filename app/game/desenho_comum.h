// Drawing helpers shared by every part of the match view: colours, the plain-scale test and device-pixel
// copies.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QTransform>

#include "logic/partida_tipos.h"

namespace skirmara::desenho {

inline constexpr double pi = std::numbers::pi;

// Team colours, the local player's gold, and each side's bullet head and default uniform.
inline constexpr QRgb corLaranja = 0xFFF7931A;
inline constexpr QRgb corAzul = 0xFF3AA0FF;
inline constexpr QRgb corOuro = 0xFFF1D27A;
inline constexpr QRgb corForaArena = 0xFF141518;

// The colours that tell sides and the local player apart.
struct CoresEquipas {
  QRgb laranja, azul;          // rings, shoulders, labels, scores
  QRgb proprio;                // the local player's ring and aim dot
  QRgb balaLaranja, balaAzul;  // bullet heads and trails without a cosmetic tracer
};
inline constexpr CoresEquipas coresNormais{corLaranja, corAzul, corOuro, 0xFFFFC266, 0xFF9CD0FF};
// For colour-blind players: an orange and a blue apart in lightness as well as hue, and a white own ring,
// which stay apart under protanopia, deuteranopia and tritanopia (the gold ring beside orange does not).
inline constexpr CoresEquipas coresDaltonicas{0xFFE69F00, 0xFF3D8BFF, 0xFFFFFFFF, 0xFFFFD27F, 0xFF9AC8FF};

namespace detalhe {
inline const CoresEquipas*& coresAtuais() {
  static const CoresEquipas* c = &coresNormais;
  return c;
}
}  // namespace detalhe

// The set in use for the whole process; the colour-blind setting picks it.
inline const CoresEquipas& cores() {
  return *detalhe::coresAtuais();
}
inline void usarCoresDaltonicas(bool daltonico) {
  detalhe::coresAtuais() = daltonico ? &coresDaltonicas : &coresNormais;
}

inline QRgb corDaEquipa(Equipa e) {
  return e == Equipa::laranja ? cores().laranja : cores().azul;
}
inline QRgb corBala(Equipa e) {
  return e == Equipa::laranja ? cores().balaLaranja : cores().balaAzul;
}
inline QRgb fardaPadrao(Equipa e) {
  return e == Equipa::laranja ? 0xFF6B4A2A : 0xFF2C4A6B;
}

// Gear slot keys the figure draws (the same keys as the card catalogue's slots).
namespace lugar {
inline constexpr const char* capacete = "helmet";
inline constexpr const char* colete = "vest";
inline constexpr const char* armadura = "armour";
inline constexpr const char* calcas = "pants";
inline constexpr const char* botas = "boots";
}  // namespace lugar

inline QColor rgba(std::uint32_t v) {
  return QColor::fromRgba(v);
}

inline QColor comAlfa(QColor c, double a) {
  c.setAlphaF(static_cast<float>(std::clamp(a, 0.0, 1.0)));
  return c;
}

// The colour with its alpha replaced, as a raw value.
inline QRgb comAlfa(QRgb cor, double alfa) {
  const int a = static_cast<int>(std::lround(std::clamp(alfa, 0.0, 1.0) * 255));
  return (cor & 0x00FFFFFFu) | (static_cast<QRgb>(a) << 24);
}

inline QColor mistura(const QColor& a, const QColor& b, double t) {
  auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()), m(a.alpha(), b.alpha()));
}

// Qt measures arcs counter-clockwise in sixteenths of a degree; the art is described clockwise in radians.
inline int anguloQt(double radianos) {
  return static_cast<int>(std::lround(-radianos * 180 / pi * 16));
}

// The canvas's world-to-device map when it is a plain uniform scale and shift: then pictures made at that
// scale can be copied pixel for pixel.
inline std::optional<QTransform> escalaPlana(const QPainter& canvas) {
  const QTransform t = canvas.deviceTransform();
  if (t.type() > QTransform::TxScale || !(t.m11() > 0) || std::abs(t.m11() - t.m22()) > 1e-9)
    return std::nullopt;
  return t;
}

// Device pixels per world unit of the canvas as it stands (any transform).
inline double escalaDispositivo(const QPainter& canvas) {
  return std::sqrt(std::abs(canvas.deviceTransform().determinant()));
}

// Leaves the canvas drawing in device pixels; undone by the caller's restore.
// Cancels everything between the world and the device, the device pixel ratio and the offset of a child
// widget inside its window's backing store alike, so device points from deviceTransform() land in place.
inline void paraDispositivo(QPainter& canvas) {
  const QTransform resto = canvas.worldTransform().inverted() * canvas.deviceTransform();
  canvas.setWorldTransform(resto.inverted());
}

// Copies an image made in device pixels with its top-left at a device point, snapped to whole pixels.
inline void copiarEmDispositivo(QPainter& canvas, QPointF canto, const QImage& imagem) {
  canvas.save();
  paraDispositivo(canvas);
  canvas.drawImage(QPointF(std::round(canto.x()), std::round(canto.y())), imagem);
  canvas.restore();
}

inline QPoint pixel(double x, double y) {
  return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

}  // namespace skirmara::desenho
