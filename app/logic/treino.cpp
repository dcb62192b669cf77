// Training matches: five bots balanced against the player, and the local match source that runs them.
#include "logic/treino.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "logic/aleatorio.h"
#include "logic/emparelhamento.h"

namespace skirmara {
namespace {

// Locale-independent: the UI toolkit may switch the C locale to one with a decimal comma.
std::string umaDecimal(double x) {
  if (x == 0) x = 0;  // no "-0.0"
  std::array<char, 64> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, 1);
  return res.ec == std::errc{} ? std::string(buf.data(), res.ptr) : "0.0";
}

std::map<std::string, int> idsValidos(const Equipamento& eq) {
  std::map<std::string, int> ids;
  for (const auto& [lugar, item] : eq.validos()) ids.emplace(lugar, item.carta.id);
  return ids;
}

std::pair<InfoPartida, Partida> montar(const ConfigTreino& config, std::optional<std::uint64_t> semente) {
  // Set-up only; the match keeps its own source (seeded from a second value, so the streams differ).
  Aleatorio aleatorio = semente ? Aleatorio(*semente) : Aleatorio();
  std::vector<JogadorFila> jogadores;
  jogadores.push_back({"You", config.equipamento});
  for (JogadorFila& bot : emparelhamento::botsParecidos(config.equipamento, aleatorio)) {
    jogadores.push_back(std::move(bot));
  }
  auto [minha, outra] = emparelhamento::dividirEquipas(jogadores, &jogadores[0]);

  // The player leads the orange list. The split keeps list order and always holds the player, who comes
  // first in the list, so the player is minha[0] and the rest follow as found.
  std::vector<JogadorFila> laranja{jogadores[0]};
  for (std::size_t i = 1; i < minha.size(); ++i) laranja.push_back(std::move(minha[i]));
  std::vector<JogadorFila> azul = std::move(outra);

  auto entradas = [&](const std::vector<JogadorFila>& lista) {
    std::vector<Entrada> e;
    e.reserve(lista.size());
    for (const JogadorFila& p : lista) e.push_back({p.equipamento.loadout(config.fator), p.nome});
    return e;
  };
  Partida partida = semente ? Partida(entradas(laranja), entradas(azul), *semente ^ 0x9E3779B97F4A7C15ull)
                            : Partida(entradas(laranja), entradas(azul));

  std::size_t k = 0;
  for (const std::vector<JogadorFila>* lista : {&laranja, &azul}) {
    for (const JogadorFila& p : *lista) {
      if (k < partida.soldados.size())
        partida.soldados[k].aparencia = Aparencia::deIds(idsValidos(p.equipamento));
      ++k;
    }
  }
  partida.tutorial = config.tutorial;

  InfoPartida info;
  info.modo = config.modo;
  for (const JogadorFila& p : laranja) info.poderLaranja += p.poder();
  for (const JogadorFila& p : azul) info.poderAzul += p.poder();
  info.vantagem = config.fator;
  return {info, std::move(partida)};
}

}  // namespace

namespace treino {

std::pair<InfoPartida, Partida> criarPartidaTreino(const ConfigTreino& config) {
  return montar(config, std::nullopt);
}

std::pair<InfoPartida, Partida> criarPartidaTreino(const ConfigTreino& config, std::uint64_t semente) {
  return montar(config, semente);
}

}  // namespace treino

FonteTreino::FonteTreino(ConfigTreino config, std::optional<Cosmetico> cos)
    : _config(std::move(config)), _cos(std::move(cos)) {}

FonteTreino::FonteTreino(ConfigTreino config, std::optional<Cosmetico> cos, std::uint64_t semente)
    : _config(std::move(config)), _cos(std::move(cos)), _sementes(semente) {}

void FonteTreino::novaPartida() {
  _entregar();
  auto [info, partida] =
      treino::criarPartidaTreino(_config, static_cast<std::uint64_t>(_sementes.nextInt(1 << 30)));
  _info = info;
  _partida.reset();
  _partida.emplace(std::move(partida));
  if (Soldado* eu = _partida->jogador()) eu->cos = _cos;
  if (_guardar) {
    const auto agora =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    _gravador.emplace(*_partida, _config.modo, _versaoJogo, static_cast<std::int64_t>(agora.count()));
  }
}

void FonteTreino::gravar(std::string versaoJogo, std::function<void(const Replay&)> guardar) {
  _versaoJogo = std::move(versaoJogo);
  _guardar = std::move(guardar);
}

void FonteTreino::_entregar() {
  if (!_gravador) return;
  GravadorReplay g = std::move(*_gravador);
  _gravador.reset();
  // A match left before its first step holds nothing to watch.
  if (g.passos() > 0 && _guardar) _guardar(g.replay());
}

const InfoPartida& FonteTreino::info() const {
  if (!_info) throw std::logic_error("FonteTreino::info before novaPartida");
  return *_info;
}

Partida& FonteTreino::partida() {
  if (!_partida) throw std::logic_error("FonteTreino::partida before novaPartida");
  return *_partida;
}

std::string FonteTreino::rotuloModo() const {
  const InfoPartida& i = info();
  if (i.modo == Modo::competitivo) {
    return "Training \u00b7 Competitive \u00b7 advantages " + std::to_string(std::lround(i.vantagem * 100)) +
           "%";
  }
  return "Training \u00b7 Casual \u00b7 power " + umaDecimal(i.poderLaranja) + " vs " +
         umaDecimal(i.poderAzul);
}

void FonteTreino::update(double dt) {
  // The player's soldier reads the match's input fields itself.
  Partida& p = partida();
  const bool gravar = _gravador && p.estado == EstadoPartida::aJogar;
  if (gravar) _gravador->antesDoPasso(p, dt);
  p.update(dt);
  if (!gravar) return;
  _gravador->depoisDoPasso(p);
  if (p.estado == EstadoPartida::terminada) _entregar();
}

}  // namespace skirmara
