/*
 * Draws random bytes or hashes text through OpenSSL, then spells the bytes in lowercase hex with
 * one shared helper; a failed OpenSSL call throws, so no caller gets a half-filled value.
 */
#include "lobby/segredos.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace skirmara::lobby {

namespace {

std::string hex(const unsigned char* p, std::size_t n) {
  static const char digitos[] = "0123456789abcdef";
  std::string r;
  r.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    // High nibble first, so the byte 0x0a gives "0a".
    r.push_back(digitos[p[i] >> 4]);
    r.push_back(digitos[p[i] & 0xf]);
  }
  return r;
}

}  // namespace

std::string tokenAleatorio() {
  std::array<unsigned char, 32> b{};
  if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1) throw std::runtime_error("no random bytes");
  return hex(b.data(), b.size());
}

std::string sha256Hex(std::string_view texto) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
  unsigned int n = 0;
  if (EVP_Digest(texto.data(), texto.size(), md.data(), &n, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  // n is the length written, 32 here; md has room for larger digests.
  return hex(md.data(), n);
}

}  // namespace skirmara::lobby
