/*
 * Keeps the rooms in a map by id and routes connections, messages and lobby answers to the room
 * they name. A room enters through receber, is stepped by avancar until its phase is fim, then
 * leaves the map and only its id stays in _jogadas. Between those points resultados hands out its
 * result and publicado brings back the answer.
 */
#include "sala/salas.h"

#include <algorithm>
#include <iostream>

namespace skirmara::sala {

namespace api = protocolo::api;

namespace {
constexpr std::size_t maxJogadas = 1000;
}  // namespace

api::RegistoSala Salas::registo() const {
  const int salas = static_cast<int>(_salas.size());
  // While closing, the capacity shrinks to the rooms held: 3 rooms of 50 report 3 and 3, so no
  // place looks free.
  return {_config.id, _config.endereco, _aFechar ? std::min(salas, _config.capacidade) : _config.capacidade,
          salas};
}

int Salas::receber(const api::SalasNovas& a, double agora) {
  int tomadas = 0;
  for (const api::SalaAtribuida& s : a.salas) {
    const auto traco = s.sala.rfind('-');
    // Cutting at the last dash lets the server id hold dashes itself: "s-1-7" belongs to "s-1".
    if (s.sala.substr(0, traco) != _config.id) {
      std::cerr << "skirmara-sala: room " << s.sala << " is not of this server\n";
      continue;
    }
    if (_salas.count(s.sala)) continue;  // handed over again: the one here goes on
    if (std::find(_jogadas.begin(), _jogadas.end(), s.sala) != _jogadas.end()) {
      std::cerr << "skirmara-sala: room " << s.sala << " was played here already\n";
      continue;
    }
    // A room refused here is not remembered, so it can still be taken if handed over again once a
    // place frees up.
    if (static_cast<int>(_salas.size()) >= _config.capacidade) {
      std::cerr << "skirmara-sala: room " << s.sala << " refused, this server is full\n";
      continue;
    }
    _salas.emplace(s.sala, std::make_unique<Sala>(s, _config.regras, agora));
    ++tomadas;
    ++_comecadas;
  }
  return tomadas;
}

Sala* Salas::encontrar(std::string_view id) {
  const auto it = _salas.find(id);
  return it == _salas.end() ? nullptr : it->second.get();
}

bool Salas::ligar(std::string_view sala, std::string_view bilhete, Saida& saida, double agora) {
  Sala* s = encontrar(sala);
  const std::optional<int> soldado = s ? s->soldadoDoBilhete(bilhete) : std::nullopt;
  if (!soldado) {
    saida.fechar(fechoDefinitivo);
    return false;
  }
  s->ligar(*soldado, saida, agora);
  return true;
}

void Salas::receber(std::string_view sala, Saida& saida, std::string_view texto, double agora) {
  if (Sala* s = encontrar(sala)) s->receber(saida, texto, agora);
}

void Salas::desligar(std::string_view sala, Saida& saida) {
  if (Sala* s = encontrar(sala)) s->desligar(saida);
}

void Salas::avancar(double agora) {
  for (auto it = _salas.begin(); it != _salas.end();) {
    it->second->avancar(agora);
    if (it->second->fase() == Fase::fim) {
      // The id is copied before the erase, which destroys the key.
      _jogadas.push_back(it->first);
      if (_jogadas.size() > maxJogadas) _jogadas.pop_front();
      it = _salas.erase(it);
      ++_terminadas;
    } else {
      ++it;
    }
  }
}

std::vector<api::ResultadoSala> Salas::resultados() {
  std::vector<api::ResultadoSala> r;
  for (auto& [id, s] : _salas)
    if (auto res = s->resultadoPorPublicar()) r.push_back(std::move(*res));
  return r;
}

void Salas::publicado(const std::string& sala, const std::optional<api::CaixasResultado>& resposta) {
  // An answer for a room no longer held is ignored.
  if (Sala* s = encontrar(sala)) s->resultadoPublicado(resposta);
}

}  // namespace skirmara::sala
