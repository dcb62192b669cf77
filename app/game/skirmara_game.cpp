// The game object's frame: input, the source's step, camera, and the drawing order of the world.
#include "game/skirmara_game.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "game/desenho_mapa.h"

namespace skirmara {

namespace {


QColor _rgba(std::uint32_t v) { return QColor::fromRgba(v); }

QColor _comAlfa(QColor c, double a) {
  c.setAlphaF(static_cast<float>(std::clamp(a, 0.0, 1.0)));
  return c;
}

double _escalaDispositivo(const QPainter& canvas) {
  const QTransform t = canvas.deviceTransform();
  return std::sqrt(std::abs(t.determinant()));
}

double _dpr(const QPainter& canvas) { return canvas.device() ? canvas.device()->devicePixelRatioF() : 1.0; }

// Draws an image made in device pixels with its top-left at a device point, as a plain copy.
void _copiarEmDispositivo(QPainter& canvas, QPointF canto, const QImage& imagem) {
  const double dpr = _dpr(canvas);
  canvas.save();
  canvas.resetTransform();
  if (dpr != 1) canvas.scale(1 / dpr, 1 / dpr);
  canvas.drawImage(QPointF(std::round(canto.x()), std::round(canto.y())), imagem);
  canvas.restore();
}

// Two box passes each way on an alpha mask: close enough to a soft shadow, done once per label.
void _desfocar(QImage& mascara, int raio) {
  if (raio <= 0) return;
  const int w = mascara.width(), h = mascara.height();
  std::vector<int> linha(static_cast<std::size_t>(std::max(w, h)));
  for (int passagem = 0; passagem < 2; ++passagem) {
    for (int y = 0; y < h; ++y) {
      uchar* px = mascara.scanLine(y);
      for (int x = 0; x < w; ++x) linha[static_cast<std::size_t>(x)] = px[x];
      for (int x = 0; x < w; ++x) {
        int soma = 0, n = 0;
        for (int k = std::max(0, x - raio); k <= std::min(w - 1, x + raio); ++k, ++n) soma += linha[static_cast<std::size_t>(k)];
        px[x] = static_cast<uchar>(soma / std::max(1, n));
      }
    }
    for (int x = 0; x < w; ++x) {
      for (int y = 0; y < h; ++y) linha[static_cast<std::size_t>(y)] = mascara.scanLine(y)[x];
      for (int y = 0; y < h; ++y) {
        int soma = 0, n = 0;
        for (int k = std::max(0, y - raio); k <= std::min(h - 1, y + raio); ++k, ++n) soma += linha[static_cast<std::size_t>(k)];
        mascara.scanLine(y)[x] = static_cast<uchar>(soma / std::max(1, n));
      }
    }
  }
}

}  // namespace

SkirmaraGame::SkirmaraGame(FonteJogo& fonte_, Som& som) : fonte(fonte_), _som(som) {
  _tintaBalas.setCapStyle(Qt::RoundCap);
  _traco.setCapStyle(Qt::RoundCap);
}

QCoro::Task<void> SkirmaraGame::onLoad() { co_await _som.iniciar(); }

void SkirmaraGame::onRemove() { _som.musica(QStringLiteral("musica_menu")); }

void SkirmaraGame::update(double dt) {
  _lerComandos();
  fonte.update(dt);
  _detetarMudancas(dt);
  _efeitos.update(dt);
  _atualizarCamara();
}

void SkirmaraGame::_lerComandos() {
  Partida& p = partida();
  const Soldado* jogador = p.jogador();
  bool disparar = false;
  if (toque) {
    p.movimento = movimentoToque;
    const V2 q = miraToque;
    const double l2 = q.x * q.x + q.y * q.y;
    if (l2 > 0.04) {
      p.mira = q;
      disparar = l2 > 0.25;
    }
  } else {
    const QSet<int>& t = teclas();
    auto premida = [&t](int a, int b) { return t.contains(a) || t.contains(b); };
    const double x = (premida(Qt::Key_A, Qt::Key_Left) ? -1 : 0) + (premida(Qt::Key_D, Qt::Key_Right) ? 1 : 0);
    const double y = (premida(Qt::Key_W, Qt::Key_Up) ? -1 : 0) + (premida(Qt::Key_S, Qt::Key_Down) ? 1 : 0);
    p.movimento = V2{x, y}.norm();
    if (rato && jogador) p.mira = ecraParaMundo(*rato) - jogador->pos;
    disparar = ratoPremido || t.contains(Qt::Key_Space);
  }
  p.aDisparar = disparar;
}

void SkirmaraGame::_atualizarCamara() {
  const double w = size().width(), h = size().height();
  if (!(w > 0) || !(h > 0)) return;
  _zoom = std::min(w / 1300, h / 760);
  const Soldado* jogador = partida().jogador();
  const V2 alvo = jogador ? jogador->pos : V2{1200, 700};
  const double hw = w / 2 / _zoom, hh = h / 2 / _zoom;
  const double x = 2 * hw >= larguraArena ? larguraArena / 2 : std::clamp(alvo.x, hw, larguraArena - hw);
  const double y = 2 * hh >= alturaArena ? alturaArena / 2 : std::clamp(alvo.y, hh, alturaArena - hh);
  _camara = {x, y};
}

V2 SkirmaraGame::ecraParaMundo(V2 p) const {
  const double w = size().width(), h = size().height();
  return {_camara.x + (p.x - w / 2) / _zoom, _camara.y + (p.y - h / 2) / _zoom};
}

void SkirmaraGame::reiniciar() {
  _balasVistas.clear();
  _idsBalasVistas.clear();
  _posBalas.clear();
  _vidaAnterior.clear();
  _vivoAnterior.clear();
  _posAnterior.clear();
  _abatesVistos.clear();
  _idsAbatesVistos.clear();
  _fimTratado = false;
  _fase.clear();
  _serie = 0;
  _ultimoAbate = -99;
}

QColor SkirmaraGame::_farda(const Soldado& soldado) {
  if (soldado.cos) {
    const auto& cores = paleta();
    const auto i = static_cast<std::size_t>(std::clamp(soldado.cos->roupa, 0, static_cast<int>(cores.size()) - 1));
    return _rgba(cores[i]);
  }
  return _rgba(soldado.equipa == Equipa::laranja ? 0xFF6B4A2A : 0xFF2C4A6B);
}

// The frame, in drawing order.
void SkirmaraGame::render(QPainter& canvas) {
  Partida& p = partida();
  const double w = size().width(), h = size().height();
  canvas.setRenderHint(QPainter::Antialiasing);
  const V2 desvio = _efeitos.desvioCamara();

  // Outside the arena (a view wider than the arena allows) stays dark.
  const V2 a = {w / 2 + desvio.x - _camara.x * _zoom, h / 2 + desvio.y - _camara.y * _zoom};
  if (a.x > 0.5 || a.y > 0.5 || a.x + larguraArena * _zoom < w - 0.5 || a.y + alturaArena * _zoom < h - 0.5)
    canvas.fillRect(QRectF(0, 0, w, h), _rgba(0xFF141518));

  canvas.save();
  canvas.translate(w / 2 + desvio.x, h / 2 + desvio.y);
  canvas.scale(_zoom, _zoom);
  canvas.translate(-_camara.x, -_camara.y);
  desenharMapa(canvas, p);
  _desenharBandeiras(canvas);
  _efeitos.desenharChao(canvas);
  _desenharBalas(canvas);
  for (const Soldado& s : p.soldados)
    if (s.vida > 0) _desenharSoldado(canvas, s);
  _efeitos.desenharAr(canvas);
  for (const Soldado& s : p.soldados)
    if (s.vida > 0) _desenharEtiqueta(canvas, s);
  canvas.restore();

  const Soldado* jogador = p.jogador();
  const double vida = jogador && jogador->vida > 0 && jogador->loadout.vidaMax > 0
                          ? std::clamp(jogador->vida / jogador->loadout.vidaMax, 0.0, 1.0)
                          : 1.0;
  _efeitos.desenharEcra(canvas, QSizeF(w, h), vida);
  _desenharMira(canvas);
}

void SkirmaraGame::_desenharBandeiras(QPainter& canvas) {
  const Partida& p = partida();
  for (const Equipa e : {Equipa::laranja, Equipa::azul}) {
    int j = 0;
    for (const Soldado& s : p.soldados) {
      if (s.equipa != e || !s.cos) continue;
      desenharBandeira(canvas, *s.cos, V2{e == Equipa::laranja ? 40.0 : 2288.0, 120.0 + 420.0 * j}, 6);
      ++j;
    }
  }
}

// A bullet as one pre-drawn image per look and direction step, copied at the bullet's device position.
void SkirmaraGame::_balaEmImagem(QPainter& canvas, const QTransform& t, V2 pos, V2 d, const QColor& rasto,
                                 const QColor& base, double comprimento) {
  const double escala = t.m11();
  constexpr int passos = 360;
  constexpr double pi = 3.14159265358979323846;
  int passo = static_cast<int>(std::lround(std::atan2(d.y, d.x) / (2 * pi) * passos));
  passo = ((passo % passos) + passos) % passos;
  const ChaveBala chave{rasto.rgba(), base.rgba(), static_cast<int>(std::lround(comprimento)), passo, escala};
  auto it = _imagensBalas.find(chave);
  if (it == _imagensBalas.end()) {
    // Bounded by pixels: a few megabytes hold every bullet of a busy fight.
    if (_pixeisBalas > 3'000'000) {
      _imagensBalas.clear();
      _pixeisBalas = 0;
    }
    const double a = passo * 2 * pi / passos;
    const V2 u{std::cos(a), std::sin(a)};
    // The head at a whole pixel of the image, the tail behind it; a margin for the glow and the wide trail.
    const double margem = 6 * escala + 2;
    const double tx = -u.x * comprimento * escala, ty = -u.y * comprimento * escala;
    const int esquerda = static_cast<int>(std::ceil(margem - std::min(0.0, tx)));
    const int cima = static_cast<int>(std::ceil(margem - std::min(0.0, ty)));
    const int w = esquerda + static_cast<int>(std::ceil(std::max(0.0, tx) + margem));
    const int h = cima + static_cast<int>(std::ceil(std::max(0.0, ty) + margem));
    ImagemBala nova{QImage(w, h, QImage::Format_ARGB32_Premultiplied), QPoint(esquerda, cima)};
    nova.imagem.fill(Qt::transparent);
    {
      QPainter l(&nova.imagem);
      l.setRenderHint(QPainter::Antialiasing);
      l.translate(esquerda, cima);
      l.scale(escala, escala);
      const QPointF pb(0, 0), pc(-u.x * comprimento, -u.y * comprimento);
      _tracoBala(l, pb, pc, rasto, base);
    }
    _pixeisBalas += static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    it = _imagensBalas.emplace(chave, std::move(nova)).first;
  }
  const QPointF c = t.map(QPointF(pos.x, pos.y));
  canvas.drawImage(QPoint(static_cast<int>(std::lround(c.x())) - it->second.cabeca.x(),
                          static_cast<int>(std::lround(c.y())) - it->second.cabeca.y()),
                   it->second.imagem);
}

// A bullet: a soft wide trail, the trail's core, a white head and its glow.
void SkirmaraGame::_tracoBala(QPainter& canvas, QPointF cabeca, QPointF cauda, const QColor& rasto, const QColor& base) {
  canvas.setBrush(Qt::NoBrush);
  _tintaBalas.setColor(_comAlfa(rasto, 0.28));
  _tintaBalas.setWidthF(8);
  canvas.setPen(_tintaBalas);
  canvas.drawLine(cabeca, cauda);
  _tintaBalas.setColor(rasto);
  _tintaBalas.setWidthF(3);
  canvas.setPen(_tintaBalas);
  canvas.drawLine(cabeca, cauda);
  canvas.setPen(Qt::NoPen);
  canvas.setBrush(Qt::white);
  canvas.drawEllipse(cabeca, 2.8, 2.8);
  canvas.setBrush(_comAlfa(base, 0.35));
  canvas.drawEllipse(cabeca, 5, 5);
}

void SkirmaraGame::_desenharBalas(QPainter& canvas) {
  const Partida& p = partida();
  // Under a plain scale each bullet is a copied image, drawn in device pixels.
  std::optional<QTransform> plano;
  if (const QTransform t = canvas.deviceTransform();
      t.type() <= QTransform::TxScale && t.m11() > 0 && std::abs(t.m11() - t.m22()) < 1e-9)
    plano = t;
  const double dpr = _dpr(canvas);
  if (plano) {
    canvas.save();
    canvas.resetTransform();
    if (dpr != 1) canvas.scale(1 / dpr, 1 / dpr);
  }
  for (const auto& b : p.balas) {
    if (!b) continue;
    const Soldado* dono = b->dono >= 0 && static_cast<std::size_t>(b->dono) < p.soldados.size()
                              ? &p.soldados[static_cast<std::size_t>(b->dono)]
                              : nullptr;
    const QColor base = _rgba(b->equipa == Equipa::laranja ? 0xFFFFC266 : 0xFF9CD0FF);
    QColor rasto = base;
    if (dono && dono->cos) {
      const auto& cores = paleta();
      rasto = _rgba(cores[static_cast<std::size_t>(std::clamp(dono->cos->rasto, 0, static_cast<int>(cores.size()) - 1))]);
    }
    double comprimento = 22;
    if (dono) {
      switch (dono->aparencia.arma) {
        case 5: comprimento = 70; break;
        case 3: comprimento = 12; break;
        case 6: comprimento = 26; break;
        default: break;
      }
    }
    const V2 d = b->vel.norm();
    if (plano && (d.x != 0 || d.y != 0)) {
      _balaEmImagem(canvas, *plano, b->pos, d, rasto, base, comprimento);
      continue;
    }
    const V2 cauda = b->pos - d * comprimento;
    const QPointF pb(b->pos.x, b->pos.y), pc(cauda.x, cauda.y);
    _tracoBala(canvas, pb, pc, rasto, base);
  }
  if (plano) canvas.restore();
}

void SkirmaraGame::_desenharAneis(QPainter& canvas, const Soldado& s) {
  const QColor equipa = corEquipa(s.equipa);
  canvas.setBrush(Qt::NoBrush);
  _traco.setColor(_comAlfa(equipa, 0.55));
  _traco.setWidthF(3);
  canvas.setPen(_traco);
  canvas.drawEllipse(QPointF(0, 0), 25, 25);
  if (s.humano) {
    _traco.setColor(_comAlfa(_rgba(0xFFF1D27A), 0.8));
    _traco.setWidthF(2);
    canvas.setPen(_traco);
    canvas.drawEllipse(QPointF(0, 0), 29, 29);
  }
}

void SkirmaraGame::_desenharSoldado(QPainter& canvas, const Soldado& s) {
  const QColor equipa = corEquipa(s.equipa);
  const QPointF c(s.pos.x, s.pos.y);
  // The rings never turn: one image per side and player mark, at the current device scale.
  const QTransform d = canvas.deviceTransform();
  canvas.save();
  canvas.translate(c);
  if (d.type() <= QTransform::TxScale && d.m11() > 0 && std::abs(d.m11() - d.m22()) < 1e-9) {
    const double escala = d.m11();
    Aneis& a = _aneis[(s.equipa == Equipa::laranja ? 0 : 2) + (s.humano ? 1 : 0)];
    if (a.imagem.isNull() || std::abs(a.escala - escala) > 1e-9) {
      int lado = static_cast<int>(std::ceil(64 * escala)) + 4;
      lado += lado % 2;
      a.imagem = QImage(lado, lado, QImage::Format_ARGB32_Premultiplied);
      a.imagem.fill(Qt::transparent);
      QPainter p(&a.imagem);
      p.setRenderHint(QPainter::Antialiasing);
      p.translate(lado / 2.0, lado / 2.0);
      p.scale(escala, escala);
      _desenharAneis(p, s);
      a.escala = escala;
    }
    canvas.scale(1 / escala, 1 / escala);
    canvas.drawImage(QPointF(-a.imagem.width() / 2.0, -a.imagem.height() / 2.0), a.imagem);
  } else {
    _desenharAneis(canvas, s);
  }
  canvas.restore();
  const double angulo = std::atan2(s.dir.y, s.dir.x);
  desenharSoldado(canvas, s.aparencia, equipa, _farda(s), s.pos, _pose(s.id), angulo, varianteSoldado(s));
  if (s.protecao > 0) {
    const double q = std::sin(partida().tempo * 6);
    canvas.setBrush(Qt::NoBrush);
    _traco.setColor(_comAlfa(_rgba(0xFF7FE7FF), 0.35 + 0.2 * q));
    _traco.setWidthF(3);
    canvas.setPen(_traco);
    canvas.drawEllipse(c, 30 + 2 * q, 30 + 2 * q);
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(_rgba(0x1A7FE7FF));
    canvas.drawEllipse(c, 30, 30);
  }
}

const SkirmaraGame::Etiqueta& SkirmaraGame::_etiqueta(const Soldado& s, double escala) {
  const QString texto = s.cla ? QStringLiteral("[%1] %2").arg(QString::fromStdString(*s.cla), QString::fromStdString(s.nome))
                              : QString::fromStdString(s.nome);
  const QString chave = QString::number(s.equipa == Equipa::laranja ? 0 : 1) + texto;
  Etiqueta& e = _etiquetas[chave];
  if (!e.imagem.isNull() && std::abs(e.escala - escala) < 1e-9) return e;

  QFont fonte;
  fonte.setPixelSize(12);
  fonte.setWeight(QFont::Bold);
  const QFontMetricsF m(fonte);
  const double margem = 6;
  const double largura = m.horizontalAdvance(texto) + 2 * margem, altura = m.height() + 2 * margem;
  const QSize px(std::max(1, static_cast<int>(std::ceil(largura * escala))),
                 std::max(1, static_cast<int>(std::ceil(altura * escala))));
  auto escrever = [&](QPaintDevice& alvo, const QColor& cor, QPointF desvio) {
    QPainter t(&alvo);
    t.setRenderHint(QPainter::TextAntialiasing);
    t.scale(escala, escala);
    t.setFont(fonte);
    t.setPen(cor);
    t.drawText(QPointF(margem + desvio.x(), margem + m.ascent() + desvio.y()), texto);
  };
  QImage sombra(px, QImage::Format_Alpha8);
  sombra.fill(0);
  escrever(sombra, Qt::black, QPointF(1, 1));
  _desfocar(sombra, std::max(1, static_cast<int>(std::lround(1.5 * escala))));
  e.imagem = QImage(px, QImage::Format_ARGB32_Premultiplied);
  e.imagem.fill(Qt::transparent);
  {
    QPainter t(&e.imagem);
    t.setOpacity(0.87);
    QImage preta(px, QImage::Format_ARGB32_Premultiplied);
    preta.fill(Qt::black);
    preta.setAlphaChannel(sombra);
    t.drawImage(0, 0, preta);
  }
  escrever(e.imagem, corEquipa(s.equipa), QPointF(0, 0));
  e.escala = escala;
  return e;
}

// The health bar at a device scale, by side and fill length in quarter units: health changes in steps,
// so a handful of pictures serve a whole match.
const QImage& SkirmaraGame::_barra(Equipa equipa, double f, double escala) {
  const int quartos = static_cast<int>(std::lround(f * 44 * 4));
  // The colour follows the exact fraction, so a bar at 0.6 is never drawn green by rounding.
  const int classe = f > 0.6 ? 2 : f > 0.3 ? 1 : 0;
  const ChaveBarra chave{equipa == Equipa::laranja ? 0 : 1, classe, quartos, escala};
  if (const auto it = _barras.find(chave); it != _barras.end()) return it->second;
  if (_barras.size() >= 400) _barras.clear();
  constexpr double margem = 2;
  const int w = static_cast<int>(std::ceil((44 + 2 * margem) * escala)) + 1;
  const int h = static_cast<int>(std::ceil((6 + 2 * margem) * escala)) + 1;
  QImage imagem(w, h, QImage::Format_ARGB32_Premultiplied);
  imagem.fill(Qt::transparent);
  {
    QPainter l(&imagem);
    l.setRenderHint(QPainter::Antialiasing);
    l.scale(escala, escala);
    l.translate(margem, margem);
    _desenharBarra(l, corEquipa(equipa), f, quartos / 4.0 / 44, 0, 0);
  }
  return _barras.emplace(chave, std::move(imagem)).first->second;
}

void SkirmaraGame::_desenharBarra(QPainter& canvas, const QColor& t, double f, double comprimento, double esquerda,
                                  double topo) {
  const QRectF fundo(esquerda, topo, 44, 6);
  canvas.setPen(Qt::NoPen);
  canvas.setBrush(_rgba(0xCC000000));
  canvas.drawRoundedRect(fundo, 3, 3);
  canvas.setBrush(_rgba(f > 0.6 ? 0xFF4CD964 : f > 0.3 ? 0xFFFFCC00 : 0xFFFF453A));
  if (comprimento > 0) canvas.drawRoundedRect(QRectF(esquerda, topo, 44 * comprimento, 6), 3, 3);
  canvas.setBrush(Qt::NoBrush);
  _traco.setColor(_comAlfa(t, 0.7));
  _traco.setWidthF(1);
  canvas.setPen(_traco);
  canvas.drawRoundedRect(fundo, 3, 3);
}

void SkirmaraGame::_desenharEtiqueta(QPainter& canvas, const Soldado& s) {
  const double x = s.pos.x, y = s.pos.y;
  const QColor t = corEquipa(s.equipa);
  const double f = s.loadout.vidaMax > 0 ? std::clamp(s.vida / s.loadout.vidaMax, 0.0, 1.0) : 0.0;
  const QTransform d = canvas.deviceTransform();
  if (d.type() <= QTransform::TxScale && d.m11() > 0 && std::abs(d.m11() - d.m22()) < 1e-9) {
    const double escala = d.m11();
    const QImage& barra = _barra(s.equipa, f, escala);
    const QPointF canto = d.map(QPointF(x - 22 - 2, y - 36 - 2));
    _copiarEmDispositivo(canvas, canto, barra);
    const Etiqueta& e = _etiqueta(s, escala);
    const QPointF topo = d.map(QPointF(x, y - 52));
    _copiarEmDispositivo(canvas, QPointF(topo.x() - e.imagem.width() / 2.0, topo.y() - 6 * escala), e.imagem);
    return;
  }
  _desenharBarra(canvas, t, f, f, x - 22, y - 36);

  if (d.type() > QTransform::TxScale) return;  // labels are only drawn upright
  const double escala = _escalaDispositivo(canvas);
  const Etiqueta& e = _etiqueta(s, escala);
  const QPointF topo = d.map(QPointF(x, y - 52));
  const double margem = 6 * escala;
  _copiarEmDispositivo(canvas, QPointF(topo.x() - e.imagem.width() / 2.0, topo.y() - margem), e.imagem);
}

void SkirmaraGame::_desenharMira(QPainter& canvas) {
  const Soldado* jogador = partida().jogador();
  if (toque || !rato || !jogador || jogador->vida <= 0) return;
  const auto pose = _poses.find(jogador->id);
  const double e = jogador->loadout.dispersao * 60 + 10 + (pose != _poses.end() ? pose->second.recuo : 0) * 6;
  const QPointF c(rato->x, rato->y);
  canvas.setBrush(Qt::NoBrush);
  for (const auto& [cor, largura] : {std::pair{0xCC000000u, 4.0}, std::pair{0xFFFFFFFFu, 2.0}}) {
    _traco.setColor(_rgba(cor));
    _traco.setWidthF(largura);
    canvas.setPen(_traco);
    canvas.drawLine(c + QPointF(e, 0), c + QPointF(e + 8, 0));
    canvas.drawLine(c - QPointF(e, 0), c - QPointF(e + 8, 0));
    canvas.drawLine(c + QPointF(0, e), c + QPointF(0, e + 8));
    canvas.drawLine(c - QPointF(0, e), c - QPointF(0, e + 8));
  }
  canvas.setPen(Qt::NoPen);
  canvas.setBrush(_rgba(0xFFF1D27A));
  canvas.drawEllipse(c, 2, 2);
}

}  // namespace skirmara
