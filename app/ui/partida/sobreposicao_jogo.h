// Helpers shared by the match overlays: team colours and small label, icon and layout builders.
#pragma once

#include <string>

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QString>
#include <QVBoxLayout>

#include "game/desenho_comum.h"
#include "logic/partida_tipos.h"
#include "ui/kit/disposicao.h"
#include "ui/kit/ecra_comum.h"
#include "ui/kit/icones.h"
#include "ui/kit/textos.h"

namespace skirmara::detalhe {

inline constexpr QRgb laranja = 0xFFF7931A;
inline constexpr QRgb azul = 0xFF3AA0FF;
inline constexpr QRgb ouro = 0xFFF1D27A;

// The side's colour in the set in use (the colour-blind setting may change it).
inline QRgb corDe(Equipa e) {
  return desenho::corDaEquipa(e);
}

using kit::qs;

inline QLabel* etiqueta(QWidget* pai, double tamanho, QFont::Weight peso, const QColor& cor) {
  return ecra::etiqueta(pai, tamanho, static_cast<int>(peso), cor);
}

// A soft dark backing under a small overlay text, so it reads on the palest floor.
inline void fundoLegivel(QLabel* l) {
  l->setStyleSheet(l->styleSheet() +
                   QStringLiteral(" background: rgba(0,0,0,190); border-radius: 6px; padding: 2px 8px;"));
}

// The kit's icon label, under the name the overlays know it by.
inline QLabel* iconeLabel(kit::Icone i, const QColor& cor, int tamanho, QWidget* pai) {
  return kit::rotuloIcone(i, cor, tamanho, pai);
}

// A page that scrolls vertically around one centred column at most `largura` wide, 16 pixels in from its
// edges.
inline kit::ColunaRolavel colunaDaPagina(QWidget* pagina, int largura) {
  auto* fora = new QVBoxLayout(pagina);
  fora->setContentsMargins(16, 16, 16, 16);
  const kit::ColunaRolavel c = kit::colunaRolavel(largura, QMargins(), 0, pagina);
  fora->addWidget(c.area);
  return c;
}

// The same column as a widget without a layout of its own, for an overlay that lays it out itself.
inline QWidget* colunaCentrada(QWidget* pagina, int largura) {
  const kit::ColunaRolavel c = colunaDaPagina(pagina, largura);
  auto* coluna = new QWidget(c.corpo);
  c.coluna->addWidget(coluna);
  return coluna;
}

// A card over the match (pause, how to play): the page's column, its content centred in height under a big
// orange title. The caller adds the rest to the column and a closing stretch after it.
inline kit::ColunaRolavel cartaoComTitulo(QWidget* pagina, int largura, const QString& titulo) {
  const kit::ColunaRolavel c = colunaDaPagina(pagina, largura);
  c.coluna->setContentsMargins(8, 8, 8, 8);
  c.coluna->setSpacing(14);
  c.coluna->addStretch(1);
  auto* t = ecra::etiqueta(c.corpo, 30, QFont::Black, QColor::fromRgba(laranja), titulo, 6);
  t->setAlignment(Qt::AlignCenter);
  c.coluna->addWidget(t);
  return c;
}

}  // namespace skirmara::detalhe
