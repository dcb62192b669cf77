// Sound manager: threshold, rate limit, switches and their storage, music switching, loading once, silence on
// failure.
#include <cmath>

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "game/som.h"
#include "platform/preferencias.h"
#include "support/audio_falso.h"
#include "support/relogio_falso.h"

namespace skirmara {
namespace {

using teste::AudioFalso;
using teste::RelogioFalso;

// Each test gets its own temporary folder, preferences file, fake audio and fake clock, so nothing
// carries over between tests. dir is declared before prefs because the constructor builds the
// preferences path from it, and members are built in declaration order. A Som made in a test body
// is destroyed before these members, which it is given by reference or pointer.
class SomTeste : public ::testing::Test {
 protected:
  SomTeste() : prefs(dir.filePath("preferencias.ini")) { relogio.avancar(1000); }

  // Blocks until the loading coroutine has finished, so a test can check the fakes straight after
  // each call. Tests about loading itself build their Som by hand instead.
  std::unique_ptr<Som> criar() {
    auto som = std::make_unique<Som>(audio, relogio, &prefs, dir.filePath("sons"));
    QCoro::waitFor(som->iniciar());
    return som;
  }

  QTemporaryDir dir;
  Preferencias prefs;
  AudioFalso audio;
  RelogioFalso relogio;
};

TEST_F(SomTeste, VolumeMustBeAboveTheThresholdAndIsClampedToOne) {
  auto som = criar();
  // The threshold is exclusive: 0.02 is silent and 0.021 plays at its own volume. Above the range,
  // 1.7 is heard as 1.0.
  const struct {
    double volume;
    bool toca;
    double ouvido;
  } casos[] = {{0.02, false, 0}, {0.0, false, 0}, {-1, false, 0}, {0.021, true, 0.021}, {1.7, true, 1.0}};
  for (const auto& caso : casos) {
    audio.toques.clear();
    // All cases use the same name, so the clock must move past the 35 ms limit. Otherwise 1.7,
    // coming right after 0.021, would be dropped for its timing and not judged on its volume.
    relogio.avancar(100);
    som->tocar("acerto", caso.volume);
    // An ASSERT, since the next check reads toques[0] and must not run on an empty list.
    ASSERT_EQ(audio.toques.size(), caso.toca ? 1u : 0u) << caso.volume;
    if (caso.toca) {
      EXPECT_DOUBLE_EQ(audio.toques[0].volume, caso.ouvido);
    }
  }
}

TEST_F(SomTeste, EffectsAndMusicPlayThroughTheirLevels) {
  auto som = criar();
  som->setVolumes({.geral = 0.5, .efeitos = 0.4, .musica = 1});
  som->tocar("acerto", 1);
  ASSERT_EQ(audio.toques.size(), 1u);
  // The levels multiply: 1 x 0.5 overall x 0.4 for effects gives 0.2.
  EXPECT_DOUBLE_EQ(audio.toques[0].volume, 0.2);
  // Too quiet once through the levels: not played, as any sound under the threshold.
  relogio.avancar(100);
  // 0.09 is above the threshold as asked, but 0.09 x 0.5 x 0.4 = 0.018 is below it. The test is
  // therefore made on the final volume.
  som->tocar("acerto", 0.09);
  EXPECT_EQ(audio.toques.size(), 1u);

  // The music player takes the level when made and whenever it changes.
  som->musica(QStringLiteral("musica_menu"));
  EXPECT_DOUBLE_EQ(audio.volumeMusica, 0.5);
  som->setVolumes({.geral = 0.5, .efeitos = 0.4, .musica = 0.5});
  EXPECT_DOUBLE_EQ(audio.volumeMusica, 0.25);
  // NaN falls back to 1, 7 is clamped to 1 and -1 to 0, so no bad number reaches the player. The
  // music volume is then 1 x 0 = 0.
  som->setVolumes({.geral = std::nan(""), .efeitos = 7, .musica = -1});
  EXPECT_EQ(som->volumes(), (Som::Volumes{1, 1, 0}));
  EXPECT_DOUBLE_EQ(audio.volumeMusica, 0);
}

TEST_F(SomTeste, OneNameStartsAtMostOnceEvery35Milliseconds) {
  auto som = criar();
  som->tocar("impacto", 0.5);
  relogio.avancar(20);
  som->tocar("impacto", 0.5);
  som->tocar("acerto", 0.5);  // another name is not held back
  EXPECT_EQ(audio.nomesTocados(), (std::vector<QString>{"impacto", "acerto"}));
  relogio.avancar(14);  // 34 ms after the first: still too soon
  som->tocar("impacto", 0.5);
  EXPECT_EQ(audio.toques.size(), 2u);
  // The refused calls at 20 and 34 ms must not renew the time stamp. If they did, this call would
  // count as 1 ms after the last one and be refused too.
  relogio.avancar(1);  // 35 ms
  som->tocar("impacto", 0.5);
  EXPECT_EQ(audio.nomesTocados(), (std::vector<QString>{"impacto", "acerto", "impacto"}));
}

TEST_F(SomTeste, EffectsOffPlaysNothingAndLeavesNoTimeStamp) {
  auto som = criar();
  som->definir({.efeitos = false});
  som->tocar("impacto", 0.9);
  EXPECT_TRUE(audio.toques.empty());
  som->definir({.efeitos = true});
  relogio.avancar(5);
  som->tocar("impacto", 0.9);  // would be rate-limited had the silent call stamped it
  EXPECT_EQ(audio.toques.size(), 1u);
}

// The inner block destroys the first Som before the stored values are checked, so they cannot
// depend on it still being alive.
TEST_F(SomTeste, SwitchesStartOnAndSurviveARestart) {
  {
    auto som = criar();
    EXPECT_TRUE(som->efeitosLigados());
    EXPECT_TRUE(som->musicaLigada());
    som->definir({.efeitos = false});
  }
  EXPECT_EQ(prefs.booleano("som_efeitos"), false);
  // Both switches are in the store, though only the effects one was changed.
  EXPECT_EQ(prefs.booleano("som_musica"), true);
  // A second store opened on the same path has to read the file, so this fails if the choice was
  // kept only in the memory of prefs.
  Preferencias reaberta(dir.filePath("preferencias.ini"));
  Som depois(audio, relogio, &reaberta, dir.filePath("sons"));
  QCoro::waitFor(depois.iniciar());
  EXPECT_FALSE(depois.efeitosLigados());
  EXPECT_TRUE(depois.musicaLigada());
}

// A request made while music is off is remembered, not dropped: nothing starts at the time, and
// switching music on starts that track without a new request.
TEST_F(SomTeste, TrackAskedForWhileMusicIsOffStartsWhenSwitchedOn) {
  auto som = criar();
  som->definir({.musica = false});
  som->musica("musica_jogo");
  EXPECT_TRUE(audio.musicas.empty());
  som->definir({.musica = true});
  EXPECT_EQ(audio.musicas, (std::vector<QString>{"musica_jogo.wav"}));
  EXPECT_TRUE(audio.aTocar);
  som->definir({.musica = false});
  EXPECT_FALSE(audio.aTocar);
  EXPECT_EQ(audio.leitoresCriados, 1);  // stopped, never released
}

// Asking for the track that is already playing does nothing. After nullopt has stopped it, the
// same name starts again, which is why musica_menu.wav is listed twice at the end.
TEST_F(SomTeste, SameTrackWhilePlayingIsNotRestartedButIsAfterAStop) {
  auto som = criar();
  som->musica("musica_menu");
  som->musica("musica_menu");
  EXPECT_EQ(audio.musicas.size(), 1u);
  som->musica(std::nullopt);
  EXPECT_FALSE(audio.aTocar);
  som->musica("musica_menu");
  som->musica("musica_jogo");
  EXPECT_EQ(audio.musicas, (std::vector<QString>{"musica_menu.wav", "musica_menu.wav", "musica_jogo.wav"}));
}

// Two calls to iniciar and one play must still leave 21 loads, not 42 or more. The order is
// checked at both ends of the bank, and each number is the pool size passed with the file.
TEST_F(SomTeste, BankLoadsOnceWithItsPoolSizes) {
  Som som(audio, relogio, &prefs, dir.filePath("sons"));
  QCoro::waitFor(som.iniciar());
  QCoro::waitFor(som.iniciar());
  som.tocar("clique", 0.5);
  ASSERT_EQ(audio.carregados.size(), 21u);
  EXPECT_EQ(audio.carregados.front(), (std::pair<QString, int>{"tiro_pistol.wav", 4}));
  EXPECT_EQ(audio.carregados[1], (std::pair<QString, int>{"tiro_smg.wav", 6}));
  EXPECT_EQ(audio.carregados.back(), (std::pair<QString, int>{"moeda.wav", 2}));
}

// No iniciar here: tocar has to begin the loading itself. With the fake audio the whole bank is
// loaded by the time tocar returns.
TEST_F(SomTeste, PlayingBeforeLoadingStartsTheLoading) {
  Som som(audio, relogio, &prefs, dir.filePath("sons"));
  som.tocar("abate", 0.7);
  EXPECT_TRUE(som.carregado());
  EXPECT_EQ(audio.carregados.size(), 21u);
}

TEST_F(SomTeste, ASoundThatFailsToLoadStaysSilentAndTheRestPlays) {
  // Must be set before criar, which is where the files are loaded.
  audio.emFalta = {"dano.wav"};
  auto som = criar();
  som->tocar("dano", 0.6);
  som->tocar("morte", 0.6);
  // A name that is not in the bank is ignored in the same way as one whose file failed to load.
  som->tocar("nao_existe", 0.6);
  EXPECT_EQ(audio.nomesTocados(), (std::vector<QString>{"morte"}));
}

// A null store is allowed: the switches start on, and definir still changes them for this object.
TEST_F(SomTeste, WithoutAPreferenceStoreBothSwitchesStayOn) {
  Som som(audio, relogio, nullptr, dir.filePath("sons"));
  QCoro::waitFor(som.iniciar());
  EXPECT_TRUE(som.efeitosLigados());
  som.definir({.musica = false});
  EXPECT_FALSE(som.musicaLigada());
}

// The real back end: missing files and a machine without an audio device give silence, never an error or a
// wait.
TEST(SomQt, MissingFilesAreSilentAndNothingHangs) {
  QTemporaryDir dir;
  Preferencias prefs(dir.filePath("p.ini"));
  RelogioFalso relogio;
  relogio.avancar(1000);
  Som som(Audio::qt(), relogio, &prefs, dir.filePath("sons"));
  QCoro::waitFor(som.iniciar());
  som.tocar("tiro_pistol", 0.5);
  som.musica("musica_menu");
  som.musica(std::nullopt);
  // The sons folder was never created, so this flag means that loading has ended, not that any
  // sound was found.
  EXPECT_TRUE(som.carregado());
}

// The generated bank through the real back end: every recording loads and plays, music switches tracks.
TEST(SomQt, GeneratedBankLoadsAndPlays) {
  const QString pasta = QStringLiteral(SKIRMARA_DATA_DIR "/assets/sons");
  if (!QDir(pasta).exists("tiro_pistol.wav")) GTEST_SKIP() << "sound assets not built";
  QTemporaryDir dir;
  Preferencias prefs(dir.filePath("p.ini"));
  RelogioFalso relogio;
  relogio.avancar(1000);
  Som som(Audio::qt(), relogio, &prefs, pasta);
  QCoro::waitFor(som.iniciar());
  EXPECT_TRUE(som.carregado());
  for (const auto& s : Som::banco()) {
    relogio.avancar(40);
    som.tocar(QString::fromLatin1(s.nome), 0.3);
  }
  som.musica("musica_jogo");
  som.musica("musica_menu");
  som.musica(std::nullopt);
  EXPECT_TRUE(som.carregado());
}

// taxa is in samples per second. For a mono recording, the number of samples divided by taxa is
// its length in seconds.
struct Gravacao {
  int canais = 0, bits = 0, taxa = 0;
  std::vector<qint16> amostras;
};

// Reads the plain 44-byte-header PCM files the generator writes.
std::optional<Gravacao> lerWav(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray b = f.readAll();
  // The size is tested first, so the fixed offsets read below lie inside the data. Finding "data"
  // at byte 36 rules out extra chunks before the samples; a file that has them gives nullopt.
  if (b.size() < 44 || !b.startsWith("RIFF") || b.mid(8, 8) != "WAVEfmt " || b.mid(36, 4) != "data")
    return std::nullopt;
  // Reads two bytes, low byte first. The quint8 cast stops bytes from 0x80 up turning negative:
  // 0x44 0xAC gives 0xAC44, which is 44100.
  auto u16 = [&](int i) { return int(quint8(b[i])) | int(quint8(b[i + 1])) << 8; };
  Gravacao g;
  g.canais = u16(22);
  g.taxa = u16(24) | u16(26) << 16;
  g.bits = u16(34);
  // The count comes from the file's length, not from the size in the header, and an odd last byte
  // is dropped. The cast to qint16 brings the sign back: 65535 becomes -1.
  const int n = (b.size() - 44) / 2;
  for (int i = 0; i < n; ++i) g.amostras.push_back(static_cast<qint16>(u16(44 + 2 * i)));
  return g;
}

// Counts sign changes per second, with zero taken as positive, as a rough measure of pitch: a 440
// Hz sine gives about 880. The recording must not be empty, as its length is the divisor.
double cruzamentosPorSegundo(const Gravacao& g) {
  int n = 0;
  for (std::size_t i = 1; i < g.amostras.size(); ++i) n += (g.amostras[i - 1] < 0) != (g.amostras[i] < 0);
  return n * double(g.taxa) / double(g.amostras.size());
}

TEST(GeneratedSounds, EveryRecordingIsThereUnclippedAndTheLoopsAreLongAndSeamless) {
  const QDir pasta(QStringLiteral(SKIRMARA_DATA_DIR "/assets/sons"));
  if (!pasta.exists("tiro_pistol.wav")) GTEST_SKIP() << "sound assets not built";
  std::map<QString, Gravacao> sons;
  std::vector<QString> nomes{"musica_menu", "musica_jogo"};
  for (const auto& s : Som::banco()) nomes.push_back(QString::fromLatin1(s.nome));
  for (const QString& nome : nomes) {
    auto g = lerWav(pasta.filePath(nome + ".wav"));
    ASSERT_TRUE(g) << nome.toStdString();
    EXPECT_EQ(g->canais, 1);
    EXPECT_EQ(g->bits, 16);
    EXPECT_EQ(g->taxa, 44100);
    ASSERT_FALSE(g->amostras.empty());
    // Kept as int because the magnitude of -32768 does not fit in 16 bits. A peak of 32767 or more
    // counts as clipping.
    int pico = 0;
    for (qint16 v : g->amostras) pico = std::max(pico, std::abs(int(v)));
    EXPECT_GT(pico, 8000) << nome.toStdString();
    EXPECT_LT(pico, 32767) << nome.toStdString() << " clips";
    // Effects must start and end close to zero, since a sudden jump there is heard as a click.
    // Music is left out because its ends are checked as a loop below.
    if (!nome.startsWith("musica")) {
      EXPECT_LT(std::abs(int(g->amostras.front())), 200) << nome.toStdString();
      EXPECT_LT(std::abs(int(g->amostras.back())), 200) << nome.toStdString();
    }
    // Comes last in the loop, since the move empties g.
    sons[nome] = std::move(*g);
  }
  for (const char* musica : {"musica_menu", "musica_jogo"}) {
    const auto& a = sons[musica].amostras;
    // At least 30 seconds: 1,323,000 samples, given the mono 44100 Hz format checked above.
    EXPECT_GE(a.size(), 30u * 44100) << musica;
    // Wrapping from the last sample to the first is no bigger a step than the music takes anyway.
    EXPECT_LT(std::abs(int(a.back()) - int(a.front())), 300) << musica;
    EXPECT_LT(std::abs(int(a.front())), 300) << musica;
  }
  // Dividing by a fixed 44100 holds because the rate and the single channel were checked for each
  // file above.
  const auto duracao = [&](const char* n) { return double(sons[n].amostras.size()) / 44100; };
  EXPECT_GT(duracao("tiro_sniper"), 2 * duracao("tiro_pistol"));
  EXPECT_LT(duracao("tiro_smg"), duracao("tiro_pistol"));
  EXPECT_GT(cruzamentosPorSegundo(sons["multi3"]), cruzamentosPorSegundo(sons["multi2"]));
}

}  // namespace
}  // namespace skirmara
