// Small text helpers shared by the play screens. Colour and size go into the widget's own style sheet,
// because the application's sheet would otherwise override a font or palette set in code.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

#include "logic/montante.h"
#include "ui/kit/disposicao.h"
#include "ui/kit/tema.h"
#include "ui/kit/textos.h"

namespace skirmara::ecra {

inline QString css(const QColor& c) {
  return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// Size in pixels, CSS weight (400 normal, 700 bold, 900 heaviest), colour; letter spacing through the font.
inline void estilo(QWidget* w, double px, int peso, const QColor& cor, double espacamento = 0) {
  w->setProperty("ecraPx", px);
  w->setProperty("ecraPeso", peso);
  w->setProperty("ecraCor", cor);
  QFont f = w->font();
  f.setPixelSize(qMax(1, qRound(px)));
  f.setWeight(static_cast<QFont::Weight>(peso));
  if (espacamento != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, espacamento);
  w->setFont(f);
  w->setStyleSheet(
      QStringLiteral("color: %1; font-size: %2px; font-weight: %3;").arg(css(cor)).arg(qRound(px)).arg(peso));
}

inline void setCor(QWidget* w, const QColor& cor) {
  if (w->property("ecraCor").value<QColor>() == cor) return;
  estilo(w, w->property("ecraPx").toDouble(), w->property("ecraPeso").toInt(), cor);
}

// A label for text that may come from other players: never read as rich text.
inline QLabel* etiqueta(QWidget* pai, double px, int peso, const QColor& cor, const QString& texto = {},
                        double espacamento = 0) {
  auto* l = new QLabel(texto, pai);
  l->setTextFormat(Qt::PlainText);
  estilo(l, px, peso, cor, espacamento);
  return l;
}

// The kit's text-cut rule and string helpers, under the names the screens know them by.
using kit::abreviar;
using kit::rotuloBotao;
using kit::textoNumero;

// A coin amount as a screen can hold it: whole up to 999 999, then 1.2M, 3.4B, 5.6T; past that the largest
// value a screen shows, "999.9T+" (no real balance gets there).
inline QString textoMoedas(double v) {
  if (!(v == v)) return QStringLiteral("0");
  const double a = std::abs(v);
  if (a < 1e6) return QString::number(static_cast<long long>(v));
  if (a >= 999.95e12) return QLatin1String(v < 0 ? "-999.9T+" : "999.9T+");
  static const char* const sufixos[] = {"M", "B", "T"};
  double e = 1e6;
  for (const char* s : sufixos) {
    if (a < e * 999.95) return QString::number(v / e, 'f', 1) + QLatin1String(s);
    e *= 1000;
  }
  return QString::number(v / 1e12, 'f', 1) + QLatin1String("T");
}

namespace detalhe {
// A fractional amount in plain digits, to the cent, without trailing zeros (2.5, never 2.50 or 2.5e+00).
inline QString centavos(double d) {
  QString t = QString::number(d, 'f', 2);
  while (t.endsWith(QLatin1Char('0'))) t.chop(1);
  if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}
}  // namespace detalhe

// A coin amount as the server sent it: the number itself (decimals kept to the cent) below a million,
// compact above, so 1e300 reads "999.9T+" rather than running across the row and 1e-9 reads "0" rather than
// an exponent; a text in place of a number is cut.
inline QString textoMoedasDado(const Montante& m) {
  if (const auto* i = std::get_if<std::int64_t>(&m.valor)) {
    if (std::abs(static_cast<double>(*i)) >= 1e6) return textoMoedas(static_cast<double>(*i));
    return QString::number(*i);
  }
  if (const auto* u = std::get_if<std::uint64_t>(&m.valor)) return textoMoedas(static_cast<double>(*u));
  if (const auto* d = std::get_if<double>(&m.valor)) {
    if (!std::isfinite(*d)) return QStringLiteral("0");
    if (std::abs(*d) >= 1e6) return textoMoedas(*d);
    return detalhe::centavos(*d);
  }
  return abreviar(QString::fromStdString(m.texto()), 16);
}

// A coin amount in full, for a dialog or a hint that has the room: every digit of a whole number
// (2500000, never 2.5M or 2.5e+06), decimals kept to the cent; only past what any balance reaches the largest
// value a screen shows. A text in place of a number is cut.
inline QString textoMoedasExato(const Montante& m) {
  if (const auto* i = std::get_if<std::int64_t>(&m.valor)) return QString::number(*i);
  if (const auto* u = std::get_if<std::uint64_t>(&m.valor)) return QString::number(*u);
  if (const auto* d = std::get_if<double>(&m.valor)) {
    if (!std::isfinite(*d)) return QStringLiteral("0");
    if (std::abs(*d) >= 1e18) return textoMoedas(*d);
    if (*d == std::floor(*d)) return QString::number(static_cast<long long>(*d));
    return detalhe::centavos(*d);
  }
  return abreviar(QString::fromStdString(m.texto()), 16);
}

inline void setTexto(QLabel* l, const QString& t) {
  if (l->text() != t) l->setText(t);
}

// The kit's layout emptying and scrolling column, under the names the screens know them by.
using kit::esvaziar;
using ColunaRolavel = kit::ColunaRolavel;

// A screen's scrolling body: one column at most `larguraMax` wide, centred, with the page margins.
inline ColunaRolavel colunaRolavel(const QString& nome, int larguraMax) {
  ColunaRolavel c = kit::colunaRolavel(
      larguraMax, QMargins(kit::medidas::l, kit::medidas::l, kit::medidas::l, kit::medidas::xl),
      kit::medidas::m);
  c.area->setObjectName(nome);
  return c;
}

// A long list whose rows are built as the view scrolls towards them, a batch at a time (up to half again
// what is built), while the list's end is within a screen of the view's bottom: a list of thousands opens at
// once, holds the widgets of what the player came near, and every row stays reachable by scrolling. The rows
// sit in corpo(), which the screen places in its scrolling column.
class ListaPreguicosa : public QObject {
 public:
  // Builds row `indice` as a child of `pai`.
  using Fabrica = std::function<QWidget*(int indice, QWidget* pai)>;

  ListaPreguicosa(QScrollArea* rolar, int lote, int espaco, QWidget* pai)
      : QObject(pai), _rolar(rolar), _lote(std::max(1, lote)), _corpo(new QWidget(pai)) {
    _layout = new QVBoxLayout(_corpo);
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(espaco);
    _corpo->installEventFilter(this);
    const QScrollBar* b = _rolar->verticalScrollBar();
    connect(b, &QScrollBar::valueChanged, this, [this] { _seguir(); });
    connect(b, &QScrollBar::rangeChanged, this, [this] { _seguir(); });
  }

  QWidget* corpo() const { return _corpo; }
  int total() const { return _total; }
  int construidas() const { return static_cast<int>(_linhas.size()); }
  const std::vector<QWidget*>& linhas() const { return _linhas; }

  // Replaces the rows: `total` of them, the first batch built now.
  void mostrar(int total, Fabrica fabrica) {
    esvaziar(_layout);
    _linhas.clear();
    _total = std::max(0, total);
    _fabrica = std::move(fabrica);
    juntar(_lote);
  }

  // Builds the rows up to `ate` (exclusive). A batch goes into a page of its own, filled before it is shown,
  // so adding rows never lays out the rows already there once per new row.
  void juntar(int ate) {
    const int n = std::min(_total, ate);
    if (n <= construidas()) return;
    auto* pagina = new QWidget(_corpo);
    auto* l = new QVBoxLayout(pagina);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(_layout->spacing());
    for (int i = construidas(); i < n; ++i) {
      QWidget* w = _fabrica(i, pagina);
      l->addWidget(w);
      _linhas.push_back(w);
    }
    _layout->addWidget(pagina);
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    // The rows' new height is known only once laid out: look again then.
    if (o == _corpo && (e->type() == QEvent::Resize || e->type() == QEvent::Show))
      QMetaObject::invokeMethod(
          this, [this] { _seguir(); }, Qt::QueuedConnection);
    return QObject::eventFilter(o, e);
  }

 private:
  void _seguir() {
    if (construidas() >= _total || !_corpo->isVisible() || !_rolar->widget()) return;
    const int fimLista = _corpo->mapTo(_rolar->widget(), QPoint(0, _corpo->height())).y();
    const int vista = _rolar->viewport()->height();
    const int fimVista = _rolar->verticalScrollBar()->value() + vista;
    // A player who keeps going to the end gets longer batches, so reaching the last row takes a few
    // steps rather than one per batch.
    if (fimLista - fimVista <= vista) juntar(construidas() + std::max(_lote, construidas() / 2));
  }

  QScrollArea* _rolar;
  int _lote;
  QWidget* _corpo;
  QVBoxLayout* _layout = nullptr;
  int _total = 0;
  Fabrica _fabrica;
  std::vector<QWidget*> _linhas;
};

}  // namespace skirmara::ecra
