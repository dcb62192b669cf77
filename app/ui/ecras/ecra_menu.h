// The main menu: the player's standing, the way into every screen and the gate before online play.
#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "ui/kit/paginas.h"

class QLabel;
class QPushButton;

namespace skirmara {

class Sessao;
class Som;
class Definicoes;

namespace detalhe {
class BotoesSom;
}

namespace kit {
class Insignia;
class TextoCortado;
}  // namespace kit

// Opens a web page in the system browser. Replaceable, so tests never start a browser.
using AbridorUrl = std::function<bool(const QUrl&)>;
void setAbridorUrl(AbridorUrl abridor);
// Opens the page; every failure is swallowed. False when no browser took it.
bool abrirNoBrowser(const QUrl& url);

// The web pages, under the web base address of the program options.
QUrl paginaLoja();
QUrl paginaTermos();
QUrl paginaPrivacidade();

// The web shop page in the browser; failures are silent.
void launchShop();

class EcraMenu : public kit::Pagina {
  Q_OBJECT
 public:
  explicit EcraMenu(QWidget* pai = nullptr);  // on Sessao::eu()
  explicit EcraMenu(Sessao& sessao, QWidget* pai = nullptr);
  EcraMenu(Sessao& sessao, Som& som, Definicoes& definicoes, QWidget* pai = nullptr);

  kit::TextoCortado* linhaJogador() const { return _jogador; }
  QLabel* linhaLigacao() const { return _ligacao; }
  QPushButton* botaoOnline() const { return _online; }
  QPushButton* botaoTreino() const { return _treino; }
  QPushButton* botaoReplays() const { return _replays; }
  QPushButton* botaoInventario() const { return _inventario; }
  QPushButton* botaoMercado() const { return _mercado; }
  QPushButton* botaoLiga() const { return _liga; }
  QPushButton* botaoMissoes() const { return _missoes; }
  QPushButton* botaoCaixas() const { return _caixas; }
  QPushButton* botaoEditor() const { return _editor; }
  QPushButton* botaoCla() const { return _cla; }
  QPushButton* botaoConta() const { return _conta; }
  QPushButton* botaoLoja() const { return _loja; }
  QPushButton* botaoDefinicoes() const { return _definicoesBotao; }
  QPushButton* botaoControlos() const { return _controlos; }
  QPushButton* botaoSair() const { return _sair; }
  detalhe::BotoesSom* botoesSom() const { return _botoesSom; }
  kit::Insignia* insigniaMissoes() const { return _insMissoes; }
  kit::Insignia* insigniaCaixas() const { return _insCaixas; }

 private:
  // Pushes the screen and completes when it closes.
  QCoro::Task<void> _ir(kit::Pagina* ecra);
  // The rules gate in front of the online features, then _ir. The screen is made only when it opens.
  QCoro::Task<void> _irOnline(std::function<kit::Pagina*()> ecra);
  void _construir();
  void _atualizar();

  Sessao& _sessao;
  Som& _som;
  Definicoes& _definicoes;
  kit::TextoCortado* _jogador = nullptr;
  QLabel* _ligacao = nullptr;
  QPushButton* _online = nullptr;
  QPushButton* _treino = nullptr;
  QPushButton* _replays = nullptr;
  QPushButton* _inventario = nullptr;
  QPushButton* _mercado = nullptr;
  QPushButton* _liga = nullptr;
  QPushButton* _missoes = nullptr;
  QPushButton* _caixas = nullptr;
  QPushButton* _editor = nullptr;
  QPushButton* _cla = nullptr;
  QPushButton* _conta = nullptr;
  QPushButton* _loja = nullptr;
  QPushButton* _definicoesBotao = nullptr;
  QPushButton* _controlos = nullptr;
  QPushButton* _sair = nullptr;
  detalhe::BotoesSom* _botoesSom = nullptr;
  kit::Insignia* _insMissoes = nullptr;
  kit::Insignia* _insCaixas = nullptr;
};

}  // namespace skirmara
