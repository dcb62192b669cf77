// Accounts: creation with a device token, bearer authentication, the profile and the account's own
// settings (terms, name, cosmetic), the lobby channel's one-use tickets and deletion. Storage only through
// Armazem; no HTTP here.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lobby/armazem.h"
#include "lobby/eventos.h"
#include "logic/cosmeticos.h"
#include "logic/protocolo/api_conta.h"

namespace skirmara::lobby {

// What a new account starts with and the values the account rules use.
struct RegrasConta {
  int versaoTermos = 1;  // the terms the server asks for now
  std::int64_t moedaInicial = 500;
  int caixasIniciais = 1;          // closed boxes
  std::vector<int> itensIniciais;  // card numbers of the game items a new account holds
  std::chrono::seconds validadeBilhete{60};

  // The defaults, with a common character, weapon and piece of gear from the catalogue.
  static RegrasConta padrao();
};

struct Autenticado {
  std::int64_t id = 0;
  bool banido = false;
};

// XP needed to go from this level to the next.
std::int64_t xpParaSubir(std::int64_t nivel);

// Why a name is refused, or none for a good one: 3 to 16 ASCII letters, digits or _.
std::optional<std::string> erroNome(std::string_view nome);

class Contas {
 public:
  using Relogio = std::function<std::int64_t()>;  // epoch seconds

  Contas(Armazem& armazem, RegrasConta regras, Relogio agora);

  const RegrasConta& regras() const { return _regras; }

  // A new account; its token, given out this once (only its hash is kept).
  std::string criar();
  // The account of a bearer token; none when no account has it.
  std::optional<Autenticado> autenticar(std::string_view token);

  protocolo::api::Perfil perfil(std::int64_t jogador);
  // False when versao is not the version asked for now.
  bool aceitarTermos(std::int64_t jogador, int versao);
  void mudarNome(std::int64_t jogador, const std::string& nome);  // a name erroNome accepts
  void guardarCos(std::int64_t jogador, const Cosmetico& cos);
  void apagar(std::int64_t jogador);
  void banir(std::int64_t jogador, bool banido);

  // A one-use ticket for the lobby channel, valid for regras().validadeBilhete.
  std::string bilhete(std::int64_t jogador);
  // The player a ticket was given to, once; none when unknown, used or expired.
  std::optional<std::int64_t> consumirBilhete(std::string_view bilhete);

  std::vector<int> itens(std::int64_t jogador);  // card numbers, oldest first

  // Fills in what other parts of the lobby keep (the economy's boxes and league), inside the profile's
  // transaction; none: the profile as this class alone knows it.
  std::function<void(Transacao&, std::int64_t, protocolo::api::Perfil&)> completarPerfil;
  // Where a ban or a deletion closes the account's channel, on whichever process holds it; none: nowhere.
  Eventos* eventos = nullptr;

 private:
  void _lerPerfil(const Linha& r, std::int64_t jogador, protocolo::api::Perfil& p) const;

  Armazem& _armazem;
  RegrasConta _regras;
  Relogio _agora;
};

}  // namespace skirmara::lobby
