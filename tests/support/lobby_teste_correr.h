// correr(): runs a session task from a test and keeps its outcome.
#pragma once

#include "rede/erro_api.h"
#include "support/lobby_teste.h"

namespace skirmara::teste {

namespace detalhe {
template <class T>
QCoro::Task<void> correrEm(std::shared_ptr<Execucao<T>> e, QCoro::Task<T> t) {
  try {
    if constexpr (std::is_void_v<T>)
      co_await std::move(t);
    else
      e->valor = co_await std::move(t);
  } catch (const ErroApi& x) {
    e->falhou = true;
    e->codigo = x.codigo;
    e->erro = x.mensagem;
  } catch (const std::exception& x) {
    e->falhou = true;
    e->erro = QString::fromUtf8(x.what());
  }
  e->pronta = true;
}
}  // namespace detalhe

template <class T>
std::shared_ptr<Execucao<T>> correr(QCoro::Task<T> tarefa) {
  auto e = std::make_shared<Execucao<T>>();
  detalhe::correrEm<T>(e, std::move(tarefa));
  return e;
}

}  // namespace skirmara::teste
