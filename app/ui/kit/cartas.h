// Card tiles, rarity colours, the origin badge and the coin display.
#pragma once

#include <optional>

#include <QColor>
#include <QPointer>
#include <QWidget>

#include "logic/catalogo.h"
#include "ui/kit/dialogos.h"

class QLabel;

class QHBoxLayout;
class QVBoxLayout;

namespace skirmara {

class Sessao;

// The rarity colour; rarities below 1 take the first colour and above 13 the last.
QColor corRaridade(int raridade);

// A card as a small rounded tile, 1.4 times as tall as wide; none shows the empty slot.
class CartaMini : public QWidget {
  Q_OBJECT
 public:
  explicit CartaMini(std::optional<Carta> carta, double largura = 40, bool destaque = false,
                     QWidget* pai = nullptr);

  const std::optional<Carta>& carta() const { return _carta; }
  double largura() const { return _largura; }
  double altura() const { return _largura * 1.4; }
  bool destaque() const { return _destaque; }
  QColor corBorda() const;
  double larguraBorda() const { return _destaque ? 2 : 1; }
  // Whether the card's picture was found (false for the empty tile).
  bool temImagem() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  std::optional<Carta> _carta;
  double _largura;
  bool _destaque;
};

// The origin badge: "NFT" in gold, or "GAME ITEM" in dim white.
class SeloOrigem : public QWidget {
  Q_OBJECT
 public:
  explicit SeloOrigem(bool nft, QWidget* pai = nullptr);
  bool nft() const { return _nft; }
  QString texto() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  bool _nft;
};

// The coin display at the right end of title bars; follows the session's coins.
class Moedas : public QWidget {
  Q_OBJECT
 public:
  explicit Moedas(QWidget* pai = nullptr);  // on Sessao::eu()
  explicit Moedas(Sessao& sessao, QWidget* pai = nullptr);
  QString texto() const;

 private:
  void _atualizar();
  QPointer<Sessao> _sessao;
  QLabel* _numero;
};

// The common dialogs live with the other dialogs; these names keep the screens that reach them through this
// header compiling.
using kit::aviso;
using kit::confirmar;

// The frame of a row that shows one card: a rounded panel named `nome` (for its style rule), the card's
// tile at the left and a text column headed by the card's name. The caller fills the column and the row.
struct LinhaCarta {
  QHBoxLayout* linha;
  QVBoxLayout* coluna;
};
LinhaCarta montarLinhaCarta(QWidget* w, const QString& nome, const Carta* carta, const QString& titulo,
                            int margemDireita);

}  // namespace skirmara
