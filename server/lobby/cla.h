// Clans: creation, search, joining (open clans by id, any clan by its invite code), leaving, the leader's
// settings, mutes and removal, and the clan chat's messages. Storage only through Armazem; no HTTP here.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "lobby/armazem.h"
#include "lobby/eventos.h"
#include "lobby/http.h"
#include "logic/protocolo/api_cla.h"

namespace skirmara::lobby {

struct RegrasCla {
  int maxMembros = 30;
  std::size_t historico = protocolo::api::MensagensCla::maximo;  // messages the history gives
};

class Clas {
 public:
  using RelogioMs = std::function<std::int64_t()>;  // ms since the epoch

  Clas(Armazem& armazem, RelogioMs agoraMs, RegrasCla regras = {});
  // The members whose clan changes are told ("cla"), and chat reaches them ("chat"), through these events,
  // published in the change's transaction. None: nobody is told.
  void setEventos(Eventos* eventos) { _eventos = eventos; }

  // The player's clan and its members (no clan: none and no members).
  protocolo::api::MeuCla meu(std::int64_t jogador);
  // The clan as the profile shows it; none when in no clan.
  std::optional<ResumoCla> resumo(std::int64_t jogador);
  protocolo::api::ResultadosClas procurar(const std::string& texto);

  // These throw Recusa.
  protocolo::api::MeuCla criar(std::int64_t jogador, const protocolo::api::CriarCla& p);
  protocolo::api::MeuCla entrar(std::int64_t jogador, const protocolo::api::EntrarCla& p);
  void sair(std::int64_t jogador);
  protocolo::api::MeuCla configurar(std::int64_t jogador, const protocolo::api::ConfigurarCla& p);
  protocolo::api::MeuCla silenciar(std::int64_t jogador, const protocolo::api::SilenciarMembro& p);
  // The clan after the removal; the removed player is told by the caller.
  protocolo::api::MeuCla expulsar(std::int64_t jogador, const protocolo::api::ExpulsarMembro& p);

  // The newest messages of the player's clan, oldest first, without those of players they blocked.
  protocolo::api::MensagensCla mensagens(std::int64_t jogador);

  // A chat message kept, with the members it goes to (the sender included; not those who blocked the
  // sender), who get it as an event. Throws Recusa when the sender is in no clan or is muted.
  struct Envio {
    protocolo::lobby::MensagemChat m;
    std::vector<std::int64_t> destinatarios;
  };
  Envio escrever(std::int64_t jogador, const std::string& texto);

 private:
  Armazem& _armazem;
  RelogioMs _agoraMs;
  RegrasCla _regras;
  Eventos* _eventos = nullptr;

  void _avisar(Transacao& t, const std::vector<std::int64_t>& jogadores);
};

// Why a clan name or tag is refused, or none for a good one.
std::optional<std::string> erroNomeCla(const std::string& nome);
std::optional<std::string> erroTagCla(const std::string& tag);

}  // namespace skirmara::lobby
