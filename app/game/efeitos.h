// Transient match effects: particles, muzzle flashes, damage numbers, corpses, hit markers,
// the big announcement, screen shake and red flash; drawn in a ground, an air and a screen layer.
#pragma once

#include <array>
#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include "logic/aleatorio.h"
#include "logic/aparencia.h"
#include "logic/partida_tipos.h"
#include "logic/v2.h"

class QPainter;

namespace skirmara {

enum class TipoParticula { faisca, fumo, capsula, brilho, poeira };

struct Particula {
  double x = 0;
  double y = 0;
  double vx = 0;
  double vy = 0;
  double duracao = 1;
  double idade = 0;
  double tamanho = 1;
  double angulo = 0;
  double rotacao = 0;
  QRgb cor = 0xFFFFFFFF;
  TipoParticula tipo = TipoParticula::faisca;
};

// Muzzle flash; lives 0.06 s.
struct Clarao {
  double x = 0;
  double y = 0;
  double angulo = 0;
  double tamanho = 1;
  double idade = 0;
};

struct NumeroDano {
  double x = 0;
  double y = 0;
  double idade = 0;
  int valor = 0;
  bool doJogador = false;
};

struct Cadaver {
  V2 pos;
  double angulo = 0;
  Aparencia aparencia;
  QColor corEquipa;
  QColor corFarda;
  int variante = 0;
  double idade = 0;
  // The figure drawn once at full strength for the view scale it was made at; fading only changes its
  // opacity.
  QImage figura;
  double escalaFigura = 0;
};

// Hit marker of one of the local player's hits.
struct Acerto {
  double idade = 0;
  double x = 0;
  double y = 0;
};

struct TextoGrande {
  QString texto;
  QColor cor;
  double idade = 0;
};

class Efeitos {
 public:
  Efeitos();
  explicit Efeitos(Aleatorio aleatorio);

  // Ages and moves everything by dt seconds.
  void update(double dt);

  // Emitters, called by the event detection.
  void tiro(V2 boca, V2 direcao, int arma);
  void impactoParede(V2 ponto, V2 direcao);
  void acerto(V2 ponto, const QColor& cor);
  void dano(V2 ponto, bool doJogador, double valor);
  void morte(const Soldado& soldado, const QColor& corEquipa, const QColor& corFarda, int variante);
  void renascer(V2 ponto, const QColor& cor);
  void anunciar(const QString& texto, const QColor& cor);

  // This frame's shake offset in view pixels; a fresh random one on every call.
  V2 desvioCamara();

  // World-coordinate layers: under the soldiers, and over them.
  void desenharChao(QPainter& canvas);
  void desenharAr(QPainter& canvas);
  // View-pixel layer over the world; vida is the local player's health fraction.
  void desenharEcra(QPainter& canvas, QSizeF tamanho, double vida);

  static constexpr std::size_t maxParticulas = 700;  // one more may be appended
  static constexpr std::size_t maxNumeros = 40;
  static constexpr std::size_t maxCadaveres = 12;

  std::deque<Particula> particulas;  // oldest first
  std::vector<Clarao> claroes;
  std::deque<NumeroDano> numeros;
  std::deque<Cadaver> cadaveres;
  std::vector<Acerto> acertos;  // appended to by the event detection
  std::optional<TextoGrande> textoGrande;
  double tremor = 0;    // view pixels
  double vermelho = 0;  // 0..1

  // Damage-number layouts cached at the moment (for cache checks).
  std::size_t numerosEmCache() const { return _textosNumero.size(); }
  // Memory held by every picture the manager keeps.
  std::size_t bytesEmCache() const;

 private:
  void _add(const Particula& particula);
  double _r() { return _aleatorio.nextDouble(); }
  const QImage& _numero(int valor, bool doJogador);
  const QImage& _anuncio();
  // The announcement at its settled size for one device scale.
  const QImage& _anuncioPlano(double escala);
  void _vinheta(QPainter& canvas, QSizeF tamanho, double forca);
  // Every layer draws in device pixels through this map, so sprites are whole-pixel copies.
  struct Dispositivo;
  void _particula(QPainter& canvas, const Particula& p, const Dispositivo& d);
  void _capsula(QPainter& canvas, const Particula& p, double vida, const Dispositivo& d);
  void _cadaver(QPainter& canvas, Cadaver& c, double alfa, const Dispositivo& d);
  // A filled disc from a sprite of its device-pixel size: far cheaper than rasterising an ellipse.
  void _disco(QPainter& canvas, QPointF centro, double diametro, QRgb cor, double alfa);
  const QImage& _spriteDisco(QRgb tinta, int quartos, double diametro);

  Aleatorio _aleatorio;
  QPen _traco;
  QBrush _tinta;
  // What the canvas was last given, so pen and brush change only when a colour does.
  QRgb _corTraco = 0;
  double _larguraTraco = -1;
  QRgb _corTinta = 0;
  QFont _fonteNumero;
  QFont _fonteAnuncio;
  std::unordered_map<int, QImage> _textosNumero;
  // The announcement's picture, made once per announcement.
  QImage _imagemAnuncio;
  QString _textoAnuncio;
  QRgb _corAnuncio = 0;
  QImage _anuncioPlanoImg;
  qint64 _anuncioPlanoFonte = 0;
  double _anuncioPlanoEscala = 0;
  // The red edge glow at full strength, made once per view size.
  QSize _tamanhoVinheta;
  std::vector<QBrush> _linhasVinheta;  // one row of the glow per band of rows
  // Disc sprites at a device-pixel size, by colour and size step; emptied when they hold too many pixels.
  std::unordered_map<std::uint64_t, QImage> _discosPx;
  std::size_t _pixeisDiscos = 0;
};

}  // namespace skirmara
