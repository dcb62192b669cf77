// Replay files: the byte layout (see the README), the bounded reader, the recorder and the player.
#include "logic/replay.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "logic/json/leitura.h"

namespace skirmara {

namespace {

// Stores a match as its seed, line-up and the command changes of each step, and plays it back by
// running the simulation again. A file holds the magic, a format number, the header with its
// length, three sizes, the zlib-packed steps and a CRC-32 of everything before it. abrir checks
// and splits those parts, and ler also unpacks the steps. GravadorReplay fills a Replay around
// each live step, Reproducao replays one and seeks in it, and FonteReplay drives that from frame
// time.
constexpr char magia[4] = {'S', 'K', 'R', 'P'};
// A value no honest match reaches; past it a number is damage, not data.
constexpr double maxValor = 1e9;
// The longest step dt written as nanoseconds (1000 s); longer ones go as doubles.
constexpr std::int64_t maxNs = 1'000'000'000'000;

// Being noreturn, it can close a function such as Leitor::var that has no value left to return.
[[noreturn]] void danificado(const std::string& onde) {
  throw ErroReplay{"This replay file is damaged (" + onde + ")."};
}

// Compares bits, not values: 0.0 and -0.0 differ, and a NaN equals the same NaN. A number left out
// of the file as unchanged is therefore reproduced exactly.
bool iguais(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool iguais(V2 a, V2 b) {
  return iguais(a.x, b.x) && iguais(a.y, b.y);
}

// Two absent commands are equal, and an absent aim differs from an aim of (0, 0).
bool iguais(const std::optional<Comando>& a, const std::optional<Comando>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  if (!iguais(a->movimento, b->movimento) || a->aDisparar != b->aDisparar) return false;
  if (a->mira.has_value() != b->mira.has_value()) return false;
  return !a->mira || iguais(*a->mira, *b->mira);
}

// Little-endian writer.
class Escritor {
 public:
  std::vector<std::uint8_t> b;

  void u8(unsigned v) { b.push_back(static_cast<std::uint8_t>(v)); }
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) u8((v >> (8 * i)) & 0xFF);
  }
  void u64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) u8(static_cast<unsigned>((v >> (8 * i)) & 0xFF));
  }
  // Seven bits per byte, lowest group first, with the top bit set on each byte but the last: 300
  // becomes 0xAC 0x02. Values below 128 take one byte, the largest take ten.
  void var(std::uint64_t v) {
    while (v >= 0x80) {
      u8(static_cast<unsigned>(v & 0x7F) | 0x80);
      v >>= 7;
    }
    u8(static_cast<unsigned>(v));
  }
  void i32(int v) { u32(static_cast<std::uint32_t>(v)); }
  void f64(double v) { u64(std::bit_cast<std::uint64_t>(v)); }
  // A value next to the one before it shares its sign, exponent and top mantissa bits: their XOR is a
  // small number, and a short `var`.
  void f64Delta(double v, double antes) {
    // An unchanged number costs one byte, as its XOR is 0; a flipped sign sets bit 63 and costs
    // ten.
    var(std::bit_cast<std::uint64_t>(v) ^ std::bit_cast<std::uint64_t>(antes));
  }
  void v2Delta(V2 v, V2 antes) {
    f64Delta(v.x, antes.x);
    f64Delta(v.y, antes.y);
  }
  void texto(const std::string& s) {
    // Leitor::texto refuses a length above maxTexto, so the count and the bytes are both cut to it
    // here.
    const std::size_t n = std::min(s.size(), replay::maxTexto);
    var(n);
    b.insert(b.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
  }
};

// Reads from a byte range; every read checks what is left first.
class Leitor {
 public:
  Leitor(const std::uint8_t* p, std::size_t n) : _p(p), _n(n) {}

  std::size_t resta() const { return _n - _i; }
  unsigned u8() {
    precisa(1);
    return _p[_i++];
  }
  std::uint32_t u32() {
    precisa(4);
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(_p[_i++]) << (8 * i);
    return v;
  }
  std::uint64_t u64() {
    precisa(8);
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(_p[_i++]) << (8 * i);
    return v;
  }
  std::uint64_t var() {
    std::uint64_t v = 0;
    // The shifts run 0, 7 .. 63, which allows ten bytes. If the tenth still announces another, the
    // number cannot fit 64 bits and the file is refused.
    for (int desloc = 0; desloc < 64; desloc += 7) {
      const unsigned c = u8();
      v |= static_cast<std::uint64_t>(c & 0x7F) << desloc;
      if (!(c & 0x80)) return v;
    }
    danificado("number too long");
  }
  int i32(int min, int max) {
    const auto v = static_cast<std::int32_t>(u32());
    if (v < min || v > max) danificado("value out of range");
    return v;
  }
  double f64() {
    const double v = std::bit_cast<double>(u64());
    // Every 64-bit pattern decodes to some double, so infinities, NaN and absurd magnitudes are
    // stopped here, before they can reach the simulation.
    if (!std::isfinite(v) || std::abs(v) > maxValor) danificado("value out of range");
    return v;
  }
  double f64Delta(double antes) {
    // XOR undoes itself, so antes must be the very value the writer used; one wrong base would
    // spoil each later value in the chain.
    const double v = std::bit_cast<double>(var() ^ std::bit_cast<std::uint64_t>(antes));
    if (!std::isfinite(v) || std::abs(v) > maxValor) danificado("value out of range");
    return v;
  }
  V2 v2Delta(V2 antes) {
    const double x = f64Delta(antes.x);
    return {x, f64Delta(antes.y)};
  }
  bool bit() {
    const unsigned v = u8();
    if (v > 1) danificado("flag out of range");
    return v == 1;
  }
  std::string texto() {
    const std::uint64_t n = var();
    // Checked before the string is built, so a damaged length cannot ask for a huge allocation.
    if (n > replay::maxTexto) danificado("text too long");
    precisa(n);
    std::string s(reinterpret_cast<const char*>(_p + _i), n);
    _i += n;
    return s;
  }

 private:
  void precisa(std::uint64_t n) const {
    // Compares against what is left instead of adding n to _i, which a huge n could wrap around.
    if (n > resta()) danificado("truncated");
  }
  const std::uint8_t* _p;
  std::size_t _n;
  std::size_t _i = 0;
};

// The fields carry no names, so lerCabecalhoDe must read them in exactly this order and width; a
// field added on one side alone shifts everything after it.
void escreverCabecalho(Escritor& e, const Replay& r) {
  e.texto(r.versaoJogo);
  e.u64(static_cast<std::uint64_t>(r.data));
  e.u8(r.modo == Modo::competitivo ? 1 : 0);
  e.u8(r.tutorial ? 1 : 0);
  e.u8(static_cast<unsigned>(std::clamp(r.mapa, 0, 2)));
  e.u64(r.semente);
  e.var(r.soldados.size());
  for (const SoldadoReplay& s : r.soldados) {
    e.u8(s.equipa == Equipa::azul ? 1 : 0);
    e.u8(s.humano ? 1 : 0);
    e.texto(s.nome);
    const Loadout& l = s.loadout;
    for (double v : {l.vidaMax, l.velocidade, l.dano, l.cadencia, l.velBala, l.dispersao, l.alcance})
      e.f64(v);
    e.i32(l.projeteis);
    e.i32(s.aparencia.classe);
    e.i32(s.aparencia.arma);
    e.i32(s.aparencia.nivelArma);
    e.var(s.aparencia.pecas.size());
    for (const auto& [lugar, peca] : s.aparencia.pecas) {
      e.texto(lugar);
      e.i32(peca.first);
      e.i32(peca.second);
    }
    e.u8(s.cos ? 1 : 0);
    if (s.cos) e.texto(s.cos->toJson().dump());
    e.u8(s.cla ? 1 : 0);
    if (s.cla) e.texto(*s.cla);
    e.i32(s.abates);
    e.i32(s.mortes);
  }
  e.i32(r.placar.at(Equipa::laranja));
  e.i32(r.placar.at(Equipa::azul));
  e.u8(r.terminada ? 1 : 0);
  // 0 is no winner, 1 orange and 2 blue, unlike the team byte of a soldier, where 0 is orange and
  // 1 blue.
  e.u8(!r.vencedor ? 0 : *r.vencedor == Equipa::laranja ? 1 : 2);
  e.f64(r.duracao);
}

// Refuses instead of repairing: a value out of range ends the read through danificado. Whether the
// header's bytes were all used is checked by abrir.
Replay lerCabecalhoDe(Leitor& l) {
  constexpr int muito = 1 << 24;
  Replay r;
  r.versaoJogo = l.texto();
  r.data = static_cast<std::int64_t>(l.u64());
  r.modo = l.bit() ? Modo::competitivo : Modo::casual;
  r.tutorial = l.bit();
  r.mapa = static_cast<int>(l.u8());
  if (r.mapa > 2) danificado("arena out of range");
  r.semente = l.u64();
  const std::uint64_t n = l.var();
  if (n > replay::maxSoldados) danificado("too many soldiers");
  bool azul = false, humano = false;
  for (std::uint64_t i = 0; i < n; ++i) {
    SoldadoReplay s;
    s.equipa = l.bit() ? Equipa::azul : Equipa::laranja;
    // The match keeps orange before blue, and at most one local player.
    if (s.equipa == Equipa::laranja && azul) danificado("team order");
    azul = azul || s.equipa == Equipa::azul;
    s.humano = l.bit();
    if (s.humano && humano) danificado("two local players");
    humano = humano || s.humano;
    s.nome = l.texto();
    Loadout& o = s.loadout;
    for (double* v : {&o.vidaMax, &o.velocidade, &o.dano, &o.cadencia, &o.velBala, &o.dispersao, &o.alcance})
      *v = l.f64();
    // Far beyond any card's reach, and tight enough that no step of a forged file turns into millions of
    // bullet sub-steps.
    if (!(o.cadencia > 0 && o.cadencia <= 100) || std::abs(o.velBala) > 1e4 || std::abs(o.alcance) > 1e4 ||
        std::abs(o.velocidade) > 1e4 || std::abs(o.dispersao) > 10)
      danificado("loadout");
    o.projeteis = l.i32(-muito, muito);
    s.aparencia.classe = l.i32(-muito, muito);
    s.aparencia.arma = l.i32(-muito, muito);
    s.aparencia.nivelArma = l.i32(-muito, muito);
    const std::uint64_t pecas = l.var();
    if (pecas > 16) danificado("too many gear pieces");
    for (std::uint64_t k = 0; k < pecas; ++k) {
      std::string lugar = l.texto();
      const int peso = l.i32(-muito, muito);
      // A repeated lugar replaces the earlier pair, so the map can end up smaller than the count
      // read.
      s.aparencia.pecas[std::move(lugar)] = {peso, l.i32(-muito, muito)};
    }
    if (l.bit()) {
      const std::string texto = l.texto();
      const auto v = json::analisar(texto);
      if (!v) danificado("cosmetic");
      s.cos = Cosmetico::fromJson(*v);
      if (!s.cos) danificado("cosmetic");
    }
    if (l.bit()) s.cla = l.texto();
    s.abates = l.i32(0, muito);
    s.mortes = l.i32(0, muito);
    r.soldados.push_back(std::move(s));
  }
  r.placar[Equipa::laranja] = l.i32(0, muito);
  r.placar[Equipa::azul] = l.i32(0, muito);
  r.terminada = l.bit();
  const unsigned v = l.u8();
  if (v > 2) danificado("result out of range");
  if (v > 0) r.vencedor = v == 1 ? Equipa::laranja : Equipa::azul;
  r.duracao = l.f64();
  return r;
}

// Step flags: bit 0 dt as whole nanoseconds follows (the zigzag difference from the last dt given so), bit 1
// dt as a raw double follows (neither: the last step's dt), bits 2..7 the number of command changes.
void escreverPassos(Escritor& e, const Replay& r) {
  // These bases start the same in lerPassos and must move by the same rules there. nsAnterior
  // advances only when bit 0 is set, while dtAnterior follows each step, raw doubles included.
  double dtAnterior = 0;
  std::int64_t nsAnterior = 0;
  std::vector<std::optional<Comando>> atual(r.soldados.size());
  for (const PassoReplay& p : r.passos) {
    // Six bits hold at most 63, and the loop below stops at the same number, so the count and the
    // entries written agree.
    unsigned flags = static_cast<unsigned>(std::min<std::size_t>(p.mudancas.size(), 63)) << 2;
    std::optional<std::uint64_t> ns;
    if (!iguais(p.dt, dtAnterior)) {
      const double n = std::round(p.dt * 1e9);
      // Nanoseconds are used only when dividing back gives the same bits. 0.016 becomes 16000000
      // and returns exactly; 1.0 / 60 rounds to 16666667, which gives 0.016666667, so it goes out
      // as a raw double.
      if (n >= 0 && n <= static_cast<double>(maxNs) && iguais(n / 1e9, p.dt)) {
        ns = static_cast<std::uint64_t>(n);
        flags |= 1;
      } else {
        flags |= 2;
      }
    }
    e.u8(flags);
    if (flags & 1) {
      const std::int64_t d = static_cast<std::int64_t>(*ns) - nsAnterior;
      // Zigzag puts the sign in the lowest bit so that small differences stay short either way: 3
      // becomes 6 and -3 becomes 5. Going from 16 ms to 17 ms writes 2000000, three bytes instead
      // of eight.
      e.var((static_cast<std::uint64_t>(d) << 1) ^ static_cast<std::uint64_t>(d >> 63));
      nsAnterior = static_cast<std::int64_t>(*ns);
    }
    if (flags & 2) e.f64(p.dt);
    dtAnterior = p.dt;
    for (std::size_t k = 0; k < p.mudancas.size() && k < 63; ++k) {
      const MudancaComando& m = p.mudancas[k];
      e.u8(static_cast<unsigned>(m.id));
      const std::size_t id = static_cast<std::size_t>(m.id);
      if (!m.comando) {
        e.u8(1);
        // Forgetting the old command makes the next one start from a default Comando, as it does
        // in lerPassos.
        atual[id].reset();
        continue;
      }
      const Comando antes = atual[id].value_or(Comando{});
      const Comando& c = *m.comando;
      const bool mov = !iguais(c.movimento, antes.movimento);
      const bool mira = c.mira && (!antes.mira || !iguais(*c.mira, *antes.mira));
      // 2 means movement follows, 4 an aim exists, 8 its new value follows, 16 firing. Pressing
      // the trigger with movement and aim unchanged gives 4 + 16 = 20 and no further bytes.
      e.u8((mov ? 2u : 0u) | (c.mira ? 4u : 0u) | (mira ? 8u : 0u) | (c.aDisparar ? 16u : 0u));
      if (mov) e.v2Delta(c.movimento, antes.movimento);
      if (mira) e.v2Delta(*c.mira, antes.mira.value_or(V2{}));
      atual[id] = c;
    }
  }
}

std::vector<PassoReplay> lerPassos(Leitor& l, std::uint32_t passos, std::size_t soldados) {
  std::vector<PassoReplay> lista;
  // Each step takes at least one byte: the count is checked against the bytes before reserving.
  if (passos > l.resta()) danificado("step count");
  lista.reserve(passos);
  double dt = 0;
  std::int64_t nsAnterior = 0;
  std::vector<std::optional<Comando>> atual(soldados);
  for (std::uint32_t i = 0; i < passos; ++i) {
    const unsigned flags = l.u8();
    if ((flags & 3) == 3) danificado("step flags");
    if (flags & 1) {
      const std::uint64_t z = l.var();
      // A valid difference lies within maxNs either way, so its zigzag is at most 2 * maxNs. This
      // looser bound passes all of those and keeps the sum below far from overflow; the exact
      // check is the one on ns.
      if (z > 4 * static_cast<std::uint64_t>(maxNs)) danificado("step time");
      // Undoes the zigzag: 6 gives 3 * 1 - 0 = 3, and 5 gives 2 * -1 - 1 = -3.
      const auto d =
          static_cast<std::int64_t>(z >> 1) * ((z & 1) ? -1 : 1) - static_cast<std::int64_t>(z & 1);
      const std::int64_t ns = nsAnterior + d;
      if (ns < 0 || ns > maxNs) danificado("step time");
      nsAnterior = ns;
      dt = static_cast<double>(ns) / 1e9;
    }
    // A raw dt leaves nsAnterior alone, as in the writer. With neither flag set, dt simply carries
    // over from the previous step.
    if (flags & 2) dt = l.f64();
    PassoReplay p;
    p.dt = dt;
    const unsigned n = flags >> 2;
    for (unsigned k = 0; k < n; ++k) {
      MudancaComando m;
      m.id = static_cast<int>(l.u8());
      // Must come before the id is used as an index into atual.
      if (static_cast<std::size_t>(m.id) >= soldados) danificado("soldier id");
      const unsigned mask = l.u8();
      std::optional<Comando>& a = atual[static_cast<std::size_t>(m.id)];
      if (mask & 1) {
        if (mask != 1) danificado("command flags");
        a.reset();
      } else {
        if (mask & ~30u) danificado("command flags");
        Comando c = a.value_or(Comando{});
        if (mask & 2) c.movimento = l.v2Delta(c.movimento);
        if (mask & 4) {
          // Bit 8 brings a new aim, relative to the old one or to (0, 0). Bit 4 without it keeps
          // the old aim, which must then exist.
          if (mask & 8) {
            c.mira = l.v2Delta(c.mira.value_or(V2{}));
          } else if (!c.mira) {
            danificado("aim");
          }
        } else {
          if (mask & 8) danificado("command flags");
          c.mira.reset();
        }
        c.aDisparar = (mask & 16) != 0;
        a = c;
      }
      // Stores the whole resulting command, not the difference, so playback needs no decoding
      // state.
      m.comando = a;
      p.mudancas.push_back(m);
    }
    lista.push_back(std::move(p));
  }
  // The steps must use up the unpacked bytes exactly; a remainder means the count and the data
  // disagree.
  if (l.resta() != 0) danificado("trailing bytes");
  return lista;
}

// The file after checking, with its steps still packed. comprimido points into the bytes given to
// abrir and is valid only as long as they are.
struct Partes {
  Replay r;
  std::uint32_t passos = 0;
  std::uint32_t bruto = 0;
  const std::uint8_t* comprimido = nullptr;
  std::size_t tamanhoComprimido = 0;
};

Partes abrir(std::string_view bytes) {
  const auto* d = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (bytes.size() > replay::maxFicheiro) throw ErroReplay{"This replay file is too large."};
  if (bytes.size() < 6 || std::memcmp(d, magia, 4) != 0) throw ErroReplay{"This is not a replay file."};
  const unsigned versao = d[4] | (d[5] << 8);
  // Tested before the checksum and the sizes, so a newer format is reported as such even if its
  // later layout differs.
  if (versao > replay::versaoFormato) {
    throw ErroReplay{"This replay was saved by a newer version of Skirmara (format " +
                     std::to_string(versao) + "); update the game to watch it."};
  }
  if (versao == 0) danificado("format 0");
  if (bytes.size() < 6 + 4 + 12 + 4) danificado("truncated");
  const std::size_t semCrc = bytes.size() - 4;
  Leitor fim(d + semCrc, 4);
  if (fim.u32() != crc32(0L, d, static_cast<uInt>(semCrc))) danificado("checksum");

  Leitor l(d + 6, semCrc - 6);
  const std::uint32_t tamCab = l.u32();
  if (tamCab > l.resta()) danificado("truncated");
  Partes p;
  {
    // The header gets a reader of its own, so a damaged field cannot run on into the sizes behind
    // it, and bytes left over are refused too.
    Leitor cab(d + 10, tamCab);
    p.r = lerCabecalhoDe(cab);
    if (cab.resta() != 0) danificado("header size");
  }
  // With a header of 100 bytes, the three sizes start at byte 110 and the packed steps at 122.
  Leitor resto(d + 10 + tamCab, semCrc - 10 - tamCab);
  p.passos = resto.u32();
  p.bruto = resto.u32();
  const std::uint32_t comprimido = resto.u32();
  if (p.passos > replay::maxPassos || p.bruto > replay::maxCorpo || comprimido > replay::maxComprimido)
    danificado("sizes");
  // A step unpacks from at least one byte, so there can't be more steps than bytes. The packed
  // part must also fill the file right up to the checksum.
  if (p.passos > p.bruto || comprimido != resto.resta()) danificado("sizes");
  p.comprimido = d + 10 + tamCab + 12;
  p.tamanhoComprimido = comprimido;
  return p;
}

}  // namespace

Partida Replay::partidaInicial() const {
  std::vector<Entrada> laranja, azul;
  // Soldiers are later matched by index, which works because the file lists orange before blue,
  // the order in which the match keeps them.
  for (const SoldadoReplay& s : soldados)
    (s.equipa == Equipa::laranja ? laranja : azul).push_back({s.loadout, s.nome});
  Partida p(std::move(laranja), std::move(azul), semente);
  // The set-up after construction, as the training source and the room server do it.
  if (p.mapa() != mapa) p.setMapa(mapa);
  for (std::size_t i = 0; i < soldados.size() && i < p.soldados.size(); ++i) {
    Soldado& s = p.soldados[i];
    s.humano = soldados[i].humano;
    s.nome = soldados[i].nome;
    s.aparencia = soldados[i].aparencia;
    s.cos = soldados[i].cos;
    s.cla = soldados[i].cla;
  }
  p.tutorial = tutorial;
  return p;
}

namespace replay {

std::vector<std::uint8_t> escrever(const Replay& r) {
  Escritor cab;
  escreverCabecalho(cab, r);
  Escritor corpo;
  escreverPassos(corpo, r);

  // compressBound gives the worst case; compress2 then sets tamanho to the size really used, and
  // the buffer is trimmed to it.
  uLongf tamanho = compressBound(static_cast<uLong>(corpo.b.size()));
  std::vector<std::uint8_t> comprimido(tamanho);
  if (compress2(comprimido.data(), &tamanho, corpo.b.data(), static_cast<uLong>(corpo.b.size()), 9) != Z_OK)
    throw ErroReplay{"The replay could not be packed."};
  comprimido.resize(tamanho);

  Escritor e;
  e.b.insert(e.b.end(), std::begin(magia), std::end(magia));
  e.u8(versaoFormato & 0xFF);
  e.u8(versaoFormato >> 8);
  e.u32(static_cast<std::uint32_t>(cab.b.size()));
  e.b.insert(e.b.end(), cab.b.begin(), cab.b.end());
  e.u32(static_cast<std::uint32_t>(r.passos.size()));
  e.u32(static_cast<std::uint32_t>(corpo.b.size()));
  e.u32(static_cast<std::uint32_t>(comprimido.size()));
  e.b.insert(e.b.end(), comprimido.begin(), comprimido.end());
  // Has to come last, as it covers every byte written so far, magic included.
  e.u32(static_cast<std::uint32_t>(crc32(0L, e.b.data(), static_cast<uInt>(e.b.size()))));
  return std::move(e.b);
}

// Leaves passos empty and unpacks nothing, but still needs the complete file because the checksum
// covers all of it.
Replay lerCabecalho(std::string_view bytes) {
  return abrir(bytes).r;
}

Replay ler(std::string_view bytes) {
  Partes p = abrir(bytes);
  std::vector<std::uint8_t> corpo(p.bruto);
  uLongf tamanho = p.bruto;
  // tamanho goes in as the room available and comes out as the bytes produced. Too much data fails
  // the call and too little leaves tamanho below bruto, so both are caught.
  const int z = uncompress(corpo.data(), &tamanho, p.comprimido, static_cast<uLong>(p.tamanhoComprimido));
  if (z != Z_OK || tamanho != p.bruto) danificado("packed steps");
  Leitor l(corpo.data(), corpo.size());
  p.r.passos = lerPassos(l, p.passos, p.r.soldados.size());
  return std::move(p.r);
}

// Copying a Partida copies only the pointers to its bullets and recent kills. Each gets its own
// object here, or playing one copy on would change the other. The pointers must not be null.
Partida copiar(const Partida& p) {
  Partida c = p;
  for (auto& b : c.balas) b = std::make_shared<Bala>(*b);
  for (auto& a : c.ultimosAbates) a = std::make_shared<Abate>(*a);
  return c;
}

}  // namespace replay

// Takes the line-up as it stands before the first step. _ultimo starts empty, so that step records
// each soldier that already has a command.
GravadorReplay::GravadorReplay(const Partida& inicio, Modo modo, std::string versaoJogo, std::int64_t data)
    : _ultimo(inicio.soldados.size()) {
  _r.versaoJogo = std::move(versaoJogo);
  _r.data = data;
  _r.modo = modo;
  _r.tutorial = inicio.tutorial;
  _r.mapa = inicio.mapa();
  _r.semente = inicio.semente().value_or(0);
  for (const Soldado& s : inicio.soldados) {
    SoldadoReplay r;
    r.equipa = s.equipa;
    r.humano = s.humano;
    r.nome = s.nome;
    r.loadout = s.loadout;
    r.aparencia = s.aparencia;
    r.cos = s.cos;
    r.cla = s.cla;
    _r.soldados.push_back(std::move(r));
  }
}

// Call it right before the match takes the step, with the same dt, so that the commands read are
// those the step uses; depoisDoPasso follows once the step is done.
void GravadorReplay::antesDoPasso(const Partida& p, double dt) {
  PassoReplay passo;
  passo.dt = dt;
  for (std::size_t i = 0; i < p.soldados.size() && i < _ultimo.size(); ++i) {
    const Soldado& s = p.soldados[i];
    std::optional<Comando> c = s.comando;
    // A human without a set command is driven by the match's own input fields. Playback clears
    // those, so the input is recorded as an ordinary command.
    if (!c && s.humano) c = p.comandoLocal();
    if (!iguais(c, _ultimo[i])) {
      passo.mudancas.push_back({static_cast<int>(i), c});
      _ultimo[i] = c;
    }
  }
  // A step without changes is stored too, since its dt is needed to repeat the clock.
  _r.passos.push_back(std::move(passo));
}

// Overwrites the result after each step, so a recording ended early still has the score and
// duration of its last step.
void GravadorReplay::depoisDoPasso(const Partida& p) {
  _r.placar = p.placar;
  _r.terminada = p.estado == EstadoPartida::terminada;
  _r.vencedor = p.vencedor;
  _r.duracao = p.tempo;
  for (std::size_t i = 0; i < p.soldados.size() && i < _r.soldados.size(); ++i) {
    _r.soldados[i].abates = p.soldados[i].abates;
    _r.soldados[i].mortes = p.soldados[i].mortes;
  }
}

Reproducao::Reproducao(Replay r, int intervalo)
    : _r(std::move(r)), _intervalo(std::max(1, intervalo)), _p(_r.partidaInicial()) {
  // One pass over the whole match: the kept states and the clock after every step.
  _tempos.reserve(_r.passos.size() + 1);
  // _tempos[n] is the clock after n steps, hence one entry more than there are steps.
  _tempos.push_back(_p.tempo);
  _chaves.push_back(replay::copiar(_p));
  while (!noFim()) {
    avancar();
    _tempos.push_back(_p.tempo);
    // _chaves[k] holds the state after k * _intervalo steps. With an interval of 300, a match of
    // 1000 steps keeps 0, 300, 600 and 900.
    if (_passo % _intervalo == 0) _chaves.push_back(replay::copiar(_p));
  }
  irPara(0);
}

double Reproducao::tempoNoPasso(int n) const {
  return _tempos[static_cast<std::size_t>(std::clamp(n, 0, passos()))];
}

int Reproducao::passoNoTempo(double t) const {
  // Finds the first step whose clock is not before t: with clocks 0, 0.05 and 0.10, a t of 0.07
  // gives step 2. Times past the end give the last step. The search needs _tempos in ascending
  // order.
  const auto it = std::lower_bound(_tempos.begin(), _tempos.end(), t);
  return std::clamp(static_cast<int>(it - _tempos.begin()), 0, passos());
}

double Reproducao::proximoDt() const {
  if (noFim()) return 0;
  const double dt = _r.passos[static_cast<std::size_t>(_passo)].dt;
  // The time FonteReplay charges for the step: a recorded dt of 0.2 counts as 0.05, and a negative
  // one as 0.
  return dt > 0 ? std::min(dt, regras::passoMaximo) : 0;
}

// Soldiers not listed keep the command of an earlier step, so steps must be applied in order,
// starting from a state that already carries those commands.
void Reproducao::_aplicar(const PassoReplay& passo) {
  for (const MudancaComando& m : passo.mudancas) {
    if (m.comando)
      _p.setComando(m.id, *m.comando);
    else
      _p.largarComando(m.id);
  }
}

void Reproducao::avancar() {
  if (noFim()) return;
  const PassoReplay& passo = _r.passos[static_cast<std::size_t>(_passo)];
  _aplicar(passo);
  // Every soldier follows its recorded command or its bot: the viewer's own input fields play no part.
  _p.movimento = {};
  _p.mira.reset();
  _p.aDisparar = false;
  // Gets dt exactly as recorded, not the cut value of proximoDt, so the simulation sees the same
  // input as in the live match.
  _p.update(passo.dt);
  ++_passo;
}

// Seeks by restoring the nearest kept state at or before n and playing on. With an interval of 300
// and the player at step 650, going to 700 just plays 50 steps, while going to 640 restores step
// 600 and plays 40.
void Reproducao::irPara(int n) {
  n = std::clamp(n, 0, passos());
  const int k = std::min(n / _intervalo, static_cast<int>(_chaves.size()) - 1);
  // Playing on from the current step is cheaper when it lies between the kept state and the target.
  if (!(_passo <= n && _passo >= k * _intervalo)) {
    // Restores from a copy, since playing on would otherwise alter the bullets of the kept state.
    _p = replay::copiar(_chaves[static_cast<std::size_t>(k)]);
    _passo = k * _intervalo;
  }
  while (_passo < n) avancar();
}

FonteReplay::FonteReplay(Replay r) : _rep(std::move(r)) {}

void FonteReplay::setVelocidade(double v) {
  _velocidade = std::clamp(v, velocidadeMin, velocidadeMax);
}

void FonteReplay::irPara(double t) {
  _rep.irPara(_rep.passoNoTempo(t));
  // Leftover time belonged to the old position and would push playback past the new one.
  _acumulado = 0;
}

std::string FonteReplay::rotuloModo() const {
  const Replay& r = _rep.replay();
  std::string s = r.tutorial ? "Replay \u00b7 Tutorial" : "Replay \u00b7 Training";
  s += r.modo == Modo::competitivo ? " \u00b7 Competitive" : " \u00b7 Casual";
  return s;
}

void FonteReplay::update(double dt) {
  Partida& p = _rep.partida();
  // The form !(dt > 0) also turns away NaN. Events are cleared so that a paused replay does not
  // offer the last step's events again on each frame.
  if (!_aTocar || _rep.noFim() || !(dt > 0)) {
    p.eventos.clear();
    return;
  }
  // The frame is cut before the speed is applied, so a stall of one second at double speed
  // advances 0.5 s, not 2 s.
  _acumulado += std::min(dt, 0.25) * _velocidade;
  _eventos.clear();
  // Steps of zero time run with the step before them.
  while (!_rep.noFim() && _rep.proximoDt() <= _acumulado) {
    // Must come before avancar, after which proximoDt speaks of the following step.
    _acumulado -= _rep.proximoDt();
    _rep.avancar();
    _eventos.insert(_eventos.end(), p.eventos.begin(), p.eventos.end());
  }
  // One frame may run several steps, so the events gathered from each are handed over together. If
  // no step ran, this leaves the list empty.
  p.eventos = _eventos;
  if (_rep.noFim()) _aTocar = false;
}

}  // namespace skirmara
