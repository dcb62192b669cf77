// The account endpoints: creating the account, the profile, the terms, the name, the cosmetic, the wallet
// link, the blocked list, the lobby channel's ticket and deleting the account.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "logic/conta.h"
#include "logic/cosmeticos.h"
#include "logic/liga.h"
#include "logic/perfil.h"
#include "logic/protocolo/api.h"

namespace skirmara::protocolo::api {

// The profile, the answer of GET "/api/eu". Read leniently, each field with its default and its range (see
// logic/perfil.h); the server may send more keys, which are ignored.
struct Perfil {
  std::optional<std::int64_t> id;  // a JSON integer only
  std::string nome = "You";
  std::int64_t nivel = 1;
  std::optional<std::int64_t> xp;         // inside the current level
  std::optional<std::int64_t> xpProximo;  // needed for the next level
  std::int64_t moeda = 0;
  std::int64_t porReclamar = 0;
  std::optional<std::string> carteira;
  std::map<int, int> cartas;  // card number → copies in the wallet; malformed entries left out
  bool cartasLivres = false;
  ResumoLiga liga;
  std::optional<TemporadaAnterior> temporadaAnterior;
  ResumoCaixas caixas;
  std::optional<ResumoCla> cla;
  conta::Estatisticas stats;
  bool termos = false;
  int versaoTermos = 1;
  bool temCos = false;  // "cos" present and not null: the server holds a cosmetic (maybe one we cannot read)
  std::optional<Cosmetico> cos;

  // Anything but an object is the wrong shape ("perfil").
  static Lido<Perfil> de(const nlohmann::json& resposta);
  nlohmann::json toJson() const;
};

struct LerPerfil {
  static constexpr Metodo metodo = Metodo::get;
  using Resposta = Perfil;
  bool atualizar = false;  // the server re-reads what it caches (the wallet) first
  std::string caminho() const { return atualizar ? "/api/eu?atualizar=1" : "/api/eu"; }
  nlohmann::json toJson() const { return nlohmann::json::object(); }
};

// --- Creating the account (sent without the authorization header) ---

// The answer of POST "/api/conta": the new account's token, a text (whether it may go into a header is the
// client's check). Anything else is the wrong shape ("token").
struct ContaCriada {
  std::string token;

  static Lido<ContaCriada> de(const nlohmann::json& resposta);
  nlohmann::json toJson() const;
};

struct CriarConta {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = ContaCriada;
  std::string caminho() const { return "/api/conta"; }
  nlohmann::json toJson() const { return nlohmann::json::object(); }
  static std::optional<CriarConta> de(const nlohmann::json& corpo);  // an empty object
};

// --- Terms, name, deletion ---

struct AceitarTermos {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = Ok;
  int versao = 1;  // the version the profile asked for
  std::string caminho() const { return "/api/termos"; }
  nlohmann::json toJson() const;
  static std::optional<AceitarTermos> de(const nlohmann::json& corpo);  // a JSON integer of at least 1
};

struct MudarNome {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = Ok;
  std::string nome;  // as typed: the server judges it and says why it refuses
  std::string caminho() const { return "/api/nome"; }
  nlohmann::json toJson() const;
  static std::optional<MudarNome> de(const nlohmann::json& corpo);
};

struct ApagarConta {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = Ok;
  std::string caminho() const { return "/api/conta/apagar"; }
  nlohmann::json toJson() const { return nlohmann::json::object(); }
  static std::optional<ApagarConta> de(const nlohmann::json& corpo);  // an object
};

// --- The cosmetic ---

// Its body is {"cos": {c, r, t, f}} with the cosmetic's keys in that order, so it is sent as the text of
// corpoTexto(), byte for byte; toJson() is the same content as a plain value.
struct GuardarCos {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = Ok;
  Cosmetico cos;
  std::string caminho() const { return "/api/cos"; }
  nlohmann::json toJson() const;
  std::string corpoTexto() const;
  static std::optional<GuardarCos> de(const nlohmann::json& corpo);  // a readable cosmetic
};

// --- The wallet link ---

// POST "/api/ligar" answers conta::Ligacao: the code to show and the page where the player signs.
struct LigarCarteira {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = conta::Ligacao;
  std::string caminho() const { return "/api/ligar"; }
  nlohmann::json toJson() const { return nlohmann::json::object(); }
  static std::optional<LigarCarteira> de(const nlohmann::json& corpo);  // an object
};

struct DesligarCarteira {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = Ok;
  std::string caminho() const { return "/api/desligar"; }
  nlohmann::json toJson() const { return nlohmann::json::object(); }
  static std::optional<DesligarCarteira> de(const nlohmann::json& corpo);  // an object
};

// --- The blocked players ---

// The answer of GET "/api/bloqueados": the rows in the order received, at most conta::maxBloqueados; rows
// without an integer id cannot be unblocked and are left out; names cleaned. Without a list it is the wrong
// shape ("bloqueados").
struct ListaBloqueados {
  std::vector<conta::Bloqueado> bloqueados;

  static Lido<ListaBloqueados> de(const nlohmann::json& resposta);
  nlohmann::json toJson() const;
};

struct LerBloqueados {
  static constexpr Metodo metodo = Metodo::get;
  using Resposta = ListaBloqueados;
  std::string caminho() const { return "/api/bloqueados"; }
  nlohmann::json toJson() const { return nlohmann::json::object(); }
};

// --- The lobby channel's ticket ---

// The answer of POST "/api/ws": a one-use ticket for opening the channel; none when missing, empty or not a
// text (the session then retries later). A secret: never logged.
struct Bilhete {
  std::optional<std::string> bilhete;

  static Lido<Bilhete> de(const nlohmann::json& resposta);
  nlohmann::json toJson() const;
};

struct PedirBilhete {
  static constexpr Metodo metodo = Metodo::post;
  using Resposta = Bilhete;
  std::string caminho() const { return "/api/ws"; }
  nlohmann::json toJson() const { return nlohmann::json::object(); }
  static std::optional<PedirBilhete> de(const nlohmann::json& corpo);  // an object
};

}  // namespace skirmara::protocolo::api
