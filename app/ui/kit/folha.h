// The bottom sheet: a panel that rises from the bottom edge with a title and a list of options.
#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QPushButton>
#include <QStringList>

#include "ui/kit/icones.h"
#include "ui/kit/sobreposicao.h"

class QVBoxLayout;

namespace skirmara::kit {

class Folha : public Sobreposicao {
  Q_OBJECT
 public:
  explicit Folha(QWidget* contexto, const QString& titulo = {});
  // Free content goes here (above the options).
  QVBoxLayout* corpo() const { return _corpo; }
  QPushButton* adicionarOpcao(const QString& rotulo, int resposta, std::optional<Icone> icone = std::nullopt);

 protected:
  void disporPainel() override;

 private:
  QVBoxLayout* _corpo;
};

// A sheet of options; the chosen index or none.
QCoro::Task<std::optional<int>> escolherNaFolha(QWidget* contexto, QString titulo, QStringList opcoes);

}  // namespace skirmara::kit
