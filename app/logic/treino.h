// Training matches against bots: their configuration, set-up and match source.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "logic/catalogo.h"
#include "logic/cosmeticos.h"
#include "logic/fonte.h"
#include "logic/partida.h"
#include "logic/replay.h"

namespace skirmara {

struct ConfigTreino {
  Modo modo = Modo::casual;
  Equipamento equipamento;
  double fator = 1;
  bool tutorial = false;
};

struct InfoPartida {
  Modo modo = Modo::casual;
  double poderLaranja = 0;
  double poderAzul = 0;
  double vantagem = 1;
};

namespace treino {
std::pair<InfoPartida, Partida> criarPartidaTreino(const ConfigTreino& config);
// The same with every draw (bots' gear, the match) from this seed: equal seeds build equal matches.
std::pair<InfoPartida, Partida> criarPartidaTreino(const ConfigTreino& config, std::uint64_t semente);
}  // namespace treino

class FonteTreino : public FonteJogo {
 public:
  FonteTreino(ConfigTreino config, std::optional<Cosmetico> cos);
  // Seeded: the matches it builds, one after another, are the same on every run.
  FonteTreino(ConfigTreino config, std::optional<Cosmetico> cos, std::uint64_t semente);

  // Builds a fresh match from the configuration, replacing the previous one (whose replay is handed over
  // first, if it is being recorded).
  void novaPartida();
  // From the next match on, each match is recorded and handed to `guardar` once it ends, is replaced or the
  // source is closed. `guardar` must not throw.
  void gravar(std::string versaoJogo, std::function<void(const Replay&)> guardar);

  const ConfigTreino& config() const { return _config; }
  const InfoPartida& info() const;

  Partida& partida() override;
  Fase fase() const override { return Fase::jogo; }
  int contagem() const override { return 0; }
  std::string rotuloModo() const override;
  void update(double dt) override;
  void fechar() override { _entregar(); }

 private:
  void _entregar();

  ConfigTreino _config;
  std::optional<Cosmetico> _cos;
  std::optional<InfoPartida> _info;
  std::optional<Partida> _partida;
  // Each match's seed is drawn from it; unseeded sources seed it from the system's entropy, so every
  // match can be replayed from its seed.
  Aleatorio _sementes;
  std::string _versaoJogo;
  std::function<void(const Replay&)> _guardar;
  std::optional<GravadorReplay> _gravador;
};

}  // namespace skirmara
