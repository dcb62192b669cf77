// The inventory: the two loadout sets with their seven slots, the set used in matches, and the game items
// with their market and burn actions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "logic/inventario.h"
#include "logic/protocolo/api_inventario.h"
#include "ui/kit/paginas.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace skirmara {

class Sessao;
class CartaMini;

namespace kit {
class Acoes;
class Carga;
class Segmentos;
}  // namespace kit

namespace ecra {
class ListaPreguicosa;
}  // namespace ecra

namespace detalhe {

// One slot of the viewed set: card tile, slot name, card and its effect, and the lock or the chevron.
class LinhaLugar : public QWidget {
  Q_OBJECT
 public:
  LinhaLugar(const std::string& lugar, const inventario::Entrada* entrada,
             const inventario::Carteira& carteira, bool cartasLivres, std::int64_t agoraMs,
             QWidget* pai = nullptr);
  const std::string& lugar() const { return _lugar; }
  const std::optional<inventario::Entrada>& entrada() const { return _entrada; }
  bool tocavel() const { return _horas < 1; }
  int horas() const { return _horas; }
  // "🔒 3h" while locked, empty otherwise.
  QString textoCadeado() const;
  CartaMini* tile() const { return _tile; }
  QLabel* nome() const { return _nome; }
  QLabel* resumo() const { return _resumo; }
  QLabel* foraCarteira() const { return _fora; }

 signals:
  void tocada();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  std::string _lugar;
  std::optional<inventario::Entrada> _entrada;
  int _horas = 0;
  bool _sobre = false;
  CartaMini* _tile = nullptr;
  QLabel* _nome = nullptr;
  QLabel* _resumo = nullptr;
  QLabel* _fora = nullptr;
};

// One game item: tile, name, effect, prices and state, and its menu button.
class LinhaItem : public QWidget {
  Q_OBJECT
 public:
  LinhaItem(inventario::ItemJogo item, QWidget* pai = nullptr);
  const inventario::ItemJogo& item() const { return _item; }
  // The menu entries: labels with their action values.
  QStringList rotulos() const;
  const std::vector<std::string>& acoes() const { return _acoes; }
  QLabel* subtitulo() const { return _sub; }
  QPushButton* botaoMenu() const { return _menu; }

 signals:
  void escolhida(const std::string& acao);

 private:
  QCoro::Task<void> _abrirMenu();
  inventario::ItemJogo _item;
  std::vector<std::string> _acoes;
  QLabel* _sub = nullptr;
  QPushButton* _menu = nullptr;
};

}  // namespace detalhe

class EcraInventario : public kit::Pagina {
  Q_OBJECT
 public:
  // abaInicial: 0 "Loadout", 1 "Game items".
  explicit EcraInventario(int abaInicial = 0, QWidget* pai = nullptr);  // on the process session
  EcraInventario(int abaInicial, Sessao& sessao, QWidget* pai = nullptr);

  int aba() const { return _aba; }
  void setAba(int aba);
  int conjunto() const { return _conjunto; }
  void setConjunto(int conjunto);

  kit::Carga* carga() const { return _carga; }
  kit::Segmentos* seletorConjunto() const { return _seletor; }
  QLabel* estadoConjunto() const { return _estado; }
  QPushButton* usarConjunto() const { return _usar; }
  const std::vector<detalhe::LinhaLugar*>& linhas() const { return _linhas; }
  // The active set's stats: two lines, or null while another set is viewed.
  QLabel* stats1() const { return _stats1; }
  QLabel* stats2() const { return _stats2; }
  QLabel* regras() const { return _regras; }
  // The item rows built so far, in list order: the first ones at once, the rest as the tab scrolls to them.
  const std::vector<detalhe::LinhaItem*>& linhasItens() const { return _linhasItens; }
  // The game items shown (the answer's first inventario::maxItens).
  const std::vector<inventario::ItemJogo>& itens() const { return _itens; }
  QScrollArea* rolarItens() const { return _rolarItens; }
  // Item rows built at a time as the tab scrolls.
  static constexpr int loteItens = 20;
  QLabel* semItens() const { return _semItens; }
  // The screen's one action runner: a slot, the set, an item's action.
  kit::Acoes* acoes() const { return _acoes; }

 private:
  friend class EcrasAcesso;  // captures and tests reach the actions below
  QCoro::Task<void> _carregar();
  QCoro::Task<void> _escolher(std::string lugar, std::optional<inventario::Entrada> entrada);
  QCoro::Task<void> _acao(std::string acao, inventario::ItemJogo item);
  QCoro::Task<std::optional<std::int64_t>> _pedirPreco(inventario::ItemJogo item);
  QCoro::Task<void> _usarEsteConjunto();
  void _construir(int abaInicial);
  void _mostrar();
  void _mostrarLoadout(const protocolo::api::Inventario& inv);
  void _mostrarItens(const protocolo::api::Inventario& inv);

  Sessao& _sessao;
  kit::Acoes* _acoes = nullptr;
  int _aba = 0;
  int _conjunto = 0;

  QList<QPushButton*> _abas;
  kit::Carga* _carga = nullptr;
  QStackedWidget* _paginas = nullptr;
  QScrollArea* _rolarLoadout = nullptr;
  QScrollArea* _rolarItens = nullptr;
  QVBoxLayout* _colLoadout = nullptr;
  QVBoxLayout* _colItens = nullptr;
  kit::Segmentos* _seletor = nullptr;
  QLabel* _estado = nullptr;
  QPushButton* _usar = nullptr;
  std::vector<detalhe::LinhaLugar*> _linhas;
  QLabel* _stats1 = nullptr;
  QLabel* _stats2 = nullptr;
  QLabel* _regras = nullptr;
  std::vector<detalhe::LinhaItem*> _linhasItens;
  std::vector<inventario::ItemJogo> _itens;
  ecra::ListaPreguicosa* _listaItens = nullptr;
  QLabel* _semItens = nullptr;
  // What is on screen, so a notification that changes nothing rebuilds nothing.
  std::optional<protocolo::api::Inventario> _mostrado;
  int _conjuntoMostrado = -1;
  bool _livresMostrado = false;
};

}  // namespace skirmara
