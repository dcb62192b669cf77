// A stateful model of the missions, pass and league endpoints for the test lobby: claims, rerolls and
// tier claims change what the next load answers. Installs itself as the lobby's request handler; other
// paths fall through to the lobby's tables.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/lobby_teste.h"

namespace skirmara::teste {

class LobbyProgresso {
 public:
  struct MissaoTeste {
    int slot;
    std::string nome;
    int progresso;
    int meta;
    bool feita = false;
    bool reclamada = false;
    int moeda = 50;
    int xp = 40;
  };
  struct TierTeste {
    int nivel;
    bool caixa = false;
    int moeda = 100;
    bool desbloqueado = false;
    bool reclamado = false;
  };

  // Installs on `lobby`; the lobby must outlive this model.
  explicit LobbyProgresso(LobbyTeste& lobby);
  ~LobbyProgresso();

  // --- State, changed by tests and by the requests ---
  int nivel = 4;
  int xp = 120;
  int xpProximo = 200;
  std::int64_t renovaEm = 0;  // ms since 1970
  bool trocaDisponivel = true;
  std::vector<MissaoTeste> missoes;
  int passeNivel = 0;
  int passeNiveis = 30;
  int xpNivel = 0;
  int xpPorNivel = 300;
  std::int64_t acabaEm = 0;
  std::vector<TierTeste> tiers;
  int porReclamar = 0;
  int proximaTroca = 100;  // slot given to the next rerolled mission

  nlohmann::json liga;  // the "liga" object of /api/liga
  nlohmann::json ranking = nlohmann::json::array();

  // Failures: the next answers of a path with this status and message (0: answer normally).
  int falharMissoes = 0;
  int falharLiga = 0;
  int atrasoMs = 0;  // real delay of every answer of this model
  // Rewrites each missions answer before it goes (numbers as another server writes them, keys left out).
  std::function<void(nlohmann::json&)> ajustarMissoes;

  // Fills missions, tiers and league with a typical day.
  void exemplo(std::int64_t agoraMs);
  nlohmann::json respostaMissoes() const;

 private:
  std::optional<Resposta> _tratar(const PedidoGravado& p);
  Resposta _com(const nlohmann::json& corpo, int estado = 200) const;
  LobbyTeste& _lobby;
};

}  // namespace skirmara::teste
