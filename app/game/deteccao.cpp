// Event detection: compares the freshly advanced match with the previous frame and turns
// what changed into effects, sounds and announcements.
#include <algorithm>
#include <cmath>

#include "game/skirmara_game.h"

namespace skirmara {

namespace {

const char* _somTiro(int arma) {
  static const char* const nomes[] = {"tiro_pistol", "tiro_smg", "tiro_shotgun",
                                      "tiro_rifle",  "tiro_sniper", "tiro_heavy"};
  return nomes[std::clamp(arma, 1, 6) - 1];
}

double _tremorTiro(int arma) {
  switch (arma) {
    case 5: return 7;
    case 3: return 6;
    case 6: return 1.6;
    case 4: return 1.4;
    default: return 1;
  }
}

bool _naParede(V2 p, const std::vector<Parede>& paredes) {
  for (const Parede& w : paredes)
    if (p.x >= w.x - 8 && p.x <= w.x + w.largura + 8 && p.y >= w.y - 8 && p.y <= w.y + w.altura + 8) return true;
  return false;
}

double _dist(V2 a, V2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

void _subir(double& x, double v) { x = std::max(x, v); }

}  // namespace

double SkirmaraGame::_atenuacao(V2 p) const { return std::clamp(1 - _dist(p, _camara) / 1500, 0.08, 1.0); }

void SkirmaraGame::_detetarMudancas(double dt) {
  Partida& p = partida();
  const Soldado* jogador = p.jogador();
  const int idJogador = jogador ? jogador->id : -1;
  auto valido = [&p](int id) { return id >= 0 && static_cast<std::size_t>(id) < p.soldados.size(); };

  // Phase and countdown.
  const std::string fase = fonte.fase();
  if (fase != _fase) {
    if (fase == "jogo") {
      _som.tocar(QStringLiteral("comeca"), 0.8);
      _som.musica(QStringLiteral("musica_jogo"));
    }
    _fase = fase;
  }
  const int contagem = fonte.contagem();
  if (contagem != _contagem && contagem > 0) _som.tocar(QStringLiteral("contagem"), 0.7);
  _contagem = contagem;

  // New bullets: one shot per shooter per frame, however many pellets.
  std::vector<int> atiradores;
  _balasAgora.clear();
  for (const auto& b : p.balas) {
    if (!b) continue;
    _balasAgora.insert(b.get());
    if (_idsBalasVistas.insert(b.get()).second) {
      _balasVistas.push_back(b);
      if (std::find(atiradores.begin(), atiradores.end(), b->dono) == atiradores.end())
        atiradores.push_back(b->dono);
    }
    _posBalas[b.get()] = b->pos;
  }
  for (int id : atiradores) {
    if (!valido(id)) continue;
    const Soldado& s = p.soldados[static_cast<std::size_t>(id)];
    if (s.vida <= 0) continue;
    _efeitos.tiro(pontaArma(s), s.dir, s.aparencia.arma);
    _pose(id).recuo = 1;
    const bool eu = id == idJogador;
    _som.tocar(QString::fromLatin1(_somTiro(s.aparencia.arma)), eu ? 0.55 : _atenuacao(s.pos) * 0.4);
    if (eu) _subir(_efeitos.tremor, _tremorTiro(s.aparencia.arma));
  }

  // Vanished bullets: a wall impact, a hit, or simply out of range.
  std::vector<std::shared_ptr<Bala>> sumidas;
  std::erase_if(_balasVistas, [&](const std::shared_ptr<Bala>& b) {
    if (_balasAgora.count(b.get())) return false;
    sumidas.push_back(b);
    return true;
  });
  for (const auto& b : sumidas) {
    _idsBalasVistas.erase(b.get());
    V2 ponto = b->pos;
    if (auto it = _posBalas.find(b.get()); it != _posBalas.end()) {
      ponto = it->second;
      _posBalas.erase(it);
    }
    if (_naParede(ponto, p.paredes)) {
      _efeitos.impactoParede(ponto, b->vel.norm());
      _som.tocar(QStringLiteral("impacto"), _atenuacao(ponto) * 0.25);
      continue;
    }
    for (const Soldado& s : p.soldados) {
      if (s.equipa == b->equipa || _dist(s.pos, ponto) > 32) continue;
      _efeitos.acerto(ponto, QColor::fromRgba(b->equipa == Equipa::laranja ? 0xFFFFC266 : 0xFF9CD0FF));
      if (b->dono == idJogador && jogador) {
        _efeitos.acertos.push_back(Acerto{0, s.pos.x, s.pos.y});
        _som.tocar(QStringLiteral("acerto"), 0.6);
      }
      break;
    }
  }

  // Soldiers: animation, death, respawn, damage.
  for (const Soldado& s : p.soldados) {
    PoseSoldado& pose = _pose(s.id);
    const bool eu = s.id == idJogador;
    pose.recuo = std::max(0.0, pose.recuo - 9 * dt);
    pose.lampejo = std::max(0.0, pose.lampejo - 10 * dt);
    if (auto it = _posAnterior.find(s.id); it != _posAnterior.end() && dt > 0) {
      const double m = _dist(it->second, s.pos);
      if (m < 60) {
        pose.passo += 0.11 * m;
        const double v = std::clamp(m / dt / 220, 0.0, 1.0);
        pose.marcha += (v - pose.marcha) * std::min(12 * dt, 1.0);
      }
    }
    _posAnterior[s.id] = s.pos;

    const auto vivoAntes = _vivoAnterior.find(s.id);
    const auto vidaAntes = _vidaAnterior.find(s.id);
    const bool vivo = s.vida > 0;
    if (vivoAntes != _vivoAnterior.end() && vivoAntes->second && !vivo) {
      _efeitos.dano(s.pos, eu, vidaAntes != _vidaAnterior.end() ? vidaAntes->second : 0);
      _efeitos.morte(s, corEquipa(s.equipa), _farda(s), varianteSoldado(s));
      _som.tocar(QStringLiteral("morte"), eu ? 0.8 : _atenuacao(s.pos) * 0.6);
      if (eu) {
        _efeitos.vermelho = 1;
        _subir(_efeitos.tremor, 9);
      }
    } else if (vivoAntes != _vivoAnterior.end() && !vivoAntes->second && vivo) {
      _efeitos.renascer(s.pos, corEquipa(s.equipa));
      if (eu) _som.tocar(QStringLiteral("renascer"), 0.6);
    } else if (vivo && vidaAntes != _vidaAnterior.end() && s.vida < vidaAntes->second - 0.01) {
      _efeitos.dano(s.pos, eu, vidaAntes->second - s.vida);
      pose.lampejo = 1;
      if (eu) {
        _subir(_efeitos.vermelho, 0.7);
        _subir(_efeitos.tremor, 3.5);
        _som.tocar(QStringLiteral("dano"), 0.6);
      }
    }
    _vivoAnterior[s.id] = vivo;
    _vidaAnterior[s.id] = s.vida;
  }

  // The local player's kills and kill chains.
  _abatesAgora.clear();
  for (const auto& a : p.ultimosAbates) {
    if (!a) continue;
    _abatesAgora.insert(a.get());
    if (!_idsAbatesVistos.insert(a.get()).second) continue;
    _abatesVistos.push_back(a);
    if (!jogador || a->autorId != idJogador) continue;
    const double t = p.tempo;
    _serie = t - _ultimoAbate >= 4 ? 1 : _serie + 1;
    _ultimoAbate = t;
    if (_serie == 1) {
      _som.tocar(QStringLiteral("abate"), 0.7);
      continue;
    }
    static const char* const textos[] = {"DOUBLE KILL", "TRIPLE KILL", "MEGA KILL", "RAMPAGE"};
    _efeitos.anunciar(QString::fromLatin1(textos[std::min(_serie, 5) - 2]),
                      QColor::fromRgba(_serie <= 3 ? 0xFFF1D27A : 0xFFFF4F6D));
    _som.tocar(_serie == 2 ? QStringLiteral("multi2") : QStringLiteral("multi3"), 0.8);
  }
  std::erase_if(_abatesVistos, [&](const std::shared_ptr<Abate>& a) {
    if (_abatesAgora.count(a.get())) return false;
    _idsAbatesVistos.erase(a.get());
    return true;
  });

  // The end, announced once.
  if (p.estado == EstadoPartida::terminada && !_fimTratado) {
    _fimTratado = true;
    _som.musica(std::nullopt);
    const bool ganhou = jogador && p.vencedor && *p.vencedor == jogador->equipa;
    _som.tocar(ganhou ? QStringLiteral("vitoria") : QStringLiteral("derrota"), 0.8);
    const QString texto = !p.vencedor ? QStringLiteral("DRAW") : ganhou ? QStringLiteral("VICTORY")
                                                                        : QStringLiteral("DEFEAT");
    _efeitos.anunciar(texto, QColor::fromRgba(ganhou ? 0xFFF1D27A : 0xFFDDDDDD));
  }
}

}  // namespace skirmara
