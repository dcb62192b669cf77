/*
 * Decodes and encodes the lobby channel's frames between JSON and one variant per direction.
 * Received text is parsed, must be a JSON object, and is then dispatched on "t" to the decoder of
 * that kind. Decoders that can refuse return an optional, and ouMalformado turns an empty one into
 * a Malformado that keeps the kind. The same "t" can mean different things each way: "fila" is a
 * queue state from the server but a join request from the client, so the two dispatchers are not
 * interchangeable. Encoding visits the variant and calls the held frame's own toJson.
 */
#include "logic/protocolo/lobby.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <type_traits>

#include "logic/json/analisar.h"
#include "logic/protocolo/leitura.h"
#include "logic/texto.h"

namespace skirmara::protocolo::lobby {

using namespace detalhe;
using skirmara::json::inteiro;

// ---- chat message --------------------------------------------------------------------------------------

std::optional<MensagemChat> MensagemChat::de(const Json& valor) {
  if (!valor.is_object()) return std::nullopt;
  const auto id = inteiro(valor, "id");
  const auto jogador = inteiro(valor, "jogador");
  const auto ts = inteiro(valor, "ts");
  // Qualified because the member named texto hides the reading helper inside this struct;
  // EnviarChat::de needs the same.
  auto t = detalhe::texto(valor, "texto");
  if (!id || !jogador || !ts || !t) return std::nullopt;
  MensagemChat m;
  m.id = *id;
  m.jogador = *jogador;
  m.ts = *ts;
  // Shown beside the client's own words: cleaned once here, so no screen has to.
  m.texto = skirmara::texto::limpar(*t, skirmara::texto::maxChat, skirmara::texto::Forma::paragrafo);
  // Null counts as no name, but a name of another type refuses the whole message rather than
  // showing it without a sender.
  if (const Json* n = campo(valor, "nome"); n && !n->is_null()) {
    if (!n->is_string()) return std::nullopt;
    m.nome = skirmara::texto::limpar(n->get_ref<const std::string&>(), skirmara::texto::maxNome);
  }
  return m;
}

// "nome" is written even when there is none, as null, which de reads the same as absent.
Json MensagemChat::toJson() const {
  Json j{{"id", id}, {"jogador", jogador}, {"texto", texto}, {"ts", ts}, {"nome", nullptr}};
  if (nome) j["nome"] = *nome;
  return j;
}

// ---- server -> client ----------------------------------------------------------------------------------

Ola Ola::de(const Json& m) {
  Ola r;
  const Json* o = campo(m, "online");
  if (!o || !o->is_number()) return r;
  // An integer is clamped: -5 gives 0 and 3000000000 gives 2147483647. A fraction is cut, 12.7 to
  // 12, and only after the range check, because casting an out-of-range double to int is
  // undefined.
  if (auto i = inteiro(*o))
    r.online = static_cast<int>(std::clamp<std::int64_t>(*i, 0, std::numeric_limits<int>::max()));
  else if (const double d = o->get<double>(); d >= 0 && d < std::numeric_limits<int>::max())
    r.online = static_cast<int>(d);
  return r;
}

Json Ola::toJson() const {
  Json m{{"t", "ola"}};
  if (online) m["online"] = *online;
  return m;
}

std::optional<Fila> Fila::de(const Json& m) {
  auto e = texto(m, "estado");
  if (!e) return std::nullopt;
  return Fila{std::move(*e)};
}

Json Fila::toJson() const {
  return {{"t", "fila"}, {"estado", estado}};
}

// An id of another type leaves r.sala empty, so the one emptiness check below refuses it together
// with an empty string. The integer 42 becomes "42".
std::optional<Sala> Sala::de(const Json& m) {
  Sala r;
  const Json* id = campo(m, "sala");
  if (!id) return std::nullopt;
  if (id->is_string())
    r.sala = id->get<std::string>();
  else if (auto i = inteiro(*id))
    r.sala = std::to_string(*i);
  auto bilhete = texto(m, "bilhete");
  auto modo = texto(m, "modo");
  if (r.sala.empty() || !bilhete || !modo) return std::nullopt;
  r.bilhete = std::move(*bilhete);
  r.modo = std::move(*modo);
  return r;
}

// The id goes out as a string even if it arrived as an integer; de accepts both.
Json Sala::toJson() const {
  return {{"t", "sala"}, {"sala", sala}, {"bilhete", bilhete}, {"modo", modo}};
}

// The frame stands or falls with its message: a refused MensagemChat refuses the Chat.
std::optional<Chat> Chat::de(const Json& m) {
  const Json* c = campo(m, "m");
  if (!c) return std::nullopt;
  auto msg = MensagemChat::de(*c);
  if (!msg) return std::nullopt;
  return Chat{std::move(*msg)};
}

Json Chat::toJson() const {
  return {{"t", "chat"}, {"m", m.toJson()}};
}

Json Perfil::toJson() const {
  return {{"t", "perfil"}};
}

std::optional<std::string> Vendido::textoRecebido() const {
  if (!recebido) return std::nullopt;
  return std::to_string(*recebido);
}

namespace {

// A coin amount from the wire, as a whole number in a range a notice can show.
std::optional<std::int64_t> moedas(const Json& r) {
  constexpr std::int64_t maximo = Vendido::maximoMoedas;
  // Integers come first so that they never pass through double; a negative amount becomes 0.
  if (auto i = inteiro(r)) return std::clamp<std::int64_t>(*i, 0, maximo);
  if (r.is_number_unsigned()) return maximo;  // beyond int64
  if (r.is_number_float()) {
    const double d = r.get<double>();
    if (std::isnan(d)) return std::nullopt;
    // Clamping before rounding keeps llround within its result type. Halves round away from zero:
    // 12.5 gives 13, while -3.2 gives 0.
    return std::llround(std::clamp(d, 0.0, static_cast<double>(maximo)));
  }
  if (r.is_string()) {
    const auto& t = r.get_ref<const std::string&>();
    // At most 15 digits always fit in 64 bits, so stoll cannot overflow; the empty check matters
    // because it would throw on "". Signs, spaces and points are refused. "0012" gives 12, and a
    // 16-digit text is unreadable although a number that large would be clamped.
    if (t.empty() || t.size() > 15 ||
        !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    return std::min<std::int64_t>(std::stoll(t), maximo);
  }
  return std::nullopt;
}

}  // namespace

// Never refuses the frame: the sale is reported even without an amount. ilegivel is set only when
// a value was present and moedas could not read it.
Vendido Vendido::de(const Json& m) {
  Vendido r;
  const Json* v = campo(m, "recebido");
  if (!v || v->is_null()) return r;
  r.recebido = moedas(*v);
  r.ilegivel = !r.recebido;
  return r;
}

// An unreadable amount is written as false, a value moedas rejects, so decoding it sets ilegivel
// again. With neither field set the key is left out.
Json Vendido::toJson() const {
  Json m{{"t", "vendido"}};
  if (recebido)
    m["recebido"] = *recebido;
  else if (ilegivel)
    m["recebido"] = false;
  return m;
}

Json Cla::toJson() const {
  return {{"t", "cla"}};
}

std::optional<Erro> Erro::de(const Json& m) {
  auto e = texto(m, "erro");
  if (!e) return std::nullopt;
  return Erro{skirmara::texto::limpar(*e, skirmara::texto::maxErro)};
}

Json Erro::toJson() const {
  return {{"t", "erro"}, {"erro", erro}};
}

// ---- client -> server ----------------------------------------------------------------------------------

Json Ping::toJson() const {
  return {{"t", "ping"}, {"c", 0}};
}

// Any string is accepted as the mode; its value is not checked here.
std::optional<EntrarFila> EntrarFila::de(const Json& m) {
  auto modo = texto(m, "modo");
  if (!modo) return std::nullopt;
  return EntrarFila{std::move(*modo)};
}

Json EntrarFila::toJson() const {
  return {{"t", "fila"}, {"modo", modo}};
}

Json SairFila::toJson() const {
  return {{"t", "sair_fila"}};
}

std::optional<EnviarChat> EnviarChat::de(const Json& m) {
  auto t = detalhe::texto(m, "texto");
  if (!t) return std::nullopt;
  return EnviarChat{std::move(*t)};
}

Json EnviarChat::toJson() const {
  return {{"t", "chat"}, {"texto", texto}};
}

// ---- dispatch ------------------------------------------------------------------------------------------

namespace {

// Moves the decoded frame out of the optional, so callers pass a temporary. The kind is kept on
// refusal for receivers that must react to it.
template <class Variante, class Opcional>
Variante ouMalformado(Opcional&& v, const std::string& t) {
  if (v) return Variante{std::move(*v)};
  return Variante{Malformado{t}};
}

}  // namespace

// t points into m, so m must outlive the dispatch; the results hold their own copies. Ola and
// Vendido skip ouMalformado because they cannot refuse, and Perfil and Cla carry no data to
// decode.
DoServidor lerDoServidor(const Json& m) {
  const std::string* t = tipo(m);
  if (!t) return Malformado{};
  if (*t == "ola") return Ola::de(m);
  if (*t == "fila") return ouMalformado<DoServidor>(Fila::de(m), *t);
  if (*t == "sala") return ouMalformado<DoServidor>(Sala::de(m), *t);
  if (*t == "chat") return ouMalformado<DoServidor>(Chat::de(m), *t);
  if (*t == "perfil") return Perfil{};
  if (*t == "vendido") return Vendido::de(m);
  if (*t == "cla") return Cla{};
  if (*t == "erro") return ouMalformado<DoServidor>(Erro::de(m), *t);
  return Desconhecido{*t};
}

// The keep-alive is recognised by its kind alone; its "c" is not read.
DoCliente lerDoCliente(const Json& m) {
  const std::string* t = tipo(m);
  if (!t) return Malformado{};
  if (*t == "ping") return Ping{};
  if (*t == "fila") return ouMalformado<DoCliente>(EntrarFila::de(m), *t);
  if (*t == "sair_fila") return SairFila{};
  if (*t == "chat") return ouMalformado<DoCliente>(EnviarChat::de(m), *t);
  return Desconhecido{*t};
}

// An array or a bare number gives none here, while an object without "t" still comes back as a
// Malformado with an empty kind.
std::optional<DoServidor> lerTextoDoServidor(std::string_view texto) {
  const auto v = json::analisar(texto);
  if (!v || !v->is_object()) return std::nullopt;
  return lerDoServidor(*v);
}

std::optional<DoCliente> lerTextoDoCliente(std::string_view texto) {
  const auto v = json::analisar(texto);
  if (!v || !v->is_object()) return std::nullopt;
  return lerDoCliente(*v);
}

// A Malformado loses its kind on the way out, since null has no room for it; reading that null
// back gives an empty one.
Json toJson(const DoServidor& m) {
  return codificar<Malformado, Desconhecido>(m);
}

Json toJson(const DoCliente& m) {
  return codificar<Malformado, Desconhecido>(m);
}

}  // namespace skirmara::protocolo::lobby
