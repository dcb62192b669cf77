// The settings file: a round trip of every value, damaged files falling back with a notice, and the rules
// that refuse a binding.
#include <gtest/gtest.h>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "platform/definicoes.h"

using namespace skirmara;

namespace {

// Each Pasta owns a temporary directory that is removed with it, so no case can see a settings
// file left by another.
struct Pasta {
  QTemporaryDir dir;
  QString ficheiro() const { return dir.filePath(QStringLiteral("definicoes.ini")); }
  // The assertion leaves only this helper on failure, not the calling test. QFile closes as it
  // goes out of scope, so the bytes are on disk before a reader opens the file.
  void escrever(const QByteArray& conteudo) const {
    QFile f(ficheiro());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
  }
  // Loads through a new Definicoes each time, so the values can come only from the file or the
  // defaults. The notice is overwritten even when there is none, which lets a test reuse one
  // variable across reads.
  ValoresDefinicoes ler(std::optional<QString>* aviso = nullptr) const {
    Definicoes d(ficheiro());
    d.carregar();
    if (aviso) *aviso = d.avisoCarga();
    return d.valores();
  }
};

}  // namespace

TEST(Definicoes, EveryValueSurvivesARestart) {
  Pasta p;
  ValoresDefinicoes v;
  // Zero is a valid general volume and must come back as zero, unlike music at zero, which the
  // damaged cases below refuse.
  v.volumeGeral = 0;
  v.volumeMusica = 0.35;
  v.volumeEfeitos = 0.8;
  v.ecraInteiro = true;
  v.limiteQuadros = LimiteQuadros::q120;
  v.mostrarFps = true;
  v.daltonico = true;
  // The second slot is left empty, so an empty slot has to survive the file too.
  v.atalhos.de(Acao::cima) = {Botao::tecla(Qt::Key_I), std::nullopt};
  v.atalhos.de(Acao::disparar) = {Botao::rato(Qt::RightButton), Botao::tecla(Qt::Key_Shift)};
  v.atalhos.de(Acao::pausa) = {Botao::rato(Qt::MiddleButton), Botao::tecla(Qt::Key_Tab)};
  {
    // The inner scope destroys the writer before the file is read back.
    Definicoes d(p.ficheiro());
    d.carregar();
    d.definir(v);
  }
  std::optional<QString> aviso;
  EXPECT_EQ(p.ler(&aviso), v);
  EXPECT_FALSE(aviso);

  // A fresh start: the defaults, quietly.
  Pasta vazia;
  EXPECT_EQ(vazia.ler(&aviso), ValoresDefinicoes{});
  EXPECT_FALSE(aviso);
}

TEST(Definicoes, DamagedFileFallsBackToTheDefaultsWithANotice) {
  const ValoresDefinicoes padrao;
  struct Caso {
    const char* nome;
    // The binary case passes its length, 10, because its first byte is zero: read as a C string it
    // would be an empty array.
    QByteArray conteudo;
    // What survives of the file.
    double volumeGeral;
  } casos[] = {
      {"not text at all", QByteArray("\x00\xff\xfe[[[\x01=\x02\n", 10), 1},
      {"a volume that is no number", "[som]\ngeral=0.5\nmusica=loud\n", 0.5},
      {"a volume past full", "[som]\ngeral=3\n", 1},
      {"music at zero (silence is the switch)", "[som]\ngeral=0.25\nmusica=0\n", 0.25},
      {"an unknown frame cap", "[som]\ngeral=0.5\n[ecra]\nlimiteQuadros=fast\n", 0.5},
      {"a flag that is no flag", "[ecra]\ndaltonico=yes\n", 1},
      {"a key with a modifier", "[som]\ngeral=0.5\n[teclas]\ncima1=Ctrl+W\n", 0.5},
      {"a reserved key", "[teclas]\npausa1=Esc\n", 1},
      {"one key for two actions", "[som]\ngeral=0.5\n[teclas]\ncima1=Space\n", 0.5},
      {"an action left with nothing", "[teclas]\ndisparar1=\ndisparar2=\n", 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Pasta p;
    p.escrever(c.conteudo);
    std::optional<QString> aviso;
    const ValoresDefinicoes v = p.ler(&aviso);
    ASSERT_TRUE(aviso);
    EXPECT_EQ(*aviso, QStringLiteral("The settings file was damaged; the default settings are used."));
    // Damage costs only the bad value: with geral=0.5 and musica=loud, 0.5 stays and music returns
    // to its default. geral=3 is itself out of range, so it gives 1.
    EXPECT_DOUBLE_EQ(v.volumeGeral, c.volumeGeral);
    EXPECT_EQ(v.volumeMusica, padrao.volumeMusica);
    EXPECT_EQ(v.limiteQuadros, padrao.limiteQuadros);
    EXPECT_EQ(v.daltonico, padrao.daltonico);
    // Bindings are compared as a whole table. cima1=Space is a readable key, but it clashes with
    // Fire's default Space, so the defaults stand.
    EXPECT_EQ(v.atalhos, Atalhos::padrao());
    // The damaged file is kept aside, and the next change writes a clean one.
    EXPECT_TRUE(QFile::exists(p.ficheiro() + QStringLiteral(".damaged")));
    Definicoes d(p.ficheiro());
    d.carregar();
    ValoresDefinicoes n = d.valores();
    n.mostrarFps = true;
    d.definir(n);
    EXPECT_EQ(p.ler(&aviso), n);
    EXPECT_FALSE(aviso);
  }
}

TEST(Definicoes, BindingsInConflictAreRefused) {
  // One object serves every row, so their order matters: Space is refused for Move up in the first
  // row and accepted for baixo in the last, after the row before it cleared Fire's second slot.
  Definicoes d;
  QSignalSpy mudou(&d, &Definicoes::mudou);
  struct Caso {
    Acao acao;
    int lugar;
    // Empty clears the slot. That is refused when it would leave the action with nothing, but Fire
    // can lose Space because Left mouse remains.
    std::optional<Botao> botao;
    const char* recusa;  // null: accepted
  } casos[] = {
      {Acao::cima, 0, Botao::tecla(Qt::Key_Space), "Space is already bound to Fire."},
      {Acao::pausa, 1, Botao::rato(Qt::LeftButton), "Left mouse is already bound to Fire."},
      {Acao::cima, 1, Botao::tecla(Qt::Key_W), "W is already bound to Move up."},  // the slot beside it
      {Acao::disparar, 0, Botao::tecla(Qt::Key_Escape), "Esc cannot be bound."},
      {Acao::pausa, 0, std::nullopt, "Pause needs at least one key or button."},
      {Acao::cima, 0, Botao::tecla(Qt::Key_W), nullptr},  // already its own: nothing changes
      {Acao::cima, 0, Botao::tecla(Qt::Key_I), nullptr},
      {Acao::disparar, 1, std::nullopt, nullptr},
      {Acao::baixo, 0, Botao::tecla(Qt::Key_Space), nullptr},  // free since it was cleared
  };
  Atalhos esperado = Atalhos::padrao();
  int notificacoes = 0;
  for (const auto& c : casos) {
    const auto recusa = d.associar(c.acao, c.lugar, c.botao);
    if (c.recusa) {
      ASSERT_TRUE(recusa) << c.recusa;
      EXPECT_EQ(*recusa, QString::fromUtf8(c.recusa));
    } else {
      // The message is evaluated only when the check fails, which is when recusa holds a value to
      // dereference.
      EXPECT_FALSE(recusa) << recusa->toStdString();
      // Compare before assigning, or no change would ever be counted. Binding W to its own slot is
      // accepted without a signal, so the four accepted rows give three notifications.
      if (esperado.de(c.acao)[static_cast<std::size_t>(c.lugar)] != c.botao) ++notificacoes;
      esperado.de(c.acao)[static_cast<std::size_t>(c.lugar)] = c.botao;
    }
    // Checked after refusals as well: a refused binding must leave every slot as it was and emit
    // nothing.
    EXPECT_EQ(d.valores().atalhos, esperado);
    EXPECT_EQ(mudou.count(), notificacoes);
  }
}

TEST(Definicoes, BindingsReadBackFromTheirText) {
  // Control and Comma count as keys on their own, while the texts below that use them to combine
  // keys, Ctrl+W and "W, S", are refused.
  const Botao bons[] = {Botao::tecla(Qt::Key_W),       Botao::tecla(Qt::Key_Space),
                        Botao::tecla(Qt::Key_Up),      Botao::tecla(Qt::Key_Shift),
                        Botao::tecla(Qt::Key_Control), Botao::tecla(Qt::Key_Tab),
                        Botao::tecla(Qt::Key_Comma),   Botao::tecla(Qt::Key_F5),
                        Botao::rato(Qt::LeftButton),   Botao::rato(Qt::ForwardButton)};
  for (const Botao& b : bons) {
    const auto lido = Botao::deTexto(b.texto());
    ASSERT_TRUE(lido) << b.texto().toStdString();
    EXPECT_EQ(*lido, b);
  }
  for (const char* mau : {"", "Ctrl+W", "W, S", "mouse:Nose", "nonsense key"})
    EXPECT_FALSE(Botao::deTexto(QString::fromUtf8(mau))) << mau;
  EXPECT_EQ(Botao::rato(Qt::LeftButton).nome(), QStringLiteral("Left mouse"));
  EXPECT_EQ(Atalhos::padrao().texto(Acao::disparar), QStringLiteral("Left mouse / Space"));
}
