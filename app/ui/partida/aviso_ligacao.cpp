// The connection notice of an online match outside play.
#include "ui/partida/aviso_ligacao.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "rede/cliente_sala.h"
#include "ui/kit/tema.h"
#include "ui/partida/sobreposicao_jogo.h"

namespace skirmara::detalhe {

using ecra::setTexto;

// Lays a dimmed notice over the match screen: a centred title, a line under it and a Back button
// that starts hidden. atualizar() rewrites all of it from the phase of the online source, and the
// button's click leaves as the voltou signal. Only the erro phase shows the button and lets the
// notice take the mouse.
Aviso::Aviso(QWidget* pai) : QWidget(pai) {
  setObjectName(QStringLiteral("avisoLigacao"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(24, 24, 24, 24);
  v->setSpacing(10);
  v->addStretch(1);
  _titulo = etiqueta(this, 34, QFont::Black, QColor::fromRgba(laranja));
  _titulo->setAlignment(Qt::AlignCenter);
  _linha = etiqueta(this, 16, QFont::Normal, kit::branco(0.7));
  _linha->setAlignment(Qt::AlignCenter);
  _linha->setWordWrap(true);
  v->addWidget(_titulo);
  v->addWidget(_linha);
  v->addSpacing(8);
  _voltar = kit::botao(QStringLiteral("Back"), kit::EstiloBotao::contorno, this);
  _voltar->setObjectName(QStringLiteral("voltarAviso"));
  _voltar->setMinimumWidth(140);
  v->addWidget(_voltar, 0, Qt::AlignHCenter);
  v->addStretch(1);
  _voltar->hide();
  connect(_voltar, &QPushButton::clicked, this, &Aviso::voltou);
}

// Everything is derived from the source on each call and nothing is remembered between calls, so
// it can be repeated after any phase change.
void Aviso::atualizar(const FonteOnline& fonte) {
  const Fase f = fonte.fase();
  QString titulo, linha;
  switch (f) {
    case Fase::liga:
      titulo = QStringLiteral("Connecting…");
      linha = QStringLiteral("Joining the match");
      break;
    case Fase::espera:
      titulo = QStringLiteral("Waiting for players…");
      linha = QStringLiteral("Empty places are filled with bots");
      break;
    case Fase::contagem:
      // The title is the bare number from the source, so the countdown moves only when atualizar()
      // is called again.
      titulo = QString::number(fonte.contagem());
      linha = QStringLiteral("Get ready");
      break;
    case Fase::religa:
      titulo = QStringLiteral("Reconnecting…");
      linha = QStringLiteral("Your player keeps playing as a bot until you are back");
      break;
    case Fase::erro:
    case Fase::jogo:  // play and the end show no notice
    case Fase::fim:
      // The three phases share this text, but jogo and fim get no button. The notice does not hide
      // itself here, so its visibility is up to the caller.
      titulo = QStringLiteral("Disconnected");
      // The source's own message wins when it has one.
      linha = fonte.erro() ? *fonte.erro() : QStringLiteral("Connection lost.");
      break;
  }
  setTexto(_titulo, titulo);
  setTexto(_linha, linha);
  _voltar->setVisible(f == Fase::erro);
  // While waiting, the exit under the notice stays reachable; once it is final, "Back" is the way out.
  setAttribute(Qt::WA_TransparentForMouseEvents, f != Fase::erro);
}

QString Aviso::titulo() const {
  return _titulo->text();
}
QString Aviso::linha() const {
  return _linha->text();
}

void Aviso::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // An alpha of 170 out of 255 is two thirds black, which leaves the screen beneath faintly
  // visible.
  p.fillRect(rect(), QColor(0, 0, 0, 170));
}

}  // namespace skirmara::detalhe
