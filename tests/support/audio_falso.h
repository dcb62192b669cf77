// An audio back end that plays nothing and records every request, for sound-manager tests.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include <QString>

#include "platform/audio.h"

namespace skirmara::teste {

class AudioFalso final : public Audio {
 public:
  struct Toque {
    QString ficheiro;
    double volume;
  };

  std::unique_ptr<PoolEfeito> carregarEfeito(const QString& ficheiro, int copias) override;
  std::unique_ptr<LeitorMusica> criarLeitor() override;

  // Files whose loading fails, by file name without folder ("dano.wav").
  std::set<QString> emFalta;

  std::vector<std::pair<QString, int>> carregados;  // file name, copies
  std::vector<Toque> toques;                        // effect starts, file name and volume
  std::vector<QString> musicas;                     // music starts, file name
  int paragens = 0;                                 // music stops
  int leitoresCriados = 0;
  bool aTocar = false;      // the music player's state
  QString faixa;            // file name of the track playing or last played
  double volumeMusica = 1;  // the music player's volume

  // The names of the effects started, without ".wav".
  std::vector<QString> nomesTocados() const;
};

}  // namespace skirmara::teste
