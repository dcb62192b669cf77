// The clan side of the test lobby: clans with members, the player's profile following them, search,
// join, create, leave, leader settings, mute and removal, the chat history, and a chat that the lobby
// channel echoes back. Installs itself as the lobby's handler; other requests fall through to its tables.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QObject>
#include <nlohmann/json.hpp>

#include "support/lobby_teste.h"

namespace skirmara::teste {

class LobbyCla : public QObject {
 public:
  struct Membro {
    std::int64_t id = 0;
    std::string nome;
    bool silenciado = false;
    bool online = false;
    std::int64_t vitorias = 0;
    std::int64_t abates = 0;
  };
  struct Cla {
    std::int64_t id = 0;
    std::string nome;
    std::string tag;
    int max = 30;
    bool aberto = true;
    std::string codigo;
    std::int64_t lider = 0;
    std::vector<Membro> membros;
    int membrosExtra = 0;  // counted in searches without being listed
  };

  // The player is `eu` (profile "id") named `nome`.
  explicit LobbyCla(LobbyTeste& lobby, std::int64_t eu = 7, std::string nome = "Falcon");

  std::vector<Cla> clas;
  std::optional<std::int64_t> meuCla;                  // the clan the player is in
  nlohmann::json historico = nlohmann::json::array();  // "/api/cla/mensagens"
  QByteArray historicoTexto;  // when set, that answer as text instead (a huge history costs the test nothing)
  std::optional<std::string> erroBloquear;   // "/api/bloquear" fails with this text (400)
  std::optional<std::string> erroHistorico;  // "/api/cla/mensagens" fails with this text (500)
  bool ecoarChat = true;
  bool codigoParaTodos = false;  // the clan answer carries "codigo" for members too, not only the leader
  // Requests to these paths are carried out at once, their answers held until LobbyTeste::libertar.
  std::set<QString> reter;

  Cla* cla(std::int64_t id);
  // The leader removes the player: the clan forgets them and the channel says "cla".
  void expulsarEu();
  // A chat frame over the channel, as the server sends a new message.
  void mensagem(std::int64_t id, std::int64_t jogador, const std::optional<std::string>& nome,
                const std::string& texto);
  nlohmann::json perfil() const;
  // A flood: `n` chat frames from `jogador`, `porVez` at each turn of the event loop, texts "flood 0"...;
  // `enviadas` counts them as they go.
  void rajada(int n, int porVez, std::int64_t jogador, const std::string& nome);
  int enviadas = 0;

 private:
  std::optional<Resposta> _tratar(const PedidoGravado& p);
  std::optional<Resposta> _responder(const PedidoGravado& p);
  nlohmann::json _respostaCla() const;
  LobbyTeste& _lobby;
  std::int64_t _eu;
  std::string _nome;
  std::int64_t _proximoId = 100;
  std::int64_t _proximaMensagem = 1000;
};

}  // namespace skirmara::teste
