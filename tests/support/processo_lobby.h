// The real lobby server as a child process: started with its command line in a fresh data dir, its port
// read from the "listening on" line, stopped with SIGTERM. POSIX only, no Qt, header only.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace skirmara::teste {

// A fresh folder under the system's temp dir, removed with its contents.
class PastaTemporaria {
 public:
  PastaTemporaria() {
    std::random_device rd;
    _caminho = std::filesystem::temp_directory_path() /
               ("skirmara-lobby-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(_caminho);
  }
  ~PastaTemporaria() {
    std::error_code ec;
    std::filesystem::remove_all(_caminho, ec);
  }
  PastaTemporaria(const PastaTemporaria&) = delete;
  PastaTemporaria& operator=(const PastaTemporaria&) = delete;
  const std::filesystem::path& caminho() const { return _caminho; }

 private:
  std::filesystem::path _caminho;
};

// What a run to the end left: the exit code (-signal when killed) and its standard output.
struct FimProcesso {
  int codigo = -1;
  std::string saida;
};

class ProcessoLobby {
 public:
  // Starts `programa argumentos…` with its standard output (and, with comErros, its standard error too)
  // read by this object; otherwise standard error stays the test's own.
  ProcessoLobby(const std::string& programa, const std::vector<std::string>& argumentos,
                bool comErros = false) {
    int tubo[2];
    if (::pipe(tubo) != 0) return;
    std::vector<std::string> todos{programa};
    todos.insert(todos.end(), argumentos.begin(), argumentos.end());
    std::vector<char*> argv;
    argv.reserve(todos.size() + 1);
    for (auto& a : todos) argv.push_back(a.data());
    argv.push_back(nullptr);
    _pid = ::fork();
    if (_pid == 0) {
#ifdef __linux__
      // A test that crashes takes its servers with it: left running, they would hold the test runner's
      // output open and keep it waiting.
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
      ::dup2(tubo[1], STDOUT_FILENO);
      if (comErros) ::dup2(tubo[1], STDERR_FILENO);
      ::close(tubo[0]);
      ::close(tubo[1]);
      ::execv(programa.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(tubo[1]);
    _saida = tubo[0];
  }

  ~ProcessoLobby() {
    parar();
    if (_saida >= 0) ::close(_saida);
  }
  ProcessoLobby(const ProcessoLobby&) = delete;
  ProcessoLobby& operator=(const ProcessoLobby&) = delete;

  // The port of the "listening on ADDRESS:PORT" line; none when the process printed no such line in time
  // or ended first.
  std::optional<int> porta(std::chrono::milliseconds prazo = std::chrono::seconds(30)) {
    if (_porta) return _porta;
    const auto fim = std::chrono::steady_clock::now() + prazo;
    while (_linhaLida.find('\n') == std::string::npos) {
      const auto falta =
          std::chrono::duration_cast<std::chrono::milliseconds>(fim - std::chrono::steady_clock::now())
              .count();
      if (falta <= 0 || !_ler(static_cast<int>(falta))) return std::nullopt;
    }
    const std::string linha = _linhaLida.substr(0, _linhaLida.find('\n'));
    const std::string prefixo = "listening on ";
    const auto dois = linha.rfind(':');
    if (linha.rfind(prefixo, 0) != 0 || dois == std::string::npos) return std::nullopt;
    _porta = std::atoi(linha.c_str() + dois + 1);
    return _porta;
  }

  const std::string& saida() const {
    return _linhaLida;
  }

  // Waits until its standard output holds `texto` `vezes` times; false when it does not within `prazo`.
  bool esperarTexto(std::string_view texto, std::chrono::milliseconds prazo = std::chrono::seconds(20),
                    int vezes = 1) {
    const auto fim = std::chrono::steady_clock::now() + prazo;
    while (contar(texto) < vezes) {
      const auto falta =
          std::chrono::duration_cast<std::chrono::milliseconds>(fim - std::chrono::steady_clock::now())
              .count();
      if (falta <= 0) return false;
      if (!_ler(static_cast<int>(std::min<long long>(falta, 100))) && !vivo()) {
        while (_ler(0)) {
        }
        return contar(texto) >= vezes;
      }
    }
    return true;
  }
  // How many times its output read so far holds `texto`.
  int contar(std::string_view texto) const {
    int n = 0;
    for (auto i = _linhaLida.find(texto); !texto.empty() && i != std::string::npos;
         i = _linhaLida.find(texto, i + texto.size()))
      ++n;
    return n;
  }

  // SIGKILL: it ends with no chance to clean up.
  void matar() {
    if (!vivo()) return;
    ::kill(_pid, SIGKILL);
    int estado = 0;
    ::waitpid(_pid, &estado, 0);
    _fim = codigoDe(estado);
  }

  // Reads on until the output (standard error too, for a process started comErros) holds texto at or after
  // byte `desde`; false when it does not come within prazo.
  bool esperarSaida(const std::string& texto, std::size_t desde = 0,
                    std::chrono::milliseconds prazo = std::chrono::seconds(20)) {
    const auto fim = std::chrono::steady_clock::now() + prazo;
    while (_linhaLida.find(texto, std::min(desde, _linhaLida.size())) == std::string::npos) {
      const auto falta =
          std::chrono::duration_cast<std::chrono::milliseconds>(fim - std::chrono::steady_clock::now())
              .count();
      if (falta <= 0) return false;
      if (!_ler(static_cast<int>(std::min<long long>(falta, 50)))) ::poll(nullptr, 0, 10);
    }
    return true;
  }

  // Still running (not ended, not reaped).
  bool vivo() {
    if (_pid <= 0 || _fim) return false;
    int estado = 0;
    if (::waitpid(_pid, &estado, WNOHANG) == _pid) {
      _fim = codigoDe(estado);
      return false;
    }
    return true;
  }

  // Waits up to `prazo` for the process to end by itself; its code, or none while it still runs.
  std::optional<int> esperarFim(std::chrono::milliseconds prazo) {
    const auto fim = std::chrono::steady_clock::now() + prazo;
    while (vivo()) {
      if (std::chrono::steady_clock::now() >= fim) return std::nullopt;
      _ler(20);
    }
    return _fim;
  }

  // A signal, without waiting.
  void sinal(int numero) {
    if (vivo()) ::kill(_pid, numero);
  }

  // The signal parar() sends: a room server stops at once on SIGINT, while SIGTERM lets its rooms end.
  int sinalFim = SIGTERM;

  // sinalFim, then its exit code (0 for a clean stop; sanitizer reports make it non-zero).
  int parar() {
    if (vivo()) {
      ::kill(_pid, sinalFim);
      if (!esperarFim(std::chrono::seconds(20))) {
        ::kill(_pid, SIGKILL);
        int estado = 0;
        ::waitpid(_pid, &estado, 0);
        _fim = codigoDe(estado);
      }
    }
    return _fim.value_or(-1);
  }

  // Runs to the end (at most `prazo`), collecting its standard output and error.
  static FimProcesso correr(const std::string& programa, const std::vector<std::string>& argumentos,
                            std::chrono::milliseconds prazo = std::chrono::seconds(30)) {
    ProcessoLobby p(programa, argumentos, true);
    FimProcesso r;
    const auto codigo = p.esperarFim(prazo);
    while (p._ler(0)) {
    }
    r.codigo = codigo ? *codigo : p.parar();
    r.saida = p._linhaLida;
    return r;
  }

 private:
  static int codigoDe(int estado) {
    if (WIFEXITED(estado)) return WEXITSTATUS(estado);
    if (WIFSIGNALED(estado)) return -WTERMSIG(estado);
    return -1;
  }

  // Reads what is there within `ms`; false at the end of the output or when nothing came.
  bool _ler(int ms) {
    if (_saida < 0) return false;
    pollfd p{_saida, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return false;
    char b[4096];
    const ssize_t n = ::read(_saida, b, sizeof b);
    if (n <= 0) return false;
    _linhaLida.append(b, static_cast<std::size_t>(n));
    return true;
  }

  pid_t _pid = -1;
  int _saida = -1;
  std::string _linhaLida;
  std::optional<int> _porta;
  std::optional<int> _fim;
};

}  // namespace skirmara::teste
