// The "HOW TO PLAY" card.
#include "ui/partida/tutorial.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/kit/tema.h"
#include "ui/partida/sobreposicao_jogo.h"

namespace skirmara::detalhe {

// Builds the whole card in one pass: the titled card, one row per hint, then the button. `toque`
// is read only here to choose the wording of the first two rows, so a change of input method needs
// a new card.
Tutorial::Tutorial(bool toque, QWidget* pai) : QWidget(pai) {
  setObjectName(QStringLiteral("tutorial"));
  const kit::ColunaRolavel c = cartaoComTitulo(this, 480, QStringLiteral("HOW TO PLAY"));
  QWidget* cartao = c.corpo;
  QVBoxLayout* v = c.coluna;
  v->addSpacing(6);

  // The 20 kills, 3 minutes and 3 seconds are plain text, not read from the match rules: if those
  // rules change, these lines must be edited too.
  const std::vector<std::pair<kit::Icone, QString>> linhas = {
      {kit::Icone::mover, toque ? QStringLiteral("Left stick: move") : QStringLiteral("W A S D: move")},
      {kit::Icone::alvo, toque ? QStringLiteral("Right stick: aim — push it further to shoot")
                               : QStringLiteral("Mouse: aim · click or Space: shoot")},
      {kit::Icone::escudo, QStringLiteral("You are the soldier with the gold ring. Your team is orange.")},
      {kit::Icone::trofeu, QStringLiteral("First team to 20 kills (or the most kills in 3 minutes) wins.")},
      {kit::Icone::atualizar,
       QStringLiteral("If you die you come back after 3 seconds, protected for a moment.")},
      {kit::Icone::mochila,
       QStringLiteral("Cards and items in your Inventory change your soldier: class, weapon and gear.")},
  };
  for (const auto& [ic, texto] : linhas) {
    auto* linha = new QWidget(cartao);
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(14);
    // Top alignment keeps the icon beside the first line when the text wraps; the label's stretch
    // of 1 below gives it the rest of the row's width.
    h->addWidget(kit::rotuloIcone(ic, QColor::fromRgba(ouro), 24, linha), 0, Qt::AlignTop);
    auto* t = etiqueta(linha, 16, QFont::Normal, Qt::white);
    t->setText(texto);
    t->setWordWrap(true);
    // Every row's label carries this same name, so a lookup by name has to ask for all matches to
    // get the full list.
    t->setObjectName(QStringLiteral("linhaTutorial"));
    h->addWidget(t, 1);
    v->addWidget(linha);
  }
  v->addSpacing(10);
  _botao = kit::botao(QStringLiteral("Let's go"), kit::EstiloBotao::cheio, cartao);
  _botao->setObjectName(QStringLiteral("vamos"));
  _botao->setIcon(kit::icone(kit::Icone::play, Qt::black, 22));
  _botao->setIconSize(QSize(22, 22));
  _botao->setMinimumHeight(52);
  _botao->setMinimumWidth(220);
  _botao->setStyleSheet(QStringLiteral("font-size: 18px; min-height: 50px;"));
  v->addWidget(_botao, 0, Qt::AlignHCenter);
  v->addStretch(1);
  // The click is passed on signal to signal. The card neither hides nor deletes itself, so whoever
  // shows it must react to `fechado`.
  connect(_botao, &QPushButton::clicked, this, &Tutorial::fechado);
}

void Tutorial::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Alpha 191 of 255 is about 75 % black, so what lies beneath stays visible but dimmed. Qt paints
  // child widgets after their parent, which puts the card on top of this layer.
  p.fillRect(rect(), QColor(0, 0, 0, 191));
}

}  // namespace skirmara::detalhe
