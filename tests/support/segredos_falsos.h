// In-memory secret stores for tests: a whole store that records what it keeps and can be locked, and a raw
// credential store that answers as it is told (or never).
#pragma once

#include <map>
#include <vector>

#include "platform/segredos.h"

namespace skirmara::teste {

class SegredosFalsos final : public Segredos {
 public:
  QCoro::Task<Leitura> ler(QString chave) override;
  QCoro::Task<bool> gravar(QString chave, QString valor) override;
  QCoro::Task<bool> apagar(QString chave) override;

  std::map<QString, QString> valores;
  bool falhar = false;     // every call fails; reads find nothing
  bool bloqueado = false;  // the store is there but does not answer: reads are `indisponivel`, writes fail
  int leituras = 0;
  int gravacoes = 0;
};

// A raw credential store: answers each call with `resultado` (and the kept value), or keeps it pending when
// `mudo`, until responder() is called by the test.
class ChaveiroFalso final : public Chaveiro {
 public:
  struct Estado {
    Resultado resultado = Resultado::ok;
    bool mudo = false;
    std::map<QString, QString> valores;
    std::vector<Operacao> pedidos;
    std::vector<Resposta> pendentes;
  };
  explicit ChaveiroFalso(Estado& estado) : _e(estado) {}
  void pedir(Operacao op, const QString& chave, const QString& valor, Resposta responder) override;

 private:
  Estado& _e;
};

}  // namespace skirmara::teste
