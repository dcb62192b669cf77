// A throwaway PostgreSQL cluster for the storage tests: initdb and pg_ctl from the installed server, on a
// Unix socket in a temporary folder (no TCP port), as the postgres user when the tests run as root.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/processo_lobby.h"

namespace skirmara::teste {

class PostgresTemporario {
 public:
  PostgresTemporario() {
    std::filesystem::path bin;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
      if (std::filesystem::exists(e.path() / "bin" / "initdb")) bin = e.path() / "bin";
    if (bin.empty()) {
      _porque = "PostgreSQL server binaries are not installed";
      return;
    }
    _bin = bin.string();
    const std::string dir = _pasta.caminho().string();
    if (::geteuid() == 0) {
      // The server refuses to run as root.
      if (std::system(("chown postgres " + dir + " 2>/dev/null").c_str()) != 0) {
        _porque = "no postgres user to run the server as";
        return;
      }
      _como = "runuser -u postgres -- ";
    }
    if (!_correr(_como + _bin + "/initdb -D " + dir + "/dados -U postgres --auth=trust -E UTF8 >" + dir +
                 "/initdb.log 2>&1")) {
      _porque = "initdb failed";
      return;
    }
    if (!_correr(_como + _bin + "/pg_ctl -D " + dir + "/dados -w -l " + dir + "/servidor.log -o \"-k " + dir +
                 " -c listen_addresses= -p 5432 -F\" start >/dev/null 2>&1")) {
      _porque = "the PostgreSQL server did not start";
      return;
    }
    _ligado = true;
  }

  ~PostgresTemporario() {
    if (_ligado)
      _correr(_como + _bin + "/pg_ctl -D " + _pasta.caminho().string() +
              "/dados -m immediate -w stop >/dev/null 2>&1");
  }

  PostgresTemporario(const PostgresTemporario&) = delete;
  PostgresTemporario& operator=(const PostgresTemporario&) = delete;

  // Why there is no server; empty when it runs.
  const std::string& porque() const { return _porque; }

  // A new empty database and its URL.
  std::optional<std::string> novaBase() {
    if (!_ligado) return std::nullopt;
    const std::string nome = "t" + std::to_string(++_bases);
    if (!_correr("psql -q -h " + _pasta.caminho().string() +
                 " -p 5432 -U postgres -d postgres -c 'CREATE DATABASE " + nome + "' >/dev/null 2>&1"))
      return std::nullopt;
    return "postgresql://postgres@/" + nome + "?host=" + _pasta.caminho().string() + "&port=5432";
  }

 private:
  static bool _correr(const std::string& comando) { return std::system(comando.c_str()) == 0; }

  PastaTemporaria _pasta;
  std::string _bin;
  std::string _como;
  std::string _porque;
  bool _ligado = false;
  int _bases = 0;
};

// One cluster for the whole test program, started on first use and stopped at its exit.
inline PostgresTemporario& postgres() {
  static PostgresTemporario p;
  return p;
}

}  // namespace skirmara::teste
