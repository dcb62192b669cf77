// The lobby's REST API as types: each endpoint is a request struct that knows its method, its path and its
// body and names the answer it reads. The client and the lobby server read and write these same structs, so
// a path, a key and its tolerance are written once, per subject, in the api_*.h files beside this one.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace skirmara::protocolo::api {

enum class Metodo { get, post };

// An answer as read: the value, or the key whose value had the wrong shape (the player then reads
// "Unexpected answer from the server (key)."). Reading never throws; missing keys take their defaults.
template <class T>
struct Lido {
  std::optional<T> valor;
  std::string falha;

  Lido(T v) : valor(std::move(v)) {}  // NOLINT(google-explicit-constructor): `return resposta;` reads best
  static Lido errado(std::string chave) {
    Lido l;
    l.falha = std::move(chave);
    return l;
  }

 private:
  Lido() = default;
};

// The answer of an endpoint whose content the client does not read: success is all it says.
struct Ok {
  static Lido<Ok> de(const nlohmann::json&) { return Ok{}; }
  nlohmann::json toJson() const { return nlohmann::json::object(); }
  bool operator==(const Ok&) const = default;
};

// What every endpoint offers:
//   static constexpr Metodo metodo;          using Resposta = …;
//   std::string caminho() const;             the path under the base URL, a query already encoded
//   nlohmann::json toJson() const;           the body of a POST ({} when it takes none)
// and its answer `static Lido<Resposta> de(const nlohmann::json&)`. An answer whose key order matters is
// read from its text instead: `static Lido<Resposta> deTexto(std::string_view)`.
template <class P>
concept Pedido = requires(const P& p) {
  { P::metodo } -> std::convertible_to<Metodo>;
  { p.caminho() } -> std::convertible_to<std::string>;
  { p.toJson() } -> std::convertible_to<nlohmann::json>;
  typename P::Resposta;
};

template <class R>
concept LidaDoTexto = requires(std::string_view t) {
  { R::deTexto(t) } -> std::same_as<Lido<R>>;
};

// A POST whose body is sent as this text, byte for byte (a body whose key order matters); toJson() is then
// the same content as a plain value.
template <class P>
concept ComCorpoTexto = requires(const P& p) {
  { p.corpoTexto() } -> std::convertible_to<std::string>;
};

// A query value, percent-encoded (RFC 3986 unreserved characters kept).
std::string codificar(std::string_view valor);

// The value of `nome` in a query ("a=1&b=x%20y"), percent-decoded ('+' reads as a space); none when the
// name is absent or its value is not well encoded.
std::optional<std::string> valorConsulta(std::string_view consulta, std::string_view nome);

}  // namespace skirmara::protocolo::api
