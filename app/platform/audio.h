// The audio back end: pools of preloaded effect players and one looping music player.
// A missing file or no audio device means silence, never an error.
#pragma once

#include <memory>

#include <QString>

namespace skirmara {

// Several copies of one short sound, so the same effect can overlap itself.
class PoolEfeito {
 public:
  virtual ~PoolEfeito() = default;
  // Starts one free copy (or the oldest one again) at volume 0..1.
  virtual void tocar(double volume) = 0;
};

// One streamed player that loops its track.
class LeitorMusica {
 public:
  virtual ~LeitorMusica() = default;
  virtual void tocar(const QString& ficheiro) = 0;
  virtual void parar() = 0;
  virtual bool aTocar() const = 0;
  // 0..1, kept across tracks.
  virtual void setVolume(double /*volume*/) {}
};

class Audio {
 public:
  virtual ~Audio() = default;
  // A pool of `copias` players preloaded from `ficheiro`; null when the file cannot be used.
  virtual std::unique_ptr<PoolEfeito> carregarEfeito(const QString& ficheiro, int copias) = 0;
  virtual std::unique_ptr<LeitorMusica> criarLeitor() = 0;

  // The Qt Multimedia back end of the process.
  static Audio& qt();
};

}  // namespace skirmara
