// The reward panel of an online match's end.
#include "ui/progresso_caixas.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

#include "logic/leitura_json.h"
#include "ui/kit_tema.h"
#include "ui/sobreposicao_jogo.h"

namespace skirmara::detalhe {

using ecra::textoJson;

namespace {

// An integer field; absent or not a number gives 0.
qint64 inteiroDe(const nlohmann::json& o, std::string_view chave) {
  const nlohmann::json* c = json::campo(o, chave);
  if (!c || !c->is_number()) return 0;
  // A number written as 1e3 or 2.0 is parsed as floating point, so it is rounded here rather than
  // refused: 2.5 gives 3 and -2.5 gives -3. NaN and infinity have no integer to round to and give
  // 0.
  if (c->is_number_float()) {
    const double d = c->get<double>();
    return std::isfinite(d) ? static_cast<qint64>(std::llround(d)) : 0;
  }
  if (auto i = json::inteiro(*c)) return *i;
  return 0;
}

}  // namespace

// The flags are tested by priority and the first one set wins: a match that both earned a box and
// reached the daily limit announces the box. With none set, the match is reported as not counted.
QString ProgressoCaixas::titulo(const nlohmann::json& c) {
  if (json::flag(c, "novaCaixa")) return QStringLiteral("You earned a box! Open it in Boxes.");
  if (json::flag(c, "limiteDiario")) return QStringLiteral("Daily box limit reached — more boxes tomorrow.");
  // The two `arg` calls fill %1 and then %2, so `progresso` 3 and `partidasPorCaixa` 5 read "3 /
  // 5"; a missing field shows as 0.
  if (json::flag(c, "valida"))
    return QStringLiteral("Box progress: %1 / %2 matches")
        .arg(inteiroDe(c, "progresso"))
        .arg(inteiroDe(c, "partidasPorCaixa"));
  return QStringLiteral("This match did not count (stay until the end and get 2 kills or 100 damage).");
}

// Collects only the parts that apply, so the separator never stands at an end. With `moeda` 50,
// `rp` -3, no league and `xp` 120 the result is "+50 coins · -3 RP · +120 XP". With no parts it is
// empty, and the constructor then leaves the line out.
QString ProgressoCaixas::recompensa(const nlohmann::json& c) {
  QStringList partes;
  const qint64 moeda = inteiroDe(c, "moeda");
  if (moeda > 0) partes << QStringLiteral("+%1 coins").arg(moeda);
  const qint64 rp = inteiroDe(c, "rp");
  // A negative value brings its own minus sign, so only gains need the "+" written out; zero adds
  // nothing.
  if (rp != 0) partes << (rp > 0 ? QStringLiteral("+%1 RP").arg(rp) : QStringLiteral("%1 RP").arg(rp));
  if (const auto* liga = json::campo(c, "liga"); liga && !liga->is_null()) {
    const auto* mult = json::campo(c, "multiplicador");
    partes << textoJson(*liga) + QStringLiteral(" league ×") + (mult ? textoJson(*mult) : QString());
  }
  // The type test must come before `get<double>()`, which throws on a string or another
  // non-number.
  if (const auto* xp = json::campo(c, "xp"); xp && xp->is_number() && xp->get<double>() > 0)
    partes << QStringLiteral("+") + textoJson(*xp) + QStringLiteral(" XP");
  return partes.join(QStringLiteral(" · "));
}

ProgressoCaixas::ProgressoCaixas(const nlohmann::json& c, QWidget* pai) : QWidget(pai) {
  setObjectName(QStringLiteral("progressoCaixas"));
  // Kept as a member because `paintEvent` needs it again for the border, long after `c` is gone.
  _nova = json::flag(c, "novaCaixa");
  const QColor corIcone = _nova ? QColor::fromRgba(ouro) : kit::branco(0.45);
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(16, 14, 16, 14);
  h->setSpacing(14);
  h->addWidget(iconeLabel(kit::Icone::caixa, corIcone, 34, this), 0, Qt::AlignTop);
  auto* v = new QVBoxLayout;
  v->setSpacing(6);
  h->addLayout(v, 1);

  // Each call adds one line below the last and records its label, so the order of the calls is
  // both the order on screen and the order `linhas()` returns. The labels belong to this widget;
  // `_rotulos` only points at them.
  auto junta = [&](const QString& texto, double tamanho, QFont::Weight peso, const QColor& cor) {
    auto* l = etiqueta(this, tamanho, peso, cor);
    l->setText(texto);
    l->setWordWrap(true);
    v->addWidget(l);
    _rotulos.push_back(l);
  };
  junta(titulo(c), 15, QFont::DemiBold, Qt::white);
  if (const QString r = recompensa(c); !r.isEmpty()) junta(r, 15, QFont::Bold, QColor::fromRgba(ouro));
  if (json::flag(c, "subiuNivel")) {
    const auto* nivel = json::campo(c, "nivel");
    junta(QStringLiteral("LEVEL UP! You are now level ") + (nivel ? textoJson(*nivel) : QString()), 15,
          QFont::Black, QColor::fromRgba(laranja));
  }
  // A missing or non-array `missoes` adds no lines. Of the listed missions, only those flagged as
  // just completed get one.
  if (const auto* missoes = json::campo(c, "missoes"); missoes && missoes->is_array()) {
    for (const auto& m : *missoes) {
      if (!json::flag(m, "acabouDeCompletar")) continue;
      const auto* nome = json::campo(m, "nome");
      junta(QStringLiteral("Mission complete: ") + (nome ? textoJson(*nome) : QString()) +
                QStringLiteral(" — claim it in Missions"),
            13, QFont::Normal, kit::branco(0.6));
    }
  }
}

// Reads the text back from the labels themselves, so the result matches what the panel shows,
// optional lines included.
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
  // The pen is centred on the outline, so half its width falls outside. The inset of 1 leaves room
  // for the 2 pixel gold border, which would otherwise be clipped at the widget's edge.
  p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
}

}  // namespace skirmara::detalhe
