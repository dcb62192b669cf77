// Qt Multimedia back end: QSoundEffect copies per effect, QMediaPlayer with QAudioOutput for music.
#include "platform/audio.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace skirmara {

namespace {

class PoolQt final : public PoolEfeito {
 public:
  PoolQt(const QUrl& fonte, int copias) {
    for (int i = 0; i < std::max(copias, 1); ++i) {
      auto copia = std::make_unique<QSoundEffect>();
      copia->setSource(fonte);
      _copias.push_back(std::move(copia));
    }
  }

  void tocar(double volume) override {
    // A free copy if there is one; otherwise the one started longest ago is cut short.
    QSoundEffect* escolhida = nullptr;
    for (const auto& copia : _copias) {
      if (!copia->isPlaying()) {
        escolhida = copia.get();
        break;
      }
    }
    if (escolhida == nullptr) {
      escolhida = _copias[_proxima % _copias.size()].get();
      escolhida->stop();
    }
    _proxima = (_proxima + 1) % _copias.size();
    if (escolhida->status() == QSoundEffect::Error) return;
    escolhida->setVolume(static_cast<float>(volume));
    escolhida->play();
  }

 private:
  std::vector<std::unique_ptr<QSoundEffect>> _copias;
  std::size_t _proxima = 0;
};

class LeitorQt final : public LeitorMusica {
 public:
  LeitorQt() {
    _leitor.setAudioOutput(&_saida);
    _leitor.setLoops(QMediaPlayer::Infinite);
  }

  void tocar(const QString& ficheiro) override {
    const QFileInfo info(ficheiro);
    if (!info.isFile() || !info.isReadable()) {
      parar();
      return;
    }
    const QUrl fonte = QUrl::fromLocalFile(info.absoluteFilePath());
    if (_leitor.source() != fonte) _leitor.setSource(fonte);
    _leitor.setLoops(QMediaPlayer::Infinite);
    _leitor.play();
  }

  void parar() override { _leitor.stop(); }
  bool aTocar() const override { return _leitor.playbackState() == QMediaPlayer::PlayingState; }
  void setVolume(double volume) override { _saida.setVolume(static_cast<float>(volume)); }

 private:
  QAudioOutput _saida;
  QMediaPlayer _leitor;
};

class AudioQt final : public Audio {
 public:
  std::unique_ptr<PoolEfeito> carregarEfeito(const QString& ficheiro, int copias) override {
    if (!_haSaida()) return nullptr;
    const QFileInfo info(ficheiro);
    if (!info.isFile() || !info.isReadable() || info.size() <= 44) return nullptr;
    return std::make_unique<PoolQt>(QUrl::fromLocalFile(info.absoluteFilePath()), copias);
  }
  std::unique_ptr<LeitorMusica> criarLeitor() override {
    if (!_haSaida()) return nullptr;
    return std::make_unique<LeitorQt>();
  }

 private:
  // A machine without an audio output stays silent without building players that would each complain.
  bool _haSaida() {
    if (!_saida) _saida = !QMediaDevices::audioOutputs().isEmpty();
    return *_saida;
  }
  std::optional<bool> _saida;
};

}  // namespace

Audio& Audio::qt() {
  // Kept to the end of the process: its players must not outlive the application object's teardown order.
  static auto* audio = new AudioQt;
  return *audio;
}

}  // namespace skirmara
