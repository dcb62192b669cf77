// A seeded, scripted training match in full gear, shared by the picture tool and the render benchmark.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <QSet>

#include "game/skirmara_game.h"
#include "logic/catalogo.h"
#include "logic/treino.h"
#include "platform/audio.h"

namespace skirmara::cena {

// Plays nothing: pictures and timings need no sound device.
class AudioMudo final : public Audio {
 public:
  std::unique_ptr<PoolEfeito> carregarEfeito(const QString&, int) override { return nullptr; }
  std::unique_ptr<LeitorMusica> criarLeitor() override {
    struct Mudo final : LeitorMusica {
      void tocar(const QString&) override { aTocar_ = true; }
      void parar() override { aTocar_ = false; }
      bool aTocar() const override { return aTocar_; }
      bool aTocar_ = false;
    };
    return std::make_unique<Mudo>();
  }
};

// Soldier k's gear: every slot filled, classes, weapons, weights and rarities varied.
inline Equipamento equipamento(int k) {
  Equipamento eq;
  auto por = [&eq](const char* lugar, int id) {
    if (const Carta* c = catalogo::carta(id)) eq.itens[lugar] = ItemEq{*c, 1};
  };
  const int classe = k % 3 + 1;
  const int arma = k % 6 + 1;
  por("personagem", 100000 + 1000 * classe + 1 + (k * 5) % 13);
  por("arma", 200000 + 1000 * arma + 1 + (k * 3) % 8);
  const char* lugares[] = {"helmet", "vest", "armour", "pants", "boots"};
  for (int s = 1; s <= 5; ++s) {
    const int peso = (k + s) % 3 + 1;
    const int raridade = 1 + (k * 4 + s * 3) % 13;
    por(lugares[s - 1], 300000 + 1000 * s + 100 * peso + raridade);
  }
  return eq;
}

inline Cosmetico cosmetico(int k) {
  Cosmetico c;
  c.roupa = (k * 5 + 2) % 16;
  c.rasto = (k * 3 + 4) % 16;
  c.corpo = (k * 7 + 3) % 16;
  static const char hex[] = "0123456789abcdef";
  std::string b(96, '0');
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 12; ++j) {
      // Three bands with a diagonal stripe: a flag, not noise.
      const int banda = i < 3 ? (k + 1) % 16 : i < 5 ? (k * 3 + 8) % 16 : (k * 7 + 5) % 16;
      const int cor = (j - i + 12) % 12 < 2 ? 15 : banda;
      b[(static_cast<std::size_t>(i) * 12) + static_cast<std::size_t>(j)] = hex[cor];
    }
  c.bandeira = b;
  return c;
}

inline std::unique_ptr<FonteTreino> fonteTreino(int mapa, std::uint64_t semente) {
  ConfigTreino config;
  config.equipamento = equipamento(0);
  auto fonte = std::make_unique<FonteTreino>(config, cosmetico(0), semente);
  fonte->novaPartida();
  Partida& p = fonte->partida();
  p.setMapa(mapa);
  for (std::size_t k = 0; k < p.soldados.size(); ++k) {
    Soldado& s = p.soldados[k];
    const Equipamento eq = equipamento(static_cast<int>(k));
    std::map<std::string, int> ids;
    for (const auto& [lugar, item] : eq.validos()) ids[lugar] = item.carta.id;
    s.aparencia = Aparencia::deIds(ids);
    s.loadout = eq.loadout();
    s.vida = s.loadout.vidaMax;
    s.cos = cosmetico(static_cast<int>(k));
    if (k == 1 || k == 4) s.cla = "AXE";
    // Spawn points are fixed so each arena's picture shows the same line-up.
    const int i = static_cast<int>(k % 3);
    s.pos = Partida::colidirPos(V2{s.equipa == Equipa::laranja ? 170.0 : 2230.0, 540.0 + 200 * i}, p.paredes);
  }
  return fonte;
}

// The local player's hands: aim at the nearest living enemy, fire, close in when far.
inline void pilotar(SkirmaraGame& jogo) {
  Partida& p = jogo.partida();
  const Soldado* eu = p.jogador();
  QSet<int> teclas;
  jogo.ratoPremido = false;
  if (eu && eu->vida > 0) {
    const Soldado* alvo = nullptr;
    double melhor = 1e18;
    for (const Soldado& s : p.soldados) {
      if (s.equipa == eu->equipa || s.vida <= 0) continue;
      const double d = std::hypot(s.pos.x - eu->pos.x, s.pos.y - eu->pos.y);
      if (d < melhor) melhor = d, alvo = &s;
    }
    if (alvo) {
      const double w = jogo.size().width(), h = jogo.size().height();
      const V2 c = jogo.camara();
      const double z = jogo.zoom();
      jogo.rato = V2{w / 2 + (alvo->pos.x - c.x) * z, h / 2 + (alvo->pos.y - c.y) * z};
      jogo.ratoPremido = melhor < 700;
      if (melhor > 320) {
        const double dx = alvo->pos.x - eu->pos.x, dy = alvo->pos.y - eu->pos.y;
        if (dx > 40) teclas.insert(Qt::Key_D);
        if (dx < -40) teclas.insert(Qt::Key_A);
        if (dy > 40) teclas.insert(Qt::Key_S);
        if (dy < -40) teclas.insert(Qt::Key_W);
      }
    }
  }
  jogo.setTeclas(teclas);
}

// Runs the match for `segundos` at 60 frames a second with the player scripted.
inline void avancar(SkirmaraGame& jogo, double segundos, double passo = 1.0 / 60) {
  for (double t = 0; t < segundos; t += passo) {
    pilotar(jogo);
    jogo.update(passo);
  }
}

// Tops the effects up to a heavy moment: particles near their cap, corpses, numbers, red flash, a banner.
inline void agitar(SkirmaraGame& jogo) {
  Partida& p = jogo.partida();
  Efeitos& e = jogo.efeitos();
  int k = 0;
  while (e.particulas.size() < 660 && k < 1000) {
    const Soldado& s = p.soldados[static_cast<std::size_t>(k % p.soldados.size())];
    const V2 ponto = s.pos + V2{std::cos(k * 0.7) * 60, std::sin(k * 1.3) * 60};
    if (k % 3 == 0)
      e.impactoParede(ponto, V2{1, 0}.rot(k));
    else if (k % 3 == 1)
      e.acerto(ponto, QColor::fromRgba(0xFFFFC266));
    else
      e.tiro(pontaArma(s), s.dir, s.aparencia.arma);
    ++k;
  }
  for (int i = 0; i < 4; ++i) {
    Soldado morto = p.soldados[static_cast<std::size_t>(i)];
    morto.pos = morto.pos + V2{80.0 + 30 * i, 60.0 - 40 * i};
    e.morte(morto, corEquipa(morto.equipa), QColor::fromRgba(0xFF55663F), i & 3);
  }
  for (int i = 0; i < 12; ++i) {
    const Soldado& s = p.soldados[static_cast<std::size_t>(i % p.soldados.size())];
    e.dano(s.pos, i % 4 == 0, 7 + 3 * i);
  }
  e.vermelho = std::max(e.vermelho, 0.8);
  e.tremor = std::max(e.tremor, 3.0);
  e.anunciar(QStringLiteral("TRIPLE KILL"), QColor::fromRgba(0xFFF1D27A));
  e.update(0.2);  // the banner past its pop-in, the particles spread a little
}

}  // namespace skirmara::cena
