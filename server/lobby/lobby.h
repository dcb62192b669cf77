// The lobby's HTTP application: routes, bodies read through the protocol's strict readers, bearer
// authentication, errors as {"erro": text}, and a limit on new accounts per address.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "lobby/contas.h"
#include "lobby/economia.h"
#include "lobby/http.h"

namespace skirmara::lobby {

// Texts of the refusals the client shows or acts on.
namespace erros {
inline constexpr const char* semSessao = "Not signed in.";
inline constexpr const char* banido = "This account is banned.";
inline constexpr const char* naoEncontrado = "Not found.";
inline constexpr const char* metodo = "Method not allowed.";
inline constexpr const char* corpoInvalido = "The request body is not valid JSON.";
inline constexpr const char* pedidoInvalido = "Invalid request.";
inline constexpr const char* termos = "Please accept the current terms.";
inline constexpr const char* cosInvalido = "That look cannot be saved.";
inline constexpr const char* contasDemais = "Too many new accounts from this address. Try again later.";
inline constexpr const char* interno = "Server error. Try again later.";
}  // namespace erros

// New accounts per address: a bucket of `rajada` that refills one every `intervalo` seconds.
struct LimiteContas {
  double rajada = 20;
  double intervalo = 180;
};

class Canal;
class Salas;

class Lobby final : public Tratador {
 public:
  // With an economy, its routes are served; with a channel, its clan and moderation paths too; with the
  // rooms, the room servers' paths.
  Lobby(Contas& contas, Contas::Relogio agora, LimiteContas limite = {}, Economia* economia = nullptr,
        Canal* canal = nullptr, Salas* salas = nullptr);

  RespostaHttp tratar(const PedidoHttp& pedido) override;

 private:
  struct Contexto;
  using Manipulador = RespostaHttp (Lobby::*)(const Contexto&);
  struct Rota {
    const char* metodo;  // null: GET or POST, told apart by the handler
    bool autenticada;
    Manipulador manipulador;
  };

  RespostaHttp _tratar(const PedidoHttp& pedido);
  bool _podeCriar(const std::string& origem);

  RespostaHttp _criarConta(const Contexto& c);
  RespostaHttp _eu(const Contexto& c);
  RespostaHttp _termos(const Contexto& c);
  RespostaHttp _nome(const Contexto& c);
  RespostaHttp _cos(const Contexto& c);
  RespostaHttp _apagar(const Contexto& c);
  RespostaHttp _bilhete(const Contexto& c);
  RespostaHttp _economiaPedido(const Contexto& c);
  RespostaHttp _canal(const Contexto& c);
  RespostaHttp _salasPedido(const Contexto& c);

  Contas& _contas;
  Contas::Relogio _agora;
  LimiteContas _limite;
  Economia* _economia;
  Canal* _canalLobby;
  Salas* _salas;
  std::map<std::string, Rota> _rotas;
  struct Balde {
    double fichas;
    std::int64_t visto;
  };
  std::map<std::string, Balde> _baldes;
};

}  // namespace skirmara::lobby
