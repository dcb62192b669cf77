// Clan members and the clan screen's menus.
#include "logic/cla.h"

#include <nlohmann/json.hpp>

#include "logic/json/leitura.h"
#include "logic/texto.h"

namespace skirmara::cla {

// Reads one clan member from JSON and writes it back, and builds the menus of a member row and of
// the clan. The menu functions keep no state: each call builds a new list from its arguments, so a
// change of leader or of openness shows only in a list built afterwards. minutosDe turns a chosen
// member action into mute minutes.
std::optional<Membro> Membro::de(const nlohmann::json& membro) {
  if (!membro.is_object()) return std::nullopt;
  Membro m;
  m.id = json::inteiroLeniente(membro, "id", 0);
  m.nome = texto::limpar(json::textoLeniente(membro, "nome"), texto::maxNome, texto::Forma::linha);
  m.lider = json::textoLeniente(membro, "papel") == "lider";
  m.silenciado = json::flag(membro, "silenciado");
  m.online = json::flag(membro, "online");
  m.vitorias = json::inteiroLeniente(membro, "vitorias", 0);
  m.abates = json::inteiroLeniente(membro, "abates", 0);
  return m;
}

nlohmann::json Membro::toJson() const {
  // A papel other than "lider" was read as an ordinary member, so an unknown role comes back out
  // as "membro".
  return {{"id", id},
          {"nome", nome},
          {"papel", lider ? "lider" : "membro"},
          {"silenciado", silenciado},
          {"online", online},
          {"vitorias", vitorias},
          {"abates", abates}};
}

bool podeEntrar(const ResumoCla& c) {
  return c.aberto && c.membros < c.max;
}

std::vector<EntradaMembro> acoesMembro(bool souLider, bool proprio) {
  if (proprio) return {};
  std::vector<EntradaMembro> r;
  if (souLider) {
    r = {{AcaoMembro::silenciar10, "Mute 10 min"},
         {AcaoMembro::silenciar60, "Mute 1 hour"},
         {AcaoMembro::silenciar1440, "Mute 24 hours"},
         {AcaoMembro::tirarSilencio, "Unmute"},
         {AcaoMembro::expulsar, "Remove from clan"}};
  }
  r.push_back({AcaoMembro::denunciar, "Report"});
  r.push_back({AcaoMembro::bloquear, "Block"});
  return r;
}

std::optional<int> minutosDe(AcaoMembro acao) {
  switch (acao) {
    case AcaoMembro::silenciar10:
      return 10;
    case AcaoMembro::silenciar60:
      return 60;
    case AcaoMembro::silenciar1440:
      return 1440;
    case AcaoMembro::tirarSilencio:
      // Zero is a real value, so callers must test whether there is a result at all, not whether
      // it is non-zero.
      return 0;
    // Naming these cases instead of using default lets the compiler warn when a new action is
    // missing here.
    case AcaoMembro::expulsar:
    case AcaoMembro::denunciar:
    case AcaoMembro::bloquear:
      break;
  }
  return std::nullopt;
}

std::vector<EntradaOpcao> opcoesCla(const ResumoCla& c) {
  std::vector<EntradaOpcao> r;
  if (c.souLider) {
    if (c.aberto)
      r.push_back({OpcaoCla::fechar, "Make invite-only"});
    else
      r.push_back({OpcaoCla::abrir, "Let anyone join"});
    r.push_back({OpcaoCla::novoCodigo, "New invite code"});
  }
  r.push_back({OpcaoCla::sair, "Leave clan"});
  return r;
}

std::string titulo(const ResumoCla& c) {
  return "[" + c.tag + "] " + c.nome;
}

}  // namespace skirmara::cla
