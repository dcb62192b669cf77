// Lobby channel frames in both directions: no crash, a room assignment always has an id, received texts
// come cleaned and bounded, decode -> encode -> decode stable.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_protocolo_comum.h"
#include "logic/json/analisar.h"
#include "logic/protocolo/lobby.h"
#include "logic/texto.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  using namespace skirmara::protocolo;
  using namespace skirmara::protocolo::lobby;
  const std::string_view texto(reinterpret_cast<const char*>(dados), tamanho);
  const auto v = skirmara::json::analisar(texto);
  if (!v) return 0;
  const DoServidor m = lerDoServidor(*v);
  if (const auto* s = std::get_if<Sala>(&m)) skirmara::fuzz::exigir(!s->sala.empty());
  if (const auto* o = std::get_if<Ola>(&m)) skirmara::fuzz::exigir(!o->online || *o->online >= 0);
  // Cleaning again changes nothing: what was read is already within its bound and free of steering.
  const auto limpo = [](const std::string& t, std::size_t max, skirmara::texto::Forma f) {
    return skirmara::texto::limpar(t, max, f) == t;
  };
  if (const auto* c = std::get_if<Chat>(&m)) {
    skirmara::fuzz::exigir(limpo(c->m.texto, skirmara::texto::maxChat, skirmara::texto::Forma::paragrafo));
    skirmara::fuzz::exigir(!c->m.nome ||
                           limpo(*c->m.nome, skirmara::texto::maxNome, skirmara::texto::Forma::linha));
    skirmara::fuzz::exigir(!c->m.nome || c->m.nome->find('\n') == std::string::npos);
  }
  if (const auto* e = std::get_if<Erro>(&m)) {
    skirmara::fuzz::exigir(limpo(e->erro, skirmara::texto::maxErro, skirmara::texto::Forma::linha));
    skirmara::fuzz::exigir(e->erro.find('\n') == std::string::npos);
  }
  if (const auto* vendido = std::get_if<Vendido>(&m)) (void)vendido->textoRecebido();
  skirmara::fuzz::exigir(lerTextoDoServidor(texto).has_value() == v->is_object());
  skirmara::fuzz::estavel(*v, [](const nlohmann::json& j) { return lerDoServidor(j); });
  skirmara::fuzz::estavel(*v, [](const nlohmann::json& j) { return lerDoCliente(j); });
  return 0;
}
