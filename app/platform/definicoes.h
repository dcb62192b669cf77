// The player's settings: volumes, display, colours and the bindings of the match's actions. One INI file in
// the data dir beside the window's place; every input source (keyboard, mouse, and any later one) reads its
// bindings from here.
#pragma once

#include <array>
#include <optional>

#include <QObject>
#include <QSet>
#include <QString>

namespace skirmara {

// A key (Qt::Key) or a mouse button (Qt::MouseButton) an action can be bound to.
struct Botao {
  enum class Tipo { tecla, rato };
  Tipo tipo = Tipo::tecla;
  int codigo = 0;

  static Botao tecla(int k) { return {Tipo::tecla, k}; }
  static Botao rato(Qt::MouseButton b) { return {Tipo::rato, static_cast<int>(b)}; }
  bool operator==(const Botao&) const = default;

  // As the player reads it: "W", "Space", "Left mouse".
  QString nome() const;
  // As the settings file keeps it ("W", "Space", "mouse:Left"); none when unreadable.
  QString texto() const;
  static std::optional<Botao> deTexto(const QString& texto);
};

// Keys that keep their fixed meaning and are never bound: Escape pauses and goes back, F11 fills the screen,
// Backspace and Delete clear a binding while one is being chosen.
bool reservado(const Botao& b);

enum class Acao { cima, baixo, esquerda, direita, disparar, pausa };
inline constexpr int numAcoes = 6;
inline constexpr int lugaresPorAcao = 2;
inline constexpr std::array<Acao, numAcoes> todasAcoes = {Acao::cima,    Acao::baixo,    Acao::esquerda,
                                                          Acao::direita, Acao::disparar, Acao::pausa};
QString nomeAcao(Acao a);  // "Move up", ..., "Fire", "Pause"

struct Atalhos {
  using Lugares = std::array<std::optional<Botao>, lugaresPorAcao>;
  std::array<Lugares, numAcoes> lugares;

  // W/Up, S/Down, A/Left, D/Right, left mouse/Space, P (Escape pauses besides).
  static Atalhos padrao();
  const Lugares& de(Acao a) const { return lugares[static_cast<std::size_t>(a)]; }
  Lugares& de(Acao a) { return lugares[static_cast<std::size_t>(a)]; }
  // The action that holds b, if any.
  std::optional<Acao> acaoDe(const Botao& b) const;
  // Whether any binding of a is held, from the held keys and mouse buttons.
  bool premida(Acao a, const QSet<int>& teclas, Qt::MouseButtons rato) const;
  // The bindings of a joined for reading ("W / Up"); "—" when it has none.
  QString texto(Acao a) const;
  bool operator==(const Atalhos&) const = default;
};

enum class LimiteQuadros { ecra, q60, q120, semLimite };

struct ValoresDefinicoes {
  double volumeGeral = 1;    // 0..1
  double volumeMusica = 1;   // above 0 up to 1; silence is the music switch
  double volumeEfeitos = 1;  // above 0 up to 1; silence is the effects switch
  bool ecraInteiro = false;
  LimiteQuadros limiteQuadros = LimiteQuadros::ecra;
  bool mostrarFps = false;
  bool daltonico = false;
  Atalhos atalhos = Atalhos::padrao();
  bool operator==(const ValoresDefinicoes&) const = default;
};

// The frames per second a cap allows; none for the display's own rate and for no cap.
std::optional<double> quadrosPorSegundo(LimiteQuadros l);

class Definicoes : public QObject {
  Q_OBJECT
 public:
  // An empty file name keeps the settings in memory only.
  explicit Definicoes(QString ficheiro = {}, QObject* pai = nullptr);

  // The settings of the process: "definicoes.ini" in the data dir of the program options, read on first use.
  static Definicoes& eu();

  const ValoresDefinicoes& valores() const { return _valores; }
  QString ficheiro() const { return _ficheiro; }

  // Reads the file. A damaged file (unreadable, bad format, a value out of its range or bindings in
  // conflict) keeps the defaults for what it spoiled, is kept aside as ".damaged", and leaves a notice for
  // the player in avisoCarga(). A missing file is a fresh start, no notice.
  void carregar();
  const std::optional<QString>& avisoCarga() const { return _aviso; }
  void esquecerAvisoCarga() { _aviso.reset(); }

  // Replaces the values, stores them and notifies (nothing when they are unchanged).
  void definir(const ValoresDefinicoes& valores);
  void repor() { definir(ValoresDefinicoes{}); }

  // Binds slot `lugar` of `acao` to b (none clears it). Refused, with the reason for the player, when b is
  // reserved, is held by another slot, or when clearing would leave the action with nothing.
  std::optional<QString> associar(Acao acao, int lugar, std::optional<Botao> b);

 signals:
  void mudou();

 private:
  void _gravar();
  QString _ficheiro;
  ValoresDefinicoes _valores;
  std::optional<QString> _aviso;
};

}  // namespace skirmara
