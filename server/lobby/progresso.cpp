/*
 * Keeps the daily missions, the account XP and the season pass in step with the clock and pays out
 * their rewards. A request enters through tratar, which opens one transaction per action; inside
 * it _preparar first brings the player's rows to the current day and season, and only then are
 * missions or tiers read, changed or paid. Mission requests answer with the whole state built by
 * _resposta, a tier claim with just its gain. contarPartida and completarPerfil do the same work
 * inside a transaction the caller already holds. Stored missions name their kind by its index in
 * _regras.tipos, so reordering that list changes what existing rows mean.
 */
#include "lobby/progresso.h"

#include <algorithm>
#include <chrono>

#include "lobby/contas.h"
#include "lobby/economia.h"
#include "logic/json/analisar.h"

namespace skirmara::lobby {

namespace {

using Json = nlohmann::json;
namespace api = protocolo::api;

namespace textos {
constexpr const char* pedido = "Invalid request.";
constexpr const char* semMissao = "No such mission today.";
constexpr const char* jaReclamada = "Already claimed.";
constexpr const char* porFazer = "This mission is not done yet.";
constexpr const char* trocaUsada = "You already used today's free reroll.";
constexpr const char* trocaFeita = "A finished mission cannot be rerolled.";
constexpr const char* semTier = "No such tier.";
constexpr const char* tierFechado = "You have not reached this tier yet.";
}  // namespace textos

// Whole UTC days since the epoch: 86'399'999 gives 0 and 86'400'000 gives 1. Stored days are
// compared with this number, so missions and the reroll turn over at UTC midnight.
std::int64_t dia(std::int64_t ms) {
  return ms / 86'400'000;
}

// The season (a UTC month, counted from year 0) and when it ends, in epoch milliseconds.
std::pair<std::int64_t, std::int64_t> temporada(std::int64_t ms) {
  using namespace std::chrono;
  const sys_days d = floor<days>(sys_time<milliseconds>(milliseconds(ms)));
  const year_month_day ymd{d};
  // The trailing - 1 makes months run on without a gap across years: December 2024 is 24299 and
  // January 2025 is 24300.
  const std::int64_t numero = static_cast<std::int64_t>(static_cast<int>(ymd.year())) * 12 +
                              static_cast<std::int64_t>(static_cast<unsigned>(ymd.month())) - 1;
  // Adding to a year_month carries December into January of the next year. The end is the first
  // instant of that next month, so it no longer belongs to the season.
  const year_month seguinte = ymd.year() / ymd.month() + months(1);
  const sys_days fim{seguinte / 1};
  return {numero, duration_cast<milliseconds>(fim.time_since_epoch()).count()};
}

// A mission slot as the request names it: ours are small integers, sent as a number or its text.
std::optional<std::int64_t> slotDe(const std::optional<SlotMissao>& s) {
  if (!s) return std::nullopt;
  if (const auto* n = std::get_if<std::int64_t>(&s->valor)) return *n;
  const std::string& t = std::get<std::string>(s->valor);
  // At most nine characters, all digits, means stoll below can neither overflow nor throw. "007"
  // reads as 7, while "-1", " 2" and an empty text give no slot.
  if (t.empty() || t.size() > 9 ||
      !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::stoll(t);
}

}  // namespace

Progresso::Progresso(Armazem& armazem, RegrasProgresso regras, Relogio agoraMs, Aleatorio aleatorio)
    : _armazem(armazem), _regras(std::move(regras)), _agoraMs(std::move(agoraMs)), _aleatorio(aleatorio) {}

// These are the paths tratar branches on; one listed here without a branch there would end in its
// 404.
bool Progresso::serve(const std::string& caminho) {
  return caminho == api::LerMissoes{}.caminho() || caminho == api::TrocarMissao{}.caminho() ||
         caminho == api::ReclamarMissao{}.caminho() || caminho == api::ReclamarPasse{}.caminho();
}

// Rolls the player over to today and to this season on first use, with no scheduled job. It has to
// run before anything else in a transaction that reads missions or pass XP, or stale rows would be
// counted; a second call on the same day changes nothing.
void Progresso::_preparar(Transacao& t, std::int64_t jogador) {
  const std::int64_t agora = _agoraMs();
  const std::int64_t hoje = dia(agora);
  const std::int64_t estaTemporada = temporada(agora).first;
  // The player's row first: two requests of one player run one after the other on every back end.
  const Linhas l = t.consultar(
      "UPDATE jogadores SET missoes_dia = missoes_dia WHERE id = $1 RETURNING missoes_dia, passe_temporada",
      {jogador});
  if (l.empty()) throw Recusa{404, textos::semMissao};
  // Any difference counts as a new day, not just a later one. The old missions go even if they
  // were finished and unclaimed, which also frees their slot numbers for the new ones.
  if (l[0].inteiro(0) != hoje) {
    t.executar("DELETE FROM missoes WHERE jogador = $1", {jogador});
    std::vector<std::size_t> tipos(_regras.tipos.size());
    for (std::size_t i = 0; i < tipos.size(); ++i) tipos[i] = i;
    // No more missions than there are kinds, so that none is dealt twice; a negative setting deals
    // none.
    const std::size_t n =
        std::min(tipos.size(), static_cast<std::size_t>(std::max(_regras.missoesPorDia, 0)));
    for (std::size_t i = 0; i < n; ++i) {
      // A shuffle that stops after n picks: each step swaps one of the kinds not yet dealt into
      // place i. With 6 kinds and i = 2 the argument is 4, so k falls in 2 to 5, provided nextInt
      // stays below its argument.
      const auto k = i + static_cast<std::size_t>(_aleatorio.nextInt(static_cast<int>(tipos.size() - i)));
      std::swap(tipos[i], tipos[k]);
      const TipoMissao& m = _regras.tipos[tipos[i]];
      // Goal and rewards are copied into the row, so a mission already dealt keeps its terms when
      // the rules change. Slots count from 1.
      t.executar(
          "INSERT INTO missoes (jogador, slot, tipo, progresso, meta, moeda, xp, reclamada) "
          "VALUES ($1, $2, $3, 0, $4, $5, $6, 0)",
          {jogador, static_cast<std::int64_t>(i + 1), static_cast<std::int64_t>(tipos[i]), m.meta, m.moeda,
           m.xp});
    }
    t.executar("UPDATE jogadores SET missoes_dia = $1 WHERE id = $2", {hoje, jogador});
  }
  // A new season empties the claimed tiers and the pass XP together; clearing only one would leave
  // tiers blocked or already reached. The account's own level and xp are left alone.
  if (l[0].inteiro(1) != estaTemporada) {
    t.executar("DELETE FROM passe_reclamados WHERE jogador = $1", {jogador});
    t.executar("UPDATE jogadores SET passe_xp = 0, passe_temporada = $1 WHERE id = $2",
               {estaTemporada, jogador});
  }
}

// Counts the rewards waiting for the player: finished missions not yet claimed, plus pass tiers
// reached but not claimed.
std::int64_t Progresso::_porReclamar(Transacao& t, std::int64_t jogador) {
  const Linhas m = t.consultar(
      "SELECT COUNT(*) FROM missoes WHERE jogador = $1 AND reclamada = 0 AND progresso >= meta", {jogador});
  const Linhas p = t.consultar(
      "SELECT j.passe_xp, (SELECT COUNT(*) FROM passe_reclamados r WHERE r.jogador = j.id) FROM jogadores j "
      "WHERE j.id = $1",
      {jogador});
  if (p.empty()) return m.at(0).inteiro(0);
  // 950 pass XP at 300 a tier reaches 3 tiers; with one claimed, 2 are waiting. The inner max
  // keeps a zero setting from dividing by zero.
  const std::int64_t alcancados = std::min<std::int64_t>(
      p[0].inteiro(0) / std::max<std::int64_t>(_regras.xpPorNivel, 1), _regras.niveisPasse);
  // Claims can outnumber the tiers reached if the XP per tier is raised mid-season; the max keeps
  // that from eating into the mission count.
  return m.at(0).inteiro(0) + std::max<std::int64_t>(alcancados - p[0].inteiro(1), 0);
}

// Only reads, so the caller must have run _preparar in the same transaction, and must have made
// its own changes first for them to show.
api::Missoes Progresso::_resposta(Transacao& t, std::int64_t jogador) {
  const std::int64_t agora = _agoraMs();
  const std::int64_t hoje = dia(agora);
  api::Missoes r;
  RespostaMissoes& d = r.dados;
  const Linhas j =
      t.consultar("SELECT nivel, xp, troca_dia, passe_xp FROM jogadores WHERE id = $1", {jogador});
  if (j.empty()) throw Recusa{404, textos::semMissao};
  d.nivel = {j[0].inteiro(0), j[0].inteiro(1), xpParaSubir(j[0].inteiro(0))};
  // The next UTC midnight, the same moment at which dia changes value and _preparar deals again.
  d.renovaEm = (hoje + 1) * 86'400'000;
  d.trocaDisponivel = j[0].inteiro(2) != hoje;
  for (const Linha& m : t.consultar("SELECT slot, tipo, progresso, meta, moeda, xp, reclamada FROM missoes "
                                    "WHERE jogador = $1 ORDER BY slot",
                                    {jogador})) {
    Missao x;
    x.slot = SlotMissao{m.inteiro(0)};
    const auto tipo = static_cast<std::size_t>(m.inteiro(1));
    // A stored index can lie past the end of the list once the rules have fewer kinds; such a
    // mission is still shown, under a neutral name.
    x.nome = tipo < _regras.tipos.size() ? _regras.tipos[tipo].nome : "Mission";
    x.progresso = m.inteiro(2);
    x.meta = m.inteiro(3);
    x.feita = x.progresso >= x.meta;
    x.moeda = m.inteiro(4);
    x.xp = m.inteiro(5);
    x.reclamada = m.inteiro(6) != 0;
    d.missoes.push_back(std::move(x));
  }
  const std::int64_t passeXp = j[0].inteiro(3);
  const std::int64_t porNivel = std::max<std::int64_t>(_regras.xpPorNivel, 1);
  Passe& p = d.passe;
  p.niveis = _regras.niveisPasse;
  p.xpPorNivel = porNivel;
  // 950 XP at 300 a tier shows tier 3 with 50 towards the next. From 9000 XP on, with 30 tiers, it
  // stays at tier 30 with 0, since there is no next tier to fill.
  p.nivel = std::min<std::int64_t>(passeXp / porNivel, p.niveis);
  p.xpNivel = p.nivel < p.niveis ? passeXp % porNivel : 0;
  p.acabaEm = temporada(agora).second;
  // Indexed by tier number, so entry 0 stays unused. Claimed tiers outside the present range are
  // skipped below, as they would index past the end.
  std::vector<bool> reclamados(static_cast<std::size_t>(p.niveis) + 1, false);
  for (const Linha& x : t.consultar("SELECT nivel FROM passe_reclamados WHERE jogador = $1", {jogador}))
    if (x.inteiro(0) >= 1 && x.inteiro(0) <= p.niveis)
      reclamados[static_cast<std::size_t>(x.inteiro(0))] = true;
  for (std::int64_t n = 1; n <= p.niveis; ++n) {
    TierPasse tier;
    tier.nivel = n;
    tier.caixa = _regras.tierCaixa(n);
    // A tier gives either a box or coins. With the default rules tier 4 pays 20 + 4 × 5 = 40 coins
    // and tier 5 gives a box.
    tier.moeda = tier.caixa ? 0 : _regras.moedaTier(n);
    tier.desbloqueado = n <= p.nivel;
    tier.reclamado = reclamados[static_cast<std::size_t>(n)];
    p.tiers.push_back(tier);
  }
  r.nivel = api::NivelRecebido{d.nivel.nivel, true, d.nivel.xp, true, d.nivel.xpProximo};
  r.porReclamar = _porReclamar(t, jogador);
  return r;
}

// Feeds two counters with the same amount: the account xp, kept as the remainder within the
// current level, and passe_xp, a running total for the season. An empty result can mean no such
// player, nothing to add, or XP added without a new level.
std::optional<std::int64_t> Progresso::darXp(Transacao& t, std::int64_t jogador, std::int64_t xp) {
  const Linhas l = t.consultar("SELECT nivel, xp FROM jogadores WHERE id = $1", {jogador});
  if (l.empty() || xp <= 0) return std::nullopt;
  const std::int64_t antes = l[0].inteiro(0);
  std::int64_t nivel = antes;
  std::int64_t dentro = l[0].inteiro(1) + xp;
  // One gain may cross several levels: if two levels in a row needed 100 and 150, then 260 would
  // climb both and leave 10. The loop relies on xpParaSubir being above zero in order to end.
  while (dentro >= xpParaSubir(nivel)) {
    dentro -= xpParaSubir(nivel);
    ++nivel;
  }
  // Level and xp are written as final values worked out from the read above, so two gains at once
  // could overwrite each other. The callers here run _preparar first, whose update of the player's
  // row makes them take turns.
  t.executar("UPDATE jogadores SET nivel = $1, xp = $2, passe_xp = passe_xp + $3 WHERE id = $4",
             {nivel, dentro, xp, jogador});
  if (nivel == antes) return std::nullopt;
  return nivel;
}

// Rolls the day over first, so a match reported after midnight counts towards the new missions and
// not the old ones. Its writes belong to the caller's transaction and stand or fall with it.
ContagemProgresso Progresso::contarPartida(Transacao& t, std::int64_t jogador, const ResultadoPartida& r) {
  _preparar(t, jogador);
  ContagemProgresso c;
  for (const Linha& m : t.consultar(
           "SELECT slot, tipo, progresso, meta, reclamada FROM missoes WHERE jogador = $1 ORDER BY slot",
           {jogador})) {
    const auto tipo = static_cast<std::size_t>(m.inteiro(1));
    // The kind decides what to count, so a row whose kind is no longer in the rules makes no
    // progress.
    if (tipo >= _regras.tipos.size()) continue;
    std::int64_t mais = 0;
    switch (_regras.tipos[tipo].conta) {
      case TipoMissao::Conta::partidas:
        mais = 1;
        break;
      case TipoMissao::Conta::vitorias:
        mais = r.vitoria ? 1 : 0;
        break;
      case TipoMissao::Conta::abates:
        mais = std::max(r.abates, 0);
        break;
      case TipoMissao::Conta::dano:
        mais = std::max(r.dano, 0);
        break;
    }
    if (mais > 0) {
      // Progress stops at the goal: 8 of 10 kills plus 5 more is stored as 10, not 13. Claimed
      // missions are left untouched.
      t.executar(
          "UPDATE missoes SET progresso = CASE WHEN progresso + $1 > meta THEN meta ELSE progresso + $1 END "
          "WHERE jogador = $2 AND slot = $3 AND reclamada = 0",
          {mais, jogador, m.inteiro(0)});
      const std::int64_t antes = m.inteiro(2);
      const std::int64_t meta = m.inteiro(3);
      // Names a mission only when this match took it over the goal. One that stood at 10 of 10
      // beforehand has antes equal to meta and is not announced again.
      if (m.inteiro(4) == 0 && antes < meta && antes + mais >= meta)
        c.missoesCompletas.push_back(_regras.tipos[tipo].nome);
    }
  }
  c.xp = _regras.xpPartida + (r.vitoria ? _regras.xpVitoria : 0);
  c.subiuNivel = darXp(t, jogador, c.xp).has_value();
  // Read back because darXp returns a level only when it rose, while the end screen shows it
  // either way.
  const Linhas n = t.consultar("SELECT nivel FROM jogadores WHERE id = $1", {jogador});
  if (!n.empty()) c.nivel = n[0].inteiro(0);
  return c;
}

// _preparar runs first so that the count leaves out yesterday's missions and last season's tiers.
// Reading a profile may therefore write to the database.
void Progresso::completarPerfil(Transacao& t, std::int64_t jogador, api::Perfil& p) {
  _preparar(t, jogador);
  p.porReclamar = _porReclamar(t, jogador);
}

// Malformed bodies are answered before a transaction is opened. Refusals found inside one are
// thrown as Recusa, which leaves the transaction early and becomes the HTTP answer in the catch at
// the end; other exceptions pass to the caller.
RespostaHttp Progresso::tratar(const PedidoHttp& pedido, const Json& corpo, std::int64_t jogador) {
  const std::string& c = pedido.caminho;
  const std::int64_t hoje = dia(_agoraMs());
  try {
    if (c == api::LerMissoes{}.caminho()) {
      const auto r = emTransacao(_armazem, [&](Transacao& t) {
        _preparar(t, jogador);
        return _resposta(t, jogador);
      });
      return ok(r.toJson());
    }
    if (c == api::TrocarMissao{}.caminho()) {
      const auto p = api::TrocarMissao::de(corpo);
      const auto slot = p ? slotDe(p->missao) : std::nullopt;
      if (!slot) return respostaErro(400, textos::pedido);
      const auto r = emTransacao(_armazem, [&](Transacao& t) {
        _preparar(t, jogador);
        const Linhas atuais = t.consultar(
            "SELECT slot, tipo, progresso, meta, reclamada FROM missoes WHERE jogador = $1", {jogador});
        // Kinds that none of the player's current missions use, the one being rerolled included,
        // so a reroll brings something new. With 6 kinds and 3 missions, 3 remain to draw from.
        std::vector<std::size_t> livres;
        const Linha* esta = nullptr;
        for (std::size_t k = 0; k < _regras.tipos.size(); ++k) {
          bool usado = false;
          for (const Linha& a : atuais) usado = usado || static_cast<std::size_t>(a.inteiro(1)) == k;
          if (!usado) livres.push_back(k);
        }
        for (const Linha& a : atuais)
          if (a.inteiro(0) == *slot) esta = &a;
        if (!esta) throw Recusa{404, textos::semMissao};
        if (esta->inteiro(4) != 0 || esta->inteiro(2) >= esta->inteiro(3))
          throw Recusa{409, textos::trocaFeita};
        // The row count decides: of two rerolls at once, one finds the day's reroll taken.
        if (t.executar("UPDATE jogadores SET troca_dia = $1 WHERE id = $2 AND troca_dia <> $1",
                       {hoje, jogador}) != 1)
          throw Recusa{409, textos::trocaUsada};
        // With every kind in use, for instance 3 kinds and 3 missions, the mission keeps its own
        // kind and starts again from 0; the day's reroll is spent all the same.
        if (livres.empty()) livres.push_back(static_cast<std::size_t>(esta->inteiro(1)));
        const std::size_t novo =
            livres[static_cast<std::size_t>(_aleatorio.nextInt(static_cast<int>(livres.size())))];
        const TipoMissao& m = _regras.tipos[novo];
        t.executar(
            "UPDATE missoes SET tipo = $1, progresso = 0, meta = $2, moeda = $3, xp = $4 "
            "WHERE jogador = $5 AND slot = $6",
            {static_cast<std::int64_t>(novo), m.meta, m.moeda, m.xp, jogador, *slot});
        return _resposta(t, jogador);
      });
      return ok(r.toJson());
    }
    if (c == api::ReclamarMissao{}.caminho()) {
      const auto p = api::ReclamarMissao::de(corpo);
      const auto slot = p ? slotDe(p->missao) : std::nullopt;
      if (!slot) return respostaErro(400, textos::pedido);
      const auto r = emTransacao(_armazem, [&](Transacao& t) {
        _preparar(t, jogador);
        const Linhas l = t.consultar(
            "SELECT progresso, meta, moeda, xp, reclamada FROM missoes WHERE jogador = $1 AND slot = $2",
            {jogador, *slot});
        if (l.empty()) throw Recusa{404, textos::semMissao};
        if (l[0].inteiro(4) != 0) throw Recusa{409, textos::jaReclamada};
        if (l[0].inteiro(0) < l[0].inteiro(1)) throw Recusa{409, textos::porFazer};
        // The checks above choose the right message; this update decides. Its conditions repeat
        // them, so of two claims racing for one mission only one changes a row and goes on to the
        // payment.
        if (t.executar(
                "UPDATE missoes SET reclamada = 1 WHERE jogador = $1 AND slot = $2 AND reclamada = 0 AND "
                "progresso >= meta",
                {jogador, *slot}) != 1)
          throw Recusa{409, textos::jaReclamada};
        api::MissaoReclamada m;
        m.ganho.moeda = l[0].inteiro(2);
        m.ganho.xp = l[0].inteiro(3);
        t.executar("UPDATE jogadores SET moeda = moeda + $1 WHERE id = $2", {m.ganho.moeda, jogador});
        m.ganho.novoNivel = darXp(t, jogador, m.ganho.xp);
        // Built after the coins and XP are added, so the answer already shows the new level, any
        // pass tier just reached and the mission as claimed.
        m.missoes = _resposta(t, jogador);
        return m;
      });
      return ok(r.toJson());
    }
    if (c == api::ReclamarPasse{}.caminho()) {
      const auto p = api::ReclamarPasse::de(corpo);
      if (!p) return respostaErro(400, textos::pedido);
      if (p->nivel < 1 || p->nivel > _regras.niveisPasse) return respostaErro(404, textos::semTier);
      const std::int64_t agora = _agoraMs();
      const auto r = emTransacao(_armazem, [&](Transacao& t) {
        _preparar(t, jogador);
        const Linhas l =
            t.consultar("SELECT passe_xp, passe_temporada FROM jogadores WHERE id = $1", {jogador});
        // Tier 4 at 300 XP a tier needs 1200. _preparar has already zeroed the XP of a past
        // season, so its tiers cannot be claimed late.
        if (l.at(0).inteiro(0) / std::max<std::int64_t>(_regras.xpPorNivel, 1) < p->nivel)
          throw Recusa{409, textos::tierFechado};
        // The key decides: a tier claimed twice at once inserts one row.
        if (t.executar("INSERT INTO passe_reclamados (jogador, temporada, nivel) VALUES ($1, $2, $3) "
                       "ON CONFLICT DO NOTHING",
                       {jogador, l[0].inteiro(1), p->nivel}) != 1)
          throw Recusa{409, textos::jaReclamada};
        api::PasseReclamado g;
        g.caixa = _regras.tierCaixa(p->nivel);
        // The claim row and its reward are written in the same transaction, so a tier is not
        // marked as claimed without the box or coins being paid.
        if (g.caixa) {
          t.executar("INSERT INTO caixas (jogador, estado, ganha) VALUES ($1, 'fechada', $2)",
                     {jogador, agora});
        } else {
          g.moeda = _regras.moedaTier(p->nivel);
          t.executar("UPDATE jogadores SET moeda = moeda + $1 WHERE id = $2", {g.moeda, jogador});
        }
        return g;
      });
      return ok(r.toJson());
    }
  } catch (const Recusa& r) {
    return respostaErro(r.estado, r.texto);
  }
  return respostaErro(404, "Not found.");
}

}  // namespace skirmara::lobby
