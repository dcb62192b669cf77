// The program's arguments as the module receives them: UTF-8 texts split from the wide command line.
#pragma once

#include <string>
#include <vector>

namespace skirmara::host {

// Longest argument read, in wide characters; the rest of a longer one is dropped.
inline constexpr int kMaxCaracteresArgumento = 32767;

// One wide text as UTF-8; invalid UTF-16 (an unpaired surrogate) gives an empty text.
std::string paraUtf8(const wchar_t* texto);

// The arguments of a whole command line without the first (the program path); empty when it cannot be split.
std::vector<std::string> argumentosDaLinha(const wchar_t* linha);

}  // namespace skirmara::host
