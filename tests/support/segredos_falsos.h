// An in-memory secret store for tests: records what it keeps and can be told to fail or hang.
#pragma once

#include <map>

#include "platform/segredos.h"

namespace skirmara::teste {

class SegredosFalsos final : public Segredos {
 public:
  QCoro::Task<std::optional<QString>> ler(QString chave) override;
  QCoro::Task<bool> gravar(QString chave, QString valor) override;
  QCoro::Task<bool> apagar(QString chave) override;

  std::map<QString, QString> valores;
  bool falhar = false;  // every call fails
  int leituras = 0;
  int gravacoes = 0;
};

}  // namespace skirmara::teste
