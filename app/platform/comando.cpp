// SDL's game-controller layer, started without video or audio (Qt owns the window and the sound).
#include "platform/comando.h"

#include <algorithm>

#include <QCoreApplication>
#include <QPointer>

#include "platform/registo.h"

#ifdef SKIRMARA_SDL
#include <SDL.h>
#endif

namespace skirmara {

namespace {

#ifdef SKIRMARA_SDL
// Reads one game controller through SDL, turns its events into Qt signals, and can attach a
// software-only controller. ComandoSdl has two paths: ler() returns the present sticks, triggers
// and buttons on request, while a timer runs sondar(), which drains SDL's queue to follow
// attaching and detaching and to emit button signals. ComandoVirtual feeds axes and buttons into a
// device that SDL lists beside the real ones. Both classes start these subsystems through
// iniciarSdl() and must quit them once per successful start, because SDL counts the starts.
constexpr Uint32 subsistemas = SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK;

double eixo(SDL_GameController* c, SDL_GameControllerAxis a) {
  // SDL axes run from -32768 to 32767, so the low end divides to about -1.00003 and the clamp
  // brings it back to -1.
  return std::clamp(SDL_GameControllerGetAxis(c, a) / 32767.0, -1.0, 1.0);
}

bool iniciarSdl() {
  // The window is Qt's and seldom SDL's idea of "focused": events must come in the background too.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // SDL would take SIGINT and SIGTERM for its own quit event, which nothing here reads: Ctrl+C and a
  // terminating system must still end the program.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The signal hint has to be set before this call, as SDL installs its handlers while starting.
  if (SDL_InitSubSystem(subsistemas) != 0) {
    qCWarning(registoPlataforma).noquote() << "gamepad: SDL did not start:" << SDL_GetError();
    return false;
  }
  return true;
}
#endif

}  // namespace

ComandoSdl::ComandoSdl(QObject* pai) : FonteComando(pai) {
  _sondagem.setTimerType(Qt::CoarseTimer);
  connect(&_sondagem, &QTimer::timeout, this, &ComandoSdl::sondar);
#ifdef SKIRMARA_SDL
  _disponivel = iniciarSdl();
  if (!_disponivel) return;
  _abrirPrimeiro();
  // Devices present before start-up arrive as events too: drop them, the controller is open already.
  sondar();
  // Starts the timer even with no controller open, since the slow polling is what notices one
  // being plugged in later.
  _acertarSondagem();
#endif
}

ComandoSdl::~ComandoSdl() {
  _sondagem.stop();
#ifdef SKIRMARA_SDL
  // The controller is closed before its subsystem quits, and the quit runs only if the start
  // succeeded, which keeps SDL's count balanced.
  _fechar();
  if (_disponivel) SDL_QuitSubSystem(subsistemas);
#endif
}

ComandoSdl& ComandoSdl::eu() {
  // The application object owns the instance; this weak pointer becomes null when that parent
  // deletes it, so no dangling reference is handed out afterwards.
  static QPointer<ComandoSdl> comando;
  if (!comando) comando = new ComandoSdl(QCoreApplication::instance());
  return *comando;
}

bool ComandoSdl::ligado() const {
  return _controlador != nullptr;
}

QString ComandoSdl::nome() const {
#ifdef SKIRMARA_SDL
  if (_controlador)
    return QString::fromUtf8(SDL_GameControllerName(static_cast<SDL_GameController*>(_controlador)));
#endif
  return {};
}

EstadoComando ComandoSdl::ler() {
  EstadoComando e;
#ifdef SKIRMARA_SDL
  auto* c = static_cast<SDL_GameController*>(_controlador);
  if (!c) return e;
  // The device's latest state; its events wait in SDL's queue for the timer.
  SDL_GameControllerUpdate();
  e.esquerdo = {eixo(c, SDL_CONTROLLER_AXIS_LEFTX), eixo(c, SDL_CONTROLLER_AXIS_LEFTY)};
  e.direito = {eixo(c, SDL_CONTROLLER_AXIS_RIGHTX), eixo(c, SDL_CONTROLLER_AXIS_RIGHTY)};
  // Triggers rest at 0 and SDL reports no pull below it; the lower bound holds the [0, 1] range of
  // EstadoComando.
  e.gatilhoEsquerdo = std::max(0.0, eixo(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
  e.gatilhoDireito = std::max(0.0, eixo(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  // The cast relies on BotaoComando having the same order as SDL's buttons, from 0 to
  // numBotoesComando - 1.
  for (int b = 0; b < numBotoesComando; ++b)
    e.setPremido(static_cast<BotaoComando>(b),
                 SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(b)) != 0);
#endif
  return e;
}

void ComandoSdl::sondar() {
#ifdef SKIRMARA_SDL
  if (!_disponivel) return;
  const bool antes = ligado();
  // A slot connected to the button signals may delete this object; the guard lets the loop find
  // out before it touches a member again.
  QPointer<ComandoSdl> self(this);
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_CONTROLLERDEVICEADDED:
        // An added event carries a device index, not an instance id, so it serves only as a cue to
        // scan the list again.
        if (!_controlador) _abrirPrimeiro();
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (ev.cdevice.which == _instancia) {
          _fechar();
          // Another controller may already be plugged in and takes over at once.
          _abrirPrimeiro();
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        // Events of other devices are dropped, and so are buttons beyond the 15 of BotaoComando,
        // which newer SDL versions can report.
        if (ev.cbutton.which == _instancia && ev.cbutton.button < numBotoesComando) {
          const auto b = static_cast<BotaoComando>(ev.cbutton.button);
          if (ev.type == SDL_CONTROLLERBUTTONDOWN)
            emit premido(b);
          else
            emit largado(b);
          if (!self) return;
        }
        break;
      default:
        break;
    }
  }
  _acertarSondagem();
  // Compared once, after the whole queue: a controller replaced by another in the same pass leaves
  // ligado() true and emits no ligacaoMudou.
  if (ligado() != antes) {
    if (ligado())
      qCInfo(registoPlataforma).noquote() << "gamepad attached:" << nome();
    else
      qCInfo(registoPlataforma) << "gamepad detached";
    emit ligacaoMudou(ligado());
  }
#endif
}

void ComandoSdl::_abrirPrimeiro() {
#ifdef SKIRMARA_SDL
  // Joysticks without a controller mapping, and controllers that fail to open, are passed over;
  // the first that opens ends the loop.
  for (int i = 0; i < SDL_NumJoysticks() && !_controlador; ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* c = SDL_GameControllerOpen(i);
    if (!c) continue;
    _controlador = c;
    // The index i can shift as devices come and go, while the instance id stays with the device
    // and is what later events carry.
    _instancia = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  }
#endif
}

void ComandoSdl::_fechar() {
#ifdef SKIRMARA_SDL
  if (_controlador) SDL_GameControllerClose(static_cast<SDL_GameController*>(_controlador));
#endif
  _controlador = nullptr;
  _instancia = -1;
}

void ComandoSdl::_acertarSondagem() {
  const int ms = ligado() ? sondagemComComandoMs : sondagemSemComandoMs;
  // start() on a running timer begins its interval anew, so it is called only when the timer is
  // stopped or the interval changes.
  if (!_sondagem.isActive() || _sondagem.interval() != ms) _sondagem.start(ms);
}

ComandoVirtual::ComandoVirtual() {
#ifdef SKIRMARA_SDL
  if (!iniciarSdl()) return;
  SDL_VirtualJoystickDesc d;
  SDL_zero(d);
  d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  d.naxes = SDL_CONTROLLER_AXIS_MAX;
  d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  d.name = "Skirmara virtual gamepad";
  _indice = SDL_JoystickAttachVirtualEx(&d);
  // Each failure exit undoes what was done so far and leaves _joystick null, which turns the
  // setters and desligar() into no-ops.
  if (_indice < 0) {
    qCWarning(registoPlataforma).noquote() << "virtual gamepad:" << SDL_GetError();
    SDL_QuitSubSystem(subsistemas);
    return;
  }
  _joystick = SDL_JoystickOpen(_indice);
  if (!_joystick) {
    SDL_JoystickDetachVirtual(_indice);
    SDL_QuitSubSystem(subsistemas);
    return;
  }
  // A trigger spans the axis' whole range: released is its low end.
  setGatilhoDireito(0);
  setEixo(4, -1);
#endif
}

ComandoVirtual::~ComandoVirtual() {
  desligar();
}

void ComandoVirtual::desligar() {
#ifdef SKIRMARA_SDL
  // Makes a second call harmless: the destructor after an explicit desligar() does not quit the
  // subsystems twice.
  if (!_joystick) return;
  auto* j = static_cast<SDL_Joystick*>(_joystick);
  // The id must be taken before the close, which invalidates j.
  const SDL_JoystickID id = SDL_JoystickInstanceID(j);
  SDL_JoystickClose(j);
  _joystick = nullptr;
  // The index may have moved since: find the device again by its id.
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  SDL_QuitSubSystem(subsistemas);
#endif
}

void ComandoVirtual::setEixo(int eixo_, double valor) {
#ifdef SKIRMARA_SDL
  if (!_joystick) return;
  const auto v = static_cast<Sint16>(std::clamp(valor, -1.0, 1.0) * 32767);
  SDL_JoystickSetVirtualAxis(static_cast<SDL_Joystick*>(_joystick), eixo_, v);
#else
  static_cast<void>(eixo_);
  static_cast<void>(valor);
#endif
}

void ComandoVirtual::setEsquerdo(QPointF v) {
  setEixo(0, v.x());
  setEixo(1, v.y());
}

void ComandoVirtual::setDireito(QPointF v) {
  setEixo(2, v.x());
  setEixo(3, v.y());
}

void ComandoVirtual::setGatilhoDireito(double v) {
  // Maps 0..1 onto the axis' -1..1: released 0 gives -1, half 0.5 gives 0, full 1 gives 1.
  setEixo(5, std::clamp(v, 0.0, 1.0) * 2 - 1);
}

void ComandoVirtual::setBotao(BotaoComando b, bool p) {
#ifdef SKIRMARA_SDL
  if (_joystick)
    SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(_joystick), static_cast<int>(b), p ? 1 : 0);
#else
  static_cast<void>(b);
  static_cast<void>(p);
#endif
}

}  // namespace skirmara
