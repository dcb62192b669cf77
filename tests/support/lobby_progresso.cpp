// The stateful missions, pass and league endpoints of the test lobby.
#include "support/lobby_progresso.h"

#include <algorithm>

namespace skirmara::teste {

using nlohmann::json;

LobbyProgresso::LobbyProgresso(LobbyTeste& lobby) : _lobby(lobby) {
  liga = {{"nome", "Silver"},     {"rp", 420},        {"posicao", 812}, {"rpMin", 300}, {"proxima", 700},
          {"multiplicador", 1.2}, {"vantagemPct", 90}};
  // The handler holds this object's address, and the destructor removes it so the lobby cannot
  // call into a destroyed model.
  _lobby.setManipulador([this](const PedidoGravado& p) { return _tratar(p); });
}

LobbyProgresso::~LobbyProgresso() {
  _lobby.setManipulador(nullptr);
}

void LobbyProgresso::exemplo(std::int64_t agoraMs) {
  // The missions renew in 5 h 12 min, which is 312 minutes or 18,720,000 ms, and the pass ends in
  // 12 days 3 h, which is 291 hours or 1,047,600,000 ms.
  renovaEm = agoraMs + (5 * 60 + 12) * 60000LL;
  acabaEm = agoraMs + (12 * 24 + 3) * 3600000LL;
  // One mission of each kind: finished and claimable, finished and claimed, and still in progress.
  // porReclamar is not counted from these; a test that needs it sets it.
  missoes = {{1, "Win 2 online matches", 2, 2, true, false, 80, 60},
             {2, "Get 15 kills", 15, 15, true, true, 60, 50},
             {3, "Play 3 Competitive matches", 1, 3, false, false, 100, 80}};
  passeNivel = 5;
  xpNivel = 140;
  // Cleared first so a second call does not double the list. Tiers follow passeNiveis as it stands
  // now: 1 and 2 are claimed, 3 to 5 can be claimed, the rest are locked, and each fifth one is a
  // box. Tier 3 pays 50 + 30 = 80 coins.
  tiers.clear();
  for (int n = 1; n <= passeNiveis; ++n)
    tiers.push_back({n, n % 5 == 0, 50 + 10 * n, n <= passeNivel, n <= 2});
}

// Errors and normal answers of this model all leave through here, so atrasoMs delays both.
Resposta LobbyProgresso::_com(const json& corpo, int estado) const {
  Resposta r = Resposta::de(corpo, estado);
  r.atrasoMs = atrasoMs;
  return r;
}

json LobbyProgresso::respostaMissoes() const {
  json ms = json::array();
  for (const auto& m : missoes)
    ms.push_back({{"slot", m.slot},
                  {"nome", m.nome},
                  {"progresso", m.progresso},
                  {"meta", m.meta},
                  {"feita", m.feita},
                  {"reclamada", m.reclamada},
                  {"moeda", m.moeda},
                  {"xp", m.xp}});
  json ts = json::array();
  for (const auto& t : tiers) {
    json o = {{"nivel", t.nivel},
              {"tipo", t.caixa ? "caixa" : "moeda"},
              {"desbloqueado", t.desbloqueado},
              {"reclamado", t.reclamado}};
    // A box tier carries no "moeda" key at all.
    if (!t.caixa) o["moeda"] = t.moeda;
    ts.push_back(o);
  }
  json r = {{"nivel", {{"nivel", nivel}, {"xp", xp}, {"xpProximo", xpProximo}}},
            {"renovaEm", renovaEm},
            {"trocaDisponivel", trocaDisponivel},
            {"missoes", ms},
            {"porReclamar", porReclamar},
            {"passe",
             {{"tiers", ts},
              {"nivel", passeNivel},
              {"niveis", passeNiveis},
              {"xpNivel", xpNivel},
              {"xpPorNivel", xpPorNivel},
              {"acabaEm", acabaEm}}}};
  // Runs last and on the answer only, so the model's state stays as it was. A claim adds its
  // reward fields afterwards, out of reach of this hook.
  if (ajustarMissoes) ajustarMissoes(r);
  return r;
}

std::optional<Resposta> LobbyProgresso::_tratar(const PedidoGravado& p) {
  const QString& c = p.caminho;
  if (p.metodo == "GET" && c == QLatin1String("/api/missoes")) {
    // The failure repeats on each load until the test sets the status back to 0.
    if (falharMissoes) return _com({{"erro", "Missions are resting."}}, falharMissoes);
    return _com(respostaMissoes());
  }
  if (p.metodo == "GET" && c == QLatin1String("/api/liga")) {
    if (falharLiga) return _com({{"erro", "League is resting."}}, falharLiga);
    return _com({{"liga", liga}, {"ranking", ranking}});
  }
  if (p.metodo != "POST") return std::nullopt;
  const json corpo = p.json();
  if (c == QLatin1String("/api/missoes/reclamar") || c == QLatin1String("/api/missoes/trocar")) {
    // The object and key checks must come before the lookup: a body that is not valid JSON is no
    // object, and reading a missing key of a const object is undefined.
    const json* id = corpo.is_object() && corpo.contains("missao") ? &corpo["missao"] : nullptr;
    auto it = missoes.end();
    if (id && id->is_number_integer())
      it = std::find_if(missoes.begin(), missoes.end(),
                        [&](const MissaoTeste& m) { return m.slot == id->get<int>(); });
    if (it == missoes.end()) return _com({{"erro", "No such mission."}}, 404);
    if (c == QLatin1String("/api/missoes/trocar")) {
      if (!trocaDisponivel) return _com({{"erro", "No reroll left today."}}, 409);
      // Once used, the reroll stays spent until a test sets it again; exemplo does not. The new
      // mission takes the old one's place in the list under a fresh slot, 100 and then 101, so the
      // old slot answers 404.
      trocaDisponivel = false;
      *it = {proximaTroca++, "Deal 2000 damage", 0, 2000, false, false, 70, 50};
      return _com(respostaMissoes());
    }
    if (!it->feita || it->reclamada) return _com({{"erro", "Nothing to claim."}}, 409);
    it->reclamada = true;
    xp += it->xp;
    bool subiu = false;
    // One claim can raise several levels: from level 4 with 120 xp, a mission worth 300 makes 420,
    // which at 200 a level ends at level 6 with 20 left. The check for a positive xpProximo keeps
    // the loop from running forever.
    while (xp >= xpProximo && xpProximo > 0) {
      xp -= xpProximo;
      ++nivel;
      subiu = true;
    }
    // Built after the changes, so the answer already shows the claimed mission and the new level.
    json r = respostaMissoes();
    r["moedaGanha"] = it->moeda;
    r["xpGanho"] = it->xp;
    r["subiuNivel"] = subiu;
    return _com(r);
  }
  if (c == QLatin1String("/api/passe/reclamar")) {
    const int n = corpo.is_object() && corpo.value("nivel", json()).is_number_integer()
                      ? corpo["nivel"].get<int>()
                      : -1;
    // A missing or non-integer level was turned into -1, which matches none of the tiers exemplo
    // makes and so gets the same 409 as a locked or claimed one.
    auto it = std::find_if(tiers.begin(), tiers.end(), [&](const TierTeste& t) { return t.nivel == n; });
    if (it == tiers.end() || !it->desbloqueado || it->reclamado)
      return _com({{"erro", "Nothing to claim."}}, 409);
    it->reclamado = true;
    json rec = it->caixa ? json{{"tipo", "caixa"}} : json{{"tipo", "moeda"}, {"moeda", it->moeda}};
    return _com({{"ok", true}, {"recompensa", rec}});
  }
  return std::nullopt;
}

}  // namespace skirmara::teste
