/*
 * Manages player accounts: creation with starting goods, login by token, the profile, bans,
 * deletion and short-lived tickets. Tokens and tickets work alike: the random value is returned
 * once to the caller, only its SHA-256 hash is stored, and a later lookup hashes what it is given.
 * A token stays valid across uses, while a ticket is deleted by the first one. Deleting or banning
 * a player also closes their channel through eventos, when it is set.
 */
#include "lobby/contas.h"

#include <algorithm>

#include "lobby/canal.h"
#include "lobby/segredos.h"
#include "logic/catalogo.h"
#include "logic/json/analisar.h"

namespace skirmara::lobby {

namespace {

using Json = nlohmann::json;

std::int64_t i64(int v) {
  return v;
}

}  // namespace

RegrasConta RegrasConta::padrao() {
  RegrasConta r;
  // The first common card of a character, a weapon and one piece of gear: enough to try the loadout
  // slots, the market and burning without giving an edge.
  const std::string lugares[] = {"personagem", "arma", "helmet"};
  // Takes the first raridade 1 card of each place in catalogue order, so reordering the catalogue
  // can change the starting items. A place with no such card adds nothing.
  for (const std::string& lugar : lugares) {
    for (const Carta& c : catalogo::cartas()) {
      if (c.raridade == 1 && c.lugar == lugar) {
        r.itensIniciais.push_back(c.id);
        break;
      }
    }
  }
  return r;
}

// Level 7 needs 700. Levels below 1 count as 1, and from level 10,000 the cost stays at 1,000,000,
// so the product cannot overflow.
std::int64_t xpParaSubir(std::int64_t nivel) {
  return 100 * std::clamp<std::int64_t>(nivel, 1, 10'000);
}

// An empty name passes the character test, since all_of is true on nothing, and is refused by the
// length test.
std::optional<std::string> erroNome(std::string_view nome) {
  const bool caracteresBons = std::all_of(nome.begin(), nome.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
  if (nome.size() < 3 || nome.size() > 16 || !caracteresBons)
    return "Names have 3 to 16 letters, numbers or _.";
  return std::nullopt;
}

Contas::Contas(Armazem& armazem, RegrasConta regras, Relogio agora)
    : _armazem(armazem), _regras(std::move(regras)), _agora(std::move(agora)) {}

std::string Contas::criar() {
  // Only the hash reaches the database, so a lost token cannot be read back from it.
  std::string token = tokenAleatorio();
  const std::string hash = sha256Hex(token);
  const std::int64_t agora = _agora();
  _armazem.transacao([&](Transacao& t) {
    // caixas_fechadas is a count kept beside the caixas rows. Both come from caixasIniciais here
    // and must agree.
    const Linhas l = t.consultar(
        "INSERT INTO jogadores (token_hash, criado, moeda, caixas_fechadas) VALUES ($1, $2, $3, $4) "
        "RETURNING id",
        {hash, agora, _regras.moedaInicial, i64(_regras.caixasIniciais)});
    const std::int64_t id = l.at(0).inteiro(0);
    for (int modelo : _regras.itensIniciais)
      t.executar("INSERT INTO itens (jogador, modelo, criado) VALUES ($1, $2, $3)", {id, i64(modelo), agora});
    // ganha is stored as the clock value times 1000, unlike criado, which takes it as it is.
    for (int i = 0; i < _regras.caixasIniciais; ++i)
      t.executar("INSERT INTO caixas (jogador, estado, ganha) VALUES ($1, 'fechada', $2)",
                 {id, agora * 1000});
  });
  return token;
}

std::optional<Autenticado> Contas::autenticar(std::string_view token) {
  // Absurd lengths are turned away before any hashing or query.
  if (token.empty() || token.size() > 4096) return std::nullopt;
  const std::string hash = sha256Hex(token);
  return emTransacao(_armazem, [&](Transacao& t) -> std::optional<Autenticado> {
    const Linhas l = t.consultar("SELECT id, banido FROM jogadores WHERE token_hash = $1", {hash});
    if (l.empty()) return std::nullopt;
    // A banned player is still identified. The flag is handed to the caller, who decides what to
    // refuse.
    return Autenticado{l[0].inteiro(0), l[0].inteiro(1) != 0};
  });
}

protocolo::api::Perfil Contas::perfil(std::int64_t jogador) {
  protocolo::api::Perfil p;
  _armazem.transacao([&](Transacao& t) {
    const Linhas l = t.consultar(
        "SELECT nome, termos, nivel, xp, moeda, caixas_fechadas, caixas_progresso, caixas_hoje, partidas, "
        "vitorias, abates, mortes, cos FROM jogadores WHERE id = $1",
        {jogador});
    if (l.empty()) throw ErroArmazem("no player " + std::to_string(jogador));
    _lerPerfil(l[0], jogador, p);
    // The optional hook runs last, in the same transaction, so it sees the basic fields already
    // filled and reads consistent data.
    if (completarPerfil) completarPerfil(t, jogador, p);
  });
  return p;
}

// Reads columns by position, so the order must match the SELECT in perfil. A column added in the
// middle there shifts the indexes here.
void Contas::_lerPerfil(const Linha& r, std::int64_t jogador, protocolo::api::Perfil& p) const {
  p.id = jogador;
  p.nome = r.textoOuNada(0).value_or("Player" + std::to_string(jogador));
  // A player who accepted version 2 shows as not accepted once versaoTermos is 3.
  p.termos = r.inteiro(1) >= _regras.versaoTermos;
  p.versaoTermos = _regras.versaoTermos;
  p.nivel = r.inteiro(2);
  p.xp = r.inteiro(3);
  p.xpProximo = xpParaSubir(p.nivel);
  p.moeda = r.inteiro(4);
  p.caixas.fechadas = static_cast<int>(r.inteiro(5));
  p.caixas.progresso = static_cast<int>(r.inteiro(6));
  p.caixas.hoje = static_cast<int>(r.inteiro(7));
  p.stats = {r.inteiro(8), r.inteiro(9), r.inteiro(10), r.inteiro(11)};
  if (auto cos = r.textoOuNada(12)) {
    if (auto v = json::analisar(*cos)) p.cos = Cosmetico::fromJson(*v);
    // Follows the parsed value, not the column: stored text that cannot be parsed leaves it false.
    p.temCos = p.cos.has_value();
  }
}

bool Contas::aceitarTermos(std::int64_t jogador, int versao) {
  // Only the current version can be accepted. An older or newer one returns false and writes
  // nothing.
  if (versao != _regras.versaoTermos) return false;
  _armazem.transacao([&](Transacao& t) {
    t.executar("UPDATE jogadores SET termos = $1 WHERE id = $2", {i64(versao), jogador});
  });
  return true;
}

void Contas::mudarNome(std::int64_t jogador, const std::string& nome) {
  _armazem.transacao([&](Transacao& t) {
    t.executar("UPDATE jogadores SET nome = $1 WHERE id = $2", {nome, jogador});
  });
}

void Contas::guardarCos(std::int64_t jogador, const Cosmetico& cos) {
  const std::string texto = cos.toJson().dump();
  _armazem.transacao([&](Transacao& t) {
    t.executar("UPDATE jogadores SET cos = $1 WHERE id = $2", {texto, jogador});
  });
}

void Contas::apagar(std::int64_t jogador) {
  _armazem.transacao([&](Transacao& t) {
    // Explicit rather than trusting every back end's cascade setting.
    t.executar("DELETE FROM bilhetes WHERE jogador = $1", {jogador});
    t.executar("DELETE FROM anuncios WHERE vendedor = $1", {jogador});
    t.executar("DELETE FROM lugares WHERE jogador = $1", {jogador});
    t.executar("DELETE FROM caixas WHERE jogador = $1", {jogador});
    t.executar("DELETE FROM missoes WHERE jogador = $1", {jogador});
    t.executar("DELETE FROM passe_reclamados WHERE jogador = $1", {jogador});
    t.executar("DELETE FROM itens WHERE jogador = $1", {jogador});
    // The player's row goes after the rows that refer to it, so a foreign key from those tables
    // does not stop the delete.
    t.executar("DELETE FROM jogadores WHERE id = $1", {jogador});
    if (eventos) eventos->fecharCanal(t, jogador, 1000);
  });
}

void Contas::banir(std::int64_t jogador, bool banido) {
  _armazem.transacao([&](Transacao& t) {
    t.executar("UPDATE jogadores SET banido = $1 WHERE id = $2", {i64(banido ? 1 : 0), jogador});
    // Drops tickets issued before the ban, which consumirBilhete would otherwise still accept, as
    // it does not look at banido. Lifting a ban only changes the flag.
    if (banido) t.executar("DELETE FROM bilhetes WHERE jogador = $1", {jogador});
    if (banido && eventos) eventos->fecharCanal(t, jogador, fecho::banido);
  });
}

std::string Contas::bilhete(std::int64_t jogador) {
  std::string bilhete = tokenAleatorio();
  const std::string hash = sha256Hex(bilhete);
  const std::int64_t agora = _agora();
  // count() drops the duration's unit, so validadeBilhete and _agora() must use the same one.
  const std::int64_t expira = agora + _regras.validadeBilhete.count();
  _armazem.transacao([&](Transacao& t) {
    // Clears the expired tickets of all players, so unused ones do not pile up.
    t.executar("DELETE FROM bilhetes WHERE expira <= $1", {agora});
    t.executar("INSERT INTO bilhetes (hash, jogador, expira) VALUES ($1, $2, $3)", {hash, jogador, expira});
  });
  return bilhete;
}

std::optional<std::int64_t> Contas::consumirBilhete(std::string_view bilhete) {
  if (bilhete.empty() || bilhete.size() > 256) return std::nullopt;
  const std::string hash = sha256Hex(bilhete);
  const std::int64_t agora = _agora();
  return emTransacao(_armazem, [&](Transacao& t) -> std::optional<std::int64_t> {
    // Finding and deleting in one statement makes the ticket single use: of two calls with the
    // same ticket, only one gets the row. An expired ticket is removed too, but gives none.
    const Linhas l = t.consultar("DELETE FROM bilhetes WHERE hash = $1 RETURNING jogador, expira", {hash});
    // A ticket is already expired at the exact moment expira, the same bound bilhete uses in its
    // cleanup.
    if (l.empty() || l[0].inteiro(1) <= agora) return std::nullopt;
    return l[0].inteiro(0);
  });
}

std::vector<int> Contas::itens(std::int64_t jogador) {
  const Linhas l = emTransacao(_armazem, [&](Transacao& t) {
    // One entry per item owned, so duplicates of a model appear repeatedly, in id order.
    return t.consultar("SELECT modelo FROM itens WHERE jogador = $1 ORDER BY id", {jogador});
  });
  std::vector<int> r;
  for (const Linha& x : l) r.push_back(static_cast<int>(x.inteiro(0)));
  return r;
}

}  // namespace skirmara::lobby
