// The boxes endpoints of the test lobby.
#include "support/lobby_caixas.h"

namespace skirmara::teste {

// Answers the profile, info, box list and box opening requests from the public fields, which a
// test may change between requests. Opening edits the box in `caixas`, and the profile's closed
// count is worked out from that same list at each read, so the answers agree with each other. The
// handler holds `this`, so the object has to live as long as the lobby may call it.
LobbyCaixas::LobbyCaixas(LobbyTeste& lobby) {
  lobby.setManipulador([this](const PedidoGravado& p) { return _responder(p); });
}

nlohmann::json LobbyCaixas::caixa(std::int64_t id, std::int64_t ganha, std::optional<std::int64_t> item) {
  nlohmann::json c = {{"id", id}, {"estado", item ? "aberta" : "fechada"}, {"ganha", ganha}};
  c["item"] = item ? nlohmann::json(*item) : nlohmann::json(nullptr);
  return c;
}

// Each chance table adds up to 100: 20 + 30 + 45 + 5 for the categories, 55 + 25 + 12 + 5 + 2.5 +
// 0.5 for the rarities.
nlohmann::ordered_json LobbyCaixas::infoCompleta() {
  return {{"regras", {{"partidasPorCaixa", 3}, {"minAbates", 2}, {"minDano", 100}, {"caixasPorDia", 2}}},
          {"caixa",
           {{"categoria", {{"personagem", 20}, {"arma", 30}, {"peca", 45}, {"cosmetico", 5}}},
            {"raridade",
             {{"Common", 55},
              {"Uncommon", 25},
              {"Rare", 12},
              {"Super Rare", 5},
              {"Epic", 2.5},
              {"Legendary", 0.5}}}}}};
}

nlohmann::json LobbyCaixas::_perfil() const {
  nlohmann::json p = perfil;
  int fechadas = 0;
  for (const auto& c : caixas)
    if (c.is_object() && c.value("estado", "") == "fechada") ++fechadas;
  // A test may set a profile without "caixas" or with another type there; indexing by key into a
  // number or text would throw.
  if (!p.contains("caixas") || !p["caixas"].is_object()) p["caixas"] = nlohmann::json::object();
  p["caixas"]["fechadas"] = fechadas;
  return p;
}

std::optional<Resposta> LobbyCaixas::_responder(const PedidoGravado& p) {
  const bool get = p.metodo == "GET";
  const bool conhecido =
      (get && (p.caminho == QLatin1String("/api/eu") || p.caminho == QLatin1String("/api/caixas") ||
               p.caminho == QLatin1String("/api/info"))) ||
      (!get && p.caminho == QLatin1String("/api/caixas/abrir"));
  // Decided before the sign-in check, so a path not handled here does not get a 401 from this
  // handler.
  if (!conhecido) return std::nullopt;
  if (!p.cabecalho("authorization")) return Resposta::de({{"erro", "Sign in first."}}, 401);

  if (p.caminho == QLatin1String("/api/eu")) return Resposta::de(_perfil());
  if (p.caminho == QLatin1String("/api/info")) return Resposta{200, QByteArray::fromStdString(info.dump())};
  if (p.caminho == QLatin1String("/api/caixas")) {
    if (falhaLista) return *falhaLista;
    return Resposta::de({{"caixas", caixas}});
  }

  // Opening.
  if (falhaAbrir) return falhaAbrir;
  const nlohmann::json corpo = p.json();
  // Stays null for a body without an id; the loop then skips every box and the answer is 404.
  const nlohmann::json* id = corpo.is_object() && corpo.contains("id") ? &corpo["id"] : nullptr;
  for (auto& c : caixas) {
    if (!id || !c.is_object() || c.value("id", nlohmann::json()) != *id) continue;
    if (c.value("estado", "") != "fechada") return Resposta::de({{"erro", "This box is already open."}}, 400);
    c["estado"] = "aberta";
    c["item"] = proximoModelo;
    // The item's id derives from the box's: box 5 gives item 905. The box is already changed here,
    // so a list read during the delay shows it open.
    Resposta r = Resposta::de({{"item", {{"id", 900 + c.value("id", 0)}, {"modelo", proximoModelo}}}});
    r.atrasoMs = atrasoAbrirMs;
    return r;
  }
  return Resposta::de({{"erro", "No such box."}}, 404);
}

}  // namespace skirmara::teste
