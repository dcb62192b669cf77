// The settings page: every control writes through at once, and the page follows the stored values (a reset
// or a change made elsewhere shows here too).
#include "ui/ecras/ecra_definicoes.h"

#include <cmath>
#include <memory>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include "game/som.h"
#include "platform/tarefas.h"
#include "ui/kit/controles.h"
#include "ui/kit/dialogos.h"
#include "ui/kit/ecra_comum.h"
#include "ui/kit/tema.h"

namespace skirmara {

namespace {

// Builds the settings page, the key-binding dialog and the text of the controls card. Data runs in
// a loop: a control's handler copies the stored values, changes one field and hands the whole set
// to Definicoes, and _mostrar then refills the controls from what is stored. While _mostrar works,
// _aMostrar is raised, so the signals it causes are not written back as if the player had acted.
// Music and effects have their on/off switches in Som and their levels in Definicoes, so both
// sources are read and written together. Som must already hold a new switch state before
// Definicoes announces a change.
const QString estiloSlider = QStringLiteral(
    "QSlider { background: transparent; min-height: 28px; }"
    "QSlider::groove:horizontal { height: 6px; border: none; background: transparent; }"
    "QSlider::sub-page:horizontal { height: 6px; border-radius: 3px; background: #F7931A; }"
    "QSlider::add-page:horizontal { height: 6px; border-radius: 3px; background: rgba(255,255,255,40); }"
    "QSlider::handle:horizontal { width: 18px; height: 18px; margin: -6px 0; border-radius: 9px;"
    " background: #FFFFFF; }"
    "QSlider::handle:horizontal:focus { background: #F1D27A; }"
    "QSlider:disabled::sub-page:horizontal { background: rgba(255,255,255,60); }");

// A plain box the theme can be seen on: orange when ticked, gold text while it has the keyboard.
const QString estiloCaixa = QStringLiteral(
    "QCheckBox { background: transparent; spacing: 10px; min-height: 30px; }"
    "QCheckBox:focus { color: #F1D27A; }"
    "QCheckBox::indicator { width: 16px; height: 16px; border: 2px solid rgba(255,255,255,150);"
    " border-radius: 4px; background: transparent; }"
    "QCheckBox::indicator:checked { background: #F7931A; border-color: #F7931A; }"
    "QCheckBox::indicator:focus { border-color: #F1D27A; }");

// Rounds instead of truncating, because stored hundredths are not exact in binary: 0.29 * 100 is
// slightly under 29, and a plain cast would move the slider back to 28.
int percentagem(double v) {
  return static_cast<int>(std::lround(v * 100));
}

// The frame cap segments, in the order of LimiteQuadros.
const char* const rotulosLimite[] = {"Display rate", "60", "120", "Unlimited"};

}  // namespace

namespace detalhe {

// The strong focus policy lets the box take the keyboard by click as well as by Tab; without focus
// no key press would reach it.
CapturaBotao::CapturaBotao(QWidget* pai) : QWidget(pai) {
  setObjectName(QStringLiteral("capturaBotao"));
  setFocusPolicy(Qt::StrongFocus);
  setMinimumHeight(86);
  setCursor(Qt::PointingHandCursor);
}

// Tab is a key like the others here, not a way out of the box.
bool CapturaBotao::event(QEvent* e) {
  // QWidget::event uses Tab and Backtab to move the focus before keyPressEvent is called, so both
  // are caught here and passed on by hand. Returning true ends their handling.
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      keyPressEvent(k);
      return true;
    }
  }
  return QWidget::event(e);
}

void CapturaBotao::keyPressEvent(QKeyEvent* e) {
  const int k = e->key();
  // Auto-repeat presses come from a key that is still held down, perhaps the one that opened the
  // dialog, so they do not count as a choice. Ignoring the event lets it go on to the parent
  // widget.
  if (k == Qt::Key_Escape || e->isAutoRepeat()) {
    e->ignore();  // the dialog's cancel
    return;
  }
  e->accept();
  if (k == Qt::Key_Backspace || k == Qt::Key_Delete) {
    // These two keys end here as a request to clear, so neither can be bound through this box.
    emit limpar();
    return;
  }
  // A key Qt cannot name is accepted but emits nothing, so the dialog stays open for another try.
  if (k == 0 || k == Qt::Key_unknown) return;
  // Shift+Tab arrives as Backtab: the key itself is Tab.
  emit capturado(Botao::tecla(k == Qt::Key_Backtab ? Qt::Key_Tab : k));
}

void CapturaBotao::mousePressEvent(QMouseEvent* e) {
  e->accept();
  if (e->button() != Qt::NoButton) emit capturado(Botao::rato(e->button()));
}

void CapturaBotao::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The pen is 1.5 wide and half of it falls outside the path, so the 1 pixel inset keeps the
  // border from being cut at the widget's edge.
  const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
  p.setBrush(kit::branco(0.04));
  p.setPen(QPen(hasFocus() ? kit::cor(kit::cores::primario) : kit::branco(0.3), 1.5, Qt::DashLine));
  p.drawRoundedRect(r, kit::medidas::raioBotao, kit::medidas::raioBotao);
  p.setPen(kit::branco(0.87));
  p.setFont(kit::fonte(14, QFont::DemiBold));
  p.drawText(r, Qt::AlignCenter, QStringLiteral("Press a key, or click here with a mouse button"));
}

}  // namespace detalhe

// Sends the three levels only. The switches for music and effects are set separately through
// Som::definir, so calling this does not turn a silenced sound back on.
void aplicarVolumes(const ValoresDefinicoes& v, Som& som) {
  som.setVolumes({.geral = v.volumeGeral, .efeitos = v.volumeEfeitos, .musica = v.volumeMusica});
}

// Goes through todasAcoes, so the keyboard part follows the current bindings, while the aim and
// gamepad lines are fixed text.
QString textoControlos(const Atalhos& a) {
  QStringList l;
  l << QStringLiteral("Keyboard and mouse");
  for (const Acao acao : todasAcoes) {
    QString t = a.texto(acao);
    // Esc works for pause besides the bound key and the capture box never yields it, so it is
    // added by hand: a binding shown as P reads "Esc / P".
    if (acao == Acao::pausa) t = QStringLiteral("Esc / ") + t;
    l << nomeAcao(acao) + QStringLiteral(": ") + t;
  }
  l << QStringLiteral("Aim: mouse");
  l << QString();
  l << QStringLiteral("Gamepad");
  l << QStringLiteral("Left stick: move");
  l << QStringLiteral("Right stick: aim");
  l << QStringLiteral("Right trigger: fire");
  l << QStringLiteral("Start: pause");
  return l.join(QLatin1Char('\n'));
}

// The bindings come by value, so the coroutine holds its own copy. It finishes when the card is
// answered, and the answer is dropped because there is nothing to choose.
QCoro::Task<void> mostrarControlos(QWidget* contexto, Atalhos atalhos) {
  auto* d = new kit::Dialogo(contexto, QStringLiteral("Controls"), textoControlos(atalhos));
  d->setObjectName(QStringLiteral("dialogoControlos"));
  d->adicionarAcao(QStringLiteral("Close"), kit::EstiloBotao::cheio, 0);
  auto resposta = d->mostrar();
  co_await std::move(resposta);
}

// Creates the controls in reading order, connects them and fills them last. The page keeps
// references to both arguments, so they must outlive it.
EcraDefinicoes::EcraDefinicoes(Definicoes& definicoes, Som& som, QWidget* pai)
    : kit::Pagina(pai), _definicoes(definicoes), _som(som) {
  setObjectName(QStringLiteral("ecraDefinicoes"));
  auto* fora = new QVBoxLayout(this);
  fora->setContentsMargins(0, 0, 0, 0);
  fora->setSpacing(0);
  fora->addWidget(new kit::BarraTitulo(QStringLiteral("Settings"), this));
  const auto rolavel = ecra::colunaRolavel(QStringLiteral("listaDefinicoes"), 560);
  fora->addWidget(rolavel.area, 1);
  QWidget* c = rolavel.corpo;
  QVBoxLayout* v = rolavel.coluna;

  // --- Sound ---
  v->addWidget(kit::titulo(QStringLiteral("Sound"), c));
  auto* grelha = new QGridLayout;
  grelha->setHorizontalSpacing(kit::medidas::m);
  grelha->setVerticalSpacing(kit::medidas::s);
  grelha->setColumnStretch(1, 1);
  // The order master, music, effects is shared with the member assignments below and with the
  // arrays in _mostrar, which find the percentage labels by the same index.
  const char* const nomes[] = {"Master volume", "Music volume", "Effects volume"};
  std::array<QSlider*, 3> sliders{};
  for (int i = 0; i < 3; ++i) {
    auto* s = new QSlider(Qt::Horizontal, c);
    s->setRange(0, 100);
    s->setSingleStep(5);
    s->setPageStep(10);
    s->setFocusPolicy(Qt::StrongFocus);
    s->setStyleSheet(estiloSlider);
    s->setAccessibleName(QLatin1String(nomes[i]));
    auto* rotulo = kit::rotulo(QLatin1String(nomes[i]), c);
    rotulo->setBuddy(s);
    auto* pct = ecra::etiqueta(c, 13, 600, kit::branco(0.7));
    pct->setMinimumWidth(44);
    pct->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _percentagens[static_cast<std::size_t>(i)] = pct;
    grelha->addWidget(rotulo, i, 0);
    grelha->addWidget(s, i, 1);
    grelha->addWidget(pct, i, 2);
    sliders[static_cast<std::size_t>(i)] = s;
    // valueChanged also fires when _mostrar moves the slider, which is why _volume starts by
    // testing _aMostrar.
    connect(s, &QSlider::valueChanged, this, [this, s](int valor) { _volume(s, valor); });
  }
  _geral = sliders[0];
  _musica = sliders[1];
  _efeitos = sliders[2];
  v->addLayout(grelha);
  v->addSpacing(kit::medidas::s);

  // --- Display ---
  v->addWidget(kit::titulo(QStringLiteral("Display"), c));
  // Each call adds its box to the column at once, so the order of the calls is the order on
  // screen.
  auto caixa = [&](const char* texto, const char* nome) {
    auto* b = new QCheckBox(QLatin1String(texto), c);
    b->setObjectName(QLatin1String(nome));
    b->setFont(kit::fonte(14));
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(estiloCaixa);
    v->addWidget(b);
    return b;
  };
  _ecraInteiro = caixa("Fullscreen", "ecraInteiro");
  auto* linhaLimite = new QHBoxLayout;
  linhaLimite->setSpacing(kit::medidas::m);
  auto* rotuloLimite = kit::rotulo(QStringLiteral("Frame cap"), c);
  linhaLimite->addWidget(rotuloLimite);
  std::vector<kit::Segmentos::Segmento> segmentos;
  for (const char* r : rotulosLimite) segmentos.push_back({QLatin1String(r), std::nullopt});
  _limite = new kit::Segmentos(std::move(segmentos), c);
  _limite->setObjectName(QStringLiteral("limiteQuadros"));
  _limite->setAccessibleName(QStringLiteral("Frame cap"));
  rotuloLimite->setBuddy(_limite);
  linhaLimite->addWidget(_limite, 1);
  v->addLayout(linhaLimite);
  _fps = caixa("Show FPS and ping", "mostrarFps");
  _daltonico = caixa("Colour-blind colours", "daltonico");
  auto* notaCores = kit::rotuloFraco(
      QStringLiteral("Team colours, your own ring and bullet trails that stay apart for every kind of colour "
                     "blindness."),
      c);
  v->addWidget(notaCores);
  v->addSpacing(kit::medidas::s);

  // toggled fires for setChecked as well as for a click, so the handler stays quiet while _mostrar
  // runs. Starting from a copy of all the values keeps the other settings as they were.
  connect(_ecraInteiro, &QCheckBox::toggled, this, [this](bool b) {
    if (_aMostrar) return;
    ValoresDefinicoes n = _definicoes.valores();
    n.ecraInteiro = b;
    _definicoes.definir(n);
  });
  connect(_limite, &kit::Segmentos::escolhido, this, [this](int i) {
    ValoresDefinicoes n = _definicoes.valores();
    // The segment's index is cast straight to the enum, so the labels and LimiteQuadros have to
    // change order together.
    n.limiteQuadros = static_cast<LimiteQuadros>(i);
    _definicoes.definir(n);
  });
  connect(_fps, &QCheckBox::toggled, this, [this](bool b) {
    if (_aMostrar) return;
    ValoresDefinicoes n = _definicoes.valores();
    n.mostrarFps = b;
    _definicoes.definir(n);
  });
  connect(_daltonico, &QCheckBox::toggled, this, [this](bool b) {
    if (_aMostrar) return;
    ValoresDefinicoes n = _definicoes.valores();
    n.daltonico = b;
    _definicoes.definir(n);
  });

  // --- Key bindings ---
  v->addWidget(kit::titulo(QStringLiteral("Key bindings"), c));
  auto* teclas = new QGridLayout;
  teclas->setHorizontalSpacing(kit::medidas::s);
  teclas->setVerticalSpacing(kit::medidas::s);
  teclas->setColumnStretch(1, 1);
  teclas->setColumnStretch(2, 1);
  for (const Acao acao : todasAcoes) {
    // The action's enum value serves as grid row, object name and index into _atalhos, so the
    // values have to stay below numAcoes.
    const int linha = static_cast<int>(acao);
    teclas->addWidget(kit::rotulo(nomeAcao(acao), c), linha, 0);
    for (int l = 0; l < lugaresPorAcao; ++l) {
      auto* b = kit::botao(QString(), kit::EstiloBotao::tonal, c);
      b->setObjectName(QStringLiteral("atalho%1_%2").arg(linha).arg(l));
      b->setMinimumWidth(120);
      _atalhos[static_cast<std::size_t>(linha)][static_cast<std::size_t>(l)] = b;
      teclas->addWidget(b, linha, 1 + l);
      // The action and place are captured by value because the loop variables are gone by the time
      // of a click. A slot cannot await, so emFundo starts the coroutine.
      connect(b, &QPushButton::clicked, this, [this, acao, l] { emFundo(_escolherAtalho(acao, l)); });
    }
  }
  v->addLayout(teclas);
  v->addWidget(kit::rotuloFraco(QStringLiteral("Esc always pauses the match and goes back."), c));
  v->addSpacing(kit::medidas::m);

  _repor = kit::botao(QStringLiteral("Reset to defaults"), kit::EstiloBotao::contorno, c);
  _repor->setObjectName(QStringLiteral("repor"));
  v->addWidget(_repor, 0, Qt::AlignLeft);
  connect(_repor, &QPushButton::clicked, this, [this] {
    _definicoes.repor();
    // Sound back on as well: silence is part of what is reset.
    _som.definir({.efeitos = true, .musica = true});
    // The refill triggered by repor can come before the switches above are turned on, so the
    // sliders are filled once more from the final state.
    _mostrar();
    kit::aviso(this, QStringLiteral("Settings reset to defaults."));
  });
  v->addStretch(1);

  // Changes made outside this page arrive here too, so the levels are applied to the sound again
  // as well as shown.
  connect(&_definicoes, &Definicoes::mudou, this, [this] {
    aplicarVolumes(_definicoes.valores(), _som);
    _mostrar();
  });
  _mostrar();
}

void EcraDefinicoes::showEvent(QShowEvent* e) {
  kit::Pagina::showEvent(e);
  // The menu's sound switches may have changed since.
  _mostrar();
}

// The signals of setValue and setChecked arrive during the call itself, so a raised flag is enough
// to silence their handlers. It is a plain bool and not a counter: a nested call would lower it
// for the outer one too.
void EcraDefinicoes::_mostrar() {
  _aMostrar = true;
  const ValoresDefinicoes& v = _definicoes.valores();
  // Music and effects at 0 are their switches off: the slider and the menu's icons say the same.
  const int valores[] = {percentagem(v.volumeGeral), _som.musicaLigada() ? percentagem(v.volumeMusica) : 0,
                         _som.efeitosLigados() ? percentagem(v.volumeEfeitos) : 0};
  QSlider* const sliders[] = {_geral, _musica, _efeitos};
  for (int i = 0; i < 3; ++i) {
    QSlider* s = sliders[i];
    if (s->value() != valores[i]) s->setValue(valores[i]);
    // Written even when the slider already stands at the value, as after a drag, when only the
    // text is behind.
    ecra::setTexto(_percentagens[static_cast<std::size_t>(i)], QStringLiteral("%1 %").arg(valores[i]));
  }
  _ecraInteiro->setChecked(v.ecraInteiro);
  _limite->setSelecionado(static_cast<int>(v.limiteQuadros));
  _fps->setChecked(v.mostrarFps);
  _daltonico->setChecked(v.daltonico);
  for (const Acao acao : todasAcoes)
    for (int l = 0; l < lugaresPorAcao; ++l) {
      const auto& b = v.atalhos.de(acao)[static_cast<std::size_t>(l)];
      // An empty place shows a dash. The accessible name adds the place counted from 1, since the
      // key's text alone does not say which action it belongs to.
      botaoAtalho(acao, l)->setText(b ? ecra::rotuloBotao(b->nome()) : QStringLiteral("—"));
      botaoAtalho(acao, l)->setAccessibleName(nomeAcao(acao) + QStringLiteral(" ") + QString::number(l + 1));
    }
  _aMostrar = false;
}

void EcraDefinicoes::_volume(QSlider* s, int valor) {
  if (_aMostrar) return;
  const double v = valor / 100.0;
  ValoresDefinicoes n = _definicoes.valores();
  // The master volume has no switch, so 0 is stored as its level like any other value.
  if (s == _geral) {
    n.volumeGeral = v;
  } else if (s == _musica) {
    // 0 is the music switch off; the level stays for when it comes back.
    if (valor > 0) n.volumeMusica = v;
    // With a stored level of 0.6, dragging to 0 turns the music off and keeps 0.6; dragging on to
    // 5 stores 0.05 and turns it on. The switch is set before definir below, so a refill started
    // by that call does not read the old state and push the slider back to 0.
    if ((valor > 0) != _som.musicaLigada()) _som.definir({.musica = valor > 0});
  } else {
    if (valor > 0) n.volumeEfeitos = v;
    if ((valor > 0) != _som.efeitosLigados()) _som.definir({.efeitos = valor > 0});
  }
  _definicoes.definir(n);
  // With music or effects at 0 the values handed over equal the stored ones, so this does not
  // count on a change signal and applies and refills by itself.
  aplicarVolumes(_definicoes.valores(), _som);
  _mostrar();
}

// Waits for one answer from the dialog: 1 is a captured button, 2 clears the place, and 0 or no
// answer leaves the binding alone.
QCoro::Task<void> EcraDefinicoes::_escolherAtalho(Acao acao, int lugar) {
  // The page can be destroyed while the dialog waits, so this pointer is tested before any member
  // is used again.
  QPointer<EcraDefinicoes> self(this);
  auto* d = new kit::Dialogo(this, nomeAcao(acao));
  d->setObjectName(QStringLiteral("dialogoAtalho"));
  auto* corpo = new QWidget;
  auto* col = new QVBoxLayout(corpo);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(kit::medidas::m);
  col->addWidget(kit::rotuloFraco(QStringLiteral("Backspace clears this binding, Esc cancels."), corpo));
  auto* captura = new detalhe::CapturaBotao(corpo);
  col->addWidget(captura);
  d->setCorpo(corpo);
  // Shared between the signal handler and this coroutine, so the value stays valid whichever of
  // them ends first.
  auto escolhido = std::make_shared<std::optional<Botao>>();
  connect(captura, &detalhe::CapturaBotao::capturado, d, [d, escolhido](Botao b) {
    *escolhido = b;
    d->responder(1);
  });
  connect(captura, &detalhe::CapturaBotao::limpar, d, [d] { d->responder(2); });
  d->adicionarAcao(QStringLiteral("Clear"), kit::EstiloBotao::texto, 2);
  d->adicionarAcao(QStringLiteral("Cancel"), kit::EstiloBotao::contorno, 0);
  auto pendente = d->mostrar();
  // Focus goes to the box once the dialog is up, so the first key is captured instead of acting on
  // one of the dialog's buttons.
  captura->setFocus(Qt::PopupFocusReason);
  const std::optional<int> resposta = co_await std::move(pendente);
  // A choice is also dropped when the page still exists but is no longer the one shown.
  if (!self || !mostrada()) co_return;
  std::optional<QString> recusa;
  if (resposta == 1 && *escolhido)
    recusa = _definicoes.associar(acao, lugar, *escolhido);
  else if (resposta == 2)
    recusa = _definicoes.associar(acao, lugar, std::nullopt);
  // associar returns a text when it refuses the change, and that text is shown to the player. The
  // refill and the return of focus below happen after a refusal or a cancel too.
  if (recusa) kit::aviso(this, *recusa);
  _mostrar();
  botaoAtalho(acao, lugar)->setFocus(Qt::OtherFocusReason);
}

}  // namespace skirmara
