// The replay view. The match runs in the replay source; the view only reads it, seeks it and points the
// camera.
#include "ui/ecras/ecra_replay.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include "ui/kit/ecra_comum.h"
#include "ui/kit/tema.h"

namespace skirmara {

namespace {

// Shows a recorded match and turns buttons, timeline, keys and mouse into calls on tocarOuParar,
// setVelocidade, irPara and seguir. The step, the speed and the playing state live in _fonte;
// atualizar copies them back to the controls, from a timer and after the first three of those
// calls. _aEscrever marks that copying, so that it isn't taken for the player's input. The camera
// is kept apart in _seguido and _livre, and the game asks _alvo where to point it.
constexpr int alturaBarra = 56;
constexpr double velocidadeCamara = 900;  // world units per second, free camera on the keys
constexpr double saltoSegundos = 5;

QString textoVelocidade(double v) {
  return QString::number(v) + QStringLiteral("\u00d7");
}

}  // namespace

EcraReplay::EcraReplay(std::unique_ptr<FonteReplay> fonte, QWidget* pai)
    : kit::Pagina(pai), _fonte(std::move(fonte)) {
  setObjectName(QStringLiteral("ecraReplay"));
  // The game keeps working on *_fonte, which is declared before _jogo and so is destroyed after
  // it. Keep the two members in that order.
  _jogo = std::make_unique<SkirmaraGame>(*_fonte);
  _jogo->alvoCamara = [this](double dt) { return _alvo(dt); };
  _vista = new AnfitriaoJogo(*_jogo, this);
  _vista->setObjectName(QStringLiteral("vistaReplay"));
  // The filter sees the view's keys and mouse before the view does. With the view as focus proxy,
  // focus given to the page lands there too, so the replay's keys come through eventFilter.
  _vista->installEventFilter(this);
  setFocusProxy(_vista);

  _placar = new detalhe::Placar(this);
  _placar->sair()->setFocusPolicy(Qt::NoFocus);
  connect(_placar, &detalhe::Placar::saiu, this, [this] { fechar(); });

  _barra = new QWidget(this);
  _barra->setObjectName(QStringLiteral("barraReplay"));
  // Without the auto fill the palette colour below would not be painted. Its alpha of 0xCC (204 of
  // 255) lets the match show through the bar at about 20%.
  _barra->setAutoFillBackground(true);
  QPalette pal = _barra->palette();
  pal.setColor(QPalette::Window, QColor::fromRgba(0xCC101418));
  _barra->setPalette(pal);
  auto* h = new QHBoxLayout(_barra);
  h->setContentsMargins(12, 8, 12, 8);
  h->setSpacing(6);

  _tocar = kit::botao(QStringLiteral("Pause"), kit::EstiloBotao::cheio, _barra);
  _tocar->setObjectName(QStringLiteral("tocar"));
  _tocar->setMinimumWidth(84);
  connect(_tocar, &QPushButton::clicked, this, &EcraReplay::tocarOuParar);
  h->addWidget(_tocar);

  for (double v : velocidades) {
    auto* b = kit::botao(textoVelocidade(v), kit::EstiloBotao::tonal, _barra);
    b->setObjectName(QStringLiteral("velocidade"));
    b->setCheckable(true);
    b->setMinimumWidth(48);
    connect(b, &QPushButton::clicked, this, [this, v] { setVelocidade(v); });
    h->addWidget(b);
    _velocidades.push_back(b);
  }

  _linha = new QSlider(Qt::Horizontal, _barra);
  _linha->setObjectName(QStringLiteral("linhaTempo"));
  // One slider unit is one step, so its value goes to irPara as it is.
  _linha->setRange(0, _fonte->reproducao().passos());
  _linha->setFocusPolicy(Qt::NoFocus);
  // Dragging seeks as it goes; a click on the groove or the wheel moves the value, which seeks too.
  connect(_linha, &QSlider::valueChanged, this, [this](int v) {
    // setValue in atualizar fires this signal as well. Without the flag each refresh during
    // playback would seek to its own step and restart the game's view state.
    if (!_aEscrever) irPara(v);
  });
  h->addWidget(_linha, 1);

  _tempo = ecra::etiqueta(_barra, 13, 600, kit::branco(0.85));
  _tempo->setObjectName(QStringLiteral("tempoReplay"));
  _tempo->setMinimumWidth(90);
  h->addWidget(_tempo);

  _camara = new QComboBox(_barra);
  _camara->setObjectName(QStringLiteral("camaraReplay"));
  _camara->setFocusPolicy(Qt::NoFocus);
  _camara->addItem(QStringLiteral("Free camera"));
  const Partida& p = _fonte->partida();
  for (const Soldado& s : p.soldados) {
    const QString equipa = s.equipa == Equipa::laranja ? QStringLiteral("orange") : QStringLiteral("blue");
    _camara->addItem(QStringLiteral("Follow %1 (%2)").arg(QString::fromStdString(s.nome), equipa));
  }
  // activated comes from the player's choice and not from setCurrentIndex, so seguir can set the
  // box without being called again. Entry 0 is the free camera and entry i is soldier i - 1: entry
  // 3 follows soldier 2.
  connect(_camara, &QComboBox::activated, this,
          [this](int i) { seguir(i <= 0 ? std::nullopt : std::optional<int>(i - 1)); });
  h->addWidget(_camara);

  // The player's own soldier first, as in the match.
  if (const Soldado* eu = p.jogador()) {
    seguir(eu->id);
  } else if (!p.soldados.empty()) {
    seguir(0);
  } else {
    seguir(std::nullopt);
  }

  // Playback moves the step without telling the controls, so they have to poll it.
  _refrescar = new QTimer(this);
  _refrescar->setInterval(100);
  connect(_refrescar, &QTimer::timeout, this, &EcraReplay::atualizar);
  _refrescar->start();
  atualizar();
}

EcraReplay::~EcraReplay() {
  // Stopped first, so that no refresh comes in while the parts are taken down.
  _refrescar->stop();
  // The view calls the game object on its way out: let it go while both still exist.
  delete _vista;
  _vista = nullptr;
  _fonte->fechar();
}

void EcraReplay::tocarOuParar() {
  Reproducao& r = _fonte->reproducao();
  // Only a paused replay goes back to the start; if it is still marked as playing at the end, the
  // button just pauses it.
  if (!_fonte->aTocar() && r.noFim()) irPara(0);  // Play at the end watches it again
  _fonte->setATocar(!_fonte->aTocar());
  atualizar();
}

void EcraReplay::setVelocidade(double v) {
  _fonte->setVelocidade(v);
  atualizar();
}

void EcraReplay::irPara(int passo) {
  _fonte->reproducao().irPara(passo);
  // No shot, hit or kill of the jump is played as if it had just happened.
  _jogo->reiniciar();
  atualizar();
}

void EcraReplay::seguir(std::optional<int> id) {
  const Partida& p = _fonte->partida();
  // An id is used as an index into soldados. One out of range changes nothing: with 4 soldiers,
  // key 9 asks for id 8 and the camera stays as it was.
  if (id && (*id < 0 || static_cast<std::size_t>(*id) >= p.soldados.size())) return;
  // _livre is not updated while a soldier is followed. Taking the current camera here keeps the
  // picture from jumping back to an old free position.
  if (!id) _livre = _jogo->camara();
  _seguido = id;
  _aEscrever = true;
  _camara->setCurrentIndex(id ? *id + 1 : 0);
  _aEscrever = false;
}

std::optional<V2> EcraReplay::_alvo(double dt) {
  const Partida& p = _fonte->partida();
  // A followed soldier wins over the held keys, which is why eventFilter drops the follow when a
  // pan key is pressed.
  if (_seguido && static_cast<std::size_t>(*_seguido) < p.soldados.size())
    return p.soldados[static_cast<std::size_t>(*_seguido)].pos;
  const QSet<int>& t = _jogo->teclas();
  V2 d;
  if (t.contains(Qt::Key_A)) d.x -= 1;
  if (t.contains(Qt::Key_D)) d.x += 1;
  if (t.contains(Qt::Key_W)) d.y -= 1;
  if (t.contains(Qt::Key_S)) d.y += 1;
  // Scaling by dt makes the speed independent of the frame rate: a unit direction over 0.02 s
  // moves 900 * 0.02 = 18 world units.
  _livre = _livre + d.clampLen() * (velocidadeCamara * dt);
  _livre = {std::clamp(_livre.x, 0.0, larguraArena), std::clamp(_livre.y, 0.0, alturaArena)};
  return _livre;
}

void EcraReplay::atualizar() {
  // A page that isn't shown skips the work; the timer brings the controls up to date once it is.
  if (!mostrada()) return;
  const Reproducao& r = _fonte->reproducao();
  _placar->atualizar(_fonte->partida());
  _tocar->setText(_fonte->aTocar() ? QStringLiteral("Pause") : QStringLiteral("Play"));
  // Clicking a checkable button toggles it, even the one already in use, so the checks are set
  // again from the source's speed. The exact comparison works because the values in velocidades
  // are exact in binary.
  for (std::size_t i = 0; i < _velocidades.size(); ++i)
    _velocidades[i]->setChecked(velocidades[i] == _fonte->velocidade());
  _aEscrever = true;
  // While the player holds the handle it is left alone, or the refresh would pull it away from the
  // mouse.
  if (!_linha->isSliderDown()) _linha->setValue(r.passo());
  _aEscrever = false;
  ecra::setTexto(_tempo, relogioPartida(r.tempoNoPasso(r.passo())) + QStringLiteral(" / ") +
                             relogioPartida(r.duracao()));
  _placar->dispor(rect().adjusted(8, 8, -8, -8 - alturaBarra));
}

void EcraReplay::_dispor() {
  const QRect r = rect();
  // The view fills the whole page, with the bar lying over its lower edge. On a page 720 high the
  // bar starts at 664 and the area given to the score line ends at 656, 8 above it.
  _vista->setGeometry(r);
  _barra->setGeometry(0, r.height() - alturaBarra, r.width(), alturaBarra);
  _placar->dispor(r.adjusted(8, 8, -8, -8 - alturaBarra));
}

void EcraReplay::resizeEvent(QResizeEvent* e) {
  kit::Pagina::resizeEvent(e);
  _dispor();
}

bool EcraReplay::_tecla(int tecla) {
  const Reproducao& r = _fonte->reproducao();
  const auto passoVelocidade = [this](int sentido) {
    // Steps through the table by index: from 1 (index 2) plus gives 2, and at 8 the clamp keeps
    // index 5. A speed not in the table counts as index 6, past the end, so either direction leads
    // to 8.
    const auto* v = std::find(std::begin(velocidades), std::end(velocidades), _fonte->velocidade());
    const auto i =
        std::clamp<std::ptrdiff_t>((v - std::begin(velocidades)) + sentido, 0, std::ssize(velocidades) - 1);
    setVelocidade(velocidades[i]);
  };
  // Jumps in time, not in steps. Two seconds in, Left asks for -3 s, and the clamping in irPara
  // keeps the step in range.
  const auto saltar = [this, &r](double segundos) {
    irPara(r.passoNoTempo(r.tempoNoPasso(r.passo()) + segundos));
  };
  switch (tecla) {
    case Qt::Key_Space:
    case Qt::Key_K:
      tocarOuParar();
      return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_BracketRight:
      passoVelocidade(1);
      return true;
    case Qt::Key_Minus:
    case Qt::Key_BracketLeft:
      passoVelocidade(-1);
      return true;
    case Qt::Key_Right:
    case Qt::Key_L:
      saltar(saltoSegundos);
      return true;
    case Qt::Key_Left:
    case Qt::Key_J:
      saltar(-saltoSegundos);
      return true;
    case Qt::Key_Home:
      irPara(0);
      return true;
    case Qt::Key_End:
      irPara(r.passos());
      return true;
    case Qt::Key_0:
    case Qt::Key_F:
      seguir(std::nullopt);
      return true;
    case Qt::Key_Escape:
      fechar();
      return true;
    default:
      break;
  }
  if (tecla >= Qt::Key_1 && tecla <= Qt::Key_9) {
    // Keys 1 to 9 give ids 0 to 8. The key counts as handled even when seguir ignores the id.
    seguir(tecla - Qt::Key_1);
    return true;
  }
  return false;
}

void EcraReplay::keyPressEvent(QKeyEvent* e) {
  if (!_tecla(e->key())) kit::Pagina::keyPressEvent(e);
}

bool EcraReplay::eventFilter(QObject* o, QEvent* e) {
  if (o == _vista) {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      // WASD pan the free camera (the view keeps them as held keys); the rest are the replay's keys.
      const int tecla = k->key();
      if (tecla == Qt::Key_W || tecla == Qt::Key_A || tecla == Qt::Key_S || tecla == Qt::Key_D) {
        if (_seguido) seguir(std::nullopt);
      } else if (!k->isAutoRepeat() || tecla == Qt::Key_Left || tecla == Qt::Key_Right) {
        // Auto-repeat gets here just for Left and Right, so holding an arrow keeps seeking.
        if (_tecla(tecla)) return true;
      }
    } else if (e->type() == QEvent::MouseButtonPress) {
      _arrasto = static_cast<QMouseEvent*>(e)->position();
    } else if (e->type() == QEvent::MouseMove && _arrasto) {
      // A drag over the view moves the free camera with the hand.
      const QPointF p = static_cast<QMouseEvent*>(e)->position();
      // Must come before _livre is moved, because seguir overwrites it with the current camera.
      if (_seguido) seguir(std::nullopt);
      const double z = std::max(1e-6, _jogo->zoom());
      // Dividing by the zoom turns pixels into world units: at zoom 2, a drag of 10 pixels to the
      // right moves the camera 5 units left. The arena limits are applied by the next _alvo.
      _livre = _livre - V2{(p.x() - _arrasto->x()) / z, (p.y() - _arrasto->y()) / z};
      _arrasto = p;
    } else if (e->type() == QEvent::MouseButtonRelease) {
      _arrasto.reset();
    }
  }
  return kit::Pagina::eventFilter(o, e);
}

}  // namespace skirmara
