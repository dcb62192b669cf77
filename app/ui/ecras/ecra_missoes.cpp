// The missions and pass screen: one answer of the lobby shows the level, the daily missions and the pass.
#include "ui/ecras/ecra_missoes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/relogio.h"
#include "platform/tarefas.h"
#include "rede/erro_api.h"
#include "rede/sessao.h"
#include "ui/ecras/ecra_caixas.h"
#include "ui/kit/acoes.h"
#include "ui/kit/avisos.h"
#include "ui/kit/barras.h"
#include "ui/kit/carga.h"
#include "ui/kit/cartas.h"
#include "ui/kit/controles.h"
#include "ui/kit/disposicao.h"
#include "ui/kit/ecra_comum.h"
#include "ui/kit/icones.h"
#include "ui/kit/tema.h"
#include "ui/kit/texto_cortado.h"

namespace skirmara {

// The page is made without a parent, for the caller to hand over to whatever opens it.
kit::Pagina* novoEcraCaixas(Sessao& sessao) {
  return new EcraCaixas(sessao);
}

namespace {

// With the gap, a tile takes 92 + 8 = 100 pixels of the strip; _seccaoPasse works out the strip's
// width from these two.
constexpr int larguraTier = 92;
constexpr int entreTiers = 8;
constexpr int alturaFaixa = 150;
constexpr int alturaTier = 134;  // the rest of the strip holds its scroll bar

// A mission's slot as a part of names and keys; empty for a mission without one.
QString nomeSlot(const std::optional<SlotMissao>& slot) {
  return slot ? QString::fromStdString(slot->texto()) : QString();
}

QString numero(std::int64_t v) {
  return QString::number(v);
}

// A coin amount in the compact form the cards have room for.
QString moedas(std::int64_t v) {
  return ecra::textoMoedas(static_cast<double>(v));
}

// The letters in front keep mission and tier keys apart in the one action runner: tier 3 is "p3",
// and a mission without a slot is just "m".
QString chaveMissao(const std::optional<SlotMissao>& slot) {
  return QStringLiteral("m") + nomeSlot(slot);
}

QString chaveTier(std::int64_t nivel) {
  return QStringLiteral("p") + QString::number(nivel);
}

// A die, for the reroll button.
QIcon iconeDado(const QColor& cor, int lado) {
  QIcon ic;
  // One pixmap for normal screens and one for double density: a side of 18 gives 18 and 36 pixels.
  // The device pixel ratio lets the same coordinates draw both.
  for (const qreal dpr : {1.0, 2.0}) {
    QPixmap px(qRound(lado * dpr), qRound(lado * dpr));
    px.setDevicePixelRatio(dpr);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline leaves 12% free on each side: with a side of 18 it starts at 2.16 and is 13.68
    // wide.
    const QRectF r(lado * 0.12, lado * 0.12, lado * 0.76, lado * 0.76);
    p.setPen(QPen(cor, lado / 12.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, lado * 0.16, lado * 0.16);
    p.setPen(Qt::NoPen);
    p.setBrush(cor);
    const double d = lado * 0.07;
    const QPointF c = r.center();
    const double o = r.width() * 0.25;
    // Five pips, one in the centre and four a quarter of the outline's width away from it on each
    // axis, which is 3.42 for a side of 18.
    for (const QPointF q :
         {c, c + QPointF(-o, -o), c + QPointF(o, o), c + QPointF(o, -o), c + QPointF(-o, o)})
      p.drawEllipse(q, d, d);
    // The painter must let go of the pixmap before the icon takes a copy of it.
    p.end();
    ic.addPixmap(px);
  }
  return ic;
}

// The level ring: the number in orange inside an orange circle.
class Anel : public QWidget {
 public:
  Anel(std::int64_t nivel, QWidget* pai) : QWidget(pai), _texto(QString::number(nivel)) {
    setFixedSize(56, 56);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kit::cor(kit::cores::primario), 3));
    p.setBrush(kit::comOpacidade(kit::cores::primario, 0.08));
    // Pulled in by half of the 3-pixel pen, so the stroke is not cut at the widget's edge.
    p.drawEllipse(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    // A number of four digits or more gets the smaller font, and what still does not fit in 46
    // pixels is elided.
    QFont f = kit::fonte(_texto.size() > 3 ? 14 : 22, QFont::Black);
    p.setFont(f);
    p.setPen(kit::cor(kit::cores::primario));
    const QString t = kit::elidir(_texto, f, width() - 10);
    p.drawText(rect(), Qt::AlignCenter, t);
  }

 private:
  QString _texto;
};

}  // namespace

namespace detalhe {

// A notice with an action that stays until it is dismissed or its action is used.
class AvisoAcao : public QWidget {
 public:
  // The notice is laid over the page rather than put in its layout, so colocar has to place it. It
  // starts hidden, and both of its buttons hide it again.
  explicit AvisoAcao(QWidget* pai) : QWidget(pai) {
    setObjectName(QStringLiteral("avisoAcao"));
    // Without this attribute a plain QWidget subclass does not paint the background and border of
    // its style sheet.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "#avisoAcao { background: #1E1E1E; border: 1px solid rgba(241,210,122,90); border-radius: 12px; }"));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(kit::medidas::l, kit::medidas::s, kit::medidas::s, kit::medidas::s);
    h->setSpacing(kit::medidas::s);
    _texto = ecra::etiqueta(this, 14, 500, Qt::white);
    _texto->setWordWrap(true);
    h->addWidget(_texto, 1);
    _acao = kit::botao(QString(), kit::EstiloBotao::texto, this);
    _acao->setObjectName(QStringLiteral("acaoAviso"));
    h->addWidget(_acao);
    _fechar = kit::botaoIcone(kit::Icone::fechar, QStringLiteral("Dismiss"), this, kit::branco(0.7));
    _fechar->setObjectName(QStringLiteral("dispensarAviso"));
    h->addWidget(_fechar);
    connect(_acao, &QPushButton::clicked, this, [this] {
      // Taken out of the member before it runs, so one notice fires its action at most once, and
      // an action that shows a new notice does not overwrite the function being executed.
      auto fazer = std::move(_fazer);
      hide();
      if (fazer) fazer();
    });
    connect(_fechar, &QPushButton::clicked, this, [this] { hide(); });
    hide();
  }

  // A new notice takes over the text and the action of one still showing. It is placed last,
  // because its height depends on the new text.
  void mostrar(const QString& texto, const EcraMissoes::AcaoAviso& acao) {
    _texto->setText(texto);
    _acao->setText(ecra::rotuloBotao(acao.rotulo));
    _fazer = acao.fazer;
    show();
    raise();
    colocar();
  }
  // Centres the notice at the bottom of the page, at most 520 wide: on a page 800 wide it starts
  // at (800 - 520) / 2 = 140. On a narrow page it keeps the margin on both sides.
  void colocar() {
    QWidget* p = parentWidget();
    if (!p) return;
    const int largura = std::min(p->width() - 2 * kit::medidas::l, 520);
    // The wrapped text sets the height for the chosen width. The size hint stands in when the
    // layout gives no such height, and 52 is the least.
    const int altura =
        std::max(52, heightForWidth(largura) > 0 ? heightForWidth(largura) : sizeHint().height());
    // Above a short notice while one shows, so it never covers this one or its action.
    int fundo = p->height() - kit::medidas::l;
    if (_outros && _outros->isVisible()) fundo = std::min(fundo, _outros->y() - kit::medidas::s);
    setGeometry((p->width() - largura) / 2, fundo - altura, largura, altura);
  }
  // Keeps clear of the page's short notices.
  void seguir(QWidget* avisos) {
    // May be called after every notice: null and the widget already followed change nothing. When
    // another widget takes its place, events of the earlier one no longer match _outros and are
    // passed over.
    if (!avisos || avisos == _outros) return;
    _outros = avisos;
    avisos->installEventFilter(this);
    if (isVisible()) colocar();
  }
  QString texto() const { return _texto->text(); }
  QPushButton* acao() const { return _acao; }

 protected:
  // Hiding counts as well as showing and moving, so this notice drops back to the bottom once the
  // short one is gone. The event is only watched, not consumed.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == _outros && isVisible()) {
      const auto t = e->type();
      if (t == QEvent::Show || t == QEvent::Hide || t == QEvent::Move || t == QEvent::Resize) colocar();
    }
    return QWidget::eventFilter(o, e);
  }

 private:
  // A weak pointer, as the short notices belong to someone else and may be destroyed first.
  QPointer<QWidget> _outros;
  QLabel* _texto;
  QPushButton* _acao;
  QPushButton* _fechar;
  std::function<void()> _fazer;
};

// One pass tier: its number, reward and status; tapping a claimable one claims it.
class TileTier : public QWidget {
 public:
  enum class Estado { reclamavel, reclamado, bloqueado };

  // The state is worked out once from a copy of the tier, and claimed wins over unlocked. A tile
  // does not change afterwards: _seccaoPasse makes new ones on each rebuild.
  TileTier(const TierPasse& t, bool aCorrer, QWidget* pai) : QWidget(pai), _tier(t), _aCorrer(aCorrer) {
    setObjectName(QStringLiteral("tier_%1").arg(t.nivel));
    setFixedSize(larguraTier, alturaTier);
    _estado = t.reclamado ? Estado::reclamado : t.desbloqueado ? Estado::reclamavel : Estado::bloqueado;
    setProperty("estado", _estado == Estado::reclamado    ? QStringLiteral("claimed")
                          : _estado == Estado::reclamavel ? QStringLiteral("claimable")
                                                          : QStringLiteral("locked"));
    // Other tiles take no keyboard focus, so Tab goes from one claimable tier to the next.
    if (_estado == Estado::reclamavel) {
      setCursor(Qt::PointingHandCursor);
      setFocusPolicy(Qt::StrongFocus);
    }
    if (aCorrer) {
      auto* s = new kit::Spinner(16, this);
      // Centred on the status line, which runs from 104 to 126: x is (92 - 16) / 2 = 38 and y is
      // 134 - 8 - 19 = 107, so the middle falls at 115.
      s->setGeometry((larguraTier - 16) / 2, alturaTier - 8 - 19, 16, 16);
    }
    const QString recompensa = t.caixa ? QStringLiteral("Box") : moedas(t.moeda) + QStringLiteral(" coins");
    setToolTip(QStringLiteral("Tier %1: %2").arg(t.nivel).arg(recompensa));
  }

  // May stay empty: the mouse and key handlers test it before calling.
  std::function<void()> tocado;
  Estado estado() const { return _estado; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // True for claimed tiers too, so their text and icon keep the full colours and only locked
    // ones are dimmed.
    const bool livre = _tier.desbloqueado;
    QColor borda = kit::branco(0.12);
    double largura = 1;
    QColor fundo = kit::cor(kit::cores::superficie);
    if (_estado == Estado::reclamavel) {
      borda = kit::cor(kit::cores::primario);
      largura = 2;
    } else if (_estado == Estado::reclamado) {
      borda = kit::cor(kit::cores::verde);
    }
    // Half the pen's width inside the tile, 1 pixel for the 2-pixel claimable border, so the whole
    // stroke is visible.
    const QRectF r = QRectF(rect()).adjusted(largura / 2, largura / 2, -largura / 2, -largura / 2);
    p.setPen(QPen(borda, largura));
    p.setBrush(fundo);
    p.drawRoundedRect(r, 10, 10);
    if (_estado == Estado::reclamavel) {
      p.setBrush(kit::comOpacidade(kit::cores::primario, 0.12));
      p.drawRoundedRect(r, 10, 10);
    }
    if (hasFocus()) {
      p.setPen(QPen(Qt::white, 1, Qt::DashLine));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(r.adjusted(3, 3, -3, -3), 8, 8);
    }

    QFont f = kit::fonte(12, QFont::Bold);
    p.setFont(f);
    p.setPen(livre ? QColor(Qt::white) : kit::branco(0.5));
    const QRect topo(4, 10, width() - 8, 16);
    p.drawText(topo, Qt::AlignCenter,
               kit::elidir(QStringLiteral("Tier %1").arg(_tier.nivel), f, topo.width()));

    const QColor corIcone = livre ? kit::cor(kit::cores::secundario) : kit::branco(0.25);
    kit::desenharIcone(p, _tier.caixa ? kit::Icone::caixa : kit::Icone::moeda,
                       QRectF((width() - 40) / 2.0, 32, 40, 40), corIcone);

    QFont fr = kit::fonte(12, QFont::Normal);
    p.setFont(fr);
    p.setPen(livre ? kit::cor(kit::cores::secundario) : kit::branco(0.5));
    const QString recompensa =
        _tier.caixa ? QStringLiteral("Box") : moedas(_tier.moeda) + QStringLiteral(" coins");
    const QRect meio(4, 78, width() - 8, 16);
    p.drawText(meio, Qt::AlignCenter, kit::elidir(recompensa, fr, meio.width()));

    // The status line, 22 pixels high.
    const QRectF estado(0, alturaTier - 8 - 22, width(), 22);
    // While this tier's claim runs, the status line is left empty for the spinner, a child widget
    // drawn in the same place.
    if (_aCorrer) return;
    if (_estado == Estado::reclamado) {
      kit::desenharIcone(p, kit::Icone::visto, QRectF(estado.center().x() - 9, estado.top() + 2, 18, 18),
                         kit::cor(kit::cores::verde));
    } else if (_estado == Estado::reclamavel) {
      QFont fc = kit::fonte(12, QFont::Black, 1);
      p.setFont(fc);
      p.setPen(kit::cor(kit::cores::primario));
      p.drawText(estado, Qt::AlignCenter, QStringLiteral("CLAIM"));
    } else {
      kit::desenharIcone(p, kit::Icone::cadeado, QRectF(estado.center().x() - 7, estado.top() + 4, 14, 14),
                         kit::branco(0.35));
    }
  }
  // Counts on release and only inside the tile, so the player can still drag off it to change
  // their mind.
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && tocado) tocado();
  }
  // Enter and Space do what a tap does. Other keys go to the base class, which leaves them for the
  // parents to handle.
  void keyPressEvent(QKeyEvent* e) override {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) && tocado) {
      tocado();
      return;
    }
    QWidget::keyPressEvent(e);
  }
  // Repaints for the dashed focus outline, which paintEvent draws only while the tile has the
  // focus.
  void focusInEvent(QFocusEvent* e) override {
    QWidget::focusInEvent(e);
    update();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QWidget::focusOutEvent(e);
    update();
  }

 private:
  TierPasse _tier;
  bool _aCorrer;
  Estado _estado;
};

}  // namespace detalhe

EcraMissoes::EcraMissoes(QWidget* pai) : EcraMissoes(Sessao::eu(), pai) {}

// Builds the parts that last as long as the screen: the bar, the scrolling column, the tier strip,
// the loader, the notice and the action runner. Everything else in the column is made anew by
// _reconstruir.
EcraMissoes::EcraMissoes(Sessao& sessao, QWidget* pai) : kit::Pagina(pai), _sessao(sessao) {
  setObjectName(QStringLiteral("ecraMissoes"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  auto* barra = new kit::BarraTitulo(QStringLiteral("Missions & Pass"), this);
  _atualizar = kit::botaoIcone(kit::Icone::atualizar, QStringLiteral("Refresh"), barra);
  _atualizar->setObjectName(QStringLiteral("atualizarMissoes"));
  barra->adicionarDireita(_atualizar);
  v->addWidget(barra);

  // The list: a centred column that scrolls.
  const auto rolavel = ecra::colunaRolavel(QStringLiteral("listaMissoes"), 720);
  _lista = rolavel.area;
  _corpo = rolavel.corpo;
  _coluna = rolavel.coluna;

  // The strip is made once and survives every rebuild, which keeps its sideways scroll position.
  // It stays hidden until there are tiers to show.
  _faixa = new QScrollArea(_corpo);
  _faixa->setObjectName(QStringLiteral("faixaTiers"));
  _faixa->setFixedHeight(alturaFaixa);
  _faixa->setFrameShape(QFrame::NoFrame);
  _faixa->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _faixa->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  _faixa->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  _faixa->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  _tiras = new QWidget;
  _tiras->setObjectName(QStringLiteral("tiras"));
  _linhaTiras = new QHBoxLayout(_tiras);
  _linhaTiras->setContentsMargins(0, 0, 0, 0);
  _linhaTiras->setSpacing(entreTiers);
  // The area takes ownership of the row but is not told to resize it, which is why _seccaoPasse
  // gives the row a fixed size.
  _faixa->setWidget(_tiras);
  _faixa->hide();

  _carga = new kit::Carga(
      _lista, [this] { return _carregar(); }, this);
  // A later failure shows in red above the content instead of a notice.
  _carga->setFalhaRecarga(kit::Carga::FalhaRecarga::silencio);
  _carga->puxarParaAtualizar(_lista);
  v->addWidget(_carga, 1);
  connect(_atualizar, &QPushButton::clicked, _carga, &kit::Carga::recarregar);

  _avisoAcao = new detalhe::AvisoAcao(this);
  _acoes = new kit::Acoes(this);
  // A failed action is a notice that keeps clear of the box notice.
  _acoes->setAoFalhar([this](const QString& texto) { _aviso(texto); });
  // Spinners and disabled buttons are decided while the parts are built, so each change of the
  // runner needs a rebuild to show.
  connect(_acoes, &kit::Acoes::mudou, this, &EcraMissoes::_reconstruir);
  // Comes last, because a load ends in _reconstruir, which asks _acoes for the busy state.
  _carga->recarregar();
}

EcraMissoes::~EcraMissoes() = default;

bool EcraMissoes::avisoAcaoVisivel() const {
  return _avisoAcao->isVisible();
}
QString EcraMissoes::textoAvisoAcao() const {
  return _avisoAcao->texto();
}
QPushButton* EcraMissoes::botaoAvisoAcao() const {
  return _avisoAcao->acao();
}

// Counts from the session's clock rather than from the system's directly. The callers take an
// empty text as no time to show and leave that part of their line out.
QString EcraMissoes::falta(std::optional<std::int64_t> momentoMs) const {
  return QString::fromStdString(missoes::falta(momentoMs, _sessao.relogio().paredeMs()));
}

// The action notice is outside the layout, so it has to follow the page's new size by hand.
void EcraMissoes::resizeEvent(QResizeEvent* e) {
  kit::Pagina::resizeEvent(e);
  if (_avisoAcao->isVisible()) _avisoAcao->colocar();
}

// --------------------------------------------------------------------------------------------- actions

const std::optional<QString>& EcraMissoes::ocupado() const {
  return _acoes->chave();
}

// Success replaces the data and clears the error. A failure stores only the error, so the content
// of the last good load stays on screen with the red line above it.
QCoro::Task<void> EcraMissoes::_carregar() {
  QPointer<EcraMissoes> self(this);
  std::optional<protocolo::api::Missoes> resposta;
  try {
    resposta = co_await _sessao.carregarMissoes();
  } catch (const std::exception& e) {
    // The screen may be gone after the await, so it is reached through the weak pointer before any
    // member is used.
    if (auto* eu = self.data(); eu && eu->mostrada()) {
      _erro = textoErro(e);
      _reconstruir();
    }
    // Rethrown so that _carga learns of the failure too; no member is touched on the way out.
    throw;
  }
  if (!self || !mostrada()) co_return;
  _dados = std::move(resposta->dados);
  _erro.reset();
  _reconstruir();
  _centrarPasse();
}

// The action runs under the mission's own key, which is how _cartaoMissao knows which card gets
// the spinner.
void EcraMissoes::_reclamarMissao(const std::optional<SlotMissao>& slot) {
  kit::Acoes::Fazer fazer = [this, slot] { return _fazerReclamarMissao(slot); };
  _acoes->iniciar(chaveMissao(slot), std::move(fazer));
}

// The answer brings the whole new state along with the gain, so it is put in place directly and no
// second load is needed. If the page is no longer shown, the answer is dropped without a notice.
QCoro::Task<void> EcraMissoes::_fazerReclamarMissao(std::optional<SlotMissao> slot) {
  QPointer<EcraMissoes> self(this);
  QCoro::Task<protocolo::api::MissaoReclamada> pedido = _sessao.reclamarMissao(std::move(slot));
  protocolo::api::MissaoReclamada r = co_await std::move(pedido);
  if (!self || !mostrada()) co_return;
  _dados = std::move(r.missoes.dados);
  _reconstruir();
  const missoes::Ganho& g = r.ganho;
  QString t = QStringLiteral("+") + moedas(g.moeda) + QStringLiteral(" coins · +") + numero(g.xp) +
              QStringLiteral(" XP");
  // The level part is added only when the claim raised the level.
  if (g.novoNivel) t += QStringLiteral(" · Level up! You are now level ") + numero(*g.novoNivel);
  _aviso(t);
}

// Asks before rerolling. The dialog runs outside the action runner, so the screen does not count
// as busy while it is open. The mission comes by value, because a reload may replace the data it
// was taken from before the player answers.
QCoro::Task<void> EcraMissoes::_trocarMissao(Missao missao) {
  // With an action already running the reroll could not start, so the dialog is not even shown.
  if (_acoes->ocupado()) co_return;
  QPointer<EcraMissoes> self(this);
  const QString texto = QStringLiteral("\"") + QString::fromStdString(missao.nome) +
                        QStringLiteral(
                            "\" will be replaced by a new mission and its progress resets. You "
                            "have 1 free reroll per day.");
  const bool sim =
      co_await confirmar(this, QStringLiteral("Reroll mission?"), texto, QStringLiteral("Reroll"));
  if (!self || !mostrada() || !sim) co_return;
  // Another action that started while the dialog was open keeps this one from starting.
  kit::Acoes::Fazer fazer = [this, slot = missao.slot] { return _fazerTrocarMissao(slot); };
  QCoro::Task<bool> troca = _acoes->correr(chaveMissao(missao.slot), std::move(fazer));
  co_await std::move(troca);
}

// As with a claim, the answer is the complete new state. There is no notice: the replaced card
// shows the result.
QCoro::Task<void> EcraMissoes::_fazerTrocarMissao(std::optional<SlotMissao> slot) {
  QPointer<EcraMissoes> self(this);
  QCoro::Task<protocolo::api::Missoes> pedido = _sessao.trocarMissao(std::move(slot));
  protocolo::api::Missoes r = co_await std::move(pedido);
  if (!self || !mostrada()) co_return;
  _dados = std::move(r.dados);
  _reconstruir();
}

void EcraMissoes::_reclamarPasse(std::int64_t nivel) {
  kit::Acoes::Fazer fazer = [this, nivel] { return _fazerReclamarPasse(nivel); };
  _acoes->iniciar(chaveTier(nivel), std::move(fazer));
}

// The answer tells only the reward, a box or coins, so the tiers have to be loaded again. That
// load is awaited as part of the action, which therefore lasts until the tiles show the new state.
QCoro::Task<void> EcraMissoes::_fazerReclamarPasse(std::int64_t nivel) {
  QPointer<EcraMissoes> self(this);
  const protocolo::api::PasseReclamado r = co_await _sessao.reclamarPasse(nivel);
  if (!self || !mostrada()) co_return;
  if (r.caixa) {
    // Open can be pressed long after this coroutine has ended, so the callback holds a weak
    // pointer and checks at that moment that the page is still shown.
    QPointer<EcraMissoes> eu(this);
    _aviso(QStringLiteral("Tier %1: you got a free box!").arg(nivel),
           AcaoAviso{QStringLiteral("Open"), [eu] {
                       if (auto* ecra = eu.data(); ecra && ecra->mostrada()) emFundo(ecra->_abrirCaixas());
                     }});
  } else {
    _aviso(QStringLiteral("Tier %1: +").arg(nivel) + moedas(r.moeda) + QStringLiteral(" coins"));
  }
  // A failing reload shows as the red line above the content.
  co_await _carga->carregar();
}

QCoro::Task<void> EcraMissoes::_abrirCaixas() {
  co_await kit::abrirPagina(this, novoEcraCaixas(_sessao));
}

// Chooses between the two kinds of notice: with an action it stays until it is used or dismissed,
// without one it is the page's ordinary short notice. When the page is not shown, nothing appears.
void EcraMissoes::_aviso(const QString& texto, std::optional<AcaoAviso> acao) {
  if (!mostrada()) return;
  if (acao) {
    _avisoAcao->mostrar(texto, *acao);
  } else {
    aviso(this, texto);
  }
  // Looked up on every call, because the widget for short notices may not have existed the time
  // before; seguir copes with null and repeats.
  _avisoAcao->seguir(kit::Avisos::de(this));
}

// Brings the tier of interest into view after the first load that succeeds, and leaves the strip
// alone from then on.
void EcraMissoes::_centrarPasse() {
  if (_centrado) return;
  // Set before looking for a target, so even a first load without one uses up the chance and a
  // later reload does not move the strip under the player.
  _centrado = true;
  if (!_dados) return;
  const std::optional<int> alvo = missoes::alvoPasse(_dados->passe);
  if (!alvo) return;
  // After the strip has its size: the layouts run before this queued call.
  QPointer<EcraMissoes> self(this);
  QTimer::singleShot(0, this, [this, self, a = *alvo] {
    if (!self || !_faixa->isVisible()) return;
    // Laid out now, so that the bar's maximum already belongs to the full row of tiles when the
    // offset is worked out.
    _corpo->layout()->activate();
    QScrollBar* b = _faixa->horizontalScrollBar();
    b->setValue(missoes::deslocamentoFaixa(a, b->maximum()));
  });
}

// ------------------------------------------------------------------------------------------- building

void EcraMissoes::_reconstruir() {
  // The page stays where the player is. A part that goes with the keyboard in it would hand the focus to
  // the next part, and the list would scroll to that one: the page holds it meanwhile, and it goes back
  // to the new part of the same name.
  const int rolagem = _lista->verticalScrollBar()->value();
  // Only focus inside the column is taken over, so a rebuild that finds the page already holding
  // it keeps the name remembered earlier. The object name is the link between the old part and the
  // new one; a part without a name gets no focus back.
  if (QWidget* f = QApplication::focusWidget(); f && _corpo->isAncestorOf(f)) {
    _foco = f->objectName();
    setFocus(Qt::OtherFocusReason);
  }
  _construirColuna();
  // Queued after the new parts are shown.
  QTimer::singleShot(0, this, [this, rolagem] { _repor(rolagem); });
}

void EcraMissoes::_construirColuna() {
  // Old parts go after this event: a button may be rebuilding the screen from its own click.
  kit::esvaziar(_coluna, _faixa);
  // Before the first answer there is nothing to draw, and the error line below is left out as
  // well, since it belongs above existing content.
  if (!_dados) {
    _faixa->hide();
    return;
  }
  const RespostaMissoes& r = *_dados;
  if (_erro) {
    auto* e = ecra::etiqueta(_corpo, 14, 500, kit::cor(kit::cores::erro), *_erro);
    e->setObjectName(QStringLiteral("erroMissoes"));
    e->setWordWrap(true);
    _coluna->addWidget(e);
  }
  _coluna->addWidget(_caixaNivel(r));
  _coluna->addSpacing(kit::medidas::s);
  _coluna->addWidget(_cabecalhoMissoes(r));
  // One card per mission, in the order of the answer. The free reroll is shared, so the same flag
  // goes to each card.
  for (const Missao& m : r.missoes) _coluna->addWidget(_cartaoMissao(m, r.trocaDisponivel));
  _coluna->addSpacing(kit::medidas::m);
  _seccaoPasse(r);
  _coluna->addStretch(1);
}

// Puts back the scroll position and the focus once the new parts exist. After a press on Claim the
// new button is disabled, so the name is kept while the runner is busy and the rebuild at the end
// tries again. If that part no longer exists by then, the name is dropped.
void EcraMissoes::_repor(int rolagem) {
  // Both layouts run first, because the bar clamps the value to its current range and a range
  // still too short would move the player up.
  _corpo->layout()->activate();
  if (QLayout* l = _lista->widget()->layout()) l->activate();
  _lista->verticalScrollBar()->setValue(rolagem);
  // If the page itself no longer has the focus, the player has moved it elsewhere meanwhile, and
  // it must not be pulled back.
  if (_foco.isEmpty() || QApplication::focusWidget() != this) {
    _foco.clear();
    return;
  }
  for (auto* w : _corpo->findChildren<QWidget*>(_foco)) {
    // Takes the first part of that name that can really receive the keyboard; hidden, disabled and
    // non-Tab widgets are passed over.
    if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(Qt::OtherFocusReason);
      _foco.clear();
      return;
    }
  }
  // Still busy (the buttons are off): the focus goes back once the part is live again.
  if (!_acoes->ocupado()) _foco.clear();
}

QWidget* EcraMissoes::_caixaNivel(const RespostaMissoes& r) {
  auto* caixa = new kit::Superficie(_corpo);
  caixa->setObjectName(QStringLiteral("caixaNivel"));
  caixa->setBorda(kit::cor(kit::cores::secundario), 1);
  auto* h = new QHBoxLayout(caixa);
  h->setContentsMargins(kit::medidas::l, kit::medidas::l, kit::medidas::l, kit::medidas::l);
  h->setSpacing(kit::medidas::l);
  h->addWidget(new Anel(r.nivel.nivel, caixa), 0, Qt::AlignVCenter);
  auto* v = new QVBoxLayout;
  v->setSpacing(6);
  auto* nivel = new detalhe::TextoCortado(QStringLiteral("Level %1").arg(r.nivel.nivel), 18, 900,
                                          kit::cor(kit::cores::secundario), caixa);
  nivel->setObjectName(QStringLiteral("rotuloNivel"));
  v->addWidget(nivel);
  // The bar and the line under it use the same two numbers: at level 4 with 30 of 100 the text is
  // "30 / 100 XP to level 5".
  auto* barra = new detalhe::Barra(8, missoes::fracao(r.nivel.xp, r.nivel.xpProximo),
                                   kit::cor(kit::cores::primario), caixa);
  barra->setObjectName(QStringLiteral("barraNivel"));
  v->addWidget(barra);
  auto* xp =
      new detalhe::TextoCortado(numero(r.nivel.xp) + QStringLiteral(" / ") + numero(r.nivel.xpProximo) +
                                    QStringLiteral(" XP to level ") + QString::number(r.nivel.nivel + 1),
                                12, 400, kit::branco(0.6), caixa);
  xp->setObjectName(QStringLiteral("xpNivel"));
  v->addWidget(xp);
  h->addLayout(v, 1);
  return caixa;
}

QWidget* EcraMissoes::_cabecalhoMissoes(const RespostaMissoes& r) {
  auto* w = new QWidget(_corpo);
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(2, 0, 2, 0);
  auto* t = ecra::etiqueta(w, 16, 700, kit::cor(kit::cores::secundario), QStringLiteral("Daily missions"));
  h->addWidget(t);
  h->addStretch(1);
  // Either half may be absent: the renewal time when falta gives an empty text, the reroll when it
  // is used up. The dot is added only between two halves.
  QString d;
  const QString f = falta(r.renovaEm);
  if (!f.isEmpty()) d = QStringLiteral("New in ") + f;
  if (r.trocaDisponivel)
    d += (d.isEmpty() ? QString() : QStringLiteral(" · ")) + QStringLiteral("1 free reroll");
  auto* dir = ecra::etiqueta(w, 12, 400, kit::branco(0.6), d);
  dir->setObjectName(QStringLiteral("renovaMissoes"));
  h->addWidget(dir);
  return w;
}

// Draws one mission from its data and the runner's state. The slot in the object names tells the
// cards' buttons apart, and _repor relies on those names to find the same button after a rebuild.
QWidget* EcraMissoes::_cartaoMissao(const Missao& m, bool trocaDisponivel) {
  const QString id = nomeSlot(m.slot);
  auto* cartao = new kit::Superficie(_corpo);
  cartao->setObjectName(QStringLiteral("missao_") + id);
  // A finished mission still to be claimed stands out with a thicker border in the main colour.
  const bool destaque = m.feita && !m.reclamada;
  cartao->setBorda(destaque ? kit::cor(kit::cores::primario) : kit::branco(0.12), destaque ? 2 : 1);
  auto* h = new QHBoxLayout(cartao);
  h->setContentsMargins(kit::medidas::l, kit::medidas::m, kit::medidas::m, kit::medidas::m);
  h->setSpacing(kit::medidas::m);

  auto* v = new QVBoxLayout;
  v->setSpacing(5);
  auto* nome = new detalhe::TextoCortado(QString::fromStdString(m.nome), 15, 700,
                                         m.reclamada ? kit::branco(0.5) : QColor(Qt::white), cartao);
  nome->setObjectName(QStringLiteral("nomeMissao"));
  v->addWidget(nome);
  auto* recompensa =
      new detalhe::TextoCortado(QStringLiteral("+") + moedas(m.moeda) + QStringLiteral(" coins · +") +
                                    numero(m.xp) + QStringLiteral(" XP"),
                                12, 500, kit::cor(kit::cores::secundario), cartao);
  recompensa->setObjectName(QStringLiteral("recompensaMissao"));
  v->addWidget(recompensa);
  auto* barra =
      new detalhe::Barra(6, missoes::fracao(m.progresso, m.meta),
                         m.feita ? kit::cor(kit::cores::verde) : kit::cor(kit::cores::primario), cartao);
  barra->setObjectName(QStringLiteral("barraMissao"));
  v->addWidget(barra);
  auto* progresso = new detalhe::TextoCortado(numero(m.progresso) + QStringLiteral(" / ") + numero(m.meta),
                                              12, 400, kit::branco(0.6), cartao);
  progresso->setObjectName(QStringLiteral("progressoMissao"));
  v->addWidget(progresso);
  h->addLayout(v, 1);

  // Two different questions: any running action turns off the buttons of every card, while the
  // spinner goes only to the card whose own key is running.
  const bool ocupado = _acoes->ocupado();
  const bool aCorrer = _acoes->aCorrer(chaveMissao(m.slot));
  // At most one control per card: the tick, Claim, Reroll or nothing.
  switch (missoes::controle(m, trocaDisponivel)) {
    case missoes::Controle::visto: {
      auto* visto = kit::rotuloIcone(kit::Icone::visto, kit::cor(kit::cores::verde), 26, cartao);
      visto->setObjectName(QStringLiteral("visto_") + id);
      visto->setToolTip(QStringLiteral("Claimed"));
      h->addWidget(visto, 0, Qt::AlignVCenter);
      break;
    }
    case missoes::Controle::reclamar: {
      auto* b = kit::botao(aCorrer ? QString() : QStringLiteral("Claim"), kit::EstiloBotao::cheio, cartao);
      b->setObjectName(QStringLiteral("reclamar_") + id);
      // A fixed width keeps the button's size when its text gives way to the spinner, which then
      // sits at (104 - 18) / 2 = 43.
      b->setFixedWidth(104);
      b->setEnabled(!ocupado);
      if (aCorrer) {
        auto* s = new kit::Spinner(18, b);
        s->setGeometry((104 - 18) / 2, (b->sizeHint().height() - 18) / 2, 18, 18);
      }
      // The slot is copied into the handler, because m belongs to _dados, which the next answer
      // replaces.
      connect(b, &QPushButton::clicked, this, [this, slot = m.slot] { _reclamarMissao(slot); });
      h->addWidget(b, 0, Qt::AlignVCenter);
      break;
    }
    case missoes::Controle::trocar: {
      auto* b = kit::botao(QStringLiteral("Reroll"), kit::EstiloBotao::contorno, cartao);
      b->setObjectName(QStringLiteral("trocar_") + id);
      b->setFixedWidth(112);
      b->setEnabled(!ocupado);
      if (aCorrer) {
        // The die gives way to a small spinner.
        b->setIcon(QIcon());
        auto* s = new kit::Spinner(16, b);
        s->setGeometry(14, (b->sizeHint().height() - 16) / 2, 16, 16);
        // The spaces in front keep the word clear of the spinner, which covers the pixels from 14
        // to 30.
        b->setText(QStringLiteral("   Reroll"));
      } else {
        b->setIcon(iconeDado(Qt::white, 18));
        b->setIconSize(QSize(18, 18));
      }
      // Takes the whole mission rather than the slot alone, since the dialog quotes its name.
      connect(b, &QPushButton::clicked, this, [this, m] { emFundo(_trocarMissao(m)); });
      h->addWidget(b, 0, Qt::AlignVCenter);
      break;
    }
    case missoes::Controle::nenhum:
      break;
  }
  return cartao;
}

// Adds the pass to the end of the column: title and end date, the current tier, its bar, the strip
// of tiles and the note.
void EcraMissoes::_seccaoPasse(const RespostaMissoes& r) {
  const Passe& p = r.passe;
  auto* cab = new QWidget(_corpo);
  auto* h = new QHBoxLayout(cab);
  h->setContentsMargins(2, 0, 2, 0);
  h->addWidget(ecra::etiqueta(cab, 16, 700, kit::cor(kit::cores::secundario), QStringLiteral("Season pass")));
  h->addStretch(1);
  // Without an end date the line says only that the pass is free.
  const QString acaba = falta(p.acabaEm);
  auto* fim =
      ecra::etiqueta(cab, 12, 400, kit::branco(0.6),
                     acaba.isEmpty() ? QStringLiteral("Free") : QStringLiteral("Free · ends in ") + acaba);
  fim->setObjectName(QStringLiteral("fimPasse"));
  h->addWidget(fim);
  _coluna->addWidget(cab);

  QString linha = QStringLiteral("Tier %1 / %2").arg(p.nivel).arg(p.niveis);
  // Below the last tier the line counts towards the next one, as in "Tier 3 / 30 · 40 / 100 XP to
  // the next tier"; at the last tier it says the pass is complete.
  if (p.nivel < p.niveis)
    linha += QStringLiteral(" · ") + numero(p.xpNivel) + QStringLiteral(" / ") + numero(p.xpPorNivel) +
             QStringLiteral(" XP to the next tier");
  else
    linha += QStringLiteral(" · complete!");
  auto* l = new detalhe::TextoCortado(linha, 14, 500, kit::branco(0.7), _corpo);
  l->setObjectName(QStringLiteral("linhaPasse"));
  _coluna->addWidget(l);
  auto* barra =
      new detalhe::Barra(6, missoes::fracao(p.xpNivel, p.xpPorNivel), kit::cor(kit::cores::primario), _corpo);
  barra->setObjectName(QStringLiteral("barraPasse"));
  _coluna->addWidget(barra);

  // The tiles, rebuilt inside the strip that stays.
  kit::esvaziar(_linhaTiras);
  for (const TierPasse& t : p.tiers) {
    auto* tile = new detalhe::TileTier(t, _acoes->aCorrer(chaveTier(t.nivel)), _tiras);
    const std::int64_t nivel = t.nivel;
    const bool reclamavel = t.reclamavel();
    // Every tile gets a handler, also the locked and claimed ones, so claimability is tested here.
    // The busy state is read at the moment of the tap, while the level and the flag are copies
    // that do not depend on the tier list.
    tile->tocado = [this, nivel, reclamavel] {
      if (reclamavel && !_acoes->ocupado()) _reclamarPasse(nivel);
    };
    _linhaTiras->addWidget(tile);
  }
  const int n = static_cast<int>(p.tiers.size());
  // Each tile brings one gap and the last gap is taken off: 3 tiers give 3 * 100 - 8 = 292.
  // Without tiers the width is 0 instead of -8.
  _tiras->setFixedSize(n > 0 ? n * (larguraTier + entreTiers) - entreTiers : 0, alturaTier);
  // The strip was spared when the column was emptied, and adding it here puts it back between the
  // bar and the note.
  _coluna->addWidget(_faixa);
  _faixa->setVisible(n > 0);

  auto* nota =
      ecra::etiqueta(_corpo, 12, 400, kit::branco(0.5),
                     QStringLiteral("Earn pass XP the same way as account XP: online matches and missions. "
                                    "The pass resets every month with the season."));
  nota->setWordWrap(true);
  _coluna->addWidget(nota);
}

}  // namespace skirmara
