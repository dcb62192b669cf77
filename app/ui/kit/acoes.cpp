/*
 * Runs a screen's actions one at a time and turns a failure into a log entry and a message. The
 * key is set before the first mudou and cleared before the last, so listeners read the right busy
 * state.
 */
#include "ui/kit/acoes.h"

#include <exception>

#include "platform/registo.h"
#include "platform/tarefas.h"
#include "rede/erro_api.h"
#include "ui/kit/avisos.h"

namespace skirmara::kit {

namespace {

QCoro::Task<void> semResultado(QCoro::Task<bool> t) {
  co_await std::move(t);
}

}  // namespace

Acoes::Acoes(QWidget* ecra) : QObject(ecra), _ecra(ecra) {}

QCoro::Task<bool> Acoes::correr(QString chave, Fazer fazer) {
  if (_chave) co_return false;
  QPointer<Acoes> self(this);
  _chave = std::move(chave);
  emit mudou();
  std::optional<QString> texto;
  try {
    QCoro::Task<void> tarefa = fazer();
    co_await std::move(tarefa);
  } catch (const std::exception& e) {
    registo::falha(registoUi(), "action", std::current_exception());
    texto = textoErro(e);
  } catch (...) {
    registo::falha(registoUi(), "action", std::current_exception());
    texto = QStringLiteral("Something went wrong.");
  }
  // The runner may have been destroyed during the await, so no member may be touched; a failure is
  // already logged by now.
  if (!self) co_return true;
  _chave.reset();
  if (texto && _ecra) {
    if (_aoFalhar)
      _aoFalhar(*texto);
    else
      avisar(_ecra, *texto);
  }
  emit mudou();
  co_return true;
}

void Acoes::iniciar(QString chave, Fazer fazer) {
  emFundo(semResultado(correr(std::move(chave), std::move(fazer))));
}

}  // namespace skirmara::kit
