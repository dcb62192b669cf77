// The clan screen on a page stack in a shown, active window, on a started session against the clan lobby.
// The player is Falcon (7); Wolves (1) has Boss (9, its leader), Falcon and Raven (11, muted).
#pragma once

#include <memory>

#include <gtest/gtest.h>
#include <QWidget>

#include "support/lobby_cla.h"
#include "support/sessao_teste.h"
#include "ui/ecras/ecra_cla.h"
#include "ui/kit/carga.h"
#include "ui/kit/paginas.h"

namespace skirmara::teste {

struct CenaCla {
  AmbienteSessao amb;
  LobbyCla* clas = new LobbyCla(amb.lobby);
  std::unique_ptr<QWidget> janela = std::make_unique<QWidget>();
  kit::PilhaPaginas* pilha = new kit::PilhaPaginas(janela.get());
  EcraCla* ecra = nullptr;

  CenaCla() {
    LobbyCla::Cla lobos{1, "Wolves", "WLF", 30, true, "K7Q2", 9, {}, 0};
    lobos.membros = {{9, "Boss", false, true, 40, 300},
                     {7, "Falcon", false, true, 12, 80},
                     {11, "Raven", true, false, 3, 9}};
    clas->clas = {lobos};
    janela->resize(900, 600);
    pilha->resize(900, 600);
    janela->show();
    janela->activateWindow();
  }
  void arrancar() {
    ASSERT_TRUE(amb.arrancarLigado());
    ASSERT_TRUE(esperarAte([&] { return amb.sessao->perfil().has_value(); }));
  }
  // Opens the screen and waits until its first load has shown (huge answers take longer under sanitizers).
  void abrir() {
    ecra = new EcraCla(*amb.sessao);
    pilha->empurrar(ecra);
    ASSERT_TRUE(
        esperarAte([&] { return !ecra->carga()->aCarregar() && ecra->carga()->temConteudo(); }, 30000));
  }
};

}  // namespace skirmara::teste
