/*
 * Turns the room server's argument list into a filled set of options, a request for help or one
 * error message. The raw text of each option is collected in a map first; then the secret may be
 * filled in from the environment, the required options are checked, and the values are converted
 * and range-checked one after another, stopping at the first that fails. The small parsers only
 * report that a text is bad, and the reader of the whole list words the error. Options are handed
 * over once the last check has passed, so a caller that finds them can rely on the ranges.
 */
#include "sala/opcoes.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>

namespace skirmara::sala {

namespace {

// At most nine digits keep the value below 10^9, which fits even a 32-bit unsigned long. The whole
// text must be digits: "80a" stops before the end and is refused, as are "-1" and "+1".
std::optional<unsigned long> numero(const std::string& t) {
  unsigned long n = 0;
  if (t.empty() || t.size() > 9) return std::nullopt;
  const auto [fim, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  if (ec != std::errc() || fim != t.data() + t.size()) return std::nullopt;
  return n;
}

// from_chars also reads "inf" and "nan", and a NaN would pass both range comparisons, hence
// isfinite. Fractions and exponents are accepted: "1e3" is 1000 seconds.
std::optional<double> segundos(const std::string& t) {
  double d = 0;
  const auto [fim, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
  if (t.empty() || ec != std::errc() || fim != t.data() + t.size() || !std::isfinite(d) || d < 0 || d > 86400)
    return std::nullopt;
  return d;
}

// "ADDRESS:PORT", with an IPv6 address in brackets.
bool lerEndereco(const std::string& t, std::string& endereco, unsigned long& porta) {
  std::string p;
  // With brackets, the port's colon must directly follow the closing one: "[::1]:9000" gives "::1"
  // and "9000".
  if (!t.empty() && t.front() == '[') {
    const auto fecho = t.find(']');
    if (fecho == std::string::npos || fecho + 1 >= t.size() || t[fecho + 1] != ':') return false;
    endereco = t.substr(1, fecho - 1);
    p = t.substr(fecho + 2);
  } else {
    // Without brackets exactly one colon is allowed, so a bare "::1" is refused rather than cut at
    // the wrong place.
    const auto dois = t.find(':');
    if (dois == std::string::npos || t.find(':', dois + 1) != std::string::npos) return false;
    endereco = t.substr(0, dois);
    p = t.substr(dois + 1);
  }
  // Port 0 passes here because listening on it is allowed; the public address refuses it at its
  // own call. On failure endereco may already be overwritten, porta is not.
  const auto n = numero(p);
  if (endereco.empty() || !n || *n > 65535) return false;
  porta = *n;
  return true;
}

}  // namespace

std::optional<UrlLobby> lerUrlLobby(const std::string& url) {
  const std::string prefixo = "http://";
  if (url.rfind(prefixo, 0) != 0) return std::nullopt;
  std::string resto = url.substr(prefixo.size());
  UrlLobby u;
  // The path comes off before the host is examined, so a colon inside it cannot be taken for the
  // port's.
  const auto barra = resto.find('/');
  if (barra != std::string::npos) {
    u.base = resto.substr(barra);
    resto = resto.substr(0, barra);
    while (!u.base.empty() && u.base.back() == '/') u.base.pop_back();
    if (u.base.find_first_of("?# ") != std::string::npos) return std::nullopt;
  }
  std::string host = resto;
  if (!resto.empty() && resto.front() == '[') {
    const auto fecho = resto.find(']');
    if (fecho == std::string::npos) return std::nullopt;
    host = resto.substr(1, fecho - 1);
    const std::string depois = resto.substr(fecho + 1);
    if (!depois.empty()) {
      if (depois.front() != ':') return std::nullopt;
      u.porta = depois.substr(1);
    }
  } else if (const auto dois = resto.find(':'); dois != std::string::npos) {
    host = resto.substr(0, dois);
    u.porta = resto.substr(dois + 1);
  }
  const auto p = numero(u.porta);
  if (host.empty() || host.find_first_of("@ ") != std::string::npos || !p || *p == 0 || *p > 65535)
    return std::nullopt;
  u.host = host;
  return u;
}

std::string textoAjuda() {
  return "usage: skirmara-sala --listen ADDRESS:PORT --lobby URL --secret S [--id ID]\n"
         "                     [--public-address HOST:PORT] [--capacity N] [--agones]\n"
         "\n"
         "  --listen ADDRESS:PORT          where players' WebSockets are accepted; port 0 picks a free one.\n"
         "                                 \"listening on ADDRESS:PORT\" is printed once it accepts.\n"
         "  --lobby URL                    the lobby, http://HOST:PORT; registered with every 500 ms\n"
         "  --secret S                     the lobby's room secret (or SKIRMARA_ROOM_SECRET in the "
         "environment)\n"
         "  --id ID                        this server's id, [a-z0-9]{1,16}, prefix of its rooms (default "
         "s1)\n"
         "  --public-address HOST:PORT     where the lobby reaches this server (default: the listen "
         "address)\n"
         "  --capacity N                   rooms run at once (default 50; 1 under Agones)\n"
         "  --agones                       tell the local Agones SDK sidecar Ready, Allocated, health, "
         "Shutdown\n"
         "  --wait-seconds S               how long a room waits for its players (default 15)\n"
         "  --countdown-seconds S          the countdown before a match (default 5)\n"
         "  --match-seconds S              match length (default 180)\n"
         "  --idle-seconds S               a player connection silent this long is cut (default 10)\n"
         "  --help                         this text\n";
}

// Arguments are read in order, so --help wins over whatever follows it, but an unknown option
// before it is reported first.
LeituraOpcoes lerOpcoes(const std::vector<std::string>& argumentos) {
  LeituraOpcoes r;
  std::map<std::string, std::string> valores;
  bool agones = false;
  static const std::string comValor[] = {
      "--listen",         "--lobby",       "--secret",       "--id",
      "--public-address", "--capacity",    "--wait-seconds", "--countdown-seconds",
      "--match-seconds",  "--idle-seconds"};
  for (std::size_t i = 0; i < argumentos.size(); ++i) {
    const std::string& a = argumentos[i];
    if (a == "--help" || a == "-h") {
      r.ajuda = true;
      return r;
    }
    if (a == "--agones") {
      agones = true;
      continue;
    }
    bool conhecida = false;
    for (const auto& c : comValor) conhecida = conhecida || a == c;
    if (!conhecida) {
      r.erro = "unknown option " + a;
      return r;
    }
    if (i + 1 >= argumentos.size()) {
      r.erro = a + " needs a value";
      return r;
    }
    // The next argument is taken whatever it looks like: "--id --agones" makes "--agones" the id.
    // A repeated option keeps its last value.
    valores[a] = argumentos[++i];
  }
  // The secret may come from the environment instead: a command line is visible to every local user.
  if (const char* segredo = std::getenv("SKIRMARA_ROOM_SECRET");
      !valores.count("--secret") && segredo && *segredo)
    valores["--secret"] = segredo;
  for (const char* obrigatoria : {"--listen", "--lobby", "--secret"})
    if (!valores.count(obrigatoria)) {
      r.erro = std::string(obrigatoria) + " is required";
      return r;
    }

  Opcoes o;
  o.agones = agones;
  unsigned long porta = 0;
  if (!lerEndereco(valores["--listen"], o.endereco, porta)) {
    r.erro = "--listen wants ADDRESS:PORT: " + valores["--listen"];
    return r;
  }
  if (o.endereco == "localhost") o.endereco = "127.0.0.1";
  o.porta = static_cast<unsigned short>(porta);
  const auto lobby = lerUrlLobby(valores["--lobby"]);
  if (!lobby) {
    r.erro = "--lobby wants http://HOST[:PORT]: " + valores["--lobby"];
    return r;
  }
  o.lobby = *lobby;
  o.segredo = valores["--secret"];
  // An empty --secret on the command line still counts as given, so the environment is not used
  // and the empty text is refused here.
  if (o.segredo.empty() || o.segredo.size() > 1024 || o.segredo.find_first_of("\r\n") != std::string::npos) {
    r.erro = "--secret must be one line of 1 to 1024 characters";
    return r;
  }
  if (valores.count("--id")) o.salas.id = valores["--id"];
  if (!protocolo::api::idServidorSala(o.salas.id)) {
    r.erro = "--id must match [a-z0-9]{1,16}: " + o.salas.id;
    return r;
  }
  if (valores.count("--public-address")) {
    // Parsed only to check the form: the address is kept as typed, brackets included.
    std::string h;
    unsigned long p = 0;
    if (!lerEndereco(valores["--public-address"], h, p) || p == 0 ||
        valores["--public-address"].size() > 255) {
      r.erro = "--public-address wants HOST:PORT: " + valores["--public-address"];
      return r;
    }
    o.salas.endereco = valores["--public-address"];
  }
  // The default depends on --agones, and an explicit --capacity replaces it: "--agones --capacity
  // 4" gives 4.
  o.salas.capacidade = agones ? 1 : 50;
  if (valores.count("--capacity")) {
    const auto n = numero(valores["--capacity"]);
    if (!n || *n < 1 || *n > 10'000) {
      r.erro = "--capacity wants a number from 1 to 10000";
      return r;
    }
    o.salas.capacidade = static_cast<int>(*n);
  }
  // These pointers lead into o, so o must not be moved before the loop is done.
  const std::pair<const char*, double*> tempos[] = {{"--wait-seconds", &o.salas.regras.espera},
                                                    {"--countdown-seconds", &o.salas.regras.contagem},
                                                    {"--match-seconds", &o.salas.regras.duracao},
                                                    {"--idle-seconds", &o.salas.regras.inativo}};
  for (const auto& [nome, destino] : tempos) {
    if (!valores.count(nome)) continue;
    const auto s = segundos(valores[nome]);
    if (!s) {
      r.erro = std::string(nome) + " wants seconds from 0 to 86400";
      return r;
    }
    *destino = *s;
  }
  // Zero seconds is accepted for the other times, so the shared parser lets it through and only
  // the match length refuses it.
  if (o.salas.regras.duracao <= 0) {
    r.erro = "--match-seconds must be above 0";
    return r;
  }
  r.opcoes = std::move(o);
  return r;
}

}  // namespace skirmara::sala
