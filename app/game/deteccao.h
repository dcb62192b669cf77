// Event detection: compares the freshly advanced match with the previous frame and turns what changed into
// effects, sounds and announcements. All it keeps is frame-to-frame history.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "game/desenho_soldado.h"
#include "logic/fonte.h"
#include "logic/partida_tipos.h"
#include "logic/v2.h"

namespace skirmara {

class Partida;

class Efeitos;
class Som;

class Deteccao {
 public:
  // What one frame's detection reads and writes.
  struct Quadro {
    Partida& partida;
    FonteJogo& fonte;
    Efeitos& efeitos;
    Som& som;
    std::unordered_map<int, PoseSoldado>& poses;
    V2 camara;  // sounds fade with the distance from it
  };

  void detetar(const Quadro& q, double dt);
  // Forgets the history for a new match; the countdown seen stays, so an unchanged value does not beep again.
  void reiniciar() {
    const int contagem = _contagem;
    *this = {};
    _contagem = contagem;
  }

  // The local player's current kill chain.
  int serie() const { return _serie; }
  // How much is remembered (bullets, kills and soldiers seen), for checks.
  std::size_t lembrados() const {
    return _balasVistas.size() + _abatesVistos.size() + _vidaAnterior.size() + _posBalas.size();
  }

 private:
  void _fase(const Quadro& q);
  void _balas(const Quadro& q, int idJogador);
  void _soldados(const Quadro& q, int idJogador, double dt);
  void _abates(const Quadro& q, int idJogador);
  void _fim(const Quadro& q);

  // Identity sets: the shared pointers keep a vanished bullet or kill readable until it is handled.
  std::vector<std::shared_ptr<Bala>> _balasVistas;
  std::unordered_set<const Bala*> _idsBalasVistas;
  std::unordered_map<const Bala*, V2> _posBalas;
  std::unordered_map<int, double> _vidaAnterior;
  std::unordered_map<int, bool> _vivoAnterior;
  std::unordered_map<int, V2> _posAnterior;
  std::vector<std::shared_ptr<Abate>> _abatesVistos;
  std::unordered_set<const Abate*> _idsAbatesVistos;
  double _ultimoAbate = -99;
  int _serie = 0;
  std::optional<Fase> _faseVista;  // none before the first frame
  int _contagem = 0;
  bool _fimTratado = false;
  // Scratch sets reused every frame.
  std::unordered_set<const Bala*> _balasAgora;
  std::unordered_set<const Abate*> _abatesAgora;
};

}  // namespace skirmara
