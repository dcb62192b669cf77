/*
 * Keeps the players' open connections and moves data between them, the queue, the clans and the
 * database. abriu enters a connection in two maps that must agree, _ligacoes by connection and
 * _porJogador by player; recebeu acts only on connections found there, and whatever closes one
 * removes it from both. The table canais tells all processes which of them holds a player's
 * channel, and processos, renewed by pulsar, which of them are alive. REST calls take a separate
 * way, through tratar to the clans and moderation, whose refusals become error answers.
 */
#include "lobby/canal.h"

#include <algorithm>
#include <chrono>
#include <iostream>

#include "lobby/canal_filtro.h"
#include "logic/json/analisar.h"
#include "logic/protocolo/api_cla.h"
#include "logic/protocolo/lobby.h"

namespace skirmara::lobby {

namespace {

using Json = nlohmann::json;
namespace api = protocolo::api;
namespace pl = protocolo::lobby;

constexpr const char* depressa = "You are sending messages too fast. Wait a moment.";
constexpr const char* chatInvalido = "Messages have 1 to 200 characters.";
constexpr const char* modoInvalido = "Unknown game mode.";
constexpr const char* semCarteira = "Linking a wallet is not available on this server.";

RespostaHttp invalido() {
  return respostaErro(400, "Invalid request.");
}

// An empty result means the body is not a valid P, which _tratar answers with 400.
template <class P>
std::optional<P> ler(const Json& corpo) {
  return P::de(corpo);
}

}  // namespace

// Members are initialised in the order the class declares them: _eventosProprios before _eventos,
// which may point to it, and _agoraMs before the two members that get it. They must be given the
// member, as the parameter has been moved from.
Canal::Canal(Armazem& armazem, Contas& contas, RelogioMs agoraMs, LimiteChat limite, Eventos* eventos)
    : _armazem(armazem),
      _contas(contas),
      _eventosProprios(eventos ? nullptr : eventosLocais()),
      _eventos(eventos ? eventos : _eventosProprios.get()),
      _agoraMs(std::move(agoraMs)),
      _limite(limite),
      _clas(armazem, _agoraMs),
      _moderacao(armazem, _agoraMs) {
  _clas.setEventos(_eventos);
  // The handler holds this, so no event may be delivered once the Canal is gone.
  _eventos->setEntrega([this](const Evento& e) { entregar(e); });
}

// An event with fechar at 0 carries a frame to send; another value is the code to close the
// channel with. Players not connected here are skipped, as each process looks only at its own
// connections.
void Canal::entregar(const Evento& e) {
  if (e.todos) {
    for (const auto& [jogador, saida] : _porJogador) saida->enviar(e.frame);
    return;
  }
  for (const std::int64_t j : e.jogadores) {
    const auto it = _porJogador.find(j);
    if (it == _porJogador.end()) continue;
    if (e.fechar == 0) {
      it->second->enviar(e.frame);
      continue;
    }
    // abriu's own event can come back to the process that has just opened the channel. The table
    // then names this process, and the channel stays.
    if (e.fechar == fecho::noutroLado && !_abertoNoutro(j)) continue;
    // Closed here: what it still sends does nothing.
    it->second->fechar(e.fechar);
    // The connection is taken out of _ligacoes while the iterator that leads to it is still valid.
    _ligacoes.erase(it->second);
    _porJogador.erase(it);
    _largar(j);
  }
}

// Of two channels of one account opened on two processes at once, the one listed last stays: each process
// hears of the other's opening, and only the one no longer listed gives way.
bool Canal::_abertoNoutro(std::int64_t jogador) {
  try {
    const Linhas l = emTransacao(_armazem, [&](Transacao& t) {
      return t.consultar("SELECT processo FROM canais WHERE jogador = $1", {jogador});
    });
    // No row means that no other process claims the channel, so it is not closed.
    return !l.empty() && l[0].texto(0) != _eventos->origem();
  } catch (const std::exception& e) {
    std::cerr << "skirmara-lobby: where a channel is open is unknown: " << e.what() << '\n';
    // With the table unreadable the channel here gives way, rather than leave the account with
    // two.
    return true;
  }
}

// A database error gives the caller the same empty result as a ticket that yields no player; the
// log tells them apart.
std::optional<std::int64_t> Canal::bilhete(std::string_view bilhete) {
  try {
    return _contas.consumirBilhete(bilhete);
  } catch (const std::exception& e) {
    std::cerr << "skirmara-lobby: channel ticket check failed: " << e.what() << '\n';
    return std::nullopt;
  }
}

// The database comes first and the maps after it: a connection that is refused, or whose
// transaction fails, is closed without ever being entered, so recebeu ignores its frames and
// fechou has nothing to undo.
void Canal::abriu(std::int64_t jogador, SaidaCanal& saida) {
  bool banido = false;
  std::int64_t online = 0;
  try {
    const std::int64_t agora = _agoraMs();
    // The query finds only an existing player who is not banned, so a deleted account is closed
    // with the banned code too.
    banido = !emTransacao(_armazem, [&](Transacao& t) {
      if (t.consultar("SELECT 1 FROM jogadores WHERE id = $1 AND banido = 0", {jogador}).empty())
        return false;
      // The account's channel on another process gives way to this one, as one here does below.
      _eventos->fecharCanal(t, jogador, fecho::noutroLado, true);
      // The count below joins processos and wants a recent visto; without this row the player's
      // own channel would not be counted.
      t.executar(
          "INSERT INTO processos (id, visto) VALUES ($1, $2) ON CONFLICT (id) DO UPDATE SET visto = "
          "excluded.visto",
          {_eventos->origem(), agora});
      // One row per player: it passes from the process that had it to this one.
      t.executar(
          "INSERT INTO canais (jogador, processo) VALUES ($1, $2) "
          "ON CONFLICT (jogador) DO UPDATE SET processo = excluded.processo",
          {jogador, _eventos->origem()});
      online = t.consultar(
                    "SELECT COUNT(*) FROM canais c JOIN processos p ON p.id = c.processo WHERE p.visto >= $1",
                    {agora - presenca::validadeMs})
                   .at(0)
                   .inteiro(0);
      return true;
    });
  } catch (const std::exception& e) {
    std::cerr << "skirmara-lobby: channel open failed: " << e.what() << '\n';
    // 1011 is WebSocket's code for an internal server error.
    saida.fechar(1011);
    return;
  }
  if (banido) {
    saida.fechar(fecho::banido);
    return;
  }
  // One channel per account: the newer one stays.
  if (auto it = _porJogador.find(jogador); it != _porJogador.end()) {
    // The queue place belongs to the older channel, and the new one starts outside the queue.
    if (_ligacoes[it->second].naFila) _sairFila(jogador);
    it->second->fechar(fecho::noutroLado);
    // With the old connection forgotten, a later fechou for it returns at once. _largar is not
    // called here, since the row in canais now stands for the new channel.
    _ligacoes.erase(it->second);
    _porJogador.erase(it);
  }
  _ligacoes[&saida] = Ligacao{jogador};
  _porJogador[jogador] = &saida;
  // The greeting says at least 1, the player who has just come in; the upper bound keeps the
  // number within an int.
  saida.enviar(
      json::escrever(pl::Ola{static_cast<int>(std::clamp<std::int64_t>(online, 1, 1'000'000'000))}.toJson()));
}

// The condition on processo spares the row when another process has taken the player over in the
// meantime.
void Canal::_largar(std::int64_t jogador) {
  try {
    _armazem.transacao([&](Transacao& t) {
      t.executar("DELETE FROM canais WHERE jogador = $1 AND processo = $2", {jogador, _eventos->origem()});
    });
  } catch (const std::exception& e) {
    std::cerr << "skirmara-lobby: a closed channel is still listed: " << e.what() << '\n';
  }
}

// The first pulse comes one interval after the start, not at once.
void Canal::arrancar(Reator& reator) {
  _pulsarDepois(reator);
}

// Each run sets the next one. pulsar catches its errors, so a failed pulse does not end the chain;
// the Reator and this object must outlive it.
void Canal::_pulsarDepois(Reator& reator) {
  reator.depois(std::chrono::milliseconds(presenca::pulsoMs), [this, &reator] {
    pulsar();
    _pulsarDepois(reator);
  });
}

// All in one transaction, so other processes never see this one listed without its channels. A
// process that has no row yet, having opened no channel, gets it here too.
void Canal::pulsar() {
  const std::int64_t agora = _agoraMs();
  try {
    _armazem.transacao([&](Transacao& t) {
      const std::string& eu = _eventos->origem();
      if (t.executar("UPDATE processos SET visto = $1 WHERE id = $2", {agora, eu}) == 0) {
        // Unheard of for long (a stalled loop, the database away): the others cleared this process's
        // channels, which are listed again.
        t.executar("INSERT INTO processos (id, visto) VALUES ($1, $2)", {eu, agora});
        for (const auto& [jogador, saida] : _porJogador)
          t.executar(
              "INSERT INTO canais (jogador, processo) VALUES ($1, $2) "
              "ON CONFLICT (jogador) DO UPDATE SET processo = excluded.processo",
              {jogador, eu});
      }
      const std::int64_t antigo = agora - presenca::esquecerMs;
      // Channels go before their processes, because the subquery finds them through the rows
      // deleted next. This process has just renewed its own row.
      t.executar("DELETE FROM canais WHERE processo IN (SELECT id FROM processos WHERE visto < $1)",
                 {antigo});
      t.executar("DELETE FROM processos WHERE visto < $1", {antigo});
    });
  } catch (const std::exception& e) {
    std::cerr << "skirmara-lobby: the channels' pulse failed: " << e.what() << '\n';
  }
}

// An unknown connection was already replaced, refused or closed from this side, and its leftovers
// were dealt with there.
void Canal::fechou(SaidaCanal& saida) {
  const auto it = _ligacoes.find(&saida);
  if (it == _ligacoes.end()) return;
  const std::int64_t jogador = it->second.jogador;
  const bool naFila = it->second.naFila;
  // The fields were copied first, as erasing ends the life of the entry.
  _ligacoes.erase(it);
  const auto j = _porJogador.find(jogador);
  // Only the player's current connection may take the player off the lists.
  if (j != _porJogador.end() && j->second == &saida) {
    _porJogador.erase(j);
    _largar(jogador);
  }
  if (naFila) _sairFila(jogador);
}

// An error is only logged: the callers are in the middle of opening or closing a channel and must
// finish.
void Canal::_sairFila(std::int64_t jogador) {
  if (!_fila) return;
  try {
    _fila->sair(jogador);
  } catch (const std::exception& e) {
    std::cerr << "skirmara-lobby: leaving the queue failed: " << e.what() << '\n';
  }
}

std::vector<Atribuicao> Canal::entregar(std::vector<Atribuicao> salas) {
  std::vector<Atribuicao> alheias;
  for (Atribuicao& a : salas) {
    const auto it = _porJogador.find(a.jogador);
    if (it == _porJogador.end()) {
      alheias.push_back(std::move(a));
      continue;
    }
    // The place in the queue is used up, so closing the channel later does not call sair for it.
    _ligacoes[it->second].naFila = false;
    it->second->enviar(json::escrever(a.sala.toJson()));
  }
  return alheias;
}

void Canal::apagada(std::int64_t jogador) {
  // Done even when the player is not connected, since a bucket outlives its channel.
  _baldes.erase(jogador);
  const auto it = _porJogador.find(jogador);
  if (it == _porJogador.end()) return;
  it->second->fechar(1000);
  _ligacoes.erase(it->second);
  _porJogador.erase(it);
  _largar(jogador);
}

// Text that is no JSON object is dropped without an answer, and so is a malformed frame with an
// empty t. An exception while handling a frame is answered with an error frame, and the channel
// stays open.
void Canal::recebeu(SaidaCanal& saida, std::string_view texto) {
  const auto it = _ligacoes.find(&saida);
  if (it == _ligacoes.end()) return;  // replaced or refused: its frames do nothing
  // References into a std::map stay valid while other entries come and go.
  Ligacao& l = it->second;
  const std::optional<pl::DoCliente> frame = pl::lerTextoDoCliente(texto);
  if (!frame) return;  // not a JSON object
  try {
    if (std::holds_alternative<pl::Ping>(*frame)) return;
    if (const auto* f = std::get_if<pl::EntrarFila>(&*frame)) {
      if (f->modo != "casual" && f->modo != "competitivo") {
        saida.enviar(json::escrever(pl::Erro{modoInvalido}.toJson()));
        return;
      }
      // The queue is called before the flag changes: if entrar throws, naFila is not set and no
      // "dentro" is sent.
      if (_fila) _fila->entrar(l.jogador, f->modo);
      l.naFila = true;
      saida.enviar(json::escrever(pl::Fila{"dentro"}.toJson()));
      return;
    }
    if (std::holds_alternative<pl::SairFila>(*frame)) {
      if (_fila) _fila->sair(l.jogador);
      l.naFila = false;
      saida.enviar(json::escrever(pl::Fila{"fora"}.toJson()));
      return;
    }
    if (const auto* f = std::get_if<pl::EnviarChat>(&*frame)) {
      _chat(saida, l, f->texto);
      return;
    }
    if (const auto* f = std::get_if<pl::Malformado>(&*frame); f && !f->t.empty())
      saida.enviar(json::escrever(pl::Erro{"That request is not valid."}.toJson()));
  } catch (const std::exception& e) {
    std::cerr << "skirmara-lobby: channel frame failed: " << e.what() << '\n';
    saida.enviar(json::escrever(pl::Erro{"Server error. Try again later."}.toJson()));
  }
}

bool Canal::_podeFalar(std::int64_t jogador) {
  const std::int64_t agora = _agoraMs();
  // Bounded: with many players known, forget those whose bucket has refilled anyway.
  if (_baldes.size() > 100'000) {
    // With the default limits 5 * 2 * 1000 = 10000 ms. A bucket left alone that long is full
    // again, just as a new one would be, so forgetting it changes nothing for the player.
    const auto cheio = static_cast<std::int64_t>(_limite.rajada * _limite.intervalo * 1000);
    std::erase_if(_baldes, [&](const auto& b) { return agora - b.second.visto >= cheio; });
  }
  auto [it, novo] = _baldes.try_emplace(jogador, Balde{_limite.rajada, agora});
  Balde& b = it->second;
  if (!novo) {
    // Fractions are kept: with one refilled every 2 s, a bucket at 0.4 gains 1.5 in 3000 ms and
    // stands at 1.9; one message leaves 0.9. The lower bound on intervalo avoids a division by
    // zero.
    b.fichas = std::min(_limite.rajada, b.fichas + static_cast<double>(agora - b.visto) / 1000.0 /
                                                       std::max(_limite.intervalo, 1e-9));
    b.visto = agora;
  }
  // A refused message costs nothing, so trying again does not lengthen the wait.
  if (b.fichas < 1) return false;
  b.fichas -= 1;
  return true;
}

// The bucket is asked last, so text the filter refuses does not use up a message. A Recusa from
// the clan goes to the sender as it is; other errors pass on to recebeu.
void Canal::_chat(SaidaCanal& saida, const Ligacao& l, const std::string& texto) {
  const std::optional<std::string> limpo = filtro::limpar(texto);
  if (!limpo) {
    saida.enviar(json::escrever(pl::Erro{chatInvalido}.toJson()));
    return;
  }
  if (auto r = filtro::recusa(*limpo)) {
    saida.enviar(json::escrever(pl::Erro{*r}.toJson()));
    return;
  }
  if (!_podeFalar(l.jogador)) {
    saida.enviar(json::escrever(pl::Erro{depressa}.toJson()));
    return;
  }
  try {
    // The members get it as an event, wherever their channels are open.
    _clas.escrever(l.jogador, *limpo);
  } catch (const Recusa& r) {
    saida.enviar(json::escrever(pl::Erro{r.texto}.toJson()));
  }
}

void Canal::_enviar(std::int64_t jogador, const Json& frame) {
  if (auto it = _porJogador.find(jogador); it != _porJogador.end()) it->second->enviar(json::escrever(frame));
}

// Keep in step with _tratar, which compares the same paths and answers 404 to one it does not
// know.
std::vector<std::pair<std::string, const char*>> Canal::rotas() const {
  return {
      {api::LerCla{}.caminho(), "GET"},
      {"/api/clas", nullptr},  // GET searches, POST creates
      {api::LerMensagensCla{}.caminho(), "GET"},
      {api::EntrarCla{}.caminho(), "POST"},
      {api::SairCla{}.caminho(), "POST"},
      {api::ConfigurarCla{}.caminho(), "POST"},
      {api::SilenciarMembro{}.caminho(), "POST"},
      {api::ExpulsarMembro{}.caminho(), "POST"},
      {api::Denunciar{}.caminho(), "POST"},
      {api::Bloquear{}.caminho(), "POST"},
      {api::LerBloqueados{}.caminho(), "GET"},
      {api::LigarCarteira{}.caminho(), "POST"},
      {api::DesligarCarteira{}.caminho(), "POST"},
  };
}

// Only a Recusa becomes an answer here, with its own status; other exceptions go on to the caller.
RespostaHttp Canal::tratar(std::string_view metodo, const std::string& caminho, std::int64_t jogador,
                           const Json& corpo, std::string_view consulta) {
  try {
    return _tratar(metodo, caminho, jogador, corpo, consulta);
  } catch (const Recusa& r) {
    return respostaErro(r.estado, r.texto);
  }
}

// Apart from "/api/clas" the method is not looked at, so callers must hold to the methods given by
// rotas.
RespostaHttp Canal::_tratar(std::string_view metodo, const std::string& caminho, std::int64_t jogador,
                            const Json& corpo, std::string_view consulta) {
  if (caminho == api::LerCla{}.caminho()) return ok(_clas.meu(jogador).toJson());
  if (caminho == api::LerMensagensCla{}.caminho()) return ok(_clas.mensagens(jogador).toJson());
  if (caminho == "/api/clas" && metodo == "POST") {
    const auto p = ler<api::CriarCla>(corpo);
    if (!p) return invalido();
    api::MeuCla r = _clas.criar(jogador, *p);
    return ok(r.toJson());
  }
  // Takes whatever method is left, so the POST case must stay above it. The search reads the
  // query, not the body.
  if (caminho == "/api/clas") {
    const auto p = api::ProcurarClas::de(consulta);
    if (!p) return invalido();
    return ok(_clas.procurar(p->texto).toJson());
  }
  if (caminho == api::EntrarCla{}.caminho()) {
    const auto p = ler<api::EntrarCla>(corpo);
    if (!p) return invalido();
    api::MeuCla r = _clas.entrar(jogador, *p);
    return ok(r.toJson());
  }
  if (caminho == api::SairCla{}.caminho()) {
    // The body carries nothing that is used, but must still be valid.
    if (!ler<api::SairCla>(corpo)) return invalido();
    _clas.sair(jogador);
    return ok(api::Ok{}.toJson());
  }
  if (caminho == api::ConfigurarCla{}.caminho()) {
    const auto p = ler<api::ConfigurarCla>(corpo);
    if (!p) return invalido();
    return ok(_clas.configurar(jogador, *p).toJson());
  }
  if (caminho == api::SilenciarMembro{}.caminho()) {
    const auto p = ler<api::SilenciarMembro>(corpo);
    if (!p) return invalido();
    return ok(_clas.silenciar(jogador, *p).toJson());
  }
  if (caminho == api::ExpulsarMembro{}.caminho()) {
    const auto p = ler<api::ExpulsarMembro>(corpo);
    if (!p) return invalido();
    api::MeuCla r = _clas.expulsar(jogador, *p);
    return ok(r.toJson());
  }
  if (caminho == api::Denunciar{}.caminho()) {
    const auto p = ler<api::Denunciar>(corpo);
    if (!p) return invalido();
    _moderacao.denunciar(jogador, *p);
    return ok(api::Ok{}.toJson());
  }
  if (caminho == api::Bloquear{}.caminho()) {
    const auto p = ler<api::Bloquear>(corpo);
    if (!p) return invalido();
    _moderacao.bloquear(jogador, *p);
    return ok(api::Ok{}.toJson());
  }
  if (caminho == api::LerBloqueados{}.caminho()) return ok(_moderacao.bloqueados(jogador).toJson());
  if (caminho == api::LigarCarteira{}.caminho()) {
    // A malformed request gets 400 even though a valid one can only get 501.
    if (!ler<api::LigarCarteira>(corpo)) return invalido();
    return respostaErro(501, semCarteira);
  }
  if (caminho == api::DesligarCarteira{}.caminho()) {
    // No wallet is ever linked here, so there is nothing to undo.
    if (!ler<api::DesligarCarteira>(corpo)) return invalido();
    return ok(api::Ok{}.toJson());
  }
  return respostaErro(404, "Not found.");
}

}  // namespace skirmara::lobby
