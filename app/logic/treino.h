// Training matches against bots: their configuration, set-up and match source.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "logic/catalogo.h"
#include "logic/cosmeticos.h"
#include "logic/fonte.h"
#include "logic/partida.h"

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

  // Builds a fresh match from the configuration, replacing the previous one.
  void novaPartida();

  const ConfigTreino& config() const { return _config; }
  const InfoPartida& info() const;

  Partida& partida() override;
  Fase fase() const override { return Fase::jogo; }
  int contagem() const override { return 0; }
  std::string rotuloModo() const override;
  void update(double dt) override;
  void fechar() override {}

 private:
  ConfigTreino _config;
  std::optional<Cosmetico> _cos;
  std::optional<InfoPartida> _info;
  std::optional<Partida> _partida;
  std::optional<Aleatorio> _sementes;  // seeded sources draw each match's seed from it
};

}  // namespace skirmara
