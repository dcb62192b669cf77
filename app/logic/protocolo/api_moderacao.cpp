/*
 * Writes the report and block requests as JSON and reads them back strictly, giving none unless
 * every field has the right type and, for a report, a listed type and reason.
 */
#include "logic/protocolo/api_moderacao.h"

#include <algorithm>

#include "logic/json/leitura.h"

namespace skirmara::protocolo::api {

namespace {

// The match is exact and case-sensitive. N is deduced, so one function serves both the three types
// and the five reasons.
template <std::size_t N>
bool umDe(const std::array<std::string_view, N>& lista, const std::string& valor) {
  return std::find(lista.begin(), lista.end(), valor) != lista.end();
}

}  // namespace

nlohmann::json Denunciar::toJson() const {
  return {{"tipo", tipo}, {"alvo", alvo}, {"motivo", motivo}};
}

std::optional<Denunciar> Denunciar::de(const nlohmann::json& corpo) {
  auto tipo = json::texto(corpo, "tipo");
  auto motivo = json::texto(corpo, "motivo");
  const nlohmann::json* a = json::campo(corpo, "alvo");
  // A missing key gives a null pointer, so it is tested before the dereference.
  const auto alvo = a ? json::inteiro(*a) : std::nullopt;
  if (!tipo || !umDe(tiposDenuncia, *tipo) || !motivo || !umDe(motivosDenuncia, *motivo) || !alvo)
    return std::nullopt;
  return Denunciar{std::move(*tipo), *alvo, std::move(*motivo)};
}

nlohmann::json Bloquear::toJson() const {
  return {{"jogador", jogador}, {"bloquear", bloquear}};
}

std::optional<Bloquear> Bloquear::de(const nlohmann::json& corpo) {
  const nlohmann::json* j = json::campo(corpo, "jogador");
  const nlohmann::json* b = json::campo(corpo, "bloquear");
  const auto jogador = j ? json::inteiro(*j) : std::nullopt;
  // The boolean test comes before get<bool>, which throws on another type; 1 or "true" is refused.
  if (!jogador || !b || !b->is_boolean()) return std::nullopt;
  return Bloquear{*jogador, b->get<bool>()};
}

}  // namespace skirmara::protocolo::api
