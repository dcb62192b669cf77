// The theme's line icons, drawn with the painter so they stay sharp at any size and colour.
#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

namespace skirmara::kit {

enum class Icone {
  mais,
  carta,
  moeda,
  globo,
  comando,
  mochila,
  loja,
  trofeu,
  bandeira,
  caixa,
  pincel,
  grupo,
  pessoa,
  montra,
  relampago,
  lapis,
  play,
  procurar,
  fechar,
  maisOpcoes,
  mover,
  alvo,
  escudo,
  atualizar,
  voltar,
  som,
  semSom,
  musica,
  semMusica,
  aviso,
  visto,
  chevronBaixo,
  chevronCima,
  chat,
  copiar,
  sair,
  lixo,
  cadeado,
  estrela,
  engrenagem,
  teclado,
};

// Draws the icon into the rectangle (a square works best) in one colour.
void desenharIcone(QPainter& p, Icone icone, const QRectF& area, const QColor& cor);
// The icon as a QIcon for buttons; a disabled state in the same colour at 38 %.
QIcon icone(Icone icone, const QColor& cor, int tamanho = 24);

}  // namespace skirmara::kit
