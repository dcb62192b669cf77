// The scoreboard over the match.
#include "ui/partida/placar.h"

#include <algorithm>
#include <cmath>

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "logic/partida.h"
#include "ui/kit/controles.h"
#include "ui/kit/tema.h"
#include "ui/partida/sobreposicao_jogo.h"

namespace skirmara {

// Shows the running state of a match in four separate pieces: exit button, score box, kill feed
// and own stats. The Placar constructor creates them as direct children of the screen widget,
// outside any layout; atualizar() fills in the texts and colours from a Partida, and dispor()
// sizes and places them. Texts change the pieces' sizes, so dispor() has to follow atualizar() for
// the placing to fit. The clock rounds up, so "0:00" appears only once no time is left, and
// negative times show the same.
QString relogioPartida(double segundos) {
  const int s = std::max(0, static_cast<int>(std::ceil(segundos)));
  return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

namespace detalhe {

using ecra::setCor;
using ecra::setTexto;

Placar::Placar(QWidget* ecra) : QObject(ecra) {
  _sair = kit::botaoIcone(kit::Icone::fechar, QStringLiteral("Exit"), ecra);
  _sair->setObjectName(QStringLiteral("sairJogo"));
  _sair->setStyleSheet(
      QStringLiteral("QPushButton { background: rgba(0,0,0,110); }"
                     "QPushButton:hover { background: rgba(255,255,255,40); }"));
  connect(_sair, &QPushButton::clicked, this, &Placar::saiu);

  auto* caixa = new kit::Superficie(ecra, 0xD90C0C0C, 12);
  caixa->setBorda(kit::branco(0.08));
  // Clicks pass through the box to what lies beneath; of the four pieces, only the exit button
  // takes the mouse.
  caixa->setAttribute(Qt::WA_TransparentForMouseEvents);
  _caixa = caixa;
  auto* h = new QHBoxLayout(caixa);
  h->setContentsMargins(18, 4, 18, 6);
  h->setSpacing(18);
  _laranja = etiqueta(caixa, 30, QFont::Black, QColor::fromRgba(laranja));
  _azul = etiqueta(caixa, 30, QFont::Black, QColor::fromRgba(azul));
  auto* meio = new QVBoxLayout;
  meio->setSpacing(0);
  _relogio = etiqueta(caixa, 18, QFont::Bold, Qt::white);
  _relogio->setAlignment(Qt::AlignCenter);
  auto* meta = etiqueta(caixa, 10, QFont::Normal, kit::branco(0.5));
  meta->setText(QStringLiteral("first to 20 kills"));
  meta->setAlignment(Qt::AlignCenter);
  meio->addWidget(_relogio);
  meio->addWidget(meta);
  _laranja->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Both scores reserve the same minimum width, so a narrow digit on one side does not pull the
  // clock off centre.
  _laranja->setMinimumWidth(36);
  _azul->setMinimumWidth(36);
  h->addWidget(_laranja);
  h->addLayout(meio);
  h->addWidget(_azul);

  _feed = new QWidget(ecra);
  _feed->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* v = new QVBoxLayout(_feed);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(2);
  // The rows are made once, hidden, and then reused. atualizar() also caps the feed at 4, so a
  // higher count here alone would add rows that stay hidden.
  for (int i = 0; i < 4; ++i) {
    auto* linha = new QWidget(_feed);
    auto* lh = new QHBoxLayout(linha);
    lh->setContentsMargins(0, 0, 0, 0);
    lh->setSpacing(0);
    // Pushes the backing to the right edge, so short lines still end flush with the long ones.
    lh->addStretch(1);
    // A dim backing keeps the team colours readable on the bright desert floor.
    auto* fundo = new kit::Superficie(linha, 0x8C0C0C0C, 6);
    auto* fh = new QHBoxLayout(fundo);
    fh->setContentsMargins(8, 1, 8, 2);
    fh->setSpacing(0);
    auto* autor = etiqueta(fundo, 13, QFont::Bold, Qt::white);
    auto* x = etiqueta(fundo, 13, QFont::Normal, kit::branco(0.5));
    x->setText(QStringLiteral("  ✕  "));
    auto* vitima = etiqueta(fundo, 13, QFont::Bold, Qt::white);
    fh->addWidget(autor);
    fh->addWidget(x);
    fh->addWidget(vitima);
    lh->addWidget(fundo);
    v->addWidget(linha);
    linha->hide();
    _linhas.push_back({linha, autor, vitima});
  }

  _stats = etiqueta(ecra, 14, QFont::Bold, QColor::fromRgba(ouro));
  _stats->setAttribute(Qt::WA_TransparentForMouseEvents);
  _stats->setObjectName(QStringLiteral("estatisticas"));
  fundoLegivel(_stats);
  _stats->setAlignment(Qt::AlignCenter);
  // Stays hidden until atualizar() finds a player in the match.
  _stats->hide();
}

void Placar::atualizar(const Partida& partida) {
  // Set again on each update because corDe() follows the colour set in use, which can change after
  // the constructor has run.
  ecra::setCor(_laranja, QColor::fromRgba(corDe(Equipa::laranja)));
  ecra::setCor(_azul, QColor::fromRgba(corDe(Equipa::azul)));
  setTexto(_laranja,
           QString::number(partida.placar.count(Equipa::laranja) ? partida.placar.at(Equipa::laranja) : 0));
  setTexto(_azul, QString::number(partida.placar.count(Equipa::azul) ? partida.placar.at(Equipa::azul) : 0));
  setTexto(_relogio, relogioPartida(partida.tempoRestante));

  const auto& abates = partida.ultimosAbates;
  const std::size_t n = std::min<std::size_t>(4, abates.size());
  // Goes through all rows, not just the filled ones, so that rows left over from a longer feed are
  // hidden again.
  for (std::size_t i = 0; i < _linhas.size(); ++i) {
    auto& l = _linhas[i];
    if (i < n) {
      // Reads from the back, so the last entry is on top: with 6 entries the rows show indexes 5,
      // 4, 3 and 2.
      const Abate& a = *abates[abates.size() - 1 - i];
      setTexto(l.autor, qs(a.autor));
      setTexto(l.vitima, qs(a.vitima));
      setCor(l.autor, QColor::fromRgba(corDe(a.equipa)));
      // The victim's colour is derived as the side opposite the killer's, which relies on there
      // being two teams.
      setCor(l.vitima, QColor::fromRgba(corDe(a.equipa == Equipa::laranja ? Equipa::azul : Equipa::laranja)));
      l.linha->show();
    } else {
      l.linha->hide();
    }
  }

  if (const Soldado* eu = partida.jogador()) {
    setTexto(_stats, QStringLiteral("Kills %1 · Deaths %2").arg(eu->abates).arg(eu->mortes));
    _stats->show();
  } else {
    _stats->hide();
  }
}

void Placar::dispor(const QRect& area) {
  _sair->move(area.topLeft());
  // Each piece is resized to its current text first, since the moves below use its width or
  // height.
  _caixa->adjustSize();
  _caixa->move(area.center().x() - _caixa->width() / 2, area.top());
  _feed->adjustSize();
  // QRect::right() is left + width - 1, hence the + 1. In an area 800 wide from x 0, a feed of 200
  // starts at 600 and covers pixels up to 799. The bottom edge of the stats works the same way.
  _feed->move(area.right() - _feed->width() + 1, area.top());
  _stats->adjustSize();
  _stats->move(area.center().x() - _stats->width() / 2, area.bottom() - _stats->height() + 1);
}

QString Placar::textoRelogio() const {
  return _relogio->text();
}
QString Placar::textoPlacar() const {
  return _laranja->text() + QStringLiteral(" – ") + _azul->text();
}

std::vector<QString> Placar::linhasAbates() const {
  std::vector<QString> r;
  for (const auto& l : _linhas)
    if (!l.linha->isHidden()) r.push_back(l.autor->text() + QStringLiteral("  ✕  ") + l.vitima->text());
  return r;
}

QString Placar::textoEstatisticas() const {
  return _stats->isHidden() ? QString() : _stats->text();
}

}  // namespace detalhe
}  // namespace skirmara
