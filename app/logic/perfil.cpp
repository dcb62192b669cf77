// Lenient readers of the profile parts and the advantage share of a mode.
#include "logic/perfil.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "logic/json/leitura.h"
#include "logic/texto.h"

namespace skirmara {

namespace {

// A null profile gives a null part, so liga, caixas and cla can test one pointer and never look
// inside a profile that is not there.
const nlohmann::json* parte(const nlohmann::json* perfil, std::string_view chave) {
  return perfil ? json::campo(*perfil, chave) : nullptr;
}

}  // namespace

// Reading starts from a default-built r and hands each field's own default back as the fallback,
// so the defaults live only in the struct and one bad field leaves the others as read.
ResumoLiga ResumoLiga::de(const nlohmann::json& liga) {
  ResumoLiga r;
  if (!liga.is_object()) return r;
  const std::string nome = texto::limpar(json::textoLeniente(liga, "nome"), texto::maxNome);
  // A name that cleans down to nothing keeps the default "Bronze" rather than blanking it.
  if (!nome.empty()) r.nome = nome;
  r.rp = json::naFaixaOu(liga, "rp", json::faixas::quantia, r.rp);
  // posicao, like proxima below, is read without a fallback because absence has a meaning of its
  // own: an empty proxima stands for the top league.
  r.posicao = json::naFaixa(liga, "posicao", json::faixas::posicao);
  r.rpMin = json::naFaixaOu(liga, "rpMin", json::faixas::quantia, r.rpMin);
  r.proxima = json::naFaixa(liga, "proxima", json::faixas::quantia);
  r.multiplicador = json::decimalEntre(liga, "multiplicador", 0, maxMultiplicador, r.multiplicador);
  r.vantagemPct = json::decimalEntre(liga, "vantagemPct", 0, 100, r.vantagemPct);
  return r;
}

ResumoCaixas ResumoCaixas::de(const nlohmann::json& caixas) {
  ResumoCaixas r;
  if (!caixas.is_object()) return r;
  // The default doubles as the fallback, and the cast to int relies on contagem.max fitting one.
  // Only partidasPorCaixa raises minimo to 1, which keeps zero out of a later division.
  const auto contagem = [&](std::string_view chave, int padrao, std::int64_t minimo = 0) {
    const json::Faixa f{minimo, json::faixas::contagem.max};
    return static_cast<int>(json::naFaixaOu(caixas, chave, f, padrao));
  };
  r.fechadas = contagem("fechadas", r.fechadas);
  r.progresso = contagem("progresso", r.progresso);
  r.partidasPorCaixa = contagem("partidasPorCaixa", r.partidasPorCaixa, 1);  // a divisor
  r.hoje = contagem("hoje", r.hoje);
  r.porDia = contagem("porDia", r.porDia);
  return r;
}

// Having no clan is a normal state, so a value that is not an object gives none instead of a
// default clan. An empty object still counts as a clan, with empty texts.
std::optional<ResumoCla> ResumoCla::de(const nlohmann::json& cla) {
  if (!cla.is_object()) return std::nullopt;
  ResumoCla r;
  r.id = json::quantidade(cla, "id");
  r.nome = texto::limpar(json::textoLeniente(cla, "nome"), texto::maxNome);
  r.tag = texto::limpar(json::textoLeniente(cla, "tag"), texto::maxNome);
  r.membros = static_cast<int>(json::naFaixaOu(cla, "membros", json::faixas::contagem, r.membros));
  r.max = static_cast<int>(json::naFaixaOu(cla, "max", json::faixas::contagem, r.max));
  r.aberto = json::flag(cla, "aberto");
  r.souLider = json::flag(cla, "souLider");
  r.codigo = json::texto(cla, "codigo");
  return r;
}

namespace perfil {

std::string nome(const nlohmann::json* perfil) {
  std::string n =
      perfil ? texto::limpar(json::textoLeniente(*perfil, "nome"), texto::maxNome) : std::string();
  return n.empty() ? std::string("You") : n;
}

std::int64_t nivel(const nlohmann::json* perfil) {
  return perfil ? json::naFaixaOu(*perfil, "nivel", json::faixas::nivel, 1) : 1;
}

std::int64_t moeda(const nlohmann::json* perfil) {
  return perfil ? json::naFaixaOu(*perfil, "moeda", json::faixas::quantia, 0) : 0;
}

std::int64_t porReclamar(const nlohmann::json* perfil) {
  return perfil ? json::naFaixaOu(*perfil, "porReclamar", json::faixas::quantia, 0) : 0;
}

std::optional<std::string> carteira(const nlohmann::json* perfil) {
  if (!perfil) return std::nullopt;
  // An address is longer than a name; titles' bound holds every chain's form.
  std::string c = texto::limpar(json::textoLeniente(*perfil, "carteira"), texto::maxTitulo);
  if (c.empty()) return std::nullopt;
  return c;
}

ResumoLiga liga(const nlohmann::json* perfil) {
  const nlohmann::json* l = parte(perfil, "liga");
  return l ? ResumoLiga::de(*l) : ResumoLiga{};
}

ResumoCaixas caixas(const nlohmann::json* perfil) {
  const nlohmann::json* c = parte(perfil, "caixas");
  return c ? ResumoCaixas::de(*c) : ResumoCaixas{};
}

// None covers three cases alike: no profile, no "cla" part, and a part that is not an object.
std::optional<ResumoCla> cla(const nlohmann::json* perfil) {
  const nlohmann::json* c = parte(perfil, "cla");
  return c ? ResumoCla::de(*c) : std::nullopt;
}

// Casual returns before the league is looked at. In competitive the percentage becomes a factor:
// 85 gives 0.85, 250 is held at 1.0 and -20 at 0.0.
double fatorVantagem(Modo modo, const ResumoLiga& liga) {
  if (modo == Modo::casual) return 1.0;
  const double f = liga.vantagemPct / 100.0;
  // This must come before the clamp, which would pass NaN straight through because comparisons
  // with it are false. Any non-finite share counts the advantages in full.
  if (!std::isfinite(f)) return 1.0;
  return std::clamp(f, 0.0, 1.0);
}

}  // namespace perfil
}  // namespace skirmara
