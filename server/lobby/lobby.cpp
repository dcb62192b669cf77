/*
 * Routes each HTTP request to its handler through a table of exact paths built once in the
 * constructor. tratar wraps _tratar so that no exception gets out; _tratar checks path, method,
 * body and session in that order and then calls the handler with a Contexto. The account handlers
 * parse the body into a typed request and pass it to Contas, while the economy, channel and room
 * paths go whole to their own objects. The only state kept here between requests is the routes and
 * the per-address buckets that limit new accounts.
 */
#include "lobby/lobby.h"

#include <algorithm>
#include <iostream>

#include "lobby/canal.h"
#include "lobby/salas.h"
#include "logic/json/analisar.h"
#include "logic/protocolo/api_conta.h"
#include "logic/protocolo/api_salas.h"

namespace skirmara::lobby {

namespace {

using Json = nlohmann::json;
namespace api = protocolo::api;

// The token of "Bearer <token>"; empty for anything else.
std::string_view tokenDe(std::string_view autorizacao) {
  constexpr std::string_view prefixo = "Bearer ";
  // A header no longer than the prefix has no token, and the loop below may then index the whole
  // prefix.
  if (autorizacao.size() <= prefixo.size()) return {};
  // The scheme's name is case-insensitive.
  for (std::size_t i = 0; i < prefixo.size(); ++i) {
    const char a = autorizacao[i];
    const char b = prefixo[i];
    // Setting bit 0x20 folds ASCII letters to lower case: 'B' (0x42) and 'b' (0x62) both become
    // 0x62.
    if ((a | 0x20) != (b | 0x20)) return {};
  }
  std::string_view t = autorizacao.substr(prefixo.size());
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  // The result points into the header's text and is valid only as long as the request is.
  return t;
}

}  // namespace

RespostaHttp ok(const Json& corpo) {
  return {200, json::escrever(corpo), {}};
}

RespostaHttp respostaErro(int estado, std::string_view texto) {
  return {estado, json::escrever(Json{{"erro", std::string(texto)}}), {}};
}

// Holds references to the request and to the body parsed in _tratar, so a handler must not keep it
// after returning. jogador stays 0 on routes without a session.
struct Lobby::Contexto {
  const PedidoHttp& pedido;
  const Json& corpo;  // an object; {} for a GET
  std::int64_t jogador = 0;
};

Lobby::Lobby(Contas& contas, Contas::Relogio agora, LimiteContas limite, Economia* economia, Canal* canal,
             Salas* salas)
    : _contas(contas),
      _agora(std::move(agora)),
      _limite(limite),
      _economia(economia),
      _canalLobby(canal),
      _salas(salas) {
  // Each entry is the method, whether a player's session is needed, and the handler.
  _rotas = {
      {api::CriarConta{}.caminho(), {"POST", false, &Lobby::_criarConta}},
      {"/api/eu", {"GET", true, &Lobby::_eu}},
      {api::AceitarTermos{}.caminho(), {"POST", true, &Lobby::_termos}},
      {api::MudarNome{}.caminho(), {"POST", true, &Lobby::_nome}},
      {api::GuardarCos{}.caminho(), {"POST", true, &Lobby::_cos}},
      {api::ApagarConta{}.caminho(), {"POST", true, &Lobby::_apagar}},
      {api::PedirBilhete{}.caminho(), {"POST", true, &Lobby::_bilhete}},
  };
  // The economy and the channel are optional: without one its paths are not registered and answer
  // 404, and its handler, which uses the pointer unchecked, is never reached.
  if (_economia)
    for (const auto& [caminho, metodo] : Economia::rotas())
      _rotas[caminho] = {metodo == "GET" ? "GET" : "POST", true, &Lobby::_economiaPedido};
  if (_canalLobby)
    for (const auto& [caminho, metodo] : _canalLobby->rotas())
      _rotas[caminho] = {metodo, true, &Lobby::_canal};
  // The room servers' paths answer even without the rooms: a lobby that takes none says so.
  for (const std::string& caminho : {api::RegistoSala{}.caminho(), api::ResultadoSala{}.caminho()})
    _rotas[caminho] = {"POST", false, &Lobby::_salasPedido};
}

RespostaHttp Lobby::tratar(const PedidoHttp& pedido) {
  try {
    return _tratar(pedido);
  } catch (const std::exception& e) {
    // The cause goes only to the log, with the path cut to 100 characters; the player gets the
    // general 500 text.
    std::cerr << "skirmara-lobby: " << pedido.metodo << ' ' << pedido.caminho.substr(0, 100)
              << " failed: " << e.what() << '\n';
  } catch (...) {
    // Recusa does not derive from std::exception, so one that a handler lets through ends here as
    // a 500 and not with its own status.
    std::cerr << "skirmara-lobby: " << pedido.metodo << ' ' << pedido.caminho.substr(0, 100) << " failed\n";
  }
  return respostaErro(500, erros::interno);
}

RespostaHttp Lobby::_tratar(const PedidoHttp& pedido) {
  const auto it = _rotas.find(pedido.caminho);
  if (it == _rotas.end()) return respostaErro(404, erros::naoEncontrado);
  const Rota& rota = it->second;
  // A route with a null method takes both GET and POST.
  const bool aceite =
      rota.metodo ? pedido.metodo == rota.metodo : pedido.metodo == "GET" || pedido.metodo == "POST";
  if (!aceite) {
    RespostaHttp r = respostaErro(405, erros::metodo);
    r.permitido = rota.metodo ? rota.metodo : "GET, POST";
    return r;
  }

  // Declared outside the POST branch because the Contexto refers to it until the handler returns;
  // a GET's body is ignored.
  Json corpo = Json::object();
  if (pedido.metodo == "POST") {
    // An absent body reads as {}; anything else must be one bounded JSON object.
    const bool vazio = pedido.corpo.find_first_not_of(" \t\r\n") == std::string::npos;
    if (!vazio) {
      std::optional<Json> lido = json::analisar(pedido.corpo, json::maxTexto);
      if (!lido || !lido->is_object()) return respostaErro(400, erros::corpoInvalido);
      corpo = std::move(*lido);
    }
  }

  Contexto c{pedido, corpo};
  if (rota.autenticada) {
    const std::string_view token = tokenDe(pedido.autorizacao);
    const std::optional<Autenticado> quem = _contas.autenticar(token);
    // No valid session gives 401, while a banned player is known but refused with 403, before any
    // handler runs.
    if (!quem) return respostaErro(401, erros::semSessao);
    if (quem->banido) return respostaErro(403, erros::banido);
    c.jogador = quem->id;
  }
  return (this->*rota.manipulador)(c);
}

// A token bucket per address: it holds up to rajada accounts and regains one per intervalo. With a
// burst of 5 and an interval of 60000, an empty bucket has 1.5 after 90000; one account is allowed
// and 0.5 stays.
bool Lobby::_podeCriar(const std::string& origem) {
  const std::int64_t agora = _agora();
  // Bounded: when many addresses are known, forget those whose bucket has refilled anyway.
  if (_baldes.size() > 100'000) {
    // The time an empty bucket needs to fill, 5 * 60000 = 300000 in that example. Forgetting one
    // idle for that long changes nothing, since a new one starts full.
    const auto cheio = static_cast<std::int64_t>(_limite.rajada * _limite.intervalo);
    std::erase_if(_baldes, [&](const auto& b) { return agora - b.second.visto >= cheio; });
  }
  auto [it, novo] = _baldes.try_emplace(origem, Balde{_limite.rajada, agora});
  Balde& b = it->second;
  if (!novo) {
    // The lower bound on the interval avoids a division by zero; with an interval of 0 any elapsed
    // time refills the bucket.
    b.fichas = std::min(_limite.rajada,
                        b.fichas + static_cast<double>(agora - b.visto) / std::max(_limite.intervalo, 1e-9));
    // Moved on even when the request is then refused; the fraction regained is already in fichas,
    // so retrying does not lose it.
    b.visto = agora;
  }
  if (b.fichas < 1) return false;
  b.fichas -= 1;
  return true;
}

RespostaHttp Lobby::_criarConta(const Contexto& c) {
  // Checked before the bucket, so a malformed request does not use up one of the address's
  // accounts.
  if (!api::CriarConta::de(c.corpo)) return respostaErro(400, erros::pedidoInvalido);
  if (!_podeCriar(c.pedido.origem)) return respostaErro(429, erros::contasDemais);
  return ok(api::ContaCriada{_contas.criar()}.toJson());
}

RespostaHttp Lobby::_eu(const Contexto& c) {
  // "?atualizar=1" asks to re-read the linked wallet first; nothing is cached yet, so it reads the same.
  api::Perfil p = _contas.perfil(c.jogador);
  if (_canalLobby) p.cla = _canalLobby->clas().resumo(c.jogador);
  return ok(p.toJson());
}

RespostaHttp Lobby::_termos(const Contexto& c) {
  const auto p = api::AceitarTermos::de(c.corpo);
  if (!p) return respostaErro(400, erros::pedidoInvalido);
  if (!_contas.aceitarTermos(c.jogador, p->versao)) return respostaErro(409, erros::termos);
  return ok(api::Ok{}.toJson());
}

RespostaHttp Lobby::_nome(const Contexto& c) {
  const auto p = api::MudarNome::de(c.corpo);
  if (!p) return respostaErro(400, erros::pedidoInvalido);
  // erroNome gives the text for the player, which becomes the body of the 400.
  if (auto erro = erroNome(p->nome)) return respostaErro(400, *erro);
  _contas.mudarNome(c.jogador, p->nome);
  return ok(api::Ok{}.toJson());
}

RespostaHttp Lobby::_cos(const Contexto& c) {
  const auto p = api::GuardarCos::de(c.corpo);
  if (!p) return respostaErro(400, erros::cosInvalido);
  _contas.guardarCos(c.jogador, p->cos);
  return ok(api::Ok{}.toJson());
}

RespostaHttp Lobby::_apagar(const Contexto& c) {
  if (!api::ApagarConta::de(c.corpo)) return respostaErro(400, erros::pedidoInvalido);
  _contas.apagar(c.jogador);
  // Told only after the deletion has returned; if that throws, the channel still treats the
  // account as existing.
  if (_canalLobby) _canalLobby->apagada(c.jogador);
  return ok(api::Ok{}.toJson());
}

RespostaHttp Lobby::_bilhete(const Contexto& c) {
  if (!api::PedirBilhete::de(c.corpo)) return respostaErro(400, erros::pedidoInvalido);
  return ok(api::Bilhete{_contas.bilhete(c.jogador)}.toJson());
}

RespostaHttp Lobby::_economiaPedido(const Contexto& c) {
  return _economia->tratar(c.pedido, c.corpo, c.jogador);
}

RespostaHttp Lobby::_canal(const Contexto& c) {
  return _canalLobby->tratar(c.pedido.metodo, c.pedido.caminho, c.jogador, c.corpo, c.pedido.consulta);
}

RespostaHttp Lobby::_salasPedido(const Contexto& c) {
  // The bearer token here is the room server's and not a player's, so the route skips the session
  // check and the token is passed on with the request.
  if (!_salas) return respostaErro(403, "Room servers are not accepted here.");
  return _salas->tratar(c.pedido.caminho, tokenDe(c.pedido.autorizacao), c.corpo);
}

}  // namespace skirmara::lobby
