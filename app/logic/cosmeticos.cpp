// The cosmetic value, its palette and its JSON form shared with servers and stored preferences.
#include "logic/cosmeticos.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "logic/json/leitura.h"

namespace skirmara {
namespace {

// Reads, edits and writes a look whose flag is a string with one hex digit per pixel, each digit
// an index into the palette. Edits work on a copy and return it, so the value passed in stays as
// it was. fromJson checks everything before it builds a value, while copyWith checks nothing,
// which is why the pixel readers and editors guard their indexes themselves.
constexpr char digitos[] = "0123456789abcdef";
constexpr int pixeis = Cosmetico::larguraBandeira * Cosmetico::alturaBandeira;

int valorDigito(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // Uppercase digits are refused, so a flag has just one spelling.
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool bandeiraValida(const std::string& b) {
  if (b.size() != static_cast<std::size_t>(pixeis)) return false;
  for (char c : b) {
    if (valorDigito(c) < 0) return false;
  }
  return true;
}

std::optional<int> indiceCor(const nlohmann::json& v, const char* chave) {
  const auto i = json::inteiro(v, chave);
  // The range is checked before the cast, so a huge number cannot wrap into 0..15.
  if (!i || *i < 0 || *i > 15) return std::nullopt;
  return static_cast<int>(*i);
}

bool dentro(int x, int y) {
  return x >= 0 && x < Cosmetico::larguraBandeira && y >= 0 && y < Cosmetico::alturaBandeira;
}

}  // namespace

const std::array<std::uint32_t, 16>& paleta() {
  // Static storage keeps the returned reference valid for the whole run.
  static constexpr std::array<std::uint32_t, 16> cores{
      0xFF000000, 0xFFFFFFFF, 0xFF8A8A8A, 0xFFF7931A, 0xFFF1D27A, 0xFFE53935, 0xFFFF7AB6, 0xFF8E24AA,
      0xFF3949AB, 0xFF3AA0FF, 0xFF26C6DA, 0xFF43A047, 0xFFB2FF59, 0xFFFFEB3B, 0xFF6D4C41, 0xFF263238,
  };
  return cores;
}

// Its string member makes this a run-time initialisation, so static initialisers in other source
// files must not rely on it.
const Cosmetico Cosmetico::padrao{};

int Cosmetico::pixel(int x, int y) const {
  // A flag set through copyWith may be malformed; such pixels read as colour 0.
  if (!dentro(x, y)) return 0;
  // Rows follow one another: (11, 7) gives 7 * 12 + 11 = 95, the last digit.
  const auto i = static_cast<std::size_t>(y) * larguraBandeira + static_cast<std::size_t>(x);
  if (i >= bandeira.size()) return 0;
  const int v = valorDigito(bandeira[i]);
  return v < 0 ? 0 : v;
}

Cosmetico Cosmetico::comPixel(int x, int y, int cor) const {
  Cosmetico c = *this;
  // The bounds first: the index of a far-off coordinate would overflow.
  if (!dentro(x, y) || cor < 0 || cor > 15) return c;
  const std::size_t i = static_cast<std::size_t>(y) * larguraBandeira + static_cast<std::size_t>(x);
  if (i < c.bandeira.size()) c.bandeira[i] = digitos[cor];
  return c;
}

Cosmetico Cosmetico::copyWith(const Alteracao& a) const {
  Cosmetico c = *this;
  if (a.corpo) c.corpo = *a.corpo;
  if (a.roupa) c.roupa = *a.roupa;
  if (a.rasto) c.rasto = *a.rasto;
  if (a.bandeira) c.bandeira = *a.bandeira;
  return c;
}

nlohmann::ordered_json Cosmetico::toJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["c"] = corpo;
  j["r"] = roupa;
  j["t"] = rasto;
  j["f"] = bandeira;
  return j;
}

std::optional<Cosmetico> Cosmetico::fromJson(const nlohmann::json& valor) {
  if (!valor.is_object()) return std::nullopt;
  const auto c = indiceCor(valor, "c");
  const auto r = indiceCor(valor, "r");
  const auto t = indiceCor(valor, "t");
  const auto f = json::texto(valor, "f");
  // One bad field rejects the whole cosmetic; no defaults are mixed in.
  if (!c || !r || !t || !f || !bandeiraValida(*f)) return std::nullopt;
  Cosmetico cos;
  cos.corpo = *c;
  cos.roupa = *r;
  cos.rasto = *t;
  cos.bandeira = *f;
  return cos;
}

namespace cosmeticos {

std::optional<Cosmetico> encher(const Cosmetico& cos, int x, int y, int cor) {
  if (!dentro(x, y) || cor < 0 || cor > 15) return std::nullopt;
  const int alvo = cos.pixel(x, y);
  // This also makes the fill end: with equal colours a painted pixel would still match alvo and be
  // pushed again without end.
  if (alvo == cor) return std::nullopt;
  // Work on the flag as it reads: a malformed one (possible through copyWith) shows colour 0 there.
  Cosmetico c = cos;
  // Rebuilding all 96 digits gives the copy its full length, so the unchecked writes below stay in
  // bounds.
  c.bandeira.assign(static_cast<std::size_t>(pixeis), '0');
  for (int py = 0; py < Cosmetico::alturaBandeira; ++py)
    for (int px = 0; px < Cosmetico::larguraBandeira; ++px)
      c.bandeira[static_cast<std::size_t>(py) * Cosmetico::larguraBandeira + static_cast<std::size_t>(px)] =
          digitos[cos.pixel(px, py)];
  // Each pixel turns from `alvo` to `cor` at most once, so the stack stays small and the fill ends.
  std::vector<std::pair<int, int>> pilha{{x, y}};
  while (!pilha.empty()) {
    // A copy, not a reference, because pop_back destroys the element.
    const auto [px, py] = pilha.back();
    pilha.pop_back();
    if (!dentro(px, py) || c.pixel(px, py) != alvo) continue;
    c.bandeira[static_cast<std::size_t>(py) * Cosmetico::larguraBandeira + static_cast<std::size_t>(px)] =
        digitos[cor];
    // Neighbours are pushed unchecked and tested when popped. At most 96 pixels are painted, so at
    // most 1 + 4 * 96 = 385 entries are ever pushed.
    pilha.emplace_back(px + 1, py);
    pilha.emplace_back(px - 1, py);
    pilha.emplace_back(px, py + 1);
    pilha.emplace_back(px, py - 1);
  }
  return c;
}

Cosmetico limpar(const Cosmetico& cos, int cor) {
  if (cor < 0 || cor > 15) return cos;
  // The string is replaced whole, which also mends a flag of the wrong length.
  return cos.copyWith({.bandeira = std::string(static_cast<std::size_t>(pixeis), digitos[cor])});
}

}  // namespace cosmeticos

}  // namespace skirmara
