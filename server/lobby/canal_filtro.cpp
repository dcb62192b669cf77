/*
 * Cleans a chat message and decides whether its content is allowed. limpar makes the text fit to
 * show, or rejects it for its length; recusa then tries three detectors in turn, for links, wallet
 * addresses and recovery phrases, and gives the text to show the sender, or nothing when none of
 * them matches. The detectors share one word splitter and keep no state between calls.
 */
#include "lobby/canal_filtro.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace skirmara::lobby::filtro {

namespace {

constexpr const char* textoLigacao = "Links are not allowed in the clan chat.";
constexpr const char* textoCarteira = "Wallet addresses are not allowed in the clan chat.";
constexpr const char* textoSemente = "That looks like a seed phrase. Never share it with anyone.";

// Takes an unsigned char because the C functions are undefined for negative values. In the C
// locale the bytes of accented letters are not letters, so a word with one breaks a run in
// semente.
bool letra(unsigned char c) {
  return std::isalpha(c) != 0;
}
bool alfanum(unsigned char c) {
  return std::isalnum(c) != 0;
}

std::string minusculas(std::string_view t) {
  std::string r(t);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// Words split at white space, with the punctuation around them taken off.
std::vector<std::string_view> palavras(std::string_view t) {
  // The views point into t, which must outlive them.
  std::vector<std::string_view> r;
  std::size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    std::size_t j = i;
    while (j < t.size() && !std::isspace(static_cast<unsigned char>(t[j]))) ++j;
    std::string_view p = t.substr(i, j - i);
    auto pontuacao = [](char c) {
      return std::string_view("\"'()[]{}<>,;:!?*").find(c) != std::string_view::npos;
    };
    while (!p.empty() && pontuacao(p.front())) p.remove_prefix(1);
    while (!p.empty() && (pontuacao(p.back()) || p.back() == '.')) p.remove_suffix(1);
    if (!p.empty()) r.push_back(p);
    i = j;
  }
  return r;
}

// Lower case, as pareceDominio lowers the word before comparing. The size must match the list: a
// missing entry would be an empty string, which equals the ending of "foo./x".
constexpr std::array<std::string_view, 40> dominios = {
    "com",  "net", "org",  "io",  "gg",   "xyz",   "me",      "co",       "app",   "dev",
    "ru",   "cn",  "info", "biz", "link", "site",  "online",  "top",      "club",  "shop",
    "live", "tk",  "ly",   "to",  "us",   "uk",    "de",      "fr",       "br",    "in",
    "ws",   "cc",  "tv",   "pro", "fun",  "store", "finance", "exchange", "money", "nft"};

// "name.tld" or "name.tld/..." with a known top-level domain.
bool pareceDominio(std::string_view p) {
  // "Play.Example.COM/x" is lowered, cut at the slash to "play.example.com", and split at its last
  // dot into "play.example" and "com". m must outlive the views taken from it.
  const std::string m = minusculas(p);
  const std::string_view s = std::string_view(m).substr(0, m.find('/'));
  const auto ponto = s.rfind('.');
  // A dot at the start is no domain; this also keeps nome from being empty, which nome.back()
  // below needs.
  if (ponto == std::string_view::npos || ponto == 0) return false;
  const std::string_view tld = s.substr(ponto + 1);
  const std::string_view nome = s.substr(0, ponto);
  const bool nomeBom = std::all_of(nome.begin(), nome.end(), [](char c) {
    return alfanum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
  });
  // The last character before the dot must be a letter or digit, so "wait...to", a sentence with
  // dots in it, is not taken for a link.
  return nomeBom && alfanum(static_cast<unsigned char>(nome.back())) &&
         std::find(dominios.begin(), dominios.end(), tld) != dominios.end();
}

bool ligacao(std::string_view t) {
  // The markers are looked for in the whole text, even in the middle of a word; domains only word
  // by word.
  const std::string m = minusculas(t);
  for (const char* marca : {"://", "www.", "http:", "https:", "t.me/", "discord.gg"})
    if (m.find(marca) != std::string::npos) return true;
  for (std::string_view p : palavras(t))
    if (pareceDominio(p)) return true;
  return false;
}

bool hex(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Base58 leaves out these four because they are easily mistaken for one another.
bool base58(char c) {
  return alfanum(static_cast<unsigned char>(c)) && c != '0' && c != 'O' && c != 'I' && c != 'l';
}

bool carteira(std::string_view t) {
  // Spaces or dashes put inside an address do not hide it.
  std::string junto;
  for (char c : t)
    if (c != ' ' && c != '-' && c != '_') junto += c;
  // An EVM address, or most of one.
  for (std::size_t p = junto.find("0x"); p != std::string::npos; p = junto.find("0x", p + 1)) {
    // A whole address has 40 hex digits after "0x"; a run of 31 passes and one of 32 is refused.
    std::size_t n = 0;
    while (p + 2 + n < junto.size() && hex(junto[p + 2 + n])) ++n;
    if (n >= 32) return true;
  }
  for (std::string_view p : palavras(t)) {
    const std::string m = minusculas(p);
    // Bech32 (bc1…, ltc1…) and base58 addresses: long runs with letters and digits mixed.
    if ((m.rfind("bc1", 0) == 0 || m.rfind("ltc1", 0) == 0) && m.size() >= 26 &&
        std::all_of(m.begin(), m.end(), [](char c) { return alfanum(static_cast<unsigned char>(c)); }))
      return true;
    // Checked on the word as written, since case counts in base58: lowering would turn a valid L
    // into the excluded l.
    if (p.size() >= 26 && p.size() <= 64 && std::all_of(p.begin(), p.end(), base58)) {
      // Asking for both digits and letters lets through a long drawn-out word or a long number.
      const bool digitos =
          std::any_of(p.begin(), p.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
      const bool letras =
          std::any_of(p.begin(), p.end(), [](char c) { return letra(static_cast<unsigned char>(c)); });
      if (digitos && letras) return true;
    }
  }
  return false;
}

// Small words of sentences that recovery words are not: they break a run.
bool palavraDeFrase(const std::string& m) {
  static constexpr std::array<std::string_view, 25> lista = {
      "the",   "and",    "you",   "your", "are",   "was",   "were",   "this", "that",
      "they",  "them",   "what",  "when", "where", "until", "please", "here", "there",
      "would", "should", "could", "with", "from",  "have",  "cannot"};
  return std::find(lista.begin(), lista.end(), m) != lista.end();
}

// Twelve or more different plain words in a row, each of 3 to 8 letters (the form of recovery words);
// numbering such as "1." or "2)" between them does not break the run. A word said twice starts the run
// again from there, as sentences repeat their small words and recovery words seldom repeat.
bool semente(std::string_view t) {
  // The current run, lowered and without duplicates, oldest first.
  std::vector<std::string> seguidas;
  for (std::string_view p : palavras(t)) {
    const bool numero = std::all_of(p.begin(), p.end(), [](char c) {
      return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == ')';
    });
    // palavras has already taken the end off "1." and "2)"; the dot and bracket allowed above
    // matter inside a word, as in "1.2".
    if (numero) continue;
    const bool palavra = p.size() >= 3 && p.size() <= 8 && std::all_of(p.begin(), p.end(), [](char c) {
                           return letra(static_cast<unsigned char>(c));
                         });
    if (!palavra) {
      seguidas.clear();
      continue;
    }
    const std::string m = minusculas(p);
    if (palavraDeFrase(m)) {
      seguidas.clear();
      continue;
    }
    const auto repetida = std::find(seguidas.begin(), seguidas.end(), m);
    // With the run "a b c d", a second b drops a and b, then joins the end: "c d b", three words.
    if (repetida != seguidas.end()) seguidas.erase(seguidas.begin(), repetida + 1);
    seguidas.push_back(m);
    if (seguidas.size() >= 12) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> limpar(std::string_view texto) {
  std::string r;
  r.reserve(texto.size());
  for (char ch : texto) {
    // Unsigned, or the bytes of UTF-8 letters could be negative and count as control characters.
    const auto c = static_cast<unsigned char>(ch);
    r += (c < 0x20 || c == 0x7F) ? ' ' : ch;
  }
  // Nothing but spaces and control characters counts as empty.
  const auto ini = r.find_first_not_of(' ');
  if (ini == std::string::npos) return std::nullopt;
  r = r.substr(ini, r.find_last_not_of(' ') - ini + 1);
  // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are skipped,
  // so "é", two bytes, counts once. The spaces at the ends are already gone, and a text too long
  // is rejected, not cut.
  std::size_t contados = 0;
  for (char ch : r)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++contados;
  if (contados > maxCaracteres) return std::nullopt;
  return r;
}

// The first detector that matches chooses the message, so a link that also holds an address is
// reported as a link.
std::optional<std::string> recusa(std::string_view texto) {
  if (ligacao(texto)) return textoLigacao;
  if (carteira(texto)) return textoCarteira;
  if (semente(texto)) return textoSemente;
  return std::nullopt;
}

}  // namespace skirmara::lobby::filtro
