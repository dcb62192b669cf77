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

#include "logic/partida.h"
#include "ui/kit/ecra_comum.h"
#include "ui/kit/icones.h"

namespace skirmara::detalhe {

inline constexpr QRgb laranja = 0xFFF7931A;
inline constexpr QRgb azul = 0xFF3AA0FF;
inline constexpr QRgb ouro = 0xFFF1D27A;

inline QRgb corDe(Equipa e) {
  return e == Equipa::laranja ? laranja : azul;
}

inline QString qs(const std::string& s) {
  return QString::fromStdString(s);
}

inline QLabel* etiqueta(QWidget* pai, double tamanho, QFont::Weight peso, const QColor& cor) {
  return ecra::etiqueta(pai, tamanho, static_cast<int>(peso), cor);
}

// A soft dark backing under a small overlay text, so it reads on the palest floor.
inline void fundoLegivel(QLabel* l) {
  l->setStyleSheet(l->styleSheet() +
                   QStringLiteral(" background: rgba(0,0,0,190); border-radius: 6px; padding: 2px 8px;"));
}

inline QLabel* iconeLabel(kit::Icone i, const QColor& cor, int tamanho, QWidget* pai) {
  auto* l = new QLabel(pai);
  l->setPixmap(kit::icone(i, cor, tamanho).pixmap(tamanho, tamanho));
  l->setFixedSize(tamanho, tamanho);
  return l;
}

// A page that scrolls vertically around one centred column at most `largura` wide. The column is
// returned; the scroll area takes ownership of it.
inline QWidget* colunaCentrada(QWidget* pagina, int largura) {
  auto* fora = new QVBoxLayout(pagina);
  fora->setContentsMargins(16, 16, 16, 16);
  auto* rolar = new QScrollArea(pagina);
  rolar->setWidgetResizable(true);
  rolar->setFrameShape(QFrame::NoFrame);
  rolar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fora->addWidget(rolar);
  auto* centro = new QWidget;
  auto* ch = new QHBoxLayout(centro);
  ch->setContentsMargins(0, 0, 0, 0);
  auto* coluna = new QWidget(centro);
  coluna->setMaximumWidth(largura);
  ch->addStretch(1);
  ch->addWidget(coluna, 100);
  ch->addStretch(1);
  rolar->setWidget(centro);
  return coluna;
}

}  // namespace skirmara::detalhe
