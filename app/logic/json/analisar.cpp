#include "logic/json/analisar.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace skirmara::json {

namespace {

using Json = nlohmann::json;

// Values in v, v included. Recursive, as v is within the depth bound.
std::size_t valoresEm(const Json& v) {
  std::size_t n = 1;
  if (v.is_structured())
    for (const auto& filho : v) n += valoresEm(filho);
  return n;
}

// Builds the value from the parser's events, bounding as it goes: a container past maxProfundidade or a
// value past the budget stops the parse. An array keeps its first `elementos` elements, then its last ones
// in a ring after them (each new one replacing the oldest, whose values go back to the budget), put in order
// when it closes. With no element kept, one is dropped whole (its contents with it) before anything of it
// is built. The events rather than nlohmann's callback parser: that one rescans the enclosing
// container after each object ends, which is quadratic on a list of objects.
class Construtor {
 public:
  Construtor(std::size_t elementos, std::size_t valores) : _elementos(elementos), _valores(valores) {}

  Json valor() && { return std::move(_raiz); }

  bool null() { return _guardar(nullptr); }
  bool boolean(bool v) { return _guardar(v); }
  bool number_integer(Json::number_integer_t v) { return _guardar(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return _guardar(v); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return _guardar(v); }
  bool string(Json::string_t& v) { return _guardar(std::move(v)); }
  bool binary(Json::binary_t& v) { return _guardar(Json::binary(std::move(v))); }
  bool start_object(std::size_t) { return _abrir(Json::value_t::object); }
  bool end_object() { return _fechar(); }
  bool start_array(std::size_t) { return _abrir(Json::value_t::array); }
  bool end_array() { return _fechar(); }
  bool key(Json::string_t& chave) {
    if (_ignorados > 0) return true;
    auto [membro, novo] = _abertos.back().valor->emplace(std::move(chave), nullptr);
    if (!novo) _soltar(*membro);  // a repeated key: the last value stands
    _membro = &*membro;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  struct Aberto {
    Json* valor;
    std::size_t vistos = 0;  // an array's elements so far, dropped ones included
  };

  // Where the next value goes: the root, a new element, a ring slot, or the object member just named; null
  // when it is dropped (inside a dropped element, or between an array's kept ends).
  // `cheio`: the value would pass the budget (the parse stops).
  Json* _lugar(bool& cheio) {
    cheio = false;
    if (_ignorados > 0) return nullptr;
    Json* l = nullptr;
    if (_abertos.empty()) {
      l = &_raiz;
    } else if (Aberto& topo = _abertos.back(); !topo.valor->is_array()) {
      l = _membro;
    } else {
      const std::size_t k = topo.vistos++;
      const std::size_t n = _elementos;
      if (k < n || k - n < n) {
        l = &topo.valor->emplace_back();
      } else if (n > 0) {
        l = &(*topo.valor)[n + (k - n) % n];
        _soltar(*l);
      }
    }
    if (l && ++_construidos > _valores) cheio = true;
    return l;
  }

  // A value about to be replaced gives its values back to the budget.
  void _soltar(Json& v) {
    _construidos -= valoresEm(v);
    v = nullptr;
  }

  template <class V>
  bool _guardar(V&& v) {
    bool cheio = false;
    if (Json* l = _lugar(cheio); l && !cheio) *l = std::forward<V>(v);
    return !cheio;
  }

  bool _abrir(Json::value_t tipo) {
    if (++_profundidade > maxProfundidade) return false;
    bool cheio = false;
    Json* l = _lugar(cheio);
    if (cheio) return false;
    if (!l) {
      ++_ignorados;
      return true;
    }
    *l = Json(tipo);
    // Stays valid: nothing is added to a container, nor a ring slot reused, while one of its elements is
    // open.
    _abertos.push_back({l});
    return true;
  }

  bool _fechar() {
    --_profundidade;
    if (_ignorados > 0) {
      --_ignorados;
      return true;
    }
    const Aberto a = _abertos.back();
    _abertos.pop_back();
    // A ring that went round: its oldest element is where the next would have gone.
    const std::size_t n = _elementos;
    if (a.valor->is_array() && n > 0 && a.vistos > n && a.vistos - n > n) {
      auto& lista = a.valor->get_ref<Json::array_t&>();
      const auto inicio = lista.begin() + static_cast<std::ptrdiff_t>(n);
      std::rotate(inicio, inicio + static_cast<std::ptrdiff_t>((a.vistos - n - n) % n), lista.end());
    }
    return true;
  }

  std::size_t _elementos;
  std::size_t _valores;
  Json _raiz;
  std::vector<Aberto> _abertos;  // the containers being built, innermost last
  Json* _membro = nullptr;       // the object member whose value comes next
  std::size_t _construidos = 0;  // values held now
  int _profundidade = 0;         // open containers, dropped ones included
  int _ignorados = 0;            // open containers inside a dropped element
};

}  // namespace

std::optional<nlohmann::json> analisar(std::string_view texto, std::size_t limite, std::size_t elementos,
                                       std::size_t valores) {
  // nlohmann's lexer takes a NUL byte for the end of input, so a value followed by a NUL and garbage would
  // parse. A NUL is never valid in JSON text, not even inside a string.
  if (texto.size() > limite || texto.find('\0') != std::string_view::npos) return std::nullopt;
  Construtor construtor(elementos, valores);
  // Strict: one value and nothing after it but whitespace.
  if (!Json::sax_parse(texto.begin(), texto.end(), &construtor, Json::input_format_t::json, true))
    return std::nullopt;
  return std::move(construtor).valor();
}

std::string escrever(const nlohmann::json& frame) {
  return frame.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace skirmara::json
