// The one way a screen acts: one action at a time, which one runs (so its button shows the spinner and the
// others rest), a failure shown as a notice with the error's text and logged, and answers for an older state
// of the screen dropped.
#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace skirmara::kit {

class Acoes : public QObject {
  Q_OBJECT
 public:
  using Fazer = std::function<QCoro::Task<void>()>;
  using AoFalhar = std::function<void(const QString& texto)>;

  // Notices go to `ecra`'s page; the runner is its child.
  explicit Acoes(QWidget* ecra);

  bool ocupado() const { return _chave.has_value(); }
  // The running action's key (a button's or a row's), none while idle.
  const std::optional<QString>& chave() const { return _chave; }
  bool aCorrer(const QString& chave) const { return _chave == chave; }

  // Runs `fazer()` under `chave` unless an action is running (then nothing starts and the answer is false).
  // Completes when the action has ended; its failure has then been shown (kit::avisar, or the screen's own
  // setAoFalhar) and logged. Never throws. Name the factory in a local before awaiting this.
  QCoro::Task<bool> correr(QString chave, Fazer fazer);
  // correr for a click: nobody waits for it.
  void iniciar(QString chave, Fazer fazer);

  // The screen's state changed under a running action (another account, a reload that replaced what it
  // acted on): the action's answer is for an older state. An action checks `atual(geracao)` after each await.
  quint64 geracao() const { return _geracao; }
  bool atual(quint64 geracao) const { return geracao == _geracao; }
  void novaGeracao() { ++_geracao; }

  // How a failure is shown, instead of a notice (a screen that shows it in its own line).
  void setAoFalhar(AoFalhar f) { _aoFalhar = std::move(f); }

 signals:
  // An action started or ended: the screen redraws its buttons' busy and enabled state.
  void mudou();

 private:
  QPointer<QWidget> _ecra;
  std::optional<QString> _chave;
  quint64 _geracao = 0;
  AoFalhar _aoFalhar;
};

}  // namespace skirmara::kit
