// What the transport hands to the lobby and gets back: plain values, so routing, handlers and storage
// never see the network library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace skirmara::lobby {

// One HTTP request as read and bounded by the transport.
struct PedidoHttp {
  std::string metodo;       // "GET", "POST", … as sent
  std::string caminho;      // the target's path, without the query
  std::string consulta;     // the query after '?', still encoded; empty when none
  std::string autorizacao;  // the "authorization" header; empty when none
  std::string corpo;
  std::string origem;  // the peer's address, for rate limits
};

struct RespostaHttp {
  int estado = 200;
  std::string corpo = "{}";  // always a JSON object
  std::string permitido;     // the "allow" header of a 405
};

// {"erro": texto} with that status.
RespostaHttp respostaErro(int estado, std::string_view texto);
// A 200 with that JSON object as its body.
RespostaHttp ok(const nlohmann::json& corpo);

// A refused request: the HTTP status and the text the player sees. Thrown inside a transaction, so nothing of
// the request is kept.
struct Recusa {
  int estado;
  std::string texto;
};

// The application behind the transport. Called on the transport's one thread; never throws.
class Tratador {
 public:
  virtual ~Tratador() = default;
  virtual RespostaHttp tratar(const PedidoHttp& pedido) = 0;
};

// One open lobby channel, as the transport offers it to the application. Valid from abriu to fechou.
class SaidaCanal {
 public:
  virtual ~SaidaCanal() = default;
  // Queues one text frame; a peer that reads too slowly for its queue is cut.
  virtual void enviar(std::string texto) = 0;
  // A close frame with this code after what is queued; frames queued later are dropped.
  virtual void fechar(int codigo) = 0;
};

// The channel's application behind the transport; called on the transport's one thread, never throws.
class TratadorCanal {
 public:
  virtual ~TratadorCanal() = default;
  // The player of a one-use ticket, which this consumes; none refuses the upgrade.
  virtual std::optional<std::int64_t> bilhete(std::string_view bilhete) = 0;
  virtual void abriu(std::int64_t jogador, SaidaCanal& saida) = 0;
  virtual void recebeu(SaidaCanal& saida, std::string_view texto) = 0;
  virtual void fechou(SaidaCanal& saida) = 0;
};

}  // namespace skirmara::lobby
