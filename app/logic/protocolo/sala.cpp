/*
 * Decodes and encodes the frames of a room: the initial state, running snapshots, the result and
 * ping replies from the server, and input samples and pings from the client. Text is parsed, "t"
 * picks the decoder, and the frame is returned in its direction's variant. Most scalar fields are
 * forgiving, with a default for a wrong type and a clamp for a wide range, while list entries that
 * cannot be read are usually dropped one by one. Events, soldier rows and table rows are
 * positional arrays, so each decoder and its toJson must keep the same column order.
 */
#include "logic/protocolo/sala.h"

#include <algorithm>
#include <cmath>

#include "logic/json/analisar.h"
#include "logic/protocolo/leitura.h"

namespace skirmara::protocolo::sala {

using namespace detalhe;

namespace {

// Every value but laranja is written as "azul", matching the decoders, which take every text but
// "laranja" as azul.
const char* nomeEquipa(Equipa e) {
  return e == Equipa::laranja ? "laranja" : "azul";
}

// Takes a null pointer, so the result of campo can be passed straight in. Elements past the second
// are ignored and a non-number counts as 0: ["x", 3.7, 9] gives {0, 3}.
std::optional<std::array<int, 2>> par(const Json* v) {
  if (!v || !v->is_array() || v->size() < 2) return std::nullopt;
  return std::array<int, 2>{contagem((*v)[0]), contagem((*v)[1])};
}

// Moves an outside point to the nearest point on the arena's edge or inside it, each axis on its
// own.
V2 dentroDaArena(V2 p) {
  return {std::clamp(p.x, 0.0, larguraArena), std::clamp(p.y, 0.0, alturaArena)};
}

// Two absent cosmetics are equal. The first test guarantees that both are present before either is
// dereferenced.
bool mesmoCosmetico(const std::optional<Cosmetico>& a, const std::optional<Cosmetico>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a ||
         (a->corpo == b->corpo && a->roupa == b->roupa && a->rasto == b->rasto && a->bandeira == b->bandeira);
}

}  // namespace

// ---- "ini" ---------------------------------------------------------------------------------------------

Jogador Jogador::de(const Json& j, int indice) {
  // Nothing here refuses a player: each unusable key falls back. indice, the position in the list,
  // stands in for an id that is missing or not a whole number.
  Jogador r;
  const Json* id = campo(j, "id");
  r.id = id ? inteiro(*id).value_or(indice) : indice;
  r.equipa = texto(j, "equipa") == std::optional<std::string>("laranja") ? Equipa::laranja : Equipa::azul;
  r.nome = texto(j, "nome").value_or("");
  // The lower bound of 1 keeps the maximum health above zero, even when the frame says 0 or less.
  r.vidaMax = std::clamp(numero(j, "vidaMax", loadoutBase.vidaMax), 1.0, 1.0e6);
  r.velocidade = std::clamp(numero(j, "velocidade", loadoutBase.velocidade), 0.0, 5000.0);
  if (const Json* cos = campo(j, "cos")) r.cos = Cosmetico::fromJson(*cos);
  r.cla = texto(j, "cla");
  if (const Json* eq = campo(j, "eq"); eq && eq->is_object()) {
    // "eq" maps a slot name to an object holding the card's id. A slot without a whole-number id
    // is skipped and the others are kept.
    for (auto it = eq->begin(); it != eq->end(); ++it) {
      const Json* carta = campo(*it, "id");
      if (!carta) continue;
      if (auto n = inteiro(*carta)) r.eq[it.key()] = *n;
    }
  }
  if (const Json* jid = campo(j, "jid")) r.jid = inteiro(*jid);
  r.poder = std::clamp(numero(j, "poder", 0), -1.0e9, 1.0e9);
  return r;
}

// Optional keys and an empty eq are left out; de reads their absence as the same empty state.
Json Jogador::toJson() const {
  Json j{{"id", id},           {"equipa", nomeEquipa(equipa)}, {"nome", nome},
         {"vidaMax", vidaMax}, {"velocidade", velocidade},     {"poder", poder}};
  if (cos) j["cos"] = Json(cos->toJson());
  if (cla) j["cla"] = *cla;
  if (!eq.empty()) {
    Json e = Json::object();
    for (const auto& [lugar, carta] : eq) e[lugar] = Json{{"id", carta}};
    j["eq"] = std::move(e);
  }
  if (jid) j["jid"] = *jid;
  return j;
}

// Written out by hand so that cos goes through mesmoCosmetico; a field added to Jogador must be
// added here too.
bool Jogador::operator==(const Jogador& o) const {
  return id == o.id && equipa == o.equipa && nome == o.nome && vidaMax == o.vidaMax &&
         velocidade == o.velocidade && mesmoCosmetico(cos, o.cos) && cla == o.cla && eq == o.eq &&
         jid == o.jid && poder == o.poder;
}

std::optional<Ini> Ini::de(const Json& m) {
  Ini r;
  if (const Json* eu = campo(m, "eu")) {
    // A negative index is treated as absent, so eu holds either nothing or a value of 0 or more.
    // It is not checked against the player list.
    if (auto i = inteiro(*eu); i && *i >= 0) r.eu = *i;
  }
  // Clamped first, then cut towards zero: 7 gives 3, 2.9 gives 2 and -5 gives -1.
  r.mapa = static_cast<int>(std::clamp(numero(m, "mapa", 0), -1.0, 3.0));
  // A missing or null list is an empty one, but another type, or one element that is not an
  // object, refuses the whole frame.
  if (const Json* jogadores = campo(m, "jogadores"); jogadores && !jogadores->is_null()) {
    if (!jogadores->is_array()) return std::nullopt;
    for (const Json& j : *jogadores) {
      if (!j.is_object()) return std::nullopt;
      // Continues instead of stopping, so elements past the limit are still checked for being
      // objects.
      if (r.jogadores.size() >= maxJogadores) continue;
      r.jogadores.push_back(Jogador::de(j, static_cast<int>(r.jogadores.size())));
    }
  }
  r.fase = texto(m, "fase").value_or("");
  r.contagem = std::clamp(numero(m, "contagem", 0), 0.0, maxSegundos);
  return r;
}

Json Ini::toJson() const {
  Json js = Json::array();
  for (const Jogador& j : jogadores) js.push_back(j.toJson());
  Json m{{"t", "ini"}, {"mapa", mapa}, {"jogadores", std::move(js)}, {"fase", fase}, {"contagem", contagem}};
  if (eu) m["eu"] = *eu;
  return m;
}

// ---- "contagem", "comeca" ------------------------------------------------------------------------------

Contagem Contagem::de(const Json& m) {
  return {std::clamp(numero(m, "s", 0), 0.0, maxSegundos)};
}

Json Contagem::toJson() const {
  return {{"t", "contagem"}, {"s", s}};
}

Json Comeca::toJson() const {
  return {{"t", "comeca"}};
}

// ---- "e" -----------------------------------------------------------------------------------------------

std::optional<Evento> eventoDe(const Json& ev) {
  // An unreadable event gives none and the caller drops just that one. Each case checks the length
  // before indexing, because indexing a const JSON array past its end is undefined. Extra elements
  // are ignored.
  if (!ev.is_array() || ev.empty() || !ev[0].is_string()) return std::nullopt;
  const std::string& tipo = ev[0].get_ref<const std::string&>();
  if (tipo.size() != 1) return std::nullopt;
  switch (tipo[0]) {
    case 'b': {
      if (ev.size() < 9) return std::nullopt;
      // Both ids must be whole numbers; the other columns fall back to 0 when they are not
      // numbers.
      const auto id = inteiro(ev[1]);
      const auto dono = inteiro(ev[8]);
      if (!id || !dono) return std::nullopt;
      EventoDisparo d;
      d.id = *id;
      d.pos = {numero(ev[2]), numero(ev[3])};
      d.vel = {std::clamp(numero(ev[4]), -1.0e5, 1.0e5), std::clamp(numero(ev[5]), -1.0e5, 1.0e5)};
      // 0 is laranja and every other number azul. A non-number also reads as 0, hence laranja,
      // unlike the team names, where the fallback is azul.
      d.equipa = numero(ev[6]) == 0 ? Equipa::laranja : Equipa::azul;
      d.alcance = std::clamp(numero(ev[7]), 0.0, 1.0e5);
      d.dono = *dono;
      return d;
    }
    case 'x': {
      if (ev.size() < 2) return std::nullopt;
      const auto id = inteiro(ev[1]);
      if (!id) return std::nullopt;
      return EventoBalaFim{*id};
    }
    case 'k': {
      if (ev.size() < 3) return std::nullopt;
      const auto autor = inteiro(ev[1]);
      const auto vitima = inteiro(ev[2]);
      if (!autor || !vitima) return std::nullopt;
      return EventoAbate{*autor, *vitima};
    }
    case 'r': {
      if (ev.size() < 2) return std::nullopt;
      const auto id = inteiro(ev[1]);
      if (!id) return std::nullopt;
      return EventoRenascer{*id};
    }
    default:
      return std::nullopt;
  }
}

// The inverse of eventoDe: letter, column order and the 0 or 1 of the team must match it. A new
// alternative in Evento does not compile until it has an operator here.
Json toJson(const Evento& e) {
  struct Codificar {
    Json operator()(const EventoDisparo& d) const {
      return Json::array({"b", d.id, d.pos.x, d.pos.y, d.vel.x, d.vel.y, d.equipa == Equipa::laranja ? 0 : 1,
                          d.alcance, d.dono});
    }
    Json operator()(const EventoBalaFim& x) const { return Json::array({"x", x.id}); }
    Json operator()(const EventoAbate& k) const { return Json::array({"k", k.autor, k.vitima}); }
    Json operator()(const EventoRenascer& r) const { return Json::array({"r", r.id}); }
  };
  return std::visit(Codificar{}, e);
}

std::optional<LinhaSoldado> LinhaSoldado::de(const Json& r) {
  if (!r.is_array() || r.size() < 10) return std::nullopt;
  const auto id = inteiro(r[0]);
  if (!id) return std::nullopt;
  // One non-number drops the row, so a broken column never shows up as a zero position or health.
  for (std::size_t i = 1; i < 10; ++i)
    if (!r[i].is_number()) return std::nullopt;
  LinhaSoldado l;
  l.id = *id;
  l.pos = dentroDaArena({numero(r[1]), numero(r[2])});
  // The direction travels multiplied by 100: 70 on the wire is 0.7 here, and toJson multiplies it
  // back.
  l.dir = {std::clamp(numero(r[3]) / 100, -1.0e3, 1.0e3), std::clamp(numero(r[4]) / 100, -1.0e3, 1.0e3)};
  l.vida = std::clamp(numero(r[5]), -1.0e9, 1.0e9);
  l.protegido = numero(r[6]) > 0;
  l.renascerEm = std::clamp(numero(r[7]), 0.0, 1.0e6);
  l.abates = contagem(r[8]);
  l.mortes = contagem(r[9]);
  return l;
}

Json LinhaSoldado::toJson() const {
  return Json::array(
      {id, pos.x, pos.y, dir.x * 100, dir.y * 100, vida, protegido ? 1 : 0, renascerEm, abates, mortes});
}

// Never refuses: a snapshot with bad parts still delivers the good ones.
Estado Estado::de(const Json& m) {
  Estado r;
  r.tj = std::clamp(numero(m, "tj", 0), 0.0, maxTempoJogo);
  // Kept only when it is a number, so an absent tr stays distinct from 0; tj has no such
  // distinction and defaults to 0.
  if (const Json* tr = campo(m, "tr"); tr && tr->is_number())
    r.tr = std::clamp(tr->get<double>(), 0.0, maxSegundos);
  r.p = par(campo(m, "p"));
  if (const Json* ev = campo(m, "ev"); ev && ev->is_array()) {
    // The limit applies to the entries looked at, so unreadable events use it up too.
    const std::size_t n = std::min(ev->size(), maxEventos);
    r.ev.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
      if (auto e = eventoDe((*ev)[i])) r.ev.push_back(*e);
  }
  if (const Json* linhas = campo(m, "s"); linhas && linhas->is_array()) {
    r.s.reserve(linhas->size());
    for (const Json& l : *linhas)
      if (auto linha = LinhaSoldado::de(l)) r.s.push_back(*linha);
  }
  // The bounds lie just inside the 64-bit range, since casting a double beyond it is undefined.
  // The floor takes 12.7 to 12.
  r.ack = static_cast<std::int64_t>(std::clamp(std::floor(numero(m, "ack", 0)), -9.0e18, 9.0e18));
  return r;
}

Json Estado::toJson() const {
  Json evs = Json::array();
  // Qualified because the member toJson hides the free function that encodes events.
  for (const Evento& e : ev) evs.push_back(sala::toJson(e));
  Json linhas = Json::array();
  for (const LinhaSoldado& l : s) linhas.push_back(l.toJson());
  Json m{{"t", "e"}, {"tj", tj}, {"ev", std::move(evs)}, {"s", std::move(linhas)}, {"ack", ack}};
  if (tr) m["tr"] = *tr;
  if (p) m["p"] = Json::array({(*p)[0], (*p)[1]});
  return m;
}

// ---- "fim", "pong" -------------------------------------------------------------------------------------

Fim Fim::de(const Json& m) {
  Fim r;
  // Absent or null means no winner. Any other value names one, and whatever is not "laranja", even
  // a number, is azul.
  if (const Json* v = campo(m, "vencedor"); v && !v->is_null())
    r.vencedor =
        (v->is_string() && v->get_ref<const std::string&>() == "laranja") ? Equipa::laranja : Equipa::azul;
  r.pontos = par(campo(m, "pontos"));
  if (const Json* tabela = campo(m, "tabela"); tabela && tabela->is_array()) {
    for (const Json& l : *tabela) {
      // A short row or one without a whole-number id is skipped; a count that is not a number only
      // becomes 0.
      if (!l.is_array() || l.size() < 3) continue;
      const auto id = inteiro(l[0]);
      if (!id) continue;
      r.tabela.push_back({*id, contagem(l[1]), contagem(l[2])});
    }
  }
  // Kept as raw JSON without checking its shape, so whoever reads caixas must check it.
  if (const Json* c = campo(m, "caixas")) r.caixas = *c;
  return r;
}

// "vencedor" is always present, null without a winner, while pontos and caixas are left out when
// they have no value.
Json Fim::toJson() const {
  Json linhas = Json::array();
  for (const LinhaTabela& l : tabela) linhas.push_back(Json::array({l.id, l.abates, l.mortes}));
  Json m{{"t", "fim"}, {"vencedor", nullptr}, {"tabela", std::move(linhas)}};
  if (vencedor) m["vencedor"] = nomeEquipa(*vencedor);
  if (pontos) m["pontos"] = Json::array({(*pontos)[0], (*pontos)[1]});
  if (!caixas.is_null()) m["caixas"] = caixas;
  return m;
}

// The number is the frame's whole content, so without it the frame is refused; Ping::de follows
// the same rule.
std::optional<Pong> Pong::de(const Json& m) {
  const Json* c = campo(m, "c");
  if (!c || !c->is_number()) return std::nullopt;
  return Pong{c->get<double>()};
}

// numeroJson keeps whole values free of a decimal point: 1234.0 is written as 1234 and 12.5 stays
// as it is.
Json Pong::toJson() const {
  return {{"t", "pong"}, {"c", numeroJson(c)}};
}

// ---- client -> server ----------------------------------------------------------------------------------

std::optional<Ping> Ping::de(const Json& m) {
  const Json* c = campo(m, "c");
  if (!c || !c->is_number()) return std::nullopt;
  return Ping{c->get<double>()};
}

Json Ping::toJson() const {
  return {{"t", "ping"}, {"c", numeroJson(c)}};
}

namespace {

// Rounds to three decimals: 0.70710678 becomes 707.10678, then 707, then 0.707. A sample therefore
// does not read back exactly as it was before encoding.
double tresCasas(double v) {
  return std::round(v * 1000) / 1000;
}

}  // namespace

std::optional<Amostra> Amostra::de(const Json& a) {
  // Qualified to use the shared reader by key; the helper of the same name in detalhe takes a
  // value and clamps it to plus or minus 2.0e9.
  const auto s = skirmara::json::inteiro(a, "s");
  const Json* mx = campo(a, "mx");
  const Json* my = campo(a, "my");
  const Json* ax = campo(a, "ax");
  const Json* ay = campo(a, "ay");
  // All four axes are required as numbers; none defaults to 0, which would pass for real input.
  if (!s || !mx || !my || !ax || !ay || !mx->is_number() || !my->is_number() || !ax->is_number() ||
      !ay->is_number())
    return std::nullopt;
  return Amostra{*s,
                 {mx->get<double>(), my->get<double>()},
                 {ax->get<double>(), ay->get<double>()},
                 skirmara::json::flag(a, "f")};
}

Json Amostra::toJson() const {
  return {{"s", s},
          {"mx", tresCasas(movimento.x)},
          {"my", tresCasas(movimento.y)},
          {"ax", tresCasas(mira.x)},
          {"ay", tresCasas(mira.y)},
          {"f", disparo}};
}

// An empty array is a valid frame with no samples; only a missing "e" or one of another type
// refuses it.
std::optional<Amostras> Amostras::de(const Json& m) {
  const Json* e = campo(m, "e");
  if (!e || !e->is_array()) return std::nullopt;
  Amostras r;
  for (const Json& a : *e) {
    // Only readable samples count towards the limit, unlike the events of Estado, and the rest of
    // the list is left unread once it is full.
    if (r.e.size() >= maxAmostras) break;
    if (auto amostra = Amostra::de(a)) r.e.push_back(*amostra);
  }
  return r;
}

Json Amostras::toJson() const {
  Json lista = Json::array();
  for (const Amostra& a : e) lista.push_back(a.toJson());
  return {{"t", "in"}, {"e", std::move(lista)}};
}

// ---- dispatch ------------------------------------------------------------------------------------------

DoServidor lerDoServidor(const Json& m) {
  const std::string* t = tipo(m);
  if (!t) return Malformado{};
  if (*t == "e") return Estado::de(m);
  if (*t == "pong") {
    if (auto p = Pong::de(m)) return *p;
    return Malformado{};
  }
  if (*t == "ini") {
    if (auto i = Ini::de(m)) return std::move(*i);
    return Malformado{};
  }
  if (*t == "contagem") return Contagem::de(m);
  if (*t == "comeca") return Comeca{};
  if (*t == "fim") return Fim::de(m);
  return Desconhecido{*t};
}

// "in" needs its list and "ping" its number; a client frame of another kind comes back as
// Desconhecido with its name.
DoCliente lerDoCliente(const Json& m) {
  const std::string* t = tipo(m);
  if (!t) return Malformado{};
  if (*t == "in") {
    if (auto a = Amostras::de(m)) return std::move(*a);
    return Malformado{};
  }
  if (*t == "ping") {
    if (auto p = Ping::de(m)) return *p;
    return Malformado{};
  }
  return Desconhecido{*t};
}

// Text that does not parse gives Malformado, the same as JSON without a usable "t", so callers get
// a frame in every case and have no optional to test.
DoServidor lerTextoDoServidor(std::string_view texto) {
  const auto v = json::analisar(texto);
  return v ? lerDoServidor(*v) : DoServidor{Malformado{}};
}

DoCliente lerTextoDoCliente(std::string_view texto) {
  const auto v = json::analisar(texto);
  return v ? lerDoCliente(*v) : DoCliente{Malformado{}};
}

namespace {}  // namespace

// A Malformado becomes null, which lerDoServidor reads as Malformado again.
Json toJson(const DoServidor& m) {
  return codificar<Malformado, Desconhecido>(m);
}

Json toJson(const DoCliente& m) {
  return codificar<Malformado, Desconhecido>(m);
}

}  // namespace skirmara::protocolo::sala
