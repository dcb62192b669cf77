// Notice bar: a rounded dark bar near the bottom edge; a click dismisses it early.
#include "ui/kit/avisos.h"

#include <algorithm>
#include <string>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStringList>
#include <QTextLayout>
#include <QTimer>

#include "logic/texto.h"
#include "ui/kit/paginas.h"
#include "ui/kit/sobreposicao.h"
#include "ui/kit/tema.h"

namespace skirmara::kit {

namespace {

constexpr int margemX = 18;
constexpr int margemY = 12;

// A notice's text as shown: one line of at most texto::maxErro characters, without control or bidi
// characters. Notices carry server texts too, so a huge one costs no more than a short one: it is cut
// before it is cleaned.
QString limitado(const QString& texto) {
  constexpr qsizetype corte = static_cast<qsizetype>(texto::maxErro) * 4;
  QStringView v(texto);
  const bool cortado = v.size() > corte;
  if (cortado) {
    v = v.left(corte);
    if (v.back().isHighSurrogate()) v.chop(1);
  }
  std::string utf8 = v.toUtf8().toStdString();
  if (cortado) utf8 += "\u2026";
  return QString::fromStdString(texto::limpar(utf8, texto::maxErro));
}

// `texto` broken into lines that fit `largura` with `fonte`, at most `maxLinhas`; the last one elided
// when the text goes on.
QString emLinhas(const QString& texto, const QFont& fonte, int largura, int maxLinhas) {
  QTextLayout layout(texto, fonte);
  QTextOption opcao;
  opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(opcao);
  const QFontMetrics metricas(fonte);
  QStringList linhas;
  layout.beginLayout();
  for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
    linha.setLineWidth(largura);
    if (linhas.size() == maxLinhas - 1) {
      linhas << metricas.elidedText(texto.mid(linha.textStart()).trimmed(), Qt::ElideRight, largura);
      break;
    }
    linhas << texto.mid(linha.textStart(), linha.textLength()).trimmed();
  }
  layout.endLayout();
  return linhas.join(QLatin1Char('\n'));
}

}  // namespace

Avisos::Avisos(QWidget* anfitriao) : QWidget(anfitriao), _timer(new QTimer(this)) {
  setObjectName(QStringLiteral("avisos"));
  auto* linha = new QHBoxLayout(this);
  linha->setContentsMargins(margemX, margemY, margemX, margemY);
  _texto = new QLabel(this);
  _texto->setObjectName(QStringLiteral("textoAviso"));
  _texto->setTextFormat(Qt::PlainText);  // notices carry server messages: never rich text
  _texto->setWordWrap(false);            // broken into lines here, so the height stays bounded
  _texto->setFont(fonte(14));
  linha->addWidget(_texto);
  _timer->setSingleShot(true);
  connect(_timer, &QTimer::timeout, this, &Avisos::dispensar);
  setCursor(Qt::PointingHandCursor);
  anfitriao->installEventFilter(this);
  hide();
}

Avisos* Avisos::de(QWidget* contexto) {
  if (!mostrado(contexto)) return nullptr;
  QWidget* anfitriao = Pagina::de(contexto);
  if (!anfitriao) anfitriao = contexto->window();
  if (auto* a = anfitriao->findChild<Avisos*>(QStringLiteral("avisos"), Qt::FindDirectChildrenOnly)) return a;
  return new Avisos(anfitriao);
}

void Avisos::mostrar(const QString& texto) {
  QString t = limitado(texto);
  if ((_ativo && t == _atual) || std::find(_fila.begin(), _fila.end(), t) != _fila.end()) return;
  _fila.push_back(std::move(t));
  // A flood of notices keeps only the newest few: the older ones would only be stale by their turn.
  while (_fila.size() > static_cast<std::size_t>(maxEspera)) _fila.pop_front();
  if (!_ativo) _seguinte();
}

void Avisos::dispensar() {
  _timer->stop();
  _ativo = false;
  _atual.clear();
  hide();
  _seguinte();
}

void Avisos::_seguinte() {
  if (_fila.empty()) return;
  _ativo = true;
  _atual = _fila.front();
  _fila.pop_front();
  _colocar();
  show();
  _empilhar();
  _timer->start(duracaoMs);
}

void Avisos::_empilhar() {
  auto* a = parentWidget();
  if (!a) return;
  raise();
  // Under an open dialog: its backdrop dims the notice with the rest and keeps every click.
  for (QObject* o : a->children()) {
    auto* s = qobject_cast<Sobreposicao*>(o);
    if (s && s->isVisible()) {
      stackUnder(s);
      return;
    }
  }
}

void Avisos::_colocar() {
  auto* a = parentWidget();
  if (!a) return;
  const int w = qMin(560, a->width() - 32);
  setFixedWidth(qMax(160, w));
  _texto->setText(emLinhas(_atual, _texto->font(), width() - 2 * margemX, maxLinhas));
  const int h = qMax(44, heightForWidth(width()) > 0 ? heightForWidth(width()) : sizeHint().height());
  setFixedHeight(h);
  move((a->width() - width()) / 2, a->height() - height() - 20);
}

void Avisos::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(branco(0.10), 1));
  p.setBrush(QColor(0x2A, 0x2A, 0x2A));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

void Avisos::mousePressEvent(QMouseEvent*) {
  dispensar();
}

bool Avisos::eventFilter(QObject* o, QEvent* e) {
  if (o == parentWidget() && e->type() == QEvent::Resize && isVisible()) _colocar();
  if (o == parentWidget() && e->type() == QEvent::ChildAdded && isVisible()) _empilhar();
  return QWidget::eventFilter(o, e);
}

void avisar(QWidget* contexto, const QString& texto) {
  if (auto* a = Avisos::de(contexto)) a->mostrar(texto);
}

}  // namespace skirmara::kit
