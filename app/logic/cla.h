// Typed views of the clan answers (the player's clan with its members, search results) and the choices
// the clan screen offers, read leniently: a missing or malformed value takes its default.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "logic/perfil.h"

namespace skirmara::cla {

// Lists from the server are cut while they are read, to what the screen shows: a clan is far smaller, and
// a search shows one screenful or two of cards.
inline constexpr std::size_t maximoMembros = 100;
inline constexpr std::size_t maximoResultados = 50;

struct Membro {
  std::int64_t id = 0;
  std::string nome;
  bool lider = false;  // "papel" "lider"
  bool silenciado = false;
  bool online = false;
  std::int64_t vitorias = 0;
  std::int64_t abates = 0;

  // None unless the value is an object.
  static std::optional<Membro> de(const nlohmann::json& membro);
};

// The clan answer: the clan (none when in no clan) and its members in the order received. Names, tags and
// the invite code come cleaned to one bounded line.
struct Resposta {
  std::optional<ResumoCla> cla;
  std::vector<Membro> membros;

  static Resposta de(const nlohmann::json& resposta);
};

// The "clas" of a search answer; elements that are not objects are skipped.
std::vector<ResumoCla> resultados(const nlohmann::json& resposta);

// "Join" is offered for a clan that is open and not full.
bool podeEntrar(const ResumoCla& c);

// One entry of a member row's menu: its key and its label.
struct AcaoMembro {
  std::string chave;  // "m10", "m60", "m1440", "m0", "expulsar", "denunciar", "bloquear"
  std::string rotulo;
};
// The member row's menu: for the leader the mute and removal entries first, then "Report" and "Block"
// for everyone; nothing on the player's own row.
std::vector<AcaoMembro> acoesMembro(bool souLider, bool proprio);
// The minutes of a mute key ("m1440" → 1440); none for any other key.
std::optional<int> minutosDe(const std::string& chave);

// "[" + tag + "] " + nome.
std::string titulo(const ResumoCla& c);

}  // namespace skirmara::cla
