// The events a step records agree with what the view's detection infers from the same frames.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <variant>

#include "jogo_teste.h"

using namespace skirmara;
using namespace skirmara::teste;

namespace {

TEST(EventosPartida, DetectionSeesWhatTheStepRecorded) {
  JogoTeste t;
  t.fonte.p = Partida({{loadoutBase, "A"}, {loadoutBase, "B"}, {loadoutBase, "C"}},
                      {{loadoutBase, "D"}, {loadoutBase, "E"}, {loadoutBase, "F"}}, 31);
  PartidaAcesso::soBots(t.fonte.p);
  t.fonte.passo = [](Partida& p, double dt) { p.update(dt); };
  Efeitos& e = t.jogo.efeitos();
  int frames = 0, tiros = 0, mortes = 0;
  while (t.p().estado == EstadoPartida::aJogar && frames < 90 * 60 && !HasFailure()) {
    e.claroes.clear();
    e.cadaveres.clear();
    e.numeros.clear();
    t.frame();
    ++frames;
    const Partida& p = t.p();
    // Shots: one muzzle flash per living shooter, however many bullets. The detection only sees bullets
    // still listed after the step, so a bullet spent in the step that fired it (point-blank into a wall
    // or a soldier) shows no flash; the events do report that shot.
    std::set<int> gastas;
    for (const Evento& ev : p.eventos)
      if (const auto* f = std::get_if<EvBalaFim>(&ev)) gastas.insert(f->bala);
    std::set<int> atiradores;
    std::map<int, double> dano;
    std::size_t abates = 0;
    for (const Evento& ev : p.eventos) {
      if (const auto* d = std::get_if<EvDisparo>(&ev);
          d && !gastas.count(d->bala) && p.soldados[static_cast<std::size_t>(d->dono)].vivo())
        atiradores.insert(d->dono);
      if (const auto* a = std::get_if<EvAcerto>(&ev)) dano[a->vitima] += a->dano;
      if (std::holds_alternative<EvAbate>(ev)) ++abates;
    }
    EXPECT_EQ(e.claroes.size(), atiradores.size()) << "frame " << frames;
    // Kills: one corpse each. Damage: one number per soldier hit, showing the health it lost.
    EXPECT_EQ(e.cadaveres.size(), abates) << "frame " << frames;
    std::multiset<int> esperados, vistos;
    for (const auto& [id, d] : dano)
      if (d >= 0.5) esperados.insert(static_cast<int>(std::lround(d)));
    for (const NumeroDano& n : e.numeros) vistos.insert(n.valor);
    EXPECT_EQ(vistos, esperados) << "frame " << frames;
    tiros += static_cast<int>(atiradores.size());
    mortes += static_cast<int>(abates);
  }
  EXPECT_GT(tiros, 50);
  EXPECT_GT(mortes, 3);
}

}  // namespace
