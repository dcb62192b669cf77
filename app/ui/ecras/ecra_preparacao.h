// Match preparation: mode, loadout and its worth, then a training match or the online queue.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "logic/catalogo.h"
#include "logic/fonte.h"
#include "logic/partida_tipos.h"
#include "ui/ecras/na_fila.h"
#include "ui/kit/paginas.h"

class QLabel;
class QPushButton;
class QHBoxLayout;
class QVBoxLayout;

namespace skirmara {

class Sessao;
class Preferencias;
class Relogio;
class Temporizador;
class Moedas;
class CartaMini;

namespace kit {
class Acoes;
class Segmentos;
class Superficie;
}  // namespace kit

// "No cards", "Bronze", "Silver", "Gold" or "Legend" for a power number.
QString faixaPoder(double poder);
// M:SS of whole seconds, rounded down.
QString relogioFila(qint64 ms);

class EcraPreparacao : public kit::Pagina {
  Q_OBJECT
 public:
  // Builds the online match source for a room: address and mode text.
  using FabricaOnline = std::function<std::unique_ptr<FonteJogo>(const QUrl&, const QString&)>;

  explicit EcraPreparacao(bool online, QWidget* pai = nullptr);  // on the process services
  EcraPreparacao(bool online, Sessao& sessao, QWidget* pai = nullptr);
  EcraPreparacao(bool online, Sessao& sessao, Relogio& relogio, Preferencias& preferencias,
                 QWidget* pai = nullptr);
  ~EcraPreparacao() override;

  // Tests point rooms at their own server.
  void setFabricaOnline(FabricaOnline f) { _fabrica = std::move(f); }

  bool online() const { return _online; }
  Modo modo() const { return _modo; }
  bool aEntrar() const { return _aEntrar; }
  bool tutorial() const { return _tutorial; }
  // The equipment shown: the active one from the session's inventory answer.
  Equipamento equipamento() const;

  QString titulo() const;
  kit::Segmentos* seletorModo() const { return _seletor; }
  QLabel* descricao() const { return _descricao; }
  QPushButton* editar() const { return _editar; }
  const std::vector<CartaMini*>& tiles() const { return _tiles; }
  QLabel* resumo1() const { return _resumo1; }
  QLabel* resumo2() const { return _resumo2; }
  QPushButton* acao() const { return _acao; }  // "Play", or "Find match"
  detalhe::NaFila* naFila() const { return _naFila; }
  QLabel* rodape() const { return _rodape; }
  Moedas* moedas() const { return _moedas; }
  // The screen's one action runner: opening the loadout editor.
  kit::Acoes* acoes() const { return _acoes; }

 private:
  friend class EcrasAcesso;  // test access to the queue and the training factor
  double _fator() const;
  void _procurar();
  QCoro::Task<void> _entrarSala(QUrl url, QString modo);  // what the assignment says, not a copy of it
  void _construir();
  void _atualizar();
  void _mostrarTiles(const Equipamento& eq);
  bool _naFilaAgora() const;
  void _encerrar();
  QCoro::Task<void> _jogar();
  QCoro::Task<void> _editarLoadout();
  void _recarregarInventario();

  bool _online;
  Sessao& _sessao;
  Relogio& _relogioBase;
  Preferencias& _prefs;
  FabricaOnline _fabrica;
  kit::Acoes* _acoes = nullptr;

  Modo _modo = Modo::casual;
  bool _aEntrar = false;
  bool _tutorial = false;
  bool _encerrado = false;
  Temporizador* _relogio = nullptr;

  kit::BarraTitulo* _barra = nullptr;
  Moedas* _moedas = nullptr;
  kit::Segmentos* _seletor = nullptr;
  QLabel* _descricao = nullptr;
  QPushButton* _editar = nullptr;
  QHBoxLayout* _linhaTiles = nullptr;
  std::vector<CartaMini*> _tiles;
  std::vector<std::pair<int, double>> _tilesMostrados;
  bool _tilesFeitos = false;
  QLabel* _resumo1 = nullptr;
  QLabel* _resumo2 = nullptr;
  QPushButton* _acao = nullptr;
  detalhe::NaFila* _naFila = nullptr;
  QLabel* _rodape = nullptr;
};

}  // namespace skirmara
