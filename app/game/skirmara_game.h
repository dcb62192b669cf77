// The match view's game object: input, the source's step, event detection, effects, camera and drawing.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPen>
#include <QPoint>
#include <QTransform>
#include <QString>

#include "game/desenho_soldado.h"
#include "game/efeitos.h"
#include "logic/fonte.h"
#include "game/som.h"
#include "logic/partida.h"
#include "platform/anfitriao_jogo.h"

namespace skirmara {

class SkirmaraGame : public ObjetoJogo {
 public:
  // The source belongs to the game screen, which also closes it.
  explicit SkirmaraGame(FonteJogo& fonte, Som& som = Som::eu());

  Partida& partida() { return fonte.partida(); }

  QCoro::Task<void> onLoad() override;
  void onRemove() override;
  void update(double dt) override;
  void render(QPainter& canvas) override;

  V2 ecraParaMundo(V2 p) const;
  // Forgets the frame-to-frame history when a new training match starts in this object.
  void reiniciar();

  FonteJogo& fonte;
  std::optional<V2> rato;  // view pixels
  bool ratoPremido = false;
  V2 movimentoToque;
  V2 miraToque;
  bool toque = false;

  // Read access for the game screen and checks.
  V2 camara() const { return _camara; }
  double zoom() const { return _zoom; }
  Efeitos& efeitos() { return _efeitos; }
  const std::unordered_map<int, PoseSoldado>& poses() const { return _poses; }
  int serie() const { return _serie; }
  std::size_t etiquetasEmCache() const { return _etiquetas.size(); }

 private:
  // A label laid out once, at the device scale it was made for.
  struct Etiqueta {
    QImage imagem;
    double escala = 0;
  };

  // A soldier's rings, by side and player mark.
  struct Aneis {
    QImage imagem;
    double escala = 0;
  };

  void _lerComandos();
  void _detetarMudancas(double dt);
  void _atualizarCamara();
  double _atenuacao(V2 p) const;
  static QColor _farda(const Soldado& soldado);
  PoseSoldado& _pose(int id) { return _poses[id]; }

  void _desenharBandeiras(QPainter& canvas);
  void _desenharBalas(QPainter& canvas);
  void _tracoBala(QPainter& canvas, QPointF cabeca, QPointF cauda, const QColor& rasto, const QColor& base);
  void _balaEmImagem(QPainter& canvas, const QTransform& t, V2 pos, V2 d, const QColor& rasto, const QColor& base,
                     double comprimento);
  void _desenharSoldado(QPainter& canvas, const Soldado& soldado);
  void _desenharAneis(QPainter& canvas, const Soldado& soldado);
  void _desenharEtiqueta(QPainter& canvas, const Soldado& soldado);
  void _desenharMira(QPainter& canvas);
  const Etiqueta& _etiqueta(const Soldado& soldado, double escala);
  const QImage& _barra(Equipa equipa, double f, double escala);
  // f picks the colour, comprimento the filled fraction.
  void _desenharBarra(QPainter& canvas, const QColor& t, double f, double comprimento, double esquerda, double topo);

  Som& _som;
  V2 _camara{1200, 700};
  double _zoom = 1;
  Efeitos _efeitos;
  std::unordered_map<QString, Etiqueta> _etiquetas;
  // Identity sets: the shared pointers keep a vanished bullet or kill readable until it is handled.
  std::vector<std::shared_ptr<Bala>> _balasVistas;
  std::unordered_set<const Bala*> _idsBalasVistas;
  std::unordered_map<const Bala*, V2> _posBalas;
  std::unordered_map<int, double> _vidaAnterior;
  std::unordered_map<int, bool> _vivoAnterior;
  std::unordered_map<int, V2> _posAnterior;
  std::unordered_map<int, PoseSoldado> _poses;
  std::vector<std::shared_ptr<Abate>> _abatesVistos;
  std::unordered_set<const Abate*> _idsAbatesVistos;
  double _ultimoAbate = -99;
  int _serie = 0;
  std::string _fase;
  int _contagem = 0;
  bool _fimTratado = false;
  std::array<Aneis, 4> _aneis;
  // Bullet pictures by trail and base colour, trail length, direction step and device scale.
  struct ChaveBala {
    QRgb rasto, base;
    int comprimento, passo;
    double escala;
    auto operator<=>(const ChaveBala&) const = default;
  };
  struct ImagemBala {
    QImage imagem;
    QPoint cabeca;  // the bullet's own position in the image
  };
  std::map<ChaveBala, ImagemBala> _imagensBalas;
  std::size_t _pixeisBalas = 0;
  struct ChaveBarra {
    int lado, classe, quartos;
    double escala;
    auto operator<=>(const ChaveBarra&) const = default;
  };
  std::map<ChaveBarra, QImage> _barras;
  QPen _tintaBalas;
  QPen _traco;
  // Scratch sets reused every frame.
  std::unordered_set<const Bala*> _balasAgora;
  std::unordered_set<const Abate*> _abatesAgora;
};

}  // namespace skirmara
