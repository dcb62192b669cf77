// The process-wide sound manager: the effect bank, one looping music track and the two switches.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>
#include <QString>
#include <QtGlobal>

#include "game/nomes_sons.h"
#include "platform/audio.h"

namespace skirmara {

class Preferencias;
class Relogio;

class Som {
 public:
  // prefs may be null: the switches then stay on and nothing is stored.
  Som(Audio& audio, Relogio& relogio, Preferencias* prefs, QString pastaSons);
  ~Som();
  Som(const Som&) = delete;
  Som& operator=(const Som&) = delete;

  // The instance of the process, with the Qt back end and the assets under raizAssets().
  static Som& eu();
  // Folder holding "sons/"; by default the data dir next to the module or the program.
  static QString raizAssets();
  static void setRaizAssets(const QString& raiz);

  // Loads the bank once (started by the first call); every call completes when it is done.
  QCoro::Task<void> iniciar();
  bool carregado() const { return _carregado; }

  // Plays one effect at volume 0..1; returns at once.
  void tocar(const QString& nome, double volume);
  // Switches to the looping track, or stops the music when none.
  void musica(std::optional<QString> nome);

  struct Definicoes {
    std::optional<bool> efeitos = std::nullopt;
    std::optional<bool> musica = std::nullopt;
  };
  // Changes one or both switches and stores them.
  void definir(Definicoes definicoes);

  // Levels 0..1 under the switches: effects play at their own volume times geral times efeitos, the music
  // at geral times musica.
  struct Volumes {
    double geral = 1;
    double efeitos = 1;
    double musica = 1;
    bool operator==(const Volumes&) const = default;
  };
  void setVolumes(Volumes volumes);
  const Volumes& volumes() const { return _volumes; }

  bool efeitosLigados() const { return _efeitosLigados; }
  bool musicaLigada() const { return _musicaLigada; }
  void setEfeitosLigados(bool ligado) { definir({.efeitos = ligado}); }
  void setMusicaLigada(bool ligado) { definir({.musica = ligado}); }

  // The track last asked for, remembered even while music is off.
  const std::optional<QString>& atual() const { return _atual; }

  // The effect bank in loading order.
  static const std::array<sons::Efeito, 21>& banco();

 private:
  void _carregar();
  QString _ficheiro(const QString& nome) const;

  Audio& _audio;
  Relogio& _relogio;
  Preferencias* _prefs;
  QString _pasta;
  Volumes _volumes;
  bool _efeitosLigados = true;
  bool _musicaLigada = true;
  std::map<QString, std::unique_ptr<PoolEfeito>> _sons;
  std::map<QString, qint64> _ultimoToque;
  std::unique_ptr<LeitorMusica> _leitor;
  std::optional<QString> _atual;
  bool _iniciado = false;
  bool _carregado = false;
};

}  // namespace skirmara
