// The Join rule and the clan screen's menus: what each entry says and what it does.
#include <gtest/gtest.h>

#include "logic/cla.h"

namespace skirmara {
namespace {

// Pins down when a clan can be joined and which entries the member menu and the clan menu offer.
// Each test walks a table of cases: it builds the input, asks the cla function and compares the
// answer with the row. Menus are compared entry by entry and in order, so adding, rewording or
// moving an entry means changing its table as well. The cases share no state, so a row can be
// added or removed alone.
TEST(Cla, JoinOnlyForOpenClansWithRoom) {
  struct Caso {
    // 31 of 30 must be refused just like 30 of 30, so the rule has to be "fewer than max" and not
    // "different from max". The 5 of 30 row has room and fails only because the clan is closed.
    int membros, max;
    bool aberto, pode;
  } casos[] = {{30, 30, true, false}, {31, 30, true, false}, {5, 30, false, false}, {29, 30, true, true}};
  for (const auto& c : casos) {
    ResumoCla r;
    r.membros = c.membros;
    r.max = c.max;
    r.aberto = c.aberto;
    EXPECT_EQ(cla::podeEntrar(r), c.pode) << c.membros << "/" << c.max << " " << c.aberto;
  }
}

// The leader's entries first, then the ones for everyone; each mute entry sends its own minutes and the
// other entries none.
TEST(Cla, MemberMenuEntriesAndWhatTheySend) {
  using A = cla::AcaoMembro;
  struct Esperada {
    A acao;
    const char* rotulo;
    std::optional<int> minutos;
  };
  // An empty minutos means the action carries no minutes at all, while Unmute carries a real 0.
  // The two compare as different, so minutosDe must not return 0 for Report or Block.
  const std::vector<Esperada> lider{{A::silenciar10, "Mute 10 min", 10},
                                    {A::silenciar60, "Mute 1 hour", 60},
                                    {A::silenciar1440, "Mute 24 hours", 1440},
                                    {A::tirarSilencio, "Unmute", 0},
                                    {A::expulsar, "Remove from clan", {}},
                                    {A::denunciar, "Report", {}},
                                    {A::bloquear, "Block", {}}};
  const std::vector<Esperada> membro{{A::denunciar, "Report", {}}, {A::bloquear, "Block", {}}};
  // A null list stands for an empty menu: nobody gets entries on their own row, and being the
  // leader does not change that.
  struct Caso {
    bool souLider, proprio;
    const std::vector<Esperada>* esperadas;
  } casos[] = {{true, false, &lider}, {false, false, &membro}, {true, true, nullptr}, {false, true, nullptr}};
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << "leader " << c.souLider << " own " << c.proprio);
    const auto entradas = cla::acoesMembro(c.souLider, c.proprio);
    if (!c.esperadas) {
      EXPECT_TRUE(entradas.empty());
      continue;
    }
    // Stops the test on a size mismatch, because the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(entradas.size(), c.esperadas->size());
    for (std::size_t i = 0; i < entradas.size(); ++i) {
      const auto& e = (*c.esperadas)[i];
      EXPECT_EQ(entradas[i].acao, e.acao) << i;
      EXPECT_EQ(entradas[i].rotulo, e.rotulo) << i;
      EXPECT_EQ(cla::minutosDe(entradas[i].acao), e.minutos) << e.rotulo;
    }
  }
}

TEST(Cla, ClanMenuFollowsTheLeaderAndTheClansState) {
  using O = cla::OpcaoCla;
  // Only the leader's menu depends on whether the clan is open: the first entry switches between
  // closing and opening. Other members get just the way out in both states.
  struct Caso {
    bool souLider, aberto;
    std::vector<std::pair<O, std::string>> esperadas;
  } casos[] = {
      {true,
       true,
       {{O::fechar, "Make invite-only"}, {O::novoCodigo, "New invite code"}, {O::sair, "Leave clan"}}},
      {true,
       false,
       {{O::abrir, "Let anyone join"}, {O::novoCodigo, "New invite code"}, {O::sair, "Leave clan"}}},
      {false, true, {{O::sair, "Leave clan"}}},
      {false, false, {{O::sair, "Leave clan"}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << "leader " << c.souLider << " open " << c.aberto);
    ResumoCla r;
    r.souLider = c.souLider;
    r.aberto = c.aberto;
    const auto entradas = cla::opcoesCla(r);
    ASSERT_EQ(entradas.size(), c.esperadas.size());
    for (std::size_t i = 0; i < entradas.size(); ++i) {
      EXPECT_EQ(entradas[i].opcao, c.esperadas[i].first);
      EXPECT_EQ(entradas[i].rotulo, c.esperadas[i].second);
    }
  }
}

}  // namespace
}  // namespace skirmara
