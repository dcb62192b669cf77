/*
 * Two in-memory stores whose failures are set through public flags. SegredosFalsos answers within
 * the coroutine itself, while ChaveiroFalso works on an Estado held by reference, which must
 * outlive it, and answers through a callback.
 */
#include "support/segredos_falsos.h"

#include <QTimer>

namespace skirmara::teste {

QCoro::Task<Segredos::Leitura> SegredosFalsos::ler(QString chave) {
  ++leituras;
  // Checked before falhar, so with both flags set a read reports no answer rather than no value.
  if (bloqueado) co_return Leitura::semResposta();
  if (falhar) co_return Leitura::nenhuma();
  auto it = valores.find(chave);
  if (it == valores.end()) co_return Leitura::nenhuma();
  co_return Leitura::de(it->second);
}

QCoro::Task<bool> SegredosFalsos::gravar(QString chave, QString valor) {
  ++gravacoes;
  if (falhar || bloqueado) co_return false;
  valores[chave] = valor;
  co_return true;
}

QCoro::Task<bool> SegredosFalsos::apagar(QString chave) {
  if (falhar || bloqueado) co_return false;
  valores.erase(chave);
  co_return true;
}

void ChaveiroFalso::pedir(Operacao op, const QString& chave, const QString& valor, Resposta responder) {
  _e.pedidos.push_back(op);
  if (_e.mudo) {
    // A held request never touches valores, even a write or an erase; the test must call the
    // responder itself.
    _e.pendentes.push_back(std::move(responder));
    return;
  }
  QString lido;
  Resultado r = _e.resultado;
  // Any other configured result is passed on with an empty value and leaves the kept values
  // unchanged.
  if (r == Resultado::ok) {
    if (op == Operacao::gravar) _e.valores[chave] = valor;
    if (op == Operacao::apagar) _e.valores.erase(chave);
    if (op == Operacao::ler) {
      auto it = _e.valores.find(chave);
      if (it == _e.valores.end())
        r = Resultado::ausente;
      else
        lido = it->second;
    }
  }
  // As the real store: the answer comes later, on the event loop.
  QTimer::singleShot(0, [responder = std::move(responder), r, lido] { responder(r, lido); });
}

}  // namespace skirmara::teste
