// The missions and pass screen: account level, daily missions with claim and reroll, the season pass.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>

#include "logic/missoes.h"
#include "ui/kit/paginas.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QHBoxLayout;

namespace skirmara {

class Sessao;

namespace kit {
class Acoes;
class Carga;
}  // namespace kit

namespace detalhe {
class AvisoAcao;
}

// The page the box-tier notice opens; the one place to change when the boxes screen arrives.
kit::Pagina* novoEcraCaixas(Sessao& sessao);

class EcraMissoes : public kit::Pagina {
  Q_OBJECT
 public:
  explicit EcraMissoes(QWidget* pai = nullptr);  // on Sessao::eu()
  explicit EcraMissoes(Sessao& sessao, QWidget* pai = nullptr);
  ~EcraMissoes() override;

  // A notice's optional action button.
  struct AcaoAviso {
    QString rotulo;
    std::function<void()> fazer;
  };

  // Time left until a moment, by the session's clock.
  QString falta(std::optional<std::int64_t> momentoMs) const;

  // --- State and parts, for tests and pictures ---
  const std::optional<RespostaMissoes>& dados() const { return _dados; }
  const std::optional<QString>& erroCarga() const { return _erro; }
  // The running operation: "m" + the mission's slot, or "p" + the tier; none while idle.
  const std::optional<QString>& ocupado() const;
  kit::Carga* carga() const { return _carga; }
  QScrollArea* lista() const { return _lista; }
  QScrollArea* faixa() const { return _faixa; }
  QPushButton* botaoAtualizar() const { return _atualizar; }
  // The notice with an action (the box tier's "Open").
  bool avisoAcaoVisivel() const;
  QString textoAvisoAcao() const;
  QPushButton* botaoAvisoAcao() const;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  QCoro::Task<void> _carregar();
  void _reclamarMissao(const std::optional<SlotMissao>& slot);
  QCoro::Task<void> _trocarMissao(Missao missao);
  void _reclamarPasse(std::int64_t nivel);
  // The actions' bodies, run by _acoes.
  QCoro::Task<void> _fazerReclamarMissao(std::optional<SlotMissao> slot);
  QCoro::Task<void> _fazerTrocarMissao(std::optional<SlotMissao> slot);
  QCoro::Task<void> _fazerReclamarPasse(std::int64_t nivel);
  QCoro::Task<void> _abrirCaixas();
  void _aviso(const QString& texto, std::optional<AcaoAviso> acao = std::nullopt);
  void _centrarPasse();

  void _reconstruir();
  void _construirColuna();
  QWidget* _caixaNivel(const RespostaMissoes& r);
  QWidget* _cabecalhoMissoes(const RespostaMissoes& r);
  QWidget* _cartaoMissao(const Missao& m, bool trocaDisponivel);
  void _seccaoPasse(const RespostaMissoes& r);
  // After a rebuild: the list's scroll position and the keyboard back where they were.
  void _repor(int rolagem);

  Sessao& _sessao;
  std::optional<RespostaMissoes> _dados;
  std::optional<QString> _erro;
  kit::Acoes* _acoes;
  bool _centrado = false;
  QString _foco;  // the part that had the keyboard before a rebuild took it away

  kit::Carga* _carga;
  QPushButton* _atualizar;
  QScrollArea* _lista;
  QWidget* _corpo;
  QVBoxLayout* _coluna;
  // The tier strip outlives rebuilds, so its position (the screen's scroll controller) stays put.
  QScrollArea* _faixa;
  QWidget* _tiras;
  QHBoxLayout* _linhaTiras;
  detalhe::AvisoAcao* _avisoAcao;
};

}  // namespace skirmara
