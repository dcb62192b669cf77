// The pause card: a dimmed layer with a centred column of two buttons.
#include "ui/partida/pausa.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/kit/icones.h"
#include "ui/kit/tema.h"
#include "ui/partida/sobreposicao_jogo.h"

namespace skirmara::detalhe {

// Builds the pause card once and reports what the player chose. The constructor takes a titled,
// scrolling column from cartaoComTitulo(), adds a line of text and four buttons, and passes each
// click on as a signal of its own. The card neither stops the match nor closes itself, so whoever
// receives the signals has to act. setOnline() may be called at any later time to change the line
// under the title.
Pausa::Pausa(QWidget* pai) : QWidget(pai) {
  setObjectName(QStringLiteral("pausa"));
  const kit::ColunaRolavel c = cartaoComTitulo(this, 360, QStringLiteral("PAUSED"));
  QWidget* cartao = c.corpo;
  QVBoxLayout* v = c.coluna;
  _linha = etiqueta(cartao, 14, QFont::Normal, kit::branco(0.7));
  _linha->setAlignment(Qt::AlignCenter);
  // The online sentence is much longer than the offline one and may need to wrap inside the narrow
  // card.
  _linha->setWordWrap(true);
  v->addWidget(_linha);
  v->addSpacing(6);
  _retomar = kit::botao(QStringLiteral("Resume"), kit::EstiloBotao::cheio, cartao);
  _retomar->setObjectName(QStringLiteral("retomar"));
  _retomar->setIcon(kit::icone(kit::Icone::play, Qt::black, 20));
  _retomar->setMinimumWidth(220);
  v->addWidget(_retomar, 0, Qt::AlignHCenter);
  _definicoes = kit::botao(QStringLiteral("Settings"), kit::EstiloBotao::tonal, cartao);
  _definicoes->setObjectName(QStringLiteral("definicoesPausa"));
  _definicoes->setMinimumWidth(220);
  v->addWidget(_definicoes, 0, Qt::AlignHCenter);
  _controlos = kit::botao(QStringLiteral("Controls"), kit::EstiloBotao::tonal, cartao);
  _controlos->setObjectName(QStringLiteral("controlosPausa"));
  _controlos->setMinimumWidth(220);
  v->addWidget(_controlos, 0, Qt::AlignHCenter);
  _sair = kit::botao(QStringLiteral("Leave"), kit::EstiloBotao::contorno, cartao);
  _sair->setObjectName(QStringLiteral("sairPausa"));
  _sair->setMinimumWidth(220);
  v->addWidget(_sair, 0, Qt::AlignHCenter);
  // Pairs with the stretch that cartaoComTitulo() puts above the title; together they centre the
  // content in height.
  v->addStretch(1);
  // Gives the line its offline text as a default. It writes to _linha, so it must come after that
  // label is made.
  setOnline(false);
  connect(_retomar, &QPushButton::clicked, this, &Pausa::retomou);
  connect(_sair, &QPushButton::clicked, this, &Pausa::saiu);
  connect(_definicoes, &QPushButton::clicked, this, &Pausa::pediuDefinicoes);
  connect(_controlos, &QPushButton::clicked, this, &Pausa::pediuControlos);
}

void Pausa::setOnline(bool online) {
  _linha->setText(online ? QStringLiteral("The match goes on while this card is open.")
                         : QStringLiteral("Esc to resume"));
}

void Pausa::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Alpha 191 of 255 is about 75% black, so the match stays visible behind the card.
  p.fillRect(rect(), QColor(0, 0, 0, 191));
}

}  // namespace skirmara::detalhe
