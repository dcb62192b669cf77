/*
 * Runs clans over the clas, membros_cla and mensagens_cla tables. Each action does its checks and
 * writes in one transaction, with refusals thrown as Recusa, and events are published through that
 * same transaction. The actions that return a clan then call meu, which reads the fresh state in a
 * second transaction. The code relies on a player having at most one membros_cla row, which criar
 * and entrar check before inserting. A clan with members but no leader is repaired by
 * garantirLider, and one without members is removed by sair or by the next criar.
 */
#include "lobby/cla.h"

#include <algorithm>
#include <cctype>

#include "lobby/segredos.h"

namespace skirmara::lobby {

namespace {

namespace api = protocolo::api;
using protocolo::lobby::MensagemChat;

constexpr const char* semCla = "You are not in a clan.";
constexpr const char* jaNumCla = "You are already in a clan. Leave it first.";
constexpr const char* soLider = "Only the clan's leader can do that.";

std::int64_t i64(bool b) {
  return b ? 1 : 0;
}

// nome and id are column positions in the row, not values. A player 42 with no name becomes
// "Player42".
std::string nomeJogador(const Linha& l, std::size_t nome, std::size_t id) {
  if (auto n = l.textoOuNada(nome)) return *n;
  return "Player" + std::to_string(l.inteiro(id));
}

// Used for both the stored nome_chave and the search pattern, so the two must keep folding case
// the same way. The cast to unsigned char is needed because tolower is undefined for negative char
// values.
std::string minusculas(std::string t) {
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

// Eight characters that cannot be mistaken for one another when read aloud or typed.
std::string novoCodigo() {
  // 32 characters, without I, O, 0 and 1. A byte has 256 values, a multiple of 32, so the modulo
  // below favours no character.
  static constexpr std::string_view letras = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  const std::string t = tokenAleatorio();
  std::string r;
  // Each character takes two hex digits of the token, so the first 16 digits are used. For example
  // "2a" is 42, 42 % 32 is 10, and letras[10] is 'L'.
  for (std::size_t i = 0; i < 8; ++i) r += letras[std::stoi(t.substr(2 * i, 2), nullptr, 16) % letras.size()];
  return r;
}

struct Membro {
  std::int64_t cla;
  bool lider;
};

// Looks up by player alone and reads the first row, which is enough while a player has one
// membership at most.
std::optional<Membro> membroDe(Transacao& t, std::int64_t jogador) {
  const Linhas l = t.consultar("SELECT cla, papel FROM membros_cla WHERE jogador = $1", {jogador});
  if (l.empty()) return std::nullopt;
  return Membro{l[0].inteiro(0), l[0].texto(1) == "lider"};
}

Membro exigirMembro(Transacao& t, std::int64_t jogador) {
  auto m = membroDe(t, jogador);
  if (!m) throw Recusa{409, semCla};
  return *m;
}

// Membership is checked first, so a player without a clan gets 409 and an ordinary member gets
// 403.
Membro exigirLider(Transacao& t, std::int64_t jogador) {
  const Membro m = exigirMembro(t, jogador);
  if (!m.lider) throw Recusa{403, soLider};
  return m;
}

std::int64_t contarMembros(Transacao& t, std::int64_t cla) {
  return t.consultar("SELECT COUNT(*) FROM membros_cla WHERE cla = $1", {cla}).at(0).inteiro(0);
}

// A clan whose leader's account is gone is led by its longest member.
void garantirLider(Transacao& t, std::int64_t cla) {
  // Does nothing when a leader exists, so it can be called at any time. Otherwise the earliest
  // entrou wins, and the lower player id breaks a tie.
  if (!t.consultar("SELECT 1 FROM membros_cla WHERE cla = $1 AND papel = 'lider'", {cla}).empty()) return;
  const Linhas l =
      t.consultar("SELECT jogador FROM membros_cla WHERE cla = $1 ORDER BY entrou, jogador LIMIT 1", {cla});
  if (!l.empty()) t.executar("UPDATE membros_cla SET papel = 'lider' WHERE jogador = $1", {l[0].inteiro(0)});
}

// Clans left without members (their last accounts deleted) go, so their names and tags are free again.
void apagarVazios(Transacao& t) {
  t.executar("DELETE FROM clas WHERE NOT EXISTS (SELECT 1 FROM membros_cla m WHERE m.cla = clas.id)");
}

}  // namespace

std::optional<std::string> erroNomeCla(const std::string& nome) {
  const bool bons = std::all_of(nome.begin(), nome.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '_' || c == '-';
  });
  // The empty test must stay ahead of front() and back(), which are undefined on an empty string.
  // "Red  Fox" with two spaces is refused, "Red Fox" passes.
  const bool espacos =
      nome.find("  ") == std::string::npos && !nome.empty() && nome.front() != ' ' && nome.back() != ' ';
  if (nome.size() < 3 || nome.size() > 20 || !bons || !espacos)
    return "Clan names have 3 to 20 letters, numbers, spaces, _ or -.";
  return std::nullopt;
}

// Lower case is refused rather than converted, so criar can compare tags exactly, without a folded
// key like the one names have.
std::optional<std::string> erroTagCla(const std::string& tag) {
  const bool bons = std::all_of(tag.begin(), tag.end(),
                                [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
  if (tag.size() < 2 || tag.size() > 5 || !bons) return "Tags have 2 to 5 capital letters or numbers.";
  return std::nullopt;
}

Clas::Clas(Armazem& armazem, RelogioMs agoraMs, RegrasCla regras)
    : _armazem(armazem), _agoraMs(std::move(agoraMs)), _regras(regras) {}

// Their clan changed: the player who joined, left or was removed, a new leader, a member muted or unmuted.
void Clas::_avisar(Transacao& t, const std::vector<std::int64_t>& jogadores) {
  if (_eventos) _eventos->publicar(t, jogadores, protocolo::lobby::Cla{}.toJson());
}

// Gives the clan and its member list as this player may see them. The rows are read inside the
// transaction and turned into members after it. With no clan the result stays empty, which is not
// an error.
api::MeuCla Clas::meu(std::int64_t jogador) {
  const std::int64_t agora = _agoraMs();
  api::MeuCla r;
  Linhas membros;
  _armazem.transacao([&](Transacao& t) {
    // Both results are reset first, so the body gives the same outcome however many times it is
    // run.
    r = {};
    membros.clear();
    const auto m = membroDe(t, jogador);
    if (!m) return;
    // This read can write: a leaderless clan gets its leader here, before the member rows are
    // loaded, so the list already shows the new role.
    garantirLider(t, m->cla);
    const Linhas c =
        t.consultar("SELECT id, nome, tag, max_membros, aberto, codigo FROM clas WHERE id = $1", {m->cla});
    // Online: a channel open on a process heard from lately, whichever it is.
    membros = t.consultar(
        "SELECT j.id, j.nome, m.papel, m.silenciado_ate, j.vitorias, j.abates, EXISTS (SELECT 1 FROM canais "
        "c "
        "JOIN processos p ON p.id = c.processo WHERE c.jogador = j.id AND p.visto >= $2) FROM membros_cla m "
        "JOIN jogadores j ON j.id = m.jogador WHERE m.cla = $1 ORDER BY m.entrou, j.id",
        {m->cla, agora - presenca::validadeMs});
    ResumoCla x;
    x.id = c.at(0).inteiro(0);
    x.nome = c[0].texto(1);
    x.tag = c[0].texto(2);
    x.max = static_cast<int>(c[0].inteiro(3));
    x.aberto = c[0].inteiro(4) != 0;
    x.membros = static_cast<int>(membros.size());
    // The role is read again because garantirLider may just have promoted this very player, which
    // m does not reflect.
    const Linhas eu = t.consultar("SELECT papel FROM membros_cla WHERE jogador = $1", {jogador});
    x.souLider = eu.at(0).texto(0) == "lider";
    // The invite code is filled in only for the leader.
    if (x.souLider) x.codigo = c[0].texto(5);
    r.cla = std::move(x);
  });
  for (const Linha& l : membros) {
    cla::Membro m;
    m.id = l.inteiro(0);
    m.nome = nomeJogador(l, 1, 0);
    m.lider = l.texto(2) == "lider";
    // silenciado_ate holds the time the mute ends, in milliseconds. 0 or a past time means not
    // muted, so an expired mute needs no cleanup.
    m.silenciado = l.inteiro(3) > agora;
    m.online = l.inteiro(6) != 0;
    m.vitorias = l.inteiro(4);
    m.abates = l.inteiro(5);
    r.membros.push_back(std::move(m));
  }
  return r;
}

std::optional<ResumoCla> Clas::resumo(std::int64_t jogador) {
  api::MeuCla m = meu(jogador);
  return m.cla;
}

api::ResultadosClas Clas::procurar(const std::string& texto) {
  // A search is a substring of the name or the tag, case aside; wildcards typed are plain characters.
  // At most 40 characters, cut at a character's start (the text is valid UTF-8).
  std::size_t corte = std::min<std::size_t>(texto.size(), 160);
  // Counts characters by their first byte, skipping UTF-8 continuation bytes (10xxxxxx). The 41st
  // start sets the cut: 45 plain letters are cut at byte 40, and 41 two-byte characters at byte
  // 80. The initial 160 is 40 characters of four bytes, the longest UTF-8 form.
  for (std::size_t n = 0, i = 0; i < texto.size(); ++i) {
    if ((static_cast<unsigned char>(texto[i]) & 0xC0) == 0x80) continue;
    if (n++ == 40) {
      corte = std::min(corte, i);
      break;
    }
  }
  while (corte < texto.size() && (static_cast<unsigned char>(texto[corte]) & 0xC0) == 0x80) --corte;
  std::string padrao;
  for (char c : minusculas(texto.substr(0, corte))) {
    // Each wildcard gets a backslash, matching the ESCAPE clause in the query: "a_b" becomes
    // "a\_b" and finds a real underscore.
    if (c == '%' || c == '_' || c == '\\') padrao += '\\';
    padrao += c;
  }
  padrao = "%" + padrao + "%";
  // The inner join leaves out clans without members. Empty text gives the pattern "%%", which
  // matches any name, so the result is then simply the top of the list: open clans first, then the
  // largest.
  const Linhas l = emTransacao(_armazem, [&](Transacao& t) {
    return t.consultar(
        "SELECT c.id, c.nome, c.tag, c.max_membros, c.aberto, COUNT(m.jogador) AS n FROM clas c "
        "JOIN membros_cla m ON m.cla = c.id "
        "WHERE c.nome_chave LIKE $1 ESCAPE '\\' OR LOWER(c.tag) LIKE $1 ESCAPE '\\' "
        "GROUP BY c.id, c.nome, c.tag, c.max_membros, c.aberto "
        "ORDER BY c.aberto DESC, n DESC, c.id LIMIT $2",
        {padrao, static_cast<std::int64_t>(cla::maximoResultados)});
  });
  api::ResultadosClas r;
  for (const Linha& x : l) {
    ResumoCla c;
    c.id = x.inteiro(0);
    c.nome = x.texto(1);
    c.tag = x.texto(2);
    c.max = static_cast<int>(x.inteiro(3));
    c.aberto = x.inteiro(4) != 0;
    c.membros = static_cast<int>(x.inteiro(5));
    r.clas.push_back(std::move(c));
  }
  return r;
}

api::MeuCla Clas::criar(std::int64_t jogador, const api::CriarCla& p) {
  if (auto e = erroNomeCla(p.nome)) throw Recusa{400, *e};
  if (auto e = erroTagCla(p.tag)) throw Recusa{400, *e};
  const std::int64_t agora = _agoraMs();
  _armazem.transacao([&](Transacao& t) {
    if (membroDe(t, jogador)) throw Recusa{409, jaNumCla};
    // Must come before the uniqueness checks, or an abandoned clan would still hold its name and
    // tag.
    apagarVazios(t);
    // Compared through the lower-case key, so "Red Fox" and "red fox" count as the same name.
    if (!t.consultar("SELECT 1 FROM clas WHERE nome_chave = $1", {minusculas(p.nome)}).empty())
      throw Recusa{409, "A clan with that name already exists."};
    if (!t.consultar("SELECT 1 FROM clas WHERE tag = $1", {p.tag}).empty())
      throw Recusa{409, "A clan with that tag already exists."};
    const Linhas c = t.consultar(
        "INSERT INTO clas (nome, nome_chave, tag, aberto, codigo, max_membros, criado) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7) RETURNING id",
        {p.nome, minusculas(p.nome), p.tag, i64(p.aberto), novoCodigo(), std::int64_t{_regras.maxMembros},
         agora});
    // The founder's leader row goes in with the clan itself, since a clan without members would be
    // swept by the next apagarVazios.
    t.executar("INSERT INTO membros_cla (jogador, cla, papel, entrou) VALUES ($1, $2, 'lider', $3)",
               {jogador, c.at(0).inteiro(0), agora});
    _avisar(t, {jogador});
  });
  return meu(jogador);
}

api::MeuCla Clas::entrar(std::int64_t jogador, const api::EntrarCla& p) {
  const std::int64_t agora = _agoraMs();
  _armazem.transacao([&](Transacao& t) {
    if (membroDe(t, jogador)) throw Recusa{409, jaNumCla};
    Linhas c;
    // The id wins when both id and code are sent. Joining by id needs an open clan, while a valid
    // code lets the player in whether the clan is open or not.
    if (p.id) {
      c = t.consultar("SELECT id, aberto, max_membros FROM clas WHERE id = $1", {*p.id});
      if (c.empty()) throw Recusa{404, "That clan does not exist any more."};
      if (c[0].inteiro(1) == 0) throw Recusa{403, "This clan is invite only. Ask for its invite code."};
    } else {
      std::string codigo = p.codigo.value_or("");
      // Codes are made of capitals and digits, so upper-casing lets a player type one in lower
      // case.
      for (char& ch : codigo) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      // An empty or overlong code skips the query and ends in the same 404 as an unknown one.
      if (!codigo.empty() && codigo.size() <= 32)
        c = t.consultar("SELECT id, aberto, max_membros FROM clas WHERE codigo = $1", {codigo});
      if (c.empty()) throw Recusa{404, "No clan has that invite code."};
    }
    const std::int64_t cla = c[0].inteiro(0);
    // With a limit of 30, the 30th member gets in while the count is 29, and the next one is
    // refused. The limit is the clan's own stored max_membros, not the current _regras.
    if (contarMembros(t, cla) >= c[0].inteiro(2)) throw Recusa{409, "This clan is full."};
    t.executar("INSERT INTO membros_cla (jogador, cla, papel, entrou) VALUES ($1, $2, 'membro', $3)",
               {jogador, cla, agora});
    _avisar(t, {jogador});
  });
  return meu(jogador);
}

void Clas::sair(std::int64_t jogador) {
  _armazem.transacao([&](Transacao& t) {
    // The clan and role are read before the delete, because afterwards the row that holds them is
    // gone.
    const Membro m = exigirMembro(t, jogador);
    t.executar("DELETE FROM membros_cla WHERE jogador = $1", {jogador});
    std::vector<std::int64_t> avisados{jogador};
    // The count no longer includes the player who left, so 0 means they were the last. If a leader
    // leaves others behind, the successor chosen by garantirLider is told as well.
    if (contarMembros(t, m.cla) == 0) {
      t.executar("DELETE FROM clas WHERE id = $1", {m.cla});
    } else if (m.lider) {
      garantirLider(t, m.cla);
      for (const Linha& l :
           t.consultar("SELECT jogador FROM membros_cla WHERE cla = $1 AND papel = 'lider'", {m.cla}))
        avisados.push_back(l.inteiro(0));
    }
    _avisar(t, avisados);
  });
}

api::MeuCla Clas::configurar(std::int64_t jogador, const api::ConfigurarCla& p) {
  _armazem.transacao([&](Transacao& t) {
    const Membro m = exigirLider(t, jogador);
    // Each setting is applied only when present, so one can change without the other. A new code
    // replaces the old one, which then no longer matches in entrar.
    if (p.aberto) t.executar("UPDATE clas SET aberto = $1 WHERE id = $2", {i64(*p.aberto), m.cla});
    if (p.novoCodigo) t.executar("UPDATE clas SET codigo = $1 WHERE id = $2", {novoCodigo(), m.cla});
  });
  return meu(jogador);
}

api::MeuCla Clas::silenciar(std::int64_t jogador, const api::SilenciarMembro& p) {
  // 0 minutes lifts the mute. Otherwise 10 minutes gives now plus 600,000 ms, and widening to 64
  // bits before the multiplication keeps large values from overflowing an int.
  const std::int64_t ate = p.minutos == 0 ? 0 : _agoraMs() + std::int64_t{p.minutos} * 60'000;
  _armazem.transacao([&](Transacao& t) {
    const Membro m = exigirLider(t, jogador);
    if (p.jogador == jogador) throw Recusa{400, "You cannot mute yourself."};
    const auto alvo = membroDe(t, p.jogador);
    // A player with no clan and one in another clan get the same answer.
    if (!alvo || alvo->cla != m.cla) throw Recusa{404, "That player is not in your clan."};
    t.executar("UPDATE membros_cla SET silenciado_ate = $1 WHERE jogador = $2", {ate, p.jogador});
    _avisar(t, {p.jogador});
  });
  return meu(jogador);
}

api::MeuCla Clas::expulsar(std::int64_t jogador, const api::ExpulsarMembro& p) {
  _armazem.transacao([&](Transacao& t) {
    const Membro m = exigirLider(t, jogador);
    // Since the leader cannot remove themselves here, a removal never leaves the clan empty or
    // without its leader.
    if (p.jogador == jogador) throw Recusa{400, "Leave the clan instead."};
    const auto alvo = membroDe(t, p.jogador);
    if (!alvo || alvo->cla != m.cla) throw Recusa{404, "That player is not in your clan."};
    t.executar("DELETE FROM membros_cla WHERE jogador = $1", {p.jogador});
    _avisar(t, {p.jogador});
  });
  return meu(jogador);
}

api::MensagensCla Clas::mensagens(std::int64_t jogador) {
  // Takes the newest rows by descending id, and the loop below walks them backwards to return them
  // oldest first. The block filter runs before LIMIT, so hidden messages do not use up places. The
  // LEFT JOIN keeps messages whose author has no jogadores row.
  const Linhas l = emTransacao(_armazem, [&](Transacao& t) {
    const Membro m = exigirMembro(t, jogador);
    return t.consultar(
        "SELECT x.id, x.jogador, j.nome, x.texto, x.ts FROM mensagens_cla x "
        "LEFT JOIN jogadores j ON j.id = x.jogador WHERE x.cla = $1 AND NOT EXISTS "
        "(SELECT 1 FROM bloqueios b WHERE b.jogador = $2 AND b.bloqueado = x.jogador) "
        "ORDER BY x.id DESC LIMIT $3",
        {m.cla, jogador, static_cast<std::int64_t>(_regras.historico)});
  });
  api::MensagensCla r;
  for (auto it = l.rbegin(); it != l.rend(); ++it) {
    MensagemChat m;
    m.id = it->inteiro(0);
    // A message without an author gets id 0 and no name.
    m.jogador = it->nulo(1) ? 0 : it->inteiro(1);
    if (!it->nulo(1)) m.nome = nomeJogador(*it, 2, 1);
    m.texto = it->texto(3);
    m.ts = it->inteiro(4);
    r.mensagens.push_back(std::move(m));
  }
  return r;
}

// Stores the message, trims the history, picks the recipients and publishes the event, all in one
// transaction. The text is kept and sent exactly as passed in.
Clas::Envio Clas::escrever(std::int64_t jogador, const std::string& texto) {
  const std::int64_t agora = _agoraMs();
  return emTransacao(_armazem, [&](Transacao& t) {
    const Linhas eu = t.consultar(
        "SELECT m.cla, m.silenciado_ate, j.nome, j.id FROM membros_cla m JOIN jogadores j ON j.id = "
        "m.jogador "
        "WHERE m.jogador = $1",
        {jogador});
    if (eu.empty()) throw Recusa{409, semCla};
    // The mute ends at the stored millisecond itself: a time equal to agora no longer blocks.
    if (eu[0].inteiro(1) > agora) throw Recusa{403, "You are muted in this clan."};
    const std::int64_t cla = eu[0].inteiro(0);
    // Inserted before the trim, so the new message counts as the newest. If historico were 50,
    // OFFSET 200 would find the 201st newest id and delete what is older, leaving at most 201
    // rows. With fewer rows the subquery is NULL and nothing is deleted.
    const Linhas id = t.consultar(
        "INSERT INTO mensagens_cla (cla, jogador, texto, ts) VALUES ($1, $2, $3, $4) RETURNING id",
        {cla, jogador, texto, agora});
    // The history keeps a bounded tail per clan.
    t.executar(
        "DELETE FROM mensagens_cla WHERE cla = $1 AND id < (SELECT id FROM mensagens_cla WHERE cla = $1 "
        "ORDER BY id DESC LIMIT 1 OFFSET $2)",
        {cla, static_cast<std::int64_t>(4 * _regras.historico)});
    Envio e;
    e.m = MensagemChat{id.at(0).inteiro(0), jogador, nomeJogador(eu[0], 2, 3), texto, agora};
    // The block is looked up from the recipient's side: members who blocked the sender are left
    // out, but not those the sender blocked. The sender stays in because Moderacao::bloquear
    // refuses self-blocks.
    const Linhas para = t.consultar(
        "SELECT m.jogador FROM membros_cla m WHERE m.cla = $1 AND NOT EXISTS "
        "(SELECT 1 FROM bloqueios b WHERE b.jogador = m.jogador AND b.bloqueado = $2)",
        {cla, jogador});
    for (const Linha& x : para) e.destinatarios.push_back(x.inteiro(0));
    if (_eventos) _eventos->publicar(t, e.destinatarios, protocolo::lobby::Chat{e.m}.toJson());
    return e;
  });
}

}  // namespace skirmara::lobby
