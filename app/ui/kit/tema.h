// The dark theme shared by every screen: colours, type scale, spacing and the styled buttons.
#pragma once

#include <QColor>
#include <QFont>
#include <QPushButton>
#include <QString>

class QApplication;

namespace skirmara::kit {

// Colours as 0xAARRGGBB.
namespace cores {
inline constexpr QRgb fundoPagina = 0xFF050505;
inline constexpr QRgb fundo = 0xFF121212;
inline constexpr QRgb superficie = 0xFF151515;
inline constexpr QRgb superficieAlta = 0xFF1E1E1E;  // raised parts on a surface (fields, menus, notices)
inline constexpr QRgb primario = 0xFFF7931A;        // orange: what can be acted on now
inline constexpr QRgb secundario = 0xFFF1D27A;      // gold: headings, coins, NFT badges
inline constexpr QRgb erro = 0xFFCF6679;
inline constexpr QRgb azul = 0xFF3AA0FF;
inline constexpr QRgb verde = 0xFF4CD07D;
}  // namespace cores

QColor cor(QRgb argb);
// White at the given opacity (0..1): the dim texts and faint borders.
QColor branco(double opacidade);
// A colour at another opacity.
QColor comOpacidade(QRgb argb, double opacidade);

// Spacing steps and corner radii, in logical pixels.
namespace medidas {
inline constexpr int xs = 4;
inline constexpr int s = 8;
inline constexpr int m = 12;
inline constexpr int l = 16;
inline constexpr int xl = 24;
inline constexpr int raio = 12;       // surfaces
inline constexpr int raioBotao = 10;  // buttons and fields
}  // namespace medidas

// The UI font at a pixel size, weight and letter spacing (pixels).
QFont fonte(double tamanho, QFont::Weight peso = QFont::Normal, double espacamento = 0);

// Palette, font and style sheet for the whole application; call once after creating it.
void aplicarTema(QApplication& app);
// Enter and keypad Enter press the focused button (part of aplicarTema; idempotent).
void instalarTeclas(QApplication& app);
// The style sheet alone (also applied by aplicarTema), for widgets shown outside the application's theme.
QString folhaEstilo();

enum class EstiloBotao {
  cheio,     // filled orange, black text: the main action
  tonal,     // dark filled: ordinary actions
  contorno,  // outlined
  texto,     // text only, orange
};

// A push button in one of the theme's styles. The style sheet picks it up by the "estilo" property.
QPushButton* botao(const QString& texto, EstiloBotao estilo = EstiloBotao::tonal, QWidget* pai = nullptr);
void setEstilo(QPushButton* b, EstiloBotao estilo);

}  // namespace skirmara::kit
