// Feeds a room server's input: each line is a player's frame, sent in turn by two connections of one room
// whose match runs between frames, or (after a "@" mark) a registration answer from the lobby. Nothing may
// crash, and whatever comes in no soldier leaves the arena or moves faster than its speed allows.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "fuzz_comum.h"
#include "logic/json/analisar.h"
#include "logic/protocolo/api_salas.h"
#include "sala/sala.h"
#include "sala/salas.h"

namespace {

class SaidaMuda final : public skirmara::sala::Saida {
 public:
  void enviar(std::string) override {}
  void fechar(int) override {}
};

skirmara::protocolo::api::SalaAtribuida sala() {
  skirmara::protocolo::api::SalaAtribuida d;
  d.sala = "s1-00000000000000ff";
  d.modo = "casual";
  for (int i = 0; i < 6; ++i) {
    skirmara::protocolo::api::JogadorSala l;
    l.nome = "P" + std::to_string(i);
    l.equipa = i < 3 ? "laranja" : "azul";
    if (i < 2) {
      l.jid = i + 1;
      l.bilhete = skirmara::sala::sha256Hex(i == 0 ? "a" : "b");
    }
    d.jogadores.push_back(l);
  }
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  using namespace skirmara;
  using fuzz::verificar;
  sala::RegrasSala regras;
  regras.espera = 0;
  regras.contagem = 0;
  sala::Salas salas(sala::ConfigSalas{"s1", "x:1", 4, regras});
  salas.receber(protocolo::api::SalasNovas{{::sala()}}, 0);
  SaidaMuda a, b;
  const std::string id = "s1-00000000000000ff";
  double t = 0;
  salas.ligar(id, "a", a, t);
  salas.ligar(id, "b", b, t);
  salas.avancar(t);

  std::string_view resto(reinterpret_cast<const char*>(dados), tamanho);
  bool vez = false;
  while (!resto.empty()) {
    const auto fim = resto.find('\n');
    const std::string_view linha = resto.substr(0, fim);
    resto = fim == std::string_view::npos ? std::string_view() : resto.substr(fim + 1);
    if (!linha.empty() && linha[0] == '@') {
      const auto j = json::analisar(linha.substr(1));
      if (j)
        if (const auto at = protocolo::api::SalasNovas::de(*j); at.valor) salas.receber(*at.valor, t);
      continue;
    }
    vez = !vez;
    const sala::Sala* antes = salas.encontrar(id);
    std::vector<V2> posicoes;
    if (antes)
      for (const Soldado& s : antes->partida().soldados) posicoes.push_back(s.pos);
    salas.receber(id, vez ? a : b, linha, t);
    t += 1.0 / 60;
    salas.avancar(t);
    const sala::Sala* depois = salas.encontrar(id);
    if (!antes || !depois) continue;
    for (std::size_t i = 0; i < posicoes.size(); ++i) {
      const Soldado& s = depois->partida().soldados[i];
      verificar(std::isfinite(s.pos.x) && std::isfinite(s.pos.y));
      verificar(s.pos.x >= 0 && s.pos.x <= larguraArena && s.pos.y >= 0 && s.pos.y <= alturaArena);
      // One step at most (a respawn jumps; its soldier was dead before).
      const double d = std::hypot(s.pos.x - posicoes[i].x, s.pos.y - posicoes[i].y);
      verificar(d <= s.loadout.velocidade / 60 + raioSoldado + 1e-6 || s.vida == s.loadout.vidaMax);
    }
  }
  return 0;
}
