// The gamepad: the sticks, triggers and buttons of one attached controller, read through SDL's
// game-controller layer. SDL stays inside comando.cpp; the game and the screens see only these types.
#pragma once

#include <QObject>
#include <QPointF>
#include <QTimer>

namespace skirmara {

// The standard layout's buttons, in SDL's order.
enum class BotaoComando {
  a,
  b,
  x,
  y,
  voltar,
  guia,
  start,
  pauEsquerdo,
  pauDireito,
  ombroEsquerdo,
  ombroDireito,
  cima,
  baixo,
  esquerda,
  direita
};
inline constexpr int numBotoesComando = 15;

struct EstadoComando {
  QPointF esquerdo;  // each axis in [-1, 1]; y grows downwards, as on screen
  QPointF direito;
  double gatilhoEsquerdo = 0;  // [0, 1]
  double gatilhoDireito = 0;
  quint32 botoes = 0;  // bit per BotaoComando

  bool premido(BotaoComando b) const { return (botoes >> static_cast<int>(b)) & 1u; }
  void setPremido(BotaoComando b, bool p) {
    const quint32 bit = 1u << static_cast<int>(b);
    botoes = p ? botoes | bit : botoes & ~bit;
  }
};

// Where the gamepad's state comes from: SDL in the program, a fake in tests.
class FonteComando : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  virtual bool ligado() const = 0;
  // The state now; all zero without a controller.
  virtual EstadoComando ler() = 0;

 signals:
  // A button went down (delivered from the event loop, never from inside ler()).
  void premido(BotaoComando botao);
  void largado(BotaoComando botao);
  void ligacaoMudou(bool ligado);
};

// SDL's game controllers, the first one attached in use. Hot-plug is watched by a slow timer while none is
// attached; while one is, a quicker one delivers its button presses, and each frame reads the sticks itself.
class ComandoSdl : public FonteComando {
  Q_OBJECT
 public:
  explicit ComandoSdl(QObject* pai = nullptr);
  ~ComandoSdl() override;

  // The process's gamepad, started on first use and gone with the application.
  static ComandoSdl& eu();

  // Whether SDL's game-controller layer started (false in a build without SDL).
  bool disponivel() const { return _disponivel; }
  bool ligado() const override;
  EstadoComando ler() override;
  QString nome() const;
  // Reads the device events now: hot-plug and button presses (the timer does it on its own).
  void sondar();
  int intervaloSondagem() const { return _sondagem.isActive() ? _sondagem.interval() : -1; }

  static constexpr int sondagemSemComandoMs = 250;
  static constexpr int sondagemComComandoMs = 16;

 private:
  void _abrirPrimeiro();
  void _fechar();
  void _acertarSondagem();

  bool _disponivel = false;
  void* _controlador = nullptr;  // SDL_GameController*
  int _instancia = -1;           // its joystick instance id
  QTimer _sondagem;
};

// A controller with the standard layout that exists only in software, for checks without a device.
class ComandoVirtual {
 public:
  ComandoVirtual();  // attached at once; nothing when SDL is missing
  ~ComandoVirtual();
  ComandoVirtual(const ComandoVirtual&) = delete;
  ComandoVirtual& operator=(const ComandoVirtual&) = delete;

  bool ligado() const { return _joystick != nullptr; }
  // Raw axes as SDL numbers them, -1..1: 0, 1 left stick, 2, 3 right stick, 4, 5 triggers (-1 released).
  void setEixo(int eixo, double valor);
  void setEsquerdo(QPointF v);
  void setDireito(QPointF v);
  void setGatilhoDireito(double v);  // 0 released .. 1 fully pulled
  void setBotao(BotaoComando b, bool premido);
  void desligar();

 private:
  int _indice = -1;
  void* _joystick = nullptr;  // SDL_Joystick*
};

}  // namespace skirmara
