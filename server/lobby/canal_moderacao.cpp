/*
 * Stores player reports and each player's block list. The two writing methods run their checks and
 * their write in one Armazem transaction and throw Recusa from inside it before anything is
 * written. Repeating a report or a block finds the existing row and returns quietly. The rows kept
 * in bloqueios are what Clas reads to filter the clan history and to pick who receives a chat
 * message.
 */
#include "lobby/canal_moderacao.h"

#include "lobby/cla.h"

namespace skirmara::lobby {

namespace api = protocolo::api;

Moderacao::Moderacao(Armazem& armazem, std::function<std::int64_t()> agoraMs)
    : _armazem(armazem), _agoraMs(std::move(agoraMs)) {}

void Moderacao::denunciar(std::int64_t jogador, const api::Denunciar& p) {
  const std::int64_t agora = _agoraMs();
  _armazem.transacao([&](Transacao& t) {
    // A message is reported with a copy of its text, and only from inside its clan.
    Valor copia = nullptr;
    if (p.tipo == "mensagem") {
      // The join ties the message's clan to the reporter's own membership, so an unknown id and
      // another clan's message get the same 404.
      const Linhas m = t.consultar(
          "SELECT x.texto FROM mensagens_cla x JOIN membros_cla m ON m.cla = x.cla "
          "WHERE x.id = $1 AND m.jogador = $2",
          {p.alvo, jogador});
      if (m.empty()) throw Recusa{404, "That message is not there any more."};
      // The copy outlives the message, which Clas::escrever deletes once the clan's history grows.
      copia = m[0].texto(0);
    } else {
      // Any other tipo takes alvo as a player id.
      if (p.alvo == jogador) throw Recusa{400, "You cannot report yourself."};
      if (t.consultar("SELECT 1 FROM jogadores WHERE id = $1", {p.alvo}).empty())
        throw Recusa{404, "That player does not exist any more."};
    }
    // The same report twice counts once.
    if (!t.consultar("SELECT 1 FROM denuncias WHERE autor = $1 AND tipo = $2 AND alvo = $3",
                     {jogador, p.tipo, p.alvo})
             .empty())
      return;
    t.executar(
        "INSERT INTO denuncias (autor, tipo, alvo, motivo, texto, criado) VALUES ($1, $2, $3, $4, $5, $6)",
        {jogador, p.tipo, p.alvo, p.motivo, copia, agora});
  });
}

void Moderacao::bloquear(std::int64_t jogador, const api::Bloquear& p) {
  const std::int64_t agora = _agoraMs();
  _armazem.transacao([&](Transacao& t) {
    if (!p.bloquear) {
      // Unblocking someone who is not blocked deletes no row and is not an error.
      t.executar("DELETE FROM bloqueios WHERE jogador = $1 AND bloqueado = $2", {jogador, p.jogador});
      return;
    }
    if (p.jogador == jogador) throw Recusa{400, "You cannot block yourself."};
    if (t.consultar("SELECT 1 FROM jogadores WHERE id = $1", {p.jogador}).empty())
      throw Recusa{404, "That player does not exist any more."};
    if (!t.consultar("SELECT 1 FROM bloqueios WHERE jogador = $1 AND bloqueado = $2", {jogador, p.jogador})
             .empty())
      return;
    // Counted after the duplicate check, so blocking the same player again succeeds even with a
    // full list.
    const std::int64_t n =
        t.consultar("SELECT COUNT(*) FROM bloqueios WHERE jogador = $1", {jogador}).at(0).inteiro(0);
    if (n >= static_cast<std::int64_t>(conta::maxBloqueados))
      throw Recusa{409, "You have blocked too many players. Unblock some first."};
    t.executar("INSERT INTO bloqueios (jogador, bloqueado, criado) VALUES ($1, $2, $3)",
               {jogador, p.jogador, agora});
  });
}

api::ListaBloqueados Moderacao::bloqueados(std::int64_t jogador) {
  const Linhas l = emTransacao(_armazem, [&](Transacao& t) {
    return t.consultar(
        "SELECT j.id, j.nome FROM bloqueios b JOIN jogadores j ON j.id = b.bloqueado WHERE b.jogador = $1 "
        "ORDER BY b.criado, j.id",
        {jogador});
  });
  api::ListaBloqueados r;
  // A player without a name is shown by id: id 7 gives "Player7".
  for (const Linha& x : l)
    r.bloqueados.push_back(
        {x.inteiro(0), x.textoOuNada(1).value_or("Player" + std::to_string(x.inteiro(0)))});
  return r;
}

}  // namespace skirmara::lobby
