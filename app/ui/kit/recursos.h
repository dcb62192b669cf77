// Where the module's read-only assets live: the data folder that holds app.so and assets/.
#pragma once

#include <QString>

namespace skirmara::kit {

// The data folder: set by the entry or a test; by default the folder of the loaded module, or
// "data" beside the executable.
QString pastaRecursos();
void setPastaRecursos(const QString& pasta);
// An asset path such as "assets/cartas/101001.webp" made absolute.
QString caminhoRecurso(const QString& relativo);

}  // namespace skirmara::kit
