// What the transport hands to the lobby and gets back: plain values, so routing, handlers and storage
// never see the network library.
#pragma once

#include <string>
#include <string_view>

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

// The application behind the transport. Called on the transport's one thread; never throws.
class Tratador {
 public:
  virtual ~Tratador() = default;
  virtual RespostaHttp tratar(const PedidoHttp& pedido) = 0;
};

}  // namespace skirmara::lobby
