// Replays: a match kept as its set-up (teams, looks, seed) and the commands of every step, written to a
// small versioned file, read back with every size checked, and played again step for step from the same
// seed. No Qt: the room server writes the same files.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logic/fonte.h"
#include "logic/partida.h"

namespace skirmara {

namespace replay {

inline constexpr std::uint16_t versaoFormato = 1;
// Reader bounds: a file past any of them is refused before anything is allocated for it.
inline constexpr std::size_t maxSoldados = 16;
inline constexpr std::size_t maxTexto = 4096;              // a name, a version, a cosmetic's JSON
inline constexpr std::uint32_t maxPassos = 1u << 21;       // 3 minutes at over 10 000 steps a second
inline constexpr std::uint32_t maxCorpo = 64u << 20;       // the steps, unpacked
inline constexpr std::uint32_t maxComprimido = 32u << 20;  // the steps, packed
inline constexpr std::size_t maxFicheiro = 40u << 20;

}  // namespace replay

// One soldier as the match began.
struct SoldadoReplay {
  Equipa equipa = Equipa::laranja;
  bool humano = false;
  std::string nome;
  Loadout loadout;
  Aparencia aparencia;
  std::optional<Cosmetico> cos;
  std::optional<std::string> cla;
  // How the match ended for it.
  int abates = 0;
  int mortes = 0;
};

// How a soldier is driven from a step on: a command, or none (the bot, or for the local player the
// match's input fields).
struct MudancaComando {
  int id = 0;
  std::optional<Comando> comando;
};

struct PassoReplay {
  double dt = 0;
  std::vector<MudancaComando> mudancas;
};

struct Replay {
  // Set-up.
  std::string versaoJogo;
  std::int64_t data = 0;  // Unix seconds at the start
  Modo modo = Modo::casual;
  bool tutorial = false;
  int mapa = 0;
  std::uint64_t semente = 0;            // the match's own random source
  std::vector<SoldadoReplay> soldados;  // in the match's order: orange, then blue
  // The outcome as recorded: what playing the steps again must give.
  std::map<Equipa, int> placar{{Equipa::laranja, 0}, {Equipa::azul, 0}};
  bool terminada = false;  // false: the match was left before its end
  std::optional<Equipa> vencedor;
  double duracao = 0;  // match seconds played
  std::vector<PassoReplay> passos;

  // The match as it stood before the first step.
  Partida partidaInicial() const;
};

// The refusal of a file, with the text shown to the player.
struct ErroReplay {
  std::string mensagem;
};

namespace replay {

std::vector<std::uint8_t> escrever(const Replay& r);
// A file from a newer format, a damaged or truncated one: ErroReplay (nothing else is thrown).
Replay ler(std::string_view bytes);
// Only the set-up and outcome (no steps unpacked): the Replays list reads many files.
Replay lerCabecalho(std::string_view bytes);

// A copy of the match that shares no bullet or kill record with the original.
Partida copiar(const Partida& p);

}  // namespace replay

// Records a match while it runs: the set-up on the first step, then each step's commands.
class GravadorReplay {
 public:
  // Takes the set-up from the match as it stands before its first step; the match must have been built
  // seeded (Partida::semente).
  GravadorReplay(const Partida& inicio, Modo modo, std::string versaoJogo, std::int64_t data);

  // Before p.update(dt): the commands every soldier follows in this step. The local player's soldier
  // without a command follows the match's input fields, which are recorded as its command.
  void antesDoPasso(const Partida& p, double dt);
  // After the step: the outcome so far.
  void depoisDoPasso(const Partida& p);

  const Replay& replay() const { return _r; }
  std::size_t passos() const { return _r.passos.size(); }

 private:
  Replay _r;
  std::vector<std::optional<Comando>> _ultimo;
};

// Plays a replay: steps forward, and jumps to any step from the nearest kept state before it.
class Reproducao {
 public:
  // Runs the whole match once to keep a state every `intervalo` steps.
  explicit Reproducao(Replay r, int intervalo = 256);

  const Replay& replay() const { return _r; }
  Partida& partida() { return _p; }
  const Partida& partida() const { return _p; }
  int passo() const { return _passo; }
  int passos() const { return static_cast<int>(_r.passos.size()); }
  bool noFim() const { return _passo >= passos(); }
  // Match seconds after step n (0: before the first step).
  double tempoNoPasso(int n) const;
  double duracao() const { return _tempos.empty() ? 0 : _tempos.back(); }
  // The first step whose end is at or after t seconds.
  int passoNoTempo(double t) const;
  // The recorded dt of the next step (as the match will use it: capped), 0 at the end.
  double proximoDt() const;

  // One step; nothing at the end.
  void avancar();
  // The state after step n (clamped), from the kept state at or before it.
  void irPara(int n);

 private:
  void _aplicar(const PassoReplay& passo);

  Replay _r;
  int _intervalo;
  Partida _p;
  int _passo = 0;
  std::vector<Partida> _chaves;  // _chaves[k]: the state after step k·intervalo
  std::vector<double> _tempos;   // _tempos[n]: match seconds after step n
};

// A replay as a match source for the match view: plays at a chosen speed, pauses, seeks.
class FonteReplay : public FonteJogo {
 public:
  explicit FonteReplay(Replay r);

  Reproducao& reproducao() { return _rep; }
  const Reproducao& reproducao() const { return _rep; }
  bool aTocar() const { return _aTocar; }
  void setATocar(bool t) { _aTocar = t; }
  double velocidade() const { return _velocidade; }
  // Clamped to 0.25..8.
  void setVelocidade(double v);
  // Jumps to t match seconds; the view must forget its frame history after it.
  void irPara(double t);

  Partida& partida() override { return _rep.partida(); }
  Fase fase() const override { return Fase::jogo; }
  int contagem() const override { return 0; }
  std::string rotuloModo() const override;
  // Runs as many recorded steps as the scaled time covers; their events are joined into the match's
  // events so the view sees every shot and hit of the frame.
  void update(double dt) override;
  void fechar() override {}

  static constexpr double velocidadeMin = 0.25;
  static constexpr double velocidadeMax = 8;

 private:
  Reproducao _rep;
  bool _aTocar = true;
  double _velocidade = 1;
  double _acumulado = 0;
  std::vector<Evento> _eventos;
};

}  // namespace skirmara
