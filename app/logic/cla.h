// A clan member as read (leniently: a missing or malformed value takes its default) and the choices the
// clan screen offers.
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
  nlohmann::json toJson() const;
  bool operator==(const Membro&) const = default;
};

// "Join" is offered for a clan that is open and not full.
bool podeEntrar(const ResumoCla& c);

// What an entry of a member row's menu does.
enum class AcaoMembro {
  silenciar10,
  silenciar60,
  silenciar1440,
  tirarSilencio,
  expulsar,
  denunciar,
  bloquear
};

struct EntradaMembro {
  AcaoMembro acao;
  std::string rotulo;
};
// The member row's menu: for the leader the mute and removal entries first, then "Report" and "Block"
// for everyone; nothing on the player's own row.
std::vector<EntradaMembro> acoesMembro(bool souLider, bool proprio);
// The minutes a mute entry sends (0 lifts the mute); none for the other entries.
std::optional<int> minutosDe(AcaoMembro acao);

// What an entry of the clan's own menu (the title bar's) does.
enum class OpcaoCla { fechar, abrir, novoCodigo, sair };

struct EntradaOpcao {
  OpcaoCla opcao;
  std::string rotulo;
};
// For the leader first "Make invite-only" (an open clan) or "Let anyone join" (a closed one), then "New
// invite code"; for everyone "Leave clan".
std::vector<EntradaOpcao> opcoesCla(const ResumoCla& c);

// "[" + tag + "] " + nome.
std::string titulo(const ResumoCla& c);

}  // namespace skirmara::cla
