// Recording audio back end: each pool and the player report back to the owning fake.
#include "support/audio_falso.h"

#include <QFileInfo>

namespace skirmara::teste {

namespace {

// Pools and players keep no record of their own: they write each call into the public fields of
// the AudioFalso that made them. It must therefore outlive them, and players made by the same fake
// share one playing state, track and volume.
class PoolFalsa final : public PoolEfeito {
 public:
  PoolFalsa(AudioFalso& dono, QString nome) : _dono(dono), _nome(std::move(nome)) {}
  void tocar(double volume) override { _dono.toques.push_back({_nome, volume}); }

 private:
  AudioFalso& _dono;
  QString _nome;
};

class LeitorFalso final : public LeitorMusica {
 public:
  explicit LeitorFalso(AudioFalso& dono) : _dono(dono) {}
  void tocar(const QString& ficheiro) override {
    const QString nome = QFileInfo(ficheiro).fileName();
    _dono.musicas.push_back(nome);
    _dono.faixa = nome;
    _dono.aTocar = true;
  }
  // Counts a stop even when nothing was playing, and leaves `faixa` so a test can still see the
  // last track.
  void parar() override {
    ++_dono.paragens;
    _dono.aTocar = false;
  }
  bool aTocar() const override { return _dono.aTocar; }
  void setVolume(double volume) override { _dono.volumeMusica = volume; }

 private:
  AudioFalso& _dono;
};

}  // namespace

std::unique_ptr<PoolEfeito> AudioFalso::carregarEfeito(const QString& ficheiro, int copias) {
  const QString nome = QFileInfo(ficheiro).fileName();
  // A failed load returns before the recording below, so `carregados` lists successful loads only.
  if (emFalta.contains(nome)) return nullptr;
  carregados.emplace_back(nome, copias);
  return std::make_unique<PoolFalsa>(*this, nome);
}

std::unique_ptr<LeitorMusica> AudioFalso::criarLeitor() {
  ++leitoresCriados;
  return std::make_unique<LeitorFalso>(*this);
}

std::vector<QString> AudioFalso::nomesTocados() const {
  std::vector<QString> nomes;
  // Only the last suffix is dropped: "dano.wav" gives "dano".
  for (const Toque& t : toques) nomes.push_back(QFileInfo(t.ficheiro).completeBaseName());
  return nomes;
}

}  // namespace skirmara::teste
