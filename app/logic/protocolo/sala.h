// The room server's frames, both directions, as values with decode and encode.
//
// Decoding follows the client's tolerance: a missing or wrong-typed key takes its default, values are
// bounded to what the mirror can use safely, and bad rows or events inside a snapshot are dropped one by one.
// Checks that need the match (an id below the soldier count) are left to whoever applies the frame.
// Nothing here throws on received input.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "logic/cosmeticos.h"
#include "logic/partida_tipos.h"
#include "logic/v2.h"

namespace skirmara::protocolo::sala {

// ---- server -> client -------------------------------------------------------------------------------------

// One entry of "jogadores".
struct Jogador {
  int id = 0;
  Equipa equipa = Equipa::azul;  // "laranja" for orange, any other value blue
  std::string nome;
  double vidaMax = loadoutBase.vidaMax;        // bounded to 1 .. 1e6
  double velocidade = loadoutBase.velocidade;  // bounded to 0 .. 5000
  std::optional<Cosmetico> cos;
  std::optional<std::string> cla;
  std::map<std::string, int> eq;  // slot -> card number; entries without a whole "id" are skipped
  std::optional<int> jid;         // absent for bots
  double poder = 0;               // bounded to +-1e9

  // objeto must be an object; indice stands in for a missing "id".
  static Jogador de(const nlohmann::json& j, int indice);
  nlohmann::json toJson() const;
  bool operator==(const Jogador& o) const;
};

// Every time in seconds from the wire is bounded: countdowns and the time left to this, the match clock to
// maxTempoJogo.
inline constexpr double maxSegundos = 3600;
inline constexpr double maxTempoJogo = 1.0e7;

// "ini": the match description.
struct Ini {
  static constexpr std::size_t maxJogadores = 32;  // further entries are dropped

  std::optional<int> eu;           // none when absent, negative or not a whole number
  int mapa = 0;                    // bounded to -1 .. 3; the arena clamps it further
  std::vector<Jogador> jogadores;  // in order: the list index is the soldier id
  std::string fase;                // "contagem", "jogo" or anything else
  double contagem = 0;             // seconds left when fase is "contagem", 0 .. maxSegundos

  // None when "jogadores" is present but not a list, or one of its entries is not an object: skipping
  // one would shift every later soldier's id.
  static std::optional<Ini> de(const nlohmann::json& m);
  nlohmann::json toJson() const;
  bool operator==(const Ini&) const = default;
};

// "contagem": the countdown restarts with s seconds left (0 when absent).
struct Contagem {
  double s = 0;
  static Contagem de(const nlohmann::json& m);
  nlohmann::json toJson() const;
  bool operator==(const Contagem&) const = default;
};

// "comeca": the match starts.
struct Comeca {
  nlohmann::json toJson() const;
  bool operator==(const Comeca&) const = default;
};

// Events of "ev". Ids are whole numbers clamped into int.
struct EventoDisparo {  // ["b", id, x, y, vx, vy, team, range left, owner]
  std::int64_t id = 0;
  V2 pos;
  V2 vel;
  Equipa equipa = Equipa::laranja;  // 0 orange, any other value blue
  double alcance = 0;
  int dono = 0;
  bool operator==(const EventoDisparo&) const = default;
};
struct EventoBalaFim {  // ["x", id]
  std::int64_t id = 0;
  bool operator==(const EventoBalaFim&) const = default;
};
struct EventoAbate {  // ["k", killer, victim]
  int autor = 0;
  int vitima = 0;
  bool operator==(const EventoAbate&) const = default;
};
struct EventoRenascer {  // ["r", id]
  int id = 0;
  bool operator==(const EventoRenascer&) const = default;
};
using Evento = std::variant<EventoDisparo, EventoBalaFim, EventoAbate, EventoRenascer>;

// None for a list that is not one of the four kinds with its elements.
std::optional<Evento> eventoDe(const nlohmann::json& ev);
nlohmann::json toJson(const Evento& e);

// A soldier row of "s": [id, x, y, 100 * facing x, 100 * facing y, health, protected, respawn, kills,
// deaths].
struct LinhaSoldado {
  int id = 0;
  V2 pos;                  // inside the arena
  V2 dir;                  // the facing (the row carries it times 100), each part bounded to +-1e3
  double vida = 0;         // bounded to +-1e9
  bool protegido = false;  // any positive value
  double renascerEm = 0;   // bounded to 0 .. 1e6
  int abates = 0;
  int mortes = 0;

  // None unless it is a list of at least ten numbers with a whole id.
  static std::optional<LinhaSoldado> de(const nlohmann::json& r);
  nlohmann::json toJson() const;
  bool operator==(const LinhaSoldado&) const = default;
};

// "e": one state snapshot.
struct Estado {
  static constexpr std::size_t maxEventos = 4096;  // entries of "ev" past this are not read

  double tj = 0;                        // server match time (0 when absent), 0 .. maxTempoJogo
  std::optional<double> tr;             // seconds left, 0 .. maxSegundos; none keeps the previous value
  std::optional<std::array<int, 2>> p;  // kills [orange, blue]; none unless a list of two
  std::vector<Evento> ev;               // in order, malformed events dropped
  std::vector<LinhaSoldado> s;          // malformed rows dropped
  std::int64_t ack = 0;                 // last applied input sample (0 when absent)

  static Estado de(const nlohmann::json& m);
  nlohmann::json toJson() const;
  bool operator==(const Estado&) const = default;
};

// A row of the end table: [id, kills, deaths].
struct LinhaTabela {
  int id = 0;
  int abates = 0;
  int mortes = 0;
  bool operator==(const LinhaTabela&) const = default;
};

// "fim": the match is over.
struct Fim {
  std::optional<Equipa> vencedor;            // none when absent or null; "laranja" orange, anything else blue
  std::optional<std::array<int, 2>> pontos;  // none unless a list of two
  std::vector<LinhaTabela> tabela;           // rows with a whole id
  nlohmann::json caixas;                     // the box progress for the end screen, null when absent

  static Fim de(const nlohmann::json& m);
  nlohmann::json toJson() const;
  bool operator==(const Fim&) const = default;
};

// "pong": answers a ping, echoing its "c".
struct Pong {
  double c = 0;
  static std::optional<Pong> de(const nlohmann::json& m);  // none unless "c" is a number
  nlohmann::json toJson() const;
  bool operator==(const Pong&) const = default;
};

// ---- client -> server -------------------------------------------------------------------------------------

// "ping": the sender's wall clock in milliseconds.
struct Ping {
  double c = 0;
  static std::optional<Ping> de(const nlohmann::json& m);  // none unless "c" is a number
  nlohmann::json toJson() const;
  bool operator==(const Ping&) const = default;
};

// One input sample of "in". The four numbers go out rounded to three decimals.
struct Amostra {
  std::int64_t s = 0;
  V2 movimento;
  V2 mira;
  bool disparo = false;

  // None unless "s" is an integer and "mx", "my", "ax", "ay" are numbers; only true fires.
  static std::optional<Amostra> de(const nlohmann::json& a);
  nlohmann::json toJson() const;
  bool operator==(const Amostra&) const = default;
};

// "in": a batch of samples, oldest first.
struct Amostras {
  static constexpr std::size_t maxAmostras = 64;  // further samples are dropped
  std::vector<Amostra> e;

  static std::optional<Amostras> de(const nlohmann::json& m);  // none unless "e" is a list
  nlohmann::json toJson() const;
  bool operator==(const Amostras&) const = default;
};

// ---- one frame of either direction ------------------------------------------------------------------------

// Not an object, "t" not a string, or a known kind whose required keys are wrong.
struct Malformado {
  bool operator==(const Malformado&) const = default;
};
// A kind this side does not read: no effect.
struct Desconhecido {
  std::string t;
  bool operator==(const Desconhecido&) const = default;
};

using DoServidor = std::variant<Malformado, Desconhecido, Ini, Contagem, Comeca, Estado, Fim, Pong>;
using DoCliente = std::variant<Malformado, Desconhecido, Ping, Amostras>;

DoServidor lerDoServidor(const nlohmann::json& m);
DoCliente lerDoCliente(const nlohmann::json& m);
// Text goes through lerTexto…: a string would otherwise convert to a JSON string value.
DoServidor lerDoServidor(std::string_view) = delete;
DoCliente lerDoCliente(std::string_view) = delete;
// Parses (bounded, see analisar) and reads; text that is not JSON is Malformado.
DoServidor lerTextoDoServidor(std::string_view texto);
DoCliente lerTextoDoCliente(std::string_view texto);

// Malformado encodes as null, Desconhecido as {"t": t}.
nlohmann::json toJson(const DoServidor& m);
nlohmann::json toJson(const DoCliente& m);

}  // namespace skirmara::protocolo::sala
