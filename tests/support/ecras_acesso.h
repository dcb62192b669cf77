// Test access to private steps of the screens (the one friend each of them names).
#pragma once

#include <optional>

#include <QPointF>
#include <QSizeF>
#include <QString>

#include "ui/ecras/ecra_editor.h"
#include "ui/ecras/ecra_jogo.h"
#include "ui/ecras/ecra_preparacao.h"

namespace skirmara {

class EcrasAcesso {
 public:
  // The editor: a stroke at a point of a canvas of the given size, a colour picked, the save.
  static void pintar(EcraEditor& e, QPointF posicao, QSizeF tamanho) { e._pintar(posicao, tamanho); }
  static void tocarCor(EcraEditor& e, int indice) { e._tocarCor(indice); }
  static QCoro::Task<void> guardar(EcraEditor& e) { return e._guardar(); }

  // The game screen's one way out.
  static void fecharUmaVez(EcraJogo& e, std::optional<QString> resultado = std::nullopt) {
    e._fecharUmaVez(std::move(resultado));
  }

  // Match preparation: the queue request and the training strength factor.
  static void procurar(EcraPreparacao& e) { e._procurar(); }
  static double fator(const EcraPreparacao& e) { return e._fator(); }
};

}  // namespace skirmara
