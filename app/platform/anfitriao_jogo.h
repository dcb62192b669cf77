// The frame host: a widget that drives one game object's update and render once per displayed frame.
#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QElapsedTimer>
#include <QImage>
#include <QPointF>
#include <QSet>
#include <QSizeF>
#include <QTimer>
#include <QWidget>

class QPainter;

namespace skirmara {

// What the host drives. It also renders headless into any QPainter (an image for benchmarks and checks).
class ObjetoJogo {
 public:
  virtual ~ObjetoJogo() = default;

  // Awaited before the first frame.
  virtual QCoro::Task<void> onLoad();
  // Called once when the host lets go of the object.
  virtual void onRemove() {}
  virtual void update(double dt) = 0;
  virtual void render(QPainter& canvas) = 0;

  // View size in logical pixels, and device pixels per logical one. The host sets both before the load
  // hook, so the load can prepare what the first frame would otherwise make.
  QSizeF size() const { return _tamanho; }
  void setSize(QSizeF tamanho) { _tamanho = tamanho; }
  qreal escalaDispositivo() const { return _escala; }
  void setEscalaDispositivo(qreal escala) { _escala = escala > 0 ? escala : 1; }

  // Logical keys (Qt::Key) held down now.
  const QSet<int>& teclas() const { return _teclas; }
  void setTeclas(const QSet<int>& teclas) { _teclas = teclas; }
  // Mouse buttons held down now over the view.
  Qt::MouseButtons botoesRato() const { return _botoes; }
  void setBotoesRato(Qt::MouseButtons botoes) { _botoes = botoes; }

  // While paused no update runs; frames are still drawn.
  bool pausado() const { return _pausado; }
  void setPausado(bool pausado) { _pausado = pausado; }

 private:
  QSizeF _tamanho;
  qreal _escala = 1;
  QSet<int> _teclas;
  Qt::MouseButtons _botoes;
  bool _pausado = false;
};

class AnfitriaoJogo : public QWidget {
  Q_OBJECT
 public:
  // The object must outlive the host.
  explicit AnfitriaoJogo(ObjetoJogo& jogo, QWidget* parent = nullptr);
  ~AnfitriaoJogo() override;

  ObjetoJogo& jogo() const { return _jogo; }
  bool carregado() const { return _carregado; }
  const QSet<int>& teclas() const { return _teclas; }
  Qt::MouseButtons botoesRato() const { return _botoes; }
  // Frames drawn so far (after loading); a still shown again is not a frame.
  qint64 frames() const { return _frames; }
  // The longest update and render so far, in milliseconds (after loading).
  double piorQuadroMs() const { return _piorMs; }

  // While still, nothing moves on the view (a paused game under a card, a finished match under its end
  // screen): the last frame is shown as a picture and no frame is drawn or scheduled.
  void setParado(bool parado);
  // The frame rate cap: none follows the display's rate; 0 draws as fast as the machine can.
  void setLimite(std::optional<double> quadrosPorSegundo);
  const std::optional<double>& limite() const { return _limite; }
  bool parado() const { return _parado; }
  // The picture shown while still; empty while moving.
  const QImage& still() const { return _still; }

 signals:
  void carregou();
  // Mouse only; touch and pen pointers are left to the controls over the view.
  void ratoMovido(QPointF posicao);
  void ratoPremido(QPointF posicao);
  void ratoLargado(QPointF posicao);
  // Any mouse button going down (the bindings may give any of them a meaning).
  void botaoPremido(Qt::MouseButton botao);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QCoro::Task<void> _carregar();
  void _agendar();
  void _fazerStill();

  ObjetoJogo& _jogo;
  QTimer _passo;
  QElapsedTimer _relogio;
  qint64 _ultimoNs = -1;
  qint64 _proximoNs = 0;
  qint64 _frames = 0;
  QSet<int> _teclas;
  Qt::MouseButtons _botoes;
  bool _carregado = false;
  bool _parado = false;
  std::optional<double> _limite;
  QImage _still;
  double _piorMs = 0;
  // SKIRMARA_MEDIR_QUADROS=1: every five seconds, the worst frame work and interval to stderr.
  bool _medir = false;
  qint64 _janelaNs = 0;
  qint64 _quadrosJanela = 0;
  double _piorJanelaMs = 0;
  double _piorIntervaloMs = 0;
};

}  // namespace skirmara
