// Replay files on disk. The names sort by time (UTC milliseconds, zero-padded, then a counter), so the
// newest and the oldest are found by name without opening anything.
#include "logic/arquivo_replays.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

namespace skirmara::arquivo_replays {

namespace fs = std::filesystem;

namespace {

// Oldest first, since the names sort by time. Errors go to ec instead of being thrown, so a folder
// that is missing or cannot be opened gives an empty list.
std::vector<fs::path> ficheiros(const fs::path& pasta) {
  std::vector<fs::path> lista;
  std::error_code ec;
  for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
    // extension() is the last suffix only, so a temporary "x.skr.tmp" from guardar counts as
    // ".tmp" and is left out.
    if (it->is_regular_file(ec) && it->path().extension() == extensao) lista.push_back(it->path());
  }
  std::sort(lista.begin(), lista.end());
  return lista;
}

std::string lerTudo(const fs::path& caminho) {
  std::error_code ec;
  const auto tamanho = fs::file_size(caminho, ec);
  if (ec) throw ErroReplay{"The replay file could not be read."};
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (tamanho > replay::maxFicheiro) throw ErroReplay{"This replay file is too large."};
  std::ifstream in(caminho, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(tamanho), '\0');
  // Also fails when the file has become shorter than the size read above.
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
    throw ErroReplay{"The replay file could not be read."};
  return bytes;
}

}  // namespace

fs::path guardar(const fs::path& pasta, const Replay& r) {
  std::error_code ec;
  // The error is not looked at here: if the folder is unusable, opening the temporary file fails
  // below and that throws.
  fs::create_directories(pasta, ec);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  fs::path destino;
  // The counter separates replays saved within the same millisecond.
  for (int n = 0; n < 1000; ++n) {
    char nome[64];
    // For example, 1700000000000 ms with n = 0 gives "001700000000000-000.skr".
    std::snprintf(nome, sizeof nome, "%015lld-%03d%s", static_cast<long long>(ms), n, extensao);
    destino = pasta / nome;
    if (!fs::exists(destino, ec)) break;
  }
  const std::vector<std::uint8_t> bytes = replay::escrever(r);
  // The bytes go to a neighbour in the same folder first, so the final name appears only once
  // everything is written.
  fs::path temp = destino;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last buffered bytes, so the stream must be tested after it to catch a
    // late write error such as a full disk.
    out.close();
    if (!out) {
      fs::remove(temp, ec);
      throw ErroReplay{"The replay could not be saved."};
    }
  }
  fs::rename(temp, destino, ec);
  if (ec) {
    fs::remove(temp, ec);
    throw ErroReplay{"The replay could not be saved."};
  }
  std::vector<fs::path> lista = ficheiros(pasta);
  // The sum on the left avoids an unsigned subtraction that would wrap with fewer than 50 files.
  // With 52 files, indexes 0 and 1, the oldest, are removed; a failed removal is ignored.
  for (std::size_t i = 0; i + guardados < lista.size(); ++i) fs::remove(lista[i], ec);
  return destino;
}

std::vector<ReplayGuardado> listar(const fs::path& pasta) {
  std::vector<ReplayGuardado> lista;
  std::vector<fs::path> nomes = ficheiros(pasta);
  for (auto it = nomes.rbegin(); it != nomes.rend(); ++it) {
    try {
      lista.push_back({*it, replay::lerCabecalho(lerTudo(*it))});
    } catch (const ErroReplay&) {
      // A damaged file is not listed; opening it directly says why.
    }
  }
  return lista;
}

// Unlike listar, this lets ErroReplay through to the caller.
Replay abrir(const fs::path& caminho) {
  return replay::ler(lerTudo(caminho));
}

}  // namespace skirmara::arquivo_replays
