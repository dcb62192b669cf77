// Progress: the account level, the daily missions with their reroll and claims, and the monthly season
// pass with its tier claims. Like the economy, every claim is one transaction whose conditional statement
// decides, so a reward is paid once however many requests race for it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lobby/armazem.h"
#include "lobby/http.h"
#include "logic/aleatorio.h"
#include "logic/protocolo/api_conta.h"
#include "logic/protocolo/api_missoes.h"

namespace skirmara::lobby {

struct ResultadoPartida;

// What counting one match did to a player's progress, for the end screen.
struct ContagemProgresso {
  std::int64_t xp = 0;
  std::int64_t nivel = 1;  // the level after the match
  bool subiuNivel = false;
  std::vector<std::string> missoesCompletas;  // names of the missions this match completed
};

// A kind of daily mission: what it counts, how far, and what it pays.
struct TipoMissao {
  enum class Conta { partidas, vitorias, abates, dano };
  std::string nome;
  Conta conta;
  std::int64_t meta;
  std::int64_t moeda;
  std::int64_t xp;
};

// The progress rules and constants, each in this one place (listed in the README).
struct RegrasProgresso {
  int missoesPorDia = 3;  // UTC days; one free reroll a day
  std::vector<TipoMissao> tipos = {
      {"Play 3 online matches", TipoMissao::Conta::partidas, 3, 60, 80},
      {"Win 2 online matches", TipoMissao::Conta::vitorias, 2, 80, 100},
      {"Get 10 kills", TipoMissao::Conta::abates, 10, 70, 90},
      {"Deal 2000 damage", TipoMissao::Conta::dano, 2000, 70, 90},
      {"Play 5 online matches", TipoMissao::Conta::partidas, 5, 100, 120},
      {"Get 25 kills", TipoMissao::Conta::abates, 25, 120, 150},
  };
  // XP of a match played to the end, and more for a win (account and pass alike).
  std::int64_t xpPartida = 30;
  std::int64_t xpVitoria = 20;
  // The pass: a season is a UTC calendar month.
  int niveisPasse = 30;
  std::int64_t xpPorNivel = 300;
  int caixaCada = 5;  // every fifth tier gives a box, the others coins
  std::int64_t moedaTierBase = 20;
  std::int64_t moedaTierPasso = 5;  // tier n pays moedaTierBase + n × moedaTierPasso coins

  std::int64_t moedaTier(std::int64_t nivel) const { return moedaTierBase + nivel * moedaTierPasso; }
  bool tierCaixa(std::int64_t nivel) const { return caixaCada > 0 && nivel % caixaCada == 0; }
};

class Progresso {
 public:
  using Relogio = std::function<std::int64_t()>;  // epoch milliseconds

  Progresso(Armazem& armazem, RegrasProgresso regras, Relogio agoraMs, Aleatorio aleatorio = Aleatorio());

  static bool serve(const std::string& caminho);
  RespostaHttp tratar(const PedidoHttp& pedido, const nlohmann::json& corpo, std::int64_t jogador);

  // A finished online match: mission progress and XP for the account and the pass.
  ContagemProgresso contarPartida(Transacao& t, std::int64_t jogador, const ResultadoPartida& r);
  // XP for the account (levels up as it fills) and the pass; the new level when it rose.
  std::optional<std::int64_t> darXp(Transacao& t, std::int64_t jogador, std::int64_t xp);

  void completarPerfil(Transacao& t, std::int64_t jogador, protocolo::api::Perfil& p);

 private:
  protocolo::api::Missoes _resposta(Transacao& t, std::int64_t jogador);
  void _preparar(Transacao& t, std::int64_t jogador);
  std::int64_t _porReclamar(Transacao& t, std::int64_t jogador);

  Armazem& _armazem;
  RegrasProgresso _regras;
  Relogio _agoraMs;
  Aleatorio _aleatorio;
};

}  // namespace skirmara::lobby
