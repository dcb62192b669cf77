// A small blocking HTTP/1.1 client over a real socket to 127.0.0.1, for talking to the lobby server as any
// client (or attacker) would: raw bytes out, one answer (by content-length) back.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace skirmara::teste {

// Turns requests into bytes on a loopback socket and the bytes that come back into parsed answers.
// Text built by textoPedido goes out through enviar; _receber appends what arrives to _dados, and
// ler cuts one answer off its front. _dados outlives each call, so bytes of a following answer
// wait there for the next ler. pedir makes the whole trip on a connection of its own, while
// LigacaoHttp used directly sends whatever bytes it is given.
struct RespostaHttpTeste {
  int estado = 0;
  std::map<std::string, std::string> cabecalhos;  // names in lower case
  std::string corpo;

  // The false turns parse exceptions off: an empty or malformed corpo gives a discarded value,
  // which is not an object, so erro() returns "".
  nlohmann::json json() const { return nlohmann::json::parse(corpo, nullptr, false); }
  std::string erro() const {
    const auto j = json();
    return j.is_object() && j.contains("erro") && j["erro"].is_string() ? j["erro"].get<std::string>() : "";
  }
};

class LigacaoHttp {
 public:
  explicit LigacaoHttp(int porta) {
    _fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(porta));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(_fd);
      // Marks the descriptor as gone, so the destructor does not close the same number twice.
      _fd = -1;
    }
  }
  ~LigacaoHttp() {
    if (_fd >= 0) ::close(_fd);
  }
  // A copy would share the descriptor, and both destructors would close it.
  LigacaoHttp(const LigacaoHttp&) = delete;
  LigacaoHttp& operator=(const LigacaoHttp&) = delete;

  bool ligada() const { return _fd >= 0; }

  // False when the server has closed or reset the connection.
  bool enviar(std::string_view bytes) {
    while (!bytes.empty()) {
      // send may take only part of the bytes, hence the loop. Without MSG_NOSIGNAL, writing to a
      // connection the peer has closed would raise SIGPIPE and end the test program.
      const ssize_t n = ::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  // One answer; none when the connection ends first or nothing complete comes within `prazo`.
  std::optional<RespostaHttpTeste> ler(std::chrono::milliseconds prazo = std::chrono::seconds(20)) {
    // One deadline covers headers and body together, so an answer that trickles in cannot extend
    // it.
    const auto fim = std::chrono::steady_clock::now() + prazo;
    std::size_t finalCabecalho;
    while ((finalCabecalho = _dados.find("\r\n\r\n")) == std::string::npos)
      if (!_receber(fim)) return std::nullopt;
    RespostaHttpTeste r;
    const std::string cabecalho = _dados.substr(0, finalCabecalho);
    // "HTTP/1.1 200" is 12 characters: the status starts at index 9 and takes three.
    if (cabecalho.rfind("HTTP/1.", 0) != 0 || cabecalho.size() < 12) return std::nullopt;
    r.estado = std::stoi(cabecalho.substr(9, 3));
    std::size_t p = cabecalho.find("\r\n");
    // p stands on the line break before each header. The last header has none after it, so q is
    // npos and the line runs to the end.
    while (p != std::string::npos) {
      const std::size_t q = cabecalho.find("\r\n", p + 2);
      const std::string linha =
          cabecalho.substr(p + 2, q == std::string::npos ? std::string::npos : q - p - 2);
      const auto dois = linha.find(':');
      if (dois != std::string::npos) {
        std::string nome = linha.substr(0, dois);
        for (char& c : nome) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string valor = linha.substr(dois + 1);
        while (!valor.empty() && valor.front() == ' ') valor.erase(0, 1);
        r.cabecalhos[nome] = valor;
      }
      p = q;
    }
    const std::size_t tamanho =
        r.cabecalhos.count("content-length") ? std::stoul(r.cabecalhos["content-length"]) : 0;
    // The 4 is the blank-line marker: with finalCabecalho 40 and tamanho 5, the body starts at 44
    // and 49 bytes are needed.
    while (_dados.size() < finalCabecalho + 4 + tamanho)
      if (!_receber(fim)) return std::nullopt;
    r.corpo = _dados.substr(finalCabecalho + 4, tamanho);
    _dados.erase(0, finalCabecalho + 4 + tamanho);
    return r;
  }

  // True when the server ends the connection within `prazo` (whatever it sent before).
  bool fechadaPeloServidor(std::chrono::milliseconds prazo) {
    const auto fim = std::chrono::steady_clock::now() + prazo;
    while (_receber(fim)) {
    }
    // _receber also returns false on a timeout; only _fechada tells the two apart.
    return _fechada;
  }

 private:
  bool _receber(std::chrono::steady_clock::time_point fim) {
    if (_fd < 0 || _fechada) return false;
    const auto falta =
        std::chrono::duration_cast<std::chrono::milliseconds>(fim - std::chrono::steady_clock::now()).count();
    // Also keeps a negative timeout from poll, which would wait without limit.
    if (falta <= 0) return false;
    pollfd p{_fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(falta)) <= 0) return false;
    char b[8192];
    const ssize_t n = ::recv(_fd, b, sizeof b, 0);
    // Zero is an orderly end and a negative value an error such as a reset; both are final.
    if (n <= 0) {
      _fechada = true;
      return false;
    }
    _dados.append(b, static_cast<std::size_t>(n));
    return true;
  }

  int _fd = -1;
  bool _fechada = false;
  std::string _dados;
};

// The text of one request; a body gets its content-length.
inline std::string textoPedido(std::string_view metodo, std::string_view caminho,
                               const std::optional<std::string>& corpo = std::nullopt,
                               const std::optional<std::string>& token = std::nullopt) {
  std::string t = std::string(metodo) + " " + std::string(caminho) + " HTTP/1.1\r\nhost: 127.0.0.1\r\n";
  t += "content-type: application/json\r\n";
  if (token) t += "authorization: Bearer " + *token + "\r\n";
  // An empty body still sends content-length: 0; an absent one sends no such header.
  if (corpo) t += "content-length: " + std::to_string(corpo->size()) + "\r\n";
  t += "\r\n";
  if (corpo) t += *corpo;
  return t;
}

// One request on a new connection; status 0 when no answer came.
inline RespostaHttpTeste pedir(int porta, std::string_view metodo, std::string_view caminho,
                               const std::optional<std::string>& corpo = std::nullopt,
                               const std::optional<std::string>& token = std::nullopt) {
  LigacaoHttp l(porta);
  if (!l.enviar(textoPedido(metodo, caminho, corpo, token))) return {};
  return l.ler().value_or(RespostaHttpTeste{});
}

}  // namespace skirmara::teste
