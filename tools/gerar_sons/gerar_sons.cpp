// Synthesises the game's sound effects and its two music loops as 16-bit mono WAV files.
// Deterministic: the same program always writes the same bytes. Usage: gerar_sons <output folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "game/nomes_sons.h"

namespace {

// Renders each sound in memory as a vector of doubles at 44100 samples per second, then quantises
// it into a WAV file. Small generators return enveloped buffers, somar mixes them at sample
// offsets, and efeito sets the level and edge fades of the one-shot effects. The music builders
// instead mix onto a Loop, whose buffer is treated as a circle so tails wrap to its start. main
// walks a table of names and generators, rendering and writing one sound at a time. Noise seeds
// are fixed numbers in the code and no generator shares state with another, so the table's order
// does not affect the output.
constexpr int taxa = 44100;
constexpr double pi = std::numbers::pi;

using Buf = std::vector<double>;

// Rounds to the nearest sample: 0.004 s is 176.4, so 176. The argument must not be negative, since
// the result is unsigned.
std::size_t amostras(double segundos) {
  return static_cast<std::size_t>(std::lround(segundos * taxa));
}

// Small, fast and repeatable white noise in [-1, 1).
class Ruido {
 public:
  // Multiplying by a large odd constant spreads neighbouring seeds apart, which matters because
  // disparo uses three consecutive ones. The added constant keeps seed 0 from giving state 0,
  // which the xorshift steps could never leave.
  explicit Ruido(std::uint64_t semente) : _s(semente * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
  double operator()() {
    _s ^= _s << 13;
    _s ^= _s >> 7;
    _s ^= _s << 17;
    // The top 53 bits fit a double exactly. Dividing them by 2^52 gives [0, 2), and subtracting 1
    // centres the range on zero.
    return static_cast<double>(_s >> 11) * (2.0 / 9007199254740992.0) - 1.0;
  }

 private:
  std::uint64_t _s;
};

// Second-order filter from the usual audio cookbook formulas.
class Biquad {
 public:
  enum class Tipo { baixo, alto, banda };
  Biquad(Tipo tipo, double freq, double q) { ajustar(tipo, freq, q); }

  // Replaces the coefficients only and leaves the sample history alone, so caixa can retune a
  // running filter on each sample without restarting it. q is a divisor and must be above zero.
  void ajustar(Tipo tipo, double freq, double q) {
    // Caps the frequency at 19845 Hz, short of half the sample rate. Inside these limits sin(w)
    // stays positive, which keeps alfa positive and the filter stable.
    freq = std::clamp(freq, 10.0, taxa * 0.45);
    const double w = 2 * pi * freq / taxa;
    const double cw = std::cos(w), alfa = std::sin(w) / (2 * q);
    double b0 = 0, b1 = 0, b2 = 0;
    const double a0 = 1 + alfa;
    switch (tipo) {
      case Tipo::baixo:
        b0 = (1 - cw) / 2;
        b1 = 1 - cw;
        b2 = (1 - cw) / 2;
        break;
      case Tipo::alto:
        b0 = (1 + cw) / 2;
        b1 = -(1 + cw);
        b2 = (1 + cw) / 2;
        break;
      case Tipo::banda:
        b0 = alfa;
        b1 = 0;
        b2 = -alfa;
        break;
    }
    // Dividing by a0 here spares a division per sample. a0 is above 1 for a positive q, so it
    // cannot be zero.
    _b0 = b0 / a0;
    _b1 = b1 / a0;
    _b2 = b2 / a0;
    _a1 = -2 * cw / a0;
    _a2 = (1 - alfa) / a0;
  }

  double operator()(double x) {
    // The output depends on the two previous inputs and outputs, so samples must be fed in order
    // and each signal needs its own filter. The older history slot is overwritten first below;
    // swapping those steps would lose a sample.
    const double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    _x2 = _x1;
    _x1 = x;
    _y2 = _y1;
    _y1 = y;
    return y;
  }

 private:
  double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
  double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

using Tipo = Biquad::Tipo;

// tau is the time taken to fall to about 37%; after three tau roughly 5% is left.
double decai(double t, double tau) {
  return std::exp(-t / tau);
}

// Linear attack, then exponential decay.
double envolvente(double t, double ataque, double tau) {
  // The ramp reaches 1 exactly where the decay starts, so the two join without a step. An attack
  // of 0 never enters this branch, which avoids dividing by zero.
  if (t < ataque) return t / ataque;
  return decai(t - ataque, tau);
}

double frequencia(int midi) {
  // Note 69 is 440 Hz and twelve notes double it, so 81 gives 880 Hz and 60 about 261.6 Hz.
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Adds src into dst at sample offset `inicio`; with `circular` the part past the end wraps to the start.
void somar(Buf& dst, std::size_t inicio, const Buf& src, double ganho, bool circular) {
  for (std::size_t i = 0; i < src.size(); ++i) {
    std::size_t j = inicio + i;
    if (j >= dst.size()) {
      // dst never grows: without wrapping, whatever runs past its end is dropped.
      if (!circular) break;
      // The remainder, rather than one subtraction, handles a source long enough to go round more
      // than once. dst must not be empty here.
      j %= dst.size();
    }
    dst[j] += src[i] * ganho;
  }
}

void normalizar(Buf& b, double pico) {
  double maior = 0;
  for (double v : b) maior = std::max(maior, std::abs(v));
  // A silent or empty buffer has no peak to scale by, and dividing by it would give invalid
  // samples.
  if (maior <= 0) return;
  for (double& v : b) v *= pico / maior;
}

void saturar(Buf& b, double ganho) {
  // tanh keeps results within -1 and 1: quiet samples are scaled by about ganho while loud ones
  // are squeezed towards the limit.
  for (double& v : b) v = std::tanh(v * ganho);
}

// A short fade at each end so an effect starts and stops at silence.
void bordas(Buf& b, double entrada, double saida) {
  // Fades are capped at the buffer's length so short sounds stay in range. A fade time of 0 gives
  // a count of 0, and its loop does nothing.
  const std::size_t ne = std::min(b.size(), amostras(entrada));
  const std::size_t ns = std::min(b.size(), amostras(saida));
  for (std::size_t i = 0; i < ne; ++i) b[i] *= static_cast<double>(i) / static_cast<double>(ne);
  // A raised-cosine tail: the last stretch dies away instead of being cut.
  for (std::size_t i = 0; i < ns; ++i)
    b[b.size() - 1 - i] *= 0.5 - 0.5 * std::cos(pi * static_cast<double>(i) / static_cast<double>(ns));
}

// Every note or burst ends with a few milliseconds of fade, so cutting it at its length never clicks.
Buf soltar(Buf b) {
  // The zero fade-in leaves the attack as the envelope shaped it; only the last 176 samples are
  // touched.
  bordas(b, 0, 0.004);
  return b;
}

// ---- Building blocks of the effects -------------------------------------------------------------------

// Filtered noise under an envelope.
Buf ruido(double dur, std::uint64_t semente, Tipo tipo, double freq, double q,
          const std::function<double(double)>& env) {
  Buf b(amostras(dur));
  Ruido r(semente);
  Biquad f(tipo, freq, q);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / taxa;
    // The envelope is applied after the filter, so the filter's ringing cannot smear a sharp
    // attack or outlast the decay.
    b[i] = f(r()) * env(t);
  }
  return soltar(std::move(b));
}

// A sine whose frequency follows freq(t), under an envelope.
Buf tom(double dur, const std::function<double(double)>& freq, const std::function<double(double)>& env,
        double harmonico = 0) {
  Buf b(amostras(dur));
  double fase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / taxa;
    b[i] = (std::sin(fase) + harmonico * std::sin(2 * fase)) * env(t);
    // Phase is accumulated step by step because freq may change with t. Computing sin(2 * pi *
    // freq(t) * t) instead would bend the pitch wrongly during a glide.
    fase += 2 * pi * freq(t) / taxa;
    // One subtraction is enough while the frequency stays below the sample rate, as each step is
    // then under a full turn.
    if (fase > 2 * pi) fase -= 2 * pi;
  }
  return soltar(std::move(b));
}

// A band-limited-enough sawtooth (sum of a few partials), through a low-pass.
Buf serra(double dur, const std::function<double(double)>& freq, const std::function<double(double)>& env,
          double corte, int parciais = 8) {
  Buf b(amostras(dur));
  Biquad f(Tipo::baixo, corte, 0.8);
  double fase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / taxa;
    const double fr = freq(t);
    // Partials by the angle-sum recurrence: one sine and one cosine per sample.
    const double s1 = std::sin(fase), c2 = 2 * std::cos(fase);
    // Starts from sin(0) and sin(fase); each step then uses sin((k+1)x) = 2cos(x)sin(kx) -
    // sin((k-1)x) to reach the next partial without another call to sin.
    double anterior = 0, atual = s1, v = 0;
    // Stops before partials near half the sample rate, which would fold back as false tones. At
    // 5000 Hz only k = 1 to 3 are added, since the fourth would be 20000 Hz, over the 19845 limit.
    for (int k = 1; k <= parciais && k * fr < taxa * 0.45; ++k) {
      // Weighting partial k by 1/k is what gives the sawtooth its shape.
      v += atual / k;
      const double seguinte = c2 * atual - anterior;
      anterior = atual;
      atual = seguinte;
    }
    b[i] = f(v * 0.6) * env(t);
    fase += 2 * pi * fr / taxa;
    if (fase > 2 * pi) fase -= 2 * pi;
  }
  return soltar(std::move(b));
}

// A bell-like note: a sine with a slightly inharmonic overtone.
Buf sino(double dur, double freq, double tau, double brilho = 0.35) {
  Buf b(amostras(dur));
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / taxa;
    const double e = envolvente(t, 0.002, tau);
    // The overtones carry an extra decay on top of e, so they fade first and the note ends close
    // to a pure sine. Phase can come straight from t because the pitch is constant.
    b[i] =
        e * (std::sin(2 * pi * freq * t) + brilho * std::sin(2 * pi * freq * 2.01 * t) * decai(t, tau * 0.5) +
             0.18 * std::sin(2 * pi * freq * 3.98 * t) * decai(t, tau * 0.25));
  }
  return soltar(std::move(b));
}

// Feedback echoes, low-passed on each repeat: the room around a big shot.
void ecos(Buf& b, double atraso, double retorno, double corte) {
  const std::size_t d = amostras(atraso);
  Biquad f(Tipo::baixo, corte, 0.7);
  // Works in place on purpose: b[i - d] already holds earlier echoes, so each repeat feeds the
  // next. With a delay of 0.11 s and a return of 0.25, repeats come at 0.11 s with gain 0.25 and
  // 0.22 s with 0.0625, before filtering. Starting at d keeps the index valid, and a delay longer
  // than the buffer changes nothing.
  for (std::size_t i = d; i < b.size(); ++i) b[i] += f(b[i - d]) * retorno;
}

// One gunshot from its parts: the bright crack, the body, the low thump and the tail.
struct Disparo {
  // The guns fill this struct by position, so reordering or inserting fields would silently shift
  // their numbers. Frequencies are in hertz, and lengths and decays in seconds.
  double dur;
  double crackFreq, crackTau, crackGanho;
  double corpoFreq, corpoTau, corpoGanho;
  double thumpInicio, thumpFim, thumpQueda, thumpTau, thumpGanho;
  double caudaFreq, caudaTau, caudaGanho;
  double drive;
  std::uint64_t semente;
};

Buf disparo(const Disparo& d) {
  // All layers start at sample 0 and last the full length; their own decays set how long each is
  // heard. The three noise layers use seeds semente to semente + 2, so a new gun's seed should
  // leave that gap.
  Buf b(amostras(d.dur));
  somar(b, 0,
        ruido(d.dur, d.semente, Tipo::alto, d.crackFreq, 0.7, [&](double t) { return decai(t, d.crackTau); }),
        d.crackGanho, false);
  somar(b, 0,
        ruido(d.dur, d.semente + 1, Tipo::banda, d.corpoFreq, 0.9,
              [&](double t) { return envolvente(t, 0.0015, d.corpoTau); }),
        d.corpoGanho * 2.5, false);
  // The thump's pitch falls from thumpInicio towards thumpFim. For the pistol it starts at 190 Hz
  // and after 0.025 s is at 60 + 130 * 0.37, about 108 Hz.
  somar(
      b, 0,
      tom(
          d.dur, [&](double t) { return d.thumpFim + (d.thumpInicio - d.thumpFim) * decai(t, d.thumpQueda); },
          [&](double t) { return envolvente(t, 0.001, d.thumpTau); }, 0.2),
      d.thumpGanho, false);
  somar(b, 0,
        ruido(d.dur, d.semente + 2, Tipo::baixo, d.caudaFreq, 0.7,
              [&](double t) { return envolvente(t, 0.01, d.caudaTau); }),
        d.caudaGanho, false);
  // Saturating the sum rather than each layer makes the loud crack press down on the others, as in
  // one overloaded sound.
  saturar(b, d.drive);
  return b;
}

Buf efeito(Buf b, double pico) {
  // Levels before fading, so the fades can only lower the peak from pico. It also makes the gains
  // inside an effect relative to one another.
  normalizar(b, pico);
  // The fade-out covers the last 30% of the sound: a 0.34 s shot fades over its final 0.102 s.
  bordas(b, 0.0007, 0.3 * static_cast<double>(b.size()) / taxa);
  return b;
}

// Notes one after another, each a bell or a brassy tone.
struct Nota {
  double inicio;
  int midi;
  double dur;
};

Buf sequencia(const std::vector<Nota>& notas, double total, const std::function<Buf(const Nota&)>& voz) {
  Buf b(amostras(total));
  // Notes are summed, so they may overlap or start together as a chord. A note running past total
  // is cut without its own fade, so total should cover the last one.
  for (const Nota& n : notas) somar(b, amostras(n.inicio), voz(n), 1, false);
  return b;
}

Buf metal(const Nota& n, double corte, double tau) {
  const double f = frequencia(n.midi);
  Buf a = serra(
      n.dur, [=](double) { return f; }, [=](double t) { return envolvente(t, 0.012, tau); }, corte);
  // A second, slightly detuned voice for width.
  Buf b = serra(
      n.dur, [=](double) { return f * 1.004; }, [=](double t) { return envolvente(t, 0.012, tau); }, corte);
  // Both voices have the same length, so nothing is lost. Their 0.4% difference makes a slow beat:
  // 440 against 441.76 Hz pulses about 1.8 times a second.
  somar(a, 0, b, 0.7, false);
  return a;
}

// ---- The effect bank -----------------------------------------------------------------------------------

Buf tiroPistol() {
  return efeito(disparo({0.34, 1200, 0.010, 0.9, 1000, 0.035, 0.8, 190, 60, 0.025, 0.06, 0.9, 700, 0.09, 0.18,
                         1.6, 11}),
                0.80);
}
Buf tiroSmg() {
  return efeito(disparo({0.15, 1800, 0.006, 0.9, 1500, 0.018, 0.7, 240, 90, 0.015, 0.03, 0.7, 900, 0.03, 0.10,
                         1.5, 21}),
                0.70);
}
Buf tiroShotgun() {
  Buf b =
      disparo({0.90, 700, 0.016, 0.8, 500, 0.08, 1.1, 120, 38, 0.05, 0.17, 1.4, 420, 0.24, 0.45, 2.2, 31});
  // Echoes go in before efeito so that they count towards the peak and share the closing fade.
  ecos(b, 0.11, 0.25, 900);
  return efeito(b, 0.95);
}
Buf tiroRifle() {
  Buf b =
      disparo({0.50, 2200, 0.009, 1.0, 1200, 0.03, 0.75, 160, 50, 0.03, 0.08, 1.0, 700, 0.14, 0.26, 1.8, 41});
  ecos(b, 0.09, 0.18, 1500);
  return efeito(b, 0.85);
}
Buf tiroSniper() {
  // The biggest gun: a hard supersonic crack, a deep boom and a long rolling tail.
  Buf b =
      disparo({1.60, 2600, 0.007, 1.3, 750, 0.06, 0.9, 95, 30, 0.06, 0.30, 1.5, 330, 0.55, 0.45, 2.0, 51});
  ecos(b, 0.19, 0.35, 700);
  return efeito(b, 0.97);
}
Buf tiroHeavy() {
  Buf b = disparo({0.45, 900, 0.010, 0.7, 650, 0.05, 1.0, 125, 44, 0.04, 0.11, 1.3, 800, 0.12, 0.3, 2.6, 61});
  // The action cycling: a short metallic knock just after the shot.
  somar(b, amostras(0.05), sino(0.06, 2100, 0.01, 0.6), 0.12, false);
  return efeito(b, 0.90);
}

Buf impacto() {
  Buf b(amostras(0.20));
  somar(b, 0, ruido(0.20, 71, Tipo::banda, 2600, 1.4, [](double t) { return decai(t, 0.012); }), 2.0, false);
  somar(b, 0, ruido(0.20, 72, Tipo::baixo, 450, 0.7, [](double t) { return envolvente(t, 0.001, 0.03); }),
        0.7, false);
  // A tone gliding from 3300 down towards 2200 Hz, held back 4 ms so the noise burst lands first.
  somar(b, amostras(0.004),
        tom(
            0.15, [](double t) { return 2200 + 1100 * decai(t, 0.05); },
            [](double t) { return envolvente(t, 0.002, 0.035); }),
        0.22, false);
  return efeito(b, 0.60);
}

Buf acerto() {
  Buf b(amostras(0.14));
  somar(b, 0, sino(0.14, 1900, 0.03, 0.3), 1.0, false);
  somar(b, 0, ruido(0.14, 81, Tipo::alto, 4000, 0.7, [](double t) { return decai(t, 0.003); }), 0.4, false);
  return efeito(b, 0.60);
}

Buf dano() {
  Buf b(amostras(0.30));
  somar(b, 0,
        tom(
            0.30, [](double t) { return 70 + 110 * decai(t, 0.09); },
            [](double t) { return envolvente(t, 0.002, 0.08); }, 0.3),
        1.0, false);
  somar(b, 0, ruido(0.30, 91, Tipo::baixo, 900, 0.8, [](double t) { return envolvente(t, 0.002, 0.05); }),
        0.8, false);
  // Saturation here thickens the low tone and noise together; efeito then resets the level.
  saturar(b, 1.8);
  return efeito(b, 0.75);
}

Buf morte() {
  Buf b(amostras(0.95));
  // The pitch drops from 420 Hz towards 70 Hz, while a separate low tone below supplies the thud.
  somar(b, 0,
        serra(
            0.95, [](double t) { return 70 + 350 * decai(t, 0.22); },
            [](double t) { return envolvente(t, 0.005, 0.3); }, 1600),
        1.0, false);
  somar(b, 0, ruido(0.95, 101, Tipo::baixo, 500, 0.8, [](double t) { return envolvente(t, 0.002, 0.12); }),
        0.9, false);
  somar(b, 0,
        tom(
            0.5, [](double t) { return 45 + 70 * decai(t, 0.05); },
            [](double t) { return envolvente(t, 0.001, 0.12); }),
        0.9, false);
  saturar(b, 1.4);
  return efeito(b, 0.80);
}

Buf abate() {
  Buf b = sequencia({{0, 81, 0.35}, {0.07, 88, 0.38}}, 0.46,
                    [](const Nota& n) { return sino(n.dur, frequencia(n.midi), 0.12); });
  return efeito(b, 0.70);
}

// A kill chain climbs: the triple starts where the double ends.
Buf multi2() {
  Buf b = sequencia({{0, 72, 0.3}, {0.07, 76, 0.3}, {0.14, 79, 0.45}}, 0.62, [](const Nota& n) {
    Buf v = sino(n.dur, frequencia(n.midi), 0.14);
    // A quarter-strength sawtooth layer adds edge to the bell. It has the same length as v, so
    // somar drops nothing.
    somar(v, 0, metal(n, 3000, 0.12), 0.25, false);
    return v;
  });
  return efeito(b, 0.75);
}
Buf multi3() {
  Buf b =
      sequencia({{0, 79, 0.3}, {0.065, 83, 0.3}, {0.13, 86, 0.3}, {0.195, 91, 0.5}}, 0.72, [](const Nota& n) {
        Buf v = sino(n.dur, frequencia(n.midi), 0.15);
        somar(v, 0, metal(n, 3600, 0.14), 0.25, false);
        return v;
      });
  return efeito(b, 0.78);
}

Buf renascer() {
  Buf b(amostras(0.75));
  // The pitch rises by equal intervals in equal times: 300 Hz at the start, 600 at 0.25 s and 1200
  // at 0.5 s, where min holds it.
  somar(b, 0,
        tom(
            0.75, [](double t) { return 300 * std::pow(4.0, std::min(t / 0.5, 1.0)); },
            [](double t) {
              // max keeps the decay at 1 until 0.3 s; a negative time would make it exceed 1. The
              // last factor is an 18 Hz tremolo moving between 0.5 and 1.
              return std::min(t / 0.12, 1.0) * decai(std::max(t - 0.3, 0.0), 0.12) *
                     (0.75 + 0.25 * std::sin(2 * pi * 18 * t));
            },
            0.25),
        1.0, false);
  // Four rising bells, from 1760 to 3080 Hz, 0.08 s apart. The last one ends at 0.64 s, inside the
  // buffer.
  for (int k = 0; k < 4; ++k) somar(b, amostras(0.1 + 0.08 * k), sino(0.3, 1760 + 440 * k, 0.06), 0.2, false);
  return efeito(b, 0.55);
}

Buf contagem() {
  // Holds full level until 0.08 s and then decays, which sounds like a beep rather than a struck
  // note.
  Buf b = tom(
      0.2, [](double) { return 880; },
      [](double t) { return std::min(t / 0.003, 1.0) * (t < 0.08 ? 1 : decai(t - 0.08, 0.03)); }, 0.15);
  return efeito(b, 0.60);
}

Buf comeca() {
  Buf b(amostras(0.7));
  // One envelope serves both layers so they start, hold and release together.
  auto env = [](double t) { return std::min(t / 0.005, 1.0) * (t < 0.35 ? 1 : decai(t - 0.35, 0.08)); };
  somar(b, 0,
        tom(
            0.7, [](double) { return 1318.5; }, env, 0.2),
        1.0, false);
  somar(b, 0,
        serra(
            0.7, [](double) { return 659.25; }, env, 2500),
        0.5, false);
  return efeito(b, 0.70);
}

// Victory: a bright major fanfare up to a held C major chord.
Buf vitoria() {
  const auto voz = [](const Nota& n) {
    // Decay times scale with the note: the 0.16 s notes get a tau of 0.08 s and the held chord
    // 0.675 s, so one voice suits both.
    Buf v = metal(n, 3200, n.dur * 0.5);
    somar(v, 0, sino(n.dur, frequencia(n.midi), n.dur * 0.4), 0.5, false);
    return v;
  };
  Buf b = sequencia({{0.00, 72, 0.16},
                     {0.13, 76, 0.16},
                     {0.26, 79, 0.16},
                     {0.40, 84, 1.35},
                     {0.40, 76, 1.35},
                     {0.40, 79, 1.35},
                     {0.40, 72, 1.35},
                     {0.40, 60, 1.35}},
                    1.85, voz);
  return efeito(b, 0.80);
}

// Defeat: a slow fall in C minor onto a low, dark chord.
Buf derrota() {
  const auto voz = [](const Nota& n) {
    const double f = frequencia(n.midi);
    // The sine sags by 3% over the note, about half a semitone, while the sawtooth below stays at
    // pitch, so the two drift apart.
    Buf v = tom(
        n.dur, [=](double t) { return f * (1 - 0.03 * std::min(t / n.dur, 1.0)); },
        [=](double t) { return envolvente(t, 0.02, n.dur * 0.45); }, 0.3);
    somar(v, 0,
          serra(
              n.dur, [=](double) { return f; }, [=](double t) { return envolvente(t, 0.02, n.dur * 0.4); },
              900),
          0.5, false);
    return v;
  };
  Buf b = sequencia({{0.00, 67, 0.3},
                     {0.26, 65, 0.3},
                     {0.52, 63, 0.3},
                     {0.78, 60, 1.05},
                     {0.78, 51, 1.05},
                     {0.78, 55, 1.05},
                     {0.78, 48, 1.05}},
                    1.85, voz);
  return efeito(b, 0.75);
}

Buf clique() {
  Buf b(amostras(0.05));
  somar(b, 0, ruido(0.05, 111, Tipo::alto, 3000, 0.7, [](double t) { return decai(t, 0.002); }), 0.6, false);
  somar(b, 0,
        tom(
            0.05, [](double) { return 2000; }, [](double t) { return envolvente(t, 0.0005, 0.006); }),
        1.0, false);
  return efeito(b, 0.50);
}

Buf caixa() {
  Buf b(amostras(0.75));
  {
    Ruido r(121);
    Biquad f(Tipo::banda, 400, 1.2);
    // A noise sweep whose centre climbs from 400 towards 2800 Hz. The half-sine gain starts and
    // ends at zero, so the sweep needs no separate fade.
    for (std::size_t i = 0; i < amostras(0.34); ++i) {
      const double t = static_cast<double>(i) / taxa;
      f.ajustar(Tipo::banda, 400 + 2400 * (t / 0.34), 1.2);
      b[i] += f(r()) * std::sin(pi * t / 0.34) * 1.6;
    }
  }
  // The two bells enter at 0.3 s, over the last 40 ms of the sweep, and end exactly at the
  // buffer's 0.75 s.
  somar(b, amostras(0.3), sino(0.45, frequencia(84), 0.15), 0.6, false);
  somar(b, amostras(0.3), sino(0.45, frequencia(91), 0.12), 0.4, false);
  return efeito(b, 0.65);
}

Buf moeda() {
  Buf b(amostras(0.36));
  // Takes the sign of a sine to make a square wave, then low-passes it to round the hard edges.
  auto quadrada = [](double dur, double f, const std::function<double(double)>& env) {
    Buf v(amostras(dur));
    Biquad lp(Tipo::baixo, 5000, 0.7);
    for (std::size_t i = 0; i < v.size(); ++i) {
      const double t = static_cast<double>(i) / taxa;
      v[i] = lp(std::sin(2 * pi * f * t) > 0 ? 0.5 : -0.5) * env(t);
    }
    return v;
  };
  somar(b, 0, quadrada(0.075, 987.77, [](double t) { return std::min(t / 0.001, 1.0); }), 1.0, false);
  // Starts 5 ms before the first note ends, so there is no gap between the two pitches.
  somar(b, amostras(0.07), quadrada(0.29, 1318.5, [](double t) { return envolvente(t, 0.001, 0.09); }), 1.0,
        false);
  return efeito(b, 0.55);
}

// ---- Music ---------------------------------------------------------------------------------------------

// A loop is rendered on a circle: whatever rings past the end continues from the start.
struct Loop {
  Buf b;
  // A whole number of samples keeps beats from drifting against the loop's length.
  std::size_t batida;  // samples per beat, whole
  explicit Loop(std::size_t batidas, std::size_t porBatida)
      : b(batidas * porBatida, 0.0), batida(porBatida) {}
  std::size_t em(double batidas) const {
    return static_cast<std::size_t>(std::lround(batidas * static_cast<double>(batida)));
  }
  double seg(double batidas) const { return batidas * static_cast<double>(batida) / taxa; }
  void por(double emBatidas, const Buf& som, double ganho) {
    // em gives the start position and somar wraps the tail, so a sound on the last beat rings on
    // into the first.
    somar(b, em(emBatidas) % b.size(), som, ganho, true);
  }
};

// Feedback delay run twice around the loop, so the repeats entering the start come from its own end.
void ecoCircular(Buf& b, std::size_t atraso, double retorno, double corte) {
  // Output goes to a separate buffer because the second lap must read the same dry input as the
  // first.
  Buf saida(b.size(), 0.0);
  Buf linha(atraso, 0.0);
  Biquad f(Tipo::baixo, corte, 0.7);
  std::size_t p = 0;
  // The first lap only fills the delay line; the second starts with the echoes of the loop's end
  // already in it and is the one kept.
  for (int volta = 0; volta < 2; ++volta) {
    for (std::size_t i = 0; i < b.size(); ++i) {
      const double atrasado = linha[p];
      // The old value is read before this write, making the delay exactly atraso samples, which
      // must be above zero. Only the fed-back part is filtered, so repeats grow darker: with a
      // return of 0.35 they are heard at 0.5, then 0.175 before filtering.
      linha[p] = b[i] + f(atrasado) * retorno;
      if (volta == 1) saida[i] = b[i] + atrasado * 0.5;
      p = (p + 1) % atraso;
    }
  }
  b = std::move(saida);
}

// Turns the loop so it starts (and so ends) at a zero crossing; the circle itself is untouched.
void rodarParaZero(Buf& b) {
  // If the first 50 ms hold no crossing, this stays 0 and the rotation leaves the buffer as it
  // was.
  std::size_t melhor = 0;
  double menor = 1e9;
  const std::size_t limite = std::min<std::size_t>(b.size(), amostras(0.05));
  for (std::size_t k = 1; k < limite; ++k) {
    const bool cruza = (b[k - 1] < 0) != (b[k] < 0);
    if (!cruza) continue;
    // The new first sample is b[k] and the new last b[k - 1]: both as close to silence as can be.
    const double v = std::abs(b[k]) + std::abs(b[k - 1]);
    if (v < menor) {
      menor = v;
      melhor = k;
    }
  }
  std::rotate(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(melhor), b.end());
}

Buf pad(double dur, const std::vector<int>& notas, double ataque, double soltar, double corte) {
  // Here soltar is the release time and hides the function of that name. The buffer includes the
  // release, so a pad placed on a Loop overlaps the next bar.
  Buf b(amostras(dur + soltar));
  for (std::size_t n = 0; n < notas.size(); ++n) {
    const double f = frequencia(notas[n]);
    // Two voices per note, 0.3% below and above pitch, beat slowly against each other: 440 Hz
    // becomes 438.68 and 441.32.
    for (const double desafino : {0.997, 1.003}) {
      Buf v = serra(
          dur + soltar, [=](double) { return f * desafino; },
          [=](double t) {
            const double sobe = std::min(t / ataque, 1.0);
            // The release falls to e^-4, about 2%, by the end of the buffer, leaving little for
            // the closing fade in serra to remove.
            return t < dur ? sobe : sobe * decai(t - dur, soltar / 4);
          },
          corte, 5);
      somar(b, 0, v, 0.5, false);
    }
  }
  return b;
}

Buf pluck(double freq, double tau, double brilho) {
  // Six tau brings the note down to about 0.25% before it is cut.
  Buf b(amostras(tau * 6));
  // The cutoff follows the pitch, so high and low notes keep a similar tone.
  Biquad lp(Tipo::baixo, freq * 4, 0.7);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / taxa;
    const double e = envolvente(t, 0.004, tau);
    b[i] = lp(std::sin(2 * pi * freq * t) + brilho * std::sin(4 * pi * freq * t) * decai(t, tau * 0.4)) * e;
  }
  return soltar(std::move(b));
}

// Calm menu loop: A minor, 84 beats a minute, soft pads, a gentle arpeggio and a round bass.
Buf musicaMenu() {
  Loop loop(48, 31500);  // 12 bars of 4 beats: 34.3 s
  struct Acorde {
    int raiz;
    std::vector<int> notas;
  };
  const std::vector<Acorde> acordes{
      {45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}},
      {45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {40, {56, 59, 64}},
      {38, {57, 62, 65}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}},
  };
  // The arpeggio has its own buffer so that the echo below does not reach the pads and bass.
  Buf arpejo(loop.b.size(), 0.0);
  for (std::size_t c = 0; c < acordes.size(); ++c) {
    const double barra = 4.0 * static_cast<double>(c);
    const Acorde& a = acordes[c];
    // The 1.2 s release carries each chord into the next bar, and the last chord into the first.
    loop.por(barra, pad(loop.seg(4), a.notas, 0.9, 1.2, 1100), 0.16);
    loop.por(barra,
             tom(
                 loop.seg(4) + 0.8, [f = frequencia(a.raiz)](double) { return f; },
                 [&](double t) { return std::min(t / 0.06, 1.0) * decai(t, 1.6); }, 0.25),
             0.45);
    const int padrao[8] = {0, 1, 2, 1, 3, 2, 1, 2};
    for (int k = 0; k < 8; ++k) {
      const int indice = padrao[k];
      const int midi = indice == 3 ? a.notas[0] + 12 : a.notas[static_cast<std::size_t>(indice)] + 12;
      const double acento = (k % 2 == 0) ? 1.0 : 0.7;
      somar(arpejo, loop.em(barra + 0.5 * k), pluck(frequencia(midi), 0.35, 0.3), 0.22 * acento, true);
    }
  }
  // Three quarters of a beat places the repeats between the half-beat notes. The echo must run
  // before the mix into loop.b.
  ecoCircular(arpejo, loop.em(0.75), 0.35, 2500);
  somar(loop.b, 0, arpejo, 1.0, true);
  normalizar(loop.b, 0.42);
  rodarParaZero(loop.b);
  return loop.b;
}

Buf bombo() {
  return tom(
      0.35, [](double t) { return 45 + 105 * decai(t, 0.03); },
      [](double t) { return envolvente(t, 0.0008, 0.11); });
}

Buf tarola(std::uint64_t semente) {
  Buf b = ruido(0.25, semente, Tipo::banda, 1900, 0.6, [](double t) { return envolvente(t, 0.001, 0.07); });
  // Makes up for the level lost in the band filter before the tone is mixed in.
  for (double& v : b) v *= 2;
  somar(b, 0,
        tom(
            0.2, [](double) { return 190; }, [](double t) { return envolvente(t, 0.001, 0.05); }),
        0.6, false);
  return b;
}

Buf prato(std::uint64_t semente, double tau) {
  return ruido(tau * 6, semente, Tipo::alto, 7000, 0.7, [=](double t) { return envolvente(t, 0.0005, tau); });
}

Buf baixo(double dur, double freq) {
  return serra(
      dur, [=](double) { return freq; },
      [=](double t) { return std::min(t / 0.004, 1.0) * decai(t, dur * 0.8); }, 700, 10);
}

Buf chumbo(double freq, double tau) {
  // Five tau at the music's setting of 0.07 is 0.35 s, longer than the 0.119 s between notes, so
  // the lead's notes overlap.
  Buf b(amostras(tau * 5));
  Biquad lp(Tipo::baixo, 2600, 0.9);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / taxa;
    const double q = std::sin(2 * pi * freq * t);
    b[i] = lp(q > 0 ? 0.5 : -0.5) * envolvente(t, 0.002, tau);
  }
  return soltar(std::move(b));
}

// Driving match loop: E minor, 126 beats a minute, four-on-the-floor, busy bass, a 16th-note lead.
Buf musicaJogo() {
  Loop loop(64, 21000);  // 16 bars of 4 beats: 30.5 s
  struct Acorde {
    int raiz;
    std::vector<int> notas;
  };
  const std::vector<Acorde> ciclo{
      {40, {64, 67, 71}}, {36, {64, 67, 72}}, {43, {62, 67, 71}}, {38, {62, 66, 69}}};
  // Separate buffers let the echo act on the lead alone and give each group its own level in the
  // final mix.
  Buf bateria(loop.b.size(), 0.0), graves(loop.b.size(), 0.0), lead(loop.b.size(), 0.0);
  // Raised before each noise hit so no two drum hits use the same noise. Adding or reordering hits
  // changes the seeds of those after them.
  std::uint64_t semente = 500;
  for (int barra = 0; barra < 16; ++barra) {
    const Acorde& a = ciclo[static_cast<std::size_t>(barra % 4)];
    const double b0 = 4.0 * barra;
    for (int batida = 0; batida < 4; ++batida) {
      somar(bateria, loop.em(b0 + batida), bombo(), 1.0, true);
      if (batida % 2 == 1) somar(bateria, loop.em(b0 + batida), tarola(++semente), 0.55, true);
      somar(bateria, loop.em(b0 + batida + 0.5), prato(++semente, 0.03), 0.35, true);
      // The arrangement builds by bar: drums and bass alone first, extra hats and the lead from
      // bar index 4, pads from 8. The loop's restart drops back to the sparse part.
      if (barra >= 4) {
        somar(bateria, loop.em(b0 + batida + 0.25), prato(++semente, 0.012), 0.15, true);
        somar(bateria, loop.em(b0 + batida + 0.75), prato(++semente, 0.012), 0.15, true);
      }
    }
    // Eighth-note bass, jumping an octave on the off-beats.
    for (int k = 0; k < 8; ++k) {
      const int midi = a.raiz + (k % 2 == 1 ? 12 : 0);
      somar(graves, loop.em(b0 + 0.5 * k), baixo(loop.seg(0.5), frequencia(midi)), k % 2 == 0 ? 1.0 : 0.75,
            true);
    }
    if (barra >= 4) {
      const int padrao[16] = {0, 1, 2, 1, 0, 2, 1, 2, 0, 1, 2, 3, 2, 1, 0, 1};
      for (int k = 0; k < 16; ++k) {
        const int i = padrao[k];
        // Pattern value 3 means the chord's first note an octave up, since each chord has just
        // three notes: for the first chord 64 becomes 76.
        const int midi = i == 3 ? a.notas[0] + 12 : a.notas[static_cast<std::size_t>(i)];
        const double acento = (k % 4 == 0) ? 1.0 : 0.65;
        somar(lead, loop.em(b0 + 0.25 * k), chumbo(frequencia(midi), 0.07), 0.3 * acento, true);
      }
    }
    if (barra >= 8) loop.por(b0, pad(loop.seg(4), a.notas, 0.4, 0.6, 1800), 0.08);
  }
  ecoCircular(lead, loop.em(0.75), 0.3, 3000);
  somar(loop.b, 0, bateria, 0.9, true);
  somar(loop.b, 0, graves, 0.42, true);
  somar(loop.b, 0, lead, 0.8, true);
  // Gentle bus saturation glues the mix and keeps peaks round.
  normalizar(loop.b, 1.0);
  saturar(loop.b, 1.3);
  normalizar(loop.b, 0.48);
  rodarParaZero(loop.b);
  return loop.b;
}

// ---- Output --------------------------------------------------------------------------------------------

void escrever16(std::FILE* f, std::uint16_t v) {
  // Writes the low byte first, as WAV requires, whatever the machine's own byte order.
  const unsigned char b[2] = {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}
void escrever32(std::FILE* f, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    const unsigned char b = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
    std::fwrite(&b, 1, 1, f);
  }
}

bool gravarWav(const std::string& caminho, const Buf& b) {
  std::FILE* f = std::fopen(caminho.c_str(), "wb");
  if (f == nullptr) return false;
  // Two bytes per sample. Both size fields depend on this value, so it must match the data written
  // below.
  const std::uint32_t bytes = static_cast<std::uint32_t>(b.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // The 36 counts the header bytes after this field: 4 for WAVE, 24 for the format chunk and 8 for
  // the data chunk's heading.
  escrever32(f, 36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  escrever32(f, 16);
  escrever16(f, 1);  // PCM
  escrever16(f, 1);  // mono
  escrever32(f, taxa);
  // Bytes per second, followed by bytes per sample frame and bits per sample; all three must
  // change together with the sample format.
  escrever32(f, taxa * 2);
  escrever16(f, 2);
  escrever16(f, 16);
  std::fwrite("data", 1, 4, f);
  escrever32(f, bytes);
  std::vector<unsigned char> dados(b.size() * 2);
  for (std::size_t i = 0; i < b.size(); ++i) {
    // Clamping comes first because a value beyond 1 would not fit 16 bits. Full scale maps to
    // 32767 and -32767.
    const long v = std::lround(std::clamp(b[i], -1.0, 1.0) * 32767.0);
    const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    dados[2 * i] = static_cast<unsigned char>(u & 0xFF);
    dados[2 * i + 1] = static_cast<unsigned char>(u >> 8);
  }
  std::fwrite(dados.data(), 1, dados.size(), f);
  // The error flag has to be read before fclose, after which f is no longer usable.
  const bool ok = std::ferror(f) == 0;
  // fclose comes first in the condition so the file is closed even after a failed write. Buffered
  // data may only reach the disk here, so its result counts too.
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 means wrong usage, and 1 that at least one file could not be written.
  if (argc != 2) {
    std::fprintf(stderr, "usage: gerar_sons <output folder>\n");
    return 2;
  }
  const std::string pasta = argv[1];
  namespace n = skirmara::sons;
  // Holds the generators, not their buffers, so each sound is rendered only when the loop below
  // reaches it.
  const std::vector<std::pair<const char*, std::function<Buf()>>> sons{
      {n::tiroPistol, tiroPistol}, {n::tiroSmg, tiroSmg},       {n::tiroShotgun, tiroShotgun},
      {n::tiroRifle, tiroRifle},   {n::tiroSniper, tiroSniper}, {n::tiroHeavy, tiroHeavy},
      {n::impacto, impacto},       {n::acerto, acerto},         {n::dano, dano},
      {n::morte, morte},           {n::abate, abate},           {n::multi2, multi2},
      {n::multi3, multi3},         {n::renascer, renascer},     {n::contagem, contagem},
      {n::comeca, comeca},         {n::vitoria, vitoria},       {n::derrota, derrota},
      {n::clique, clique},         {n::caixa, caixa},           {n::moeda, moeda},
      {n::musicaMenu, musicaMenu}, {n::musicaJogo, musicaJogo},
  };
  int falhas = 0;
  for (const auto& [nome, gerar] : sons) {
    // The output folder must already exist, since opening a file does not create it.
    const std::string caminho = pasta + "/" + nome + ".wav";
    // A failure is reported and counted but does not stop the remaining sounds.
    if (!gravarWav(caminho, gerar())) {
      std::fprintf(stderr, "gerar_sons: cannot write %s\n", caminho.c_str());
      ++falhas;
    }
  }
  return falhas == 0 ? 0 : 1;
}
