// Names of the sound files, shared by the sound manager and the generator that synthesises them.
// Plain C++ so the generator builds without Qt; the build reads the `= "..."` lines to know the files.
#pragma once

#include <array>

namespace skirmara::sons {

inline constexpr const char* tiroPistol = "tiro_pistol";
inline constexpr const char* tiroSmg = "tiro_smg";
inline constexpr const char* tiroShotgun = "tiro_shotgun";
inline constexpr const char* tiroRifle = "tiro_rifle";
inline constexpr const char* tiroSniper = "tiro_sniper";
inline constexpr const char* tiroHeavy = "tiro_heavy";
inline constexpr const char* impacto = "impacto";
inline constexpr const char* acerto = "acerto";
inline constexpr const char* dano = "dano";
inline constexpr const char* morte = "morte";
inline constexpr const char* abate = "abate";
inline constexpr const char* multi2 = "multi2";
inline constexpr const char* multi3 = "multi3";
inline constexpr const char* renascer = "renascer";
inline constexpr const char* contagem = "contagem";
inline constexpr const char* comeca = "comeca";
inline constexpr const char* vitoria = "vitoria";
inline constexpr const char* derrota = "derrota";
inline constexpr const char* clique = "clique";
inline constexpr const char* caixa = "caixa";
inline constexpr const char* moeda = "moeda";
inline constexpr const char* musicaMenu = "musica_menu";
inline constexpr const char* musicaJogo = "musica_jogo";

// An effect and how many players its pool keeps, in loading order.
struct Efeito {
  const char* nome;
  int copias;
};
inline constexpr std::array<Efeito, 21> efeitos{{
    {tiroPistol, 4}, {tiroSmg, 6},  {tiroShotgun, 3}, {tiroRifle, 5}, {tiroSniper, 2}, {tiroHeavy, 6},
    {impacto, 4},    {acerto, 3},   {dano, 2},        {morte, 3},     {abate, 2},      {multi2, 1},
    {multi3, 1},     {renascer, 1}, {contagem, 1},    {comeca, 1},    {vitoria, 1},    {derrota, 1},
    {clique, 2},     {caixa, 1},    {moeda, 2},
}};
inline constexpr std::array<const char*, 2> musicas{musicaMenu, musicaJogo};

}  // namespace skirmara::sons
