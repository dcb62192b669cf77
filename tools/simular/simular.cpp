// simular [--partidas N] [--semente S] [--mapas 0,1,2] [--poderes 0,8,16,24] [--tutorial] [--csv] [--help]
// Plays N seeded bot-only matches at full speed on one thread and prints a balance report: results per power
// band and per arena, kills per weapon type, orange's win rate against blue, and the speed of the run.
// Every win share comes with its 95 % Wilson score interval. Match i uses arena mapas[i % n] and power band
// poderes[i % m]; six bots are equipped near the band's power and split into the fairest teams, as a
// training match does. The same options give the same report.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "logic/aleatorio.h"
#include "logic/catalogo.h"
#include "logic/emparelhamento.h"
#include "logic/partida.h"

using namespace skirmara;

namespace {

struct Opcoes {
  // 3 000 matches per arena by default: at even odds a 95 % interval of about +-1.8 points, enough to tell
  // 50 % from 55 % in every arena.
  int partidas = 9000;
  std::uint64_t semente = 1;
  // Both lists are cycled by match number. With 3 arenas and 4 bands, every pairing comes up once
  // in each 12 matches.
  std::vector<int> mapas{0, 1, 2};
  std::vector<double> poderes{0, 8, 16, 24};
  bool tutorial = false;
  bool csv = false;
};

// One row of a summary: matches of one band, one arena, or all.
struct Grupo {
  // Apart from the counts, the fields are sums over matches and only become means when a row is
  // printed, so rows can be filled one match at a time.
  int partidas = 0;
  int laranja = 0;  // orange wins
  int azul = 0;
  int empates = 0;
  int porPontos = 0;  // ended on the score limit rather than the clock
  double abates = 0;
  double margem = 0;  // winner's score minus loser's
  double segundos = 0;
  double poder = 0;          // mean soldier power, summed over matches
  double desequilibrio = 0;  // |orange power - blue power|, summed over matches

  // Adds one finished match. Every match is added three times, to the total, to its band and to
  // its arena, so each of those sections covers the whole run.
  void juntar(const Partida& p, double poderMedio, double diferencaPoder) {
    const int l = p.placar.at(Equipa::laranja), a = p.placar.at(Equipa::azul);
    ++partidas;
    // An empty vencedor is a draw, which keeps laranja + azul + empates equal to partidas.
    if (!p.vencedor)
      ++empates;
    else if (*p.vencedor == Equipa::laranja)
      ++laranja;
    else
      ++azul;
    if (l >= regras::pontosVitoria || a >= regras::pontosVitoria) ++porPontos;
    // Kills are taken from the two scores, not from the soldiers' own counters: a 12-9 result adds
    // 21 kills and a margin of 3.
    abates += l + a;
    margem += std::abs(l - a);
    segundos += p.tempo;
    poder += poderMedio;
    desequilibrio += diferencaPoder;
  }
};

// Counts for one weapon type over the run. A type carried by four soldiers in the same match adds
// 4 to soldados, so the printed means are per soldier and match.
struct Arma {
  int soldados = 0;  // soldier-matches carrying it
  int abates = 0;
  int mortes = 0;
};

// Splits on commas and drops empty pieces, so "0,,2" gives "0" and "2", and "" or "," gives an
// empty list that the caller has to refuse.
std::vector<std::string> partes(std::string_view texto) {
  std::vector<std::string> r;
  std::size_t i = 0;
  while (i <= texto.size()) {
    // When no comma is left, find returns npos and min turns it into the text's length. The last
    // piece then ends there, and i = j + 1 passes the end and stops the loop.
    const std::size_t j = std::min(texto.find(',', i), texto.size());
    if (j > i) r.emplace_back(texto.substr(i, j - i));
    i = j + 1;
  }
  return r;
}

bool numero(const std::string& s, double& x) {
  char* fim = nullptr;
  x = std::strtod(s.c_str(), &fim);
  // The whole string must be used up, so "12x" fails while "1e3" is read as 1000. An empty string
  // also leaves fim on the terminator, hence the separate test. x is overwritten even on failure.
  return fim && *fim == '\0' && !s.empty();
}

const char* const textoUso =
    "usage: simular [--partidas N] [--semente S] [--mapas 0,1,2] [--poderes 0,8,16,24] [--tutorial] [--csv]\n"
    "  --partidas N   matches to play, 1 to 10000000 (default 9000)\n"
    "  --semente S    seed of the whole run (default 1)\n"
    "  --mapas L      arenas to cycle through, from 0, 1, 2 (default 0,1,2)\n"
    "  --poderes L    power bands to cycle through, 0 to 10000 (default 0,8,16,24)\n"
    "  --tutorial     tutorial bots (slower, less accurate)\n"
    "  --csv          machine-readable output\n"
    "  --help         this text\n"
    "Win shares carry their 95% Wilson score interval in brackets.\n";

// Returns the exit status for bad usage, so main can report and leave in one statement.
int uso(const char* porque) {
  std::fprintf(stderr, "simular: %s\n%s", porque, textoUso);
  return 2;
}

// Returns 0 for an empty group. That happens in practice: a group with nothing but draws has no
// decided matches to divide by.
double pct(int n, int de) {
  return de > 0 ? 100.0 * n / de : 0;
}
double media(double soma, int n) {
  return n > 0 ? soma / n : 0;
}

// 95 % Wilson score interval of k successes in n, in percent; (0, 100) when there are no trials.
std::pair<double, double> wilson(int k, int n) {
  if (n <= 0) return {0, 100};
  constexpr double z = 1.959963984540054;
  const double nn = n, p = k / nn, z2 = z * z;
  // The centre is pulled from the observed share towards one half, more strongly the smaller n is.
  // For 50 of 100 it stays at 0.5 and meia is about 0.096, giving 40.4 to 59.6. For 0 of 10 the
  // interval is 0 to about 27.8, where the plain normal formula would shrink to a single point.
  const double centro = (p + z2 / (2 * nn)) / (1 + z2 / nn);
  const double meia = z * std::sqrt(p * (1 - p) / nn + z2 / (4 * nn * nn)) / (1 + z2 / nn);
  // The clamps stop rounding from pushing a bound just outside 0 to 100 when k is 0 or n.
  return {100 * std::max(0.0, centro - meia), 100 * std::min(1.0, centro + meia)};
}

// "50.4 [49.1-51.7]": a share with its interval, for the text report.
std::string quota(int k, int n) {
  // With no trials the text reads "0.0 [0.0-100.0]", so the full-width interval shows that the
  // share means nothing.
  const auto [lo, hi] = wilson(k, n);
  char t[48];
  std::snprintf(t, sizeof t, "%.1f [%.1f-%.1f]", pct(k, n), lo, hi);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  Opcoes o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // An option that needs a value but stands last fails its own test and falls through to the
    // final else, which reports it as a missing value.
    const bool temValor = i + 1 < argc;
    double x = 0;
    if (a == "--help" || a == "-h") {
      std::fputs(textoUso, stdout);
      return 0;
    } else if (a == "--csv") {
      o.csv = true;
    } else if (a == "--tutorial") {
      o.tutorial = true;
    } else if (a == "--partidas" && temValor) {
      if (!numero(argv[++i], x) || x < 1 || x > 1e7)
        return uso("--partidas takes a count from 1 to 10000000");
      o.partidas = static_cast<int>(x);
    } else if (a == "--semente" && temValor) {
      if (!numero(argv[++i], x) || x < 0 || x > 1e18) return uso("--semente takes a whole number");
      o.semente = static_cast<std::uint64_t>(x);
    } else if (a == "--mapas" && temValor) {
      // The given list replaces the default one instead of extending it, and a repeated option
      // replaces the earlier list.
      o.mapas.clear();
      for (const std::string& s : partes(argv[++i])) {
        // Comparing with the truncated value refuses fractions: 1.5 becomes 1, which differs.
        if (!numero(s, x) || x < 0 || x > 2 || x != static_cast<int>(x))
          return uso("--mapas takes arenas 0, 1, 2");
        o.mapas.push_back(static_cast<int>(x));
      }
      if (o.mapas.empty()) return uso("--mapas needs at least one arena");
    } else if (a == "--poderes" && temValor) {
      o.poderes.clear();
      for (const std::string& s : partes(argv[++i])) {
        if (!numero(s, x) || x < 0 || x > 1e4) return uso("--poderes takes powers from 0 to 10000");
        o.poderes.push_back(x);
      }
      if (o.poderes.empty()) return uso("--poderes needs at least one power");
    } else {
      // The temporary string lives until the end of the full expression, so the pointer stays
      // valid while uso prints it.
      return uso(("unknown option or missing value: " + std::string(a)).c_str());
    }
  }

  // These names don't fix a soldier's side: dividirEquipas decides the teams. The array needs one
  // entry for each of the six players built below.
  static const char* const nomes[] = {"O1", "O2", "O3", "B1", "B2", "B3"};
  Grupo total;
  // Maps keep the report rows sorted by key, whatever the order of the options. A band given
  // twice, as in "8,8,16", shares one row and gets twice the matches.
  std::map<double, Grupo> porBanda;
  std::map<int, Grupo> porMapa;
  std::map<std::string, Arma> porArma;
  // A 32-bit count could overflow: a million matches of 3600 steps are already 3.6 billion.
  std::int64_t passos = 0;
  double segundosPasso = 0;
  // All matches draw from this one generator in turn, so the equipment of match i depends on the
  // draws made before it. Reordering or skipping matches changes the ones that follow.
  Aleatorio preparacao(o.semente);  // equipment and splits; each match draws from its own seed
  const auto inicio = std::chrono::steady_clock::now();

  for (int i = 0; i < o.partidas; ++i) {
    const double banda = o.poderes[static_cast<std::size_t>(i) % o.poderes.size()];
    const int mapa = o.mapas[static_cast<std::size_t>(i) % o.mapas.size()];
    std::vector<JogadorFila> jogadores;
    jogadores.reserve(6);
    for (int k = 0; k < 6; ++k) jogadores.push_back({nomes[k], catalogo::equipamentoBot(preparacao, banda)});
    // The second argument points into jogadores, so the vector must not be resized or destroyed
    // while the call uses it.
    const auto [laranja, azul] = emparelhamento::dividirEquipas(jogadores, &jogadores[0]);
    std::vector<Entrada> l, a;
    double poderL = 0, poderA = 0;
    // Filled with orange's weapons first and then blue's, the order in which the teams are handed
    // to Partida. The weapon tally after the match depends on it.
    std::vector<std::string> armas;
    for (const JogadorFila& j : laranja) {
      l.push_back({j.equipamento.loadout(), j.nome});
      poderL += j.poder();
      armas.push_back(j.equipamento.tipoArma().nome);
    }
    for (const JogadorFila& j : azul) {
      a.push_back({j.equipamento.loadout(), j.nome});
      poderA += j.poder();
      armas.push_back(j.equipamento.tipoArma().nome);
    }

    // Each match gets its own seed from the run's seed and its index. The multiplier keeps
    // neighbouring run seeds from sharing match seeds as long as a run has no more than 1000003
    // matches.
    Partida p(std::move(l), std::move(a), o.semente * 1000003 + static_cast<std::uint64_t>(i));
    p.setMapa(mapa);
    p.tutorial = o.tutorial;
    // Every soldier is marked as not human before the first update, so no step runs with a player
    // in control.
    for (Soldado& s : p.soldados) {
      s.humano = false;
      p.largarComando(s.id);
    }
    // This clock covers stepping alone. Equipment, team split and tallying count only in the
    // overall time behind matches per second.
    const auto t0 = std::chrono::steady_clock::now();
    // The fixed step of 1/60 s is independent of real time, which keeps results repeatable on
    // machines of different speed. There is no step limit here: the loop relies on update to leave
    // aJogar.
    while (p.estado == EstadoPartida::aJogar) {
      p.update(1.0 / 60);
      ++passos;
    }
    segundosPasso += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    // Team powers of 27 and 24 give a mean of 51 / 6 = 8.5 and a gap of 3.
    const double poderMedio = (poderL + poderA) / static_cast<double>(p.soldados.size());
    const double diferenca = std::abs(poderL - poderA);
    total.juntar(p, poderMedio, diferenca);
    porBanda[banda].juntar(p, poderMedio, diferenca);
    porMapa[mapa].juntar(p, poderMedio, diferenca);
    // Pairs soldier k with weapon k, which holds only while p.soldados lists orange before blue in
    // the order they were passed in.
    for (std::size_t k = 0; k < p.soldados.size() && k < armas.size(); ++k) {
      Arma& arma = porArma[armas[k]];
      ++arma.soldados;
      arma.abates += p.soldados[k].abates;
      arma.mortes += p.soldados[k].mortes;
    }
  }
  const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  const double partidasPorSegundo = o.partidas / segundos;
  // Microseconds per step: 0.9 s over 300000 steps gives 3.
  const double usPorPasso = passos > 0 ? segundosPasso * 1e6 / static_cast<double>(passos) : 0;

  // Wins are given against two bases. With 5 orange wins, 3 blue wins and 2 draws, orange has 50 %
  // of all matches but 62.5 % of the 8 decided ones. Kills per minute divides total kills by total
  // time, so long matches weigh more than short ones. The fields must stay in the order of the
  // header printed further down.
  const auto linhaCsv = [](const char* seccao, const std::string& chave, const Grupo& g) {
    const int decididas = g.laranja + g.azul;
    const auto [lLo, lHi] = wilson(g.laranja, g.partidas);
    const auto [aLo, aHi] = wilson(g.azul, g.partidas);
    const auto [dLo, dHi] = wilson(g.laranja, decididas);
    std::printf(
        "%s,%s,%d,%.4f,%.1f,%.1f,%.1f,%.1f,%.1f,%.1f,%.1f,%.1f,%.2f,%.2f,%.1f,%.1f,%.2f,%d,%.2f,%.2f,%.2f\n",
        seccao, chave.c_str(), g.partidas, media(g.poder, g.partidas), pct(g.laranja, g.partidas), lLo, lHi,
        pct(g.azul, g.partidas), aLo, aHi, pct(g.empates, g.partidas), pct(g.porPontos, g.partidas),
        media(g.abates, g.partidas), media(g.margem, g.partidas), media(g.segundos, g.partidas),
        g.segundos > 0 ? g.abates * 60 / g.segundos : 0, media(g.desequilibrio, g.partidas), decididas,
        pct(g.laranja, decididas), dLo, dHi);
  };
  const auto linha = [](const std::string& chave, const Grupo& g) {
    std::printf("%-14s %7d %6.2f %-18s %-18s %6.1f %7.1f %6.2f %6.2f %6.1f %7.1f %5.2f   %s\n", chave.c_str(),
                g.partidas, media(g.poder, g.partidas), quota(g.laranja, g.partidas).c_str(),
                quota(g.azul, g.partidas).c_str(), pct(g.empates, g.partidas), pct(g.porPontos, g.partidas),
                media(g.abates, g.partidas), media(g.margem, g.partidas), media(g.segundos, g.partidas),
                g.segundos > 0 ? g.abates * 60 / g.segundos : 0, media(g.desequilibrio, g.partidas),
                quota(g.laranja, g.laranja + g.azul).c_str());
  };
  const auto nomeMapa = [](int m) {
    // The index is in range only because --mapas accepts nothing but 0, 1 and 2; accepting more
    // arenas there requires mapas() to have them too.
    return std::to_string(m) + " " + mapas()[static_cast<std::size_t>(m)].nome;
  };
  const auto nomeBanda = [](double b) {
    char t[32];
    // %g drops trailing zeros, so the label is "target 8" or "target 7.5".
    std::snprintf(t, sizeof t, "target %g", b);
    return std::string(t);
  };

  // The CSV output holds three tables with different columns, each with its own header. The first
  // column names the section, so a reader can tell the rows apart.
  if (o.csv) {
    std::printf(
        "section,key,matches,mean_power,orange_win_pct,orange_win_lo95,orange_win_hi95,blue_win_pct,"
        "blue_win_lo95,blue_win_hi95,draw_pct,score_limit_pct,kills_per_match,margin,seconds,kills_per_"
        "minute,"
        "power_gap,decided,orange_decided_pct,orange_decided_lo95,orange_decided_hi95\n");
    linhaCsv("total", "all", total);
    for (const auto& [b, g] : porBanda) linhaCsv("band", nomeBanda(b), g);
    for (const auto& [m, g] : porMapa) linhaCsv("arena", nomeMapa(m), g);
    std::printf("section,weapon,soldiers,kills_per_soldier,deaths_per_soldier,kd\n");
    // A weapon whose carriers never died shows a ratio of 0 instead of dividing by zero.
    for (const auto& [nome, w] : porArma)
      std::printf("weapon,%s,%d,%.3f,%.3f,%.3f\n", nome.c_str(), w.soldados, media(w.abates, w.soldados),
                  media(w.mortes, w.soldados), w.mortes > 0 ? static_cast<double>(w.abates) / w.mortes : 0);
    std::printf("section,matches_per_second,us_per_step,steps\n");
    std::printf("speed,%.1f,%.3f,%lld\n", partidasPorSegundo, usPorPasso, static_cast<long long>(passos));
    return 0;
  }

  std::printf("%d seeded bot matches (seed %llu%s)\n\n", o.partidas,
              static_cast<unsigned long long>(o.semente), o.tutorial ? ", tutorial bots" : "");
  // The widths repeat those in linha, with %s for every column because the headings are text;
  // change both together or the table loses its alignment.
  const char* cabecalho = "%-14s %7s %6s %-18s %-18s %6s %7s %6s %6s %6s %7s %5s   %s\n";
  std::printf(cabecalho, "group", "matches", "power", "orange%", "blue%", "draw%", "to 20%", "kills",
              "margin", "secs", "kills/m", "gap", "orange% decided");
  linha("all", total);
  std::printf("\nBy power band\n");
  for (const auto& [b, g] : porBanda) linha(nomeBanda(b), g);
  std::printf("\nBy arena\n");
  for (const auto& [m, g] : porMapa) linha(nomeMapa(m), g);
  std::printf("\nBy weapon          soldiers  kills/match  deaths/match     K/D\n");
  for (const auto& [nome, w] : porArma)
    std::printf("%-18s %8d %12.2f %13.2f %7.2f\n", nome.c_str(), w.soldados, media(w.abates, w.soldados),
                media(w.mortes, w.soldados), w.mortes > 0 ? static_cast<double>(w.abates) / w.mortes : 0);
  // Draws are left out here, so a run with many of them has fewer trials and a wider interval than
  // its match count suggests.
  const int decididas = total.laranja + total.azul;
  const auto [lo, hi] = wilson(total.laranja, decididas);
  std::printf(
      "\nOrange beat blue in %.1f%% of the %d decided matches (95%% interval %.1f%% to %.1f%%).\n"
      "power: mean soldier power; to 20%%: matches ended on the score limit; kills: both teams per match;\n"
      "margin: winner's lead; gap: power difference between the teams; [a-b]: 95%% Wilson score interval;\n"
      "orange%% decided: orange's wins among the matches that were not drawn.\n"
      "\n%.1f matches per second, %.3f us per step over %lld steps.\n",
      pct(total.laranja, decididas), decididas, lo, hi, partidasPorSegundo, usPorPasso,
      static_cast<long long>(passos));
  return 0;
}
