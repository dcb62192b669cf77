// Random tokens and their hashes (OpenSSL).
#pragma once

#include <string>
#include <string_view>

namespace skirmara::lobby {

// 256 random bits from the system's CSPRNG as 64 lowercase hex digits; throws when none can be had.
std::string tokenAleatorio();

// SHA-256 of the text as 64 lowercase hex digits.
std::string sha256Hex(std::string_view texto);

}  // namespace skirmara::lobby
