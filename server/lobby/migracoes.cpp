// The schema's versions. Each migration runs once, in its own transaction with the version bump; a
// released migration is never edited, only followed by a new one. "{chave}" stands for the back end's
// auto-numbered 64-bit key.
#include <string>
#include <vector>

#include "lobby/armazem.h"

namespace skirmara::lobby {

namespace {

struct Migracao {
  int versao;
  std::vector<std::string> comandos;
};

const std::vector<Migracao>& migracoes() {
  static const std::vector<Migracao> lista = {
      {1,
       {
           // A player is an account: its token is known only by its SHA-256 (hex). nome NULL: the default
           // name "Player" + id. termos: the version of the terms accepted, 0 for none. cos: the cosmetic's
           // JSON text, NULL while the server holds none.
           R"sql(
CREATE TABLE jogadores (
  id {chave},
  token_hash TEXT NOT NULL UNIQUE,
  criado BIGINT NOT NULL,
  nome TEXT,
  banido INTEGER NOT NULL DEFAULT 0,
  termos INTEGER NOT NULL DEFAULT 0,
  nivel BIGINT NOT NULL DEFAULT 1,
  xp BIGINT NOT NULL DEFAULT 0,
  moeda BIGINT NOT NULL DEFAULT 0,
  caixas_fechadas INTEGER NOT NULL DEFAULT 0,
  caixas_progresso INTEGER NOT NULL DEFAULT 0,
  caixas_hoje INTEGER NOT NULL DEFAULT 0,
  partidas BIGINT NOT NULL DEFAULT 0,
  vitorias BIGINT NOT NULL DEFAULT 0,
  abates BIGINT NOT NULL DEFAULT 0,
  mortes BIGINT NOT NULL DEFAULT 0,
  cos TEXT))sql",
           // Game items: a copy of a catalogue card (modelo) owned by a player.
           R"sql(
CREATE TABLE itens (
  id {chave},
  jogador BIGINT NOT NULL REFERENCES jogadores (id) ON DELETE CASCADE,
  modelo INTEGER NOT NULL,
  criado BIGINT NOT NULL))sql",
           "CREATE INDEX itens_jogador ON itens (jogador)",
           // One-use tickets for the lobby channel, by SHA-256 (hex), with their expiry in epoch seconds.
           R"sql(
CREATE TABLE bilhetes (
  hash TEXT PRIMARY KEY,
  jogador BIGINT NOT NULL REFERENCES jogadores (id) ON DELETE CASCADE,
  expira BIGINT NOT NULL))sql",
           "CREATE INDEX bilhetes_expira ON bilhetes (expira)",
       }},
      {2,
       {
           // The economy. conjunto_ativo: the loadout set used in matches. rp: league rating points.
           // caixas_dia: the UTC day (epoch days) that caixas_hoje counts.
           "ALTER TABLE jogadores ADD COLUMN conjunto_ativo INTEGER NOT NULL DEFAULT 0",
           "ALTER TABLE jogadores ADD COLUMN rp BIGINT NOT NULL DEFAULT 0",
           "ALTER TABLE jogadores ADD COLUMN caixas_dia BIGINT NOT NULL DEFAULT 0",
           // missoes_dia: the UTC day of the player's missions; troca_dia: the day of the last reroll; the
           // pass's XP counts within season passe_temporada (a UTC month).
           "ALTER TABLE jogadores ADD COLUMN missoes_dia BIGINT NOT NULL DEFAULT -1",
           "ALTER TABLE jogadores ADD COLUMN troca_dia BIGINT NOT NULL DEFAULT -1",
           "ALTER TABLE jogadores ADD COLUMN passe_xp BIGINT NOT NULL DEFAULT 0",
           "ALTER TABLE jogadores ADD COLUMN passe_temporada BIGINT NOT NULL DEFAULT 0",
           "CREATE INDEX jogadores_rp ON jogadores (rp)",
           // A filled loadout slot: origem 'jogo' (ref an item id) or 'nft' (ref a card number); modelo the
           // card number; bloqueado_ate in epoch milliseconds. An empty slot has no row.
           R"sql(
CREATE TABLE lugares (
  jogador BIGINT NOT NULL REFERENCES jogadores (id) ON DELETE CASCADE,
  conjunto INTEGER NOT NULL,
  lugar TEXT NOT NULL,
  origem TEXT NOT NULL,
  ref BIGINT NOT NULL,
  modelo INTEGER NOT NULL,
  bloqueado_ate BIGINT NOT NULL,
  PRIMARY KEY (jogador, conjunto, lugar)))sql",
           "CREATE INDEX lugares_ref ON lugares (ref)",
           // A market listing: one per item at most; the item stays its seller's until it is bought.
           R"sql(
CREATE TABLE anuncios (
  id {chave},
  item BIGINT NOT NULL UNIQUE REFERENCES itens (id) ON DELETE CASCADE,
  vendedor BIGINT NOT NULL REFERENCES jogadores (id) ON DELETE CASCADE,
  preco BIGINT NOT NULL,
  criado BIGINT NOT NULL))sql",
           "CREATE INDEX anuncios_vendedor ON anuncios (vendedor)",
           // Boxes: estado 'fechada' or 'aberta'; item the card number it gave; ganha in epoch milliseconds.
           R"sql(
CREATE TABLE caixas (
  id {chave},
  jogador BIGINT NOT NULL REFERENCES jogadores (id) ON DELETE CASCADE,
  estado TEXT NOT NULL,
  item INTEGER,
  ganha BIGINT NOT NULL))sql",
           "CREATE INDEX caixas_jogador ON caixas (jogador)",
           // The day's missions: what the kind (tipo) asks and pays is copied, so a change of the rules
           // never changes a mission already given.
           R"sql(
CREATE TABLE missoes (
  jogador BIGINT NOT NULL REFERENCES jogadores (id) ON DELETE CASCADE,
  slot INTEGER NOT NULL,
  tipo INTEGER NOT NULL,
  progresso BIGINT NOT NULL,
  meta BIGINT NOT NULL,
  moeda BIGINT NOT NULL,
  xp BIGINT NOT NULL,
  reclamada INTEGER NOT NULL,
  PRIMARY KEY (jogador, slot)))sql",
           R"sql(
CREATE TABLE passe_reclamados (
  jogador BIGINT NOT NULL REFERENCES jogadores (id) ON DELETE CASCADE,
  temporada BIGINT NOT NULL,
  nivel INTEGER NOT NULL,
  PRIMARY KEY (jogador, temporada, nivel)))sql",
           // Until now a new account's box was only a count; it becomes a box of its own.
           R"sql(
INSERT INTO caixas (jogador, estado, ganha)
SELECT id, 'fechada', criado * 1000 FROM jogadores WHERE caixas_fechadas > 0)sql",
       }},
      // Clans, their chat, blocks and reports. Touches only version 1's players, so it runs after any
      // migration between them. nome_chave: the name in lower case, unique as names are compared.
      {3,
       {
           R"sql(
CREATE TABLE clas (
  id {chave},
  nome TEXT NOT NULL,
  nome_chave TEXT NOT NULL UNIQUE,
  tag TEXT NOT NULL UNIQUE,
  aberto INTEGER NOT NULL DEFAULT 1,
  codigo TEXT NOT NULL UNIQUE,
  max_membros INTEGER NOT NULL,
  criado BIGINT NOT NULL))sql",
           // One clan per player. papel: 'lider' or 'membro'; silenciado_ate: ms since the epoch, 0 for none.
           R"sql(
CREATE TABLE membros_cla (
  jogador BIGINT PRIMARY KEY REFERENCES jogadores (id) ON DELETE CASCADE,
  cla BIGINT NOT NULL REFERENCES clas (id) ON DELETE CASCADE,
  papel TEXT NOT NULL,
  entrou BIGINT NOT NULL,
  silenciado_ate BIGINT NOT NULL DEFAULT 0))sql",
           "CREATE INDEX membros_cla_cla ON membros_cla (cla)",
           // jogador NULL: a line of the system. ts: ms since the epoch.
           R"sql(
CREATE TABLE mensagens_cla (
  id {chave},
  cla BIGINT NOT NULL REFERENCES clas (id) ON DELETE CASCADE,
  jogador BIGINT REFERENCES jogadores (id) ON DELETE CASCADE,
  texto TEXT NOT NULL,
  ts BIGINT NOT NULL))sql",
           "CREATE INDEX mensagens_cla_cla ON mensagens_cla (cla, id)",
           R"sql(
CREATE TABLE bloqueios (
  jogador BIGINT NOT NULL REFERENCES jogadores (id) ON DELETE CASCADE,
  bloqueado BIGINT NOT NULL REFERENCES jogadores (id) ON DELETE CASCADE,
  criado BIGINT NOT NULL,
  PRIMARY KEY (jogador, bloqueado)))sql",
           "CREATE INDEX bloqueios_bloqueado ON bloqueios (bloqueado)",
           // A reported message keeps a copy of its text: the message may be gone when it is looked at.
           R"sql(
CREATE TABLE denuncias (
  id {chave},
  autor BIGINT REFERENCES jogadores (id) ON DELETE SET NULL,
  tipo TEXT NOT NULL,
  alvo BIGINT NOT NULL,
  motivo TEXT NOT NULL,
  texto TEXT,
  criado BIGINT NOT NULL))sql",
           "CREATE INDEX denuncias_autor ON denuncias (autor, tipo, alvo)",
       }},
      // The matchmaking queue, the room servers and their rooms. Touches only version 1's players, so it
      // runs after any migration between them.
      {4,
       {
           // One place per player. desde: ms since the epoch; poder: the loadout's power × 1000 and
           // equipamento its cards ({"eq": {slot: card}, "nft": [slot, ...]}), both as queued.
           R"sql(
CREATE TABLE fila (
  jogador BIGINT PRIMARY KEY REFERENCES jogadores (id) ON DELETE CASCADE,
  modo TEXT NOT NULL,
  desde BIGINT NOT NULL,
  poder BIGINT NOT NULL,
  equipamento TEXT NOT NULL))sql",
           "CREATE INDEX fila_modo ON fila (modo, desde)",
           // A room server as last heard from; visto in ms since the epoch.
           R"sql(
CREATE TABLE servidores_sala (
  id TEXT PRIMARY KEY,
  endereco TEXT NOT NULL,
  capacidade INTEGER NOT NULL,
  salas INTEGER NOT NULL,
  visto BIGINT NOT NULL))sql",
           // A room: dados its JSON as given to its server; entregue 1 once handed over; resultado the
           // JSON answer of its result, NULL until one came.
           R"sql(
CREATE TABLE salas (
  id TEXT PRIMARY KEY,
  servidor TEXT NOT NULL,
  modo TEXT NOT NULL,
  criada BIGINT NOT NULL,
  entregue INTEGER NOT NULL DEFAULT 0,
  dados TEXT NOT NULL,
  resultado TEXT,
  acabada BIGINT))sql",
           "CREATE INDEX salas_servidor ON salas (servidor, entregue)",
       }},
      {5,
       {
           // The lobby processes serving this database, by the id their events carry, and when each last
           // said it was alive (ms since the epoch).
           "CREATE TABLE processos (id TEXT PRIMARY KEY, visto BIGINT NOT NULL)",
           // Each player's open lobby channel: the process that holds it. A row of a process no longer seen
           // counts for nothing and is cleared by the others.
           "CREATE TABLE canais (jogador BIGINT PRIMARY KEY, processo TEXT NOT NULL)",
           "CREATE INDEX canais_processo ON canais (processo)",
       }},
  };
  return lista;
}

std::string comDialeto(std::string sql, const Dialeto& d) {
  const std::string marca = "{chave}";
  for (auto p = sql.find(marca); p != std::string::npos; p = sql.find(marca, p))
    sql.replace(p, marca.size(), d.chaveAuto);
  return sql;
}

}  // namespace

int migrar(Armazem& armazem) {
  const std::string_view bloqueio = armazem.dialeto().bloqueioMigracao;
  armazem.transacao([&](Transacao& t) {
    if (!bloqueio.empty()) t.consultar(bloqueio);
    t.executar("CREATE TABLE IF NOT EXISTS esquema (versao INTEGER NOT NULL)");
    if (t.consultar("SELECT versao FROM esquema").empty())
      t.executar("INSERT INTO esquema (versao) VALUES (0)");
  });
  int versao = 0;
  for (const Migracao& m : migracoes()) {
    armazem.transacao([&](Transacao& t) {
      // Read inside the transaction and under the lock: another process may have applied it meanwhile.
      if (!bloqueio.empty()) t.consultar(bloqueio);
      const Linhas atual = t.consultar("SELECT versao FROM esquema");
      versao = static_cast<int>(atual.at(0).inteiro(0));
      if (versao >= m.versao) return;
      for (const std::string& c : m.comandos) t.executar(comDialeto(c, armazem.dialeto()));
      t.executar("UPDATE esquema SET versao = $1", {std::int64_t{m.versao}});
      versao = m.versao;
    });
  }
  const int conhecida = migracoes().empty() ? 0 : migracoes().back().versao;
  if (versao > conhecida)
    throw ErroArmazem("the database is at schema version " + std::to_string(versao) +
                      ", newer than this server (" + std::to_string(conhecida) + ")");
  return versao;
}

}  // namespace skirmara::lobby
