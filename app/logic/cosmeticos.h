// A player's look: three palette colours and a 12 x 8 pixel flag.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace skirmara {

// The 16 colours (0xAARRGGBB) of every cosmetic.
const std::array<std::uint32_t, 16>& paleta();

struct Cosmetico {
  static constexpr int larguraBandeira = 12;
  static constexpr int alturaBandeira = 8;

  int corpo = 3;
  int roupa = 15;
  int rasto = 4;
  // 96 lowercase hex digits, row after row; a default value is the default cosmetic.
  std::string bandeira =
      "444444444444333333333333334333333433333433334333333343343333333334433333333333333333444444444444";

  // Used with designated initialisers; the {} keep -Wmissing-field-initializers quiet for omitted fields.
  struct Alteracao {
    std::optional<int> corpo{};
    std::optional<int> roupa{};
    std::optional<int> rasto{};
    std::optional<std::string> bandeira{};
  };

  static const Cosmetico padrao;

  int pixel(int x, int y) const;
  Cosmetico comPixel(int x, int y, int cor) const;
  Cosmetico copyWith(const Alteracao& a) const;

  nlohmann::ordered_json toJson() const;  // keys in the order c, r, t, f
  // None for anything but a well-formed cosmetic; never throws.
  static std::optional<Cosmetico> fromJson(const nlohmann::json& valor);
};

// Edits of the flag, as the editor makes them; each gives a new value.
namespace cosmeticos {

// 4-connected flood fill from pixel (x, y) with colour `cor`; none when (x, y) lies outside the flag or
// already has that colour (nothing to change).
std::optional<Cosmetico> encher(const Cosmetico& cos, int x, int y, int cor);

// The whole flag in one colour 0..15.
Cosmetico limpar(const Cosmetico& cos, int cor);

}  // namespace cosmeticos

}  // namespace skirmara
