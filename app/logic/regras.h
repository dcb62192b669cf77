// The numbers of the match rules in one place: arena, soldiers, bullets, clock, score, spawns and bots.
// The client, the simulation and the servers read the same values from here.
#pragma once

namespace skirmara {

// Arena and soldiers.
inline constexpr double larguraArena = 2400;
inline constexpr double alturaArena = 1400;
inline constexpr double raioSoldado = 18;

namespace regras {

// Clock and score.
inline constexpr double duracaoPartida = 180;  // seconds
inline constexpr int pontosVitoria = 20;       // kills that win at once
inline constexpr double passoMaximo = 0.05;    // longest step; longer frames are cut to it
inline constexpr double vidaNoFeed = 5;        // seconds a kill stays in the feed

// Life cycle.
inline constexpr double tempoRenascer = 3;      // seconds dead
inline constexpr double protecaoInicial = 1.2;  // spawn protection, seconds
inline constexpr double recargaRenascer = 0.3;  // seconds before the first shot after a respawn

// Spawn bands: y = banda·passo + base + jitter·r, clamped; x = margem + profundidade·r from the own side.
inline constexpr int bandasSpawn = 5;
inline constexpr double passoBanda = 200;
inline constexpr double baseBanda = 300;
inline constexpr double jitterBanda = 80;
inline constexpr double spawnYMin = 80;
inline constexpr double spawnYMax = 1320;
inline constexpr double margemSpawn = 110;
inline constexpr double profundidadeSpawn = 120;

// Shots and bullets.
inline constexpr double distanciaCano = 24;  // a bullet starts this far ahead of the shooter's centre
inline constexpr int projeteisMax = 12;
inline constexpr double subpassoBala = 15;  // longest bullet sub-step, units
inline constexpr double passoVista = 20;    // line-of-sight sample spacing, units

// Aim: a shorter direction keeps the previous facing (squared length).
inline constexpr double miraMinima2 = 1e-6;

// Bots.
inline constexpr double botPensar = 0.2;  // base decision interval, seconds
inline constexpr double botPensarTutorial = 0.45;
inline constexpr double botPensarVariacao = 0.1;  // plus up to this, at random
inline constexpr double botErro = 0.12;           // aim error, radians either way
inline constexpr double botErroTutorial = 0.32;
inline constexpr double botPreso2 = 64;        // moved less than 8 units since the last decision
inline constexpr double botQuerMover2 = 0.1;   // squared movement that counts as wanting to move
inline constexpr double botDesvio = 0.6;       // unstick walk, seconds
inline constexpr double botTrocarLado = 0.15;  // strafe-flip chance per decision
inline constexpr double botLonge = 380;        // beyond: close in while strafing
inline constexpr double botPerto = 200;        // within: back off while strafing
inline constexpr double botLateralLonge = 0.4;
inline constexpr double botLateralPerto = 0.5;
inline constexpr double botMetaLaranjaX = 2250;  // goal with no living enemy
inline constexpr double botMetaAzulX = 150;
inline constexpr double botMetaY = 700;

}  // namespace regras
}  // namespace skirmara
