// A plain page for the screens that are still to come.
#include "ui/ecra_provisorio.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/ecra_comum.h"
#include "ui/kit_icones.h"
#include "ui/kit_tema.h"

namespace skirmara {

// Lays out the page once; nothing is filled in later. The title goes to the bar and to the larger
// label, and is kept so that titulo() can return it.
EcraProvisorio::EcraProvisorio(const QString& titulo, QWidget* pai) : kit::Pagina(pai), _titulo(titulo) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  v->addWidget(new kit::BarraTitulo(titulo, this));
  // This stretch and the one after the button share the spare height one to two, which puts the
  // block above the middle: 300 spare pixels leave 100 above and 200 below.
  v->addStretch(1);

  auto* icone = new QLabel(this);
  icone->setPixmap(kit::icone(kit::Icone::estrela, kit::cor(kit::cores::secundario), 40).pixmap(40, 40));
  icone->setAlignment(Qt::AlignCenter);
  v->addWidget(icone);
  v->addSpacing(kit::medidas::m);

  auto* nome = ecra::etiqueta(this, 22, 700, Qt::white, titulo);
  nome->setAlignment(Qt::AlignCenter);
  v->addWidget(nome);
  v->addSpacing(kit::medidas::s);

  auto* linha = ecra::etiqueta(this, 15, 400, kit::branco(0.6), QStringLiteral("Coming in a later update."));
  linha->setObjectName(QStringLiteral("emBreve"));
  linha->setAlignment(Qt::AlignCenter);
  v->addWidget(linha);
  v->addSpacing(kit::medidas::xl);

  auto* voltar = kit::botao(QStringLiteral("Back"), kit::EstiloBotao::contorno, this);
  voltar->setObjectName(QStringLiteral("voltarProvisorio"));
  voltar->setMinimumWidth(160);
  // Passing this as the context ends the connection with the page.
  connect(voltar, &QPushButton::clicked, this, [this] { fechar(); });
  v->addWidget(voltar, 0, Qt::AlignHCenter);
  v->addStretch(2);
}

}  // namespace skirmara
