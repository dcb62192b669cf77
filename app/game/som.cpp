// Sound manager: preloaded effect pools with a per-name rate limit, one looping track, two stored switches.
#include "game/som.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/pasta_dados.h"
#include "platform/preferencias.h"
#include "platform/registo.h"
#include "platform/relogio.h"

namespace skirmara {

namespace {

const QString chaveEfeitos = QStringLiteral("som_efeitos");
const QString chaveMusica = QStringLiteral("som_musica");

// One name starts at most once per this many milliseconds.
constexpr qint64 intervaloMinimoMs = 35;

QString& raizGuardada() {
  static QString raiz;
  return raiz;
}

}  // namespace

const std::array<sons::Efeito, 21>& Som::banco() {
  return sons::efeitos;
}

Som::Som(Audio& audio, Relogio& relogio, Preferencias* prefs, QString pastaSons)
    : _audio(audio), _relogio(relogio), _prefs(prefs), _pasta(std::move(pastaSons)) {}

Som::~Som() = default;

Som& Som::eu() {
  // Never destroyed: its Qt players must not be torn down after the application object.
  static auto* som = new Som(Audio::qt(), Relogio::eu(), &Preferencias::eu(),
                             QDir(raizAssets()).filePath(QStringLiteral("sons")));
  return *som;
}

QString Som::raizAssets() {
  if (!raizGuardada().isEmpty()) return raizGuardada();
  return pastaAssets();
}

void Som::setRaizAssets(const QString& raiz) {
  raizGuardada() = raiz;
}

QString Som::_ficheiro(const QString& nome) const {
  return QDir(_pasta).filePath(nome + QStringLiteral(".wav"));
}

QCoro::Task<void> Som::iniciar() {
  if (!_iniciado) {
    _iniciado = true;
    _carregar();
  }
  co_return;
}

void Som::_carregar() {
  // Switches first; a failing store leaves the ones not yet read as they are.
  if (_prefs != nullptr) {
    try {
      _efeitosLigados = _prefs->booleano(chaveEfeitos).value_or(true);
      _musicaLigada = _prefs->booleano(chaveMusica).value_or(true);
    } catch (...) {
      registo::falha(registoJogo(), "sound switches read", std::current_exception());
    }
  }
  for (const sons::Efeito& som : banco()) {
    try {
      if (auto pool = _audio.carregarEfeito(_ficheiro(QString::fromLatin1(som.nome)), som.copias)) {
        _sons[QString::fromLatin1(som.nome)] = std::move(pool);
      }
    } catch (...) {
      // A sound that cannot be loaded simply stays silent.
      registo::falha(registoJogo(), "sound load", std::current_exception());
    }
  }
  _carregado = true;
}

void Som::setVolumes(Volumes volumes) {
  auto limitar = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1.0; };
  volumes = {limitar(volumes.geral), limitar(volumes.efeitos), limitar(volumes.musica)};
  if (volumes == _volumes) return;
  _volumes = volumes;
  if (!_leitor) return;
  try {
    _leitor->setVolume(_volumes.geral * _volumes.musica);
  } catch (...) {
    registo::falha(registoJogo(), "music volume", std::current_exception());
  }
}

void Som::tocar(const QString& nome, double volume) {
  // What is asked for is heard through the two levels; too quiet to hear is not played at all.
  volume *= _volumes.geral * _volumes.efeitos;
  if (!_efeitosLigados || !(volume > 0.02)) return;
  if (!_iniciado) {
    auto carga = iniciar();
    (void)carga;
  }
  const qint64 agora = _relogio.agoraMs();
  const auto ultimo = _ultimoToque.find(nome);
  if (ultimo != _ultimoToque.end() && agora - ultimo->second < intervaloMinimoMs) return;
  _ultimoToque[nome] = agora;
  const auto pool = _sons.find(nome);
  if (pool == _sons.end() || !pool->second) return;
  try {
    pool->second->tocar(std::clamp(volume, 0.0, 1.0));
  } catch (...) {
    registo::falha(registoJogo(), "sound play", std::current_exception());
  }
}

void Som::musica(std::optional<QString> nome) {
  if (nome == _atual && _leitor && _leitor->aTocar()) return;
  _atual = nome;
  try {
    if (!nome || !_musicaLigada) {
      if (_leitor) _leitor->parar();
      return;
    }
    if (!_leitor) {
      _leitor = _audio.criarLeitor();
      if (_leitor) _leitor->setVolume(_volumes.geral * _volumes.musica);
    }
    if (_leitor) _leitor->tocar(_ficheiro(*nome));
  } catch (...) {
    registo::falha(registoJogo(), "music", std::current_exception());
  }
}

void Som::definir(Definicoes definicoes) {
  if (definicoes.efeitos) _efeitosLigados = *definicoes.efeitos;
  if (definicoes.musica) {
    _musicaLigada = *definicoes.musica;
    if (_musicaLigada) {
      // The remembered track resumes; one already playing goes on undisturbed.
      if (_atual) musica(_atual);
    } else if (_leitor) {
      try {
        _leitor->parar();
      } catch (...) {
        registo::falha(registoJogo(), "music", std::current_exception());
      }
    }
  }
  if (_prefs != nullptr) {
    try {
      _prefs->setBooleano(chaveEfeitos, _efeitosLigados);
      _prefs->setBooleano(chaveMusica, _musicaLigada);
    } catch (...) {
      registo::falha(registoJogo(), "sound switches write", std::current_exception());
    }
  }
}

}  // namespace skirmara
