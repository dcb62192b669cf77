// Clan answers and the clan screen's menus.
#include "logic/cla.h"

#include <nlohmann/json.hpp>

#include "logic/json/leitura.h"
#include "logic/texto.h"

namespace skirmara::cla {

namespace {

std::string linha(const std::string& t, std::size_t max = texto::maxNome) {
  return texto::limpar(t, max, texto::Forma::linha);
}

// A clan's texts go into a title and a card: one line each, bounded.
std::optional<ResumoCla> claLimpo(const nlohmann::json& valor) {
  auto c = ResumoCla::de(valor);
  if (!c) return c;
  c->nome = linha(c->nome);
  c->tag = linha(c->tag);
  if (c->codigo) c->codigo = linha(*c->codigo);
  return c;
}

}  // namespace

std::optional<Membro> Membro::de(const nlohmann::json& membro) {
  if (!membro.is_object()) return std::nullopt;
  Membro m;
  m.id = json::inteiroLeniente(membro, "id", 0);
  m.nome = linha(json::textoLeniente(membro, "nome"));
  m.lider = json::textoLeniente(membro, "papel") == "lider";
  m.silenciado = json::flag(membro, "silenciado");
  m.online = json::flag(membro, "online");
  m.vitorias = json::inteiroLeniente(membro, "vitorias", 0);
  m.abates = json::inteiroLeniente(membro, "abates", 0);
  return m;
}

Resposta Resposta::de(const nlohmann::json& resposta) {
  Resposta r;
  if (!resposta.is_object()) return r;
  if (const auto* c = json::campo(resposta, "cla")) r.cla = claLimpo(*c);
  if (const auto* l = json::campo(resposta, "membros"); l && l->is_array()) {
    for (const auto& e : *l) {
      if (r.membros.size() >= maximoMembros) break;
      if (auto m = Membro::de(e)) r.membros.push_back(std::move(*m));
    }
  }
  return r;
}

std::vector<ResumoCla> resultados(const nlohmann::json& resposta) {
  std::vector<ResumoCla> r;
  const auto* l = resposta.is_object() ? json::campo(resposta, "clas") : nullptr;
  if (!l || !l->is_array()) return r;
  for (const auto& e : *l) {
    if (r.size() >= maximoResultados) break;
    if (auto c = claLimpo(e)) r.push_back(std::move(*c));
  }
  return r;
}

bool podeEntrar(const ResumoCla& c) {
  return c.aberto && c.membros < c.max;
}

std::vector<AcaoMembro> acoesMembro(bool souLider, bool proprio) {
  if (proprio) return {};
  std::vector<AcaoMembro> r;
  if (souLider) {
    r = {{"m10", "Mute 10 min"},
         {"m60", "Mute 1 hour"},
         {"m1440", "Mute 24 hours"},
         {"m0", "Unmute"},
         {"expulsar", "Remove from clan"}};
  }
  r.push_back({"denunciar", "Report"});
  r.push_back({"bloquear", "Block"});
  return r;
}

std::optional<int> minutosDe(const std::string& chave) {
  for (const int m : {10, 60, 1440, 0})
    if (chave.size() > 1 && chave[0] == 'm' && chave.compare(1, std::string::npos, std::to_string(m)) == 0)
      return m;
  return std::nullopt;
}

std::string titulo(const ResumoCla& c) {
  return "[" + c.tag + "] " + c.nome;
}

}  // namespace skirmara::cla
