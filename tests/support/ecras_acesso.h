// Test access to private steps of the screens (the one friend each of them names).
#pragma once

#include <optional>
#include <string>
#include <utility>

#include <QPointF>
#include <QSizeF>
#include <QString>

#include "ui/ecras/ecra_cla.h"
#include "ui/ecras/ecra_conta.h"
#include "ui/ecras/ecra_editor.h"
#include "ui/ecras/ecra_inventario.h"
#include "ui/ecras/ecra_jogo.h"
#include "ui/ecras/ecra_preparacao.h"

namespace skirmara {

class EcrasAcesso {
 public:
  // The editor: a stroke at a point of a canvas of the given size, a colour picked, the save.
  static void pintar(EcraEditor& e, QPointF posicao, QSizeF tamanho) { e._pintar(posicao, tamanho); }
  static void tocarCor(EcraEditor& e, int indice) { e._tocarCor(indice); }
  static void encher(EcraEditor& e, int x, int y) { e._encher(x, y); }
  static QCoro::Task<void> guardar(EcraEditor& e) { return e._guardar(); }

  // The game screen's one way out.
  static void fecharUmaVez(EcraJogo& e, std::optional<QString> resultado = std::nullopt) {
    e._fecharUmaVez(std::move(resultado));
  }

  // Actions the screen captures start without their buttons.
  static QCoro::Task<void> criar(EcraCla& e) { return e._criar(); }
  static QCoro::Task<void> acoesMensagem(EcraCla& e, MensagemChat m) {
    return e._acoesMensagem(std::move(m));
  }
  static QCoro::Task<void> carregarBloqueados(EcraConta& e) { return e._carregarBloqueados(); }
  static QCoro::Task<void> escolher(EcraInventario& e, std::string lugar,
                                    std::optional<inventario::Entrada> entrada) {
    return e._escolher(std::move(lugar), entrada);
  }
  static QCoro::Task<void> acao(EcraInventario& e, std::string acao, inventario::ItemJogo item) {
    return e._acao(std::move(acao), std::move(item));
  }

  // Match preparation: the queue request and the training strength factor.
  static void procurar(EcraPreparacao& e) { e._procurar(); }
  static double fator(const EcraPreparacao& e) { return e._fator(); }
};

}  // namespace skirmara
