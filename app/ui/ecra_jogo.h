// The game screen: the match view with its overlays (score, kill feed, tutorial, connection notices,
// respawn countdown and the end screen with rewards and the player menus).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QPointer>
#include <QString>
#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include "logic/fonte.h"
#include "game/skirmara_game.h"
#include "logic/partida.h"
#include "platform/anfitriao_jogo.h"
#include "platform/relogio.h"
#include "ui/kit_paginas.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace skirmara {

class Sessao;
class FonteOnline;
class FonteTreino;

// m:ss of the seconds, rounded up: 65.2 → "1:06", 0 → "0:00".
QString relogioPartida(double segundos);

// The soldiers in end-screen order: most kills first, then fewest deaths; ties keep their order.
std::vector<const Soldado*> ordemFinal(const Partida& partida);

// Scoreboard: exit button top left, score and clock top centre, kill feed top right, own stats bottom.
class _Placar : public QObject {
  Q_OBJECT
 public:
  explicit _Placar(QWidget* ecra);
  void atualizar(const Partida& partida);
  void dispor(const QRect& area);

  QPushButton* sair() const { return _sair; }
  QString textoRelogio() const;
  QString textoPlacar() const;  // "orange – blue"
  // Kill feed lines shown, top to bottom, as "killer  ✕  victim".
  std::vector<QString> linhasAbates() const;
  QString textoEstatisticas() const;  // empty while hidden

 signals:
  void saiu();

 private:
  QPushButton* _sair;
  QWidget* _caixa;
  QLabel* _laranja;
  QLabel* _relogio;
  QLabel* _azul;
  QWidget* _feed;
  struct Linha {
    QWidget* linha;
    QLabel* autor;
    QLabel* vitima;
  };
  std::vector<Linha> _linhas;
  QLabel* _stats;
};

// "HOW TO PLAY": six lines and "Let's go".
class _Tutorial : public QWidget {
  Q_OBJECT
 public:
  _Tutorial(bool toque, QWidget* pai);
  QPushButton* botao() const { return _botao; }

 signals:
  void fechado();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QPushButton* _botao;
};

// The connection notice of an online match outside play.
class _Aviso : public QWidget {
  Q_OBJECT
 public:
  explicit _Aviso(QWidget* pai);
  void atualizar(const FonteOnline& fonte);
  QString titulo() const;
  QString linha() const;
  QPushButton* voltar() const { return _voltar; }

 signals:
  void voltou();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QLabel* _titulo;
  QLabel* _linha;
  QPushButton* _voltar;
};

// The reward panel of an online match's end.
class _ProgressoCaixas : public QWidget {
  Q_OBJECT
 public:
  _ProgressoCaixas(const nlohmann::json& caixas, QWidget* pai);
  // The texts shown, top to bottom.
  QStringList linhas() const;

  static QString titulo(const nlohmann::json& caixas);
  static QString recompensa(const nlohmann::json& caixas);  // empty when it has no parts

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  bool _nova = false;
  std::vector<QLabel*> _rotulos;
};

// The end screen: title, score, the soldiers' lines, rewards and "Play again" / "Menu".
class _FimPartida : public QWidget {
  Q_OBJECT
 public:
  _FimPartida(const Partida& partida, const FonteOnline* online, QWidget* pai);
  QString titulo() const;
  // The soldier lines, in order; the MVP's starts with "MVP ".
  QStringList linhas() const;
  // Soldier ids that got a player menu.
  const std::vector<int>& comMenu() const { return _comMenu; }
  _ProgressoCaixas* progresso() const { return _progresso; }
  QPushButton* outraVez() const { return _outraVez; }
  QPushButton* menu() const { return _menu; }

 signals:
  void outra();
  void paraMenu();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QLabel* _titulo;
  std::vector<QLabel*> _linhas;
  std::vector<int> _comMenu;
  _ProgressoCaixas* _progresso = nullptr;
  QPushButton* _outraVez;
  QPushButton* _menu;
};

class EcraJogo : public kit::Pagina {
  Q_OBJECT
 public:
  // Takes the source; it is closed (fechar) when the screen goes away.
  explicit EcraJogo(std::unique_ptr<FonteJogo> fonte, Relogio& relogio = Relogio::eu(), QWidget* pai = nullptr);
  ~EcraJogo() override;

  FonteJogo& fonte() const { return *_fonte; }
  SkirmaraGame& jogo() const { return *_jogo; }
  AnfitriaoJogo* vista() const { return _vista; }
  bool toque() const { return _toque; }
  bool fechado() const { return _fechado; }
  bool tutorialAberto() const { return _tutorialAberto; }

  _Placar* placar() const { return _placar; }
  _Tutorial* tutorial() const { return _tutorial; }
  _Aviso* aviso() const { return _aviso; }
  _FimPartida* fim() const { return _fim; }
  QLabel* renascer() const { return _renascer; }
  QLabel* modo() const { return _modo; }

  // Rebuilds the overlays from the match (also run every 100 ms).
  void atualizar();
  // The exit action: asks first in an online match in play.
  QCoro::Task<void> _sair();
  // Every way out: closes once with the result.
  void _fecharUmaVez(std::optional<QString> resultado = std::nullopt);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void _outra();
  void _dispor();
  void _empilhar();
  void _sairFundo();

  std::unique_ptr<FonteJogo> _fonte;
  std::unique_ptr<SkirmaraGame> _jogo;
  FonteTreino* _treino = nullptr;
  FonteOnline* _online = nullptr;
  AnfitriaoJogo* _vista = nullptr;
  bool _toque = false;
  bool _fechado = false;
  bool _tutorialAberto = false;
  Temporizador* _relogio;

  _Placar* _placar = nullptr;
  QLabel* _modo;
  QLabel* _dica;
  _Tutorial* _tutorial = nullptr;
  _Aviso* _aviso = nullptr;
  QLabel* _renascer;
  _FimPartida* _fim = nullptr;
  std::vector<QWidget*> _sticks;
};

}  // namespace skirmara
