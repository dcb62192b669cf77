// The game object's frame: input, the source's step, detection, effects, camera, and the drawing order.
#include "game/skirmara_game.h"

#include <algorithm>
#include <utility>

#include <QImage>
#include <QPainter>

#include "game/desenho_comum.h"
#include "game/nomes_sons.h"
#include "logic/partida.h"

namespace skirmara {

using desenho::rgba;

SkirmaraGame::SkirmaraGame(FonteJogo& fonte_, Som& som) : fonte(fonte_), _som(som) {
  // _desenharMira changes only this pen's colour and width, so the round caps set here hold for
  // each crosshair stroke.
  _traco.setCapStyle(Qt::RoundCap);
}

QCoro::Task<void> SkirmaraGame::onLoad() {
  co_await _som.iniciar();
  aquecer();
}

void SkirmaraGame::aquecer() {
  const QSizeF vista = size();
  if (vista.isEmpty()) return;
  const Soldado* jogador = partida().jogador();
  // render reads the camera's centre and zoom, so the camera is placed before the off-screen frame
  // is drawn.
  _camara.atualizar(vista, jogador ? jogador->pos : V2{1200, 700});
  const qreal escala = escalaDispositivo();
  // The image is sized in device pixels: an 800 x 600 view at scale 1.5 gives 1200 x 900. The
  // minimum of 1 keeps a tiny view from rounding to an empty image.
  QImage quadro(
      QSize(std::max(1, qRound(vista.width() * escala)), std::max(1, qRound(vista.height() * escala))),
      QImage::Format_ARGB32_Premultiplied);
  quadro.setDevicePixelRatio(escala);
  QPainter canvas(&quadro);
  render(canvas);
}

void SkirmaraGame::onRemove() {
  _som.musica(QString::fromLatin1(sons::musicaMenu));
}

void SkirmaraGame::update(double dt) {
  Partida& p = partida();
  // Cleared first, so a gamepad that is gone or switched off leaves no reading from the previous
  // frame.
  comando.reset();
  if (fonteComando && fonteComando->ligado()) comando = fonteComando->ler();
  ler(p, teclas(), _camara, size(), botoesRato());
  // Detection looks at the state after this step, and the effects it starts are aged by the same
  // dt. It gets the camera centre of the previous frame, since the camera moves last.
  fonte.update(dt);
  _deteccao.detetar({p, fonte, _efeitos, _som, _poses, _camara.centro}, dt);
  _efeitos.update(dt);
  const Soldado* jogador = p.jogador();
  if (size() != _tamanho) {
    // The first real size is no resize: _desdeTamanho keeps its large start value, so the zoom is
    // not held on opening.
    if (!_tamanho.isEmpty()) _desdeTamanho = 0;
    _tamanho = size();
  } else {
    _desdeTamanho += dt;
  }
  V2 alvo = jogador ? jogador->pos : V2{1200, 700};
  if (alvoCamara) {
    if (const std::optional<V2> a = alvoCamara(dt)) alvo = *a;
  }
  // With dt 0.1 after a resize, the timer reads 0, 0.1 and 0.2 while the zoom holds, then 0.3
  // releases it.
  _camara.atualizar(size(), alvo, segurarZoom && _desdeTamanho < repousoTamanho);
}

std::size_t SkirmaraGame::bytesEmCache() const {
  return _mapa.bytes() + _soldados.bytes() + _balas.bytes() + _etiquetas.bytes() + _efeitos.bytesEmCache();
}

// The frame, in drawing order.
void SkirmaraGame::render(QPainter& canvas) {
  const double w = size().width(), h = size().height();
  canvas.setRenderHint(QPainter::Antialiasing);
  const V2 desvio = _efeitos.desvioCamara();
  const V2 c = _camara.centro;
  const double z = _camara.zoom;

  // Outside the arena (a view wider than the arena allows) stays dark.
  const V2 a = {w / 2 + desvio.x - c.x * z, h / 2 + desvio.y - c.y * z};
  // a is where the arena's top left corner lands in the view. With w 1000, zoom 1, no shake and
  // c.x 400 it is 100, so a strip on the left needs the fill.
  if (a.x > 0.5 || a.y > 0.5 || a.x + larguraArena * z < w - 0.5 || a.y + alturaArena * z < h - 0.5)
    canvas.fillRect(QRectF(0, 0, w, h), rgba(desenho::corForaArena));

  canvas.save();
  // A world point p lands at (p - c) * z plus the view's middle and the shake, the same mapping as
  // a above.
  canvas.translate(w / 2 + desvio.x, h / 2 + desvio.y);
  canvas.scale(z, z);
  canvas.translate(-c.x, -c.y);
  _desenharMundo(canvas);
  canvas.restore();

  const Soldado* jogador = partida().jogador();
  const double vida = jogador && jogador->vida > 0 && jogador->loadout.vidaMax > 0
                          ? std::clamp(jogador->vida / jogador->loadout.vidaMax, 0.0, 1.0)
                          : 1.0;
  _efeitos.desenharEcra(canvas, QSizeF(w, h), vida);
  _desenharMira(canvas);
}

// World layers, bottom to top.
void SkirmaraGame::_desenharMundo(QPainter& canvas) {
  const Partida& p = partida();
  _mapa.desenhar(canvas, p);
  _soldados.bandeiras(canvas, p);
  _efeitos.desenharChao(canvas);
  _balas.desenhar(canvas, p);
  // _poses[s.id] inserts a default pose for a soldier that has none yet.
  for (const Soldado& s : p.soldados)
    if (s.vida > 0) _soldados.soldado(canvas, s, _poses[s.id], p.tempo);
  _efeitos.desenharAr(canvas);
  for (const Soldado& s : p.soldados)
    if (s.vida > 0) _etiquetas.desenhar(canvas, s);
}

void SkirmaraGame::_desenharMira(QPainter& canvas) {
  const Soldado* jogador = partida().jogador();
  if (toque || !jogador || jogador->vida <= 0) return;
  // The right stick aims from the soldier: the marker shows along its aim.
  std::optional<V2> alvo = rato;
  if (miraDoComando() && partida().mira) alvo = _camara.mundoParaEcra(size(), jogador->pos + *partida().mira);
  if (!alvo) return;
  const auto pose = _poses.find(jogador->id);
  // Gap from the centre to each stroke: spread 0.1 and recoil 0.5 give 6 + 10 + 3 = 19, so strokes
  // run from 19 to 27.
  const double e = jogador->loadout.dispersao * 60 + 10 + (pose != _poses.end() ? pose->second.recuo : 0) * 6;
  const QPointF c(alvo->x, alvo->y);
  canvas.setBrush(Qt::NoBrush);
  // The wide dark pass goes first, leaving a 1 pixel rim around the white one.
  for (const auto& [cor, largura] : {std::pair{0xCC000000u, 4.0}, std::pair{0xFFFFFFFFu, 2.0}}) {
    _traco.setColor(rgba(cor));
    _traco.setWidthF(largura);
    canvas.setPen(_traco);
    canvas.drawLine(c + QPointF(e, 0), c + QPointF(e + 8, 0));
    canvas.drawLine(c - QPointF(e, 0), c - QPointF(e + 8, 0));
    canvas.drawLine(c + QPointF(0, e), c + QPointF(0, e + 8));
    canvas.drawLine(c - QPointF(0, e), c - QPointF(0, e + 8));
  }
  canvas.setPen(Qt::NoPen);
  canvas.setBrush(rgba(desenho::cores().proprio));
  canvas.drawEllipse(c, 2, 2);
}

}  // namespace skirmara
