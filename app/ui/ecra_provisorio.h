// A plain page for the screens that are still to come: their title, a line and the way back.
#pragma once

#include <QString>

#include "ui/kit_paginas.h"

namespace skirmara {

class EcraProvisorio : public kit::Pagina {
  Q_OBJECT
 public:
  explicit EcraProvisorio(const QString& titulo, QWidget* pai = nullptr);
  QString titulo() const { return _titulo; }

 private:
  QString _titulo;
};

}  // namespace skirmara
