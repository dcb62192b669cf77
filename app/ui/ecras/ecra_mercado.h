// The player market: listings filtered by slot or to the player's own, buying and removing listings, and
// the way into the inventory to sell.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "logic/inventario.h"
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
class Chip;
class Spinner;
}  // namespace kit

namespace ecra {
class ListaPreguicosa;
}  // namespace ecra

namespace detalhe {

// One listing: tile, name, effect and seller, and the buy or remove button.
class LinhaAnuncio : public QWidget {
  Q_OBJECT
 public:
  LinhaAnuncio(mercado::Anuncio anuncio, std::int64_t moedas, QWidget* pai = nullptr);
  const mercado::Anuncio& anuncio() const { return _anuncio; }
  // The buy button follows the coins; the row is not rebuilt.
  void setMoedas(std::int64_t moedas);
  QLabel* subtitulo() const { return _sub; }
  // "Remove" for an own listing, the price otherwise.
  QPushButton* botao() const { return _botao; }

 signals:
  void comprar();
  void cancelar();

 private:
  mercado::Anuncio _anuncio;
  QLabel* _sub = nullptr;
  QPushButton* _botao = nullptr;
};

}  // namespace detalhe

class EcraMercado : public kit::Pagina {
  Q_OBJECT
 public:
  explicit EcraMercado(QWidget* pai = nullptr);  // on the process session
  explicit EcraMercado(Sessao& sessao, QWidget* pai = nullptr);

  const std::optional<std::string>& lugar() const { return _lugar; }
  bool meus() const { return _meus; }
  bool aCarregar() const { return _aCarregar; }
  const std::optional<QString>& erroTexto() const { return _erroTexto; }
  const std::vector<mercado::Anuncio>& anuncios() const { return _anuncios; }
  // The request path of the current filters.
  QString caminho() const;

  kit::Carga* carga() const { return _carga; }
  kit::Chip* chipMeus() const { return _chipMeus; }
  // One per slot filter, "All" first.
  const std::vector<kit::Chip*>& chipsLugar() const { return _chips; }
  QLabel* rotuloErro() const { return _rotuloErro; }
  // "Nothing for sale here yet.", shown only while there is nothing to list.
  QLabel* vazio() const { return _vazio; }
  // The rows built so far, in list order: the first ones at once, the rest as the list scrolls to them.
  const std::vector<detalhe::LinhaAnuncio*>& linhas() const { return _linhas; }
  // Rows built at a time as the list scrolls.
  static constexpr int loteLinhas = 20;
  QPushButton* botaoVender() const { return _botaoVender; }
  QLabel* rodape() const { return _rodape; }
  QScrollArea* faixa() const { return _faixa; }
  QScrollArea* lista() const { return _rolar; }
  // The screen's one action runner: buying or removing a listing, going to sell.
  kit::Acoes* acoes() const { return _acoes; }

  // Sets the filters and reloads.
  void setMeus(bool meus);
  void setLugar(std::optional<std::string> lugar);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  QCoro::Task<void> _carregar();
  QCoro::Task<void> _comprar(mercado::Anuncio anuncio);
  QCoro::Task<void> _cancelar(mercado::Anuncio anuncio);
  QCoro::Task<void> _vender();
  void _construir();
  void _mostrar();
  void _mostrarLinhas();
  void _mostrarMoedas();
  void _mostrarChips();
  void _colocarVender();
  int _reservaVender() const;

  Sessao& _sessao;
  kit::Acoes* _acoes = nullptr;
  std::optional<std::string> _lugar;
  bool _meus = false;
  std::vector<mercado::Anuncio> _anuncios;
  bool _aCarregar = true;
  std::optional<QString> _erroTexto;
  std::int64_t _moedasMostradas = -1;

  kit::Carga* _carga = nullptr;
  kit::Chip* _chipMeus = nullptr;
  std::vector<kit::Chip*> _chips;
  QLabel* _rotuloErro = nullptr;
  QScrollArea* _faixa = nullptr;
  QScrollArea* _rolar = nullptr;
  QVBoxLayout* _coluna = nullptr;
  kit::Spinner* _espera = nullptr;
  QWidget* _centro = nullptr;
  QLabel* _vazio = nullptr;
  ecra::ListaPreguicosa* _lista = nullptr;
  QWidget* _reserva = nullptr;
  std::vector<detalhe::LinhaAnuncio*> _linhas;
  QPushButton* _botaoVender = nullptr;
  QLabel* _rodape = nullptr;
};

}  // namespace skirmara
