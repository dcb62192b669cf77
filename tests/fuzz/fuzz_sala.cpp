// Feeds room frames (one per line) to a fresh online source after a valid description,
// stepping the mirror after each, so snapshots, events and the frame step all see hostile input.
#include <QCoreApplication>
#include <QUrl>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_comum.h"
#include "rede/cliente_sala.h"
#include "support/relogio_falso.h"

namespace {

const char* const descricao =
    R"({"t":"ini","eu":0,"mapa":1,"fase":"jogo","jogadores":[)"
    R"({"id":0,"equipa":"laranja","nome":"A","vidaMax":100,"velocidade":230,"poder":3},)"
    R"({"id":1,"equipa":"laranja","nome":"B","vidaMax":100,"velocidade":230},)"
    R"({"id":2,"equipa":"laranja","nome":"C","vidaMax":100,"velocidade":230},)"
    R"({"id":3,"equipa":"azul","nome":"D","vidaMax":100,"velocidade":230},)"
    R"({"id":4,"equipa":"azul","nome":"E","vidaMax":100,"velocidade":230},)"
    R"({"id":5,"equipa":"azul","nome":"F","vidaMax":100,"velocidade":230}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  using namespace skirmara;
  using fuzz::verificar;
  static teste::RelogioFalso relogio;
  // Nothing listens on port 9 here, and no event is processed: the socket never matters.
  FonteOnline fonte(QUrl(QStringLiteral("ws://127.0.0.1:9/sala/f?b=x")), QStringLiteral("casual"), relogio);
  fonte.mensagem(descricao);
  fonte.partida().movimento = {0.7, -0.7};
  fonte.partida().mira = V2{1, 0.5};

  std::string_view resto(reinterpret_cast<const char*>(dados), tamanho);
  while (!resto.empty()) {
    const auto fim = resto.find('\n');
    const std::string_view linha = resto.substr(0, fim);
    resto = fim == std::string_view::npos ? std::string_view() : resto.substr(fim + 1);
    fonte.mensagem(linha);
    fonte.update(1.0 / 60);

    const Partida& p = fonte.partida();
    verificar(p.soldados.size() <= EspelhoSala::maxSoldados);
    verificar(p.balas.size() <= EspelhoSala::maxBalas + 1);
    verificar(p.mapa() >= 0 && p.mapa() <= 2);
    for (std::size_t i = 0; i < p.soldados.size(); ++i) {
      const Soldado& s = p.soldados[i];
      verificar(s.id == static_cast<int>(i));
      verificar(std::isfinite(s.pos.x) && std::isfinite(s.pos.y));
    }
    for (const auto& b : p.balas) verificar(b->dono >= 0 && b->dono < static_cast<int>(p.soldados.size()));
    verificar(fonte.contagem() >= 0 && fonte.contagem() <= 9);
    (void)fonte.rotuloModo();
  }
  return 0;
}
