// The lobby channel: the open connections by player, their frames (the greeting, the queue, clan chat,
// pings), the events sent to the players they concern, and the REST side of clans and moderation.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "lobby/canal_moderacao.h"
#include "lobby/cla.h"
#include "lobby/contas.h"
#include "lobby/eventos.h"
#include "lobby/fila.h"
#include "lobby/http.h"
#include "lobby/reator.h"

namespace skirmara::lobby {

// Chat per player: a bucket of `rajada` messages refilled one every `intervalo` seconds.
struct LimiteChat {
  double rajada = 5;
  double intervalo = 2;
};

// Close codes the client acts on.
namespace fecho {
inline constexpr int noutroLado = 4004;  // the account opened the channel elsewhere: do not come back
inline constexpr int banido = 4003;
}  // namespace fecho

class Canal final : public TratadorCanal {
 public:
  using RelogioMs = std::function<std::int64_t()>;

  // Events for players go through `eventos` (none: delivered in this process only, after each commit).
  Canal(Armazem& armazem, Contas& contas, RelogioMs agoraMs, LimiteChat limite = {},
        Eventos* eventos = nullptr);

  // TratadorCanal
  std::optional<std::int64_t> bilhete(std::string_view bilhete) override;
  void abriu(std::int64_t jogador, SaidaCanal& saida) override;
  void recebeu(SaidaCanal& saida, std::string_view texto) override;
  void fechou(SaidaCanal& saida) override;

  // The REST paths served here with their methods (null: GET and POST), and their handler (authenticated
  // player, a JSON object body, the query still encoded).
  std::vector<std::pair<std::string, const char*>> rotas() const;
  RespostaHttp tratar(std::string_view metodo, const std::string& caminho, std::int64_t jogador,
                      const nlohmann::json& corpo, std::string_view consulta);

  // The queue the "fila" frames go to; none: the queue only answers. A player's place goes with their
  // channel.
  void setFila(Fila* fila) { _fila = fila; }
  // Sends each player connected here the room found for them; returns the others (connected to another
  // lobby process, or gone).
  std::vector<Atribuicao> entregar(std::vector<Atribuicao> salas);

  // The account is gone: its channel is closed.
  void apagada(std::int64_t jogador);

  // An event reached this process: the frame to those of its players connected here, or their channels
  // closed.
  void entregar(const Evento& e);
  Eventos& eventos() { return *_eventos; }

  Clas& clas() { return _clas; }
  // Connected to this process.
  bool online(std::int64_t jogador) const { return _porJogador.count(jogador) != 0; }

  // Says every few seconds, on the server's loop, that this process and its channels are alive: the
  // channels of a process not heard from are offline for the others.
  void arrancar(Reator& reator);
  void pulsar();

 private:
  struct Ligacao {
    std::int64_t jogador;
    bool naFila = false;
  };
  void _enviar(std::int64_t jogador, const nlohmann::json& frame);
  void _sairFila(std::int64_t jogador);
  // The player's channel here is gone (closed, replaced elsewhere): no longer counted as open.
  void _largar(std::int64_t jogador);
  bool _abertoNoutro(std::int64_t jogador);
  void _pulsarDepois(Reator& reator);
  void _chat(SaidaCanal& saida, const Ligacao& l, const std::string& texto);
  bool _podeFalar(std::int64_t jogador);
  RespostaHttp _tratar(std::string_view metodo, const std::string& caminho, std::int64_t jogador,
                       const nlohmann::json& corpo, std::string_view consulta);

  Armazem& _armazem;
  Contas& _contas;
  std::unique_ptr<Eventos> _eventosProprios;
  Eventos* _eventos;
  RelogioMs _agoraMs;
  LimiteChat _limite;
  Clas _clas;
  Moderacao _moderacao;
  Fila* _fila = nullptr;
  std::map<SaidaCanal*, Ligacao> _ligacoes;
  std::map<std::int64_t, SaidaCanal*> _porJogador;
  struct Balde {
    double fichas;
    std::int64_t visto;
  };
  std::map<std::int64_t, Balde> _baldes;
};

}  // namespace skirmara::lobby
