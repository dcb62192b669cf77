// A load client for the lobby server that stays out of the way of what it measures: one thread, one epoll
// set, plain sockets to 127.0.0.1. Each connection carries keep-alive HTTP/1.1 (one request in flight) or,
// after an upgrade, a WebSocket (masked text frames out, unmasked frames in). POSIX only, header only.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skirmara::bancada {

using Relogio = std::chrono::steady_clock;

// Round trips in microseconds, and their percentiles.
class Latencias {
 public:
  void juntar(Relogio::duration d) { _us.push_back(std::chrono::duration<double, std::micro>(d).count()); }
  double percentil(double q) {
    if (_us.empty()) return 0;
    const auto k = static_cast<std::size_t>(q * static_cast<double>(_us.size() - 1));
    std::nth_element(_us.begin(), _us.begin() + static_cast<std::ptrdiff_t>(k), _us.end());
    return _us[k];
  }
  std::size_t tamanho() const { return _us.size(); }

 private:
  std::vector<double> _us;
};

// As many descriptors as this process may have.
inline void maisDescritores() {
  rlimit l{};
  if (::getrlimit(RLIMIT_NOFILE, &l) == 0 && l.rlim_cur < l.rlim_max) {
    l.rlim_cur = l.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &l);
  }
}

// A process's resident set in bytes (VmRSS of /proc/PID/status); 0 when unreadable.
inline std::int64_t rss(pid_t pid) {
  std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
  if (!f) return 0;
  char linha[256];
  long long kib = 0;
  while (std::fgets(linha, sizeof linha, f))
    if (std::sscanf(linha, "VmRSS: %lld", &kib) == 1) break;
  std::fclose(f);
  return static_cast<std::int64_t>(kib) * 1024;
}

// The whole text of a small file (a /proc entry); empty when unreadable.
inline std::string lerFicheiro(const std::string& caminho) {
  std::string t;
  std::FILE* f = std::fopen(caminho.c_str(), "r");
  if (!f) return t;
  char b[4096];
  std::size_t n = 0;
  while ((n = std::fread(b, 1, sizeof b, f)) > 0) t.append(b, n);
  std::fclose(f);
  return t;
}

// The loopback address number k (k from 0): 127.1.0.1 on, never 127.0.0.1 and no two alike.
inline std::uint32_t enderecoLoopback(std::uint32_t k) {
  const std::uint32_t d = 1 + k % 254;
  const std::uint32_t c = (k / 254) % 256;
  const std::uint32_t b = 1 + k / (254 * 256);
  return (127u << 24) | (b << 16) | (c << 8) | d;
}

class Carga {
 public:
  // An HTTP answer: status (0 when the connection ended first) and body.
  using AoResponder = std::function<void(std::size_t ligacao, int estado, std::string_view corpo)>;
  // A text frame from the server.
  using AoFrame = std::function<void(std::size_t ligacao, std::string_view texto)>;

  explicit Carga(int porta) : _porta(porta), _ep(::epoll_create1(0)) {}
  ~Carga() {
    fecharTodas();
    ::close(_ep);
  }
  Carga(const Carga&) = delete;
  Carga& operator=(const Carga&) = delete;

  AoResponder aoResponder;
  AoFrame aoFrame;

  // A new connection (blocking connect, then non-blocking), bound to `origem` when given; its index, or
  // none when it failed.
  std::optional<std::size_t> ligar(std::optional<std::uint32_t> origem = std::nullopt) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return std::nullopt;
    if (origem) {
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(*origem);
      if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return std::nullopt;
      }
    }
    sockaddr_in s{};
    s.sin_family = AF_INET;
    s.sin_port = htons(static_cast<std::uint16_t>(_porta));
    s.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&s), sizeof s) != 0) {
      ::close(fd);
      return std::nullopt;
    }
    const int um = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    const std::size_t i = _ls.size();
    Ligacao nova;
    nova.fd = fd;
    _ls.push_back(std::move(nova));
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.u64 = i;
    ::epoll_ctl(_ep, EPOLL_CTL_ADD, fd, &e);
    return i;
  }

  std::size_t ligacoes() const { return _ls.size(); }
  bool aberta(std::size_t i) const { return _ls[i].fd >= 0; }
  bool ocupada(std::size_t i) const { return _ls[i].espera.has_value(); }
  bool emWs(std::size_t i) const { return _ls[i].ws; }

  void fecharTodas() {
    for (std::size_t i = 0; i < _ls.size(); ++i) _fechar(i);
    _ls.clear();
  }

  // One HTTP request on connection i; its answer comes to aoResponder.
  void pedir(std::size_t i, std::string_view metodo, std::string_view caminho, const std::string& token,
             std::optional<std::string_view> corpo = std::nullopt) {
    std::string t;
    t.reserve(256 + (corpo ? corpo->size() : 0));
    t.append(metodo).append(" ").append(caminho).append(" HTTP/1.1\r\nhost: 127.0.0.1\r\n");
    if (!token.empty()) t.append("authorization: Bearer ").append(token).append("\r\n");
    if (corpo) {
      t.append("content-type: application/json\r\ncontent-length: ").append(std::to_string(corpo->size()));
      t.append("\r\n\r\n").append(*corpo);
    } else {
      t.append("\r\n");
    }
    _ls[i].espera = Relogio::now();
    _enviar(i, t);
  }

  // The channel upgrade with a ticket (already query-encoded); the switch answers 101 to aoResponder,
  // after which the connection carries frames.
  void abrirWs(std::size_t i, std::string_view bilheteCodificado) {
    std::string t = "GET /ws?b=";
    t.append(bilheteCodificado)
        .append(
            " HTTP/1.1\r\nhost: 127.0.0.1\r\nupgrade: websocket\r\nconnection: Upgrade\r\n"
            "sec-websocket-key: dGhlIHNhbXBsZSBub25jZQ==\r\nsec-websocket-version: 13\r\n\r\n");
    _ls[i].espera = Relogio::now();
    _enviar(i, t);
  }

  // One masked text frame.
  void enviarWs(std::size_t i, std::string_view texto) { _enviar(i, quadroWs(texto)); }

  // Bytes already framed (several frames from quadroWs sent in one write).
  void enviarBytes(std::size_t i, std::string_view bytes) { _enviar(i, bytes); }

  // The bytes of one masked text frame.
  std::string quadroWs(std::string_view texto) {
    std::string f;
    f.reserve(texto.size() + 14);
    f.push_back(static_cast<char>(0x81));
    if (texto.size() < 126) {
      f.push_back(static_cast<char>(0x80 | texto.size()));
    } else if (texto.size() < 65'536) {
      f.push_back(static_cast<char>(0x80 | 126));
      f.push_back(static_cast<char>(texto.size() >> 8));
      f.push_back(static_cast<char>(texto.size() & 0xff));
    } else {
      f.push_back(static_cast<char>(0x80 | 127));
      for (int k = 7; k >= 0; --k) f.push_back(static_cast<char>((texto.size() >> (8 * k)) & 0xff));
    }
    _semente = _semente * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto mascara = static_cast<std::uint32_t>(_semente >> 32);
    char m[4];
    std::memcpy(m, &mascara, 4);
    f.append(m, 4);
    for (std::size_t k = 0; k < texto.size(); ++k) f.push_back(static_cast<char>(texto[k] ^ m[k % 4]));
    return f;
  }

  // Runs the connections until `feito` says so or `prazo` passes; false on the deadline.
  bool correr(const std::function<bool()>& feito, Relogio::time_point prazo) {
    std::vector<epoll_event> evs(1024);
    char b[65'536];
    while (!feito()) {
      const auto falta =
          std::chrono::duration_cast<std::chrono::milliseconds>(prazo - Relogio::now()).count();
      if (falta <= 0) return false;
      const int n = ::epoll_wait(_ep, evs.data(), static_cast<int>(evs.size()),
                                 static_cast<int>(std::min<long>(falta, 100)));
      for (int k = 0; k < n; ++k) {
        const std::size_t i = evs[static_cast<std::size_t>(k)].data.u64;
        if (i >= _ls.size() || _ls[i].fd < 0) continue;
        if (evs[static_cast<std::size_t>(k)].events & EPOLLOUT) _escrever(i);
        if (evs[static_cast<std::size_t>(k)].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) {
          for (;;) {
            const ssize_t r = ::recv(_ls[i].fd, b, sizeof b, 0);
            if (r > 0) {
              _ls[i].entrada.append(b, static_cast<std::size_t>(r));
              if (static_cast<std::size_t>(r) < sizeof b) break;
              continue;
            }
            if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            _fechar(i);
            break;
          }
          _consumir(i);
          if (_ls[i].fd < 0 && _ls[i].espera) {
            _ls[i].espera.reset();
            if (aoResponder) aoResponder(i, 0, {});
          }
        }
      }
    }
    return true;
  }

  // The latency of every HTTP answer so far.
  Latencias& latencias() { return _latencias; }

 private:
  struct Ligacao {
    int fd = -1;
    std::string saida;
    std::size_t enviado = 0;
    std::string entrada;
    bool ws = false;
    bool comSaida = false;  // EPOLLOUT asked for
    std::optional<Relogio::time_point> espera;
  };

  void _fechar(std::size_t i) {
    if (_ls[i].fd < 0) return;
    ::epoll_ctl(_ep, EPOLL_CTL_DEL, _ls[i].fd, nullptr);
    ::close(_ls[i].fd);
    _ls[i].fd = -1;
  }

  void _enviar(std::size_t i, std::string_view bytes) {
    Ligacao& l = _ls[i];
    if (l.fd < 0) return;
    if (l.enviado == l.saida.size()) {
      l.saida.clear();
      l.enviado = 0;
    }
    l.saida.append(bytes);
    _escrever(i);
  }

  void _escrever(std::size_t i) {
    Ligacao& l = _ls[i];
    while (l.fd >= 0 && l.enviado < l.saida.size()) {
      const ssize_t n = ::send(l.fd, l.saida.data() + l.enviado, l.saida.size() - l.enviado, MSG_NOSIGNAL);
      if (n > 0) {
        l.enviado += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      _fechar(i);
      return;
    }
    if (l.fd < 0) return;
    const bool falta = l.enviado < l.saida.size();
    if (falta != l.comSaida) {
      epoll_event e{};
      e.events = EPOLLIN | (falta ? EPOLLOUT : 0u);
      e.data.u64 = i;
      ::epoll_ctl(_ep, EPOLL_CTL_MOD, l.fd, &e);
      l.comSaida = falta;
    }
  }

  static std::size_t comprimento(std::string_view cabecalho) {
    // The server writes its header names in lower case.
    const auto p = cabecalho.find("content-length:");
    if (p == std::string_view::npos) return 0;
    std::size_t n = 0;
    for (std::size_t k = p + 15; k < cabecalho.size(); ++k) {
      const char c = cabecalho[k];
      if (c == ' ') continue;
      if (c < '0' || c > '9') break;
      n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    return n;
  }

  void _consumir(std::size_t i) {
    std::size_t usado = 0;
    for (;;) {
      Ligacao& l = _ls[i];
      const std::string_view resto = std::string_view(l.entrada).substr(usado);
      if (!l.ws) {
        const auto fim = resto.find("\r\n\r\n");
        if (fim == std::string_view::npos) break;
        const std::size_t n = comprimento(resto.substr(0, fim));
        if (resto.size() < fim + 4 + n) break;
        const int estado = resto.size() >= 12 ? std::atoi(std::string(resto.substr(9, 3)).c_str()) : 0;
        const std::string corpo(resto.substr(fim + 4, n));
        usado += fim + 4 + n;
        if (l.espera) _latencias.juntar(Relogio::now() - *l.espera);
        l.espera.reset();
        if (estado == 101) l.ws = true;
        if (aoResponder) aoResponder(i, estado, corpo);
        continue;
      }
      if (resto.size() < 2) break;
      const auto b0 = static_cast<unsigned char>(resto[0]);
      const auto b1 = static_cast<unsigned char>(resto[1]);
      std::size_t cab = 2;
      std::uint64_t n = b1 & 0x7f;
      if (n == 126) {
        if (resto.size() < 4) break;
        n = (static_cast<std::uint64_t>(static_cast<unsigned char>(resto[2])) << 8) |
            static_cast<unsigned char>(resto[3]);
        cab = 4;
      } else if (n == 127) {
        if (resto.size() < 10) break;
        n = 0;
        for (std::size_t k = 2; k < 10; ++k) n = (n << 8) | static_cast<unsigned char>(resto[k]);
        cab = 10;
      }
      if (resto.size() < cab + n) break;
      const std::string_view dados = resto.substr(cab, n);
      usado += cab + n;
      if ((b0 & 0x0f) == 1 && aoFrame) aoFrame(i, dados);
    }
    if (usado > 0) _ls[i].entrada.erase(0, usado);
  }

  int _porta;
  int _ep;
  std::vector<Ligacao> _ls;
  Latencias _latencias;
  std::uint64_t _semente = 0x5eed;
};

}  // namespace skirmara::bancada
