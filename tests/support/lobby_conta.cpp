// The account endpoints of the test lobby.
#include "support/lobby_conta.h"

#include <algorithm>
#include <regex>

namespace skirmara::teste {

using Json = nlohmann::json;

// Plays the account part of the server, with one account per bearer token. _tratar first applies
// the failures a test has asked for, then leaves foreign paths to the lobby, checks the token and
// finally acts on that token's account. A token not seen before gets a fresh account on first use,
// so tests need no registration step. Changes stay in the account and show in its later profile,
// inventory and block list answers.
LobbyConta::LobbyConta(LobbyTeste& lobby) : _lobby(lobby) {
  _lobby.setManipulador([this](const PedidoGravado& p) { return _tratar(p); });
}

// The handler captures `this`, so it is taken out before the object goes away while the lobby
// lives on.
LobbyConta::~LobbyConta() {
  _lobby.setManipulador(nullptr);
}

LobbyConta::Conta& LobbyConta::conta(const std::string& token) {
  auto it = _contas.find(token);
  if (it != _contas.end()) return it->second;
  Conta c;
  const int id = _proximoId++;
  c.perfil = {{"id", id},       {"nome", "Player" + std::to_string(id)},
              {"nivel", 1},     {"moeda", 0},
              {"termos", true}, {"stats", {{"partidas", 0}, {"vitorias", 0}, {"abates", 0}, {"mortes", 0}}}};
  return _contas.emplace(token, std::move(c)).first->second;
}

// Only the exact query "atualizar=1" counts as forced; ordinary profile reads are left out.
int LobbyConta::refrescosForcados() const {
  int n = 0;
  for (const auto& p : _lobby.pedidosPara(QStringLiteral("/api/eu")))
    if (p.consulta == QLatin1String("atualizar=1")) ++n;
  return n;
}

// "Bearer " is 7 characters long, so the rest is the token. A missing header or another scheme
// gives an empty string, which _tratar answers with 401.
std::string LobbyConta::_token(const PedidoGravado& p) {
  const auto a = p.cabecalho("authorization");
  if (!a || !a->startsWith("Bearer ")) return {};
  return a->mid(7).toStdString();
}

std::optional<Resposta> LobbyConta::_tratar(const PedidoGravado& p) {
  // Tested before the redirect, so with both switches on the answer is 500.
  if (falharContaNova && p.caminho == QLatin1String("/api/conta"))
    return Resposta::de({{"erro", "Server busy."}}, 500);
  if (redirecionarContaNova && p.caminho == QLatin1String("/api/conta"))
    return Resposta::de({{"token", "token-redirecionado"}}, 301);

  static const QString caminhos[] = {QStringLiteral("/api/eu"),           QStringLiteral("/api/nome"),
                                     QStringLiteral("/api/ligar"),        QStringLiteral("/api/desligar"),
                                     QStringLiteral("/api/bloqueados"),   QStringLiteral("/api/bloquear"),
                                     QStringLiteral("/api/conta/apagar"), QStringLiteral("/api/inventario")};
  if (std::find(std::begin(caminhos), std::end(caminhos), p.caminho) == std::end(caminhos))
    return std::nullopt;
  const std::string token = _token(p);
  // Looks the token up without conta(), which would create an account. An unknown token passes;
  // only an empty one or that of a deleted account is refused.
  if (token.empty() || (_contas.count(token) && _contas.at(token).apagada))
    return Resposta::de({{"erro", "Not signed in."}}, 401);
  // With 2 set, two profile reads fail and the third is answered. Requests refused for their token
  // do not use the count up, and a failed read creates no account.
  if (perfisEmFalha > 0 && p.caminho == QLatin1String("/api/eu")) {
    --perfisEmFalha;
    return Resposta::de({{"erro", "Profile store down."}}, 500);
  }
  Conta& c = conta(token);
  const Json corpo = p.json();

  if (p.caminho == QLatin1String("/api/eu")) {
    // The signed wallet and cards enter the profile only on a forced refresh after signing; an
    // ordinary read repeats what was last stored.
    if (p.consulta == QLatin1String("atualizar=1") && c.assinou) {
      c.perfil["carteira"] = carteiraAssinada;
      c.perfil["cartas"] = cartasAssinadas;
    }
    return Resposta::de(c.perfil);
  }
  if (p.caminho == QLatin1String("/api/nome")) {
    static const std::regex valido("[A-Za-z0-9_]{3,16}");
    // A body that is no object, or a name that is no text, becomes an empty name and fails the
    // pattern, giving 400 instead of an exception.
    const std::string nome = corpo.is_object() && corpo.value("nome", Json()).is_string()
                                 ? corpo["nome"].get<std::string>()
                                 : std::string();
    if (!std::regex_match(nome, valido))
      return Resposta::de({{"erro", "Names have 3 to 16 letters, numbers or _."}}, 400);
    c.perfil["nome"] = nome;
    return Resposta::de(Json::object());
  }
  if (p.caminho == QLatin1String("/api/inventario")) return Resposta::de(c.inventario);
  if (p.caminho == QLatin1String("/api/ligar")) return Resposta::de({{"codigo", codigo}, {"url", url}});
  if (p.caminho == QLatin1String("/api/desligar")) {
    c.perfil.erase("carteira");
    c.perfil.erase("cartas");
    // Without this the next forced refresh would put the wallet and cards back.
    c.assinou = false;
    return Resposta::de(Json::object());
  }
  if (p.caminho == QLatin1String("/api/bloqueados")) {
    if (falharBloqueados) return Resposta::de({{"erro", "Server error."}}, 500);
    return Resposta::de({{"bloqueados", c.bloqueados}});
  }
  if (p.caminho == QLatin1String("/api/bloquear")) {
    if (!corpo.is_object() || !corpo.value("jogador", Json()).is_number_integer())
      return Resposta::de({{"erro", "Unknown player."}}, 400);
    const auto jogador = corpo["jogador"].get<std::int64_t>();
    // The list is rebuilt without the player and the entry added again only when blocking, so
    // blocking twice leaves one entry and unblocking someone not listed is harmless.
    Json resto = Json::array();
    for (const auto& b : c.bloqueados)
      if (b.value("id", Json()) != jogador) resto.push_back(b);
    if (corpo.value("bloquear", false)) resto.push_back({{"id", jogador}, {"nome", nullptr}});
    c.bloqueados = std::move(resto);
    return Resposta::de(Json::object());
  }
  // "/api/conta/apagar": the token is no longer valid; the next account comes from "/api/conta".
  c.apagada = true;
  // The account stays in the map marked as deleted; if it were erased, the same token would get a
  // new account on its next request.
  return Resposta::de(Json::object());
}

}  // namespace skirmara::teste
