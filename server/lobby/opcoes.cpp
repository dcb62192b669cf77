/*
 * Turns the command line, an optional settings file and one environment variable into a checked
 * Opcoes, or into a help flag or an error text. Values are first gathered as strings in one map
 * keyed by the option's full name, with the command line ahead of the file and the file ahead of
 * the environment. Only then are they checked and converted, in a fixed order, and the first
 * problem ends the reading. The options are handed out only when everything has passed, so a
 * caller sees no half-filled set.
 */
#include "lobby/opcoes.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <map>

namespace skirmara::lobby {

namespace {

// Accepts digits only, and all of the text: "12s" stops at the "s" and is refused, as are signs
// and spaces. Nine digits at most, up to 999999999, fit even a 32-bit unsigned long; callers set
// their own narrower ranges.
std::optional<unsigned long> numero(const std::string& t) {
  unsigned long n = 0;
  if (t.empty() || t.size() > 9) return std::nullopt;
  const auto [fim, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  if (ec != std::errc() || fim != t.data() + t.size()) return std::nullopt;
  return n;
}

// "ADDRESS:PORT", with an IPv6 address in brackets.
bool lerEscuta(const std::string& t, Opcoes& o, std::string& erro) {
  std::string endereco;
  std::string porta;
  if (!t.empty() && t.front() == '[') {
    // In "[::1]:8080" the bracket closes at index 4, so the address is the 3 characters from index
    // 1 and the port starts at index 6.
    const auto fecho = t.find(']');
    if (fecho == std::string::npos || fecho + 1 >= t.size() || t[fecho + 1] != ':') {
      erro = "--listen wants ADDRESS:PORT, an IPv6 address in brackets: " + t;
      return false;
    }
    endereco = t.substr(1, fecho - 1);
    porta = t.substr(fecho + 2);
  } else {
    const auto dois = t.find(':');
    // A second colon means a bare IPv6 address, where the port could not be told from the last
    // group.
    if (dois == std::string::npos || t.find(':', dois + 1) != std::string::npos) {
      erro = "--listen wants ADDRESS:PORT: " + t;
      return false;
    }
    endereco = t.substr(0, dois);
    porta = t.substr(dois + 1);
  }
  const auto p = numero(porta);
  // An empty port, as in "host:", fails in numero. Port 0 passes, as it asks for a free one.
  if (endereco.empty() || !p || *p > 65535) {
    erro = "--listen wants ADDRESS:PORT with a port from 0 to 65535: " + t;
    return false;
  }
  // The options are touched only after every check has passed.
  o.endereco = endereco == "localhost" ? "127.0.0.1" : endereco;
  o.porta = static_cast<unsigned short>(*p);
  return true;
}

// Strips the carriage return too, so files with Windows line ends read the same. Text of nothing
// but blanks gives an empty string, which the caller skips.
std::string aparado(const std::string& t) {
  const auto a = t.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  return t.substr(a, t.find_last_not_of(" \t\r") - a + 1);
}

// A settings file: "name = value" lines with the options' names (without the dashes), "#" comments. What the
// command line gives wins. Only the names in comValor are read; --config itself is not.
bool lerFicheiro(const std::string& caminho, const std::string* comValor, std::size_t n,
                 std::map<std::string, std::string>& valores, std::string& erro) {
  std::ifstream f(caminho);
  if (!f) {
    erro = "cannot read the settings file " + caminho;
    return false;
  }
  std::string linha;
  int numeroLinha = 0;
  // Kept apart from valores until the whole file is good, so an error halfway adds nothing. A name
  // repeated in the file takes its last value, while on the command line it is an error.
  std::map<std::string, std::string> lidos;
  while (std::getline(f, linha)) {
    ++numeroLinha;
    // Comments and blank lines count towards both limits, since this comes before they are
    // skipped.
    if (numeroLinha > 1000 || linha.size() > 4096) {
      erro = caminho + ": the file is too long";
      return false;
    }
    const std::string t = aparado(linha);
    if (t.empty() || t.front() == '#') continue;
    const auto igual = t.find('=');
    // "max-connections = 50" becomes "--max-connections". Only the first "=" splits, so a value
    // may contain more of them, and a "#" after a value stays part of it.
    const std::string nome = "--" + aparado(t.substr(0, igual == std::string::npos ? t.size() : igual));
    if (igual == std::string::npos || nome == "--config" ||
        std::find(comValor, comValor + n, nome) == comValor + n) {
      erro = caminho + ":" + std::to_string(numeroLinha) + ": not a setting: " + t.substr(0, 60);
      return false;
    }
    lidos[nome] = aparado(t.substr(igual + 1));
  }
  // emplace leaves a name that is already there alone, which is what lets the command line win.
  for (auto& [nome, valor] : lidos) valores.emplace(nome, valor);
  return true;
}

// Looks only at the start of the text and is case-sensitive; the rest of the URL is not checked.
bool urlHttp(const std::string& u) {
  return u.rfind("https://", 0) == 0 || u.rfind("http://", 0) == 0;
}

}  // namespace

// The defaults quoted here are plain text. lerOpcoes sets those fields only when the option is
// given, so a changed default in Opcoes must be changed here as well.
std::string textoAjuda() {
  return "usage: skirmara-lobby --listen ADDRESS:PORT --data-dir DIR [--database URL]\n"
         "                      [--tls-cert PEM --tls-key PEM] [--web-url URL] [--room-secret S]\n"
         "                      [--bots-after S] [--config FILE]\n"
         "\n"
         "  --listen ADDRESS:PORT  where to accept connections; port 0 picks a free one. The line\n"
         "                         \"listening on ADDRESS:PORT\" is printed once it accepts.\n"
         "  --data-dir DIR         where the server keeps its files (created when missing)\n"
         "  --database URL         sqlite:PATH (default: DIR/lobby.sqlite3) or postgresql://...\n"
         "  --tls-cert PEM         certificate chain for TLS; required unless ADDRESS is loopback\n"
         "  --tls-key PEM          private key for TLS\n"
         "  --web-url URL          base address of the game's web pages\n"
         "  --room-secret S        secret shared with the room servers\n"
         "  --request-deadline S   seconds a client has to send one whole request (default 15)\n"
         "  --channel-idle S       seconds the lobby channel may go without a whole frame (default 60)\n"
         "  --max-connections N    connections served at once; more are closed at once (default 1000)\n"
         "  --bots-after S         seconds a queued player waits before bots take the empty places\n"
         "                         (default 10; 0: at once)\n"
         "  --config FILE          settings as \"name = value\" lines (the names above without the\n"
         "                         dashes, # comments); the command line wins over the file\n"
         "  --help                 this text\n"
         "\n"
         "The room secret may also come from the environment (SKIRMARA_ROOM_SECRET) or the settings\n"
         "file, which keeps it out of the process list.\n";
}

LeituraOpcoes lerOpcoes(const std::vector<std::string>& argumentos) {
  LeituraOpcoes r;
  std::map<std::string, std::string> valores;
  // Every name here takes a value, and the same list decides what a settings file may set. A new
  // option needs an entry here, a conversion below and a line in the help.
  static const std::string comValor[] = {"--listen",       "--data-dir",         "--database",
                                         "--tls-cert",     "--tls-key",          "--web-url",
                                         "--room-secret",  "--request-deadline", "--max-connections",
                                         "--channel-idle", "--bots-after",       "--config"};
  for (std::size_t i = 0; i < argumentos.size(); ++i) {
    std::string nome = argumentos[i];
    // Acts at once, so later arguments are not looked at, but an error in an earlier one is
    // reported first.
    if (nome == "--help" || nome == "-h") {
      r.ajuda = true;
      return r;
    }
    std::optional<std::string> valor;
    if (const auto igual = nome.find('='); nome.rfind("--", 0) == 0 && igual != std::string::npos) {
      // The value is cut out before the name is shortened, as both come from the same string.
      // "--database=sqlite:a=b" gives the value "sqlite:a=b".
      valor = nome.substr(igual + 1);
      nome = nome.substr(0, igual);
    }
    if (std::find(std::begin(comValor), std::end(comValor), nome) == std::end(comValor)) {
      r.erro = "unknown option: " + nome;
      return r;
    }
    if (!valor) {
      if (i + 1 >= argumentos.size()) {
        r.erro = nome + " needs a value";
        return r;
      }
      // Takes the next argument whatever it looks like, even one starting with dashes, and steps
      // over it.
      valor = argumentos[++i];
    }
    // Catches a repeat in either form, "--listen X" or "--listen=X".
    if (valores.count(nome)) {
      r.erro = nome + " given twice";
      return r;
    }
    valores[nome] = *valor;
  }

  // Read after the whole command line, so the position of --config makes no difference.
  if (auto it = valores.find("--config"); it != valores.end()) {
    const std::string caminho = it->second;
    if (!lerFicheiro(caminho, std::begin(comValor), std::size(comValor), valores, r.erro)) return r;
  }
  // Comes last, so the variable counts only when neither other source gave the secret. An empty
  // variable is taken as unset, whereas an empty --room-secret is refused below.
  if (!valores.count("--room-secret")) {
    if (const char* segredo = std::getenv("SKIRMARA_ROOM_SECRET"); segredo && *segredo)
      valores["--room-secret"] = segredo;
  }

  Opcoes o;
  if (!valores.count("--listen")) {
    r.erro = "--listen ADDRESS:PORT is required";
    return r;
  }
  if (!lerEscuta(valores["--listen"], o, r.erro)) return r;
  if (!valores.count("--data-dir") || valores["--data-dir"].empty()) {
    r.erro = "--data-dir DIR is required";
    return r;
  }
  o.pastaDados = valores["--data-dir"];
  // Tells an absent option from an empty one: "--database=" yields an empty string, which then
  // fails the prefix check.
  auto opcional = [&](const char* nome) -> std::optional<std::string> {
    auto it = valores.find(nome);
    if (it == valores.end()) return std::nullopt;
    return it->second;
  };
  o.baseDados = opcional("--database");
  if (o.baseDados && o.baseDados->rfind("sqlite:", 0) != 0 && o.baseDados->rfind("postgresql://", 0) != 0 &&
      o.baseDados->rfind("postgres://", 0) != 0) {
    r.erro = "--database wants sqlite:PATH or postgresql://...";
    return r;
  }
  o.certificadoTls = opcional("--tls-cert");
  o.chaveTls = opcional("--tls-key");
  if (o.certificadoTls.has_value() != o.chaveTls.has_value()) {
    r.erro = "--tls-cert and --tls-key go together";
    return r;
  }
  o.urlWeb = opcional("--web-url");
  if (o.urlWeb && !urlHttp(*o.urlWeb)) {
    r.erro = "--web-url wants an http or https URL";
    return r;
  }
  o.segredoSala = opcional("--room-secret");
  if (o.segredoSala && o.segredoSala->empty()) {
    r.erro = "--room-secret must not be empty";
    return r;
  }
  if (auto prazo = opcional("--request-deadline")) {
    const auto s = numero(*prazo);
    // The missing value is tested first, as reading an empty optional is undefined.
    if (!s || *s < 1 || *s > 3600) {
      r.erro = "--request-deadline wants whole seconds from 1 to 3600";
      return r;
    }
    o.prazoPedido = std::chrono::seconds(*s);
  }
  if (auto inativo = opcional("--channel-idle")) {
    const auto s = numero(*inativo);
    if (!s || *s < 1 || *s > 3600) {
      r.erro = "--channel-idle wants whole seconds from 1 to 3600";
      return r;
    }
    o.inativoCanal = std::chrono::seconds(*s);
  }
  if (auto max = opcional("--max-connections")) {
    const auto n = numero(*max);
    if (!n || *n < 1 || *n > 1'000'000) {
      r.erro = "--max-connections wants a number from 1 to 1000000";
      return r;
    }
    // The upper bound above keeps the value within int.
    o.maxLigacoes = static_cast<int>(*n);
  }
  if (auto espera = opcional("--bots-after")) {
    const auto s = numero(*espera);
    // No lower bound here, unlike the other durations: 0 is valid and means bots join at once.
    if (!s || *s > 3600) {
      r.erro = "--bots-after wants whole seconds from 0 to 3600";
      return r;
    }
    o.esperaBots = std::chrono::seconds(*s);
  }
  r.opcoes = std::move(o);
  return r;
}

}  // namespace skirmara::lobby
