// The reward panel of an online match's end.
#include "ui/partida/progresso_caixas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/kit/tema.h"
#include "ui/partida/sobreposicao_jogo.h"

namespace skirmara::detalhe {

// Turns a RecompensaPartida into a bordered panel of text lines. The two static functions do the
// wording, and the constructor adds their results, then level-up and mission lines, to one column;
// linhas() reads that column back. In the headline the first match wins: a new box hides the daily
// limit, which hides the progress count, and a match that did not count comes last.
QString ProgressoCaixas::titulo(const RecompensaPartida& r) {
  if (r.novaCaixa) return QStringLiteral("You earned a box! Open it in Boxes.");
  if (r.limiteDiario) return QStringLiteral("Daily box limit reached — more boxes tomorrow.");
  if (r.valida)
    return QStringLiteral("Box progress: %1 / %2 matches").arg(r.progresso).arg(r.partidasPorCaixa);
  return QStringLiteral("This match did not count (stay until the end and get 2 kills or 100 damage).");
}

QString ProgressoCaixas::recompensa(const RecompensaPartida& r) {
  QStringList partes;
  if (r.moeda > 0) partes << QStringLiteral("+%1 coins").arg(r.moeda);
  if (r.rp != 0)
    partes << (r.rp > 0 ? QStringLiteral("+%1 RP").arg(r.rp) : QStringLiteral("%1 RP").arg(r.rp));
  if (r.liga) partes << qs(*r.liga) + QStringLiteral(" league ×") + qs(r.multiplicador);
  if (r.xp > 0) partes << QStringLiteral("+") + qs(r.xpTexto) + QStringLiteral(" XP");
  // Parts that do not apply leave no gap: 30 coins and -12 RP alone give "+30 coins · -12 RP".
  return partes.join(QStringLiteral(" · "));
}

ProgressoCaixas::ProgressoCaixas(const RecompensaPartida& r, QWidget* pai) : QWidget(pai) {
  setObjectName(QStringLiteral("progressoCaixas"));
  // Copied because paintEvent() needs it later, and the panel keeps no reference to r.
  _nova = r.novaCaixa;
  const QColor corIcone = _nova ? QColor::fromRgba(ouro) : kit::branco(0.45);
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(16, 14, 16, 14);
  h->setSpacing(14);
  // Aligned to the top so the icon stays beside the headline when more lines make the panel
  // taller.
  h->addWidget(iconeLabel(kit::Icone::caixa, corIcone, 34, this), 0, Qt::AlignTop);
  auto* v = new QVBoxLayout;
  v->setSpacing(6);
  h->addLayout(v, 1);

  // Puts each label in both the layout and _rotulos, which keeps linhas() in the order shown on
  // screen.
  auto junta = [&](const QString& texto, double tamanho, QFont::Weight peso, const QColor& cor) {
    auto* l = etiqueta(this, tamanho, peso, cor);
    l->setText(texto);
    l->setWordWrap(true);
    v->addWidget(l);
    _rotulos.push_back(l);
  };
  junta(titulo(r), 15, QFont::DemiBold, Qt::white);
  // Skipped when there is nothing to list, so no blank line appears.
  if (const QString t = recompensa(r); !t.isEmpty()) junta(t, 15, QFont::Bold, QColor::fromRgba(ouro));
  if (r.subiuNivel)
    junta(QStringLiteral("LEVEL UP! You are now level ") + qs(r.nivel), 15, QFont::Black,
          QColor::fromRgba(laranja));
  for (const auto& nome : r.missoesCompletas)
    junta(QStringLiteral("Mission complete: ") + qs(nome) + QStringLiteral(" — claim it in Missions"), 13,
          QFont::Normal, kit::branco(0.6));
}

QStringList ProgressoCaixas::linhas() const {
  QStringList r;
  for (auto* l : _rotulos) r << l->text();
  return r;
}

void ProgressoCaixas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(0x15, 0x15, 0x15));
  p.setPen(QPen(_nova ? QColor::fromRgba(ouro) : kit::branco(0.25), _nova ? 2 : 1));
  // A pen is centred on its path, so the 1 pixel inset keeps the whole 2 pixel gold border inside
  // the widget.
  p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
}

}  // namespace skirmara::detalhe
