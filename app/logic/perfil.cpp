// Lenient readers of the profile parts and the advantage share of a mode.
#include "logic/perfil.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "logic/leitura_json.h"

namespace skirmara {

namespace {

const nlohmann::json* parte(const nlohmann::json* perfil, std::string_view chave) {
  return perfil ? json::campo(*perfil, chave) : nullptr;
}

}  // namespace

ResumoLiga ResumoLiga::de(const nlohmann::json& liga) {
  ResumoLiga r;
  if (!liga.is_object()) return r;
  r.nome = json::textoLeniente(liga, "nome", r.nome);
  r.rp = json::inteiroLeniente(liga, "rp", r.rp);
  r.posicao = json::quantidade(liga, "posicao");
  r.rpMin = json::inteiroLeniente(liga, "rpMin", r.rpMin);
  r.proxima = json::quantidade(liga, "proxima");
  r.multiplicador = json::numeroLeniente(liga, "multiplicador", r.multiplicador);
  r.vantagemPct = json::numeroLeniente(liga, "vantagemPct", r.vantagemPct);
  return r;
}

ResumoCaixas ResumoCaixas::de(const nlohmann::json& caixas) {
  ResumoCaixas r;
  if (!caixas.is_object()) return r;
  r.fechadas = json::contagemLeniente(caixas, "fechadas", r.fechadas);
  r.progresso = json::contagemLeniente(caixas, "progresso", r.progresso);
  r.partidasPorCaixa = json::contagemLeniente(caixas, "partidasPorCaixa", r.partidasPorCaixa);
  r.hoje = json::contagemLeniente(caixas, "hoje", r.hoje);
  r.porDia = json::contagemLeniente(caixas, "porDia", r.porDia);
  return r;
}

std::optional<ResumoCla> ResumoCla::de(const nlohmann::json& cla) {
  if (!cla.is_object()) return std::nullopt;
  ResumoCla r;
  r.id = json::quantidade(cla, "id");
  r.nome = json::textoLeniente(cla, "nome");
  r.tag = json::textoLeniente(cla, "tag");
  r.membros = json::contagemLeniente(cla, "membros", r.membros);
  r.max = json::contagemLeniente(cla, "max", r.max);
  r.aberto = json::flag(cla, "aberto");
  r.souLider = json::flag(cla, "souLider");
  r.codigo = json::texto(cla, "codigo");
  return r;
}

namespace perfil {

ResumoLiga liga(const nlohmann::json* perfil) {
  const nlohmann::json* l = parte(perfil, "liga");
  return l ? ResumoLiga::de(*l) : ResumoLiga{};
}

ResumoCaixas caixas(const nlohmann::json* perfil) {
  const nlohmann::json* c = parte(perfil, "caixas");
  return c ? ResumoCaixas::de(*c) : ResumoCaixas{};
}

std::optional<ResumoCla> cla(const nlohmann::json* perfil) {
  const nlohmann::json* c = parte(perfil, "cla");
  return c ? ResumoCla::de(*c) : std::nullopt;
}

double fatorVantagem(Modo modo, const ResumoLiga& liga) {
  if (modo == Modo::casual) return 1.0;
  const double f = liga.vantagemPct / 100.0;
  if (!std::isfinite(f)) return 1.0;
  return std::clamp(f, 0.0, 1.0);
}

}  // namespace perfil
}  // namespace skirmara
