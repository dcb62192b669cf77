// The boxes screen: earning rules and progress, the boxes earned, opening one and seeing what it gave,
// and the drop chances.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "logic/caixas.h"
#include "logic/protocolo/api_caixas.h"
#include "ui/kit/dialogos.h"
#include "ui/kit/paginas.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace skirmara {

class Sessao;

namespace kit {
class Acoes;
class Carga;
class Expansivel;
class Spinner;
}  // namespace kit

namespace ecra {
class ListaPreguicosa;
}  // namespace ecra

// The card's catalogue name, or "Item " followed by the number.
QString nomeCarta(std::int64_t numero);

// The page "Equip" opens: the inventory on its loadout tab.
kit::Pagina* paginaInventario(Sessao& sessao);

namespace detalhe {

// A date as the player reads it: local day/month/year without leading zeros (1/3/2026).
QString dataLocal(std::int64_t msDesdeEpoca);

// The progress towards the next box. The share is kept as given; the bar is drawn inside its track.
class BarraCaixas : public QWidget {
  Q_OBJECT
 public:
  explicit BarraCaixas(QWidget* pai = nullptr);
  void setValor(double v);
  double valor() const { return _valor; }
  QSize sizeHint() const override { return {200, 8}; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  double _valor = 0;
};

// A card picture at a fixed height; the generic card icon (80) when the picture is missing.
class ImagemCarta : public QWidget {
  Q_OBJECT
 public:
  ImagemCarta(std::int64_t numero, int altura, QWidget* pai = nullptr);
  bool temImagem() const { return !_imagem.isNull(); }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QImage _imagem;
};

// The reveal dialog of an opened box. Answers 0 for "OK" and 1 for "Equip".
class DialogoRevelacao : public kit::Dialogo {
  Q_OBJECT
 public:
  DialogoRevelacao(QWidget* contexto, std::int64_t modelo);
  ImagemCarta* imagem() const { return _imagem; }
  QLabel* linhaItem() const { return _linhaItem; }
  QPushButton* botaoOk() const { return _ok; }
  QPushButton* botaoEquipar() const { return _equipar; }

  static constexpr int ok = 0;
  static constexpr int equipar = 1;

 private:
  ImagemCarta* _imagem;
  QLabel* _linhaItem;
  QPushButton* _ok;
  QPushButton* _equipar;
};

}  // namespace detalhe

class EcraCaixas : public kit::Pagina {
  Q_OBJECT
 public:
  explicit EcraCaixas(QWidget* pai = nullptr);  // on Sessao::eu()
  explicit EcraCaixas(Sessao& sessao, QWidget* pai = nullptr);

  // Box cards built at a time: the rest are built as the list scrolls towards them, so a long list opens
  // at once and every box can still be reached.
  static constexpr int loteCaixas = 100;

  // What "Equip" opens; paginaInventario by default.
  using AbrirInventario = std::function<kit::Pagina*()>;
  void setAbrirInventario(AbrirInventario f) { _abrirInventario = std::move(f); }

  const std::vector<caixas::Caixa>& caixasLista() const { return _caixasLista; }
  const std::optional<protocolo::api::InfoCaixas>& info() const { return _info; }
  // The box being opened.
  std::optional<std::int64_t> aAbrir() const;
  const std::optional<QString>& erroTexto() const { return _erroTexto; }

  kit::Carga* carga() const { return _carga; }
  // The last loading failure in red at the top of the list; hidden after a success.
  QLabel* rotuloErro() const { return _rotuloErro; }
  QLabel* linhaRegras() const { return _regras; }
  QLabel* linhaProgresso() const { return _progresso; }
  detalhe::BarraCaixas* barra() const { return _barra; }
  QLabel* textoVazio() const { return _vazio; }
  // The box's "Open" button, null for an opened or unknown box.
  QPushButton* botaoAbrir(std::int64_t id) const;
  // The card of the box at this list position (null while it is not built yet).
  QWidget* cartaoCaixa(int indice) const;
  int cartoesConstruidos() const { return static_cast<int>(_cartoes.size()); }
  QScrollArea* rolar() const { return _rolar; }
  kit::Expansivel* chances() const { return _chances; }
  // The reveal dialog while it is shown.
  detalhe::DialogoRevelacao* revelacao() const { return _revelacao; }

 private:
  QCoro::Task<void> _carregar();
  // Opens the box unless one is opening.
  void _abrir(std::int64_t id);
  void _construir();
  void _mostrarProgresso();
  void _mostrarLista();
  QWidget* _cartao(int indice, QWidget* pai);
  void _mostrarErro();
  void _mostrarChances();
  void _mostrarBotoes();
  QCoro::Task<void> _fazerAbrir(std::int64_t id);
  QCoro::Task<void> _irInventario();

  Sessao& _sessao;
  AbrirInventario _abrirInventario;

  std::vector<caixas::Caixa> _caixasLista;
  std::optional<protocolo::api::InfoCaixas> _info;
  std::optional<QString> _erroTexto;

  kit::Acoes* _acoes = nullptr;  // one box opens at a time, keyed by its id

  kit::Carga* _carga = nullptr;
  QScrollArea* _rolar = nullptr;
  QLabel* _rotuloErro = nullptr;
  QLabel* _regras = nullptr;
  QLabel* _progresso = nullptr;
  detalhe::BarraCaixas* _barra = nullptr;
  QLabel* _vazio = nullptr;
  ecra::ListaPreguicosa* _lista = nullptr;
  QWidget* _zonaChances = nullptr;
  kit::Expansivel* _chances = nullptr;
  std::vector<QWidget*> _cartoes;
  struct BotaoAbrir {
    QPushButton* botao;
    kit::Spinner* spinner;
  };
  std::map<std::int64_t, BotaoAbrir> _botoes;
  QPointer<detalhe::DialogoRevelacao> _revelacao;
};

}  // namespace skirmara
