// The game screen: the match view with its overlays (score, kill feed, tutorial, connection notices,
// respawn countdown and the end screen with rewards and the player menus).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>

#include "game/skirmara_game.h"
#include "logic/fonte.h"
#include "logic/partida_tipos.h"
#include "platform/anfitriao_jogo.h"
#include "platform/definicoes.h"
#include "platform/relogio.h"
#include "ui/kit/dialogos.h"
#include "ui/kit/paginas.h"
#include "ui/partida/aviso_ligacao.h"
#include "ui/partida/fim_partida.h"
#include "ui/partida/pausa.h"
#include "ui/partida/placar.h"
#include "ui/partida/progresso_caixas.h"
#include "ui/partida/tutorial.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace skirmara {

class Sessao;
class FonteOnline;
class FonteTreino;

class EcraJogo : public kit::Pagina {
  Q_OBJECT
 public:
  // Takes the source; it is closed (fechar) when the screen goes away.
  explicit EcraJogo(std::unique_ptr<FonteJogo> fonte, Relogio& relogio = Relogio::eu(),
                    QWidget* pai = nullptr);
  // With the player's settings (bindings, frame cap, colours, the FPS line) from `definicoes`.
  EcraJogo(std::unique_ptr<FonteJogo> fonte, Relogio& relogio, Definicoes& definicoes,
           QWidget* pai = nullptr);
  ~EcraJogo() override;

  FonteJogo& fonte() const { return *_fonte; }
  SkirmaraGame& jogo() const { return *_jogo; }
  AnfitriaoJogo* vista() const { return _vista; }
  bool toque() const { return _toque; }
  bool fechado() const { return _fechado; }
  bool tutorialAberto() const { return _tutorialAberto; }
  bool pausaAberta() const { return _pausaAberta; }

  detalhe::Placar* placar() const { return _placar; }
  detalhe::Tutorial* tutorial() const { return _tutorial; }
  detalhe::Pausa* pausa() const { return _pausa; }
  QLabel* dica() const { return _dica; }
  // The dialog open over the match ("Leave the match?"), if any.
  kit::Dialogo* dialogo() const { return _dialogo; }
  detalhe::Aviso* aviso() const { return _aviso; }
  detalhe::FimPartida* fim() const { return _fim; }
  QLabel* renascer() const { return _renascer; }
  QLabel* modo() const { return _modo; }
  // "60 FPS · 42 ms ping", while the settings ask for it.
  QLabel* linhaFps() const { return _fps; }

  // Rebuilds the overlays from the match (also run every 100 ms).
  void atualizar();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  // The exit action: asks first in an online match in play.
  QCoro::Task<void> _sair();
  // Escape: the pause card opens or closes (on the end screen, Escape is "Menu").
  void _alternarPausa();
  friend class EcrasAcesso;  // test access to the way out
  // Every way out: closes once with the result.
  void _fecharUmaVez(std::optional<QString> resultado = std::nullopt);
  void _outra();
  void _dispor();
  void _empilhar();
  void _sairFundo();
  void _fecharPausa();
  void _focar();
  // Holds the training match while a card is up, and lets the view stand still when nothing moves.
  void _segurar();
  // Takes the settings as they stand: bindings, frame cap, colour set.
  void _aplicarDefinicoes();
  bool _pausaPremida(const Botao& b) const;
  void _atualizarFps();
  QCoro::Task<void> _abrirDefinicoes();
  QCoro::Task<void> _abrirControlos();

  std::unique_ptr<FonteJogo> _fonte;
  Definicoes& _definicoes;
  Relogio& _relogioBase;
  std::unique_ptr<SkirmaraGame> _jogo;
  FonteTreino* _treino = nullptr;
  FonteOnline* _online = nullptr;
  AnfitriaoJogo* _vista = nullptr;
  bool _toque = false;
  bool _fechado = false;
  bool _tutorialAberto = false;
  bool _pausaAberta = false;
  Temporizador* _relogio;

  detalhe::Placar* _placar = nullptr;
  QLabel* _modo;
  QLabel* _dica;
  QLabel* _fps;
  qint64 _fpsDesdeMs = -1;
  qint64 _fpsQuadros = 0;
  detalhe::Tutorial* _tutorial = nullptr;
  detalhe::Pausa* _pausa = nullptr;
  QPointer<kit::Dialogo> _dialogo;
  detalhe::Aviso* _aviso = nullptr;
  QLabel* _renascer;
  detalhe::FimPartida* _fim = nullptr;
  std::vector<QWidget*> _sticks;
};

}  // namespace skirmara
