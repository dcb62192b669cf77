// The account screen: name, wallet link, stats, blocked players, the legal pages and deleting the account.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "ui/kit/paginas.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace skirmara {

class Sessao;

namespace kit {
class TextoCortado;
}

namespace detalhe {
struct EstadoConta;
}

class EcraConta : public kit::Pagina {
  Q_OBJECT
 public:
  explicit EcraConta(QWidget* pai = nullptr);  // on Sessao::eu()
  explicit EcraConta(Sessao& sessao, QWidget* pai = nullptr);
  ~EcraConta() override;

  bool ocupado() const;  // an action runs (the blocked-list load is not one)
  const std::optional<QString>& codigoLigacao() const;
  // Names of the blocked rows as shown, in order.
  QStringList nomesBloqueados() const;
  bool aCarregarBloqueados() const;  // a blocked-list load is on its way

  QLabel* linhaEstado() const;  // the session's error or "Connecting…" while there is no profile
  QLineEdit* campoNome() const;
  QPushButton* botaoGuardar() const;
  QLabel* textoLigar() const;
  QPushButton* botaoLigar() const;
  kit::TextoCortado* linhaCodigo() const;
  QPushButton* botaoVerificar() const;
  QWidget* textoCarteira() const;
  QLabel* linhaCartas() const;
  QPushButton* botaoAtualizarCartas() const;
  QPushButton* botaoDesligar() const;
  QLabel* linhaStats() const;
  QLabel* linhaNinguem() const;
  std::vector<QPushButton*> botoesDesbloquear() const;
  QPushButton* botaoTermos() const;
  QPushButton* botaoPrivacidade() const;
  QLabel* linhaId() const;
  QPushButton* botaoApagar() const;

 private:
  friend class EcrasAcesso;  // captures and tests reach the actions below
  // The screen's actions, as its buttons run them.
  QCoro::Task<void> _ligar();
  QCoro::Task<void> _atualizar();
  QCoro::Task<void> _apagar();
  QCoro::Task<void> _carregarBloqueados();
  void _construir();
  void _mostrar();  // rebuilds from the session and the screen state
  void _mostrarBloqueados();
  void _estadoApp(Qt::ApplicationState estado);
  // Runs one action through the screen's runner, handing the keyboard back afterwards to the widget that
  // lost it when its button was disabled.
  QCoro::Task<void> _correr(QString chave, std::function<QCoro::Task<void>()> fazer);
  void _iniciar(QString chave, std::function<QCoro::Task<void>()> fazer);  // for a click
  void _abrir(const QUrl& endereco);

  QCoro::Task<void> _passoLigar();
  QCoro::Task<void> _passoAtualizar();
  QCoro::Task<void> _passoDesligar();
  QCoro::Task<void> _passoGuardarNome();
  QCoro::Task<void> _passoDesbloquear(qint64 jogador);
  QCoro::Task<void> _passoApagar();

  Sessao& _sessao;
  std::unique_ptr<detalhe::EstadoConta> _e;
};

}  // namespace skirmara
