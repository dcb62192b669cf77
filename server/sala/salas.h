// The rooms of one room server: taken from the lobby's registration answers, reached by room id and
// ticket, advanced together, and dropped when their match has ended and its result is posted.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logic/protocolo/api_salas.h"
#include "sala/sala.h"

namespace skirmara::sala {

struct ConfigSalas {
  std::string id = "s1";
  std::string endereco;  // HOST:PORT where the lobby reaches this server's WebSocket
  int capacidade = 50;
  RegrasSala regras;
};

class Salas {
 public:
  explicit Salas(ConfigSalas config) : _config(std::move(config)) {}

  // Where the lobby reaches this server; no heartbeat goes out while it is unknown.
  const std::string& endereco() const { return _config.endereco; }
  void setEndereco(std::string e) { _config.endereco = std::move(e); }
  // The heartbeat body. Once closing, it offers no free place: the lobby sends no new rooms, while the ones
  // it already gave this server are still taken and played.
  protocolo::api::RegistoSala registo() const;
  void fechar() { _aFechar = true; }
  bool aFechar() const { return _aFechar; }
  // Rooms handed over by the lobby; returns how many were taken (a room already here, of another server,
  // or past the capacity is refused and logged).
  int receber(const protocolo::api::SalasNovas& a, double agora);

  // A player's WebSocket at "/sala/<sala>?b=<bilhete>". False (and the connection closed for good) for an
  // unknown room or a ticket not of that room.
  bool ligar(std::string_view sala, std::string_view bilhete, Saida& saida, double agora);
  void receber(std::string_view sala, Saida& saida, std::string_view texto, double agora);
  void desligar(std::string_view sala, Saida& saida);

  // Advances every room; drops the rooms whose match is over and announced.
  void avancar(double agora);
  // The results of matches that ended since the last call, each given once.
  std::vector<protocolo::api::ResultadoSala> resultados();
  // The lobby's answer for a posted result (none: it could not be had); the room's players get "fim".
  void publicado(const std::string& sala, const std::optional<protocolo::api::CaixasResultado>& resposta);

  std::size_t numero() const { return _salas.size(); }
  // Rooms that started since the last call (Agones marks the server allocated on the first).
  int comecadas() {
    const int n = _comecadas;
    _comecadas = 0;
    return n;
  }
  // Rooms that finished since this server started.
  int terminadas() const { return _terminadas; }
  Sala* encontrar(std::string_view id);

 private:
  ConfigSalas _config;
  std::map<std::string, std::unique_ptr<Sala>, std::less<>> _salas;
  // Rooms already played here, newest last: one handed over again is not played twice.
  std::deque<std::string> _jogadas;
  int _comecadas = 0;
  int _terminadas = 0;
  bool _aFechar = false;
};

}  // namespace skirmara::sala
