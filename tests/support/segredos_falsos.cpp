#include "support/segredos_falsos.h"

namespace skirmara::teste {

QCoro::Task<std::optional<QString>> SegredosFalsos::ler(QString chave) {
  ++leituras;
  if (falhar) co_return std::nullopt;
  auto it = valores.find(chave);
  if (it == valores.end()) co_return std::nullopt;
  co_return std::optional<QString>(it->second);  // a copy: co_return of an lvalue moves from it
}

QCoro::Task<bool> SegredosFalsos::gravar(QString chave, QString valor) {
  ++gravacoes;
  if (falhar) co_return false;
  valores[chave] = valor;
  co_return true;
}

QCoro::Task<bool> SegredosFalsos::apagar(QString chave) {
  if (falhar) co_return false;
  valores.erase(chave);
  co_return true;
}

}  // namespace skirmara::teste
