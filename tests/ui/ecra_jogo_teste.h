// The game screen on a page stack for the screen tests; the window stays hidden so frames only run when a
// test asks.
#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <QPushButton>
#include <nlohmann/json.hpp>

#include "logic/treino.h"
#include "rede/cliente_sala.h"
#include "support/sala_teste.h"
#include "support/sessao_teste.h"
#include "ui/app_shell.h"
#include "ui/ecras/ecra_jogo.h"
#include "ui/kit/dialogos.h"
#include "ui/kit/paginas.h"

namespace skirmara::teste {

struct Jogo {
  AmbienteSessao a;
  std::unique_ptr<SkirmaraApp> app;
  SalaTeste sala;
  EcraJogo* ecra = nullptr;

  Jogo() {
    a.criar();
    app = std::make_unique<SkirmaraApp>(*a.sessao);
    app->resize(1300, 760);
  }
  ~Jogo() { app.reset(); }

  EcraJogo& treino(bool tutorial = false) {
    ConfigTreino c;
    c.tutorial = tutorial;
    auto fonte = std::make_unique<FonteTreino>(c, std::nullopt);
    fonte->novaPartida();
    return abrir(std::move(fonte));
  }
  // A training match on one arena: the arena is drawn per match, so draw again until it is that one.
  EcraJogo& treinoNoMapa(int mapa) {
    auto fonte = std::make_unique<FonteTreino>(ConfigTreino{}, std::nullopt);
    fonte->novaPartida();
    for (int i = 0; i < 200 && fonte->partida().mapa() != mapa; ++i) fonte->novaPartida();
    return abrir(std::move(fonte));
  }
  EcraJogo& online(std::vector<nlohmann::json> roteiro) {
    for (const auto& m : roteiro) sala.roteiro.push_back(m.dump());
    return abrir(std::make_unique<FonteOnline>(sala.url(), QStringLiteral("casual"), a.relogio));
  }
  EcraJogo& abrir(std::unique_ptr<FonteJogo> fonte) {
    ecra = new EcraJogo(std::move(fonte), a.relogio);
    app->pilha()->empurrar(ecra);
    return *ecra;
  }
  Partida& p() { return ecra->fonte().partida(); }
  const FonteOnline& fo() { return dynamic_cast<const FonteOnline&>(ecra->fonte()); }

  kit::Dialogo* dialogo() {
    for (auto* d : ecra->findChildren<kit::Dialogo*>())
      if (!d->respondida()) return d;
    return nullptr;
  }
  void responder(const QString& texto) {
    for (auto* b : dialogo()->findChildren<QPushButton*>())
      if (b->text() == texto) return b->click();
    FAIL() << "no button " << texto.toStdString();
  }
};

}  // namespace skirmara::teste
