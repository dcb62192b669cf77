/*
 * Handles the two requests of a room server, a heartbeat that collects waiting rooms and the
 * result of a finished one, and looks up where a room is being played. tratar checks the secret
 * before either body is read, then passes on to _registo or _resultado. Both work on the same
 * salas row: entregue goes from 0 to 1 when the room is handed over, and resultado is filled once
 * its result is counted. A result is accepted only after the handover, and a filled resultado
 * makes a repeated request get the stored answer instead of paying twice.
 */
#include "lobby/salas.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>

#include "lobby/segredos.h"
#include "logic/json/analisar.h"
#include "logic/protocolo/api_salas.h"

namespace skirmara::lobby {

namespace {

using Json = nlohmann::json;
namespace api = protocolo::api;

namespace textos {
constexpr const char* semSalas = "Room servers are not accepted here.";
constexpr const char* segredoErrado = "Wrong room secret.";
constexpr const char* pedido = "Invalid request.";
constexpr const char* salaDesconhecida = "Unknown room.";
constexpr const char* salaAlheia = "That room was not given to a room server.";
constexpr const char* jogadorAlheio = "A player of the result was not in that room.";
}  // namespace textos

// Limits the size of one heartbeat's answer. Rooms beyond it keep entregue = 0 and go out with the
// next heartbeats, oldest first.
constexpr std::size_t maxSalasPorEntrega = 100;

// Compared in constant time: both sides hashed first, so neither the length nor a prefix shows.
bool mesmoSegredo(std::string_view dado, const std::string& certo) {
  // Both digests have the same length whatever was sent, so comparing a.size() bytes stays inside
  // b as well.
  const std::string a = sha256Hex(dado);
  const std::string b = sha256Hex(certo);
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// Thrown to undo a result another request applied meanwhile.
struct JaAplicado {};

}  // namespace

Salas::Salas(Armazem& armazem, Economia& economia, Relogio agoraMs, std::optional<std::string> segredo,
             RegrasFila regras)
    : _armazem(armazem),
      _economia(economia),
      _agoraMs(std::move(agoraMs)),
      _segredo(std::move(segredo)),
      _regras(regras) {}

bool Salas::serve(std::string_view caminho) {
  return caminho == api::RegistoSala{}.caminho() || caminho == api::ResultadoSala{}.caminho();
}

RespostaHttp Salas::tratar(const std::string& caminho, std::string_view token, const Json& corpo) {
  if (!_segredo) return respostaErro(403, textos::semSalas);
  if (!mesmoSegredo(token, *_segredo)) return respostaErro(403, textos::segredoErrado);
  try {
    // Any path other than the registration is taken as a result, so the caller has to ask serve
    // first.
    if (caminho == api::RegistoSala{}.caminho()) return _registo(corpo);
    return _resultado(corpo);
  } catch (const Recusa& r) {
    return respostaErro(r.estado, r.texto);
  }
}

// A heartbeat both announces the server and fetches its work. The first one inserts the row; later
// ones refresh address, capacity, load and the time it was last seen.
RespostaHttp Salas::_registo(const Json& corpo) {
  const auto p = api::RegistoSala::de(corpo);
  if (!p) return respostaErro(400, textos::pedido);
  const std::int64_t agora = _agoraMs();
  api::SalasNovas r;
  _armazem.transacao([&](Transacao& t) {
    t.executar(
        "INSERT INTO servidores_sala (id, endereco, capacidade, salas, visto) VALUES ($1, $2, $3, $4, $5) "
        "ON CONFLICT (id) DO UPDATE SET endereco = excluded.endereco, capacidade = excluded.capacidade, "
        "salas = excluded.salas, visto = excluded.visto",
        {p->id, p->endereco, std::int64_t{p->capacidade}, std::int64_t{p->salas}, agora});
    // Ordering by id after criada keeps the order fixed for rooms made in the same millisecond.
    // The limit joined into the text is a constant of this file, not request data.
    const Linhas novas = t.consultar(
        "SELECT id, dados FROM salas WHERE servidor = $1 AND entregue = 0 ORDER BY criada, id LIMIT " +
            std::to_string(maxSalasPorEntrega),
        {p->id});
    for (const Linha& l : novas) {
      // Marked here, so a room goes out in one answer only, even with heartbeats racing.
      if (t.executar("UPDATE salas SET entregue = 1 WHERE id = $1 AND entregue = 0", {l.texto(0)}) != 1)
        continue;
      // The room is already marked as handed over here, so one with unreadable data is logged once
      // and not picked up again at every heartbeat.
      const std::optional<Json> j = json::analisar(l.texto(1));
      std::optional<api::SalaAtribuida> s = j ? api::SalaAtribuida::de(*j) : std::nullopt;
      if (!s) {
        std::cerr << "skirmara-lobby: room " << l.texto(0) << " has unreadable data; not handed over\n";
        continue;
      }
      r.salas.push_back(std::move(*s));
    }
  });
  return ok(r.toJson());
}

// Counts a finished room for all its players in one transaction that also stores the answer, so a
// server that lost the reply can send the same result again and get the same text back.
RespostaHttp Salas::_resultado(const Json& corpo) {
  const auto p = api::ResultadoSala::de(corpo);
  if (!p) return respostaErro(400, textos::pedido);
  const std::int64_t agora = _agoraMs();
  const RegrasEconomia& regras = _economia.regras();

  // The stored answer of a room already counted; none while it is not.
  const auto guardado = [&](Transacao& t) -> std::optional<std::string> {
    // Tells three cases apart: an unknown room is refused with 404, one not yet handed over with
    // 403, and a room still open for its result gives nothing back.
    const Linhas l = t.consultar("SELECT entregue, resultado FROM salas WHERE id = $1", {p->sala});
    if (l.empty()) throw Recusa{404, textos::salaDesconhecida};
    if (l[0].inteiro(0) == 0) throw Recusa{403, textos::salaAlheia};
    return l[0].textoOuNada(1);
  };

  std::string resposta;
  try {
    _armazem.transacao([&](Transacao& t) {
      if (auto g = guardado(t)) {
        resposta = *g;
        return;
      }
      const Linhas d = t.consultar("SELECT dados, modo FROM salas WHERE id = $1", {p->sala});
      const std::optional<Json> j = json::analisar(d.at(0).texto(0));
      const std::optional<api::SalaAtribuida> sala = j ? api::SalaAtribuida::de(*j) : std::nullopt;
      // Not a Recusa, so tratar does not turn it into an answer; it leaves as an exception, like a
      // database failure.
      if (!sala) throw ErroArmazem("room " + p->sala + " has unreadable data");
      const bool competitivo = sala->modo == "competitivo";
      // Team of each player with an account; entries without a jid are left out. Every reported
      // player is checked against it before anything is written, so the lookup by jid further down
      // finds an existing entry.
      std::map<std::int64_t, std::string> equipas;
      for (const api::JogadorSala& js : sala->jogadores)
        if (js.jid) equipas[*js.jid] = js.equipa;
      for (const api::JogadorResultado& jr : p->jogadores)
        if (!equipas.count(jr.jid)) throw Recusa{400, textos::jogadorAlheio};

      // Players in id order, as every change that touches several players takes them.
      std::vector<api::JogadorResultado> jogadores = p->jogadores;
      std::sort(jogadores.begin(), jogadores.end(),
                [](const auto& a, const auto& b) { return a.jid < b.jid; });
      api::CaixasResultado r;
      for (const api::JogadorResultado& jr : jogadores) {
        if (t.consultar("SELECT 1 FROM jogadores WHERE id = $1", {jr.jid}).empty()) continue;  // deleted
        // Without a vencedor the match is a draw and nobody has won. Someone who left before the
        // end gets no victory even if their team won.
        const bool venceu = p->vencedor && *p->vencedor == equipas[jr.jid];
        ResultadoPartida rp;
        rp.ateAoFim = jr.ficou;
        rp.vitoria = venceu && jr.ficou;
        rp.abates = jr.abates;
        // Rounds down and caps at a thousand million so that the value fits an int: 1234.7 counts
        // as 1234.
        rp.dano = static_cast<int>(std::min(std::floor(jr.dano), 1e9));
        const ContagemPartida c = _economia.contarPartida(t, jr.jid, rp);

        // Competitive rating: leaving counts as a loss, a draw changes nothing.
        std::int64_t deltaRp = 0;
        // A player who stayed in a draw skips this block; one who left a draw goes in and loses
        // rating.
        if (competitivo && (p->vencedor || !jr.ficou)) {
          if (rp.vitoria) {
            deltaRp = regras.rpVitoria;
          } else {
            const Linhas atual = t.consultar("SELECT rp FROM jogadores WHERE id = $1", {jr.jid});
            // The loss is limited to what the player has, so rating does not drop below zero: with
            // 12 points and a loss of 20 the change is -12.
            deltaRp = -std::min(regras.rpDerrota, atual.at(0).inteiro(0));
          }
        }
        t.executar(
            "UPDATE jogadores SET partidas = partidas + 1, vitorias = vitorias + $1, abates = abates + $2, "
            "mortes = mortes + $3, rp = rp + $4 WHERE id = $5",
            {std::int64_t{rp.vitoria ? 1 : 0}, std::int64_t{jr.abates}, std::int64_t{jr.mortes}, deltaRp,
             jr.jid});

        api::CaixasPartida cx;
        cx.valida = c.valida;
        cx.novaCaixa = c.novaCaixa;
        cx.limiteDiario = c.limiteDiario;
        cx.progresso = c.progresso;
        cx.partidasPorCaixa = regras.partidasPorCaixa;
        cx.moeda = c.moeda;
        cx.rp = deltaRp;
        cx.liga = c.liga;
        cx.multiplicador = c.multiplicador;
        cx.xp = c.progressoConta.xp;
        cx.subiuNivel = c.progressoConta.subiuNivel;
        cx.nivel = c.progressoConta.nivel;
        for (const std::string& m : c.progressoConta.missoesCompletas) cx.missoes.push_back({m, true});
        r.caixas[jr.jid] = cx.toJson();
      }
      // Turned into text before it is stored, so the first answer and any later repeat are
      // identical.
      resposta = json::escrever(r.toJson());
      // resultado IS NULL settles a race between two reports of one room. The loser throws, which
      // undoes all it counted above, and then reads the winner's answer in a new transaction.
      if (t.executar("UPDATE salas SET resultado = $1, acabada = $2 WHERE id = $3 AND resultado IS NULL",
                     {resposta, agora, p->sala}) != 1)
        throw JaAplicado{};
    });
  } catch (const JaAplicado&) {
    // Another request counted it first: its answer stands.
    _armazem.transacao([&](Transacao& t) { resposta = guardado(t).value_or("{}"); });
  }
  return {200, resposta, {}};
}

// Ids that are empty or longer than 64 characters are turned away without touching the database. A
// room stops resolving as soon as its result is stored.
std::optional<std::string> Salas::endereco(std::string_view sala) {
  if (sala.empty() || sala.size() > 64) return std::nullopt;
  const std::string id(sala);
  return emTransacao(_armazem, [&](Transacao& t) -> std::optional<std::string> {
    const Linhas l = t.consultar(
        "SELECT s.endereco FROM salas x JOIN servidores_sala s ON s.id = x.servidor "
        "WHERE x.id = $1 AND x.resultado IS NULL",
        {id});
    if (l.empty()) return std::nullopt;
    return l[0].texto(0);
  });
}

}  // namespace skirmara::lobby
