// Test access to the private steps of Partida (the one friend it names).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "logic/partida.h"

namespace skirmara {

class PartidaAcesso {
 public:
  // A match with no soldiers and no walls: the fixture of most rule tests.
  static Partida vazia() {
    Partida p;
    p.paredes.clear();
    p.soldados.reserve(16);  // references from juntar stay valid in small fixtures
    return p;
  }

  // Appends a soldier with the given id order and fields of a fresh match.
  static Soldado& juntar(Partida& p, Equipa equipa, V2 pos, Loadout loadout = loadoutBase,
                         std::string nome = {}) {
    Soldado s;
    s.id = static_cast<int>(p.soldados.size());
    s.equipa = equipa;
    s.nome = nome.empty() ? "S" + std::to_string(s.id) : std::move(nome);
    s.loadout = loadout;
    s.vida = loadout.vidaMax;
    s.pos = pos;
    s.dir = equipa == Equipa::laranja ? V2{1, 0} : V2{-1, 0};
    s.protecao = 0;  // most tests want hits to count at once
    p.soldados.push_back(std::move(s));
    return p.soldados.back();
  }

  // Every soldier a bot: no local player, no commands.
  static void soBots(Partida& p) {
    for (Soldado& s : p.soldados) {
      s.humano = false;
      s.comando.reset();
    }
  }

  static V2 spawn(Partida& p, Equipa e, std::optional<int> indice = std::nullopt) {
    return p._spawn(e, indice);
  }
  static double distSegmento(V2 p, V2 a, V2 b) { return Partida::_distSegmento(p, a, b); }
  static void disparar(Partida& p, Soldado& s) { p._disparar(s); }
  static void moverBalas(Partida& p, double dt) { p._moverBalas(dt); }
  static void atingir(Partida& p, Soldado& s, const Bala& b) { p._atingir(s, b); }
  static void renascer(Partida& p, Soldado& s) { p._renascer(s); }
  static void terminar(Partida& p) { p._terminar(); }
  // One bot call as update makes it, from a record of where everyone stands now.
  static Comando bot(Partida& p, Soldado& s, double dt) {
    p._retratar();
    return p._bot(s, dt);
  }
};

}  // namespace skirmara
