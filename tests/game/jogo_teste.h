// Fixture of the match-view tests: a hand-driven match source, a recording sound back end, a game object.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/skirmara_game.h"
#include "support/audio_falso.h"
#include "support/partida_acesso.h"
#include "support/relogio_falso.h"

namespace skirmara::teste {

// A match source that runs no rules of its own: a test changes the match, phase or countdown
// directly and the next frame sees the result.
class FonteFalsa final : public FonteJogo {
 public:
  Partida p = PartidaAcesso::vazia();
  Fase faseAtual = Fase::jogo;
  int contagemAtual = 0;
  // Optional per-frame script; while it is empty, update leaves the match untouched.
  std::function<void(Partida&, double)> passo;
  int fechos = 0;

  Partida& partida() override { return p; }
  Fase fase() const override { return faseAtual; }
  int contagem() const override { return contagemAtual; }
  std::string rotuloModo() const override { return "test"; }
  void update(double dt) override {
    if (passo) passo(p, dt);
  }
  void fechar() override { ++fechos; }
};

// Member order matters: members are built in declaration order, and som is built from audio and
// relogio, then jogo from fonte and som.
struct JogoTeste {
  AudioFalso audio;
  RelogioFalso relogio;
  Som som{audio, relogio, nullptr, QStringLiteral("sons")};
  FonteFalsa fonte;
  SkirmaraGame jogo{fonte, som};

  JogoTeste() { jogo.setSize(QSizeF(1300, 760)); }

  Partida& p() { return fonte.p; }
  Soldado& juntar(Equipa e, V2 pos, bool humano = false) {
    Soldado& s = PartidaAcesso::juntar(fonte.p, e, pos);
    s.humano = humano;
    return s;
  }
  // The returned pointer is the one in the match's list, so a test can move the bullet afterwards.
  // An owner outside the soldier list, such as 42 or -1, is kept but gives an orange bullet.
  std::shared_ptr<Bala> bala(int dono, V2 pos, V2 vel = {900, 0}) {
    auto b = std::make_shared<Bala>();
    b->dono = dono;
    b->pos = pos;
    b->vel = vel;
    b->equipa = dono >= 0 && static_cast<std::size_t>(dono) < fonte.p.soldados.size()
                    ? fonte.p.soldados[static_cast<std::size_t>(dono)].equipa
                    : Equipa::laranja;
    fonte.p.balas.push_back(b);
    return b;
  }
  // One frame; the sound clock moves on far enough that no rate limit hides a sound.
  void frame(double dt = 1.0 / 60) {
    relogio.avancar(1000);
    jogo.update(dt);
  }
  // Names of the sounds started since the last call.
  std::vector<QString> sons() {
    // Each call moves the mark to the end of the log: with 5 names seen and 7 logged, it returns
    // the last 2. The min keeps the start iterator in range should the log be shorter than the
    // mark.
    std::vector<QString> n = audio.nomesTocados();
    std::vector<QString> novos(n.begin() + static_cast<long>(std::min(_vistos, n.size())), n.end());
    _vistos = n.size();
    return novos;
  }
  // Searches from the newest sound back and leaves the mark of sons() alone; -1 means the sound
  // was never started.
  double volume(const QString& nome) const {
    for (auto it = audio.toques.rbegin(); it != audio.toques.rend(); ++it)
      if (it->ficheiro == nome + QStringLiteral(".wav")) return it->volume;
    return -1;
  }
  std::size_t particulas(TipoParticula t) {
    const auto& ps = jogo.efeitos().particulas;
    return static_cast<std::size_t>(
        std::count_if(ps.begin(), ps.end(), [t](const Particula& x) { return x.tipo == t; }));
  }

 private:
  std::size_t _vistos = 0;
};

}  // namespace skirmara::teste
