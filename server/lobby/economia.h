// The player economy: inventory and loadout slots, the market, burning, boxes, and the profile's economy
// part. Every change is one transaction whose conditional statements decide (a listing sold twice, coins
// spent twice or a box opened twice changes no row the second time and rolls back). No HTTP library here:
// requests arrive as parsed JSON and leave as RespostaHttp.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "lobby/armazem.h"
#include "lobby/eventos.h"
#include "lobby/http.h"
#include "lobby/progresso.h"
#include "logic/aleatorio.h"
#include "logic/protocolo/api_conta.h"

namespace skirmara::lobby {

// The economy's rules and constants, each in this one place (the README's "Lobby server" section lists
// them).
struct RegrasEconomia {
  int conjuntos = 2;                  // loadout sets per player
  std::int64_t esperaHoras = 24;      // a changed slot stays locked this long
  std::int64_t moedasPorPreco = 100;  // a card's reference price in coins: its catalogue price × this
  int queimaPct = 30;                 // burning pays this share of the reference price
  int taxaVendaPct = 10;              // burned from every sale; the seller receives the rest
  std::int64_t precoMin = 1;          // a listing's price, in whole coins
  std::int64_t precoMaxFator = 100;   // at most this many times the reference price (and never below 1000)
  int anunciosPorJogador = 50;        // open listings per seller

  // Boxes: one per partidasPorCaixa valid matches, at most caixasPorDia a day (UTC days).
  int partidasPorCaixa = 3;
  int minAbates = 2;  // a valid match: played to the end with at least minAbates kills or minDano damage
  int minDano = 100;  // the end screen's text names these two values
  int caixasPorDia = 2;
  // Coins of a valid online match, times the player's league multiplier (rounded).
  std::int64_t moedaPartida = 20;
  // Competitive rating: a win gains, a loss (leaving counts as one) loses; never below 0; a draw neither.
  std::int64_t rpVitoria = 25;
  std::int64_t rpDerrota = 20;
  int raridadeMaxCaixa = 7;  // Common to Legendary; weapons Iron to Plasma
  // Drop chances in percent, in the order shown: by category, then by rarity level (1 up).
  std::vector<std::pair<std::string, int>> chanceCategoria = {{"personagem", 20}, {"arma", 30}, {"peca", 50}};
  std::vector<int> chanceRaridade = {40, 25, 15, 10, 6, 3, 1};

  // Economy calls per player: a bucket of `rajada` refilled one every `intervalo` seconds.
  double rajada = 60;
  double intervalo = 0.1;
};

// A match as the box and mission rules count it.
struct ResultadoPartida {
  bool ateAoFim = true;
  bool vitoria = false;
  int abates = 0;
  int dano = 0;
};

// What counting one match gave a player, for the end screen.
struct ContagemPartida {
  bool valida = false;  // counted towards a box
  bool novaCaixa = false;
  bool limiteDiario = false;   // valid, but today's boxes are all earned
  std::int64_t progresso = 0;  // valid matches towards the next box, after this one
  std::int64_t moeda = 0;      // coins paid
  std::string liga;            // the league whose multiplier paid them
  double multiplicador = 1;
  ContagemProgresso progressoConta;  // XP, level, missions
};

class Economia {
 public:
  using Relogio = std::function<std::int64_t()>;  // epoch milliseconds

  Economia(Armazem& armazem, RegrasEconomia regras, Relogio agoraMs, Aleatorio aleatorio = Aleatorio(),
           RegrasProgresso progresso = {});

  const RegrasEconomia& regras() const { return _regras; }
  // Where a seller hears of a sale ("vendido") and a player of a profile changed by a match ("perfil");
  // none: nobody is told.
  void setEventos(Eventos* eventos) { _eventos = eventos; }

  // The economy's routes: path → method.
  static const std::map<std::string, std::string>& rotas();
  // One request of those routes by an authenticated player. Never throws for a bad request (400) or a
  // refusal (4xx with "erro"); a database failure throws.
  RespostaHttp tratar(const PedidoHttp& pedido, const nlohmann::json& corpo, std::int64_t jogador);

  // Counts a finished online match: missions and XP when played to the end, the box rules when valid too;
  // true when it earned a box.
  bool contarPartida(std::int64_t jogador, const ResultadoPartida& r);
  // The same inside the caller's transaction, with everything it gave; coins for a valid one too.
  ContagemPartida contarPartida(Transacao& t, std::int64_t jogador, const ResultadoPartida& r);

  // Fills the economy part of a profile (boxes, league, rewards to claim) inside the profile's own
  // transaction.
  void completarPerfil(Transacao& t, std::int64_t jogador, protocolo::api::Perfil& p);

 private:
  RespostaHttp _inventario(std::int64_t jogador);
  RespostaHttp _lugar(std::int64_t jogador, const nlohmann::json& corpo);
  RespostaHttp _conjunto(std::int64_t jogador, const nlohmann::json& corpo);
  RespostaHttp _mercado(std::int64_t jogador, std::string_view consulta);
  RespostaHttp _comprar(std::int64_t jogador, const nlohmann::json& corpo);
  RespostaHttp _vender(std::int64_t jogador, const nlohmann::json& corpo);
  RespostaHttp _cancelar(std::int64_t jogador, const nlohmann::json& corpo);
  RespostaHttp _queimar(std::int64_t jogador, const nlohmann::json& corpo);
  RespostaHttp _caixas(std::int64_t jogador);
  RespostaHttp _info();
  RespostaHttp _abrir(std::int64_t jogador, const nlohmann::json& corpo);
  RespostaHttp _liga(std::int64_t jogador);

  bool _podePedir(std::int64_t jogador);
  void _avisar(Transacao& t, std::int64_t jogador, const nlohmann::json& frame);
  int _sortearModelo();

  Armazem& _armazem;
  RegrasEconomia _regras;
  Relogio _agoraMs;
  Aleatorio _aleatorio;
  Progresso _progresso;
  Eventos* _eventos = nullptr;
  struct Balde {
    double fichas;
    std::int64_t vistoMs;
  };
  std::map<std::int64_t, Balde> _baldes;
};

// A card's reference price in coins, and what burning it pays.
std::int64_t referencia(const RegrasEconomia& r, int modelo);
std::int64_t queima(const RegrasEconomia& r, int modelo);

}  // namespace skirmara::lobby
