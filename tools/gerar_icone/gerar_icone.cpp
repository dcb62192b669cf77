// Draws the game's icon and writes it as a Windows .ico (16, 32, 48 and 256 pixels) and a 256-pixel PNG.
// Standard library only: it runs on the build machine, also when the game is cross-built.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Alpha is straight, not premultiplied, and channels run from 0 to 1. The default value is fully
// transparent, which is what emblema returns outside the tile.
struct Cor {
  double r = 0, g = 0, b = 0, a = 0;
};

// The top byte of `argb` is ignored; opacity comes only from `a`.
Cor rgb(uint32_t argb, double a = 1) {
  return {((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0, a};
}

// Source-over of `c` on `fundo`.
Cor sobre(Cor fundo, Cor c) {
  const double a = c.a + fundo.a * (1 - c.a);
  // With both inputs fully transparent there is no colour to recover, and the division below would
  // be by zero.
  if (a <= 0) return {};
  // Each colour is weighted by the alpha it contributes, then divided by the total to return to
  // straight alpha.
  auto mistura = [&](double x, double y) { return (x * c.a + y * fundo.a * (1 - c.a)) / a; };
  return {mistura(c.r, fundo.r), mistura(c.g, fundo.g), mistura(c.b, fundo.b), a};
}

// The emblem at a point of the unit square: a dark tile, the two teams' half rings and a gold sight.
Cor emblema(double x, double y) {
  Cor c{};
  const double dx = x - 0.5, dy = y - 0.5;
  // Rounded tile.
  const double raioCanto = 0.18, meio = 0.5 - 0.02;
  // qx and qy measure how far the point lies beyond an inner square of half-size 0.30, and are
  // zero within it. At dx = dy = 0.40 the excess is (0.10, 0.10), length 0.141, inside the 0.18
  // radius; at 0.45 it is 0.212, so the corner is cut.
  const double qx = std::max(std::fabs(dx) - (meio - raioCanto), 0.0);
  const double qy = std::max(std::fabs(dy) - (meio - raioCanto), 0.0);
  if (std::hypot(qx, qy) > raioCanto) return c;
  c = sobre(c, rgb(0xFF1B2130));
  const double d = std::hypot(dx, dy);
  // Ring: orange on the left, blue on the right.
  if (d > 0.27 && d < 0.37) c = sobre(c, rgb(dx < 0 ? 0xFFF7931A : 0xFF3AA0FF));
  // Sight: four gold bars with a gap, and a centre dot.
  const Cor ouro = rgb(0xFFF1D27A);
  const double meiaLargura = 0.035;
  const bool barraH = std::fabs(dy) < meiaLargura && std::fabs(dx) > 0.12 && std::fabs(dx) < 0.44;
  const bool barraV = std::fabs(dx) < meiaLargura && std::fabs(dy) > 0.12 && std::fabs(dy) < 0.44;
  // Painted last, so the gold bars cover the ring where they cross it.
  if (barraH || barraV || d < 0.06) c = sobre(c, ouro);
  return c;
}

// RGBA rows, top first, supersampled 4 × 4 per pixel.
std::vector<uint8_t> desenhar(int lado) {
  std::vector<uint8_t> px(static_cast<size_t>(lado) * lado * 4);
  constexpr int kAmostras = 4;
  for (int y = 0; y < lado; ++y)
    for (int x = 0; x < lado; ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kAmostras; ++sy)
        for (int sx = 0; sx < kAmostras; ++sx) {
          // Samples sit at the centres of the sub-cells, at offsets 0.125, 0.375, 0.625 and 0.875
          // of a pixel.
          const Cor c = emblema((x + (sx + 0.5) / kAmostras) / lado, (y + (sy + 0.5) / kAmostras) / lado);
          // Colour is summed weighted by alpha, so transparent samples don't darken the edges. If
          // 4 of 16 samples are opaque, alpha becomes 64 while the colour stays that of the four.
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      const size_t i = (static_cast<size_t>(y) * lado + x) * 4;
      auto canal = [&](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v * 255), 0L, 255L)); };
      px[i + 3] = canal(a / (kAmostras * kAmostras));
      px[i + 0] = a > 0 ? canal(r / a) : 0;
      px[i + 1] = a > 0 ? canal(g / a) : 0;
      px[i + 2] = a > 0 ? canal(b / a) : 0;
    }
  return px;
}

void le16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(x & 0xFF);
  v.push_back((x >> 8) & 0xFF);
}
void le32(std::vector<uint8_t>& v, uint32_t x) {
  le16(v, x & 0xFFFF);
  le16(v, x >> 16);
}
void be32(std::vector<uint8_t>& v, uint32_t x) {
  for (int s = 24; s >= 0; s -= 8) v.push_back((x >> s) & 0xFF);
}

// The table for the reflected polynomial is built once, on the first call.
uint32_t crc32(const uint8_t* p, size_t n) {
  static const auto tabela = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) c = tabela[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// `tipo` must have at least four characters. The length counts the data alone, while the CRC
// covers type and data.
void bloco(std::vector<uint8_t>& png, const char* tipo, const std::vector<uint8_t>& dados) {
  be32(png, static_cast<uint32_t>(dados.size()));
  std::vector<uint8_t> corpo(tipo, tipo + 4);
  corpo.insert(corpo.end(), dados.begin(), dados.end());
  png.insert(png.end(), corpo.begin(), corpo.end());
  be32(png, crc32(corpo.data(), corpo.size()));
}

// A PNG of RGBA rows; the image data is zlib with stored blocks (no compressor needed).
std::vector<uint8_t> png(const std::vector<uint8_t>& px, int lado) {
  std::vector<uint8_t> cru;
  const size_t linha = static_cast<size_t>(lado) * 4;
  for (int y = 0; y < lado; ++y) {
    // Each row starts with a filter byte; 0 means its bytes are stored unfiltered.
    cru.push_back(0);
    cru.insert(cru.end(), px.begin() + static_cast<long>(y * linha),
               px.begin() + static_cast<long>((y + 1) * linha));
  }
  std::vector<uint8_t> z{0x78, 0x01};
  // Adler-32 of the uncompressed rows, filter bytes included; it closes the zlib stream in
  // big-endian order.
  uint32_t s1 = 1, s2 = 0;
  for (uint8_t b : cru) {
    s1 = (s1 + b) % 65521;
    s2 = (s2 + s1) % 65521;
  }
  // A stored block holds at most 65535 bytes. At 256 pixels the rows take 262400 bytes, giving
  // four full blocks and one of 260. The `i == 0` test still emits a final block for empty input.
  for (size_t i = 0; i < cru.size() || i == 0; i += 65535) {
    const size_t n = std::min<size_t>(65535, cru.size() - i);
    z.push_back(i + n >= cru.size() ? 1 : 0);
    le16(z, static_cast<uint32_t>(n));
    // The format requires the length to be followed by its one's complement.
    le16(z, static_cast<uint32_t>(~n & 0xFFFF));
    z.insert(z.end(), cru.begin() + static_cast<long>(i), cru.begin() + static_cast<long>(i + n));
  }
  be32(z, (s2 << 16) | s1);

  std::vector<uint8_t> saida{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> cabecalho;
  be32(cabecalho, static_cast<uint32_t>(lado));
  be32(cabecalho, static_cast<uint32_t>(lado));
  // 8 bits per channel, colour type 6 (RGBA), standard compression and filtering, no interlacing.
  cabecalho.insert(cabecalho.end(), {8, 6, 0, 0, 0});
  bloco(saida, "IHDR", cabecalho);
  bloco(saida, "IDAT", z);
  bloco(saida, "IEND", {});
  return saida;
}

// An icon entry as a device-independent bitmap: BGRA rows bottom first, then the 1-bit mask.
std::vector<uint8_t> dib(const std::vector<uint8_t>& px, int lado) {
  std::vector<uint8_t> v;
  le32(v, 40);
  le32(v, static_cast<uint32_t>(lado));
  // The height is doubled because it counts the colour rows and the mask rows together.
  le32(v, static_cast<uint32_t>(lado * 2));
  le16(v, 1);
  le16(v, 32);
  for (int i = 0; i < 6; ++i) le32(v, 0);
  for (int y = lado - 1; y >= 0; --y)
    for (int x = 0; x < lado; ++x) {
      const size_t i = (static_cast<size_t>(y) * lado + x) * 4;
      v.insert(v.end(), {px[i + 2], px[i + 1], px[i + 0], px[i + 3]});
    }
  // Mask rows are padded to a multiple of 4 bytes: 16 pixels take 4 bytes, 48 take 8.
  const int bytesLinha = ((lado + 31) / 32) * 4;
  for (int y = lado - 1; y >= 0; --y) {
    std::vector<uint8_t> linha(static_cast<size_t>(bytesLinha), 0);
    // A set bit marks a fully transparent pixel; the highest bit of each byte is the leftmost
    // pixel.
    for (int x = 0; x < lado; ++x)
      if (px[(static_cast<size_t>(y) * lado + x) * 4 + 3] == 0)
        linha[static_cast<size_t>(x / 8)] |= 0x80 >> (x % 8);
    v.insert(v.end(), linha.begin(), linha.end());
  }
  return v;
}

// If the file can't be opened, the stream is already in a failed state, so the result is false.
bool gravar(const std::string& caminho, const std::vector<uint8_t>& dados) {
  std::ofstream f(caminho, std::ios::binary);
  f.write(reinterpret_cast<const char*>(dados.data()), static_cast<std::streamsize>(dados.size()));
  return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gerar_icone ICON.ico ICON.png\n");
    return 2;
  }
  const std::array<int, 4> lados{16, 32, 48, 256};
  std::vector<std::vector<uint8_t>> imagens;
  for (int lado : lados) {
    const auto px = desenhar(lado);
    imagens.push_back(lado >= 256 ? png(px, lado) : dib(px, lado));
  }
  std::vector<uint8_t> ico;
  le16(ico, 0);
  le16(ico, 1);
  le16(ico, static_cast<uint32_t>(lados.size()));
  // Image data starts after the 6-byte header and 16 bytes per entry, so at 70 for four images.
  // The 16-pixel bitmap takes 40 + 1024 + 64 = 1128 bytes, which puts the next at 1198.
  uint32_t deslocamento = 6 + 16 * static_cast<uint32_t>(lados.size());
  for (size_t i = 0; i < lados.size(); ++i) {
    // The size field is one byte, so 256 is written as 0.
    ico.push_back(static_cast<uint8_t>(lados[i] >= 256 ? 0 : lados[i]));
    ico.push_back(static_cast<uint8_t>(lados[i] >= 256 ? 0 : lados[i]));
    ico.push_back(0);
    ico.push_back(0);
    le16(ico, 1);
    le16(ico, 32);
    le32(ico, static_cast<uint32_t>(imagens[i].size()));
    le32(ico, deslocamento);
    deslocamento += static_cast<uint32_t>(imagens[i].size());
  }
  // The images must follow in the order of the entries, or the offsets above would point to the
  // wrong data.
  for (const auto& im : imagens) ico.insert(ico.end(), im.begin(), im.end());

  // The PNG is neither drawn nor written if the .ico fails.
  if (!gravar(argv[1], ico) || !gravar(argv[2], png(desenhar(256), 256))) {
    std::fprintf(stderr, "gerar_icone: cannot write %s or %s\n", argv[1], argv[2]);
    return 1;
  }
  return 0;
}
