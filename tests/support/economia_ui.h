// The inventory and market screens on top of the menu, on a session against the test lobby's economy.
#pragma once

#include <memory>

#include <QLabel>
#include <QPushButton>

#include "support/lobby_economia.h"
#include "support/sessao_teste.h"
#include "ui/app_shell.h"
#include "ui/kit_avisos.h"
#include "ui/kit_dialogos.h"
#include "ui/kit_folha.h"
#include "ui/kit_paginas.h"

namespace skirmara::teste {

struct AmbienteEconomia {
  AmbienteSessao a;
  LobbyEconomia eco{a.lobby};
  std::unique_ptr<SkirmaraApp> app;

  AmbienteEconomia() {
    a.criar();
    app = std::make_unique<SkirmaraApp>(*a.sessao);
    app->resize(900, 800);
    app->show();
  }
  ~AmbienteEconomia() { app.reset(); }

  bool ligar() { return a.arrancarLigado(); }
  qint64 agora() const { return a.relogio.paredeMs(); }
  template <class E>
  E* abrir(E* ecra) {
    app->pilha()->empurrar(ecra);
    return ecra;
  }

  // The open layer of a kind (answered ones may linger hidden until their deferred deletion).
  template <class T>
  T* aberto() {
    T* d = nullptr;
    esperarAte([&] {
      for (auto* x : app->findChildren<T*>())
        if (x->isVisible() && !x->respondida()) d = x;
      return d != nullptr;
    });
    return d;
  }
  QString avisoAtual(QWidget* contexto) {
    auto* av = kit::Avisos::de(contexto);
    return av ? av->atual() : QString();
  }
  // Every request to this path as the peer got it.
  std::vector<PedidoGravado> pedidos(const char* caminho) const {
    return a.lobby.pedidosPara(QString::fromLatin1(caminho));
  }
};

inline QPushButton* botaoComTexto(QWidget* raiz, const QString& texto) {
  for (auto* b : raiz->findChildren<QPushButton*>())
    if (b->text() == texto && b->isVisible()) return b;
  return nullptr;
}

inline void pausa(int ms = 30) {
  esperarAte([] { return false; }, ms);
}

}  // namespace skirmara::teste
