// render_partida --mapa 1 --tempo 20 --tamanho 1920x1080 -o city.png [--semente 7] [--agitar] [--dpr 2]
// [--toque] Renders a seeded training match at a chosen moment, offscreen, to look at the arena and the
// fight.
#include <cstdio>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include "cena.h"
#include "platform/relogio.h"

using namespace skirmara;

// The exit status is 0 when the image is written or help is asked for, 1 when saving fails and 2
// for an unknown option.
int main(int argc, char** argv) {
  // Qt picks its platform plugin while QGuiApplication is constructed, so this has to come first.
  // A value already set in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList a = app.arguments();
  int mapa = 0;
  double tempo = 20, dpr = 1;
  int w = 1920, h = 1080;
  std::uint64_t semente = 7;
  bool agitar = false, toque = false;
  QString saida = QStringLiteral("partida.png");
  for (int i = 1; i < a.size(); ++i) {
    const QString& o = a[i];
    // The value is the next argument, or an empty string at the end of the list; options that use
    // it step i past it.
    const QString v = i + 1 < a.size() ? a[i + 1] : QString();
    if (o == "--mapa")
      mapa = v.toInt(), ++i;
    else if (o == "--tempo")
      tempo = v.toDouble(), ++i;
    else if (o == "--semente")
      semente = v.toULongLong(), ++i;
    else if (o == "--dpr")
      dpr = std::max(0.5, v.toDouble()), ++i;
    else if (o == "-o")
      saida = v, ++i;
    else if (o == "--tamanho") {
      const QStringList p = v.split('x');
      // Without exactly two parts the default size stays; "0x600" becomes 1x600.
      if (p.size() == 2) w = std::max(1, p[0].toInt()), h = std::max(1, p[1].toInt());
      ++i;
    } else if (o == "--agitar")
      agitar = true;
    else if (o == "--toque")
      toque = true;
    else {
      std::fprintf(o == "--help" || o == "-h" ? stdout : stderr,
                   "usage: render_partida [--mapa N] [--tempo S] [--tamanho WxH] [-o FILE] [--semente N] "
                   "[--agitar] [--dpr X] [--toque]\n");
      return o == "--help" || o == "-h" ? 0 : 2;
    }
  }

  cena::AudioMudo audio;
  Som som(audio, Relogio::eu(), nullptr, QString());
  auto fonte = cena::fonteTreino(mapa, semente);
  SkirmaraGame jogo(*fonte, som);
  jogo.toque = toque;
  jogo.setSize(QSizeF(w, h));
  cena::avancar(jogo, tempo);
  if (agitar) cena::agitar(jogo);

  // The image is sized in device pixels: 1920x1080 with --dpr 2 gives 3840x2160. Setting the ratio
  // before painting lets render keep drawing in 1920x1080 coordinates.
  QImage imagem(static_cast<int>(w * dpr), static_cast<int>(h * dpr), QImage::Format_ARGB32_Premultiplied);
  imagem.setDevicePixelRatio(dpr);
  imagem.fill(Qt::black);
  {
    // The inner block destroys the painter, which ends painting on the image before it is saved.
    QPainter canvas(&imagem);
    jogo.render(canvas);
  }
  if (!imagem.save(saida)) {
    std::fprintf(stderr, "could not write %s\n", qPrintable(saida));
    return 1;
  }
  const Partida& p = jogo.partida();
  std::printf("%s: arena %d, t=%.1f, score %d-%d, bullets %zu, particles %zu\n", qPrintable(saida), p.mapa(),
              p.tempo, p.placar.at(Equipa::laranja), p.placar.at(Equipa::azul), p.balas.size(),
              jogo.efeitos().particulas.size());
  return 0;
}
