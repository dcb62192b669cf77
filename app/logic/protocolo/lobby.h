// The lobby channel's frames, both directions, as values with decode and encode.
//
// A decode never throws. A known kind whose required keys are missing or of the wrong type reads as
// Malformado; the session still notifies its listeners for it, as for any frame that is a JSON object.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace skirmara::protocolo::lobby {

// One clan chat message (live frames and the clan history).
struct MensagemChat {
  std::int64_t id = 0;
  std::int64_t jogador = 0;         // sender's player id
  std::optional<std::string> nome;  // sender's name; null or absent is none
  std::string texto;
  std::int64_t ts = 0;  // time sent, ms since the epoch: checked, not shown

  // None unless "id", "jogador", "ts" are integers, "texto" a string and "nome" a string, null or absent.
  // The text comes cleaned as a bounded paragraph, the name as one bounded line.
  static std::optional<MensagemChat> de(const nlohmann::json& valor);
  nlohmann::json toJson() const;
  bool operator==(const MensagemChat&) const = default;
};

// ---- server -> client -------------------------------------------------------------------------------------

// "ola": none leaves the online count as it is (absent, null, a negative fraction, too large).
struct Ola {
  std::optional<int> online;
  static Ola de(const nlohmann::json& m);
  nlohmann::json toJson() const;
  bool operator==(const Ola&) const = default;
};

// "fila": the queue state, "dentro" or any other text; "estado" is required.
struct Fila {
  std::string estado;
  static std::optional<Fila> de(const nlohmann::json& m);
  nlohmann::json toJson() const;
  bool operator==(const Fila&) const = default;
};

// "sala": a room was found. The room id arrives as a string or an integer and is kept as text.
struct Sala {
  static constexpr std::string_view tipo = "sala";
  std::string sala;     // not empty
  std::string bilhete;  // the room ticket
  std::string modo;
  static std::optional<Sala> de(const nlohmann::json& m);
  nlohmann::json toJson() const;
  bool operator==(const Sala&) const = default;
};

// "chat": one live clan chat message.
struct Chat {
  MensagemChat m;
  static std::optional<Chat> de(const nlohmann::json& m);
  nlohmann::json toJson() const;
  bool operator==(const Chat&) const = default;
};

// "perfil": the profile changed.
struct Perfil {
  nlohmann::json toJson() const;
  bool operator==(const Perfil&) const = default;
};

// "vendido": an item sold. The coins as whole coins in [0, maximoMoedas]: integers clamped, other numbers
// rounded, text only when it is decimal digits. Absent or null "recebido" is no amount (the item sold all the
// same); any other value is `ilegivel`.
struct Vendido {
  static constexpr std::int64_t maximoMoedas = 999'999'999'999;  // the largest amount a notice shows
  std::optional<std::int64_t> recebido;
  bool ilegivel = false;

  // The coins as the notice shows them, in decimal; none without a usable amount.
  std::optional<std::string> textoRecebido() const;
  static Vendido de(const nlohmann::json& m);
  nlohmann::json toJson() const;
  bool operator==(const Vendido&) const = default;
};

// "cla": the player's clan changed.
struct Cla {
  nlohmann::json toJson() const;
  bool operator==(const Cla&) const = default;
};

// "erro": a lobby error text, cleaned to one bounded line; "erro" is required.
struct Erro {
  std::string erro;
  static std::optional<Erro> de(const nlohmann::json& m);
  nlohmann::json toJson() const;
  bool operator==(const Erro&) const = default;
};

// ---- client -> server -------------------------------------------------------------------------------------

// "ping": keep-alive, always {"t": "ping", "c": 0}.
struct Ping {
  nlohmann::json toJson() const;
  bool operator==(const Ping&) const = default;
};

// "fila": join the queue in a mode ("casual" or "competitivo"); "modo" is required.
struct EntrarFila {
  std::string modo;
  static std::optional<EntrarFila> de(const nlohmann::json& m);
  nlohmann::json toJson() const;
  bool operator==(const EntrarFila&) const = default;
};

// "sair_fila": leave the queue.
struct SairFila {
  nlohmann::json toJson() const;
  bool operator==(const SairFila&) const = default;
};

// "chat": send a clan chat message; "texto" is required.
struct EnviarChat {
  std::string texto;
  static std::optional<EnviarChat> de(const nlohmann::json& m);
  nlohmann::json toJson() const;
  bool operator==(const EnviarChat&) const = default;
};

// ---- one frame of either direction ------------------------------------------------------------------------

// Not an object, "t" not a string, or a known kind whose required keys are wrong; `t` names that kind (empty
// for the others), so a receiver can still undo what the kind implies (a refused "sala" ends the queue).
struct Malformado {
  std::string t;
  bool operator==(const Malformado&) const = default;
};
// A kind this side does not read: no effect (the session still notifies).
struct Desconhecido {
  std::string t;
  bool operator==(const Desconhecido&) const = default;
};

using DoServidor = std::variant<Malformado, Desconhecido, Ola, Fila, Sala, Chat, Perfil, Vendido, Cla, Erro>;
using DoCliente = std::variant<Malformado, Desconhecido, Ping, EntrarFila, SairFila, EnviarChat>;

DoServidor lerDoServidor(const nlohmann::json& m);
DoCliente lerDoCliente(const nlohmann::json& m);
// Text goes through lerTexto…: a string would otherwise convert to a JSON string value.
DoServidor lerDoServidor(std::string_view) = delete;
DoCliente lerDoCliente(std::string_view) = delete;
// Parses (bounded, see analisar) and reads. None when the text is not a JSON object: such a frame is
// dropped without notification.
std::optional<DoServidor> lerTextoDoServidor(std::string_view texto);
std::optional<DoCliente> lerTextoDoCliente(std::string_view texto);

// Malformado encodes as null, Desconhecido as {"t": t}.
nlohmann::json toJson(const DoServidor& m);
nlohmann::json toJson(const DoCliente& m);

}  // namespace skirmara::protocolo::lobby
