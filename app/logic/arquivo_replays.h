// The replays kept in a folder: saved atomically, the newest few kept, listed newest first.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "logic/replay.h"

namespace skirmara {

struct ReplayGuardado {
  std::filesystem::path caminho;
  Replay cabecalho;  // set-up and outcome only, no steps
};

namespace arquivo_replays {

inline constexpr std::size_t guardados = 50;
inline constexpr const char* extensao = ".skr";

// Writes r into pasta (made if missing) and removes the oldest files past `guardados`. Returns the file.
// Throws ErroReplay when the folder cannot be written.
std::filesystem::path guardar(const std::filesystem::path& pasta, const Replay& r);
// Newest first; unreadable or damaged files are left out.
std::vector<ReplayGuardado> listar(const std::filesystem::path& pasta);
// The whole file, bounded; ErroReplay when it cannot be read or is refused.
Replay abrir(const std::filesystem::path& caminho);

}  // namespace arquivo_replays

}  // namespace skirmara
