/*
 * Carries events from a database change to the players' channels. publicar and fecharCanal fill an
 * Evento, _publicar stamps it with this process's random origin, and _enviar ties it to the
 * transaction: held in memory until the commit, or sent as NOTIFY payloads. recebido parses what
 * comes back and filters it by origin. Whatever passes ends in _entregar, which calls the function
 * given to setEntrega; aTodos goes there directly, without a transaction.
 */
#include "lobby/eventos.h"

#include <iostream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "lobby/segredos.h"
#include "logic/json/analisar.h"

namespace skirmara::lobby {

namespace {

using Json = nlohmann::json;

// {"o": origin, "j": [players], "f": frame object} or {"o", "j", "x": close code, "s": only others}.
std::string texto(const Evento& e, std::size_t de, std::size_t ate) {
  Json p = {{"o", e.origem}};
  Json j = Json::array();
  for (std::size_t i = de; i < ate; ++i) j.push_back(e.jogadores[i]);
  p["j"] = std::move(j);
  if (e.fechar != 0) {
    p["x"] = e.fechar;
  } else {
    auto f = json::analisar(e.frame);
    if (!f || !f->is_object()) throw std::invalid_argument("an event's frame is not a JSON object");
    p["f"] = std::move(*f);
  }
  if (e.soOutros) p["s"] = true;
  return json::escrever(p);
}

// Writes the players [de, ate) as one payload, or halves the range until each part fits; every
// part repeats the whole frame. Five players split into [0, 2) and [2, 5), so nobody is lost or
// doubled and the order stays. One player's text that is still too long cannot be halved, so it
// throws.
void partir(const Evento& e, std::size_t de, std::size_t ate, std::vector<std::string>& saida) {
  std::string t = texto(e, de, ate);
  if (t.size() <= maxPayload) {
    saida.push_back(std::move(t));
    return;
  }
  if (ate - de <= 1) throw std::length_error("an event's frame is too large to notify");
  const std::size_t meio = de + (ate - de) / 2;
  partir(e, de, meio, saida);
  partir(e, meio, ate, saida);
}

// Here is the only process: the event as it is, with no payload to write and read back.
class Locais final : public Eventos {
 protected:
  void _enviar(Transacao& t, Evento e) override {
    // With a single process, an event meant only for the others has no receiver.
    if (e.soOutros) return;
    // The callback holds this, so the object must still exist when the transaction commits.
    t.depoisDeConfirmar([this, e = std::move(e)] { _entregar(e); });
  }
};

class PorNotify final : public Eventos {
 protected:
  void _enviar(Transacao& t, Evento e) override {
    // pg_notify belongs to the transaction: PostgreSQL sends the payloads at the commit and
    // discards them on a rollback.
    for (std::string& p : payloads(e))
      t.consultar("SELECT pg_notify($1, $2)", {std::string(canalNotificacoes), std::move(p)});
  }
};

}  // namespace

std::vector<std::string> payloads(const Evento& e) {
  std::vector<std::string> r;
  if (!e.jogadores.empty()) partir(e, 0, e.jogadores.size(), r);
  return r;
}

std::optional<Evento> lerPayload(std::string_view payload) {
  const auto v = json::analisar(payload);
  if (!v || !v->is_object()) return std::nullopt;
  const auto o = v->find("o");
  const auto j = v->find("j");
  if (o == v->end() || !o->is_string() || j == v->end() || !j->is_array()) return std::nullopt;
  Evento e;
  e.origem = o->get<std::string>();
  for (const Json& x : *j) {
    if (!x.is_number_integer()) return std::nullopt;
    e.jogadores.push_back(x.get<std::int64_t>());
  }
  const auto f = v->find("f");
  const auto c = v->find("x");
  // Exactly one of a frame and a close code must be there; with both or neither the payload is
  // refused.
  if (f != v->end() && f->is_object() && c == v->end()) {
    e.frame = json::escrever(*f);
  } else if (c != v->end() && c->is_number_integer() && f == v->end()) {
    const auto codigo = c->get<std::int64_t>();
    if (codigo < 1000 || codigo > 4999) return std::nullopt;
    e.fechar = static_cast<int>(codigo);
  } else {
    return std::nullopt;
  }
  const auto s = v->find("s");
  e.soOutros = s != v->end() && *s == true;
  return e;
}

Eventos::Eventos() : _origem(tokenAleatorio().substr(0, 16)) {}

void Eventos::publicar(Transacao& t, const std::vector<std::int64_t>& jogadores, const Json& frame) {
  Evento e;
  e.jogadores = jogadores;
  e.frame = json::escrever(frame);
  _publicar(t, std::move(e));
}

void Eventos::fecharCanal(Transacao& t, std::int64_t jogador, int codigo, bool soOutros) {
  Evento e;
  e.jogadores = {jogador};
  e.fechar = codigo;
  e.soOutros = soOutros;
  _publicar(t, std::move(e));
}

void Eventos::_publicar(Transacao& t, Evento e) {
  e.origem = _origem;
  _enviar(t, std::move(e));
}

void Eventos::recebido(std::string_view payload) {
  const std::optional<Evento> e = lerPayload(payload);
  if (!e) {
    std::cerr << "skirmara-lobby: an event that is not ours was dropped\n";
    return;
  }
  // NOTIFY also reaches the process that sent it when that one listens, so its own event can come
  // back here and is known by its origin.
  if (e->soOutros && e->origem == _origem) return;
  _entregar(*e);
}

void Eventos::aTodos(const Json& frame) {
  Evento e;
  e.frame = json::escrever(frame);
  e.todos = true;
  e.origem = _origem;
  _entregar(e);
}

void Eventos::_entregar(const Evento& e) {
  if (!_entrega) return;
  // The change behind the event may already be committed, so a failed delivery is logged instead
  // of reaching the caller as an error.
  try {
    _entrega(e);
  } catch (const std::exception& x) {
    std::cerr << "skirmara-lobby: delivering an event failed: " << x.what() << '\n';
  }
}

std::unique_ptr<Eventos> eventosLocais() {
  return std::make_unique<Locais>();
}

std::unique_ptr<Eventos> eventosPostgresql() {
  return std::make_unique<PorNotify>();
}

std::unique_ptr<Eventos> eventosPara(const Armazem& armazem) {
  if (armazem.dialeto().nome == "postgresql") return eventosPostgresql();
  return eventosLocais();
}

}  // namespace skirmara::lobby
