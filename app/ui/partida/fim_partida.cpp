// The end screen of a match.
#include "ui/partida/fim_partida.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "logic/recompensa.h"
#include "rede/cliente_sala.h"
#include "ui/ecras/moderacao.h"
#include "ui/kit/tema.h"
#include "ui/partida/progresso_caixas.h"
#include "ui/partida/sobreposicao_jogo.h"

namespace skirmara {

// Turns a match's result into a one-time layer of widgets. The FimPartida constructor does nearly
// all the work: it reads the Partida, asks ordemFinal() for the ranking and lays out title, score,
// one row per soldier, the optional reward panel and the buttons. Nothing is refreshed later;
// titulo() and linhas() read the texts back from the labels. The ranking holds pointers into
// partida.soldados, so it is good only while that container stays unchanged; the widget keeps
// labels and ids instead. Button clicks leave as the signals outra and paraMenu.
std::vector<const Soldado*> ordemFinal(const Partida& partida) {
  std::vector<const Soldado*> r;
  for (const auto& s : partida.soldados) r.push_back(&s);
  // Kills/deaths of 5/2, 3/0 and 5/1 come out as 5/1, 5/2, 3/0. Stability matters for equal pairs:
  // it decides who stands first and so who can get the MVP badge.
  std::stable_sort(r.begin(), r.end(), [](const Soldado* a, const Soldado* b) {
    if (a->abates != b->abates) return a->abates > b->abates;
    return a->mortes < b->mortes;
  });
  return r;
}

namespace detalhe {

FimPartida::FimPartida(const Partida& partida, const FonteOnline* online, QWidget* pai) : QWidget(pai) {
  setObjectName(QStringLiteral("fimPartida"));
  auto* col = colunaCentrada(this, 520);
  auto* v = new QVBoxLayout(col);
  v->setSpacing(8);
  v->addStretch(1);

  // May be null. With a winner set, the title then reads "Defeat" and no row is marked as the
  // player's own.
  const Soldado* eu = partida.jogador();
  QString titulo;
  QColor corTitulo = Qt::white;
  if (!partida.vencedor) {
    titulo = QStringLiteral("Draw");
  } else {
    titulo = eu && eu->equipa == *partida.vencedor ? QStringLiteral("Victory!") : QStringLiteral("Defeat");
    // The colour is the winning side's, not the player's, so a "Defeat" title shows in the
    // opponents' colour.
    corTitulo = QColor::fromRgba(corDe(*partida.vencedor));
  }
  _titulo = etiqueta(col, 44, QFont::Black, corTitulo);
  _titulo->setText(titulo);
  _titulo->setAlignment(Qt::AlignCenter);
  v->addWidget(_titulo);

  // at() throws on a missing key, so a side without an entry in placar is shown as 0.
  const int pl = partida.placar.count(Equipa::laranja) ? partida.placar.at(Equipa::laranja) : 0;
  const int pa = partida.placar.count(Equipa::azul) ? partida.placar.at(Equipa::azul) : 0;
  auto* placar = new QWidget(col);
  auto* ph = new QHBoxLayout(placar);
  ph->setContentsMargins(0, 0, 0, 0);
  ph->setSpacing(0);
  ph->addStretch(1);
  auto* l1 = etiqueta(placar, 26, QFont::Black, QColor::fromRgba(laranja));
  l1->setText(QString::number(pl));
  auto* tr = etiqueta(placar, 26, QFont::Bold, kit::branco(0.6));
  tr->setText(QStringLiteral("  –  "));
  auto* l2 = etiqueta(placar, 26, QFont::Black, QColor::fromRgba(azul));
  l2->setText(QString::number(pa));
  l1->setObjectName(QStringLiteral("placarFinal"));
  ph->addWidget(l1);
  ph->addWidget(tr);
  ph->addWidget(l2);
  ph->addStretch(1);
  v->addWidget(placar);
  v->addSpacing(8);

  const auto ordem = ordemFinal(partida);
  for (std::size_t i = 0; i < ordem.size(); ++i) {
    const Soldado& s = *ordem[i];
    auto* linha = new QWidget(col);
    auto* lh = new QHBoxLayout(linha);
    lh->setContentsMargins(0, 0, 0, 0);
    lh->setSpacing(8);
    lh->addStretch(1);
    // The first row alone can carry the badge, and only with at least one kill, so a match without
    // kills has no MVP. linhas() finds the badge by this object name; change both together.
    if (i == 0 && s.abates >= 1) {
      auto* mvp = etiqueta(linha, 12, QFont::Black, QColor::fromRgba(ouro));
      mvp->setText(QStringLiteral("MVP"));
      mvp->setObjectName(QStringLiteral("mvp"));
      lh->addWidget(mvp);
    }
    // Compares addresses, not ids: it holds only when jogador() points at the element of
    // partida.soldados that the ranking points at.
    const bool meu = &s == eu;
    // A soldier Ana of clan ABC with 7 kills and 3 deaths reads "[ABC] Ana   7 / 3"; without a
    // clan the brackets are left out.
    QString texto = s.cla ? QStringLiteral("[") + qs(*s.cla) + QStringLiteral("] ") : QString();
    texto += qs(s.nome) + QStringLiteral("   ") + QString::number(s.abates) + QStringLiteral(" / ") +
             QString::number(s.mortes);
    auto* t = etiqueta(linha, 16, meu ? QFont::Black : QFont::Normal, QColor::fromRgba(corDe(s.equipa)));
    t->setText(texto);
    lh->addWidget(t);
    _linhas.push_back(t);
    // Needs an online match and a soldier with a jid, and skips the player's own row. The ids go
    // into _comMenu in ranking order.
    if (online && s.jid && !meu) {
      auto* m = new MenuJogador(*s.jid, qs(s.nome), s.cos.has_value(), linha);
      lh->addWidget(m);
      _comMenu.push_back(s.id);
    }
    lh->addStretch(1);
    v->addWidget(linha);
  }

  // Offline, or when doFim() yields nothing, no panel is made and _progresso stays null, so users
  // of progresso() must check it.
  if (const auto recompensa = online ? RecompensaPartida::doFim(online->caixas()) : std::nullopt) {
    v->addSpacing(10);
    _progresso = new ProgressoCaixas(*recompensa, col);
    v->addWidget(_progresso);
  }

  v->addSpacing(14);
  auto* botoes = new QHBoxLayout;
  botoes->setSpacing(12);
  botoes->addStretch(1);
  _outraVez = kit::botao(QStringLiteral("Play again"), kit::EstiloBotao::cheio, col);
  _outraVez->setObjectName(QStringLiteral("outraVez"));
  _menu = kit::botao(QStringLiteral("Menu"), kit::EstiloBotao::contorno, col);
  _menu->setObjectName(QStringLiteral("paraMenu"));
  _outraVez->setMinimumWidth(150);
  _menu->setMinimumWidth(150);
  botoes->addWidget(_outraVez);
  botoes->addWidget(_menu);
  botoes->addStretch(1);
  v->addLayout(botoes);
  v->addStretch(1);

  connect(_outraVez, &QPushButton::clicked, this, &FimPartida::outra);
  connect(_menu, &QPushButton::clicked, this, &FimPartida::paraMenu);
}

QString FimPartida::titulo() const {
  return _titulo->text();
}

QStringList FimPartida::linhas() const {
  QStringList r;
  for (std::size_t i = 0; i < _linhas.size(); ++i) {
    // The badge is a sibling of the text label, so the search starts from the row widget they
    // share.
    const bool mvp = i == 0 && _linhas[i]->parentWidget()->findChild<QLabel*>(QStringLiteral("mvp"));
    r << (mvp ? QStringLiteral("MVP ") : QString()) + _linhas[i]->text();
  }
  return r;
}

void FimPartida::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Alpha 222 of 255 is about 87% black, which leaves what lies behind faintly visible.
  p.fillRect(rect(), QColor(0, 0, 0, 222));
}

}  // namespace detalhe
}  // namespace skirmara

namespace skirmara::detalhe {

void FimPartida::focarPrimeiro() {
  _outraVez->setFocus(Qt::OtherFocusReason);
}

}  // namespace skirmara::detalhe
