// "Loading / error text / content" for a screen that loads what it shows, with the refresh button, F5
// and pull-to-refresh on its list.
#pragma once

#include <functional>

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/relogio.h"

class QAbstractScrollArea;
class QLabel;
class QPushButton;
class QStackedLayout;
class QTimer;

namespace skirmara::kit {

class Spinner;

// The round indicator at the top of a list: an arc that fills while pulling, turning while reloading.
class IndicadorPuxar : public QWidget {
  Q_OBJECT
 public:
  explicit IndicadorPuxar(QWidget* pai = nullptr);
  // 0..1 of the pull needed to reload.
  void setProgresso(double p);
  double progresso() const { return _progresso; }
  void setGirar(bool girar);
  bool aGirar() const { return _girar; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  double _progresso = 0;
  bool _girar = false;
  int _angulo = 0;
  QTimer* _timer;
};

// Shows a spinner while the first load runs, the failure's text with a refresh button when it fails,
// and the content once a load has succeeded. A failed reload over content keeps the content and tells
// the failure in a short notice. F5 reloads while the block is shown.
//
// The load is a coroutine that fetches and then fills the screen's state; it reports a failure by
// throwing (its text form is shown). Pass a plain lambda that calls a member coroutine, such as
// `[this] { return _carregar(); }`: a capturing coroutine lambda would lose its captures when the block
// goes away mid-load. The member coroutine takes `QPointer self(this)` and returns after any await
// where `!self`, like every other continuation.
class Carga : public QWidget {
  Q_OBJECT
 public:
  using Carregar = std::function<QCoro::Task<void>()>;
  enum class Vista { aCarregar, erro, conteudo };
  // What a failed reload over content does besides keeping it.
  enum class FalhaRecarga { aviso, silencio };

  // Takes ownership of `conteudo`. Nothing loads until recarregar() or carregar() is called. The wheel's
  // pause runs on `relogio`.
  Carga(QWidget* conteudo, Carregar carregar, QWidget* pai = nullptr, Relogio& relogio = Relogio::eu());

  // Starts a load unless one is running (the refresh button, F5 and the pull use this).
  void recarregar();
  // Runs a load and completes when it ends. While one is running it asks for one more run after it
  // (so what an action changed is shown) and completes at once.
  QCoro::Task<void> carregar();

  // Pulling `lista` down past its top (a mouse or touch drag, or wheel/touchpad scrolling on at the top)
  // reloads. The list should sit inside the content.
  void puxarParaAtualizar(QAbstractScrollArea* lista);

  void setFalhaRecarga(FalhaRecarga f) { _falhaRecarga = f; }
  // Marks the content as held without a load (a screen that shows a session value at once).
  void setTemConteudo(bool tem);

  Vista vista() const;
  bool aCarregar() const { return _aCarregar; }
  bool temConteudo() const { return _temConteudo; }
  // The text of the last failure; empty after a success.
  const QString& erro() const { return _erro; }

  QWidget* conteudo() const { return _conteudo; }
  QLabel* textoErro() const { return _textoErro; }
  QPushButton* botaoAtualizar() const { return _botao; }
  IndicadorPuxar* indicador() const { return _indicador; }

  // The pull, in pixels, that reloads.
  static constexpr int limiarPx = 80;
  // The pause in wheel scrolling that ends a swipe.
  static constexpr int pausaRodaMs = 350;

 signals:
  // After each load, with the block still alive.
  void carregou();
  void falhou(const QString& texto);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  QCoro::Task<void> _correr();
  void _mostrar();
  void _puxar(double px);
  void _largar();
  void _colocarIndicador();
  bool _noTopo() const;

  Carregar _carregar;
  QWidget* _conteudo;
  QStackedLayout* _pilha;
  QWidget* _paginaEspera;
  QWidget* _paginaErro;
  Spinner* _spinner;
  QLabel* _textoErro;
  QPushButton* _botao;
  IndicadorPuxar* _indicador;
  QPointer<QAbstractScrollArea> _lista;
  Temporizador* _fimRoda;

  bool _aCarregar = false;
  bool _denovo = false;
  bool _temConteudo = false;
  QString _erro;
  FalhaRecarga _falhaRecarga = FalhaRecarga::aviso;

  // The pull in progress: where a drag began, and how far it or the wheel has gone.
  bool _arrastar = false;
  double _inicioY = 0;
  double _puxado = 0;
  bool _rodaGasta = false;  // a wheel pull reloaded; the wheel rests until a pause
};

}  // namespace skirmara::kit
